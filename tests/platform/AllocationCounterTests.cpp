/*
 * Checks the counter that other tests use to show that code neither allocates nor locks. It counts
 * the calling thread's heap calls, frees, mutex locks and waits from the moment it is created, so
 * each test does a known number of these and compares.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

TEST (AllocationCounter, CountsOnlyThisThreadInsideTheScope)
{
    // Allocated before the counter exists, so the count still starts at 0.
    auto* outside = new int (1);
    testsupport::ScopedAllocationCounter counter;
    EXPECT_EQ (counter.allocations(), 0u);

    std::vector<int> v;
    v.reserve (100);
    auto* one = new int (2);
    // The empty vector takes no memory; reserve and new make one allocation each.
    EXPECT_EQ (counter.allocations(), 2u);

    // The C allocator counts too: JUCE's buffers grow with malloc/realloc.
    void* raw = std::malloc (64);
    // The realloc counts as one more allocation, so malloc and realloc bring the total from 2 to
    // 4.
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

TEST (AllocationCounter, CountsFreesLocksAndWaitsOfThisThread)
{
    testsupport::ScopedAllocationCounter counter;
    // Through volatile pointers, or the compiler drops the pairs.
    void* volatile raw = std::malloc (32);
    std::free (raw);
    int* volatile boxed = new int (3);
    delete boxed;
    EXPECT_EQ (counter.frees(), 2u);

    if (! testsupport::ScopedAllocationCounter::countsLocks())
        GTEST_SKIP() << "a sanitizer owns the mutex calls";

    juce::CriticalSection section;
    {
        const juce::ScopedLock first (section);
        const juce::ScopedLock nested (section); // recursive: no wait
    }
    {
        const juce::ScopedTryLock attempt (section);
        EXPECT_TRUE (attempt.isLocked());
    }
    // The first lock, the nested one and the successful try-lock make three; none had to wait,
    // because the section was free or already held by this same thread.
    EXPECT_EQ (counter.locks(), 3u);
    EXPECT_EQ (counter.lockWaits(), 0u);

    // Held by another thread: the lock here has to wait, a try-lock fails and counts nothing.
    std::atomic<bool> held { false }, release { false };
    std::thread owner ([&]
    {
        const juce::ScopedLock sl (section);
        held.store (true);
        while (! release.load())
            std::this_thread::yield();
    });
    // Without waiting for the flag, the try-lock could come before the owner has the section and
    // succeed.
    while (! held.load())
        std::this_thread::yield();
    {
        const juce::ScopedTryLock attempt (section);
        EXPECT_FALSE (attempt.isLocked());
    }
    // This thread is about to block on the section and cannot free it itself, so a third thread
    // does. The 20 ms give the lock below time to arrive while the section is still held.
    std::thread releaser ([&]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        release.store (true);
    });
    {
        const juce::ScopedLock waited (section);
    }
    owner.join();
    releaser.join();
    // Only the lock that waited was added to the three, and the owner's own lock belongs to
    // another thread.
    EXPECT_EQ (counter.locks(), 4u);
    EXPECT_EQ (counter.lockWaits(), 1u);
}
