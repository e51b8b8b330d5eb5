/*
 * Prepares the buffers of a half-overlapped Fourier frame and runs one frame to the spectrum and
 * back. setupFrame calls allocateFrameBuffers first, because the hop, window and write offset are
 * laid over freshly cleared rings. transformSpectrum then needs the plan and both frame arrays in
 * place.
 */
#include "nebulor/effects/STFT.h"

#include <cmath>

void STFT::allocateFrameBuffers (int n)
{
    // The same frame again (a re-preparation, possibly on the audio thread) keeps the plan and
    // the memory and only starts the rings afresh.
    if (fft == nullptr || n != frameSize || inputBuffer.getNumChannels() != numChannels)
    {
        frameSize = n;
        // The plan takes a power-of-two exponent, so 1024 gives 10.
        fft = std::make_unique<juce::dsp::FFT> ((int) std::floor (std::log2 ((double) n)));
        inputBuffer.setSize (numChannels, n, false, true, false);
        outputBuffer.setSize (numChannels, n, false, true, false);
    }
    inputLength = n;
    inputBuffer.clear();
    outputLength = n;
    outputBuffer.clear();
    window.assign ((size_t) n, 0.0f);
    timeFrame.assign ((size_t) n, {});
    spectrum.assign ((size_t) n, {});
    inputWritePosition = outputWritePosition = outputReadPosition = samplesSinceLastFrame = 0;
}

void STFT::setupFrame (int n)
{
    allocateFrameBuffers (n);
    overlap = 2;
    hopSize = n / overlap;
    // Output is written one hop ahead of the read position, 512 samples for a frame of 1024.
    outputWritePosition = hopSize % outputLength;

    float sum = 0.0f;
    for (int k = 0; k < n; ++k)
    {
        window[(size_t) k] = 0.5f - 0.5f * std::cos ((float) k * 6.2831855f / (float) (n - 1));
        sum += window[(size_t) k];
    }
    // Makes up for the window's gain over overlapping frames: 1024 / (2 * 511.5) is about 1.001.
    windowScale = (overlap != 0 && sum != 0.0f) ? (float) n / ((float) overlap * sum) : 0.0f;
}

void STFT::transformSpectrum()
{
    fft->perform (timeFrame.data(), spectrum.data(), false);
    const int n = frameSize;
    for (int i = 0; i <= n / 2; ++i)
    {
        const float magnitude = std::abs (spectrum[(size_t) i]);
        const float phase = std::arg (spectrum[(size_t) i]);
        spectrum[(size_t) i] = std::polar (magnitude, phase);
        // The upper half mirrors the lower as conjugates, so the inverse gives a real signal; bins
        // 0 and n / 2 have no partner.
        if (i > 0 && i < n / 2)
            spectrum[(size_t) (n - i)] = { spectrum[(size_t) i].real(), magnitude * std::sin (-phase) };
    }
    fft->perform (spectrum.data(), timeFrame.data(), true);
}
