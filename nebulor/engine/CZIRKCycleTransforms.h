#pragma once

#include <complex>

// Stateless reshaping of one 2048-sample cycle. The wavetable effects run these on the audio
// thread for every band they rebuild, so none of them allocates, locks or blocks. The editor's
// generators use the same functions over ranges of a cycle.
// Every transform reads `in` and writes `out` (distinct buffers of 2048 floats); callers prepare
// `out` as a copy of `in`, and samples a transform leaves alone keep that copy.
class CZIRKCycleTransforms
{
public:
    static constexpr int cycleLength = 2048;

    static void windowCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void brewCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void sincifyCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void breedCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void bendCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void bloatCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void fmCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void mirrorCycle (const float* in, float* out, int start, int end, float amount) noexcept;
    static void flipCycle (const float* in, float* out, int start, int end, float amount) noexcept;

    // Five rounds of x := 2x(1-x)·bias + x², x clamped to 0..1; bias 0.5 is the identity.
    static double applyBiasCurve (double x, double bias) noexcept;

    static float interpolateLinear (float x1, float x2, float y1, float y2, float x) noexcept;
    static std::complex<float> complexMultiply (std::complex<float> a, std::complex<float> b) noexcept;
    static std::complex<float> complexScale (float s, std::complex<float> z) noexcept;
    static std::complex<float> complexAdd (std::complex<float> a, std::complex<float> b) noexcept;
    // First p in [begin, end - 1) with p[0] != p[1]; end when the range is flat or shorter than 2.
    static const float* findFirstChange (const float* begin, const float* end) noexcept;

private:
    static bool isZeroAmount (float amount) noexcept;
    static float readLinear (const float* in, int i, float f) noexcept;
};
