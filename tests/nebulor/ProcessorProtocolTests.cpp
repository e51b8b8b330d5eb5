/*
 * Drives the processor the way a host does and checks what comes back: error codes, cleared or
 * untouched buffers, and the engine's rate, block size and fade counters. The suspension tests
 * split one handshake between threads: a worker requests suspension, a later block on an audio
 * thread parks the engine and outputs silence, and the worker resumes it. Prepare must obtain the
 * same hold, so it is also run against a suspension it does not own. Thread roles matter
 * throughout, because suspend and resume have no effect when called from a thread that has
 * processed a block.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <malloc.h>
#include <thread>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
// Makes both calls in host order: JUCE's base class stores the rate and block size only through
// setRateAndBufferSizeDetails, and prepareToPlay does not do that by itself.
std::unique_ptr<ZIRKAudioProcessor> makePrepared (double rate = 48000.0, int block = 256)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    p->setRateAndBufferSizeDetails (rate, block);
    p->prepareToPlay (rate, block);
    return p;
}

// A thread that has run a block stays an audio thread, so the host's main thread and the
// workers are played by fresh threads.
template <typename Fn>
void onFreshThread (Fn&& fn)
{
    std::thread t (std::forward<Fn> (fn));
    // Joining before returning lets callers capture locals by reference and keeps consecutive
    // calls strictly ordered, so each step sees the finished result of the one before.
    t.join();
}

void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, buffer.getNumSamples());
}
} // namespace

TEST (NebulorErrors, MessagesByCode)
{
    // The last four codes have no message of their own, including a negative and a very large one,
    // and must all end at the same fallback text.
    const std::pair<int, const char*> cases[] = {
        { 0, "No error." },
        { 7, "The version of the preset format is unknown." },
        { 16, "Loading the preset failed. Process lock failed." },
        { 17, "An internal wavetable engine error occured. Please reload the plugin." },
        { 21, "The maximum supported buffer size is exceeded." },
        { 22, "The maximum polyphony value could not be set. Please reload the plugin." },
        { 23, "Error state - reload plugin" }, { 25, "Error state - reload plugin" },
        { -1, "Error state - reload plugin" }, { 1000, "Error state - reload plugin" },
    };
    for (auto& [code, text] : cases)
        EXPECT_EQ (ZIRKAudioProcessor::getErrorMessage (code), juce::String (text)) << code;
}

TEST (NebulorErrors, StateIsStickyAndSettableFromAnyThread)
{
    auto instance = std::make_unique<ZIRKAudioProcessor>();
    auto& p = *instance;
    EXPECT_FALSE (p.isErrorSet());
    EXPECT_EQ (p.getErrorCode(), 0);

    std::thread other ([&p] { p.setErrorState (13); });
    other.join();
    EXPECT_TRUE (p.isErrorSet());
    EXPECT_EQ (p.getErrorCode(), 13);

    // A later error replaces the earlier one, so 13 becomes 7, and only the explicit clear brings
    // the code back to 0.
    p.setErrorState (7);
    EXPECT_EQ (p.getErrorCode(), 7);
    p.clearErrorState();
    EXPECT_FALSE (p.isErrorSet());
    EXPECT_EQ (p.getErrorCode(), 0);
}

TEST (NebulorBlocks, OverlongBlockIsRefusedAndCleared)
{
    auto p = makePrepared();
    // One sample above the limit is enough for refusal. The non-zero fill makes the later zero
    // magnitude prove that the buffer was cleared and not merely skipped.
    juce::AudioBuffer<float> huge (2, ZIRKAudioProcessor::maxBlockSize + 1);
    fill (huge, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    p->processBlock (huge, midi);
    EXPECT_EQ (p->getErrorCode(), 21);
    EXPECT_EQ (huge.getMagnitude (0, huge.getNumSamples()), 0.0f);
    EXPECT_TRUE (midi.isEmpty());

    // The largest accepted block renders (silence) and raises nothing new.
    p->clearErrorState();
    // The refused call has emptied the MIDI buffer, so no note sounds here and the 0.5 input must
    // come out as silence.
    juce::AudioBuffer<float> largest (2, ZIRKAudioProcessor::maxBlockSize);
    fill (largest, 0.5f);
    p->processBlock (largest, midi);
    EXPECT_FALSE (p->isErrorSet());
    EXPECT_EQ (largest.getMagnitude (0, largest.getNumSamples()), 0.0f);
}

// What one instance costs a host that loads many: its default patch prepared at 48 kHz / 512.
// Of what it reserves, 8 MB is the wavetable effects' store of built bands and about 3 MB the
// voices' comb lines: address space that becomes resident only as effects and combs use it.
TEST (NebulorBlocks, PreparedDefaultInstanceHoldsUnderFortyEightMegabytes)
{
    auto heapInUse = []
    {
        // glibc reports large mmapped allocations in hblkhd, apart from the ordinary heap bytes in
        // uordblks. Without both, the big buffers could be missed.
        const auto info = mallinfo2();
        return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    };
    const double before = heapInUse();
    auto p = makePrepared (48000.0, 512);
    EXPECT_LT (heapInUse() - before, 48.0);
}

TEST (NebulorBlocks, PrepareLimitsTheBlockSizeAndIgnoresZeroes)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    auto& engine = p->getEngine();

    // A zero rate, a zero block size and a NaN rate are each ignored without touching the engine,
    // which stays at block size 0 and its initial rate of 44100.
    p->prepareToPlay (0.0, 512);
    p->prepareToPlay (44100.0, 0);
    p->prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 512);
    EXPECT_EQ (engine.getSamplesPerBlock(), 0);
    EXPECT_EQ (engine.getSampleRate(), 44100);

    // Too large a block size is reported but does not stop the prepare: the size is limited to the
    // maximum and the rate is still taken over. The fade length of 4800 samples is 50 ms at 96
    // kHz.
    p->prepareToPlay (96000.0, 40000);
    EXPECT_EQ (p->getErrorCode(), 21);
    EXPECT_EQ (engine.getSamplesPerBlock(), ZIRKAudioProcessor::maxBlockSize);
    EXPECT_EQ (engine.getSampleRate(), 96000);
    EXPECT_EQ (engine.m_iFadeLength.load(), 4800);
    EXPECT_FALSE (engine.isSuspendRequested());
}

TEST (NebulorBlocks, FirstBlockStartsAudioAndReleaseBeforeItDoesNothing)
{
    // Preparing alone does not count as started audio; the first processed block does. Release
    // must leave no suspend request behind in either state.
    auto p = makePrepared();
    p->releaseResources();
    EXPECT_FALSE (p->hasAudioStarted());
    EXPECT_FALSE (p->isEngineSuspendRequested());

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    EXPECT_TRUE (p->hasAudioStarted());
    EXPECT_FALSE (p->isBlockInProgress());

    p->releaseResources();
    EXPECT_FALSE (p->isEngineSuspendRequested());
}

TEST (NebulorBlocks, BypassDropsMidiKeepsAudioAndReprepares)
{
    auto p = makePrepared (48000.0, 256);
    auto& engine = p->getEngine();
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    // Zeroing the counter ends the first fade-in, so a non-zero value later can only come from a
    // new prepare.
    engine.m_iFadeInSamplesLeft.store (0);

    fill (buffer, 0.25f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    p->processBlockBypassed (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (buffer.getSample (1, 100), 0.25f);
    EXPECT_TRUE (p->isHostBypassing());

    // The first normal block prepares again, so the engine fades in.
    p->processBlock (buffer, midi);
    EXPECT_FALSE (p->isHostBypassing());
    // The block that triggers the new prepare already plays the first 256 samples of the fade,
    // hence the difference.
    EXPECT_EQ (engine.m_iFadeInSamplesLeft.load(), engine.m_iFadeLength.load() - 256);
}

TEST (NebulorBlocks, OutputChannelsWithoutInputAreCleared)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    // With the input bus disabled, both buffer channels are output only. Whatever the host left in
    // them, here 1.0, must not be heard.
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (p->setBusesLayout (layout));
    p->setRateAndBufferSizeDetails (44100.0, 128);
    p->prepareToPlay (44100.0, 128);

    juce::AudioBuffer<float> buffer (2, 128);
    fill (buffer, 1.0f);
    juce::MidiBuffer midi;
    p->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);
}

TEST (NebulorSuspension, HandshakeKeepsTwoWorkersApart)
{
    auto p = makePrepared();
    auto& engine = p->getEngine();
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Every block gets its own thread so that the test's main thread does not become an audio
    // thread.
    auto block = [&] { onFreshThread ([&] { p->processBlock (buffer, midi); }); };
    block();

    onFreshThread ([&] {
        EXPECT_FALSE (ZIRKAudioProcessor::isAudioThread());
        // The first request takes the hold and the second is refused, even from the same thread.
        // The request alone gives no access to the audio data: a block has to run and park the
        // engine first.
        EXPECT_TRUE (engine.suspendProcessing());
        EXPECT_FALSE (engine.suspendProcessing());
        EXPECT_FALSE (p->canTouchAudioData());
    });

    fill (buffer, 1.0f);
    block();
    EXPECT_TRUE (engine.isProcessingSuspended());
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);

    // This is not the thread that requested the suspension, yet it may resume it. A second resume
    // finds nothing held and returns false.
    onFreshThread ([&] {
        EXPECT_TRUE (p->canTouchAudioData());
        EXPECT_TRUE (engine.resumeProcessing());
        EXPECT_FALSE (engine.resumeProcessing());
        EXPECT_FALSE (engine.isProcessingSuspended());
    });

    // On the audio thread suspend and resume change nothing.
    onFreshThread ([&] {
        p->processBlock (buffer, midi);
        EXPECT_TRUE (ZIRKAudioProcessor::isAudioThread());
        // Both calls report success here, so the return value does not prove that a suspension is
        // held; isSuspendRequested shows that none was made.
        EXPECT_TRUE (engine.suspendProcessing());
        EXPECT_FALSE (engine.isSuspendRequested());
        EXPECT_TRUE (engine.resumeProcessing());
        EXPECT_TRUE (p->canTouchAudioData());
    });
}

TEST (NebulorSuspension, FadeOutFinishesBeforeTheEngineParks)
{
    auto p = makePrepared (48000.0, 256);
    auto& engine = p->getEngine();
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    auto block = [&] { onFreshThread ([&] { p->processBlock (buffer, midi); }); };
    block();

    // With 256 samples a block, 600 fall to 344 and then 88, so after two blocks the engine must
    // still be running. The third block uses up the rest, and by the end of the fourth the engine
    // must be parked.
    engine.m_iFadeOutSamplesLeft.store (600);
    onFreshThread ([&] { ASSERT_TRUE (engine.suspendProcessing()); });
    block();
    block();
    EXPECT_FALSE (engine.isProcessingSuspended());
    block();
    block();
    EXPECT_TRUE (engine.isProcessingSuspended());
    onFreshThread ([&] { EXPECT_TRUE (engine.resumeProcessing()); });
}

// The host prepares and releases from its main thread while the audio thread runs blocks and a
// worker takes the engine for loads; nobody may hang, nobody may resume a suspension another
// thread holds, and the engine must end up running.
TEST (NebulorSuspension, ConcurrentPrepareReleaseAndWorkerSuspension)
{
    auto p = makePrepared (44100.0, 128);
    auto& engine = p->getEngine();
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 0);
            p->processBlock (buffer, midi);
            ++blocks;
            // A block of 128 samples lasts about 2.9 ms at 44.1 kHz, so this pause lets blocks
            // arrive faster than real time and gives the threads more chances to collide.
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });
    // The worker and the host start only after a first block, so both meet an engine whose audio
    // is already running.
    while (blocks.load() == 0)
        std::this_thread::yield();

    std::atomic<int> workerLoads { 0 };
    std::thread worker ([&] {
        // Under load the host may win every early attempt: keep trying (bounded) until one load ran.
        for (int i = 0; i < 40 || (workerLoads.load() == 0 && i < 5000); ++i)
        {
            // A refused request means another thread holds the engine. The worker then skips this
            // turn and must not resume, since the hold is not its own.
            if (engine.suspendProcessing())
            {
                while (! engine.isProcessingSuspended())
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
                EXPECT_TRUE (p->canTouchAudioData());
                ++workerLoads;
                // Success here shows that the host thread did not release the worker's hold in the
                // meantime.
                EXPECT_TRUE (engine.resumeProcessing());
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    std::thread host ([&] {
        for (int i = 0; i < 40; ++i)
        {
            p->prepareToPlay (i % 2 == 0 ? 44100.0 : 48000.0, 128);
            p->releaseResources();
        }
    });

    host.join();
    worker.join();
    // The audio thread has to stop last: the worker's wait for the parked engine ends only when
    // another block runs.
    stop.store (true);
    audio.join();

    EXPECT_GT (workerLoads.load(), 0);
    EXPECT_FALSE (engine.isSuspendRequested());
}

TEST (NebulorSuspension, PrepareNeverResumesAnotherThreadsSuspension)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    auto& engine = p->getEngine();

    // The thread ends but its suspension stays, so the hold belongs to the engine's state and not
    // to a living thread. A failed ASSERT inside the lambda leaves only the lambda.
    onFreshThread ([&] { ASSERT_TRUE (engine.suspendProcessing()); });
    onFreshThread ([&] { p->prepareToPlay (48000.0, 512); });

    EXPECT_EQ (p->getErrorCode(), 18);
    EXPECT_TRUE (engine.isSuspendRequested());
    // Only the thread that holds the engine rewrites it: the new rate waits until it lets go,
    // and the loader prepares for it once blocks come.
    EXPECT_EQ (engine.getSampleRate(), 44100);
    onFreshThread ([&] { EXPECT_TRUE (engine.resumeProcessing()); });
    // The pending rate is picked up in the background, so the test polls: up to 500 blocks with 2
    // ms pauses, a little over a second, stopping as soon as the rate arrives.
    for (int i = 0; i < 500 && engine.getSampleRate() != 48000; ++i)
        onFreshThread ([&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            p->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        });
    EXPECT_EQ (engine.getSampleRate(), 48000);
}

TEST (NebulorSuspension, PrepareGivesUpOnALoadThatHoldsTheEngineTooLong)
{
    auto p = makePrepared (44100.0, 256);
    auto& engine = p->getEngine();
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    onFreshThread ([&] { p->processBlock (buffer, midi); });

    // No block runs after this request, so the hold cannot end while prepare waits. Prepare must
    // return with code 18 and leave the old rate and block size together, not a mixture of old and
    // new.
    onFreshThread ([&] { ASSERT_TRUE (engine.suspendProcessing()); });
    onFreshThread ([&] { p->prepareToPlay (96000.0, 512); });

    EXPECT_EQ (p->getErrorCode(), 18);
    EXPECT_EQ (engine.getSampleRate(), 44100);
    EXPECT_EQ (engine.getSamplesPerBlock(), 256);
    onFreshThread ([&] { EXPECT_TRUE (engine.resumeProcessing()); });
}

TEST (NebulorErrors, EditorHeaderShowsTheCurrentError)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> base (p->createEditor());
    auto* editor = dynamic_cast<ZIRKAudioProcessorEditor*> (base.get());
    ASSERT_NE (editor, nullptr);

    EXPECT_TRUE (editor->getHeaderErrorText().isEmpty());
    // No message loop runs between setting the error and reading the text, so the header text must
    // follow the processor's state directly.
    p->setErrorState (21);
    EXPECT_EQ (editor->getHeaderErrorText(), "Error: The maximum supported buffer size is exceeded.");
    p->setErrorState (99);
    EXPECT_EQ (editor->getHeaderErrorText(), "Error: Error state - reload plugin");
    p->clearErrorState();
    EXPECT_TRUE (editor->getHeaderErrorText().isEmpty());
    // The editor has to be destroyed before its processor; the raw editor pointer is invalid from
    // here on.
    base.reset();
}
