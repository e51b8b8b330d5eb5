/*
 * Hosts two tabbed areas of modulation panes, one above the other, with a button that toggles the
 * tab area. Construction has two stages: the areas are filled through addPanes() and then handed
 * to finishConstruction(), which takes ownership, adds them and applies the theme. Layout and
 * wheel handling dereference both areas and so must come after that second stage, whereas theme
 * changes and stopping tolerate missing areas. Each pane has its own timer; the page stops them
 * all together but restarts just the tab in front of each area.
 */
#include "nebulor/editor/modulation/ZIRKModulationTabPage.h"
#include "nebulor/editor/modulation/ZIRKModulationPaneFactory.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::near;

ZIRKModulationTabPage::ZIRKModulationTabPage (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, Look l)
    : editor (e), processor (p), lastWheelTime (juce::Time::currentTimeMillis()), look (std::move (l))
{
}

// The button is null if finishConstruction() never ran. The timers are stopped while the panes
// still exist, since the areas own them.
ZIRKModulationTabPage::~ZIRKModulationTabPage()
{
    if (maximizeButton != nullptr)
        maximizeButton->removeListener (this);
    stopAutoUpdate();
}

// Numbers the tabs from 1 when there are several, so "LFO" with a count of 3 gives LFO1 to LFO3,
// while a single pane keeps the bare prefix. The colours array must hold at least count entries.
void ZIRKModulationTabPage::addPanes (juce::TabbedComponent& area, const juce::String& prefix, int count,
                                      const juce::uint32* colours)
{
    area.setTabBarDepth (30);
    for (int i = 0; i < count; ++i)
    {
        const auto name = count > 1 ? prefix + juce::String (i + 1) : prefix;
        // The final true makes the tabbed component delete the pane with its tab, which is why the
        // unique_ptr releases it here.
        area.addTab (name, juce::Colour (colours[i]), zirkMakeModulationPane (prefix, i, name, editor, processor).release(), true);
    }
    area.setCurrentTabIndex (0);
    auto& bar = area.getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colours::black);
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colours::white);
}

void ZIRKModulationTabPage::finishConstruction (std::unique_ptr<juce::TabbedComponent> upperArea,
                                                std::unique_ptr<juce::TabbedComponent> lowerArea, int panelCode)
{
    upper = std::move (upperArea);
    lower = std::move (lowerArea);
    maximizeButton = ZIRKPanelParts::makeMaximizeButton (processor);
    addAndMakeVisible (*upper);
    addAndMakeVisible (*lower);
    addAndMakeVisible (*maximizeButton);
    maximizeButton->addListener (this);

    // The panes bind their own controls; the page has none of its own.
    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, panelCode);
    setOpaque (true);
    // Called explicitly because any earlier theme notification returned at once while the areas
    // were still null.
    lookAndFeelChanged();
}

juce::Button& ZIRKModulationTabPage::getMaximizeButton() noexcept
{
    return *maximizeButton;
}

// Area 0 is the upper one and any other value means the lower. The result is null for a missing
// area or for tab content that is not a modulation pane.
ZIRKModulationPane* ZIRKModulationTabPage::getPane (int area, int tab) const
{
    auto* tabs = area == 0 ? upper.get() : lower.get();
    return tabs != nullptr ? dynamic_cast<ZIRKModulationPane*> (tabs->getTabContentComponent (tab)) : nullptr;
}

// Goes through hidden tabs as well as the front ones, so no pane's editor timer is left running.
void ZIRKModulationTabPage::stopAutoUpdate()
{
    for (auto* tabs : { upper.get(), lower.get() })
        if (tabs != nullptr)
            for (int i = 0; i < tabs->getNumTabs(); ++i)
                if (auto* pane = dynamic_cast<ZIRKModulationPane*> (tabs->getTabContentComponent (i)))
                    pane->getEditorTimer().stopTimer();
}

// Replays the tab-change notification for the tab already in front, so a pane is resumed by the
// same route as when its tab is selected. Areas that are null or of another type are skipped.
void ZIRKModulationTabPage::restartVisiblePanes()
{
    if (isShowing())
        grabKeyboardFocus();
    for (auto* tabs : { upper.get(), lower.get() })
        if (auto* modulation = dynamic_cast<ZIRKTabbedModulationComponent*> (tabs))
            modulation->currentTabChanged (modulation->getCurrentTabIndex(), {});
}

void ZIRKModulationTabPage::buttonClicked (juce::Button* button)
{
    if (button == maximizeButton.get())
        ZIRKPanelParts::toggleTabArea (editor);
}

// The upper tab bar always takes part, the lower one only when the look asks for it. Both calls
// share lastWheelTime.
void ZIRKModulationTabPage::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* upperBar = &upper->getTabbedButtonBar();
    auto* lowerBar = &lower->getTabbedButtonBar();
    if (look.wheelsLowerBar)
        ZIRKPanelParts::stepTabsByWheel (e, wheel, lastWheelTime, { upperBar, lowerBar });
    else
        ZIRKPanelParts::stepTabsByWheel (e, wheel, lastWheelTime, { upperBar });
}

void ZIRKModulationTabPage::lookAndFeelChanged()
{
    if (upper == nullptr || lower == nullptr)
        return;
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    const std::pair<juce::TabbedComponent*, int> areas[] = { { upper.get(), look.upperFirstColourId },
                                                             { lower.get(), look.lowerFirstColourId } };
    for (auto [tabs, firstId] : areas)
    {
        auto& bar = tabs->getTabbedButtonBar();
        // Tab colours must have consecutive ids: the third tab uses firstId + 2. They replace the
        // fixed colours given in addPanes().
        for (int i = 0; i < bar.getNumTabs(); ++i)
            bar.setTabBackgroundColour (i, ZIRKAudioProcessorEditor::themeColour (theme, firstId + i));
        bar.setColour (juce::TabbedButtonBar::tabTextColourId,
                       ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabTextColourId));
        bar.setColour (juce::TabbedButtonBar::frontTextColourId,
                       ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabFrontTextColourId));
        bar.repaint();
    }
}

void ZIRKModulationTabPage::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    g.fillAll (juce::Colour (0xff323e44));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), look.gradientFromId, { near (w * 0.1f), near (h * 0.3448f) },
                                       look.gradientToId, { near (w * look.gradientToX), near (h * look.gradientToY) });
}

void ZIRKModulationTabPage::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each area takes 49.91 % of the height and the lower one starts at 50.09 %, which leaves a
    // narrow gap between them.
    const int areaHeight = near ((float) h * 0.4991f);
    upper->setBounds (0, 0, w, areaHeight);
    lower->setBounds (0, near ((float) h * 0.5009f), w, areaHeight);
    maximizeButton->setBounds (ZIRKPanelParts::maximizeButtonBounds (w, h));
    for (auto* tabs : { upper.get(), lower.get() })
    {
        // The tab bar follows the area's height instead of the initial 30: an area 410 high gets
        // 32, truncated from 32.8. An unchanged depth is not set again.
        const int depth = (int) ((float) tabs->getHeight() * 0.08f);
        if (depth != tabs->getTabBarDepth())
            tabs->setTabBarDepth (depth);
    }
}
