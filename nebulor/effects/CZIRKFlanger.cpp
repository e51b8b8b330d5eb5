#include "nebulor/effects/CZIRKFlanger.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKNameTables.h"

CZIRKFlanger::CZIRKFlanger (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex)
    : m_settings (settings)
{
    m_processor = processor;
    m_busNumber = busIndex;
    setEffectName ("FLANGER");
    isOff = true;
    offRequested = true;
    fadeCounter = 0;
}

void CZIRKFlanger::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID.startsWith ("m_bFlangerOnOff"))
        newValue == 1.0f ? switchOn() : switchOff();
}

bool CZIRKFlanger::init()
{
    initParameters();
    restartFadeIn();
    return true;
}

void CZIRKFlanger::initParameters()
{
    auto& tree = m_processor->getParameterTree();
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    createAndAddParameter (&m_pOnOff, tree, "m_bFlangerOnOff", "Flanger on / off", "On", 0, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, true, true);
    createAndAddParameter (&m_pDryWet, tree, "m_fFlangerDryWet", "Flanger mix in (dry - wet)", "DryWet", 1, 116,
                           juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pDelay, tree, "m_fFlangerDelay", "Flanger delay (ms)", "Delay", 2, 117,
                           juce::NormalisableRange<float> (1.0f, 20.0f), 2.5f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pWidth, tree, "m_fFlangerWidth", "Flanger width", "Width", 3, 118,
                           juce::NormalisableRange<float> (1.0f, 20.0f), 10.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pFeedback, tree, "m_fFlangerFeedback", "Flanger feedback", "Feedback", 4, 119,
                           juce::NormalisableRange<float> (0.0f, 0.5f), 0.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pLfoWave, tree, "m_uFlangerLFOWave", "Flanger LFO waveform", "LFOWave", 5, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f), 0.0f,
                           lfoWaveToText, textToLfoWave, false, true, false, false, true);
    createAndAddParameter (&m_pSync, tree, "m_bFlangerSynch", "Synch flanger to DAW", "Sync", 6, 0, onOff, 0.0f,
                           onOffToText, textToOnOff, false, true, true, false, true);
    createAndAddParameter (&m_pTimeBeats, tree, "m_uFlangerTimeBeats", "Flanger time in beats when synched to DAW", "DAW", 7, 0,
                           juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                           timeBeatsToText, textToTimeBeats, false, true, true, false, true);
    createAndAddParameter (&m_pLfoFrequency, tree, "m_fFlangerLFOFreq", "Flanger LFO frequency (Hz)", "Frequency", 8, 120,
                           juce::NormalisableRange<float> (0.05f, 2.0f), 0.2f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
    createAndAddParameter (&m_pGain, tree, "m_fFlangerGain", "Flanger output gain", "Gain", 9, 121,
                           juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                           floatValueToText, textToFloatValue, false, true, false, false, true);
}
