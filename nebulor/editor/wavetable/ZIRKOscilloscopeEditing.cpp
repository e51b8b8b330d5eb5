// What the user does with the oscilloscope of the wavetable editor: selecting and drawing on the
// edited cycle, the wheel, the double-click, the context menu's table commands and file drops.
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKMSEGEnvelope.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// Pixel positions are scaled by this value rather than by cycleLength, so the right edge (x equal
// to the width) lands on 2047, the last valid index.
constexpr int lastSample = ZIRKOscilloscope::cycleLength - 1;
constexpr const char* bankLetters = "ABCD";

// handleMenuResult subtracts a group's first ID to get the mode, bank or MSEG index, so the IDs
// within a group must stay consecutive and the groups must not overlap. 0 stays unused because
// JUCE returns it for a dismissed menu.
enum MenuItems
{
    selectModeItem = 1,
    freehandModeItem = 3,
    firstGridItem = 7,
    lastGridItem = 13,
    firstCopyTableItem = 14,
    firstAppendItem = 20,
    cutOutItem = 35,
    trimItem = 36,
    firstMSEGItem = 40,
    lastMSEGItem = 44,
    firstCopySettingsItem = 51
};

// Rounds to the nearest multiple of cell. With cell 512, 700 gives 512 and 800 gives 1024. Values
// near the end round up to 2048, one past the last sample, so the result is not yet a valid index.
int snapToCell (int v, int cell)
{
    return (int) std::trunc (std::trunc ((double) v / (double) cell + 0.5) * (double) cell);
}

float snapLevel (float v, int n)
{
    return (float) (std::trunc ((1.0 + v) * 0.5 * n + 0.5) * (2.0 / n) - 1.0);
}

// A position's samples, read under the table's lock; empty when it has no such position.
std::vector<float> copyCycle (CZIRKWaveTable& table, int position)
{
    const juce::ScopedLock sl (table.getLock());
    if (position < 0 || position >= table.getNumPositions())
        return {};
    // The returned vector is built before the lock is released, so the caller owns its samples and
    // can read them without locking.
    return table.getNaiveTable (position);
}

// Linear interpolation at o that never reads past the cycle's end.
float sampleAt (const std::vector<float>& src, double o)
{
    const int k = juce::jlimit (0, lastSample, (int) std::trunc (o));
    // Near the end the sample is paired with itself. The two weights still add up to one, so an o
    // beyond the last index returns the last sample whatever f is.
    const int next = k + 1 < lastSample ? k + 1 : k;
    const double f = o - (double) k;
    return (float) ((1.0 - f) * src[(size_t) k] + f * src[(size_t) next]);
}
} // namespace

ZIRKWaveTableEditorComponent* ZIRKOscilloscope::getEditorComponent() const
{
    // Null when nothing is attached, but also when the attached component is of another type.
    // isEditorMode() can therefore be true while this is null, which is why the handlers test
    // both.
    return dynamic_cast<ZIRKWaveTableEditorComponent*> (waveTableEditor);
}

int ZIRKOscilloscope::gridCells() const
{
    const int mode = processor != nullptr ? processor->getWTEditorGridMode() : 0;
    // Modes 1 to 6 give 4, 8, 16, 32, 64 and 128 cells, and anything else means no grid. Being
    // powers of two, they divide the 2048 samples without remainder; 128 cells are 16 samples
    // each.
    return mode >= 1 && mode <= 6 ? 1 << (mode + 1) : 0;
}

float ZIRKOscilloscope::levelAt (float y) const
{
    const float h = (float) juce::jmax (1, getHeight());
    const float level = 1.0f - (y - 0.02f * h) * 1.0416667f / h;
    return level * 2.0f - 1.0f;
}

