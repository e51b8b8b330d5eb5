/*
 * Sweeps a delay line with a triangle oscillator, one delay time per sample. The oscillator value
 * becomes milliseconds in delayForLFO(), then the line is updated and run. The setters for mode,
 * rate and feedback only store their values: applyModType(), startLFO() and updateDelayLine() pass
 * them on, and prepare() does so for all of them.
 */
#include "nebulor/effects/CModDelayModule.h"

void CModDelayModule::TriangleLFO::reset()
{
    // Polarity, inversion and sample rate survive the reset.
    running = false;
    initialised = false;
    phase = 0.0f;
    frequency = 0.0f;
    increment = 0.0f;
    lastOutput = 0.0f;
}

void CModDelayModule::TriangleLFO::start (float hz, int rate)
{
    running = true;
    frequency = hz;
    sampleRate = rate;
    // Phase is kept, so a running oscillator changes speed without a jump; a sample rate of 0 or
    // less freezes it.
    increment = rate > 0 ? hz / (float) rate : 0.0f;
    initialised = true;
}

float CModDelayModule::TriangleLFO::getNextSample()
{
    float value = 0.0f;
    if (initialised && running)
    {
        const float p = phase;
        // Phases 0, 0.25, 0.5 and 0.75 give 0, 1, 0 and -1.
        value = p < 0.25f ? 4.0f * p : (p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f);
    }

    if (inverted)
        value = -value;
    // Unipolar maps -1..1 to 0..1, and the 0 of a stopped oscillator to 0.5.
    if (! bipolar)
        value = value * 0.5f + 0.5f;

    lastOutput = value;

    phase += increment;
    if (phase >= 1.0f)
        phase -= (float) (int) phase;
    else if (phase < 0.0f)
        phase = 0.0f;
    return value;
}

void CModDelayModule::TriangleLFO::advance (int numSamples)
{
    // Step by step as getNextSample does: the float sum drifts, and the running LFO drifts alike.
    for (int i = 1; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0f)
            phase -= (float) (int) phase;
        else if (phase < 0.0f)
            phase = 0.0f;
    }
    if (numSamples > 0)
        getNextSample();   // the last one sets lastOutput, which the editor follows
}

CModDelayModule::CModDelayModule (CZIRKSettings* settings)
    : ddl (settings)
{
}

void CModDelayModule::applyModType()
{
    // The percents set below reach the audio only after the next ddl.update().
    if (mode == vibrato)
    {
        minimumDelay = 0.0f;
        maximumDelay = 7.0f;
        ddl.setWetPercent (100.0f);
        ddl.setFeedbackPercent (0.0f);
    }
    else if (mode == chorus)
    {
        minimumDelay = 5.0f;
        maximumDelay = 30.0f;
        ddl.setWetPercent (50.0f);
        ddl.setFeedbackPercent (feedbackPercent);
    }
    else
    {
        minimumDelay = flangerPolarity == 1 ? 0.0f : 0.1f;
        maximumDelay = 7.0f;
        ddl.setWetPercent (50.0f);
        ddl.setFeedbackPercent (feedbackPercent);
    }
}

void CModDelayModule::prepare (int newSampleRate, bool newFlag)
{
    sampleRate = newSampleRate;
    flag = newFlag;

    ddl.prepare (newSampleRate, newFlag);

    // Slot reset of an LFO that is not bound to a global LFO: a stopped one restarts at phase 0.
    if (! lfo.running)
        lfo.phase = 0.0f;

    applyModType();
    startLFO();
    if (mode != vibrato)
        ddl.setFeedbackPercent (feedbackPercent);
    ddl.update();

    lfo.start (lfo.frequency, sampleRate);
    lastDelayedSample = 0.0f;
}

void CModDelayModule::startLFO()
{
    lfo.start (lfoRate, sampleRate);
}

void CModDelayModule::updateDelayLine()
{
    if (mode != vibrato)
        ddl.setFeedbackPercent (feedbackPercent);
    ddl.update();
}

void CModDelayModule::update()
{
    ddl.update();
    // reset() zeroes rate and phase, so startLFO() has to come after it.
    lfo.reset();
    lfo.bipolar = false;
    startLFO();
}

float CModDelayModule::delayForLFO (float v) const
{
    // Chorus at depth 50 with v = 0.5 and no offset: 5 + 25 * 0.5 * 0.5 = 11.25 ms.
    const float sweep = (maximumDelay - minimumDelay) * v * depth * 0.01f;
    if (mode == flanger || mode == vibrato)
        return minimumDelay + sweep;
    if (mode == chorus)
        return minimumDelay + chorusOffset + sweep;
    return 0.0f;
}

void CModDelayModule::processSample (const float* in, float* out)
{
    const float v = lfo.getNextSample();
    ddl.setDelayMs (delayForLFO (v));
    // update() places the read index afresh from the write index, so it must follow setDelayMs()
    // on each sample.
    ddl.update();
    ddl.processSample (in, out);
    lastDelayedSample = ddl.getLastDelayedSample();
}

void CModDelayModule::advanceLFO (int numSamples)
{
    lfo.advance (numSamples);
}
