#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKARPData;

// The arpeggiator's step grid: a note block per step (height = octave and semitones, width =
// gate) over its velocity bar, the playing step highlighted and the pattern's length in the
// corner. Edits go to the editor-side pattern only; the engine takes it over at a block's end
// and the audio-side copy's changed flag tells the grid to draw again.
class ZIRKARPEditor : public juce::Component,
                      public juce::Timer,
                      public juce::FileDragAndDropTarget,
                      public juce::TooltipClient
{
public:
    static constexpr int timerPeriodMs = 50;
    static constexpr int maxSteps = 64;

    ZIRKARPEditor (ZIRKAudioProcessor* processor, ZIRKARPData* data, ZIRKARPData* dataAudio);
    ~ZIRKARPEditor() override;

    void updateContent (bool force);
    void startAutoUpdate() { startTimer (timerPeriodMs); }
    void stopAutoUpdate() { stopTimer(); }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    juce::String getTooltip() override;

    // Reads the note-ons of the file's first track that has any into the pattern, relative to
    // its first note; false (and the pattern unchanged) when the file has none or cannot be read.
    bool importMidiFile (const juce::File& file);

    // The step column under a horizontal position in component units, -1 outside the columns.
    int stepAtX (float x) const;
    // "4000 ms", or "1 beats" while the arpeggiator follows the host.
    juce::String getDurationText() const;

    const juce::Image& getGridImage() const noexcept { return m_gridImage; }
    bool needsRender() const noexcept { return m_bNeedsRender; }
    int getDragIndex() const noexcept { return m_iDragIndex; }
    int getHoverIndex() const noexcept { return m_iHoverIndex; }

private:
    struct Geometry
    {
        int imageW = 1, imageH = 1;
        float sx = 1.0f, sy = 1.0f, mx = 0.0f, my = 0.0f, gw = 0.0f, gh = 0.0f;
        int n = 1;
        float column() const noexcept { return gw / (float) n; }
        float row() const noexcept { return gh / 7.0f; }
    };

    Geometry computeGeometry() const;
    // 0 at the grid's top edge, 1 at its bottom edge, for a vertical position in component units.
    float gridFraction (float y) const;
    void render();
    float parameterValue (const char* id) const;

    ZIRKAudioProcessor* m_processor;
    ZIRKARPData* m_data;
    ZIRKARPData* m_dataAudio;
    float m_fImageScaleW = 1.0f, m_fImageScaleH = 1.0f;
    float m_fMarginLeft = 0.0f, m_fMarginTop = 0.0f, m_fDrawHeight = 0.0f, m_fDrawWidth = 0.0f;
    bool m_bNeedsRender = true;
    int m_iDragIndex = -1;
    int m_iHoverIndex = -1;
    juce::Image m_gridImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKARPEditor)
};
