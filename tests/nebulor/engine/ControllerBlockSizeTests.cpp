// Controllers moved while a note plays, at samples that fall inside host blocks: what is heard
// must not depend on the host's block size.
#include "PlayRig.h"
#include "support/ScratchHome.h"

#include <functional>

namespace
{
constexpr double rate = 48000.0;
constexpr double seconds = 0.5;
// Applied to peak sample differences, so renders may differ by rounding but by no audible step;
// 1.2e-7 is just above the gap between 1.0f and the next float.
constexpr float tolerance = 1.2e-7f;

enum class Kind { controller, pressure, polyPressure, bend };

// A controller stepped every 1337 samples from sample 1001 on, so the moves land at odd places
// in every block size tried.
std::vector<playrig::Event> moves (Kind kind, int channel, int controller = 0)
{
    // With 24000 samples to fill, this gives 18 moves, from 1001 to 23730. The note sounds from
    // about sample 485 to 21600, so the last two land after its release.
    std::vector<playrig::Event> events;
    int value = 0;
    for (int64_t at = 1001; at < (int64_t) (seconds * rate); at += 1337)
    {
        // Runs 37, 74, 111, 20, 57 and so on. 37 shares no factor with 128, so no value repeats
        // within these 18 moves and each one is a real change.
        value = (value + 37) % 128;
        // Key pressure is addressed to key 60, the note render() plays; change one and the other
        // must follow. The bend scales to at most 127 * 128 = 16256, inside the 14-bit range, with
        // 8192 as centre.
        const auto message = kind == Kind::controller ? juce::MidiMessage::controllerEvent (channel, controller, value)
                           : kind == Kind::pressure   ? juce::MidiMessage::channelPressureChange (channel, value)
                           : kind == Kind::polyPressure ? juce::MidiMessage::aftertouchChange (channel, 60, value)
                                                        : juce::MidiMessage::pitchWheel (channel, value * 128);
        events.push_back ({ at, message });
    }
    return events;
}

// Always fills matrix slot 1, so a second call on the same player replaces the first route.
void route (playrig::Player& p, int source, const char* destination)
{
    p.set ("m_uModMatSrce1", (float) source);
    p.set ("m_uModMatDest1", (float) p.processor->getModDestinationIndex (destination));
    p.set ("m_fModMatVal1", 80.0f);
}

// Only arms the learn; the controller is bound by the first message that arrives, which is why
// cases using this take their events from learnedMoves().
void learn (playrig::Player& p, const char* id)
{
    p.processor->setMidiLearnParameter (p.parameter (id)->getParameterIndex(), id);
}

void lowpass (playrig::Player& p)
{
    p.set ("m_uOscRouting1_OscA", 1.0f);
    p.set ("m_bOnOff_Filter1", 1.0f);
    p.set ("m_fFilterCutoff_Filter1", 1500.0f);
    p.set ("m_fFilterReso_Filter1", 30.0f);
    p.set ("m_uFilterType_Filter1", 13.0f);
}

struct Case
{
    const char* name;
    std::function<void (playrig::Player&)> patch;
    std::vector<playrig::Event> events;
    // Must match the channel the events are sent on, or in the MPE cases the moves would not
    // belong to the note.
    int channel = 1; // of the note
    bool transport = false;
};

std::vector<playrig::Event> learnedMoves (int controller)
{
    // The first message completes the learn, the ones after it move the parameter.
    auto events = moves (Kind::controller, 1, controller);
    // Sample 0 lies ahead of both the note and the first move at 1001, so the binding exists
    // before anything is heard and the list stays in time order.
    events.insert (events.begin(), { 0, juce::MidiMessage::controllerEvent (1, controller, 0) });
    return events;
}

// Builds a new player each time, so no learned binding, controller value or voice state carries
// over between renders. Noise is switched off because its table differs from instance to instance,
// which would swamp the tolerance.
juce::AudioBuffer<float> render (const Case& c, int block, bool withEvents)
{
    playrig::Player p (rate, block);
    p.set ("m_bNoiseOnOff", 0.0f);
    c.patch (p);
    if (c.transport)
        p.useTransport();
    if (withEvents)
        p.events = c.events;
    playrig::Note note { 60, 0.0101, 0.45 };
    note.channel = c.channel;
    return p.play ({ note }, seconds);
}
} // namespace

