/*
 * Builds one row of modulation-matrix controls from its slot index and passes user actions on to
 * the engine settings. The constructor creates the children, adds them and then binds them, so
 * boxes and knobs reach their parameters through the binding, while delete and drop call the
 * settings directly. A row's handle carries the zero-based slot number in its name, and that text
 * is all the receiving row has for telling which slot was dragged. Without a processor the row
 * still lays out its children but paints nothing and ignores clicks and drops.
 */
#include "nebulor/editor/modulation/ZIRKDragMatrix.h"

#include <cstdlib>
#include <cstring>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKDragFX.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/modulation/ZIRKImageButton.h"
#include "nebulor/editor/modulation/ZIRKMatrixComponent.h"
#include "nebulor/editor/modulation/ZIRKModMatCurveDisplay.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;

ZIRKDragMatrix::ZIRKDragMatrix (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int slotIndex)
    : juce::GroupComponent (juce::String(), juce::String()), processor (p), editor (e), slot (slotIndex)
{
    // The row itself takes no mouse clicks but its children do, so the space between the controls
    // lets clicks through.
    setInterceptsMouseClicks (false, true);
    const int n = slot + 1;

    // Parameter ids count from one and the handle's name from zero: the row with slot 4 uses
    // parameters numbered 5 and a handle ending in 4. itemDropped() relies on the zero-based
    // number.
    handle = std::make_unique<ZIRKImageButton> (handlePrefix + juce::String (slot));
    handle->setAudioProcessor (processor);
    const auto picture = ZIRKDragFX::getHandleImage();
    // All three button states share one picture. The flags keep the button's own size and scale
    // the picture to it in proportion, so resized() alone decides how big the handle is.
    handle->setImages (false, true, true, picture, 1.0f, juce::Colour (0x451c6d2f), picture, 1.0f,
                       juce::Colours::transparentBlack, picture, 1.0f, juce::Colours::transparentBlack);

    sourceBox = std::make_unique<ZIRKParameterComboBox> (ZIRKModMatrixSlot::sourceId (n));
    polarityBox = std::make_unique<ZIRKParameterComboBox> (ZIRKModMatrixSlot::polarityId (n));
    destinationBox = std::make_unique<ZIRKParameterComboBox> (ZIRKModMatrixSlot::destinationId (n));
    for (auto* box : { sourceBox.get(), polarityBox.get(), destinationBox.get() })
        ZIRKPanelParts::styleComboBox (*box);
    valueKnob = std::make_unique<ZIRKParameterSlider> (ZIRKModMatrixSlot::valueId (n));
    curveKnob = std::make_unique<ZIRKParameterSlider> (ZIRKModMatrixSlot::curveId (n));
    for (auto* knob : { valueKnob.get(), curveKnob.get() })
    {
        ZIRKPanelParts::styleKnob (*knob);
        knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 16);
    }
    curveDisplay = std::make_unique<ZIRKModMatCurveDisplay> (slot, editor, processor);
    const char* svg = ZIRKMatrixComponent::getDeleteIconSvg();
    deleteButton = std::make_unique<ZIRKDrawableButton> ("c_iconDelSlot", svg, std::strlen (svg), "Delete matrix modulation slot");
    deleteButton->setAudioProcessor (processor);
    deleteButton->setName ("c_iconDelSlot");
    deleteButton->addListener (this);

    // The element type is spelled out because the children are of different classes, from which no
    // common list type could be deduced.
    for (juce::Component* child : std::initializer_list<juce::Component*> { handle.get(), sourceBox.get(), polarityBox.get(),
                                                                            destinationBox.get(), valueKnob.get(), curveKnob.get(),
                                                                            curveDisplay.get(), deleteButton.get() })
        addAndMakeVisible (child);

    // Binding comes last because it is handed the whole row, which by now holds its boxes and
    // knobs as children.
    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);
}

ZIRKDragMatrix::~ZIRKDragMatrix()
{
    // The row is the button's listener, so it signs off while the button still exists. The resets
    // then remove the children before the base class is torn down.
    deleteButton->removeListener (this);
    handle.reset();
    sourceBox.reset();
    polarityBox.reset();
    destinationBox.reset();
    valueKnob.reset();
    curveKnob.reset();
    curveDisplay.reset();
    deleteButton.reset();
}

juce::Button& ZIRKDragMatrix::getDeleteButton() noexcept
{
    return *deleteButton;
}

