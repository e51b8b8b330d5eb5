/*
 * Builds and runs the settings panel where themes are coloured, saved and loaded and where the
 * animation and tooltip options are switched. A click on a section button picks a colour set and a
 * click on an element button picks one colour in it; select_element() then points edited_colour at
 * that colour and loads it into the colour selector. Nothing listens to the selector: refresh()
 * reads it on each run and writes its colour through edited_colour. Handlers that change a stored
 * colour must therefore load the selector as well, or the next refresh() puts the old colour back.
 * While is_busy is set or edited_colour is null, refresh() leaves the colours alone.
 */
#include "zelinde/ui/panels/Zelinde_Ui_GlobalSettings.h"

#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/panels/CreditsPoper.h"
#include "zelinde/ui/panels/zelinde_ui_Credits.h"

#include <cstring>

namespace
{
constexpr juce::uint32 label_text = 0xffff3b00;
constexpr juce::uint32 heading_text = 0xff050505;
constexpr juce::uint32 about_text = 0xff1111ff;
const char* const element_tip = "Click a button on the right to change the colour for this element.";
const char* const for_all_tip = "Enable this option to change colours for an element over all sections.";

// Makes a read-only label that the caller still has to add to the panel. The editor colours matter
// only for a label made editable later, as the hex code field is; their background has alpha 0, so
// the label's surroundings show through while typing.
std::unique_ptr<juce::Label> make_label (const juce::String& name, const juce::String& text, const juce::String& tip,
                                         juce::Justification justification, juce::uint32 colour, float height = 30.0f)
{
    auto l = std::make_unique<juce::Label> (name, text);
    l->setFont (juce::Font (height));
    l->setJustificationType (justification);
    l->setEditable (false, false, false);
    l->setTooltip (tip);
    l->setColour (juce::Label::textColourId, juce::Colour (colour));
    l->setColour (juce::TextEditor::textColourId, juce::Colour (label_text));
    l->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return l;
}

// Both text states get the same colour, so switching a button on or off changes its face but not
// its lettering.
void set_button_colours (juce::TextButton& b, juce::uint32 colour, juce::uint32 on_colour, juce::uint32 text)
{
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on_colour));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (text));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (text));
}

// The wrapper type is known only at run time, since JUCE sets this static when a plug-in format
// creates its instance. The three tests here must therefore be calls and not compile-time
// constants.
bool is_standalone_wrapper()
{
    return juce::PluginHostType::jucePlugInClientCurrentWrapperType == juce::AudioProcessor::wrapperType_Standalone;
}
bool is_au_wrapper()
{
    return juce::PluginHostType::jucePlugInClientCurrentWrapperType == juce::AudioProcessor::wrapperType_AudioUnit;
}
bool is_aax_wrapper()
{
    return juce::PluginHostType::jucePlugInClientCurrentWrapperType == juce::AudioProcessor::wrapperType_AAX;
}
} // namespace

