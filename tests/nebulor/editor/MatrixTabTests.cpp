// The MATRIX tab: sixteen slot rows under the captions, a button that empties the whole matrix
// at once (and the editor's next refresh renders every row's curve again), and curve timers that
// run only while the tab is selected.
#include "TabPanelTestSupport.h"

#include "nebulor/editor/modulation/ZIRKDragMatrix.h"
#include "nebulor/editor/modulation/ZIRKMatrixComponent.h"

namespace
{
// Writes one matrix slot through its five parameters, as a host would. The slot index counts from
// 0 but the parameter ids count from 1, so slot 0 goes to "m_uModMatSrce1" and slot 15 to
// "m_uModMatSrce16".
void setSlot (ZIRKAudioProcessor& p, int slot, int source, int destination, float value, float curve, int polarity)
{
    const auto n = juce::String (slot + 1);
    auto set = [&p] (const juce::String& id, float v)
    {
        auto* parameter = p.getParameterTree().getParameter (id);
        // A failed ASSERT returns from the lambda only, so an unknown id is reported by name and
        // the remaining parameters of the slot are still set.
        ASSERT_NE (parameter, nullptr) << id;
        // The callers pass plain values such as -25.0 or destination 30; the host side of a
        // parameter takes 0..1, hence the conversion.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    };
    set ("m_uModMatSrce" + n, (float) source);
    set ("m_uModMatDest" + n, (float) destination);
    set ("m_fModMatVal" + n, value);
    set ("m_fModMatCurve" + n, curve);
    set ("m_uModMatPolarity" + n, (float) polarity);
}

// Compares floats exactly on purpose: an emptied slot has to hold the very values of an untouched
// one, not values near them.
bool sameSlot (const CZIRKSettings::SlotValues& a, const CZIRKSettings::SlotValues& b)
{
    return a.source == b.source && a.destination == b.destination && a.value == b.value && a.curve == b.curve
           && a.polarity == b.polarity;
}
} // namespace

TEST (MatrixTab, DeleteAllEmptiesEverySlotAtOnceAndTheCurvesRenderAgain)
{
    tabtest::ShownEditor rig;
    auto* page = dynamic_cast<ZIRKMatrixComponent*> (rig.openPage (ZIRKTabbedComponent::matrixPage));
    ASSERT_NE (page, nullptr);
    auto& settings = rig.processor->getEngine().getSettings();

    // What an untouched slot holds.
    ZIRKAudioProcessor fresh;
    // Slot 0 of a second, unused processor serves as the reference for all sixteen slots, which
    // keeps the default values out of the test.
    const auto empty = fresh.getEngine().getSettings().getModMatrixSlotValues (0);

    struct Used
    {
        int slot, source, destination;
        float value, curve;
        int polarity;
    };
    // The first slot, one in the middle and the last one, so a loop that starts late or stops
    // early would leave one of them filled.
    const Used used[] = { { 0, 3, 12, 40.0f, 0.5f, 0 }, { 6, 7, 30, -25.0f, -0.3f, 1 }, { 15, 1, 5, 100.0f, 0.0f, 0 } };
    for (const auto& u : used)
    {
        setSlot (*rig.processor, u.slot, u.source, u.destination, u.value, u.curve, u.polarity);
        // Proves that the slot really differs from an empty one before the click. Without this the
        // comparison after the click could pass although nothing had ever been written.
        ASSERT_FALSE (sameSlot (settings.getModMatrixSlotValues (u.slot), empty)) << u.slot;
    }
    // Brings the routing flags up to date, so destination 12 is known to be routed. The test makes
    // no such call after the click, where destinations 12, 30 and 5 must all read as not routed.
    settings.updateModMatrixRouting();
    ASSERT_TRUE (settings.isModMatrixDestinationRouted (12));

    // The rows only count their forced updates, so the counts are noted before the click and
    // compared for growth afterwards.
    std::vector<int> forcedBefore;
    for (int k = 0; k < ZIRKMatrixComponent::numSlots; ++k)
        forcedBefore.push_back (page->getRow (k)->getNumForcedUpdates());

    auto& button = page->getDeleteAllButton();
    EXPECT_EQ (button.getName(), "c_iconDelSlots");
    EXPECT_EQ (button.getTooltip(), "Delete all matrix modulation slots");
    tabtest::click (button);

    // At once, without a question.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    for (int k = 0; k < ZIRKMatrixComponent::numSlots; ++k)
        EXPECT_TRUE (sameSlot (settings.getModMatrixSlotValues (k), empty)) << k;
    for (const auto& u : used)
        EXPECT_FALSE (settings.isModMatrixDestinationRouted (u.destination)) << u.destination;

    // The editor's next refresh renders every row's curve again.
    tabtest::pump (250);
    for (int k = 0; k < ZIRKMatrixComponent::numSlots; ++k)
        EXPECT_GT (page->getRow (k)->getNumForcedUpdates(), forcedBefore[(size_t) k]) << k;
    // The request that led to the redraw must be used up by now and not stay pending.
    EXPECT_FALSE (rig.processor->isUIUpdateRequested());
}

TEST (MatrixTab, RowsShareTheHeightBelowTheCaptionBand)
{
    ZIRKAudioProcessor processor;
    // Only the layout is examined here, so the page is built without an editor.
    ZIRKMatrixComponent page (nullptr, &processor);

    struct Case
    {
        int height, firstY, rowHeight, lastBottom;
    };
    // step = height / 17; rows are step less a tenth high, the first step is the captions'.
    for (const auto& c : { Case { 340, 20, 18, 338 }, Case { 100, 5, 4, 84 }, Case { 575, 33, 29, 557 } })
    {
        SCOPED_TRACE (c.height);
        page.setSize (1362, c.height);
        for (int k = 0; k < ZIRKMatrixComponent::numSlots; ++k)
        {
            auto* row = page.getRow (k);
            ASSERT_NE (row, nullptr);
            EXPECT_EQ (row->getSlot(), k);
            // Row k starts at step k + 1 because step 0 belongs to the captions; all rows span the
            // full width.
            EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (0, c.firstY * (k + 1), 1362, c.rowHeight)) << k;
        }
        EXPECT_EQ (page.getRow (15)->getBottom(), c.lastBottom);
    }
}

