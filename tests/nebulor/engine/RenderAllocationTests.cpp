#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "support/AllocationCounter.h"
#include "tools/plughost/TransportPlayHead.h"

#include <algorithm>
#include <atomic>

using namespace enginetest;

namespace
{
// A heavy patch: 32 voices, four banks of four unison voices, three filters and an LFO on the
// wavetable position through the matrix.
void loadHeavyPatch (Rig& rig)
{
    rig.set ("m_uPolyMode", 3.0f);
    for (auto* bank : { "A", "B", "C", "D" })
    {
        rig.set (("m_bOscOnOff_Osc" + juce::String (bank)).toRawUTF8(), 1.0f);
        rig.set (("m_iNumOscs_Osc" + juce::String (bank)).toRawUTF8(), 4.0f);
    }
    for (auto* filter : { "1", "2", "3" })
        rig.set (("m_bOnOff_Filter" + juce::String (filter)).toRawUTF8(), 1.0f);

    const int position = rig.processor->getModDestinationIndex ("m_fOscWTPos_OscA");
    ASSERT_GE (position, 0);
    rig.set ("m_uModMatSrce1", 9.0f); // LFO1
    rig.set ("m_uModMatDest1", (float) position);
    rig.set ("m_fModMatVal1", 50.0f);
}
} // namespace

TEST (NebulorRenderAllocation, NotesRenderWithoutAllocating)
{
    for (bool arpeggiated : { false, true })
    {
        SCOPED_TRACE (arpeggiated ? "arpeggiator on" : "arpeggiator off");
        Rig rig (48000.0, 512);
        loadHeavyPatch (rig);
        if (arpeggiated)
        {
            rig.set ("m_bARPOnOff", 1.0f);
            rig.set ("m_fARPSpeed", 40.0f);
        }

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        size_t allocations = 0;
        float peak = 0.0f;

        onFreshThread ([&] {
            // The first blocks apply the polyphony and warm the patch up.
            for (int i = 0; i < 4; ++i)
            {
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
            }

            testsupport::ScopedAllocationCounter counter;
            for (int block = 0; block < 300; ++block)
            {
                midi.clear();
                if (block == 0)
                    for (int k = 0; k < 32; ++k)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + k * 2, (juce::uint8) 100), k * 7);
                if (block == 150)
                    for (int k = 0; k < 32; ++k)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 36 + k * 2), k * 3);
                if (block == 200)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 90), 100);
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
                peak = juce::jmax (peak, buffer.getMagnitude (0, 512));
            }
            allocations = counter.allocations();
        });

        EXPECT_GT (peak, 0.0f);
        EXPECT_EQ (allocations, 0u);
    }
}

// A host that passes longer blocks than it prepared for (1300 samples after preparing 512) hears
// exactly what blocks of the prepared size give, and no such block allocates.
TEST (NebulorRenderAllocation, BlocksLongerThanPreparedPlayAsPreparedBlocksWithoutAllocating)
{
    constexpr int prepared = 512, hostBlock = 1300, hostBlocks = 24;
    struct Event
    {
        int64_t time;
        juce::MidiMessage message;
    };
    std::vector<Event> events;
    for (int k = 0; k < 12; ++k)
        events.push_back ({ 300 + k * 911, juce::MidiMessage::noteOn (1, 40 + k * 3, (juce::uint8) 100) });
    for (int k = 0; k < 6; ++k)
        events.push_back ({ 14000 + k * 1703, juce::MidiMessage::noteOff (1, 40 + k * 3) });

    // Renders the whole run in blocks of the given lengths, playing at 120 bpm from the start.
    auto render = [&] (Rig& rig, const std::vector<int>& lengths, size_t& allocations)
    {
        plughost::TransportPlayHead transport (48000.0);
        rig.processor->setPlayHead (&transport);
        std::vector<float> out;
        out.reserve ((size_t) (hostBlock * hostBlocks));
        onFreshThread ([&] {
            juce::AudioBuffer<float> buffer (2, hostBlock);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            // Applies the polyphony before the clock starts.
            rig.processor->processBlock (buffer, midi);
            testsupport::ScopedAllocationCounter counter;
            int64_t start = 0;
            for (int length : lengths)
            {
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, length);
                block.clear();
                midi.clear();
                for (const auto& e : events)
                    if (e.time >= start && e.time < start + length)
                        midi.addEvent (e.message, (int) (e.time - start));
                transport.samplePosition = start;
                rig.processor->processBlock (block, midi);
                for (int i = 0; i < length; ++i)
                    out.push_back (block.getSample (0, i) + 2.0f * block.getSample (1, i));
                start += length;
            }
            allocations = counter.allocations();
        });
        rig.processor->setPlayHead (nullptr);
        return out;
    };
    auto patch = [] (Rig& rig)
    {
        loadHeavyPatch (rig);
        rig.set ("m_bARPOnOff", 1.0f);
        rig.set ("m_fARPSpeed", 40.0f);
    };

    Rig longBlocks (48000.0, prepared), preparedBlocks (48000.0, prepared);
    patch (longBlocks);
    patch (preparedBlocks);
    std::vector<int> asLong (hostBlocks, hostBlock), asPrepared;
    for (int b = 0; b < hostBlocks; ++b)
        for (int length : { prepared, prepared, hostBlock - 2 * prepared })
            asPrepared.push_back (length);

    size_t longAllocations = 0, preparedAllocations = 0;
    const auto heard = render (longBlocks, asLong, longAllocations);
    const auto expected = render (preparedBlocks, asPrepared, preparedAllocations);
    ASSERT_EQ (heard.size(), expected.size());
    EXPECT_GT (*std::max_element (expected.begin(), expected.end()), 0.01f);
    size_t differing = 0;
    for (size_t i = 0; i < heard.size(); ++i)
        differing += heard[i] != expected[i] ? 1 : 0;
    EXPECT_EQ (differing, 0u);
    EXPECT_EQ (longAllocations, 0u);
    EXPECT_EQ (preparedAllocations, 0u);
}

