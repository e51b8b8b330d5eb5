#include "nebulor/effects/CZIRKCombFilterEffect.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKCombFilterEffect::CZIRKCombFilterEffect (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("COMB FILTER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKCombFilterEffect::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bCombOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKCombFilterEffect::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKCombFilterEffect::initParameters()
{
    auto& tree = m_processor->getParameterTree();

    createAndAddParameter (&m_pOnOff, tree, "m_bCombOnOff", "Comb filter on / off (chain effect, not per vocie)", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fCombDryWet", "Comb filter mix in (dry - wet)", "DryWet", 1, 142,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pFrequency, tree, "m_fCombFrequOffset", "Comb frequency (Hz)", "Frequency", 2, 143,
                           juce::NormalisableRange<float> (40.0f, 18000.0f, 0.001f, 0.3f), 440.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pDrive, tree, "m_fCombDrive", "Comb filter drive in dB - pre gain (0 - full, >0 overdrive)", "Drive", 3, 145,
                           juce::NormalisableRange<float> (-20.0f, 20.0f), 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLevel, tree, "m_fCombLevel", "Comb filter level", "Level", 4, 144,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 95.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fCombGain", "Comb filter output gain", "Gain", 5, 146,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
