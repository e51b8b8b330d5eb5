#include "nebulor/effects/CZIRKFormantFilter.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKFormantFilter::CZIRKFormantFilter (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("FORMANT FILTER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

const juce::StringArray& CZIRKFormantFilter::getVowelNames()
{
    static const juce::StringArray names { "A", "E", "I", "O", "U" };
    return names;
}

void CZIRKFormantFilter::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bFormantOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKFormantFilter::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKFormantFilter::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> vowel (0.0f, 4.0f, 1.0f);
    auto vowelToText = [] (float value) { return effectListIndexToText (getVowelNames(), value); };
    auto textToVowel = [] (const juce::String& text) { return textToEffectListIndex (getVowelNames(), text); };

    createAndAddParameter (&m_pOnOff, tree, "m_bFormantOnOff", "Formant filter on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fFormantDryWet", "Formant filter dry wet", "DryWet", 1, 147,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    // The vowels are read every sample, so the effect does not listen to them.
    createAndAddParameter (&m_pVowelOne, tree, "m_fFormantVowelOne", "Formant filter first formant vowel", "Vowel1", 2, 148,
                           vowel, 0.0f, vowelToText, textToVowel, false, true, false, false, false);
    createAndAddParameter (&m_pVowelTwo, tree, "m_fFormantVowelTwo", "Formant filter second formant vowel", "Vowel2", 3, 149,
                           vowel, 0.0f, vowelToText, textToVowel, false, true, false, false, false);
    createAndAddParameter (&m_pVowelMix, tree, "m_fFormantVowelMix", "Formant filter vowel mix", "Mix", 4, 150,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fFormantGain", "Formant filter gain", "Gain", 5, 151,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
