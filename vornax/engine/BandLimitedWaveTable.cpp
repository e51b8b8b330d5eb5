/*
 * Builds one waveform cycle and a series of copies with ever fewer harmonics, so a player can pick
 * one that suits its pitch. A change of shape or parameter refills the prototype and then rebuilds
 * all levels from its spectrum, with a scratch buffer shared by the steps.
 */
#include "vornax/engine/BandLimitedWaveTable.h"

#include <cmath>

BandLimitedWaveTable::BandLimitedWaveTable()
{
    transformer.setBlockSize (256);
    transformer.setBlockSize (tableLength);
    transformer.setNormalizationMode (FourierTransformer::normalizeInverse);
}

void BandLimitedWaveTable::setShape (int newShape)
{
    if (newShape != shape)
    {
        shape = newShape;
        fillPrototype();
    }
}

void BandLimitedWaveTable::setShapeParameter (double value)
{
    shapeParameter = value;
    fillPrototype();
}

void BandLimitedWaveTable::fillRamp()
{
    // Climbs from 0 to 1 at entry 1023, jumps to -1 at entry 1024 and climbs back towards 0.
    for (int i = 0; i < 1024; ++i)
        prototype[(size_t) i] = (double) i / 1023.0;
    for (int i = 1024; i < tableLength; ++i)
        prototype[(size_t) i] = (double) (i - 1024) / 1024.0 - 1.0;
}

void BandLimitedWaveTable::fillPrototype()
{
    if (shape == saturatedSquare)
    {
        fillTanhSquare();
        return;
    }

    if (shape == sawtooth)
        fillRamp();
    else
        prototype.fill (0.0);

    buildMipLevels();
}

void BandLimitedWaveTable::fillTanhSquare()
{
    fillRamp();
    for (auto& x : prototype)
        x = -std::tanh (x * saturationDrive + saturationOffset);

    // Rotate right by the phase shift in samples, halves rounded upward.
    int d = (int) std::floor (phaseShift * (double) tableLength / 360.0 + 0.5);
    d %= tableLength;
    // The remainder keeps the sign of a negative shift, so this brings d into the table's range.
    if (d < 0)
        d += tableLength;
    if (d != 0)
    {
        // The rotation reads from a copy because it would otherwise read entries already
        // overwritten.
        scratch = prototype;
        for (int i = 0; i < tableLength; ++i)
            prototype[(size_t) i] = scratch[(size_t) ((i - d + tableLength) % tableLength)];
    }

    buildMipLevels();
}

void BandLimitedWaveTable::buildMipLevels()
{
    auto copyWithGuards = [] (const double* src, std::array<double, tableLength + guardSamples>& dst)
    {
        for (int i = 0; i < tableLength; ++i)
            dst[(size_t) i] = src[i];
        // Repeats the start of the cycle behind its end for interpolation across the seam.
        for (int i = 0; i < guardSamples; ++i)
            dst[(size_t) (tableLength + i)] = dst[(size_t) i];
    };

    copyWithGuards (prototype.data(), levels[0]);

    transformer.transformRealSignal (prototype.data(), spectrum.data());
    // Level 0 was copied before this, so it keeps the prototype's mean value.
    spectrum[0] = 0.0;
    spectrum[1] = 0.0;

    // Levels must go upwards: each pass clears only the upper half of what the previous one left.
    for (int level = 1; level < numLevels; ++level)
    {
        const int from = tableLength >> level;
        const int to = tableLength >> (level - 1);
        for (int i = from; i < to; ++i)
            spectrum[(size_t) i] = 0.0;

        transformer.transformSpectrumToReal (spectrum.data(), scratch.data());
        copyWithGuards (scratch.data(), levels[(size_t) level]);
    }
}
