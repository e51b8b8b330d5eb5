#pragma once

#include "vornax/engine/ModelDocument.h"

#include <memory>

// Which vector width the recurrent models run on.
enum class RnnBuild
{
    sse4Lanes,    // 128-bit vectors, every x86-64 processor
    avx8Lanes,    // 256-bit vectors, needs AVX
    avx8LanesFma, // 256-bit vectors with fused multiply-add, needs AVX2 and FMA
    avx16Lanes    // the recurrent product in 512-bit vectors, needs AVX-512F
};

// One LSTM layer of 40 units with a dense output added to the input, stepped once per
// sample. Each build implements the same arithmetic (the fused ones round a little
// differently) in a source file of its own, compiled for its instruction set.
class RnnEngine
{
public:
    // Longest recurrence delay in samples; the delay lines are sized for it up front so that
    // prepare() never allocates (the amp may prepare on the audio thread).
    static constexpr int maxDelaySamples = 32;

    virtual ~RnnEngine() = default;

    virtual int getNumInputs() const noexcept = 0;

    // Fills the weights; the state is left as it is.
    virtual void loadWeights (const ModelDocument& model) noexcept = 0;

    // Sets the recurrence delay (1 .. maxDelaySamples) and clears the state.
    virtual void prepare (float delaySamples) noexcept = 0;
    virtual void reset() noexcept = 0;

    // In place, one step per sample; condition is read only by two-input models.
    virtual void process (float* signal, const float* condition, int numSamples) noexcept = 0;

    static std::unique_ptr<RnnEngine> create (RnnBuild build, int numInputs);
    static bool isBuildSupported (RnnBuild build);
    // The fastest build this processor runs.
    static RnnBuild bestBuild();
};
