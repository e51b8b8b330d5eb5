// The MSEG tabs as a user meets them: points and segments dragged, bent, reset, added, deleted,
// typed in and flagged with the mouse and the context menu, envelopes copied between MSEGs, the
// pane's templates, polarity and sync with its time/step conversion, what the engine then plays,
// and the display redrawn while 32 voices play.
#include "TabPanelTestSupport.h"

#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/modulation/ZIRKMSEGEditor.h"
#include "nebulor/editor/modulation/ZIRKMSEGEditorPane.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/modulation/ZIRKPositionEditor.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

using controltest::event;
using controltest::left;
using controltest::pump;

namespace
{
// The editor open on the LFO MSEG ENV page, MSEG tab k selected.
struct MSEGRig : tabtest::ShownEditor
{
    // Showing the editor needs a display, so the tests build this after NEEDS_DISPLAY. The methods
    // below use page without checking it for null.
    MSEGRig()
    {
        page = dynamic_cast<ZIRKLFOMsegComponent*> (openPage (ZIRKTabbedComponent::modulationPage));
    }

    // More than a getter: it selects tab k when another one is shown and lets the message loop run
    // so that the switch takes effect. k counts from 0, while the parameter ids count from 1, so
    // tab 0 belongs to "_MSEG1".
    ZIRKMSEGEditorPane& pane (int k)
    {
        if (page->getUpperTabs().getCurrentTabIndex() != k)
        {
            page->getUpperTabs().setCurrentTabIndex (k);
            pump (20);
        }
        return *dynamic_cast<ZIRKMSEGEditorPane*> (page->getPane (0, k));
    }
    ZIRKMSEGEditor& mseg (int k) { return pane (k).getMSEGEditor(); }
    CZIRKSettings& settings() { return processor->getEngine().getSettings(); }
    // The envelope being edited. The engine plays a separate copy, settings().mseg[k], which it
    // brings up to date while processing a block, so a test of the sound has to play one after an
    // edit.
    ZIRKMSEGData& data (int k) { return settings().msegEditor[(size_t) k]; }

    // A fresh ADSR on MSEG k, drawn: (0, 0), (0.009, 1) decay, (0.099, 1) sustain, (1, 0).
    ZIRKMSEGEditor& adsr (int k)
    {
        // mseg() also brings tab k to the front. The reset then writes the data directly, and the
        // pump gives the display time to catch up before positions are picked on it.
        auto& e = mseg (k);
        data (k).initToADSR (k);
        pump (80);
        return e;
    }

    void setParameter (const juce::String& id, float value)
    {
        // value is in the parameter's own units. It goes through the host notification in the
        // range 0 to 1, as a host would send it, and the pump lets the controls follow.
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        pump (20);
    }
    float parameterValue (const juce::String& id) { auto& p = parameter (id); return p.convertFrom0to1 (p.getValue()); }

    ZIRKLFOMsegComponent* page = nullptr;
};

// Where a point's coordinates lie on the editor at 100 %: a 2 % margin left and right, 5 % top and bottom.
juce::Point<float> at (const juce::Component& c, double x, double y)
{
    // The y axis points up in the envelope and down on screen. On an editor of 1000 by 400 pixels,
    // (0, 0) lies at (20, 380) and (0.5, 1) at (500, 20).
    const float w = (float) c.getWidth(), h = (float) c.getHeight();
    return { w * 0.02f + (float) x * w * 0.96f, h * 0.05f + (1.0f - (float) y) * h * 0.9f };
}

void press (ZIRKMSEGEditor& e, juce::Point<float> p, int clicks = 1, juce::ModifierKeys mods = left)
{
    // Only the press is sent. A caller that needs the whole click sends the mouseUp itself.
    e.mouseDown (event (e, p, p, mods, clicks));
}

void dragTo (ZIRKMSEGEditor& e, juce::Point<float> from, juce::Point<float> to)
{
    // Each event carries the position of the press along with its own. The drag goes over the
    // halfway point, so a limit has to hold across several drag events, and the release comes
    // without a button held.
    e.mouseDown (event (e, from, from, left));
    e.mouseDrag (event (e, (from + to) * 0.5f, from, left, 1, true));
    e.mouseDrag (event (e, to, from, left, 1, true));
    e.mouseUp (event (e, to, from, juce::ModifierKeys(), 1, true));
}

ZIRKMSEGControlPoint pointOf (ZIRKMSEGData& d, int i)
{
    // Returned by value, so a point read before an edit keeps its old coordinates for comparison.
    // The index is not checked.
    return d.getControlPoints()[(size_t) i];
}

// The tolerance of a position picked with the mouse: one pixel of the drawing area.
double pixel (const juce::Component& c)
{
    // With an editor 400 pixels high, one pixel is 1 / 360 or about 0.0028 of the level. The tests
    // use the same figure for x, where a pixel is 1 / (0.96 * width), so on an editor wider than
    // high it is merely looser.
    return 1.0 / (0.9 * c.getHeight());
}

ZIRKMSEGEditor::Hit hitAt (ZIRKMSEGEditor& e, juce::Point<float> p)
{
    return e.hitTest (p.roundToInt(), true);
}
} // namespace

// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself, ahead of the rig, and not inside a helper.
#define NEEDS_DISPLAY()                                   \
    if (! controltest::hasDisplay())                      \
    GTEST_SKIP() << "needs an X display"

