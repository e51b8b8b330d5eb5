#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDrawableButton;

// The place of a modulation editor pane (MSEG, LFO, step sequencer, arpeggiator) until its
// editor is built: an empty area with the pane's name whose refresh timer is started and
// stopped as the editor's will be.
class ZIRKEmptyModulationPane : public ZIRKModulationPane,
                                private juce::Timer
{
public:
    explicit ZIRKEmptyModulationPane (const juce::String& name) { setName (name); }
    ~ZIRKEmptyModulationPane() override { stopTimer(); }

    juce::Timer& getEditorTimer() override { return *this; }

private:
    void timerCallback() override {}
};

// A tab page of two stacked tab areas of modulation editors (LFO MSEG ENV and ARP): themed tab
// colours, tab switching by wheel over a tab bar, refresh timers only for the visible panes, and
// the button that gives the tab area the whole editor.
class ZIRKModulationTabPage : public juce::Component,
                              public juce::Button::Listener
{
public:
    ~ZIRKModulationTabPage() override;

    virtual void startAutoUpdate() = 0;
    void stopAutoUpdate();

    void buttonClicked (juce::Button* button) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::TabbedComponent& getUpperTabs() noexcept { return *upper; }
    juce::TabbedComponent& getLowerTabs() noexcept { return *lower; }
    juce::Button& getMaximizeButton() noexcept;
    // The pane of a tab of the upper (0) or lower (1) area, or null.
    ZIRKModulationPane* getPane (int area, int tab) const;

protected:
    struct Look
    {
        // Theme colour ids: first tab background of each area, and the page gradient.
        int upperFirstColourId, lowerFirstColourId, gradientFromId, gradientToId;
        float gradientToX, gradientToY;
        // The upper bar always steps by wheel; the lower one only when set.
        bool wheelsLowerBar;
    };

    ZIRKModulationTabPage (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, Look look);
    // Installs the two areas and the button; the subclass fills the areas first.
    void finishConstruction (std::unique_ptr<juce::TabbedComponent> upperArea,
                             std::unique_ptr<juce::TabbedComponent> lowerArea, int panelCode);
    void addPanes (juce::TabbedComponent& area, const juce::String& prefix, int count,
                   const juce::uint32* colours);
    // The current tab of each modulation area runs its pane's timer.
    void restartVisiblePanes();

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    juce::int64 lastWheelTime;

private:
    std::unique_ptr<juce::TabbedComponent> upper, lower;
    std::unique_ptr<ZIRKDrawableButton> maximizeButton;
    Look look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKModulationTabPage)
};
