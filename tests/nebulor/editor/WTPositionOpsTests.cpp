// The wavetable editor's position operations as the engine ends up playing them: which positions
// a table holds afterwards, in which order, and what stays selected; the clipboard; the drawn
// stroke; edits within one second as one undo step.
#include <functional>

#include "WTPositionsTestSupport.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"

using namespace wtpositions;

TEST (NebulorWTPositionOps, OperationsLeaveThePositionsAndSelectionThatTheUserExpects)
{
    struct Case
    {
        const char* what;
        int count;
        Selection before;
        std::function<void (ZIRKWaveTableEditorComponent&)> op;
        std::vector<int> after;
        Selection selected;
    };
    const std::vector<Case> cases {
        { "thin-out 0..7", 10, block (0, 7), [] (auto& w) { w.thinOutSelection(); }, { 1, 3, 5, 7, 9, 10 }, block (0, 3) },
        { "thin-out 1..7", 10, block (1, 7), [] (auto& w) { w.thinOutSelection(); }, { 1, 3, 5, 7, 9, 10 }, block (1, 4) },
        { "thin-out of one even position", 10, single (4), [] (auto& w) { w.thinOutSelection(); }, numbers (1, 10), single (4) },
        { "delete one position", 5, single (3), [] (auto& w) { w.deleteSelection (false); }, { 1, 2, 3, 5 }, single (2) },
        { "delete all", 5, block (0, 4), [] (auto& w) { w.deleteSelection (false); }, { 0 }, single (0) },
        { "duplicate 2..4", 10, block (2, 4), [] (auto& w) { w.duplicateSelection(); }, numbers (1, 5) + numbers (3, 10), block (2, 4) },
        { "duplicate one", 4, single (1), [] (auto& w) { w.duplicateSelection(); }, { 1, 2, 2, 3, 4 }, single (1) },
        { "duplicate at the limit", 255, block (0, 2), [] (auto& w) { w.duplicateSelection(); }, numbers (1, 3) + numbers (3, 255), block (0, 2) },
        { "reverse 0..3", 6, block (0, 3), [] (auto& w) { w.reverseSelection(); }, { 4, 3, 2, 1, 5, 6 }, block (0, 3) },
        { "reverse 0..4", 6, block (0, 4), [] (auto& w) { w.reverseSelection(); }, { 5, 4, 3, 2, 1, 6 }, block (0, 4) },
        { "reverse without a block", 3, single (1), [] (auto& w) { w.reverseSelection(); }, { 1, 2, 3 }, single (1) },
        { "stretch at the limit", 256, block (3, 5), [] (auto& w) { w.stretchAndInterpolateSelection(); }, numbers (1, 256), block (3, 5) },
        { "add behind the current", 3, single (1), [] (auto& w) { w.addPosition(); }, { 1, 2, 0, 3 }, single (2) },
        { "add behind the block", 4, block (0, 1), [] (auto& w) { w.addPositionBehindSelection(); }, { 1, 2, 0, 3, 4 }, single (2) },
        { "clear", 4, block (1, 2), [] (auto& w) { w.clearWavetable(); }, { 0 }, single (0) },
        { "select all", 4, single (2), [] (auto& w) { w.selectAll(); }, numbers (1, 4), block (0, 3, 2) },
        { "reset selection", 5, block (1, 3, 2), [] (auto& w) { w.resetSelection(); }, numbers (1, 5), single (0) },
    };

    EditorFixture f;
    for (const auto& c : cases)
    {
        f.install (c.count, c.before);
        c.op (f.wt);
        auto t = f.playing();
        EXPECT_EQ (order (*t), c.after) << c.what;
        f.expectSelection (*t, c.selected, c.what);
    }
}

TEST (NebulorWTPositionOps, StretchPutsTheMeanOfTheNeighboursBetweenThem)
{
    EditorFixture f;
    f.install (3, block (0, 2));
    auto before = f.bank.getWavetable();
    const auto p0 = before->getNaiveTable (0), p1 = before->getNaiveTable (1), p2 = before->getNaiveTable (2);
    f.wt.stretchAndInterpolateSelection();
    auto t = f.playing();
    ASSERT_EQ (t->getNumPositions(), 5);
    f.expectSelection (*t, block (0, 4), "stretch 0..2");
    EXPECT_EQ (t->getNaiveTable (0), p0);
    EXPECT_EQ (t->getNaiveTable (2), p1);
    EXPECT_EQ (t->getNaiveTable (4), p2);
    for (int j = 0; j < cycle; j += 97)
    {
        EXPECT_FLOAT_EQ (t->getNaiveTable (1)[(size_t) j], 0.5f * p0[(size_t) j] + 0.5f * p1[(size_t) j]) << j;
        EXPECT_FLOAT_EQ (t->getNaiveTable (3)[(size_t) j], 0.5f * p1[(size_t) j] + 0.5f * p2[(size_t) j]) << j;
    }
}

