/*
 * Turns mouse events on a control into a context menu, a live value bubble or a press passed on
 * from a label. A menu press is resolved to its control by buildMenu, which fills the menu and a
 * MenuContext together; the context is copied into the asynchronous callback, and handleMenuResult
 * works from that copy. A right press on a parameter slider is only remembered in mouseDown,
 * cancelled by movement in mouseDrag and turned into a menu in mouseUp. A left drag runs a 50 ms
 * timer that refreshes the bubble until release.
 */
#include "nebulor/editor/controls/ZIRKPopupHandler.h"

#include "nebulor/editor/controls/ZIRKButton.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/modulation/ZIRKImageButton.h"
#include "nebulor/editor/controls/ZIRKManualDualValueEditor.h"
#include "nebulor/editor/controls/ZIRKManualValueEditor.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKConverters.h"

namespace
{
// Looks at the clicked component and then at its direct parent, no further up, so a press on a
// slider's own text label finds the slider.
template <typename Control>
Control* controlOf (juce::Component& clicked)
{
    if (auto* c = dynamic_cast<Control*> (&clicked))
        return c;
    return dynamic_cast<Control*> (clicked.getParentComponent());
}

// Drops five characters when the id ends in either suffix: "cutoff_bus2" becomes "cutoff", while
// "cutoff" stays as it is. The comparison is case-sensitive.
juce::String withoutBusSuffix (const juce::String& id)
{
    return id.endsWith ("_bus2") || id.endsWith ("_bus3") ? id.dropLastCharacters (5) : id;
}

juce::String floatText (float value)
{
    return juce::String (value);
}

// Typing replaces the selected value at once: the first text field takes the keyboard focus,
// again once the closing menu has given the focus back to where it was.
void focusFirstField (juce::TextEditor& field)
{
    auto take = [] (juce::TextEditor& f)
    {
        if (f.isShowing())
        {
            f.grabKeyboardFocus();
            f.selectAll();
        }
    };
    take (field);
    // The call-out can be dismissed before the queued call runs, so the field is held by a
    // SafePointer. A field that already has the focus is left alone, since selecting its text
    // again would let the next key wipe what was typed meanwhile.
    juce::Component::SafePointer<juce::TextEditor> safe (&field);
    juce::MessageManager::callAsync ([safe, take]
    {
        if (auto* f = safe.getComponent(); f != nullptr && ! f->hasKeyboardFocus (false))
            take (*f);
    });
}

juce::TextEditor& firstField (ZIRKManualValueEditor& e) { return e.getTextEditor(); }
juce::TextEditor& firstField (ZIRKManualDualValueEditor& e) { return e.getStartEditor(); }

// Takes ownership of the editor: when there is no main component or the control has gone, the
// early return destroys it and nothing opens. context.processor must not be null, which
// handleMenuResult has checked before calling.
template <typename ValueEditor>
void launchValueEditor (std::unique_ptr<ValueEditor> valueEditor, const ZIRKPopupHandler::MenuContext& context,
                        int baseHeight)
{
    auto* processor = context.processor;
    auto* main = ZIRKEditorAccess::getMainComponent (ZIRKEditorAccess::getEditor (processor));
    if (main == nullptr || context.control == nullptr)
        return;

    if (auto* theme = ZIRKEditorAccess::getTheme (processor))
        if (&valueEditor->getLookAndFeel() != theme)
            valueEditor->setLookAndFeel (theme);
    // Base sizes are scaled by the plugin's factors and truncated: at 1.5 in both directions, 300
    // by 30 becomes 450 by 45.
    valueEditor->setSize ((int) (300.0f * processor->getPluginScaleWidth()),
                          (int) ((float) baseHeight * processor->getPluginScaleHeight()));
    valueEditor->setOpaque (true);

    const auto area = main->getLocalArea (context.control.getComponent(), context.control->getLocalBounds());
    // The field is fetched before the move empties valueEditor; the reference stays good
    // afterwards because the call-out box takes over the same object.
    auto& field = firstField (*valueEditor);
    juce::CallOutBox::launchAsynchronously (std::move (valueEditor), area, main);
    focusFirstField (field);
}
} // namespace

