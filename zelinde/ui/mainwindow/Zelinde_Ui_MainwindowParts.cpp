/*
 * Builds three child components of the main window. The factories make the component visible
 * before returning it, and the caller takes ownership through the unique_ptr.
 */
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"

std::unique_ptr<zelinde_ui_Overlay> Zelinde_Ui_Mainwindow::make_overlay()
{
    auto o = std::make_unique<zelinde_ui_Overlay>();
    addAndMakeVisible (*o);
    return o;
}

// While its credits pointer is null the hover handlers return at once, so the zone stays inert.
std::unique_ptr<CreditsPoper> Zelinde_Ui_Mainwindow::make_credits_poper()
{
    // The credits themselves are made after every control; they are handed over then.
    auto c = std::make_unique<CreditsPoper> (nullptr, synth_data->slot->show_tooltips, false);
    addAndMakeVisible (*c);
    return c;
}

std::unique_ptr<Zelinde_Ui_SegmentedMeter> Zelinde_Ui_Mainwindow::make_level_meter()
{
    auto m = std::make_unique<Zelinde_Ui_SegmentedMeter> (refresher);
    addAndMakeVisible (*m);
    return m;
}
