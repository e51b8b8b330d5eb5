/*
 * Creates, grows and clears the engine's audio buffers and MSEG activity bits, and hands out
 * references into them. prepareForBlock comes first in a block: it allocates on first use, grows
 * on a new largest size and zeroes what the block will use. The getters clamp their indexes and
 * dereference directly, so the buffers must exist before a call.
 */
#include "nebulor/engine/ZIRKBlockBuffers.h"

#include <cstring>

// Passes the owning pointer by reference, so the callback can create a buffer as well as resize or
// clear one.
template <typename Fn>
void ZIRKBlockBuffers::forEachSumBuffer (Fn&& fn)
{
    for (auto& b : sources)
        fn (b);
    for (auto& b : busses)
        fn (b);
    fn (master);
}

template <typename Fn>
void ZIRKBlockBuffers::forEachBuffer (Fn&& fn)
{
    forEachSumBuffer (fn);
    for (auto& group : voiceSources)
        for (auto& b : group)
            fn (b);
    for (auto& group : voiceFilters)
        for (auto& b : group)
            fn (b);
}

void ZIRKBlockBuffers::allocateBuffers()
{
    const juce::ScopedWriteLock scoped (lock);
    forEachBuffer ([] (std::unique_ptr<juce::AudioBuffer<float>>& b)
    {
        b = std::make_unique<juce::AudioBuffer<float>> (2, 16);
        b->clear();
    });
    // The trailing () zeroes the bits: 5 MSEGs x 32 voices x 512 words.
    msegActivity.reset (new uint64_t[(size_t) numMSEGs * maxVoices * activityWords]());
    currentBlockSize = 0;
    largestBlockSize = 16;
}

juce::AudioBuffer<float>& ZIRKBlockBuffers::getVoiceSourceBuffer (int source, int voice) noexcept
{
    return *voiceSources[(size_t) juce::jlimit (0, numVoiceSources - 1, source)]
                        [(size_t) juce::jlimit (0, maxVoices - 1, voice)];
}

juce::AudioBuffer<float>& ZIRKBlockBuffers::getVoiceFilterBuffer (int filter, int voice) noexcept
{
    return *voiceFilters[(size_t) juce::jlimit (0, numVoiceFilters - 1, filter)]
                        [(size_t) juce::jlimit (0, maxVoices - 1, voice)];
}

void ZIRKBlockBuffers::markMSEGActive (int mseg, int voice, int from, int to) noexcept
{
    from = juce::jlimit (0, activitySize, from);
    // With from as the lower limit, a reversed range becomes empty and marks nothing.
    to = juce::jlimit (from, activitySize, to);
    auto* bits = const_cast<uint64_t*> (activityOf (mseg, voice));
    // Sets a word's share per pass: 60 to 70 marks bits 60..63 of word 0, then bits 0..5 of word
    // 1.
    for (int i = from; i < to;)
    {
        const int word = i >> 6, bit = i & 63;
        const int n = std::min (64 - bit, to - i);
        // Shifting a 64-bit value by 64 is undefined, so a full word gets its own mask.
        const uint64_t mask = (n == 64 ? ~uint64_t { 0 } : ((uint64_t { 1 } << n) - 1)) << bit;
        bits[word] |= mask;
        i += n;
    }
}

juce::AudioBuffer<float>& ZIRKBlockBuffers::getSourceBuffer (int source) noexcept
{
    return *sources[(size_t) juce::jlimit (0, (int) numSources - 1, source)];
}

juce::AudioBuffer<float>& ZIRKBlockBuffers::getBusBuffer (int busIndex) noexcept
{
    return *busses[(size_t) juce::jlimit (0, numBusses - 1, busIndex)];
}

void ZIRKBlockBuffers::prepareForBlock (int numSamples, bool avoidReallocating)
{
    // The master stands for the whole set, as allocateBuffers creates all buffers together.
    if (master == nullptr)
        allocateBuffers();

    numSamples = juce::jmax (0, numSamples);

    if (numSamples > largestBlockSize)
    {
        const juce::ScopedWriteLock scoped (lock);
        largestBlockSize = numSamples;
        forEachBuffer ([numSamples, avoidReallocating] (std::unique_ptr<juce::AudioBuffer<float>>& b)
        {
            b->setSize (2, numSamples, false, true, avoidReallocating);
        });
    }

    currentBlockSize = numSamples;

    // AudioBuffer keeps its own "is clear" mark: untouched buffers cost nothing here, and the
    // mark is set again only when the whole buffer was cleared.
    forEachBuffer ([numSamples] (std::unique_ptr<juce::AudioBuffer<float>>& b)
    {
        b->clear (0, juce::jmin (numSamples, b->getNumSamples()));
    });

    // Rounds up to whole words: 100 samples clear 2 words. Bits beyond them keep old values until
    // a longer block clears them.
    const auto words = (size_t) (juce::jmin (numSamples, activitySize) + 63) / 64;
    for (int i = 0; i < numMSEGs * maxVoices; ++i)
        std::memset (msegActivity.get() + (size_t) i * activityWords, 0, words * sizeof (uint64_t));
}

