// Whole-instrument renders of the heaviest patches, compared against renders stored next to
// this file: work on the speed of the voices, the wavetable effects and the effect busses must
// not change what is heard beyond float rounding.
// NEBULOR_WRITE_ENGINE_REFERENCE=1 rewrites the references from the current code.
#include "PlayRig.h"
#include "ShapeTables.h"
#include "support/ScratchHome.h"
#include "support/StoredRender.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
// 32 notes, four banks of four unison voices, Bend+ on every bank, LFO 1 on each bank's
// position and LFO 2 on each bank's effect amount.
void worstCasePatch (playrig::Player& p)
{
    const char* banks[] = { "A", "B", "C", "D" };
    p.set ("m_uPolyMode", 3.0f);
    // Both LFOs start with each note, so their phase owes nothing to what ran in the process before.
    for (auto* lfo : { "LFO1", "LFO2" })
    {
        p.set (juce::String ("m_bLFORetrigOnOff_") + lfo, 1.0f);
        p.set (juce::String ("m_bLFOPerVoice_") + lfo, 1.0f);
    }
    int slot = 1;
    for (int b = 0; b < 4; ++b)
    {
        p.processor->getEngine().getPoly().getOscillatorBank (b).replaceWavetable (
            fourShapeTable (p.processor->getEngine().getSettings(), b));

        const juce::String k (banks[b]);
        p.set ("m_bOscOnOff_Osc" + k, 1.0f);
        p.set ("m_iNumOscs_Osc" + k, 4.0f);
        p.set ("m_uWTFX_Osc" + k, 1.0f);
        for (auto [source, target] : { std::pair<int, const char*> { 9, "m_fOscWTPos_Osc" }, { 10, "m_fWTFXVal_Osc" } })
        {
            const int destination = p.processor->getModDestinationIndex (target + k);
            ASSERT_GE (destination, 0);
            const juce::String s (slot++);
            p.set ("m_uModMatSrce" + s, (float) source);
            p.set ("m_uModMatDest" + s, (float) destination);
            p.set ("m_fModMatVal" + s, 40.0f);
        }
        // The band memory the effect cache takes, as the editor's selection prepares it; without
        // it the cache keeps fewer bands and plays others.
        p.processor->getEngine().getPoly().getOscillatorBank (b).prepareEffectMemory (true);
    }
}

// All 14 effects on in all three busses.
void allEffectsPatch (playrig::Player& p)
{
    p.set ("m_uPolyMode", 3.0f);
    for (int bus = 0; bus < 3; ++bus)
        for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
            p.set (p.processor->getEngine().getFXBus (bus).getEffect (number)->getOnOffParameterId(), 1.0f);
}

struct Scene
{
    const char* file;
    std::function<void (playrig::Player&)> patch;
    std::vector<playrig::Note> notes;
    double seconds;
};

std::vector<playrig::Note> heldNotes (int count, int first, int step)
{
    std::vector<playrig::Note> notes;
    for (int k = 0; k < count; ++k)
        notes.push_back ({ first + k * step, 0.0, -1.0 });
    return notes;
}

std::vector<playrig::Note> chordThenSilenceThenChord()
{
    std::vector<playrig::Note> notes;
    for (int n : { 48, 55, 60, 63, 67, 70, 74, 79 })
    {
        notes.push_back ({ n, 0.0, 0.15 });
        notes.push_back ({ n + 2, 0.8, 0.9 });
    }
    return notes;
}

juce::File referenceFile (const char* name)
{
    return juce::File (NEBULOR_TEST_SOURCE_DIR).getChildFile ("engine/reference").getChildFile (name);
}

bool writingReferences() { return std::getenv ("NEBULOR_WRITE_ENGINE_REFERENCE") != nullptr; }

