#pragma once

#include <juce_core/juce_core.h>

class ZelindeSynthData;
class Parameter;
struct FactorySound;

// Designs the factory sounds and themes on a master slot and writes them as user files.
class FactoryProgramDesigner
{
public:
    explicit FactoryProgramDesigner (ZelindeSynthData& master);

    // The built-in default: plain envelopes, open filters, all morph sources "USER".
    std::unique_ptr<juce::XmlElement> make_default_program();
    // Banks A and B of the data root; returns the number of programs written.
    int write_factory_programs (const juce::XmlElement& default_program);
    int write_factory_themes();

private:
    void reset_to_init (ZelindeSynthData& slot);
    void set (ZelindeSynthData& slot, const juce::String& name, float value);
    void set_mod (ZelindeSynthData& slot, const juce::String& name, float amount);
    void design_morph_sources (const FactorySound& sound);
    void level (const FactorySound& sound);

    ZelindeSynthData& master;
};