TEST (MSEGEditor, PointDragsStayBetweenTheirNeighboursAndInsideTheEnvelope)
{
    NEEDS_DISPLAY();
    struct Case
    {
        const char* label;
        int point;
        double toX, toY; // where the mouse goes, in envelope coordinates (may lie outside)
        double expectX, expectY;
    };
    // A fresh envelope has its points at x = 0, 0.009, 0.099 and 1. The second case therefore ends
    // at the x of point 2, while its level still follows the mouse to 0.8.
    const Case cases[] = {
        { "sustain point to the middle", 2, 0.5, 0.5, 0.5, 0.5 },
        { "decay point past the sustain point stops at its x", 1, 0.6, 0.8, 0.0990991, 0.8 },
        { "first point cannot go left of 0, nor the level below 0", 0, -0.2, -0.3, 0.0, 0.0 },
        { "last point cannot go right of 1", 3, 1.3, 0.4, 1.0, 0.4 },
    };
    MSEGRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Each case starts from a new envelope, so an earlier drag does not shift the limits of
        // the next.
        auto& e = rig.adsr (0);
        auto& d = rig.data (0);
        const auto from = pointOf (d, c.point);
        dragTo (e, at (e, from.xVal, from.yVal), at (e, c.toX, c.toY));
        const auto p = pointOf (d, c.point);
        EXPECT_NEAR (p.xVal, c.expectX, 2 * pixel (e));
        EXPECT_NEAR (p.yVal, c.expectY, 2 * pixel (e));
        EXPECT_TRUE (d.isChanged());
    }
}

TEST (MSEGEditor, SegmentBendsAndDoubleClickResets)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& e = rig.adsr (0);
    auto& d = rig.data (0);
    const float h = (float) e.getHeight();
    // The segment from the sustain point to the end, picked halfway at any height.
    const auto mid = juce::Point<float> ((at (e, 0.0990991, 1).x + at (e, 1, 0).x) * 0.5f, h * 0.2f);
    ASSERT_TRUE (hitAt (e, mid).isSegment);
    // A segment carries the index of the point it ends at, and its bend is stored in that point.
    ASSERT_EQ (hitAt (e, mid).index, 3);
    // The release starts out curved, which is what makes the reset to 0.5 below visible.
    ASSERT_NE (pointOf (d, 3).curvy, 0.5f);

    struct Case
    {
        float dy;
        float expected;
    };
    // The bend is 0.5 - 2 * dy / h, held between 0 and 1. Up by an eighth of the height gives
    // 0.75, down by a quarter gives 0, and up by half would give 1.5 and stops at 1. The tolerance
    // of 2 / h below is one pixel of drag.
    for (const auto& c : { Case { -0.5f * h, 1.0f }, Case { -1.0f * h, 1.0f }, Case { 0.25f * h, 0.0f }, Case { -0.125f * h, 0.75f } })
    {
        SCOPED_TRACE (c.dy);
        // A double click makes the segment a straight ramp again, and the drag bends it from there.
        press (e, mid, 2);
        e.mouseUp (event (e, mid, mid, {}));
        EXPECT_FLOAT_EQ (pointOf (d, 3).curvy, 0.5f);
        dragTo (e, mid, mid.translated (0.0f, c.dy));
        EXPECT_NEAR (pointOf (d, 3).curvy, c.expected, 2.0f / h);
    }
}

TEST (MSEGEditor, DoubleClickOnAPointSetsItToTheRestingLevelOfThePolarity)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    // Polarity 0 rests at the bottom of the range, polarity 1 at its middle.
    for (auto [polarity, expected] : { std::pair { 0.0f, 0.0 }, { 1.0f, 0.5 } })
    {
        SCOPED_TRACE (polarity);
        auto& e = rig.adsr (0);
        // Set after the reset, so that the envelope about to be clicked is the one carrying the
        // polarity.
        rig.setParameter ("m_uMSEGPolarity_MSEG1", polarity);
        EXPECT_EQ (rig.data (0).getEnvMode(), (int) polarity);
        const auto sustain = pointOf (rig.data (0), 2);
        press (e, at (e, sustain.xVal, sustain.yVal), 2);
        e.mouseUp (event (e, {}, {}, {}));
        // Compared exactly: the level is set outright and not picked from the mouse position, and
        // x keeps its old value.
        EXPECT_DOUBLE_EQ (pointOf (rig.data (0), 2).yVal, expected);
        EXPECT_DOUBLE_EQ (pointOf (rig.data (0), 2).xVal, sustain.xVal);
    }
}

TEST (MSEGEditor, ContextMenuOffersWhatLiesUnderThePress)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& e = rig.adsr (0);
    const auto segment = hitAt (e, { (at (e, 0.0990991, 1).x + at (e, 1, 0).x) * 0.5f, 20.0f });
    const auto point = hitAt (e, at (e, 1, 0));
    ASSERT_TRUE (segment.isSegment);
    ASSERT_TRUE (point.isPoint());

    // Only positive ids are collected, so lines that carry none, such as separators, drop out.
    auto ids = [] (const juce::PopupMenu& menu)
    {
        std::vector<int> v;
        for (auto& line : controltest::itemsOf (menu))
            if (line.id > 0)
                v.push_back (line.id);
        return v;
    };
    // 30 and 31 appear whatever was hit. 1 needs a segment, and 2, 12, 13 and 20 to 24 need a
    // point. The ids are written as numbers, so renumbering the menu items shows up here.
    EXPECT_EQ (ids (e.createContextMenu (segment)), (std::vector<int> { 1, 30, 31 }));
    EXPECT_EQ (ids (e.createContextMenu (point)), (std::vector<int> { 2, 12, 13, 20, 21, 22, 23, 24, 30, 31 }));
    EXPECT_EQ (ids (e.createContextMenu ({})), (std::vector<int> { 30, 31 }));
    const auto lines = controltest::itemsOf (e.createContextMenu (point));
    EXPECT_EQ (controltest::textOf (lines, 22), "Toggle sustain (loop end / release phase)");
    EXPECT_EQ (controltest::textOf (lines, 12), "Type in x value");
}

