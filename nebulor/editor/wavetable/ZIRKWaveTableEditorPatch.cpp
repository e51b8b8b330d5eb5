// A playable patch from the sample's selection: its cycles in oscillator A (and B for the right
// channel) and a modulation source that sweeps the table position over the selection's length.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <sstream>

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// Six significant digits in the stream's default form: 0.5, 1000, 0.0226757.
juce::String numberText (double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

void ZIRKWaveTableEditorComponent::createPatchFromSample (bool stereo, bool freeRunningLfo)
{
    auto sound = getCurSamplerSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    if (processor == nullptr || audio == nullptr || audio->getNumSamples() <= 0)
        return;
    // Without a selection the whole sample is resampled, and the sweep lasts as long. An empty
    // selection or a sample without rate has no length to sweep over.
    const int rate = sound->getSourceSampleRate();
    const int length = sound->getHasLoopPending() ? sound->getLoopEndPending() - sound->getLoopStartPending()
                                                  : audio->getNumSamples();
    if (rate <= 0 || length <= 0)
        return;
    const float seconds = (float) length / (float) rate;
    const float ms = seconds * 1000.0f;
    auto set = [this] (const char* id, const juce::String& text) { processor->setParameterText (id, text, false); };

    const char* source = freeRunningLfo ? "LFO5" : "MSEG5Env";
    if (freeRunningLfo)
    {
        set ("m_fLFOFreq_LFO5", numberText (0.5f / seconds));
        set ("m_uLFOWave_LFO5", "Saw");
        set ("m_uLFOPolarity_LFO5", "Bipolar");
        set ("m_fLFORamp_LFO5", "0");
        set ("m_fLFOPhase_LFO5", "50");
        set ("m_bLFOPerVoice_LFO5", "Off");
        set ("m_bLFORetrigOnOff_LFO5", "Off");
        set ("m_bLFOSynch_LFO5", "Off");
    }
    else
    {
        // The editor-side envelope only: the engine copies it to its own at a block end, so the
        // audio thread never reads an envelope being rewritten.
        auto& envelope = processor->getEngine().getSettings().msegEditor[4];
        envelope.initToRamp (4);
        set ("m_fAttackTime_MSEG5", numberText (ms));
        envelope.setAttackTime (ms);
        set ("m_fReleaseTime_MSEG5", numberText (ms));
        envelope.setReleaseTime (ms);
        set ("m_uMSEGPolarity_MSEG5", "Bipolar");
        envelope.setEnvMode (1);
        envelope.setChanged();
    }
    set ("m_uModMatSrce1", source);
    set ("m_uModMatDest1", "OscAWTPos");
    set ("m_fModMatVal1", "100");
    set ("m_fModMatCurve1", "0");
    if (stereo)
    {
        set ("m_uModMatSrce2", source);
        set ("m_uModMatDest2", "OscBWTPos");
        set ("m_fModMatVal2", "100");
        set ("m_fModMatCurve2", "0");
    }

    auto fill = [this] (int bankIndex, int channel)
    {
        selectOscBank (bankIndex);
        auto* bank = getEditedOscillatorBank();
        bank->beginBackgroundEdit();
        if (auto table = bank->getEditableWavetable (false, false))
        {
            resampleSelectionToPositions (channel, table);
            const int count = table->getNumPositions();
            table->selectSinglePosition (juce::jlimit (0, count - 1, table->getSelectedPosition()));
            table->setSelection (0, count - 1);
            applyOrGenerate (12, 0.0, 0, CZIRKWaveTable::cycleLength - 1, 0.0f, 0.0f, table, false);
            bank->setWavetable (table);
        }
        bank->endBackgroundEdit();
    };
    fill (0, 0);
    if (stereo)
    {
        fill (1, 1);
        selectOscBank (0);
        set ("m_bOscOnOff_OscA", "On");
        set ("m_bOscOnOff_OscB", "On");
        set ("m_fOscMorph_OscA", "100");
        set ("m_fOscMorph_OscB", "100");
        set ("m_fOscPan_OscA", "-100");
        set ("m_fOscPan_OscB", "100");
        set ("m_fOscGain_OscA", "200");
        set ("m_fOscGain_OscB", "200");
        set ("m_iOscOct_OscA", "-2");
        set ("m_iOscOct_OscB", "-2");
    }
    else
    {
        set ("m_bOscOnOff_OscA", "On");
        set ("m_fOscMorph_OscA", "100");
        set ("m_fOscPan_OscA", "0");
        set ("m_fOscGain_OscA", "200");
        set ("m_iOscOct_OscA", "-2");
    }
    set ("m_bSamplerOnOff", "Off");
}
