/*
 * Routes incoming controllers either to the parameter waiting to learn one or to the controls of
 * the parameters passed in. Arming goes through set_learning_parameter or its pair version, which
 * reset the old state and mark a component; the next accepted controller reaches
 * learn_from_controller, which makes the assignment and disarms. The armed pointers are atomic
 * because arming and learning happen on different threads.
 */
#include "zelinde/core/params/MIDILearnHandler.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/Parameter.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

MIDILearnHandler::MIDILearnHandler (UiLookAndFeel* lf, zel_AudioDeviceManager* processor)
    : look_and_feel (lf), audio_processor (processor)
{
    // Learning appends from the audio thread: keep room so that the list does not reallocate.
    assigned_controls.ensureStorageAllocated (1024);
}

MIDILearnHandler::~MIDILearnHandler()
{
    // A pending update would otherwise call into a deleted object.
    cancelPendingUpdate();
}

void MIDILearnHandler::clear()
{
    learning_parameter = nullptr;
    learning_pair_parameter = nullptr;
    is_learning = false;

    // The highlight belongs to the message thread; from the audio thread it is handed over
    // instead of waiting there for the message manager's lock.
    if (juce::MessageManager::existsAndIsCurrentThread())
        clear_highlights();
    else
        triggerAsyncUpdate();
}

void MIDILearnHandler::handleAsyncUpdate()
{
    clear_highlights();
}

// The components are not owned: a highlighted one must live until this has run.
void MIDILearnHandler::clear_highlights()
{
    for (auto* c : highlighted_components)
    {
        if (look_and_feel != nullptr)
            look_and_feel->midi_learn_component = nullptr;
        if (c != nullptr)
            c->repaint();
    }
    highlighted_components.clear();
}

void MIDILearnHandler::highlight (juce::Component* component)
{
    if (component == nullptr)
        return;
    highlighted_components.add (component);
    if (look_and_feel != nullptr)
        look_and_feel->midi_learn_component = component;
    component->repaint();
}

void MIDILearnHandler::set_learning_parameter (Parameter* parameter, juce::Component* component)
{
    // Comes first, since clear() drops the armed parameter and the highlights that the next lines
    // set.
    clear();
    learning_parameter = parameter;
    learning_pair_parameter = nullptr;
    highlight (component);
}

void MIDILearnHandler::set_learning_parameter_pair (Parameter* parameter, Parameter* back, juce::Component* component)
{
    clear();
    learning_parameter = parameter;
    learning_pair_parameter = back;
    highlight (component);
}

void MIDILearnHandler::toggle_learning()
{
    // Read before clear(), which resets both, so that a second call switches learning off.
    const bool was_active = is_learning || learning_parameter != nullptr;
    clear();
    is_learning = ! was_active;
}

bool MIDILearnHandler::learn_from_controller (int number)
{
    auto* armed = learning_parameter.load();
    if (armed == nullptr)
        return false;

    const bool ok = armed->midi_control->learn_controller (number, nullptr, audio_processor);
    // The back parameter gets the same number plus the armed one's name, so the view decides which
    // of the two reacts.
    if (auto* back = learning_pair_parameter.load())
        back->midi_control->learn_controller (number, armed, audio_processor);
    clear();
    // Set after clear(), which resets it: learning mode stays on for the next parameter.
    is_learning = true;
    return ok;
}

void MIDILearnHandler::add_assigned_control (MIDIControl* control)
{
    assigned_controls.addIfNotAlreadyThere (control);
}

void MIDILearnHandler::remove_assigned_control (MIDIControl* control)
{
    assigned_controls.removeFirstMatchingValue (control);
}

void MIDILearnHandler::handle_controller (int channel, int number, int value, const juce::Array<Parameter*>& parameters,
                                          float pickup_offset)
{
    if (number == 0 || number == 64 || number == 66 || number == 67)
        return;
    // Controller 5 on channel 2 becomes 133. The numbers filtered above are tested before this
    // shift, so they are dropped on channel 2 too.
    if (channel == 2)
        number += 128;

    if (auto* armed = learning_parameter.load())
    {
        const auto armed_name = armed->get_name();
        // Other holders of the number lose it, except the armed parameter's own back half,
        // recognised by its paired name.
        if (learn_from_controller (number))
            for (auto* p : parameters)
            {
                auto& control = *p->midi_control;
                if (p != armed && control.controller == number && control.paired_name != armed_name)
                    control.unassign();
            }
        return;
    }

    // The order of the list matters when several controls share a number: the first to accept the
    // value keeps it from the rest.
    for (auto* p : parameters)
        if (p->midi_control->process_controller (number, value, pickup_offset))
            return;
}
