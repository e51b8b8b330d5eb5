// The load protocol against a running audio thread, and the audio thread's own share of
// the patch, program, meter and controller work.
#include "PatchTestSupport.h"

#include "support/AllocationCounter.h"

#include <functional>

using namespace patchtest;

namespace
{
// Renders blocks on its own thread, as a host's audio thread does, until stopped.
class AudioThread
{
public:
    explicit AudioThread (ZIRKAudioProcessor& processor) : p (processor)
    {
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (! stopRequested.load())
            {
                buffer.clear();
                midi.clear();
                p.processBlock (buffer, midi);
                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });
    }

    ~AudioThread()
    {
        stopRequested.store (true);
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    ZIRKAudioProcessor& p;
    std::atomic<bool> stopRequested { false };
    std::thread thread;
};
} // namespace

TEST (NebulorLoadProtocol, LoadsWhileAudioRunsParkTheEngineAndResumeIt)
{
    ScopedHome home;
    auto maker = makeProcessor();
    setParam (*maker, "m_fPortamento", 0.6f);
    maker->getPresetData().getCurrentPreset().name = "While playing";
    const auto file = home.root.getChildFile ("Playing.znp");
    ASSERT_TRUE (maker->savePatchXML (file));
    const auto state = stateOf (*maker);

    auto p = makeProcessor();
    p->prepareToPlay (48000.0, 256);
    {
        AudioThread audio (*p);
        while (audio.blocks.load() < 3)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        p->loadPatchFromFile (file);
        ASSERT_TRUE (waitForLoads (*p, 1));
        EXPECT_NEAR (paramValue (*p, "m_fPortamento"), 0.6f, 1.0e-5f);
        EXPECT_EQ (p->getPresetData().getCurrentPreset().name, "While playing");

        // From a host thread that has never run a block, as a host restores its project.
        setParam (*p, "m_fPortamento", 0.1f);
        std::thread ([&] { p->setStateInformation (state.getData(), (int) state.getSize()); }).join();
        EXPECT_NEAR (paramValue (*p, "m_fPortamento"), 0.6f, 1.0e-5f);
        EXPECT_EQ (p->getErrorCode(), 0);

        const int before = audio.blocks.load();
        while (audio.blocks.load() < before + 3)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        EXPECT_FALSE (p->getEngine().isSuspendRequested());
    }
    EXPECT_EQ (p->getCompletedLoadCount(), 2);
}

TEST (NebulorLoadProtocol, LoadsFindingAnotherLoadOrASuspendedEngineAreDropped)
{
    ScopedHome home;
    auto maker = makeProcessor();
    setParam (*maker, "m_fPortamento", 0.6f);
    const auto file = home.root.getChildFile ("One.znp");
    ASSERT_TRUE (maker->savePatchXML (file));

    auto p = makeProcessor();
    const float before = paramValue (*p, "m_fPortamento");

    p->incrementLoadCounter();              // another load is counted
    p->loadPatchFromFile (file);
    waitUntilIdle (*p);
    p->decrementLoadCounter();
    EXPECT_EQ (p->getCompletedLoadCount(), 0);

    // Someone else holds the engine. Asked from a fresh thread: a thread that has run blocks
    // counts as the audio thread, for which suspending is a no-op.
    auto onFreshThread = [] (std::function<bool()> f)
    {
        bool result = false;
        std::thread ([&] { result = f(); }).join();
        return result;
    };
    ASSERT_TRUE (onFreshThread ([&] { return p->getEngine().suspendProcessing(); }));
    p->loadPatchFromFile (file);
    waitUntilIdle (*p);
    EXPECT_EQ (p->getCompletedLoadCount(), 0);
    EXPECT_EQ (paramValue (*p, "m_fPortamento"), before);
    ASSERT_TRUE (onFreshThread ([&] { return p->getEngine().resumeProcessing(); }));

    p->loadPatchFromFile (file);
    ASSERT_TRUE (waitForLoads (*p, 1));
    EXPECT_NEAR (paramValue (*p, "m_fPortamento"), 0.6f, 1.0e-5f);
    EXPECT_EQ (p->getErrorCode(), 0);
}

TEST (NebulorLoadProtocol, SteadyBlocksWithControllersAllocateNothing)
{
    ScopedHome home;
    auto p = makeProcessor();
    p->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    buffer.clear();
    p->processBlock (buffer, midi);   // first block sizes the meter

    testsupport::ScopedAllocationCounter counter;
    for (int i = 0; i < 20; ++i)
    {
        buffer.clear();
        midi.clear();
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 111, i * 5), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 40, 3), 10);
        p->processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.allocations(), 0u);
}
