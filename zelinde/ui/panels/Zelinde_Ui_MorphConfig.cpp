/*
 * Builds the four morph group columns, the pad area and the motor time knob, and carries the
 * user's choices to synth_data. columns() describes each group once, and the tooltips, the layout
 * and the button handling all work from that description. A picked menu entry is an item id, which
 * comboBoxChanged turns back into a bank and a program using the first ids recorded by
 * rebuild_program_menus(). In the other direction refresh() polls synth_data, updates the knob and
 * refills the menus when the current program or a bank list has changed. Updates made by code are
 * sent without notification, so they don't come back as user input.
 */
#include "zelinde/ui/panels/Zelinde_Ui_MorphConfig.h"

#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/panels/Zelinde_Ui_DragPad.h"

#include <cmath>

namespace
{
constexpr juce::uint32 label_text = 0xFFFF3B00;
constexpr juce::uint32 heading_text = 0xFF1111FF;

// Names of a group in the texts: picker tooltips, SET tooltips, SET TO CURRENT tooltip, main window slider.
struct GroupTexts
{
    const char* picker;
    const char* set;
    const char* both;
    const char* slider;
};

// Indexed by Column::group, so the order must stay OSC, FILTER, FX, ARP. That is also the group
// number passed to synth_data, and it differs from the order on screen, where ARP stands left of
// FX.
const GroupTexts group_texts[] = { { "OSC", "OSC", "OSC", "OSC" },
                                   { "FILTER", "FILTER", "FLT", "FLT" },
                                   { "FX", "FX", "FX", "FX" },
                                   { "ARPEGGIATOR", "ARP", "ARP", "ARP" } };

// Begins with two line feeds so that it can be appended to a tooltip as a paragraph of its own.
// The group must be 0 to 3, as the index isn't checked.
juce::String slider_note (int group)
{
    return juce::String ("\n\nThe morph slider ") + group_texts[group].slider
           + " of the main window morphs between the LEFT and the RIGHT side.";
}

// The colour set number travels in the property "0" of each widget. An opaque component promises
// to cover its whole bounds, since JUCE doesn't paint what lies behind it; labels that stand over
// the pad's colour glows therefore pass false.
std::unique_ptr<juce::Label> make_label (const char* text, int colour_set, juce::Justification justification,
                                         bool heading, bool opaque)
{
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String (text));
    label->setFont (juce::Font (30.0f, juce::Font::plain));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (heading ? heading_text : label_text));
    label->setColour (juce::TextEditor::textColourId, juce::Colour (label_text));
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    label->getProperties().set ("0", colour_set);
    label->setOpaque (opaque);
    return label;
}

std::unique_ptr<juce::Label> make_row_label (const char* text, int colour_set)
{
    return make_label (text, colour_set, juce::Justification::centredRight, false, true);
}

std::unique_ptr<juce::TextButton> make_button (const char* text, int colour_set)
{
    auto button = std::make_unique<juce::TextButton> (juce::String (text));
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF000000));
    button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFF3B00));
    button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFFF11));
    button->getProperties().set ("0", colour_set);
    button->setOpaque (true);
    return button;
}

// Text editing is off, so a user can only choose entries that are in the menu, and each of those
// has an id that comboBoxChanged can decode.
std::unique_ptr<juce::ComboBox> make_combo (int colour_set)
{
    auto box = std::make_unique<juce::ComboBox>();
    box->setEditableText (false);
    box->setJustificationType (juce::Justification::centredLeft);
    box->setTextWhenNothingSelected ("PRESET");
    box->setTextWhenNoChoicesAvailable ("-");
    box->getProperties().set ("0", colour_set);
    box->setOpaque (true);
    return box;
}
} // namespace

