/*
 * Sweeps a chain of first-order all-pass stages per channel with an LFO, feeds the chain's output
 * back to its input and mixes it with the dry signal, which gives the moving notches of a phaser.
 * init creates the parameters, and prepareToPlay must then set the rate-dependent state before
 * audio runs. Timing and waveform changes arrive as flags that are taken up at the start of a
 * block. processBlock and advanceSilently move the same smoothers, LFO and update counter, so the
 * sweep carries on through blocks that are skipped as silent.
 */
#include "nebulor/effects/CZIRKPhaser.h"

#include "nebulor/effects/CZIRKStereoDelay.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "nebulor/engine/CZIRKSettings.h"

// The IDs given to the base class repeat those registered in initParameters, so a renamed ID has
// to change in both places.
CZIRKPhaser::CZIRKPhaser (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree,
                          CZIRKSettings* settings, int busIndex)
    : CZIRKSyncedEffect (host, tree, settings, busIndex, "PHASER", "m_bPhaserOnOff",
                         { "m_fPhaserLFOFreq", "m_uPhaserTimeBeats", "m_bPhaserSynch" }, "m_uPhaserLFOWave")
{
}

bool CZIRKPhaser::init()
{
    // Must come first, because it fills the parameter pointers and the LFO start below reads one
    // of them.
    initParameters();
    restartFadeIn();
    m_lfo.reset();
    // Waveform 2 is a starting value; prepareToPlay replaces it with the parameter's choice.
    m_lfo.setParameters (sampleRate, 2);
    m_lfo.start (m_pLfoFrequency->load());
    return true;
}

// Creates the parameters and stores their value pointers. The other methods test m_pOnOff alone
// for null, so the pointers have to be filled as a set. Mix and gain are percentages, scaled by
// 0.01 in processBlock.
void CZIRKPhaser::initParameters()
{
    const juce::NormalisableRange<float> onOff (0.0f, 1.0f, 1.0f);

    addOnOffParameter (&m_pOnOff, "Phaser on / off");
    addParameter (&m_pDryWet, "m_fPhaserDryWet", "Phaser filter mix in (dry - wet)", "DryWet", 1, ZIRKEffectDest::phaserDryWet,
                  juce::NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                  floatValueToText, textToFloatValue);
    // Width is the sweep's span in Hz above the minimum frequency: the defaults 80 and 1000 sweep
    // from 80 to 1080 Hz.
    addParameter (&m_pWidth, "m_fPhaserWidth", "Phaser width", "Width", 2, ZIRKEffectDest::phaserWidth,
                  juce::NormalisableRange<float> (50.0f, 3000.0f), 1000.0f,
                  floatValueToText, textToFloatValue);
    // The upper limit stays below 1 because this is the gain of a feedback loop around all-pass
    // stages, which pass every frequency at unity gain.
    addParameter (&m_pFeedback, "m_fPhaserFeedback", "Phase feedback", "Feedback", 3, ZIRKEffectDest::phaserFeedback,
                  juce::NormalisableRange<float> (0.0f, 0.9f), 0.7f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pMinFrequency, "m_fPhaserMinFrequency", "Phaser min. frequency (Hz)", "Minfreq", 4, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (50.0f, 1000.0f), 80.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pLfoWave, "m_uPhaserLFOWave", "Phaser LFO waveform", "LFOWave", 5, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (lfoWaveNames.size() - 1), 1.0f), 0.0f,
                  lfoWaveToText, textToLfoWave);
    addParameter (&m_pSync, "m_bPhaserSynch", "Phaser sync to DAW", "Sync", 6, ZIRKEffectDest::none, onOff, 0.0f,
                  onOffToText, textToOnOff, stepped);
    addParameter (&m_pTimeBeats, "m_uPhaserTimeBeats", "Phaser time in beats when synced to DAW", "DAW", 7, ZIRKEffectDest::none,
                  juce::NormalisableRange<float> (0.0f, (float) (timeBeatsNames.size() - 1), 1.0f), 10.0f,
                  timeBeatsToText, textToTimeBeats, stepped);
    addParameter (&m_pLfoFrequency, "m_fPhaserLFOFreq", "Phaser LFO frequency (Hz)", "Frequency", 8, ZIRKEffectDest::phaserLfoFreq,
                  juce::NormalisableRange<float> (0.0f, 2.0f), 1.0f,
                  floatValueToText, textToFloatValue);
    addParameter (&m_pGain, "m_fPhaserGain", "Phaser output gain", "Gain", 9, ZIRKEffectDest::phaserGain,
                  juce::NormalisableRange<float> (0.0f, 200.0f), 100.0f,
                  floatValueToText, textToFloatValue);
}

