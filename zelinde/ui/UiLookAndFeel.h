#pragma once

#include "zelinde/core/BoolParameter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The editor's colours and the few switches that the synth data reaches.
class UiLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr int num_sections = 9;
    static constexpr int colours_per_section = 14;

    // Nine sections of fourteen ARGB colours, in the order of colour_names().
    using ColourRecord = std::array<std::array<juce::uint32, colours_per_section>, num_sections>;

    UiLookAndFeel();

    static const juce::StringArray& colour_names();
    static ColourRecord dark_colours();

    // Adds a "COLOURS" child with one attribute "c_<section>_<colour>" per colour.
    static void write_colours (const ColourRecord& colours, juce::XmlElement& element);
    // Reads the "COLOURS" child; a colour missing in both name forms keeps its value.
    static void read_colours (ColourRecord& colours, const juce::XmlElement& element);

    ColourRecord colours;
    juce::Component* midi_learn_component = nullptr;
    BoolParameter show_values_always;

    // The main window while one is open: the synth data asks it to refresh its program boxes.
    juce::AsyncUpdater* main_window = nullptr;
};
