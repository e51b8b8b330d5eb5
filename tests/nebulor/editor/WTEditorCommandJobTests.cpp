// Header commands that hand their work to a worker job: the transform knobs, the shapes that
// fill the cycle's selection, and the Apply and Generate lists. Each job is awaited.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "WTFilesSupport.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

using controltest::pump;
using tabtest::click;

namespace
{
using Cycle = std::vector<float>;

struct Rig : tabtest::ShownEditor
{
    ZIRKWaveTableEditorComponent& wt() { return *nebulor().getWaveTableEditor(); }
    ZIRKWaveTableEditorViewHeader& header() { return *wt().getEditorHeader(); }
    CZIRKOscillatorBank& bank() { return processor->getEngine().getPoly().getOscillatorBank (0); }

    Rig()
    {
        // Two positions of a quiet sine, the first selected, the whole cycle selected.
        auto table = std::make_shared<CZIRKWaveTable> (processor->getEngine().getSettings());
        table->addPositions (2);
        for (int p = 0; p < 2; ++p)
        {
            Cycle c (2048);
            for (int i = 0; i < 2048; ++i)
                c[(size_t) i] = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / 2048.0);
            table->setNaiveTable (p, c, true, processor->getWTmode());
        }
        bank().replaceWavetable (table);
        wt().selectOscBank (0);
        wt().getEditorOscilloscope()->selectWholeCycle (true);
    }

    void waitForJobs()
    {
        for (int i = 0; i < 2000 && (wt().getPendingEditJobs() > 0 || ZIRKWavetableJobs::running() > 0); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        ASSERT_EQ (wt().getPendingEditJobs(), 0) << "a job never ended";
    }

    // The cycle of position 0 the bank will play next.
    Cycle newest() { return wt().getNewestEditedWavetable()->getNaiveTable (0); }
};

float maxDifference (const Cycle& a, const Cycle& b)
{
    float d = 0.0f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        d = std::max (d, std::abs (a[i] - b[i]));
    return d;
}
} // namespace

TEST (NebulorWTEditorCommandJobs, AKnobTransformsTheSelectionFromOneSnapshotSoMovesNeverCompound)
{
    Rig rig;
    auto& knob = *rig.header().c_Level;
    const auto original = rig.newest();
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    const auto downTime = juce::Time::getCurrentTime();
    knob.mouseDown (controltest::event (knob, centre, centre, controltest::left, 1, false, downTime));

    // One drag up, further up, back to the first place: each step awaited.
    std::vector<Cycle> after;
    for (float dy : { 30.0f, 90.0f, 30.0f })
    {
        const auto at = centre.translated (0, -dy);
        knob.mouseDrag (controltest::event (knob, at, centre, controltest::left, 1, true, downTime));
        rig.waitForJobs();
        after.push_back (rig.newest());
    }
    knob.mouseUp (controltest::event (knob, centre.translated (0, -30), centre, juce::ModifierKeys(), 1, true, downTime));
    EXPECT_EQ (rig.wt().getActiveTransformKnob(), &knob);

    EXPECT_GT (maxDifference (after[0], original), 0.01f) << "the first move changed the table";
    EXPECT_GT (maxDifference (after[1], after[0]), 0.01f);
    // Louder with more level, and back where the first move put it: the same snapshot each time.
    EXPECT_GT (std::abs (after[1][512]), std::abs (after[0][512]));
    EXPECT_LT (maxDifference (after[2], after[0]), 1e-6f);
    // The second position was not selected.
    EXPECT_EQ (rig.wt().getNewestEditedWavetable()->getNaiveTable (1), rig.wt().getGeneratorBaseWavetable()->getNaiveTable (1));
}

TEST (NebulorWTEditorCommandJobs, ShapesFillTheCycleSelectionAndNeedOne)
{
    Rig rig;
    auto& h = rig.header();
    const auto original = rig.newest();

    // An empty sample selection: no job.
    rig.wt().getEditorOscilloscope()->setSampleSelection (700, 700);
    click (*h.c_iconZeros);
    rig.waitForJobs();
    EXPECT_EQ (rig.bank().getChangedWavetable(), nullptr);
    EXPECT_EQ (rig.newest(), original);

    // Zeros over samples 100..300 only.
    rig.wt().getEditorOscilloscope()->setSampleSelection (100, 300);
    click (*h.c_iconZeros);
    rig.waitForJobs();
    const auto zeroed = rig.newest();
    for (int i : { 100, 200, 300 })
        EXPECT_NEAR (zeroed[(size_t) i], 0.0f, 1e-6f) << i;
    for (int i : { 50, 400, 1500 })
        EXPECT_FLOAT_EQ (zeroed[(size_t) i], original[(size_t) i]) << i;
    EXPECT_TRUE (rig.wt().isRefreshPending());
}

