/*
 * Pins down the parameter set of a master and the runtime state attached to it. One test compares
 * counts, names, ranges and init values with a table, and the next checks which lists a parameter
 * belongs to and whether it has a smoother. The last two follow a change through to its side
 * effects: the stereo switch reaches the enabled flags of the pans, and a morph amount reaches its
 * morph group and stops a running ramp.
 */
#include "MasterSlotFixture.h"

#include "zelinde/core/params/ChangeParamOverTime.h"
#include "zelinde/core/params/SmoothManager.h"

using ZelindeProgramSlot = zelindetest::MasterSlot;

TEST_F (ZelindeProgramSlot, CatalogueCountsAndNames)
{
    // With 390 entries but 389 distinct names, exactly one name occurs twice. A lookup by name can
    // therefore return just one of that pair, and code that needs both has to walk the list.
    const auto every = master->get_every_parameter();
    EXPECT_EQ (every.size(), 390);
    juce::StringArray names;
    for (auto* p : every)
        names.addIfNotAlreadyThere (p->get_name());
    EXPECT_EQ (names.size(), 389);

    // One row of the table below; name is the lookup key, and the other fields are compared with
    // the parameter's info.
    struct Expect
    {
        const char* name;
        const char* short_name;
        float min, max, init, init_modulation;
        int steps;
    };
    // Names count from 0 and most short names here from 1, so ARP_2_velocity_0 is shown as
    // ARP_velocity_1. Names also serve as attribute names in stored files, so spellings such as
    // velosivity and key-sync cannot be tidied up without losing stored values. The step count
    // sets the resolution: 72 units of octave range over 72000 steps give 0.001 per step.
    const Expect expected[] = {
        { "ARP_2_velocity_0", "ARP_velocity_1", 0.0f, 1.0f, 0.85f, -9999.0f, 1000 },
        { "ARP_2_velocity_15", "ARP_velocity_16", 0.0f, 1.0f, 0.85f, -9999.0f, 1000 },
        { "OSC_0_key-sync", "OSC_1_key_sync", 0.0f, 1.0f, 0.0f, -9999.0f, 1 },
        { "OSC_1_sync", "OSC_2_sync", 0.0f, 1.0f, 1.0f, -9999.0f, 1 },
        { "OSC_0_sync", "FM__sync", 0.0f, 1.0f, 1.0f, -9999.0f, 1 },
        { "OSC_2_octave", "OSC_3_tune", -36.0f, 36.0f, 0.0f, 0.5f, 72000 },
        { "FLT_0_input_sustain_2", "F_1_osc_input_3", 0.0f, 1.0f, 0.0f, -9999.0f, 1000 },
        { "FLT_2_input_sustain_0", "F_3_osc_input_1", -1.0f, 1.0f, 0.0f, -9999.0f, 2000 },
        { "FLT_1_cutoff", "F_2_cutoff", 0.0f, 1.0f, 0.2f, 0.7f, 21965 },
        { "ENV_100_attack", "ENV_101_attack", 0.0f, 1.0f, 0.05f, -9999.0f, 10000 },
        { "ENV_206_velosivity", "ENV__velosivity", 0.0f, 1.0f, 0.2f, -9999.0f, 1000 },
        { "SD_2_record_size", "FX__record_size", 17.0f, 19.0f, 17.0f, -9999.0f, 2 },
        { "ARP_2_speed_multi", "ARP__speed_multi", -15.0f, 15.0f, 0.0f, -9999.0f, 30 },
        { "VERB_2_pan", "FX__reverb_pan", -1.0f, 1.0f, 0.0f, 0.0f, 2000 },
        { "SD_2_morph_state_3", "SD_morph_4", 0.0f, 1.0f, 0.0f, -9999.0f, 1000 },
        { "SD_2_is_morph_modulated_0", "MFO_is_morph_mod_1", 0.0f, 1.0f, 0.0f, -9999.0f, 1 },
        { "EQ_2_hold_6", "EQ_env_ON_7", 0.0f, 1.0f, 1.0f, -9999.0f, 1 },
        { "MFO_3_speed", "MFO_4_speed", 0.0f, 16.0f, 4.0f, -9999.0f, 16 },
    };
    for (const auto& e : expected)
    {
        auto& p = param (e.name);
        EXPECT_EQ (p.info->short_name, e.short_name) << e.name;
        EXPECT_EQ (p.info->min_value, e.min) << e.name;
        EXPECT_EQ (p.info->max_value, e.max) << e.name;
        EXPECT_FLOAT_EQ (p.info->init_value, e.init) << e.name;
        EXPECT_FLOAT_EQ (p.info->init_modulation, e.init_modulation) << e.name;
        EXPECT_EQ (p.info->num_steps, e.steps) << e.name;
    }
    EXPECT_TRUE (param ("FLT_0_input_hold_1").info->reverse_feedback);
    EXPECT_TRUE (param ("EQ_2_hold_0").info->reverse_feedback);
    EXPECT_FALSE (param ("ARP_2_step_0").info->reverse_feedback);
}

