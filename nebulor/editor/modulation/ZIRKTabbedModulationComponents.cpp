/*
 * Gives each modulation tab a button that doubles as drag source and drag target, and keeps the
 * refresh timers of hidden panes stopped. The tab component creates the buttons through JUCE's
 * factory hook, and each button selects its own tab when a drag enters it. That selection ends in
 * currentTabChanged, which moves the timer to the newly shown pane.
 */
#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

#include "nebulor/editor/modulation/ZIRKDragSource.h"

ZIRKDnDTabBarButton::ZIRKDnDTabBarButton (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e, const juce::String& name,
                                          juce::TabbedButtonBar& bar, int index, juce::TabbedComponent* o)
    : juce::TabBarButton (name, bar), processor (p), editor (e), tabIndex (index), owner (o)
{
    // Source id 0 with "n/a" texts: the box shows its drag icon without a label.
    auto* source = new ZIRKDragSource (0, dragSourceNameFor (name), "n/a", "n/a");
    source->setAudioProcessor (processor, editor);
    source->setSize (50, 50);
    // The button takes ownership of the source here, which is why no member keeps or deletes it.
    setExtraComponent (source, juce::TabBarButton::afterText);
    source->setVisible (true);
    resized();
}

ZIRKDnDTabBarButton::~ZIRKDnDTabBarButton() = default;

// Prefixes are case-sensitive, and a missing number reads as 0. "STEPSEQ2" gives "c_dd_StepSeq2",
// while "STEPSEQ4" and "LFO" fall through to an empty name.
juce::String ZIRKDnDTabBarButton::dragSourceNameFor (const juce::String& tabName)
{
    const auto number = tabName.getTrailingIntValue();
    if (tabName.startsWith ("MSEG") && number >= 1 && number <= 5)
        return "c_dd_MSEG" + juce::String (number) + "Env";
    if (tabName.startsWith ("LFO") && number >= 1 && number <= 5)
        return "c_dd_LFO" + juce::String (number);
    if (tabName.startsWith ("STEPSEQ") && number >= 1 && number <= 3)
        return "c_dd_StepSeq" + juce::String (number);
    return {};
}

ZIRKDragSource* ZIRKDnDTabBarButton::getDragSource() const noexcept
{
    return dynamic_cast<ZIRKDragSource*> (getExtraComponent());
}

// Opens the tab in mid-drag so that its pane can be reached; a drop on the button itself does
// nothing. The index is fixed at construction, so reordering tabs would make it stale.
void ZIRKDnDTabBarButton::itemDragEnter (const SourceDetails&)
{
    if (tabIndex != getTabbedButtonBar().getCurrentTabIndex())
        getTabbedButtonBar().setCurrentTabIndex (tabIndex);
}

//==============================================================================
ZIRKTabbedModulationComponent::ZIRKTabbedModulationComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p,
                                                              juce::TabbedButtonBar::Orientation orientation)
    : juce::TabbedComponent (orientation), processor (p), editor (e)
{
}

ZIRKTabbedModulationComponent::~ZIRKTabbedModulationComponent()
{
    // Removes the tabs while virtual calls still reach this class; in the base destructor they no
    // longer would.
    clearTabs();
}

juce::TabBarButton* ZIRKTabbedModulationComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    return new ZIRKDnDTabBarButton (processor, editor, tabName, getTabbedButtonBar(), tabIndex, this);
}

void ZIRKTabbedModulationComponent::currentTabChanged (int index, const juce::String&)
{
    // All timers stop before one starts, so the previous tab needn't be known. Contents that
    // aren't modulation panes are skipped, as is an index without content.
    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* pane = dynamic_cast<ZIRKModulationPane*> (getTabContentComponent (i)))
            pane->getEditorTimer().stopTimer();
    if (auto* pane = dynamic_cast<ZIRKModulationPane*> (getTabContentComponent (index)))
        pane->getEditorTimer().startTimer (paneTimerPeriodMs);
}
