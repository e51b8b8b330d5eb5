// Whole-patch renders compared against references stored next to this file, so that work on
// the speed of the voice engine cannot change its sound beyond float rounding.
// ZELINDE_WRITE_RENDER_REFERENCE=1 rewrites the references from the current engine;
// ZELINDE_SHOW_RENDER_ERROR=1 prints each difference.
#include "../ZelindeTestHome.h"
#include "tools/plughost/TransportPlayHead.h"
#include "support/ZelindeLivePatch.h"

#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/dsp/ENV.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/dsp/EQProcessor.h"
#include "zelinde/core/dsp/FilterSection.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/params/FilterData.h"
#include "zelinde/core/dsp/LFO.h"
#include "zelinde/core/dsp/MasterOSC.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ReverbData.h"
#include "zelinde/core/dsp/SecondOSC.h"
#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/core/dsp/zel_Chorus.h"
#include "zelinde/core/dsp/zel_Reverb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
enum class Patch
{
    factory_default,
    everything_live,
    stereo_with_type_change,
    mono_everything_live,
    everything_moving,
    factory_program,
    delay_echoes,
    recorded_loop
};

struct Scene
{
    const char* file;
    Patch patch;
    double rate;
    int block;
    double seconds;
    const char* program = nullptr; // bank/name of a factory program
};

// Loads a factory program as a host restores it.
void load_factory_program (ZelindeAudioProcessor& processor, const juce::String& bank_and_name)
{
    const auto file = get_bank_folder (bank_and_name.upToFirstOccurrenceOf ("/", false, false))
                          .getChildFile (bank_and_name.fromFirstOccurrenceOf ("/", false, false) + ".mlprog");
    auto program = juce::parseXML (file);
    ASSERT_NE (program, nullptr) << file.getFullPathName();
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*program, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// The stereo scene also rotates the filter types and pans the sections.
void configure (ZelindeSynthData& d, Patch patch)
{
    if (patch == Patch::delay_echoes || patch == Patch::recorded_loop)
    {
        // Stereo echoes of the default phrase, panned, a 64th of a bar apart: longer than a
        // block, so the delay's steady blocks play them.
        d.set_stereo (true);
        d.slot->delay->set_value (0.6f);
        d.slot->delay_pan->set_value (0.5f);
        d.slot->delay_reflexion->set_value (4.0f);
        // The loop recorder on, fading out what it holds: a take comes back a bar later.
        if (patch == Patch::recorded_loop)
        {
            d.slot->record->set_value (1.0f);
            d.slot->record_release->set_value (0.7f);
        }
        return;
    }
    if (patch == Patch::factory_default || patch == Patch::factory_program)
        return;
    const bool stereo = patch == Patch::stereo_with_type_change;
    if (patch == Patch::mono_everything_live)
        d.set_stereo (false);
    if (patch == Patch::everything_moving)
        testsupport::makeZelindeEverythingMoving (d);
    else
        testsupport::makeZelindeEverythingLive (d, stereo);
    d.arp->is_on->set_value (0.0f);
    if (stereo)
    {
        d.set_stereo (true);
        for (int f = 0; f < 3; ++f)
            d.filters[f]->pan->set_value (0.5f * (float) (f - 1));
    }
}

juce::MidiBuffer events_for_block (Patch patch, int pos, int block, double rate)
{
    juce::MidiBuffer midi;
    if (patch == Patch::factory_program)
    {
        // A held note, then a second key over it and back (legato and glide).
        const int second_on = (int) (0.25 * rate), second_off = (int) (0.4 * rate);
        if (pos == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        if (second_on >= pos && second_on < pos + block)
            midi.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 90), second_on - pos);
        if (second_off >= pos && second_off < pos + block)
            midi.addEvent (juce::MidiMessage::noteOff (1, 55), second_off - pos);
        return midi;
    }
    if (patch != Patch::factory_default && patch != Patch::delay_echoes && patch != Patch::recorded_loop)
    {
        if (pos == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        return midi;
    }
    // Sixteenth-note bass line at 120 bpm with a chord on the first beat.
    const int line[] = { 36, 36, 48, 36, 39, 36, 43, 46 };
    const int sixteenth = (int) (0.125 * rate);
    for (int i = 0; i * sixteenth < pos + block; ++i)
    {
        const int on = i * sixteenth, off = on + (int) (0.7 * sixteenth);
        if (on >= pos && on < pos + block)
            midi.addEvent (juce::MidiMessage::noteOn (1, line[i % 8], (juce::uint8) (i % 4 == 0 ? 127 : 90)), on - pos);
        if (off >= pos && off < pos + block)
            midi.addEvent (juce::MidiMessage::noteOff (1, line[i % 8]), off - pos);
    }
    if (pos == 0)
        for (int n : { 60, 63, 67, 70 })
            midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 80), 0);
    return midi;
}