TEST (NebulorWTEditorCommandJobs, ApplyNeedsTheClipboardWhereItSaysSoAndGenerateLowpassSoftTakesTheWholeCycle)
{
    nebulortest::ignoreXErrors();
    Rig rig;
    auto& h = rig.header();
    const auto original = rig.newest();

    // "Mix In" without a copy: the message, no job.
    h.c_applyOptions->setSelectedItemIndex (2, juce::sendNotificationSync);
    click (*h.c_iconApply);
    pump (50);
    rig.waitForJobs();
    const auto shown = wtfiles::takeMessages();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Nothing copied");
    EXPECT_EQ (shown[0].text, "The wavetable copy buffer is empty. Use copy function before.");
    EXPECT_EQ (shown[0].button, "Continue");
    EXPECT_EQ (rig.bank().getChangedWavetable(), nullptr);

    // With a copied position of full-scale DC, mixing changes the table.
    auto copy = std::make_shared<CZIRKWaveTable> (rig.processor->getEngine().getSettings());
    copy->addPositions (1);
    copy->setNaiveTable (0, Cycle (2048, 1.0f), true, rig.processor->getWTmode());
    rig.wt().setCopyPasteWavetable (copy);
    click (*h.c_iconApply);
    rig.waitForJobs();
    EXPECT_TRUE (wtfiles::takeMessages().empty());
    EXPECT_GT (maxDifference (rig.newest(), original), 0.01f);

    // Lowpass Soft with an empty sample selection filters the whole cycle: a square's edges soften
    // far from the selection's place.
    auto square = std::make_shared<CZIRKWaveTable> (rig.processor->getEngine().getSettings());
    square->addPositions (1);
    Cycle s (2048);
    for (int i = 0; i < 2048; ++i)
        s[(size_t) i] = i < 1024 ? 0.8f : -0.8f;
    square->setNaiveTable (0, s, true, rig.processor->getWTmode());
    rig.bank().replaceWavetable (square);
    rig.wt().selectOscBank (0);
    rig.wt().getEditorOscilloscope()->setSampleSelection (10, 10);
    h.c_generationOptions->setSelectedItemIndex (11, juce::sendNotificationSync);
    click (*h.c_iconGenerate);
    rig.waitForJobs();
    // The generated positions smooth further and further; one of them, far from sample 10:
    auto generated = rig.wt().getNewestEditedWavetable();
    ASSERT_GT (generated->getNumPositions(), 10);
    const auto filtered = generated->getNaiveTable (10);
    EXPECT_GT (std::abs (filtered[1024] - s[1024]), 0.01f) << "the edge in the middle of the cycle changed";
}

namespace
{
// The edits a job can be given, each started from the message thread on the Rig's table
// (position 0 selected, the whole cycle selected).
struct JobCase
{
    const char* name;
    std::function<void (Rig&)> start;
};

const JobCase jobCases[] = {
    { "the Level knob", [] (Rig& rig)
      {
          auto& knob = *rig.header().c_Level;
          const auto centre = knob.getLocalBounds().getCentre().toFloat();
          const auto downTime = juce::Time::getCurrentTime();
          knob.mouseDown (controltest::event (knob, centre, centre, controltest::left, 1, false, downTime));
          knob.mouseDrag (controltest::event (knob, centre.translated (0, -60), centre, controltest::left, 1, true, downTime));
          knob.mouseUp (controltest::event (knob, centre.translated (0, -60), centre, juce::ModifierKeys(), 1, true, downTime));
      } },
    { "Normalize (Each)", [] (Rig& rig) { ASSERT_TRUE (rig.wt().startApplyOrGenerate (13, 0.0, 0, 0, 0, 0, nullptr, true)); } },
    { "a frequency-domain edit", [] (Rig& rig)
      {
          // The fundamental moved to the third harmonic.
          auto bins = rig.bank().getWavetable()->getFreqDomainBuffer (0);
          std::swap (bins[1], bins[3]);
          ZIRKWaveTableEditorComponent::FreqDomainBinList list;
          list.push_back ({ 0, bins });
          ASSERT_TRUE (rig.wt().startFreqDomainJob (std::move (list), true));
      } },
};

// Another edit of the bank that replaces its pending table, as deleting positions or an undo does.
void addPositionOnAFreshCopy (CZIRKOscillatorBank& bank)
{
    ZIRKWaveTableEditorComponent::changeWavetable (bank, true, true, [] (CZIRKWaveTable& t) { t.addPosition(); });
}
// Starts a job and holds it at its first hand-over until released.
class HeldJob
{
public:
    HeldJob (Rig& r, const JobCase& c) : rig (r)
    {
        rig.wt().beforeEditHandOver = [this] (int attempt)
        {
            if (attempt > 0)
                return;
            reached.signal();
            released.wait (10000);
        };
        c.start (rig);
    }
    // A test that stops early still lets its job end before the hook goes.
    ~HeldJob()
    {
        released.signal();
        rig.waitForJobs();
        rig.wt().beforeEditHandOver = nullptr;
    }
    bool reachedHandOver() { return reached.wait (10000); }
    void release() { released.signal(); }

private:
    Rig& rig;
    juce::WaitableEvent reached, released;
};
} // namespace

