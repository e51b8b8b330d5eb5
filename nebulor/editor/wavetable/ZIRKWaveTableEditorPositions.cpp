// Operations on whole positions of the edited bank's table, the clipboard, and the drawn stroke.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <algorithm>

namespace
{
constexpr int cycle = CZIRKWaveTable::cycleLength;

// The inserting loops below test this before each insertion, so a block that does not fit goes in
// partly instead of being refused as a whole.
bool isFull (const CZIRKWaveTable& table)
{
    return table.getNumPositions() >= CZIRKWaveTable::maxPositions;
}

// Leaves the table with at least one position and a valid selection. The position in front of the
// deleted block is selected: with first = 3 that is 2, with first = 0 it is 0, and the bound n - 1
// covers a table that has become shorter than that.
void selectSingleAfterDeletion (CZIRKWaveTable& table, int first)
{
    if (table.getNumPositions() == 0)
        table.addPosition();
    const int n = table.getNumPositions();
    table.selectSinglePosition (first > 0 ? std::min (first - 1, n - 1) : 0);
}

void insertSilentBehind (CZIRKWaveTable& table, int p)
{
    table.insertEmptyPosition (p);
    table.selectSinglePosition (p + 1);
}

// Depth-first search that returns the first match, or null. Both type and name must fit; a
// component with the right name that is no viewport is still searched for children.
juce::Viewport* findViewport (juce::Component& root, const juce::String& name)
{
    if (auto* viewport = dynamic_cast<juce::Viewport*> (&root); viewport != nullptr && root.getName() == name)
        return viewport;
    for (auto* child : root.getChildren())
        if (auto* viewport = findViewport (*child, name))
            return viewport;
    return nullptr;
}
} // namespace

void ZIRKWaveTableEditorComponent::selectAll()
{
    changeEditedWavetable ([] (CZIRKWaveTable& t) { t.selectAll(); });
}

void ZIRKWaveTableEditorComponent::resetSelection()
{
    // The selection is set on the bank's current table itself, not through changeEditedWavetable,
    // which is why a busy table is left alone and the view flags are raised by hand here.
    auto* bank = getEditedOscillatorBank();
    auto table = bank != nullptr ? bank->getWavetable() : nullptr;
    if (table == nullptr || table->isBusy())
        return;
    table->selectSinglePosition (0);
    bank->raiseViewFlags();
    if (auto* viewport = findViewport (*editorView, "c_viewportPositions"))
        if (viewport->getViewPositionX() != 0 || viewport->getViewPositionY() != 0)
            viewport->setViewPosition (0, 0);
}

void ZIRKWaveTableEditorComponent::addPosition()
{
    changeEditedWavetable ([] (CZIRKWaveTable& t) { insertSilentBehind (t, t.getSelectedPosition()); });
}

// Differs from addPosition in its anchor: the silent position goes behind the end of the selected
// block.
void ZIRKWaveTableEditorComponent::addPositionBehindSelection()
{
    stopWTRecording();
    changeEditedWavetable ([] (CZIRKWaveTable& t) { insertSilentBehind (t, t.getSelectionEnd()); });
}

void ZIRKWaveTableEditorComponent::clearWavetable()
{
    stopWTRecording();
    changeEditedWavetable ([] (CZIRKWaveTable& t)
    {
        // The order matters: the table needs a position again before position 0 can be selected,
        // and the old selection may point at positions that are gone.
        t.clearPositions();
        t.addPosition();
        t.selectSinglePosition (0);
    });
}

