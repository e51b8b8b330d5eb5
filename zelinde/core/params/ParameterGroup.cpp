/*
 * Creates parameters, records them and hands out borrowed pointers that stay valid as long as the
 * group. Each one enters owned, which deletes it, and all, which lists it in creation order; on
 * request it also gets a smoother. Parameters built elsewhere join the same two lists through
 * adopt.
 */
#include "zelinde/core/params/ParameterGroup.h"

#include "zelinde/core/params/BoolParameter.h"
#include "zelinde/core/params/IntParameter.h"
#include "zelinde/core/params/ModulatedParameter.h"

ParameterGroup::~ParameterGroup()
{
    // Smoothers were given pointers to their parameters, so they must go first.
    smoothers.clear();
    owned.clear();
}

Parameter* ParameterGroup::add_float (const juce::String& name, const juce::String& short_name, float min, float max,
                                      float init, int steps, bool smoothed, float init_modulation)
{
    // With the default init_modulation of -9999 the parameter does not count as modulatable.
    auto* p = owned.add (new Parameter (min, max, init, steps, name, short_name, init_modulation));
    all.add (p);
    if (smoothed)
        smooth (p);
    return p;
}

Parameter* ParameterGroup::add_modulated (const juce::String& name, const juce::String& short_name, float min,
                                          float max, float init, int steps, float init_modulation, bool smoothed)
{
    auto* p = owned.add (new ModulatedParameter (min, max, init, steps, name, short_name, init_modulation));
    all.add (p);
    if (smoothed)
        smooth (p);
    return p;
}

Parameter* ParameterGroup::add_bool (const juce::String& name, const juce::String& short_name, bool init)
{
    auto* p = owned.add (new BoolParameter (init, name, short_name));
    all.add (p);
    return p;
}

Parameter* ParameterGroup::add_int (const juce::String& name, const juce::String& short_name, int min, int max,
                                    int init)
{
    auto* p = owned.add (new IntParameter (min, max, init, name, short_name));
    all.add (p);
    return p;
}

juce::Array<Parameter*> ParameterGroup::adopt (juce::OwnedArray<Parameter>& array)
{
    juce::Array<Parameter*> result;
    for (auto* p : array)
    {
        owned.add (p);
        all.add (p);
        result.add (p);
    }
    // Passing false empties the array without deleting; otherwise the objects now held by owned
    // would be freed here and again with the group.
    array.clear (false);
    return result;
}

SmoothedParameter* ParameterGroup::smooth (Parameter* p)
{
    return smoothers.add (new SmoothedParameter (smooth_manager, p));
}
