#pragma once

#include <juce_core/juce_core.h>

class Parameter;
class zel_AudioDeviceManager;

// Folders: <application data>/Tarvolt/Zelinde/ holds banks A..Z, Themes/ and the settings.
juce::File get_app_data_folder();
juce::File get_data_root();
juce::File get_bank_folder (const juce::String& bank_name);
juce::File get_program_file (const juce::String& bank_name, const juce::String& program_name);
juce::File get_themes_folder();

// Writes an element in the framework's default XML text form through a checked replace.
bool write_xml_file (const juce::XmlElement& element, const juce::File& file);

// Parses a file; null for a missing, unreadable or malformed file. `unreadable` tells an
// existing file that could not be opened (which must not be replaced on a guess).
std::unique_ptr<juce::XmlElement> parse_xml_file (const juce::File& file, bool* unreadable = nullptr);

void write_parameter (juce::XmlElement& element, const Parameter& parameter);
void read_parameter (const juce::XmlElement& element, Parameter& parameter);
void read_parameter_factory_default (const juce::XmlElement& element, Parameter& parameter);
void write_midi_assignment (juce::XmlElement& element, const Parameter& parameter);
void read_midi_assignment (const juce::XmlElement& element, Parameter& parameter, zel_AudioDeviceManager* processor);

// Numbers as stored files carry them: 20 significant digits, integral values without a point
// (0.688f widened to double is "0.68800002336502075195", 6 is "6").
juce::String format_stored_number (double value);

float clamp_min_snapped (float x, float lo) noexcept;
float clamp_max_snapped (float x, float hi) noexcept;

// A stored number: non-numbers read as 0, NaN and infinities as the fallback.
float read_float_attribute (const juce::XmlElement& element, const juce::String& name, float fallback);
