// Each four-times oversampled effect alone on the first bus, played through the whole instrument
// (up-sampling, the effect, the decimator) and compared with renders stored next to this file:
// work on their speed must not change what is heard beyond float rounding. Half way through,
// the settings jump, so the parameter smoothing is part of what is compared.
// NEBULOR_WRITE_EFFECT_REFERENCE=1 rewrites the references from the current code.
#include "../../engine/PlayRig.h"
#include "support/ScratchHome.h"
#include "support/StoredRender.h"

#include "nebulor/effects/CZIRKFXBus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

struct EffectCase
{
    const char* name;
    int number;
    Settings first, second;
};

const EffectCase effectCases[] = {
    { "distortion", CZIRKFXBus::distortion,
      { { "m_fDistDryWet", 80.0f }, { "m_fDistDrive", 60.0f }, { "m_fDistFuzz", 40.0f }, { "m_fDistLowcut", 120.0f } },
      { { "m_fDistDryWet", 50.0f }, { "m_fDistDrive", 90.0f }, { "m_fDistFuzz", 5.0f }, { "m_fDistLowcut", 900.0f },
        { "m_fDistPreGain", 150.0f }, { "m_fDistGain", 70.0f } } },
    { "waveshaper", CZIRKFXBus::waveshaper,
      { { "m_fWaveshaperDryWet", 90.0f }, { "m_uWaveshaperType", 1.0f }, { "m_fWaveshaperDrive", 70.0f },
        { "m_fWaveshaperLowcut", 80.0f }, { "m_fWaveshaperHighcut", 9000.0f } },
      { { "m_uWaveshaperType", 2.0f }, { "m_fWaveshaperDrive", 30.0f }, { "m_fWaveshaperHighcut", 3000.0f },
        { "m_fWaveshaperLowcut", 400.0f }, { "m_uWaveshaperPrePostEq", 1.0f }, { "m_fWaveshaperPreGain", 160.0f },
        { "m_fWaveshaperGain", 80.0f } } },
    { "bitcrush", CZIRKFXBus::bitcrush,
      { { "m_fBitcrushDryWet", 90.0f }, { "m_fBitcrushJitter", 0.0f }, { "m_fBitcrushBitdepth", 6.0f },
        { "m_fBitcrushBitrate", 60.0f }, { "m_fBitcrushLowcut", 100.0f } },
      { { "m_fBitcrushBitdepth", 10.0f }, { "m_fBitcrushBitrate", 85.0f }, { "m_fBitcrushLowcut", 700.0f },
        { "m_fBitcrushDryWet", 60.0f }, { "m_fBitcrushGain", 120.0f } } },
    { "comb", CZIRKFXBus::combFilter,
      { { "m_fCombDryWet", 80.0f }, { "m_fCombFrequOffset", 220.0f }, { "m_fCombLevel", 60.0f } },
      { { "m_fCombFrequOffset", 610.0f }, { "m_fCombLevel", 85.0f }, { "m_fCombDrive", 3.0f },
        { "m_fCombDryWet", 50.0f }, { "m_fCombGain", 90.0f } } },
};

struct RateCase
{
    double rate;
    int block;
};

const RateCase rateCases[] = { { 44100.0, 64 }, { 96000.0, 512 } };

juce::File referenceFile (const juce::String& name)
{
    return juce::File (NEBULOR_TEST_SOURCE_DIR).getChildFile ("effects/reference").getChildFile (name);
}

bool writingReferences() { return std::getenv ("NEBULOR_WRITE_EFFECT_REFERENCE") != nullptr; }

std::vector<float> render (const EffectCase& effect, const RateCase& rc)
{
    playrig::Player player (rc.rate, rc.block);
    player.set ("m_uPolyMode", 3.0f);
    player.set (player.processor->getEngine().getFXBus (0).getEffect (effect.number)->getOnOffParameterId(), 1.0f);
    for (const auto& [id, value] : effect.first)
        player.set (id, value);

    std::vector<playrig::Note> chord;
    for (int n : { 40, 52, 59, 64, 67, 71 })
        chord.push_back ({ n, 0.0, -1.0, 70 + n / 2 });
    const auto a = player.play (chord, 0.15);
    for (const auto& [id, value] : effect.second)
        player.set (id, value);
    // Released part way through the second half, so the tail and the silence after it count too.
    std::vector<playrig::Note> release;
    for (int n : { 40, 52, 59, 64, 67, 71 })
        release.push_back ({ n, -1.0, 0.08 });
    const auto b = player.play (release, 0.15);

    std::vector<float> rendered;
    for (const auto* part : { &a, &b })
        for (int i = 0; i < part->getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                rendered.push_back (part->getSample (c, i));
    return rendered;
}
} // namespace

TEST (OversampledEffectReference, EachEffectMatchesItsStoredRenderWithin90dB)
{
    for (const auto& effect : effectCases)
        for (const auto& rc : rateCases)
        {
            const juce::String name = juce::String (effect.name) + "_" + juce::String ((int) rc.rate) + "_"
                                      + juce::String (rc.block) + ".f32";
            SCOPED_TRACE (name);
            const testsupport::NestedScratchHome home ("NEBULOR_HOME");
            const auto rendered = render (effect, rc);
            testsupport::expectMatchesStoredRender (referenceFile (name), rendered, 0.05f, writingReferences());
        }
}
