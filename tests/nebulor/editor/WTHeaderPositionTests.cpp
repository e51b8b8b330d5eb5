// The WT EDITOR header's position icons and record button clicked on the shown editor: what the
// engine plays afterwards, what the position strip in the view draws, and the strip's place,
// timer, zoom and scrolling inside the view.
#include "WTPositionsTestSupport.h"

#include <algorithm>
#include <functional>

#include "TabPanelTestSupport.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/wavetable/ZIRKPositionViewport.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/shell/ZIRKViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorView.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace wtpositions;

namespace
{
using Icon = std::unique_ptr<ZIRKDrawableButton> ZIRKWaveTableEditorViewHeader::*;

// Presses the real header buttons and reads the results from the table being played and from the
// pixels of the strip. Waiting is done by pumping the message loop, as the strip draws on its own
// timer and the header updates after a delay.
struct HeaderRig : EditorFixture
{
    // A zoom of 0 leaves the header's zoom parameter as it is (its change would be an undo step).
    explicit HeaderRig (int zoom = 4)
    {
        // Without a display the editor is not shown. Tests that read the strip's image skip
        // themselves in that case, and the others work on the table alone.
        if (hasDisplay())
            e.show();
        if (zoom > 0)
            setZoom (zoom);
    }

    ZIRKWaveTableEditorViewHeader& header() { return *wt.getEditorHeader(); }
    ZIRKWaveTableEditorView& view() { return *wt.getWaveTableEditorView(); }
    ZIRKPositionViewport& strip() { return *wt.getPositionViewport(); }
    ZIRKViewport& viewport() { return *view().viewportPositions; }

    void press (Icon icon) { tabtest::click (*(header().*icon)); }

    // The header's zoom as the user steps it: the editor hands the value on.
    void setZoom (int zoom) { header().m_iWTEditorZoom->setValue ((double) zoom, juce::sendNotificationSync); }

    juce::Colour theme (int id) { return ZIRKAudioProcessorEditor::themeColour (e.editor->getCurrentTheme(), id); }

    // The cells (plus cell included) that the strip's last render drew from its left edge on: a
    // cell's frame covers the image's top row, the background shows behind the last cell.
    int drawnCells()
    {
        const auto& image = strip().getStripImage();
        const float pitch = strip().getPitch();
        int cells = 0;
        // Samples the top row in the middle of each cell and stops at the first background pixel.
        // With a pitch of 50 it looks at x 25, 75, 125 and so on. Cells beyond the image's width
        // are not counted, so this suits tables that fit into the visible strip.
        for (float x = 0.5f * pitch; x < (float) image.getWidth(); x += pitch, ++cells)
            if (image.getPixelAt ((int) x, 0) == theme (62))
                break;
        return cells;
    }

    // Until the strip's own timer has drawn the table's positions and the plus cell.
    bool stripDraws (int positions)
    {
        // Waits about three seconds at most. The plus cell is counted as well, so a table of 3
        // positions is complete when 4 cells are drawn.
        for (int i = 0; i < 300 && drawnCells() != positions + 1; ++i)
            pump (10);
        return drawnCells() == positions + 1;
    }

    // Until the editor's 50 ms refresh has run.
    void settle()
    {
        // Gives up quietly after about three seconds; it does not fail the test if the refresh is
        // still pending.
        for (int i = 0; i < 300 && wt.isRefreshPending(); ++i)
            pump (10);
    }

    juce::Point<float> cellCentre (int cell)
    {
        // The strip draws from a whole cell at its visible left edge, even when the scroll
        // position is in the middle of one. Scrolled by 10.5 pitches, the first drawn cell is 10,
        // and its centre is at 0.5 + 10.5 = 11 pitches in the strip's coordinates, not at 10.5.
        const float first = (float) (int ((float) viewport().getViewPositionX() / strip().getPitch()));
        return { ((float) cell - first + 0.5f) * strip().getPitch() + (float) viewport().getViewPositionX(), 10.0f };
    }

