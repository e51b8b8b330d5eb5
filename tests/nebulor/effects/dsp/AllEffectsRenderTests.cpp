#include "EffectTestRig.h"

#include "support/AllocationCounter.h"

using namespace effecttest;

namespace
{
// Every effect of every bus switched on behind the real engine path, at the largest block and
// at a small one: the output stays finite and the block allocates nothing.
TEST (AllEffectsRender, FourteenEffectsOnThreeBussesStayFinite)
{
    Rig rig;
    auto& processor = *rig.processor;
    for (int busIndex = 0; busIndex < 3; ++busIndex)
        for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
            rig.set (rig.effect (number, busIndex).getOnOffParameterId(), 1.0f);

    for (int block : { 32768, 32 })
    {
        SCOPED_TRACE (block);
        processor.prepareToPlay (48000.0, block);
        juce::AudioBuffer<float> buffer (2, block);
        for (int pass = 0; pass < 4; ++pass)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (pass == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
            size_t allocations = 0;
            {
                testsupport::ScopedAllocationCounter counter;
                processor.processBlock (buffer, midi);
                allocations = counter.allocations();
            }
            EXPECT_EQ (allocations, 0u) << "pass " << pass;
            ASSERT_TRUE (allFinite (buffer, 100.0f)) << "pass " << pass;
        }
        processor.releaseResources();
    }
}
} // namespace