void CZIRKPhaser::ModulationLFO::reset()
{
    phase = 0.0;
    running = false;
    initialised = false;
    // A negative counter marks that sample-and-hold has not drawn a value yet.
    holdCounter = -1.0;
    heldValue = 0.0f;
}

void CZIRKPhaser::ModulationLFO::setParameters (int rate, int wave)
{
    sampleRate = juce::jmax (1, rate);
    waveform = wave;
    increment = frequency / (double) sampleRate;
}

// Changes the rate but keeps the phase, so it can be called for every sample of a glide without a
// jump in the wave. At 48000 Hz a rate of 1 Hz adds 1/48000 to the phase per sample.
void CZIRKPhaser::ModulationLFO::start (float newFrequency)
{
    frequency = newFrequency;
    increment = frequency / (double) sampleRate;
    running = true;
    initialised = true;
}

// Returns the value at the present phase, then moves on by one sample. Before start has been
// called the result rests at the midpoint, 0.5.
float CZIRKPhaser::ModulationLFO::getNextSample()
{
    float value = 0.0f;
    if (initialised)
    {
        const float p = (float) phase;
        switch (waveform)
        {
            case 0: value = running ? std::sin (juce::MathConstants<float>::twoPi * p) : 0.0f; break;
            // A rising ramp shifted by half a cycle: it climbs from 0 to 1, drops to -1 just after
            // the middle and climbs back to 0.
            case 1: value = running ? (p <= 0.5f ? 2.0f * p : 2.0f * p - 2.0f) : 0.0f; break;
            case 2: value = running ? (p < 0.25f ? 4.0f * p : p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f) : 0.0f; break;
            case 3: value = running ? (p <= 0.5f ? 1.0f : -1.0f) : 0.0f; break;
            case 4: value = random.nextUnit() * 2.0f - 1.0f; break;
            // Joins a rising ramp in the first half to the negative half of a sine in the second.
            case 5: value = running ? (p <= 0.5f ? 2.0f * p : std::sin (juce::MathConstants<float>::twoPi * p)) : 0.0f; break;
            case 6:
            {
                if (holdCounter >= 0.0)
                {
                    // The period is in samples, 24000 for 2 Hz at 48000 Hz. A rate of zero gets a
                    // period so long that the held value stays, and the division is avoided.
                    const double period = frequency > 0.0f ? sampleRate / (double) frequency : 1.0e30;
                    if (holdCounter > period)
                    {
                        // Subtracting the period instead of clearing the counter keeps the
                        // fraction, so periods that are not whole numbers do not drift.
                        holdCounter -= period;
                        heldValue = random.nextUnit() * 2.0f - 1.0f;
                    }
                    holdCounter += 1.0;
                }
                else
                {
                    heldValue = random.nextUnit() * 2.0f - 1.0f;
                    holdCounter = 1.0;
                }
                value = heldValue;
                break;
            }
            default: break;
        }
    }
    // Maps -1..1 to 0..1, so the sweep starts at the minimum frequency and goes upwards only.
    // advanceSilently also relies on results not being negative.
    value = value * 0.5f + 0.5f;
    phase += increment;
    phase -= std::floor (phase);
    return value;
}

void CZIRKPhaser::ModulationLFO::advance (int numSamples)
{
    // The random waves draw as they go, so only stepping them keeps the sequence.
    if (initialised && (waveform == 4 || waveform == 6))
    {
        for (int i = 0; i < numSamples; ++i)
            getNextSample();
        return;
    }
    // The other waves depend on phase alone. Adding step by step repeats the rounding of
    // getNextSample, which a single multiplication would not.
    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0 || phase < 0.0)
            phase -= std::floor (phase);
    }
}

// The returned rate is usable only when valid comes back true.
double CZIRKPhaser::syncedFrequencyTarget (bool& valid) const
{
    double rate = 0.0;
    valid = CZIRKStereoDelay::syncedRateHz (m_bpm.load(), (int) m_pTimeBeats->load(), rate);
    return rate;
}

void CZIRKPhaser::updateTiming()
{
    if (m_pOnOff == nullptr)
        return;
    if (m_pSync->load() == 0.0f)
    {
        m_lfoFrequency.setTargetValue (m_pLfoFrequency->load());
        return;
    }
    bool valid = false;
    const double target = syncedFrequencyTarget (valid);
    // Without a valid synced rate the present one stays in force.
    if (! valid)
        return;
    // The glide starts at 1 Hz, not at the present rate, and runs to the target in 20 ms. The LFO
    // receives the smoother's value only while the smoother is moving.
    m_lfoFrequency.setCurrentAndTargetValue (1.0f);
    m_lfoFrequency.setTargetValue ((float) target);
}

