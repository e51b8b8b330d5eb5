/*
 * Holds the editor's colour model and the parts of the look-and-feel that do not draw: building,
 * storing, loading and checking themes, and passing the global sliders on to parameters. A theme
 * is nine sections of fourteen colours, and one field order ties together the member list, the
 * attribute names, the default table and the bulk setter, so a change to one must be made in all
 * of them. Construction fills JUCE's own colour ids from neutral sets first and then installs the
 * default theme, which later colour lookups by component read from.
 */
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include "zelinde/core/params/ZelindeSynthData.h"
#include "ZelindeFonts.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <cmath>
#include <juce_gui_extra/juce_gui_extra.h>

//==============================================================================
const std::array<juce::uint32 SectionColours::*, SectionColours::num_colours>& SectionColours::fields() noexcept
{
    // The position here is the index both subscript operators use, without a range check, so an
    // index of 14 or more reads past the list. Each font comes before its button colour: position
    // 7 is button_on_font and 8 is button_on.
    static const std::array<juce::uint32 SectionColours::*, num_colours> list {
        &SectionColours::area,           &SectionColours::area_font,       &SectionColours::value_slider_track,
        &SectionColours::value_2_slider_track, &SectionColours::mod_slider_track, &SectionColours::disabled_track,
        &SectionColours::slider_bg,      &SectionColours::button_on_font,  &SectionColours::button_on,
        &SectionColours::button_off_font, &SectionColours::button_off,     &SectionColours::oszi_1,
        &SectionColours::oszi_2,         &SectionColours::oszi_3
    };
    return list;
}

// Leaves the section number alone, so colours can be poured into another section without changing
// which one it is. The values must come in field order.
void SectionColours::set_all (const std::array<juce::uint32, num_colours>& values) noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
        (*this)[i] = values[i];
}

// The section number counts too: two sets with the same fourteen colours but different numbers are
// unequal.
bool SectionColours::operator== (const SectionColours& other) const noexcept
{
    for (size_t i = 0; i < num_colours; ++i)
        if ((*this)[i] != other[i])
            return false;
    return section == other.section;
}

// The pointer leads into the set itself, so writing through it changes the theme at once, and it
// lives no longer than the set. The set must not be null.
juce::uint32* colour_slot_for_id (SectionColours* set, int colour_id) noexcept
{
    // Ids 7..19 name the colours after area, in the order the theme editor lists them.
    switch (colour_id)
    {
        case 7: return &set->area_font;
        case 8: return &set->value_slider_track;
        case 9: return &set->value_2_slider_track;
        case 10: return &set->mod_slider_track;
        case 11: return &set->disabled_track;
        case 12: return &set->slider_bg;
        // Here ids and field positions part. Elsewhere in the range the position is id - 6 (12 is
        // slider_bg at 6, 17 is oszi_1 at 11), but 13 is button_on at position 8 and 14 its font
        // at 7; 15 and 16 are crossed the same way.
        case 13: return &set->button_on;
        case 14: return &set->button_on_font;
        case 15: return &set->button_off;
        case 16: return &set->button_off_font;
        case 17: return &set->oszi_1;
        case 18: return &set->oszi_2;
        case 19: return &set->oszi_3;
        default: return &set->area;
    }
}

//==============================================================================
ComponentColours::ComponentColours()
{
    // Neutral sets until a theme is read; the ninth is loud so that a missing one shows.
    for (int s = 0; s < num_sections; ++s)
    {
        auto& set = colour_sets[(size_t) s];
        // The number always equals the array index at this point; set_all below does not set it,
        // and comparisons depend on it.
        set.section = s;
        if (s == num_sections - 1)
            set.set_all ({ 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff,
                           0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff, 0xffff00ff });
        else
            set.set_all ({ 0xff333333, 0xffffffff, 0xffffffff, 0xffdddddd, 0xffaaaaaa, 0xff555555, 0xff050505,
                           0xff050505, 0xffffffff, 0xffffffff, 0xff050505, 0xffffffff, 0xffffffff, 0xffffffff });
    }
}

// Written by hand because the clipboard is a unique_ptr, which cannot be copied. With the copy
// operations declared there are no implicit moves either, so assigning a temporary also goes
// through the copy assignment.
ComponentColours::ComponentColours (const ComponentColours& other)
    : colour_sets (other.colour_sets), midi_learn_colour (other.midi_learn_colour)
{
    // A deep copy: each record owns its clipboard, and later copying in one does not show in the
    // other.
    if (other.section_clipboard != nullptr)
        section_clipboard = std::make_unique<SectionColours> (*other.section_clipboard);
}

