/*
 * Shows the modulation matrix as sixteen rows below a line of column captions, with one button
 * that empties the matrix and one that toggles the tab area. The constructor makes buttons and
 * captions first, because building the rows ends in a layout that touches them all. Each row is
 * tied to one slot by its index and does its own refreshing, so this component just passes start,
 * stop and update requests on. The slot settings live in the processor's engine; deleting changes
 * them there and then asks for a UI refresh.
 */
#include "nebulor/editor/modulation/ZIRKMatrixComponent.h"

#include <cstring>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/modulation/ZIRKDragMatrix.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;
using ZIRKPanelParts::near;

namespace
{
// A waste bin, 21 x 20.
const char* const deleteIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="20" viewBox="0 0 21 20">)"
    R"(<path fill="#FFFFFF" fill-rule="evenodd" d="M8 0H13A1 1 0 0 1 14 1V2H19V4H2V2H7V1A1 1 0 0 1 8 0Z)"
    R"(M3.5 5H17.5L16.4 18.2A2 2 0 0 1 14.4 20H6.6A2 2 0 0 1 4.6 18.2Z)"
    R"(M7 7.5V17.5H8.5V7.5Z M9.75 7.5V17.5H11.25V7.5Z M12.5 7.5V17.5H14V7.5Z"/></svg>)";

std::unique_ptr<juce::Label> makeColumnCaption (const char* text)
{
    return ZIRKPanelParts::makeCaption (text, juce::Font (15.0f, juce::Font::plain), juce::Justification::centredLeft);
}
} // namespace

ZIRKMatrixComponent::ZIRKMatrixComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    // The SVG length is passed without the terminating zero.
    deleteAllButton = std::make_unique<ZIRKDrawableButton> ("c_iconDelSlots", deleteIconSvg, std::strlen (deleteIconSvg),
                                                            "Delete all matrix modulation slots");
    deleteAllButton->setAudioProcessor (processor);
    deleteAllButton->setName ("c_iconDelSlots");
    addAndMakeVisible (*deleteAllButton);

    sourceCaption = makeColumnCaption ("SOURCE");
    destinationCaption = makeColumnCaption ("DESTINATION");
    polarityCaption = makeColumnCaption ("POLARITY");
    valueCaption = makeColumnCaption ("VALUE");
    curveCaption = makeColumnCaption ("CURVE");
    for (auto* caption : { sourceCaption.get(), destinationCaption.get(), polarityCaption.get(), valueCaption.get(), curveCaption.get() })
        addAndMakeVisible (*caption);

    maximizeButton = ZIRKPanelParts::makeMaximizeButton (processor);
    addAndMakeVisible (*maximizeButton);

    setOpaque (true);
    if (! rowsBuilt)
        buildSlotRows();
}

// Listeners are removed while both buttons still exist. The rows are then deleted explicitly; left
// to member order, they would go after the captions and buttons, since they are declared before
// them.
ZIRKMatrixComponent::~ZIRKMatrixComponent()
{
    deleteAllButton->removeListener (this);
    maximizeButton->removeListener (this);
    rows.clear();
}

// Meant to run once: rows are appended without clearing, so a second call would double them. The
// buttons and captions must already exist, because the closing resized() dereferences them.
// Listeners are registered here, not in the constructor.
void ZIRKMatrixComponent::buildSlotRows()
{
    for (int slot = 0; slot < numSlots; ++slot)
        addAndMakeVisible (rows.add (new ZIRKDragMatrix (editor, processor, slot)));
    deleteAllButton->addListener (this);
    maximizeButton->addListener (this);
    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);
    rowsBuilt = true;
    resized();
}

// Points to a string literal, so it stays valid for the whole run and must not be freed.
const char* ZIRKMatrixComponent::getDeleteIconSvg() noexcept
{
    return deleteIconSvg;
}

juce::Button& ZIRKMatrixComponent::getDeleteAllButton() noexcept
{
    return *deleteAllButton;
}

juce::Button& ZIRKMatrixComponent::getMaximizeButton() noexcept
{
    return *maximizeButton;
}

void ZIRKMatrixComponent::startAutoUpdate()
{
    // JUCE expects a component to be showing before it takes keyboard focus, so a hidden tab skips
    // this but still starts its rows.
    if (isShowing())
        grabKeyboardFocus();
    for (auto* row : rows)
        row->startAutoUpdate();
}

void ZIRKMatrixComponent::stopAutoUpdate()
{
    for (auto* row : rows)
        row->stopAutoUpdate();
}

void ZIRKMatrixComponent::updateAllCurves()
{
    for (auto* row : rows)
        row->updateContent();
}

void ZIRKMatrixComponent::buttonClicked (juce::Button* button)
{
    // Handled before the processor check, so this button works without a processor while deleting
    // does not.
    if (button == maximizeButton.get())
    {
        ZIRKPanelParts::toggleTabArea (editor);
        return;
    }
    if (button != deleteAllButton.get() || processor == nullptr)
        return;

    // No question asked: every slot goes back to its empty settings, and the editor's next
    // refresh shows it everywhere.
    processor->getEngine().getSettings().clearModMatrix();
    processor->requestUIUpdate (true, true, true, -1, -1);
}

void ZIRKMatrixComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    // The component is declared opaque and so has to cover its whole area; this fill does so
    // whatever the gradient leaves.
    g.fillAll (juce::Colour (0xff323e44));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::matrixPanelFromColourId,
                                       { near (w * 0.1f), near (h * 0.3448f) }, ZIRKColours::matrixPanelToColourId,
                                       { near (w * 0.08f), near (h * 0.1948f) });
}

void ZIRKMatrixComponent::resized()
{
    const int w = getWidth(), h = getHeight();

    // The height is split into one band per row plus one for the captions, which also keeps the
    // divisor at 1 when there are no rows. With 16 rows and a height of 680, step is 40 and each
    // row is 36 high (5 % less at either end); row 0 starts at 40 and row 15 at 640.
    const int step = h / (rows.size() + 1);
    const int rowHeight = (int) ((float) step - 2.0f * (0.05f * (float) step));
    for (int k = 0; k < rows.size(); ++k)
        rows[k]->setBounds (0, (int) ((float) (k + 1) * (float) step), w, rowHeight);

    deleteAllButton->setBounds (fractionBounds (w, h, 0.85f, 0.0104f, 0.0575f, 0.0296f));
    sourceCaption->setBounds (fractionBounds (w, h, 0.0187f, 0.0104f, 0.12f, 0.0209f));
    destinationCaption->setBounds (fractionBounds (w, h, 0.3787f, 0.0104f, 0.12f, 0.0209f));
    polarityCaption->setBounds (fractionBounds (w, h, 0.2387f, 0.0104f, 0.12f, 0.0209f));
    valueCaption->setBounds (fractionBounds (w, h, 0.6f, 0.0104f, 0.12f, 0.0209f));
    curveCaption->setBounds (fractionBounds (w, h, 0.6725f, 0.0104f, 0.12f, 0.0209f));
    maximizeButton->setBounds (ZIRKPanelParts::maximizeButtonBounds (w, h));
}
