/*
 * Gives the wavetable tests a minimal host, two exactly known cycles and ready-made phase data, so
 * that expected samples can be computed independently of the engine.
 */
#pragma once

#include "nebulor/engine/CZIRKWaveTable.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace wttest
{
constexpr int N = 2048;

// The engine settings' part that wavetables use: one 2048-point FFT whose inverse is not
// normalised, and the wavetable id counter.
class Host : public CZIRKWaveTable::Host
{
public:
    explicit Host (int builtBandSlots = ZIRKBuiltBands::capacity) : CZIRKWaveTable::Host (builtBandSlots) {}

    // Ids count up from 0 within one host, so they are distinct only among tables that share it.
    int takeNextWavetableId() noexcept override { return nextId++; }

    void performFFT (const std::complex<float>* in, std::complex<float>* out, bool inverse) const noexcept override
    {
        fft.perform (in, out, inverse);
        // JUCE scales its inverse by 1/N; multiplying by N undoes that, so a forward and an
        // inverse transform together return 2048 times the input.
        if (inverse)
            for (int i = 0; i < N; ++i)
                out[i] *= (float) N;
    }

private:
    // The order is a power of two, 2^11 = 2048, and must change together with N.
    juce::dsp::FFT fft { 11 };
    int nextId = 0;
};

inline std::vector<float> sine (int harmonic = 1, float gain = 1.0f)
{
    std::vector<float> t ((size_t) N);
    for (int n = 0; n < N; ++n)
        t[(size_t) n] = gain * (float) std::sin (2.0 * juce::MathConstants<double>::pi * harmonic * n / N);
    return t;
}

// Rises from -1 in steps of 1/1024 and ends at 1023/1024, so every sample is distinct and exact in
// float.
inline std::vector<float> ramp()
{
    std::vector<float> t ((size_t) N);
    for (int n = 0; n < N; ++n)
        t[(size_t) n] = (float) n / (float) N * 2.0f - 1.0f;
    return t;
}

// Per-sample phases and increments of one oscillator for a block.
struct Phases
{
    Phases (int numUnison, int samples, float increment, float startPhase = 0.0f)
        : data ((size_t) numUnison, std::vector<float> ((size_t) samples)), inc ((size_t) samples, increment)
    {
        for (int u = 0; u < numUnison; ++u)
        {
            // Voices start 0.13 of a cycle apart, wrapped into one cycle: from 0.9, voice 1 starts
            // at 0.03.
            float p = std::fmod (startPhase + 0.13f * (float) u, 1.0f);
            for (int s = 0; s < samples; ++s)
            {
                data[(size_t) u][(size_t) s] = p;
                p += increment;
                p -= std::floor (p);
            }
        }
        // The pointers refer to the buffers in data, so tests may overwrite samples in place but
        // must not resize them.
        for (auto& d : data)
            ptrs.push_back (d.data());
    }

    std::vector<std::vector<float>> data;
    std::vector<const float*> ptrs;
    std::vector<float> inc;
};
} // namespace wttest
