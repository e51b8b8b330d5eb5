#pragma once

#include "vornax/engine/FourierTransformer.h"

#include <array>
#include <cstddef>

// One waveform cycle of 2048 samples and 12 progressively band-limited copies of it,
// one per octave of playback speed, so the oscillator can stay below Nyquist.
class BandLimitedWaveTable
{
public:
    static constexpr int tableLength = 2048;
    static constexpr int guardSamples = 4;
    static constexpr int numLevels = 12;

    enum Shape
    {
        none = 0,
        saturatedSquare = 5,
        sawtooth = 6
    };

    BandLimitedWaveTable();

    // Renders the table again when the shape changes.
    void setShape (int newShape);
    int getShape() const noexcept { return shape; }

    void setShapeParameter (double value);

    void fillPrototype();
    void fillTanhSquare();
    void buildMipLevels();

    const double* getLevel (int level) const noexcept { return levels[(size_t) level].data(); }
    const double* getPrototype() const noexcept { return prototype.data(); }

    double saturationDrive = 69.9841996002273;
    double saturationOffset = 4.37;
    double phaseShift = 180.0;

private:
    void fillRamp();

    double shapeParameter = 0.5;
    int shape = none;
    double sampleRate = 44100.0;

    std::array<double, tableLength> prototype {};
    std::array<std::array<double, tableLength + guardSamples>, numLevels> levels {};
    std::array<double, tableLength> spectrum {};
    std::array<double, tableLength> scratch {};
    FourierTransformer transformer;
};
