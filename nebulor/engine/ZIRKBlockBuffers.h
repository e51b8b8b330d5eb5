#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

// The engine's per-block buffers: per voice its six sources, its three filter inputs and its
// MSEG activity bits; the nine source sums, the three bus outputs and the master. Sized to the
// largest block seen; never shrunk, so a block no larger than the prepared one neither
// allocates nor takes the lock. Per-voice buffers exist for all 32 voices whatever the polyphony.
class ZIRKBlockBuffers
{
public:
    enum Source
    {
        oscA = 0, oscB, oscC, oscD, noise, sampler, filter1, filter2, filter3,
        numSources
    };

    static constexpr int numBusses = 3;
    static constexpr int maxVoices = 32;
    static constexpr int numVoiceSources = 6;   // banks A..D, noise, sampler
    static constexpr int numVoiceFilters = 3;
    static constexpr int numMSEGs = 5;
    static constexpr int numLFOs = 5;
    static constexpr int numStepSeqs = 3;
    static constexpr int activitySize = 32768;  // one bit per sample of the largest block

    ZIRKBlockBuffers() { forgetActiveChunks(); }

    // Creates every buffer with 16 samples.
    void allocateBuffers();
    // Grows the buffers when numSamples is the largest block so far, then clears the first
    // numSamples samples of every buffer that is not already clear.
    void prepareForBlock (int numSamples, bool avoidReallocating);

    int getCurrentBlockSize() const noexcept { return currentBlockSize; }
    int getLargestBlockSize() const noexcept { return largestBlockSize; }

    juce::AudioBuffer<float>& getSourceBuffer (int source) noexcept;
    juce::AudioBuffer<float>& getBusBuffer (int busIndex) noexcept;
    juce::AudioBuffer<float>& getMasterBuffer() noexcept { return *master; }

    // Stereo, indexed by block sample. source 0..5 = A, B, C, D, noise, sampler.
    juce::AudioBuffer<float>& getVoiceSourceBuffer (int source, int voice) noexcept;
    juce::AudioBuffer<float>& getVoiceFilterBuffer (int filter, int voice) noexcept;
    // Whether a voice's MSEG rendered at a sample of this block; every prepareForBlock clears
    // the block's samples.
    void markMSEGActive (int mseg, int voice, int from, int to) noexcept;
    // Inline: the filters ask it for every sample.
    bool isMSEGActive (int mseg, int voice, int sample) const noexcept
    {
        if (sample < 0 || sample >= activitySize)
            return false;
        return ((activityOf (mseg, voice)[sample >> 6] >> (sample & 63)) & 1u) != 0;
    }

    // The engine's control grid: controls that move at a control rate move at samples whose
    // running position (below) is a multiple of this, so where a host cuts its blocks, or an
    // event cuts a block, changes nothing that is heard.
    static constexpr int controlCell = 32;
    // Running position of this block's sample 0: samples played since the engine was prepared
    // (audio thread only).
    std::int64_t blockStartPosition = 0;
    // Per voice and MSEG, the 16-sample envelope chunk (by running position) at whose first
    // sample the envelope was active, or -1: a call that starts inside that chunk counts the
    // whole chunk as sounding, as an uncut call does (audio thread only).
    std::array<std::array<std::int64_t, numMSEGs>, maxVoices> msegActiveChunk {};
    void forgetActiveChunks() noexcept
    {
        for (auto& v : msegActiveChunk)
            v.fill (-1);
    }

    // Which modulators some voice path needs this block (written by the engine's block).
    std::array<std::atomic<bool>, numMSEGs> msegNeeded {};
    std::array<std::atomic<bool>, numLFOs> lfoNeeded {};
    std::array<std::atomic<bool>, numStepSeqs> stepSeqNeeded {};

    // Held for writing while buffers are created or resized.
    juce::ReadWriteLock& getLock() noexcept { return lock; }

private:
    template <typename Fn>
    void forEachBuffer (Fn&& fn);
    template <typename Fn>
    void forEachSumBuffer (Fn&& fn);

    int currentBlockSize = 0;
    int largestBlockSize = 0;
    juce::ReadWriteLock lock;

    std::array<std::unique_ptr<juce::AudioBuffer<float>>, numSources> sources;
    std::array<std::unique_ptr<juce::AudioBuffer<float>>, numBusses> busses;
    std::unique_ptr<juce::AudioBuffer<float>> master;
    std::array<std::array<std::unique_ptr<juce::AudioBuffer<float>>, maxVoices>, numVoiceSources> voiceSources;
    std::array<std::array<std::unique_ptr<juce::AudioBuffer<float>>, maxVoices>, numVoiceFilters> voiceFilters;
    static constexpr int activityWords = activitySize / 64;
    const uint64_t* activityOf (int mseg, int voice) const noexcept
    {
        const auto m = (size_t) juce::jlimit (0, numMSEGs - 1, mseg);
        const auto v = (size_t) juce::jlimit (0, maxVoices - 1, voice);
        return msegActivity.get() + (m * maxVoices + v) * (size_t) activityWords;
    }
    std::unique_ptr<uint64_t[]> msegActivity; // numMSEGs x maxVoices x activityWords

    JUCE_DECLARE_NON_COPYABLE (ZIRKBlockBuffers)
};
