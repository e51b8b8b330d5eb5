#pragma once

#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "nebulor/engine/ZIRKFFTWUser.h"

// Frame machinery of a short-time Fourier effect: ring buffers for input and overlap-added
// output, a Hann window and one frame's time and spectrum arrays. Owners replace
// transformSpectrum and drive the rings themselves.
class STFT
{
public:
    STFT() = default;
    virtual ~STFT() = default;

    void allocateFrameBuffers (int n);
    void setupFrame (int n);

protected:
    virtual void transformSpectrum();

    int numChannels = 1;
    int frameSize = 0;
    ZIRKFFTWUser fftwUser;
    std::unique_ptr<juce::dsp::FFT> fft;
    int inputLength = 0;
    juce::AudioBuffer<float> inputBuffer;
    int outputLength = 0;
    juce::AudioBuffer<float> outputBuffer;
    std::vector<float> window;
    std::vector<juce::dsp::Complex<float>> timeFrame;
    std::vector<juce::dsp::Complex<float>> spectrum;
    int overlap = 2;
    int hopSize = 0;
    float windowScale = 0.0f;
    int inputWritePosition = 0, outputWritePosition = 0, outputReadPosition = 0, samplesSinceLastFrame = 0;
    int currentInputWritePosition = 0, currentOutputWritePosition = 0, currentOutputReadPosition = 0,
        currentSamplesSinceLastFrame = 0;
};