    void clickCell (int cell)
    {
        const auto at = cellCentre (cell);
        // The release carries no modifiers, since the mouse button is already up by then.
        strip().mouseDown (event (strip(), at, at, left));
        strip().mouseUp (event (strip(), at, at, juce::ModifierKeys()));
    }
};

// The fill of the first shape in a button's picture.
juce::Colour fillOf (const juce::Drawable* image)
{
    // Goes through the picture depth first and returns the first fill that is not transparent. A
    // null image, or a child that is no Drawable and so casts to null, gives the transparent
    // default colour, and the search goes on with the next child.
    if (auto* shape = dynamic_cast<const juce::DrawableShape*> (image))
        return shape->getFill().colour;
    if (image != nullptr)
        for (auto* child : image->getChildren())
            if (auto colour = fillOf (dynamic_cast<const juce::Drawable*> (child)); ! colour.isTransparent())
                return colour;
    return {};
}
} // namespace

TEST (NebulorWTHeaderPositions, EachPositionIconChangesTheTableTheEnginePlaysAndTheStripShowsIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the strip renders only on screen";
    HeaderRig rig;
    ASSERT_NE (rig.wt.getPositionViewport(), nullptr);
    using H = ZIRKWaveTableEditorViewHeader;
    // One click with the table before and after it. Positions are numbered from 1 but selected by
    // index from 0, so block (1, 3) covers the numbers 2, 3 and 4. If prepare is set, it runs
    // instead of the plain install and must leave the selection named in before.
    struct Case
    {
        const char* what;
        int count;
        Selection before;
        Icon icon;
        std::vector<int> after; // position numbers, 0 for a silent position
        Selection selection;
        std::function<void()> prepare;
    };
    auto copyBlockThenClick = [&rig] (int b, int e, int cell)
    {
        return [&rig, b, e, cell]
        {
            // Copies from a block and then clicks a cell, which replaces the block by a single
            // current position. The table is played in between so that the engine is up to date
            // before the click.
            rig.install (8, block (b, e));
            rig.press (&H::c_iconCopy);
            rig.playing();
            rig.clickCell (cell);
        };
    };
    // The first case has to stay first: the rig is shared, so once a later case has copied
    // something, paste is no longer empty. Thinning out goes by the place in the table, not in the
    // block: from index 1 to 7 the numbers 2, 4, 6 and 8 go, and a single position is left alone.
    // Deleting everything and clearing both leave one silent position, as a table is not left
    // empty.
    const Case cases[] = {
        { "paste with nothing copied", 3, single (1), &H::c_iconPaste, numbers (1, 3), single (1), {} },
        { "select all", 5, single (2), &H::c_iconSelectAll, numbers (1, 5), block (0, 4, 2), {} },
        { "add behind a block", 5, block (1, 3), &H::c_iconAddPos, { 1, 2, 3, 4, 0, 5 }, single (4), {} },
        { "add behind the last", 5, single (4), &H::c_iconAddPos, numbers (1, 5) + std::vector<int> { 0 }, single (5), {} },
        { "copy", 5, block (1, 2), &H::c_iconCopy, numbers (1, 5), block (1, 2), {} },
        { "paste behind the current position", 8, single (5), &H::c_iconPaste,
          numbers (1, 6) + numbers (2, 4) + numbers (7, 8), single (5), copyBlockThenClick (1, 3, 5) },
        { "duplicate", 10, block (2, 4), &H::c_iconDuplicate, numbers (1, 5) + numbers (3, 10), block (2, 4), {} },
        { "thin out from 0", 8, block (0, 7), &H::c_iconThinOut, { 1, 3, 5, 7 }, block (0, 3), {} },
        { "thin out from 1", 10, block (1, 7), &H::c_iconThinOut, { 1, 3, 5, 7, 9, 10 }, block (1, 4), {} },
        { "thin out a single even position", 5, single (2), &H::c_iconThinOut, numbers (1, 5), single (2), {} },
        { "delete a block", 5, block (1, 3), &H::c_iconDelPos, { 1, 5 }, single (0), {} },
        { "delete everything", 5, block (0, 4), &H::c_iconDelPos, { 0 }, single (0), {} },
        { "clear", 5, block (1, 2), &H::c_iconClearWT, { 0 }, single (0), {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.prepare)
            c.prepare();
        else
            rig.install (c.count, c.before);
        auto before = rig.playing();
        // Waits for the old table to be drawn first. Otherwise the picture of the previous case
        // could be taken for the result of this click.
        ASSERT_TRUE (rig.stripDraws (before->getNumPositions()));
        rig.expectSelection (*before, c.before, "before");

        rig.press (c.icon);
        EXPECT_TRUE (rig.wt.isRefreshPending());
        auto t = rig.playing();
        EXPECT_EQ (order (*t), c.after);
        rig.expectSelection (*t, c.selection, c.what);
        EXPECT_TRUE (rig.stripDraws ((int) c.after.size())) << rig.drawnCells() << " cells";
        // The position label is written by the delayed refresh, so it is not read before that has
        // run.
        rig.settle();
        // A block is labelled by its two ends, a single selection by the current position used for
        // both.
        const int first = c.selection.multi ? c.selection.begin : c.selection.current;
        const int last = c.selection.multi ? c.selection.end : c.selection.current;
        EXPECT_EQ (rig.header().c_positionLabel->getText(),
                   ZIRKWaveTableEditorComponent::formatPositionLabel (first, last, (int) c.after.size()));
    }
    // The last copy holds the positions numbered 2 to 4.
    ASSERT_NE (rig.wt.getCopyPasteWavetable(), nullptr);
    // The store still holds what the paste case copied, block (1, 3) with the numbers 2 to 4. The
    // icons pressed after it, duplicate, thin out, delete and clear, must leave it alone.
    EXPECT_EQ (order (*rig.wt.getCopyPasteWavetable()), numbers (2, 4));
    EXPECT_TRUE (rig.wt.getCopyPasteWavetable()->getWaveTableName().isEmpty());
}

TEST (NebulorWTHeaderPositions, SelectAllAlsoSelectsTheWholeCycleAndClicksWithinASecondAreOneUndoStep)
{
    HeaderRig rig (0);
    using H = ZIRKWaveTableEditorViewHeader;
    rig.install (4, single (1));
    // Starts from a partial sample selection, so the full range expected after the click cannot be
    // there by chance.
    rig.wt.getEditorOscilloscope()->setSampleSelection (100, 200);
    rig.press (&H::c_iconSelectAll);
    EXPECT_EQ (rig.wt.getEditorSampleSelection(), juce::Range<int> (0, ZIRKOscilloscope::cycleLength - 1));

    rig.install (4, block (0, 1));
    rig.playing();
    // Two ticks of the bank's undo timer take the installed table as the one to return to.
    rig.bank.timerCallback();
    // Called directly rather than waited for, so the table to return to is settled before the
    // history is cleared and the clicks begin.
    rig.bank.timerCallback();
    auto& undo = rig.p.getUndoManager();
    undo.clearUndoHistory();
    // The three clicks in numbers: duplicating block (0, 1) gives 1 2 1 2 3 4, thinning out
    // removes the number at index 1 and leaves 1 1 2 3 4, and adding puts a silent position behind
    // the first, 1 0 1 2 3 4.
    rig.press (&H::c_iconDuplicate);
    // A block after each click lets the engine take the edit over, so the next click works on its
    // result.
    playBlock (rig.p);
    rig.press (&H::c_iconThinOut);
    playBlock (rig.p);
    rig.press (&H::c_iconAddPos);
    EXPECT_EQ (order (*rig.playing()), (std::vector<int> { 1, 0, 1, 2, 3, 4 }));
    // The undo step appears after a delay. Blocks go on being played meanwhile, for about three
    // seconds at most.
    for (int i = 0; i < 300 && ! undo.canUndo(); ++i)
    {
        pump (10);
        playBlock (rig.p);
    }
    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_EQ (order (*rig.playing()), numbers (1, 4)) << "one step back is the table before the three clicks";
}

TEST (NebulorWTHeaderPositions, TheRecordButtonRecordsTakenOverEditsAndThePositionIconsEndRecording)
{
    HeaderRig rig;
    using H = ZIRKWaveTableEditorViewHeader;
    auto& button = *rig.header().c_iconRecordWT;
    for (int i = 0; i < 100 && ! button.hasImage(); ++i)
        pump (10);
    ASSERT_TRUE (button.hasImage());
    // Reads the picture the button shows at the time of the call: white when idle, red while
    // recording.
    auto icon = [&button] { return fillOf (button.getNormalImage()); };
    EXPECT_EQ (icon(), juce::Colour (0xffffffff));

    rig.install (1, single (0));
    rig.press (&H::c_iconRecordWT);
    ASSERT_TRUE (rig.wt.isWTRecording());
    EXPECT_TRUE (rig.bank.isRecording());
    EXPECT_EQ (rig.bank.getRecordedPosition(), 0);
    EXPECT_EQ (icon(), juce::Colour (0xffff0000));
    for (int edit = 1; edit <= 3; ++edit)
    {
        rig.wt.changeEditedWavetable ([edit] (CZIRKWaveTable& t)
        {
            auto c = t.getNaiveTable (0);
            // Marks the cycle by its first sample, which order() reads back in thousandths: 0.01
            // becomes 10, 0.02 becomes 20 and 0.03 becomes 30.
            c[0] = (float) (10 * edit) / 1000.0f;
            t.setNaiveTable (0, c, true, 0);
        });
        // Each edit that the engine takes over adds one position to record the next edit in, so
        // the table has 2, 3 and then 4.
        EXPECT_EQ (rig.playing()->getNumPositions(), edit + 1);
    }
    rig.press (&H::c_iconRecordWT);
    EXPECT_FALSE (rig.wt.isWTRecording());
    EXPECT_FALSE (rig.bank.isRecording());
    EXPECT_EQ (icon(), juce::Colour (0xffffffff));
    // Ending the recording drops that extra last position, so 4 become the 3 that were really
    // edited.
    EXPECT_EQ (order (*rig.playing()), (std::vector<int> { 10, 20, 30 }));
    if (hasDisplay())
        EXPECT_TRUE (rig.stripDraws (3));

    // Every icon that changes the table's structure ends recording first; selecting does not.
    struct Case
    {
        Icon icon;
        bool stillRecording;
    };
    for (const auto& c : { Case { &H::c_iconAddPos, false }, Case { &H::c_iconCopy, false }, Case { &H::c_iconPaste, false },
                           Case { &H::c_iconDuplicate, false }, Case { &H::c_iconThinOut, false },
                           Case { &H::c_iconDelPos, false }, Case { &H::c_iconClearWT, false },
                           Case { &H::c_iconSelectAll, true } })
    {
        SCOPED_TRACE ((rig.header().*c.icon)->getName());
        rig.install (3, single (1));
        rig.press (&H::c_iconRecordWT);
        ASSERT_TRUE (rig.wt.isWTRecording());
        rig.press (c.icon);
        EXPECT_EQ (rig.wt.isWTRecording(), c.stillRecording);
        EXPECT_EQ (rig.bank.isRecording(), c.stillRecording);
        // Select all leaves the recording on, so it has to be ended here. The record button is a
        // toggle, and a recording left running would be switched off by the next press instead of
        // started.
        rig.wt.stopWTRecording();
        EXPECT_EQ (icon(), juce::Colour (0xffffffff));
    }
}

TEST (NebulorWTHeaderPositions, TheStripSitsInThePositionViewportAndFollowsTheZoomTheTabAndTheScrolling)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the strip renders only on screen";
    HeaderRig rig;
    ASSERT_NE (rig.wt.getPositionViewport(), nullptr);
    auto& strip = rig.strip();
    auto& viewport = rig.viewport();
    EXPECT_EQ (viewport.getViewedComponent(), &strip);
    EXPECT_TRUE (strip.isShowing());
    EXPECT_TRUE (strip.isTimerRunning());

    // The header's zoom sets the cell width; the strip covers all its cells.
    const float h = (float) viewport.getMaximumVisibleHeight();
    // The cell width is the zoom times a sixth of the height without 2 pixels. At a visible height
    // of 62 that would be 10, 60 and 160. The strip's width counts all numCells cells, however
    // many positions the table has.
    for (int zoom : { 1, 6, 16 })
    {
        rig.setZoom (zoom);
        EXPECT_EQ (strip.getZoom(), zoom);
        EXPECT_FLOAT_EQ (strip.getCellWidth(), (h - 2.0f) / 6.0f * (float) zoom);
        EXPECT_EQ (strip.getWidth(), (int) (strip.getPitch() * (float) ZIRKPositionViewport::numCells));
        EXPECT_EQ (strip.getHeight(), (int) h);
    }

    // Another tab stops the strip's timer, the WT EDITOR tab starts it again.
    rig.e.editor->getMainComponent()->getTabbedComponent()->setCurrentTabIndex (1);
    // The message loop needs a moment to pass the tab change on before the timer is checked.
    pump (20);
    EXPECT_FALSE (strip.isTimerRunning());
    rig.e.editor->getMainComponent()->getTabbedComponent()->setCurrentTabIndex (0);
    pump (20);
    EXPECT_TRUE (strip.isTimerRunning());

    // Scrolling renders the cells now in view, and a click hits the cell drawn under it.
    rig.install (40, single (0));
    rig.playing();
    // The theme colours 88 and 90 frame the current and a plain cell. Waiting for 88 at the left
    // edge shows that cell 0 has been drawn as current, so its disappearance below really comes
    // from scrolling.
    for (int i = 0; i < 300 && strip.getStripImage().getPixelAt (2, 0) != rig.theme (88); ++i)
        pump (10);
    EXPECT_EQ (strip.getStripImage().getPixelAt (2, 0), rig.theme (88)) << "the current position's frame";
    // Stops in the middle of cell 10 on purpose: the strip then draws cell 10 flush with the left
    // edge, and a hit test that just divided the mouse position by the pitch would find cell 11.
    viewport.setViewPosition ((int) (10.5f * strip.getPitch()), 0);
    for (int i = 0; i < 300 && strip.getStripImage().getPixelAt (2, 0) == rig.theme (88); ++i)
        pump (10);
    EXPECT_EQ (strip.getStripImage().getPixelAt (2, 0), rig.theme (90)) << "cell 11 is neither current nor selected";
    rig.clickCell (10);
    rig.expectSelection (*rig.playing(), single (10), "clicked after scrolling");

    // Resetting the selection (as a loaded table does) scrolls the strip back to its start.
    rig.wt.resetSelection();
    // Checked without pumping or playing, so the reset has to take effect within the call.
    EXPECT_EQ (viewport.getViewPositionX(), 0);
    rig.expectSelection (*rig.bank.getWavetable(), single (0), "reset");
}

