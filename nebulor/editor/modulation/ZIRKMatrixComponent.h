#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDragMatrix;
class ZIRKDrawableButton;

// The MATRIX tab: a row for each of the sixteen modulation-matrix slots under the column
// captions, a button that empties the whole matrix and the button that maximises the tab area.
class ZIRKMatrixComponent : public juce::Component,
                            public juce::Button::Listener
{
public:
    static constexpr int numSlots = 16;
    static constexpr int locationCode = 12;

    ZIRKMatrixComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKMatrixComponent() override;

    void buildSlotRows();
    void startAutoUpdate();
    void stopAutoUpdate();
    void updateAllCurves();

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    ZIRKDragMatrix* getRow (int slot) const noexcept { return rows[slot]; }
    juce::Button& getDeleteAllButton() noexcept;
    juce::Button& getMaximizeButton() noexcept;
    // The waste bin of the delete buttons, 21 x 20.
    static const char* getDeleteIconSvg() noexcept;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    juce::OwnedArray<ZIRKDragMatrix> rows;
    bool rowsBuilt = false;
    std::unique_ptr<ZIRKDrawableButton> deleteAllButton;
    std::unique_ptr<juce::Label> sourceCaption, destinationCaption, polarityCaption, valueCaption, curveCaption;
    std::unique_ptr<ZIRKDrawableButton> maximizeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKMatrixComponent)
};