TEST (NebulorWTPositionOps, TheClipboardCarriesPositionsToWhereTheUserPastes)
{
    EditorFixture f;
    EXPECT_EQ (f.wt.getCopyPasteWavetable(), nullptr);
    // With an empty clipboard paste and replace do nothing.
    f.install (4, single (1));
    f.wt.insertClipboard (false, false);
    f.wt.replaceSelectionWithClipboard();
    EXPECT_EQ (order (*f.playing()), numbers (1, 4));

    // Copy 1..3, paste behind the current position 5: the copies become 6..8.
    f.install (10, block (1, 3));
    f.wt.copySelection();
    ASSERT_NE (f.wt.getCopyPasteWavetable(), nullptr);
    EXPECT_EQ (order (*f.wt.getCopyPasteWavetable()), numbers (2, 4));
    f.install (10, single (5));
    f.wt.insertClipboard (false, false);
    EXPECT_EQ (order (*f.playing()), numbers (1, 6) + numbers (2, 4) + numbers (7, 10));

    // Into 255 positions only the clipboard's last position fits.
    f.install (255, single (0));
    f.wt.insertClipboard (false, false);
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 4 }) + numbers (2, 255));

    // Replacing a block in the middle, and at the end: the copies take the block's place.
    f.install (6, block (1, 2));
    f.wt.replaceSelectionWithClipboard();
    auto t = f.playing();
    EXPECT_EQ (order (*t), std::vector<int> ({ 1, 2, 3, 4, 4, 5, 6 }));
    f.expectSelection (*t, single (1), "replace in the middle");
    f.install (6, block (4, 5));
    f.wt.replaceSelectionWithClipboard();
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 2, 3, 4, 2, 3, 4 }));
    f.install (6, single (5));
    f.wt.replaceSelectionWithClipboard();
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 2, 3, 4, 5, 2, 3, 4 }));

    // Cut keeps the block in the clipboard; "delete all but selection" leaves only the block.
    f.install (5, block (3, 4));
    f.wt.cutSelection();
    EXPECT_EQ (order (*f.playing()), numbers (1, 3));
    EXPECT_EQ (order (*f.wt.getCopyPasteWavetable()), numbers (4, 5));
    f.install (5, block (1, 2));
    f.wt.replaceTableWithSelection();
    EXPECT_EQ (order (*f.playing()), numbers (2, 3));

    // The clipboard outlives a bank change: positions go from bank A to bank B.
    f.wt.selectOscBank (1);
    auto& bankB = f.p.getEngine().getPoly().getOscillatorBank (1);
    const int before = bankB.getWavetable()->getNumPositions();
    f.wt.insertClipboard (false, false);
    for (int i = 0; i < 4; ++i)
        playBlock (f.p);
    ASSERT_EQ (bankB.getWavetable()->getNumPositions(), before + 2);
    EXPECT_EQ (numberOf (*bankB.getWavetable(), 1), 2);
}

TEST (NebulorWTPositionOps, DeletingKeepsAnEditTheAudioThreadHasNotTakenOverYet)
{
    EditorFixture f;
    f.install (5, single (4));
    // An edit of position 0 waits for the next block while the user deletes the last position.
    f.wt.changeEditedWavetable ([] (CZIRKWaveTable& t) { t.setWaveTableName ("Edited"); });
    f.wt.deleteSelection (false);
    auto t = f.playing();
    EXPECT_EQ (t->getWaveTableName(), "Edited");
    EXPECT_EQ (order (*t), numbers (1, 4));
}

TEST (NebulorWTPositionOps, AStrokeReplacesTheDrawnRangeOfEverySelectedPositionFromTheBase)
{
    EditorFixture f;
    f.install (4, block (1, 2));
    f.wt.snapshotGeneratorBaseWavetable();
    auto base = f.wt.getGeneratorBaseWavetable();

    // From x 100 (y 0) to x 200 (y 1): a ramp, then six-sample means over 100..200.
    std::vector<juce::Point<float>> stroke { { 100.0f, 0.0f }, { 200.0f, 1.0f } };
    f.wt.applyDrawnStroke (stroke);
    EXPECT_TRUE (stroke.empty());
    auto t = f.playing();
    for (int pos : { 1, 2 })
    {
        const auto& from = base->getNaiveTable (pos);
        std::vector<float> ramp (from);
        for (int j = 100; j <= 200; ++j)
            ramp[(size_t) j] = (float) (j - 100) / 100.0f;
        const auto& drawn = t->getNaiveTable (pos);
        for (int j = 100; j <= 200; ++j)
        {
            float mean = 0.0f;
            for (int k = -3; k <= 2; ++k)
                mean += ramp[(size_t) (j + k)];
            EXPECT_NEAR (drawn[(size_t) j], mean / 6.0f, 1e-6f) << pos << " " << j;
        }
        for (int j : { 0, 50, 99, 201, 1000, 2047 })
            EXPECT_EQ (drawn[(size_t) j], from[(size_t) j]) << pos << " " << j;
    }
    EXPECT_EQ (t->getNaiveTable (0), base->getNaiveTable (0));
    EXPECT_EQ (t->getNaiveTable (3), base->getNaiveTable (3));

    // A second stroke of the same drag starts again from the base: it replaces the first.
    std::vector<juce::Point<float>> second { { 300.0f, -0.5f }, { 310.0f, -0.5f } };
    f.wt.applyDrawnStroke (second);
    t = f.playing();
    EXPECT_EQ (t->getNaiveTable (1)[150], base->getNaiveTable (1)[150]);
    EXPECT_NEAR (t->getNaiveTable (1)[305], -0.5f, 1e-6f);

    // A stroke that starts at x 0 draws from its second segment on.
    std::vector<juce::Point<float>> fromZero { { 0.0f, 1.0f }, { 10.0f, 1.0f }, { 20.0f, 1.0f } };
    f.wt.applyDrawnStroke (fromZero);
    t = f.playing();
    EXPECT_EQ (t->getNaiveTable (1)[5], base->getNaiveTable (1)[5]);
    EXPECT_NEAR (t->getNaiveTable (1)[15], 1.0f, 1e-6f);
}

