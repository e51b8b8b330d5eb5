#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class Parameter;
class MIDIControl;
class UiLookAndFeel;
class zel_AudioDeviceManager;

// Holds the parameter waiting for a controller, the highlighted editor components and every
// assigned control. Learning runs on the audio thread, arming on the message thread.
class MIDILearnHandler : private juce::AsyncUpdater
{
public:
    MIDILearnHandler (UiLookAndFeel* look_and_feel, zel_AudioDeviceManager* processor);
    ~MIDILearnHandler() override;

    void clear();
    void set_learning_parameter (Parameter* parameter, juce::Component* component);
    void set_learning_parameter_pair (Parameter* parameter, Parameter* back_parameter, juce::Component* component);
    void toggle_learning();
    bool learn_from_controller (int number);

    void add_assigned_control (MIDIControl* control);
    void remove_assigned_control (MIDIControl* control);

    // The synthesiser's controller routing: pedals and controller 0 never reach MIDI learn;
    // channel 2 maps to 128 + n. Learns while a parameter is armed, otherwise the first
    // control of `parameters` that takes the value ends the search.
    void handle_controller (int channel, int number, int value, const juce::Array<Parameter*>& parameters,
                            float pickup_offset);

    UiLookAndFeel* look_and_feel;
    zel_AudioDeviceManager* audio_processor;
    std::atomic<bool> is_learning { false };
    std::atomic<Parameter*> learning_parameter { nullptr };
    std::atomic<Parameter*> learning_pair_parameter { nullptr };
    juce::Array<juce::Component*> highlighted_components;
    juce::Array<MIDIControl*> assigned_controls;

private:
    void handleAsyncUpdate() override;
    void clear_highlights();
    void highlight (juce::Component* component);
};
