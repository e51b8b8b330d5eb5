// The audio thread while a host drives the instrument from its own thread: every parameter
// automated, programs changed and states loaded while blocks render. Nothing on the audio
// thread may allocate, free or wait for a lock.
#include "PatchTestSupport.h"

#include "support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

using namespace patchtest;

namespace
{
struct AudioThreadTally
{
    size_t allocations = 0, frees = 0, locks = 0, lockWaits = 0;
    int blocks = 0, firstBadBlock = -1;
};

// Every parameter of the instrument.
std::vector<juce::RangedAudioParameter*> automatedParameters (ZIRKAudioProcessor& p)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (p.getParameterTree().getParameter (ranged->paramID) == ranged)
                result.push_back (ranged);
    return result;
}

void savePreset (ZIRKAudioProcessor& maker, const juce::File& file, const juce::String& name, float portamento)
{
    setParam (maker, "m_fPortamento", portamento);
    setParam (maker, "m_bDistortionOnOff", 1.0f);
    maker.getPresetData().getCurrentPreset().name = name;
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (maker.savePatchXML (file));
}
} // namespace

// With and without program changes and state loads on the host's thread.
class NebulorHostLoad : public ::testing::TestWithParam<bool>
{
};

TEST_P (NebulorHostLoad, TheAudioThreadStaysFreeOfHeapAndLockWaits)
{
    const bool withLoads = GetParam();
    ScopedHome home;
    juce::MemoryBlock busyState;
    {
        auto maker = makeProcessor();
        savePreset (*maker, home.factoryPresets().getChildFile ("One.znp"), "One", 0.2f);
        savePreset (*maker, home.factoryPresets().getChildFile ("Two.znp"), "Two", 0.4f);
        for (const char* id : { "m_bAtomizerOnOff", "m_bChorusOnOff", "m_bReverbOnOff", "m_bPhaserOnOff" })
            if (maker->getParameterTree().getParameter (id) != nullptr)
                setParam (*maker, id, 1.0f);
        busyState = stateOf (*maker);
    }

    auto p = makeProcessor();
    ASSERT_GE (p->getNumPrograms(), 3);
    const auto parameters = automatedParameters (*p);
    ASSERT_GT (parameters.size(), 700u);
    const auto initialState = stateOf (*p);

    constexpr int blockSize = 256;
    // Under a sanitizer (which then judges the run) a shorter session keeps the run in minutes.
    const int numBlocks = testsupport::ScopedAllocationCounter::countsLocks() ? 3000 : 600;
    p->setRateAndBufferSizeDetails (48000.0, blockSize);
    p->prepareToPlay (48000.0, blockSize);

    std::atomic<bool> audioDone { false };
    // Until its first block the audio thread is not yet known as the audio thread, so the
    // automation handed over before that block takes the path (and lock) of any other thread;
    // the host's thread starts once that block has played.
    std::atomic<bool> firstBlockDone { false };
    AudioThreadTally tally;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::minstd_rand hostRandom (7);
        testsupport::captureStacks (8);
        for (int b = 0; b < numBlocks; ++b)
        {
            buffer.clear();
            midi.clear();
            if (b % 40 == 0)
                for (int n : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, n + (b / 40) % 5, (juce::uint8) 100), n % 7);
            if (b % 40 == 30)
                for (int n : { 48, 55, 60, 64 })
                    midi.addEvent (juce::MidiMessage::noteOff (1, n + (b / 40) % 5), 3);
            if (b % 10 == 5)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, b % 128), 0);

            testsupport::ScopedAllocationCounter counter;
            // A VST3 host hands its automation over inside process(): values set on this thread.
            // (Even parameters here, odd ones on the host's thread: two threads changing the same
            // parameter at once would meet in JUCE's own listener lock of that parameter.)
            for (int k = 0; k < 4; ++k)
            {
                auto* parameter = parameters[(size_t) (hostRandom() % (parameters.size() / 2)) * 2];
                parameter->setValue ((float) (hostRandom() % 1001) / 1000.0f);
            }
            p->processBlock (buffer, midi);
            tally.allocations += counter.allocations();
            tally.frees += counter.frees();
            tally.locks += counter.locks();
            tally.lockWaits += counter.lockWaits();
            if (tally.firstBadBlock < 0 && (counter.allocations() + counter.frees() + counter.lockWaits()) > 0)
                tally.firstBadBlock = b;
            ++tally.blocks;
            firstBlockDone.store (true);
            // Paced near real time, so loads and automation overlap many blocks.
            std::this_thread::sleep_for (std::chrono::microseconds (1000));
        }
        audioDone.store (true);
    });

    // The host's own thread: automation of every parameter, program changes and state loads.
    std::thread host ([&]
    {
        std::minstd_rand random (11);
        while (! firstBlockDone.load())
            std::this_thread::yield();
        for (int round = 0; ! audioDone.load(); ++round)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            for (int k = 0; k < 64 && ! audioDone.load(); ++k)
            {
                auto* parameter = parameters[(size_t) (random() % (parameters.size() / 2)) * 2 + 1];
                parameter->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
            }
            if (! withLoads)
                continue;
            if (round % 50 == 17)
                p->setCurrentProgram (1 + (round / 50) % 2);
            // The editor opening or a finished preset scan reads the shared settings again.
            if (round % 50 == 30)
                p->readSettingsFromFile();
            if (round % 50 == 42)
            {
                const auto& state = (round / 50) % 2 == 0 ? busyState : initialState;
                p->setStateInformation (state.getData(), (int) state.getSize());
            }
        }
    });

    audio.join();
    host.join();
    testsupport::stopCapturing();
    std::string where;
    for (const auto& event : testsupport::capturedStacks())
    {
        where += std::string (testsupport::kindName (event.kind)) + " at\n";
        for (const auto& line : testsupport::describeStack (event))
            where += "    " + line + "\n";
    }
    waitUntilIdle (*p);

    EXPECT_EQ (tally.blocks, numBlocks);
    EXPECT_EQ (tally.allocations, 0u) << "first block with heap or lock waits: " << tally.firstBadBlock;
    EXPECT_EQ (tally.frees, 0u) << where;
    // The one wait that is JUCE's: the host's automation point handed to the parameter tree's
    // listener lock of that parameter, outside the block, while a load on the host's thread sets
    // the same parameter (as JUCE's VST3 wrapper does before it calls the block).
    std::string waits;
    size_t juceListenerWaits = 0;
    for (const auto& event : testsupport::contendedLockStacks())
    {
        const auto stack = testsupport::describeStack (event);
        const bool inBlock = std::any_of (stack.begin(), stack.end(),
                                          [] (const std::string& line) { return line.find ("processBlock") != std::string::npos; });
        const bool juceAdapter = stack.size() > 2 && stack[2].find ("juce::AudioProcessorValueTreeState::ParameterAdapter") != std::string::npos;
        if (juceAdapter && ! inBlock)
        {
            ++juceListenerWaits;
            continue;
        }
        waits += "contended lock at\n";
        for (const auto& line : stack)
            waits += "    " + line + "\n";
    }
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (tally.lockWaits, juceListenerWaits) << "first block with heap or lock waits: " << tally.firstBadBlock << "\n" << waits;
    std::cout << "audio thread: " << tally.allocations << " allocations, " << tally.frees << " frees, " << tally.locks
              << " uncontended mutex locks in " << tally.blocks << " blocks, " << juceListenerWaits
              << " waits in JUCE's parameter tree listener lock\n";
    EXPECT_EQ (p->getErrorCode(), 0) << ZIRKAudioProcessor::getErrorMessage (p->getErrorCode());
}

