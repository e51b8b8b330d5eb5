#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "support/AllocationCounter.h"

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
    Rig rig (48000.0, 256);
    auto& bank = rig.poly().getOscillatorBank (0);
    std::weak_ptr<CZIRKWaveTable> old = bank.getWavetable();
    ASSERT_FALSE (old.expired());

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    auto render = [&] (int blocks, int notesOnAt, int notesOffAt, size_t& allocations, size_t& frees)
    {
        onFreshThread ([&] {
            testsupport::ScopedAllocationCounter counter;
            for (int block = 0; block < blocks; ++block)
            {
                midi.clear();
                for (int k = 0; k < 6; ++k)
                {
                    if (block == notesOnAt)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + k * 5, (juce::uint8) 100), k);
                    if (block == notesOffAt)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + k * 5), k);
                }
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
            }
            allocations = counter.allocations();
            frees = counter.frees();
        });
    };

    size_t allocations = 0, frees = 0;
    render (20, 2, -1, allocations, frees);

    // An edit hands a new table over, as the editor does.
    auto table = std::make_shared<CZIRKWaveTable> (rig.engine().getSettings());
    table->addPosition();
    CZIRKWaveTable::generateWaveform (table->getNaiveTable (0).data(), 3);
    table->markPositionChanged (0, true, 0);
    const auto* replacement = table.get();
    bank.setWavetable (std::move (table));

    // The voices fade over to it; once the notes have ended the bank commits it.
    render (800, -1, 100, allocations, frees);
    ASSERT_EQ (bank.getWavetable().get(), replacement);
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_FALSE (old.expired()) << "still held for the message thread";
    rig.poly().retiredTables.release();
    EXPECT_TRUE (old.expired());
}