Zelinde_Ui_MorphConfig::Zelinde_Ui_MorphConfig (Zelinde_Ui_Refresher* r, UiLookAndFeel*)
    : Zelinde_Ui_Refreshable (r)
{
    const auto centred = juce::Justification::centred;
    filter_corner_label = make_label ("FILTER (R)", 2, juce::Justification::centredRight, false, false);
    fx_corner_label = make_label ("FX (R)", 5, juce::Justification::centredRight, false, false);
    arp_corner_label = make_label ("ARP (R)", 3, juce::Justification::centredLeft, false, false);
    osc_corner_label = make_label ("OSC (R)", 0, juce::Justification::centredLeft, false, false);
    all_centre_label = make_label ("ALL (L)", 6, centred, false, false);
    osc_right_combo = make_combo (0);
    filter_right_combo = make_combo (2);
    fx_right_combo = make_combo (3);
    arp_right_combo = make_combo (5);
    osc_left_combo = make_combo (0);
    filter_left_combo = make_combo (2);
    fx_left_combo = make_combo (3);
    arp_left_combo = make_combo (5);
    osc_left_label = make_row_label ("LEFT", 0);
    osc_set_both_button = make_button ("SET TO CURRENT", 0);
    osc_title_label = make_label ("OSC MORPH (OSC)", 0, centred, true, false);
    filter_title_label = make_label ("FILTER MORPH (FLT)", 2, centred, true, false);
    fx_title_label = make_label ("FX/EQ MORPH (FX)", 3, centred, true, false);
    arp_title_label = make_label ("ARP MORPH (ARP)", 5, centred, true, false);
    osc_right_label = make_row_label ("RIGHT", 0);
    pad_title_label = make_label ("MORPH PAD (DRAG IT!)", 6, centred, true, false);
    double_click_label = make_label ("DOUBLE CLICK", 6, centred, false, false);
    osc_both_label = make_row_label ("L&R", 0);
    filter_set_both_button = make_button ("SET TO CURRENT", 2);
    filter_left_label = make_row_label ("LEFT", 2);
    filter_right_label = make_row_label ("RIGHT", 2);
    filter_both_label = make_row_label ("L&R", 2);
    fx_set_both_button = make_button ("SET TO CURRENT", 3);
    fx_left_label = make_row_label ("LEFT", 3);
    fx_right_label = make_row_label ("RIGHT", 3);
    fx_both_label = make_row_label ("L&R", 3);
    arp_set_both_button = make_button ("SET TO CURRENT", 5);
    arp_left_label = make_row_label ("LEFT", 5);
    arp_right_label = make_row_label ("RIGHT", 5);
    arp_both_label = make_row_label ("L&R", 5);

    motor_time_slider = std::make_unique<juce::Slider> ("0");
    // Whole milliseconds from 1 to 20000, so the knob itself can't produce a motor time of zero.
    motor_time_slider->setRange (1.0, 20000.0, 1.0);
    motor_time_slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The slider has no text box: its value text is handed over in the property "7", which
    // refresh() keeps up to date.
    motor_time_slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    motor_time_slider->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFFFFF00));
    motor_time_slider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFFFFFF00));
    motor_time_slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF161616));
    motor_time_slider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xFF161616));
    motor_time_slider->setTooltip ("Define the MORPH MOTOR TIME.\n\nMorph motor time is the speed of the morph sliders "
                                   "if you morph via the morph pad or the horizontal slider below the morph sliders");
    motor_time_slider->getProperties().set ("0", 6);
    motor_time_slider->getProperties().set ("4", 1);
    motor_time_slider->setOpaque (true);
    motor_time_label = make_label ("SMOOTH", 6, centred, true, false);

    osc_set_right_button = make_button ("SET", 0);
    osc_set_left_button = make_button ("SET", 0);
    filter_set_right_button = make_button ("SET", 2);
    filter_set_left_button = make_button ("SET", 2);
    fx_set_right_button = make_button ("SET", 3);
    fx_set_left_button = make_button ("SET", 3);
    arp_set_right_button = make_button ("SET", 5);
    arp_set_left_button = make_button ("SET", 5);
    drag_pad = make_drag_pad (r);

    // columns() hands out raw pointers to the children, so this loop has to come after all of them
    // have been created.
    for (const auto& c : columns())
    {
        const auto& t = group_texts[c.group];
        const auto note = slider_note (c.group);
        c.left_combo->setTooltip (juce::String ("Load a program to the LEFT side of the ") + t.picker + " morph group." + note);
        c.right_combo->setTooltip (juce::String ("Load a program to the RIGHT side of the ") + t.picker + " morph group." + note);
        c.set_left->setTooltip (juce::String ("Set the current state as the LEFT side of the ") + t.set + " morph group." + note);
        c.set_right->setTooltip (juce::String ("Set the current state as the RIGHT side of the ") + t.set + " morph group." + note);
        c.set_both->setTooltip (juce::String ("Set the current state as the LEFT and RIGHT side of the ") + t.both
                                + " morph group." + note);
        c.left_combo->addListener (this);
        c.right_combo->addListener (this);
        c.set_left->addListener (this);
        c.set_right->addListener (this);
        c.set_both->addListener (this);
    }
    // Added after the range is set, so setting up the knob can't write to the motor time
    // parameter.
    motor_time_slider->addListener (this);

    // The order of layout() is also the stacking order, as later children lie in front. The drag
    // pad comes last, so it is above the labels inside its area and is the first to be offered the
    // mouse there.
    for (const auto& [child, bounds] : layout())
        addAndMakeVisible (child);

    setWantsKeyboardFocus (false);
    // This promise is kept by paint(), which starts by filling the whole area. It holds as long as
    // the area colour of set 7 has no transparency.
    setOpaque (true);

    // The position in this list carries meaning: entries 0 to 3 are the right sides, 4 to 7 the
    // left sides, and the index modulo 4 is the group. Entry 6, for example, is the left side of
    // FX. The same index is passed to get_morph_source_name(), so the order can't be changed here
    // alone.
    program_combos.addArray ({ osc_right_combo.get(), filter_right_combo.get(), fx_right_combo.get(),
                               arp_right_combo.get(), osc_left_combo.get(), filter_left_combo.get(),
                               fx_left_combo.get(), arp_left_combo.get() });
    // Needs the list above to be filled, because it returns at once when there are no pickers.
    rebuild_program_menus();
}