// Uses the sampleRate member and ignores the rate argument, so that member must be up to date
// before the call. The LFO's phase is kept.
void CZIRKPhaser::prepareToPlay (double, int blockSize)
{
    samplesPerBlock = blockSize;
    // A 20 ms ramp is 960 steps at 48000 Hz.
    for (auto* s : { &m_width, &m_feedback, &m_minFrequency, &m_lfoFrequency, &m_dryWet, &m_gain })
        s->reset ((double) sampleRate, 0.02);
    for (auto& stage : m_stages)
        stage = Stage();
    m_memory[0] = m_memory[1] = 0.0f;
    // Zero makes the first sample compute coefficients, which is needed because the stages have
    // just been replaced by default ones.
    m_updateCounter = 0;
    m_inverseRate = 1.0f / (float) sampleRate;

    if (m_pOnOff != nullptr)
    {
        // Start at the live values rather than ramping in from zero.
        m_width.setCurrentAndTargetValue (m_pWidth->load());
        m_feedback.setCurrentAndTargetValue (m_pFeedback->load());
        m_minFrequency.setCurrentAndTargetValue (m_pMinFrequency->load());
        m_lfoFrequency.setCurrentAndTargetValue (m_pLfoFrequency->load());
        m_dryWet.setCurrentAndTargetValue (m_pDryWet->load());
        m_gain.setCurrentAndTargetValue (m_pGain->load());
        m_timingUpdateRequested = false;
        updateTiming();
        m_waveChangeRequested = false;
        m_lfo.setParameters (sampleRate, (int) m_pLfoWave->load());
        // In free-running mode the smoother already sits at its target and would not pass the rate
        // on, so the LFO gets it directly.
        m_lfo.start (m_pLfoFrequency->load());
    }
    restartFadeIn();
}

void CZIRKPhaser::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || buffer.getNumChannels() < 2)
        return;
    juce::ScopedNoDenormals noDenormals;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;
    applyRequestedChanges();

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const bool synced = m_pSync->load() != 0.0f;
    // The count runs on across blocks, so coefficient updates fall on the same samples however the
    // audio is divided.
    unsigned int n = m_updateCounter;

    for (int i = 0; i < numSamples; ++i)
    {
        stepOnOffFade();
        // Modulation is indexed at the low rate: oversampled samples 8 to 11 all read index 2.
        m_modContext.sampleIndex = oversampled ? i / 4 : i;

        if (! synced)
            m_lfoFrequency.setTargetValue (modulatedValue (m_settings, m_pLfoFrequency, ZIRKEffectDest::phaserLfoFreq, m_modContext));
        if (m_lfoFrequency.isSmoothing())
            m_lfo.start (m_lfoFrequency.getNextValue());

        m_dryWet.setTargetValue (modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::phaserDryWet, m_modContext));
        const float m = m_dryWet.getNextValue();
        m_gain.setTargetValue (modulatedValue (m_settings, m_pGain, ZIRKEffectDest::phaserGain, m_modContext));
        const float g = m_gain.getNextValue();
        m_width.setTargetValue (modulatedValue (m_settings, m_pWidth, ZIRKEffectDest::phaserWidth, m_modContext));
        const float w = m_width.getNextValue();
        m_feedback.setTargetValue (modulatedValue (m_settings, m_pFeedback, ZIRKEffectDest::phaserFeedback, m_modContext));
        const float k = m_feedback.getNextValue();

        // Drawn for every sample although the coefficients change less often, because each call
        // also advances the phase or the random sequence.
        const float l = m_lfo.getNextSample();
        m_minFrequency.setTargetValue (m_pMinFrequency->load());
        const float f = w * l + m_minFrequency.getNextValue();

        if (n % (unsigned int) updateInterval == 0)
            setStageCoefficients (f);
        ++n;

        const float inL = left[i];
        const float inR = right[i];
        // The feedback is the chain's previous output, one sample old. It is stored before mix and
        // gain, so neither of them affects the loop.
        float yL = m_memory[0] * k + inL;
        float yR = m_memory[1] * k + inR;
        for (int s = 0; s < stagesPerChannel; ++s)
        {
            yL = m_stages[s].process (yL);
            yR = m_stages[stagesPerChannel + s].process (yR);
        }
        m_memory[0] = yL;
        m_memory[1] = yR;

        // Wet share is fade times mix: a counter of 1000 gives 0.5, and with a mix of 50 the share
        // is 0.25. The dry part takes the rest, and the gain scales both.
        const float share = (float) fadeCounter.load() * 0.0005f * (m * 0.01f);
        left[i] = (yL * share + (1.0f - share) * inL) * g * 0.01f;
        right[i] = (yR * share + (1.0f - share) * inR) * g * 0.01f;
    }
    m_updateCounter = n;
}