TEST (NebulorRenderAllocation, AutomationOnTheAudioThreadDoesNotAllocate)
{
    Rig rig (48000.0, 512);
    auto& tree = rig.processor->getParameterTree();
    const char* ids[] = { "m_fLFOFreq_LFO2", "m_uModMatDest2", "m_fModMatVal2", "m_fModMatCurve2", "m_fOscMorph_OscB",
                          "m_fMasterVolumedB", "m_fCustomModulator3", "m_uPolyMode", "m_fStepSeqSpeed_STEPSEQ2" };
    std::vector<juce::RangedAudioParameter*> parameters;
    for (auto* id : ids)
        parameters.push_back (tree.getParameter (id));

    size_t allocations = 0;
    onFreshThread ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        rig.processor->processBlock (buffer, midi);

        testsupport::ScopedAllocationCounter counter;
        for (int round = 0; round < 3; ++round)
            for (auto* p : parameters)
                p->setValueNotifyingHost (0.2f + 0.3f * (float) round);
        allocations = counter.allocations();
    });
    EXPECT_EQ (allocations, 0u);
}

// The host's message thread raises the polyphony while notes play: the voices it brings into
// play are built there, so the audio thread only swaps them in; lowering it again parks them.
TEST (NebulorRenderAllocation, PolyphonyChangesDoNotAllocateOnTheAudioThread)
{
    Rig rig (48000.0, 256);
    onFreshThread ([&] { rig.set ("m_uPolyMode", 1.0f); }); // Poly4

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    auto renderBlocks = [&] (int count, bool withNotes, size_t& allocations)
    {
        onFreshThread ([&] {
            testsupport::ScopedAllocationCounter counter;
            for (int block = 0; block < count; ++block)
            {
                midi.clear();
                if (withNotes && block == 0)
                    for (int k = 0; k < 8; ++k)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k * 3, (juce::uint8) 100), k);
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
            }
            allocations = counter.allocations();
        });
    };

    size_t warmUp = 0, raised = 0, lowered = 0;
    renderBlocks (8, true, warmUp);
    EXPECT_EQ (rig.engine().getPoly().getCreatedVoiceCount(), 4);

    onFreshThread ([&] { rig.set ("m_uPolyMode", 3.0f); }); // Poly32
    renderBlocks (8, true, raised);
    EXPECT_EQ (rig.engine().getPoly().getCreatedVoiceCount(), 32);
    EXPECT_GT (buffer.getMagnitude (0, 256), 0.0f);

    onFreshThread ([&] { rig.set ("m_uPolyMode", 1.0f); });
    renderBlocks (8, true, lowered);
    EXPECT_EQ (rig.engine().getPoly().getCreatedVoiceCount(), 4);

    EXPECT_EQ (raised, 0u);
    EXPECT_EQ (lowered, 0u);
}

// A table handed over with changed positions (as a load or an edit leaves it) gets its band
// records where it is handed over, so its first notes build bands without allocating.
TEST (NebulorRenderAllocation, AChangedTableHandedOverPlaysWithoutAllocating)
{
    Rig rig (48000.0, 512);
    auto& bank = rig.poly().getOscillatorBank (0);
    auto table = std::make_shared<CZIRKWaveTable> (rig.engine().getSettings());
    table->addPositions (16);
    for (int pos = 0; pos < 16; ++pos)
    {
        auto& cycle = table->getNaiveTable (pos);
        for (size_t i = 0; i < cycle.size(); ++i)
            cycle[i] = (float) std::sin ((double) i * (pos + 1) * juce::MathConstants<double>::twoPi / (double) cycle.size());
        table->markPositionChanged (pos, false, 0);
    }
    // A copy without its generated bands, as a restored patch or an editor copy has.
    bank.replaceWavetable (table->getClonedInstance (false, false));
    rig.set ("m_fOscWTPos_OscA", 50.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    size_t allocations = 0;
    float peak = 0.0f;
    onFreshThread ([&] {
        for (int i = 0; i < 2; ++i)
        {
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
        }
        testsupport::ScopedAllocationCounter counter;
        for (int block = 0; block < 40; ++block)
        {
            midi.clear();
            if (block == 0)
                for (int k = 0; k < 8; ++k)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 30 + k * 9, (juce::uint8) 100), k);
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, 512));
        }
        allocations = counter.allocations();
    });
    EXPECT_GT (peak, 0.0f);
    EXPECT_EQ (allocations, 0u);
}

