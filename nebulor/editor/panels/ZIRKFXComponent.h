#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKTabbedFXComponent;
class ZIRKDrawableButton;

// A bus tab that selects its bus while anything (an effect handle, a modulation source) is
// dragged over it.
class ZIRKFXTabBarButton : public juce::TabBarButton,
                           public juce::DragAndDropTarget
{
public:
    ZIRKFXTabBarButton (const juce::String& name, juce::TabbedButtonBar& bar, ZIRKTabbedFXComponent* owner, int tabIndex);

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }

    ZIRKTabbedFXComponent* owner;
    int tabIndex;
};

class ZIRKTabbedFXComponent : public juce::TabbedComponent
{
public:
    ZIRKTabbedFXComponent();
    juce::TabBarButton* createTabButton (const juce::String& tabName, int tabIndex) override;
};

// The FX tab: the three effect busses as tabs, with a button that maximises the tab area.
class ZIRKFXComponent : public juce::Component,
                        public juce::Button::Listener
{
public:
    ZIRKFXComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKFXComponent() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    void updateAll();
    ZIRKTabbedFXComponent& getTabs() noexcept { return *tabbedFX; }
    juce::Button& getMaximizeButton() noexcept;

    // The white "Maximize area" icon shared by the tab pages, as SVG text.
    static const char* getMaximizeIconSvg() noexcept;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    juce::int64 lastWheelTime;
    std::unique_ptr<ZIRKTabbedFXComponent> tabbedFX;
    std::unique_ptr<ZIRKDrawableButton> maximizeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFXComponent)
};
