#include "nebulor/effects/CZIRKAtomizer.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKNameTables.h"

CZIRKAtomizer::CZIRKAtomizer (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("ATOMIZER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKAtomizer::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bAtomizerOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKAtomizer::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKAtomizer::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);
    const juce::NormalisableRange<float> percent (0.0f, 100.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bAtomizerOnOff", "Atomizer effect on / off", "On", 0, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fAtomizerDryWet", "Atomizer filter mix in (dry - wet)", "DryWet", 1, 122,
                           percent, 100.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLowCut, tree, "m_fAtomizerLowcut", "Atomizer lowcut", "Lowcut", 2, 123,
                           percent, 0.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pHighCut, tree, "m_fAtomizerHighcut", "Atomizer highcut", "Hicut", 3, 124,
                           percent, 100.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pHarmonics, tree, "m_fAtomizerHarmonics", "Atomizer harmonics", "Harmonics", 4, 125,
                           percent, 0.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pEmphasis, tree, "m_fAtomizerEmphasis", "Atomizer emphasis", "Emphasis", 5, 126,
                           percent, 0.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pDephase, tree, "m_fAtomizerDephase", "Atomizer dephase", "Dephase", 6, 127,
                           percent, 0.0f, floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLfoWave, tree, "m_uAtomizerLFOWave", "Atomizer LFO waveform", "LFOwave", 7, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f), 0.0f,
                           lfoWaveToText, textToLfoWave, false, true, false, false, true);
    createAndAddParameter (&m_pSync, tree, "m_bAtomizerSynch", "Atomizer sync to DAW", "Sync", 8, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, false, true);
    createAndAddParameter (&m_pTimeBeats, tree, "m_uAtomizerTimeBeats", "Atomizer time in beats when synced to DAW", "DAW", 9, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                           timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    createAndAddParameter (&m_pLfoFrequency, tree, "m_fAtomizerLFOFreq", "Atomizer LFO frequency (Hz)", "Frequency", 10, 128,
                           juce::NormalisableRange<float> (0.0f, 20.0f), 1.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fAtomizerGain", "Atomizer output gain", "Gain", 11, 129,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
