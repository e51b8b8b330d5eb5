#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// One row of the MATRIX tab, for one of the sixteen modulation-matrix slots. The slot's
// controls and its curve picture come with the modulation editors; until then the row is an
// empty frame whose curve area keeps the refresh timer the tab starts and stops.
class ZIRKDragMatrix : public juce::GroupComponent
{
public:
    static constexpr int locationCode = 13;
    static constexpr int curveTimerPeriodMs = 50;

    ZIRKDragMatrix (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int slot);
    ~ZIRKDragMatrix() override;

    int getSlot() const noexcept { return slot; }

    void startAutoUpdate();
    void stopAutoUpdate();
    bool isAutoUpdating() const noexcept;
    // Draws the curve area again now.
    void updateContent();
    int getNumForcedUpdates() const noexcept;

    void resized() override;

    // The area of the slot's curve picture.
    class CurveArea : public juce::Component,
                      private juce::Timer
    {
    public:
        CurveArea();
        ~CurveArea() override;

        void start (int periodMs) { startTimer (periodMs); }
        void stop() { stopTimer(); }
        bool running() const noexcept { return isTimerRunning(); }
        void renderNow();
        int forcedUpdates = 0;

    private:
        void timerCallback() override {}
    };

private:
    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    const int slot;
    CurveArea curveArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKDragMatrix)
};
