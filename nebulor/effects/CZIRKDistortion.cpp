#include "nebulor/effects/CZIRKDistortion.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKDistortion::CZIRKDistortion (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("DISTORTION");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKDistortion::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bDistortionOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKDistortion::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKDistortion::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> gain (0.0f, 200.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bDistortionOnOff", "Distortion effect on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fDistDryWet", "Distortion dry / wet (no effect - full effect)", "DryWet", 1, 130,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pPreGain, tree, "m_fDistPreGain", "Distortion pre-gain", "PreGain", 2, 131, gain, 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLowCut, tree, "m_fDistLowcut", "Distortion lowcut frequency", "Lowcut", 3, 132,
                           juce::NormalisableRange<float> (50.0f, 18000.0f, 0.001f, 0.3f), 50.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pDrive, tree, "m_fDistDrive", "Distortion drive (pre gain before waveshaping)", "Drive", 4, 133,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 30.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pFuzz, tree, "m_fDistFuzz", "Distortion fuzz level", "Fuzz", 5, 134,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 10.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fDistGain", "Distortion output gain", "Gain", 6, 135, gain, 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