TEST (NebulorWTEditorCommandJobs, AnEditLandingWhileAJobRunsIsKeptAndTheJobAppliesOnTopOfIt)
{
    for (const auto& c : jobCases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        auto& bank = rig.bank();
        // Undo steps are taken here, not by the bank's one-second clock.
        bank.stopTimer();
        bank.timerCallback();
        const auto original = rig.newest();
        const auto second = rig.wt().getNewestEditedWavetable()->getNaiveTable (1);

        // The job computes, then waits before its hand-over until the other edit has landed.
        HeldJob held (rig, c);
        ASSERT_TRUE (held.reachedHandOver()) << "the job never came to its hand-over";
        addPositionOnAFreshCopy (bank);
        held.release();
        rig.waitForJobs();

        auto newest = rig.wt().getNewestEditedWavetable();
        ASSERT_EQ (newest->getNumPositions(), 3) << "the added position was lost";
        EXPECT_GT (maxDifference (newest->getNaiveTable (0), original), 0.01f) << "the job's result was lost";
        EXPECT_EQ (newest->getNaiveTable (1), second) << "the job reached a position it was not given";
        EXPECT_EQ (bank.getRunningEditCount(), 0);

        // Both land in the next block and make one undo step, which goes back to before both.
        bank.startSoftChange();
        bank.commitSoftChange (false);
        ASSERT_EQ (bank.getWavetable(), newest);
        bank.timerCallback();
        ASSERT_TRUE (bank.undoWavetableChange());
        bank.startSoftChange();
        bank.commitSoftChange (false);
        EXPECT_EQ (bank.getWavetable()->getNumPositions(), 2);
        EXPECT_EQ (bank.getWavetable()->getNaiveTable (0), original);
        rig.wt().beforeEditHandOver = nullptr;
    }
}

TEST (NebulorWTEditorCommandJobs, AJobWhoseTableIsReplacedOnEveryRunIsFinishedOnTheMessageThread)
{
    for (const auto& c : jobCases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        auto& bank = rig.bank();
        const auto original = rig.newest();

        // Every run on the worker finds its table replaced by then; the message thread's does not.
        std::atomic<int> replaced { 0 };
        std::atomic<bool> lastOnMessageThread { false };
        rig.wt().beforeEditHandOver = [&] (int)
        {
            lastOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            if (! lastOnMessageThread)
            {
                addPositionOnAFreshCopy (bank);
                ++replaced;
            }
        };
        c.start (rig);
        for (int i = 0; i < 1000 && (rig.wt().getPendingEditJobs() > 0 || ZIRKWavetableJobs::running() > 0); ++i)
            pump (5);
        ASSERT_EQ (rig.wt().getPendingEditJobs(), 0) << "a job never ended";
        EXPECT_TRUE (lastOnMessageThread.load());

        auto newest = rig.wt().getNewestEditedWavetable();
        EXPECT_EQ (newest->getNumPositions(), 2 + replaced.load()) << "an added position was lost";
        EXPECT_GT (replaced.load(), 1);
        EXPECT_GT (maxDifference (newest->getNaiveTable (0), original), 0.01f) << "the job's result was lost";
        EXPECT_EQ (bank.getRunningEditCount(), 0);
        rig.wt().beforeEditHandOver = nullptr;
    }
}

TEST (NebulorWTEditorCommandJobs, AnUndoLandingWhileAJobRunsAlsoUndoesTheJob)
{
    for (const auto& c : jobCases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        auto& bank = rig.bank();
        bank.stopTimer();
        bank.timerCallback();
        const auto original = rig.newest();

        // One undo step: a position added and played.
        rig.wt().changeEditedWavetable ([] (CZIRKWaveTable& t) { t.addPosition(); });
        bank.startSoftChange();
        bank.commitSoftChange (false);
        bank.timerCallback();
        ASSERT_EQ (bank.getWavetable()->getNumPositions(), 3);

        HeldJob held (rig, c);
        ASSERT_TRUE (held.reachedHandOver()) << "the job never came to its hand-over";
        ASSERT_TRUE (bank.undoWavetableChange());
        held.release();
        rig.waitForJobs();

        // Had the job been handed over first, the undo would have gone back to before it too.
        auto newest = rig.wt().getNewestEditedWavetable();
        EXPECT_EQ (newest->getNumPositions(), 2) << "the undo was lost";
        EXPECT_EQ (newest->getNaiveTable (0), original) << "the job outlived the undo";
        EXPECT_EQ (bank.getRunningEditCount(), 0);
        rig.wt().beforeEditHandOver = nullptr;
    }
}
