#include "FactoryProgramDesigner.h"

#include "FactorySounds.h"
#include "ProgramAudition.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

namespace
{
// Scale steps (semitones) the patterns choose from: minor pentatonic, dorian, phrygian, major.
const int scales[][7] = { { 0, 3, 5, 7, 10, 12, 15 }, { 0, 2, 3, 5, 7, 9, 10 }, { 0, 1, 3, 5, 7, 8, 10 },
                          { 0, 2, 4, 5, 7, 9, 11 } };
} // namespace

FactoryProgramDesigner::FactoryProgramDesigner (ZelindeSynthData& m) : master (m) {}

void FactoryProgramDesigner::set (ZelindeSynthData& slot, const juce::String& name, float value)
{
    auto* p = slot.find_parameter (name);
    jassert (p != nullptr);
    if (p != nullptr)
        p->set_value_silent (value);
}

void FactoryProgramDesigner::set_mod (ZelindeSynthData& slot, const juce::String& name, float amount)
{
    auto* p = slot.find_parameter (name);
    jassert (p != nullptr && p->is_modulatable());
    if (p != nullptr && p->is_modulatable())
        p->modulation = juce::jlimit (-1.0f, 1.0f, amount);
}

void FactoryProgramDesigner::reset_to_init (ZelindeSynthData& slot)
{
    for (auto* p : slot.get_every_parameter())
    {
        p->set_value_silent (p->info->init_value);
        p->modulation = p->info->init_modulation;
    }
}

std::unique_ptr<juce::XmlElement> FactoryProgramDesigner::make_default_program()
{
    auto plain = [this] (ZelindeSynthData& s) {
        reset_to_init (s);
        juce::StringArray envs;
        for (int e : { 0, 1, 2, 3, 100, 101, 102, 103, 104, 105, 106, 107, 108, 200, 201, 202, 203, 204, 205, 206 })
        {
            const auto base = "ENV_" + juce::String (e) + "_";
            set (s, base + "attack", 0.0f);
            set (s, base + "decay", 0.0f);
            set (s, base + "sustain", 1.0f);
            set (s, base + "release", 0.0f);
        }
        for (int f = 0; f < 3; ++f)
        {
            const auto base = "FLT_" + juce::String (f) + "_";
            set (s, base + "filter_type", 6.0f);
            set (s, base + "cutoff", 1.0f);
            set (s, base + "resonance", 0.0f);
            set (s, base + "adsr_lfo_mix", -1.0f);
            set (s, base + "output", 0.5f);
            for (auto* w : { "cutoff", "resonance", "distortion", "output", "pan" })
                set_mod (s, base + w, 0.5f);
            set (s, "LFO_" + juce::String (f) + "_speed", 6.0f);
        }
        set_mod (s, "FLT_1_pan", -0.5f);
        for (int n = 0; n < 4; ++n)
            set (s, "MFO_" + juce::String (n) + "_speed", 5.0f);
        set_mod (s, "OSC_0_master_shift", 1.0f);
        for (auto* n : { "OSC_0_key-sync", "OSC_1_sync", "OSC_2_sync", "OSC_0_sync" })
            set (s, n, 0.0f);
        set (s, "FLT_0_input_sustain_0", 1.0f);
        set (s, "SD_2_volume", 0.5f);
        set (s, "SD_2_velocity_glide_time", 1.0f);
        for (auto* n : { "SD_2_glide", "SD_2_shape", "SD_2_distortion", "VERB_2_room", "VERB_2_width",
                         "VERB_2_dry-wet", "CHR_2_modulation", "EQ_2_mix" })
            set (s, n, 0.0f);
        set (s, "ARP_2_is_on", 0.0f);
    };

    plain (master);
    for (int n = 0; n < ZelindeSynthData::num_morph_sections; ++n)
    {
        plain (*master.get_left_copy (n));
        plain (*master.get_right_copy (n));
        master.left_source_names.set (n, "USER");
        master.right_source_names.set (n, "USER");
    }

    // The right sources differ from the left ones, so that each morph pad does something
    // from the start: brighter oscillators, a closing filter, more space, a stepping pattern.
    auto& osc = *master.get_right_copy (0);
    set (osc, "OSC_0_wave", 2.0f);
    set (osc, "OSC_1_wave", 1.0f);
    set (osc, "OSC_1_octave", 12.0f);
    set (osc, "OSC_0_fm_power", 0.3f);
    auto& flt = *master.get_right_copy (1);
    set (flt, "FLT_0_cutoff", 0.35f);
    set (flt, "FLT_0_resonance", 0.55f);
    auto& fx = *master.get_right_copy (2);
    set (fx, "VERB_2_dry-wet", 0.45f);
    set (fx, "VERB_2_room", 0.6f);
    set (fx, "SD_2_delay", 0.35f);
    auto& seq = *master.get_right_copy (3);
    for (int s = 0; s < 16; ++s)
    {
        set (seq, "ARP_2_step_" + juce::String (s), (s % 4 == 0 || s % 7 == 3) ? 1.0f : 0.0f);
        set (seq, "ARP_2_tune_" + juce::String (s), (float) scales[0][(s * 3) % 7]);
        set (seq, "ARP_2_velocity_" + juce::String (s), s % 4 == 0 ? 1.0f : 0.7f);
    }

    auto element = std::make_unique<juce::XmlElement> (ZelindeSynthData::program_tag);
    master.write_to (*element);
    return element;
}

