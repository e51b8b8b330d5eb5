// Detached worker jobs against an editor that closes under them, thread starts, and the one
// wavetable job at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

using namespace controltest;

// The token is taken while the editor lives and is then used after the editor has gone, which is
// the order a slow worker job meets when the user closes the window.
TEST (NebulorWTJobLiveness, AJobThatOutlivesTheEditorDoesNothing)
{
    auto e = std::make_unique<OpenEditor>();
    auto& wt = *e->editor->getMainComponent()->getWaveTableEditor();
    auto token = wt.getJobLiveness().getToken();
    {
        ZIRKJobLiveness::Scope scope (token);
        EXPECT_TRUE ((bool) scope);
    }
    EXPECT_TRUE (token.isAlive());

    // The braces above have already closed the first scope. The owner waits for open scopes when
    // it goes, so a scope still open on this thread would hold up its own end. From here on wt
    // refers to a destroyed component, and only the token may be used.
    e.reset();
    EXPECT_FALSE (token.isAlive());
    ZIRKJobLiveness::Scope late (token);
    EXPECT_FALSE ((bool) late);

    // A token never taken from an owner opens nothing either.
    ZIRKJobLiveness::Scope none { ZIRKJobLiveness::Token() };
    EXPECT_FALSE ((bool) none);
}

TEST (NebulorWTJobLiveness, TheOwnerWaitsForAnOpenScopeBeforeItGoes)
{
    auto owner = std::make_unique<ZIRKJobLiveness>();
    std::atomic<bool> entered { false }, jobDone { false };
    juce::WaitableEvent finished;
    ASSERT_TRUE (ZIRKStartDetachedJob ([token = owner->getToken(), &entered, &jobDone, &finished]
    {
        {
            ZIRKJobLiveness::Scope scope (token);
            if (scope)
            {
                entered = true;
                // Long enough that an owner that did not wait would be gone before this ends.
                juce::Thread::sleep (100);
                jobDone = true;
            }
        }
        finished.signal();
    }));
    // If the owner went before the job had opened its scope, the scope would come up false and
    // jobDone would stay false.
    while (! entered)
        std::this_thread::yield();
    owner.reset();
    EXPECT_TRUE (jobDone.load());
    // The signal comes after the scope has closed, so owner.reset() can return before it. This
    // wait keeps the locals that the job captured by reference alive until the job has used them.
    EXPECT_TRUE (finished.wait (5000));
}

TEST (NebulorWTJobLiveness, OnlyOneOfManyRacingJobsIsAdmitted)
{
    ASSERT_EQ (ZIRKWavetableJobs::running(), 0);
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<bool> go { false };
        std::atomic<int> admitted { 0 };
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back ([&]
            {
                while (! go)
                    std::this_thread::yield();
                if (ZIRKWavetableJobs::tryAdmit())
                    ++admitted;
            });
        go = true;
        for (auto& t : threads)
            t.join();
        ASSERT_EQ (admitted.load(), 1) << "round " << round;
        EXPECT_EQ (ZIRKWavetableJobs::running(), 1);
        // Gives back the one admission of this round; without it the next round would admit
        // nobody.
        ZIRKWavetableJobs::finish();
    }

    {
        ZIRKWavetableJobs::Admission first;
        ZIRKWavetableJobs::Admission second;
        EXPECT_TRUE ((bool) first);
        EXPECT_FALSE ((bool) second);
    }
    // A refused admission must not give back a place it never got, or the count would end at -1.
    EXPECT_EQ (ZIRKWavetableJobs::running(), 0);
}
