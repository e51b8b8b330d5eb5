#include "nebulor/engine/ZIRKBlockBuffers.h"

template <typename Fn>
void ZIRKBlockBuffers::forEachBuffer (Fn&& fn)
{
    for (auto& b : sources)
        fn (b);
    for (auto& b : busses)
        fn (b);
    fn (master);
}

void ZIRKBlockBuffers::allocateBuffers()
{
    const juce::ScopedWriteLock scoped (lock);
    forEachBuffer ([] (std::unique_ptr<juce::AudioBuffer<float>>& b)
    {
        b = std::make_unique<juce::AudioBuffer<float>> (2, 16);
        b->clear();
    });
    currentBlockSize = 0;
    largestBlockSize = 16;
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
}

void ZIRKBlockBuffers::reserve (int maxSamples)
{
    if (master == nullptr)
        allocateBuffers();

    const juce::ScopedWriteLock scoped (lock);
    const int keep = juce::jmax (1, largestBlockSize);
    forEachBuffer ([maxSamples, keep] (std::unique_ptr<juce::AudioBuffer<float>>& b)
    {
        if (maxSamples > b->getNumSamples())
        {
            b->setSize (2, maxSamples, true, true, true);
            b->setSize (2, keep, true, true, true);
        }
    });
}