void ZIRKOscilloscope::mouseDown (const juce::MouseEvent& e)
{
    auto* hub = getEditorComponent();
    if (! isEditorMode())
    {
        // Under an oscillator panel: the right button switches between one cycle and the stack.
        const int bank = getBankIndex();
        if (bank < 0 || processor == nullptr)
            return;
        if (e.mods.isRightButtonDown())
            processor->togglePerspectiveDisplay (bank);
        updateContent (true);
        renderOverlay();
        repaint();
        return;
    }
    if (hub == nullptr)
        return;
    // Every gesture starts from what the bank plays now, so a drag redraws instead of adding up.
    hub->snapshotGeneratorBaseWavetable();
    // dragFreehand only adds points, so the list must be emptied here or a new stroke would carry
    // the previous one along.
    freehandPoints.clear();
    if (e.mods.isRightButtonDown())
        showEditMenu();
}

void ZIRKOscilloscope::mouseDrag (const juce::MouseEvent& e)
{
    // The drag methods divide by the width and use the editor component without testing them
    // again, so these checks must come first.
    if (! isEditorMode() || getEditorComponent() == nullptr || getWidth() <= 0 || processor == nullptr)
        return;
    switch (processor->getWTEditorDrawMode())
    {
        case 0: dragSelection (e); break;
        case 1: dragLine (e); break;
        case 2: dragFreehand (e); break;
        default: break;
    }
}

// Keeps two versions of the selection, in pixels and in samples. The sample range is derived from
// the pixel range on each event, so rounding to the grid never feeds back into the pixel range.
void ZIRKOscilloscope::dragSelection (const juce::MouseEvent& e)
{
    const int w = getWidth();
    const int d = juce::roundToInt (e.getMouseDownX());
    const int dx = e.getDistanceFromDragStartX();
    if (e.mods.isShiftDown())
    {
        const int x = d + dx;
        // With shift held, the pointer moves the edge on its own side of the midpoint. For a
        // selection of 100 to 300, x = 250 moves the end and x = 150 moves the start.
        if (x > (int) std::trunc ((pixelSelectionStart + pixelSelectionEnd) * 0.5))
            pixelSelectionEnd = x;
        else
            pixelSelectionStart = x;
        pixelSelectionStart = juce::jmax (0, pixelSelectionStart);
        pixelSelectionEnd = juce::jmin (w - 1, pixelSelectionEnd);
    }
    else
    {
        const int x = juce::jmin (w, juce::jmax (0, d + dx));
        // Ordering the press point and the pointer lets the user drag in either direction.
        pixelSelectionStart = juce::jmin (d, x);
        pixelSelectionEnd = juce::jmax (d, x);
    }

    // At a width of 400, pixel 100 gives 511.75, cut to 511. With a 4-cell grid the rounding below
    // then takes it to 512.
    int start = (int) std::trunc ((double) pixelSelectionStart / w * lastSample);
    int end = juce::jmin (lastSample, (int) std::trunc ((double) pixelSelectionEnd / w * lastSample));
    if (const int n = gridCells(); n > 0)
    {
        const int cell = cycleLength / n;
        start = juce::jmax (0, snapToCell (start, cell));
        // A selection reaching the right edge rounds to 2048 and is brought back to 2047 here.
        end = juce::jmin (lastSample, snapToCell (end, cell));
    }
    selectionStart = start;
    selectionEnd = end;

    getEditorComponent()->resetEditSliders();
    renderOverlay();
    repaint();
}

