#include "nebulor/effects/CZIRKEq.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKEq::CZIRKEq (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("EQUALIZER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKEq::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bEQOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKEq::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKEq::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);
    const juce::NormalisableRange<float> band (-20.0f, 20.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bEQOnOff", "EQ on / off", "On", 0, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pBand1, tree, "m_fEQ1", "EQ low shelf", "Low", 1, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand2, tree, "m_fEQ2", "EQ notch at +/- 250hz", "250hz", 2, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand3, tree, "m_fEQ3", "EQ notch at +/- 500hz", "500hz", 3, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand4, tree, "m_fEQ4", "EQ notch at +/- 1kHz", "1kHz", 4, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand5, tree, "m_fEQ5", "EQ notch at +/- 2kHz", "2kHz", 5, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand6, tree, "m_fEQ6", "EQ notch at +/- 4kHz", "4kHz", 6, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand7, tree, "m_fEQ7", "EQ notch at +/- 8kHz", "8kHz", 7, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBand8, tree, "m_fEQ8", "EQ high shelf", "High", 8, 0, band, 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fEQGain", "EQ output gain", "Gain", 9, 106,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
