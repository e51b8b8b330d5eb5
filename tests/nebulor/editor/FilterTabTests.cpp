// The FILTER tab: its 36 controls drive the three filters' parameters both ways, every change
// renders the filter display again, and its button maximises and restores the tab area.
#include "TabPanelTestSupport.h"

#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/panels/ZIRKFilterComponent.h"
#include "nebulor/editor/panels/ZIRKFilterDisplay.h"

namespace
{
// One row of the table below. The same row serves all three filters, since the filters differ in
// the ID suffix and in a constant step of the focus order.
struct FilterControl
{
    const char* stem;
    tabtest::Kind kind;
    int focusOffset; // -1: no explicit order on filter 1
};

// Seven knobs, four boxes and one switch per filter, which gives the 21, 12 and 3 children counted
// in the first test.
const FilterControl filterRow[] = {
    { "m_uFilterType", tabtest::Kind::box, 1 },        { "m_bOnOff", tabtest::Kind::toggle, 0 },
    { "m_fFilterDryWet", tabtest::Kind::knob, 2 },     { "m_fFilterDrive", tabtest::Kind::knob, 3 },
    { "m_fFilterCutoff", tabtest::Kind::knob, 4 },     { "m_fFilterReso", tabtest::Kind::knob, 5 },
    { "m_fFilterScale", tabtest::Kind::knob, 6 },      { "m_fFilterGain", tabtest::Kind::knob, 7 },
    { "m_uVCFEnv", tabtest::Kind::box, 8 },            { "m_fVCFEnvMod", tabtest::Kind::knob, 9 },
    { "m_uFilterRouting", tabtest::Kind::box, 10 },    { "m_uFilterRouting2", tabtest::Kind::box, 11 },
};

juce::String idOf (const FilterControl& c, int filter)
{
    // Filters count from 0 here and from 1 in the IDs: "m_fFilterCutoff" with filter 1 gives
    // "m_fFilterCutoff_Filter2".
    return juce::String (c.stem) + "_Filter" + juce::String (filter + 1);
}

template <typename T>
int childrenOfKind (juce::Component& page)
{
    // Looks at direct children only; an object of a class derived from T counts as well.
    int n = 0;
    for (auto* child : page.getChildren())
        n += dynamic_cast<T*> (child) != nullptr ? 1 : 0;
    return n;
}

// Waits until the display has finished more renderings than before.
bool rendersAgain (ZIRKFilterDisplay& display, int before)
{
    // Gives up after 300 pumps and reports false, so a display that never renders fails the
    // caller's check instead of hanging the test.
    for (int i = 0; i < 300 && display.getRenderCount() <= before; ++i)
        tabtest::pump (10);
    return display.getRenderCount() > before;
}
} // namespace

TEST (FilterTab, ControlsMoveAndFollowTheThreeFiltersParameters)
{
    tabtest::ShownEditor rig;
    auto* page = dynamic_cast<ZIRKFilterComponent*> (rig.openPage (ZIRKTabbedComponent::filterPage));
    ASSERT_NE (page, nullptr);
    page->setSize (1362, 575);

    EXPECT_EQ (childrenOfKind<ZIRKParameterSlider> (*page), 21);
    EXPECT_EQ (childrenOfKind<ZIRKParameterComboBox> (*page), 12);
    EXPECT_EQ (childrenOfKind<ZIRKParameterButton> (*page), 3);

    std::vector<tabtest::BoundControl> table;
    for (int filter = 0; filter < 3; ++filter)
        for (const auto& c : filterRow)
        {
            const auto id = idOf (c, filter);
            table.push_back ({ id, c.kind });
            auto* control = ZIRKAudioProcessorEditor::findDescendantByName (page, id);
            ASSERT_NE (control, nullptr) << id;
            // Filter 1's switch has no explicit place in the focus order; rows go in steps of 12.
            const int expectedOrder = (c.kind == tabtest::Kind::toggle && filter == 0) ? 0 : 12 * filter + c.focusOffset;
            // The cutoff knob of the third filter, for example, expects 12 * 2 + 4 = 28. The
            // second filter's switch expects 12, directly after the first filter's last box at 11.
            EXPECT_EQ (control->getExplicitFocusOrder(), expectedOrder) << id;
        }
    tabtest::expectBoundBothWays (rig, *page, table);

    // Knobs are registered with the FILTER tab's location, so a hovered source lights that tab.
    auto entry = rig.editor->getParameterControlRegistry().getParameterControl ("m_fFilterCutoff_Filter2");
    // Compares pointers, so another control that merely carries the same name would not pass.
    EXPECT_EQ (entry.control, ZIRKAudioProcessorEditor::findDescendantByName (page, "m_fFilterCutoff_Filter2"));
}

