// The LFO MSEG ENV and ARP tabs: their tab areas in order with each tab's drag source and theme
// colours, refresh timers only for the visible panes, tab steps by wheel over a tab bar, and the
// button that maximises the tab area from either page.
#include "TabPanelTestSupport.h"

#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"

namespace
{
// What one tab area is expected to hold. Tab i takes the theme colour firstColourId + i, so five
// MSEG tabs from 123 use the colours 123 to 127 and the LFO tabs follow at 128.
struct Area
{
    const char* name; // component name of the tab area ("" for the ARP area)
    std::vector<const char*> tabs;
    int firstColourId;
    // Whether each tab button must be a ZIRKDnDTabBarButton with a drag source; when false, none
    // may be one.
    bool carriesSources;
};

// Checks one area against its description under one theme. It returns void because the ASSERT
// macros need that, so a wrong tab count ends the check before any tab is indexed.
void expectArea (juce::TabbedComponent& tabs, const Area& area, const ZIRKLookAndFeel& theme)
{
    SCOPED_TRACE (area.name);
    EXPECT_EQ (tabs.getName(), area.name);
    ASSERT_EQ (tabs.getNumTabs(), (int) area.tabs.size());
    auto& bar = tabs.getTabbedButtonBar();
    for (int i = 0; i < tabs.getNumTabs(); ++i)
    {
        SCOPED_TRACE (area.tabs[(size_t) i]);
        EXPECT_EQ (bar.getTabNames()[i], area.tabs[(size_t) i]);
        auto* pane = dynamic_cast<ZIRKModulationPane*> (tabs.getTabContentComponent (i));
        ASSERT_NE (pane, nullptr);
        EXPECT_EQ (pane->getName(), area.tabs[(size_t) i]);
        EXPECT_EQ (bar.getTabBackgroundColour (i), theme.findZIRKColour (area.firstColourId + i));

        auto* button = dynamic_cast<ZIRKDnDTabBarButton*> (bar.getTabButton (i));
        // The cast gives null for an ordinary tab button, so this line demands the drag buttons
        // where sources are expected and equally demands their absence in the ARP area.
        EXPECT_EQ (button != nullptr, area.carriesSources);
        if (button != nullptr)
        {
            ASSERT_NE (button->getDragSource(), nullptr);
            EXPECT_EQ (button->getDragSource()->getName(), ZIRKDnDTabBarButton::dragSourceNameFor (area.tabs[(size_t) i]));
        }
    }
    // The two text colours belong to the whole bar and have the same theme ids in every area,
    // unlike the background colours.
    EXPECT_EQ (bar.findColour (juce::TabbedButtonBar::tabTextColourId), theme.findZIRKColour (76));
    EXPECT_EQ (bar.findColour (juce::TabbedButtonBar::frontTextColourId), theme.findZIRKColour (75));
}

// A snapshot of all editor timers of a page, one entry per tab in both vectors.
struct Timers
{
    std::vector<bool> running;
    std::vector<int> periods;
};

// Flattens both areas into one list, upper tabs first. On the LFO page MSEG3 is therefore entry 2
// and LFO1 entry 5.
Timers timersOf (ZIRKModulationTabPage& page)
{
    Timers t;
    for (int area = 0; area < 2; ++area)
    {
        auto& tabs = area == 0 ? page.getUpperTabs() : page.getLowerTabs();
        for (int i = 0; i < tabs.getNumTabs(); ++i)
        {
            auto& timer = page.getPane (area, i)->getEditorTimer();
            t.running.push_back (timer.isTimerRunning());
            // A stopped timer is entered as 0, which lets a whole list of periods be compared at
            // once.
            t.periods.push_back (timer.isTimerRunning() ? timer.getTimerInterval() : 0);
        }
    }
    return t;
}

// A wheel event that started on a component, at its centre, at the given time.
juce::MouseEvent wheelAt (juce::Component& origin, juce::Component& page, juce::Time time)
{
    const auto centre = origin.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(), 0.0f, 0.0f,
                              0.0f, 0.0f, 0.0f, &origin, &origin, time, centre, time, 0, false);
    // Converting the event changes the component its position is relative to but keeps the
    // original component, and that is what tells the page which tab button the wheel turned over.
    return e.getEventRelativeTo (&page);
}

// All other fields stay zero; a positive deltaY is the wheel turned up.
juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails w {};
    w.deltaY = deltaY;
    return w;
}
} // namespace