void ZIRKWaveTableEditorComponent::deleteSelection (bool evenOnly)
{
    stopWTRecording();
    // Works on the pending table: starting from a fresh copy of the playing one would throw
    // away edits the audio thread has not taken over yet.
    changeEditedWavetable ([evenOnly] (CZIRKWaveTable& t)
    {
        // Both bounds are read before anything is deleted, because the selection is set anew
        // afterwards and the block's old extent is still needed for that.
        const int b = t.getSelectionStart(), e = t.getSelectionEnd();
        if (t.isMultiSelect())
        {
            // Going from the end down keeps the indices still to be visited valid. With evenOnly
            // the odd zero-based indices go, which are the even ones when counting from 1: of 0 to
            // 5, positions 5, 3 and 1 are deleted.
            for (int i = e; i >= b; --i)
                if (! evenOnly || (i % 2) != 0)
                    t.deletePosition (i);
            selectSingleAfterDeletion (t, b);
        }
        else if (! evenOnly || (b % 2) != 0)
        {
            t.deletePosition (b);
            selectSingleAfterDeletion (t, b);
        }

        if (evenOnly)
        {
            // What remains of the block stays selected.
            const int last = t.getNumPositions() - 1;
            // After 0 to 5 has been thinned out, the three survivors sit at 0 to 2, and 0 + 5 / 2
            // gives 2. If position 1 of a two-position table was deleted, last is 0 and pulls both
            // bounds down to 0.
            const int end = std::min (b + (e - b) / 2, last);
            const int begin = std::min (std::max (b, 0), end);
            t.setSelection (begin, end);
        }
    });
}

void ZIRKWaveTableEditorComponent::thinOutSelection()
{
    deleteSelection (true);
}

void ZIRKWaveTableEditorComponent::duplicateSelection()
{
    stopWTRecording();
    changeEditedWavetable ([] (CZIRKWaveTable& t)
    {
        const int b = t.getSelectionStart(), e = t.getSelectionEnd();
        // Each copy is put at the same index, e + 1, and pushes the earlier copies back, so
        // walking from e down to b yields the original order: for 2 to 4 the copies of 4, 3 and 2
        // end up as 2, 3, 4 at 5 to 7. The sources lie in front of the insertion point and do not
        // move.
        for (int i = e; i >= b && ! isFull (t); --i)
            t.duplicatePosition (i, e + 1);
    });
}

void ZIRKWaveTableEditorComponent::reverseSelection()
{
    stopWTRecording();
    const int wtMode = processor != nullptr ? processor->getWTmode() : 0;
    changeEditedWavetable ([wtMode] (CZIRKWaveTable& t)
    {
        if (! t.isMultiSelect())
            return;
        const int b = t.getSelectionStart(), e = t.getSelectionEnd();
        const int m = b + (e - b) / 2;
        // Swaps pairs from the outside in: for 0 to 3, m is 1 and the pairs are 0 with 3 and 1
        // with 2. With an odd number of positions the middle one is exchanged with itself, which
        // changes nothing.
        for (int i = b, j = e; i <= m; ++i, --j)
        {
            // Plain auto makes copies here. References would not do, since position i is
            // overwritten before its old content is written to j.
            auto first = t.getNaiveTable (i);
            auto second = t.getNaiveTable (j);
            t.setNaiveTable (i, std::move (second), true, wtMode);
            t.setNaiveTable (j, std::move (first), true, wtMode);
        }
    });
}

void ZIRKWaveTableEditorComponent::stretchAndInterpolateSelection()
{
    stopWTRecording();
    const int wtMode = processor != nullptr ? processor->getWTmode() : 0;
    changeEditedWavetable ([wtMode] (CZIRKWaveTable& t)
    {
        if (! t.isMultiSelect())
            return;
        const int b = t.getSelectionStart(), e = t.getSelectionEnd();
        int inserted = 0;
        // Each step puts one new position between two old neighbours and moves on by two to the
        // next old one. For 2 to 4, the first step fills 3 from 2 and 4, the second fills 5 from 4
        // and 6, and the block then reaches from 2 to 6.
        for (int step = 0, i = b; step < e - b && ! isFull (t); ++step, i += 2)
        {
            t.duplicatePosition (i, i + 1);
            ++inserted;
            if (i + 2 < t.getNumPositions())
            {
                // The insertion has moved the old right neighbour from i + 1 to i + 2. Both
                // references are read completely before the table is written again.
                const auto& left = t.getNaiveTable (i);
                const auto& right = t.getNaiveTable (i + 2);
                std::vector<float> mean ((size_t) cycle);
                for (size_t s = 0; s < mean.size(); ++s)
                    mean[s] = 0.5f * left[s] + 0.5f * right[s];
                t.setNaiveTable (i + 1, std::move (mean), true, wtMode);
            }
        }
        // The selection covers the grown block, and only what it really grew by: at the
        // position limit it would otherwise reach over positions behind the block.
        t.setSelection (std::max (b, 0), std::min (e + inserted, t.getNumPositions() - 1));
    });
}

