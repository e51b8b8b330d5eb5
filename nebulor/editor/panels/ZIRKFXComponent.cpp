/*
 * Hosts the three bus pages in a tabbed component, with a maximise button in front of its top
 * right corner. The tabs come from createTabButton, so each one is a drop target that brings its
 * page forward when a drag enters it. updateAll passes a refresh on to the pages, while wheel
 * moves and clicks on the maximise button go to ZIRKPanelParts. The tab colours set in the
 * constructor last until lookAndFeelChanged replaces them with the theme's.
 */
#include "nebulor/editor/panels/ZIRKFXComponent.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/panels/ZIRKFXPane.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// One even-odd path draws the whole icon: the second outline cuts a hole into the rounded square,
// and the arrow's head and shaft inside that hole are filled again. Head and shaft just touch; if
// they overlapped, the shared area would turn transparent.
const char* const maximizeIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
    R"(<path fill="#FFFFFF" fill-rule="evenodd" d="M2 0H18A2 2 0 0 1 20 2V18A2 2 0 0 1 18 20H2A2 2 0 0 1 0 18V2A2 2 0 0 1 2 0Z)"
    R"(M3 2A1 1 0 0 0 2 3V12H6A2 2 0 0 1 8 14V18H17A1 1 0 0 0 18 17V3A1 1 0 0 0 17 2Z)"
    R"(M9 4H14A2 2 0 0 1 16 6V11H14V6H9Z)"
    R"(M12.6 6L14 7.4L10.4 11H9V9.6Z"/></svg>)";

juce::int64 nowMs()
{
    return juce::Time::currentTimeMillis();
}
} // namespace

//==============================================================================
ZIRKFXTabBarButton::ZIRKFXTabBarButton (const juce::String& name, juce::TabbedButtonBar& bar, ZIRKTabbedFXComponent* o, int index)
    : juce::TabBarButton (name, bar), owner (o), tabIndex (index)
{
}

// Selecting happens on entry, as a drop on a tab does nothing. tabIndex is the index the tab was
// created with; it stays right because tabs are only appended here, not moved or removed.
void ZIRKFXTabBarButton::itemDragEnter (const SourceDetails&)
{
    if (tabIndex != getTabbedButtonBar().getCurrentTabIndex())
        getTabbedButtonBar().setCurrentTabIndex (tabIndex);
}

ZIRKTabbedFXComponent::ZIRKTabbedFXComponent() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}

juce::TabBarButton* ZIRKTabbedFXComponent::createTabButton (const juce::String& tabName, int tabIndex)
{
    // The button bar takes ownership of the returned button.
    return new ZIRKFXTabBarButton (tabName, getTabbedButtonBar(), this, tabIndex);
}

//==============================================================================
const char* ZIRKFXComponent::getMaximizeIconSvg() noexcept
{
    return maximizeIconSvg;
}

// Defined here because the conversion to juce::Button needs the full ZIRKDrawableButton type,
// which the header just forward declares.
juce::Button& ZIRKFXComponent::getMaximizeButton() noexcept
{
    return *maximizeButton;
}

ZIRKFXComponent::ZIRKFXComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p), lastWheelTime (nowMs())
{
    tabbedFX = std::make_unique<ZIRKTabbedFXComponent>();
    addAndMakeVisible (*tabbedFX);
    tabbedFX->setTabBarDepth (30);

    static const juce::uint32 colours[] = { 0xff7e7e60, 0xff8a9362, 0xff9a9a90 };
    // The final true hands each page to the tabbed component, which deletes it. The loop's 3 has
    // to match the size of colours.
    for (int bus = 0; bus < 3; ++bus)
        tabbedFX->addTab (TRANS ("BUS" + juce::String (bus + 1)), juce::Colour (colours[bus]), new ZIRKFXPane (editor, processor, bus), true);
    tabbedFX->setCurrentTabIndex (0);

    maximizeButton = std::make_unique<ZIRKDrawableButton> ("c_iconMaximize", maximizeIconSvg, std::strlen (maximizeIconSvg),
                                                           "Maximize area");
    maximizeButton->setAudioProcessor (processor);
    addAndMakeVisible (*maximizeButton);
    maximizeButton->setName ("c_iconMaximizeEditor");

    auto& bar = tabbedFX->getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff000000));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffffffff));
    tabbedFX->setOutline (0);
    tabbedFX->repaint();

    lastWheelTime = nowMs();
    // An opaque component must cover all of its area, which paint does with its first fill.
    setOpaque (true);
    maximizeButton->addListener (this);
}

