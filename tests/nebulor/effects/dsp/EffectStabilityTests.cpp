#include "EffectTestRig.h"

#include "platform/Random15.h"
#include "support/AllocationCounter.h"

using namespace effecttest;

namespace
{
constexpr int maxBlock = 32768;

bool runsOversampled (int number)
{
    return number == CZIRKFXBus::distortion || number == CZIRKFXBus::bitcrush || number == CZIRKFXBus::combFilter
           || number == CZIRKFXBus::waveshaper;
}

juce::AudioBuffer<float> loudNoise (int n, uint32_t seed)
{
    platform::Random15 random (seed);
    juce::AudioBuffer<float> b (2, n);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, 3.0f * (random.nextUnit() - 0.5f));
    return b;
}

struct Extreme
{
    const char* name;
    float normalised; // every parameter of the effect at this end of its range
};

// Every effect, every parameter at either end of its range, at a low and a normal host rate and
// the largest block: the output stays finite and bounded and nothing is allocated while processing.
TEST (EffectStability, ExtremeSettingsStayFiniteWithoutAllocating)
{
    const Extreme extremes[] = { { "all at maximum", 1.0f }, { "all at minimum", 0.0f } };
    Rig rig;
    for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
    {
        auto& fx = rig.effect (number);
        for (const auto& extreme : extremes)
        {
            for (int hostRate : { 22050, 48000 })
            {
                SCOPED_TRACE (fx.getEffectName() + " " + extreme.name + " at " + juce::String (hostRate));
                for (auto* p : fx.getParameters())
                    p->setValueNotifyingHost (extreme.normalised);
                rig.set (fx.getOnOffParameterId(), 1.0f);

                Rig::prepare (fx, hostRate, runsOversampled (number), maxBlock);
                juce::MidiBuffer midi;
                for (int pass = 0; pass < 3; ++pass)
                {
                    auto b = loudNoise (maxBlock, (uint32_t) (number * 7 + pass + 1));
                    size_t allocations = 0;
                    {
                        testsupport::ScopedAllocationCounter counter;
                        fx.processBlock (b, midi, maxBlock);
                        allocations = counter.allocations();
                    }
                    EXPECT_EQ (allocations, 0u);
                    ASSERT_TRUE (allFinite (b, 1000.0f)) << "pass " << pass;
                }
                rig.set (fx.getOnOffParameterId(), 0.0f);
            }
        }
        for (auto* p : fx.getParameters())
            p->setValueNotifyingHost (p->getDefaultValue());
    }
}

// Small blocks after a large preparation, and a block longer than the prepared size.
TEST (EffectStability, BlockSizesDifferentFromThePreparedOneAreSafe)
{
    Rig rig;
    for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
    {
        auto& fx = rig.effect (number);
        SCOPED_TRACE (fx.getEffectName());
        rig.set (fx.getOnOffParameterId(), 1.0f);
        Rig::prepare (fx, 44100, runsOversampled (number), 64);
        juce::MidiBuffer midi;
        for (int n : { 1, 7, 64, maxBlock })
        {
            auto b = loudNoise (n, (uint32_t) n);
            testsupport::ScopedAllocationCounter counter;
            fx.processBlock (b, midi, n);
            EXPECT_EQ (counter.allocations(), 0u) << n;
            ASSERT_TRUE (allFinite (b, 100.0f)) << n;
        }
        rig.set (fx.getOnOffParameterId(), 0.0f);
    }
}
} // namespace

namespace
{
// The bus re-prepares an effect from the audio thread when its oversampling flag flips, so the
// four oversampled effects must re-prepare without allocating.
TEST (EffectStability, OversamplingFlipRepreparesWithoutAllocating)
{
    Rig rig;
    for (int number : { (int) CZIRKFXBus::distortion, (int) CZIRKFXBus::bitcrush, (int) CZIRKFXBus::combFilter,
                        (int) CZIRKFXBus::waveshaper })
    {
        auto& fx = rig.effect (number);
        rig.set (fx.getOnOffParameterId(), 1.0f);
        Rig::prepare (fx, 48000, true, 512);
        testsupport::ScopedAllocationCounter counter;
        fx.setOversampling (48000, false);
        fx.setOversampling (48000, true);
        EXPECT_EQ (counter.allocations(), 0u) << fx.getEffectName();
    }
}
} // namespace
