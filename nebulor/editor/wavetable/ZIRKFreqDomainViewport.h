#pragma once

#include "platform/ViewRest.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <complex>

#include "nebulor/editor/shell/ZIRKViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKLookAndFeel;

// The harmonics of the edited bank's current position: one column per bin 1..1023, magnitude
// bars above, phase bars below. Mouse edits build new spectra for every selected position and
// hand them to a worker job; the view itself never writes a table.
class ZIRKFreqDomainViewport : public juce::Component,
                               public juce::Timer,
                               public ZIRKViewportContent
{
public:
    ZIRKFreqDomainViewport();
    ~ZIRKFreqDomainViewport() override;

    void setReferences (ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* pluginEditor,
                        ZIRKWaveTableEditorComponent* editorComponent);
    void setZoom (int zoom);
    int getZoom() const noexcept { return zoom; }
    void updateContent (bool force);
    int getBinAtX (int x) const;
    void startAutoUpdate() { startTimer (50); }
    void stopAutoUpdate() { stopTimer(); }
    // The host viewport scrolled or the editor refreshed: render again on the next tick.
    void requestViewportRedraw() noexcept override { refresh = true; }
    bool isRefreshPending() const noexcept { return refresh.load(); }

    void setMagnitude (int bin, float value);
    void setPhase (int bin, float value);
    // The value of a press at y in component coordinates, 0..1 (0 on the other area's side).
    float magnitudeValueAt (float y) const;
    float phaseValueAt (float y) const;
    float getAreaBorder() const;
    float getPitch() const noexcept { return pitch; }
    int getHoveredBin() const noexcept { return hoveredBin; }
    const juce::Image& getImage() const noexcept { return image; }

    // The display mapping of a bin: level 0..1 from 20 ln|z| between -192 and -16, cubed;
    // phase 0..1 from the angle (-pi..pi).
    static float binLevel (std::complex<float> z);
    static std::complex<float> setBinLevel (float level, std::complex<float> z);
    static std::complex<float> setBinPhase (float phase, std::complex<float> z);
    static float binPhase (std::complex<float> z);

    // The right-click menu for bin b, showing its level and phase.
    juce::PopupMenu buildMenu (int bin, float level, float phase) const;
    // The popup menu's actions (ids as the menu gives them); level and phase as the menu showed them.
    void handleMenuResult (int result, int bin, float level, float phase, float pressY);
    void showValueEditor (int bin, float level, float phase);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

private:
    juce::Viewport* getHostViewport() const;
    bool hasReferences() const;
    void computeScale();
    juce::Colour colour (int id) const;
    ZIRKLookAndFeel* getTheme() const;
    // The selected positions of the edited bank's current table, ascending.
    std::vector<int> selectedPositions (CZIRKWaveTable& table) const;
    std::shared_ptr<CZIRKWaveTable> currentTable() const;
    void editBins (int bin, float value, bool magnitude);
    bool clipMode() const;

    std::atomic<bool> refresh { true };
    juce::Image image;
    ZIRKAudioProcessorEditor* pluginEditor = nullptr;
    ZIRKAudioProcessor* processor = nullptr;
    platform::ViewRest::LateRegistration rest;
    ZIRKWaveTableEditorComponent* editorComponent = nullptr;
    int zoom = 8;
    float sx = 1.0f, sy = 1.0f;
    bool layoutPending = true;
    float barWidth = 3.0f;
    float pitch = 5.0f;
    float magnitudeTop = 0.0f, magnitudeBottom = 64.0f;
    float phaseTop = 64.0f, phaseBottom = 100.0f;
    float spacing = 1.0f;
    int lastBin = 1023;
    int pressBin = 1;
    float pressY = 0.0f;
    ZIRKWaveTableEditorComponent::FreqDomainBinList binList;
    int hoveredBin = -1;
    float imageHeight = 100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFreqDomainViewport)
};
