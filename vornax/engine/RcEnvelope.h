/*
 * Moves the output a fixed fraction towards a target on each process() call, with the clock
 * choosing the target: the peak up to attackEnd, the sustain level up to decayEnd and while the
 * note is held, then the end level. trigger() restarts the clock and noteOff() moves it past the
 * decay.
 */
#pragma once

// Attack-hold-decay-sustain-release envelope of exponential segments on a millisecond clock.
class RcEnvelope
{
public:
    RcEnvelope();

    void setSampleRate (double newSampleRate);
    void setAttack (double ms);
    void setDecay (double ms);
    void setRelease (double ms);
    void setSustain (double level) noexcept { sustain = level; }
    void setTauScale (double scale);

    double getAttack() const noexcept { return attack; }
    double getDecay() const noexcept { return decay; }
    double getRelease() const noexcept { return release; }

    void trigger() noexcept
    {
        // The output keeps its level, so a retrigger rises from where the envelope stands instead
        // of from zero.
        time = 0.0;
        noteIsOn = true;
    }

    void noteOff() noexcept
    {
        noteIsOn = false;
        // One step beyond decayEnd, so the next process() call fails both time tests and takes the
        // release branch, even if the note ends during the attack.
        time = attackEnd + decay + timeStep;
    }

    bool isNoteOn() const noexcept { return noteIsOn; }
    double getOutput() const noexcept { return output; }
    void reset() noexcept { output = 0.0; }

    double process() noexcept
    {
        // The inclusive test grants even a zero attack one sample: time 0 <= 0 with coefficient 1
        // jumps straight to the peak.
        if (time <= attackEnd)
        {
            time += timeStep;
            output += (peak - output) * attackCoeff;
        }
        else if (time <= decayEnd)
        {
            time += timeStep;
            output += (sustain - output) * decayCoeff;
        }
        else if (noteIsOn)
        {
            output += (sustain - output) * decayCoeff;
        }
        else
        {
            time += timeStep;
            output += (endLevel - output) * releaseCoeff;
        }
        return output;
    }

private:
    double coefficientFor (double& ms) const;
    void updateSegmentEnds() noexcept;

    double peak = 1.0, sustain = 0.0, endLevel = 0.0;
    double attack = 0.0, hold = 0.0, decay = 1000.0, release = 0.5;
    double tauScale = 1.0;
    double sampleRate = 44100.0;
    double attackEnd = 0.0, decayEnd = 1000.0;
    double attackCoeff = 1.0, decayCoeff = 0.0, releaseCoeff = 0.0;
    double timeStep = 1000.0 / 44100.0;
    double time = 0.0, output = 0.0;
    bool noteIsOn = false;
};
