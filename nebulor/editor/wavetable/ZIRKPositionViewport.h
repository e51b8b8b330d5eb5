#pragma once

#include "platform/ViewRest.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "nebulor/editor/shell/ZIRKViewport.h"

class CZIRKOscillatorBank;
class CZIRKWaveTable;
class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKFileChooser;
class ZIRKWaveTableEditorComponent;

// The strip of the wavetable editor that shows every position of the edited bank's table as a
// small cell: click selects, Shift-click extends, dragging one cell onto another exchanges them,
// dragging the plus cell behind the last position adds or removes positions, and the right
// button opens the position menu. Only the part the enclosing viewport shows is rendered, into
// one image, on the timer or when forced.
class ZIRKPositionViewport : public juce::Component,
                             public ZIRKViewportContent,
                             public juce::TooltipClient,
                             public juce::Timer,
                             public juce::FileDragAndDropTarget
{
public:
    static constexpr int numCells = 261;

    ZIRKPositionViewport();
    ~ZIRKPositionViewport() override;

    void setReferences (ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* editor, ZIRKWaveTableEditorComponent* wtEditor);
    void setZoom (int zoom);
    int getZoom() const noexcept { return zoom; }
    void updateContent (bool force);
    int getPositionAtX (float x) const;
    void startAutoUpdate() { startTimer (50); }
    void stopAutoUpdate() { stopTimer(); }
    // A render is due on the next timer tick whatever the bank says (the viewport moved).
    void requestRedraw() noexcept { changed = true; }
    void requestViewportRedraw() override { requestRedraw(); }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;
    void timerCallback() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The position menu and what its items do; the table is the one playing when it opened.
    juce::PopupMenu createPositionMenu() const;
    void positionMenuItemChosen (int result, std::shared_ptr<CZIRKWaveTable> table, int cell);

    // Read-outs for the editor and its tests.
    const juce::Image& getStripImage() const noexcept { return stripImage; }
    float getCellWidth() const noexcept { return cellWidth; }
    float getCellHeight() const noexcept { return cellHeight; }
    float getPitch() const noexcept { return boxWidth + spacing; }
    int getHoveredCell() const noexcept { return hoveredCell; }
    int getDragSource() const noexcept { return dragSource; }
    int getDragTarget() const noexcept { return dragTarget; }
    bool isDragging() const noexcept { return dragging; }

private:
    juce::Viewport* getViewport() const;
    CZIRKOscillatorBank* getBank() const;
    int clampedCellAt (float x, int count) const;
    juce::Colour colour (int id) const;
    float heightScale() const;
    void measureScale();
    void render (CZIRKOscillatorBank& bank, CZIRKWaveTable& table);
    void openCycleDialog (int item, std::shared_ptr<CZIRKWaveTable> table, int cell);

    ZIRKAudioProcessor* processor = nullptr;
    platform::ViewRest::LateRegistration rest;
    ZIRKAudioProcessorEditor* editor = nullptr;
    ZIRKWaveTableEditorComponent* wtEditor = nullptr;
    bool changed = true;
    std::unique_ptr<ZIRKFileChooser> fileChooser;
    juce::Image stripImage;
    float horizontalScale = 1.0f;
    float verticalScale = 1.0f;
    int zoom = 8;
    float cellWidth = 60.0f;
    float cellHeight = 38.0f;
    float spacing = 1.0f;
    float boxWidth = 62.0f;
    bool dragging = false;
    bool adding = false;
    int dragSource = -1;
    int dragTarget = -1;
    int hoveredCell = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPositionViewport)
};
