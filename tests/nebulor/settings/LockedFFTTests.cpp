/*
 * Checks the scaling, direction and shared lifetime of the 2048-point complex transform. Known
 * inputs go through perform forwards and back, where the last argument selects the inverse, and
 * the results are compared with values worked out by hand. The second test watches the user count
 * that the transform objects share.
 */
#include <gtest/gtest.h>

#include "nebulor/engine/ZIRKLockedFFT.h"

#include <vector>

TEST (NebulorLockedFFT, ForwardIsUnscaledAndInverseIsNotNormalised)
{
    ZIRKLockedFFT fft;
    const int n = ZIRKLockedFFT::size;
    std::vector<std::complex<float>> in ((size_t) n), spectrum ((size_t) n), back ((size_t) n);

    in[0] = 1.0f;
    fft.perform (in.data(), spectrum.data(), false);
    for (auto& bin : spectrum)
        EXPECT_NEAR (bin.real(), 1.0f, 1e-5f);
    // An impulse gives 2048 bins of 1. The inverse adds them up without dividing, so sample 0
    // returns as 2048.
    fft.perform (spectrum.data(), back.data(), true);
    EXPECT_NEAR (back[0].real(), 2048.0f, 1e-2f);
    for (int i = 1; i < n; ++i)
        ASSERT_NEAR (std::abs (back[(size_t) i]), 0.0f, 1e-3f) << i;

    std::fill (in.begin(), in.end(), std::complex<float> (1.0f, 0.0f));
    fft.perform (in.data(), spectrum.data(), false);
    EXPECT_NEAR (spectrum[0].real(), 2048.0f, 1e-2f);
    EXPECT_NEAR (std::abs (spectrum[1]), 0.0f, 1e-3f);

    // A cycle with an imaginary part survives the round trip times 2048.
    for (int i = 0; i < n; ++i)
        in[(size_t) i] = { std::sin (0.01f * (float) i * (float) i), 0.25f * std::cos (0.3f * (float) i) };
    fft.perform (in.data(), spectrum.data(), false);
    fft.perform (spectrum.data(), back.data(), true);
    for (int i = 0; i < n; ++i)
    {
        ASSERT_NEAR (back[(size_t) i].real() / 2048.0f, in[(size_t) i].real(), 1e-4f) << i;
        ASSERT_NEAR (back[(size_t) i].imag() / 2048.0f, in[(size_t) i].imag(), 1e-4f) << i;
    }
}

TEST (NebulorLockedFFT, FFTWIsCleanedUpWhenTheLastTransformGoesAndPlansAfresh)
{
    // Counts are compared with this starting value, because other users may already be alive in
    // the process.
    const int before = ZIRKFFTWUser::liveUsers();
    {
        auto first = std::make_unique<ZIRKLockedFFT>();
        ZIRKLockedFFT second;
        EXPECT_EQ (ZIRKFFTWUser::liveUsers(), before + 2);
    }
    EXPECT_EQ (ZIRKFFTWUser::liveUsers(), before);

    // After a cleanup new transforms plan from scratch and still compute.
    ZIRKLockedFFT fft;
    std::vector<std::complex<float>> in ((size_t) ZIRKLockedFFT::size), out ((size_t) ZIRKLockedFFT::size);
    // An impulse at sample 1 turns bin k by -2*pi*k/2048. Bin 512 is a quarter turn, which gives
    // -i and fixes the sign of the forward direction.
    in[1] = 1.0f;
    fft.perform (in.data(), out.data(), false);
    EXPECT_NEAR (out[512].real(), 0.0f, 1e-4f);
    EXPECT_NEAR (out[512].imag(), -1.0f, 1e-4f);
}
