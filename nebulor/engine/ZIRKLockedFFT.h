#pragma once

#include <complex>
#include <memory>

#include <juce_dsp/juce_dsp.h>

#include "nebulor/engine/ZIRKFFTWUser.h"

// The engine's 2048-point complex FFT. Its inverse is not normalised: inverse(forward(x))
// gives 2048 * x, and callers that want x divide by 2048 themselves.
class ZIRKLockedFFT
{
public:
    static constexpr int size = 2048;
    static constexpr int order = 11;

    ZIRKLockedFFT();
    ~ZIRKLockedFFT();

    // in and out hold size complex values each; takes no lock and allocates nothing.
    void perform (const std::complex<float>* in, std::complex<float>* out, bool inverse) const noexcept;

private:
    ZIRKFFTWUser fftwUser;
    std::unique_ptr<juce::dsp::FFT> fft;
    // Kept with the holder for callers that need to serialise transforms; nothing enters it.
    std::unique_ptr<juce::CriticalSection> lock;

    JUCE_DECLARE_NON_COPYABLE (ZIRKLockedFFT)
};
