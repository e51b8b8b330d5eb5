// The voices render the same sound wherever the host cuts its blocks: the same notes at the same
// sample positions, played at other block sizes, come out as at 512. The voice filters are off
// in every scene (they are covered on their own).
#include "PlayRig.h"
#include "support/ScratchHome.h"

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSingleNote.h"

#include <functional>

namespace
{
struct Event
{
    double at; // seconds
    juce::MidiMessage message;
};

// Player::play with controller events of the scene's own between the notes.
juce::AudioBuffer<float> render (playrig::Player& p, const std::vector<playrig::Note>& notes,
                                 const std::vector<Event>& events, double seconds)
{
    std::vector<Event> all = events;
    for (const auto& n : notes)
    {
        all.push_back ({ n.on, juce::MidiMessage::noteOn (1, n.note, (juce::uint8) n.velocity) });
        if (n.off >= 0.0)
            all.push_back ({ n.off, juce::MidiMessage::noteOff (1, n.note) });
    }
    const int total = (int) std::lround (seconds * p.rate);
    juce::AudioBuffer<float> out (2, total);
    out.clear();
    p.processor->getEngine().getSettings().voiceRandom.seed (1);
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, p.block);
        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += p.block)
        {
            const int n = juce::jmin (p.block, total - start);
            midi.clear();
            for (const auto& e : all)
            {
                const auto at = (int64_t) std::lround (e.at * p.rate) - start;
                if (at >= 0 && at < n)
                    midi.addEvent (e.message, (int) at);
            }
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            p.processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, start, buffer, c, 0, n);
        }
    });
    audio.join();
    return out;
}

// Six notes over five octaves, one overlapping the others, at positions no block size shares.
std::vector<playrig::Note> phrase()
{
    std::vector<playrig::Note> notes;
    const int keys[] = { 36, 48, 60, 72, 84, 96 };
    for (int i = 0; i < 6; ++i)
        notes.push_back ({ keys[i], 0.0123 + 0.07 * i, 0.0123 + 0.07 * i + 0.05 });
    notes.push_back ({ 64, 0.2337, 0.41 });
    return notes;
}

// The filters off, and every source routed as the init patch routes it (past the filters).
void filtersOff (playrig::Player& p)
{
    for (auto* id : { "m_bOnOff_Filter1", "m_bOnOff_Filter2", "m_bOnOff_Filter3" })
        p.set (id, 0.0f);
    juce::StringArray routings { "m_uNoiseRouting1", "m_uNoiseRouting2", "m_uSamplerRouting1", "m_uSamplerRouting2" };
    for (auto* k : { "A", "B", "C", "D" })
        routings.addArray ({ juce::String ("m_uOscRouting1_Osc") + k, juce::String ("m_uOscRouting2_Osc") + k });
    for (const auto& id : routings)
    {
        auto* parameter = p.parameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
}

void route (playrig::Player& p, int slot, int source, const juce::String& destination, float amount)
{
    const int index = p.processor->getModDestinationIndex (destination);
    ASSERT_GE (index, 0) << destination;
    const juce::String s (slot);
    p.set ("m_uModMatSrce" + s, (float) source);
    p.set ("m_uModMatDest" + s, (float) index);
    p.set ("m_fModMatVal" + s, amount);
}

constexpr int lfo1 = 9;

void loadPreset (playrig::Player& p, const char* name)
{
    const auto folder = juce::File (NEBULOR_BUILT_BUNDLE).getParentDirectory().getChildFile ("Presets");
    const auto file = folder.getChildFile (juce::String (name) + ".znp");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    p.processor->loadPatchFromFile (file);
    // The noise source's table is drawn afresh by every instance.
    p.set ("m_bNoiseOnOff", 0.0f);
}

struct Scene
{
    const char* name;
    std::function<void (playrig::Player&)> patch;
    std::vector<Event> events = {};
};

std::vector<Event> wheelSweep()
{
    std::vector<Event> events;
    for (int i = 0; i < 12; ++i)
        events.push_back ({ 0.03 + 0.0317 * i, juce::MidiMessage::pitchWheel (1, 8192 + ((i % 2) != 0 ? -3000 : 4000) + 170 * i) });
    return events;
}
} // namespace

