/*
 * Builds one row of a bus's effect list, paints it from the theme and turns user actions into two
 * flows. A change of the switch goes through notifySwitch to the notifier as a parameter id with 1
 * or 0. A dropped handle goes through itemDropped, which looks up both effects in the bus's
 * sequence, swaps them and has the main component refresh. The row keeps its effect number for
 * life while its place in the sequence can change, so positions are looked up at each drop.
 */
#include "nebulor/editor/panels/ZIRKDragFX.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/editor/panels/ZIRKGUINotifier.h"
#include "nebulor/editor/modulation/ZIRKImageButton.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// The bars start at y 45, 60 and 75 and are 8 high, so the last ends at 83; the arrow bases at 34
// and 94 leave the same gap of 11 above and below. Uncovered pixels stay transparent, which lets
// an overlay colour tint just the shapes.
juce::Image drawHandleImage()
{
    // Three grip bars between an up and a down arrow: "move this row".
    constexpr float size = 128.0f;
    juce::Image image (juce::Image::ARGB, (int) size, (int) size, true);
    juce::Graphics g (image);
    g.setColour (juce::Colour (0xffd8d8d8));
    for (int i = 0; i < 3; ++i)
        g.fillRoundedRectangle (22.0f, 45.0f + 15.0f * (float) i, 84.0f, 8.0f, 4.0f);

    juce::Path arrows;
    arrows.addTriangle (64.0f, 6.0f, 40.0f, 34.0f, 88.0f, 34.0f);
    arrows.addTriangle (64.0f, 122.0f, 40.0f, 94.0f, 88.0f, 94.0f);
    g.fillPath (arrows);
    return image;
}

int rnd (float v)
{
    return juce::roundToInt (v);
}
} // namespace

juce::Image ZIRKDragFX::getHandleImage()
{
    // Drawn on the first call. A copied juce::Image refers to the same pixels, so drawing into a
    // returned image would change the picture of every handle.
    static const juce::Image image = drawHandleImage();
    return image;
}

ZIRKDragFX::ZIRKDragFX (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int bus, int number,
                        const juce::String& onOffParameterId, ZIRKGUINotifier* n)
    : juce::GroupComponent (juce::String(), juce::String()),
      processor (p), editor (e), notifier (n), busNumber (bus), effectNumber (number)
{
    setTextLabelPosition (juce::Justification::left);
    // Clicks pass through the row itself but still reach its children, such as the switch and the
    // handle.
    setInterceptsMouseClicks (false, true);

    const juce::String handleName = handlePrefix + juce::String (effectNumber);
    handle = std::make_unique<ZIRKImageButton> (handleName);
    addAndMakeVisible (*handle);
    handle->setAudioProcessor (processor);
    const auto picture = getHandleImage();
    handle->setImages (false, true, true, picture, 1.0f, juce::Colour (0x451c6d2f), picture, 1.0f,
                       juce::Colours::transparentBlack, picture, 1.0f, juce::Colours::transparentBlack);

    juce::String effectName;
    // Without a processor, or without an effect of this number, the name stays empty and the row
    // is still built.
    if (processor != nullptr)
        if (auto* effect = processor->getEngine().getFXBus (busNumber).getEffect (effectNumber))
            effectName = effect->getEffectName();
    nameLabel = std::make_unique<juce::Label> ("new label", effectName);
    addAndMakeVisible (*nameLabel);
    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setEditable (false, false, false);

    onOffSwitch = std::make_unique<ZIRKParameterButton> (onOffParameterId);
    onOffSwitch->setAudioProcessor (processor);
    onOffSwitch->bindParameter (editor, onOffParameterId, 0);
    // Registered after the binding, so state set while binding does not reach the notifier through
    // this row.
    onOffSwitch->addListener (this);
    addAndMakeVisible (*onOffSwitch);
}

ZIRKDragFX::~ZIRKDragFX()
{
    onOffSwitch->removeListener (this);
}

void ZIRKDragFX::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    onOffSwitch->setBounds (0, rnd (h * 0.05f), rnd (w * 0.2f), rnd (h * 0.9f));
    nameLabel->setBounds (rnd (w * 0.2f), rnd (h * 0.2f), rnd (w * 0.6f), rnd (h * 0.6f));
    handle->setBounds (rnd (w * 0.8f), rnd (h * 0.05f), rnd (w * 0.2f), rnd (h * 0.9f));
}

