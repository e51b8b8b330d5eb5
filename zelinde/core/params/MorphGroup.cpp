/*
 * Keeps one group of parameters as a blend of two source groups, left and right. Floats and their
 * modulation follow the factor, while bools and ints are taken whole from the side the switch
 * picks. The flow also runs back: when a listened parameter changes, the listener calls adjust the
 * sources so that they give the new value. Parameters are matched by index, so the three groups
 * must add theirs in the same order and number.
 */
#include "zelinde/core/params/MorphGroup.h"

#include "zelinde/core/params/Parameter.h"

#include <cmath>

namespace
{
// Blending can leave a residue such as 0.000001 where 0 is meant; it becomes an exact 0.
float snap_modulation (float m) noexcept
{
    return std::abs (m) < 1e-5f ? 0.0f : m;
}

// Solves a + b blend for the side that absorbs a change of the blended value v.
struct Split
{
    float left, right;
};

Split solve (float v, float f, float left, float right, float min, float max)
{
    // At either end a single side decides the value, and a division below could be by zero.
    if (f == 0.0f)
        return { v, right };
    if (f == 1.0f)
        return { left, v };
    // The side with more weight moves first, as it needs the smaller change; at a limit the other
    // takes the rest. With v 0.9, f 0.25, both sides 0.5 and a range of 0 to 1, left would need
    // 1.033, so it stops at 1 and right becomes (0.9 - 0.75) / 0.25 = 0.6.
    if (f <= 0.5f)
    {
        const float l = (v - f * right) / (1.0f - f);
        if (l < min)
            return { min, (v - (1.0f - f) * min) / f };
        if (l > max)
            return { max, (v - (1.0f - f) * max) / f };
        return { l, right };
    }
    const float r = (v - (1.0f - f) * left) / f;
    if (r < min)
        return { (v - f * min) / (1.0f - f), min };
    if (r > max)
        return { (v - f * max) / (1.0f - f), max };
    return { left, r };
}
} // namespace

MorphGroup::~MorphGroup()
{
    // No tick or listener call may reach the group once it is gone; the listened parameters must
    // still exist here.
    stopTimer();
    for (auto* p : listened)
        p->listeners.removeFirstMatchingValue (this);
}

void MorphGroup::add_float (Parameter* p, bool listen)
{
    float_parameters.add (p);
    if (listen)
    {
        p->register_listener (this);
        listened.add (p);
    }
}

void MorphGroup::add_int (Parameter* p, bool listen)
{
    int_parameters.add (p);
    if (listen)
    {
        p->register_listener (this);
        listened.add (p);
    }
}

void MorphGroup::add_bool (Parameter* p, bool listen)
{
    bool_parameters.add (p);
    if (listen)
    {
        p->register_listener (this);
        listened.add (p);
    }
}

// Stores the setup without touching parameters; refresh() glides to the new blend,
// set_morph_factor() jumps to one.
void MorphGroup::set_sources (MorphGroup* left, MorphGroup* right, float f, bool on)
{
    left_source = left;
    right_source = right;
    factor = f;
    switch_state = on;
}

void MorphGroup::set_morph_factor (float x)
{
    if (has_sources())
        for (int i = 0; i < float_parameters.size(); ++i)
        {
            auto* p = float_parameters[i];
            const auto* l = left_source->float_parameters[i];
            const auto* r = right_source->float_parameters[i];
            p->set_value_notify_slot2 ((1.0f - x) * l->value + x * r->value);
            if (p->is_modulatable())
            {
                const float m = snap_modulation ((1.0f - x) * l->modulation + x * r->modulation);
                if (m != p->modulation)
                    p->modulation = juce::jlimit (-1.0f, 1.0f, m);
            }
        }
    factor = x;
}

void MorphGroup::set_switch (bool on)
{
    switch_state = on;
    if (! has_sources())
        return;
    auto* source = on ? right_source : left_source;
    for (int i = 0; i < bool_parameters.size(); ++i)
        bool_parameters[i]->set_value_notify_slot2 (source->bool_parameters.getUnchecked (i)->value);
    for (int i = 0; i < int_parameters.size(); ++i)
        int_parameters[i]->set_value_notify_slot2 (source->int_parameters.getUnchecked (i)->value);
}

