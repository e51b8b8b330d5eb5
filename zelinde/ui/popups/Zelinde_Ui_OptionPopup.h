#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Parameter;
class Zelinde_Ui_Mainwindow;

// Two excluding choices beside a top button that has two forced states ("FORCED ON" /
// "FORCED OFF"). The main window owns it; it asks the window to delete it when the mouse leaves.
class Zelinde_Ui_OptionPopup : public juce::Component,
                               public Zelinde_Ui_Refreshable,
                               public juce::DropShadower,
                               public juce::Button::Listener
{
public:
    Zelinde_Ui_OptionPopup (Zelinde_Ui_Refresher* refresher, Zelinde_Ui_Mainwindow* owner, Parameter* option_a,
                            Parameter* option_b);
    ~Zelinde_Ui_OptionPopup() override;

    void place_at_component (juce::Component* component);
    void reposition();
    void set_option_texts (juce::StringRef caption_a, juce::StringRef caption_b, juce::StringRef tooltip_a,
                           juce::StringRef tooltip_b);

    void refresh() override;
    void buttonClicked (juce::Button* button) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Component* related_component = nullptr;
    Parameter* const option_a_parameter;
    Parameter* const option_b_parameter;
    const float design_width = 140.0f;
    const float design_height = 90.0f;
    Zelinde_Ui_Mainwindow* const owner;
    std::unique_ptr<juce::TextButton> option_a_button;
    std::unique_ptr<juce::TextButton> option_b_button;
    juce::Path notch;

private:
    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_OptionPopup)
};
