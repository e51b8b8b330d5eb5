/*
 * Creates one editor per effect of a bus and stacks the visible ones. The editors are stored by
 * effect number and stay in that order; arrangeEditors walks the bus's sequence and moves their
 * bounds instead. Size changes, refreshes and switch changes all end in that method, which does
 * nothing until the pane has a parent.
 */
#include "nebulor/editor/panels/ZIRKFXEffectPane.h"

#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/panels/ZIRKGenericEditor.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

ZIRKFXEffectPane::ZIRKFXEffectPane (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int bus)
    : editor (e), processor (p), busNumber (bus)
{
    setSize (600, 4000);
    createEditors();
    setOpaque (true);
}

ZIRKFXEffectPane::~ZIRKFXEffectPane()
{
    for (int i = editors.size(); --i >= 0;)
        editors.remove (i);
}

void ZIRKFXEffectPane::createEditors()
{
    if (processor != nullptr)
    {
        auto& bus = processor->getEngine().getFXBus (busNumber);
        for (int i = 0; i < CZIRKFXBus::numEffects; ++i)
        {
            // An editor is added even for a null effect, so that the array index stays equal to
            // the effect number.
            auto* generic = editors.add (new ZIRKGenericEditor (bus.getEffect (i), processor, editor, busNumber));
            addAndMakeVisible (generic);
            generic->setBounds (0, 82 * i, getWidth(), 80);
        }
    }
    editorsCreated = true;
    resized();
}

void ZIRKFXEffectPane::resized()
{
    // The row height comes from the visible height, which needs a screen to mean anything.
    if (juce::Desktop::getInstance().getDisplays().displays.size() > 0)
        arrangeEditors ({}, 0);
}

void ZIRKFXEffectPane::arrangeEditors (const juce::String& parameterId, int on)
{
    auto* parent = getParentComponent();
    if (parent == nullptr || processor == nullptr)
        return;

    // The parent's height is the visible part, while this pane is taller and scrolls inside it. A
    // height of 600 gives rows of 92, placed at 0, 94, 188 and so on.
    const int rowHeight = (int) ((float) parent->getHeight() * 0.15384616f);
    const int width = getWidth();
    const auto order = processor->getEngine().getFXBus (busNumber).getFXSequence();

    int row = -1;
    for (int p = 0; p < editors.size(); ++p)
    {
        const int number = p < order.size() ? order.getUnchecked (p) : 0;
        auto* generic = editors[number];
        if (generic == nullptr || generic->getEffect() == nullptr)
            continue;

        auto* effect = generic->getEffect();
        const bool matches = parameterId.isNotEmpty() && parameterId == effect->getOnOffParameterId();
        const bool shown = matches ? on == 1 : ! effect->isSwitchOffRequested();
        // Only shown editors advance the row: with the order 2, 0, 1 and effect 0 off, editor 2
        // sits at row 0 and editor 1 at row 1, leaving no gap.
        if (shown)
            ++row;

        generic->setVisible (shown);
        generic->setBounds (0, (int) ((float) row * ((float) rowHeight + 2.0f)), width, rowHeight);
        // setBounds calls resized only when the size changes, so this call refreshes the inner
        // layout of editors that just moved or stayed.
        generic->resized();
        generic->repaint();
    }
}

void ZIRKFXEffectPane::paint (juce::Graphics& g)
{
    if (! editorsCreated)
        createEditors();
    g.fillAll (juce::Colour (0xff202324));
    g.fillAll (ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::fxEffectPaneColourId, juce::Colour (0xff202324)));
}
