#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MIDIControl;
class Zelinde_Ui_Mainwindow;

// Shown under a control while its parameter waits for a MIDI controller: picks the controller
// number from a list instead of moving one, or ends MIDI learn.
class Zelinde_Ui_MainwindowPopup : public juce::Component,
                                   public Zelinde_Ui_Refreshable,
                                   public juce::DropShadower,
                                   public juce::ComboBox::Listener,
                                   public juce::Button::Listener
{
public:
    static constexpr int num_controller_items = 256;

    Zelinde_Ui_MainwindowPopup (Zelinde_Ui_Refresher* refresher, Zelinde_Ui_Mainwindow* owner, MIDIControl* control);
    ~Zelinde_Ui_MainwindowPopup() override;

    // The list text of a controller number: 0 "PW", 1 .. 127 "2-C" .. "128-C", 128 .. 255 "1-N" .. "128-N".
    static juce::String controller_text (int number);

    void place_at_component (juce::Component* component);
    void reposition();

    void refresh() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Component* related_component = nullptr;
    const float design_width = 80.0f;
    const float design_height = 95.0f;
    Zelinde_Ui_Mainwindow* const owner;
    MIDIControl* const midi_control;
    std::unique_ptr<juce::ComboBox> controller_combo;
    std::unique_ptr<juce::TextButton> close_button;
    juce::Path notch;

private:
    // The list index the refresh last showed (-1 none). JUCE closes the menu first and reports
    // the pick later: a list that no longer shows it holds a pick not reported yet.
    int shown_index = -1;
    void take_pick (int index);

    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_MainwindowPopup)
};
