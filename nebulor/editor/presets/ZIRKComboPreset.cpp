/*
 * A combo box that opens a preset browser inside the editor's first concertina panel instead of a
 * popup menu. The browser is created on first use, owned here and only detached on closing, so
 * reopening reuses it. The main component holds a plain pointer to the open browser, which is
 * cleared before the browser is destroyed.
 */
#include "nebulor/editor/presets/ZIRKComboPreset.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/presets/ZIRKPresetComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
ZIRKNebulorComponent* mainComponentOf (ZIRKAudioProcessor* processor)
{
    // Looked up on each call, as the active editor can close or change; null when there is none.
    auto* editor = processor != nullptr ? dynamic_cast<ZIRKAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    return editor != nullptr ? editor->getMainComponent() : nullptr;
}
} // namespace

ZIRKComboPreset::ZIRKComboPreset (const juce::String& name) : juce::ComboBox (name)
{
    setBufferedToImage (true);
}

ZIRKComboPreset::~ZIRKComboPreset()
{
    if (browser != nullptr)
    {
        if (auto* main = mainComponentOf (processor))
            if (main->getOpenPresetBrowser() == browser.get())
                main->setOpenPresetBrowser (nullptr);
        if (auto* parent = browser->getParentComponent())
            parent->removeChildComponent (browser.get());
    }
    browser.reset();
}

bool ZIRKComboPreset::isBrowserShowing() const
{
    return browser != nullptr && browser->getParentComponent() != nullptr && browser->isVisible();
}

void ZIRKComboPreset::mouseDown (const juce::MouseEvent& e)
{
    if (isBrowserShowing())
    {
        // Skips the base handler, which would open the popup again.
        closeBrowser();
        return;
    }
    juce::ComboBox::mouseDown (e);
}

void ZIRKComboPreset::showPopup()
{
    if (processor == nullptr)
        return;
    if (browser == nullptr)
        browser = std::make_unique<ZIRKPresetComponent> (processor, this);
    else
        browser->refreshTreeIfChanged();

    auto* theme = processor->getCurrentZIRKLookAndFeel();
    // A kept browser may still have an earlier theme.
    if (theme != nullptr && &browser->getLookAndFeel() != theme)
    {
        browser->setLookAndFeel (theme);
        browser->sendLookAndFeelChange();
    }

    auto* main = mainComponentOf (processor);
    auto* concertina = main != nullptr ? main->getOuterConcertina() : nullptr;
    auto* host = concertina != nullptr ? concertina->getPanel (0) : nullptr;
    if (host == nullptr)
    {
        // Resets the base class's menu-active flag, so a later click can try again.
        hidePopup();
        return;
    }
    // A non-null host implies a non-null main, as it was reached through it.
    main->setOpenPresetBrowser (browser.get());
    browser->setVisible (true);
    host->addAndMakeVisible (*browser);
    browser->setBounds (host->getLocalBounds());
}

void ZIRKComboPreset::closeBrowser()
{
    if (browser == nullptr)
        return;
    // Detaches without deleting; isBrowserShowing then returns false.
    if (auto* parent = browser->getParentComponent())
        parent->removeChildComponent (browser.get());
    if (auto* main = mainComponentOf (processor))
        main->setOpenPresetBrowser (nullptr);
    hidePopup();
}
