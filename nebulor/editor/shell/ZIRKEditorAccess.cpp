/*
 * Gives code that holds just a processor or editor pointer access to the open editor's parts, the
 * current theme and the tab colours. The getters pass null along, so calls can be chained while no
 * editor is open, and the colour and font functions fall back to plain values without a theme.
 * colourTabsForPanel maps a panel code to a main tab and perhaps an inner tab and colours them;
 * restoreTabColours puts the theme's colours back.
 */
#include "nebulor/editor/shell/ZIRKEditorAccess.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace ZIRKEditorAccess
{
ZIRKAudioProcessorEditor* getEditor (ZIRKAudioProcessor* processor)
{
    // The cast also yields null when no editor is open or the active one is of another type.
    return processor != nullptr ? dynamic_cast<ZIRKAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
}

juce::Component* getMainComponent (ZIRKAudioProcessorEditor* editor)
{
    return editor != nullptr ? editor->getMainComponent() : nullptr;
}

juce::DragAndDropContainer* getDragContainer (ZIRKAudioProcessorEditor* editor)
{
    // A run-time cross-cast, since getMainComponent returns a plain juce::Component. A null editor
    // gives null here too.
    return dynamic_cast<juce::DragAndDropContainer*> (getMainComponent (editor));
}

ParameterControlRegistry* getRegistry (ZIRKAudioProcessorEditor* editor)
{
    return editor != nullptr ? &editor->getParameterControlRegistry() : nullptr;
}

juce::LookAndFeel* getTheme (ZIRKAudioProcessor* processor)
{
    return processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
}

juce::Colour getThemeColour (ZIRKAudioProcessor* processor, int colourId, juce::Colour fallback)
{
    if (auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr)
        return theme->findZIRKColour (colourId);
    return fallback;
}

juce::Font getTextEditorFont (juce::LookAndFeel* theme, juce::TextEditor& editor)
{
    if (auto* zirk = dynamic_cast<ZIRKLookAndFeel*> (theme))
        return zirk->getTextEditorFont (editor);
    // Without the theme class, the font takes 60% of the editor's height but at least 10: a height
    // of 30 gives 18, a height of 12 gives 10 instead of 7.2.
    return juce::Font (juce::jmax (10.0f, (float) editor.getHeight() * 0.6f));
}

juce::Font getBubbleFont (juce::LookAndFeel* theme)
{
    if (auto* zirk = dynamic_cast<ZIRKLookAndFeel*> (theme))
        return zirk->getRegularFont().withHeight (0.75f * zirk->getTextEditorFontHeight());
    // The same 0.75 factor as above on a fixed height of 15, which gives 11.25.
    return juce::Font (15.0f * 0.75f);
}

bool isSidePanelVisible (ZIRKAudioProcessorEditor* editor)
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    return main != nullptr && main->isSidePanelVisible();
}

namespace
{
struct TabRoute
{
    int mainTab;  // -1: none
    int innerBar; // -1: none; 0/1 the LFO MSEG ENV bars, 2 FX, 3 ARP
};

// Code 8 gives main tab 2 and inner bar 1, while code 19 gives main tab 4 with no inner bar. An
// unlisted code has no main tab, and the caller then colours nothing.
TabRoute routeFor (int panelCode)
{
    switch (panelCode)
    {
        case 5: return { 1, -1 };
        case 7: return { 2, 0 };
        case 8: return { 2, 1 };
        case 9: return { 5, 3 };
        case 10: case 11: return { 5, -1 };
        case 12: case 13: return { 3, -1 };
        case 15: case 16: case 21: case 22: case 23: return { 0, -1 };
        case 18: case 20: case 24: return { 4, 2 };
        case 19: return { 4, -1 };
        default: return { -1, -1 };
    }
}

// The first theme colour id of each inner bar's tabs, and how many tabs it colours.
struct InnerColours
{
    int firstColourId, count;
};
// Indexed by the inner bar numbers of TabRoute, so the order must match. Tab i of a bar takes the
// first id plus i, which relies on consecutive ids.
constexpr InnerColours innerColours[] = { { ZIRKColours::tabMSEG1ColourId, 5 },
                                            { ZIRKColours::tabLFO1ColourId, 5 },
                                            { ZIRKColours::tabFXBus1ColourId, 3 },
                                            { ZIRKColours::tabArpPanel1ColourId, 3 } };
} // namespace

// Code 18 with index 2 colours main tab 4 and the third tab of inner bar 2. If the index is out of
// range, the main tab is still coloured and the inner bar is left as it is.
void colourTabsForPanel (ZIRKAudioProcessorEditor* editor, int panelCode, int panelIndex, juce::Colour colour)
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    if (main == nullptr)
        return;
    const auto route = routeFor (panelCode);
    if (route.mainTab < 0)
        return;
    if (auto* tabs = main->getMainTabs())
        if (route.mainTab < tabs->getNumTabs())
            tabs->setTabBackgroundColour (route.mainTab, colour);
    if (route.innerBar >= 0)
        if (auto* bar = main->getInnerTabBar (route.innerBar))
            if (panelIndex >= 0 && panelIndex < bar->getNumTabs())
                bar->setTabBackgroundColour (panelIndex, colour);
}

void restoreTabColours (ZIRKAudioProcessorEditor* editor)
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    auto* processor = editor != nullptr ? dynamic_cast<ZIRKAudioProcessor*> (editor->getAudioProcessor()) : nullptr;
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    if (main == nullptr || theme == nullptr)
        return;
    // Seven consecutive colour ids cover the main tabs. The jmin guards a bar with fewer tabs;
    // tabs beyond the seventh keep their colour.
    if (auto* tabs = main->getMainTabs())
        for (int i = 0; i < juce::jmin (7, tabs->getNumTabs()); ++i)
            tabs->setTabBackgroundColour (i, theme->findZIRKColour (ZIRKColours::tabWTEditorColourId + i));
    // The bound equals the number of entries in innerColours and must change with it.
    for (int which = 0; which < 4; ++which)
        if (auto* bar = main->getInnerTabBar (which))
            for (int i = 0; i < juce::jmin (innerColours[which].count, bar->getNumTabs()); ++i)
                bar->setTabBackgroundColour (i, theme->findZIRKColour (innerColours[which].firstColourId + i));
}
}
