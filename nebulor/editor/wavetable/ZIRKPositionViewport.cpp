/*
 * Shows the positions of the edited wavetable as a row of cells inside a scrolling viewport and
 * turns mouse, menu and file-drop input into edits of that table. Edits go through
 * changeWavetable() or the table editor, and most handlers then only set the changed flag or ask
 * the editor to update. The timer calls updateContent(), which redraws when that flag or the bank
 * reports a change; render() fills stripImage with the visible cells and paint() merely copies it
 * out. Cells are laid out in screen units while mouse positions and component sizes are in local
 * units, so horizontalScale and verticalScale convert between the two. Drawing needs the pointers
 * from setReferences() and a positive boxWidth, which setZoom() computes.
 */
#include "nebulor/editor/wavetable/ZIRKPositionViewport.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/wavetable/ZIRKCycleFiles.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Ids must be unique across the main menu and its submenus, because one integer comes back for all
// of them. Zero must stay unused: JUCE reports it when the menu is dismissed.
enum MenuIds
{
    selectAllId = 1,
    unselectAllId = 2,
    insertEmptyId = 3,
    deleteSelectedId = 4,
    copyId = 8,
    cutId = 9,
    replaceWithCopiedId = 10,
    insertCopiedId = 11,
    deleteAllButSelectionId = 12,
    duplicateId = 22,
    thinOutId = 23,
    stretchId = 24,
    reverseId = 25,
    exportCycleId = 36,
    exportSelectionId = 37,
    importCyclesId = 38,
    normalizeGlobalId = 40,
    normalizeEachId = 41
};
} // namespace

ZIRKPositionViewport::ZIRKPositionViewport()
{
    setComponentID ("freqDomainViewport");
    // A starting size only; setZoom() replaces it with one derived from the viewport height and
    // the cell count.
    setSize (1500, 38);
}

ZIRKPositionViewport::~ZIRKPositionViewport()
{
    // Stopped first so that no callback can reach members that are being torn down.
    stopTimer();
    stripImage = {};
    fileChooser.reset();
}

// Keeps plain pointers without owning them, so the objects must outlive this component or be
// replaced by another call. Null is accepted for each one, and the helper methods below check for
// it.
void ZIRKPositionViewport::setReferences (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e, ZIRKWaveTableEditorComponent* w)
{
    processor = p;
    rest.set (p != nullptr ? &p->getViewRest() : nullptr, *this);
    editor = e;
    wtEditor = w;
    changed = true;
}

juce::Viewport* ZIRKPositionViewport::getViewport() const
{
    return findParentComponentOfClass<juce::Viewport>();
}

// Looked up afresh on each call, because the edited bank can differ from one event to the next. A
// non-null result also proves that wtEditor is set, which is why the mouse handlers use wtEditor
// without a check of their own.
CZIRKOscillatorBank* ZIRKPositionViewport::getBank() const
{
    return wtEditor != nullptr ? wtEditor->getEditedOscillatorBank() : nullptr;
}

juce::Colour ZIRKPositionViewport::colour (int id) const
{
    return ZIRKAudioProcessorEditor::themeColour (editor != nullptr ? editor->getCurrentTheme() : nullptr, id);
}

float ZIRKPositionViewport::heightScale() const
{
    return processor != nullptr ? processor->getPluginScaleHeight() : 1.0f;
}

// Derives the scales by comparing the viewport's size on screen with its local size: 1200 units on
// screen for a local width of 800 gives 1.5. With no viewport, or a zero size, the previous scale
// stays and a division by zero is avoided.
void ZIRKPositionViewport::measureScale()
{
    if (auto* viewport = getViewport())
    {
        const auto screen = viewport->getScreenBounds();
        if (viewport->getWidth() > 0)
            horizontalScale = (float) screen.getWidth() / (float) viewport->getWidth();
        if (viewport->getHeight() > 0)
            verticalScale = (float) screen.getHeight() / (float) viewport->getHeight();
    }
}