void FactoryProgramDesigner::design_morph_sources (const FactorySound& sound)
{
    // Left = the sound as designed, right = where a player would take it: a brighter
    // oscillator, an opening filter, more space, accented steps.
    for (int n = 0; n < ZelindeSynthData::num_morph_sections; ++n)
    {
        master.set_morph_source_to_user (n, false, false);
        master.set_morph_source_to_user (n, true, false);
    }
    SoundSketch osc (*master.get_right_copy (0));
    const float wave = osc.get ("OSC_0_wave");
    osc.set ("OSC_0_wave", wave < 2.0f ? juce::jmin (2.0f, wave + 0.6f) : wave);
    osc.set ("OSC_0_fm_power", osc.get ("OSC_0_fm_power") + 0.25f);

    SoundSketch flt (*master.get_right_copy (1));
    const bool wide_open = sound.kind == FactorySound::Kind::pad && juce::String (sound.name).contains ("MORPH");
    flt.set ("FLT_0_cutoff", flt.get ("FLT_0_cutoff") + (wide_open ? 0.3f : 0.15f));
    flt.set ("FLT_0_resonance", juce::jmin (0.85f, flt.get ("FLT_0_resonance") + (wide_open ? 0.35f : 0.15f)));

    SoundSketch fx (*master.get_right_copy (2));
    fx.set ("VERB_2_dry-wet", fx.get ("VERB_2_dry-wet") + 0.25f);
    fx.set ("VERB_2_room", juce::jmax (0.6f, fx.get ("VERB_2_room")));
    fx.set ("SD_2_delay", juce::jmin (0.6f, fx.get ("SD_2_delay") + 0.2f));

    SoundSketch seq (*master.get_right_copy (3));
    for (int s = 0; s < 16; ++s)
        seq.set ("ARP_2_velocity_" + juce::String (s), s % 2 == 0 ? 1.0f : 0.45f);
    seq.set ("SD_2_glide", seq.get ("SD_2_glide") + 0.05f);
}

