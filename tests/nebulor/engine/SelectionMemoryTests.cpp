// Memory that only some selections need (voice filter comb lines, the plate reverb's lines) is
// made off the audio thread when the selection is made.
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "nebulor/engine/CZIRKFilterBlock.h"
#include "support/AllocationCounter.h"

using namespace enginetest;

namespace
{
int firstCombType()
{
    for (int type = 0; type < 62; ++type)
        if (CZIRKFilterBlock::describeFilterType (type).family1 == 5)
            return type;
    return -1;
}
} // namespace

TEST (NebulorSelectionMemory, CombFilterPlaysFromLinesPreparedWhenSelected)
{
    const int comb = firstCombType();
    ASSERT_GE (comb, 0);
    Rig rig (48000.0, 256);

    // Selected on a message thread that never rendered.
    onFreshThread ([&] {
        rig.set ("m_bOnOff_Filter1", 1.0f);
        rig.set ("m_uOscRouting1_OscA", 1.0f); // bank A into Filter1
        rig.set ("m_uFilterType_Filter1", (float) comb);
    });
    EXPECT_GE (rig.settings().spareCombLines.available(), 2 * CZIRKPoly::maxVoices);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    size_t allocations = 0, frees = 0;
    float peak = 0.0f;
    onFreshThread ([&] {
        for (int i = 0; i < 3; ++i)
        {
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
        }
        testsupport::ScopedAllocationCounter counter;
        for (int block = 0; block < 120; ++block)
        {
            midi.clear();
            if (block == 0)
                for (int k = 0; k < 8; ++k)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k * 3, (juce::uint8) 100), k);
            // A comb selected on the audio thread (host automation there) allocates nothing either:
            // a prepared engine holds lines for the combs of every slot.
            if (block == 60)
            {
                rig.set ("m_bOnOff_Filter2", 1.0f);
                rig.set ("m_uFilterType_Filter2", (float) comb);
            }
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, 256));
        }
        allocations = counter.allocations();
        frees = counter.frees();
    });
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (frees, 0u);
    EXPECT_GT (peak, 1e-3f) << "the comb plays once it has its lines";
}

// The plate reverb's memory is made where its switch is moved off the audio thread; switched on
// from the audio thread it allocates nothing there and waits for the memory.
TEST (NebulorSelectionMemory, PlateReverbSwitchedOnAllocatesNothingOnTheAudioThread)
{
    Rig rig (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    auto render = [&] (bool switchOnThere, size_t& allocations, float& peak)
    {
        onFreshThread ([&] {
            testsupport::ScopedAllocationCounter counter;
            for (int block = 0; block < 80; ++block)
            {
                midi.clear();
                if (block == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
                if (block == 20)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
                if (block == 10 && switchOnThere)
                {
                    rig.set ("m_uReverbMode", 1.0f);
                    rig.set ("m_bReverbOnOff", 1.0f);
                }
                buffer.clear();
                rig.processor->processBlock (buffer, midi);
                peak = juce::jmax (peak, buffer.getMagnitude (0, 256));
            }
            allocations = counter.allocations();
        });
    };
    size_t allocations = 99;
    float peak = 0.0f;
    render (true, allocations, peak);
    EXPECT_EQ (allocations, 0u);

    // Moved again on a message thread, the switch prepares the plate.
    onFreshThread ([&] {
        rig.set ("m_bReverbOnOff", 0.0f);
        rig.set ("m_bReverbOnOff", 1.0f);
    });
    peak = 0.0f;
    render (false, allocations, peak);
    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (peak, 0.0f);
}

// A restored patch that selects a comb: the lines are made on the loading thread as the patch
// is applied, before any block plays it. Before the host prepares, only the slots that select a
// comb have lines; once prepared, every slot has them, whatever is restored.
TEST (NebulorSelectionMemory, ARestoredCombHasItsLinesBeforeTheFirstBlock)
{
    const int comb = firstCombType();
    ASSERT_GE (comb, 0);
    juce::MemoryBlock state;
    {
        Rig source (48000.0, 256);
        onFreshThread ([&] {
            source.set ("m_bOnOff_Filter1", 1.0f);
            source.set ("m_uFilterType_Filter1", (float) comb);
        });
        source.processor->getStateInformation (state);
    }
    for (bool prepared : { false, true })
    {
        SCOPED_TRACE (prepared ? "prepared" : "not prepared yet");
        auto processor = std::make_unique<ZIRKAudioProcessor>();
        if (prepared)
        {
            processor->setRateAndBufferSizeDetails (48000.0, 256);
            processor->prepareToPlay (48000.0, 256);
        }
        auto& spare = processor->getEngine().getSettings().spareCombLines;
        // Lines in the pool or already handed to the voices' combs.
        auto lines = [&] { return spare.available() + spare.getTaken(); };
        const int everySlot = 2 * CZIRKPoly::maxVoices * CZIRKFilterBlock::numSlots;
        if (prepared)
            EXPECT_GE (lines(), everySlot);
        else
            ASSERT_LT (lines(), 2 * CZIRKPoly::maxVoices);
        onFreshThread ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); });
        EXPECT_FLOAT_EQ (processor->getParameterTree().getRawParameterValue ("m_uFilterType_Filter1")->load(), (float) comb);
        EXPECT_GE (lines(), prepared ? everySlot : 2 * CZIRKPoly::maxVoices);
    }
}
