#include "nebulor/effects/CZIRKChorus.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKNameTables.h"

CZIRKChorus::CZIRKChorus (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("CHORUS");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKChorus::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bChorusOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKChorus::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKChorus::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bChorusOnOff", "Chrorus effect on / off", "On", 0, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fChorusDryWet", "Chorus dry / wet (no effect - full effect)", "DryWet", 1, 107,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pDepth, tree, "m_fChorusDepth", "Chorus depth", "Depth", 2, 109,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pSync, tree, "m_bChorusSynch", "Chorus sync to DAW", "Sync", 3, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, false, true);
    createAndAddParameter (&m_pTimeBeats, tree, "m_uChorusTimeBeats", "Chorus time in beats when synced to DAW", "DAW", 4, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                           timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    createAndAddParameter (&m_pRate, tree, "m_fChorusRate_hz",
                           "Chorus frequency in hz (is spread amog the 6 chorus oscillators - left, mid, right in stereo)",
                           "Frequency", 5, 108, juce::NormalisableRange<float> (0.0f, 10.0f, 0.0001f, 0.3f), 0.1f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fChorusGain", "Chorus output gain", "Gain", 6, 110,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
