/*
 * Runs FFTW real transforms on caller-supplied buffers, using one forward and one inverse plan
 * that all live instances share. The first instance builds the plans and the last one to go
 * destroys them, both under one lock. The transforms themselves only read the plans.
 */
#include "ZIRKRealFFT.h"

#include <fftw3.h>

#include <cstring>
#include <mutex>

namespace
{
std::mutex& plansLock()
{
    static std::mutex m;
    return m;
}
} // namespace

// The constructor expects the caller to hold plansLock, while the destructor takes it itself. The
// last reference must therefore never be dropped with the lock held, as std::mutex is not
// recursive.
struct ZIRKRealFFT::Plans
{
    fftwf_plan forwardPlan = nullptr, inversePlan = nullptr;

    Plans()
    {
        // Estimated plans: the same plan, and so the same rounding, on every run.
        auto* real = static_cast<float*> (fftwf_malloc (sizeof (float) * size));
        auto* bins = static_cast<fftwf_complex*> (fftwf_malloc (sizeof (fftwf_complex) * numBins));
        forwardPlan = fftwf_plan_dft_r2c_1d (size, real, bins, FFTW_ESTIMATE);
        inversePlan = fftwf_plan_dft_c2r_1d (size, bins, real, FFTW_ESTIMATE);
        fftwf_free (real);
        fftwf_free (bins);
    }

    ~Plans()
    {
        const std::lock_guard<std::mutex> sl (plansLock());
        fftwf_destroy_plan (forwardPlan);
        fftwf_destroy_plan (inversePlan);
    }
};

ZIRKRealFFT::ZIRKRealFFT()
{
    // Held weakly, so the plans die with their last holder and a later instance builds new ones.
    static std::weak_ptr<const Plans> shared;
    const std::lock_guard<std::mutex> sl (plansLock());
    plans = shared.lock();
    if (plans == nullptr)
    {
        auto made = std::make_shared<Plans>();
        shared = made;
        plans = std::move (made);
    }
}

ZIRKRealFFT::~ZIRKRealFFT() = default;

void ZIRKRealFFT::Free::operator() (void* p) const noexcept { fftwf_free (p); }

ZIRKRealFFT::RealBuffer ZIRKRealFFT::allocateReal()
{
    auto* p = static_cast<float*> (fftwf_malloc (sizeof (float) * size));
    std::memset (p, 0, sizeof (float) * size);
    return RealBuffer (p);
}

ZIRKRealFFT::RealBuffer ZIRKRealFFT::allocateRealBlocks (int count)
{
    return RealBuffer (static_cast<float*> (fftwf_malloc (sizeof (float) * size * (size_t) count)));
}

ZIRKRealFFT::ComplexBuffer ZIRKRealFFT::allocateComplexBlocks (int count)
{
    // With 1025 bins the stride is 1032, which is 8256 bytes and a multiple of 64.
    return ComplexBuffer (static_cast<std::complex<float>*> (fftwf_malloc (sizeof (fftwf_complex) * complexBlockStride * (size_t) count)));
}

ZIRKRealFFT::ComplexBuffer ZIRKRealFFT::allocateComplex()
{
    auto* p = static_cast<std::complex<float>*> (fftwf_malloc (sizeof (fftwf_complex) * numBins));
    std::memset (static_cast<void*> (p), 0, sizeof (fftwf_complex) * numBins);
    return ComplexBuffer (p);
}

void ZIRKRealFFT::forward (const float* in, std::complex<float>* out) const noexcept
{
    // Planned out of place, so `in` and `out` must differ; FFTW then leaves the input of this
    // transform intact.
    fftwf_execute_dft_r2c (plans->forwardPlan, const_cast<float*> (in), reinterpret_cast<fftwf_complex*> (out));
}

void ZIRKRealFFT::inverse (std::complex<float>* in, float* out) const noexcept
{
    // A forward transform followed by this one returns the samples multiplied by 2048.
    fftwf_execute_dft_c2r (plans->inversePlan, reinterpret_cast<fftwf_complex*> (in), out);
}
