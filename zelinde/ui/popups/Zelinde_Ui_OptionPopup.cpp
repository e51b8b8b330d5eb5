/*
 * Shows two buttons for a pair of parameters of which a click leaves at most one set. Clicks write
 * straight to the parameters, and refresh carries their state back into a light property on each
 * button, so the buttons hold no state of their own. The popup is placed beside a related
 * component and remembers it, which lets reposition repeat the placement after the layout has
 * moved. When the pointer leaves, it asks the owner to close it and must not be used afterwards.
 */
#include "zelinde/ui/popups/Zelinde_Ui_OptionPopup.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

namespace
{
constexpr int option_section = 5;
}

Zelinde_Ui_OptionPopup::Zelinde_Ui_OptionPopup (Zelinde_Ui_Refresher* r, Zelinde_Ui_Mainwindow* o, Parameter* a,
                                                Parameter* b)
    : Zelinde_Ui_Refreshable (r),
      juce::DropShadower (juce::DropShadow (juce::Colour (0xcc000000), 10, { 10, 10 })),
      option_a_parameter (a),
      option_b_parameter (b),
      owner (o)
{
    setOwner (this);
    for (auto* slot : { &option_a_button, &option_b_button })
    {
        *slot = std::make_unique<juce::TextButton> (juce::String());
        auto& button = **slot;
        addAndMakeVisible (button);
        // A placeholder until set_option_texts supplies the real captions and tooltips.
        button.setButtonText (juce::translate ("x"));
        button.addListener (this);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff3b00));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffff00));
    }
    // Covers both buttons. Without the focus setting, a click on one could take the keyboard focus
    // from the component that has it.
    for (auto* child : getChildren())
    {
        child->setWantsKeyboardFocus (false);
        child->setOpaque (true);
        child->getProperties().set ("0", option_section);
    }
}

Zelinde_Ui_OptionPopup::~Zelinde_Ui_OptionPopup()
{
    option_a_button.reset();
    option_b_button.reset();
}

void Zelinde_Ui_OptionPopup::place_at_component (juce::Component* component)
{
    related_component = component;
    if (component == nullptr)
        return;
    const auto corner = owner != nullptr ? owner->getLocalPoint (component, juce::Point<int>()) : component->getPosition();
    // Placed at the right edge and centred vertically: a component 30 high at y 100 and a popup 90
    // high give 100 + 15 - 45 = 70.
    setTopLeftPosition (corner.x + component->getWidth(), corner.y + component->getHeight() / 2 - getHeight() / 2);
}

void Zelinde_Ui_OptionPopup::reposition()
{
    if (related_component != nullptr)
        place_at_component (related_component);
}

void Zelinde_Ui_OptionPopup::set_option_texts (juce::StringRef caption_a, juce::StringRef caption_b,
                                               juce::StringRef tooltip_a, juce::StringRef tooltip_b)
{
    option_a_button->setButtonText (caption_a);
    option_a_button->setTooltip (tooltip_a);
    option_b_button->setButtonText (caption_b);
    option_b_button->setTooltip (tooltip_b);
}

void Zelinde_Ui_OptionPopup::refresh()
{
    const std::pair<juce::TextButton*, Parameter*> rows[] = { { option_a_button.get(), option_a_parameter },
                                                              { option_b_button.get(), option_b_parameter } };
    for (auto [button, parameter] : rows)
    {
        // Any value other than zero counts as on, and a missing parameter counts as off.
        const int light = parameter != nullptr && parameter->get_value() != 0.0f ? 1 : 0;
        auto& properties = button->getProperties();
        // The contains test is needed for the first run: an absent property converts to 0, so a
        // button whose parameter is off would otherwise never get the property written.
        if (! properties.contains ("5") || (int) properties["5"] != light)
        {
            properties.set ("5", light);
            button->repaint();
        }
    }
}

void Zelinde_Ui_OptionPopup::buttonClicked (juce::Button* button)
{
    if (button == option_a_button.get())
    {
        // The clicked parameter toggles and the other is cleared in either case. Clicking B while
        // A is on moves the choice to B; clicking the active one again leaves both off.
        option_a_parameter->toggle();
        option_b_parameter->set_value (0.0f);
    }
    else if (button == option_b_button.get())
    {
        option_b_parameter->toggle();
        option_a_parameter->set_value (0.0f);
    }
}

void Zelinde_Ui_OptionPopup::mouseExit (const juce::MouseEvent&)
{
    // Deletes this popup: JUCE stops delivering the event once its component is gone.
    if (owner != nullptr && owner->option_popup.get() == this && ! isMouseOver (true))
        owner->close_option_popup();
}

void Zelinde_Ui_OptionPopup::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    option_a_button->setBounds ((int) (20 * sx), (int) (10 * sy), (int) (110 * sx), (int) (30 * sy));
    option_b_button->setBounds ((int) (20 * sx), (int) (50 * sy), (int) (110 * sx), (int) (30 * sy));
    notch.clear();
    // The tip lies on the left edge at mid-height, pointing at the component. Its base at x 10
    // meets the body that paint starts there.
    notch.addTriangle (0.0f, 45 * sy, 10 * sx, 35 * sy, 10 * sx, 55 * sy);
}

void Zelinde_Ui_OptionPopup::paint (juce::Graphics& g)
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    const auto* set = look_and_feel->colours.get_colour_set (option_section);
    g.setColour (juce::Colour (0xcc000000));
    g.fillRect (getWidth() - 10, getHeight() - 10, 10, 10);
    const juce::Rectangle<float> body (10 * sx, 0.0f, 129 * sx, 89 * sy);
    g.setColour (juce::Colour (set->area));
    g.fillRoundedRectangle (body, 10.0f);
    g.setColour (juce::Colour (set->value_slider_track));
    g.drawRoundedRectangle (body, 10.0f, 1.0f);
    g.fillPath (notch);
}
