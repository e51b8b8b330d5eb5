#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdlib>
#include <thread>
#include <vector>

TEST (AllocationCounter, CountsOnlyThisThreadInsideTheScope)
{
    auto* outside = new int (1);
    testsupport::ScopedAllocationCounter counter;
    EXPECT_EQ (counter.allocations(), 0u);

    std::vector<int> v;
    v.reserve (100);
    auto* one = new int (2);
    EXPECT_EQ (counter.allocations(), 2u);

    // The C allocator counts too: JUCE's buffers grow with malloc/realloc.
    void* raw = std::malloc (64);
    raw = std::realloc (raw, 4096);
    EXPECT_EQ (counter.allocations(), 4u);
    std::free (raw);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    EXPECT_GT (counter.allocations(), 4u);
    const auto beforeThread = counter.allocations();

    std::thread other ([] { std::vector<double> w (1000); (void) w; });
    other.join();
    const auto afterThread = counter.allocations();
    EXPECT_GE (afterThread, beforeThread); // starting the thread may allocate here, the thread's own vector does not count
    EXPECT_LE (afterThread, beforeThread + 2);

    delete one;
    delete outside;
}