void FactoryProgramDesigner::level (const FactorySound& sound)
{
    // Full velocity on the home note and an octave up, held and in a fast phrase, peaks at
    // about -4.5 dBFS: loud, with room below the output's soft clip. Elsewhere on the
    // keyboard, where filters and resonance may make the sound louder, it only has to stay
    // below -2.5 dBFS, so a sound that booms in the bass is not made quiet everywhere. The
    // master volume scales the output linearly until the soft clip bends it, so one pass
    // mostly does.
    constexpr float target = 0.6f, ceiling = 0.75f;
    for (int pass = 0; pass < 3; ++pass)
    {
        juce::XmlElement element (ZelindeSynthData::program_tag);
        master.write_to (element);
        const int note = sound.home_note();
        const float home = juce::jmax (ProgramAudition::play_held (element, note).peak,
                                       ProgramAudition::play_held (element, note + 12).peak,
                                       ProgramAudition::play_phrase (element, note).peak);
        const float keyboard = ProgramAudition::keyboard_peak (element);
        if (home <= 0.0f || keyboard <= 0.0f)
            return;
        const float gain = juce::jmin (target / home, ceiling / keyboard);
        const float peak = juce::jmax (home, keyboard);
        const float volume = master.find_parameter ("SD_2_volume")->value;
        if (std::abs (juce::Decibels::gainToDecibels (gain)) < 0.5f)
            return;
        const float wanted = volume * gain;
        for (auto* slot : { &master, master.get_left_copy (2), master.get_right_copy (2) })
            SoundSketch (*slot).set ("SD_2_volume", juce::jlimit (0.02f, 1.0f, wanted));
        // A quiet sound at full volume: the filter sections give the rest.
        if (wanted > 1.0f)
            for (auto* slot : { &master, master.get_left_copy (1), master.get_right_copy (1) })
                for (int f = 0; f < 3; ++f)
                {
                    SoundSketch sketch (*slot);
                    const auto name = "FLT_" + juce::String (f) + "_output";
                    sketch.set (name, sketch.get (name) * juce::jmin (2.0f, wanted));
                }
        else if (peak < 0.85f)
            return;
    }
}

int FactoryProgramDesigner::write_factory_programs (const juce::XmlElement& default_program)
{
    int written = 0;
    for (const auto& sound : factory_sounds())
    {
        master.read_from (&default_program);
        SoundSketch sketch (master);
        sketch_kind (sketch, sound.kind);
        sound.design (sketch);
        design_morph_sources (sound);
        level (sound);
        if (master.save_to_file (sound.bank, sound.name))
            ++written;
    }
    return written;
}

