#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/engine/ZIRKMSEGControlPoint.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKMSEGData;

// The drawn envelope of one MSEG: points, curved segments, the decay / sustain / loop / MPE flags,
// a beat grid while synced, the section times and the position of every voice that plays it.
// Edits go to the editor-side data only, under its lock; the engine takes a changed copy over at
// the end of a block with a try-lock and never waits for the editor.
class ZIRKMSEGEditor : public juce::Component,
                       public juce::Timer,
                       public juce::TooltipClient
{
public:
    static constexpr int timerPeriodMs = 35;

    enum MenuItem
    {
        addPoint = 1,
        deletePoint = 2,
        typeInX = 12,
        typeInY = 13,
        toggleDecay = 20,
        toggleLoopStart = 21,
        toggleSustain = 22,
        toggleMPELift = 23,
        clearLoopPoints = 24,
        copyMSEG = 30,
        pasteMSEG = 31
    };

    // What lies under a position: a point, the segment that ends at a point, or nothing.
    struct Hit
    {
        int index = -1;
        bool isSegment = false;
        bool isPoint() const noexcept { return index >= 0 && ! isSegment; }
    };

    ZIRKMSEGEditor (ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* editor, ZIRKMSEGData* data,
                    ZIRKMSEGData* dataAudio, int msegNo);
    ~ZIRKMSEGEditor() override;

    void startAutoUpdate() { startTimer (timerPeriodMs); }
    void stopAutoUpdate() { stopTimer(); }
    void updateContent (bool force);

    ZIRKMSEGData* getEditorData() const noexcept { return m_data; }
    int getMSEGNumber() const noexcept { return m_iMSEGNo; }

    // Hit test at a component position; pressed uses the pick radius of a pressed button.
    Hit hitTest (juce::Point<int> position, bool pressed) const;
    // Component position of a point's coordinates, and back (clamped to 0..1).
    juce::Point<float> toComponent (double xVal, double yVal) const;
    juce::Point<double> toValues (juce::Point<int> position) const;

    // The context menu for a press there, and what choosing one of its items does.
    juce::PopupMenu createContextMenu (const Hit& hit) const;
    void performMenuItem (int itemId, const Hit& hit, int pointsAtPress, juce::Point<int> pressPosition);

    // The drawn pictures: the envelope, and the envelope with the voices (what paint shows).
    const juce::Image& getEnvelopeImage() const noexcept { return m_envelopeImage; }
    const juce::Image& getOverlayImage() const noexcept { return m_overlayImage; }
    int getHoverIndex() const noexcept { return m_iHoverIndex; }
    int getRenderCount() const noexcept { return renderCount; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    juce::String getTooltip() override;

private:
    void updateMetrics();
    void render();
    void drawVoicePositions();
    void drawTimes (juce::Graphics& g, const juce::Font& font);
    void showPositionEditor (int pointIndex, bool isX);
    void showSlidersForTimes();
    // The points as they are now, read under the data's lock.
    void snapshotPoints();

    ZIRKAudioProcessor* m_processor;
    ZIRKAudioProcessorEditor* m_editor;
    ZIRKMSEGData* m_data;
    ZIRKMSEGData* m_dataAudio;
    int m_iMSEGNo;

    float m_fHitRadius = 8.0f;
    float m_fMarginLeft = 0.0f, m_fMarginTop = 0.0f;
    float m_fDrawHeight = 0.0f, m_fDrawWidth = 0.0f;
    float m_fImageScaleW = 1.0f, m_fImageScaleH = 1.0f;
    bool m_bNeedsRender = true;
    bool m_bVoiceDisplayChanged = false;
    bool m_bNeedsRescale = true;
    juce::Image m_envelopeImage, m_overlayImage;
    juce::Path m_curvePath;
    int m_iHoverIndex = -1;
    int m_iDragIndex = -1;
    bool m_bCurvinessDrag = false;
    float m_fCurvinessAtPress = 0.5f;
    // The press position and the point count of the drag under way.
    juce::Point<int> m_pressPosition;
    int m_iPointsAtPress = 0;

    std::vector<ZIRKMSEGControlPoint> points;
    int renderCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKMSEGEditor)
};