TEST (MatrixTab, CurveTimersRunOnlyWhileTheTabIsSelected)
{
    tabtest::ShownEditor rig;
    auto* page = dynamic_cast<ZIRKMatrixComponent*> (rig.openPage (ZIRKTabbedComponent::matrixPage));
    ASSERT_NE (page, nullptr);
    // Counts the rows whose curve timer runs, so one number shows both "all" (16) and "none" (0).
    auto running = [page]
    {
        int n = 0;
        for (int k = 0; k < ZIRKMatrixComponent::numSlots; ++k)
            n += page->getRow (k)->isAutoUpdating() ? 1 : 0;
        return n;
    };
    EXPECT_EQ (running(), 16);
    rig.openPage (ZIRKTabbedComponent::filterPage);
    EXPECT_EQ (running(), 0);
    rig.openPage (ZIRKTabbedComponent::matrixPage);
    EXPECT_EQ (running(), 16);
    // Leaves the page a second time, to another tab than before, after its timers have been
    // restarted once.
    rig.openPage (ZIRKTabbedComponent::wtEditorPage);
    EXPECT_EQ (running(), 0);

    // Its maximize button gives the tab area the editor and back.
    auto& maximize = page->getMaximizeButton();
    // The wavetable editor tab is selected at this point; the button is reached through the page
    // pointer, which stays valid because switching tabs keeps the page.
    EXPECT_EQ (maximize.getName(), "c_iconMaximizeEditor");
    tabtest::click (maximize);
    EXPECT_TRUE (rig.nebulor().isTabAreaMaximized());
    tabtest::click (maximize);
    EXPECT_FALSE (rig.nebulor().isTabAreaMaximized());
}
