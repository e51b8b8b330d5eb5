/*
 * Runs the engine one block at a time on silent or hand-filled buffers and checks what is left
 * behind: idling, master gain, voice count, transport, routing and wavetable work. Some tests call
 * the engine directly and read its return value, which tells a rendered block from an idle one.
 * Those where the thread matters go through the processor's processBlock inside onFreshThread, so
 * that parameter changes made by the test thread stay queued until a block takes them. No test
 * shares a Rig with another, so settings made in one do not reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "EngineTestRig.h"
#include "ShapeTables.h"

using namespace enginetest;

namespace
{
// Returns true when the engine rendered the block and false when it stayed idle. The transport is
// passed as stopped with a tempo of 0, so just the audio, the MIDI and the output count differ
// between calls.
bool render (Rig& rig, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int outputs = 2)
{
    return rig.engine().processAudioBlock (buffer, midi, outputs, false, 0.0, false, 0.0, 0.0);
}
} // namespace

// The engine stops in the first block after more than two seconds of silence, whatever the
// host's block size: the silence is counted in time, not in blocks.
TEST (NebulorEngineBlock, IdleAfterTwoSecondsOfSilenceAtEveryBlockSize)
{
    struct Case { double rate; int block; };
    const Case cases[] = { { 48000.0, 1 }, { 48000.0, 64 }, { 48000.0, 256 }, { 44100.0, 512 },
                           { 48000.0, 512 }, { 192000.0, 4096 }, { 32000.0, 32768 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, block " + juce::String (c.block));
        Rig rig (c.rate, c.block);
        // With no fade-in samples left, the count below is expected to start with the very first
        // block.
        rig.engine().m_iFadeInSamplesLeft.store (0);
        juce::AudioBuffer<float> buffer (2, c.block);
        juce::MidiBuffer midi;

        // Kept as a whole number of samples in 64 bits, so the comparisons below are exact. At
        // 48000 Hz with 256-sample blocks, 375 blocks make exactly 96000 samples, which is not yet
        // more than two seconds; the 376th crosses the limit and the 377th call must return false.
        const std::int64_t twoSeconds = 2 * (std::int64_t) c.rate;
        std::int64_t rendered = 0;
        bool stopped = false;
        // The second condition ends the loop a few blocks past the limit, so an engine that never
        // idles fails the assertion below instead of hanging the test.
        while (! stopped && rendered * c.block <= twoSeconds + 2 * c.block)
        {
            buffer.clear();
            if (render (rig, buffer, midi))
                ++rendered;
            else
                stopped = true;
        }
        ASSERT_TRUE (stopped);
        // The last block rendered is the one that took the silence past two seconds.
        EXPECT_GT (rendered * c.block, twoSeconds);
        EXPECT_LE ((rendered - 1) * c.block, twoSeconds);
        // One-sample blocks at 48000 Hz cross the limit at 96001 samples, about 2000.02 ms, so a
        // reading cut down to whole milliseconds would fail this strict comparison.
        EXPECT_GT (rig.engine().getSilentMs(), 2000);
        // The overshoot is at most one block, rounded up: 256 samples at 48000 Hz last 5.33 ms,
        // which allows 2006 ms.
        EXPECT_LE (rig.engine().getSilentMs(), 2000 + (int) std::ceil (1000.0 * c.block / c.rate));
        // The buffer must also be silent after the call that refused to render.
        EXPECT_EQ (buffer.getMagnitude (0, c.block), 0.0f);
    }
}

// The same silence that idles a two-output engine must not idle one asked for a single output. The
// loop runs 562 blocks, just under three seconds and so well past the two-second limit.
TEST (NebulorEngineBlock, NeverIdleWithOneOutput)
{
    Rig rig (48000.0, 256);
    rig.engine().m_iFadeInSamplesLeft.store (0);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Three seconds of blocks, all rendered.
    for (int i = 0; i < 3 * 48000 / 256; ++i)
    {
        buffer.clear();
        ASSERT_TRUE (render (rig, buffer, midi, 1)) << "block " << i;
    }
    EXPECT_FALSE (rig.engine().isOutputSilent());
}

TEST (NebulorEngineBlock, IdleEndsWithAnyMidiEvent)
{
    Rig rig (48000.0, 512);
    rig.engine().m_iFadeInSamplesLeft.store (0);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Runs until the engine goes idle. There is no bound here, so this test relies on idling
    // working at all.
    while (render (rig, buffer, midi)) {}

    // A controller value of 0 starts no note, so it is the event itself that wakes the engine and
    // not any sound.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 3);
    EXPECT_TRUE (render (rig, buffer, midi));
    midi.clear();
    // The wake lasts for that one block: the silence count does not start over, or this empty
    // block would be rendered too.
    EXPECT_FALSE (render (rig, buffer, midi));
}

TEST (NebulorEngineBlock, MasterVolumeRampsOnlyWhileVoicesSound)
{
    Rig rig (44100.0, 256);
    auto& engine = rig.engine();
    // Decibels to gain: multiplying by 0.05 is dividing by 20, so -6 dB gives about 0.501.
    const float target = (float) std::pow (10.0, -6.0 * 0.05);
    // 20 ms at 44100 Hz.
    EXPECT_EQ (engine.getMasterGainRampLength(), 882);

    // Nothing sounded in the last block: the gain jumps.
    rig.poly().voicesRenderedInBlock = 0;
    rig.set ("m_fMasterVolumedB", -6.0f);
    EXPECT_EQ (engine.getMasterGainStepsLeft(), 0);
    EXPECT_FLOAT_EQ (engine.getMasterGainTarget(), target);

    // A voice sounded: 882 samples of linear ramp, each block played at the value one step in.
    rig.poly().voicesRenderedInBlock = 1;
    // Climbs from about 0.501 to 1.0, so one step is about 0.000566.
    rig.set ("m_fMasterVolumedB", 0.0f);
    EXPECT_EQ (engine.getMasterGainStepsLeft(), 882);
    const float step = (1.0f - target) / 882.0f;

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0); // keeps the engine awake
    render (rig, buffer, midi);
    // The block's gain is read after the first step, while the steps left drop by the whole block,
    // from 882 to 626.
    EXPECT_NEAR (engine.getMasterGainBlock(), target + step, 1e-6f);
    EXPECT_EQ (engine.getMasterGainStepsLeft(), 882 - 256);
    render (rig, buffer, midi);
    // 256 steps went by in the first block and this one starts one step further, hence 257. The
    // tolerance is wider because rounding can add up along the ramp.
    EXPECT_NEAR (engine.getMasterGainBlock(), target + 257.0f * step, 1e-5f);
    // 370 steps remain: the next block leaves 114, the one after uses them up, and the third
    // starts at the final gain. With two blocks the gain read below would still be that of the
    // ramp's tail.
    for (int i = 0; i < 3; ++i)
        render (rig, buffer, midi);
    EXPECT_EQ (engine.getMasterGainStepsLeft(), 0);
    EXPECT_FLOAT_EQ (engine.getMasterGainBlock(), 1.0f);
}

// Follows a change of voice count from the queue into the block that applies it, first upwards
// from 16 to 32 and then down to 4.
TEST (NebulorEngineBlock, PolyphonyChangesAtTheNextBlock)
{
    Rig rig (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    onFreshThread ([&] { rig.processor->processBlock (buffer, midi); });
    ASSERT_EQ (rig.poly().getCreatedVoiceCount(), 16); // the Init patch plays Poly16

    // Set off the audio thread: the voices are built here, the change waits for the block.
    rig.set ("m_uPolyMode", 3.0f);
    EXPECT_EQ (rig.processor->getNumQueuedParameterChanges(), 1);
    EXPECT_EQ (rig.settings().requestedNumberOfVoices, 16);
    EXPECT_EQ (rig.poly().getCreatedVoiceCount(), 16);
    onFreshThread ([&] { rig.processor->processBlock (buffer, midi); });
    EXPECT_EQ (rig.poly().getCreatedVoiceCount(), 32);

    rig.set ("m_uPolyMode", 1.0f);
    onFreshThread ([&] { rig.processor->processBlock (buffer, midi); });
    EXPECT_EQ (rig.poly().getCreatedVoiceCount(), 4);
    // Shrinking must keep the lowest slots: 0 to 3 hold voices whose numbers equal their slots,
    // and the rest are null.
    for (int i = 0; i < CZIRKPoly::maxVoices; ++i)
    {
        auto* v = rig.poly().getVoice (i);
        EXPECT_EQ (v != nullptr, i < 4) << i;
        if (v != nullptr)
            EXPECT_EQ (v->getVoiceNumber(), i);
    }
    EXPECT_EQ (rig.poly().getSynthesiser().getNumVoices(), 4);
}

// Writes the lower count straight into the settings, past the parameter queue, and asks for the
// update from a thread that is not running a block. The request must be refused with error 22 and
// leave all voices in place, the highest slot included.
TEST (NebulorEngineBlock, VoiceRemovalOffTheAudioThreadNeedsTheEngineParked)
{
    Rig rig (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    onFreshThread ([&] { rig.processor->processBlock (buffer, midi); });
    const int before = rig.poly().getCreatedVoiceCount();

    onFreshThread ([&] {
        rig.settings().numberOfVoices = 4;
        rig.poly().updatePolyphony();
    });
    EXPECT_EQ (rig.processor->getErrorCode(), 22);
    EXPECT_EQ (rig.poly().getCreatedVoiceCount(), before);
    EXPECT_NE (rig.poly().getVoice (before - 1), nullptr);
}

TEST (NebulorEngineBlock, PrepareResetsTransportAndScope)
{
    Rig rig (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Non-zero transport values go in first, so the zeros checked after prepareToPlay come from
    // the reset and not from a fresh engine.
    rig.engine().processAudioBlock (buffer, midi, 2, true, 16.0, true, 12.0, 133.0);
    EXPECT_EQ (rig.settings().tempoBpm.load(), 133.0);

    rig.processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (rig.settings().tempoBpm.load(), 0.0);
    EXPECT_EQ (rig.settings().ppqPosition.load(), 0.0);
    EXPECT_FALSE (rig.settings().hostIsPlaying.load());
    ASSERT_NE (rig.engine().getOscilloscopeBuffer(), nullptr);
    EXPECT_EQ (rig.engine().getOscilloscopeBuffer()->getSize(), 110250);
}

TEST (NebulorEngineBlock, TempoChangeToZeroTimesStepSequencersAtOneTwenty)
{
    Rig rig (48000.0, 256);
    rig.set ("m_bStepSeqSynch_STEPSEQ2", 1.0f);
    rig.set ("m_uStepSeqTimeBeats_STEPSEQ2", 7.0f); // a quarter beat
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // A quarter of a beat at 60 bpm is 1000 ms / 4 = 250 ms. It also sets a tempo for the next
    // call to change away from.
    rig.engine().processAudioBlock (buffer, midi, 2, false, 0.0, false, 0.0, 60.0);
    EXPECT_FLOAT_EQ (rig.settings().stepSeq[1].getStepSeqSpeed(), 250.0f);
    rig.engine().processAudioBlock (buffer, midi, 2, false, 0.0, false, 0.0, 0.0);
    // Tempo 0 counts as 120 bpm, so a beat is 500 ms and a quarter of it 125 ms. Index 1 is
    // STEPSEQ2, and the editor's copy must follow.
    EXPECT_FLOAT_EQ (rig.settings().stepSeq[1].getStepSeqSpeed(), 125.0f);
    EXPECT_FLOAT_EQ (rig.settings().stepSeqEditor[1].getStepSeqSpeed(), 125.0f);
}

TEST (NebulorEngineBlock, FiltersRoutedToMasterTwiceAreHeardTwice)
{
    Rig rig (48000.0, 64);
    auto& pool = rig.pool();
    pool.prepareForBlock (64, true);
    // With every source at 1.0, a master sample simply counts the routes that reached it.
    for (int s = 0; s < ZIRKBlockBuffers::numSources; ++s)
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (pool.getSourceBuffer (s).getWritePointer (ch), 1.0f, 64);

    // Route everything away from the master except bank A (both routes) and filter 1 (both routes).
    for (auto* id : { "m_uOscRouting1_OscB", "m_uOscRouting2_OscB", "m_uOscRouting1_OscC", "m_uOscRouting2_OscC",
                      "m_uOscRouting1_OscD", "m_uOscRouting2_OscD", "m_uNoiseRouting1", "m_uNoiseRouting2",
                      "m_uSamplerRouting1", "m_uSamplerRouting2", "m_uFilterRouting_Filter2", "m_uFilterRouting2_Filter2",
                      "m_uFilterRouting_Filter3", "m_uFilterRouting2_Filter3" })
        rig.set (id, 0.0f);
    for (auto* id : { "m_uFxBusRouting", "m_uFxBusRouting_Bus2", "m_uFxBusRouting_Bus3" })
        rig.set (id, 0.0f);
    for (auto* id : { "m_uOscRouting1_OscA", "m_uOscRouting2_OscA", "m_uFilterRouting_Filter1", "m_uFilterRouting2_Filter1" })
        rig.set (id, 7.0f);

    // Called directly, without rendering a block, so nothing overwrites the filled buffers.
    // Counting bank A twice would give 4, counting filter 1 once would give 2.
    rig.engine().mixToMaster (64);
    EXPECT_FLOAT_EQ (pool.getMasterBuffer().getSample (0, 10), 3.0f); // bank A once, filter 1 twice
    EXPECT_FLOAT_EQ (pool.getMasterBuffer().getSample (1, 63), 3.0f);
}

// Plays the same ten-sample note without and with hold. Its note-off falls in the block of its
// note-on, so hold has to catch a release that arrives before the voice has rendered a full block.
TEST (NebulorEngineBlock, HoldKeepsANoteReleasedInItsOwnBlock)
{
    float level[2] {};
    for (int hold = 0; hold < 2; ++hold)
    {
        Rig rig (48000.0, 512);
        rig.poly().hold.store (hold == 1);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        onFreshThread ([&] {
            for (int block = 0; block < 100; ++block)
            {
                midi.clear();
                if (block == 1)
                {
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
                    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 20);
                }
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
            }
        });
        // The buffer still holds block 99, which starts about 1.06 s in, long after the note-off.
        // Without hold the level there must be at least 40 dB lower.
        level[hold] = buffer.getRMSLevel (0, 0, 512);
    }
    EXPECT_GT (level[1], 0.01f);
    EXPECT_LT (level[0], level[1] * 0.01f);
}

// Sixteen voices whose effect amount one LFO moves: each 5 ms update of the amount costs the
// table one transform of its cycle, however many voices read it (once per voice before).
TEST (NebulorEngineBlock, VoicesFollowingOneModulatedEffectShareItsTransforms)
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;
    Rig rig (rate, block);
    rig.set ("m_uPolyMode", 3.0f);
    rig.set ("m_iNumOscs_OscA", 4.0f);
    rig.set ("m_uWTFX_OscA", 1.0f); // bend up
    const int amount = rig.processor->getModDestinationIndex ("m_fWTFXVal_OscA");
    ASSERT_GE (amount, 0);
    rig.set ("m_uModMatSrce1", 10.0f); // LFO2
    rig.set ("m_uModMatDest1", (float) amount);
    rig.set ("m_fModMatVal1", 40.0f);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    constexpr double seconds = 0.5;
    int transforms = -1;
    float peak = 0.0f;
    onFreshThread ([&] {
        // Lets the queued parameter changes take effect before the notes arrive.
        for (int i = 0; i < 2; ++i)
            rig.processor->processBlock (buffer, midi);
        for (int k = 0; k < 16; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k * 3, (juce::uint8) 100), 0);
        // Read after those blocks, so transforms made during setup are not counted.
        const int before = rig.poly().getOscillatorBank (0).getWavetable()->getEffectTransformCount();
        for (int i = 0; i < (int) (seconds * rate) / block; ++i)
        {
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            midi.clear();
            peak = std::max (peak, buffer.getMagnitude (0, block));
        }
        transforms = rig.poly().getOscillatorBank (0).getWavetable()->getEffectTransformCount() - before;
    });

    // 100 updates in half a second. Shared work gives about 100 transforms, inside the bounds of
    // 50 and 200, while one per voice would give about 1600.
    const int updates = (int) (seconds / 0.005);
    EXPECT_GT (peak, 0.01f);
    EXPECT_GT (transforms, updates / 2); // the amount really moves
    EXPECT_LT (transforms, 2 * updates);
}

// Four banks of four-position tables, 32 notes, the amount of every bank on LFO2 and the position
// on LFO1, at 64-sample calls: each new amount needs about a hundred bands, which the notes with
// short cycles ask for within a few samples of the update. They are built over the calls before
// it, so no call carries the whole rebuild (built as asked, one call carried all of it).
TEST (NebulorEngineBlock, BandsOfAModulatedEffectAreBuiltAheadOfTheUpdate)
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;
    Rig rig (rate, block);
    rig.set ("m_uPolyMode", 3.0f);
    const char* banks[] = { "A", "B", "C", "D" };
    int slot = 1;
    // Uses two matrix slots per bank, 1 to 8 in all: the odd ones move the position, the even ones
    // the effect amount.
    for (int b = 0; b < 4; ++b)
    {
        const juce::String k (banks[b]);
        rig.set (("m_bOscOnOff_Osc" + k).toRawUTF8(), 1.0f);
        rig.set (("m_iNumOscs_Osc" + k).toRawUTF8(), 4.0f);
        rig.set (("m_uWTFX_Osc" + k).toRawUTF8(), 1.0f); // bend up
        rig.poly().getOscillatorBank (b).replaceWavetable (fourShapeTable (rig.settings(), b));
        for (auto [source, target] : { std::pair<int, const char*> { 9, "m_fOscWTPos_Osc" }, { 10, "m_fWTFXVal_Osc" } })
        {
            const int destination = rig.processor->getModDestinationIndex (target + k);
            ASSERT_GE (destination, 0);
            const juce::String n (slot++);
            rig.set (("m_uModMatSrce" + n).toRawUTF8(), (float) source);
            rig.set (("m_uModMatDest" + n).toRawUTF8(), (float) destination);
            rig.set (("m_fModMatVal" + n).toRawUTF8(), 40.0f);
        }
    }

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    constexpr int calls = (int) (0.5 * rate) / block;
    std::vector<int64_t> builtPerCall;
    onFreshThread ([&] {
        for (int i = 0; i < 2; ++i)
            rig.processor->processBlock (buffer, midi);
        for (int k = 0; k < 32; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + k * 2, (juce::uint8) 100), 0);
        // One counter in the settings serves all four banks, so its growth over a call is that
        // call's whole building work.
        auto& bands = rig.settings().getBuiltBands();
        for (int i = 0; i < calls; ++i)
        {
            const auto before = bands.getNumBuilt();
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            midi.clear();
            // The first 50 ms settle (the notes' first bands, the first guesses).
            if (i >= calls / 10)
                builtPerCall.push_back (bands.getNumBuilt() - before);
        }
    });

    // One update spans 240 samples. Of 375 calls the first 37 are left out, so 338 calls of 64
    // samples cover about 90 updates.
    const double updates = (double) builtPerCall.size() * block / (0.005 * rate);
    int64_t total = 0, most = 0;
    for (auto n : builtPerCall)
    {
        total += n;
        most = std::max (most, n);
    }
    // An average over the run, since updates do not line up with calls. At 100 bands per update an
    // even spread is about 27 per call, and a call that built 85 would fail.
    const double perUpdate = (double) total / updates;
    EXPECT_GT (perUpdate, 50.0) << "every update needs new bands";
    // An update lasts 3.75 calls; spread over the calls before it, none carries most of one.
    EXPECT_LT ((double) most, 0.85 * perUpdate) << "most in one call " << most << ", per update " << perUpdate;
}
