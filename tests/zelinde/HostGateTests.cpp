// The host's edit controller listens to the processor and is removed on the host's thread when
// the host closes the instance: the message thread tells it nothing while the host keeps the
// instance inactive, and what waits is told once the host prepares it again.
#include <gtest/gtest.h>

#include "ZelindeTestHome.h"
#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/ZelindeAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

using ZelindeHostGate = zelindetest::WithHome;

namespace
{
// What the host heard: each entry's count and last value, and the program changes.
struct HostEar : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++heard[index];
        last[index] = value;
        if (on_parameter)
            on_parameter (index);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { programs += d.programChanged ? 1 : 0; }
    int parameters() const
    {
        int n = 0;
        for (const auto& [index, count] : heard)
            n += count;
        return n;
    }
    std::map<int, int> heard;
    std::map<int, float> last;
    int programs = 0;
    std::function<void (int)> on_parameter;
};

int entry_named (ZelindeAudioProcessor& p, const juce::String& name)
{
    for (int i = 0; i < p.getNumParameters(); ++i)
        if (p.getParameterName (i) == name)
            return i;
    return -1;
}

void on_another_thread (const std::function<void()>& f)
{
    std::thread t (f);
    t.join();
}

// Moves an entry's parameter to the other end of its range, as the audio thread or the editor does.
void move (ZelindeAudioProcessor& p, int entry)
{
    auto* parameter = p.get_host_parameter_entries()[entry];
    const auto& info = *parameter->info;
    const float normalised = p.getParameter (entry) < 0.5f ? 0.8f : 0.2f;
    parameter->set_value (info.min_value + normalised * (info.max_value - info.min_value));
}
} // namespace

TEST_F (ZelindeHostGate, WhatChangesWhileInactiveReachesTheHostOnceItPrepares)
{
    enum class Before { fresh, released };
    struct Case
    {
        const char* name;
        Before before;
        std::function<void (ZelindeAudioProcessor&, int)> change;
        bool program;      // the change asks for program 5 rather than moving F1 Cutoff
        bool told_at_once; // told before the host prepares
    };
    const auto on_audio_thread = [] (ZelindeAudioProcessor& p, int entry) { on_another_thread ([&] { move (p, entry); }); };
    const auto on_message_thread = [] (ZelindeAudioProcessor& p, int entry) { move (p, entry); };
    const auto program_from_host = [] (ZelindeAudioProcessor& p, int) { on_another_thread ([&] { p.setCurrentProgram (5); }); };
    const Case cases[] = {
        { "released, moved on the audio thread", Before::released, on_audio_thread, false, false },
        { "released, moved on the message thread", Before::released, on_message_thread, false, false },
        { "released, program asked for on the host's thread", Before::released, program_from_host, true, false },
        { "never prepared, moved on the audio thread", Before::fresh, on_audio_thread, false, false },
        { "never prepared, program asked for on the host's thread", Before::fresh, program_from_host, true, false },
        // The host's own calls and the editor's edits before the first preparation.
        { "never prepared, moved on the message thread", Before::fresh, on_message_thread, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelindeAudioProcessor p;
        const int cutoff = entry_named (p, "F1 Cutoff");
        ASSERT_GE (cutoff, 0);
        if (c.before == Before::released)
        {
            p.prepareToPlay (48000.0, 256);
            p.releaseResources();
        }
        HostEar ear;
        static_cast<juce::AudioProcessor&> (p).addListener (&ear);

        c.change (p, cutoff);
        for (int tick = 0; tick < 3; ++tick)
            p.run_host_echo_tick();
        if (c.program)
        {
            // Loaded all the same; only the host's notice waits.
            EXPECT_EQ (p.getCurrentProgram(), 5);
            EXPECT_EQ (ear.programs, 0);
            EXPECT_EQ (ear.parameters(), 0);
        }
        else
        {
            EXPECT_EQ (ear.parameters(), c.told_at_once ? 1 : 0);
        }

        p.prepareToPlay (48000.0, 256);
        p.run_host_echo_tick();
        if (c.program)
        {
            EXPECT_EQ (ear.programs, 1);
            EXPECT_GT (ear.parameters(), 0);
        }
        else
        {
            EXPECT_EQ (ear.parameters(), 1);
            EXPECT_EQ (ear.heard[cutoff], 1);
            EXPECT_FLOAT_EQ (ear.last[cutoff], p.getParameter (cutoff));
        }
        p.releaseResources();
        static_cast<juce::AudioProcessor&> (p).removeListener (&ear);
    }
}

// A host deactivates before it removes its controller: the deactivation waits for a
// notification under way on the message thread.
TEST_F (ZelindeHostGate, ReleaseWaitsForTheNotificationUnderWay)
{
    ZelindeAudioProcessor p;
    const int cutoff = entry_named (p, "F1 Cutoff");
    ASSERT_GE (cutoff, 0);
    p.prepareToPlay (48000.0, 256);
    HostEar ear;
    static_cast<juce::AudioProcessor&> (p).addListener (&ear);

    std::atomic<bool> releasing { false }, released { false };
    bool released_during_notification = false;
    std::thread host;
    ear.on_parameter = [&] (int) {
        if (host.joinable())
            return;
        host = std::thread ([&] {
            releasing = true;
            p.releaseResources();
            released = true;
        });
        while (! releasing)
            std::this_thread::yield();
        // Time enough for an unguarded release to return.
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        released_during_notification = released.load();
    };
    on_another_thread ([&] { move (p, cutoff); });
    p.run_host_echo_tick();
    ASSERT_TRUE (host.joinable());
    host.join();
    EXPECT_EQ (ear.parameters(), 1);
    EXPECT_FALSE (released_during_notification);
    EXPECT_TRUE (released.load());
    static_cast<juce::AudioProcessor&> (p).removeListener (&ear);
}

// A host that deactivates from inside a notification on the message thread: no more notices
// then, and the rest come after it prepares again.
TEST_F (ZelindeHostGate, AHostDeactivatingInsideANotificationHearsTheRestAfterItPrepares)
{
    ZelindeAudioProcessor p;
    const int first = entry_named (p, "F1 Cutoff"), second = entry_named (p, "F2 Cutoff");
    ASSERT_GE (first, 0);
    ASSERT_GT (second, first);
    p.prepareToPlay (48000.0, 256);
    HostEar ear;
    static_cast<juce::AudioProcessor&> (p).addListener (&ear);
    ear.on_parameter = [&] (int) {
        if (ear.parameters() == 1)
            p.releaseResources();
    };
    on_another_thread ([&] {
        move (p, first);
        move (p, second);
    });
    p.run_host_echo_tick();
    p.run_host_echo_tick();
    EXPECT_EQ (ear.parameters(), 1);
    EXPECT_EQ (ear.heard[first], 1);

    p.prepareToPlay (48000.0, 256);
    p.run_host_echo_tick();
    EXPECT_EQ (ear.parameters(), 2);
    EXPECT_EQ (ear.heard[first], 1);
    EXPECT_EQ (ear.heard[second], 1);
    p.releaseResources();
    static_cast<juce::AudioProcessor&> (p).removeListener (&ear);
}