// A left-button drag sets both ends of the line and makes it straight; a right-button drag keeps
// those ends and changes only the curvature. The ends are stored from left to right whatever the
// direction of the drag.
void ZIRKOscilloscope::dragLine (const juce::MouseEvent& e)
{
    auto* hub = getEditorComponent();
    const int w = getWidth(), h = getHeight();
    const int d = juce::roundToInt (e.getMouseDownX());
    const int downY = juce::roundToInt (e.getMouseDownY());
    const int xc = juce::jmin (w, juce::jmax (0, d + e.getDistanceFromDragStartX()));
    int yc = juce::jmin (h, downY + e.getDistanceFromDragStartY());
    // A pointer more than about 2% of the height above the component is treated as being at 0.02h,
    // where levelAt gives exactly 1.
    if ((float) yc < -0.0208333f * (float) h)
        yc = (int) std::trunc (0.02 * h);

    const bool leftward = d >= xc;
    if (e.mods.isRightButtonDown())
    {
        // Bends the line of the last left-button drag.
        const int y = juce::roundToInt (e.position.y);
        // The first event of a right-button drag sets the reference height. It holds until mouseUp
        // sets it back to -1.
        if (arcAnchor < 0)
            arcAnchor = y;
        // The sign flips for rising lines. In a height of 200, moving up 25 pixels gives a
        // curvature of 50 on a falling or flat line and -50 on a rising one. A quarter of the
        // height reaches the limit of 100.
        const float sign = line.leftLevel >= line.rightLevel ? 400.0f : -400.0f;
        line.curvature = juce::jlimit (-100.0f, 100.0f, (float) (arcAnchor - y) * sign / (float) juce::jmax (1, h));
    }
    else
    {
        const float pressLevel = levelAt ((float) downY), currentLevel = levelAt ((float) yc);
        // xc may lie on either side of the press point, so the levels are swapped together with
        // the positions to keep each level at its own end.
        const int leftX = leftward ? xc : d, rightX = leftward ? d : xc;
        line.leftLevel = leftward ? currentLevel : pressLevel;
        line.rightLevel = leftward ? pressLevel : currentLevel;
        line.leftIndex = (int) std::trunc ((double) leftX / w * lastSample);
        line.rightIndex = (int) std::trunc ((double) rightX / w * lastSample);
        line.curvature = 0.0f;
        if (const int n = gridCells(); n > 0)
        {
            const int cell = cycleLength / n;
            line.leftIndex = snapToCell (line.leftIndex, cell);
            line.rightIndex = snapToCell (line.rightIndex, cell);
            // A short drag inside one cell still draws across a whole cell, towards the drag.
            if (line.leftIndex == line.rightIndex)
            {
                // The far end takes its level from the base cycle, so the line meets the existing
                // wave there. With 512-sample cells, a drag from sample 600 to 700 puts both ends
                // at 512; the right end then moves to 1024, the left takes the pointer's level and
                // the right takes base sample 1024.
                auto base = hub->getGeneratorBaseWavetable();
                const auto cycle = base != nullptr ? copyCycle (*base, hub->getWtPos()) : std::vector<float>();
                // Without a base table or such a position, the far end uses level 0.
                auto baseSample = [&cycle] (int i) { return cycle.empty() ? 0.0f : cycle[(size_t) juce::jlimit (0, lastSample, i)]; };
                if (leftward && line.leftIndex > cell)
                {
                    line.leftIndex -= cell;
                    line.rightLevel = line.leftLevel;
                    line.leftLevel = baseSample (line.leftIndex);
                }
                else if (! leftward && line.rightIndex < cycleLength - cell)
                {
                    line.rightIndex += cell;
                    line.leftLevel = line.rightLevel;
                    line.rightLevel = baseSample (line.rightIndex);
                }
            }
            // Done after the far end has borrowed its level, so that level is rounded to a grid
            // line too.
            line.leftLevel = snapLevel (line.leftLevel, n);
            line.rightLevel = snapLevel (line.rightLevel, n);
        }
    }
    // Rounding to the grid can produce 2048, which is no valid sample index.
    line.leftIndex = juce::jlimit (0, lastSample, line.leftIndex);
    line.rightIndex = juce::jlimit (0, lastSample, line.rightIndex);
    // Every drag event draws the whole line again from the generator base.
    hub->startApplyOrGenerate (11, line.curvature, line.leftIndex, line.rightIndex, line.leftLevel, line.rightLevel,
                               nullptr, true);
}

