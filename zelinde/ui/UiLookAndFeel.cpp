/*
 * Holds the colour table of the editor and converts it to and from XML. The table is indexed by
 * section, then by colour, and colour_names() fixes the colour order for the defaults, the writer
 * and the reader alike. Reading changes a given record in place, so the caller fills it first, for
 * example with dark_colours(), and whatever the XML lacks stays as it was.
 */
#include "zelinde/ui/UiLookAndFeel.h"

UiLookAndFeel::UiLookAndFeel()
    : colours (dark_colours()), show_values_always (false, "LF_0_show_values_always", "LF__show_values_always")
{
}

const juce::StringArray& UiLookAndFeel::colour_names()
{
    // Built once, on the first call. The position of a name is its index in the record, and the
    // name is part of the stored attribute: moving one here means moving its value in
    // dark_colours(), and renaming one makes colours stored under the old name unreadable.
    static const juce::StringArray names { "area_colour",
                                           "area_font_colour",
                                           "value_slider_track_colour",
                                           "value_2_slider_track_colour",
                                           "mod_slider_track_colour",
                                           "disabled_track_colour",
                                           "slider_bg_colour",
                                           "button_on_font_colour",
                                           "button_on_colour",
                                           "button_off_font_colour",
                                           "button_off_colour",
                                           "oszi_1",
                                           "oszi_2",
                                           "oszi_3" };
    return names;
}

UiLookAndFeel::ColourRecord UiLookAndFeel::dark_colours()
{
    // Dark grey areas with one accent hue per section.
    static const juce::uint32 accents[num_sections] = { 0xff3fa9f5, 0xff7ac943, 0xffff9f1c, 0xffe84a5f, 0xffb07cff,
                                                        0xff2ec4b6, 0xfff7d154, 0xff9aa5b1, 0xffff6f91 };
    ColourRecord record {};
    for (int s = 0; s < num_sections; ++s)
    {
        const auto accent = juce::Colour (accents[s]);
        // Fourteen values in the order of colour_names(). The accent serves as value track, lit
        // button and first oszi colour; the others are derived from it by dimming or by turning
        // the hue, where 0.5 is the opposite side of the colour wheel.
        record[(size_t) s] = { 0xff1f2326,
                               0xffd8dde2,
                               accent.getARGB(),
                               accent.withMultipliedBrightness (0.7f).getARGB(),
                               accent.withRotatedHue (0.5f).getARGB(),
                               0xff4a5056,
                               0xff2f3437,
                               0xff101214,
                               accent.getARGB(),
                               0xffaab2ba,
                               0xff2f3437,
                               accent.getARGB(),
                               accent.withRotatedHue (0.33f).getARGB(),
                               accent.withRotatedHue (0.66f).getARGB() };
    }
    return record;
}

void UiLookAndFeel::write_colours (const ColourRecord& record, juce::XmlElement& element)
{
    // Each call adds a new child, while read_colours() takes the first one it finds, so write only
    // once into an element.
    auto* child = element.createNewChildElement ("COLOURS");
    const auto& names = colour_names();
    for (int s = 0; s < num_sections; ++s)
        for (int c = 0; c < colours_per_section; ++c)
            child->setAttribute ("c_" + juce::String (s) + "_" + names[c],
                                 juce::String::toHexString ((int) record[(size_t) s][(size_t) c]).paddedLeft ('0', 8));
}

void UiLookAndFeel::read_colours (ColourRecord& record, const juce::XmlElement& element)
{
    auto* child = element.getChildByName ("COLOURS");
    if (child == nullptr)
        return;
    const auto& names = colour_names();
    for (int s = 0; s < num_sections; ++s)
        for (int c = 0; c < colours_per_section; ++c)
        {
            const auto plain = juce::String (s) + "_" + names[c];
            // The prefixed name, such as "c_0_area_colour", wins over the plain "0_area_colour"
            // when both are present. The pointer refers to text held by the child, so nothing is
            // copied here.
            const auto* text = child->hasAttribute ("c_" + plain) ? &child->getStringAttribute ("c_" + plain)
                               : child->hasAttribute (plain)      ? &child->getStringAttribute (plain)
                                                                  : nullptr;
            if (text == nullptr)
                continue;
            // Only eight hexadecimal digits make a colour; anything else keeps the old one.
            const auto t = text->trim();
            if (t.length() == 8 && t.containsOnly ("0123456789abcdefABCDEF"))
                record[(size_t) s][(size_t) c] = (juce::uint32) t.getHexValue64();
        }
}
