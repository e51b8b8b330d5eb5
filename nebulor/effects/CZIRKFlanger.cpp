/*
 * Adds to each channel a copy of itself, delayed by an LFO-swept time and read between samples
 * from a circular line that also takes part of the delayed signal back in. init registers the
 * parameters, prepareToPlay sizes and clears the line for the current rate, and processBlock
 * begins by taking over pending timing and waveform requests. advanceSilently is its counterpart
 * for silent stretches: it moves the smoothers, LFO and write position without touching audio.
 * Both advance the same m_lfo and m_writeIndex, so a change to how one moves them belongs in the
 * other too.
 */
#include "nebulor/effects/CZIRKFlanger.h"

#include "nebulor/effects/CZIRKStereoDelay.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "nebulor/engine/CZIRKSettings.h"

// The parameter IDs handed to the base class are the strings that initParameters registers, so a
// rename has to be made in both places.
CZIRKFlanger::CZIRKFlanger (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                            CZIRKSettings* settings, int busIndex)
    : CZIRKSyncedEffect (host, tree, settings, busIndex, "FLANGER", "m_bFlangerOnOff",
                         { "m_fFlangerLFOFreq", "m_bFlangerSynch", "m_uFlangerTimeBeats" }, "m_uFlangerLFOWave")
{
}

bool CZIRKFlanger::init()
{
    // Has to run first: the LFO start below reads m_pLfoFrequency, which is null until its
    // parameter is added.
    initParameters();
    restartFadeIn();
    m_lfo.reset();
    // The second argument is the waveform index; prepareToPlay replaces it with the chosen
    // waveform.
    m_lfo.setParameters (sampleRate, 2);
    m_lfo.start (m_pLfoFrequency->load());
    return true;
}