TEST (MSEGEditor, MenuAddsDeletesAndFlagsPoints)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& d = rig.data (0);
    auto run = [&] (ZIRKMSEGEditor& e, int item, juce::Point<float> where)
    {
        // The number of points at the time the menu opened goes along with the hit. Here it is
        // read afresh, so the menu counts as current.
        e.performMenuItem (item, hitAt (e, where), d.getNumControlPoints(), where.roundToInt());
    };

    {
        SCOPED_TRACE ("add on a segment: between its end points, at the press");
        auto& e = rig.adsr (0);
        run (e, ZIRKMSEGEditor::addPoint, at (e, 0.5, 0.5));
        // The new point takes index 3 and pushes the end point to 4. The sustain point lies before
        // it and keeps index 2.
        ASSERT_EQ (d.getNumControlPoints(), 5);
        EXPECT_NEAR (pointOf (d, 3).xVal, 0.5, 2 * pixel (e));
        EXPECT_NEAR (pointOf (d, 3).yVal, 0.5, 2 * pixel (e));
        EXPECT_FALSE (pointOf (d, 3).isDecay || pointOf (d, 3).isSustain || pointOf (d, 3).isLoopStart);
        EXPECT_EQ (d.getSustainIndex(), 2);
    }
    {
        SCOPED_TRACE ("a press right of every point adds nothing");
        auto& e = rig.adsr (0);
        // Two pixels from the edge lies within the right margin of 2 %, beyond the last point at x
        // = 1, so there is no segment to split.
        run (e, ZIRKMSEGEditor::addPoint, { (float) e.getWidth() - 2.0f, 30.0f });
        EXPECT_EQ (d.getNumControlPoints(), 4);
    }
    {
        SCOPED_TRACE ("delete down to three points, never fewer");
        auto& e = rig.adsr (0);
        run (e, ZIRKMSEGEditor::deletePoint, at (e, 1, 0));
        EXPECT_EQ (d.getNumControlPoints(), 3);
        // Three points are the minimum: the second deletion is refused, and the count stays.
        run (e, ZIRKMSEGEditor::deletePoint, at (e, 0, 0));
        EXPECT_EQ (d.getNumControlPoints(), 3);
    }
    {
        SCOPED_TRACE ("decay on a point after the sustain point clears the sustain and the loop");
        auto& e = rig.adsr (0);
        // The fresh envelope sustains at point 2, so marking point 0 as loop start is enough to
        // make a loop from 0 to 2.
        run (e, ZIRKMSEGEditor::toggleLoopStart, at (e, 0, 0));
        ASSERT_TRUE (d.isLoopActive());
        ASSERT_EQ (d.getLoopStart(), 0);
        // Only one point is the decay point, so point 1 loses the flag to point 3. The sustain
        // point at 2 would now come before the decay and is cleared. Without it the loop has no
        // end and there is no release phase.
        run (e, ZIRKMSEGEditor::toggleDecay, at (e, 1, 0));
        EXPECT_TRUE (pointOf (d, 3).isDecay);
        EXPECT_FALSE (pointOf (d, 1).isDecay);
        EXPECT_FALSE (pointOf (d, 2).isSustain);
        EXPECT_EQ (d.getSustainIndex(), -1);
        EXPECT_FALSE (d.isLoopActive());
        EXPECT_FALSE (d.hasReleaseSegment());
    }
    {
        SCOPED_TRACE ("clear loop points");
        auto& e = rig.adsr (0);
        run (e, ZIRKMSEGEditor::toggleLoopStart, at (e, 0, 0));
        ASSERT_TRUE (d.isLoopActive());
        // The sustain point is also the loop's end, so clearing the loop removes it along with the
        // start.
        run (e, ZIRKMSEGEditor::clearLoopPoints, at (e, 0, 0));
        EXPECT_EQ (d.getSustainIndex(), -1);
        EXPECT_EQ (d.getLoopStart(), -1);
        EXPECT_FALSE (d.isLoopActive());
    }
    {
        SCOPED_TRACE ("sustain and MPE lift toggles");
        auto& e = rig.adsr (0);
        // The sustain flag moves: setting it on point 3 takes it away from point 2.
        run (e, ZIRKMSEGEditor::toggleSustain, at (e, 1, 0));
        EXPECT_EQ (d.getSustainIndex(), 3);
        EXPECT_FALSE (pointOf (d, 2).isSustain);
        // The lift flag, unlike sustain, may sit on several points at once.
        run (e, ZIRKMSEGEditor::toggleMPELift, at (e, 1, 0));
        run (e, ZIRKMSEGEditor::toggleMPELift, at (e, 0, 0));
        EXPECT_TRUE (pointOf (d, 3).isMPELift && pointOf (d, 0).isMPELift);
    }
    {
        SCOPED_TRACE ("a menu left open while the points changed does nothing");
        auto& e = rig.adsr (0);
        const auto where = at (e, 1, 0);
        const auto hit = hitAt (e, where);
        // The sine has five points while the menu was opened on four. The counts disagree, so the
        // deletion is dropped and all five remain.
        d.initToSine (0);
        e.performMenuItem (ZIRKMSEGEditor::deletePoint, hit, 4, where.roundToInt());
        EXPECT_EQ (d.getNumControlPoints(), 5);
    }
}