// Recomputes the cell geometry and the component size for a zoom step. The scales are measured
// first because every size below depends on them.
void ZIRKPositionViewport::setZoom (int newZoom)
{
    zoom = newZoom;
    measureScale();
    auto* viewport = getViewport();
    const float h = viewport != nullptr ? (float) viewport->getMaximumVisibleHeight() : (float) getHeight();
    cellHeight = h * verticalScale;
    // The cell width follows from the height, so cells keep their proportions when the view is
    // resized. With h = 38, verticalScale = 1 and zoom = 6 the result is (38 - 2) / 6 * 6 = 36.
    cellWidth = (h * verticalScale - 2.0f) / 6.0f * (float) zoom;
    boxWidth = cellWidth + 2.0f * spacing;
    const float pitch = getPitch();
    // The total is cut to whole screen units and then divided back into local units, which is what
    // setSize() expects.
    const int width = (int) ((float) (int) (pitch * (float) numCells) / horizontalScale);
    // Both sides are held at 1 or more; updateContent() treats a side of 1 as nothing to draw.
    setSize (juce::jmax (1, width), juce::jmax (1, (int) h));
    // Set explicitly because JUCE calls resized() only when the size really changes, while the
    // cell geometry may have changed without that.
    changed = true;
}

void ZIRKPositionViewport::resized()
{
    changed = true;
}

// Maps a local x to a cell index the way render() lays cells out: the first visible cell starts
// exactly at the left edge, even when the scroll offset falls inside it. With scale 1, pitch 50,
// scroll offset 120 and x = 200, first is 2 and the result is (int) (2 + 80 / 50) = 3, whereas a
// plain 200 / 50 would give 4. The result is not limited to the table.
int ZIRKPositionViewport::getPositionAtX (float x) const
{
    const float pitch = getPitch();
    if (pitch <= 0.0f)
        return 0;
    auto* viewport = getViewport();
    const float x0 = viewport != nullptr ? (float) viewport->getViewPositionX() : 0.0f;
    const int first = (int) (x0 * horizontalScale / pitch);
    return (int) ((float) first + (x - x0) * horizontalScale / pitch);
}

// The upper limit is count itself, not count - 1, because index count is the plus cell drawn after
// the last position.
int ZIRKPositionViewport::clampedCellAt (float x, int count) const
{
    return juce::jlimit (0, count, getPositionAtX (x));
}

juce::String ZIRKPositionViewport::getTooltip()
{
    return "Hold shift key to multiselect. Click and drag to rearrange sequence. Click and drag plus symbol to add cycles. "
           "Rightclick for menu.";
}

void ZIRKPositionViewport::timerCallback()
{
    // Ticks are ignored until the processor reports that it is initialised.
    if (processor != nullptr && processor->isInitialised())
        updateContent (false);
}

//==============================================================================
void ZIRKPositionViewport::mouseMove (const juce::MouseEvent& e)
{
    auto* bank = getBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr)
        return;
    hoveredCell = clampedCellAt (e.position.x, table->getNumPositions());
    changed = true;
}

void ZIRKPositionViewport::mouseExit (const juce::MouseEvent&)
{
    // No cell has index -1, so render() highlights none.
    hoveredCell = -1;
}

