/*
 * Checks how the master's section 1 follows its left and right source copies. Continuous
 * parameters blend by the morph amount, while integer ones take the side chosen by the morph
 * switch. Edits on the master travel the other way, into the sources, so that the same blend gives
 * the edited value again. After a source changes, refresh starts a timed glide, which the tests
 * step by hand.
 */
#include "MasterSlotFixture.h"

namespace
{
class ZelindeMorph : public zelindetest::MasterSlot
{
protected:
    // Section 1 (filters) with distinct sources: left cutoff 0.2, right 0.6.
    void SetUp() override
    {
        // The base creates the master, so it has to run before the copies are fetched. The fixture
        // borrows both pointers and does not delete them.
        MasterSlot::SetUp();
        left = master->get_left_copy (1);
        right = master->get_right_copy (1);
        left->find_parameter ("FLT_0_cutoff")->set_value_silent (0.2f);
        right->find_parameter ("FLT_0_cutoff")->set_value_silent (0.6f);
        left->find_parameter ("FLT_0_cutoff")->modulation = -0.4f;
        right->find_parameter ("FLT_0_cutoff")->modulation = 0.4f;
        left->find_parameter ("FLT_0_filter_type")->set_value_silent (2.0f);
        right->find_parameter ("FLT_0_filter_type")->set_value_silent (5.0f);
    }

    float left_cutoff() { return left->find_parameter ("FLT_0_cutoff")->value; }
    float right_cutoff() { return right->find_parameter ("FLT_0_cutoff")->value; }

    ZelindeSynthData* left = nullptr;
    ZelindeSynthData* right = nullptr;
};
} // namespace

TEST_F (ZelindeMorph, BlendsTwoSourcesAndSwitchesTheRest)
{
    auto& cutoff = param ("FLT_0_cutoff");
    auto& type = param ("FLT_0_filter_type");
    // The factor is the right side's share: at 0.25 the cutoff is 0.75 * 0.2 + 0.25 * 0.6 = 0.3,
    // and the modulation blends the same way to -0.2.
    for (auto [factor, value, modulation] : { std::tuple { 0.0f, 0.2f, -0.4f }, { 1.0f, 0.6f, 0.4f }, { 0.5f, 0.4f, 0.0f },
                                              { 0.25f, 0.3f, -0.2f } })
    {
        master->set_morph_amount (1, factor, true);
        EXPECT_NEAR (cutoff.value, value, 1e-6f) << factor;
        EXPECT_NEAR (cutoff.modulation, modulation, 1e-6f) << factor;
        EXPECT_EQ (type.value, 1.0f) << "integers follow the switch alone";
    }
    param ("SD_2_morph_switch_state_1").set_value (1.0f);
    EXPECT_EQ (type.value, 5.0f);
    param ("SD_2_morph_switch_state_1").set_value (0.0f);
    EXPECT_EQ (type.value, 2.0f);

    // A parameter without modulation keeps -9999 through blends.
    EXPECT_EQ (param ("FLT_0_adsr_lfo_mix").modulation, Parameter::no_modulation);
}

TEST_F (ZelindeMorph, UserChangesAreWrittenBackIntoTheSources)
{
    auto& cutoff = param ("FLT_0_cutoff");
    master->set_morph_amount (1, 0.25f, true);
    // The side with the larger share absorbs the edit. Here the left becomes (0.4 - 0.15) / 0.75,
    // about 0.333, and the right stays at 0.6; at 0.75 the roles swap.
    cutoff.set_value (0.4f);
    EXPECT_NEAR (left_cutoff(), (0.4f - 0.25f * 0.6f) / 0.75f, 1e-6f);
    EXPECT_FLOAT_EQ (right_cutoff(), 0.6f);

    master->set_morph_amount (1, 0.75f, true);
    cutoff.set_value (0.5f);
    EXPECT_NEAR (right_cutoff(), (0.5f - 0.25f * left_cutoff()) / 0.75f, 1e-6f);

    // At 0.5 the left side absorbs; out of range it clamps and the other side takes the rest.
    master->set_morph_amount (1, 0.5f, true);
    const float r = right_cutoff();
    // With the right near 0.556, the left would need about 1.244 to reach 0.9. It stops at 1, and
    // the right moves to 0.8 to make up the sum.
    cutoff.set_value (0.9f);
    EXPECT_NEAR (left_cutoff(), 1.0f, 1e-6f);
    EXPECT_NEAR (right_cutoff(), (0.9f - 0.5f * 1.0f) / 0.5f, 1e-6f);
    EXPECT_NE (right_cutoff(), r);

    // The master's blend still gives what the user set.
    master->set_morph_amount (1, 0.5f, true);
    EXPECT_NEAR (cutoff.value, 0.9f, 1e-6f);

    // Integers go to the source the switch selects.
    param ("FLT_0_filter_type").set_value (7.0f);
    EXPECT_EQ (left->find_parameter ("FLT_0_filter_type")->value, 7.0f);
    EXPECT_EQ (right->find_parameter ("FLT_0_filter_type")->value, 5.0f);
}

TEST_F (ZelindeMorph, GlideAfterASourceChangeEndsOnTheExactBlend)
{
    auto& cutoff = param ("FLT_0_cutoff");
    master->set_morph_amount (1, 0.5f, true);
    // Set silently, so the master still holds 0.4 until refresh starts the glide towards 0.5 * 0.2
    // + 0.5 * 1.0 = 0.6. The timer has stopped after 101 ticks.
    right->find_parameter ("FLT_0_cutoff")->set_value_silent (1.0f);
    auto& group = *master->get_morph_group (1);
    const float before = cutoff.value;

    group.refresh();
    EXPECT_TRUE (group.isTimerRunning());
    group.timerCallback();
    EXPECT_GT (cutoff.value, before);
    for (int i = 1; i < 101; ++i)
        group.timerCallback();
    EXPECT_FALSE (group.isTimerRunning());
    EXPECT_NEAR (cutoff.value, 0.6f, 1e-6f);

    // Copies never glide and never react.
    EXPECT_FALSE (left->get_morph_group (1)->isTimerRunning());
    left->find_parameter ("FLT_0_cutoff")->set_value (0.9f);
    EXPECT_FLOAT_EQ (cutoff.value, 0.6f);
    EXPECT_FLOAT_EQ (right_cutoff(), 1.0f);
}

TEST_F (ZelindeMorph, UserSourceCopiesTheMastersSection)
{
    // A notifying setter would write the edit back into the sources. Set silently, the values can
    // reach the right copy just through the call below.
    param ("FLT_0_cutoff").set_value_silent (0.77f);
    param ("FLT_0_filter_type").set_value_silent (4.0f);
    master->set_morph_source_to_user (1, true, false);
    EXPECT_EQ (master->get_morph_source_name (1), "USER");
    EXPECT_FLOAT_EQ (right_cutoff(), 0.77f);
    EXPECT_EQ (right->find_parameter ("FLT_0_filter_type")->value, 4.0f);
    EXPECT_FALSE (master->get_morph_group (1)->isTimerRunning());
    EXPECT_EQ (master->get_morph_source_name (5), "UNDEFINED");
}