// Typed values through the call-out box the menu opens: OK (Return) writes within the point's
// bounds, Escape leaves it.
TEST (MSEGEditor, TypedValuesAreHeldInsideThePointsRange)
{
    NEEDS_DISPLAY();
    struct Case
    {
        int item;
        const char* text;
        bool ok;
        double expectX, expectY;
    };
    // The first three stretches of a fresh envelope are as 1 : 10 : 100, which puts the decay
    // point at 1 / 111 and the sustain point at 11 / 111 = 0.0990991.
    const double decayX = 0.009009009;
    // The edited point is the sustain point. Its level is held between 0 and 1, its x between the
    // decay point and the end point. Letters count as 0, which x then raises to the decay point's
    // position, and "nan" gives a level of 0 as well. The last case cancels, so the typed 0.25
    // must not arrive.
    const Case cases[] = {
        { ZIRKMSEGEditor::typeInY, "2", true, 0.0990991, 1.0 },
        { ZIRKMSEGEditor::typeInY, "-1", true, 0.0990991, 0.0 },
        { ZIRKMSEGEditor::typeInY, "abc", true, 0.0990991, 0.0 },
        { ZIRKMSEGEditor::typeInY, "0.25", true, 0.0990991, 0.25 },
        { ZIRKMSEGEditor::typeInY, "nan", true, 0.0990991, 0.0 },
        { ZIRKMSEGEditor::typeInX, "0.0001", true, decayX, 1.0 },
        { ZIRKMSEGEditor::typeInX, "5", true, 1.0, 1.0 },
        { ZIRKMSEGEditor::typeInX, "letters", true, decayX, 1.0 },
        { ZIRKMSEGEditor::typeInX, "0.5", true, 0.5, 1.0 },
        { ZIRKMSEGEditor::typeInY, "0.25", false, 0.0990991, 1.0 },
    };
    MSEGRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.item) + " " + c.text + (c.ok ? " OK" : " Escape"));
        auto& e = rig.adsr (0);
        auto& d = rig.data (0);
        const auto where = at (e, 0.0990991, 1);
        e.performMenuItem (c.item, hitAt (e, where), d.getNumControlPoints(), where.roundToInt());
        // Lets the message loop open the box before it is looked for.
        pump (50);
        // The text field is found by its name among the editor's descendants, and its parent is
        // the box. If the field is not there the result is null, and the assertion below stops the
        // test.
        auto* box = dynamic_cast<ZIRKPositionEditor*> (ZIRKAudioProcessorEditor::findDescendantByName (&e, "c_textEditor")
                                                           ? ZIRKAudioProcessorEditor::findDescendantByName (&e, "c_textEditor")->getParentComponent()
                                                           : nullptr);
        ASSERT_NE (box, nullptr);
        auto& field = box->getTextEditor();
        // The field opens with the current value as text. Both branches are floats, because a
        // double would be written with other digits.
        EXPECT_EQ (field.getText(), juce::String (c.item == ZIRKMSEGEditor::typeInX ? (float) 0.0990991 : 1.0f));
        field.setText (c.text);
        // The key goes straight to the field, so the test does not depend on which window has the
        // keyboard focus.
        field.keyPressed (juce::KeyPress (c.ok ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        // The box closes during this pump, so box and field must not be used after it.
        pump (60);
        EXPECT_EQ (ZIRKAudioProcessorEditor::findDescendantByName (&e, "c_textEditor"), nullptr) << "the box closes";
        const auto p = pointOf (d, 2);
        if (c.expectX < 1.0)
            EXPECT_NEAR (p.xVal, c.expectX, 1e-6);
        else
            EXPECT_NEAR (pointOf (d, 3).xVal, 1.0, 1e-6); // at the next point: the envelope ends there
        EXPECT_NEAR (p.yVal, c.expectY, 1e-6);
    }
}

