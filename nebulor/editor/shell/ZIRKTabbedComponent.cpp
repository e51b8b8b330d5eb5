/*
 * Runs the left-hand tab strip and swaps each placeholder for its real page when its tab is first
 * selected. A click, a dragged item entering a tab button or a call to setCurrentTabIndex ends in
 * currentTabChanged, which builds the page if needed and then stops and restarts the pages'
 * updates. Two flags, constructed and rebuildingTab, keep that callback from acting while tabs are
 * being added, swapped or cleared. The base class owns the pages it is given and deletes them with
 * their tabs.
 */
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/editor/presets/ZIRKPresetEditorComponent.h"

#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/modulation/ZIRKMatrixComponent.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKFXComponent.h"
#include "nebulor/editor/panels/ZIRKFilterComponent.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

namespace
{
// Stand-in of a tab whose page is not built yet.
class PagePlaceholder : public juce::Label
{
};
} // namespace

//==============================================================================
ZIRKTabBarButton::ZIRKTabBarButton (const juce::String& name, juce::TabbedButtonBar& bar, ZIRKTabbedComponent* o, int index)
    : juce::TabBarButton (name, bar), owner (o), tabIndex (index), tabName (name)
{
}

ZIRKTabBarButton::~ZIRKTabBarButton() = default;

void ZIRKTabBarButton::itemDragEnter (const SourceDetails&)
{
    if (tabIndex != getTabbedButtonBar().getCurrentTabIndex())
        getTabbedButtonBar().setCurrentTabIndex (tabIndex);
}

//==============================================================================
juce::String ZIRKTabbedComponent::getPageName (int index)
{
    // The order must follow the Page enum. The strings are the untranslated keys that this class
    // passes through TRANS.
    static const char* const names[] = { "WT EDITOR", "FILTER", "LFO MSEG ENV", "MATRIX", "FX", "ARP", "PRESET" };
    return juce::isPositiveAndBelow (index, (int) numPages) ? juce::String (names[index]) : juce::String();
}

juce::Colour ZIRKTabbedComponent::getInitialTabColour (int index)
{
    // These equal the Classic column of the tab rows in ZIRKThemeColours.cpp. An index out of
    // range gets the first tab's grey.
    static const juce::uint32 colours[] = { 0xff3e3e3e, 0xff334761, 0xff68493e, 0xff2d5f33, 0xff7d7d3b, 0xff73376c, 0xff3d6065 };
    return juce::Colour (juce::isPositiveAndBelow (index, (int) numPages) ? colours[index] : 0xff3e3e3e);
}

ZIRKTabbedComponent::ZIRKTabbedComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtLeft), processor (p), editor (e)
{
    setTabBarDepth (30);

    addTab (TRANS (getPageName (wtEditorPage)), getInitialTabColour (wtEditorPage), createPage (wtEditorPage).release(), true);
    // Placeholders keep the tab indices equal to the Page values from the start, which the lookups
    // by page index rely on.
    for (int i = filterPage; i < numPages; ++i)
        addTab (TRANS (getPageName (i)), getInitialTabColour (i), new PagePlaceholder(), true);

    setCurrentTabIndex (wtEditorPage);

    auto& bar = getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff000000));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffffffff));
    setIndent (0);
    resized();
    repaint();
    setOpaque (false);

    // From here on currentTabChanged acts. It returned early for the selection made above, so the
    // wavetable page's updates are started by hand.
    constructed = true;
    if (auto* wtEditor = dynamic_cast<ZIRKWaveTableEditorComponent*> (getTabContentComponent (wtEditorPage)))
        wtEditor->startAutoUpdate();
}

ZIRKTabbedComponent::~ZIRKTabbedComponent()
{
    // With the flag cleared first, currentTabChanged returns at once if clearTabs reports a
    // selection change while the pages are being deleted.
    constructed = false;
    clearTabs();
}

juce::TabBarButton* ZIRKTabbedComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    return new ZIRKTabBarButton (tabName, getTabbedButtonBar(), this, tabIndex);
}

std::unique_ptr<juce::Component> ZIRKTabbedComponent::createPage (int index)
{
    ++pageBuilds;
    switch (index)
    {
        case fxPage: return std::make_unique<ZIRKFXComponent> (editor, processor);
        case wtEditorPage: return std::make_unique<ZIRKWaveTableEditorComponent> (editor, processor);
        case filterPage: return std::make_unique<ZIRKFilterComponent> (editor, processor);
        case modulationPage: return std::make_unique<ZIRKLFOMsegComponent> (editor, processor);
        case matrixPage: return std::make_unique<ZIRKMatrixComponent> (editor, processor);
        case arpPage: return std::make_unique<ZIRKArpComponent> (editor, processor);
        case presetPage: return std::make_unique<ZIRKPresetEditorComponent> (editor, processor);
        default: return nullptr;
    }
}

// Also null for an index without a tab: its content is null, fails the cast and is returned as it
// is.
juce::Component* ZIRKTabbedComponent::getBuiltPage (int index) const
{
    auto* content = getTabContentComponent (index);
    return dynamic_cast<PagePlaceholder*> (content) == nullptr ? content : nullptr;
}

void ZIRKTabbedComponent::currentTabChanged (int index, const juce::String&)
{
    if (! constructed || rebuildingTab || index < 0 || index >= getNumTabs() || ! isPageBuilt (wtEditorPage))
        return;

    if (index != wtEditorPage && ! isPageBuilt (index))
    {
        // Removing and adding tabs can call this method again; the flag ends those nested calls
        // until the block is left. For index 3, the placeholder is removed and deleted, the matrix
        // page goes in at 3, and 3 is selected again because the removal moved the selection.
        const juce::ScopedValueSetter<bool> building (rebuildingTab, true);
        removeTab (index);
        addTab (TRANS (getPageName (index)), getInitialTabColour (index), createPage (index).release(), true, index);
        getTabbedButtonBar().setCurrentTabIndex (index);
        // The new tab button carries its initial colour again, so the main component is told to
        // reapply its look.
        if (editor != nullptr)
            if (auto* main = editor->getMainComponent())
                main->lookAndFeelChanged();
    }

    // Pages run their display timers only while they are showing.
    if (auto* wtEditor = dynamic_cast<ZIRKWaveTableEditorComponent*> (getTabContentComponent (wtEditorPage)))
    {
        wtEditor->stopAutoUpdate();
        if (index == wtEditorPage)
            wtEditor->startAutoUpdate();
    }
    auto* page = getBuiltPage (index);
    if (page != nullptr && index != wtEditorPage && page->isShowing())
        page->grabKeyboardFocus();

    // Looked up after the swap, so a page built in this call is included, while placeholders come
    // back null and are skipped. Built pages are stopped before one is started: going from matrix
    // to ARP stops both and starts only ARP.
    auto* modulation = dynamic_cast<ZIRKLFOMsegComponent*> (getBuiltPage (modulationPage));
    auto* matrix = dynamic_cast<ZIRKMatrixComponent*> (getBuiltPage (matrixPage));
    auto* arp = dynamic_cast<ZIRKArpComponent*> (getBuiltPage (arpPage));
    for (auto* built : { (ZIRKModulationTabPage*) modulation, (ZIRKModulationTabPage*) arp })
        if (built != nullptr)
            built->stopAutoUpdate();
    if (matrix != nullptr)
        matrix->stopAutoUpdate();
    if (index == modulationPage && modulation != nullptr)
        modulation->startAutoUpdate();
    else if (index == matrixPage && matrix != nullptr)
        matrix->startAutoUpdate();
    else if (index == arpPage && arp != nullptr)
        arp->startAutoUpdate();
}
