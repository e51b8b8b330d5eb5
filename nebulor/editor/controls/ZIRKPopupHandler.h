#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// The mouse listener every control carries: the right-click menu (facts about the parameter,
// type-in, resets, MIDI learn), the value bubble while a slider is dragged, and delivery of a
// press on a control's inner label to the control.
class ZIRKPopupHandler : public juce::MouseListener,
                         private juce::Timer
{
public:
    enum MenuItem
    {
        itemDescription = 1, itemVariableName = 2, itemLabel = 3, itemMidiMapping = 5, itemModulatable = 6,
        itemModulated = 7, itemMainSource = 8, itemMatrixValue = 9, itemModStart = 10, itemModEnd = 11,
        itemPolarity = 12, itemTypeInModRange = 13, itemCurrentValue = 20, itemTypeInValue = 21,
        itemResetToDefault = 22, itemRemoveModulations = 23, itemLearnMidi = 25, itemForgetMidi = 26,
        itemDefaultMidiMappings = 27, itemClearMidiMappings = 28
    };

    // What a menu result acts on, kept by the menu's callback; the control is watched, so a
    // result that arrives after the control has gone does nothing.
    struct MenuContext
    {
        juce::Component::SafePointer<juce::Component> control;
        juce::Component::SafePointer<juce::Component> clicked;
        ZIRKAudioProcessor* processor = nullptr;
        juce::RangedAudioParameter* parameter = nullptr;
        juce::String controlId;
        juce::String valueText;
        bool isSlider = false;
        float start = 0.0f, end = 0.0f;
        int polarity = 0;
    };

    // Pixels a right press on a knob may move and still open the menu on release.
    static constexpr int menuMoveTolerance = 3;

    ZIRKPopupHandler();
    ~ZIRKPopupHandler() override;

    void setComponentName (const juce::String& name) { componentName = name; }
    const juce::String& getComponentName() const noexcept { return componentName; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void showValueBubble (juce::Component* component);
    juce::BubbleMessageComponent* getValueBubble() const noexcept { return valueBubble.get(); }
    bool isDragging() const noexcept { return dragging; }

    // Resolves the control a click on `clicked` belongs to and fills the menu; false when the
    // component belongs to no control kind that has a menu.
    static bool buildMenu (juce::Component& clicked, juce::PopupMenu& menu, MenuContext& context);
    static void handleMenuResult (int result, const MenuContext& context);

    // The processor a control of this editor keeps; null for other components.
    static ZIRKAudioProcessor* findProcessor (const juce::Component& component);
    // True while a MIDI learn is armed for this control (its name, letter case ignored).
    static bool isMidiLearnTarget (ZIRKAudioProcessor* processor, const juce::Component& component);

private:
    void timerCallback() override;
    static void showMenu (juce::Component& clicked, juce::Point<int> screenPosition);

    juce::String componentName;
    // A right press on a parameter knob: its menu opens on release unless the mouse moved, since
    // a right drag there sets the modulation depth.
    juce::Component::SafePointer<juce::Component> pendingMenuComponent;
    juce::Point<int> pendingMenuPosition;
    juce::Component::SafePointer<juce::Component> draggedComponent;
    bool dragging = false;
    std::unique_ptr<juce::BubbleMessageComponent> valueBubble;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPopupHandler)
};