Zelinde_Ui_MorphConfig::~Zelinde_Ui_MorphConfig()
{
    // The list holds plain pointers to the pickers, so it is emptied before they are deleted.
    program_combos.clear();
    // Children go in member order.
    for (auto* p : { &filter_corner_label, &fx_corner_label, &arp_corner_label, &osc_corner_label, &all_centre_label })
        p->reset();
    for (auto* p : { &osc_right_combo, &filter_right_combo, &fx_right_combo, &arp_right_combo, &osc_left_combo,
                     &filter_left_combo, &fx_left_combo, &arp_left_combo })
        p->reset();
    osc_left_label.reset();
    osc_set_both_button.reset();
    for (auto* p : { &osc_title_label, &filter_title_label, &fx_title_label, &arp_title_label, &osc_right_label,
                     &pad_title_label, &double_click_label, &osc_both_label })
        p->reset();
    filter_set_both_button.reset();
    for (auto* p : { &filter_left_label, &filter_right_label, &filter_both_label })
        p->reset();
    fx_set_both_button.reset();
    for (auto* p : { &fx_left_label, &fx_right_label, &fx_both_label })
        p->reset();
    arp_set_both_button.reset();
    for (auto* p : { &arp_left_label, &arp_right_label, &arp_both_label })
        p->reset();
    motor_time_slider.reset();
    motor_time_label.reset();
    for (auto* p : { &osc_set_right_button, &osc_set_left_button, &filter_set_right_button, &filter_set_left_button,
                     &fx_set_right_button, &fx_set_left_button, &arp_set_right_button, &arp_set_left_button })
        p->reset();
    drag_pad.reset();
    bank_first_ids.clear();
}

// The list is built afresh on each call and its pointers are not owned, so they are valid only
// while the children live. The entries follow the group numbers and not the screen: columns are
// 260 wide and start at 10, 270, 530 and 790, with ARP (group 3) at 530 and FX (group 2) at 790.
std::vector<Zelinde_Ui_MorphConfig::Column> Zelinde_Ui_MorphConfig::columns() const
{
    return { { 0, 10.0f, 0, osc_title_label.get(), osc_left_label.get(), osc_right_label.get(), osc_both_label.get(),
               osc_left_combo.get(), osc_right_combo.get(), osc_set_left_button.get(), osc_set_right_button.get(),
               osc_set_both_button.get() },
             { 1, 270.0f, 2, filter_title_label.get(), filter_left_label.get(), filter_right_label.get(),
               filter_both_label.get(), filter_left_combo.get(), filter_right_combo.get(),
               filter_set_left_button.get(), filter_set_right_button.get(), filter_set_both_button.get() },
             { 2, 790.0f, 3, fx_title_label.get(), fx_left_label.get(), fx_right_label.get(), fx_both_label.get(),
               fx_left_combo.get(), fx_right_combo.get(), fx_set_left_button.get(), fx_set_right_button.get(),
               fx_set_both_button.get() },
             { 3, 530.0f, 5, arp_title_label.get(), arp_left_label.get(), arp_right_label.get(), arp_both_label.get(),
               arp_left_combo.get(), arp_right_combo.get(), arp_set_left_button.get(), arp_set_right_button.get(),
               arp_set_both_button.get() } };
}

