/*
 * Pins down the parameter classes: how setters snap, clamp and round, which listener callback each
 * one raises, and how a timed ramp drives a value. Listeners are counted per callback, so a change
 * reported through the wrong one shows up. Ramps are stepped by calling their timer callback
 * directly, and the parameter's runtime info tells which ramp is active.
 */
#include <gtest/gtest.h>

#include "zelinde/core/params/BoolParameter.h"
#include "zelinde/core/params/ChangeParamOverTime.h"
#include "zelinde/core/params/IntParameter.h"
#include "zelinde/core/params/ModulatedParameter.h"

namespace
{
struct CountingListener : ParameterListener
{
    void parameter_value_changed (Parameter*) override { ++changed; }
    void parameter_value_changed_by_ramp (Parameter*) override { ++ramp; }
    void parameter_value_changed_by_blend (Parameter*) override { ++blend; }
    void parameter_modulation_changed (Parameter*) override { ++modulation; }
    int changed = 0, ramp = 0, blend = 0, modulation = 0;
};

enum class Setter
{
    value,
    ramp,
    silent
};

void apply (Parameter& p, Setter s, float x)
{
    switch (s)
    {
        case Setter::value: p.set_value (x); break;
        case Setter::ramp: p.set_value_notify_slot1 (x); break;
        case Setter::silent: p.set_value_silent (x); break;
    }
}
} // namespace

