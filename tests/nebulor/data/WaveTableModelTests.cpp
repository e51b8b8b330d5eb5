/*
 * Checks how a wavetable manages its list of positions: adding, inserting, deleting, selecting and
 * copying, with no audio rendered. Each test starts from an empty table and reads the outcome back
 * through the position records, the selection range and the change counter. The copy test also
 * separates what a copy takes over from what has to be generated again.
 */
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

namespace
{
struct WaveTableModel : ::testing::Test
{
    // Declared before the table because the table is constructed from it; members are destroyed in
    // reverse order, so the host also outlives it.
    wttest::Host host;
    CZIRKWaveTable wt { host };
};
} // namespace

TEST_F (WaveTableModel, NewTableIsEmptyAndDeleteOnEmptyOnlyClamps)
{
    EXPECT_EQ (wt.getNumPositions(), 0);
    wt.deletePosition (0);
    EXPECT_EQ (wt.getNumPositions(), 0);
    EXPECT_EQ (wt.getSelectedPosition(), 0);
}

TEST_F (WaveTableModel, AddOperationsStopAt256)
{
    wt.addPositions (256);
    ASSERT_EQ (wt.getNumPositions(), 256);
    // Taken once the table is full, so a refused operation that still counted as a change would
    // show up.
    const int counter = wt.getChangeCounter();
    CZIRKWaveTable other (host);
    other.addPosition();
    wt.addPosition();
    wt.insertEmptyPosition (3);
    wt.duplicatePosition (0, 1);
    other.copyPositionTo (0, 0, wt);
    wt.addPositions (3);
    EXPECT_EQ (wt.getNumPositions(), 256);
    EXPECT_EQ (wt.getChangeCounter(), counter);
}

TEST_F (WaveTableModel, InsertRenumbersPositions)
{
    wt.addPositions (3);
    CZIRKWaveTablePosition* p = nullptr;
    ASSERT_TRUE (wt.getPosition (0, p));
    // The record is copied by value, so what is inserted does not refer to an element of the list
    // being changed.
    const CZIRKWaveTablePosition copy = *p;
    wt.insertPosition (0, copy);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE (wt.getPosition (i, p));
        EXPECT_EQ (p->wtPos, i);
    }
    // Four positions have the indices 0 to 3, so 4 is the first one refused.
    EXPECT_FALSE (wt.getPosition (4, p));
}

TEST_F (WaveTableModel, Selection)
{
    wt.addPositions (10);
    wt.setSelection (5, 5);
    EXPECT_FALSE (wt.isMultiSelect());
    EXPECT_EQ (wt.getSelectedPosition(), 5);

    // Both ends are clamped to the ten existing positions: -2 becomes 0 and 20 becomes 9.
    wt.setSelection (-2, 20);
    EXPECT_TRUE (wt.isMultiSelect());
    EXPECT_EQ (wt.getSelectionStart(), 0);
    EXPECT_EQ (wt.getSelectionEnd(), 9);

    // The result is not the position chosen: the call returns 9 while the selection moves to 0.
    EXPECT_EQ (wt.selectSinglePosition (-1), 9);
    EXPECT_EQ (wt.getSelectedPosition(), 0);
    wt.selectSinglePosition (99);
    EXPECT_EQ (wt.getSelectedPosition(), 9);
}

TEST_F (WaveTableModel, DeletingTheLastPositionResetsTheSelection)
{
    wt.addPosition();
    wt.selectAll();
    wt.deletePosition (0);
    EXPECT_EQ (wt.getNumPositions(), 0);
    EXPECT_FALSE (wt.isMultiSelect());
    EXPECT_EQ (wt.getSelectionStart(), 0);
    EXPECT_EQ (wt.getSelectionEnd(), 0);
    EXPECT_EQ (wt.getSelectedPosition(), 0);
}

TEST_F (WaveTableModel, CopyKeepsCyclesAndDropsGeneratedData)
{
    wt.setWaveTableName ("source");
    wt.addPositions (3);
    wt.setNaiveTable (1, wttest::sine (3), true, 0);
    CZIRKWaveTable copy (wt);
    EXPECT_EQ (copy.getWaveTableName(), "source");
    EXPECT_EQ (copy.getNumPositions(), 3);
    EXPECT_EQ (copy.getChangeCounter(), wt.getChangeCounter());
    // The copy keeps the change counter but gets its own id, so equal counters do not mean the
    // same table.
    EXPECT_NE (copy.getID(), wt.getID());
    for (int i = 0; i < 3; ++i)
    {
        CZIRKWaveTablePosition *a = nullptr, *b = nullptr;
        ASSERT_TRUE (wt.getPosition (i, a));
        ASSERT_TRUE (copy.getPosition (i, b));
        EXPECT_EQ (b->wtPos, a->wtPos);
        EXPECT_EQ (b->naiveTable, a->naiveTable);
        EXPECT_EQ (b->naiveTableFD, a->naiveTableFD);
        EXPECT_EQ (b->maxHarmonics, a->maxHarmonics);
        EXPECT_EQ (b->isInitial, a->isInitial);
        // Bands are not copied, so the record must be marked dirty for them to be built again.
        EXPECT_TRUE (b->dirty);
        EXPECT_TRUE (b->wavetableFreqs.empty());
    }

    // With the second argument true, the clone arrives with its bands already built and its
    // positions no longer dirty.
    const auto generated = wt.getClonedInstance (false, true);
    CZIRKWaveTablePosition* g = nullptr;
    ASSERT_TRUE (generated->getPosition (1, g));
    EXPECT_FALSE (g->dirty);
    EXPECT_GT (g->numWaveTableFreqs, 1);
}
