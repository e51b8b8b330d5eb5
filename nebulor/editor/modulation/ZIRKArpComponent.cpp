/*
 * Assembles a tab page from two tab groups, three step sequencer panes and one arpeggiator pane,
 * and hands both groups to the base class, which also restarts the visible panes.
 */
#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
const juce::uint32 stepSeqColours[] = { 0x90bc6445, 0x80bc6445, 0x70bc6445 };
const juce::uint32 arpColours[] = { 0xff002a32 };
} // namespace

ZIRKArpComponent::ZIRKArpComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : ZIRKModulationTabPage (e, p,
                             { ZIRKColours::tabArpPanel1ColourId, ZIRKColours::tabArpPanel4ColourId,
                               ZIRKColours::arpPanelFromColourId, ZIRKColours::arpPanelToColourId, 0.4667f, 0.8615f, false })
{
    auto stepSeqs = std::make_unique<ZIRKTabbedSTEPSEQComponent> (editor, processor);
    stepSeqs->setName ("c_stepseqTab");
    addPanes (*stepSeqs, "STEPSEQ", 3, stepSeqColours);
    stepSeqs->setOutline (0);

    auto arp = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    addPanes (*arp, "ARP", 1, arpColours);
    arp->setOutline (0);

    // Ownership of both groups moves away here, so their setup has to come before this call.
    finishConstruction (std::move (stepSeqs), std::move (arp), locationCode);
}

void ZIRKArpComponent::startAutoUpdate()
{
    restartVisiblePanes();
    // Picks the first pane of the second group, the arpeggiator, and runs its grid timer every 50
    // ms.
    if (auto* pane = getPane (1, 0))
        pane->getEditorTimer().startTimer (arpTimerPeriodMs);
}

ZIRKTabbedSTEPSEQComponent& ZIRKArpComponent::getStepSeqTabs() noexcept
{
    return dynamic_cast<ZIRKTabbedSTEPSEQComponent&> (getUpperTabs());
}