// Takes over the source's clipboard state as well. Assigning a record that has no clipboard, such
// as a fresh default theme, drops the one held here.
ComponentColours& ComponentColours::operator= (const ComponentColours& other)
{
    if (this != &other)
    {
        colour_sets = other.colour_sets;
        midi_learn_colour = other.midi_learn_colour;
        // The new set is made before reset deletes the old one. A pointer kept to the old
        // clipboard dangles after this.
        section_clipboard.reset (other.section_clipboard != nullptr ? new SectionColours (*other.section_clipboard)
                                                                    : nullptr);
    }
    return *this;
}

// The clipboard is left out on purpose of the comparison: two records with the same theme stay
// equal after a section was copied in one of them.
bool ComponentColours::operator== (const ComponentColours& other) const noexcept
{
    return colour_sets == other.colour_sets && midi_learn_colour == other.midi_learn_colour;
}

//==============================================================================
UiLookAndFeel::UiLookAndFeel()
    : is_global_user_return (false, "LF_0_is_global_user_return", "LF__is_global_user_return"),
      is_global_factory_return (false, "LF_0_is_global_factory_return", "LF__is_global_factory_return"),
      is_global_program_return (false, "LF_0_is_global_program_return", "LF__is_global_program_return"),
      is_global_undo_return (true, "LF_0_is_global_undo_return", "LF__is_global_undo_return"),
      show_values_always (false, "LF_1_show_values_always", "LF__show_values_always")
{
    // The loop goes over the addresses of the members, so each unique_ptr is filled in place. One
    // listener serves all four sliders and tells them apart by pointer.
    for (auto* s : { &smooth_motor_time_slider, &linear_sensitivity_slider, &rotary_sensitivity_slider,
                     &midi_pickup_offset_slider })
    {
        *s = std::make_unique<juce::Slider> (juce::String());
        (*s)->addListener (this);
    }

    // Reads nothing from the colours member, so it can run before the default theme is installed
    // below.
    apply_colour_table();
    show_values_always.set_value (0.0f);

    auto lato = juce::Typeface::createSystemTypefaceFor (ZelindeFonts::LatoSemibold_ttf,
                                                         (size_t) ZelindeFonts::LatoSemibold_ttfSize);
    default_font = juce::Font (lato).withHeight (15.0f);
    tooltip_typeface = juce::Typeface::createSystemTypefaceFor (ZelindeFonts::NotoMonoRegular_ttf,
                                                                (size_t) ZelindeFonts::NotoMonoRegular_ttfSize);

    // This does not touch the JUCE colour ids set above: they keep the neutral values whatever
    // theme is assigned here or later.
    colours = default_colours();
}

UiLookAndFeel::~UiLookAndFeel()
{
    // The sliders hold this object as their listener, so they are destroyed while it is still
    // whole, before its other members and bases go.
    for (auto* s : { &smooth_motor_time_slider, &linear_sensitivity_slider, &rotary_sensitivity_slider,
                     &midi_pickup_offset_slider })
        s->reset();
}