// Interleaved stereo.
std::vector<float> render (const Scene& scene)
{
    ZelindeAudioProcessor processor;
    // The recorded loop's scene plays a bar a second, so that a take comes back within it.
    plughost::TransportPlayHead head (scene.rate, scene.patch == Patch::recorded_loop ? 240.0 : 120.0);
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (scene.rate, scene.block);
    processor.prepareToPlay (scene.rate, scene.block);
    if (scene.program != nullptr)
        load_factory_program (processor, scene.program);
    configure (*processor.get_synth_data(), scene.patch);
    // The oscillators draw drift and noise from system-seeded generators: fix their seeds.
    auto& voice = *processor.get_voice();
    voice.master_osc->drift_random.setSeed (1);
    voice.master_osc->noise.setSeed (2);
    for (int i = 0; i < 2; ++i)
        voice.second_oscs[i]->noise.setSeed (3 + i);

    const int total = (int) (scene.seconds * scene.rate);
    std::vector<float> out;
    out.reserve ((size_t) total * 2);
    juce::AudioBuffer<float> buffer (2, scene.block);
    for (int pos = 0; pos < total; pos += scene.block)
    {
        // Halfway through, a type change crossfades every row.
        if (scene.patch == Patch::stereo_with_type_change && pos >= total / 2 && pos < total / 2 + scene.block)
            for (int f = 0; f < 3; ++f)
                processor.get_synth_data()->filters[f]->filter_type->set_value ((float) (f + 1));
        buffer.clear();
        auto midi = events_for_block (scene.patch, pos, scene.block, scene.rate);
        head.samplePosition = pos;
        processor.processBlock (buffer, midi);
        for (int i = 0; i < scene.block && pos + i < total; ++i)
            for (int c = 0; c < 2; ++c)
                out.push_back (buffer.getSample (c, i));
    }
    processor.setPlayHead (nullptr);
    processor.releaseResources();
    return out;
}

juce::File reference_file (const Scene& scene)
{
    return juce::File (ZELINDE_TEST_SOURCE_DIR).getChildFile ("perf").getChildFile (scene.file);
}

const Scene scenes[] = {
    { "reference_default_phrase_48k.f32", Patch::factory_default, 48000.0, 512, 0.6 },
    { "reference_everything_live_44k.f32", Patch::everything_live, 44100.0, 512, 0.5 },
    { "reference_stereo_type_change_96k.f32", Patch::stereo_with_type_change, 96000.0, 128, 0.3 },
    // Blocks that are no multiple of four, and a mono voice.
    { "reference_mono_odd_blocks_22k.f32", Patch::mono_everything_live, 22050.0, 101, 0.5 },
    // Morph groups under their morph LFOs and oscillators under their LFOs.
    { "reference_everything_moving_48k.f32", Patch::everything_moving, 48000.0, 512, 0.5 },
    { "reference_everything_moving_48k_64.f32", Patch::everything_moving, 48000.0, 64, 0.5 },
    // The factory programs that cost the most: arpeggiator, LFO vibrato, morphing pad.
    { "reference_arp_trance_48k.f32", Patch::factory_program, 48000.0, 512, 0.5, "B/ARP TRANCE" },
    { "reference_lead_vibrato_48k.f32", Patch::factory_program, 48000.0, 64, 0.5, "A/LEAD VIBRATO" },
    { "reference_pad_morph_44k.f32", Patch::factory_program, 44100.0, 512, 0.5, "B/PAD MORPH" },
    { "reference_delay_echoes_48k.f32", Patch::delay_echoes, 48000.0, 512, 0.6 },
    { "reference_recorded_loop_22k.f32", Patch::recorded_loop, 22050.0, 256, 1.3 },
};

class ZelindeFullPatchRender : public zelindetest::WithHome, public ::testing::WithParamInterface<Scene>
{
};

std::vector<float> load_reference (const Scene& scene)
{
    juce::MemoryBlock stored;
    if (! reference_file (scene).loadFileAsData (stored))
        return {};
    std::vector<float> values (stored.getSize() / sizeof (float));
    juce::MemoryInputStream in (stored, false);
    for (auto& v : values)
        v = in.readFloat(); // little-endian
    return values;
}

