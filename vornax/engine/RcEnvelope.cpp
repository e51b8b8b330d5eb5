/*
 * Converts the envelope's times into per-sample coefficients and segment ends; each time setter
 * refreshes both, so process() only reads finished values.
 */
#include "vornax/engine/RcEnvelope.h"

#include <cmath>

RcEnvelope::RcEnvelope()
{
    setAttack (attack);
    setDecay (decay);
    setRelease (release);
}

// Gives the share of the remaining distance covered per sample: 1 ms at 44100 Hz and scale 1 spans
// 44.1 samples, so 1 - exp(-1/44.1) is about 0.022. A time of zero or less is written back as 0
// and yields 1, a jump within one sample, which also avoids dividing by zero.
double RcEnvelope::coefficientFor (double& ms) const
{
    if (ms <= 0.0)
    {
        ms = 0.0;
        return 1.0;
    }
    return 1.0 - std::exp (-1.0 / (sampleRate * 0.001 * ms * tauScale));
}

void RcEnvelope::updateSegmentEnds() noexcept
{
    attackEnd = attack + hold;
    decayEnd = attackEnd + decay;
}

void RcEnvelope::setAttack (double ms)
{
    attack = ms;
    attackCoeff = coefficientFor (attack);
    updateSegmentEnds();
}

void RcEnvelope::setDecay (double ms)
{
    decay = ms;
    decayCoeff = coefficientFor (decay);
    updateSegmentEnds();
}

void RcEnvelope::setRelease (double ms)
{
    release = ms;
    releaseCoeff = coefficientFor (release);
    updateSegmentEnds();
}

void RcEnvelope::setTauScale (double scale)
{
    tauScale = scale;
    setAttack (attack);
    setDecay (decay);
    setRelease (release);
}

void RcEnvelope::setSampleRate (double newSampleRate)
{
    if (newSampleRate <= 0.0)
        return;
    sampleRate = newSampleRate;
    timeStep = 1000.0 / sampleRate;
    setAttack (attack);
    setDecay (decay);
    setRelease (release);
}
