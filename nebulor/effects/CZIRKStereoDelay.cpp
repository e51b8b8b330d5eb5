#include "nebulor/effects/CZIRKStereoDelay.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKNameTables.h"

CZIRKStereoDelay::CZIRKStereoDelay (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("STEREO DELAY");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

const juce::StringArray& CZIRKStereoDelay::getModeNames()
{
    static const juce::StringArray names { "PingPong", "Cross", "Straight" };
    return names;
}

void CZIRKStereoDelay::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bDelayOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKStereoDelay::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKStereoDelay::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bDelayOnOff", "Delay on / off", "On", 0, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fDelayWet", "Delay dry / wet (no effect - full effect)", "DryWet", 1, 167,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 20.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pMode, tree, "m_uDelayMode", "Delay mode", "Mode", 2, 0,
                           juce::NormalisableRange<float> (0.0f, 2.0f, 1.0f), 0.0f,
                           [] (float value) { return effectListIndexToText (getModeNames(), value); },
                           [] (const juce::String& text) { return textToEffectListIndex (getModeNames(), text); },
                           false, true, true, false, true);
    createAndAddParameter (&m_pLowCut, tree, "m_fDelayLowcut", "Delay lowcut frequency", "Lowcut", 3, 168,
                           juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 50.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pFeedback, tree, "m_fDelayFeedback", "Delay feedback", "Feedback", 5, 170,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 40.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pSync, tree, "m_bDelaySynch", "Delay sync to DAW", "Sync", 6, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, false, true);
    createAndAddParameter (&m_pTimeBeats, tree, "m_uDelayTimeBeats", "Delay time in beats when synced to DAW", "DAW", 7, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                           timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    createAndAddParameter (&m_pTime, tree, "m_fDelayTime", "Delay time in ms", "Time", 8, 0,
                           juce::NormalisableRange<float> (0.0f, 5000.0f), 300.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fDelayGain", "Delay output gain", "Gain", 9, 171,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}

// The highcut came with a later version, so it stands behind the first parameter stages
// in the host's list while keeping its place (4) in the effect's own order.
void CZIRKStereoDelay::initCompatibilityParameters()
{
    createAndAddParameter (&m_pHighCut, m_processor->getParameterTree(), "m_fDelayHighcut", "Delay highcut frequency",
                           "Highcut", 4, 169, juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 18000.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
