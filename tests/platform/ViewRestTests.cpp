// An editor's views rest together after a second in which nothing they show could change, and
// the next block, change or pointer move starts them again at the pace they had.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ViewRest.h"

#include <cstdlib>

namespace
{
struct Ticking : juce::Timer
{
    void timerCallback() override {}
};

struct ManualClock
{
    ManualClock() { platform::Clock::setManualTime (1'000'000); }
    ~ManualClock() { platform::Clock::useRealTime(); }
    void advance (int ms) { platform::Clock::advanceManualTime (ms); }
};

struct Rig
{
    ManualClock clock;
    juce::Component editor;
    platform::ViewRest rest;
    Ticking scope, slow, idle;
    platform::ViewRest::Registration scopeRest { rest, scope };
    platform::ViewRest::Registration slowRest { rest, slow, 250 };
    platform::ViewRest::Registration idleRest { rest, idle };

    Rig()
    {
        rest.watchPointerOver (&editor);
        scope.startTimer (40);
        slow.startTimer (50);
    }

    // Looks every 100 ms for that long with the same block count and no change.
    void quiet (int ms, juce::uint32 blocks = 7)
    {
        for (int t = 0; t < ms; t += 100)
        {
            rest.look (blocks, false);
            clock.advance (100);
        }
    }

    void expectAwake() const
    {
        EXPECT_FALSE (rest.isResting());
        EXPECT_EQ (scope.getTimerInterval(), 40);
        EXPECT_EQ (slow.getTimerInterval(), 50);
        EXPECT_FALSE (idle.isTimerRunning());
    }

    void expectResting() const
    {
        EXPECT_TRUE (rest.isResting());
        EXPECT_FALSE (scope.isTimerRunning());
        EXPECT_EQ (slow.getTimerInterval(), 250);
        EXPECT_FALSE (idle.isTimerRunning());
    }
};
} // namespace

TEST (ViewRest, RestsAfterAQuietSecondAndEveryKindOfChangeWakesAtThePaceItHad)
{
    struct Case
    {
        const char* what;
        std::function<void (Rig&)> change;
    };
    const Case cases[] = {
        { "a block", [] (Rig& r) { r.rest.look (8, false); } },
        { "a change the editor saw", [] (Rig& r) { r.rest.look (7, true); } },
        { "a direct wake", [] (Rig& r) { r.rest.wake(); } },
        { "a view built meanwhile", [] (Rig& r) {
             Ticking late;
             platform::ViewRest::Registration lateRest { r.rest, late };
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Rig rig;
        rig.quiet (900);
        rig.expectAwake();
        rig.quiet (200);
        rig.expectResting();
        // Resting looks find nothing and stay resting.
        rig.quiet (3000);
        rig.expectResting();

        c.change (rig);
        rig.expectAwake();
        // A new quiet second before the next rest.
        rig.quiet (900);
        rig.expectAwake();
        rig.quiet (200);
        rig.expectResting();
    }
}

TEST (ViewRest, BlocksKeepItAwakeAndATimerItsOwnerStartedMeanwhileKeepsItsPace)
{
    Rig rig;
    for (juce::uint32 block = 0; block < 40; ++block)
    {
        rig.rest.look (block, false);
        rig.clock.advance (100);
    }
    rig.expectAwake();

    rig.quiet (1200);
    rig.expectResting();
    rig.scope.startTimer (15);
    rig.rest.look (8, false);
    EXPECT_FALSE (rig.rest.isResting());
    EXPECT_EQ (rig.scope.getTimerInterval(), 15);
    EXPECT_EQ (rig.slow.getTimerInterval(), 50);
}

TEST (ViewRest, TheTooltipRestsWithTheViewsAndPollsAgainOnWaking)
{
    if (std::getenv ("DISPLAY") == nullptr || ! juce::Desktop::getInstance().getMainMouseSource().canHover())
        GTEST_SKIP() << "no hovering pointer";
    Rig rig;
    juce::TooltipWindow tip (nullptr, 300);
    rig.rest.addTooltip (&tip);
    auto& poll = (juce::Timer&) tip;
    ASSERT_TRUE (poll.isTimerRunning());

    rig.quiet (1200);
    ASSERT_TRUE (rig.rest.isResting());
    EXPECT_FALSE (poll.isTimerRunning());

    rig.rest.wake();
    EXPECT_TRUE (poll.isTimerRunning());
}

TEST (ViewRest, TimersSharedByTheModulesEditorsRestOnlyWhileEveryOpenEditorRests)
{
    ManualClock clock;
    Ticking poller;
    platform::ViewRest::SharedRegistration pollerRest { poller };
    poller.startTimer (30);

    juce::Component firstEditor, secondEditor;
    platform::ViewRest first, second, neverOpened;
    first.watchPointerOver (&firstEditor);
    second.watchPointerOver (&secondEditor);

    auto lookBoth = [&] (juce::uint32 firstBlocks, juce::uint32 secondBlocks)
    {
        for (int t = 0; t < 1200; t += 100)
        {
            first.look (firstBlocks, false);
            second.look (secondBlocks, false);
            clock.advance (100);
            ++secondBlocks;
        }
    };

    // The second editor's instance plays.
    lookBoth (1, 1);
    EXPECT_TRUE (first.isResting());
    EXPECT_FALSE (second.isResting());
    EXPECT_EQ (poller.getTimerInterval(), 30);

    // Both quiet: the poller rests, although an instance without editor never rests.
    for (int t = 0; t < 1200; t += 100)
    {
        first.look (1, false);
        second.look (2, false);
        clock.advance (100);
    }
    EXPECT_TRUE (second.isResting());
    EXPECT_FALSE (poller.isTimerRunning());

    // One wakes: the poller polls again. The other closes while resting: nothing changes.
    second.wake();
    EXPECT_EQ (poller.getTimerInterval(), 30);
    first.watchPointerOver (nullptr);
    EXPECT_EQ (poller.getTimerInterval(), 30);

    // The last open editor rests, then closes: the poller runs again as its owner set it.
    for (int t = 0; t < 1200; t += 100)
    {
        second.look (2, false);
        clock.advance (100);
    }
    EXPECT_FALSE (poller.isTimerRunning());
    second.watchPointerOver (nullptr);
    EXPECT_EQ (poller.getTimerInterval(), 30);
}