TEST (NebulorWTPositionOps, AStrokeIsDroppedWhileAnotherJobRunsOrAfterAPresetLoadBegan)
{
    EditorFixture f;
    f.install (2, single (0));
    f.wt.snapshotGeneratorBaseWavetable();
    const auto before = f.bank.getWavetable()->getNaiveTable (0);
    {
        ZIRKWavetableJobs::Admission otherJob;
        ASSERT_TRUE ((bool) otherJob);
        std::vector<juce::Point<float>> stroke { { 100.0f, 1.0f }, { 200.0f, 1.0f } };
        f.wt.applyDrawnStroke (stroke);
        EXPECT_TRUE (stroke.empty());
    }
    EXPECT_EQ (f.playing()->getNaiveTable (0), before);
    EXPECT_EQ (ZIRKWavetableJobs::running(), 0);

    // Through the worker: the stroke lands once the job has run.
    f.wt.startDrawnStroke ({ { 100.0f, 1.0f }, { 200.0f, 1.0f } });
    auto strokeDone = [&f]
    {
        auto pending = f.bank.getChangedWavetable();
        return ZIRKWavetableJobs::running() == 0 && f.bank.getRunningEditCount() == 0 && pending != nullptr
               && std::abs (pending->getNaiveTable (0)[150] - 1.0f) < 1e-6f;
    };
    for (int i = 0; i < 2500 && ! strokeDone(); ++i)
        juce::Thread::sleep (2);
    ASSERT_TRUE (strokeDone());
    EXPECT_NEAR (f.playing()->getNaiveTable (0)[150], 1.0f, 1e-6f);

    // A preset loaded while the stroke runs keeps the bank: the stroke is held at its first write
    // (the table's lock) until the load is done.
    juce::MemoryBlock state;
    f.p.getStateInformation (state);
    f.wt.snapshotGeneratorBaseWavetable();
    auto strokeTable = f.bank.getEditableWavetable (false, false);
    {
        const juce::ScopedLock hold (strokeTable->getLock());
        f.wt.startDrawnStroke ({ { 300.0f, -1.0f }, { 400.0f, -1.0f } });
        for (int i = 0; i < 2500 && ZIRKWavetableJobs::running() == 0; ++i)
            juce::Thread::sleep (2);
        ASSERT_EQ (ZIRKWavetableJobs::running(), 1);
        const int loadsBefore = f.p.getPatchLoadCount();
        f.p.setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_GT (f.p.getPatchLoadCount(), loadsBefore);
    }
    for (int i = 0; i < 2500 && (ZIRKWavetableJobs::running() != 0 || f.bank.getRunningEditCount() != 0); ++i)
        juce::Thread::sleep (2);
    ASSERT_EQ (ZIRKWavetableJobs::running(), 0);
    EXPECT_TRUE (f.bank.getChangedWavetable() != strokeTable) << "the stroke handed its table over after the load";
    EXPECT_GT (f.playing()->getNaiveTable (0)[350], -0.9f);
}

TEST (NebulorWTPositionOps, EditsWithinOneSecondAreOneUndoStep)
{
    EditorFixture f;
    f.install (4, block (0, 1));
    const auto original = order (*f.bank.getWavetable());
    auto& undo = f.p.getUndoManager();
    undo.clearUndoHistory();
    f.bank.timerCallback(); // the first tick only keeps the table to return to

    f.wt.duplicateSelection();
    playBlock (f.p);
    f.wt.reverseSelection();
    playBlock (f.p);
    f.wt.addPosition();
    auto edited = f.playing();
    EXPECT_EQ (order (*edited), (std::vector<int> ({ 2, 0, 1, 1, 2, 3, 4 })));

    // The bank's one-second timer, run by the message loop, records all three as one step.
    for (int i = 0; i < 300 && ! undo.canUndo(); ++i)
    {
        pump (10);
        playBlock (f.p);
    }
    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_EQ (order (*f.playing()), original);
}
