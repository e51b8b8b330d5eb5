#pragma once

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// The picture in a matrix row of how its slot maps the source onto the destination: a line from
// the source's minimum to its maximum, rising by the amount and bent as the engine's bias curve
// bends it, with a dot per playing voice where that voice's source value lies. A slot without
// source or destination shows a darker empty picture. It reads the processor and writes nothing.
class ZIRKModMatCurveDisplay : public juce::Component,
                               public juce::Timer
{
public:
    static constexpr int timerPeriodMs = 50;

    ZIRKModMatCurveDisplay (int slot, ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKModMatCurveDisplay() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void updateContent (bool force);
    void startAutoUpdate() { startTimer (timerPeriodMs); }
    void stopAutoUpdate() { stopTimer(); }

    const juce::Image& getDisplayImage() const noexcept { return m_displayImage; }
    bool showsInactive() const noexcept { return m_bShowsInactive; }
    // Renderings of the active picture so far, and forced update requests.
    int getNumRenders() const noexcept { return renders; }
    int getNumForcedUpdates() const noexcept { return forcedUpdates; }
    // The main path of the last rendering, in component units.
    const juce::Path& getCurvePath() const noexcept { return lastCurve; }

private:
    juce::Colour colour (int id) const;
    juce::Rectangle<int> screenSize() const;

    juce::Image m_displayImage, m_backgroundImage, m_inactiveImage;
    ZIRKAudioProcessor* m_processor;
    ZIRKAudioProcessorEditor* m_editor;
    double m_dLastBias = -999.0;
    float m_fLastValue = -999.0f;
    std::array<float, 32> m_fVoiceValues {};
    int m_iSlot;
    bool m_bShowsInactive = false;
    float m_fImageScaleW = 1.0f, m_fImageScaleH = 1.0f;
    int renders = 0, forcedUpdates = 0;
    juce::Path lastCurve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKModMatCurveDisplay)
};
