#pragma once

#include "platform/ViewRest.h"
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

class CZIRKWaveTable;
class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKLookAndFeel;
class ZIRKWaveTableEditorComponent;

// Draws one oscillator bank's wavetable: one cycle, or the table's positions stacked at an
// angle. Under an oscillator panel it shows what the bank plays (the position parameter, or
// the newest playing voice, through the bank's wavetable effect); with a wavetable editor
// attached it shows the edited position plainly, with the grid and the sample selection.
// The bank follows the parent's component ID ("OscA".."OscD", "WTEditorView").
// Renders into cached images on the message thread only when one of its inputs changed;
// paint only scales the finished image.
class ZIRKOscilloscope : public juce::Component,
                         public juce::Timer,
                         public juce::FileDragAndDropTarget,
                         public juce::TooltipClient
{
public:
    static constexpr int cycleLength = 2048;
    static constexpr int panelIntervalMs = 80;
    static constexpr int editorIntervalMs = 120;

    ZIRKOscilloscope();
    ~ZIRKOscilloscope() override;

    void setProcessor (ZIRKAudioProcessor* p);
    void setEditor (ZIRKAudioProcessorEditor* e) noexcept { editor = e; }
    // Any non-null component puts the oscilloscope in editor mode.
    void setWaveTableEditor (juce::Component* editorComponent) noexcept { waveTableEditor = editorComponent; }
    bool isEditorMode() const noexcept { return waveTableEditor != nullptr; }

    void startAutoUpdate (bool isEditor);
    void stopAutoUpdate() { stopTimer(); }
    void timerCallback() override;

    void updateContent (bool force);
    void setChanged() noexcept { changed.store (true); }
    bool isChanged() const noexcept { return changed.load(); }
    void selectWholeCycle (bool noUpdate);
    void setSampleSelection (int start, int end);
    void renderOverlay();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    // Editing in the wavetable editor: selecting, drawing lines, arcs and freehand strokes into
    // the edited position, the wheel's selection moves and the context menu.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    juce::String getTooltip() override;

    // The context menu as it opens now, and what its items do with the table captured when it
    // opened (the edited bank's current wavetable).
    juce::PopupMenu createEditMenu();
    void handleMenuResult (int itemId, std::shared_ptr<CZIRKWaveTable> captured);

    int getSampleSelectionStart() const noexcept { return selectionStart; }
    int getSampleSelectionEnd() const noexcept { return selectionEnd; }
    juce::Range<int> getPixelSelection() const noexcept { return { pixelSelectionStart, pixelSelectionEnd }; }
    // What the last line / arc drag computes for its job.
    struct LineStroke
    {
        int leftIndex = 0, rightIndex = 0;
        float leftLevel = 0.0f, rightLevel = 0.0f, curvature = 0.0f;
    };
    LineStroke getLineStroke() const noexcept { return line; }
    const std::vector<juce::Point<float>>& getFreehandPoints() const noexcept { return freehandPoints; }
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The bank the parent's component ID names; -1 under any other parent.
    int getBankIndex() const;

    // What the last render drew from.
    float getDisplayedPosition() const noexcept { return displayedPosition.load(); }
    float getPhaseOffset() const noexcept { return phaseOffset.load(); }
    bool isFollowingVoice() const noexcept { return followingVoice; }
    bool isPerspectiveCacheValid() const noexcept { return perspectiveCacheValid; }
    // Positions the last perspective stack drew (back to front).
    const std::vector<int>& getDrawnStackPositions() const noexcept { return drawnStack; }
    const juce::Image& getBaseImage() const noexcept { return baseImage; }
    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }
    juce::String getCounterText() const { return counterText; }
    // The frame colour the overlay uses now.
    juce::Colour getFrameColour() const;

private:
    struct ParameterValues
    {
        float position = 0.0f, phase = 0.0f, wtfxAmount = 0.0f;
        int wtfxType = 0;
        bool silent = false;
    };

    ZIRKLookAndFeel* getTheme() const;
    juce::Colour colour (int id) const;
    bool canRender() const;
    ParameterValues readParameters (int bank);
    void ensureBackground();
    void renderBlank();
    void beginRender();
    void finishRender();
    bool drawSingleCycle (const std::vector<float>& cycle, const std::vector<float>* next, float weight, bool solo);
    void drawPerspective (int bank, bool solo);
    void drawGrid();
    void drawCounter (int numPositions);
    // A position's cycle, through the wavetable effect when one is chosen (computed here, so the
    // table the audio thread plays is never written).
    bool fetchCycle (class CZIRKWaveTable& table, int position, int type, float amount, std::vector<float>& out);
    float pixelScale() const;

    ZIRKWaveTableEditorComponent* getEditorComponent() const;
    int gridCells() const;
    float levelAt (float y) const;
    void dragSelection (const juce::MouseEvent&);
    void dragLine (const juce::MouseEvent&);
    void dragFreehand (const juce::MouseEvent&);
    void showEditMenu();
    void copyWavetableTo (int bank, const std::shared_ptr<CZIRKWaveTable>& captured);
    void copyOscillatorSettingsTo (int bank, const std::shared_ptr<CZIRKWaveTable>& captured);
    void appendPositionTo (int bank, const std::shared_ptr<CZIRKWaveTable>& captured);
    void cutOrTrimSelection (bool trim);
    void useMSEGAsCycle (int mseg);

    ZIRKAudioProcessor* processor = nullptr;
    platform::ViewRest::LateRegistration rest;
    ZIRKAudioProcessorEditor* editor = nullptr;
    juce::Component* waveTableEditor = nullptr;

    juce::Image baseImage, overlayImage, snapshotImage, backgroundImage, perspectiveCache;

    std::atomic<bool> changed { true };
    bool perspectiveCacheValid = false;
    bool lastSolo = false;
    bool hover = false;
    bool followingVoice = false;

    std::atomic<float> displayedPosition { 0.0f };
    std::atomic<float> phaseOffset { 0.0f };
    int lastWtfxType = 0;
    float lastWtfxAmount = 0.0f;
    std::atomic<float> horizontalScale { 1.0f }, verticalScale { 1.0f };

    int selectionStart = 0, selectionEnd = cycleLength - 1;
    int pixelSelectionStart = 0, pixelSelectionEnd = 0;
    LineStroke line;
    int arcAnchor = -1;
    std::vector<juce::Point<float>> freehandPoints;

    // Raw parameter values of the bank last looked up.
    int parameterBank = -1;
    std::array<std::atomic<float>*, 6> parameters {};

    std::vector<float> cycleBuffer, nextBuffer;
    std::vector<std::vector<float>> stackCycles;
    std::vector<int> drawnStack;
    juce::String counterText;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ZIRKOscilloscope)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKOscilloscope)
};