// Collects the stroke as points of sample index and level. Each event hands over the whole list,
// so an event whose job is dropped is made up for by the next one that runs.
void ZIRKOscilloscope::dragFreehand (const juce::MouseEvent& e)
{
    const float w = (float) getWidth();
    const float d = (float) juce::roundToInt (e.getMouseDownX());
    const float downY = (float) juce::roundToInt (e.getMouseDownY());
    const juce::Point<float> press (d / w * (float) lastSample, levelAt (downY));
    // The press position stays the same during a drag and gives the same point on each event, so
    // this search adds it only once, as the start of the stroke.
    if (std::find (freehandPoints.begin(), freehandPoints.end(), press) == freehandPoints.end())
        freehandPoints.push_back (press);
    const float x = juce::jmin (w, juce::jmax (0.0f, d + (float) e.getDistanceFromDragStartX()));
    freehandPoints.emplace_back (x / w * (float) lastSample, levelAt (downY + (float) e.getDistanceFromDragStartY()));
    // The whole gesture so far, drawn again from the generator base; dropped while a job runs.
    getEditorComponent()->startDrawnStroke (freehandPoints);
}

void ZIRKOscilloscope::mouseUp (const juce::MouseEvent&)
{
    arcAnchor = -1;
}

void ZIRKOscilloscope::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* hub = getEditorComponent();
    if (! isEditorMode())
    {
        if (auto* main = editor != nullptr ? editor->getMainComponent() : nullptr)
            if (auto* tabs = main->getTabbedComponent())
                tabs->setCurrentTabIndex (0);
        return;
    }
    if (hub == nullptr)
        return;
    // Both forms of the selection are set, because a later shift-drag continues from the pixel
    // range.
    pixelSelectionStart = 0;
    pixelSelectionEnd = getWidth();
    selectionStart = 0;
    selectionEnd = lastSample;
    updateContent (true);
    hub->resetEditSliders();
}

void ZIRKOscilloscope::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* hub = getEditorComponent();
    // The wheel changes the selection, so it acts only in select mode.
    if (! isEditorMode() || hub == nullptr || processor == nullptr || processor->getWTEditorDrawMode() != 0)
        return;
    hub->snapshotGeneratorBaseWavetable();
    const bool up = wheel.deltaY > 0.0f;
    const int n = gridCells();
    // Without a grid, shift and the wheel move the selection by single samples.
    const int cell = n > 0 ? cycleLength / n : 1;
    int start = selectionStart, end = selectionEnd;

    if (e.mods.isShiftDown())
    {
        if (n > 0)
        {
            start = snapToCell (start, cell);
            end = snapToCell (end, cell);
        }
        if (end >= start)
        {
            // Moves both bounds the same way: with 512-sample cells, 512..1024 becomes 1024..1536
            // on an upward turn. The limits further down then apply to each bound separately.
            start += up ? cell : -cell;
            end += up ? cell : -cell;
        }
    }
    else if (n > 0)
    {
        start = snapToCell (start, cell);
        end = snapToCell (end, cell);
        if (end >= start)
        {
            // An upward turn widens the selection by one cell at each end and a downward turn
            // narrows it: 512..1024 becomes 0..1536 or 1024..512. The crossed result is put right
            // below.
            start += up ? -cell : cell;
            end += up ? cell : -cell;
        }
    }
    else
    {
        // To the neighbouring zero crossings of the edited cycle.
        auto base = hub->getGeneratorBaseWavetable();
        const auto s = base != nullptr ? copyCycle (*base, hub->getWtPos()) : std::vector<float>();
        // The search indexes the samples directly, so it needs a full cycle. Otherwise the
        // selection stays as it is.
        if ((int) s.size() == cycleLength)
        {
            auto at = [&s] (int i) { return s[(size_t) i]; };
            start = juce::jlimit (0, lastSample, start);
            end = juce::jlimit (start, lastSample, end);
            if (up)
            {
                // At least one step is taken, so a bound already on a crossing moves on to the
                // next. A product that is not positive means a sign change or a zero sample. With
                // samples 3 to 5 at -0.1, 0.1 and 0.2, a start of 5 passes 4 and stops at 3.
                if (start > 0)
                    do
                        --start;
                    while (start > 0 && at (start) * at (start + 1) > 0.0f);
                if (end < lastSample)
                    do
                        ++end;
                    while (end < lastSample && at (end - 1) * at (end) > 0.0f);
            }
            else if (start < end)
            {
                // When narrowing, the start moves first and stops at the end at the latest; the
                // end then moves back no further than the new start.
                do
                    ++start;
                while (start < end && at (start - 1) * at (start) > 0.0f);
                if (start < end)
                    do
                        --end;
                    while (end > start && at (end) * at (end + 1) > 0.0f);
            }
        }
    }

    // Narrowing past zero width collapses the selection onto its start, so 1024..512 becomes
    // 1024..1024. This must precede the limits below, which keep the order but do not restore it.
    end = juce::jmax (end, start);
    if (start < 1)
        start = 0;
    if (end < 1)
        end = 0;
    end = juce::jmin (end, lastSample);
    start = juce::jmin (start, lastSample);
    selectionStart = start;
    selectionEnd = end;

    hub->resetEditSliders();
    renderOverlay();
    repaint();
}