std::vector<std::pair<juce::Component*, juce::Rectangle<float>>> Zelinde_Ui_MorphConfig::layout() const
{
    using R = juce::Rectangle<float>;
    // Computes the bounds per column but lets the list below keep its own order. For FILTER, x0 is
    // 270, so its SET buttons run from 460 to 510, leaving 20 units before the next column at 530.
    juce::HashMap<juce::Component*, R> column_bounds;
    for (const auto& c : columns())
    {
        const float x = c.x0;
        column_bounds.set (c.title, R (x, 0, 260, 30));
        column_bounds.set (c.left_label, R (x + 10, 50, 50, 30));
        column_bounds.set (c.right_label, R (x + 10, 90, 50, 30));
        column_bounds.set (c.both_label, R (x + 10, 130, 50, 30));
        column_bounds.set (c.left_combo, R (x + 60, 50, 130, 30));
        column_bounds.set (c.right_combo, R (x + 60, 90, 130, 30));
        column_bounds.set (c.set_left, R (x + 190, 50, 50, 30));
        column_bounds.set (c.set_right, R (x + 190, 90, 50, 30));
        column_bounds.set (c.set_both, R (x + 60, 130, 180, 30));
    }
    // A child that columns() doesn't mention would get an empty rectangle from the map and be
    // invisible, so a new column widget has to be added to both places.
    auto in_column = [&column_bounds] (const auto& p) {
        return std::pair<juce::Component*, R> (p.get(), column_bounds[p.get()]);
    };
    // The constructor adds the children in this order and resized() places them from the same
    // list, so a child left out here would be neither added nor given bounds.
    return { { filter_corner_label.get(), R (1270, 30, 80, 30) },
             { fx_corner_label.get(), R (1270, 130, 80, 30) },
             { arp_corner_label.get(), R (1070, 130, 80, 30) },
             { osc_corner_label.get(), R (1070, 30, 80, 30) },
             { all_centre_label.get(), R (1164.5f, 62, 80, 30) },
             in_column (osc_right_combo), in_column (filter_right_combo), in_column (fx_right_combo),
             in_column (arp_right_combo), in_column (osc_left_combo), in_column (filter_left_combo),
             in_column (fx_left_combo), in_column (arp_left_combo),
             in_column (osc_left_label), in_column (osc_set_both_button),
             in_column (osc_title_label), in_column (filter_title_label), in_column (fx_title_label),
             in_column (arp_title_label), in_column (osc_right_label),
             { pad_title_label.get(), R (1044.5f, 0, 320, 30) },
             { double_click_label.get(), R (1139.5f, 90, 130, 30) },
             in_column (osc_both_label),
             in_column (filter_set_both_button), in_column (filter_left_label), in_column (filter_right_label),
             in_column (filter_both_label),
             in_column (fx_set_both_button), in_column (fx_left_label), in_column (fx_right_label),
             in_column (fx_both_label),
             in_column (arp_set_both_button), in_column (arp_left_label), in_column (arp_right_label),
             in_column (arp_both_label),
             { motor_time_slider.get(), R (1370, 60, 70, 60) },
             { motor_time_label.get(), R (1361, 0, 89, 30) },
             in_column (osc_set_right_button), in_column (osc_set_left_button), in_column (filter_set_right_button),
             in_column (filter_set_left_button), in_column (fx_set_right_button), in_column (fx_set_left_button),
             in_column (arp_set_right_button), in_column (arp_set_left_button),
             { drag_pad.get(), R (1050, 0, 309, 180) } };
}

void Zelinde_Ui_MorphConfig::resized()
{
    // Width and height scale separately, so the strip may be stretched in one direction. Position
    // and size are each cut to whole pixels: at a width of 1000 the OSC title runs from 6 to 183,
    // while the FILTER title starts at 184.
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    for (const auto& [child, b] : layout())
        child->setBounds ((int) (b.getX() * sx), (int) (b.getY() * sy), (int) (b.getWidth() * sx),
                          (int) (b.getHeight() * sy));
}