void CZIRKPhaser::applyRequestedChanges()
{
    // exchange reads and clears the flag in one step before the work starts, so a request that
    // arrives meanwhile is kept for the next block.
    if (m_timingUpdateRequested.exchange (false))
        updateTiming();
    if (m_waveChangeRequested.exchange (false))
    {
        m_lfo.setParameters (sampleRate, (int) m_pLfoWave->load());
        m_lfo.start (m_pLfoFrequency->load());
    }
}

void CZIRKPhaser::setStageCoefficients (float frequency)
{
    // The cap lies just below pi, where tan(x / 2) would grow without bound. Positive frequencies
    // then give a c between -1 and 1, which keeps the stages stable; 1000 Hz at 48000 Hz gives
    // about -0.877.
    const float x = juce::jmin (juce::MathConstants<float>::twoPi * frequency * m_inverseRate, 3.1101767270538954f);
    const float t = std::tan (x * 0.5f);
    const float c = (t - 1.0f) / (t + 1.0f);
    for (auto& stage : m_stages)
    {
        // These are the terms of the all-pass (c + z^-1) / (1 + c z^-1); the second-order terms
        // are zero. Both channels share them.
        stage.c0 = c;
        stage.c1 = 1.0f;
        stage.c2 = 0.0f;
        stage.c3 = c;
        stage.c4 = 0.0f;
    }
}

// Moves the sweep on by numSamples without touching audio. The feedback memory and the stages'
// signal history stay as they are; only coefficients may change.
void CZIRKPhaser::advanceSilently (int numSamples)
{
    if (isFullyOff() || m_pOnOff == nullptr || numSamples <= 0)
        return;
    m_modContext.voiceNo = modulationVoice();
    m_modContext.sampleIndex = 0;
    applyRequestedChanges();

    // The modulated values as the block's first sample reads them, held over the silence.
    if (m_pSync->load() == 0.0f)
        m_lfoFrequency.setTargetValue (modulatedValue (m_settings, m_pLfoFrequency, ZIRKEffectDest::phaserLfoFreq, m_modContext));
    const std::pair<juce::SmoothedValue<float>*, float> targets[] = {
        { &m_dryWet, modulatedValue (m_settings, m_pDryWet, ZIRKEffectDest::phaserDryWet, m_modContext) },
        { &m_gain, modulatedValue (m_settings, m_pGain, ZIRKEffectDest::phaserGain, m_modContext) },
        { &m_width, modulatedValue (m_settings, m_pWidth, ZIRKEffectDest::phaserWidth, m_modContext) },
        { &m_feedback, modulatedValue (m_settings, m_pFeedback, ZIRKEffectDest::phaserFeedback, m_modContext) },
        { &m_minFrequency, m_pMinFrequency->load() }
    };
    for (const auto& [smoother, target] : targets)
    {
        smoother->setTargetValue (target);
        // The LFO rate is not in this list because the loop below has to step it together with the
        // phase.
        smoother->skip (numSamples);
    }

    // Sample by sample only while the rate glides; otherwise from one coefficient update to the next.
    unsigned int n = m_updateCounter;
    // A negative value means that no update point has been reached yet.
    float lastUpdateValue = -1.0f;
    for (int i = 0; i < numSamples;)
    {
        if (m_lfoFrequency.isSmoothing())
        {
            m_lfo.start (m_lfoFrequency.getNextValue());
            const float l = m_lfo.getNextSample();
            if (n % (unsigned int) updateInterval == 0)
                lastUpdateValue = l;
            ++n;
            ++i;
            continue;
        }
        // Samples left until the next update point. With an interval of 8, n = 13 gives 3, and n =
        // 16 gives 0 because the outer modulo turns 8 into 0.
        const int gap = (int) ((updateInterval - n % (unsigned int) updateInterval) % (unsigned int) updateInterval);
        const int steps = juce::jmin (gap, numSamples - i);
        m_lfo.advance (steps);
        n += (unsigned int) steps;
        i += steps;
        if (i < numSamples)
        {
            // This sample is the update point itself, so its value is read and not just skipped.
            lastUpdateValue = m_lfo.getNextSample();
            ++n;
            ++i;
        }
    }
    m_updateCounter = n;
    // Only the last update matters, since each one overwrites the coefficients. If the silence
    // held no update point, the old ones remain, as they would in processBlock.
    if (lastUpdateValue >= 0.0f)
        setStageCoefficients (m_width.getCurrentValue() * lastUpdateValue + m_minFrequency.getCurrentValue());
}