bool ZIRKOscilloscope::isInterestedInFileDrag (const juce::StringArray& files)
{
    return isEditorMode() && ZIRKSamplerViewport::namesAudioFile (files);
}

void ZIRKOscilloscope::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first of several dropped files is loaded.
    if (auto* hub = getEditorComponent(); hub != nullptr && isEditorMode() && ! files.isEmpty())
        hub->loadWavetableFile (files[0]);
}

juce::String ZIRKOscilloscope::getTooltip()
{
    if (isEditorMode())
        return "Click and drag to change selected area / draw. Doubleclick toggles selection. Rightclick for menu.";
    return "Use right mouse click to toggle single cycle versus perspective wavetable display.";
}

//==============================================================================
juce::PopupMenu ZIRKOscilloscope::createEditMenu()
{
    // The modes are read each time the menu is built, so the ticks and titles show the current
    // state.
    const int drawMode = processor != nullptr ? processor->getWTEditorDrawMode() : 0;
    const int gridMode = processor != nullptr ? processor->getWTEditorGridMode() : 0;
    // The index is the mode number that mouseDrag switches on, so the order must not change.
    const char* drawNames[] = { "Select mode", "Line / arc draw mode", "Freehand draw mode" };
    // The index is the grid mode that gridCells() converts: entry 3 is 16 x 16, and 1 << 4 is 16.
    const char* gridNames[] = { "None", "4 x 4", "8 x 8", "16 x 16", "32 x 32", "64 x 64", "128 x 128" };
    const char* gridTitles[] = { "(none)", "(4 x 4)", "(8 x 8)", "(16 x 16)", "(32 x 32)", "(64 x 64)", "(128 x 128)" };

    juce::PopupMenu menu;
    menu.setLookAndFeel (getTheme());

    menu.addSectionHeader ("Edit mode");
    juce::PopupMenu modes;
    for (int i = 0; i < 3; ++i)
        modes.addItem (selectModeItem + i, drawNames[i], true, drawMode == i);
    juce::String modeTitle ("Edit mode ");
    // A mode outside the list leaves the title without a name instead of reading past the array.
    if (drawMode >= 0 && drawMode <= 2)
        modeTitle << "(" << drawNames[drawMode] << ")";
    menu.addSubMenu (modeTitle, modes);

    menu.addSectionHeader ("Grid");
    juce::PopupMenu grids;
    for (int i = 0; i < 7; ++i)
        grids.addItem (firstGridItem + i, gridNames[i], true, gridMode == i);
    juce::String gridTitle ("Grid ");
    if (gridMode >= 0 && gridMode <= 6)
        gridTitle << gridTitles[gridMode];
    menu.addSubMenu (gridTitle, grids);

    menu.addSeparator();
    menu.addSectionHeader ("Copy & Paste");
    juce::PopupMenu copyTable, copySettings, append;
    for (int i = 0; i < 4; ++i)
    {
        const juce::String letter = juce::String::charToString (bankLetters[i]);
        copyTable.addItem (firstCopyTableItem + i, "Copy wavetable to OSC " + letter);
        copySettings.addItem (firstCopySettingsItem + i, "Copy all OSC settings to OSC " + letter);
        append.addItem (firstAppendItem + i, "Append current single cycle position to OSC " + letter);
    }
    menu.addSubMenu ("Copy wavetable", copyTable);
    menu.addSubMenu ("Copy all OSC settings", copySettings);
    menu.addSubMenu ("Append current single cycle position to OSC A", append);

    menu.addSeparator();
    menu.addSectionHeader ("Trim & Cut");
    menu.addItem (cutOutItem, "Cut out selection");
    menu.addItem (trimItem, "Trim to Selection");

    menu.addSeparator();
    menu.addSectionHeader ("Use MSEG");
    juce::PopupMenu msegs;
    for (int i = 0; i < 5; ++i)
        msegs.addItem (firstMSEGItem + i, "Use MSEG" + juce::String (i + 1) + " as single cycle waveform");
    menu.addSubMenu ("Use MSEG as single cycle waveform", msegs);
    return menu;
}

