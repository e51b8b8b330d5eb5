#pragma once

#include "nebulor/editor/modulation/ZIRKModulationTabPage.h"

// The LFO MSEG ENV tab: the envelopes MSEG1 to MSEG5 above the LFOs LFO1 to LFO5.
class ZIRKLFOMsegComponent : public ZIRKModulationTabPage
{
public:
    static constexpr int locationCode = 6;

    ZIRKLFOMsegComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);

    // Takes the focus when showing; the selected MSEG and LFO panes refresh.
    void startAutoUpdate() override;

    // Each MSEG pane's envelope-template box back to its first item, without notification.
    void resetEnvelopeTemplateBoxes();

    ZIRKTabbedMSEGComponent& getMSEGTabs() noexcept;
    ZIRKTabbedLFOComponent& getLFOTabs() noexcept;
};
