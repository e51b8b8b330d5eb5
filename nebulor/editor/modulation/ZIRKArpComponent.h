#pragma once

#include "nebulor/editor/modulation/ZIRKModulationTabPage.h"

// The ARP tab: the step sequencers STEPSEQ1 to STEPSEQ3 above the arpeggiator's pattern editor.
class ZIRKArpComponent : public ZIRKModulationTabPage
{
public:
    static constexpr int locationCode = 10;
    static constexpr int arpTimerPeriodMs = 50;

    ZIRKArpComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);

    // Takes the focus when showing; the selected step sequencer and the arpeggiator refresh.
    void startAutoUpdate() override;

    ZIRKTabbedSTEPSEQComponent& getStepSeqTabs() noexcept;
};
