// What other threads hand to the audio thread, and what the audio thread leaves to them, while
// blocks run: loads, saves holding the envelope data, voices built on the load worker; and the
// undo history, which a restore on another thread and the message thread take in turn.
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "support/AllocationCounter.h"
#include "tools/plughost/TransportPlayHead.h"

#include <atomic>
#include <thread>

using namespace enginetest;

namespace
{
void renderBlock (Rig& rig)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    rig.processor->processBlock (buffer, midi);
}
} // namespace

// The host's automation reaches the audio thread before a block (JUCE hands it over there) while
// a load on another thread has parked the engine: the change waits for the first block after the
// load and then takes the value the parameter holds by then.
TEST (NebulorAudioThreadHandover, AutomationMetWhileALoadRunsWaitsForTheLoad)
{
    struct Case
    {
        const char* label;
        bool loadSetsTheParameter;
        float expected;
    };
    const Case cases[] = { { "the load leaves it", false, 20.0f }, { "the load sets it too", true, 60.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Rig rig (48000.0, 256);
        auto& editorSide = rig.settings().stepSeqEditor[0];
        onFreshThread ([&] { rig.set ("m_fGlide_STEPSEQ1", 0.0f); });
        onFreshThread ([&] { renderBlock (rig); });
        ASSERT_FLOAT_EQ (editorSide.getStepSeqGlide(), 0.0f);

        onFreshThread ([&] { ASSERT_TRUE (rig.engine().suspendProcessing()); });
        onFreshThread ([&] {
            renderBlock (rig); // parks
            ASSERT_TRUE (rig.engine().isProcessingSuspended());
            rig.set ("m_fGlide_STEPSEQ1", 20.0f);
        });
        EXPECT_FLOAT_EQ (editorSide.getStepSeqGlide(), 0.0f) << "written while the load owns the data";

        onFreshThread ([&] {
            if (c.loadSetsTheParameter)
                rig.set ("m_fGlide_STEPSEQ1", 60.0f);
            ASSERT_TRUE (rig.engine().resumeProcessing());
        });
        onFreshThread ([&] { renderBlock (rig); });
        EXPECT_FLOAT_EQ (editorSide.getStepSeqGlide(), c.expected);
        EXPECT_FLOAT_EQ (rig.get ("m_fGlide_STEPSEQ1"), c.expected);
    }
}

// A save (or the editor) holds an envelope's data while a matrix slot moves its sustain: the audio
// thread neither waits for the data nor writes it meanwhile, and follows again once it is free.
TEST (NebulorAudioThreadHandover, AnEnvelopeHeldElsewhereNeitherHoldsUpTheAudioThreadNorStaysStale)
{
    Rig rig (48000.0, 256);
    const int sustain = rig.processor->getModDestinationIndex ("m_fSustainLevel_MSEG1");
    ASSERT_GE (sustain, 0);
    rig.set ("m_uModMatSrce1", 9.0f); // LFO1
    rig.set ("m_uModMatDest1", (float) sustain);
    rig.set ("m_fModMatVal1", 50.0f);
    rig.set ("m_fLFOFreq_LFO1", 5.0f);
    auto& data = rig.settings().mseg[0];

    ASSERT_GT (renderCounted (rig, 40, true).peak, 0.0f);
    const double moving = data.getSustainLevel();
    renderCounted (rig, 20, false);
    ASSERT_NE (data.getSustainLevel(), moving) << "the slot moves the sustain";

    const double atHold = data.getSustainLevel();
    LockHeldElsewhere holder (data.getDataLock(), [&] {
        EXPECT_EQ (data.getSustainLevel(), atHold) << "written while another thread holds the data";
    });
    const auto whileHeld = renderCounted (rig, 20, false);
    holder.release();
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (whileHeld.lockWaits, 0u);
    EXPECT_GT (whileHeld.peak, 0.0f) << "the envelope goes on with the shape it has";

    renderCounted (rig, 20, false);
    EXPECT_NE (data.getSustainLevel(), atHold);
}

// A voice built on the load worker while blocks run draws nothing from the instance's generator,
// which the audio thread draws from at the same time (and renders depend on).
TEST (NebulorAudioThreadHandover, VoicesBuiltOffTheAudioThreadLeaveTheInstancesGeneratorAlone)
{
    Rig rig (48000.0, 256);
    onFreshThread ([&] {
        rig.set ("m_bExciterOnOff_OscA", 1.0f); // drift draws at every frequency update
        rig.set ("m_uPolyMode", 1.0f);           // Poly4
    });
    onFreshThread ([&] { renderBlock (rig); });
    ASSERT_EQ (rig.poly().getCreatedVoiceCount(), 4);

    auto& random = rig.settings().voiceRandom;
    random.seed (5);
    onFreshThread ([&] { rig.poly().prepareVoices (CZIRKPoly::maxVoices); });
    EXPECT_EQ (random.getState(), 5u);

    // The voices are ready all the same: bringing them in plays them.
    onFreshThread ([&] { rig.set ("m_uPolyMode", 3.0f); });
    onFreshThread ([&] { renderBlock (rig); });
    EXPECT_EQ (rig.poly().getCreatedVoiceCount(), CZIRKPoly::maxVoices);
}

// A tempo change re-times the synced envelopes on the audio thread; a copy that a save or the
// editor holds meanwhile is neither waited for nor written, and follows the tempo once free.
TEST (NebulorAudioThreadHandover, ATempoChangeRetimesAHeldEnvelopeOnceItIsFree)
{
    Rig rig (48000.0, 256);
    onFreshThread ([&] { rig.set ("m_bMSEGSynch_MSEG2", 1.0f); });
    plughost::TransportPlayHead transport (48000.0, 120.0);
    rig.processor->setPlayHead (&transport);
    size_t lockWaits = 0;
    auto render = [&] (int blocks) {
        onFreshThread ([&] {
            testsupport::ScopedAllocationCounter counter;
            for (int b = 0; b < blocks; ++b)
            {
                renderBlock (rig);
                transport.samplePosition += 256;
            }
            lockWaits = counter.lockWaits();
        });
    };
    render (4);
    auto& editorSide = rig.settings().msegEditor[1];
    const double decayAt120 = editorSide.getDecayTime();
    ASSERT_GT (decayAt120, 0.0);

    LockHeldElsewhere holder (editorSide.getDataLock(), [&] {
        EXPECT_EQ (editorSide.getDecayTime(), decayAt120) << "written while another thread holds the data";
    });
    transport.bpm = 60.0;
    render (4);
    holder.release();
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (lockWaits, 0u);
    EXPECT_NEAR (rig.settings().mseg[1].getDecayTime(), 2.0 * decayAt120, 0.01 * decayAt120) << "the free copy follows at once";

    render (1);
    EXPECT_NEAR (editorSide.getDecayTime(), 2.0 * decayAt120, 0.01 * decayAt120);
}

// More automation than the hand-over queue holds arrives while a load has the engine parked: the
// writer neither waits for blocks nor writes the engine itself, and the last value is not lost.
TEST (NebulorAudioThreadHandover, AFloodOfAutomationDuringALoadWaitsForItAndIsNotLost)
{
    Rig rig (48000.0, 256);
    auto& editorSide = rig.settings().stepSeqEditor[1];
    onFreshThread ([&] { rig.set ("m_fGlide_STEPSEQ2", 0.0f); });
    onFreshThread ([&] { renderBlock (rig); });

    // The load's thread lives while the engine is parked, as a real load does.
    std::atomic<int> stage { 0 };
    std::thread load ([&] {
        EXPECT_TRUE (rig.engine().suspendProcessing());
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        EXPECT_TRUE (rig.engine().resumeProcessing());
    });
    while (stage != 1)
        std::this_thread::yield();
    onFreshThread ([&] { renderBlock (rig); });
    EXPECT_TRUE (rig.engine().isProcessingSuspended());

    onFreshThread ([&] {
        for (int i = 0; i < ZIRKParameterChangeQueue::capacity + 100; ++i)
            rig.set ("m_fGlide_STEPSEQ2", i % 2 == 0 ? 30.0f : 40.0f);
        rig.set ("m_fGlide_STEPSEQ2", 70.0f);
    });
    EXPECT_FLOAT_EQ (editorSide.getStepSeqGlide(), 0.0f) << "written while the load owns the data";

    stage = 2;
    load.join();
    onFreshThread ([&] { renderBlock (rig); });
    EXPECT_FLOAT_EQ (editorSide.getStepSeqGlide(), 70.0f);
}

namespace
{
// Runs `whileLoading` once, on the loading thread, as the load rewrites the parameter `id`.
struct RewriteProbe : juce::AudioProcessorValueTreeState::Listener
{
    RewriteProbe (juce::AudioProcessorValueTreeState& tree, const char* id, std::function<void()> whileLoading)
        : tree (tree), id (id), whileLoading (std::move (whileLoading))
    {
        tree.addParameterListener (id, this);
    }
    ~RewriteProbe() override { tree.removeParameterListener (id, this); }
    void parameterChanged (const juce::String&, float) override
    {
        if (armed.exchange (false))
            whileLoading();
    }
    juce::AudioProcessorValueTreeState& tree;
    juce::String id;
    std::function<void()> whileLoading;
    std::atomic<bool> armed { false };
};

// A state in which the step sequencer's glide is 20 ms; the rig is left at 0.
juce::MemoryBlock stateWithGlide (Rig& rig)
{
    onFreshThread ([&] { rig.set ("m_fGlide_STEPSEQ1", 20.0f); });
    juce::MemoryBlock state;
    rig.processor->getStateInformation (state);
    onFreshThread ([&] { rig.set ("m_fGlide_STEPSEQ1", 0.0f); });
    return state;
}
} // namespace

// A host's state restore that begins between two blocks: the next block starts while the load
// rewrites the engine. That block stays silent and leaves the engine alone (here: the tempo it
// brings, which would re-time the synced modulators under the load), and the block after the load
// plays with it.
TEST (NebulorAudioThreadHandover, ABlockThatStartsDuringALoadLeavesTheEngineAlone)
{
    Rig rig (48000.0, 256);
    plughost::TransportPlayHead transport (48000.0, 120.0);
    rig.processor->setPlayHead (&transport);
    auto render = [&] (juce::MidiBuffer midi) {
        float peak = 0.0f;
        onFreshThread ([&] {
            juce::AudioBuffer<float> buffer (2, 256);
            rig.processor->processBlock (buffer, midi);
            peak = buffer.getMagnitude (0, 256);
            transport.samplePosition += 256;
        });
        return peak;
    };
    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 0);
    render (note);
    for (int i = 0; i < 8; ++i)
        render ({});
    ASSERT_DOUBLE_EQ (rig.settings().tempoBpm.load(), 120.0);
    const auto state = stateWithGlide (rig);

    bool blockRan = false;
    double tempoSeen = 0.0;
    float peakSeen = -1.0f;
    RewriteProbe probe (rig.processor->getParameterTree(), "m_fGlide_STEPSEQ1", [&] {
        transport.bpm = 90.0;
        peakSeen = render (note);
        tempoSeen = rig.settings().tempoBpm.load();
        blockRan = true;
    });
    probe.armed = true;
    onFreshThread ([&] { rig.processor->setStateInformation (state.getData(), (int) state.getSize()); });

    ASSERT_TRUE (blockRan) << "the load rewrote the parameter";
    EXPECT_DOUBLE_EQ (tempoSeen, 120.0) << "the block took the tempo while the load rewrote the engine";
    EXPECT_EQ (peakSeen, 0.0f);
    EXPECT_FLOAT_EQ (rig.get ("m_fGlide_STEPSEQ1"), 20.0f);
    render ({});
    EXPECT_DOUBLE_EQ (rig.settings().tempoBpm.load(), 90.0);
    rig.processor->setPlayHead (nullptr);
}