void ZIRKWaveTableEditorComponent::copySelection()
{
    stopWTRecording();
    auto* bank = getEditedOscillatorBank();
    auto source = bank != nullptr ? bank->getWavetable() : nullptr;
    if (source == nullptr || processor == nullptr)
        return;
    auto copied = std::make_shared<CZIRKWaveTable> (processor->getEngine().getSettings());
    // The copy's own count is the target index, so each position is appended in order. If nothing
    // was copied, the previous clipboard stays.
    for (int i = source->getSelectionStart(); i <= source->getSelectionEnd(); ++i)
        source->copyPositionTo (i, copied->getNumPositions(), *copied);
    if (copied->getNumPositions() > 0)
        setCopyPasteWavetable (std::move (copied));
}

void ZIRKWaveTableEditorComponent::insertClipboard (bool atSelection, bool replaceAll)
{
    stopWTRecording();
    auto clipboard = getCopyPasteWavetable();
    // The lambda holds the clipboard and the flags by reference, so it must not outlive this call.
    changeEditedWavetable ([&] (CZIRKWaveTable& t)
    {
        if (replaceAll)
            while (t.getNumPositions() > 0)
                t.deletePosition (0);
        if (clipboard == nullptr)
            return;
        const int k = t.isMultiSelect() ? t.getSelectionEnd() : t.getSelectedPosition();
        // Inserting backwards at one fixed index keeps the clipboard's order. When the table fills
        // up, it is therefore the clipboard's first positions that are left out.
        for (int n = clipboard->getNumPositions() - 1; n >= 0 && ! isFull (t); --n)
            clipboard->copyPositionTo (n, atSelection ? k : k + 1, t);
    });
}

void ZIRKWaveTableEditorComponent::replaceSelectionWithClipboard()
{
    stopWTRecording();
    auto clipboard = getCopyPasteWavetable();
    // Checked before any deletion, so an empty clipboard leaves the selected block in place.
    if (clipboard == nullptr || clipboard->getNumPositions() == 0)
        return;
    changeEditedWavetable ([&] (CZIRKWaveTable& t)
    {
        const int a = t.getSelectionStart(), e = t.getSelectionEnd();
        for (int i = e; i >= a; --i)
            t.deletePosition (i);
        // The copies take the place of the deleted block, also when it was the end of the table.
        const int at = std::min (a, t.getNumPositions());
        for (int n = clipboard->getNumPositions() - 1; n >= 0 && ! isFull (t); --n)
            clipboard->copyPositionTo (n, at, t);
        t.selectSinglePosition (a);
    });
}

void ZIRKWaveTableEditorComponent::cutSelection()
{
    // The copy has to come first, because deleting also replaces the selection that says what to
    // copy.
    copySelection();
    deleteSelection (false);
}

void ZIRKWaveTableEditorComponent::replaceTableWithSelection()
{
    // The selection must be on the clipboard before insertClipboard empties the table it came
    // from.
    copySelection();
    insertClipboard (true, true);
}

//==============================================================================
void ZIRKWaveTableEditorComponent::startDrawnStroke (std::vector<juce::Point<float>> points)
{
    // The whole job runs inside one scope: the editor, and the processor behind it, stay until it ends.
    auto token = jobLiveness.getToken();
    // The points move into the job, which is mutable because applyDrawnStroke empties the list it
    // is given. The editor is touched only once the scope has been obtained.
    ZIRKStartDetachedJob ([this, token, list = std::move (points)]() mutable
    {
        ZIRKJobLiveness::Scope scope (token);
        if (scope)
            applyDrawnStroke (list);
    });
}