void ZIRKOscilloscope::showEditMenu()
{
    auto* hub = getEditorComponent();
    auto* bank = hub != nullptr ? hub->getEditedOscillatorBank() : nullptr;
    // The menu returns at once and its result arrives later. Holding the shared pointer keeps this
    // table alive and ensures the copy commands use it even if the bank has been given another one
    // meanwhile.
    std::shared_ptr<CZIRKWaveTable> captured = bank != nullptr ? bank->getWavetable() : nullptr;
    // The component may be deleted while the menu is open; the safe pointer is then null and the
    // result is ignored.
    juce::Component::SafePointer<ZIRKOscilloscope> safe (this);
    createEditMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe, captured] (int result)
    {
        if (auto* self = safe.getComponent())
            self->handleMenuResult (result, captured);
    });
}

void ZIRKOscilloscope::handleMenuResult (int itemId, std::shared_ptr<CZIRKWaveTable> captured)
{
    auto* hub = getEditorComponent();
    // The command methods below use the editor component and the processor without checking, so
    // they rely on this test.
    if (itemId == 0 || hub == nullptr || processor == nullptr)
        return;

    if (itemId >= selectModeItem && itemId <= freehandModeItem)
    {
        // Kept by the processor; the settings file is written when the editor changes it elsewhere.
        processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::draw) = itemId - selectModeItem;
        hub->updateAll (true);
    }
    else if (itemId >= firstGridItem && itemId <= lastGridItem)
    {
        processor->wtEditorMode (ZIRKAudioProcessor::WTEditorMode::grid) = itemId - firstGridItem;
        hub->updateAll (true);
    }
    else if (itemId >= firstCopyTableItem && itemId < firstCopyTableItem + 4)
        copyWavetableTo (itemId - firstCopyTableItem, captured);
    else if (itemId >= firstCopySettingsItem && itemId < firstCopySettingsItem + 4)
        copyOscillatorSettingsTo (itemId - firstCopySettingsItem, captured);
    else if (itemId >= firstAppendItem && itemId < firstAppendItem + 4)
        appendPositionTo (itemId - firstAppendItem, captured);
    else if (itemId == cutOutItem || itemId == trimItem)
        cutOrTrimSelection (itemId == trimItem);
    else if (itemId >= firstMSEGItem && itemId <= lastMSEGItem)
        useMSEGAsCycle (itemId - firstMSEGItem);
}

// Fills a new table from the captured one, so the target bank does not share its table object with
// the source. The table is complete before the bank receives it.
void ZIRKOscilloscope::copyWavetableTo (int bankIndex, const std::shared_ptr<CZIRKWaveTable>& captured)
{
    if (captured == nullptr)
        return;
    auto& bank = processor->getEngine().getPoly().getOscillatorBank (bankIndex);
    auto table = std::make_shared<CZIRKWaveTable> (processor->getEngine().getSettings());
    table->copyFrom (*captured);
    table->invalidateFreqTables();
    // The begin and end calls form a pair around the handover, so no early return may be placed
    // between them.
    bank.beginBackgroundEdit();
    bank.setWavetable (table);
    bank.endBackgroundEdit();
    getEditorComponent()->updateAll (false);
}

