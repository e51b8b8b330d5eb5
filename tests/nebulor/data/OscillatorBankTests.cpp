/*
 * Follows a wavetable through the bank's hand-over from the editing side to the audio side. An
 * edit works on a pending table; startSoftChange takes it up as the table to fade to, and
 * commitSoftChange makes it current once no voice is fading any more. While an edit bracket is
 * open, blocks leave the pending table alone. The fixture's edit() and block() play the two sides
 * in turn on one thread, so a test can stop between stages and look. Undo works from a snapshot
 * that timerCallback takes, so a tick has to come before the edit that is to be undone.
 */
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "WaveTableTestHost.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
struct Bank : ::testing::Test
{
    // Host and undo manager come before the bank that is built from them, so they are destroyed
    // after it.
    wttest::Host host;
    juce::UndoManager undo;
    CZIRKOscillatorBank bank { host, &undo, 0 };

    // One audio block with no notes playing.
    void block()
    {
        // The order matters: the start takes up the pending table, and the commit can then finish
        // it in the same block as long as no voice has its fade flag set.
        bank.startSoftChange();
        EXPECT_TRUE (bank.commitSoftChange (false));
    }

    // Taking a flag also resets it. Tests call this first, so that a flag seen later comes from
    // the step under test and not from setup.
    void takeAllFlags()
    {
        bank.takeFreqDomainViewChanged();
        bank.takeOscilloscopeChanged();
        bank.takeOscilloscopeContentChanged();
        bank.takeSoftChangeCommitted();
        bank.takePositionViewChanged();
    }

    // One editor operation with its edit bracket.
    CZIRKOscillatorBank::WaveTablePtr edit (std::function<void (CZIRKWaveTable&)> change)
    {
        // The bracket spans the whole change, from fetching the table to handing it over, so no
        // block can take up a half-edited table.
        bank.beginBackgroundEdit();
        auto t = bank.getEditableWavetable (false, false);
        change (*t);
        bank.setWavetable (t);
        bank.endBackgroundEdit();
        // Returned so that tests can compare instances: the bank is expected to play this very
        // table, not a copy.
        return t;
    }
};
} // namespace

TEST_F (Bank, StartsWithOneSilentPosition)
{
    auto t = bank.getWavetable();
    ASSERT_NE (t, nullptr);
    EXPECT_EQ (t->getNumPositions(), 1);
    // A new bank already reports a commit, which is why tests of the flags clear them first.
    EXPECT_TRUE (bank.takeSoftChangeCommitted());
}

TEST_F (Bank, HandOverWithoutNotesCompletesInOneBlock)
{
    takeAllFlags();
    auto t = edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    block();
    EXPECT_EQ (bank.getWavetable(), t);
    EXPECT_EQ (bank.getSoftChangedWavetable(), nullptr);
    EXPECT_TRUE (bank.takeFreqDomainViewChanged());
    EXPECT_TRUE (bank.takeOscilloscopeChanged());
    EXPECT_TRUE (bank.takeOscilloscopeContentChanged());
    EXPECT_TRUE (bank.takeSoftChangeCommitted());
    EXPECT_TRUE (bank.takePositionViewChanged());
}

TEST_F (Bank, RunningEditKeepsThePendingTable)
{
    bank.beginBackgroundEdit();
    auto t = bank.getEditableWavetable (false, false);
    // However many blocks pass, the pending table is not taken up until the bracket closes; then a
    // single block is enough.
    for (int i = 0; i < 5; ++i)
        block();
    EXPECT_NE (bank.getWavetable(), t);
    bank.endBackgroundEdit();
    block();
    EXPECT_EQ (bank.getWavetable(), t);
}

TEST_F (Bank, OnlyTheLatestOfTwoHandOversIsTaken)
{
    auto first = std::make_shared<CZIRKWaveTable> (host);
    auto second = std::make_shared<CZIRKWaveTable> (host);
    first->addPosition();
    second->addPosition();
    bank.setWavetable (first);
    // Replaces the first table while it is still pending, so no block ever sees that one.
    bank.setWavetable (second);
    block();
    EXPECT_EQ (bank.getWavetable(), second);
}