// Copy on MSEG1, paste on MSEG3: the shape, times and sustain arrive, the sliders of MSEG3 show
// them at the next tick without moving their parameters, MSEG1's stay, and MSEG3 keeps its own sync.
TEST (MSEGEditor, CopyAndPasteBetweenEnvelopes)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& one = rig.adsr (0);
    rig.data (0).initToAHDSR (0);
    // Point 4 is the sustain point of the six-point AHDSR. Moving it makes MSEG1 different from
    // any template, with a sustain level of 0.35.
    rig.data (0).moveControlPoint (4, 0.8, 0.35);
    pump (80);
    auto& three = rig.adsr (2);
    // Sync is switched on for MSEG1 only, so a paste that carried the switch along would be
    // noticed.
    rig.setParameter ("m_bMSEGSynch_MSEG1", 1.0f);
    ASSERT_TRUE (rig.data (0).getSynch());
    ASSERT_FALSE (rig.data (2).getSynch());
    const float sustain3Before = rig.parameterValue ("m_fSustainLevel_MSEG3");
    auto* sustain1 = dynamic_cast<juce::Slider*> (tabtest::findControl (&rig.pane (0), "m_fSustainLevel_MSEG1"));
    ASSERT_NE (sustain1, nullptr);
    const double sustain1Shown = sustain1->getValue();

    // Called for its tab switch alone: the copy is made with MSEG1 in front and the paste with
    // MSEG3.
    rig.pane (0);
    // Copy and paste concern the whole envelope, so the hit is left empty.
    one.performMenuItem (ZIRKMSEGEditor::copyMSEG, {}, rig.data (0).getNumControlPoints(), { 5, 5 });
    rig.pane (2);
    three.performMenuItem (ZIRKMSEGEditor::pasteMSEG, {}, rig.data (2).getNumControlPoints(), { 5, 5 });

    auto& a = rig.data (0);
    auto& b = rig.data (2);
    ASSERT_EQ (b.getNumControlPoints(), a.getNumControlPoints());
    for (int i = 0; i < a.getNumControlPoints(); ++i)
    {
        SCOPED_TRACE (i);
        const auto p = pointOf (a, i), q = pointOf (b, i);
        // Exact comparison: the points are copied and not worked out again from times.
        EXPECT_EQ (q.xVal, p.xVal);
        EXPECT_EQ (q.yVal, p.yVal);
        EXPECT_EQ (q.curvy, p.curvy);
        EXPECT_EQ (q.isDecay, p.isDecay);
        EXPECT_EQ (q.isSustain, p.isSustain);
    }
    EXPECT_EQ (b.getAttackTime(), a.getAttackTime());
    EXPECT_EQ (b.getDecayTime(), a.getDecayTime());
    EXPECT_EQ (b.getReleaseTime(), a.getReleaseTime());
    // The level has passed through a float, and 0.35f widened to double is not equal to 0.35.
    EXPECT_DOUBLE_EQ (b.getSustainLevel(), (double) 0.35f);
    EXPECT_FALSE (b.getSynch()) << "MSEG3's own sync switch is off";
    EXPECT_TRUE (b.isChanged());

    pump (120);
    auto* sustain3 = dynamic_cast<juce::Slider*> (tabtest::findControl (&rig.pane (2), "m_fSustainLevel_MSEG3"));
    auto* attack3 = dynamic_cast<juce::Slider*> (tabtest::findControl (&rig.pane (2), "m_fAttackTime_MSEG3"));
    ASSERT_NE (sustain3, nullptr);
    ASSERT_NE (attack3, nullptr);
    // The slider shows percent where the envelope holds 0 to 1: 0.35 becomes 35.
    EXPECT_NEAR (sustain3->getValue(), 35.0, 1e-3);
    EXPECT_NEAR (attack3->getValue(), a.getAttackTime(), 0.1);
    EXPECT_FLOAT_EQ (rig.parameterValue ("m_fSustainLevel_MSEG3"), sustain3Before) << "the parameter does not move";
    EXPECT_EQ (sustain1->getValue(), sustain1Shown);

    // The engine takes the pasted envelope over at its next block.
    controltest::playBlock (*rig.processor);
    EXPECT_EQ (rig.settings().mseg[2].getNumControlPoints(), a.getNumControlPoints());
    EXPECT_DOUBLE_EQ (rig.settings().mseg[2].getControlPoints()[4].yVal, pointOf (a, 4).yVal);
}

// A dragged sustain point changes the level the engine plays on a held note.
TEST (MSEGEditor, PointDragChangesWhatTheEnginePlays)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& e = rig.adsr (0);
    // A block lasts 256 / 48000 s, about 5.3 ms, so the 40 blocks played below take 213 ms.
    rig.processor->prepareToPlay (48000.0, 256);
    controltest::playBlock (*rig.processor);
    auto& played = rig.settings().mseg[0];
    ASSERT_EQ (played.getNumControlPoints(), 4);
    // Attack and decay together have to end well before those 213 ms, or the level read would not
    // be the sustain.
    ASSERT_LT (played.getAttackTime() + played.getDecayTime(), 100.0);

    juce::MidiBuffer on;
    on.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    controltest::playBlock (*rig.processor, on);
    int voice = -1;
    // The voice the engine gave the note is not known beforehand, so the first active one is
    // taken. A single note is playing, which makes that unambiguous.
    for (int v = 0; v < ZIRKMSEGData::maxVoices && voice < 0; ++v)
        if (played.getVoiceActive (v))
            voice = v;
    ASSERT_GE (voice, 0);

    // Returns the last value of the voice's MSEG1 buffer and the output peak of the last block
    // only, since peak is overwritten on each turn. The note is held because no note-off is sent.
    auto levelAfter = [&] (int blocks)
    {
        float peak = 0.0f;
        for (int i = 0; i < blocks; ++i)
        {
            juce::AudioBuffer<float> buffer (2, 256);
            buffer.clear();
            juce::MidiBuffer none;
            rig.processor->processBlock (buffer, none);
            peak = buffer.getMagnitude (0, 0, 256);
        }
        return std::pair { rig.settings().voiceMSEGBuffers[(size_t) voice][0].getSample (0, 255), peak };
    };
    const auto before = levelAfter (40); // 0.2 s: well into the sustain
    EXPECT_NEAR (before.first, 1.0f, 0.01f);

    const auto sustain = pointOf (rig.data (0), 2);
    // The drag keeps the sustain point's x and changes only its level, so the times of the
    // envelope stay as they were.
    dragTo (e, at (e, sustain.xVal, sustain.yVal), at (e, sustain.xVal, 0.25));
    ASSERT_NEAR (pointOf (rig.data (0), 2).yVal, 0.25, 2 * pixel (e));
    const auto after = levelAfter (40);
    EXPECT_NEAR (after.first, (float) pointOf (rig.data (0), 2).yVal, 0.01f);
    // The envelope falls to about a quarter. The bound of 0.6 is loose on purpose of the measure:
    // a peak over one short block depends on where the waveform stands.
    EXPECT_LT (after.second, before.second * 0.6f) << "the oscillator's amplitude envelope is MSEG1";
    EXPECT_NEAR (played.getControlPoints()[2].yVal, pointOf (rig.data (0), 2).yVal, 1e-9);
}

