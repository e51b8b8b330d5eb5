/*
 * Declares a tempo-synced bus effect that is also a short-time Fourier transform. Audio enters
 * through processBlock, while transformSpectrum overrides a base-class hook for the work on the
 * spectrum. Raw parameter pointers supply the settings, and smoothers hold the values that glide.
 * The control-cell gain and the LFO are state that lasts from one call to the next.
 */
#pragma once

#include "nebulor/effects/CZIRKSyncedEffect.h"
#include "nebulor/effects/CZIRKPhaser.h"
#include "nebulor/effects/STFT.h"

class CZIRKSettings;

// The "ATOMIZER": a spectral effect that sweeps a band of kept FFT bins with an LFO.
class CZIRKAtomizer : public CZIRKSyncedEffect,
                      public STFT
{
public:
    CZIRKAtomizer (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;
    void advanceSilently (int numSamples) override;

private:
    void initParameters();

public:
    // At 48 kHz a frame of 1024 samples lasts about 21.3 ms; a longer one would separate
    // frequencies more finely but smear events in time.
    static constexpr int frameLength = 1024;

private:
    void transformSpectrum() override;
    void processFrames (juce::AudioBuffer<float>& buffer, int n);
    void retuneLFO (float frequency);
    void applyRequestedChanges();

    float m_harmonics = 0.0f, m_dephase = 0.0f, m_lowCutValue = 0.0f, m_highCutValue = 0.0f,
          m_emphasis = 0.0f, m_outputGain = 100.0f, m_lfoValue = 0.0f;
    // The output gain of the control cell in progress, as its first sample had it.
    float m_cellGain = 100.0f;
    // Until reset gives a smoother its ramp length, a new target is jumped to, not glided to.
    juce::SmoothedValue<float> m_lfoFrequency, m_dryWet, m_lowCut, m_highCut, m_harmonicsSmoother,
                               m_emphasisSmoother, m_dephaseSmoother, m_gain;
    CZIRKPhaser::ModulationLFO m_lfo;

    // Atomic because the values can change on another thread while audio runs; null means not
    // bound yet.
    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pHighCut = nullptr;
    std::atomic<float>* m_pHarmonics = nullptr;
    std::atomic<float>* m_pEmphasis = nullptr;
    std::atomic<float>* m_pDephase = nullptr;
    std::atomic<float>* m_pLfoWave = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pLfoFrequency = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKAtomizer)
};
