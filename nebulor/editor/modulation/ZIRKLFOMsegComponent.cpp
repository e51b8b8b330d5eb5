/*
 * Assembles a tab page with five envelope panes in the upper tabs and five LFO panes in the lower
 * ones. The constructor fills both tab components and then passes them to the base class; the
 * accessors cast the base's tabs back to their concrete types.
 */
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

#include "nebulor/editor/modulation/ZIRKMSEGEditorPane.h"

namespace
{
// Five entries each, to match the pane count given to addPanes().
const juce::uint32 msegColours[] = { 0x90bc6445, 0x80bc6445, 0x70bc6445, 0x60bc6554, 0x50bc6445 };
const juce::uint32 lfoColours[] = { 0xff002a32, 0xf0002a32, 0xe0002a32, 0xd0002a32, 0xc0002a32 };
} // namespace

ZIRKLFOMsegComponent::ZIRKLFOMsegComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : ZIRKModulationTabPage (e, p,
                             { ZIRKColours::tabMSEG1ColourId, ZIRKColours::tabLFO1ColourId, ZIRKColours::modulationPanelColourId,
                               ZIRKColours::modulationPanelColourId, 0.448f, 0.5538f, true })
{
    auto msegs = std::make_unique<ZIRKTabbedMSEGComponent> (editor, processor);
    msegs->setName ("c_envTab");
    addPanes (*msegs, "MSEG", 5, msegColours);

    auto lfos = std::make_unique<ZIRKTabbedLFOComponent> (editor, processor);
    lfos->setName ("c_lfoTab3");
    addPanes (*lfos, "LFO", 5, lfoColours);

    // Gives both components away, so they must be named and filled before this and not touched
    // after it.
    finishConstruction (std::move (msegs), std::move (lfos), locationCode);
}

void ZIRKLFOMsegComponent::startAutoUpdate()
{
    restartVisiblePanes();
}

void ZIRKLFOMsegComponent::resetEnvelopeTemplateBoxes()
{
    // Row 0 is the upper tabs. An empty box gets id 0, which JUCE takes as nothing selected.
    for (int k = 0; k < getUpperTabs().getNumTabs(); ++k)
        if (auto* pane = dynamic_cast<ZIRKMSEGEditorPane*> (getPane (0, k)))
        {
            auto& box = pane->getTemplateSelector();
            box.setSelectedId (box.getNumItems() > 0 ? box.getItemId (0) : 0, juce::dontSendNotification);
        }
}

ZIRKTabbedMSEGComponent& ZIRKLFOMsegComponent::getMSEGTabs() noexcept
{
    // A failed reference cast throws, which ends the program inside noexcept, so the upper tabs
    // must stay the type built in the constructor.
    return dynamic_cast<ZIRKTabbedMSEGComponent&> (getUpperTabs());
}

ZIRKTabbedLFOComponent& ZIRKLFOMsegComponent::getLFOTabs() noexcept
{
    return dynamic_cast<ZIRKTabbedLFOComponent&> (getLowerTabs());
}
