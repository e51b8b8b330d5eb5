#include "nebulor/effects/CZIRKWaveshaper.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKWaveshaper::CZIRKWaveshaper (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("WAVESHAPER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

const juce::StringArray& CZIRKWaveshaper::getTypeNames()
{
    static const juce::StringArray names { "HardClip", "Asym", "Sinus", "Tanh" };
    return names;
}

const juce::StringArray& CZIRKWaveshaper::getEqPositionNames()
{
    static const juce::StringArray names { "Pre", "Post" };
    return names;
}

void CZIRKWaveshaper::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bWaveshaperOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKWaveshaper::init()
{
    restartFadeIn();
    return true;
}

// The waveshaper came last: its whole set is created after every other parameter.
void CZIRKWaveshaper::initCompatibilityParameters5()
{
    initParameters();
}

void CZIRKWaveshaper::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> filterRange (50.0f, 18000.0f, 0.001f, 0.3f);
    const juce::NormalisableRange<float> gain (0.0f, 200.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bWaveshaperOnOff", "Waveshaper effect on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fWaveshaperDryWet", "Waveshaper dry / wet (no effect - full effect)", "DryWet", 1, 206,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pType, tree, "m_uWaveshaperType", "Waveshaper type", "Type", 2, 0,
                           juce::NormalisableRange<float> (0.0f, 3.0f, 1.0f), 0.0f,
                           [] (float value) { return effectListIndexToText (getTypeNames(), value); },
                           [] (const juce::String& text) { return textToEffectListIndex (getTypeNames(), text); },
                           false, true, false, false, true);
    createAndAddParameter (&m_pPreGain, tree, "m_fWaveshaperPreGain", "Waveshaper pre-gain", "PreGain", 3, 207, gain, 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLowCut, tree, "m_fWaveshaperLowcut", "Waveshaper lowcut frequency", "Lowcut", 4, 208,
                           filterRange, 50.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pHighCut, tree, "m_fWaveshaperHighcut", "Waveshaper highcut frequency", "Highcut", 5, 209,
                           filterRange, 18000.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pPrePostEq, tree, "m_uWaveshaperPrePostEq", "Waveshaper pre / post EQ", "EQ", 6, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           [] (float value) { return effectListIndexToText (getEqPositionNames(), value); },
                           [] (const juce::String& text) { return textToEffectListIndex (getEqPositionNames(), text); },
                           false, true, false, false, true);
    createAndAddParameter (&m_pDrive, tree, "m_fWaveshaperDrive", "Waveshaper drive (pre gain before waveshaping)", "Drive", 7, 210,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 30.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fWaveshaperGain", "Waveshaper output gain", "Gain", 8, 211, gain, 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