void ZIRKPositionViewport::mouseDown (const juce::MouseEvent& e)
{
    auto* bank = getBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr)
        return;
    const int count = table->getNumPositions();
    // Fixed at the moment of the click and captured by value below, since the menu answers long
    // after this handler has returned.
    const int c = clampedCellAt (e.position.x, count);

    if (e.mods.isPopupMenu())
    {
        // The menu is asynchronous and this component may be deleted while it is open; the
        // SafePointer then reads as null and the choice is dropped.
        juce::Component::SafePointer<ZIRKPositionViewport> safe (this);
        auto menu = createPositionMenu();
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                            [safe, table, c] (int result)
                            {
                                if (safe != nullptr)
                                    safe->positionMenuItemChosen (result, table, c);
                            });
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    // Every change starts from the pending table, so an edit not taken over yet is kept.
    if (c == count)
    {
        ZIRKWaveTableEditorComponent::changeWavetable (*bank, false, true, [c] (CZIRKWaveTable& t)
        {
            t.addPosition();
            // c equals the old number of positions, so it is the index of the position just
            // appended, provided the pending table had the same count.
            t.selectSinglePosition (c);
        });
        // Switches mouseDrag() from rearranging cells to adding and removing them until the button
        // is released.
        adding = true;
    }
    else if (e.mods.isShiftDown())
        ZIRKWaveTableEditorComponent::changeWavetable (*bank, false, true, [c] (CZIRKWaveTable& t) { t.extendSelectionTo (c); });
    else
        ZIRKWaveTableEditorComponent::changeWavetable (*bank, false, true, [c] (CZIRKWaveTable& t) { t.selectSinglePosition (c); });

    wtEditor->resetEditSliders();
    wtEditor->updateAll (false);
}

void ZIRKPositionViewport::mouseDrag (const juce::MouseEvent& e)
{
    dragging = true;
    if (! e.mods.isLeftButtonDown())
        return;
    auto* bank = getBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr)
        return;
    const float pitch = getPitch();

    // Grows or shrinks the table by at most one position per drag event, following the pointer.
    // With 4 positions and the pointer at cell 6, this event makes 5 and the next ones continue to
    // 6; there the pointer is on the plus cell and nothing more changes. Moving back to cell 3
    // removes positions one by one until 3 are left.
    if (adding)
    {
        const int cell = (int) (e.position.x * horizontalScale / pitch);
        bool resized = false;
        int countBefore = 0;
        ZIRKWaveTableEditorComponent::changeWavetable (*bank, false, true, [&] (CZIRKWaveTable& t)
        {
            // Counted inside the edit because the pending table may already be longer or shorter
            // than the one the bank currently returns.
            countBefore = t.getNumPositions();
            if (cell > countBefore)
            {
                t.addPosition();
                resized = true;
            }
            else if (cell < countBefore && countBefore > 1)
            {
                // The condition above keeps at least one position, so dragging to the far left
                // cannot empty the table.
                t.deletePosition (countBefore - 1);
                resized = true;
            }
            // Run even when nothing was resized, so the last position remains the single selected
            // one throughout the gesture.
            t.selectSinglePosition (t.getNumPositions() - 1);
        });
        if (resized)
            if (auto* viewport = getViewport())
            {
                const int first = (int) ((float) viewport->getViewPositionX() / pitch);
                viewport->setViewPosition (
                    (int) (pitch / horizontalScale * (float) (countBefore - first) - (float) viewport->getViewWidth() * 0.5f), 0);
            }
        return;
    }

    const int count = table->getNumPositions();
    // Limited to count - 1, unlike clampedCellAt(), so the plus cell can be neither source nor
    // target. In a table of 4, a pointer over the plus cell gives index 3.
    dragSource = juce::jlimit (0, count - 1, getPositionAtX (e.mouseDownPosition.x));
    dragTarget = juce::jlimit (0, count - 1, getPositionAtX (e.position.x));
    // Forced so that the source and target frames follow the pointer at once instead of waiting
    // for a timer tick.
    updateContent (true);
}

// Carries out the move prepared by mouseDrag(). A press without a drag, or a drag that ends on its
// starting cell, leaves the table alone, and so does an adding gesture, because mouseDrag()
// returns before setting source and target.
void ZIRKPositionViewport::mouseUp (const juce::MouseEvent&)
{
    auto* bank = getBank();
    if (bank != nullptr && dragging && dragSource >= 0 && dragTarget >= 0 && dragSource != dragTarget)
    {
        // The lower index is passed first whatever the drag direction: dragging 5 onto 2 and 2
        // onto 5 both call exchangePositions (2, 5).
        const int a = juce::jmin (dragSource, dragTarget), b = juce::jmax (dragSource, dragTarget);
        ZIRKWaveTableEditorComponent::changeWavetable (*bank, false, false, [a, b] (CZIRKWaveTable& t) { t.exchangePositions (a, b); });
        wtEditor->updateAll (false);
    }
    // Cleared for every gesture, whether or not it changed anything, so no state leaks into the
    // next one.
    dragging = false;
    adding = false;
    dragSource = dragTarget = -1;
    changed = true;
}