TEST (ModTabsPages, AreasHoldTheirTabsInOrderInTheThemesColours)
{
    tabtest::ShownEditor rig;
    auto* lfo = dynamic_cast<ZIRKLFOMsegComponent*> (rig.openPage (ZIRKTabbedComponent::modulationPage));
    auto* arp = dynamic_cast<ZIRKArpComponent*> (rig.openPage (ZIRKTabbedComponent::arpPage));
    ASSERT_TRUE (lfo != nullptr && arp != nullptr);
    // These compare addresses: the editor must hand out the very bars that the pages own.
    EXPECT_EQ (rig.nebulor().getInnerTabBar (0), &lfo->getUpperTabs().getTabbedButtonBar());
    EXPECT_EQ (rig.nebulor().getInnerTabBar (1), &lfo->getLowerTabs().getTabbedButtonBar());
    EXPECT_EQ (rig.nebulor().getInnerTabBar (3), &arp->getUpperTabs().getTabbedButtonBar());

    for (int skin = 0; skin < rig.processor->getNumThemes(); ++skin)
    {
        SCOPED_TRACE (skin);
        rig.editor->setActiveLookAndFeel (skin);
        // Fetched anew for every skin, because the switch one line earlier changes which look and
        // feel is current.
        auto& theme = *rig.processor->getCurrentZIRKLookAndFeel();
        expectArea (lfo->getUpperTabs(), { "c_envTab", { "MSEG1", "MSEG2", "MSEG3", "MSEG4", "MSEG5" }, 123, true }, theme);
        expectArea (lfo->getLowerTabs(), { "c_lfoTab3", { "LFO1", "LFO2", "LFO3", "LFO4", "LFO5" }, 128, true }, theme);
        expectArea (arp->getUpperTabs(), { "c_stepseqTab", { "STEPSEQ1", "STEPSEQ2", "STEPSEQ3" }, 135, true }, theme);
        expectArea (arp->getLowerTabs(), { "", { "ARP" }, 138, false }, theme);
    }
}

TEST (ModTabsPages, OnlyTheVisiblePanesRefresh)
{
    tabtest::ShownEditor rig;
    auto* lfo = dynamic_cast<ZIRKLFOMsegComponent*> (rig.openPage (ZIRKTabbedComponent::modulationPage));
    ASSERT_NE (lfo, nullptr);
    // MSEG1..5 then LFO1..5.
    const std::vector<bool> firstTabs { true, false, false, false, false, true, false, false, false, false };
    EXPECT_EQ (timersOf (*lfo).running, firstTabs);
    EXPECT_EQ (timersOf (*lfo).periods, (std::vector<int> { 35, 0, 0, 0, 0, 35, 0, 0, 0, 0 }));

    // A click in the upper area moves only the upper timer from MSEG1 to MSEG3; LFO1 in the lower
    // area keeps refreshing.
    tabtest::click (*lfo->getUpperTabs().getTabbedButtonBar().getTabButton (2));
    EXPECT_EQ (timersOf (*lfo).running, (std::vector<bool> { false, false, true, false, false, true, false, false, false, false }));

    auto* arp = dynamic_cast<ZIRKArpComponent*> (rig.openPage (ZIRKTabbedComponent::arpPage));
    ASSERT_NE (arp, nullptr);
    // Opening another page stops both areas of this one, although its selected tabs have not
    // changed.
    EXPECT_EQ (timersOf (*lfo).running, std::vector<bool> (10, false));
    // STEPSEQ1..3 then ARP, the arpeggiator at its own pace.
    EXPECT_EQ (timersOf (*arp).periods, (std::vector<int> { 35, 0, 0, 50 }));

    rig.openPage (ZIRKTabbedComponent::filterPage);
    EXPECT_EQ (timersOf (*arp).running, std::vector<bool> (4, false));
    EXPECT_EQ (timersOf (*lfo).running, std::vector<bool> (10, false));

    // Back on the page, the tabs chosen before refresh again.
    rig.openPage (ZIRKTabbedComponent::modulationPage);
    // Nothing was clicked since the return, so MSEG3 at entry 2 shows that the page kept its
    // selection while its timers were off.
    EXPECT_EQ (timersOf (*lfo).running, (std::vector<bool> { false, false, true, false, false, true, false, false, false, false }));
    EXPECT_EQ (timersOf (*arp).running, std::vector<bool> (4, false));
}

