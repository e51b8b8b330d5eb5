/*
 * Creates one row per effect slot of a bus and places the rows in the bus's current processing
 * order. The rows are built once, in effect-number order; a reorder only moves them, because
 * arrangeRows reads the sequence afresh on each call.
 */
#include "nebulor/editor/panels/ZIRKGenericSelector.h"

#include "nebulor/editor/panels/ZIRKDragFX.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKGenericSelector::ZIRKGenericSelector (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int bus, ZIRKGUINotifier* n)
    : processor (p), editor (e), notifier (n), busNumber (bus)
{
    setName ("c_selector");
    setSize (200, 900);
    if (processor == nullptr)
        return;

    auto& fxBus = processor->getEngine().getFXBus (busNumber);
    for (int i = 0; i < CZIRKFXBus::numEffects; ++i)
    {
        auto* effect = fxBus.getEffect (i);
        auto* row = rows.add (new ZIRKDragFX (editor, processor, busNumber, i,
                                              effect != nullptr ? effect->getOnOffParameterId() : juce::String(), notifier));
        addAndMakeVisible (row);
    }
}

ZIRKGenericSelector::~ZIRKGenericSelector() = default;

void ZIRKGenericSelector::resized()
{
    arrangeRows();
}

void ZIRKGenericSelector::arrangeRows()
{
    if (processor == nullptr)
        return;
    const auto order = processor->getEngine().getFXBus (busNumber).getFXSequence();
    const float W = (float) getWidth(), H = (float) getHeight();
    // Rows stay indexed by effect number: a sequence starting 3, 0 puts row 3 at the top and row 0
    // below it. At height 900 rows start 45 pixels apart and are 37 tall.
    for (int i = 0; i < rows.size(); ++i)
    {
        // A position beyond the order reads effect 0; a number outside the rows places nothing.
        const int number = i < order.size() ? order.getUnchecked (i) : 0;
        if (auto* row = rows[number])
            row->setBounds (0, (int) ((float) i * (H * 0.05f)), (int) W, (int) (H * 0.041666668f));
    }
}