::testing::AssertionResult matches (const std::vector<float>& rendered, const std::vector<float>& reference)
{
    if (reference.size() != rendered.size())
        return ::testing::AssertionFailure() << rendered.size() << " values rendered, " << reference.size() << " stored";
    double error = 0.0, energy = 0.0;
    for (size_t i = 0; i < rendered.size(); ++i)
    {
        const double d = (double) rendered[i] - (double) reference[i];
        error += d * d;
        energy += (double) reference[i] * (double) reference[i];
    }
    // A silent reference would let anything pass.
    if (energy / (double) rendered.size() <= 1e-4)
        return ::testing::AssertionFailure() << "the reference is all but silent";
    // The difference stays 90 dB below the reference.
    const double relative = std::sqrt (error / energy);
    if (std::getenv ("ZELINDE_SHOW_RENDER_ERROR") != nullptr)
        std::printf ("relative RMS error %.3g (%.1f dB)\n", relative, 20.0 * std::log10 (relative + 1e-30));
    if (relative >= std::pow (10.0, -90.0 / 20.0))
        return ::testing::AssertionFailure() << "relative RMS error " << relative << " (" << 20.0 * std::log10 (relative) << " dB)";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST_P (ZelindeFullPatchRender, MatchesTheStoredReference)
{
    const auto& scene = GetParam();
    const auto rendered = render (scene);
    const auto file = reference_file (scene);

    if (std::getenv ("ZELINDE_WRITE_RENDER_REFERENCE") != nullptr)
    {
        {
            zelindetest::ScopedHome fresh;
            ASSERT_EQ (render (scene), rendered) << "the render is not deterministic";
        }
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        for (float v : rendered)
            stream.writeFloat (v); // little-endian
        stream.flush();
        GTEST_SKIP() << "wrote " << file.getFullPathName();
    }

    EXPECT_TRUE (matches (rendered, load_reference (scene))) << file.getFullPathName();
}

namespace
{
// The forms processors without AVX run (four lanes; two for the oscillators, one for the
// envelopes), for the life of the object.
struct FourLanesOnly
{
    FourLanesOnly() { set (false); }
    ~FourLanesOnly() { set (true); }
    static void set (bool wide)
    {
        EQProcessor::wide_lanes = wide;
        FilterSection::wide_lanes = wide;
        SmoothedParameter::wide_lanes = wide;
        zel_Chorus::wide_lanes = wide;
        zel_Reverb::wide_lanes = wide;
        OscillatorCore::wide_lanes = wide;
        LFO::wide_lanes = wide;
        ENV::wide_lanes = wide;
    }
};
} // namespace

TEST_P (ZelindeFullPatchRender, MatchesTheStoredReferenceOnFourLanes)
{
    if (std::getenv ("ZELINDE_WRITE_RENDER_REFERENCE") != nullptr)
        GTEST_SKIP();
    std::vector<float> rendered;
    {
        FourLanesOnly narrow;
        rendered = render (GetParam());
    }
    EXPECT_TRUE (matches (rendered, load_reference (GetParam())));
}

// The filters' eight-lane ladders, their sections' shared pass with the equalizer's bands in
// it, the eight-lane equalizer, chorus, reverb and morph blends give what the four-lane forms,
// section by section, give: the renders agree to the bit, not only within the references'
// tolerance (the scenes hold type changes, odd block sizes, mono, a type that passes its input,
// and releases into silence).
TEST_P (ZelindeFullPatchRender, EightLanesRenderExactlyAsFour)
{
    std::vector<float> narrow;
    {
        FourLanesOnly four;
        narrow = render (GetParam());
    }
    const auto wide = render (GetParam());
    ASSERT_EQ (wide.size(), narrow.size());
    size_t first_difference = wide.size();
    for (size_t i = 0; i < wide.size() && first_difference == wide.size(); ++i)
        if (std::memcmp (&wide[i], &narrow[i], sizeof (float)) != 0)
            first_difference = i;
    EXPECT_EQ (first_difference, wide.size()) << "first differing value at " << first_difference;
}

// A second instance in the same process gets reused heap memory: nothing it renders may
// depend on what that memory held.
TEST (ZelindeFullPatchRenderRepeat, IsExactInOneProcess)
{
    zelindetest::ScopedHome home;
    const auto first = render (scenes[1]);
    EXPECT_EQ (render (scenes[1]), first);
}

INSTANTIATE_TEST_SUITE_P (Scenes, ZelindeFullPatchRender, ::testing::ValuesIn (scenes),
                          [] (const ::testing::TestParamInfo<Scene>& scene) { return juce::File (scene.param.file).getFileNameWithoutExtension().toStdString(); });
