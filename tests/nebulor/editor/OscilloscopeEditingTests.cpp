// The wavetable editor's oscilloscope under the mouse: selecting samples of the edited cycle,
// the wheel's moves of the selection, the line geometry a drag computes, and the context
// menu's table commands, which reach the banks only through their editable copies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "ControlTestSupport.h"
#include "DragEventSupport.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "support/AllocationCounter.h"

using namespace controltest;
using namespace dragtest;

namespace
{
// The size of the scope in pixels. The pixel positions, sample numbers and levels expected in the
// tests are all derived from it.
constexpr int width = 600, height = 300;
constexpr double twoPi = 6.283185307179586;

// The state of the mouse when the right button goes down while the left one is still held, as
// needed to bend a line.
const juce::ModifierKeys bothButtons (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);

// Drives a scope of its own that is wired to the real processor, editor and wavetable editor of an
// open editor. A test installs a table, sets the modes and sends mouse events or menu results. It
// then looks at the pending copy of the bank, or renders blocks and looks at the table being
// played.
struct NebulorOscilloscopeEditing : ::testing::Test
{
    NebulorOscilloscopeEditing() : hub (*e.editor->getMainComponent()->getWaveTableEditor())
    {
        // The rate and block size match what the tests render: 256 samples at 48 kHz.
        e.processor->setRateAndBufferSizeDetails (48000.0, 256);
        e.processor->prepareToPlay (48000.0, 256);
        // The scope under test sits below a parent with this id and knows the hub; the scopes that
        // later tests use as panel scopes have neither.
        view.setComponentID ("WTEditorView");
        view.setSize (width, height);
        view.addAndMakeVisible (scope);
        scope.setBounds (0, 0, width, height);
        scope.setProcessor (e.processor.get());
        scope.setEditor (e.editor);
        scope.setWaveTableEditor (&hub);
    }

    // Banks 0 to 3 are the oscillators A to D.
    CZIRKOscillatorBank& bank (int b) { return e.processor->getEngine().getPoly().getOscillatorBank (b); }

    // A table the bank plays at once, then edited from bank `b`.
    void install (int b, int positions, std::function<float (int, int)> value)
    {
        // The table is filled completely before the bank gets it, so the bank never plays a
        // half-built one.
        auto table = std::make_shared<CZIRKWaveTable> (e.processor->getEngine().getSettings());
        for (int p = 0; p < positions; ++p)
        {
            table->addPosition();
            std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength);
            // value receives the position first and the sample second, so a test can give each
            // position a recognisable shape.
            for (int k = 0; k < CZIRKWaveTable::cycleLength; ++k)
                cycle[(size_t) k] = value (p, k);
            table->setNaiveTable (p, cycle, true, 0);
        }
        bank (b).replaceWavetable (table);
        // The bank installed last becomes the edited one. Tests that need several banks therefore
        // install the edited one at the end or select it again.
        hub.selectOscBank (b);
    }

    // Also in the settings file, which the processor reads again when its preset scan is taken
    // over, and in the editor's mode lists, as the editor's own mode changes do: a list still
    // showing the mode an earlier test stored would hand that back to the processor.
    void setMode (ZIRKAudioProcessor::WTEditorMode mode, int value)
    {
        e.processor->wtEditorMode (mode) = value;
        e.processor->writeSettingsToFile();
        hub.getEditorHeader()->updateModeComboBoxes();
    }

    // A whole gesture with a single drag event. Every event also carries the press position, and
    // the default heights lie in the middle, so selecting needs only the two x values.
    void drag (float fromX, float toX, juce::ModifierKeys mods, float fromY = 150.0f, float toY = 150.0f)
    {
        const juce::Point<float> down (fromX, fromY), now (toX, toY);
        scope.mouseDown (mouseAt (scope, down, down, mods));
        scope.mouseDrag (mouseAt (scope, down, now, mods));
        scope.mouseUp (mouseAt (scope, down, now, mods));
    }

    void wheel (bool up, bool shift)
    {
        juce::MouseWheelDetails w {};
        w.deltaY = up ? 0.25f : -0.25f;
        // Turned over the middle of the scope; the tests choose the selection themselves and do
        // not vary this place.
        const juce::Point<float> at (300.0f, 150.0f);
        scope.mouseWheelMove (mouseAt (scope, at, at, shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier)
                                                             : juce::ModifierKeys()),
                              w);
    }

    // Blocks on a thread of their own, as a host's audio thread: what they allocated.
    size_t renderBlocks (int blocks)
    {
        size_t allocations = 0;
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            // Created inside the thread and after the buffer, so the memory that the buffer takes
            // for itself is not counted against processBlock.
            testsupport::ScopedAllocationCounter counter;
            for (int i = 0; i < blocks; ++i)
            {
                buffer.clear();
                e.processor->processBlock (buffer, midi);
            }
            allocations = counter.allocations();
        });
        // The join comes before the result is read, which is why a plain size_t is enough here.
        audio.join();
        return allocations;
    }

    // Returns a copy of the cycle. The local table keeps its object alive while the samples are
    // copied, even if the bank moves on to another one.
    std::vector<float> playing (int b, int position)
    {
        auto table = bank (b).getWavetable();
        return table->getNaiveTable (position);
    }

    // The order of these members matters: hub refers into e and is bound from it. On destruction
    // the scope goes first, then its parent, and the editor they use last.
    OpenEditor e;
    ZIRKWaveTableEditorComponent& hub;
    juce::Component view;
    ZIRKOscilloscope scope;
};

// Maps a pixel to a sample over the range 0..2047 and drops the fraction: x 60 gives 204.7 and
// thus 204, x 360 gives 1228 and x 400 gives 1364.
int sampleOfPixel (double x)
{
    return (int) std::trunc (x / width * 2047.0);
}

// Rises from 0 to 1 so that every value names its own sample: a value v came from sample 2047 * v.
// This shows where a trimmed or cut cycle took its samples from.
float ramp (int, int k)
{
    return (float) k / 2047.0f;
}

// Two periods, half a sample off zero, so no sample is exactly 0.
float twoPeriods (int, int k)
{
    return (float) std::sin (twoPi * 2.0 * (k + 0.5) / 2048.0);
}
} // namespace

