#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/modulation/ZIRKModDisplayMetrics.h"
#include "nebulor/engine/ZIRKMSEGControlPoint.h"

class ZIRKAudioProcessor;
class ZIRKMSEGData;

// The editor of one step sequence: the envelope its bar heights make, filled over a time grid,
// with the point flags, the sequence's length and the first voice's playback position. The
// mouse draws the bar heights; a right click offers to type one in. Edits go only into the
// editor-side data (under its own lock), which the engine takes over at a block end; the
// picture is rendered anew once the audio-side copy reports the take-over.
class ZIRKStepSeqEditor : public ZIRKModDisplayComponent,
                          public juce::TooltipClient
{
public:
    static constexpr int timerPeriodMs = 35;

    ZIRKStepSeqEditor (ZIRKAudioProcessor* processor, ZIRKMSEGData* data, ZIRKMSEGData* dataAudio);
    ~ZIRKStepSeqEditor() override;

    void startAutoUpdate() { startTimer (timerPeriodMs); }
    void stopAutoUpdate() { stopTimer(); }
    void updateContent (bool force) override;
    void drawVoicePositions();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    juce::String getTooltip() override;

    // The step under a position in component pixels (-1 on a column border or outside the columns),
    // and the bar height that position stands for.
    int stepAt (juce::Point<int> position) const;
    float heightAt (juce::Point<int> position) const;
    // The right-click menu over a step (-1: no step, no entry).
    juce::PopupMenu buildContextMenu (int step) const;
    // The menu's "Type in y value": the position editor's box for the bar, at a point of this editor.
    void openValueEditor (int step, juce::Point<int> at);

    // What the last render showed.
    const juce::String& getLengthText() const noexcept { return m_lengthText; }
    const juce::Image& getPicture() const noexcept { return m_overlayImage; }
    // Grid lines of the last render: image x and alpha.
    const std::vector<std::pair<float, int>>& getGridLines() const noexcept { return m_gridLines; }
    // Image x of the playback line, or a negative value when none was drawn.
    float getPlaybackX() const noexcept { return m_playbackX; }
    int getRenderCount() const noexcept { return m_renderCount; }
    ZIRKMSEGData* getData() const noexcept { return m_data; }

private:
    void setBar (int step, float height);
    void showContextMenu (int step, juce::Point<int> at);
    int stepCount() const;
    int stepSeqNumber() const;

    ZIRKMSEGData* m_data;
    ZIRKMSEGData* m_dataAudio;
    juce::Image m_envelopeImage, m_overlayImage;
    juce::Path m_curvePath;
    bool m_bNeedsRender = true;
    bool m_bNeedsRescale = true;
    bool m_bVoiceDisplayChanged = false;
    int m_iDragIndex = -1;

    std::vector<ZIRKMSEGControlPoint> m_points; // the editor-side points of the last render
    std::vector<std::pair<float, int>> m_gridLines;
    juce::String m_lengthText;
    float m_playbackX = -1.0f;
    int m_renderCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKStepSeqEditor)
};