// 32 voices play on another thread while the user drags points, loads templates and the display
// redraws their positions: the audio thread neither allocates nor waits for a lock.
TEST (MSEGEditor, RedrawsWhile32VoicesPlayWithoutAllocatingOnTheAudioThread)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& pane = rig.pane (0);
    auto& e = rig.adsr (0);
    rig.setParameter ("m_uPolyMode", 3.0f);
    rig.processor->prepareToPlay (48000.0, 256);
    // The new voice count arrives only after some blocks and some turns of the message loop, so
    // both run alternately, at most 200 times, until it is there.
    for (int i = 0; i < 200 && rig.settings().numberOfVoices.load() != 32; ++i)
    {
        controltest::playBlock (*rig.processor);
        pump (2);
    }
    // Fatal assertions like this one belong before the thread starts or after it is joined.
    // Returning from the test with the thread still running would end the whole program.
    ASSERT_EQ (rig.settings().numberOfVoices.load(), 32);

    std::atomic<bool> running { true }, counting { false };
    std::atomic<int> blocks { 0 };
    std::atomic<size_t> allocations { 0 }, waits { 0 };
    // From here until the join, this thread alone calls processBlock. It shares its state with the
    // test through atomics, and the locals it captures by reference have to live until then.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer notes, none;
        // Notes 36 to 67, one for each of the 32 voices, all in the first block.
        for (int n = 0; n < 32; ++n)
            notes.addEvent (juce::MidiMessage::noteOn (1, 36 + n, (juce::uint8) 100), 0);
        buffer.clear();
        rig.processor->processBlock (buffer, notes);
        while (running.load())
        {
            buffer.clear();
            // The first blocks run uncounted, because starting the voices may still need memory.
            if (counting.load())
            {
                // The counter lives only around processBlock, so the loop's own work and the sleep
                // are not charged to it. Frees count as well as allocations, since both go through
                // the heap.
                testsupport::ScopedAllocationCounter counter;
                rig.processor->processBlock (buffer, none);
                allocations += counter.allocations() + counter.frees();
                waits += counter.lockWaits();
            }
            else
            {
                rig.processor->processBlock (buffer, none);
            }
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    // Lets the notes start and the first blocks pass before anything is counted.
    while (blocks.load() < 30)
        pump (5);
    counting = true;
    auto& d = rig.data (0);
    int playing = 0;
    // The activity is read from the edited envelope, not the played one, so the voices' state has
    // to reach the data the display draws from.
    for (int v = 0; v < ZIRKMSEGData::maxVoices; ++v)
        playing += d.getVoiceActive (v) ? 1 : 0;
    EXPECT_EQ (playing, 32);

    // Whatever the user did last is what the voices play a couple of blocks later.
    auto& played = rig.settings().mseg[0];
    auto expectTakenOver = [&]
    {
        // A block that began before the edit may still be running when the counter is read, and
        // its end proves nothing. Waiting for three leaves two whole blocks begun after the edit.
        const int from = blocks.load();
        while (blocks.load() < from + 3)
            pump (1);
        // Both envelopes are held still while they are compared. The audio thread keeps running
        // meanwhile and its lock waits are counted, so it must pass by a held lock and not wait
        // for it.
        const juce::ScopedLock a (played.getDataLock()), b (d.getDataLock());
        // A failed assertion leaves only this lambda, so the test still reaches the join.
        ASSERT_EQ (played.getNumControlPoints(), d.getNumControlPoints());
        for (int i = 0; i < d.getNumControlPoints(); ++i)
        {
            EXPECT_EQ (played.getControlPoints()[(size_t) i].xVal, pointOf (d, i).xVal);
            EXPECT_EQ (played.getControlPoints()[(size_t) i].yVal, pointOf (d, i).yVal);
        }
    };
    auto* box = &pane.getTemplateSelector();
    for (int round = 0; round < 6; ++round)
    {
        const auto p = pointOf (d, 1);
        // Each round aims at another level, 0.6 up to 0.85, so a copy left over from an earlier
        // round does not match.
        dragTo (e, at (e, p.xVal, p.yVal), at (e, p.xVal + 0.02, 0.6 + 0.05 * round));
        expectTakenOver();
        pump (40);
        // The two templates alternate, starting with the one not shown. Selecting the template
        // already shown would send no change.
        box->setSelectedId (round % 2 == 0 ? 3 : 1, juce::sendNotificationSync); // AHDSR, ADSR
        expectTakenOver();
        pump (40);
        auto snapshot = e.createComponentSnapshot (e.getLocalBounds());
        EXPECT_TRUE (snapshot.isValid());
    }
    const int rendersBefore = e.getRenderCount();
    pump (100);
    counting = false;
    running = false;
    // The totals are read only after the join, when no block can add to them any more.
    audio.join();

    EXPECT_GT (blocks.load(), 60);
    EXPECT_EQ (allocations.load(), 0u);
    EXPECT_EQ (waits.load(), 0u);
    EXPECT_GE (e.getRenderCount(), rendersBefore);

    // The voices are drawn over the envelope: the overlay differs from the bare envelope.
    const auto& env = e.getEnvelopeImage();
    const auto& overlay = e.getOverlayImage();
    ASSERT_TRUE (env.isValid() && overlay.isValid());
    int differing = 0;
    // Every second row is enough for a count. Both images are read at the same positions, so a
    // difference comes from what the overlay adds.
    for (int y = 0; y < env.getHeight(); y += 2)
        for (int x = 0; x < env.getWidth(); ++x)
            differing += env.getPixelAt (x, y) != overlay.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 50);
}