TEST (ModTabsPages, WheelOverATabBarStepsItsTabsAround)
{
    tabtest::ShownEditor rig;
    auto* lfo = dynamic_cast<ZIRKLFOMsegComponent*> (rig.openPage (ZIRKTabbedComponent::modulationPage));
    auto* arp = dynamic_cast<ZIRKArpComponent*> (rig.openPage (ZIRKTabbedComponent::arpPage));
    ASSERT_TRUE (lfo != nullptr && arp != nullptr);
    rig.openPage (ZIRKTabbedComponent::modulationPage);
    // Both pages get a fixed size, so their tab buttons have bounds from which the event positions
    // can be taken.
    for (auto* page : { (ZIRKModulationTabPage*) lfo, (ZIRKModulationTabPage*) arp })
        page->setSize (1362, 575);

    auto& msegs = lfo->getUpperTabs();
    auto& lfos = lfo->getLowerTabs();
    // The events carry their own clock, which starts a second ahead of the real time and never
    // waits. The result of a delay thus does not depend on how fast the test runs.
    auto t = juce::Time::getCurrentTime() + juce::RelativeTime::seconds (1.0);
    // Each call moves the clock on and returns the new time, so the delays add up from event to
    // event.
    auto step = [&t] (int ms) { t = t + juce::RelativeTime::milliseconds (ms); return t; };
    auto button = [] (juce::TabbedComponent& tabs, int i) -> juce::Component& { return *tabs.getTabbedButtonBar().getTabButton (i); };

    struct Case
    {
        const char* what;
        juce::TabbedComponent* tabs;
        int from, delayMs;
        float delta;
        int expected;
    };
    // The order matters, since each delay counts from the case before. The event 30 ms after the
    // first step is dropped, and the next comes 60 ms after that one, which is 90 ms after the
    // last step taken.
    const Case cases[] = {
        { "up on MSEG5 wraps to MSEG1", &msegs, 4, 100, 1.0f, 0 },
        { "up again 30 ms later is dropped", &msegs, 0, 30, 1.0f, 0 },
        { "up after 60 ms steps", &msegs, 0, 60, 1.0f, 1 },
        { "down on LFO1 wraps to LFO5", &lfos, 0, 100, -1.0f, 4 },
        { "no vertical movement", &lfos, 4, 100, 0.0f, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Sets the tab only where it differs, so the second and third case go on from the tab that
        // the first one left selected.
        if (c.tabs->getCurrentTabIndex() != c.from)
            c.tabs->setCurrentTabIndex (c.from);
        auto& origin = button (*c.tabs, c.tabs->getCurrentTabIndex());
        lfo->mouseWheelMove (wheelAt (origin, *lfo, step (c.delayMs)), wheel (c.delta));
        EXPECT_EQ (c.tabs->getCurrentTabIndex(), c.expected);
    }

    // Starting on a pane, not on a tab button: nothing.
    msegs.setCurrentTabIndex (2);
    // The clock moves on by 100 ms, enough for a step in the cases above, so only the place where
    // the event started can be the reason that nothing happens.
    lfo->mouseWheelMove (wheelAt (*msegs.getCurrentContentComponent(), *lfo, step (100)), wheel (1.0f));
    EXPECT_EQ (msegs.getCurrentTabIndex(), 2);

    // On the ARP page only the step sequencers' bar steps; the single ARP tab never does.
    rig.openPage (ZIRKTabbedComponent::arpPage);
    auto& steps = arp->getUpperTabs();
    arp->mouseWheelMove (wheelAt (button (steps, 0), *arp, step (100)), wheel (-1.0f));
    // Down from the first of three tabs wraps around to the last.
    EXPECT_EQ (steps.getCurrentTabIndex(), 2);
    arp->mouseWheelMove (wheelAt (button (arp->getLowerTabs(), 0), *arp, step (100)), wheel (1.0f));
    EXPECT_EQ (arp->getLowerTabs().getCurrentTabIndex(), 0);
    // The wheel over the ARP tab must not be passed on to the other bar of the page either.
    EXPECT_EQ (steps.getCurrentTabIndex(), 2);
}

TEST (ModTabsPages, MaximizeOnOnePageAndRestoreFromTheOther)
{
    tabtest::ShownEditor rig;
    auto* lfo = dynamic_cast<ZIRKLFOMsegComponent*> (rig.openPage (ZIRKTabbedComponent::modulationPage));
    ASSERT_NE (lfo, nullptr);
    EXPECT_EQ (lfo->getMaximizeButton().getTooltip(), "Maximize area");
    tabtest::click (lfo->getMaximizeButton());
    EXPECT_TRUE (rig.nebulor().isTabAreaMaximized());

    auto* arp = dynamic_cast<ZIRKArpComponent*> (rig.openPage (ZIRKTabbedComponent::arpPage));
    ASSERT_NE (arp, nullptr);
    // The maximised state belongs to the editor and not to a page, so it survives the change of
    // tab and the other page's button can end it.
    EXPECT_TRUE (rig.nebulor().isTabAreaMaximized());
    tabtest::click (arp->getMaximizeButton());
    EXPECT_FALSE (rig.nebulor().isTabAreaMaximized());
}
