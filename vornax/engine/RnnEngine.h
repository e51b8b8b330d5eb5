#pragma once

#include "vornax/engine/ModelDocument.h"

#include <memory>

// Which vector width the recurrent models run on.
enum class RnnBuild
{
    sse4Lanes, // 128-bit vectors, every x86-64 processor
    avx8Lanes  // 256-bit vectors, needs AVX
};

// One LSTM layer of 40 units with a dense output added to the input, stepped once per
// sample. Two builds (4 and 8 lanes) implement it with the same arithmetic; each lives in a
// source file of its own, compiled for its instruction set.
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
};
