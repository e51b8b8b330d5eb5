#pragma once

// 2:1 polyphase IIR half-band decimator for the voice filter block's twice-rate types: the six
// all-pass pairs of CDecimator's steep set, but for any even sample count, so a chunk whose
// length is not a multiple of four needs no padding that would disturb the filter history.
class CZIRKHalfBandDecimator
{
public:
    static constexpr int numStages = 6;

    CZIRKHalfBandDecimator() noexcept { reset(); }

    void reset() noexcept;
    // No history left: fed silence it gives exact silence.
    bool isAtRest() const noexcept;

    // count input samples per channel (odd counts drop the last one) in, count / 2 out.
    void process (const float* left, const float* right, int count, float* outLeft, float* outRight) noexcept;

    // The same for up to four decimators at once, fed from the filter block's interleaved lanes
    // (sample j of lane l at 4 j + l): decimator l writes outLeft[l] and outRight[l].
    static void processLanes (CZIRKHalfBandDecimator* const* decimators, int lanes, const float* laneLeft,
                              const float* laneRight, int count, float* const* outLeft, float* const* outRight) noexcept;

private:
    struct AllPass
    {
        float in = 0.0f, out = 0.0f;
    };

    float processPath (AllPass* path, const float* coefficients, float x) noexcept;
    void processStereo (const float* left, const float* right, int count, float* outLeft, float* outRight) noexcept;
    static void processLanePair (CZIRKHalfBandDecimator* first, CZIRKHalfBandDecimator* second, int lane,
                                 const float* laneLeft, const float* laneRight, int count, float* firstLeft,
                                 float* firstRight, float* secondLeft, float* secondRight) noexcept;

    AllPass evenPath[2][numStages];
    AllPass oddPath[2][numStages];
};