//==============================================================================
juce::PopupMenu ZIRKPositionViewport::createPositionMenu() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (editor != nullptr ? editor->getCurrentTheme() : nullptr);
    menu.addSectionHeader ("Select");
    menu.addItem (selectAllId, "Select all (Ctrl + a)");
    menu.addItem (unselectAllId, "Unselect all");
    menu.addSeparator();
    menu.addSectionHeader ("Insert & delete");
    menu.addItem (insertEmptyId, "Insert empty wavetable cycle (INS)");
    menu.addItem (deleteSelectedId, "Delete selected wavetable cycles (DEL)");
    menu.addSeparator();

    menu.addSectionHeader ("Copy & replace");
    juce::PopupMenu copyMenu;
    copyMenu.addItem (copyId, "Copy (Ctrl + c)");
    copyMenu.addItem (cutId, "Cut (Ctrl + x)");
    copyMenu.addItem (replaceWithCopiedId, "Replace with copied / cutted wavetable cycles (Ctrl + v)");
    copyMenu.addItem (insertCopiedId, "Insert copied / cutted wavetable cycles (Ctrl + insert)");
    copyMenu.addItem (deleteAllButSelectionId, "Delete all but selection");
    copyMenu.addItem (duplicateId, "Duplicate (Ctrl + d)");
    // addSubMenu() takes the submenu by value, so all its items have to be added before this call.
    menu.addSubMenu ("Copy and replace selected wavetable cycles", copyMenu);
    menu.addSeparator();

    menu.addSectionHeader ("Thin-out & interpolate");
    juce::PopupMenu thinMenu;
    thinMenu.addItem (thinOutId, "Thin-out selected cycles (every 2nd) (Ctrl + t)");
    thinMenu.addItem (stretchId, "Stretch and interpolate selected cycles (Ctrl + s)");
    thinMenu.addItem (reverseId, "Reverse order of selected cycles (Ctrl + r)");
    menu.addSubMenu ("Thin-out, interpolate and reverse", thinMenu);
    menu.addSeparator();

    menu.addSectionHeader ("Export & import");
    juce::PopupMenu fileMenu;
    fileMenu.addItem (exportCycleId, "Export single cycle waveform as .wav");
    fileMenu.addItem (exportSelectionId, "Export selected wavetable positions as single cycle .wav");
    fileMenu.addItem (importCyclesId, "Import and resample wav / aiff files as single cycles at position");
    menu.addSubMenu ("Export and import wavetables & samples", fileMenu);
    menu.addSeparator();

    menu.addSectionHeader ("Normalize");
    juce::PopupMenu normalizeMenu;
    normalizeMenu.addItem (normalizeGlobalId, "Normalize to global gain maximum (Ctrl + n)");
    normalizeMenu.addItem (normalizeEachId, "Normalize inidividually");
    menu.addSubMenu ("Normalize selected cycles", normalizeMenu);
    return menu;
}