// These strings are part of the stored theme format. Renaming one makes existing themes lose that
// colour on reading, and the order must match the field positions because callers pair names[c]
// with colour c.
const juce::StringArray& UiLookAndFeel::colour_names()
{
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

ComponentColours UiLookAndFeel::default_colours()
{
    // Columns are sections 0..8, rows the colours in field order.
    static const juce::uint32 table[SectionColours::num_colours][ComponentColours::num_sections] = {
        { 0xff2f3437, 0xff0a0b0c, 0xff282c2f, 0xff0a0b0c, 0xff0a0b0c, 0xff282c2f, 0xff585e62, 0xff111314, 0xff3c3c3c },
        { 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xff040404, 0xfffcfcb2, 0xfffcfcb2 },
        { 0xff01feff, 0xff01feff, 0xff01feff, 0xff01feff, 0xff01feff, 0xff01feff, 0xfff64e28, 0xff01feff, 0xff01feff },
        { 0xff00819b, 0xffcb8517, 0xffcb8517, 0xffcb8517, 0xffed6969, 0xffcb8517, 0xffed6969, 0xffdddddd, 0xffff00ff },
        { 0xffe39700, 0xffe39700, 0xffe39700, 0xffe39700, 0xffe39700, 0xffe39700, 0xffe39700, 0xffaaaaaa, 0xffff00ff },
        { 0xfff64e28, 0xfff64e28, 0xfff64e28, 0xfff64e28, 0xfff64e28, 0xfff64e28, 0xfff64e28, 0xff8e8e8e, 0xfff64e28 },
        { 0xff0b0b0b, 0xff2b2b2b, 0xff0b0b0b, 0xff2b2b2b, 0xff2b2b2b, 0xff0b0b0b, 0xff434343, 0xff2b2b2b, 0xff000000 },
        { 0xff030303, 0xff000000, 0xff000000, 0xff000000, 0xff030303, 0xff030303, 0xff030303, 0xff131313, 0xff030303 },
        { 0xffff9f44, 0xffff9f44, 0xffff9f44, 0xffff9f44, 0xffff9f44, 0xffff9f44, 0xffff9f44, 0xffca6500, 0xffff9f44 },
        { 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xfffcfcb2, 0xffc6c6c6 },
        { 0xff0b0b0b, 0xff2a2a2a, 0xff0b0b0b, 0xff2a2a2a, 0xff131313, 0xff0b0b0b, 0xff0b0b0b, 0xff000000, 0xff0b0b0b },
        { 0xff01feff, 0xffffffff, 0xff01feff, 0xffff9f44, 0xff01feff, 0xffffffff, 0xffffffff, 0xff111314, 0xffffffff },
        { 0xffe3f628, 0xffffffff, 0xffe3f628, 0xffffffff, 0xffff9f44, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff },
        { 0xfff64e28, 0xffffffff, 0xfff64e28, 0xffffffff, 0xffff0000, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff },
    };
    // Starts from the neutral record so that the section numbers are already right; the loop
    // replaces only the colours.
    ComponentColours result;
    // The table is stored by colour and then section, the record the other way round, hence the
    // swapped indices: result[6][1], the area font of section 6, comes from table[1][6] and is
    // 0xff040404.
    for (size_t s = 0; s < (size_t) num_sections; ++s)
        for (size_t c = 0; c < (size_t) colours_per_section; ++c)
            result[s][c] = table[c][s];
    return result;
}

void UiLookAndFeel::write_colours (const ComponentColours& record, juce::XmlElement& parent)
{
    // A new child is added on every call. Writing twice into one parent leaves two, and reading
    // finds the earlier one.
    auto* child = parent.createNewChildElement ("COLOURS");
    const auto& names = colour_names();
    // The cast from an unsigned 32-bit value to 64 bits cannot turn negative, so the text has at
    // most eight digits. Leading zeros are dropped: 0x00ffffff is written as "ffffff", which the
    // reader accepts. The MIDI-learn colour is not among the attributes written here.
    for (int s = 0; s < num_sections; ++s)
        for (int c = 0; c < colours_per_section; ++c)
            child->setAttribute ("c_" + juce::String (s) + "_" + names[c],
                                 juce::String::toHexString ((juce::int64) record[(size_t) s][(size_t) c]));
}

// Works on top of the record passed in: without a "COLOURS" child nothing changes at all, and
// section colours that are absent or unreadable keep what the caller had put there.
void UiLookAndFeel::read_colours (ComponentColours& record, const juce::XmlElement& parent)
{
    auto* child = parent.getChildByName ("COLOURS");
    if (child == nullptr)
        return;
    const auto& names = colour_names();
    // Stands for an absent attribute. It is not a hexadecimal number, so it cannot be mistaken for
    // a stored colour.
    const juce::String missing ("SENTINEL");
    for (int s = 0; s < num_sections; ++s)
        for (int c = 0; c < colours_per_section; ++c)
        {
            auto& colour = record[(size_t) s][(size_t) c];
            // Themes of this system carry "c_<n>_..."; the factory themes the older "<n>_...".
            const auto plain = juce::String (s) + "_" + names[c];
            // The prefixed name wins. The plain one is tried only when the prefixed attribute is
            // absent, not when it holds unusable text.
            auto text = child->getStringAttribute ("c_" + plain, missing);
            if (text == missing)
                text = child->getStringAttribute (plain, missing);
            if (text == missing)
                continue;
            // Up to eight hexadecimal digits make a colour; anything else keeps the old one.
            const auto t = text.trim();
            // Checked beforehand because getHexValue32 skips characters that are not hex digits
            // and would still return a number. Short text is taken as it stands: "ff00ff" becomes
            // 0x00ff00ff, a colour with alpha 0, so an opaque one needs all eight digits.
            if (t.isNotEmpty() && t.length() <= 8 && t.containsOnly ("0123456789abcdefABCDEF"))
                colour = (juce::uint32) t.getHexValue32();
        }
    // Unlike the section colours this one does not keep its old value: absent, empty or malformed
    // text sets it to opaque red.
    const auto learn = child->getStringAttribute ("ml_col", "ffff0000").trim();
    record.midi_learn_colour = learn.isNotEmpty() && learn.length() <= 8 && learn.containsOnly ("0123456789abcdefABCDEF")
                                   ? (juce::uint32) learn.getHexValue32()
                                   : 0xffff0000;
}

// Flattens the layers from the bottom up and compares the luminance of the result with and without
// the front colour. Swapping dark and light gives the same ratio.
float UiLookAndFeel::contrast_ratio (juce::Colour front, juce::Colour back, juce::Colour base) noexcept
{
    auto luminance = [] (juce::Colour c) {
        // Turns an sRGB byte into linear light, with the straight segment near black and the power
        // curve above it. The three weights below add up to 1, so white has luminance 1 and black
        // 0.
        auto channel = [] (juce::uint8 v) {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    };
    // The base is forced opaque so that both flattened colours are opaque too; otherwise their
    // channels would not be what shows on screen.
    const auto under = base.withAlpha (1.0f).overlaidWith (back);
    const auto over = under.overlaidWith (front);
    const double a = luminance (over), b = luminance (under);
    // The larger value is on top, so the result is at least 1. Black and white give 1.05 / 0.05 =
    // 21, and the added 0.05 keeps a black pair from dividing by zero.
    return (float) ((juce::jmax (a, b) + 0.05) / (juce::jmin (a, b) + 0.05));
}

// Tests three pairs per section: the label font on the area, and each button font on its button as
// laid over the area. One pair below the limit fails the whole theme. The ninth section is not
// tested.
bool UiLookAndFeel::texts_are_visible (const ComponentColours& colours) noexcept
{
    // Below this a text is gone, not merely faint (a fully transparent one gives 1.0).
    constexpr float least = 1.15f;
    // The window is filled with the background section's area; the host shows black below it.
    const auto window = juce::Colours::black.overlaidWith (juce::Colour (colours[7].area));
    for (size_t s = 0; s < 8; ++s)
    {
        const auto& set = colours[s];
        // Areas may be translucent, so each is flattened over the window before anything is
        // compared with it.
        const auto area = window.overlaidWith (juce::Colour (set.area));
        // The area is already opaque here, so the default black base does not matter for the first
        // pair. The button colours may be translucent and need the area as their base. As an
        // example, 0xff050505 on black gives about 1.03 and fails, while white on 0xff333333 gives
        // about 12.6 and passes.
        if (contrast_ratio (juce::Colour (set.area_font), area) < least
            || contrast_ratio (juce::Colour (set.button_off_font), juce::Colour (set.button_off), area) < least
            || contrast_ratio (juce::Colour (set.button_on_font), juce::Colour (set.button_on), area) < least)
            return false;
    }
    return true;
}

SectionColours& UiLookAndFeel::set_of (const juce::Component& component) noexcept
{
    // A component without the property gets section 0, and get_colour_set clamps the rest: -1
    // gives section 0 and 12 gives section 8. The reference points into the live theme, so writing
    // to it recolours everything that uses the section.
    return *colours.get_colour_set ((int) component.getProperties().getWithDefault ("0", 0));
}

// Finds the parameter behind the moved slider and writes the value to it. Three sliders carry
// whole numbers and re-apply the drag settings; the pickup offset does neither.
void UiLookAndFeel::sliderValueChanged (juce::Slider* slider)
{
    // The look-and-feel can exist before synth data is attached, and a slider moved until then has
    // no effect.
    if (synth_data == nullptr || synth_data->slot == nullptr)
        return;
    auto& s = *synth_data->slot;
    Parameter* target = nullptr;
    if (slider == smooth_motor_time_slider.get())
        target = s.smooth_motor_time;
    else if (slider == linear_sensitivity_slider.get())
        target = s.slider_sensi_linear;
    else if (slider == rotary_sensitivity_slider.get())
        target = s.slider_sensi_rotary;
    else if (slider == midi_pickup_offset_slider.get())
    {
        // Keeps the fraction, and returns before the drag settings are re-applied.
        s.midi_pickup_offset->set_value ((float) slider->getValue());
        return;
    }
    if (target == nullptr)
        return;
    // The inner cast drops the fraction and does not round: 12.9 is stored as 12.
    target->set_value ((float) (int) slider->getValue());
    // Called after the value is stored, so that the callback can read the new setting. It is empty
    // unless a main window has set it.
    if (apply_slider_handling != nullptr)
        apply_slider_handling();
}

// Sets the colours that stock JUCE components look up by id, replacing the defaults of the
// LookAndFeel_V2 base. Values are ARGB with alpha in the top byte, so 0x00000000 means that the
// part is not visible.
void UiLookAndFeel::apply_colour_table()
{
    // Seven entries follow the neutral sets (before any theme): section 7's area and text,
    // section 5's lit button.
    const ComponentColours neutral;
    // Taken from a fresh record, not from the theme in use: the area is 0xff333333, and the font
    // and lit button are both 0xffffffff.
    const auto neutral_area = neutral[7].area, neutral_font = neutral[7].area_font, neutral_on = neutral[5].button_on;
    const struct { int id; juce::uint32 argb; } table[] = {
        { juce::TextButton::buttonColourId, 0xff000000 },
        { juce::TextButton::buttonOnColourId, 0xff4444ff },
        { juce::TextButton::textColourOnId, 0xff000000 },
        { juce::TextButton::textColourOffId, 0xff000000 },
        { juce::ToggleButton::textColourId, 0xff000000 },
        { juce::TextEditor::backgroundColourId, 0xffffffff },
        { juce::TextEditor::textColourId, neutral_font },
        { juce::TextEditor::highlightColourId, 0x66ff0000 },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::TextEditor::outlineColourId, 0x00000000 },
        { juce::TextEditor::focusedOutlineColourId, 0xffbbbbff },
        { juce::TextEditor::shadowColourId, 0x38000000 },
        { juce::CaretComponent::caretColourId, 0xff000000 },
        { juce::Label::backgroundColourId, 0x00000000 },
        { juce::Label::textColourId, 0xffff3b00 },
        { juce::Label::outlineColourId, 0x00000000 },
        { juce::ScrollBar::backgroundColourId, 0x00000000 },
        { juce::ScrollBar::thumbColourId, 0xffffffff },
        { juce::TreeView::linesColourId, 0x4c000000 },
        { juce::TreeView::backgroundColourId, 0x00000000 },
        { juce::TreeView::dragAndDropIndicatorColourId, 0x80ff0000 },
        { juce::TreeView::selectedItemBackgroundColourId, 0x00000000 },
        { juce::PopupMenu::backgroundColourId, 0xffffffff },
        { juce::PopupMenu::textColourId, 0xff000000 },
        { juce::PopupMenu::headerTextColourId, 0xff000000 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x991111aa },
        { juce::ComboBox::buttonColourId, 0xffbbbbff },
        { juce::ComboBox::outlineColourId, 0xffff0000 },
        { juce::ComboBox::textColourId, 0xffff0000 },
        { juce::ComboBox::backgroundColourId, 0xff000000 },
        { juce::ComboBox::arrowColourId, 0x99000000 },
        { juce::PropertyComponent::backgroundColourId, 0x66ffffff },
        { juce::PropertyComponent::labelTextColourId, 0xffff3b00 },
        { juce::TextPropertyComponent::backgroundColourId, 0xffffffff },
        { juce::TextPropertyComponent::textColourId, 0xffffffff },
        { juce::TextPropertyComponent::outlineColourId, 0xb2808080 },
        { juce::ListBox::backgroundColourId, 0xffffffff },
        { juce::ListBox::outlineColourId, 0xb2808080 },
        { juce::ListBox::textColourId, 0xff000000 },
        { juce::Slider::backgroundColourId, 0x00000000 },
        { juce::Slider::thumbColourId, 0xffbbbbff },
        { juce::Slider::trackColourId, 0x7fffffff },
        { juce::Slider::rotarySliderFillColourId, 0x00000000 },
        { juce::Slider::rotarySliderOutlineColourId, 0x66000000 },
        { juce::Slider::textBoxTextColourId, 0xff9acd32 },
        { juce::Slider::textBoxBackgroundColourId, 0xff000000 },
        { juce::Slider::textBoxHighlightColourId, 0x401111ee },
        { juce::Slider::textBoxOutlineColourId, 0xffff3b00 },
        { juce::ResizableWindow::backgroundColourId, 0xff777777 },
        { juce::AlertWindow::backgroundColourId, 0xff161616 },
        { juce::AlertWindow::textColourId, 0xffffffff },
        { juce::AlertWindow::outlineColourId, 0xffffffff },
        { juce::ProgressBar::backgroundColourId, 0xffeeeeee },
        { juce::ProgressBar::foregroundColourId, 0xffaaaaee },
        { juce::TooltipWindow::backgroundColourId, 0xff000000 },
        { juce::TooltipWindow::textColourId, 0xffffff99 },
        { juce::TooltipWindow::outlineColourId, 0xffffff99 },
        { juce::TabbedComponent::backgroundColourId, 0x00000000 },
        { juce::TabbedComponent::outlineColourId, 0xff777777 },
        { juce::TabbedButtonBar::tabOutlineColourId, 0x80000000 },
        { juce::TabbedButtonBar::frontOutlineColourId, 0x90000000 },
        { juce::Toolbar::backgroundColourId, 0xfff6f8f9 },
        { juce::Toolbar::separatorColourId, 0x4c000000 },
        { juce::Toolbar::buttonMouseOverBackgroundColourId, 0x4c0000ff },
        { juce::Toolbar::buttonMouseDownBackgroundColourId, 0x800000ff },
        { juce::Toolbar::labelTextColourId, 0xffff3b00 },
        { juce::Toolbar::editingModeOutlineColourId, 0xffff0000 },
        { juce::DrawableButton::textColourId, 0xff000000 },
        { juce::DrawableButton::textColourOnId, 0xff000000 },
        { juce::DrawableButton::backgroundColourId, 0x00000000 },
        { juce::DrawableButton::backgroundOnColourId, 0xaabbbbff },
        { juce::HyperlinkButton::textColourId, 0xcc1111ee },
        { juce::GroupComponent::outlineColourId, 0x66000000 },
        { juce::GroupComponent::textColourId, 0xff000000 },
        { juce::BubbleComponent::backgroundColourId, 0xeeeeeebb },
        { juce::BubbleComponent::outlineColourId, 0x77000000 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0x401111ee },
        { juce::DirectoryContentsDisplayComponent::textColourId, 0xff000000 },
        { juce::LassoComponent<int>::lassoFillColourId, 0x66dddddd },
        { juce::LassoComponent<int>::lassoOutlineColourId, 0x99111111 },
        { juce::FileSearchPathListComponent::backgroundColourId, 0xffffffff },
        { juce::FileChooserDialogBox::titleTextColourId, 0xffff3b00 },
    };
    for (const auto& entry : table)
        setColour (entry.id, juce::Colour (entry.argb));

    // Ids of the components from JUCE's audio and extra GUI modules, which is why those headers
    // are included above. The pressed-key overlay is half transparent so that the key stays
    // visible beneath it.
    const struct { int id; juce::uint32 argb; } extra[] = {
        { juce::MidiKeyboardComponent::whiteNoteColourId, 0xffffffff },
        { juce::MidiKeyboardComponent::blackNoteColourId, 0xff000000 },
        { juce::MidiKeyboardComponent::keySeparatorLineColourId, neutral_area },
        { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, neutral_on },
        { juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (neutral_on).withAlpha (0.5f).getARGB() },
        { juce::MidiKeyboardComponent::textLabelColourId, 0xff000000 },
        { juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, neutral_area },
        { juce::MidiKeyboardComponent::upDownButtonArrowColourId, 0x80ffffff },
        { juce::MidiKeyboardComponent::shadowColourId, neutral_area },
        { juce::CodeEditorComponent::backgroundColourId, 0xffffffff },
        { juce::CodeEditorComponent::highlightColourId, 0x401111ee },
        { juce::CodeEditorComponent::defaultTextColourId, 0xff000000 },
        { juce::CodeEditorComponent::lineNumberBackgroundId, 0x44999999 },
        { juce::CodeEditorComponent::lineNumberTextId, 0x44000000 },
        { juce::ColourSelector::backgroundColourId, 0xff050505 },
        { juce::ColourSelector::labelTextColourId, 0xff000000 },
        { juce::KeyMappingEditorComponent::backgroundColourId, 0x00000000 },
        { juce::KeyMappingEditorComponent::textColourId, 0xff000000 },
    };
    for (const auto& entry : extra)
        setColour (entry.id, juce::Colour (entry.argb));
}