TEST (FilterTab, EveryChangeRendersTheDisplayAndTheButtonTogglesTheTabArea)
{
    if (! controltest::hasDisplay())
        GTEST_SKIP() << "no display";
    tabtest::ShownEditor rig;
    auto* page = dynamic_cast<ZIRKFilterComponent*> (rig.openPage (ZIRKTabbedComponent::filterPage));
    ASSERT_NE (page, nullptr);
    auto& display = page->getDisplay();
    ASSERT_EQ (display.getName(), "c_filterDisplay");
    ASSERT_TRUE (display.isShowing());
    // Let the first rendering end.
    rendersAgain (display, 0);
    // A rendering that is still finishing would raise the count and could be taken for the answer
    // to the first change.
    tabtest::pump (50);

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    auto knob = rig.find<juce::Slider> (page, "m_fFilterCutoff_Filter1");
    auto box = rig.find<juce::ComboBox> (page, "m_uFilterType_Filter3");
    auto env = rig.find<juce::ComboBox> (page, "m_uVCFEnv_Filter2");
    auto routing = rig.find<juce::ComboBox> (page, "m_uFilterRouting2_Filter1");
    auto onOff = rig.find<juce::Button> (page, "m_bOnOff_Filter2");
    // The lambdas below dereference all five, so a missing control has to end the test here.
    ASSERT_TRUE (knob && box && env && routing && onOff);
    // Every entry must really change its control: JUCE sliders and combo boxes send nothing when
    // the new value equals the old one, and then no request would be counted. Passing the item
    // count as an ID picks the last entry when IDs run from 1.
    const Change changes[] = {
        { "knob", [&] { knob->setValue (1000.0, juce::sendNotificationSync); } },
        { "type", [&] { box->setSelectedId (box->getNumItems(), juce::sendNotificationSync); } },
        { "envelope", [&] { env->setSelectedId (3, juce::sendNotificationSync); } },
        { "routing", [&] { routing->setSelectedId (2, juce::sendNotificationSync); } },
        { "switch", [&] { tabtest::click (*onOff); } },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        const int requests = page->getNumDisplayRequests();
        const int renders = display.getRenderCount();
        c.make();
        // Exactly one more: a control that asked for the update through two listeners would give
        // two and fail. The request is counted synchronously, while the finished rendering has to
        // be waited for.
        EXPECT_EQ (page->getNumDisplayRequests(), requests + 1);
        EXPECT_TRUE (rendersAgain (display, renders));
        tabtest::pump (30);
    }

    // The maximize button: no display update; two clicks give the split back from any layout.
    auto& inner = *rig.nebulor().getInnerConcertina();
    auto& outer = *rig.nebulor().getOuterConcertina();
    auto& maximize = page->getMaximizeButton();
    EXPECT_EQ (maximize.getName(), "c_iconMaximizeEditor");
    EXPECT_EQ (maximize.getTooltip(), "Maximize area");
    const int requests = page->getNumDisplayRequests();

    struct Layout
    {
        int inner, outer;
    };
    for (const auto start : { Layout { 1, 1 }, Layout { 0, 1 }, Layout { 2, 2 }, Layout { 3, 3 } })
    {
        SCOPED_TRACE (juce::String (start.inner) + "/" + juce::String (start.outer));
        // Writing the modes directly sets the start state without using the click path under test.
        // None of the four pairs may pass for maximised, or the first click would restore instead.
        inner.mode = start.inner;
        outer.mode = start.outer;
        tabtest::click (maximize);
        EXPECT_TRUE (rig.nebulor().isTabAreaMaximized());
        EXPECT_EQ (inner.mode, ZIRKConcertinaPanel::maximized);
        EXPECT_EQ (outer.mode, ZIRKConcertinaPanel::collapsed);
        tabtest::click (maximize);
        EXPECT_EQ (inner.mode, ZIRKConcertinaPanel::split);
        EXPECT_EQ (outer.mode, ZIRKConcertinaPanel::split);
    }
    // Maximised from elsewhere: one click restores.
    rig.nebulor().maximizeTabArea();
    // The button has had an even number of clicks by now, so one that kept its own on/off flag
    // would maximise again. It has to go by the actual state of the tab area.
    tabtest::click (maximize);
    EXPECT_FALSE (rig.nebulor().isTabAreaMaximized());
    // Nine clicks, two for each of the four layouts and this last one, have left the request count
    // where it was.
    EXPECT_EQ (page->getNumDisplayRequests(), requests);
}