// Starts on colour set 7, which is the set that the initial text of section_name_label names. The
// window may be null, so each use of owner is guarded. The children must all exist before the
// loops further down tag them and before the first resized(), which dereferences them without a
// check.
Zelinde_Ui_GlobalSettings::Zelinde_Ui_GlobalSettings (Zelinde_Ui_Refresher* r, Zelinde_Ui_Mainwindow* window)
    : Zelinde_Ui_Refreshable (r), current_colour_set (r->look_and_feel->colours.get_colour_set (7)), owner (window)
{
    // Creates a button, listens to it and shows it; the returned pointer owns it, as
    // addAndMakeVisible() with a reference takes no ownership. The edges value is a sum of JUCE
    // flags: 1 left, 2 right, 4 top, 8 bottom. The FILTER button's 9 thus joins it to its left and
    // lower neighbours, and 15 joins all four sides. Children added later lie in front, which is
    // why the two markers are made after the buttons they mark.
    auto text_button = [this] (const juce::String& text, const juce::String& tip, int edges) {
        auto b = std::make_unique<juce::TextButton> (juce::String(), tip);
        b->setButtonText (text);
        b->setConnectedEdges (edges);
        b->addListener (this);
        addAndMakeVisible (*b);
        return b;
    };
    // Labels made here keep the default text height of 30; the hex code field needs a smaller one
    // and calls make_label() directly.
    auto label = [this] (const juce::String& name, const juce::String& text, const juce::String& tip,
                         juce::Justification j, juce::uint32 colour) {
        auto l = make_label (name, text, tip, j, colour);
        addAndMakeVisible (*l);
        return l;
    };
    auto toggle = [this] (const juce::String& tip) {
        auto t = std::make_unique<juce::ToggleButton> (juce::String());
        t->setTooltip (tip);
        t->addListener (this);
        addAndMakeVisible (*t);
        return t;
    };
    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;
    const auto centre = juce::Justification::centred;

    trademark_label = label ("DL", "VST is a trademark of Steinberg Media Technologies GmbH", {}, left, about_text);
    motto_label = label ("DL", "Sound first, then the screen.", {}, left, about_text);
    maker_label = label ("DL", "Tarvolt Audio Team | Tarvolt", {}, left, about_text);
    format_logo = std::make_unique<juce::ImageButton> ("new button");
    // The VST logo and its trademark line are the default. The AU and AAX cases below replace
    // both, and every other plug-in wrapper keeps them.
    const auto vst_logo = make_format_logo ("VST", 100, 58);
    // The flags keep the button's size, scale the image to it and preserve its proportions. The
    // over and down images are empty, so JUCE falls back to the normal image for them. No listener
    // is added, so a click on the logo does nothing here.
    format_logo->setImages (false, true, true, vst_logo, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
    addAndMakeVisible (*format_logo);
    background_section_button = text_button ({}, "Click to edit the colours of the background section.", 0);
    section_bg_colour_button = text_button ("B", "Section BACKGROUND", 15);
    buttons_label = label ({}, "Buttons\n", element_tip, right, label_text);
    sliders_label = label ({}, "Sliders", element_tip, right, label_text);
    section_label = label ({}, "Section", element_tip, right, label_text);
    cpu_label = label ({}, "CPU", {}, right, label_text);
    cpu_usage_label = label ({}, "20%", {}, left, label_text);
    ani_env_label = label ({}, "ANI-ENV'S", "Turn amp animations on buttons on or off.", left, label_text);
    ani_env_toggle = toggle ("Turn amp animations on buttons on or off.");
    const juce::String tooltips_tip ("Turn tooltips on or off.\n\nWhile this option is off, CTRL + h shows a tooltip.");
    tooltips_label = label ({}, "TOOLTIPS", tooltips_tip, left, label_text);
    tooltips_toggle = toggle (tooltips_tip);
    misc_label = label ({}, "MISC", {}, centre, heading_text);
    button_on_colour_button = text_button ("O", "Button ON", 15);
    front_slider_colour_button = text_button ("1", "FRONT slider", 15);
    back_slider_colour_button = text_button ("2", "BACK slider", 15);
    mod_slider_colour_button = text_button ("M", "MODULATION slider (back)", 15);
    button_on_font_colour_button = text_button ("F", "Button font ON ", 15);
    section_font_colour_button = text_button ("F", "Section FONT", 15);
    audio_cpu_label = label ({}, "AUDIO & CPU", {}, centre, heading_text);
    save_button = text_button ("SAVE", "Replace this theme.", 0);
    save_as_button = text_button ("SAVE AS", "Save theme under new name.", 0);
    ani_morph_label = label ({}, "ANI-MORPH", "Turn morph animations on sliders on or off.", left, label_text);
    ani_morph_toggle = toggle ("Turn morph animations on sliders on or off.");
    filter_section_button = text_button ("FLT", "Click to edit the colours of the FILTER section.", 9);
    fm_section_button = text_button ("FM", "Click to edit the colours of the FM section.", 14);
    fx_eq_section_button = text_button ("FX/EQ", "Click to edit the colours of the FX/EQ section.", 15);
    arp_section_button = text_button ("ARP", "Click to edit the colours of the ARP section.", 4);
    morph_section_button = text_button ("MO", "Click to edit the colours of the MORPH section.", 15);
    master_section_button = text_button ("V", "Click to edit the colours of the MASTER OUT section.", 13);
    osc_section_button = text_button ("O", "Click to edit the colours of the OSC section.", 10);
    copy_colour_button = text_button ("COPY", "Copy current colour to clipboard.", 0);
    paste_colour_button = text_button ("PASTE", "Paste colour from clipboard.", 0);
    button_off_colour_button = text_button ("B", "Button OFF or BACKGROUND", 15);
    button_off_font_colour_button = text_button ("F", "Button font OFF", 15);
    slider_bg_colour_button = text_button ("B", "Slider BACKGROUND", 15);
    delete_button = text_button ("DELETE", "Delete selected theme.", 0);
    for_all_label = label ({}, "FOR ALL", for_all_tip, left, label_text);
    for_all_toggle = toggle (for_all_tip);
    copy_section_button = text_button ("COPY", "Copy this section colours to clipboard.", 0);
    paste_section_button = text_button ("PASTE", "Paste section colours from clipboard.", 0);
    slider_disabled_colour_button = text_button ("D", "Slider DISABLED (currently in background)", 15);
    section_name_label = label ({}, "SECTION: Background", {}, centre, label_text);
    element_name_label = label ({}, "ELEMENT: Section Background", {}, centre, label_text);
    // Only the colour space is shown, without sliders or an alpha channel. JUCE then forces every
    // colour set on the selector to full alpha, and exact values have to come through the hex code
    // field.
    colour_selector = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showColourspace, 2, 4);
    addAndMakeVisible (*colour_selector);
    colour_selector_label = label ({}, "COLOUR SELECTOR", {}, centre, label_text);
    themes_label = label ({}, "THEMES", {}, centre, label_text);
    themes_combo = std::make_unique<juce::ComboBox>();
    themes_combo->setTooltip ("Select and load a colour preset.");
    // Editing is allowed at first, but refresh() turns it off as soon as the box is without
    // keyboard focus. SAVE AS turns it on again.
    themes_combo->setEditableText (true);
    themes_combo->setJustificationType (left);
    themes_combo->setTextWhenNothingSelected ("DEFAULT");
    themes_combo->setTextWhenNoChoicesAvailable ("EMPTY BANK");
    themes_combo->addListener (this);
    addAndMakeVisible (*themes_combo);
    hex_code_label = make_label ("new label", "FFFFFFFF\n", "Paste your RGB colour code here.", centre, label_text, 15.0f);
    // One click opens the editor. The last argument keeps the typed text when the field loses
    // focus, so clicking elsewhere commits the code just as Return does.
    hex_code_label->setEditable (true, true, false);
    hex_code_label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    hex_code_label->addListener (this);
    addAndMakeVisible (*hex_code_label);
    oszi_1_colour_button = text_button ("O1", "Oscilloscope 1 (Background of the Oszi  (BG-Section))", 15);
    oszi_2_colour_button = text_button ("O2", "Oscilloscope 2 (only: Filter 2, OSC 2, Amp ENV)", 15);
    oszi_3_colour_button = text_button ("O3", "Oscilloscope 3 (only: Filter 3, OSC 3)", 15);
    // The markers are small red buttons laid over the corner of the selected section and element
    // button. select_element() moves them.
    section_marker = text_button ({}, {}, 15);
    element_marker = text_button ({}, {}, 15);
    for (auto* m : { section_marker.get(), element_marker.get() })
        set_button_colours (*m, 0xffff0000, 0xffff0000, 0xff000000);
    credits_poper = std::make_unique<CreditsPoper> (owner != nullptr ? owner->credits.get() : nullptr,
                                                    synth_data->slot->show_tooltips, true);
    addAndMakeVisible (*credits_poper);
    close_button = text_button ("X", "Close setup.", 0);
    set_button_colours (*close_button, 0xffff0000, 0xffff0000, 0xff000000);
    for (auto* b : { copy_colour_button.get(), copy_section_button.get() })
        set_button_colours (*b, 0xff6495ed, 0xff008000, 0xff000000);
    for (auto* b : { paste_colour_button.get(), paste_section_button.get() })
        set_button_colours (*b, 0xff8a2be2, 0xff008000, 0xff000000);

    // The about area follows the plug-in format.
    if (is_standalone_wrapper())
    {
        // The standalone program hides the whole about area, because the CPU labels occupy the
        // same part of the panel.
        for (juce::Component* c : { (juce::Component*) trademark_label.get(), (juce::Component*) motto_label.get(),
                                    (juce::Component*) maker_label.get(), (juce::Component*) credits_poper.get(),
                                    (juce::Component*) format_logo.get() })
            c->setVisible (false);
        audio_cpu_label->setText ("AUDIO & CPU", juce::dontSendNotification);
    }
    else
    {
        if (is_au_wrapper())
        {
            const auto logo = make_format_logo ("AU", 121, 120);
            format_logo->setImages (false, true, true, logo, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
            trademark_label->setText ("AudioUnits is a trademark of Apple Computer, Inc.", juce::dontSendNotification);
        }
        else if (is_aax_wrapper())
        {
            const auto logo = make_format_logo ("AAX", 100, 100);
            format_logo->setImages (false, true, true, logo, 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
            trademark_label->setText ("AAX is a trademark of Avid Technology, Inc.", juce::dontSendNotification);
        }
        // The CPU labels lie inside the bounds of credits_poper, which stays visible in a plug-in,
        // so only one of the two groups may show.
        cpu_label->setVisible (false);
        cpu_usage_label->setVisible (false);
        audio_cpu_label->setText (juce::String ("ZELINDE ") + "1.1", juce::dontSendNotification);
    }

    // Gives every child a default before the exceptions below: opaque, and drawn with colour set
    // 5, the set that paint() uses for the boxes behind them. The property "0" holds a colour set
    // index, as the later writes to it show. A child added after this loop would get neither
    // default.
    for (auto* child : getChildren())
    {
        child->setOpaque (true);
        child->getProperties().set ("0", 5);
    }
    // Holds because paint() begins by filling the entire panel. If that fill went away, stale
    // pixels would show between the boxes.
    setOpaque (true);
    // An opaque child promises to cover its whole bounds. These do not, so the flag is taken back
    // and the panel is painted behind them.
    for (juce::Component* c : { (juce::Component*) section_marker.get(), (juce::Component*) element_marker.get(),
                                (juce::Component*) colour_selector_label.get(), (juce::Component*) element_name_label.get(),
                                (juce::Component*) themes_label.get(), (juce::Component*) section_name_label.get() })
        c->setOpaque (false);

    // Null keeps refresh() from writing the selector's start colour into the theme. The pointer is
    // set by select_element(), which the layout in resized() calls at its end.
    edited_colour = nullptr;
    // Each section button carries its own set index for good, so it shows that section's colours
    // whichever set is being edited. The element buttons differ: refresh() tags them again with
    // the current set.
    for (int set = 0; set <= 7; ++set)
    {
        section_button (set)->getProperties().set ("0", set);
        section_button (set)->getProperties().set ("5", 6);
    }
    for (juce::Component* c : { (juce::Component*) section_marker.get(), (juce::Component*) element_marker.get(),
                                (juce::Component*) copy_section_button.get(), (juce::Component*) paste_section_button.get(),
                                (juce::Component*) copy_colour_button.get(), (juce::Component*) paste_colour_button.get() })
        c->getProperties().set ("2", true);
    close_button->getProperties().set ("2", true);
    // The markers cover a corner of the button they mark. Letting clicks through keeps that corner
    // usable; otherwise the marker would take the click, and buttonClicked() has no case for it.
    section_marker->setInterceptsMouseClicks (false, false);
    element_marker->setInterceptsMouseClicks (false, false);

    for (juce::Component* c : { (juce::Component*) format_logo.get(), (juce::Component*) misc_label.get(),
                                (juce::Component*) audio_cpu_label.get(), (juce::Component*) for_all_label.get(),
                                (juce::Component*) section_label.get(), (juce::Component*) sliders_label.get(),
                                (juce::Component*) buttons_label.get(), (juce::Component*) credits_poper.get() })
        c->setOpaque (false);

    update_theme_list();
}

// Each reset deletes one child, and a JUCE component takes itself out of its parent's child list
// when it is destroyed. resized() and refresh() dereference these pointers, so neither may run
// once this has begun. The colour pointers are not owned here and are left alone.
Zelinde_Ui_GlobalSettings::~Zelinde_Ui_GlobalSettings()
{
    // Children go in member order.
    trademark_label.reset();
    motto_label.reset();
    maker_label.reset();
    format_logo.reset();
    background_section_button.reset();
    section_bg_colour_button.reset();
    buttons_label.reset();
    sliders_label.reset();
    section_label.reset();
    cpu_label.reset();
    cpu_usage_label.reset();
    ani_env_label.reset();
    ani_env_toggle.reset();
    tooltips_label.reset();
    tooltips_toggle.reset();
    misc_label.reset();
    button_on_colour_button.reset();
    front_slider_colour_button.reset();
    back_slider_colour_button.reset();
    mod_slider_colour_button.reset();
    button_on_font_colour_button.reset();
    section_font_colour_button.reset();
    audio_cpu_label.reset();
    save_button.reset();
    save_as_button.reset();
    ani_morph_label.reset();
    ani_morph_toggle.reset();
    filter_section_button.reset();
    fm_section_button.reset();
    fx_eq_section_button.reset();
    arp_section_button.reset();
    morph_section_button.reset();
    master_section_button.reset();
    osc_section_button.reset();
    copy_colour_button.reset();
    paste_colour_button.reset();
    button_off_colour_button.reset();
    button_off_font_colour_button.reset();
    slider_bg_colour_button.reset();
    delete_button.reset();
    for_all_label.reset();
    for_all_toggle.reset();
    copy_section_button.reset();
    paste_section_button.reset();
    slider_disabled_colour_button.reset();
    section_name_label.reset();
    element_name_label.reset();
    colour_selector.reset();
    colour_selector_label.reset();
    themes_label.reset();
    themes_combo.reset();
    hex_code_label.reset();
    oszi_1_colour_button.reset();
    oszi_2_colour_button.reset();
    oszi_3_colour_button.reset();
    section_marker.reset();
    element_marker.reset();
    credits_poper.reset();
    close_button.reset();
}

// Draws the logo as text in a rounded frame on a transparent image of the given pixel size. The
// frame sits 2 pixels in, enough for the 1.5 pixels by which its 3 pixel stroke reaches outwards.
// The text is half the image height, so a height of 58 gives 29, and it is squeezed onto a single
// line if too wide.
juce::Image Zelinde_Ui_GlobalSettings::make_format_logo (const juce::String& text, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    const auto box = juce::Rectangle<float> (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f);
    g.setColour (juce::Colour (0xff1111ff));
    g.drawRoundedRectangle (box, 6.0f, 3.0f);
    g.setFont (juce::Font ((float) height * 0.5f, juce::Font::bold));
    g.drawFittedText (text, box.toNearestInt(), juce::Justification::centred, 1);
    return image;
}

//==============================================================================
juce::String Zelinde_Ui_GlobalSettings::element_heading (int id)
{
    // Element ids run from 6 to 19 and the index is the id minus 6, so id 11 gives names[5],
    // "Slider Disabled". The order must match the table in element_button(), or the heading names
    // a different element from the one being edited.
    static const char* const names[] = { "Section Background", "Section Labels", "Front Slider", "Back Slider",
                                          "Modulation Slider (back)", "Slider Disabled", "Slider BG", "Button On",
                                          "Button Font ON", "Button OFF", "Button Font OFF", "Oszi 1", "Oszi 2",
                                          "Oszi 3" };
    // The range is tested before the table is read, so an id outside it gives an empty string.
    return id >= 6 && id <= 19 ? juce::String ("ELEMENT: ") + names[id - 6] : juce::String();
}

// Indexed by colour set, in the same order as the cases of section_button(): set 2 is the filters
// in both. Only sets 0 to 7 have a heading; any other index gives an empty string.
juce::String Zelinde_Ui_GlobalSettings::section_heading (int set)
{
    static const char* const names[] = { "SECTION: Oscillators", "SECTION: FM",          "SECTION: Filters",
                                         "SECTION: FX/EQ / AMP", "SECTION:: MAster Out", "SECTION: Arpeggiator",
                                         "SECTION: Morph",       "SECTION: Background" };
    return set >= 0 && set <= 7 ? juce::String (names[set]) : juce::String();
}

// Maps element ids 6 to 19 to their buttons, with the same offset of 6 as element_heading(). Any
// other id gives null, which select_element() checks for. A new element has to be entered in both
// tables, in the bounds here and in the id loops of element_of_button() and refresh().
juce::TextButton* Zelinde_Ui_GlobalSettings::element_button (int id) const
{
    juce::TextButton* const buttons[] = { section_bg_colour_button.get(),     section_font_colour_button.get(),
                                          front_slider_colour_button.get(),   back_slider_colour_button.get(),
                                          mod_slider_colour_button.get(),     slider_disabled_colour_button.get(),
                                          slider_bg_colour_button.get(),      button_on_colour_button.get(),
                                          button_on_font_colour_button.get(), button_off_colour_button.get(),
                                          button_off_font_colour_button.get(), oszi_1_colour_button.get(),
                                          oszi_2_colour_button.get(),         oszi_3_colour_button.get() };
    return id >= 6 && id <= 19 ? buttons[id - 6] : nullptr;
}

// The reverse of element_button(), found by trying each id. As valid ids start at 6, -1 cannot be
// mistaken for one, and buttonClicked() uses it to go on to its other cases.
int Zelinde_Ui_GlobalSettings::element_of_button (juce::Button* button) const
{
    for (int id = 6; id <= 19; ++id)
        if (element_button (id) == button)
            return id;
    return -1;
}

// Set 5 has no case of its own and falls to the default, as does every index outside 0 to 7. The
// result is therefore never null while the children exist, and callers dereference it without a
// check.
juce::TextButton* Zelinde_Ui_GlobalSettings::section_button (int set) const
{
    switch (set)
    {
        case 0: return osc_section_button.get();
        case 1: return fm_section_button.get();
        case 2: return filter_section_button.get();
        case 3: return fx_eq_section_button.get();
        case 4: return master_section_button.get();
        case 6: return morph_section_button.get();
        case 7: return background_section_button.get();
        default: return arp_section_button.get();
    }
}

// The loop has to stop at 7: a larger index would reach the default of section_button() and match
// the ARP button a second time. Within the range that button is found once, at 5.
int Zelinde_Ui_GlobalSettings::section_of_button (juce::Button* button) const
{
    for (int set = 0; set <= 7; ++set)
        if (section_button (set) == button)
            return set;
    return -1;
}

//==============================================================================
void Zelinde_Ui_GlobalSettings::paint (juce::Graphics& g)
{
    // The panel's ground comes from set 7 and the boxes from set 5, so editing either area colour
    // changes this panel too.
    auto& colours = look_and_feel->colours;
    g.fillAll (juce::Colour (colours[7].area));
    // Coordinates here and in resized() are in design units, and both methods use the same two
    // factors. That keeps the painted boxes under the controls at any size.
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    g.setColour (juce::Colour (colours[5].area));
    // These squares bridge the gaps between neighbouring boxes. The box starting at 181 ends at
    // 429 and the next starts at 441; the square from 420 to 450 covers that gap and overlaps both
    // sides.
    for (float x : { 420.0f, 720.0f, 980.0f })
        g.fillRect (x * sx, 10.0f * sy, 30.0f * sx, 30.0f * sy);
    const float boxes[][2] = { { 181, 248 }, { 10, 169 }, { 1126, 324 }, { 441, 288 }, { 741, 248 }, { 1001, 123 } };
    for (const auto& b : boxes)
        g.fillRoundedRectangle (b[0] * sx, 0.0f, b[1] * sx, 250.0f * sy, 10.0f);
}

// Scales every child from design units to the current size, width and height separately, and cuts
// fractions off. At half the design width an x of 1150 becomes 575. Called again on each resize,
// so positions set elsewhere do not last unless they are worked out anew here.
void Zelinde_Ui_GlobalSettings::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    auto place = [sx, sy] (juce::Component& c, float x, float y, float w, float h) {
        c.setBounds ((int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy));
    };
    place (*trademark_label, 1150, 130, 290, 30);
    place (*motto_label, 1150, 50, 190, 30);
    place (*maker_label, 1150, 80, 190, 30);
    place (*format_logo, 1340, 60, 90, 60);
    place (*background_section_button, 200, 40, 210, 120);
    place (*section_bg_colour_button, 540, 40, 30, 30);
    place (*buttons_label, 450, 100, 80, 30);
    place (*sliders_label, 450, 70, 80, 30);
    place (*section_label, 450, 40, 80, 30);
    place (*cpu_label, 1295, 90, 60, 30);
    place (*cpu_usage_label, 1355, 90, 80, 33);
    place (*ani_env_label, 60, 50, 100, 30);
    place (*ani_env_toggle, 30, 50, 33, 30);
    place (*tooltips_label, 60, 130, 100, 30);
    place (*tooltips_toggle, 30, 130, 33, 33);
    place (*misc_label, 10, 0, 170, 30);
    place (*button_on_colour_button, 540, 100, 30, 30);
    place (*front_slider_colour_button, 540, 70, 30, 30);
    place (*back_slider_colour_button, 580, 70, 30, 30);
    place (*mod_slider_colour_button, 610, 70, 30, 30);
    place (*button_on_font_colour_button, 570, 100, 30, 30);
    place (*section_font_colour_button, 570, 40, 30, 30);
    place (*audio_cpu_label, 1130, 0, 315, 30);
    place (*save_button, 1020, 75, 85, 30);
    place (*save_as_button, 1020, 105, 85, 30);
    place (*ani_morph_label, 60, 90, 100, 30);
    place (*ani_morph_toggle, 30, 90, 33, 33);
    place (*filter_section_button, 250, 50, 150, 30);
    place (*fm_section_button, 210, 80, 40, 30);
    place (*fx_eq_section_button, 290, 80, 80, 30);
    place (*arp_section_button, 210, 110, 190, 30);
    place (*morph_section_button, 250, 80, 40, 30);
    place (*master_section_button, 370, 80, 30, 30);
    place (*osc_section_button, 210, 50, 40, 30);
    place (*copy_colour_button, 870, 135, 50, 30);
    place (*paste_colour_button, 920, 135, 50, 30);
    place (*button_off_colour_button, 610, 100, 30, 30);
    place (*button_off_font_colour_button, 640, 100, 30, 30);
    place (*slider_bg_colour_button, 680, 70, 30, 30);
    place (*delete_button, 1020, 135, 85, 30);
    place (*for_all_label, 450, 135, 80, 30);
    place (*for_all_toggle, 540, 135, 33, 33);
    place (*copy_section_button, 610, 135, 50, 30);
    place (*paste_section_button, 660, 135, 50, 30);
    place (*slider_disabled_colour_button, 650, 70, 30, 30);
    place (*section_name_label, 180, 0, 250, 30);
    place (*element_name_label, 440, 0, 290, 30);
    place (*colour_selector, 760, 40, 210, 90);
    place (*colour_selector_label, 740, 0, 250, 30);
    place (*themes_label, 1000, 0, 125, 30);
    place (*themes_combo, 1020, 40, 85, 30);
    place (*hex_code_label, 760, 135, 110, 30);
    place (*oszi_1_colour_button, 620, 40, 30, 30);
    place (*oszi_2_colour_button, 650, 40, 30, 30);
    place (*oszi_3_colour_button, 680, 40, 30, 30);
    // Only a starting place for both markers; select_element() below moves them onto the selected
    // buttons.
    place (*section_marker, 470, 220, 6, 6);
    place (*element_marker, 210, 230, 6, 6);
    place (*credits_poper, 1130, 50, 320, 160);
    place (*close_button, 1420, 5, 25, 25);
    // Must come last, because the markers are placed from the bounds the buttons have just been
    // given. On the first layout this also sets edited_colour and so lets refresh() begin to edit.
    select_element (current_element);
}

// Puts the marker one pixel inside the target's top left corner. Its size comes from one fixed
// button and not from the target, so it looks the same on a tall section button as on a small one:
// a height of 30 gives 12 pixels. The marker and the target must share a parent, since the
// target's position is used unchanged.
void Zelinde_Ui_GlobalSettings::place_marker (juce::Component& marker, juce::Component& target)
{
    const int s = (int) (0.4f * (float) section_bg_colour_button->getHeight());
    marker.setBounds (target.getX() + 1, target.getY() + 1, s, s);
}

// Makes one colour of the current set the edited one. The selector, last_colour and edited_colour
// have to change together: were only the pointer moved, refresh() would write the previous
// element's colour into the new one. The id must belong to a colour slot, as the result is
// dereferenced at once.
void Zelinde_Ui_GlobalSettings::select_element (int id)
{
    current_element = id;
    auto* slot = colour_slot_for_id (current_colour_set, id);
    last_colour = *slot;
    colour_selector->setCurrentColour (juce::Colour (*slot), juce::dontSendNotification);
    colour_selector->setColour (juce::ColourSelector::backgroundColourId, juce::Colour (current_colour_set->area));
    edited_colour = slot;
    // An id without a button leaves the element marker where it was, while the colour is still
    // selected.
    if (auto* b = element_button (id))
        place_marker (*element_marker, *b);
    place_marker (*section_marker, *section_button (current_colour_set->section));
    colour_selector->repaint();
}

//==============================================================================
void Zelinde_Ui_GlobalSettings::buttonClicked (juce::Button* button)
{
    auto& slot = *synth_data->slot;
    auto& colours = look_and_feel->colours;
    // Section and element buttons are looked up first, each through its reverse search; the rest
    // are compared one by one. A button belongs to one case only, so the order does not affect the
    // result.
    if (const int set = section_of_button (button); set >= 0)
    {
        current_colour_set = colours.get_colour_set (set);
        section_name_label->setText (section_heading (set), juce::dontSendNotification);
        // The element stays selected across sections: with the front slider chosen, a click on FM
        // goes on to edit the front slider colour of FM.
        select_element (current_element);
        // select_element() has just made last_colour equal to the new colour, so refresh() would
        // see no change and return early. The flag makes it go on and tag the element buttons with
        // the new section.
        force_refresh = true;
    }
    else if (const int id = element_of_button (button); id >= 0)
    {
        select_element (id);
        element_name_label->setText (element_heading (id), juce::dontSendNotification);
    }
    else if (button == ani_env_toggle.get())
        slot.animate_envs->set_value (ani_env_toggle->getToggleState() ? 1.0f : 0.0f);
    else if (button == tooltips_toggle.get())
    {
        slot.show_tooltips->set_on (tooltips_toggle->getToggleState());
        // On: a tooltip window with the slow delay; off: none.
        if (owner != nullptr)
            owner->update_tooltip_window (false);
    }
    else if (button == ani_morph_toggle.get())
        slot.animate_sliders->set_on (ani_morph_toggle->getToggleState());
    else if (button == save_button.get())
    {
        // The list shows a missing theme as "MISS: " and its name: SAVE writes it back under
        // that name, never a file named after the mark.
        auto name = theme_name_of_text (themes_combo->getText());
        // An empty box, or one that holds nothing but the mark, gives no name, so the stored
        // original name is used instead.
        if (name.isEmpty())
            name = missing_original_name;
        synth_data->save_theme_as_missing_original (name);
        update_theme_list();
    }
    else if (button == save_as_button.get())
    {
        // Only opens the box for typing. Once a name is entered, comboBoxChanged() does the
        // saving, and refresh() keeps the box editable for as long as it has the focus.
        themes_combo->setEditableText (true);
        themes_combo->showEditor();
    }
    else if (button == copy_colour_button.get())
        colour_clipboard = last_colour;
    else if (button == paste_colour_button.get())
        colour_selector->setCurrentColour (juce::Colour (colour_clipboard), juce::dontSendNotification);
    else if (button == copy_section_button.get())
    {
        // The section clipboard is created on the first copy and belongs to the look and feel's
        // colours, so it outlasts this panel and can still be pasted after the panel has been
        // closed and opened again.
        if (colours.section_clipboard == nullptr)
        {
            // Set 0 of a fresh ComponentColours serves only to construct the object; the loop
            // below overwrites its colours straight away.
            colours.section_clipboard = std::make_unique<SectionColours> (ComponentColours()[0]);
            colours.section_clipboard->section = 10;
        }
        // Copies colour by colour and does not assign the section field. Pasting works the same
        // way, so the target set keeps its own section index, which the markers and button tags
        // depend on.
        for (size_t c = 0; c < SectionColours::num_colours; ++c)
            (*colours.section_clipboard)[c] = (*current_colour_set)[c];
    }
    else if (button == paste_section_button.get())
    {
        // Nothing has been copied yet, so there is nothing to paste and the set stays as it is.
        if (colours.section_clipboard == nullptr)
            return;
        is_busy = true;
        for (size_t c = 0; c < SectionColours::num_colours; ++c)
            (*current_colour_set)[c] = (*colours.section_clipboard)[c];
        // The selector has to take over the pasted colour. If the edited colour was red and blue
        // was pasted, a selector still on red would make refresh() turn it red again. last_colour
        // keeps the old value on purpose of the comparison in refresh(), which then sees a change
        // and updates the buttons.
        if (edited_colour != nullptr)
            colour_selector->setCurrentColour (juce::Colour (*edited_colour), juce::dontSendNotification);
        if (owner != nullptr)
            owner->repaint();
        is_busy = false;
    }
    else if (button == close_button.get())
    {
        // Deletes this panel: nothing of it may run afterwards.
        if (owner != nullptr)
            owner->global_settings.reset();
    }
}

juce::String Zelinde_Ui_GlobalSettings::theme_name_of_text (const juce::String& text)
{
    // Turns the text shown in the box back into a theme name: "MISS: Dusk" gives "Dusk", while
    // text without the mark is only trimmed. The result can be empty, and both callers check for
    // that.
    return (text.startsWith (missing_prefix) ? text.substring ((int) strlen (missing_prefix)) : text).trim();
}

void Zelinde_Ui_GlobalSettings::comboBoxChanged (juce::ComboBox* box)
{
    if (box != themes_combo.get())
        return;
    const auto typed = box->getText();
    const int index = box->getSelectedItemIndex();
    const auto item_text = index >= 0 ? box->getItemText (index) : juce::String();
    // With no item selected item_text is empty, so any text in the box counts as a typed name and
    // is saved as a theme. A selected item is loaded instead. An empty box without a selection
    // also takes the loading branch.
    if (item_text != typed && index == -1)
    {
        // The mark is removed here as well, so it never becomes part of a saved name. A name made
        // of spaces alone is empty after trimming and saves nothing.
        const auto name = theme_name_of_text (typed);
        if (name.isNotEmpty())
            synth_data->save_theme (name);
    }
    else
    {
        is_busy = true;
        // A load changes the colours behind edited_colour, so the selector is set again to keep
        // refresh() from writing the old colour into the new theme. The pointer is used after the
        // load, which means load_theme() must fill the existing sets and not replace them.
        if (synth_data->load_theme (typed) && edited_colour != nullptr)
            colour_selector->setCurrentColour (juce::Colour (*edited_colour), juce::dontSendNotification);
        if (owner != nullptr)
            owner->repaint();
        is_busy = false;
    }
    // Runs after both branches: a newly saved name enters the list, and after a failed load the
    // box goes back to the name of the current theme.
    update_theme_list();
}

// Loads the selector only; refresh() carries the colour on into the theme. Characters that are not
// hex digits are skipped and the alpha is forced to full, so "#FF8800" becomes ffff8800. Text
// without any hex digit gives black.
void Zelinde_Ui_GlobalSettings::labelTextChanged (juce::Label* label)
{
    if (label != hex_code_label.get())
        return;
    // The last eight hex digits count; the selector keeps no alpha.
    colour_selector->setCurrentColour (juce::Colour ((juce::uint32) label->getText().getHexValue32()),
                                       juce::dontSendNotification);
}

// Rebuilds the box from the stored themes and shows the current one. Every change is made without
// notification, since comboBoxChanged() itself calls this method and would otherwise be started
// again by it.
void Zelinde_Ui_GlobalSettings::update_theme_list()
{
    themes_combo->clear (juce::dontSendNotification);
    const auto names = synth_data->refresh_theme_list();
    // Item ids start at 1 because a JUCE combo box keeps 0 for "nothing selected". The name at
    // index 0 therefore has id 1, hence the i + 1 below.
    themes_combo->addItemList (names, 1);
    const auto current = synth_data->get_current_theme_name();
    const int i = names.indexOf (current);
    if (i >= 0)
        themes_combo->setSelectedId (i + 1, juce::dontSendNotification);
    else
        themes_combo->setText (missing_prefix + current, juce::dontSendNotification);
}

//==============================================================================
void Zelinde_Ui_GlobalSettings::refresh()
{
    // Ends the editing that SAVE AS began. The argument true counts the focus of child components
    // too, and the text editor inside the box is one; without it the editor would be closed while
    // someone is typing.
    if (! themes_combo->hasKeyboardFocus (true) && themes_combo->isTextEditable())
        themes_combo->setEditableText (false);

    // The switches follow the parameters on every run, even while colour editing is held off
    // below. Setting them silently avoids a call to buttonClicked(), which would write the value
    // back.
    auto& slot = *synth_data->slot;
    ani_env_toggle->setToggleState (slot.animate_envs->is_on(), juce::dontSendNotification);
    tooltips_toggle->setToggleState (slot.show_tooltips->is_on(), juce::dontSendNotification);
    ani_morph_toggle->setToggleState (slot.animate_sliders->is_on(), juce::dontSendNotification);
    // Returning here leaves force_refresh set, so a section change made in the meantime is still
    // handled by a later run.
    if (is_busy || edited_colour == nullptr)
        return;

    // From here on the selector decides and the stored colour follows. Full alpha is forced so
    // that a theme colour never turns translucent by editing; it also makes the hex text always
    // eight digits long.
    const juce::uint32 shown = colour_selector->getCurrentColour().withAlpha ((juce::uint8) 0xff).getARGB();
    // While the field is being edited its text is left alone, or each run would overwrite what is
    // being typed.
    if (! hex_code_label->isBeingEdited())
        hex_code_label->setText (juce::String::toHexString ((int) shown), juce::dontSendNotification);

    // The flag is taken and cleared in one step, so one section change causes one forced pass.
    const bool forced = force_refresh;
    force_refresh = false;
    *edited_colour = shown;
    // last_colour is the value handled by the previous pass. Comparing with it limits the
    // repainting below to real changes, although the colour itself is written on every run.
    if (*edited_colour != last_colour)
    {
        colour_selector->setColour (juce::ColourSelector::backgroundColourId, juce::Colour (current_colour_set->area));
        last_colour = *edited_colour;
        // Copies just the edited element to sets 0 to 6 and 8. Set 7, the background section, is
        // left out and changes only when it is itself being edited.
        if (for_all_toggle->getToggleState())
            for (int set : { 0, 1, 2, 3, 4, 5, 6, 8 })
                *colour_slot_for_id (look_and_feel->colours.get_colour_set (set), current_element) = last_colour;
        // The colours belong to the look and feel shared with the rest of the window, so the whole
        // window is redrawn and not this panel alone.
        if (owner != nullptr)
            owner->repaint();
        colour_selector->repaint();
    }
    else if (! forced)
        return;

    // Reached after a colour change or a forced pass. The list holds each id from 6 to 19 once, so
    // element_button() cannot return null here. The tags tell the drawing which set and which
    // element a button stands for, and they have to be renewed because the current set may have
    // changed.
    for (int id : { 6, 7, 11, 12, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19 })
    {
        auto* b = element_button (id);
        b->getProperties().set ("0", current_colour_set->section);
        b->getProperties().set ("5", id);
        b->repaint();
    }
    // These buttons keep the set index they were given in the constructor and need only a repaint.
    for (int set = 0; set <= 7; ++set)
        section_button (set)->repaint();
    // The three row labels belong to the element buttons beside them and so follow the current
    // section as well.
    for (auto* l : { section_label.get(), sliders_label.get(), buttons_label.get() })
    {
        l->getProperties().set ("0", current_colour_set->section);
        l->repaint();
    }
}