// The picture: background, point dots and flag lines in the theme's colours, and the beat grid
// that a synced envelope shows.
TEST (MSEGEditor, DrawsPointsFlagsAndTheBeatGridInTheThemesColours)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& e = rig.adsr (0);
    auto* theme = rig.processor->getCurrentZIRKLookAndFeel();
    // Forces a redraw at once, so the image read below belongs to the envelope just set.
    e.updateContent (true);
    const auto& img = e.getEnvelopeImage();
    ASSERT_EQ (img.getWidth(), e.getWidth());
    // Here the differences of the three channels are added up and have to stay below 24 together;
    // alpha is left out.
    auto near = [] (juce::Colour a, juce::Colour b) { return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) < 24; };
    // This pixel lies in the margin, where the envelope does not reach.
    EXPECT_TRUE (near (img.getPixelAt (2, 2), theme->findZIRKColour (61)));
    const auto end = at (e, 1, 0).roundToInt();
    // The theme's colours carry alpha: each is seen over what lies beneath.
    const auto background = theme->findZIRKColour (61);
    EXPECT_TRUE (near (img.getPixelAt (end.x + 1, end.y), background.overlaidWith (theme->findZIRKColour (174))));
    // The sustain point's flag line runs down the whole drawing area.
    const auto sustainX = at (e, 0.0990991, 1).roundToInt().x;
    const int y = (int) (e.getHeight() * 0.7f);
    // The line is translucent, so the column four pixels to its right serves as a sample of what
    // lies beneath it at the same height.
    EXPECT_TRUE (near (img.getPixelAt (sustainX, y), img.getPixelAt (sustainX + 4, y).overlaidWith (theme->findZIRKColour (170))));

    // Grid: synced, division "1/4" at 120 bpm; the lines of whole beats are opaque.
    // Lines found along a row above the drawing area, where only grid lines reach: runs of
    // columns off the background, each opaque when its strongest column is more than half the
    // grid colour's contrast (a 1-pixel line spreads over two columns at most).
    auto gridLines = [&]
    {
        // Redrawn on each call, so the count follows the settings made just before.
        e.updateContent (true);
        const auto& picture = e.getEnvelopeImage();
        const auto grid = theme->findZIRKColour (108);
        const auto bare = theme->findZIRKColour (61);
        auto contrast = [&bare] (juce::Colour c) { return std::abs (c.getRed() - bare.getRed()) + std::abs (c.getGreen() - bare.getGreen()) + std::abs (c.getBlue() - bare.getBlue()); };
        const float full = (float) contrast (grid);
        int opaque = 0, faint = 0;
        float strongest = 0.0f;
        // Runs one column past the image, where the contrast counts as 0. A line touching the
        // right edge is thereby closed and counted too.
        for (int x = 0; x <= picture.getWidth(); ++x)
        {
            const float k = x < picture.getWidth() ? (float) contrast (picture.getPixelAt (x, 2)) / full : 0.0f;
            if (k > 0.05f)
                strongest = juce::jmax (strongest, k);
            else if (strongest > 0.0f)
            {
                ++(strongest > 0.5f ? opaque : faint);
                strongest = 0.0f;
            }
        }
        return std::pair { opaque, faint };
    };
    // Tempo and division are set first because the step setters below work out times from them.
    rig.settings().tempoBpm.store (120.0);
    rig.setParameter ("m_uMSEGTimeBeats_MSEG1", 7.0f);
    rig.setParameter ("m_bMSEGSynch_MSEG1", 1.0f);
    ASSERT_TRUE (rig.data (0).getSynch());
    rig.data (0).setAttackSteps (4, rig.settings());
    rig.data (0).setDecaySteps (4, rig.settings());
    rig.data (0).setReleaseSteps (8, rig.settings());
    // A beat lasts 500 ms at 120 bpm, so a quarter of it is 125 ms, and 4 + 4 + 8 = 16 steps make
    // 2000 ms.
    ASSERT_NEAR (rig.data (0).calcTotalTime(), 2000.0, 0.5) << "16 quarter beats";
    const auto [opaque, faint] = gridLines();
    // Four beats have five borders, the start and the end included. The 16 steps give 17 lines,
    // and the other 12 are faint.
    EXPECT_EQ (opaque, 5);
    EXPECT_EQ (faint, 12);

    rig.setParameter ("m_bMSEGSynch_MSEG1", 0.0f);
    // The envelope keeps its times, but without sync no grid is drawn.
    const auto [opaqueOff, faintOff] = gridLines();
    EXPECT_EQ (opaqueOff + faintOff, 0);
}

