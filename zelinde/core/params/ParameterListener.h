#pragma once

class Parameter;

// Five notification slots; every one is empty unless a listener needs it.
class ParameterListener
{
public:
    virtual ~ParameterListener() = default;

    virtual void parameter_value_changed (Parameter*) {}
    virtual void parameter_value_changed_by_ramp (Parameter*) {}
    virtual void parameter_value_changed_by_blend (Parameter*) {}
    virtual void parameter_value_restored (Parameter*) {}
    virtual void parameter_modulation_changed (Parameter*) {}
};
