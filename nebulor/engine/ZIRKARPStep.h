#pragma once

// One arpeggiator step: transposition, velocity and gate length in quarters of a step.
struct ZIRKARPStep
{
    int octave = 0;
    int semitones = 0;
    int velocity = 127;
    int gate = 3;

    bool operator== (const ZIRKARPStep& o) const noexcept
    {
        return octave == o.octave && semitones == o.semitones && velocity == o.velocity && gate == o.gate;
    }
};