TEST (NebulorControllerBlockSize, HostSyncedStepSequencerStepsAtTheSameSamples)
{
    // At 120 bpm a step of 1/16 beat is 1500 samples: each step starts exactly on a sample.
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const Case sequencer { "synced step sequencer", [] (playrig::Player& p)
    {
        p.set ("m_bStepSeqSynch_STEPSEQ1", 1.0f);
        p.set ("m_uStepSeqTimeBeats_STEPSEQ1", 4.0f);
        route (p, 14, "m_fOscGain_OscA");
    }, {}, 1, true };
    // Runs the transport too, leaving the sequencer patch as the only difference between the two
    // renders.
    const Case still { "no sequencer", [] (playrig::Player&) {}, {}, 1, true };

    const auto reference = render (sequencer, 512, false);
    EXPECT_GT (playrig::peakDifference (reference, render (still, 512, false)), 1.0e-3f);
    // The 0.5 s hold 16 steps. Blocks of 100 meet each step at a block start, blocks of 64 meet
    // the one at 1500 at offset 28, and the first block of 4096 contains those at 1500 and 3000.
    for (int block : { 1, 7, 64, 100, 4096 })
        EXPECT_LE (playrig::peakDifference (render (sequencer, block, false), reference), tolerance) << "blocks of " << block;
}

TEST (NebulorControllerBlockSize, ControllersTakeEffectAtTheirOwnSample)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    const auto mpe = [] (playrig::Player& p) { p.processor->setMPEMode (1); };
    const Case cases[] = {
        { "mod wheel to oscillator gain", [] (playrig::Player& p) { route (p, 3, "m_fOscGain_OscA"); }, moves (Kind::controller, 1, 1) },
        { "channel pressure to oscillator gain", [] (playrig::Player& p) { route (p, 2, "m_fOscGain_OscA"); }, moves (Kind::pressure, 1) },
        { "key pressure to oscillator gain", [] (playrig::Player& p) { route (p, 2, "m_fOscGain_OscA"); }, moves (Kind::polyPressure, 1) },
        { "learned controller on oscillator gain", [] (playrig::Player& p) { learn (p, "m_fOscGain_OscA"); }, learnedMoves (20) },
        { "learned controller on filter cutoff", [] (playrig::Player& p) { lowpass (p); learn (p, "m_fFilterCutoff_Filter1"); }, learnedMoves (21) },
        { "MPE per-note bend", mpe, moves (Kind::bend, 2), 2 },
        { "MPE pressure", [mpe] (playrig::Player& p) { mpe (p); route (p, 2, "m_fOscGain_OscA"); }, moves (Kind::pressure, 2), 2 },
        { "MPE timbre", [mpe] (playrig::Player& p) { mpe (p); route (p, 26, "m_fOscGain_OscA"); }, moves (Kind::controller, 2, 74), 2 },
    };

    for (const auto& c : cases)
    {
        const auto reference = render (c, 512, true);
        // The controller is heard at all: without its moves the render is another one.
        EXPECT_GT (playrig::peakDifference (reference, render (c, 512, false)), 1.0e-3f) << c.name;
        // Blocks of 1 put every move at offset 0, while the first block of 4096 holds three, at
        // 1001, 2338 and 3675. Applying moves only at block starts would shift them by different
        // amounts and show up here.
        for (int block : { 1, 7, 64, 100, 4096 })
            EXPECT_LE (playrig::peakDifference (render (c, block, true), reference), tolerance)
                << c.name << ", blocks of " << block;
    }
}