void ZIRKDragMatrix::startAutoUpdate()
{
    curveDisplay->startAutoUpdate();
}

void ZIRKDragMatrix::stopAutoUpdate()
{
    curveDisplay->stopAutoUpdate();
}

// The display's timer is the one record of whether updates run; the row keeps no flag that could
// disagree with it.
bool ZIRKDragMatrix::isAutoUpdating() const noexcept
{
    return curveDisplay->isTimerRunning();
}

void ZIRKDragMatrix::updateContent()
{
    curveDisplay->updateContent (true);
}

int ZIRKDragMatrix::getNumForcedUpdates() const noexcept
{
    return curveDisplay->getNumForcedUpdates();
}

void ZIRKDragMatrix::resized()
{
    // Each set of fractions is left, top, width and height. In a row 1000 wide the source box
    // spans 20 to 220 and the polarity box starts at 240, so widening one control means moving its
    // neighbours.
    const int w = getWidth(), h = getHeight();
    handle->setBounds (fractionBounds (w, h, 0.94f, 0.2f, 0.05f, 0.6f));
    sourceBox->setBounds (fractionBounds (w, h, 0.02f, 0.25f, 0.2f, 0.5f));
    polarityBox->setBounds (fractionBounds (w, h, 0.24f, 0.25f, 0.12f, 0.5f));
    destinationBox->setBounds (fractionBounds (w, h, 0.38f, 0.25f, 0.2f, 0.5f));
    valueKnob->setBounds (fractionBounds (w, h, 0.6075f, 0.0f, 0.05f, 1.0f));
    curveKnob->setBounds (fractionBounds (w, h, 0.67f, 0.0f, 0.05f, 1.0f));
    curveDisplay->setBounds (fractionBounds (w, h, 0.7488f, 0.0f, 0.08f, 1.0f));
    deleteButton->setBounds (fractionBounds (w, h, 0.85f, 0.25f, 0.0575f, 0.5f));
}

void ZIRKDragMatrix::paint (juce::Graphics& g)
{
    if (processor == nullptr)
        return;
    auto* theme = processor->getCurrentZIRKLookAndFeel();
    const float w = (float) getWidth(), h = (float) getHeight();
    // The gradient runs from the top left to the bottom right corner at alpha 204 of 255, which is
    // 80 percent, so what lies behind the row shows through a little.
    g.setGradientFill (juce::ColourGradient (
        ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::sectionHeaderFromColourId).withAlpha ((juce::uint8) 204), 0.0f,
        0.0f, ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::sectionHeaderToColourId).withAlpha ((juce::uint8) 204),
        w, h, false));
    g.fillRect (getLocalBounds());
    g.setColour (ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::groupOutlineColourId));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, 3.0f, 2.0f);
}

void ZIRKDragMatrix::lookAndFeelChanged()
{
    juce::GroupComponent::lookAndFeelChanged();
    if (processor != nullptr)
        ZIRKDragFX::applyHandleOverlays (*handle, processor);
}

void ZIRKDragMatrix::buttonClicked (juce::Button* button)
{
    if (button != deleteButton.get() || processor == nullptr)
        return;
    // The slot is cleared before the refresh is requested, so the refresh cannot pick up the old
    // settings.
    processor->getEngine().getSettings().clearModMatrixSlot (slot);
    processor->requestUIUpdate (true, true, true, -1, -1);
}

bool ZIRKDragMatrix::isInterestedInDragSource (const SourceDetails& details)
{
    // The row's own handle passes this test too; itemDropped() sorts that case out.
    return processor != nullptr && details.description.toString().contains (handlePrefix);
}

void ZIRKDragMatrix::itemDropped (const SourceDetails& details)
{
    if (! isInterestedInDragSource (details))
        return;
    const auto text = details.description.toString();
    const auto at = text.indexOf (handlePrefix);
    // The digits after the prefix are the slot: "MatrixDragButton7" dropped on row 2 leaves "7"
    // and swaps slots 2 and 7. A handle dropped on its own row ends at the check below, which also
    // makes the later cast to int lossless.
    const long other = std::atol (text.substring (at + (int) std::strlen (handlePrefix)).toRawUTF8());
    // Only the rows' own handles start these drags; a number that names no slot changes nothing.
    if (other < 0 || other >= CZIRKSettings::numMatrixSlots || other == slot)
        return;
    processor->getEngine().getSettings().swapModMatrixSlots (slot, (int) other);
}