TEST_F (Bank, EditableTableReusesOrClones)
{
    auto pending = bank.getEditableWavetable (false, false);
    // An unforced request returns the table already pending, so successive edits add up in it. A
    // forced one makes a new instance, which takes over the pending slot.
    EXPECT_EQ (bank.getEditableWavetable (false, false), pending);
    auto forced = bank.getEditableWavetable (true, false);
    EXPECT_NE (forced, pending);
    EXPECT_EQ (bank.getChangedWavetable(), forced);
}

TEST_F (Bank, AnEditDuringAFadeStartsFromTheTableFadedTo)
{
    auto faded = edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    bank.startSoftChange();
    // Voice 3 keeps the fade open: the commit succeeds, but the table stays in the fading stage.
    bank.setVoiceFadeFlag (3);
    ASSERT_TRUE (bank.commitSoftChange (true));
    ASSERT_EQ (bank.getSoftChangedWavetable(), faded) << "still fading";

    // Both the forced and the plain editable copy carry the position the voices fade to.
    for (bool force : { false, true })
    {
        SCOPED_TRACE (force);
        bank.beginBackgroundEdit();
        auto t = bank.getEditableWavetable (force, false);
        bank.endBackgroundEdit();
        EXPECT_NE (t, faded);
        // The current table still has one position and the one faded to has two. A copy made from
        // the current table would lose the first edit.
        EXPECT_EQ (t->getNumPositions(), 2);
    }
    auto next = edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    bank.clearVoiceFadeFlag (3);
    // Two blocks are needed: the first finishes the fade that voice 3 held up, the second takes
    // over the new table. Its three positions are the original one plus one from each edit.
    block();
    block();
    EXPECT_EQ (bank.getWavetable(), next);
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), 3);
}

TEST_F (Bank, HandBackOnlyWhileTheTableIsStillThePendingOne)
{
    struct Case
    {
        const char* name;
        // Runs between fetching the table and handing it back, and decides whether that table is
        // still the pending one.
        std::function<void (const CZIRKOscillatorBank::WaveTablePtr&)> meanwhile;
        bool handedBack;
    };
    const Case cases[] = {
        { "nothing else", [] (auto&) {}, true },
        { "an edit of the same table", [&] (auto&) { edit ([] (CZIRKWaveTable& w) { w.addPosition(); }); }, true },
        { "another table handed over", [&] (auto& t) { bank.setWavetable (t->getClonedInstance (false, false)); }, false },
        { "a forced copy", [&] (auto&) { bank.getEditableWavetable (true, false); }, false },
        { "a table made current at once", [&] (auto& t) { bank.replaceWavetable (t->getClonedInstance (false, false)); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Takes up whatever the previous case left pending, so each case fetches a new editable
        // table.
        block();
        bank.beginBackgroundEdit();
        auto t = bank.getEditableWavetable (false, false);
        c.meanwhile (t);
        // Read after the interference, so the comparison below shows the effect of the hand-back
        // alone. The flags are cleared here for the same reason.
        const auto pendingBefore = bank.getChangedWavetable();
        takeAllFlags();
        EXPECT_EQ (bank.handBackEditedWavetable (t), c.handedBack);
        bank.endBackgroundEdit();
        EXPECT_EQ (bank.getChangedWavetable(), pendingBefore) << "the pending slot is left as it was";
        EXPECT_EQ (bank.takePositionViewChanged(), c.handedBack);
    }
    EXPECT_FALSE (bank.handBackEditedWavetable (nullptr));
}

TEST_F (Bank, FadeWaitsForVoicesAndEnvelopes)
{
    auto t = edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    bank.startSoftChange();
    ASSERT_TRUE (bank.isSoftFadeActive());
    bank.setVoiceFadeFlag (3);
    // A true result does not mean that the fade is over: the old table is still current while the
    // voice's flag is set.
    EXPECT_TRUE (bank.commitSoftChange (true));
    EXPECT_NE (bank.getWavetable(), t);
    bank.clearVoiceFadeFlag (3);
    bank.startSoftChange();
    EXPECT_TRUE (bank.commitSoftChange (false));
    EXPECT_EQ (bank.getWavetable(), t);
}

TEST_F (Bank, UndoRestoresTheSnapshot)
{
    bank.timerCallback(); // first tick: snapshot only
    EXPECT_FALSE (undo.canUndo());
    const auto before = bank.getWavetable();

    edit ([] (CZIRKWaveTable& w) { w.addPositions (3); });
    block();
    // The second tick finds a table that differs from the snapshot and registers an undoable step.
    bank.timerCallback();
    ASSERT_TRUE (undo.canUndo());
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), 4);

    ASSERT_TRUE (undo.undo());
    // Undo sends the old table through the normal hand-over, so it becomes current only with the
    // next block, and as the same instance as before.
    block();
    EXPECT_EQ (bank.getWavetable(), before);
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), 1);
    EXPECT_FALSE (bank.undoWavetableChange()); // the snapshot is used up
}

