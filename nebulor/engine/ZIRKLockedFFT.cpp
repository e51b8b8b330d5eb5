/*
 * Holds one JUCE transform of fixed size and turns its scaled inverse into an unscaled one, in
 * place in the caller's output buffer.
 */
#include "nebulor/engine/ZIRKLockedFFT.h"

#include <cmath>

ZIRKLockedFFT::ZIRKLockedFFT()
    : fft (std::make_unique<juce::dsp::FFT> ((int) std::log2 ((double) size))),
      lock (std::make_unique<juce::CriticalSection>())
{
    jassert (fft->getSize() == size);
}

ZIRKLockedFFT::~ZIRKLockedFFT()
{
    lock.reset();
    fft.reset();
}

void ZIRKLockedFFT::perform (const std::complex<float>* in, std::complex<float>* out, bool inverse) const noexcept
{
    fft->perform (in, out, inverse);

    // The library divides its inverse by the size; undo that.
    if (inverse)
    {
        auto* values = reinterpret_cast<float*> (out);
        // 2 * size, because each complex value is two adjacent floats.
        juce::FloatVectorOperations::multiply (values, (float) size, 2 * size);
    }
}