TEST_F (NebulorOscilloscopeEditing, DraggingSelectsSamplesAndAGridSnapsTheEndsToItsCells)
{
    install (0, 1, ramp);
    // Draw mode 0 is select mode, 1 draws lines and 2 draws freehand.
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 0);
    struct Case
    {
        const char* label;
        int grid;
        float from, to;
        int start, end;
    };
    const Case cases[] = {
        { "left to right", 0, 60.0f, 360.0f, sampleOfPixel (60), sampleOfPixel (360) },
        { "right to left", 0, 360.0f, 60.0f, sampleOfPixel (60), sampleOfPixel (360) },
        { "past the right edge", 0, 300.0f, 900.0f, sampleOfPixel (300), 2047 },
        { "past the left edge", 0, 300.0f, -90.0f, 0, sampleOfPixel (300) },
        // 512-sample cells: 204 rounds down to 0, 1228 to 1024.
        { "4 x 4 grid", 1, 60.0f, 360.0f, 0, 1024 },
        // 64-sample cells: 204 -> 192, 1228 -> 1216.
        { "32 x 32 grid", 4, 60.0f, 360.0f, 192, 1216 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Grid mode 0 is off and each further step doubles the cells: mode 1 has 4 cells of 512
        // samples, mode 4 has 32 cells of 64 samples.
        setMode (ZIRKAudioProcessor::WTEditorMode::grid, c.grid);
        drag (c.from, c.to, leftPress);
        EXPECT_EQ (scope.getSampleSelectionStart(), c.start);
        EXPECT_EQ (scope.getSampleSelectionEnd(), c.end);
    }

    // Shift moves the edge on the side of the drag: right of the middle only the end.
    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 0);
    drag (60.0f, 360.0f, leftPress);
    drag (500.0f, 540.0f, shiftLeft);
    EXPECT_EQ (scope.getSampleSelectionStart(), sampleOfPixel (60));
    EXPECT_EQ (scope.getSampleSelectionEnd(), sampleOfPixel (540));
    // The selection is 204..1842 now, with its middle near sample 1023. The press at x 100 is
    // sample 341, left of it, so this time only the start moves.
    drag (100.0f, 30.0f, shiftLeft);
    EXPECT_EQ (scope.getSampleSelectionStart(), sampleOfPixel (30));
    EXPECT_EQ (scope.getSampleSelectionEnd(), sampleOfPixel (540));

    // A double click selects the whole cycle again.
    scope.mouseDoubleClick (mouseAt (scope, { 10.0f, 10.0f }, { 10.0f, 10.0f }, leftPress, 2));
    EXPECT_EQ (scope.getSampleSelectionStart(), 0);
    EXPECT_EQ (scope.getSampleSelectionEnd(), 2047);
    // The selection in pixels has to follow: samples 0..2047 cover the full width.
    EXPECT_EQ (scope.getPixelSelection(), juce::Range<int> (0, width));

    // Selecting never touches the table.
    EXPECT_EQ (bank (0).getChangedWavetable(), nullptr);
}

TEST_F (NebulorOscilloscopeEditing, TheWheelMovesTheSelectionToZeroCrossingsOrByGridCells)
{
    install (0, 1, twoPeriods); // sign changes between 511|512, 1023|1024 and 1535|1536
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 0);
    struct Case
    {
        const char* label;
        int grid;
        bool shift, up;
        int start, end, expectedStart, expectedEnd;
    };
    // Without a grid the wheel picks the outer sample of a crossing when it widens and the inner
    // one when it narrows. At the crossing 511|512 the start therefore becomes 511 going out from
    // 600, but 512 coming in from 300.
    const Case cases[] = {
        { "out to the neighbouring crossings", 0, false, true, 600, 1400, 511, 1536 },
        { "in to the next crossings", 0, false, false, 300, 1800, 512, 1535 },
        { "out from the cycle's ends stays", 0, false, true, 0, 2047, 0, 2047 },
        { "shift moves by one sample", 0, true, true, 300, 1000, 301, 1001 },
        { "shift at the end stops at the last sample", 0, true, true, 1000, 2047, 1001, 2047 },
        // 256-sample cells: 300..1000 snaps to 256..1024 first.
        { "grid widens by a cell each side", 2, false, true, 300, 1000, 0, 1280 },
        { "grid narrows by a cell each side", 2, false, false, 300, 1000, 512, 768 },
        { "grid and shift move by a cell", 2, true, false, 300, 1000, 0, 768 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        setMode (ZIRKAudioProcessor::WTEditorMode::grid, c.grid);
        // Sets the ends exactly as given, without snapping them to the grid, so the wheel has to
        // deal with ends that lie inside a cell.
        scope.setSampleSelection (c.start, c.end);
        // On the 256-sample grid, 300..1000 becomes 256..1024. Widening then gives 0..1280,
        // narrowing gives 512..768, and moving down with shift gives 0..768.
        wheel (c.up, c.shift);
        EXPECT_EQ (scope.getSampleSelectionStart(), c.expectedStart);
        EXPECT_EQ (scope.getSampleSelectionEnd(), c.expectedEnd);
    }

    // Only select mode listens to the wheel.
    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 0);
    // In freehand mode the same selection that the first case moved to 511..1536 has to stay where
    // it is.
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 2);
    scope.setSampleSelection (600, 1400);
    wheel (true, false);
    EXPECT_EQ (scope.getSampleSelectionStart(), 600);
    EXPECT_EQ (scope.getSampleSelectionEnd(), 1400);
}