ZIRKPopupHandler::ZIRKPopupHandler() = default;

ZIRKPopupHandler::~ZIRKPopupHandler()
{
    stopTimer();
    valueBubble.reset();
}

// Tests the component itself and not its parent, unlike controlOf. The ZIRKReturningSlider test
// also covers ZIRKSlider, which derives from it.
ZIRKAudioProcessor* ZIRKPopupHandler::findProcessor (const juce::Component& c)
{
    if (auto* s = dynamic_cast<const ZIRKParameterSlider*> (&c)) return s->getAudioProcessor();
    if (auto* b = dynamic_cast<const ZIRKParameterButton*> (&c)) return b->getAudioProcessor();
    if (auto* x = dynamic_cast<const ZIRKParameterComboBox*> (&c)) return x->getAudioProcessor();
    if (auto* s = dynamic_cast<const ZIRKReturningSlider*> (&c)) return s->getAudioProcessor();
    if (auto* x = dynamic_cast<const ZIRKComboBox*> (&c)) return x->getAudioProcessor();
    if (auto* b = dynamic_cast<const ZIRKButton*> (&c)) return b->getAudioProcessor();
    if (auto* b = dynamic_cast<const ZIRKImageButton*> (&c)) return b->getAudioProcessor();
    return nullptr;
}

bool ZIRKPopupHandler::isMidiLearnTarget (ZIRKAudioProcessor* processor, const juce::Component& component)
{
    if (processor == nullptr)
        return false;
    // An empty id is rejected explicitly, or a component without a name would count as a match.
    const auto id = processor->getMidiLearnParameterId();
    return id.isNotEmpty() && id.equalsIgnoreCase (component.getName());
}

void ZIRKPopupHandler::mouseDown (const juce::MouseEvent& e)
{
    auto* clicked = e.eventComponent;
    if (clicked == nullptr)
        return;

    // Either the live modifier state or the one recorded in the event is enough. Ctrl with the
    // left button therefore opens the menu too.
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    if (! mods.isRightButtonDown() && ! mods.isCtrlDown() && ! e.mods.isRightButtonDown() && ! e.mods.isCtrlDown())
    {
        // The framework has already delivered this press to the clicked component, and sliders and
        // combo boxes hear their own text labels; delivering it again would begin a second gesture.
        // Only a label inside another kind of control is passed on to it.
        if (dynamic_cast<juce::Label*> (clicked) != nullptr)
            if (auto* parent = clicked->getParentComponent())
                if (dynamic_cast<juce::Slider*> (parent) == nullptr && dynamic_cast<juce::ComboBox*> (parent) == nullptr)
                    parent->mouseDown (e.getEventRelativeTo (parent));
        return;
    }

    // A remembered press that never got its release is forgotten here, so it can't open a second
    // menu later.
    pendingMenuComponent = nullptr;
    const bool rightPress = mods.isRightButtonDown() || e.mods.isRightButtonDown();
    // Ctrl-clicks on a parameter slider don't wait for the release; only a real right press does.
    if (rightPress && controlOf<ZIRKParameterSlider> (*clicked) != nullptr)
    {
        pendingMenuComponent = clicked;
        pendingMenuPosition = e.getScreenPosition();
        return;
    }
    showMenu (*clicked, e.getScreenPosition());
}

// Static, with a callback that holds only the context and the shared menu: a result can arrive
// after the handler itself has gone.
void ZIRKPopupHandler::showMenu (juce::Component& clicked, juce::Point<int> screenPosition)
{
    auto menu = std::make_shared<juce::PopupMenu>();
    MenuContext context;
    if (! buildMenu (clicked, *menu, context))
        return;

    juce::Component* target = context.control.getComponent();
    // withTargetComponent sets the target area to the component's screen bounds, so
    // withTargetScreenArea must follow it; the empty rectangle then puts the menu at the mouse.
    menu->showMenuAsync (juce::PopupMenu::Options()
                             .withTargetComponent (target)
                             .withTargetScreenArea (juce::Rectangle<int> (screenPosition.x, screenPosition.y, 0, 0)),
                         [context, menu] (int result) { handleMenuResult (result, context); });
}