void ZIRKDragFX::paint (juce::Graphics& g)
{
    if (processor == nullptr)
        return;
    // Alpha 102 of 255 gives the gradient about 40 percent opacity, so what lies behind the row
    // shows through.
    const auto a = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::sectionHeaderFromColourId, juce::Colour (0xff3a4a52))
                       .withAlpha ((juce::uint8) 102);
    const auto b = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::sectionHeaderToColourId, juce::Colour (0xff20282c))
                       .withAlpha ((juce::uint8) 102);
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setGradientFill (juce::ColourGradient (a, 0.0f, 0.0f, b, w, h, false));
    g.fillRect (getLocalBounds());
    g.setColour (ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::groupOutlineColourId, juce::Colour (0xff808080)));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 3.0f, 2.0f);
}

void ZIRKDragFX::lookAndFeelChanged()
{
    juce::GroupComponent::lookAndFeelChanged();
    applyThemeOverlays();
}

void ZIRKDragFX::applyThemeOverlays()
{
    if (handle != nullptr)
        applyHandleOverlays (*handle, processor);
}

// Without a processor or a theme the button keeps the overlays it has, which for a new row are
// those set in the constructor.
void ZIRKDragFX::applyHandleOverlays (ZIRKImageButton& button, ZIRKAudioProcessor* processor)
{
    if (processor == nullptr || ZIRKEditorAccess::getTheme (processor) == nullptr)
        return;
    // An opaque overlay covers the picture's own grey, so the theme's colour needs full alpha
    // here. Each contrasting step then sets the over and down states apart from the normal one.
    const auto base = ZIRKEditorAccess::getThemeColour (processor, ZIRKColours::groupOutlineColourId, juce::Colour (0xff808080))
                          .withAlpha (1.0f);
    const auto normal = base.contrasting (0.5f);
    const auto picture = getHandleImage();
    button.setImages (false, true, true, picture, 1.0f, normal, picture, 1.0f, normal.contrasting (0.3f),
                      picture, 1.0f, normal.contrasting (0.5f));
}

// An empty id is held back because ZIRKFXEffectPane::arrangeEditors reads it as "no particular
// effect" and would ignore the value sent with it.
void ZIRKDragFX::notifySwitch()
{
    const auto id = onOffSwitch->getComponentID();
    if (notifier != nullptr && id.isNotEmpty())
        notifier->onEffectSwitched (id, onOffSwitch->getToggleState() ? 1 : 0);
}

void ZIRKDragFX::buttonClicked (juce::Button* button)
{
    if (button == onOffSwitch.get())
        notifySwitch();
}

// JUCE calls this for hover and press changes as well as toggles, so the notifier can get the same
// value several times and must accept repeats. ZIRKFXPane does: it just lays its editors out
// again.
void ZIRKDragFX::buttonStateChanged (juce::Button* button)
{
    if (button == onOffSwitch.get())
        notifySwitch();
}

bool ZIRKDragFX::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (processor == nullptr || source == nullptr || ! source->getComponentID().contains (handlePrefix))
        return false;

    // The bus tabs switch pages while something is dragged over them, so a handle can reach
    // another bus's list: each bus reorders only its own effects.
    if (auto* sourceRow = source->findParentComponentOfClass<ZIRKDragFX>())
        return sourceRow->processor == processor && sourceRow->busNumber == busNumber;
    // A handle that sits in no row has no bus to compare and is accepted.
    return true;
}

void ZIRKDragFX::itemDropped (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;

    const auto id = details.sourceComponent->getComponentID();
    // handlePrefix has 12 characters, so "FXDragButton7" gives 7 and the bare prefix gives 0. A
    // prefix of another length needs another number here.
    const int dragged = id.length() > 12 ? id.substring (12).getIntValue() : 0;
    if (dragged == effectNumber)
        return;

    auto& bus = processor->getEngine().getFXBus (busNumber);
    // With the order 0, 1, 2, 3, dropping handle 3 on row 1 gives target 1 and source 3, and the
    // order becomes 0, 3, 2, 1: the effects between them stay put. If either position is negative
    // the order is left alone.
    const int target = bus.findPositionInSequence (effectNumber);
    const int source = bus.findPositionInSequence (dragged);
    if (target >= 0 && source >= 0)
    {
        // Under the bus's order lock: the audio thread keeps the old order for the block it is
        // in and plays the new one from the next.
        bus.swapPositionsInSequence (target, source);
        // The order is stored with the patch but is no parameter: tell the host it changed.
        processor->updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
    }

    // The refresh goes through the whole editor and also runs when no swap took place.
    auto* owner = editor != nullptr ? editor : ZIRKEditorAccess::getEditor (processor);
    if (owner != nullptr)
        if (auto* main = owner->getMainComponent())
            main->updateAll();
}