void ZIRKOscilloscope::copyOscillatorSettingsTo (int bankIndex, const std::shared_ptr<CZIRKWaveTable>& captured)
{
    auto* hub = getEditorComponent();
    const int source = hub->getEditedBank();
    // Copying a bank onto itself would change nothing, so it is skipped.
    if (bankIndex == source || captured == nullptr)
        return;
    auto& bank = processor->getEngine().getPoly().getOscillatorBank (bankIndex);
    bank.beginBackgroundEdit();
    bank.setWavetable (captured->getClonedInstance (true, false));
    bank.endBackgroundEdit();

    // These are the leading parts of parameter IDs. With the suffixes below, "m_fOscGain" is
    // copied from "m_fOscGain_OscA" to "m_fOscGain_OscC", so the spelling must match the parameter
    // tree exactly.
    static const char* const names[] = { "m_fOscDetune", "m_fOscGain", "m_fOscCents", "m_fOscWTPos", "m_fOscMorph",
                                         "m_fSpread", "m_iNumOscs", "m_fOscPan", "m_iOscOct", "m_fOscPhase",
                                         "m_bExciterOnOff", "m_bOscInverterOnOff", "m_bOscRetrigOnOff", "m_bOscOnOff",
                                         "m_uVCAEnv", "m_uWTFX", "m_fWTFXVal", "m_uOscRouting1", "m_uOscRouting2" };
    const juce::String from = juce::String ("_Osc") + bankLetters[source];
    const juce::String to = juce::String ("_Osc") + bankLetters[bankIndex];
    auto& tree = processor->getParameterTree();
    for (auto* name : names)
    {
        auto* sourceParameter = tree.getParameter (name + from);
        auto* targetParameter = tree.getParameter (name + to);
        // JUCE's getValue and setValueNotifyingHost both use the normalised 0..1 range, so no
        // conversion is needed. Going through the host call also lets the host see the change.
        if (sourceParameter != nullptr && targetParameter != nullptr)
            targetParameter->setValueNotifyingHost (sourceParameter->getValue());
    }
    hub->updateAll (false);
}

void ZIRKOscilloscope::appendPositionTo (int bankIndex, const std::shared_ptr<CZIRKWaveTable>& captured)
{
    auto* hub = getEditorComponent();
    if (captured == nullptr)
        return;
    // Copied out before the target is touched, so the source table's lock is not held while the
    // target bank is edited.
    auto cycle = copyCycle (*captured, hub->getWtPos());
    if (cycle.empty())
        return;
    const int wtMode = processor->getWTmode();
    // The table the voices play is never grown in place: the bank's editable copy takes the
    // position and is handed over at a block start.
    ZIRKWaveTableEditorComponent::changeWavetable (processor->getEngine().getPoly().getOscillatorBank (bankIndex), false,
                                                   true, [&] (CZIRKWaveTable& table)
    {
        table.addPosition();
        // The added position is the last one, so its index is the new count minus one.
        if (table.getNumPositions() > 0)
            table.setNaiveTable (table.getNumPositions() - 1, cycle, true, wtMode);
    });
    hub->updateAll (false);
}

