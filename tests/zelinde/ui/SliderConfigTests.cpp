/*
 * Checks the texts, units, captions, tooltips and button lights that slider configs derive from
 * the synth data of a real processor. The fixture tests build configs on that data, write
 * parameters and then query the configs. Whether a config answers for its front or back parameter
 * hangs on the alternate_view flag in the parameter's midi control, which belongs to the processor
 * and outlives the config. The number conversions at the end run without a processor.
 */
#include <gtest/gtest.h>

#include "../ZelindeTestHome.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/configs/ArpMorphConfigs.h"
#include "zelinde/ui/configs/EnvFxConfigs.h"
#include "zelinde/ui/configs/OscFilterConfigs.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"

#include <functional>
#include <memory>

namespace
{
using Config = std::unique_ptr<ModulationSliderConfigBase>;

// Each test gets its own processor, so parameter writes do not leak into the next test. Within a
// test they add up.
class SliderConfigs : public zelindetest::WithHome
{
protected:
    void SetUp() override { processor = std::make_unique<ZelindeAudioProcessor>(); }
    void TearDown() override { processor.reset(); }

    ZelindeSynthData& sd() { return *processor->get_synth_data(); }

    // Switches both parameters of a config. The back one may be missing, but the front one is used
    // unchecked and has to exist.
    static void show_back (ModulationSliderConfigBase& c, bool back)
    {
        c.get_front_parameter()->midi_control->alternate_view = back;
        if (auto* b = c.get_back_parameter())
            b->midi_control->alternate_view = back;
    }

    std::unique_ptr<ZelindeAudioProcessor> processor;
};

// One row of the text table: make builds the config, set then writes the parameters, back picks
// the view, and text and unit are what the config must report. As set runs after make, a config
// that copied its value when built would fail.
struct TextCase
{
    const char* what;
    std::function<Config (ZelindeSynthData&)> make;
    std::function<void (ZelindeSynthData&)> set;
    bool back;
    const char* text;
    const char* unit;
};

// Packs a constructor call for later, when the synth data is at hand. The arguments follow the
// data pointer: 1 and 0 for InputSlConfig end in InputSlConfig (&sd, 1, 0), and no argument leaves
// FAttackSlConfig at its default, the amp envelope.
template <typename T, typename... Args>
std::function<Config (ZelindeSynthData&)> make (Args... args)
{
    return [=] (ZelindeSynthData& sd) { return Config (new T (&sd, args...)); };
}
} // namespace