TEST_F (NebulorOscilloscopeEditing, ALineDragGivesTheSameLineBothWaysAndAGridDrawsAtLeastOneCell)
{
    install (0, 1, [] (int, int) { return 0.3f; });
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 1);
    // The curve leaves 2 percent free at the top and bottom. Level +1 is at y 6, level 0 at y 150
    // and level -1 at y 294, which is 144 pixels for each unit of level.
    const float top = 0.02f * height, bottom = 0.98f * height; // levels +1 and -1

    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 0);
    drag (60.0f, 360.0f, leftPress, top, bottom);
    const auto forward = scope.getLineStroke();
    // The same two points in the opposite order. The stroke is described from left to right, so
    // indices and levels have to be swapped back to match the first drag.
    drag (360.0f, 60.0f, leftPress, bottom, top);
    const auto backward = scope.getLineStroke();
    EXPECT_EQ (forward.leftIndex, sampleOfPixel (60));
    EXPECT_EQ (forward.rightIndex, sampleOfPixel (360));
    EXPECT_NEAR (forward.leftLevel, 1.0f, 1.0e-4f);
    EXPECT_NEAR (forward.rightLevel, -1.0f, 1.0e-4f);
    EXPECT_EQ (backward.leftIndex, forward.leftIndex);
    EXPECT_EQ (backward.rightIndex, forward.rightIndex);
    EXPECT_FLOAT_EQ (backward.leftLevel, forward.leftLevel);
    EXPECT_FLOAT_EQ (backward.rightLevel, forward.rightLevel);
    // Without the right button the line stays straight, which is a curvature of exactly 0.
    EXPECT_EQ (forward.curvature, 0.0f);

    // 4 x 4: a short drag at x 40..50 (samples 136..170) lands on boundary 0 at both ends and
    // reaches one cell to the right, from the mouse's level to the cycle's own level there.
    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 1);
    drag (40.0f, 50.0f, leftPress, 150.0f, top);
    auto cell = scope.getLineStroke();
    // Both ends snap to boundary 0, which would leave a line without length, so the drag is
    // widened to the cell 0..512 in its own direction.
    EXPECT_EQ (cell.leftIndex, 0);
    EXPECT_EQ (cell.rightIndex, 512);
    EXPECT_NEAR (cell.leftLevel, 1.0f, 1.0e-4f);
    EXPECT_NEAR (cell.rightLevel, 0.5f, 1.0e-4f) << "0.3 snaps to the nearest of the five grid levels";

    // Leftward inside the cell of 1024: one cell to the left.
    drag (310.0f, 305.0f, leftPress, 150.0f, top);
    // The press at sample 1057 and the end at 1040 both snap to 1024. As the mouse moved left, the
    // line runs from 512 to 1024 and the mouse's level is now on its right end.
    cell = scope.getLineStroke();
    EXPECT_EQ (cell.leftIndex, 512);
    EXPECT_EQ (cell.rightIndex, 1024);
    EXPECT_NEAR (cell.leftLevel, 0.5f, 1.0e-4f);
    EXPECT_NEAR (cell.rightLevel, 1.0f, 1.0e-4f);
}

TEST_F (NebulorOscilloscopeEditing, HoldingTheRightButtonBendsTheLastLineUpToTheLargestCurvature)
{
    install (0, 1, [] (int, int) { return 0.0f; });
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 1);
    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 0);
    struct Case
    {
        const char* label;
        float fromY, toY; // the line's press and end heights
        float bendTo;     // where the right-button drag goes from its anchor at y 150
        float curvature;
    };
    // Curvature grows by 100 for a quarter of the height, 75 pixels, so 15 pixels give 20. Its
    // sign depends on the line as well: dragging up is positive on a falling line and negative on
    // a rising one.
    const Case cases[] = {
        { "falling line, bent up a quarter", 50.0f, 250.0f, 150.0f - height / 4.0f, 100.0f },
        { "rising line, bent up a quarter", 250.0f, 50.0f, 150.0f - height / 4.0f, -100.0f },
        { "falling line, bent down a little", 50.0f, 250.0f, 150.0f + 15.0f, -20.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const juce::Point<float> down (60.0f, c.fromY), end (360.0f, c.toY);
        // The left button stays down through the whole gesture. It first draws the line, and only
        // then does the right button join in to bend it.
        scope.mouseDown (mouseAt (scope, down, down, leftPress));
        scope.mouseDrag (mouseAt (scope, down, end, leftPress));
        const auto straight = scope.getLineStroke();
        // The first event with both buttons sets the anchor at y 150 from which the bend is
        // measured; the next one moves away from it.
        scope.mouseDrag (mouseAt (scope, down, { 360.0f, 150.0f }, bothButtons));
        scope.mouseDrag (mouseAt (scope, down, { 360.0f, c.bendTo }, bothButtons));
        // Read before the button is released, while the gesture is still in progress.
        const auto bent = scope.getLineStroke();
        scope.mouseUp (mouseAt (scope, down, end, juce::ModifierKeys()));
        EXPECT_NEAR (bent.curvature, c.curvature, 1.0e-3f);
        // Bending may change only the curvature. The ends are compared exactly, although the mouse
        // has moved far from the line's end in the meantime.
        EXPECT_EQ (bent.leftIndex, straight.leftIndex);
        EXPECT_EQ (bent.rightIndex, straight.rightIndex);
        EXPECT_EQ (bent.leftLevel, straight.leftLevel);
        EXPECT_EQ (bent.rightLevel, straight.rightLevel);
    }
}

