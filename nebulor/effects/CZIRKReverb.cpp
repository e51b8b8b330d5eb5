#include "nebulor/effects/CZIRKReverb.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKReverb::CZIRKReverb (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("REVERB");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

const juce::StringArray& CZIRKReverb::getModeNames()
{
    static const juce::StringArray names { "Room", "Plate" };
    return names;
}

void CZIRKReverb::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bReverbOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKReverb::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKReverb::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> percent (0.0f, 100.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bReverbOnOff", "Reverb on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fReverbDryWet", "Reverb dry / wet (no effect - full effect)", "DryWet", 1, 172,
                           percent, 10.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pMode, tree, "m_uReverbMode", "Mode", "Mode", 2, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 1.0f,
                           [] (float value) { return effectListIndexToText (getModeNames(), value); },
                           [] (const juce::String& text) { return textToEffectListIndex (getModeNames(), text); },
                           false, true, true, false, true);
    createAndAddParameter (&m_pLowCut, tree, "m_fReverbLowcut", "Reverb lowcut frequency", "Lowcut", 3, 173,
                           juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pPreDelay, tree, "m_fReverbPredelay", "Reverb predelay (ms)", "Predelay", 5, 175,
                           juce::NormalisableRange<float> (0.0f, 1000.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pSize, tree, "m_fReverbSize", "Reverb size - 0 is small room , 100 is plate / cathedral", "Size", 6, 176,
                           percent, 100.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pDamping, tree, "m_fReverbDamping", "Reverb damping", "Damping", 7, 178,
                           percent, 10.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pFeedback, tree, "m_fReverbFeedback", "Reverb feedback", "Feedback", 8, 177,
                           juce::NormalisableRange<float> (0.0f, 5000.0f), 2000.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fReverbGain", "Reverb output gain", "Gain", 9, 179,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}

// The highcut came with a later version, so it stands behind the first parameter stages
// in the host's list while keeping its place (4) in the effect's own order.
void CZIRKReverb::initCompatibilityParameters()
{
    createAndAddParameter (&m_pHighCut, m_processor->getParameterTree(), "m_fReverbHighcut", "Reverb highcut frequency",
                           "Highcut", 4, 174, juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 18000.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
