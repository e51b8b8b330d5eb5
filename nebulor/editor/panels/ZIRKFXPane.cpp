/*
 * Joins the two columns of a bus page and acts as the notifier between them. A switch in the
 * effect list arrives at onEffectSwitched, which rearranges the editor column; updateAll refreshes
 * both columns from the bus. Each viewport owns its pane.
 */
#include "nebulor/editor/panels/ZIRKFXPane.h"

#include "nebulor/editor/panels/ZIRKFXEffectPane.h"
#include "nebulor/editor/panels/ZIRKFXSelectionPane.h"
#include "nebulor/editor/panels/ZIRKGenericSelector.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
int rnd (float v)
{
    return juce::roundToInt (v);
}
} // namespace

ZIRKFXPane::ZIRKFXPane (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int bus)
    : editor (e), processor (p), busNumber (bus)
{
    selectionViewport = std::make_unique<juce::Viewport> ("c_fxselect");
    addAndMakeVisible (*selectionViewport);
    selectionViewport->setScrollBarsShown (true, false, false, false);
    selectionViewport->setViewedComponent (new ZIRKFXSelectionPane (editor, processor, busNumber, this), true);

    effectViewport = std::make_unique<juce::Viewport> ("c_fxviewport");
    addAndMakeVisible (*effectViewport);
    effectViewport->setViewedComponent (new ZIRKFXEffectPane (editor, processor, busNumber), true);
    // Drags inside the viewport belong to the controls there and must not scroll it.
    effectViewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    setOpaque (true);
    // Comes last because it triggers resized, which uses both viewports and their panes.
    setSize (858, 600);
}

ZIRKFXPane::~ZIRKFXPane()
{
    effectViewport.reset();
    selectionViewport.reset();
}

ZIRKFXSelectionPane& ZIRKFXPane::getSelectionPane() const noexcept
{
    // The cast is unchecked, so the viewport must keep the pane given to it in the constructor.
    return *static_cast<ZIRKFXSelectionPane*> (selectionViewport->getViewedComponent());
}

ZIRKFXEffectPane& ZIRKFXPane::getEffectPane() const noexcept
{
    return *static_cast<ZIRKFXEffectPane*> (effectViewport->getViewedComponent());
}

void ZIRKFXPane::updateAll()
{
    getSelectionPane().getSelector().arrangeRows();
    getEffectPane().arrangeEditors ({}, 0);
}

void ZIRKFXPane::onEffectSwitched (const juce::String& parameterId, int on)
{
    getEffectPane().arrangeEditors (parameterId, on);
}

void ZIRKFXPane::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (juce::Colour (0xff323e44));
    g.setColour (juce::Colours::black);
    // At a width of 858 the columns take 206 and 642, so a strip of 10 on the right keeps the base
    // colour.
    g.fillRect (rnd (w * 0.2401f), 0, rnd (w * 0.7483f), rnd (h));
    g.fillRect (0, 0, rnd (w * 0.24f), rnd (h));
}

void ZIRKFXPane::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    selectionViewport->setBounds (0, 0, rnd (w * 0.2401f), rnd (h));
    getSelectionPane().setSize (selectionViewport->getWidth(), selectionViewport->getHeight());

    effectViewport->setBounds (rnd (w * 0.2401f), 0, rnd (w * 0.7483f), rnd (h));
    const float scale = processor != nullptr ? processor->getPluginScaleHeight() : 1.0f;
    effectViewport->setScrollBarThickness ((int) (10.0f * scale));
    // The pane is larger than its viewport, so it can scroll both ways: 642 x 600 visible gives
    // 963 x 1800. The viewport is sized first because the editor rows are measured from the
    // visible height.
    getEffectPane().setSize ((int) ((float) effectViewport->getWidth() * 1.5f), effectViewport->getHeight() * 3);
}