TEST_F (NebulorOscilloscopeEditing, AFreehandGestureKeepsItsPressPointOnceAndAddsEveryDragPoint)
{
    install (0, 1, ramp);
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 2);
    const juce::Point<float> down (150.0f, 0.02f * height);
    scope.mouseDown (mouseAt (scope, down, down, leftPress));
    for (float x : { 200.0f, 260.0f, 900.0f })
        scope.mouseDrag (mouseAt (scope, down, { x, 0.5f * height }, leftPress));
    const auto& points = scope.getFreehandPoints();
    // The press point and three drag points. The press is stored together with the first drag, so
    // it appears once.
    ASSERT_EQ (points.size(), 4u);
    // Freehand points keep their fraction: 150 / 600 * 2047 is 511.75 and is not cut to a whole
    // sample.
    EXPECT_FLOAT_EQ (points[0].x, 150.0f / width * 2047.0f);
    EXPECT_NEAR (points[0].y, 1.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (points[2].x, 260.0f / width * 2047.0f);
    EXPECT_NEAR (points[2].y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ (points[3].x, 2047.0f) << "held inside the cycle";

    // A new press starts a new stroke.
    scope.mouseDown (mouseAt (scope, down, down, leftPress));
    // The press alone stores nothing yet; it only clears the points of the last stroke.
    EXPECT_TRUE (scope.getFreehandPoints().empty());
}

TEST_F (NebulorOscilloscopeEditing, TheMenuShowsTheModesTheTableCommandsAndTheMSEGs)
{
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 1);
    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 3);
    // The menu is only built and read here, never shown, so no modal window is involved.
    auto menu = scope.createEditMenu();
    std::map<int, std::pair<juce::String, bool>> items;
    juce::StringArray headers, subMenus;
    // The iterator also goes into the sub menus, so their items are collected along with those of
    // the top level.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        // The order of these branches matters: headers and sub menu entries are sorted out first,
        // and whatever is left without an id, such as a separator, is skipped.
        if (item.isSectionHeader)
            headers.add (item.text);
        else if (item.subMenu != nullptr)
            subMenus.add (item.text);
        else if (item.itemID != 0)
            items[item.itemID] = { item.text, item.isTicked };
    }
    EXPECT_EQ (headers, juce::StringArray ({ "Edit mode", "Grid", "Copy & Paste", "Trim & Cut", "Use MSEG" }));
    EXPECT_EQ (subMenus, juce::StringArray ({ "Edit mode (Line / arc draw mode)", "Grid (16 x 16)", "Copy wavetable",
                                              "Copy all OSC settings", "Append current single cycle position to OSC A",
                                              "Use MSEG as single cycle waveform" }));
    // The ids come in runs, of which the ends are checked: draw mode m has id m + 1, grid mode g
    // has id g + 7, and the copy commands have one id for each bank from A to D.
    const std::pair<int, const char*> expected[] = {
        { 1, "Select mode" },           { 2, "Line / arc draw mode" },
        { 3, "Freehand draw mode" },    { 7, "None" },
        { 10, "16 x 16" },              { 13, "128 x 128" },
        { 14, "Copy wavetable to OSC A" }, { 17, "Copy wavetable to OSC D" },
        { 51, "Copy all OSC settings to OSC A" }, { 54, "Copy all OSC settings to OSC D" },
        { 20, "Append current single cycle position to OSC A" }, { 23, "Append current single cycle position to OSC D" },
        { 35, "Cut out selection" },    { 36, "Trim to Selection" },
        { 40, "Use MSEG1 as single cycle waveform" }, { 44, "Use MSEG5 as single cycle waveform" },
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ (items[id].first, text) << id;
    // Three draw modes, seven grids, three commands for four banks each, trim and cut, and five
    // MSEGs: 29 items. A surplus item would show up here even if all expected texts are right.
    EXPECT_EQ (items.size(), 3u + 7u + 12u + 2u + 5u);
    // Draw mode 1 is id 2 and grid mode 3 is id 10. No other item may carry a tick.
    for (const auto& [id, item] : items)
        EXPECT_EQ (item.second, id == 2 || id == 10) << id << " ticked";

    // Its mode items set the processor's modes.
    scope.handleMenuResult (3, nullptr);
    // Id 13 is the last grid, mode 6 with 128 cells. The mode items need no table, hence the null
    // pointer.
    scope.handleMenuResult (13, nullptr);
    EXPECT_EQ (e.processor->getWTEditorDrawMode(), 2);
    EXPECT_EQ (e.processor->getWTEditorGridMode(), 6);
    // A popup that is dismissed without a choice returns 0, which must leave the modes alone.
    scope.handleMenuResult (0, nullptr);
    EXPECT_EQ (e.processor->getWTEditorDrawMode(), 2);
}