void MorphGroup::refresh()
{
    // Stopped before the step lists are rebuilt, so that a running glide does not go on with old
    // steps.
    stopTimer();
    value_steps.clearQuick();
    modulation_steps.clearQuick();
    if (! has_sources())
        return;

    const float f = factor;
    for (int i = 0; i < float_parameters.size(); ++i)
    {
        const auto* p = float_parameters[i];
        const auto* l = left_source->float_parameters[i];
        const auto* r = right_source->float_parameters[i];
        // An equal share of the distance per tick: from 0.2 to 0.6, the shares add up to 0.4 after
        // glide_steps ticks.
        value_steps.add (((1.0f - f) * l->value + f * r->value - p->value) / (float) glide_steps);
        // Parameters without modulation get a marker instead, which keeps both step lists aligned
        // by index.
        if (p->is_modulatable())
            modulation_steps.add (((1.0f - f) * l->modulation + f * r->modulation - p->modulation) / (float) glide_steps);
        else
            modulation_steps.add (not_modulatable_step);
    }
    tick_counter = 0;
    startTimer (glide_interval_ms);
}

void MorphGroup::timerCallback()
{
    for (int i = 0; i < float_parameters.size() && i < value_steps.size(); ++i)
    {
        auto* p = float_parameters[i];
        float v = p->value + value_steps[i];
        v = v > p->info->max_value ? p->info->max_value : juce::jmax (p->info->min_value, v);
        p->set_value_notify_slot2 (v);
        if (modulation_steps[i] != not_modulatable_step)
        {
            const float m = snap_modulation (juce::jlimit (-1.0f, 1.0f, p->modulation + modulation_steps[i]));
            if (m != p->modulation)
                p->modulation = m;
        }
    }

    // The last tick sets the exact blend, which removes rounding drift and takes in source changes
    // made during the glide.
    if (tick_counter == glide_steps)
    {
        stopTimer();
        set_morph_factor (factor);
    }
    ++tick_counter;
}

void MorphGroup::parameter_value_changed (Parameter* p)
{
    if (! has_sources())
        return;

    // A bool or int goes back to the side the switch takes it from; the other side keeps its own.
    auto* source = switch_state ? right_source : left_source;
    if (const int b = bool_parameters.indexOf (p); b >= 0)
    {
        source->bool_parameters[b]->set_value_notify_slot2 (p->value);
        return;
    }
    if (const int n = int_parameters.indexOf (p); n >= 0)
    {
        source->int_parameters[n]->set_value_notify_slot2 (p->value);
        return;
    }
    const int i = float_parameters.indexOf (p);
    if (i < 0)
        return;

    auto* l = left_source->float_parameters.getUnchecked (i);
    auto* r = right_source->float_parameters.getUnchecked (i);
    const auto s = solve (p->value, factor, l->value, r->value, p->info->min_value, p->info->max_value);
    l->set_value_notify_slot2 (s.left);
    r->set_value_notify_slot2 (s.right);
}

void MorphGroup::parameter_modulation_changed (Parameter* p)
{
    if (! has_sources())
        return;
    const int i = float_parameters.indexOf (p);
    if (i < 0 || ! p->is_modulatable())
        return;

    auto* l = left_source->float_parameters[i];
    auto* r = right_source->float_parameters[i];
    // Same split as for values, over the fixed modulation range; the results are limited again
    // below against rounding.
    const auto s = solve (p->modulation, factor, l->modulation, r->modulation, -1.0f, 1.0f);
    const float nl = snap_modulation (juce::jlimit (-1.0f, 1.0f, s.left));
    const float nr = snap_modulation (juce::jlimit (-1.0f, 1.0f, s.right));
    if (nl != l->modulation)
        l->modulation = nl;
    if (nr != r->modulation)
        r->modulation = nr;
}
