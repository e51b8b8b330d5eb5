#pragma once

#include "platform/ViewRest.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/shell/ZIRKViewport.h"
#include "nebulor/engine/ZIRKSamplerSound.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKWaveTableEditorComponent;

// The sampler's sample in the sample editor: channel 0 as a filled waveform with optional
// zero-crossing markers, the sounding voices' play heads, the selection and its analysis. The
// selection is the pending sampler sound's loop, so the sampler plays what is selected. The view
// is zoom x the viewport's width wide and renders only what the viewport shows, into images on
// its 40 ms timer; paint draws the finished image.
class ZIRKSamplerViewport : public juce::Component,
                            public ZIRKViewportContent,
                            public juce::FileDragAndDropTarget,
                            public juce::Timer,
                            public juce::TooltipClient
{
public:
    static constexpr int intervalMs = 40;

    ZIRKSamplerViewport();
    ~ZIRKSamplerViewport() override;

    void setEditorComponent (ZIRKWaveTableEditorComponent* c) noexcept { editorComponent = c; }
    void setProcessor (ZIRKAudioProcessor* p);
    void setEditor (ZIRKAudioProcessorEditor* e) noexcept { editor = e; }
    void setReferences (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e, ZIRKWaveTableEditorComponent* c)
    {
        setProcessor (p);
        editor = e;
        editorComponent = c;
    }

    void setZoomFactor (int n);
    int getZoomFactor() const noexcept { return zoomFactor; }
    void selectAll();
    void clearSelection();
    void setSelection (int start, int end);
    void updateSelectionInfo();
    void updateContent();
    void updateOverlay();
    void handleMenuResult (int itemId);
    juce::PopupMenu createMenu();
    void requestRender() noexcept { renderRequest = true; }
    void requestViewportRedraw() override { renderRequest = true; }
    bool isRenderRequested() const noexcept { return renderRequest; }

    int getSelectionStart() const noexcept { return selectionStart; }
    int getSelectionEnd() const noexcept { return selectionEnd; }
    int getZeroCrossingCount() const noexcept { return zeroCrossings; }
    double getEstimatedFrequency() const noexcept { return estimatedFrequency; }
    int getCrossingsPerCycle() const noexcept { return crossingsPerCycle; }
    // The three texts under the waveform, as the last overlay drew them.
    juce::StringArray getInfoTexts() const { return infoTexts; }
    // Image columns that the last render marked as zero crossings.
    int getMarkerCount() const noexcept { return markerCount; }
    const juce::Image& getWaveformImage() const noexcept { return waveformImage; }
    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    // Whether any of the paths ends, in any case, in an extension the audio readers take.
    static bool namesAudioFile (const juce::StringArray& files);
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void timerCallback() override;
    juce::String getTooltip() override;

private:
    ZIRKSamplerSound::Ptr getSound() const;
    juce::Viewport* getViewport() const;
    juce::Colour colour (int id) const;
    bool isSnapOn() const;
    juce::Slider* headerSlider (bool scale) const;
    void writeSelection (ZIRKSamplerSound& sound);
    double nearestCrossing (const ZIRKSamplerSound& sound, double p) const;
    void refresh();
    void editSample (int itemId);
    void resampleIntoEditedBank (bool replaceTable);
    void openScaleEditor();
    void createBackground();

    bool renderRequest = true;
    bool overlayRequest = false;
    bool sizeChanged = true;
    juce::Image waveformImage, backgroundImage, overlayImage;
    ZIRKAudioProcessorEditor* editor = nullptr;
    ZIRKAudioProcessor* processor = nullptr;
    platform::ViewRest::LateRegistration rest;
    ZIRKWaveTableEditorComponent* editorComponent = nullptr;
    int selectionStart = 0, selectionEnd = 0;
    int zeroCrossings = 0;
    double estimatedFrequency = 0.0;
    int crossingsPerCycle = 0;
    int zoomFactor = 1;
    float pixelScaleX = 1.0f, pixelScaleY = 1.0f;
    bool hover = false;

    // Where the last render sat in the view, in image pixels.
    int renderedX0 = 0, renderedWidth = 1, renderedHeight = 1, renderedFullWidth = 1;
    int markerCount = 0;
    juce::StringArray infoTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSamplerViewport)
};