TEST_F (NebulorOscilloscopeEditing, CopyingATableOrTheSettingsToAnotherBankHandsOverCopies)
{
    install (1, 2, [] (int p, int k) { return (float) std::sin (twoPi * (p + 1) * k / 2048.0) * 0.5f; });
    // The middle position differs from its neighbours, so positions copied in a wrong order would
    // be noticed.
    install (0, 3, [] (int p, int k) { return p == 1 ? ramp (p, k) : -0.5f; });
    // Stands for the table that was current when the menu opened. The handler gets it as an
    // argument and does not look it up by itself.
    auto captured = bank (0).getWavetable();
    auto setPlain = [&] (const juce::String& id, float v) {
        auto* p = e.processor->getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    auto plain = [&] (const juce::String& id) {
        auto* p = e.processor->getParameterTree().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    };

    // Copy wavetable to OSC C: a table of its own with the same cycles, played after a block.
    scope.handleMenuResult (16, captured);
    auto pending = bank (2).getChangedWavetable();
    ASSERT_NE (pending, nullptr);
    // Two objects with equal content are wanted. With a shared one, a later edit of OSC C would
    // change OSC A too.
    EXPECT_NE (pending, captured);
    // Every edit that was begun on the bank must also have been ended.
    EXPECT_EQ (bank (2).getRunningEditCount(), 0);
    // The audio thread takes over the pending table within these blocks and must not allocate
    // while doing so.
    EXPECT_EQ (renderBlocks (4), 0u);
    ASSERT_EQ (bank (2).getWavetable()->getNumPositions(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ (playing (2, p), captured->getNaiveTable (p)) << p;

    // Copy all OSC settings to OSC B (the edited bank is A).
    setPlain ("m_fOscDetune_OscA", 33.0f);
    setPlain ("m_iNumOscs_OscA", 5.0f);
    setPlain ("m_iOscOct_OscA", -2.0f);
    setPlain ("m_uOscRouting2_OscA", 2.0f);
    const float gainB = plain ("m_fOscGain_OscB");
    // Chooses a gain that differs clearly from what OSC B has now, so the comparison below cannot
    // pass without a copy having taken place.
    setPlain ("m_fOscGain_OscA", gainB > 50.0f ? 20.0f : 80.0f);
    scope.handleMenuResult (52, captured);
    // The same parameter exists for every bank under one stem with a different ending, so each
    // pair is compared by swapping the ending.
    for (auto* stem : { "m_fOscDetune", "m_iNumOscs", "m_iOscOct", "m_uOscRouting2", "m_fOscGain" })
        EXPECT_FLOAT_EQ (plain (juce::String (stem) + "_OscB"), plain (juce::String (stem) + "_OscA")) << stem;
    ASSERT_NE (bank (1).getChangedWavetable(), nullptr);
    EXPECT_EQ (bank (1).getChangedWavetable()->getNumPositions(), 3);

    // ... and to OSC A itself: nothing.
    const auto aBefore = bank (0).getChangedWavetable();
    // Gives OSC B another detune first. If the command copied in the wrong direction, OSC A would
    // lose its 33.
    setPlain ("m_fOscDetune_OscB", 10.0f);
    scope.handleMenuResult (51, captured);
    EXPECT_EQ (bank (0).getChangedWavetable(), aBefore);
    EXPECT_FLOAT_EQ (plain ("m_fOscDetune_OscA"), 33.0f);
}

TEST_F (NebulorOscilloscopeEditing, AppendingAPositionGrowsACopyNeverTheTableTheVoicesPlay)
{
    install (3, 2, [] (int, int) { return 0.1f; });
    install (0, 3, [] (int p, int k) { return p == 2 ? ramp (p, k) : 0.0f; });
    // The selected position is the one that gets appended. Position 2 holds the ramp, while the
    // others are silent.
    bank (0).getWavetable()->selectSinglePosition (2);
    ASSERT_EQ (hub.getWtPos(), 2);
    auto captured = bank (0).getWavetable();
    // Keeps hold of the table that OSC D plays now, so it can still be examined after the bank has
    // gone over to the new one.
    auto playingD = bank (3).getWavetable();

    scope.handleMenuResult (23, captured); // to OSC D
    EXPECT_EQ (playingD->getNumPositions(), 2) << "the playing table is left as it is";
    EXPECT_EQ (bank (3).getRunningEditCount(), 0);
    EXPECT_EQ (renderBlocks (4), 0u);
    // Two positions and the appended one.
    ASSERT_EQ (bank (3).getWavetable()->getNumPositions(), 3);
    EXPECT_EQ (playing (3, 2), captured->getNaiveTable (2));
    // The position that was already there has come along unchanged into the grown copy.
    EXPECT_EQ (playing (3, 0), playingD->getNaiveTable (0));

    // A full table takes the cycle into its last position instead.
    install (3, CZIRKWaveTable::maxPositions, [] (int, int) { return 0.1f; });
    // The install above made OSC D the edited bank, so OSC A and its position 2 are selected again
    // before appending.
    hub.selectOscBank (0);
    bank (0).getWavetable()->selectSinglePosition (2);
    scope.handleMenuResult (23, captured);
    EXPECT_EQ (renderBlocks (4), 0u);
    ASSERT_EQ (bank (3).getWavetable()->getNumPositions(), CZIRKWaveTable::maxPositions);
    EXPECT_EQ (playing (3, CZIRKWaveTable::maxPositions - 1), captured->getNaiveTable (2));
    // The position next to the last still holds its old value, so exactly one cycle was
    // overwritten.
    EXPECT_EQ (playing (3, CZIRKWaveTable::maxPositions - 2)[5], 0.1f);
}

TEST_F (NebulorOscilloscopeEditing, TrimAndCutRebuildTheEditedCycleFromTheSelection)
{
    struct Case
    {
        const char* label;
        int item, start, end;
        // Examines the cycle that is played after the command; each case brings its own
        // expectations.
        std::function<void (const std::vector<float>&)> check;
    };
    // The values of the ramp at the two ends of the selection.
    const float lo = 512.0f / 2047.0f, hi = 1535.0f / 2047.0f;
    const Case cases[] = {
        { "trim to the middle half stretches it over the cycle", 36, 512, 1535,
          [&] (const std::vector<float>& c) {
              EXPECT_NEAR (c.front(), lo, 1.0e-5f);
              // Sample k of the result is read from 512 + k * 1023 / 2048. For k = 1024 this is
              // 1023.5, between two samples, so the expected value of 0.5 has to be interpolated.
              EXPECT_NEAR (c[1024], (512.0f + 1024.0f * 1023.0f / 2048.0f) / 2047.0f, 1.0e-5f);
              EXPECT_NEAR (c.back(), (512.0f + 2047.0f * 1023.0f / 2048.0f) / 2047.0f, 1.0e-5f);
              EXPECT_TRUE (std::is_sorted (c.begin(), c.end()));
          } },
        { "cutting out the middle half joins both ends", 35, 512, 1535,
          [&] (const std::vector<float>& c) {
              EXPECT_FLOAT_EQ (c.front(), 0.0f);
              EXPECT_NEAR (c.back(), 1.0f, 1.0e-3f);
              // Apart from the one sample at the joint, nothing of the cut range is left.
              int inside = 0;
              // Counts the values that lie clearly inside the removed range. The small margin
              // keeps the samples at its two borders from being counted.
              for (float v : c)
                  inside += v > lo + 1.0e-3f && v < hi - 1.0e-3f;
              EXPECT_LE (inside, 1);
              // The ramp only rises, so a sorted result shows that the two remaining parts were
              // joined in their original order.
              EXPECT_TRUE (std::is_sorted (c.begin(), c.end()));
          } },
        { "cutting out the whole cycle leaves silence", 35, 0, 2047,
          [] (const std::vector<float>& c) {
              EXPECT_TRUE (std::all_of (c.begin(), c.end(), [] (float v) { return v == 0.0f; }));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Installed anew for each case, because the previous one has changed the table. Position 0
        // is constant and shows whether the edit touched more than the selected position 1.
        install (0, 2, [] (int p, int k) { return p == 1 ? ramp (p, k) : -0.25f; });
        bank (0).getWavetable()->selectSinglePosition (1);
        scope.setSampleSelection (c.start, c.end);
        // A copy of the cycle as it sounds before the command, to be compared while the edited
        // table is still pending.
        const auto before = playing (0, 1);
        scope.handleMenuResult (c.item, bank (0).getWavetable());
        EXPECT_EQ (playing (0, 1), before) << "only a copy was edited";
        EXPECT_EQ (renderBlocks (4), 0u);
        // Only after the blocks above does the bank play the edited table, so the result is
        // examined here and not earlier.
        c.check (playing (0, 1));
        EXPECT_EQ (playing (0, 0)[100], -0.25f) << "other positions stay";
        // The old selection has no meaning in the rebuilt cycle, so the whole cycle is selected
        // afterwards.
        EXPECT_EQ (scope.getSampleSelectionStart(), 0);
        EXPECT_EQ (scope.getSampleSelectionEnd(), 2047);
    }
}

TEST_F (NebulorOscilloscopeEditing, TrimWithAnEmptySelectionChangesNothingAndLaterEditsStillPlay)
{
    install (0, 1, ramp);
    // Start and end coincide, so there is no range that could be stretched over the cycle.
    scope.setSampleSelection (700, 700);
    scope.handleMenuResult (36, bank (0).getWavetable());
    EXPECT_EQ (bank (0).getChangedWavetable(), nullptr);
    // An edit that was begun and then given up without being ended would show here as a count
    // above 0.
    EXPECT_EQ (bank (0).getRunningEditCount(), 0);
    EXPECT_EQ (scope.getSampleSelectionStart(), 700) << "nothing was trimmed";

    // A cut afterwards reaches the sound at the next blocks.
    scope.setSampleSelection (0, 2047);
    scope.handleMenuResult (35, bank (0).getWavetable());
    renderBlocks (4);
    // The ramp had a value near 0.49 at sample 1000. Hearing 0 there proves that the cut of the
    // whole cycle got through after the trim that did nothing.
    EXPECT_EQ (playing (0, 0)[1000], 0.0f);
}

TEST_F (NebulorOscilloscopeEditing, AnMSEGBecomesTheEditedCycleOnceThroughWithoutItsLoop)
{
    install (0, 1, [] (int, int) { return 0.0f; });
    auto& settings = e.processor->getEngine().getSettings();
    // Both the MSEG and its editor copy get the same sine, so the expected cycle is the same
    // whichever of them is read.
    settings.mseg[1].initToSine (1);
    settings.msegEditor[1].initToSine (1);
    // Without a loop in the shape the test would prove nothing, so this is required first.
    ASSERT_GE (settings.mseg[1].getLoopStart(), 0) << "the shape loops from its first point";

    scope.handleMenuResult (41, bank (0).getWavetable()); // MSEG2
    EXPECT_EQ (renderBlocks (4), 0u);
    const auto cycle = playing (0, 0);
    const auto peak = std::max_element (cycle.begin(), cycle.end());
    const auto trough = std::min_element (cycle.begin(), cycle.end());
    EXPECT_NEAR (cycle.front(), 0.0f, 0.05f);
    EXPECT_GT (*peak, 0.9f);
    EXPECT_LT (*trough, -0.9f);
    // One pass of the sine peaks after a quarter of the cycle, at 512, and has its trough at 1536.
    // Two passes would peak near 256 or 1280, well outside the tolerance of 120 samples.
    EXPECT_NEAR ((double) (peak - cycle.begin()), 512.0, 120.0);
    EXPECT_NEAR ((double) (trough - cycle.begin()), 1536.0, 120.0);
    EXPECT_GE (settings.mseg[1].getLoopStart(), 0) << "the MSEG itself keeps its loop";
}

TEST_F (NebulorOscilloscopeEditing, DroppedAudioFilesAreWelcomeInTheEditorOnly)
{
    struct Case
    {
        const char* path;
        bool wanted;
    };
    // Upper and lower case count alike, ".aiff" is refused although ".aif" is taken, and a file
    // that is merely called "wav" has no extension at all.
    const Case cases[] = { { "/t/a.wav", true },   { "/t/a.WAV", true },  { "/t/a.aif", true }, { "/t/a.flac", true },
                           { "/t/a.mp3", true },   { "/t/a.txt", false }, { "/t/a.aiff", false }, { "/t/wav", false } };
    for (const auto& c : cases)
        EXPECT_EQ (scope.isInterestedInFileDrag (juce::StringArray (c.path)), c.wanted) << c.path;
    // One suitable file among those dragged is enough.
    EXPECT_TRUE (scope.isInterestedInFileDrag (juce::StringArray ({ "/t/a.txt", "/t/b.mp3" })));
    EXPECT_EQ (scope.getTooltip(),
               "Click and drag to change selected area / draw. Doubleclick toggles selection. Rightclick for menu.");

    // A scope without a wavetable editor, as the oscillator panels have it, takes no files and
    // shows another tooltip.
    ZIRKOscilloscope panelScope;
    EXPECT_FALSE (panelScope.isInterestedInFileDrag (juce::StringArray ("/t/a.wav")));
    EXPECT_EQ (panelScope.getTooltip(),
               "Use right mouse click to toggle single cycle versus perspective wavetable display.");
}

TEST_F (NebulorOscilloscopeEditing, ADroppedWavetableFileReplacesTheEditedBanksTable)
{
    install (0, 1, [] (int, int) { return 0.0f; });
    auto source = std::make_shared<CZIRKWaveTable> (e.processor->getEngine().getSettings());
    for (int p = 0; p < 3; ++p)
    {
        source->addPosition();
        std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength);
        // Position p holds p + 1 periods, so a loaded table with its positions mixed up would not
        // match.
        for (int k = 0; k < CZIRKWaveTable::cycleLength; ++k)
            cycle[(size_t) k] = (float) std::sin (twoPi * (p + 1) * k / 2048.0) * 0.5f;
        source->setNaiveTable (p, cycle, false, 0);
    }
    // The capital extension also takes the upper case path through the check; the file is deleted
    // when this object goes.
    juce::TemporaryFile file (".WAV");
    ASSERT_TRUE (ZIRKWaveTableEditorComponent::writeWavetableFile (file.getFile(), *source));
    ASSERT_TRUE (scope.isInterestedInFileDrag (juce::StringArray (file.getFile().getFullPathName())));

    juce::StringArray dropped;
    dropped.add (file.getFile().getFullPathName());
    // A second path that does not exist. The drop must still load the first file.
    dropped.add ("/nowhere/else.wav");
    scope.filesDropped (dropped, 10, 10);
    // Loading happens in a background job. Waiting for the end of the jobs alone would not do,
    // since the table also has to be handed to the bank; the limit is 500 rounds of 5 ms.
    for (int i = 0; i < 500 && (hub.getRunningFileJobs() > 0 || bank (0).getChangedWavetable() == nullptr); ++i)
    {
        pump (5);
        // Calls the load timer's handler by hand, so that a finished load is picked up without
        // depending on the timer itself.
        hub.timerCallback (ZIRKWaveTableEditorComponent::loadTimer);
    }
    auto loaded = bank (0).getChangedWavetable();
    ASSERT_NE (loaded, nullptr);
    ASSERT_EQ (loaded->getNumPositions(), 3);
    for (int p = 0; p < 3; ++p)
        for (int k : { 100, 700, 1500 })
            EXPECT_NEAR (loaded->getNaiveTable (p)[(size_t) k], source->getNaiveTable (p)[(size_t) k], 1.0e-6f) << p;
}

TEST_F (NebulorOscilloscopeEditing, UnderAPanelTheRightButtonTogglesTheStackAndADoubleClickOpensTheEditorTab)
{
    juce::Component panel;
    // The parent's id ties this scope to OSC B, which is bank 1 in the checks below.
    panel.setComponentID ("OscB");
    panel.setSize (400, 140);
    ZIRKOscilloscope panelScope;
    panel.addAndMakeVisible (panelScope);
    panelScope.setBounds (0, 0, 300, 100);
    panelScope.setProcessor (e.processor.get());
    panelScope.setEditor (e.editor);
    const juce::Point<float> at (50.0f, 50.0f);
    const juce::ModifierKeys rightPress (juce::ModifierKeys::rightButtonModifier);

    const bool before = e.processor->getPerspectiveDisplay (1);
    panelScope.mouseDown (mouseAt (panelScope, at, at, rightPress));
    EXPECT_NE (e.processor->getPerspectiveDisplay (1), before);
    panelScope.mouseDown (mouseAt (panelScope, at, at, leftPress));
    EXPECT_NE (e.processor->getPerspectiveDisplay (1), before) << "the left button leaves it";
    panelScope.mouseDown (mouseAt (panelScope, at, at, rightPress));
    EXPECT_EQ (e.processor->getPerspectiveDisplay (1), before);
    EXPECT_EQ (e.processor->getPerspectiveDisplay (0), false) << "only the panel's own bank";

    auto* tabs = e.editor->getMainComponent()->getTabbedComponent();
    // Starts from another tab, so that the double click visibly changes the index to 0, the
    // wavetable editor.
    tabs->setCurrentTabIndex (2);
    ASSERT_EQ (tabs->getCurrentTabIndex(), 2);
    panelScope.mouseDoubleClick (mouseAt (panelScope, at, at, leftPress, 2));
    EXPECT_EQ (tabs->getCurrentTabIndex(), 0);
}

namespace
{
// Until the worker jobs are done and `done` holds (at most ten seconds).
bool waitForJobs (std::function<bool()> done)
{
    for (int i = 0; i < 5000; ++i)
    {
        // done() is evaluated only while no job is running, so it can read a table without a
        // worker writing to it at the same time.
        if (ZIRKWavetableJobs::running() == 0 && done())
            return true;
        // Runs the message loop between the checks, because results may have to be delivered on
        // this thread.
        pump (2);
    }
    return false;
}
} // namespace

TEST_F (NebulorOscilloscopeEditing, ALineDragDrawsTheLineIntoTheEditedCycleSnappedToTheGrid)
{
    struct Case
    {
        const char* label;
        int grid;
        float fromX, toX, fromY, toY;
        int first, last;
        float firstLevel, lastLevel;
    };
    // The same levels as in the geometry test, y 6 for +1 and y 294 for -1. This time the samples
    // in the table are examined and not the stroke.
    const float top = 0.02f * height, bottom = 0.98f * height;
    const Case cases[] = {
        { "falling, no grid", 0, 60.0f, 360.0f, top, bottom, sampleOfPixel (60), sampleOfPixel (360), 1.0f, -1.0f },
        { "drawn right to left", 0, 360.0f, 60.0f, bottom, top, sampleOfPixel (60), sampleOfPixel (360), 1.0f, -1.0f },
        // 4 x 4: one cell from the mouse's level (+1) to the cycle's own level there (0.3 -> 0.5).
        { "a short drag on a grid", 1, 40.0f, 50.0f, 150.0f, top, 0, 512, 1.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        install (0, 2, [] (int, int) { return 0.3f; });
        // Position 1 is the edited one; position 0 must come through untouched.
        bank (0).getWavetable()->selectSinglePosition (1);
        setMode (ZIRKAudioProcessor::WTEditorMode::draw, 1);
        setMode (ZIRKAudioProcessor::WTEditorMode::grid, c.grid);
        drag (c.fromX, c.toX, leftPress, c.fromY, c.toY);
        ASSERT_TRUE (waitForJobs ([&] { return bank (0).getChangedWavetable() != nullptr; }));
        const auto cycle = bank (0).getChangedWavetable()->getNaiveTable (1);
        EXPECT_NEAR (cycle[(size_t) c.first], c.firstLevel, 1.0e-3f);
        EXPECT_NEAR (cycle[(size_t) c.last], c.lastLevel, 1.0e-3f);
        // For the line from 204 to 1228 this is sample 716 at level 0; for the grid cell 0..512 it
        // is sample 256 at level 0.75.
        const int middle = (c.first + c.last) / 2;
        EXPECT_NEAR (cycle[(size_t) middle], (c.firstLevel + c.lastLevel) / 2.0f, 0.01f) << "a straight line";
        // A line that starts at sample 0 has no sample before it.
        if (c.first > 0)
            EXPECT_EQ (cycle[(size_t) c.first - 1], 0.3f);
        // The end point belongs to the line, and the very next sample must still hold the old
        // value.
        EXPECT_EQ (cycle[(size_t) c.last + 1], 0.3f);
        EXPECT_EQ (bank (0).getChangedWavetable()->getNaiveTable (0)[(size_t) middle], 0.3f) << "only the edited position";
        EXPECT_EQ (bank (0).getRunningEditCount(), 0);
    }
}

TEST_F (NebulorOscilloscopeEditing, DrawingIntoThePlayingBankAllocatesNothingOnTheAudioThread)
{
    install (0, 1, [] (int, int k) { return (float) std::sin (twoPi * k / 2048.0); });
    auto set = [&] (const juce::String& id, float v) {
        auto* p = e.processor->getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    };
    // The oscillator has to be on, otherwise the note would not play the table that is being drawn
    // into.
    set ("m_bOscOnOff_OscA", 1.0f);
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 1);
    setMode (ZIRKAudioProcessor::WTEditorMode::grid, 0);

    std::atomic<bool> running { true };
    std::atomic<size_t> allocations { 0 };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> releasing { false };
    // Not atomic: only the audio thread writes it, and the test reads it after the join.
    float peak = 0.0f;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // Reserves room for the events before the counter starts, so that adding a note is not
        // counted as an allocation.
        midi.ensureSize (1024);
        testsupport::ScopedAllocationCounter counter;
        while (running.load())
        {
            midi.clear();
            // The first block starts the note, which then sounds during all the strokes.
            if (blocks.load() == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
            // The exchange takes the flag back in the same step, so the note off is sent just
            // once.
            if (releasing.exchange (false))
                midi.addEvent (juce::MidiMessage::noteOff (1, 57), 0);
            buffer.clear();
            e.processor->processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, 256));
            // Counted after the block was processed, so a higher count tells the other thread that
            // a whole block has passed.
            ++blocks;
            // About the pace of a host's audio thread.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        allocations = counter.allocations();
    });

    const float top = 0.02f * height, bottom = 0.98f * height;
    for (int stroke = 0; stroke < 12; ++stroke)
    {
        const float y = stroke % 2 == 0 ? top : bottom;
        // Even strokes fall from +1 to -1 and odd ones rise, all ending at x 400. The end level
        // therefore tells whether the newest line or the one before it is in the table.
        drag (30.0f + 20.0f * stroke, 400.0f, leftPress, y, height - y);
        // Until the newest table of the bank ends in this line (a stroke that meets a running job is dropped).
        const float end = stroke % 2 == 0 ? -1.0f : 1.0f;
        waitForJobs ([&] {
            // A drawn table can be in one of three places: pending, pending in the soft form, or
            // already playing. They are searched in this order to find the newest.
            auto& b = bank (0);
            auto newest = b.getChangedWavetable();
            if (newest == nullptr)
                newest = b.getSoftChangedWavetable();
            if (newest == nullptr)
                newest = b.getWavetable();
            // The table may be in use by other threads, so its lock is held while the sample is
            // read.
            const juce::ScopedLock sl (newest->getLock());
            return std::abs (newest->getNaiveTable (0)[(size_t) sampleOfPixel (400)] - end) < 1.0e-3f;
        });
        const int seen = blocks.load();
        // Lets eight more blocks pass, so the audio thread has worked with this table before the
        // next stroke begins.
        while (blocks.load() < seen + 8)
            std::this_thread::yield();
    }
    // Once the note has ended the bank commits the last table.
    releasing = true;
    const int seen = blocks.load();
    // 400 blocks of 256 samples are about 2.1 seconds of sound at 48 kHz, time for the released
    // note to fade out.
    while (blocks.load() < seen + 400)
        std::this_thread::yield();
    running = false;
    audio.join();
    EXPECT_EQ (allocations.load(), 0u);
    EXPECT_GT (peak, 0.0f) << "the note sounded";
    // A drawn line is what the voices play now: its end at sample 1364 is at full level.
    const auto cycle = playing (0, 0);
    // The sign is left open, because a dropped stroke may leave a falling or a rising line as the
    // last one.
    EXPECT_NEAR (std::abs (cycle[(size_t) sampleOfPixel (400)]), 1.0f, 1.0e-3f);
    // The sine installed at the start is about -0.86 at sample 1364. Even a line ending at -1 is
    // more than 0.1 away from it, so the old table cannot pass for a drawn one.
    EXPECT_GT (std::abs (cycle[(size_t) sampleOfPixel (400)] - (float) std::sin (twoPi * sampleOfPixel (400) / 2048.0)), 0.1f);
}

TEST_F (NebulorOscilloscopeEditing, AFreehandStrokeDrawsItsSegmentsIntoEverySelectedPosition)
{
    install (0, 3, [] (int, int) { return 0.25f; });
    auto table = bank (0).getWavetable();
    table->selectSinglePosition (0);
    // Positions 0 and 1 are selected now; position 2 stays outside and shows whether the stroke
    // goes too far.
    table->extendSelectionTo (1);
    setMode (ZIRKAudioProcessor::WTEditorMode::draw, 2);
    const float top = 0.02f * height, bottom = 0.98f * height;

    // Press at the top, then through the middle to the bottom: +1 -> 0 -> -1 over samples 511..1535.
    const juce::Point<float> down (150.0f, top);
    scope.mouseDown (mouseAt (scope, down, down, leftPress));
    for (const auto& to : { juce::Point<float> (300.0f, 150.0f), juce::Point<float> (450.0f, bottom) })
    {
        // Each drag event adds one segment. The test waits for its job before sending the next, so
        // that no segment meets a running one.
        scope.mouseDrag (mouseAt (scope, down, to, leftPress));
        ASSERT_TRUE (waitForJobs ([&] { return bank (0).getChangedWavetable() != nullptr; }));
    }
    scope.mouseUp (mouseAt (scope, down, { 450.0f, bottom }, leftPress));
    // The pending table already exists since the first segment, so its presence says nothing about
    // the second. Waiting for -0.5 at sample 1279, halfway from 1023 to 1535, does.
    ASSERT_TRUE (waitForJobs ([&] {
        const auto t = bank (0).getChangedWavetable();
        return std::abs (t->getNaiveTable (0)[1279] + 0.5f) < 0.02f;
    }));

    const auto drawn = bank (0).getChangedWavetable();
    for (int p : { 0, 1 })
    {
        SCOPED_TRACE (p);
        const auto& c = drawn->getNaiveTable (p);
        // Halfway along the first segment, between sample 511 at +1 and sample 1023 at 0.
        EXPECT_NEAR (c[767], 0.5f, 0.02f);
        EXPECT_NEAR (c[1023], 0.0f, 0.02f);
        EXPECT_NEAR (c[1279], -0.5f, 0.02f);
        EXPECT_EQ (c[300], 0.25f) << "outside the stroke the cycle stays";
        EXPECT_EQ (c[1800], 0.25f);
    }
    EXPECT_EQ (drawn->getNaiveTable (2)[1023], 0.25f) << "a position outside the selection";
    // All segments have ended their edits, for both selected positions.
    EXPECT_EQ (bank (0).getRunningEditCount(), 0);
}
