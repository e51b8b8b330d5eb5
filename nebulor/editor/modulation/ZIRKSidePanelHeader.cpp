/*
 * Shows the side panel's title beside a dismiss button and styles both from the current theme. The
 * constructor reads the title once, wires the button and then calls lookAndFeelChanged itself, so
 * that font, shape and colours are in place from the start. That method also writes colours back
 * into the shared theme, which is why its order of reading and writing matters.
 */
#include "nebulor/editor/modulation/ZIRKSidePanelHeader.h"

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

ZIRKSidePanelHeader::ZIRKSidePanelHeader (ZIRKNebulorComponent* main)
    : mainComponent (main)
{
    setOpaque (true);
    if (auto* panel = mainComponent != nullptr ? mainComponent->getSidePanel() : nullptr)
        titleLabel.setText (panel->getTitleText(), juce::dontSendNotification);
    addAndMakeVisible (titleLabel);

    // The side panel is made anew on every resize of the main component: look it up on click.
    juce::Component::SafePointer<ZIRKNebulorComponent> safe (mainComponent);
    // The click comes long after construction, so the lambda holds a safe pointer instead of this
    // object's raw one and does nothing once the main component or its panel is gone.
    dismissButton.onClick = [safe]
    {
        if (safe != nullptr)
            if (auto* panel = safe->getSidePanel())
                panel->showOrHide (false);
    };
    addAndMakeVisible (dismissButton);
    lookAndFeelChanged();
}

ZIRKSidePanelHeader::~ZIRKSidePanelHeader()
{
    // Detaches the label from the theme that lookAndFeelChanged may have given it.
    titleLabel.setLookAndFeel (nullptr);
}

void ZIRKSidePanelHeader::lookAndFeelChanged()
{
    auto* processor = mainComponent != nullptr ? mainComponent->getProcessor() : nullptr;
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    if (theme == nullptr)
        return;

    auto font = theme->getBoldFont();
    font.setHeight (8.0f);
    // Set only on a real change, which spares the label a needless look-and-feel message.
    if (&titleLabel.getLookAndFeel() != theme)
        titleLabel.setLookAndFeel (theme);
    titleLabel.setFont (font);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setColour (juce::Label::textColourId, theme->findZIRKColour (ZIRKColours::headerTextColourId));

    // mainComponent needs no null test here, since a theme can only have been found through it.
    if (auto* panel = mainComponent->getSidePanel())
        dismissButton.setShape (theme->getSidePanelDismissButtonShape (*panel), false, true, false);

    // The button takes the colours the theme holds now; those written below reach it with the
    // next change of look-and-feel.
    dismissButton.setColours (theme->findColour (juce::SidePanel::dismissButtonNormalColour),
                              theme->findColour (juce::SidePanel::dismissButtonOverColour),
                              theme->findColour (juce::SidePanel::dismissButtonDownColour));
    const auto base = theme->findZIRKColour (ZIRKColours::sectionHeaderFromColourId);
    // contrasting mixes in black or white, whichever stands out from the base, so the button gets
    // stronger from normal to hover to pressed.
    theme->setColour (juce::SidePanel::dismissButtonNormalColour, base.contrasting (0.4f));
    theme->setColour (juce::SidePanel::dismissButtonOverColour, base.contrasting (0.6f));
    theme->setColour (juce::SidePanel::dismissButtonDownColour, base.contrasting (0.8f));
    theme->setColour (juce::SidePanel::backgroundColour, base);
}

void ZIRKSidePanelHeader::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // For a header of 200 x 50 the button spans 10 to 40 and the label starts at 45, 155 wide and
    // 20 high. In a header narrower than the button's left edge, jmax keeps the button's width at
    // 0.
    const int left = (int) (0.2f * h);
    const int right = juce::jmin ((int) (0.8f * h), getWidth());
    dismissButton.setBounds (left, 0, juce::jmax (0, right - left), getHeight());
    titleLabel.setBounds (right + 5, (int) (0.3f * h), (int) (w - (float) right - 5.0f), (int) (0.4f * h));
}

void ZIRKSidePanelHeader::paint (juce::Graphics& g)
{
    auto* processor = mainComponent != nullptr ? mainComponent->getProcessor() : nullptr;
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    g.fillAll (theme != nullptr ? theme->findZIRKColour (ZIRKColours::sectionHeaderFromColourId) : juce::Colour (0xff2d353b));
}