//==============================================================================
// The pane: sync converts times and steps when the user switches it, not when the switch
// follows its parameter; the step knobs take the time knobs' place while synced.
TEST (MSEGEditorPane, SyncSwitchConvertsTimesAndStepsOnTheUsersClick)
{
    NEEDS_DISPLAY();
    struct Case
    {
        const char* label;
        double bpm;
        int division;
        float attackMs, attackSteps;
        bool syncBefore;
        bool usersClick;
        float expectMs, expectSteps;
    };
    // At 120 bpm division 10 is a step of 500 ms and division 7 one of 125 ms. 1250 / 500 = 2.5
    // goes to the even 2 and 1750 / 500 = 3.5 to the even 4. Going back, 3 * 500 gives 1500 ms.
    // Steps are worked out only where they are still 0.
    const Case cases[] = {
        { "120 bpm, division 1: 1250 ms -> 2 steps (tie to even)", 120.0, 10, 1250.0f, 0.0f, false, true, 1250.0f, 2.0f },
        { "back with 3 steps -> 1500 ms", 120.0, 10, 1250.0f, 3.0f, true, true, 1500.0f, 3.0f },
        { "a tempo below 3 counts as 120", 1.0, 10, 1750.0f, 0.0f, false, true, 1750.0f, 4.0f },
        { "division 1/4: 1000 ms -> 8 steps", 120.0, 7, 1000.0f, 0.0f, false, true, 1000.0f, 8.0f },
        { "steps already set stay", 120.0, 10, 1250.0f, 5.0f, false, true, 1250.0f, 5.0f },
        { "host switches sync on: nothing converted", 120.0, 10, 1250.0f, 0.0f, false, false, 1250.0f, 0.0f },
        { "host switches sync off: nothing converted", 120.0, 10, 1250.0f, 3.0f, true, false, 1250.0f, 3.0f },
    };
    MSEGRig rig;
    auto& pane = rig.pane (0);
    auto* synch = dynamic_cast<ZIRKParameterButton*> (tabtest::findControl (&pane, "m_bMSEGSynch_MSEG1"));
    ASSERT_NE (synch, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        rig.settings().tempoBpm.store (c.bpm);
        // The starting state goes through the parameter, which converts nothing, and comes before
        // the times and steps, so these keep the values of the case.
        rig.setParameter ("m_bMSEGSynch_MSEG1", c.syncBefore ? 1.0f : 0.0f);
        rig.setParameter ("m_uMSEGTimeBeats_MSEG1", (float) c.division);
        rig.setParameter ("m_fAttackTime_MSEG1", c.attackMs);
        rig.setParameter ("m_fAttackSteps_MSEG1", c.attackSteps);
        ASSERT_EQ (synch->getToggleState(), c.syncBefore);

        // Both branches flip the same switch. Only the click on the button is the user's doing and
        // converts; the parameter route stands for the host.
        if (c.usersClick)
            tabtest::click (*synch);
        else
            rig.setParameter ("m_bMSEGSynch_MSEG1", c.syncBefore ? 0.0f : 1.0f);
        pump (40);
        EXPECT_EQ (synch->getToggleState(), ! c.syncBefore);
        EXPECT_NEAR (rig.parameterValue ("m_fAttackTime_MSEG1"), c.expectMs, 0.1f);
        EXPECT_FLOAT_EQ (rig.parameterValue ("m_fAttackSteps_MSEG1"), c.expectSteps);

        // Which knobs show depends on the new state alone, whichever way it was reached.
        const bool synced = ! c.syncBefore;
        for (auto* id : { "m_fAttackTime_MSEG1", "m_fDecayTime_MSEG1", "m_fReleaseTime_MSEG1" })
            EXPECT_EQ (tabtest::findControl (&pane, id)->isVisible(), ! synced) << id;
        for (auto* id : { "m_fAttackSteps_MSEG1", "m_fDecaySteps_MSEG1", "m_fReleaseSteps_MSEG1" })
            EXPECT_EQ (tabtest::findControl (&pane, id)->isVisible(), synced) << id;
        // The sustain is a level and not a length of time, so it has no step knob to make room
        // for.
        EXPECT_TRUE (tabtest::findControl (&pane, "m_fSustainLevel_MSEG1")->isVisible());
    }
}

TEST (MSEGEditorPane, ControlsAreBoundToTheirOwnMSEG)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    // Pane 3 belongs to the ids ending in "_MSEG4". An MSEG other than the first is used, so a
    // control bound to a fixed first envelope would be caught.
    auto& pane = rig.pane (3);
    using tabtest::Kind;
    tabtest::expectBoundBothWays (rig, pane,
                                  { { "m_fAttackTime_MSEG4", Kind::knob }, { "m_fSustainLevel_MSEG4", Kind::knob },
                                    { "m_uMSEGTimeBeats_MSEG4", Kind::box },
                                    { "m_bMSEGPerVoice_MSEG4", Kind::toggle } });
    // The header strip over the editor, laid out by fractions of the pane.
    EXPECT_EQ (pane.getMSEGEditor().getBounds(), ZIRKPanelParts::fractionBounds (pane.getWidth(), pane.getHeight(), 0, 0.1847f, 1, 0.8153f));
    EXPECT_EQ (pane.getMSEGEditor().getComponentID(), "c_msegEditor");
}

TEST (MSEGEditorPane, TemplatesAndPolarityWriteTheEnvelope)
{
    NEEDS_DISPLAY();
    MSEGRig rig;
    auto& pane = rig.pane (1);
    auto& d = rig.data (1);
    auto& box = pane.getTemplateSelector();
    EXPECT_EQ (box.getText(), "ADSR");

    // The template already shown sends nothing: an edited envelope stays.
    d.moveControlPoint (2, 0.5, 0.3);
    // Id 1 is already selected, so the combo box reports no change and the template is not loaded
    // over the edited point.
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_NEAR (pointOf (d, 2).yVal, 0.3, 1e-9);

    struct Case
    {
        int id;
        const char* name;
        int points;
    };
    // No entry repeats the one before it, and the first differs from the ADSR shown at the start,
    // so every selection is a real change and loads its template.
    for (const auto& c : { Case { 5, "Sine", 5 }, Case { 6, "Stairs", 9 }, Case { 3, "AHDSR", 6 }, Case { 4, "Ramp", 4 },
                           Case { 2, "ADR", 4 }, Case { 1, "ADSR", 4 } })
    {
        SCOPED_TRACE (c.name);
        // Cleared first, so the flag checked below can only come from this selection.
        d.clearChanged();
        box.setSelectedId (c.id, juce::sendNotificationSync);
        EXPECT_EQ (d.getPatternName(), c.name);
        EXPECT_EQ (d.getNumControlPoints(), c.points);
        EXPECT_TRUE (d.isChanged());
        EXPECT_EQ (box.getText(), c.name);
    }

    // Bipolar first and then back to 0, so both directions are a change of the parameter.
    for (auto [value, mode] : { std::pair { 1.0f, 1 }, { 0.0f, 0 } })
    {
        rig.setParameter ("m_uMSEGPolarity_MSEG2", value);
        EXPECT_EQ (d.getEnvMode(), mode);
    }
}