// The first three control kinds are bound to a parameter through their component id. A ZIRKSlider
// is not: its controlId stays empty, which leaves out the fact rows, the reset and the modulation
// removal, and its value text is the plain slider value. A control without a processor gets no
// menu either.
bool ZIRKPopupHandler::buildMenu (juce::Component& clicked, juce::PopupMenu& menu, MenuContext& context)
{
    juce::Component* control = nullptr;
    bool bound = false;
    if (auto* s = controlOf<ZIRKParameterSlider> (clicked)) { control = s; bound = true; context.isSlider = true; context.processor = s->getAudioProcessor(); }
    else if (auto* c = controlOf<ZIRKParameterComboBox> (clicked)) { control = c; bound = true; context.processor = c->getAudioProcessor(); }
    else if (auto* b = controlOf<ZIRKParameterButton> (clicked)) { control = b; bound = true; context.processor = b->getAudioProcessor(); }
    else if (auto* p = controlOf<ZIRKSlider> (clicked))
    {
        control = p;
        context.processor = p->getAudioProcessor();
        context.valueText = juce::String (p->getValue());
    }
    if (control == nullptr || context.processor == nullptr)
        return false;

    auto* processor = context.processor;
    context.control = control;
    context.clicked = &clicked;
    context.controlId = bound ? control->getComponentID() : juce::String();
    menu.setLookAndFeel (ZIRKEditorAccess::getTheme (processor));

    if (context.controlId.isNotEmpty())
    {
        auto* parameter = processor->getParameterTree().getParameter (context.controlId);
        context.parameter = parameter;
        if (parameter != nullptr)
            context.valueText = parameter->getText (parameter->getValue(), 200);

        auto& settings = processor->getEngine().getSettings();
        bool modulatable = false, modulated = false;
        if (context.isSlider)
        {
            // The suffix is dropped first, so the bus 2 and bus 3 variants of a knob are looked up
            // under their common id. Index 0 and below mean no destination.
            const int destination = processor->getModDestinationIndex (withoutBusSuffix (context.controlId));
            modulatable = destination > 0;
            modulated = modulatable && settings.isModMatrixDestinationRouted (destination);
        }

        juce::String mapping ("---");
        if (parameter != nullptr)
        {
            // Controller 0 is a valid mapping and shows as "CC 0"; only a negative number leaves
            // the dashes.
            const int controller = processor->getMidiMappingController (parameter->getParameterIndex());
            if (controller >= 0)
                mapping = "CC " + juce::String (controller);
        }

        // Fact rows are disabled, so their ids never come back as a menu result and
        // handleMenuResult has no cases for them.
        auto info = [&menu] (int id, const juce::String& text) { menu.addItem (id, text, false); };
        info (itemDescription, "Parameter description: " + (parameter != nullptr ? parameter->getName (1024) : juce::String()));
        info (itemVariableName, "Parameter var. name: " + context.controlId);
        info (itemLabel, "Label: " + (parameter != nullptr ? parameter->getLabel() : juce::String()));
        info (itemMidiMapping, "Cur. MIDI mapping: " + mapping);
        info (itemModulatable, juce::String ("Is modulatable: ") + (modulatable ? "yes" : "no"));
        info (itemModulated, juce::String ("Is modulated: ") + (modulated ? "yes" : "no"));

        if (modulated)
        {
            const int destination = processor->getModDestinationIndex (context.controlId);
            if (destination > 0 && settings.isModMatrixDestinationRouted (destination))
            {
                const int slot = settings.getModMatrixSlotForDestination (destination);
                const auto values = settings.getModMatrixSlotValues (slot);
                // The cast holds because modulated can only be true with isSlider, which buildMenu
                // sets solely for a ZIRKParameterSlider.
                auto* slider = static_cast<juce::Slider*> (static_cast<ZIRKParameterSlider*> (control));
                const float min = (float) slider->getMinimum();
                const float max = (float) juce::jmax (slider->getMaximum(), slider->getMinimum());
                const float cur = (float) slider->getValue();
                // The slot value is a percentage of the slider's range. With a range of 0 to 10, a
                // current value of 4 and a slot value of 50, depth is 0.5 and delta 5: the end is
                // 9, and the start is 4 when polarity is 0, otherwise 4 - 5 clamped to 0. A
                // negative slot value puts the end below the current value.
                const float depth = values.value * 0.01f;
                const float delta = (max - min) * depth;
                context.polarity = values.polarity;
                context.end = juce::jlimit (min, max, cur + delta);
                context.start = values.polarity == 0 ? cur : juce::jlimit (min, max, cur - delta);

                info (itemMainSource, "Main modulation source: " + modMatrixSourceToText ((float) values.source));
                info (itemMatrixValue, "Modulation matrix value: " + floatText (depth));
                info (itemModStart, "Modulation start value: " + floatText (context.start));
                info (itemModEnd, "Modulation end value: " + floatText (context.end));
                info (itemPolarity, juce::String ("Modulation polarity: ") + (values.polarity == 1 ? "Bipolar" : "Unipolar"));
                menu.addItem (itemTypeInModRange, "Type in mod start and end values");
            }
        }
        menu.addSeparator();
    }

    menu.addItem (itemCurrentValue, "Cur. value: " + context.valueText, false);
    menu.addItem (itemTypeInValue, "Type in value");
    if (context.controlId.isNotEmpty())
    {
        menu.addItem (itemResetToDefault, "Reset to default (same as doubleclick)");
        menu.addItem (itemRemoveModulations, "Remove all modulations");
    }
    menu.addSeparator();
    menu.addItem (itemLearnMidi, "Learn MIDI");
    menu.addItem (itemForgetMidi, "Forget MIDI mapping");
    menu.addSeparator();
    menu.addItem (itemDefaultMidiMappings, "Reset all MIDI mappings to defaults");
    menu.addItem (itemClearMidiMappings, "Reset all MIDI mappings to not-mapped");
    return true;
}

