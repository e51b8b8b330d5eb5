#pragma once

#include <vector>

#include "nebulor/effects/CZIRKBusEffect.h"

class CZIRKSettings;

// The "COMPRESSOR": three-band compressor with two crossovers.
// Linkwitz-Riley bands (two Butterworth sections in cascade), a feed-forward compressor per band.
class CZIRKMultibandCompressor : public CZIRKBusEffect
{
public:
    CZIRKMultibandCompressor (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Largest block processed in one pass; longer blocks are processed in pieces.
    static constexpr int maxChunk = 32768;

private:
    void initParameters();

    // Second-order section in transposed direct form II; a NaN output becomes 0.
    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float s1 = 0.0f, s2 = 0.0f;
        void setLowPass (double frequency, double rate);
        void setHighPass (double frequency, double rate);
        // Tiny states are flushed to zero where a control cell ends (the first after
        // toFirstCellEnd samples, then every cell samples), so where the calls end changes nothing.
        void processSamplesGuarded (float* samples, int n, int toFirstCellEnd, int cell);
    };

    struct Band
    {
        juce::SmoothedValue<float> threshold, ratio, gain;
        std::atomic<float>** thresholdValue = nullptr;
        std::atomic<float>** ratioValue = nullptr;
        std::atomic<float>** gainValue = nullptr;
        std::atomic<float>** attackValue = nullptr;
        std::atomic<float>** releaseValue = nullptr;
        float detector = 0.0f;
        std::vector<float> gains;
    };

    void updateLowCrossover();
    void updateHighCrossover();
    void setLowCrossoverCoefficients (double frequency);
    void setHighCrossoverCoefficients (double frequency);
    void computeBandGain (Band& band, const float* detectorInput, int n);
    void processChunk (float* left, float* right, int n, int chunkStart);
    // At a cell start: reads the crossovers' targets; true when they move in this cell.
    bool readCrossoverTargets (int sampleIndex);
    void stepCrossovers();
    void processSections (int from, int n, int chunkStart);

    juce::SmoothedValue<float> m_lowCrossover, m_highCrossover;
    Band m_bands[3]; // low, mid, high
    Section m_sections[4][4]; // groups: low-pass low, high-pass low, low-pass high, high-pass high
    juce::AudioBuffer<float> m_bandBuffers; // low L/R, mid L/R, high L/R
    std::vector<float> m_detectorInput;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pLowCrossover = nullptr;
    std::atomic<float>* m_pHighCrossover = nullptr;
    std::atomic<float>* m_pThresholdLow = nullptr;
    std::atomic<float>* m_pThresholdMid = nullptr;
    std::atomic<float>* m_pThresholdHigh = nullptr;
    std::atomic<float>* m_pAttackLow = nullptr;
    std::atomic<float>* m_pAttackMid = nullptr;
    std::atomic<float>* m_pAttackHigh = nullptr;
    std::atomic<float>* m_pReleaseLow = nullptr;
    std::atomic<float>* m_pReleaseMid = nullptr;
    std::atomic<float>* m_pReleaseHigh = nullptr;
    std::atomic<float>* m_pRatioLow = nullptr;
    std::atomic<float>* m_pRatioMid = nullptr;
    std::atomic<float>* m_pRatioHigh = nullptr;
    std::atomic<float>* m_pGainLow = nullptr;
    std::atomic<float>* m_pGainMid = nullptr;
    std::atomic<float>* m_pGainHigh = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKMultibandCompressor)
};