INSTANTIATE_TEST_SUITE_P (Host, NebulorHostLoad, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "WithProgramsAndStates" : "AutomationOnly"; });

TEST (NebulorHostBypass, LeavingBypassPreparesNothingUnlessTheHostSizeChanged)
{
    ScopedHome home;
    auto p = makeProcessor();
    p->setRateAndBufferSizeDetails (48000.0, 256);
    p->prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    std::atomic<size_t> heap { 0 };
    std::atomic<float> level { 0.0f };
    auto onAudioThread = [&] (bool bypassed, bool withNote)
    {
        std::thread ([&]
        {
            buffer.clear();
            midi.clear();
            if (withNote)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
            testsupport::ScopedAllocationCounter counter;
            if (bypassed)
                p->processBlockBypassed (buffer, midi);
            else
                p->processBlock (buffer, midi);
            heap += counter.allocations() + counter.frees();
            level = buffer.getMagnitude (0, 0, buffer.getNumSamples());
        }).join();
    };

    for (int round = 0; round < 3; ++round)
    {
        onAudioThread (false, true);
        for (int i = 0; i < 4; ++i)
            onAudioThread (false, false);
        EXPECT_GT (level.load(), 0.0f) << round;
        onAudioThread (true, false);
        heap = 0;
        onAudioThread (false, true);
        EXPECT_EQ (heap.load(), 0u) << "leaving bypass, round " << round;
    }

    // The host changed the block size without preparing: silence until the worker has prepared.
    onAudioThread (true, false);
    p->setRateAndBufferSizeDetails (48000.0, 512);
    onAudioThread (false, true);
    EXPECT_EQ (level.load(), 0.0f);
    for (int i = 0; i < 1000 && (p->getEngine().getSamplesPerBlock() != 512 || p->isEngineSuspendRequested()); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    EXPECT_EQ (p->getEngine().getSamplesPerBlock(), 512);
    onAudioThread (false, true);
    for (int i = 0; i < 4; ++i)
        onAudioThread (false, false);
    EXPECT_GT (level.load(), 0.0f);
}
