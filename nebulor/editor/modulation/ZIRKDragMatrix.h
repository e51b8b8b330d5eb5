#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDrawableButton;
class ZIRKImageButton;
class ZIRKModMatCurveDisplay;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// One row of the MATRIX tab, for one of the sixteen modulation-matrix slots: source, polarity
// and destination boxes, amount and curve knobs bound to the slot's parameters, the curve
// picture, a delete icon that resets the slot and a handle that, dropped on another row,
// exchanges the two slots' settings. The row keeps no slot data of its own.
class ZIRKDragMatrix : public juce::GroupComponent,
                       public juce::Button::Listener,
                       public juce::DragAndDropTarget
{
public:
    static constexpr int locationCode = 13;
    static constexpr int curveTimerPeriodMs = 50;
    static constexpr const char* handlePrefix = "MatrixDragButton";

    ZIRKDragMatrix (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int slot);
    ~ZIRKDragMatrix() override;

    int getSlot() const noexcept { return slot; }

    void startAutoUpdate();
    void stopAutoUpdate();
    bool isAutoUpdating() const noexcept;
    // Draws the curve picture again now.
    void updateContent();
    int getNumForcedUpdates() const noexcept;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button*) override {}

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    ZIRKImageButton& getHandle() noexcept { return *handle; }
    juce::Button& getDeleteButton() noexcept;
    ZIRKModMatCurveDisplay& getCurveDisplay() noexcept { return *curveDisplay; }

private:
    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    const int slot;

    std::unique_ptr<ZIRKImageButton> handle;
    std::unique_ptr<ZIRKParameterComboBox> sourceBox, polarityBox, destinationBox;
    std::unique_ptr<ZIRKParameterSlider> valueKnob, curveKnob;
    std::unique_ptr<ZIRKModMatCurveDisplay> curveDisplay;
    std::unique_ptr<ZIRKDrawableButton> deleteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKDragMatrix)
};
