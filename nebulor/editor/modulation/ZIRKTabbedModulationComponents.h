#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDragSource;

// A page of a modulation tab (an MSEG, LFO or step-sequencer editor pane): its graphical
// editor refreshes on a timer that runs only while the pane's tab is selected.
class ZIRKModulationPane : public juce::Component
{
public:
    virtual juce::Timer& getEditorTimer() = 0;
};

// A tab button that carries the drag source of its tab's modulation source after the tab text,
// and selects its tab while something is dragged over it.
class ZIRKDnDTabBarButton : public juce::TabBarButton,
                            public juce::DragAndDropTarget
{
public:
    ZIRKDnDTabBarButton (ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* editor, const juce::String& name,
                         juce::TabbedButtonBar& bar, int tabIndex, juce::TabbedComponent* owner);
    ~ZIRKDnDTabBarButton() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails&) override {}

    // "c_dd_MSEG1Env" .. "c_dd_MSEG5Env", "c_dd_LFO1" .. "c_dd_LFO5", "c_dd_StepSeq1" .. "c_dd_StepSeq3".
    static juce::String dragSourceNameFor (const juce::String& tabName);
    ZIRKDragSource* getDragSource() const noexcept;

private:
    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    int tabIndex;
    juce::TabbedComponent* owner;
};

// The tab components inside the modulation pages; only the selected pane's editor timer runs.
class ZIRKTabbedModulationComponent : public juce::TabbedComponent
{
public:
    static constexpr int paneTimerPeriodMs = 35;

    ZIRKTabbedModulationComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                                   juce::TabbedButtonBar::Orientation orientation);
    ~ZIRKTabbedModulationComponent() override;

    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;
    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

protected:
    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
};

// MSEG1 to MSEG5 on the LFO MSEG ENV page.
class ZIRKTabbedMSEGComponent : public ZIRKTabbedModulationComponent
{
public:
    ZIRKTabbedMSEGComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
        : ZIRKTabbedModulationComponent (e, p, juce::TabbedButtonBar::TabsAtTop) {}
};

// LFO1 to LFO5 on the LFO MSEG ENV page.
class ZIRKTabbedLFOComponent : public ZIRKTabbedModulationComponent
{
public:
    ZIRKTabbedLFOComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
        : ZIRKTabbedModulationComponent (e, p, juce::TabbedButtonBar::TabsAtTop) {}
};

// STEPSEQ1 to STEPSEQ3 on the ARP page.
class ZIRKTabbedSTEPSEQComponent : public ZIRKTabbedModulationComponent
{
public:
    ZIRKTabbedSTEPSEQComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
        : ZIRKTabbedModulationComponent (e, p, juce::TabbedButtonBar::TabsAtTop) {}
};