void CZIRKFlanger::initParameters()
{
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    addOnOffParameter (&m_pOnOff, "Flanger on / off");
    addParameter (&m_pDryWet, "m_fFlangerDryWet", "Flanger mix in (dry - wet)", "DryWet", 1, ZIRKEffectDest::flangerDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    // Delay and Width both end at 20 ms, and the 40 ms line built in prepareToPlay matches their
    // sum. With a higher maximum and the same line, processBlock would clip the sweep.
    addParameter (&m_pDelay, "m_fFlangerDelay", "Flanger delay (ms)", "Delay", 2, ZIRKEffectDest::flangerDelay,
                  juce::NormalisableRange<float> (1.0f, 20.0f), 2.5f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pWidth, "m_fFlangerWidth", "Flanger width", "Width", 3, ZIRKEffectDest::flangerWidth,
                  juce::NormalisableRange<float> (1.0f, 20.0f), 10.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pFeedback, "m_fFlangerFeedback", "Flanger feedback", "Feedback", 4, ZIRKEffectDest::flangerFeedback,
                  juce::NormalisableRange<float> (0.0f, 0.5f), 0.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pLfoWave, "m_uFlangerLFOWave", "Flanger LFO waveform", "LFOWave", 5, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f), 0.0f,
                  lfoWaveToText, textToLfoWave);
    addParameter (&m_pSync, "m_bFlangerSynch", "Synch flanger to DAW", "Sync", 6, ZIRKEffectDest::none, onOff, 0.0f,
                  onOffToText, textToOnOff, stepped);
    // The value is an index into timeBeatsNames, not a number of beats.
    addParameter (&m_pTimeBeats, "m_uFlangerTimeBeats", "Flanger time in beats when synched to DAW", "DAW", 7, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                  timeBeatsToText, textToTimeBeats, stepped);
    addParameter (&m_pLfoFrequency, "m_fFlangerLFOFreq", "Flanger LFO frequency (Hz)", "Frequency", 8, ZIRKEffectDest::flangerLfoFreq,
                  juce::NormalisableRange<float> (0.05f, 2.0f), 0.2f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fFlangerGain", "Flanger output gain", "Gain", 9, ZIRKEffectDest::flangerGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

void CZIRKFlanger::updateTiming()
{
    if (m_pOnOff == nullptr)
        return;
    if (m_pSync->load() == 0.0f)
    {
        // Free-running: processBlock sets this target again for each sample, with modulation
        // added.
        m_lfoFrequency.setTargetValue (m_pLfoFrequency->load());
        return;
    }
    // When no rate comes back, the LFO keeps the frequency it has.
    double rate = 0.0;
    if (! CZIRKStereoDelay::syncedRateHz (m_bpm.load(), (int) m_pTimeBeats->load(), rate))
        return;
    // The ramp to the synced rate starts at 1 Hz whatever ran before, so a 4 Hz target is
    // approached from 1. processBlock passes frequencies on to the LFO only while this smoother
    // moves.
    m_lfoFrequency.setCurrentAndTargetValue (1.0f);
    m_lfoFrequency.setTargetValue ((float) rate);
}

// The rate argument is ignored: the sampleRate member must already hold the rate this effect runs
// at, as the ramps, the line and the LFO are all built from it.
void CZIRKFlanger::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    restartFadeIn();
    for (auto* s : { &m_delay, &m_width, &m_feedback, &m_lfoFrequency, &m_dryWet, &m_gain })
        s->reset ((double) sampleRate, 0.02);

    // 40 ms plus one sample, which is 1921 at 48000 Hz. The length is later used as a divisor, and
    // 0 is the value that tells processBlock the line was not prepared.
    m_lineLength = juce::jmax (1, 1 + (int) ((float) sampleRate * 0.040000003f));
    m_line.setSize (2, m_lineLength, false, false, true);
    // setSize is told not to clear and may reuse its memory, so audio from before would sound
    // without this.
    m_line.clear();
    m_writeIndex = 0;

    if (m_pOnOff != nullptr)
    {
        // Start at the live values rather than ramping in from zero.
        m_delay.setCurrentAndTargetValue (m_pDelay->load());
        m_width.setCurrentAndTargetValue (m_pWidth->load());
        m_feedback.setCurrentAndTargetValue (m_pFeedback->load());
        m_lfoFrequency.setCurrentAndTargetValue (m_pLfoFrequency->load());
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
        // The waveform is loaded right here; a request left pending would restart the LFO once
        // more in the first block.
        m_waveChangeRequested = false;
        m_lfo.setParameters (sampleRate, (int) m_pLfoWave->load());
        m_lfo.start (m_pLfoFrequency->load());
    }
}

void CZIRKFlanger::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2 || m_lineLength == 0)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;
    applyRequestedChanges();

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* io[2] = { buffer.getWritePointer (0), buffer.getWritePointer (1) };
    float* line[2] = { m_line.getWritePointer (0), m_line.getWritePointer (1) };
    const int J = m_lineLength;
    const bool synced = m_pSync->load() != 0.0f;
    int p = m_writeIndex;

    for (int i = 0; i < numSamples; ++i)
    {
        stepOnOffFade();
        // Modulation is indexed in host-rate frames, and four oversampled samples share one:
        // sample 7 reads frame 1.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        if (! synced)
            m_lfoFrequency.setTargetValue (modulatedValue (m_settings, m_pLfoFrequency, ZIRKEffectDest::flangerLfoFreq, m_modContext));
        // The LFO is given a frequency only while the ramp moves; otherwise it runs on
        // undisturbed.
        if (m_lfoFrequency.isSmoothing())
            m_lfo.start (m_lfoFrequency.getNextValue());

        m_delay.setTargetValue (modulatedValue (m_settings, m_pDelay, ZIRKEffectDest::flangerDelay, m_modContext));
        const float e = m_delay.getNextValue();
        m_width.setTargetValue (modulatedValue (m_settings, m_pWidth, ZIRKEffectDest::flangerWidth, m_modContext));
        const float w = m_width.getNextValue();
        m_feedback.setTargetValue (modulatedValue (m_settings, m_pFeedback, ZIRKEffectDest::flangerFeedback, m_modContext));
        const float k = m_feedback.getNextValue();
        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::flangerDryWet, m_modContext));
        const float m = m_dryWet.getNextValue();
        m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::flangerGain, m_modContext));
        const float g = m_gain.getNextValue();

        const float l = m_lfo.getNextSample();
        // The longest sweep (20 + 20 ms) must stay inside the line.
        const float D = juce::jlimit (0.0f, (float) (J - 1), (w * 0.001f * l + e * 0.001f) * (float) sampleRate);
        // Read position D samples behind the write position. Adding J keeps the value positive
        // before the wrap: p = 10, D = 100.25 and J = 1921 give 1830.75, so n = 1830 and x = 0.75.
        const float K = std::fmod ((float) p - D + (float) J, (float) J);
        const int n = juce::jlimit (0, J - 1, (int) std::floor (K));
        const float x = K - (float) n;
        // Wet amount from fade and mix: a fade counter of 2000 with DryWet at 100 gives 1.
        const float s = (float) fadeCounter.load() * 0.0005f * (0.01f * m);

        for (int c = 0; c < 2; ++c)
        {
            const float* d_ = line[c];
            // Four neighbours for a cubic through b and d: x = 0 yields b, x = 1 yields d. The
            // indices wrap because n can lie at either end of the line.
            const float a = d_[(n - 1 + J) % J];
            const float b = d_[n];
            const float d = d_[(n + 1) % J];
            const float f = d_[(n + 2) % J];
            float y = b + x * (0.5f * d - 0.5f * a) + x * x * (a - 2.5f * b + 2.0f * d - 0.5f * f)
                      + x * x * x * (1.5f * b - 0.5f * a - 1.5f * d + 0.5f * f);
            // A NaN would otherwise be written back into the line below and come round again, even
            // with feedback at 0, since NaN times 0 is NaN.
            if (std::isnan (y))
                y = 0.0f;
            const float in = io[c][i];
            // This reduces to (in + s * y) * gain, so the dry signal is never turned down by the
            // mix. With in = 0.5, y = 0.2, s = 1 and gain 100 the output is 0.7.
            io[c][i] = (s * (y + in) + (1.0f - s) * in) * g * 0.01f;
            // Written after the read, because the feedback needs y; in was saved first, as io
            // already holds the output.
            line[c][p] = y * k + in;
        }
        if (++p >= J)
            p -= J;
    }
    m_writeIndex = p;
}

