#include "nebulor/effects/CZIRKMultibandCompressor.h"

#include "nebulor/effects/ZIRKEffectConverters.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

CZIRKMultibandCompressor::CZIRKMultibandCompressor (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("COMPRESSOR");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKMultibandCompressor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bMBCompOffOn"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKMultibandCompressor::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKMultibandCompressor::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> threshold (-60.0f, -0.0001f);
    const juce::NormalisableRange<float> ratio (1.0f, 100.0f, 0.000001f, 0.3f);
    const juce::NormalisableRange<float> attack (0.1f, 80.0f);
    const juce::NormalisableRange<float> release (0.1f, 1000.0f);
    const juce::NormalisableRange<float> gain (0.0f, 40.0f);

    auto hzToText = [] (float value) { return valueWithUnitToText (value, " Hz"); };
    auto dbToText = [] (float value) { return valueWithUnitToText (value, " dB"); };
    auto ratioToUnitText = [] (float value) { return valueWithUnitToText (value, " :1"); };
    auto msToText = [] (float value) { return valueWithUnitToText (value, " ms"); };

    createAndAddParameter (&m_pOnOff, tree, "m_bMBCompOffOn", "Compressor on / off", "On", 0, 0,
                           juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pLowCrossover, tree, "m_fMBCompFcLow", "Compressor low band cut frequency (hz)", "Lo(Hz)", 1, 153,
                           juce::NormalisableRange<float> (50.0f, 4000.0f), 1500.0f,
                           hzToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pHighCrossover, tree, "m_fMBCompFcHigh", "Compressor high band cut frequency (hz)", "Hi(Hz)", 2, 152,
                           juce::NormalisableRange<float> (5000.0f, 10000.0f), 6700.0f,
                           hzToText, textToFloatValue, false, true, false, false, true);

    // Attack and release are only read through their value pointers: no listener.
    createAndAddParameter (&m_pThresholdLow, tree, "m_fMBCompThresholdLB", "Compressor threshold low band (dB)", "Thres", 3, 161,
                           threshold, -40.0f, dbToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pRatioLow, tree, "m_fMBCompRatioLB", "Compressor ratio low band (:1)", "Ratio", 4, 162,
                           ratio, 40.0f, ratioToUnitText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pAttackLow, tree, "m_fMBCompAttackLB", "Attack low band (ms)", "Atk", 5, 0,
                           attack, 4.0f, msToText, textToFloatValue, false, true, false, false, false);
    createAndAddParameter (&m_pReleaseLow, tree, "m_fMBCompReleaseLB", "Release low band (ms)", "Rel", 6, 0,
                           release, 4.0f, msToText, textToFloatValue, false, true, false, false, false);
    createAndAddParameter (&m_pGainLow, tree, "m_fMBCompGainLB", "Compressor gain low band (dB)", "LowGain", 7, 154,
                           gain, 14.0f, dbToText, textToFloatValue, false, true, false, false, true);

    createAndAddParameter (&m_pThresholdMid, tree, "m_fMBCompThresholdMB", "Compressor threshold mid band (dB)", "Thres", 8, 159,
                           threshold, -10.0f, dbToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pRatioMid, tree, "m_fMBCompRatioMB", "Compressor ratio mid band (:1)", "Ratio", 9, 160,
                           ratio, 25.0f, ratioToUnitText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pAttackMid, tree, "m_fMBCompAttackMB", "Attack mid band (ms)", "Atk", 10, 0,
                           attack, 4.0f, msToText, textToFloatValue, false, true, false, false, false);
    createAndAddParameter (&m_pReleaseMid, tree, "m_fMBCompReleaseMB", "Release mid band (ms)", "Rel", 11, 0,
                           release, 4.0f, msToText, textToFloatValue, false, true, false, false, false);
    createAndAddParameter (&m_pGainMid, tree, "m_fMBCompGainMB", "Compressor gain mid band (dB)", "MidGain", 12, 155,
                           gain, 8.0f, dbToText, textToFloatValue, false, true, false, false, true);

    createAndAddParameter (&m_pThresholdHigh, tree, "m_fMBCompThresholdHB", "Compressor threshold high band (dB)", "Thres", 13, 157,
                           threshold, -40.0f, dbToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pRatioHigh, tree, "m_fMBCompRatioHB", "Compressor ratio high band (:1)", "Ratio", 14, 158,
                           ratio, 55.0f, ratioToUnitText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pAttackHigh, tree, "m_fMBCompAttackHB", "Attack high band (ms)", "Atk", 15, 0,
                           attack, 4.0f, msToText, textToFloatValue, false, true, false, false, false);
    createAndAddParameter (&m_pReleaseHigh, tree, "m_fMBCompReleaseHB", "Release high band (ms)", "Rel", 16, 0,
                           release, 4.0f, msToText, textToFloatValue, false, true, false, false, false);
    createAndAddParameter (&m_pGainHigh, tree, "m_fMBCompGainHB", "Compressor gain high band (dB)", "HighGain", 17, 156,
                           gain, 10.0f, dbToText, textToFloatValue, false, true, false, false, true);
}
