#include "FactoryProgramDesigner.h"

#include "zelinde/core/Parameter.h"
#include "zelinde/core/ZelindeFiles.h"
#include "zelinde/core/ZelindeSynthData.h"
#include "zelinde/ui/UiLookAndFeel.h"

namespace
{
const char* const adjectives[] = { "DEEP",  "ROUND", "ACID",  "FAT",    "PUNCH", "GROWL", "RUBBER", "SOFT",
                                   "DARK",  "BRIGHT", "GLASS", "WARM",  "COLD",  "DUSTY", "VELVET", "STEEL",
                                   "HOLLOW", "NOBLE", "TWIST", "SWEET", "RAW",   "SILK",  "IRON",   "NEON" };

// Scale steps (semitones) the patterns choose from: minor pentatonic, dorian, phrygian, major.
const int scales[][7] = { { 0, 3, 5, 7, 10, 12, 15 }, { 0, 2, 3, 5, 7, 9, 10 }, { 0, 1, 3, 5, 7, 8, 10 },
                          { 0, 2, 4, 5, 7, 9, 11 } };

juce::String kind_word (int kind)
{
    static const char* words[] = { "BASS", "LEAD", "PLUCK", "KEYS", "PAD", "ARP", "SEQ", "FX" };
    return words[kind];
}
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

void FactoryProgramDesigner::design_pattern (int variation, juce::Random& random, bool sequence)
{
    const auto& scale = scales[variation % 4];
    const int length = 16;
    for (int s = 0; s < length; ++s)
    {
        const juce::String i (s);
        const bool downbeat = s % 4 == 0;
        const bool on = downbeat || random.nextFloat() < (sequence ? 0.55f : 0.75f);
        set (master, "ARP_2_step_" + i, on ? 1.0f : 0.0f);
        const int degree = sequence ? random.nextInt (7) : (s * (2 + variation % 3)) % 7;
        const int octave = (! sequence && s >= 8) ? 12 : 0;
        set (master, "ARP_2_tune_" + i, (float) (scale[degree] + octave - (sequence && random.nextFloat() < 0.2f ? 12 : 0)));
        set (master, "ARP_2_velocity_" + i, downbeat ? 1.0f : 0.55f + 0.35f * random.nextFloat());
    }
    set (master, "ARP_2_shuffle", (float) (variation % 3 == 0 ? 0 : 3 + variation % 5));
    set (master, "ARP_2_connect", sequence && variation % 2 == 1 ? 1.0f : 0.0f);
    set (master, "ARP_2_is_seq", sequence ? 1.0f : 0.0f);
    set (master, "ARP_2_is_on", 1.0f);
}

void FactoryProgramDesigner::design (Kind kind, int variation, juce::Random& random)
{
    auto r = [&random] (float lo, float hi) { return lo + (hi - lo) * random.nextFloat(); };
    auto& m = master;

    // Oscillators: a main wave, a second one detuned or an interval away, a third for colour.
    const float intervals[] = { 0.0f, 12.0f, 7.0f, -12.0f, 5.0f, 19.0f };
    set (m, "OSC_0_wave", (float) (variation % 4) * 0.9f + r (0.0f, 0.1f));
    set (m, "OSC_1_wave", r (0.0f, 3.0f));
    set (m, "OSC_1_octave", intervals[variation % 6] + (kind == Kind::pad ? r (-0.12f, 0.12f) : 0.0f));
    set (m, "OSC_2_wave", r (0.0f, 3.0f));
    set (m, "OSC_2_octave", kind == Kind::bass ? -12.0f : intervals[(variation + 3) % 6]);
    set (m, "OSC_0_fm_power", variation % 5 == 2 ? r (0.1f, 0.5f) : 0.0f);
    set (m, "OSC_0_fm_multi", r (0.0f, 0.5f));
    set (m, "FLT_0_input_sustain_0", 1.0f);
    set (m, "FLT_0_input_sustain_1", r (0.3f, 0.8f));
    set (m, "FLT_0_input_sustain_2", kind == Kind::bass ? r (0.4f, 0.8f) : r (0.0f, 0.4f));

    // Filter 0 carries the sound; its envelope gives the character of the kind.
    struct Shape
    {
        float attack, decay, sustain, release, cutoff, resonance, env_amount;
    };
    Shape amp {}, flt {};
    switch (kind)
    {
        case Kind::bass: amp = { 0.0f, 0.25f, 0.75f, 0.08f }; flt = { 0.0f, r (0.15f, 0.35f), 0.2f, 0.1f, r (0.15f, 0.35f), r (0.2f, 0.7f), r (0.4f, 0.8f) }; break;
        case Kind::lead: amp = { 0.01f, 0.2f, 0.85f, 0.2f }; flt = { 0.02f, 0.3f, 0.5f, 0.2f, r (0.35f, 0.6f), r (0.2f, 0.5f), r (0.2f, 0.5f) }; break;
        case Kind::pluck: amp = { 0.0f, r (0.15f, 0.35f), 0.0f, r (0.15f, 0.3f) }; flt = { 0.0f, r (0.1f, 0.25f), 0.0f, 0.15f, r (0.2f, 0.4f), r (0.1f, 0.4f), r (0.5f, 0.9f) }; break;
        case Kind::keys: amp = { 0.0f, 0.45f, 0.5f, 0.3f }; flt = { 0.0f, 0.4f, 0.4f, 0.3f, r (0.3f, 0.5f), 0.2f, r (0.3f, 0.5f) }; break;
        case Kind::pad: amp = { r (0.3f, 0.6f), 0.5f, 0.85f, r (0.5f, 0.8f) }; flt = { r (0.4f, 0.7f), 0.6f, 0.6f, 0.7f, r (0.25f, 0.45f), r (0.1f, 0.3f), r (0.2f, 0.4f) }; break;
        case Kind::arp: amp = { 0.0f, 0.2f, 0.3f, 0.12f }; flt = { 0.0f, 0.18f, 0.15f, 0.1f, r (0.25f, 0.45f), r (0.3f, 0.6f), r (0.4f, 0.7f) }; break;
        case Kind::sequence: amp = { 0.0f, 0.3f, 0.6f, 0.1f }; flt = { 0.0f, 0.2f, 0.25f, 0.1f, r (0.15f, 0.35f), r (0.4f, 0.75f), r (0.5f, 0.8f) }; break;
        case Kind::effect: amp = { r (0.0f, 0.5f), 0.6f, 0.7f, r (0.4f, 0.9f) }; flt = { r (0.2f, 0.8f), 0.7f, 0.5f, 0.8f, r (0.3f, 0.7f), r (0.5f, 0.85f), r (-0.6f, 0.6f) }; break;
    }
    set (m, "ENV_3_attack", amp.attack);
    set (m, "ENV_3_decay", amp.decay);
    set (m, "ENV_3_sustain", amp.sustain);
    set (m, "ENV_3_release", amp.release);
    set (m, "ENV_0_attack", flt.attack);
    set (m, "ENV_0_decay", flt.decay);
    set (m, "ENV_0_sustain", flt.sustain);
    set (m, "ENV_0_release", flt.release);
    set (m, "FLT_0_filter_type", (float) (1 + (variation % 3 == 1 ? 2 : 0)));
    set (m, "FLT_0_cutoff", flt.cutoff);
    set (m, "FLT_0_resonance", flt.resonance);
    set_mod (m, "FLT_0_cutoff", flt.env_amount);
    set (m, "FLT_0_adsr_lfo_mix", kind == Kind::effect || kind == Kind::pad ? r (-0.6f, 0.2f) : -0.9f);
    set (m, "FLT_0_modulate_cutoff", 1.0f);
    set (m, "FLT_0_output", 0.75f);

    // A quieter second filter in parallel for width on pads, keys and effects.
    const bool wide = kind == Kind::pad || kind == Kind::keys || kind == Kind::effect;
    set (m, "FLT_1_input_sustain_1", wide ? r (0.3f, 0.6f) : 0.0f);
    set (m, "FLT_1_cutoff", r (0.3f, 0.6f));
    set (m, "FLT_1_pan", wide ? -0.4f : 0.0f);
    set (m, "FLT_0_pan", wide ? 0.3f : 0.0f);
    set (m, "LFO_0_speed", (float) (2 + variation % 8));
    set (m, "LFO_0_wave", r (0.0f, 1.0f));

    set (m, "SD_2_volume", 0.7f);
    set (m, "SD_2_glide", kind == Kind::lead || kind == Kind::bass ? r (0.02f, 0.15f) : 0.0f);
    set (m, "SD_2_distortion", kind == Kind::bass || kind == Kind::sequence ? r (0.1f, 0.5f) : r (0.0f, 0.15f));
    set (m, "SD_2_delay", kind == Kind::lead || kind == Kind::pluck || kind == Kind::arp ? r (0.15f, 0.4f) : 0.0f);
    set (m, "SD_2_delay_reflexion", (float) (8 + variation % 8));
    set (m, "VERB_2_dry-wet", wide ? r (0.3f, 0.6f) : r (0.05f, 0.2f));
    set (m, "VERB_2_room", wide ? r (0.5f, 0.9f) : r (0.2f, 0.4f));
    set (m, "CHR_2_modulation", wide ? r (0.3f, 0.6f) : 0.0f);
    set (m, "EQ_2_mix", 0.0f);

    if (kind == Kind::arp || kind == Kind::sequence)
        design_pattern (variation, random, kind == Kind::sequence);
    else
        set (m, "ARP_2_is_on", 0.0f);
}

void FactoryProgramDesigner::design_morph_sources (Kind kind, juce::Random& random)
{
    // Left = the sound as designed, right = a variation the morph pads move towards.
    for (int n = 0; n < ZelindeSynthData::num_morph_sections; ++n)
    {
        master.set_morph_source_to_user (n, false, false);
        master.set_morph_source_to_user (n, true, false);
    }
    auto& osc = *master.get_right_copy (0);
    set (osc, "OSC_0_wave", juce::jlimit (0.0f, 3.0f, master.find_parameter ("OSC_0_wave")->value + 1.0f));
    set (osc, "OSC_0_fm_power", 0.2f + 0.3f * random.nextFloat());
    auto& flt = *master.get_right_copy (1);
    set (flt, "FLT_0_cutoff", juce::jlimit (0.0f, 1.0f, master.find_parameter ("FLT_0_cutoff")->value + 0.3f));
    set (flt, "FLT_0_resonance", 0.6f);
    auto& fx = *master.get_right_copy (2);
    set (fx, "VERB_2_dry-wet", 0.6f);
    set (fx, "SD_2_delay", kind == Kind::pad ? 0.3f : 0.45f);
    auto& seq = *master.get_right_copy (3);
    for (int s = 0; s < 16; ++s)
        set (seq, "ARP_2_velocity_" + juce::String (s), s % 2 == 0 ? 1.0f : 0.4f);
}

int FactoryProgramDesigner::write_factory_programs (const juce::XmlElement& default_program)
{
    struct Plan
    {
        const char* bank;
        Kind kind;
        int count;
    };
    const Plan plans[] = { { "A", Kind::bass, 24 }, { "A", Kind::lead, 20 }, { "A", Kind::pluck, 14 },
                           { "A", Kind::keys, 14 }, { "B", Kind::pad, 18 },  { "B", Kind::arp, 22 },
                           { "B", Kind::sequence, 19 }, { "B", Kind::effect, 12 } };
    int written = 0;
    juce::Random random (20261221);
    for (const auto& plan : plans)
        for (int v = 0; v < plan.count; ++v)
        {
            master.read_from (&default_program);
            design (plan.kind, v, random);
            design_morph_sources (plan.kind, random);
            const auto name = kind_word ((int) plan.kind) + " " + adjectives[v % 24];
            if (master.save_to_file (plan.bank, name))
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
    const Theme themes[] = {
        { "BLUES", 0xff18223a, 0xffd6e2ff, 0xff4f8cff, false },  { "D-BLUA", 0xff141c26, 0xffc8d8e8, 0xff2f9bff, false },
        { "D-BLUB", 0xff101820, 0xffbfd0e0, 0xff38c6f4, false }, { "D-BLUC", 0xff16202c, 0xffd0dcea, 0xff6a8dff, false },
        { "D-BLUE", 0xff0e1622, 0xffc0d4ee, 0xff1e90ff, false }, { "DARK", 0xff1f2326, 0xffd8dde2, 0xff3fa9f5, false },
        { "LIGHT1", 0xffeceff1, 0xff263238, 0xff1e88e5, true },  { "LIGHT2", 0xfff5f0e6, 0xff3e2723, 0xffef6c00, true },
        { "LIGHT3", 0xffe8f5e9, 0xff1b5e20, 0xff43a047, true },  { "LIGHT4", 0xfff3e5f5, 0xff4a148c, 0xff8e24aa, true },
        { "LIGHT5", 0xfffafafa, 0xff212121, 0xff757575, true },  { "LIGHT6", 0xfffff8e1, 0xff3e2723, 0xffd81b60, true },
        { "MATRIX", 0xff050a05, 0xff7cff7c, 0xff00e040, false }, { "MILI", 0xff262b1e, 0xffd9d4b0, 0xff9aa24a, false },
        { "NIGHT", 0xff0b0d12, 0xff9aa3b5, 0xff5c6bc0, false },  { "RED", 0xff240f10, 0xfff0d0d0, 0xffe53935, false },
        { "YELO", 0xff22200f, 0xfff5eec8, 0xfffbc02d, false },
    };

    int written = 0;
    const auto folder = get_themes_folder();
    for (const auto& t : themes)
    {
        UiLookAndFeel::ColourRecord record {};
        for (int s = 0; s < UiLookAndFeel::num_sections; ++s)
        {
            const auto accent = juce::Colour (t.accent).withRotatedHue ((float) s * 0.04f);
            const auto area = juce::Colour (t.area).withMultipliedBrightness (1.0f + (float) (s % 3) * (t.light ? -0.02f : 0.08f));
            const auto track_bg = t.light ? area.darker (0.15f) : area.brighter (0.25f);
            record[(size_t) s] = { area.getARGB(),
                                   t.font,
                                   accent.getARGB(),
                                   accent.withMultipliedSaturation (0.6f).getARGB(),
                                   accent.withRotatedHue (0.5f).getARGB(),
                                   track_bg.withMultipliedSaturation (0.2f).getARGB(),
                                   track_bg.getARGB(),
                                   t.light ? 0xffffffff : 0xff101010,
                                   accent.getARGB(),
                                   juce::Colour (t.font).withAlpha (0.7f).getARGB(),
                                   track_bg.getARGB(),
                                   accent.getARGB(),
                                   accent.withRotatedHue (0.33f).getARGB(),
                                   accent.withRotatedHue (0.66f).getARGB() };
        }

        // Factory themes carry the colour names without the "c_" prefix.
        juce::XmlElement element (ZelindeSynthData::theme_tag);
        UiLookAndFeel::write_colours (record, element);
        auto* colours = element.getChildByName ("COLOURS");
        juce::XmlElement plain ("COLOURS");
        for (int i = 0; i < colours->getNumAttributes(); ++i)
            plain.setAttribute (colours->getAttributeName (i).substring (2), colours->getAttributeValue (i));
        element.removeChildElement (colours, true);
        element.addChildElement (new juce::XmlElement (plain));

        if (write_xml_file (element, folder.getChildFile (juce::String (t.name) + ".mcol")))
            ++written;
    }
    return written;
}