// Result 0 is a menu dismissed without a choice. The texts and range numbers in the context date
// from when the menu was built, even if the parameter has moved since.
void ZIRKPopupHandler::handleMenuResult (int result, const MenuContext& context)
{
    auto* control = context.control.getComponent();
    auto* processor = context.processor;
    if (result == 0 || control == nullptr || processor == nullptr)
        return;

    const juce::String parameterId = context.parameter != nullptr ? context.parameter->paramID : juce::String();
    switch (result)
    {
        case itemTypeInModRange:
        {
            auto valueEditor = std::make_unique<ZIRKManualDualValueEditor> (processor, parameterId, control);
            auto* raw = valueEditor.get();
            if (auto* theme = ZIRKEditorAccess::getTheme (processor))
                raw->setLookAndFeel (theme);
            raw->setStartText (floatText (context.start));
            raw->setEndText (floatText (context.end));
            raw->setPolarity (context.polarity);
            launchValueEditor (std::move (valueEditor), context, 60);
            break;
        }
        case itemTypeInValue:
        {
            auto valueEditor = std::make_unique<ZIRKManualValueEditor> (processor, parameterId, control);
            if (auto* theme = ZIRKEditorAccess::getTheme (processor))
                valueEditor->setLookAndFeel (theme);
            valueEditor->setText (context.valueText);
            launchValueEditor (std::move (valueEditor), context, 30);
            break;
        }
        case itemResetToDefault:
            if (auto* parameter = context.parameter)
            {
                // One undoable host gesture, like a double-click on the knob.
                processor->beginUndoTransaction();
                parameter->beginChangeGesture();
                // getDefaultValue is already normalised to 0..1, the form setValueNotifyingHost
                // expects, so no conversion is needed.
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
                parameter->endChangeGesture();
            }
            break;
        case itemRemoveModulations:
        {
            // Same suffix-free lookup as in buildMenu, so removing from a bus 2 knob clears the
            // destination it shares with the id that has no suffix.
            const int destination = processor->getModDestinationIndex (withoutBusSuffix (control->getComponentID()));
            processor->getEngine().getSettings().removeModMatrixDestination (destination);
            control->repaint();
            processor->requestUIUpdate (true, true, true, -1, -1);
            break;
        }
        case itemLearnMidi:
            // A control without a parameter can learn too: NoParameterTarget replaces the index
            // and the component id identifies it.
            processor->setMidiLearnParameter (context.parameter != nullptr ? context.parameter->getParameterIndex()
                                                                          : MidiMappingEntry::NoParameterTarget,
                                              control->getComponentID());
            if (auto* clicked = context.clicked.getComponent())
                clicked->repaint();
            control->repaint();
            break;
        case itemForgetMidi:
            processor->forgetMidiMapping (control->getComponentID());
            control->repaint();
            break;
        case itemDefaultMidiMappings:
        case itemClearMidiMappings:
            if (result == itemDefaultMidiMappings)
                processor->loadDefaultMidiMapping();
            else
                processor->clearMidiMapping();
            if (processor->isInitialised())
                processor->writeSettingsToFileAsync();
            break;
        default:
            break;
    }
}

