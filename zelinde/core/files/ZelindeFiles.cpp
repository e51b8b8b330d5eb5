/*
 * Finds the program's folders and files, and carries parameters to and from XML attributes. A
 * parameter uses its name for the value and the name plus "_mod", "_MIDI_NR" and "_MIDI_CTRL" for
 * the rest. Values equal to the initial ones are not written and reading fills them in again, so
 * changing an initial value also changes what existing files mean.
 */
#include "zelinde/core/files/ZelindeFiles.h"

#include "platform/NumberText.h"
#include "platform/SafeFileWriter.h"
#include "platform/SafeXml.h"
#include "platform/UserFolders.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/Parameter.h"

#include <cmath>
#include <locale>
#include <sstream>

juce::File get_app_data_folder()
{
    return platform::UserFolders ("ZELINDE_HOME").applicationData();
}

juce::File get_data_root()
{
    return get_app_data_folder().getChildFile ("Tarvolt").getChildFile ("Zelinde");
}

// Asking for a bank creates its folder when it is missing. The result of that is not reported, so
// the folder may still not exist.
juce::File get_bank_folder (const juce::String& bank_name)
{
    auto folder = get_data_root().getChildFile (bank_name);
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

// The exact name wins; otherwise "Lead" also finds "Lead.MLPROG". With no match the plain path
// comes back, naming a file that does not exist yet.
juce::File get_program_file (const juce::String& bank_name, const juce::String& program_name)
{
    const auto folder = get_bank_folder (bank_name);
    const auto plain = folder.getChildFile (program_name + ".mlprog");
    if (plain.existsAsFile())
        return plain;
    // The listing takes "*.mlprog" in any case: the program named there is that file.
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (f.getFileNameWithoutExtension() == program_name && f.getFileExtension().equalsIgnoreCase (".mlprog"))
            return f;
    return plain;
}

juce::File get_themes_folder()
{
    auto folder = get_data_root().getChildFile ("Themes");
    if (! folder.isDirectory())
        folder.createDirectory();
    return folder;
}

bool write_xml_file (const juce::XmlElement& element, const juce::File& file)
{
    return platform::SafeFileWriter::writeText (file, element.toString (juce::XmlElement::TextFormat()));
}

// A missing file gives null with the flag false; one that exists but cannot be opened gives null
// with the flag true. The stream here only tests the opening, as the parser is given the file
// itself.
std::unique_ptr<juce::XmlElement> parse_xml_file (const juce::File& file, bool* unreadable)
{
    if (unreadable != nullptr)
        *unreadable = false;
    if (! file.existsAsFile())
        return nullptr;

    juce::FileInputStream in (file);
    if (! in.openedOk())
    {
        if (unreadable != nullptr)
            *unreadable = true;
        return nullptr;
    }
    return platform::SafeXml::parseFile (file);
}

float read_float_attribute (const juce::XmlElement& element, const juce::String& name, float fallback)
{
    return platform::NumberText::floatAttribute (element, name, fallback);
}

juce::String format_stored_number (double value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a "." and leaves out digit grouping, whatever
    // locale the host has set.
    out.imbue (std::locale::classic());
    out.precision (20);
    out << value;
    return juce::String (out.str());
}

void write_parameter (juce::XmlElement& element, const Parameter& p)
{
    // Exact comparison is intended: only a value identical to the initial one may be left out,
    // since reading restores precisely that.
    if (p.value != p.info->init_value)
        element.setAttribute (p.info->name, format_stored_number ((double) p.value));
    if (p.modulation == Parameter::no_modulation || p.modulation == p.info->init_modulation)
        return;
    element.setAttribute (p.info->name + "_mod", format_stored_number ((double) p.modulation));
}

// Sets the parameter even when the attribute is missing, so that loading a file leaves no value
// over from the previous one. The value is limited to the parameter's range, then set silently,
// and listeners hear of it as a restore.
void read_parameter (const juce::XmlElement& element, Parameter& p)
{
    float v = read_float_attribute (element, p.info->name, p.info->init_value);
    v = v > p.info->max_value ? p.info->max_value : juce::jmax (p.info->min_value, v);
    p.set_value_silent (v);

    if (p.is_modulatable())
    {
        float m = read_float_attribute (element, p.info->name + "_mod", p.info->init_modulation);
        m = Parameter::snap_to_zero (m);
        if (m != p.modulation)
            p.modulation = juce::jlimit (-1.0f, 1.0f, m);
    }

    // The size is read on each pass, so a callback may shrink the list without the loop running
    // past its end. The parameter's ignored listener is left out.
    for (int i = 0; i < p.listeners.size(); ++i)
        if (auto* l = p.listeners[i]; l != nullptr && l != p.ignored_listener)
            l->parameter_value_restored (&p);
}

// Records the values in the parameter's info as its factory defaults; the current value and
// modulation stay untouched.
void read_parameter_factory_default (const juce::XmlElement& element, Parameter& p)
{
    float v = read_float_attribute (element, p.info->name, p.info->init_value);
    p.info->factory_default_value = v > p.info->max_value ? p.info->max_value : juce::jmax (p.info->min_value, v);
    if (p.is_modulatable())
        p.info->factory_default_modulation = read_float_attribute (element, p.info->name + "_mod", p.info->init_modulation);
}

void write_midi_assignment (juce::XmlElement& element, const Parameter& p)
{
    const auto& control = *p.midi_control;
    // A controller of -1 means unassigned and is not written, matching the fallback used when
    // reading.
    if (control.controller != -1)
        element.setAttribute (p.info->name + "_MIDI_NR", control.controller);
    if (control.paired_name.isNotEmpty())
        element.setAttribute (p.info->name + "_MIDI_CTRL", control.paired_name);
}

void read_midi_assignment (const juce::XmlElement& element, Parameter& p, zel_AudioDeviceManager* processor)
{
    const int n = platform::NumberText::intAttribute (element, p.info->name + "_MIDI_NR", -1);
    // Without a stored number the present assignment is kept, not cleared.
    if (n == -1)
        return;
    // Controllers are 0..127 on any channel, 128..255 for channel 2; anything else is not ours.
    if (n < 0 || n > 255)
        return;
    p.midi_control->set_controller (n, element.getStringAttribute (p.info->name + "_MIDI_CTRL"), processor);
}

// Also pulls values less than 0.00001 above the limit onto it: with lo = 0, 0.000005 becomes 0 and
// 0.00002 stays.
float clamp_min_snapped (float x, float lo) noexcept
{
    return lo + 1e-5f > x ? lo : x;
}

// The mirror of clamp_min_snapped: with hi = 1, 0.999995 becomes 1.
float clamp_max_snapped (float x, float hi) noexcept
{
    return x > hi - 1e-5f ? hi : x;
}