TEST (NebulorBlockSplit, VoicesSoundTheSameAtEveryHostBlockSize)
{
    const Scene scenes[] = {
        { "four unison voices, spread and detune", [] (playrig::Player& p) {
              p.set ("m_iNumOscs_OscA", 4.0f);
              p.set ("m_fSpread_OscA", 70.0f);
              p.set ("m_fOscDetune_OscA", 35.0f); } },
        { "pitch wheel, three unison voices", [] (playrig::Player& p) { p.set ("m_iNumOscs_OscA", 3.0f); }, wheelSweep() },
        { "mono, two unison voices", [] (playrig::Player& p) {
              p.set ("m_uPolyMode", 0.0f);
              p.set ("m_iNumOscs_OscA", 2.0f); } },
        { "factory WW Airy Flute", [] (playrig::Player& p) { loadPreset (p, "WW Airy Flute"); } },
        { "factory AT Frozen Lake", [] (playrig::Player& p) { loadPreset (p, "AT Frozen Lake"); } },
        { "factory SY Bright Poly", [] (playrig::Player& p) { loadPreset (p, "SY Bright Poly"); } },
    };

    for (const auto& scene : scenes)
    {
        SCOPED_TRACE (scene.name);
        const testsupport::NestedScratchHome home ("NEBULOR_HOME");
        juce::AudioBuffer<float> reference;
        for (int block : { 512, 1, 7, 64, 100, 4096 })
        {
            playrig::Player p (48000.0, block);
            scene.patch (p);
            filtersOff (p);
            const auto out = render (p, phrase(), scene.events, 0.5);
            if (block == 512)
            {
                reference = out;
                // Each scene is heard: a silent render would pass anything.
                EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.001f);
                continue;
            }
            const float difference = playrig::peakDifference (out, reference);
            EXPECT_LE (difference, 1.0e-6f) << "block " << block;
        }
    }
}

// The exciter's random walk moves with time, not with the calls that render it nor with what
// other voices do meanwhile: after the same time each voice's walk stands where it stands at
// every block size, whatever the pitch modulation makes of the voices' control ticks.
TEST (NebulorBlockSplit, ExciterDriftWalksAtOneSpeedAtEveryBlockSize)
{
    const testsupport::NestedScratchHome home ("NEBULOR_HOME");
    struct Walk
    {
        std::array<float, 4> state {};
        float spread = 0.0f; // mean distance of the four slots' walks from zero
    };
    auto walkAfter = [] (int block, double seconds) {
        playrig::Player p (48000.0, block);
        p.set ("m_iNumOscs_OscA", 4.0f);
        p.set ("m_bExciterOnOff_OscA", 1.0f);
        route (p, 1, lfo1, "m_fPitchMod", 3.0f);
        p.play ({ { 57, 0.0107, -1.0 }, { 81, 0.0213, -1.0 } }, seconds);
        Walk walk;
        for (int v = 0; v < CZIRKPoly::maxVoices; ++v)
            if (auto* voice = p.processor->getEngine().getPoly().getVoice (v); voice != nullptr && voice->getCurrentlyPlayingNote() == 57)
                for (int i = 0; i < 4; ++i)
                {
                    walk.state[(size_t) i] = voice->getPitchGenerator (0).driftState[(size_t) i];
                    walk.spread += std::abs (walk.state[(size_t) i]) * 0.25f;
                }
        return walk;
    };
    const auto reference = walkAfter (512, 1.0);
    EXPECT_GT (reference.spread, 0.0f);
    for (int block : { 1, 64, 4096 })
    {
        const auto walk = walkAfter (block, 1.0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (walk.state[(size_t) i], reference.state[(size_t) i]) << "block " << block << " slot " << i;
    }
}
