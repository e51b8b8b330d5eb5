#pragma once

#include "nebulor/engine/ZIRKFFTWUser.h"

#include <complex>
#include <memory>

// 2048-point real transforms for the wavetable's band tables, run through FFTW's real plans.
// The plans are shared by every holder and made when the first one is built (the planner is not
// thread-safe, so never on the audio thread); executing them takes no lock and allocates nothing,
// so any thread may transform at the same time as another. Buffers handed to the transforms must
// come from `allocateReal` / `allocateComplex`, which give the alignment the plans were made for.
class ZIRKRealFFT
{
public:
    static constexpr int size = 2048;
    static constexpr int numBins = size / 2 + 1;

    struct Free
    {
        void operator() (void* p) const noexcept;
    };
    using RealBuffer = std::unique_ptr<float[], Free>;
    using ComplexBuffer = std::unique_ptr<std::complex<float>[], Free>;

    ZIRKRealFFT();
    ~ZIRKRealFFT();
    ZIRKRealFFT (const ZIRKRealFFT&) = delete;
    ZIRKRealFFT& operator= (const ZIRKRealFFT&) = delete;

    static RealBuffer allocateReal();        // size floats, zeroed
    static ComplexBuffer allocateComplex();  // numBins bins, zeroed
    // count buffers of size floats back to back, not cleared (pages become resident as they
    // are written); each starts at the alignment the plans need.
    static RealBuffer allocateRealBlocks (int count);
    // count spectra of numBins bins, complexBlockStride bins apart (so each keeps the alignment), not cleared.
    static constexpr int complexBlockStride = (numBins + 7) & ~7;
    static ComplexBuffer allocateComplexBlocks (int count);

    // X[k] = sum over n of x[n]·e^(-2πikn/N), k = 0..N/2.
    void forward (const float* in, std::complex<float>* out) const noexcept;
    // x[n] = sum over all k of X[k]·e^(+2πikn/N) for the Hermitian spectrum whose first half is
    // given (not normalised). Overwrites `in`.
    void inverse (std::complex<float>* in, float* out) const noexcept;

private:
    struct Plans;
    ZIRKFFTWUser fftwUser; // outlives the plans, so FFTW is cleaned up after they are gone
    std::shared_ptr<const Plans> plans;
};