// A load that begins while a program change's fade-out plays waits until it has been heard;
// if blocks stopped coming, the load goes ahead all the same.
TEST (NebulorAudioThreadHandover, ALoadWaitsForTheFadeOutThatPlays)
{
    for (const bool blocksCome : { true, false })
    {
        SCOPED_TRACE (blocksCome ? "blocks come" : "blocks stopped");
        Rig rig (48000.0, 256);
        onFreshThread ([&] { renderBlock (rig); });
        const auto state = stateWithGlide (rig);

        int fadeLeftAtRewrite = -1;
        RewriteProbe probe (rig.processor->getParameterTree(), "m_fGlide_STEPSEQ1",
                            [&] { fadeLeftAtRewrite = rig.engine().m_iFadeOutSamplesLeft.load(); });
        probe.armed = true;
        rig.engine().m_iFadeOutSamplesLeft.store (600);

        std::atomic<bool> loaded { false };
        std::thread load ([&] {
            rig.processor->setStateInformation (state.getData(), (int) state.getSize());
            loaded = true;
        });
        if (blocksCome)
        {
            // Blocks begin once the load asked for the engine, as they would right after.
            while (! rig.engine().isSuspendRequested() && ! loaded)
                std::this_thread::yield();
            onFreshThread ([&] {
                for (int i = 0; i < 2000 && ! loaded; ++i)
                {
                    renderBlock (rig);
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
            });
        }
        load.join();
        EXPECT_EQ (fadeLeftAtRewrite, 0);
        EXPECT_NE (rig.processor->getErrorCode(), 16) << "the load gave up";
        EXPECT_FLOAT_EQ (rig.get ("m_fGlide_STEPSEQ1"), 20.0f);
    }
}

// A host that once rendered on its main thread (an offline bounce) and plays on an audio thread
// now: a restore on the main thread still parks the engine for the audio thread's blocks.
TEST (NebulorAudioThreadHandover, AThreadThatRenderedBeforeLoadsLikeAnyOther)
{
    Rig rig (48000.0, 256);
    plughost::TransportPlayHead transport (48000.0, 120.0);
    rig.processor->setPlayHead (&transport);
    auto render = [&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        rig.processor->processBlock (buffer, midi);
        transport.samplePosition += 256;
    };
    const auto state = stateWithGlide (rig);
    double tempoSeen = 0.0;
    RewriteProbe probe (rig.processor->getParameterTree(), "m_fGlide_STEPSEQ1", [&] {
        transport.bpm = 90.0;
        onFreshThread (render);
        tempoSeen = rig.settings().tempoBpm.load();
    });
    onFreshThread ([&] {
        render(); // the bounce
        std::thread audio ([&] { render(); });
        audio.join();
        probe.armed = true;
        rig.processor->setStateInformation (state.getData(), (int) state.getSize());
    });
    EXPECT_DOUBLE_EQ (tempoSeen, 120.0) << "a block ran into the load";
    EXPECT_FLOAT_EQ (rig.get ("m_fGlide_STEPSEQ1"), 20.0f);
    rig.processor->setPlayHead (nullptr);
}

namespace
{
struct EditStep : juce::UndoableAction
{
    bool perform() override { return true; }
    bool undo() override { return true; }
};
} // namespace

// The undo history is not thread-safe. While a host's restore on its own thread records into it
// (the tree takes the new state), an edit on the message thread leaves it alone, and so does the
// new history an earlier restore left to the message thread; that starts once the history is free.
TEST (NebulorUndoHistory, AnEditOnTheMessageThreadLeavesTheHistoryToARestoreOnAnotherThread)
{
    Rig rig (48000.0, 256);
    auto& history = rig.processor->getUndoManager();
    juce::MemoryBlock plain;
    rig.processor->getStateInformation (plain);
    const auto state = stateWithGlide (rig);
    onFreshThread ([&] { rig.processor->setStateInformation (plain.getData(), (int) plain.getSize()); });
    history.perform (new EditStep);
    ASSERT_TRUE (history.canUndo());

    std::atomic<bool> restoring { false }, edited { false };
    bool keptWhileRestoring = false;
    RewriteProbe probe (rig.processor->getParameterTree(), "m_fGlide_STEPSEQ1", [&] {
        restoring = true;
        for (int i = 0; i < 2000 && ! edited; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        keptWhileRestoring = history.canUndo();
    });
    probe.armed = true;
    std::thread host ([&] { rig.processor->setStateInformation (state.getData(), (int) state.getSize()); });
    for (int i = 0; i < 4000 && ! restoring; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    rig.processor->beginUndoTransaction();
    edited = true;
    host.join();
    ASSERT_TRUE (restoring.load()) << "the restore rewrote the parameter";
    EXPECT_TRUE (keptWhileRestoring) << "the message thread cleared the history under the restore";

    history.perform (new EditStep);
    rig.processor->beginUndoTransaction();
    EXPECT_FALSE (history.canUndo()) << "the new history the restores asked for";
}