// Runs after the menu has closed, so the bank and editor are looked up and checked again. The
// table and cell are those of the original click and matter only to the file dialog; the other
// entries work on the current state. Cases that break get a full view update at the end, while
// those that return skip it.
void ZIRKPositionViewport::positionMenuItemChosen (int result, std::shared_ptr<CZIRKWaveTable> table, int cell)
{
    auto* bank = getBank();
    if (result == 0 || bank == nullptr || wtEditor == nullptr)
        return;

    switch (result)
    {
        case selectAllId: wtEditor->selectAll(); break;
        case unselectAllId:
            ZIRKWaveTableEditorComponent::changeWavetable (*bank, false, false, [] (CZIRKWaveTable& t) { t.clearSelection(); });
            break;
        case insertEmptyId: wtEditor->addPosition(); break;
        case deleteSelectedId: wtEditor->deleteSelection (false); break;
        // Returns without an update because copying leaves the table as it was.
        case copyId: wtEditor->copySelection(); return;
        case cutId: wtEditor->cutSelection(); break;
        case replaceWithCopiedId: wtEditor->replaceSelectionWithClipboard(); break;
        case insertCopiedId: wtEditor->insertClipboard (false, false); break;
        case deleteAllButSelectionId: wtEditor->replaceTableWithSelection(); break;
        case duplicateId: wtEditor->duplicateSelection(); break;
        case thinOutId: wtEditor->deleteSelection (true); break;
        case stretchId: wtEditor->stretchAndInterpolateSelection(); break;
        case reverseId: wtEditor->reverseSelection(); break;
        case exportCycleId:
        case exportSelectionId:
        // The dialog is still open when this returns; its own callback updates the views.
        case importCyclesId: openCycleDialog (result, std::move (table), cell); return;
        // On a worker; the views follow the bank's change flags when it is done.
        case normalizeGlobalId: wtEditor->startApplyOrGenerate (12, 0.0, 0, 0, 0.0f, 0.0f, nullptr, false); return;
        case normalizeEachId: wtEditor->startApplyOrGenerate (13, 0.0, 0, 0, 0.0f, 0.0f, nullptr, false); break;
        default: return;
    }
    wtEditor->updateAll (false);
}

void ZIRKPositionViewport::openCycleDialog (int item, std::shared_ptr<CZIRKWaveTable> table, int cell)
{
    const juce::File root (processor != nullptr ? processor->getWavetableRootFolder() : juce::String());
    const bool importing = item == importCyclesId;
    // Held in a member because launchAsync() returns at once and the chooser has to live until the
    // user is done. Opening another dialog replaces the earlier chooser.
    fileChooser = std::make_unique<ZIRKFileChooser> (
        importing ? "Select wav / aiff files to import and resample as single cycles ..."
                  : "Please specify name and location of the WAV wavetable file you want to save ...",
        root, "*.wav");
    const int flags = importing ? juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::canSelectMultipleItems
                                : juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                      | juce::FileBrowserComponent::warnAboutOverwriting;

    // Guards the callback against this component being deleted while the dialog is open.
    juce::Component::SafePointer<ZIRKPositionViewport> safe (this);
    fileChooser->launchAsync (flags, [safe, item, table, cell] (const ZIRKFileChooser& chooser)
    {
        if (safe == nullptr || safe->wtEditor == nullptr)
            return;
        auto& strip = *safe;
        const auto chosen = chooser.getResult();
        // An empty File counts as no choice and nothing is written. The single-cycle export uses
        // the table captured when the menu was opened, so later edits cannot shift the cell index
        // to another waveform.
        if (item == exportCycleId && chosen != juce::File() && table != nullptr)
            ZIRKCycleFiles::exportPositionAndReport (chosen, *table, cell, &strip);
        else if (item == exportSelectionId && chosen != juce::File())
        {
            // What the bank holds when the dialog closes.
            if (auto* bank = strip.getBank())
                if (auto current = bank->getWavetable())
                    ZIRKCycleFiles::exportPositionsAndReport (chosen, *current, &strip);
        }
        else if (item == importCyclesId)
        {
            juce::StringArray paths;
            for (const auto& file : chooser.getResults())
                paths.add (file.getFullPathName());
            // An empty list, as after a cancelled dialog, imports nothing. The insert index comes
            // from the editor's current position, not from the cell under the menu click.
            if (! paths.isEmpty())
                strip.wtEditor->importFilesAsCycles (paths, strip.wtEditor->getWtPos());
        }
        strip.wtEditor->updateAll (false);
    });
}

