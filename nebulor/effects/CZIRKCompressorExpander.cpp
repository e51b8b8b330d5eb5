#include "nebulor/effects/CZIRKCompressorExpander.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKCompressorExpander::CZIRKCompressorExpander (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("LIMITER / GATE");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

const juce::StringArray& CZIRKCompressorExpander::getModeNames()
{
    static const juce::StringArray names { "Limiter", "Noise gate" };
    return names;
}

void CZIRKCompressorExpander::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bLimiterOffOn"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKCompressorExpander::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKCompressorExpander::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    auto dbToText = [] (float value) { return valueWithUnitToText (value, " dB"); };
    auto textToDb = [] (const juce::String& text) { return textWithUnitToValue (text, " dB"); };
    auto msToText = [] (float value) { return valueWithUnitToText (value, " ms"); };
    auto textToMs = [] (const juce::String& text) { return textWithUnitToValue (text, " ms"); };

    createAndAddParameter (&m_pOnOff, tree, "m_bLimiterOffOn", "Limiter on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fLimiterDryWet", "Limiter dry / wet (no effect - full effect)", "DryWet", 1, 163,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    // Mode, attack and release are only read through their value pointers: no listener.
    createAndAddParameter (&m_pMode, tree, "m_uLimiterMode", "Limiter mode", "Mode", 2, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           [] (float value) { return effectListIndexToText (getModeNames(), value); },
                           [] (const juce::String& text) { return textToEffectListIndex (getModeNames(), text); },
                           false, true, true, false, false);
    createAndAddParameter (&m_pThreshold, tree, "m_fLimiterThreshold", "Limiter threshold (dB)", "Threshold", 3, 164,
                           juce::NormalisableRange<float> (-60.0f, 0.0f), -24.0f,
                           dbToText, textToDb, false, true, false, false, true);
    createAndAddParameter (&m_pRatio, tree, "m_fLimiterRatio", "Limiter ratio", "Ratio :1", 4, 165,
                           juce::NormalisableRange<float> (1.0f, 100.0f), 50.0f,
                           ratioToText, textToRatio, false, true, false, false, true);
    createAndAddParameter (&m_pAttack, tree, "m_fLimiterAttack", "Limiter attack (ms)", "Attack", 5, 0,
                           juce::NormalisableRange<float> (0.1f, 100.0f), 2.0f,
                           msToText, textToMs, false, true, false, false, false);
    createAndAddParameter (&m_pRelease, tree, "m_fLimiterRelease", "Limiter release (ms)", "Release", 6, 0,
                           juce::NormalisableRange<float> (10.0f, 1000.0f), 300.0f,
                           msToText, textToMs, false, true, false, false, false);
    createAndAddParameter (&m_pMakeupGain, tree, "m_fLimiterMakeupGain", "Limiter makeup gain (dB)", "Gain", 7, 166,
                           juce::NormalisableRange<float> (-12.0f, 12.0f), 0.0f,
                           dbToText, textToDb, false, true, false, false, true);
}