TEST (NebulorWTHeaderPositions, ALoadAResampleAndAnImportSetTheStripZoomFromTheHeader)
{
    HeaderRig rig;
    // The zoom of 5 goes through the header, which keeps it. It is the value that each action
    // below must hand to the strip again.
    rig.setZoom (5);
    ASSERT_NE (rig.wt.getPositionViewport(), nullptr);
    auto& strip = rig.strip();

    juce::AudioBuffer<float> audio (1, 4096);
    // Eight periods of 512 samples, so the resample case has real audio to cut into positions.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * i / 512.0));
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    rig.p.getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (
        new ZIRKSamplerSound ("tone.wav", audio, audio.getNumSamples(), 44100, notes, 60));

    struct Case
    {
        const char* what;
        std::function<void()> action;
    };
    const Case cases[] = {
        { "load", [&rig]
          {
              // The table is handed over before the loading is started, and the pump gives the
              // load time to finish.
              auto table = std::make_shared<CZIRKWaveTable> (rig.p.getEngine().getSettings());
              table->addPositions (3);
              rig.wt.setLoadedWavetable (table);
              rig.wt.startLoadCollection();
              pump (400);
          } },
        { "resample", [&rig] { rig.wt.resampleSelectionToPositions (0, nullptr); } },
        { "import of nothing loadable", [&rig] { rig.wt.importFilesAsCycles ({ "/nonexistent/cycle.wav" }, 0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Changes the strip alone and leaves the header at 5. With the two out of step, a return
        // to 5 proves that the action applied the header's value, even for the import that finds
        // no file.
        strip.setZoom (2);
        c.action();
        EXPECT_EQ (strip.getZoom(), 5);
    }
}

TEST (NebulorWTHeaderPositions, TheKeysTheStripMenuNamesRunThePositionCommands)
{
    HeaderRig rig;
    auto& main = *rig.e.editor->getMainComponent();
    // Hands the key straight to the main component, so the test does not depend on keyboard focus.
    auto press = [&main] (int code, int mods = 0) { main.keyPressed (juce::KeyPress (code, juce::ModifierKeys (mods), 0), nullptr); };
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        const char* what;
        int code, mods, count;
        Selection before;
        std::vector<int> after; // empty: only the number of positions is checked
        int countAfter;
        Selection selection;
    };
    // The order of the cases counts, as they share what was copied. Ctrl+C takes the numbers 2 and
    // 3, which Ctrl+V puts in place of the current position 5. Ctrl+X then takes 3 and 4, which
    // Ctrl+Insert adds behind the current position without replacing it. Ctrl+S turns the 3
    // selected positions into 5, so the table grows from 5 to 7.
    const Case cases[] = {
        { "ctrl+a", 'A', ctrl, 5, single (2), numbers (1, 5), 5, block (0, 4, 2) },
        { "ctrl+c", 'C', ctrl, 6, block (1, 2), numbers (1, 6), 6, block (1, 2) },
        { "ctrl+v", 'V', ctrl, 6, single (4), { 1, 2, 3, 4, 2, 3, 6 }, 7, single (4) },
        { "ctrl+x", 'X', ctrl, 5, block (2, 3), { 1, 2, 5 }, 3, single (1) },
        { "ctrl+insert", juce::KeyPress::insertKey, ctrl, 5, single (1), { 1, 2, 3, 4, 3, 4, 5 }, 7, single (1) },
        { "ctrl+r", 'R', ctrl, 5, block (0, 3), { 4, 3, 2, 1, 5 }, 5, block (0, 3) },
        { "ctrl+s", 'S', ctrl, 5, block (0, 2), {}, 7, block (0, 4) },
        { "ctrl+t", 'T', ctrl, 8, block (0, 7), { 1, 3, 5, 7 }, 4, block (0, 3) },
        { "ctrl+d", 'D', ctrl, 10, block (2, 4), numbers (1, 5) + numbers (3, 10), 13, block (2, 4) },
        { "insert", juce::KeyPress::insertKey, 0, 5, single (1), { 1, 2, 0, 3, 4, 5 }, 6, single (2) },
        { "delete", juce::KeyPress::deleteKey, 0, 5, block (1, 3), { 1, 5 }, 2, single (0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.install (c.count, c.before);
        rig.playing();
        press (c.code, c.mods);
        auto t = rig.playing();
        // Ctrl+S creates positions that have no number of their own, so for it the count and the
        // selection are checked and the order is not.
        if (! c.after.empty())
            EXPECT_EQ (order (*t), c.after);
        EXPECT_EQ (t->getNumPositions(), c.countAfter);
        rig.expectSelection (*t, c.selection, c.what);
    }

    // Ctrl+N normalises the selected positions by their common peak on a worker thread.
    rig.install (3, block (0, 1));
    rig.playing();
    press ('N', ctrl);
    // Waits for both counters, as a job may still be running in one of them when the other is
    // already 0. The limit is about four seconds.
    for (int i = 0; i < 2000 && (rig.wt.getPendingEditJobs() > 0 || ZIRKWavetableJobs::running() > 0); ++i)
        juce::Thread::sleep (2);
    auto peak = [] (CZIRKWaveTable& t, int p)
    {
        const auto& c = t.getNaiveTable (p);
        // Compares by absolute value, so a cycle whose largest swing is negative gives its true
        // peak.
        return std::abs (*std::max_element (c.begin(), c.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    };
    auto normalised = rig.playing();
    // The third position is not selected and keeps its peak of 0.5, which shows that the scaling
    // did not spread beyond the block.
    EXPECT_NEAR (peak (*normalised, 0), 1.0f, 0.01f);
    EXPECT_NEAR (peak (*normalised, 2), 0.5f, 0.01f) << "an unselected position keeps its level";

    // Shift+D steps the draw mode round its three values.
    auto& mode = rig.p.wtEditorMode (ZIRKAudioProcessor::WTEditorMode::draw);
    // mode is a reference and changes with each key press, so the starting value is copied first.
    // From 1 the steps go to 2, 0 and back to 1.
    const int first = mode;
    for (int step = 1; step <= 3; ++step)
    {
        press ('D', shift);
        EXPECT_EQ (mode, (first + step) % 3);
    }

    // On another tab the keys leave the table alone.
    rig.install (5, block (1, 3));
    rig.playing();
    // Both keys would change the table on the first tab: Delete would leave 1 and 5, and Ctrl+D
    // would add copies of the block.
    main.getTabbedComponent()->setCurrentTabIndex (1);
    press (juce::KeyPress::deleteKey);
    press ('D', ctrl);
    EXPECT_EQ (order (*rig.playing()), numbers (1, 5));
}