bool ZIRKPositionViewport::isInterestedInFileDrag (const juce::StringArray& files)
{
    return ZIRKCycleFiles::isInterestedInFiles (files);
}

void ZIRKPositionViewport::filesDropped (const juce::StringArray& files, int x, int)
{
    auto* bank = getBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr)
        return;
    // A drop to the right of the last cell is clamped to the plus cell, so the index passed can
    // equal the number of positions.
    wtEditor->importFilesAsCycles (files, clampedCellAt ((float) x, table->getNumPositions()));
}

//==============================================================================
void ZIRKPositionViewport::updateContent (bool force)
{
    // Timer ticks are skipped while the strip is hidden; a forced call is not.
    if (! force && ! isShowing())
        return;
    auto* viewport = getViewport();
    auto* bank = getBank();
    if (getWidth() <= 1 || getHeight() <= 1 || boxWidth <= 0.0f || processor == nullptr || viewport == nullptr
        || bank == nullptr)
        return;

    // The order matters: the bank is asked only when the call is not forced and changed is not
    // set. Otherwise its flag is left untouched for a later tick.
    if (! force && ! changed && ! bank->takePositionViewChanged())
        return;
    changed = false;

    const float oldScale = horizontalScale;
    measureScale();
    // A new horizontal scale, for example after the window was resized, makes the cell sizes and
    // component width stale, so they are rebuilt before drawing. setZoom() sets changed again,
    // which leads to one more redraw on the next tick.
    if (horizontalScale != oldScale)
        setZoom (zoom);

    wtEditor->updateSelectionView();
    auto table = bank->getWavetable();
    // Leaving here keeps the last finished image on screen while the table is busy.
    if (table == nullptr || table->isBusy())
        return;
    render (*bank, *table);
    repaint();
}