TEST_F (ZelindeProgramSlot, ListsAndFreshState)
{
    EXPECT_EQ (master->get_program_parameters().size(), 337);
    EXPECT_EQ (master->get_current_program(), -1);
    EXPECT_EQ (master->get_current_bank(), 0);
    EXPECT_EQ (master->get_current_theme_name(), "DARK");
    EXPECT_EQ (master->program_display_name, "NO PROGRAM SELECTED");
    // An index past the last program gives the text ERROR instead of failing.
    EXPECT_EQ (master->get_program_name_by_global_index (100000), "ERROR");

    const auto& host = master->get_host_parameters();
    const int shift = host.indexOf (&param ("OSC_0_master_shift"));
    // Position in the host list matters, not just membership: an entry inserted between these
    // neighbours would move the index of everything behind it.
    EXPECT_EQ (host[shift - 1], &param ("OSC_0_fm_power"));
    EXPECT_EQ (host[shift + 1], &param ("OSC_0_is_lfo_mod"));
    EXPECT_EQ (host[host.indexOf (&param ("SD_2_record_size")) - 1], &param ("SD_2_shift"));

    // These parameters can be found by name but are left out of both lists, so a loop over
    // get_all_parameters does not reach them.
    for (auto* name : { "OSC_0_octave", "SD_2_is_osci_open", "SD_2_arp_ON_always", "SD_2_arp_OFF_always",
                        "SD_2_mfo_power_0", "SD_2_mfo_power_3" })
    {
        auto* p = &param (name);
        EXPECT_FALSE (master->get_all_parameters().contains (p)) << name;
        EXPECT_FALSE (host.contains (p)) << name;
    }
    // The sizes add up, so a parameter placed in both the program list and the global settings
    // would have to be counted twice here.
    EXPECT_EQ (master->get_all_parameters().size(),
               master->get_program_parameters().size() + master->get_global_settings().size());
    // This setting lives in the look and feel, not in the master, and is still listed among the
    // master's global settings.
    EXPECT_TRUE (master->get_global_settings().contains (&look_and_feel.show_values_always));

    // Only the master's smoothers are advanced; the first oscillator's tune is never smoothed.
    const auto* first_tune = param ("OSC_0_octave").get_runtime_info()->smoothed_parameter;
    // Code that reads smoothed_parameter has to expect null, both for this parameter and for those
    // of the morph copies.
    EXPECT_EQ (first_tune, nullptr);
    EXPECT_NE (param ("OSC_1_octave").get_runtime_info()->smoothed_parameter, nullptr);
    auto* copy_cutoff = master->get_left_copy (1)->find_parameter ("FLT_0_cutoff");
    EXPECT_EQ (copy_cutoff->get_runtime_info()->smoothed_parameter, nullptr);
}

TEST_F (ZelindeProgramSlot, StereoSwitchEnablesThePans)
{
    const auto& pans = master->get_stereo_pan_list();
    EXPECT_EQ (pans.size(), 9 * 9); // nine pan entries in each of nine slots
    // One call has to do two things: disable each pan in the list and store 0 in the switch
    // parameter itself.
    master->set_stereo (false);
    for (auto* p : pans)
        EXPECT_FALSE (p->get_runtime_info()->enabled);
    EXPECT_EQ (param ("SD_2_stereo").value, 0.0f);
}

TEST_F (ZelindeProgramSlot, DirectMorphAmountCancelsARampButRampStepsDoNot)
{
    auto& amount = param ("SD_2_morph_state_1");
    auto* ramp = ChangeParamOverTime::start (amount, 1.0f, 200);
    // Steps the ramp by hand, so the test does not wait for a timer. The step changes the same
    // amount that a user would, and must not be taken for a user's change, or a ramp would stop
    // itself at its first step.
    ramp->timerCallback();
    EXPECT_EQ (amount.get_runtime_info()->active_ramp, ramp);
    amount.set_value (0.3f);
    // A direct change detaches the ramp, so the local pointer is not used from here on. The new
    // amount goes straight to morph group 1 as its factor.
    EXPECT_EQ (amount.get_runtime_info()->active_ramp, nullptr);
    EXPECT_FLOAT_EQ (master->get_morph_group (1)->factor, 0.3f);
}