ZIRKFXComponent::~ZIRKFXComponent()
{
    maximizeButton->removeListener (this);
}

void ZIRKFXComponent::updateAll()
{
    // Hidden pages are refreshed too, so a later tab change shows the current order without
    // another update.
    for (int i = 0; i < tabbedFX->getNumTabs(); ++i)
        if (auto* page = dynamic_cast<ZIRKFXPane*> (tabbedFX->getTabContentComponent (i)))
            page->updateAll();
    repaint();
}

void ZIRKFXComponent::buttonClicked (juce::Button* button)
{
    if (button == maximizeButton.get())
        ZIRKPanelParts::toggleTabArea (editor);
}

void ZIRKFXComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // lastWheelTime is kept between calls so that the helper can relate this wheel move to an
    // earlier time.
    ZIRKPanelParts::stepTabsByWheel (e, wheel, lastWheelTime, { &tabbedFX->getTabbedButtonBar() });
}

void ZIRKFXComponent::lookAndFeelChanged()
{
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    auto& bar = tabbedFX->getTabbedButtonBar();
    // The bus colour ids must be consecutive, as page i uses tabFXBus1ColourId + i. The bar is
    // repainted only for a colour that really changed.
    for (int i = 0; i < 3 && i < bar.getNumTabs(); ++i)
    {
        const auto colour = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabFXBus1ColourId + i);
        if (bar.getTabBackgroundColour (i) != colour)
        {
            bar.setTabBackgroundColour (i, colour);
            bar.repaint();
        }
    }
    bar.setColour (juce::TabbedButtonBar::tabTextColourId,
                   ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabTextColourId));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId,
                   ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::tabFrontTextColourId));
}

void ZIRKFXComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    g.fillAll (juce::Colour (0xff323e44));
    // At 1000 x 600 the gradient runs from (100, 207) to (261, 396); beyond those points the end
    // colours continue unchanged. The solid fill before it keeps the panel opaque even if a theme
    // colour has some transparency.
    g.setGradientFill (juce::ColourGradient (
        ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::fxPanelFromColourId), (float) juce::roundToInt (0.1f * w),
        (float) juce::roundToInt (0.3448f * h), ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::fxPanelToColourId),
        (float) juce::roundToInt (0.2614f * w), (float) juce::roundToInt (0.6595f * h), false));
    g.fillRect (getLocalBounds());
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff202d2d), (float) juce::roundToInt (0.1f * w),
                                             (float) juce::roundToInt (0.3448f * h), juce::Colour (0xff141515),
                                             (float) juce::roundToInt (0.7768f * w), (float) juce::roundToInt (0.8411f * h), false));
    // The outline is drawn with the dark gradient set just before, not with a single colour.
    g.drawRect (getLocalBounds(), 1);
}

void ZIRKFXComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    tabbedFX->setBounds (0, 0, w, juce::roundToInt (0.9983f * (float) h));
    const int buttonWidth = juce::roundToInt (0.015f * (float) w);
    maximizeButton->setBounds (w - buttonWidth - 1, 1, buttonWidth, juce::roundToInt (0.0209f * (float) h));
    // Read after setBounds so that it uses the new height: a panel 600 high gives tabs of 599 and
    // a depth of 23, since the cast cuts off 23.96. Setting the depth lays the tabs out again, so
    // an unchanged depth is skipped.
    const int depth = (int) (0.04f * (float) tabbedFX->getHeight());
    if (depth != tabbedFX->getTabBarDepth())
        tabbedFX->setTabBarDepth (depth);
}