void ZIRKPositionViewport::render (CZIRKOscillatorBank& bank, CZIRKWaveTable& table)
{
    auto* viewport = getViewport();
    // Only the visible part is drawn, so the image size depends on the viewport and not on the
    // number of positions.
    const auto visible = viewport->getViewArea();
    const float sx = horizontalScale, sy = verticalScale;
    const float X0 = (float) visible.getX() * sx;
    const int W = (int) ((float) visible.getWidth() * sx);
    const int H = (int) ((float) visible.getHeight() * sy);

    // Created without clearing, so the fillAll() below has to run before anything else is drawn.
    stripImage = juce::Image (juce::Image::ARGB, juce::jmax (1, W), juce::jmax (1, H), false);
    juce::Graphics g (stripImage);
    g.fillAll (colour (ZIRKColours::waveformBackgroundColourId));
    const float m = (float) H * 0.5f;
    const float k = heightScale();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    g.setFont ((theme != nullptr ? theme->getRegularFont() : juce::Font()).withHeight ((float) W * 0.016f));

    const int count = table.getNumPositions();
    const bool multi = table.isMultiSelect();
    const int begin = table.getSelectionStart(), end = table.getSelectionEnd();
    const int current = table.getSelectedPosition();
    const bool solo = bank.getDisplayFlag();
    const float pitch = getPitch();
    // Truncated to a whole cell, which is then drawn at x = 0. getPositionAtX() uses the same
    // rule; changing only one of them would make clicks land on the wrong cell.
    const int first = (int) (X0 / pitch);
    // The limit is exclusive: count + 1 lets the plus cell at index count through, and the extra 2
    // covers a partly visible cell at the right edge.
    const int last = juce::jmin (count + 1, (int) (juce::jmin ((float) getScreenBounds().getWidth(), X0 + (float) W) / pitch + 2.0f));
    const int samples = CZIRKWaveTable::cycleLength;

    for (int i = first; i < last; ++i)
    {
        const float x = pitch * (float) (i - first);
        const float left = x + 1.0f;
        g.setColour (i == hoveredCell ? colour (ZIRKColours::displayBackgroundColourId).brighter (0.15f)
                                      : colour (ZIRKColours::displayBackgroundColourId));
        g.fillRect (x, 0.0f, boxWidth, (float) H);

        if (i < count)
        {
            const bool played = solo && i >= begin && i <= end;
            const auto fill = colour (ZIRKColours::waveformFillColourId);
            const auto& cycle = table.getNaiveTable (i);
            juce::Path line, area;
            const int width = (int) cellWidth;
            for (int j = 0; j < width; ++j)
            {
                // Takes one sample per pixel column by integer scaling, without interpolation. For
                // a cycle of 360 samples and a width of 36, column 5 reads sample 50. The jmin
                // keeps the index inside the cycle.
                const float s = cycle[(size_t) juce::jmin (samples - 1, j * samples / juce::jmax (1, width))];
                if (j == 0)
                {
                    line.startNewSubPath (left, m - s * m);
                    area.startNewSubPath (left, m);
                }
                // The factor m - 2 leaves a margin of 2 pixels: with H = 38, m is 19, so a sample
                // of 1 lands at y = 2 and a sample of -1 at y = 36.
                const juce::Point<float> p (left + (float) j, m - s * (m - 2.0f));
                line.lineTo (p);
                area.lineTo (p);
            }
            // Returns to the middle line before closing, so the filled area lies between the
            // waveform and that line.
            area.lineTo (left + cellWidth, m);
            area.closeSubPath();
            g.setColour (colour (played ? ZIRKColours::waveformSecondLineColourId : ZIRKColours::waveformLineColourId));
            g.strokePath (line, juce::PathStrokeType (1.5f * k));
            juce::ColourGradient gradient (fill, 0.0f, (float) H, fill, 0.0f, 0.0f, false);
            // Both ends have the same colour and the centre is transparent, so the fill fades out
            // towards the middle line and is strongest at the peaks.
            gradient.addColour (0.5, fill.withAlpha (0.0f));
            g.setGradientFill (gradient);
            g.fillPath (area);

            g.setColour (colour (ZIRKColours::positionCursorColourId).brighter (0.4f));
            // Labels count from 1 while the indices used everywhere else count from 0.
            g.drawText (juce::String (i + 1), juce::Rectangle<float> (left + 2.0f, 2.0f * k + 2.0f, cellWidth, 14.0f * k),
                        juce::Justification::centredLeft, false);
        }
        else
        {
            // Reached only for i == count, the plus cell: two crossing lines, each inset by a
            // quarter of the cell.
            g.setColour (colour (ZIRKColours::positionBoxFillColourId));
            g.drawLine (left + 0.25f * cellWidth, m, left + 0.75f * cellWidth, m, 1.3f);
            g.drawLine (left + 0.5f * cellWidth, 0.25f * cellHeight, left + 0.5f * cellWidth, (float) H - 0.25f * cellHeight, 1.3f);
        }

        // Colour id of the frame. The first match wins, so the drag marks hide the current
        // position, which in turn hides the range selection; when source and target are the same
        // cell it shows as the source.
        int frame = 90;
        if (dragging && i == dragSource)
            frame = 86;
        else if (dragging && i == dragTarget)
            frame = 87;
        else if (i == current)
            frame = 88;
        else if (multi && i >= begin && i <= end)
            frame = 89;
        g.setColour (colour (frame));
        // Drawn last so that the frame stays on top of the waveform and its fill.
        g.drawRect (juce::Rectangle<float> (x, 0.0f, boxWidth, (float) H), k);
    }
}

void ZIRKPositionViewport::paint (juce::Graphics& g)
{
    if (! stripImage.isValid())
        return;
    // The image is sized in screen units and the view area is in local units, so drawImage()
    // scales it to fit the visible part.
    if (auto* viewport = getViewport())
        g.drawImage (stripImage, viewport->getViewArea().toFloat());
}