// The rows run in order on one processor and see what earlier rows wrote, so a step note row, for
// example, sets played note, tune and octave offset itself.
TEST_F (SliderConfigs, ValueTextsAndUnits)
{
    // The value can choose the unit as well as the number. A pan of -0.3 reads -30 L, 0.25 reads
    // 25 R, and 0 counts as L. On filter 2 a positive input amount names F1 and a negative one O1.
    // A step note adds its tune to the played note: 47 + 1 = 48 is C0, and 60 + 0 is C1. Speed
    // index 3 means x4, so a tempo of 100 shows 400 BPM.
    const TextCase cases[] = {
        { "cutoff 0", make<FCutoffSLConfig> (0), [] (auto& s) { s.filters[0]->cutoff->set_value (0.0f); }, false, "35", "Hz" },
        { "cutoff 1", make<FCutoffSLConfig> (2), [] (auto& s) { s.filters[2]->cutoff->set_value (1.0f); }, false, "22000", "Hz" },
        { "cutoff modulation", make<FCutoffSLConfig> (1), [] (auto& s) { s.filters[1]->cutoff->set_modulation_amount (0.5f); }, true, "50", "%" },
        { "attack 0", make<FAttackSlConfig> (0), [] (auto& s) { s.filters[0]->env_data->attack->set_value (0.0f); }, false, "1", "ms" },
        { "amp attack 1", make<FAttackSlConfig>(), [] (auto& s) { s.main_env->attack->set_value (1.0f); }, false, "5000", "ms" },
        { "release middle", make<FReleaseSlConfig> (1), [] (auto& s) { s.filters[1]->env_data->release->set_value (0.5f); }, false, "597", "ms" },
        { "decay 0", make<FDecaySlConfig>(), [] (auto& s) { s.main_env->decay->set_value (0.0f); }, false, "OFF", "" },
        { "sustain time 1", make<FSustainTimeSlConfig> (2), [] (auto& s) { s.filters[2]->env_data->retrigger->set_value (1.0f); }, false, "OFF", "" },
        { "sustain 0.9", make<FSustainSlConfig> (0), [] (auto& s) { s.filters[0]->env_data->sustain->set_value (0.9f); }, false, "90", "%" },
        { "amp shape velocity", make<FShapeSlConfig>(), [] (auto& s) { s.main_env->velosivity->set_value (0.2f); }, true, "20", "%" },
        { "filter shape front", make<FShapeSlConfig> (0), [] (auto& s) { s.filters[0]->env_data->shape->set_value (0.0f); }, false, "35", "/\\" },
        { "reflexion initial", make<DelayReflexSlConfig>(), [] (auto& s) { s.slot->delay_reflexion->set_value (11.0f); }, false, "2/8", "ms" },
        { "reflexion 0", make<DelayReflexSlConfig>(), [] (auto& s) { s.slot->delay_reflexion->set_value (0.0f); }, false, "/1024", "ms" },
        { "reflexion 19", make<DelayReflexSlConfig>(), [] (auto& s) { s.slot->delay_reflexion->set_value (19.0f); }, false, "4/1", "ms" },
        { "record size", make<DelayRecordSlConfig>(), [] (auto& s) { s.slot->record_size->set_value (18.0f); }, true, "2/1", "" },
        { "chorus pan left", make<CModSlConfig>(), [] (auto& s) { s.chorus->pan->set_value (-0.3f); }, true, "-30", "L" },
        { "chorus pan 0", make<CModSlConfig>(), [] (auto& s) { s.chorus->pan->set_value (0.0f); }, true, "0", "L" },
        { "delay pan right", make<DelaySlConfig>(), [] (auto& s) { s.slot->delay_pan->set_value (0.25f); }, true, "25", "R" },
        { "input of filter 2 from filter 1", make<InputSlConfig> (1, 0), [] (auto& s) { s.filters[1]->input_sustains[0]->set_value (0.25f); }, false, "25", "F1" },
        { "input of filter 2 from osc 1", make<InputSlConfig> (1, 0), [] (auto& s) { s.filters[1]->input_sustains[0]->set_value (-0.25f); }, false, "-25", "O1" },
        { "input of filter 1", make<InputSlConfig> (0, 2), [] (auto& s) { s.filters[0]->input_sustains[2]->set_value (0.5f); }, false, "50", "O3" },
        { "wave front", make<WAVESlConfig> (1), [] (auto& s) { s.oscs[1]->wave->set_value (1.5f); }, false, "1.5", "wav" },
        { "wave fm mass", make<WAVESlConfig> (0), [] (auto& s) { s.oscs[0]->fm_power->set_value (0.333f); }, true, "33.3", "%" },
        { "tune", make<OSCSlConfig> (2), [] (auto& s) { s.oscs[2]->octave->set_value (-7.0f); }, false, "-7", "#" },
        { "fm tune", make<FMFreqSlConfig>(), [] (auto& s) { s.fm_osc->fm_multi->set_value (1.0f); }, false, "8.01", "x" },
        { "fm swing", make<FMAmountSlConfig>(), [] (auto& s) { s.fm_osc->fm_swing->set_value (0.5f); }, false, "2.5", "hz" },
        { "lfo speed 0", make<LFOSlConfig> (0), [] (auto& s) { s.lfos[0]->speed->set_value (0.0f); }, false, "16/1", "th" },
        { "lfo speed 16", make<LFOSlConfig> (2), [] (auto& s) { s.lfos[2]->speed->set_value (16.0f); }, false, "1/64", "th" },
        { "speed multi x4", make<SpeedMultiSlConfig>(), [] (auto& s) { s.arp->speed_multi->set_value (3.0f); s.slot->speed->set_value (100.0f); }, false, "400", "BPM" },
        { "tempo", make<BPMSlConfig>(), [] (auto& s) { s.slot->speed->set_value (123.46f); }, false, "123.5", "" },
        { "fine offset", make<BPMSlConfig>(), [] (auto& s) { s.arp->fine_offset->set_value (-3.0f); }, true, "-1/48", "" },
        { "shuffle off", make<ShuffleConfig>(), [] (auto& s) { s.arp->shuffle->set_value (0.0f); s.arp->step_offset->set_value (0.0f); }, false, "OFF", "" },
        { "shuffle 1/16", make<ShuffleConfig>(), [] (auto& s) { s.arp->shuffle->set_value (7.0f); }, false, "1/16", "th" },
        { "step offset", make<ShuffleConfig>(), [] (auto& s) { s.arp->step_offset->set_value (3.0f); }, true, "3/16", "th" },
        { "glide 1 at 44100", make<GlideConfig>(), [] (auto& s) { s.runtime_notifier->set_sample_rate (44100.0); s.slot->glide->set_value (1.0f); }, false, "500", "ms" },
        { "glide 0", make<GlideConfig>(), [] (auto& s) { s.slot->glide->set_value (0.0f); }, false, "0", "ms" },
        { "octave 0", make<OctaveOffsetSlConfig>(), [] (auto& s) { s.slot->octave_offset->set_value (0.0f); }, false, "+/-", "" },
        { "program note C", make<OctaveOffsetSlConfig>(), [] (auto& s) { s.slot->arp_note_offset->set_value (0.0f); }, true, "C", "" },
        { "step note C1", make<ArpStepSlConfig> (0), [] (auto& s) { s.voice->current_note = 60; s.arp->tune[0]->set_value (0.0f); s.slot->octave_offset->set_value (0.0f); }, false, "C1", "" },
        { "step note C0", make<ArpStepSlConfig> (5), [] (auto& s) { s.voice->current_note = 47; s.arp->tune[5]->set_value (1.0f); s.slot->octave_offset->set_value (0.0f); }, false, "C0", "" },
        { "step velocity", make<ArpStepSlConfig> (15), [] (auto& s) { s.arp->velocity[15]->set_value (0.75f); }, true, "75", "%" },
        { "morph left", make<MorphSLConfig> (2), [] (auto& s) { s.slot->morph_state[2]->set_value (0.5f); }, false, "50", "L" },
        { "morph right", make<MorphSLConfig> (3), [] (auto& s) { s.slot->morph_state[3]->set_value (0.51f); }, false, "51", "R" },
        { "eq band", make<EQSlConfig> (6), [] (auto& s) { s.eq->velocities[6]->set_value (0.123f); }, false, "12.3", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto config = c.make (sd());
        c.set (sd());
        show_back (*config, c.back);
        EXPECT_EQ (config->get_value_text(), juce::String (c.text));
        EXPECT_EQ (juce::String (config->get_value_unit().text), juce::String (c.unit));
        // The flag stays in the processor when the config dies, so the row puts the front view
        // back. The checks above do not stop the test, so this is reached after a mismatch too.
        show_back (*config, false);
    }
}

// text_to_parameter_value takes the number as the slider shows it, milliseconds or percent, and
// returns the parameter from 0 to 1. It has to undo the curve of the display: 1 ms is the bottom,
// 5000 ms the top, and 250 ms already lies almost a third of the way up.
TEST_F (SliderConfigs, TypedValuesOfTheEnvelopeFaders)
{
    FAttackSlConfig attack (&sd(), 0);
    EXPECT_NEAR (attack.text_to_parameter_value (250.0f), 0.3250f, 0.0005f);
    EXPECT_NEAR (attack.text_to_parameter_value (1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR (attack.text_to_parameter_value (5000.0f), 1.0f, 1e-4f);
    FSustainSlConfig sustain (&sd());
    EXPECT_FLOAT_EQ (sustain.text_to_parameter_value (50.0f), 0.5f);
    // Below one millisecond there is nothing to invert: the shortest segment.
    FReleaseSlConfig release (&sd());
    EXPECT_NEAR (release.text_to_parameter_value (-20.0f), 0.0f, 1e-6f);
    EXPECT_TRUE (attack.is_vertical_fader());
    EXPECT_FALSE (FShapeSlConfig (&sd()).is_vertical_fader());
}

TEST_F (SliderConfigs, DynamicCaptions)
{
    SpeedMultiSlConfig multi (&sd());
    // From zero up the index multiplies by index + 1, below zero it divides by 1 - index: 3 gives
    // x4, -1 gives /2 and -15 gives /16.
    const std::pair<float, const char*> multipliers[] = { { 0.0f, "x1" }, { 3.0f, "x4" },   { 15.0f, "x16" },
                                                          { -1.0f, "/2" }, { -14.0f, "/15" }, { -15.0f, "/16" } };
    for (auto [index, caption] : multipliers)
    {
        sd().arp->speed_multi->set_value (index);
        EXPECT_EQ (juce::String (multi.get_front_caption().text), caption) << index;
    }

    BPMSlConfig bpm (&sd());
    // Written straight into the runtime info, since no audio block runs here to set a tempo. The
    // caption keeps one decimal and drops a zero one: 123.46 becomes 123.5 and 120.0 becomes 120.
    sd().voice->runtime_info->tempo = 123.46;
    EXPECT_TRUE (bpm.has_dynamic_front_caption());
    EXPECT_EQ (juce::String (bpm.get_front_caption().text), "123.5 BPM");
    sd().voice->runtime_info->tempo = 120.0;
    EXPECT_EQ (juce::String (bpm.get_front_caption().text), "120 BPM");
    sd().slot->speed->midi_control->alternate_view = true;
    EXPECT_FALSE (bpm.has_dynamic_front_caption());
    sd().slot->speed->midi_control->alternate_view = false;
    sd().is_standalone = true;
    EXPECT_EQ (juce::String (bpm.get_front_caption().text), "");
    sd().is_standalone = false;

    EXPECT_EQ (juce::String (ArpStepSlConfig (&sd(), 0).get_front_caption().text), "STEP 1");
    EXPECT_EQ (juce::String (ArpStepSlConfig (&sd(), 9).get_front_caption().text), "10");
    EXPECT_EQ (juce::String (WAVESlConfig (&sd(), 2).get_front_caption().text), "WAV-3");
    EXPECT_EQ (juce::String (OSCSlConfig (&sd(), 0).get_front_caption().text), "PHASE");
    // Oscillator index 0 is the odd one: its front slider moves the master shift of the fm
    // oscillator, while index 1 moves its own octave.
    EXPECT_EQ (OSCSlConfig (&sd(), 0).get_front_parameter(), sd().fm_osc->master_shift);
    EXPECT_EQ (OSCSlConfig (&sd(), 1).get_front_parameter(), sd().oscs[1]->octave);
}

// Two switches hold three states: off is is_on at 0, arpeggio is is_on alone, sequence is both.
// Each click moves one state on, and the third returns to off.
TEST_F (SliderConfigs, ArpButtonCyclesOffArpeggioSequence)
{
    ShuffleConfig shuffle (&sd());
    auto& arp = *sd().arp;
    arp.is_on->set_value (0.0f);
    // Set while the arp is off, so the first click has to clear it; from 0 the check would pass
    // even if the click left the flag alone.
    arp.is_sequencer->set_value (1.0f);
    shuffle.on_top_button_clicked();
    EXPECT_TRUE (arp.is_on->is_on());
    EXPECT_FALSE (arp.is_sequencer->is_on());
    EXPECT_EQ (juce::String (shuffle.get_top_button_caption().text), "ARP");
    shuffle.on_top_button_clicked();
    EXPECT_TRUE (arp.is_sequencer->is_on());
    EXPECT_EQ (juce::String (shuffle.get_top_button_caption().text), "SEQ");
    shuffle.on_top_button_clicked();
    EXPECT_FALSE (arp.is_on->is_on());
    EXPECT_EQ (shuffle.get_forced_on_parameter(), sd().slot->arp_ON_always);
}

// Without animation a light is plainly on or off; with it, the input light follows the last block
// output. The switches have opposite senses: a hold of 1 turns the light off, while a morph
// modulation of 1 turns it on.
TEST_F (SliderConfigs, TopButtonLights)
{
    auto& s = sd();
    InputSlConfig input (&s, 0, 0);
    EQSlConfig band (&s, 3);
    MorphSLConfig morph (&s, 1);
    s.slot->animate_envs->set_value (0.0f);
    s.filters[0]->input_holds[0]->set_value (0.0f);
    s.eq->holds[3]->set_value (1.0f);
    s.slot->is_morph_modulated[1]->set_value (1.0f);
    EXPECT_EQ (input.get_top_button_light(), ModulationSliderConfigBase::LIGHT_ON);
    EXPECT_EQ (band.get_top_button_light(), ModulationSliderConfigBase::LIGHT_OFF);
    EXPECT_EQ (morph.get_top_button_light(), ModulationSliderConfigBase::LIGHT_ON);
    s.slot->animate_envs->set_value (1.0f);
    s.filters[0]->input_sustains[0]->get_runtime_info()->last_block_output = 0.4f;
    EXPECT_FLOAT_EQ (input.get_top_button_light(), 0.4f);
    s.slot->is_morph_modulated[1]->set_value (0.0f);
    EXPECT_EQ (morph.get_top_button_light(), ModulationSliderConfigBase::LIGHT_OFF);
    // A config answers for a whole kind of envelope or lfo, not for its own index alone: the input
    // of filter 0 accepts an envelope of filter 2, and band 3 accepts that of band 6.
    EXPECT_TRUE (input.edits_envelope (s.filters[2]->input_envs[1].get()));
    EXPECT_FALSE (input.edits_envelope (s.eq->envs[0].get()));
    EXPECT_TRUE (band.edits_envelope (s.eq->envs[6].get()));
    EXPECT_TRUE (morph.edits_lfo (s.mfos[3].get()));
    EXPECT_FALSE (morph.edits_lfo (s.lfos[0].get()));
    EXPECT_TRUE (LFOSlConfig (&s, 0).edits_lfo (s.lfos[2].get()));
}

TEST_F (SliderConfigs, TooltipsEndWithTheirFooters)
{
    FCutoffSLConfig cutoff (&sd(), 0);
    const juce::String front = cutoff.get_front_tooltip().text;
    EXPECT_TRUE (front.startsWith ("Define the filter cutoff frequency."));
    EXPECT_TRUE (front.contains ("\n\n\n" + juce::String::repeatedString ("_", 73) + "\n\nQUICK HELP:\n"
                                 + juce::String::repeatedString ("-", 25) + "\n"));
    EXPECT_TRUE (front.endsWith ("Right click a slider to open the context menu."));
    const juce::String back = cutoff.get_back_tooltip().text;
    EXPECT_TRUE (back.contains ("GENERAL MODULATION EXAMPLE:"));
    EXPECT_TRUE (back.contains ("50 + (100-50) * 50% * 50% = 62.5"));
    // indexOf gives -1 for a missing text, which would pass as smaller here; the check above makes
    // sure that the example is there.
    EXPECT_LT (back.indexOf ("62.5"), back.indexOf ("QUICK HELP:"));
    EXPECT_TRUE (juce::String (cutoff.get_top_button_tooltip().text).contains ("GENERAL TOP BUTTON INFO:\n" + juce::String::repeatedString ("-", 24)));
    EXPECT_TRUE (juce::String (cutoff.get_bottom_button_tooltip().text).contains ("Global shortcut: SHIFT"));
    ShuffleConfig shuffle (&sd());
    const juce::String forced = shuffle.get_forced_on_tooltip().text;
    EXPECT_TRUE (forced.startsWith ("Keeps the arpeggiator always on."));
    EXPECT_TRUE (forced.contains ("IMPORTANT NOTES:\n****************"));
    EXPECT_FALSE (forced.contains ("_____"));
}

TEST (DisplayConversions, Numbers)
{
    EXPECT_EQ (round_for_display (9.996), 10.0);
    EXPECT_EQ (round_for_display (12.34), 12.3);
    EXPECT_EQ (round_for_display (-123.6), -124.0);
    // Rounding gives a zero that may carry a minus sign; the text must not show it.
    EXPECT_EQ (display_number (round_for_display (-0.004)), "0");
    EXPECT_NEAR (cutoff_value_to_hz (1.0), 22000.0, 1.0);
    // The two conversions must undo each other, or a typed time would land beside the position
    // that shows it.
    EXPECT_NEAR (ms_to_env_value (env_value_to_ms (0.37)), 0.37, 1e-9);
    EXPECT_STREQ (delay_division_text (4), "1/64");
    // An index out of range still gives a text, but the functions differ: -1 reads 4/1 here, as a
    // reflexion of 19 does, while -3 for the lfo reads 16/1, as speed 0 does.
    EXPECT_STREQ (delay_division_text (-1), "4/1");
    EXPECT_STREQ (lfo_speed_text (-3), "16/1");
    EXPECT_STREQ (lfo_speed_text (7), "3/4");
}
