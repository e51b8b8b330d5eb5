#include "nebulor/effects/CZIRKPhaser.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKNameTables.h"

CZIRKPhaser::CZIRKPhaser (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("PHASER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKPhaser::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bPhaserOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKPhaser::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKPhaser::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bPhaserOnOff", "Phaser on / off", "On", 0, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fPhaserDryWet", "Phaser filter mix in (dry - wet)", "DryWet", 1, 111,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pWidth, tree, "m_fPhaserWidth", "Phaser width", "Width", 2, 112,
                           juce::NormalisableRange<float> (50.0f, 3000.0f), 1000.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pFeedback, tree, "m_fPhaserFeedback", "Phase feedback", "Feedback", 3, 113,
                           juce::NormalisableRange<float> (0.0f, 0.9f), 0.7f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pMinFrequency, tree, "m_fPhaserMinFrequency", "Phaser min. frequency (Hz)", "Minfreq", 4, 0,
                           juce::NormalisableRange<float> (50.0f, 1000.0f), 80.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLfoWave, tree, "m_uPhaserLFOWave", "Phaser LFO waveform", "LFOWave", 5, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f), 0.0f,
                           lfoWaveToText, textToLfoWave, false, true, false, false, true);
    createAndAddParameter (&m_pSync, tree, "m_bPhaserSynch", "Phaser sync to DAW", "Sync", 6, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, false, true);
    createAndAddParameter (&m_pTimeBeats, tree, "m_uPhaserTimeBeats", "Phaser time in beats when synced to DAW", "DAW", 7, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                           timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    createAndAddParameter (&m_pLfoFrequency, tree, "m_fPhaserLFOFreq", "Phaser LFO frequency (Hz)", "Frequency", 8, 114,
                           juce::NormalisableRange<float> (0.0f, 2.0f), 1.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fPhaserGain", "Phaser output gain", "Gain", 9, 115,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