// Draws the stroke into every selected position. The curve underneath is read from the generator
// base table and the result goes into the bank's editable table, so what the editable table held
// at these positions is replaced.
void ZIRKWaveTableEditorComponent::applyDrawnStroke (std::vector<juce::Point<float>>& points)
{
    // One check-and-take of the job slot: two strokes ending together cannot both get in.
    ZIRKWavetableJobs::Admission admission;
    auto* bank = getEditedOscillatorBank();
    auto base = getGeneratorBaseWavetable();
    if (! admission || bank == nullptr || base == nullptr || base->getNumPositions() == 0)
    {
        points.clear();
        return;
    }

    // Remembered before the edit starts and compared at the end, to notice a patch load in
    // between.
    const int loads = processor->getPatchLoadCount();
    const int wtMode = processor->getWTmode();
    bank->beginBackgroundEdit();
    auto table = bank->getEditableWavetable (false, false);

    std::vector<float> buffer ((size_t) cycle), copy ((size_t) cycle);
    for (int i = table->getSelectionStart(); i <= table->getSelectionEnd(); ++i)
    {
        // A selected position that the base table does not have starts from the base's position 0.
        const auto& from = base->getNaiveTable (i < base->getNumPositions() ? i : 0);
        std::copy (from.begin(), from.end(), buffer.begin());

        // Start values that describe an empty range: if no segment is drawn, the smoothing loop
        // below does not run.
        int loMin = cycle - 1, hiMax = 0;
        bool havePrevious = false;
        juce::Point<float> previous;
        for (const auto& point : points)
        {
            // A segment needs two points and a start to the right of 0, so a single point draws
            // nothing.
            if (havePrevious && previous.x > 0.0f)
            {
                const int a = juce::jlimit (0, cycle - 1, (int) previous.x);
                const int b = juce::jlimit (0, cycle - 1, (int) point.x);
                const int lo = std::min (a, b), hi = std::max (a, b);
                // The values are ordered along with the indices, so strokes to the left work too:
                // from (10, 0.5) to (6, -0.5), index 6 gets -0.5, index 8 gets 0 and index 10 gets
                // 0.5. If both points fall on one index, the newer value wins and t stays 0
                // instead of dividing by zero.
                const float vLo = a < b ? previous.y : point.y;
                const float vHi = a < b ? point.y : previous.y;
                for (int j = lo; j <= hi; ++j)
                {
                    const float t = hi == lo ? 0.0f : (float) (j - lo) / (float) (hi - lo);
                    buffer[(size_t) j] = juce::jlimit (-1.0f, 1.0f, vLo + (vHi - vLo) * t);
                }
                loMin = std::min (loMin, lo);
                hiMax = std::max (hiMax, hi);
            }
            previous = point;
            havePrevious = true;
        }

        // The smoothing reads from this copy; reading from buffer would mix in values already
        // averaged.
        copy = buffer;
        for (int j = loMin; j <= hiMax; ++j)
        {
            float sum = 0.0f;
            // Six neighbours, j - 3 to j + 2, wrapped around the cycle: index 0 also averages the
            // last three samples. Adding cycle keeps the index from going negative. At the
            // stroke's ends the untouched curve enters the mean and softens the joint.
            for (int k = -3; k <= 2; ++k)
                sum += copy[(size_t) ((j + k + cycle) % cycle)];
            buffer[(size_t) j] = sum / 6.0f;
        }
        table->setNaiveTable (i, buffer, true, wtMode);
    }

    // A preset loaded meanwhile owns the bank now.
    if (processor->getPatchLoadCount() == loads)
        bank->setWavetable (table);
    // Runs whether or not the table was handed over, to close the edit begun above.
    bank->endBackgroundEdit();
    points.clear();
}
