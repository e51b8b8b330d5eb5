/*
 * Lets tests drive CZIRKFilterBlock without the synthesiser. Voices answers the block's callbacks
 * from plain vectors that a test can change between calls: signal, envelope and active flag per
 * voice. A test fills the inputs, passes environment() along, collects the sound in an Output and
 * can look through reads to see which destinations were asked for at which sample.
 */
#pragma once

// Stand-in for the synthesiser's voices: per voice one CZIRKVcf per slot and a block-long stereo
// input buffer, constant envelopes and a modulation matrix that passes the raw values through.
#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/CZIRKVcf.h"

#include <cmath>
#include <memory>
#include <vector>

namespace filtertest
{
class Voices : public CZIRKFilterBlock::VoiceAccess
{
public:
    Voices (int numVoices, int blockSize, double sampleRate = 48000.0)
        : rate (sampleRate)
    {
        for (int v = 0; v < numVoices; ++v)
        {
            auto f = std::make_unique<CZIRKVcf> (nullptr, v, 0);
            f->initFilter();
            f->prepareToPlay (sampleRate, 440.0);
            filters.push_back (std::move (f));
            // Two channels per voice. getInput hands out raw pointers into these vectors, so
            // resizing one would leave such pointers dangling.
            buffers.emplace_back (2, std::vector<float> ((size_t) blockSize, 0.0f));
        }
        envelope.assign ((size_t) numVoices, 1.0f);
        active.assign ((size_t) numVoices, true);
    }

    int getNumVoices() const noexcept override { return (int) filters.size(); }
    bool takesPart (int v, int, int, int) noexcept override { return active[(size_t) v]; }
    // Only slot 0 has filters; a request for another slot gets a null pointer.
    CZIRKVcf* getFilter (int v, int slot) noexcept override { return slot == 0 ? filters[(size_t) v].get() : nullptr; }
    float* getInput (int v, int, int ch) noexcept override { return buffers[(size_t) v][(size_t) ch].data(); }
    float getEnvelope (int v, int, int) noexcept override { return envelope[(size_t) v]; }
    float getModulatedValue (int destination, float raw, int, int sample) noexcept override
    {
        // The list grows with each call until the test clears it, or stops growing when
        // recordReads is off.
        if (recordReads)
            reads.push_back ({ destination, sample });
        return raw;
    }

    void fill (int v, float (*signal) (int), int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
            buffers[(size_t) v][0][(size_t) i] = buffers[(size_t) v][1][(size_t) i] = signal (i);
    }

    CZIRKFilterBlock::Environment environment() const { return { rate, 440.0, (int) filters.size() }; }

    struct Read { int destination, sample; };
    double rate;
    std::vector<std::unique_ptr<CZIRKVcf>> filters;
    std::vector<std::vector<std::vector<float>>> buffers; // [voice][channel][sample]
    std::vector<float> envelope;
    std::vector<bool> active;
    std::vector<Read> reads;
    bool recordReads = true;
};

// Runs one slot call into a fresh output buffer and returns it.
struct Output
{
    explicit Output (int n) : l ((size_t) n, 0.0f), r ((size_t) n, 0.0f) {}
    float* ptrs[2] {};
    // The pointers are set anew on each call, so a copied Output hands out its own vectors, not
    // those of its source.
    float* const* get() { ptrs[0] = l.data(); ptrs[1] = r.data(); return ptrs; }
    std::vector<float> l, r;
};
} // namespace filtertest