// A table replaced while notes play is let go of on the audio thread by the voices and at the
// bank's commit; it is destroyed later by the processor's timer, never where it was let go of.
TEST (NebulorRenderAllocation, ReplacedTablesAreDestroyedOffTheAudioThread)
{
    // All four banks and 32 voices: each round retires hundreds of table references, more than
    // the hand-over could keep if nothing drained it. No message loop runs here, as in a host
    // that scans or renders offline.
    Rig rig (48000.0, 256);
    loadHeavyPatch (rig);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    size_t allocations = 0, frees = 0;
    auto render = [&] (int blocks, int notesOnAt, int notesOffAt) {
        onFreshThread ([&] {
            testsupport::ScopedAllocationCounter counter;
            for (int block = 0; block < blocks; ++block)
            {
                midi.clear();
                for (int k = 0; k < 32; ++k)
                {
                    if (block == notesOnAt)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + k * 2, (juce::uint8) 100), k);
                    if (block == notesOffAt)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 36 + k * 2), k);
                }
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
            }
            allocations += counter.allocations();
            frees += counter.frees();
        });
    };
    render (4, -1, -1);
    allocations = frees = 0;

    std::vector<std::weak_ptr<CZIRKWaveTable>> replaced;
    for (int round = 0; round < 4; ++round)
    {
        render (20, 2, -1);
        // An edit hands a new table to every bank, as the editor does.
        std::vector<const CZIRKWaveTable*> replacements;
        for (int b = 0; b < 4; ++b)
        {
            auto& bank = rig.poly().getOscillatorBank (b);
            replaced.push_back (bank.getWavetable());
            auto table = std::make_shared<CZIRKWaveTable> (rig.engine().getSettings());
            table->addPosition();
            CZIRKWaveTable::generateWaveform (table->getNaiveTable (0).data(), 1 + (round + b) % 4);
            table->markPositionChanged (0, true, 0);
            replacements.push_back (table.get());
            bank.setWavetable (std::move (table));
        }
        // The voices fade over to them; once the notes have ended the banks commit them.
        render (400, -1, 100);
        for (int b = 0; b < 4; ++b)
            ASSERT_EQ (rig.poly().getOscillatorBank (b).getWavetable().get(), replacements[(size_t) b]) << round;
    }
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);

    // The load worker lets go of them soon after.
    auto anyAlive = [&] {
        return std::any_of (replaced.begin(), replaced.end(), [] (const auto& w) { return ! w.expired(); });
    };
    for (int i = 0; i < 500 && anyAlive(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    EXPECT_FALSE (anyAlive());
}

TEST (NebulorRenderAllocation, ATableLockedElsewhereNeitherHoldsUpTheAudioThreadNorKeepsItsEffectStale)
{
    Rig rig (48000.0, 256);
    rig.set ("m_uWTFX_OscA", 7.0f);
    rig.set ("m_fWTFXVal_OscA", 20.0f);
    auto table = rig.poly().getOscillatorBank (0).getWavetable();
    ASSERT_NE (table, nullptr);

    // What the bands of the table carry for the effect, as (type, amount) pairs.
    auto effectBands = [&] {
        std::vector<std::pair<int, float>> result;
        for (int p = 0; p < table->getNumPositions(); ++p)
        {
            CZIRKWaveTablePosition* record = nullptr;
            if (table->getPosition (p, record))
                for (const auto& band : record->wavetableFreqs)
                    result.emplace_back (band.wtfxType, band.wtfxValue);
        }
        return result;
    };

    ASSERT_GT (renderCounted (rig, 40, true).peak, 0.0f);
    const auto before = effectBands();

    // A state save or the editor holds the table's lock while the effect amount moves.
    rig.set ("m_fWTFXVal_OscA", 80.0f);
    LockHeldElsewhere holder (table->getLock());
    const auto whileHeld = renderCounted (rig, 20, false);
    holder.release();
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (whileHeld.lockWaits, 0u);
    EXPECT_GT (whileHeld.peak, 0.0f) << "the bands it had go on sounding";
    EXPECT_EQ (effectBands(), before);

    // Once the lock is free the bands follow the new amount.
    EXPECT_GT (renderCounted (rig, 20, false).peak, 0.0f);
    EXPECT_NE (effectBands(), before);
}