void CZIRKFlanger::applyRequestedChanges()
{
    // exchange reads and clears the flag in one step, so a request raised meanwhile is kept for
    // the next block instead of being lost.
    if (m_timingUpdateRequested.exchange (false))
        updateTiming();
    if (m_waveChangeRequested.exchange (false))
    {
        m_lfo.setParameters (sampleRate, (int) m_pLfoWave->load());
        m_lfo.start (m_pLfoFrequency->load());
    }
}

// Brings the state to where numSamples of running would leave it. The on/off fade is not stepped
// here.
void CZIRKFlanger::advanceSilently (int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || m_lineLength == 0 || numSamples <= 0)
        return;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;
    applyRequestedChanges();

    // The modulated values as the block's first sample reads them, held over the silence.
    if (m_pSync->load() == 0.0f)
        m_lfoFrequency.setTargetValue (modulatedValue (m_settings, m_pLfoFrequency, ZIRKEffectDest::flangerLfoFreq, m_modContext));
    const std::pair<juce::SmoothedValue<float>*, float> targets[] = {
        { &m_delay, modulatedValue (m_settings, m_pDelay, ZIRKEffectDest::flangerDelay, m_modContext) },
        { &m_width, modulatedValue (m_settings, m_pWidth, ZIRKEffectDest::flangerWidth, m_modContext) },
        { &m_feedback, modulatedValue (m_settings, m_pFeedback, ZIRKEffectDest::flangerFeedback, m_modContext) },
        { &m_dryWet, modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::flangerDryWet, m_modContext) },
        { &m_gain, modulatedValue (m_settings, m_pGain, ZIRKEffectDest::flangerGain, m_modContext) }
    };
    for (const auto& [smoother, target] : targets)
    {
        smoother->setTargetValue (target);
        smoother->skip (numSamples);
    }

    // While the frequency ramps, the LFO is stepped as in processBlock; the rest runs at a fixed
    // frequency and is skipped in one go. With 200 ramp samples left of 512, the loop takes 200
    // and advance takes 312.
    int i = 0;
    for (; i < numSamples && m_lfoFrequency.isSmoothing(); ++i)
    {
        m_lfo.start (m_lfoFrequency.getNextValue());
        m_lfo.getNextSample();
    }
    m_lfo.advance (numSamples - i);
    // The line holds silence; its write position moves on as the running line's would.
    m_writeIndex = (int) ((m_writeIndex + (juce::int64) numSamples) % m_lineLength);
}