void ZIRKPopupHandler::mouseDrag (const juce::MouseEvent& e)
{
    // A slow click still opens the menu: only movement makes the press a drag.
    if (pendingMenuComponent != nullptr && e.getDistanceFromDragStart() > menuMoveTolerance)
        pendingMenuComponent = nullptr;
    draggedComponent = e.eventComponent;
    // The timer starts once, on the first move of a left drag. A right drag also sets dragging but
    // runs no timer, so it shows no bubble.
    if (! dragging && e.mods.isLeftButtonDown())
        startTimer (50);
    dragging = true;
}

void ZIRKPopupHandler::mouseUp (const juce::MouseEvent& e)
{
    juce::ignoreUnused (e);
    // Cleared before the menu opens so that one press gives one menu; null when movement cancelled
    // it or the component was deleted in between.
    if (auto* pending = pendingMenuComponent.getComponent())
    {
        pendingMenuComponent = nullptr;
        showMenu (*pending, pendingMenuPosition);
    }
    if (dragging)
    {
        stopTimer();
        dragging = false;
        draggedComponent = nullptr;
    }
}

void ZIRKPopupHandler::timerCallback()
{
    if (auto* c = draggedComponent.getComponent())
        showValueBubble (c);
}

void ZIRKPopupHandler::showValueBubble (juce::Component* component)
{
    if (component == nullptr)
        return;

    juce::String text;
    ZIRKAudioProcessor* processor = nullptr;
    if (auto* s = dynamic_cast<ZIRKParameterSlider*> (component))
    {
        processor = s->getAudioProcessor();
        if (processor == nullptr)
            return;
        auto* parameter = processor->getParameterTree().getParameter (s->getComponentID());
        if (parameter == nullptr)
            return;
        text = parameter->getText (parameter->getValue(), 200);
    }
    else if (auto* p = dynamic_cast<ZIRKSlider*> (component))
    {
        processor = p->getAudioProcessor();
        text = juce::String (p->getValue());
    }
    else
    {
        return;
    }

    auto* main = ZIRKEditorAccess::getMainComponent (ZIRKEditorAccess::getEditor (processor));
    if (main == nullptr)
        return;

    auto* theme = ZIRKEditorAccess::getTheme (processor);
    if (valueBubble == nullptr)
    {
        valueBubble = std::make_unique<juce::BubbleMessageComponent>();
        if (theme != nullptr)
            valueBubble->setLookAndFeel (theme);
    }
    // showAt places the bubble inside its parent, so it must first be a child of the main
    // component. It is added hidden and showAt makes it visible.
    if (valueBubble->getParentComponent() != main)
        main->addChildComponent (*valueBubble);

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, ZIRKEditorAccess::getBubbleFont (theme), juce::Colours::white);
    // Each call restarts the two seconds, so the bubble lasts through the drag and goes about two
    // seconds after the last tick. The final false keeps JUCE from deleting a bubble that
    // valueBubble owns.
    valueBubble->showAt (component, attributed, 2000, true, false);
}
