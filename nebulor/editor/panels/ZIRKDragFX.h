#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKGUINotifier;
class ZIRKImageButton;
class ZIRKParameterButton;

// One effect of a bus in the effect list: its on/off switch, its name and a drag handle.
// Dropping another row's handle here exchanges the two effects in the bus's processing order.
class ZIRKDragFX : public juce::GroupComponent,
                   public juce::Button::Listener,
                   public juce::DragAndDropTarget
{
public:
    ZIRKDragFX (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int busNumber, int effectNumber,
                const juce::String& onOffParameterId, ZIRKGUINotifier* notifier);
    ~ZIRKDragFX() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button* button) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override {}
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    int getBusNumber() const noexcept { return busNumber; }
    int getEffectNumber() const noexcept { return effectNumber; }
    ZIRKImageButton& getHandle() noexcept { return *handle; }
    ZIRKParameterButton& getSwitch() noexcept { return *onOffSwitch; }
    juce::Label& getNameLabel() noexcept { return *nameLabel; }

    static constexpr const char* handlePrefix = "FXDragButton";
    // The handle's picture: 128 x 128 with alpha, drawn once and shared by every row.
    static juce::Image getHandleImage();
    // The handle's overlays from the theme's colour 56, so it shows on the row's background.
    static void applyHandleOverlays (ZIRKImageButton& handle, ZIRKAudioProcessor* processor);

private:
    void notifySwitch();
    void applyThemeOverlays();

    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    ZIRKGUINotifier* notifier;
    int busNumber;
    int effectNumber;

    std::unique_ptr<ZIRKImageButton> handle;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<ZIRKParameterButton> onOffSwitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKDragFX)
};