int FactoryProgramDesigner::write_factory_themes()
{
    struct Theme
    {
        const char* name;
        juce::uint32 area, font, accent;
        bool light;
    };
    // DARK is the built-in look (the list shows it on first start), so it is not made here.
    const Theme themes[] = {
        { "BLUES", 0xff18223a, 0xffd6e2ff, 0xff4f8cff, false },  { "D-BLUA", 0xff141c26, 0xffc8d8e8, 0xff2f9bff, false },
        { "D-BLUB", 0xff101820, 0xffbfd0e0, 0xff38c6f4, false }, { "D-BLUC", 0xff16202c, 0xffd0dcea, 0xff6a8dff, false },
        { "D-BLUE", 0xff0e1622, 0xffc0d4ee, 0xff1e90ff, false }, { "LIGHT1", 0xffeceff1, 0xff263238, 0xff1e88e5, true },
        { "LIGHT2", 0xfff5f0e6, 0xff3e2723, 0xffef6c00, true },  { "LIGHT3", 0xffe8f5e9, 0xff1b5e20, 0xff43a047, true },
        { "LIGHT4", 0xfff3e5f5, 0xff4a148c, 0xff8e24aa, true },  { "LIGHT5", 0xfffafafa, 0xff212121, 0xff757575, true },
        { "LIGHT6", 0xfffff8e1, 0xff3e2723, 0xffd81b60, true },  { "MATRIX", 0xff050a05, 0xff7cff7c, 0xff00e040, false },
        { "MILI", 0xff262b1e, 0xffd9d4b0, 0xff9aa24a, false },   { "NIGHT", 0xff0b0d12, 0xff9aa3b5, 0xff5c6bc0, false },
        { "RED", 0xff240f10, 0xfff0d0d0, 0xffe53935, false },    { "YELO", 0xff22200f, 0xfff5eec8, 0xfffbc02d, false },
    };

    const auto folder = get_themes_folder();
    auto write = [&folder] (const char* name, const UiLookAndFeel::ColourRecord& record) {
        // Factory themes carry the colour names without the "c_" prefix.
        juce::XmlElement element (ZelindeSynthData::theme_tag);
        UiLookAndFeel::write_colours (record, element);
        auto* colours = element.getChildByName ("COLOURS");
        juce::XmlElement plain ("COLOURS");
        for (int i = 0; i < colours->getNumAttributes(); ++i)
            plain.setAttribute (colours->getAttributeName (i).substring (2), colours->getAttributeValue (i));
        element.removeChildElement (colours, true);
        element.addChildElement (new juce::XmlElement (plain));
        return write_xml_file (element, folder.getChildFile (juce::String (name) + ".mcol"));
    };

    int written = write ("DARK", UiLookAndFeel::default_colours()) ? 1 : 0;
    for (const auto& t : themes)
    {
        // Everything a text, track or trace lies on is a background: plates, rings, grooves,
        // unlit buttons and the oscilloscope's screen. They stay near the theme's area; every
        // colour drawn on them is pushed away from all of them (lighter on dark themes, darker
        // on light ones) until it stands out by a margin over what is needed to read it.
        std::array<juce::Colour, UiLookAndFeel::num_sections> area, slider_bg, button_off;
        const juce::Colour base (t.area);
        const auto screen = t.light ? base.interpolatedWith (juce::Colours::white, 0.6f) : base.darker (0.6f);
        juce::Array<juce::Colour> backgrounds { screen };
        for (int s = 0; s < UiLookAndFeel::num_sections; ++s)
        {
            const auto i = (size_t) s;
            area[i] = s == 7 ? base : base.withMultipliedBrightness (1.0f + (float) (s % 3) * (t.light ? -0.02f : 0.1f));
            slider_bg[i] = t.light ? area[i].darker (0.12f) : area[i].brighter (0.3f);
            button_off[i] = t.light ? area[i].darker (0.05f) : area[i].brighter (0.15f);
            backgrounds.addArray ({ area[i], slider_bg[i], button_off[i] });
        }
        const auto away = t.light ? juce::Colours::black : juce::Colours::white;
        auto readable = [&] (juce::Colour c, float least) {
            for (float mix = 0.0f; mix < 1.0f; mix += 0.02f)
            {
                const auto candidate = c.interpolatedWith (away, mix);
                bool ok = true;
                for (const auto& b : backgrounds)
                    ok = ok && UiLookAndFeel::contrast_ratio (candidate, b) >= least;
                if (ok)
                    return candidate;
            }
            return away;
        };
        constexpr float text = 5.0f; // 4.5 is the least for text

        UiLookAndFeel::ColourRecord record {};
        const auto font = readable (juce::Colour (t.font), text);
        for (int s = 0; s < UiLookAndFeel::num_sections; ++s)
        {
            const auto i = (size_t) s;
            const auto accent = juce::Colour (t.accent).withRotatedHue ((float) s * 0.04f);
            // A lit button is an accent to write on: black on a light accent in dark themes,
            // white on a deep one in light themes. Combo boxes write their text in it too.
            auto button_on = readable (accent, text);
            const auto on_font = t.light ? base.interpolatedWith (juce::Colours::white, 0.85f) : base.darker (0.9f);
            while (UiLookAndFeel::contrast_ratio (on_font, button_on) < text)
                button_on = button_on.interpolatedWith (away, 0.05f);
            auto trace = [&] (float hue) { return readable (accent.withRotatedHue (hue), text); };

            record[i].set_all ({ area[i].getARGB(),
                                 font.getARGB(),
                                 readable (accent, text).getARGB(),
                                 readable (accent.withRotatedHue (0.12f), text).getARGB(),
                                 readable (accent.withRotatedHue (0.5f), text).getARGB(),
                                 readable (accent.withMultipliedSaturation (0.15f), 3.5f).getARGB(),
                                 slider_bg[i].getARGB(),
                                 on_font.getARGB(),
                                 button_on.getARGB(),
                                 font.getARGB(),
                                 button_off[i].getARGB(),
                                 (s == 7 ? screen : trace (0.0f)).getARGB(),
                                 trace (0.33f).getARGB(),
                                 trace (0.66f).getARGB() });
        }
        if (write (t.name, record))
            ++written;
    }
    return written;
}
