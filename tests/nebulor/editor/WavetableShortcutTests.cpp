// The wavetable editor's table-edit shortcuts: a block of positions moves one place without
// losing or doubling a position, also in a full table.
#include "EditorShellSupport.h"

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"

namespace
{
// Position i carries the value i in its first sample, so the order can be read back.
std::vector<int> order (CZIRKWaveTable& table)
{
    // Only sample 0 of each position is read. Rounding turns the stored float back into the exact
    // whole number.
    std::vector<int> result;
    for (int i = 0; i < table.getNumPositions(); ++i)
        result.push_back ((int) std::lround (table.getNaiveTable (i)[0]));
    return result;
}

// Gives bank 0's editable table exactly count positions, where value equals index. The callers
// press keys on the returned table itself, so no audio block is needed before reading it back.
std::shared_ptr<CZIRKWaveTable> numberedTable (ZIRKAudioProcessor& p, int count)
{
    auto table = p.getEngine().getPoly().getOscillatorBank (0).getEditableWavetable (true, false);
    // Emptied first, since leftover positions would shift the numbering and break the rule that
    // value equals index.
    table->clearPositions();
    table->addPositions (count);
    // The values run up to 255, far outside the audio range. They are markers for order() and are
    // not meant to be heard.
    for (int i = 0; i < count; ++i)
        table->getNaiveTable (i)[0] = (float) i;
    return table;
}

const juce::KeyPress ctrlLeft (juce::KeyPress::leftKey, juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress ctrlRight (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0);
} // namespace

TEST (NebulorWavetableShortcuts, CtrlArrowsMoveTheSelectedBlock)
{
    ZIRKAudioProcessor p;
    auto table = numberedTable (p, 6);
    // Both ends are inclusive, so this block holds two positions.
    table->setSelection (2, 3);
    ASSERT_TRUE (ZIRKNebulorComponent::applyTableEditKey (*table, ctrlLeft));
    // Position 1 hops over the block to its right side, and the selection follows to 1..2, so the
    // next key press moves the same block again.
    EXPECT_EQ (order (*table), (std::vector<int> { 0, 2, 3, 1, 4, 5 }));
    EXPECT_EQ (table->getSelectionStart(), 1);
    EXPECT_EQ (table->getSelectionEnd(), 2);

    // The first press restores 0 1 2 3 4 5 with 2..3 selected. The second brings 4 in front of the
    // block, which ends at 3..4.
    ZIRKNebulorComponent::applyTableEditKey (*table, ctrlRight);
    ZIRKNebulorComponent::applyTableEditKey (*table, ctrlRight);
    EXPECT_EQ (order (*table), (std::vector<int> { 0, 1, 4, 2, 3, 5 }));
    EXPECT_EQ (table->getSelectionStart(), 3);
    EXPECT_EQ (table->getSelectionEnd(), 4);

    // At the ends the table stays as it is.
    table->setSelection (0, 1);
    ZIRKNebulorComponent::applyTableEditKey (*table, ctrlLeft);
    table->setSelection (4, 5);
    ZIRKNebulorComponent::applyTableEditKey (*table, ctrlRight);
    EXPECT_EQ (order (*table), (std::vector<int> { 0, 1, 4, 2, 3, 5 }));
}

TEST (NebulorWavetableShortcuts, AFullTableKeepsAllItsPositions)
{
    ZIRKAudioProcessor p;
    // At the limit there is no spare place, so a move that inserted a copy before deleting the old
    // one would lose a position here.
    auto table = numberedTable (p, CZIRKWaveTable::maxPositions);
    ASSERT_EQ (table->getNumPositions(), 256);
    // The block reaches the last position. Number 99 has to travel from its left to index 255
    // while 100..255 each slide down one.
    table->setSelection (100, 255);
    ZIRKNebulorComponent::applyTableEditKey (*table, ctrlLeft);
    // Asserted rather than expected, because the fixed indexes below would run past the end of a
    // shorter result.
    ASSERT_EQ (table->getNumPositions(), 256);
    auto result = order (*table);
    EXPECT_EQ (result[99], 100);
    EXPECT_EQ (result[254], 255);
    EXPECT_EQ (result[255], 99);

    // The first move only touched indexes from 99 up, so 0..11 still hold their own numbers and 11
    // should jump to the front.
    table->setSelection (0, 10);
    ZIRKNebulorComponent::applyTableEditKey (*table, ctrlRight);
    ASSERT_EQ (table->getNumPositions(), 256);
    result = order (*table);
    EXPECT_EQ (result[0], 11);
    EXPECT_EQ (result[1], 0);
    // Sorted, the numbers must be 0..255 again. A lost or doubled position would show up as a gap
    // or a repeat.
    auto sorted = result;
    std::sort (sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ (sorted[(size_t) i], i);
}

TEST (NebulorWavetableShortcuts, ArrowsHomeAndEndSelect)
{
    ZIRKAudioProcessor p;
    auto table = numberedTable (p, 5);
    table->selectSinglePosition (2);
    ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (table->getSelectedPosition(), 3);
    ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress (juce::KeyPress::endKey));
    EXPECT_EQ (table->getSelectedPosition(), 4);
    // Already on the last of five positions: the selection stays at 4 and does not wrap to 0.
    ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (table->getSelectedPosition(), 4);
    // Shift keeps position 4 as one end and extends the selection to 3, where a plain arrow would
    // move it.
    ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (table->isMultiSelect());
    EXPECT_EQ (table->getSelectionStart(), 3);
    EXPECT_EQ (table->getSelectionEnd(), 4);
    ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress (juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (table->getSelectionStart(), 0);
    // Without Shift, Home collapses the block to the single position 0.
    ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress (juce::KeyPress::homeKey));
    EXPECT_FALSE (table->isMultiSelect());
    EXPECT_EQ (table->getSelectedPosition(), 0);
    // False reports that the key is not a table edit.
    EXPECT_FALSE (ZIRKNebulorComponent::applyTableEditKey (*table, juce::KeyPress ('q')));
}

TEST (NebulorWavetableShortcuts, AShortcutEditIsUndoneWithTheEditorsUndo)
{
    editortest::EditorRig rig;
    rig.show();
    auto& bank = rig.processor->getEngine().getPoly().getOscillatorBank (rig.main().getEditedBank());
    // One audio block with no notes playing: the bank takes its changed table over.
    auto block = [&bank]
    {
        // The order matters: the change is started first and then committed, after which
        // getWavetable() returns the new table.
        bank.startSoftChange();
        bank.commitSoftChange (false);
    };

    // The table is fetched, filled and handed back inside one begin/end pair. It becomes the
    // bank's current table only with the block() that follows.
    bank.beginBackgroundEdit();
    auto table = bank.getEditableWavetable (true, false);
    table->clearPositions();
    table->addPositions (4);
    for (int i = 0; i < 4; ++i)
        table->getNaiveTable (i)[0] = (float) i;
    table->selectSinglePosition (1);
    bank.setWavetable (table);
    bank.endBackgroundEdit();
    block();
    bank.timerCallback(); // the first recording only takes the snapshot
    auto& undo = rig.processor->getUndoManager();
    // With an empty history, canUndo() further down can only be true because of the shortcut's own
    // edit.
    undo.clearUndoHistory();

    ASSERT_EQ (rig.main().getTabbedComponent()->getCurrentTabIndex(), 0);
    // Sent through the component instead of applyTableEditKey, so the path from key press to bank
    // is covered too. Position 1 swaps with 2, giving 0 2 1 3.
    rig.main().keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0), nullptr);
    block();
    EXPECT_EQ (order (*bank.getWavetable()), (std::vector<int> { 0, 2, 1, 3 }));
    // The bank's timer callback records the undo step. It is called by hand here, so the test does
    // not wait for a running timer.
    bank.timerCallback();
    ASSERT_TRUE (undo.canUndo());

    ASSERT_TRUE (undo.undo());
    // Undo also reaches the bank as a pending change, so a block has to run before the order is
    // read.
    block();
    EXPECT_EQ (order (*bank.getWavetable()), (std::vector<int> { 0, 1, 2, 3 }));
    // Redo changes nothing: the restored table stays.
    undo.redo();
    block();
    EXPECT_EQ (order (*bank.getWavetable()), (std::vector<int> { 0, 1, 2, 3 }));

    // While another tab is shown the shortcuts leave the table alone.
    rig.main().getTabbedComponent()->setCurrentTabIndex (1);
    rig.main().keyPressed (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier, 0), nullptr);
    // Run even though no change is expected: an edit wrongly left pending would otherwise go
    // unnoticed by the check below.
    block();
    EXPECT_EQ (order (*bank.getWavetable()), (std::vector<int> { 0, 1, 2, 3 }));
}