TEST_F (Bank, UndoWithAnUnchangedTableDoesNothing)
{
    // The first tick takes the snapshot and the second finds the same table, so no undo step may
    // appear and nothing may become pending.
    bank.timerCallback();
    bank.timerCallback();
    EXPECT_FALSE (bank.canUndoWavetableChange());
    EXPECT_FALSE (bank.undoWavetableChange());
    EXPECT_EQ (bank.getChangedWavetable(), nullptr);
}

TEST_F (Bank, RecordingAppendsUpToTheLimit)
{
    // One position plus 254 gives 255, which leaves room for exactly one more below the limit of
    // 256.
    edit ([] (CZIRKWaveTable& w) { w.addPositions (254); });
    block();
    ASSERT_EQ (bank.getWavetable()->getNumPositions(), 255);
    bank.startPositionRecording (0);
    for (int i = 0; i < 3; ++i)
    {
        // The edit itself is empty; while recording, the hand-over appends the position. The first
        // pass reaches 256 and the other two must leave it there.
        edit ([] (CZIRKWaveTable&) {});
        block();
    }
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), 256);

    // The recorded position is not the last one: stopping removes it.
    bank.stopPositionRecording();
    block();
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), 255);
}

TEST_F (Bank, StopRecordingOfTheLastPositionKeepsTheTable)
{
    edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    block();
    // Position 1 is the last of two, so stopping has nothing to remove.
    bank.startPositionRecording (1);
    bank.stopPositionRecording();
    block();
    EXPECT_EQ (bank.getWavetable()->getNumPositions(), 2);
}

TEST_F (Bank, ReplaceCutsEveryStageShort)
{
    edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    // Leaves a fade half done on purpose, with no commit.
    bank.startSoftChange();
    auto fresh = std::make_shared<CZIRKWaveTable> (host);
    fresh->addPositions (5);
    // Becomes current without any block and drops the table being faded to. The block further down
    // proves that the dropped one does not come back.
    bank.replaceWavetable (fresh);
    EXPECT_EQ (bank.getWavetable(), fresh);
    EXPECT_EQ (bank.getSoftChangedWavetable(), nullptr);
    EXPECT_FALSE (bank.isSoftFadeActive());
    block();
    EXPECT_EQ (bank.getWavetable(), fresh);
}

TEST_F (Bank, AudioSideAllocatesNothing)
{
    // Buffers and the edited table are made before the counter starts, because both may allocate;
    // only the two calls of the audio side are counted.
    bank.prepareBlockBuffers (512);
    auto t = edit ([] (CZIRKWaveTable& w) { w.addPosition(); });
    {
        testsupport::ScopedAllocationCounter counter;
        bank.startSoftChange();
        EXPECT_TRUE (bank.commitSoftChange (false));
        EXPECT_EQ (counter.allocations(), 0u);
    }
    EXPECT_EQ (bank.getWavetable(), t);
}
