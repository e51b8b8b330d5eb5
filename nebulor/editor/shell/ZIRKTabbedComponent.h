#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKTabbedComponent;

// A main tab that switches to its page while something is dragged over it, so a modulation
// drag can go on to a control of another page.
class ZIRKTabBarButton : public juce::TabBarButton,
                         public juce::DragAndDropTarget
{
public:
    ZIRKTabBarButton (const juce::String& name, juce::TabbedButtonBar& bar, ZIRKTabbedComponent* owner, int tabIndex);
    ~ZIRKTabBarButton() override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }

    ZIRKTabbedComponent* owner;
    int tabIndex = -1;
    juce::String tabName;
};

// The editor's work area: seven pages, the first built at once and the others on first use;
// only the selected page's refresh timers run.
class ZIRKTabbedComponent : public juce::TabbedComponent
{
public:
    enum Page
    {
        wtEditorPage = 0,
        filterPage,
        modulationPage,
        matrixPage,
        fxPage,
        arpPage,
        presetPage,
        numPages
    };

    ZIRKTabbedComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKTabbedComponent() override;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;

    static juce::String getPageName (int index);
    static juce::Colour getInitialTabColour (int index);
    // The page of a tab once it is built (null while its placeholder stands in).
    juce::Component* getBuiltPage (int index) const;
    bool isPageBuilt (int index) const { return getBuiltPage (index) != nullptr; }
    int getNumPageBuilds() const noexcept { return pageBuilds; }

private:
    std::unique_ptr<juce::Component> createPage (int index);

    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    bool constructed = false;
    bool rebuildingTab = false;
    int pageBuilds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKTabbedComponent)
};