// Trim stretches the selection over the whole cycle; cut removes it and stretches what is left.
// Either way the result has 2048 samples and replaces the edited position.
void ZIRKOscilloscope::cutOrTrimSelection (bool trim)
{
    auto* hub = getEditorComponent();
    auto* bank = hub->getEditedOscillatorBank();
    auto current = bank != nullptr ? bank->getWavetable() : nullptr;
    const int position = hub->getWtPos();
    const auto src = current != nullptr ? copyCycle (*current, position) : std::vector<float>();
    if ((int) src.size() != cycleLength)
        return;
    const int start = selectionStart, end = selectionEnd;
    if (trim && end <= start)
        return;

    std::vector<float> cycle ((size_t) cycleLength, 0.0f);
    if (trim)
    {
        // Step through the source per output sample. For 512..1536 it is 0.5, so output 100 reads
        // source position 562.
        const double q = (double) (end - start) / cycleLength;
        for (int i = 0; i < cycleLength; ++i)
            cycle[(size_t) i] = sampleAt (src, start + i * q);
    }
    else
    {
        // Number of samples left after the cut. A full selection of 0..2047 leaves 1, so the loop
        // is skipped and the cycle stays all zero.
        const int remaining = start - end + cycleLength;
        if (remaining > 1)
        {
            const double m = (double) remaining / cycleLength;
            for (int i = 0; i < cycleLength; ++i)
            {
                // Before the cut, u is the plain index; after it, u skips the removed span.
                // Cutting 512..1536 gives m = 0.5: output 1023 reads 511.5, and output 1024 has u
                // = 3072 and reads 1536.
                const double u = i < start / m ? (double) i : i + (end - start) / m;
                cycle[(size_t) i] = sampleAt (src, m * u);
            }
        }
    }

    const int wtMode = processor->getWTmode();
    hub->changeEditedWavetable ([&] (CZIRKWaveTable& table)
    {
        // The position was checked against the table that was read, so it is checked again against
        // the one being written.
        if (position < table.getNumPositions())
            table.setNaiveTable (position, cycle, true, wtMode);
    });
    // The old bounds refer to samples that have moved or gone, so the selection starts over with
    // the whole cycle.
    selectWholeCycle (false);
    hub->resetEditSliders();
    hub->updateAll (false);
}

void ZIRKOscilloscope::useMSEGAsCycle (int mseg)
{
    auto* hub = getEditorComponent();
    auto& settings = processor->getEngine().getSettings();
    if (mseg < 0 || mseg >= (int) settings.mseg.size())
        return;

    // Once through, without its loop.
    ZIRKMSEGData data (settings.mseg[(size_t) mseg]);
    ZIRKMSEGData display (settings.msegEditor[(size_t) mseg]);
    for (int i = 0; i < data.getNumControlPoints(); ++i)
        if (data.getControlPoints()[(size_t) i].isLoopStart)
            data.toggleLoopStart (i);

    CZIRKMSEGEnvelope envelope (settings, &data, &display, mseg, 0);
    envelope.reset();
    envelope.retrigger (0, false);

    const double totalMs = data.calcTotalTime();
    // Envelope samples per cycle sample; the factor equals 1 / (1000 * 2048). An envelope of 1000
    // ms at 48000 Hz gives 48000 / 2048 = 23.4375.
    const double e = totalMs * 4.8828125e-7 * (double) settings.sampleRate.load();
    // An envelope without length gives no values to take a cycle from: the cycle stays.
    if (! (e > 0.0) || ! std::isfinite (e))
        return;
    // Rounding up makes the buffer cover the last read. With e = 23.4375, 24 * 2048 = 49152
    // samples are rendered and the last read is near 47976.
    const int count = (int) std::ceil (e) * cycleLength;
    std::vector<float> levels ((size_t) count + 1, 0.0f);
    envelope.renderSamples (levels.data(), 0, count, true);
    // The extra entry repeats the last level, so the interpolation may read k + 1 even when k is
    // the last rendered sample.
    levels[(size_t) count] = levels[(size_t) count - 1];

    std::vector<float> cycle ((size_t) cycleLength);
    for (int i = 0; i < cycleLength; ++i)
    {
        const double x = i * e;
        const int k = juce::jlimit (0, count - 1, (int) std::trunc (x));
        const double f = x - (double) k;
        // Interpolates between two envelope levels, then maps 0..1 onto -1..1, so a level of 0.75
        // becomes 0.5.
        cycle[(size_t) i] = (float) (2.0 * ((1.0 - f) * levels[(size_t) k] + f * levels[(size_t) k + 1]) - 1.0);
    }

    const int position = hub->getWtPos();
    const int wtMode = processor->getWTmode();
    hub->changeEditedWavetable ([&] (CZIRKWaveTable& table)
    {
        if (position < table.getNumPositions())
            table.setNaiveTable (position, cycle, true, wtMode);
    });
    hub->updateAll (false);
    setChanged();
}