TEST (ZelindeParameter, FloatSettersSnapAndClamp)
{
    struct Case
    {
        Setter setter;
        float min, max, start, input, expected;
    };
    // set_value pulls an input within 0.000005 of zero or of either limit onto it. The ramp setter
    // clamps but does not snap, so 1 - 0.000005 stays as it is. That gap is far wider than the few
    // float steps EXPECT_FLOAT_EQ allows, so the two results stay distinct.
    const Case cases[] = {
        { Setter::value, -1.0f, 1.0f, 0.5f, 0.000005f, 0.0f },
        { Setter::value, 0.0f, 1.0f, 0.5f, 1.0f - 0.000005f, 1.0f },
        { Setter::value, 0.2f, 1.0f, 0.5f, 0.2f + 0.000005f, 0.2f },
        { Setter::value, 0.0f, 1.0f, 0.5f, 7.0f, 1.0f },
        { Setter::ramp, 0.0f, 1.0f, 0.5f, 1.0f - 0.000005f, 1.0f - 0.000005f },
        { Setter::ramp, 0.0f, 1.0f, 0.5f, -3.0f, 0.0f },
        { Setter::silent, 0.0f, 1.0f, 0.5f, 0.000001f, 0.0f },
        { Setter::silent, 0.0f, 1.0f, 0.5f, 2.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        Parameter p (c.min, c.max, c.start, 100, "P", "P");
        apply (p, c.setter, c.input);
        EXPECT_FLOAT_EQ (p.value, c.expected) << "input " << c.input;
    }
}

TEST (ZelindeParameter, NotifiesOncePerRealChangeAndSkipsTheIgnoredListener)
{
    Parameter p (0.0f, 1.0f, 0.5f, 100, "P", "P");
    CountingListener a, b;
    p.register_listener (&a);
    p.register_listener (&a);
    p.register_listener (&b);
    // b is now in both lists, yet one set_value still notifies it once. The duplicate registration
    // of a counts once as well.
    p.always_listeners.add (&b);

    p.set_value (0.5f);
    EXPECT_EQ (a.changed, 0);
    p.set_value (0.7f);
    EXPECT_EQ (a.changed, 1);
    EXPECT_EQ (b.changed, 1);

    p.ignored_listener = &b;
    p.set_value (0.8f);
    EXPECT_EQ (a.changed, 2);
    EXPECT_EQ (b.changed, 1);
    p.ignored_listener = nullptr;

    // The blend setter reaches b through always_listeners and passes over a, which is merely
    // registered.
    p.set_value_notify_slot2 (0.1f);
    EXPECT_EQ (a.blend, 0);
    EXPECT_EQ (b.blend, 1);
    p.set_value_notify_slot1 (0.2f);
    EXPECT_EQ (a.ramp, 1);
    p.set_value_silent (0.3f);
    EXPECT_EQ (a.changed + a.ramp + a.blend, 3);
}

TEST (ZelindeParameter, BoolAndIntKinds)
{
    BoolParameter sw (false, "B", "B");
    CountingListener l;
    sw.register_listener (&l);
    // set_value takes 0.3 as on, and 0.9 then brings no second notification. The silent setter
    // differs: it takes 0.7 as off.
    sw.set_value (0.3f);
    EXPECT_EQ (sw.value, 1.0f);
    sw.set_value (0.9f);
    EXPECT_EQ (l.changed, 1);
    sw.set_value_silent (0.7f);
    EXPECT_EQ (sw.value, 0.0f);
    EXPECT_EQ (sw.get_type(), ParameterInfo::bool_type);

    IntParameter tune (-48, 48, 0, "I", "I");
    EXPECT_EQ (tune.info->num_steps, 96);
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3.
    for (auto [in, out] : { std::pair { 2.9f, 2.0f }, { -2.9f, -2.0f }, { 100.0f, 48.0f }, { -100.0f, -48.0f } })
    {
        tune.set_value (in);
        EXPECT_EQ (tune.value, out) << in;
    }

    Parameter half (0.0f, 1.0f, 0.5f, 10, "H", "H");
    EXPECT_FALSE (half.toggle());
    EXPECT_EQ (half.value, 0.0f);
    EXPECT_TRUE (half.toggle());
}

TEST (ZelindeParameter, ModulationAmount)
{
    ModulatedParameter p (0.0f, 1.0f, 0.2f, 100, "M", "M", 0.7f);
    EXPECT_TRUE (p.is_modulatable());
    CountingListener l;
    p.register_listener (&l);
    // Setting the amount it already has notifies nobody. The next two calls clamp 3 to 1 and snap
    // 0.000001 to 0, one notification each.
    p.set_modulation_amount (0.7f);
    EXPECT_EQ (l.modulation, 0);
    p.set_modulation_amount (3.0f);
    EXPECT_EQ (p.modulation, 1.0f);
    p.set_modulation_amount (0.000001f);
    EXPECT_EQ (p.modulation, 0.0f);
    EXPECT_EQ (l.modulation, 2);

    Parameter plain (0.0f, 1.0f, 0.0f, 100, "F", "F");
    EXPECT_FALSE (plain.is_modulatable());
}

TEST (ZelindeParameter, RampAppliesStepsThenTheExactTarget)
{
    Parameter p (0.0f, 1.0f, 0.0f, 100, "R", "R");
    CountingListener l;
    p.register_listener (&l);

    auto* ramp = ChangeParamOverTime::start (p, 1.0f, 100);
    ASSERT_NE (ramp, nullptr);
    EXPECT_EQ (p.get_runtime_info()->active_ramp, ramp);
    // A length of 100 makes five steps of 0.2, and start applies the first at once. Four ticks
    // then reach 1.0 within rounding, and one more sets the exact target. After that tick the ramp
    // pointer must not be used.
    EXPECT_FLOAT_EQ (p.value, 0.2f);
    for (float expected : { 0.4f, 0.6f, 0.8f, 1.0f })
    {
        ramp->timerCallback();
        EXPECT_NEAR (p.value, expected, 1e-6f);
    }
    ramp->timerCallback(); // the fifth tick lands exactly and deletes the ramp
    EXPECT_EQ (p.value, 1.0f);
    EXPECT_EQ (p.get_runtime_info()->active_ramp, nullptr);
    EXPECT_EQ (l.changed, 0);
    EXPECT_GE (l.ramp, 5);
}

TEST (ZelindeParameter, NewRampReplacesTheRunningOneAndShortRampsLandAtOnce)
{
    Parameter p (0.0f, 1.0f, 0.0f, 100, "R", "R");
    ChangeParamOverTime::start (p, 1.0f, 1000);
    auto* second = ChangeParamOverTime::start (p, 0.0f, 40);
    EXPECT_EQ (p.get_runtime_info()->active_ramp, second);

    // A length of 10 is too short for a step, so start sets the target itself, ends the running
    // ramp and returns null. Callers must allow for that.
    EXPECT_EQ (ChangeParamOverTime::start (p, 0.6f, 10), nullptr);
    EXPECT_FLOAT_EQ (p.value, 0.6f);
    EXPECT_EQ (p.get_runtime_info()->active_ramp, nullptr);

    ChangeParamOverTime::start (p, 1.0f, 200);
    // Stopping clears the active ramp before p, which the ramp was started on by reference, goes
    // out of scope.
    p.get_runtime_info()->stop_value_ramp();
    EXPECT_EQ (p.get_runtime_info()->active_ramp, nullptr);
}