void Zelinde_Ui_MorphConfig::paint (juce::Graphics& g)
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    auto& colours = look_and_feel->colours;
    // Reads the colour from the set each time, so an edited theme shows at the next repaint.
    auto area = [&colours] (int set) { return juce::Colour (colours.get_colour_set (set)->area); };
    auto box = [sx, sy] (float x, float y, float w, float h) { return juce::Rectangle<float> (x * sx, y * sy, w * sx, h * sy); };

    g.fillAll (area (7));
    g.setColour (area (6));
    // 198 units on a strip 180 high pushes the rounded lower corners past the bottom edge at
    // design size, so only the upper corners are seen. The radius itself is in pixels and doesn't
    // scale.
    g.fillRoundedRectangle (box (1051, 0, 308, 198), 10.0f);

    // The first point is the centre of a radial gradient, placed at a corner of the pad, and the
    // second only sets how far it reaches. From (1050, 180) to (1170, 120) that is 120 across and
    // 60 up, a radius of about 134 units.
    struct Glow
    {
        int set;
        float x0, y0, x1, y1;
    };
    const Glow glows[] = { { 3, 1050, 180, 1170, 120 }, { 5, 1360, 180, 1250, 110 },
                           { 0, 1050, 0, 1160, 60 }, { 2, 1360, 0, 1240, 60 } };
    for (const auto& glow : glows)
    {
        // Beyond its radius the gradient stays fully transparent, so each of the four glows can
        // fill the whole pad without wiping out the ones before it.
        g.setGradientFill (juce::ColourGradient (area (glow.set), glow.x0 * sx, glow.y0 * sy, juce::Colour (0x00000000),
                                                 glow.x1 * sx, glow.y1 * sy, true));
        g.fillRoundedRectangle (box (1051, 0, 308, 200), 10.0f);
    }

    // Neighbouring plates are kept 2 units apart, so the background shows as a thin line between
    // them: FILTER ends at 271 + 258 = 529 and ARP starts at 531.
    const std::pair<int, juce::Rectangle<float>> plates[] = { { 2, box (271, 0, 258, 198) }, { 3, box (791, 0, 258, 198) },
                                                              { 5, box (531, 0, 258, 198) }, { 0, box (10, 0, 259, 198) },
                                                              { 6, box (1361, 0, 90, 198) } };
    for (const auto& [set, r] : plates)
    {
        g.setColour (area (set));
        g.fillRoundedRectangle (r, 10.0f);
    }
}

//==============================================================================
void Zelinde_Ui_MorphConfig::rebuild_program_menus()
{
    // The list is empty until late in the constructor and again from the start of the destructor.
    if (program_combos.isEmpty())
        return;
    static const char* const letters[] = { "A", "B", "C", "D" };
    // Stores the lists the menus are about to be filled from. refresh() compares against them, and
    // without this update it would see a difference on each tick and rebuild again.
    shown_bank_programs.clearQuick();
    for (int b = 0; b < num_offered_banks; ++b)
        shown_bank_programs.add (synth_data->get_bank_programs (b));

    bank_first_ids.clearQuick();
    for (int k = 0; k < program_combos.size(); ++k)
    {
        auto* box = program_combos.getUnchecked (k);
        // A notification here would reach comboBoxChanged, which loads a program.
        box->clear (juce::dontSendNotification);
        for (int b = 0; b < num_offered_banks; ++b)
        {
            box->addSectionHeading (juce::String (k < num_groups ? "Load preset to RIGHT from bank: "
                                                                 : "Load preset to LEFT from bank: ")
                                    + letters[b]);
            // Headings are not counted, so this is the number of programs added so far. With three
            // programs in bank A, they get ids 2, 3 and 4; bank B then finds n = 3 and starts at
            // 5. Ids have to differ from 0, which JUCE reserves for no selection. The scheme
            // counts on each program having a name, since ComboBox doesn't add an item with an
            // empty text.
            const int n = box->getNumItems();
            const auto& names = shown_bank_programs.getReference (b);
            for (int i = 0; i < names.size(); ++i)
                box->addItem (names[i], n + 2 + i);
            // The eight menus are filled from the same lists and so share their ids, which makes
            // it enough to record the first ids once.
            if (k == 0)
                bank_first_ids.add (n + 2);
        }
        // Like ComboBox::setText: the item of that text, else the bare text.
        box->setText (synth_data->get_morph_source_name (k), juce::dontSendNotification);
    }
}

