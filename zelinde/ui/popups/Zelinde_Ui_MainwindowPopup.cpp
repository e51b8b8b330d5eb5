/*
 * Lets the user assign a controller number to one MIDI control from a list, or leave MIDI learn
 * with the close button. The constructor fills the list once; after that, refresh copies the
 * control's number into the box and take_pick carries a choice the other way. Both directions
 * share shown_index, which tells a choice made by the user from a number the box was merely set
 * to. The popup never deletes itself: it asks its owner to close it.
 */
#include "zelinde/ui/popups/Zelinde_Ui_MainwindowPopup.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

Zelinde_Ui_MainwindowPopup::Zelinde_Ui_MainwindowPopup (Zelinde_Ui_Refresher* r, Zelinde_Ui_Mainwindow* o,
                                                        MIDIControl* control)
    : Zelinde_Ui_Refreshable (r),
      juce::DropShadower (juce::DropShadow (juce::Colour (0xcc000000), 10, { 10, 10 })),
      owner (o),
      midi_control (control)
{
    // The shadower base is attached to the popup itself, so the shadow and the component share one
    // lifetime.
    setOwner (this);

    controller_combo = std::make_unique<juce::ComboBox>();
    addAndMakeVisible (*controller_combo);
    controller_combo->setTooltip (juce::translate ("Select the MIDI controller number manually."));
    controller_combo->setEditableText (false);
    controller_combo->setJustificationType (juce::Justification::centredLeft);
    controller_combo->setTextWhenNothingSelected ("NR");
    controller_combo->setTextWhenNoChoicesAvailable ("(no choices)");
    controller_combo->addListener (this);

    close_button = std::make_unique<juce::TextButton>();
    addAndMakeVisible (*close_button);
    close_button->setButtonText ("ESC X");
    close_button->addListener (this);
    close_button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff0000));
    close_button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffff0000));
    close_button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    close_button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
    close_button->getProperties().set ("2", true);

    // Ids are number + 1 because JUCE keeps id 0 for "nothing selected". The item index then
    // equals the controller number, which refresh and take_pick rely on.
    for (int number = 0; number < num_controller_items; ++number)
        controller_combo->addItem (controller_text (number), number + 1);
}

Zelinde_Ui_MainwindowPopup::~Zelinde_Ui_MainwindowPopup()
{
    controller_combo.reset();
    close_button.reset();
}

juce::String Zelinde_Ui_MainwindowPopup::controller_text (int number)
{
    if (number == 0)
        return "PW";
    if (number < 128)
        return juce::String (number + 1) + "-C";
    return juce::String (number - 127) + "-N";
}

void Zelinde_Ui_MainwindowPopup::place_at_component (juce::Component* component)
{
    related_component = component;
    if (component == nullptr)
        return;
    // The component may sit deeper in the window than the popup, so its origin is converted to the
    // owner's coordinates first.
    const auto corner = owner != nullptr ? owner->getLocalPoint (component, juce::Point<int>()) : component->getPosition();
    // Centred below the component: one 60 wide at x 100 and a popup 80 wide give 100 + 30 - 40 =
    // 90.
    setTopLeftPosition (corner.x + component->getWidth() / 2 - getWidth() / 2, corner.y + component->getHeight());

    const auto& section = component->getProperties()["0"];
    // A component without a section falls back to 8, the same value paint uses when the property
    // is absent.
    const juce::var colour_section = section.isVoid() ? juce::var (8) : section;
    for (auto* child : getChildren())
    {
        child->setOpaque (true);
        child->getProperties().set ("0", colour_section);
    }
    getProperties().set ("0", colour_section);
}

void Zelinde_Ui_MainwindowPopup::reposition()
{
    if (related_component != nullptr)
        place_at_component (related_component);
}

void Zelinde_Ui_MainwindowPopup::refresh()
{
    if (midi_control == nullptr)
    {
        controller_combo->setEnabled (false);
        return;
    }
    // Leave the box alone while the user is choosing in it.
    if (controller_combo->isMouseButtonDown (true) || controller_combo->isPopupActive())
        return;
    // A pick whose report is still on its way wins over the controller it replaces.
    const int picked = controller_combo->getSelectedItemIndex();
    // With 7 shown and 20 picked, 20 must reach the control before its number is read below;
    // otherwise the box would jump back to 7 and the pick would be lost.
    if (picked != shown_index)
        take_pick (picked);
    const int number = midi_control->controller;
    // A number outside 0 to 255 has no list item. Selecting id 0 clears the box, and shown_index
    // then becomes -1.
    if (number >= 0 && number < num_controller_items)
        controller_combo->setSelectedItemIndex (number, juce::dontSendNotification);
    else
        controller_combo->setSelectedId (0, juce::dontSendNotification);
    shown_index = controller_combo->getSelectedItemIndex();
}

void Zelinde_Ui_MainwindowPopup::comboBoxChanged (juce::ComboBox* box)
{
    if (box != controller_combo.get() || midi_control == nullptr)
        return;
    take_pick (controller_combo->getSelectedItemIndex());
}

void Zelinde_Ui_MainwindowPopup::take_pick (int index)
{
    // Noted before the early return, so an index that needs no sending is not taken for a new pick
    // later.
    shown_index = index;
    if (index < 0 || index == midi_control->controller)
        return;
    midi_control->set_controller (index, midi_control->paired_name, refresher->processor);
}

void Zelinde_Ui_MainwindowPopup::buttonClicked (juce::Button* button)
{
    if (button != close_button.get())
        return;
    // Learn mode is ended first, because no member may be touched once the owner has closed the
    // popup.
    midi_control_handler->clear();
    // Deletes this popup; the button's click handling stops once it is gone.
    if (owner != nullptr)
        owner->close_midi_assign_popup();
}

void Zelinde_Ui_MainwindowPopup::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    controller_combo->setBounds ((int) (10 * sx), (int) (20 * sy), (int) (60 * sx), (int) (30 * sy));
    close_button->setBounds ((int) (10 * sx), (int) (55 * sy), (int) (60 * sx), (int) (30 * sy));
    // resized can run many times, and a path keeps adding shapes until it is cleared.
    notch.clear();
    notch.addTriangle (40 * sx, 0.0f, 50 * sx, 10 * sy, 30 * sx, 10 * sy);
}

void Zelinde_Ui_MainwindowPopup::paint (juce::Graphics& g)
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    g.setColour (juce::Colour (0xcc000000));
    // Painted before the body, so the dark square stays visible just where the rounded corner
    // leaves it uncovered.
    g.fillRect (getWidth() - 10, getHeight() - 10, 10, 10);
    const auto& section = getProperties()["0"];
    const auto* set = look_and_feel->colours.get_colour_set (section.isVoid() ? 8 : (int) section);
    const juce::Rectangle<float> body (1.0f, 10 * sy, 78 * sx, 84 * sy);
    g.setColour (juce::Colour (set->area));
    g.fillRoundedRectangle (body, 10.0f);
    g.setColour (juce::Colour (set->value_slider_track));
    g.drawRoundedRectangle (body, 10.0f, 1.0f);
    g.fillPath (notch);
}