// Interleaved stereo.
std::vector<float> interleaved (const juce::AudioBuffer<float>& out)
{
    std::vector<float> rendered;
    rendered.reserve ((size_t) out.getNumSamples() * 2);
    for (int i = 0; i < out.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            rendered.push_back (out.getSample (c, i));
    return rendered;
}

void expectMatchesReference (const char* name, const std::vector<float>& rendered, float minimumPeak)
{
    testsupport::expectMatchesStoredRender (referenceFile (name), rendered, minimumPeak, writingReferences());
}
} // namespace

TEST (NebulorEngineReference, HeavyPatchesMatchTheirReferenceWithin90dB)
{
    const Scene scenes[] = {
        { "worst_case_poly32_wtfx.f32", worstCasePatch, heldNotes (32, 36, 2), 0.4 },
        { "all_effects_three_busses.f32", allEffectsPatch, chordThenSilenceThenChord(), 1.0 },
    };
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE (scene.file);
        const testsupport::NestedScratchHome home ("NEBULOR_HOME");
        playrig::Player player (48000.0, 64);
        scene.patch (player);
        expectMatchesReference (scene.file, interleaved (player.play (scene.notes, scene.seconds)), 0.05f);
    }
}

// Factory presets whose voices spend most on the matrix and the filters (per-sample pitch and
// position modulation, single-voice banks, slow envelopes): an eight-note chord of mixed
// velocities while the mod wheel, channel pressure and pitch wheel move, then its release.
// The noise source is switched off (its table is drawn afresh in every process), so the master
// volume, which the factory build levels with that noise, is set here.
TEST (NebulorEngineReference, FactoryPresetsMatchTheirReferenceWithin90dB)
{
    const char* presets[] = { "RD Clarinet Like", "WW Airy Flute", "SY Bright Poly", "BL Crystal Bell",
                              "AT Frozen Lake", "AT Slow Aurora" };
    const auto folder = juce::File (NEBULOR_BUILT_BUNDLE).getParentDirectory().getChildFile ("Presets");
    constexpr double rate = 48000.0;
    constexpr int block = 64, blocks = 300, releaseAt = 200; // 0.4 s, released after 0.267 s
    const int notes[] = { 48, 52, 55, 59, 62, 64, 67, 71 };

    for (const char* name : presets)
    {
        SCOPED_TRACE (name);
        const auto file = folder.getChildFile (juce::String (name) + ".znp");
        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        const testsupport::NestedScratchHome home ("NEBULOR_HOME");
        auto processor = std::make_unique<ZIRKAudioProcessor>();
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
        // Before the first block: the load is complete on return.
        processor->loadPatchFromFile (file);
        auto& tree = processor->getParameterTree();
        auto* noise = tree.getParameter ("m_bNoiseOnOff");
        auto* volume = tree.getParameter ("m_fMasterVolumedB");
        ASSERT_TRUE (noise != nullptr && volume != nullptr);
        noise->setValueNotifyingHost (0.0f);
        volume->setValueNotifyingHost (volume->convertTo0to1 (-10.0f));
        processor->getEngine().getSettings().voiceRandom.seed (1);

        juce::AudioBuffer<float> buffer (2, block), out (2, block * blocks);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            for (int k = 0; k < (int) std::size (notes); ++k)
            {
                if (b == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, notes[k], (juce::uint8) (60 + 9 * k)), k * 5);
                else if (b == releaseAt)
                    midi.addEvent (juce::MidiMessage::noteOff (1, notes[k]), 3 * k);
            }
            if (b % 4 == 1)
            {
                const int step = juce::jmin (127, b / 2);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, step), 17);
                midi.addEvent (juce::MidiMessage::channelPressureChange (1, step), 33);
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + 40 * step), 49);
            }
            buffer.clear();
            processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, b * block, buffer, c, 0, block);
        }
        processor->releaseResources();

        const auto reference = juce::String ("factory_") + juce::String (name).toLowerCase().replaceCharacter (' ', '_') + ".f32";
        expectMatchesReference (reference.toRawUTF8(), interleaved (out), 1.0e-3f);
    }
}