void Zelinde_Ui_MorphConfig::comboBoxChanged (juce::ComboBox* box)
{
    const int k = program_combos.indexOf (box);
    if (k < 0)
        return;
    const int id = box->getSelectedId();
    int b = 0;
    // Finds the last bank whose first id is not above the chosen one. With first ids 2, 5, 9 and
    // 12, id 7 passes 5 but not 9, so it is bank 1 and program 7 - 5 = 2. An empty bank has the
    // same first id as the bank after it, and the search then moves on to the later one, which
    // owns the item.
    if (id >= bank_first_ids[1])
    {
        b = 1;
        if (id >= bank_first_ids[2])
        {
            b = 2;
            if (id >= bank_first_ids[3])
                b = 3;
        }
    }
    const int program = id - bank_first_ids[b];
    // Both halves of the picker list run through the groups in the same order, so index 6 gives
    // group 2 on the left side.
    const int group = k % num_groups;
    const bool loaded = k < num_groups ? synth_data->load_morph_program_right (group, b, program)
                                       : synth_data->load_morph_program_left (group, b, program);
    // A program that did not load leaves the source as it was: the picker says so.
    if (! loaded)
        box->setText (synth_data->get_morph_source_name (k), juce::dontSendNotification);
}

void Zelinde_Ui_MorphConfig::buttonClicked (juce::Button* button)
{
    for (const auto& c : columns())
    {
        // The second argument chooses the side: false for left, true for right.
        if (button == c.set_left)
            synth_data->set_morph_source_to_user (c.group, false, true);
        else if (button == c.set_right)
            synth_data->set_morph_source_to_user (c.group, true, true);
        else if (button == c.set_both)
        {
            // The last argument is false for the left side and true for the right, so a click
            // passes true just once, in the call made after the other side has been handled.
            synth_data->set_morph_source_to_user (c.group, false, false);
            synth_data->set_morph_source_to_user (c.group, true, true);
        }
        else
            continue;
        // Shows the new source names in the pickers. refresh() would not do this, as it watches
        // only the current program and the bank lists.
        rebuild_program_menus();
        return;
    }
}

void Zelinde_Ui_MorphConfig::sliderValueChanged (juce::Slider* slider)
{
    // Cut to a whole number, the same way refresh() reads the parameter back.
    if (slider == motor_time_slider.get())
        synth_data->slot->morph_motor_time->set_value ((float) (int) slider->getValue());
}

juce::String Zelinde_Ui_MorphConfig::motor_time_text (int ms)
{
    // Exactly 1000 already counts as seconds. Longer times are rounded to one decimal: 1260 ms is
    // 1.26 s, times 10 is 12.6, rounded 13, which gives 1.3.
    if (ms < 1000)
        return juce::String (ms) + "@ms";
    const double seconds = std::round ((double) ms / 1000.0 * 10.0) / 10.0;
    return juce::String (seconds) + "@s";
}

void Zelinde_Ui_MorphConfig::refresh()
{
    const int t = (int) synth_data->slot->morph_motor_time->value;
    // With a notification, the value just read would be written back to the parameter through
    // sliderValueChanged.
    motor_time_slider->setValue ((double) t, juce::dontSendNotification);
    auto& properties = motor_time_slider->getProperties();
    const juce::var text (motor_time_text (t));
    // Changing a property doesn't redraw the knob, so the repaint is explicit and happens only
    // when the text differs. Times of 1260 and 1290 share the text for 1.3 seconds; setValue alone
    // moves the knob between them.
    if (properties["7"] != text)
    {
        properties.set ("7", text);
        motor_time_slider->repaint();
    }

    const int index = synth_data->get_current_program();
    bool lists_changed = false;
    // Stops at the first bank that differs, as one changed list is enough to refill the menus.
    for (int b = 0; b < num_offered_banks && ! lists_changed; ++b)
        lists_changed = shown_bank_programs[b] != synth_data->get_bank_programs (b);
    if (index != last_program_index || lists_changed)
    {
        // Remembered before the rebuild so that the next tick finds nothing new. The start value
        // of -1 makes the first tick that sees a real program index refill the menus.
        last_program_index = index;
        rebuild_program_menus();
    }
}
