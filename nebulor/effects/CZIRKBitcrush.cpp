#include "nebulor/effects/CZIRKBitcrush.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKBitcrush::CZIRKBitcrush (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("BITCRUSH");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKBitcrush::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bBitcrushOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKBitcrush::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKBitcrush::initParameters()
{
    auto& tree = m_processor->getParameterTree();

    createAndAddParameter (&m_pOnOff, tree, "m_bBitcrushOnOff", "Bitcrush effect on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fBitcrushDryWet", "Bitcrush dry / wet (no effect - full effect)", "DryWet", 1, 136,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 60.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLowCut, tree, "m_fBitcrushLowcut", "Bitcrush lowcut frequency", "Lowcut", 2, 137,
                           juce::NormalisableRange<float> (5.0f, 18000.0f, 0.001f, 0.3f), 50.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBitDepth, tree, "m_fBitcrushBitdepth", "Bitcrush bitdepth", "Bitdepth", 3, 138,
                           juce::NormalisableRange<float> (2.6f, 32.0f, 0.001f, 0.3f), 4.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pBitRate, tree, "m_fBitcrushBitrate", "Bitcrush bitrate", "Bitrate", 4, 139,
                           juce::NormalisableRange<float> (0.0f, 100.0f, 1.0f, 3.8f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, true, false, true);
    createAndAddParameter (&m_pJitter, tree, "m_fBitcrushJitter", "Bitcrush jitter", "Jitter", 5, 140,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    // The gain is only read through its value pointer.
    createAndAddParameter (&m_pGain, tree, "m_fBitcrushGain", "Bitcrush output gain", "Gain", 6, 141,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, false);
}
