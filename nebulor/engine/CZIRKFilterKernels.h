#pragma once

#include "FilterGroupState.h"

// Per-sample code of the voice filter block: stage kernels (one per filter family), the drive
// shapers and the chain loop that feeds back, drives, runs up to three stages and sums the lanes.
// Each kernel exists twice, on SSE2 registers and on plain floats, written once as a template
// over the vector type so the two cannot drift apart.
class CZIRKFilterKernels
{
public:
    enum class Implementation { scalar, sse2 };

    static constexpr int shaperTableSize = 1024;
    static constexpr int sincRows = 257;
    static constexpr int sincTaps = 12;
    static constexpr int combLineLength = 2048;
    static constexpr int combLineStorage = combLineLength + sincTaps;

    static bool hasSse2() noexcept;
    static Implementation defaultImplementation() noexcept;

    // Stage selection of a chunk; family 0 means the stage is absent.
    struct StageSelection
    {
        int family1 = 0, subtype1 = 0;
        int family2 = 0, subtype2 = 0;
        int family3 = 0, subtype3 = 0;
    };

    // A chain kernel with its table of {stage 1, stage 2, stage 3, shaper}, chosen once per chunk.
    struct Chain
    {
        using Generic = void (*)();
        using Run = void (*) (FilterGroupState&, const Generic* fns, float* accL, float* accR,
                              float* laneOutL, float* laneOutR, int N, bool settle);
        Run run = nullptr;
        Generic fns[4] {};
        bool isValid() const noexcept { return run != nullptr; }
    };

    // shaperKind: 0 none, 1 rational soft clip, 4 sine table. An invalid result (run == nullptr)
    // comes back for a family without a stage kernel.
    static Chain chooseChain (Implementation impl, const StageSelection& stages, int shaperKind) noexcept;

    // Adds the lanes' sum to accL/accR (N floats each) and writes each lane's output to
    // laneOutL/laneOutR (N x 4 floats each). N is the oversampled chunk length, at most 128.
    // settle: afterwards registers too small to matter are set to zero (done where a control
    // cell ends, so a cell cut into several runs ends where one run would).
    static void runChain (const Chain& chain, FilterGroupState& group, float* accL, float* accR,
                          float* laneOutL, float* laneOutR, int N, bool settle = true) noexcept
    {
        chain.run (group, chain.fns, accL, accR, laneOutL, laneOutR, N, settle);
    }

    // Global tables, also read by the WAVESHAPER effect (the first two).
    static void initTables() noexcept;
    static const float* getAsymmetricShaperTable() noexcept;
    static const float* getSineShaperTable() noexcept;
    static const float* getSincTable() noexcept; // 257 rows of 12 coefficients + 12 increments

    static float shiftedTanh (float y) noexcept;
    static float softClip (float v) noexcept;
};
