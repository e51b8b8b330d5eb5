/*
 * Builds and lays out three rows of filter controls above one response display. The tables at the
 * top give parameter stems, focus positions and places as fractions of the panel, and the control
 * arrays are filled row by row, so an element is found by row times controls per row plus its
 * column. The constructor creates the controls, registers this component as their listener and
 * then binds them to the processor's parameters. A changed knob, box or switch ends in
 * requestDisplayUpdate, which asks the display for a new rendering, while the maximize button acts
 * on the tab area instead.
 */
#include "nebulor/editor/panels/ZIRKFilterComponent.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/panels/ZIRKFilterDisplay.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;
using ZIRKPanelParts::near;

namespace
{
// Serves knobs and combo boxes alike: stem is the parameter id without its filter suffix,
// focusOffset the place within the row's block of twelve focus numbers.
struct Knob
{
    const char* stem;
    int focusOffset;
};

// Per filter row, in the order of the knobs array.
const Knob knobTable[ZIRKFilterComponent::knobsPerFilter] = {
    { "m_fFilterDryWet", 2 }, { "m_fFilterDrive", 3 }, { "m_fFilterCutoff", 4 }, { "m_fFilterReso", 5 },
    { "m_fFilterScale", 6 },  { "m_fFilterGain", 7 },  { "m_fVCFEnvMod", 9 },
};
// The offsets interleave with knobTable: type 1, knobs 2 to 7, envelope box 8, ENV MOD knob 9,
// routings 10 and 11. Focus therefore runs from left to right although knobs and boxes are created
// in separate loops.
const Knob boxTable[ZIRKFilterComponent::boxesPerFilter] = {
    { "m_uFilterType", 1 }, { "m_uVCFEnv", 8 }, { "m_uFilterRouting", 10 }, { "m_uFilterRouting2", 11 },
};
// Index of m_fFilterCutoff in knobTable. resized gives this knob a larger cell, so the two must be
// changed together.
constexpr int cutoffKnob = 2;

// Six captions for seven knobs: the last knob is named by the ENV MOD column header instead.
const char* const rowCaptions[] = { "WET", "DRIVE", "CUTOFF", "RESO", "SCALE", "GAIN" };
const float rowCaptionX[] = { 0.2288f, 0.2863f, 0.3513f, 0.4188f, 0.4763f, 0.5275f };
const char* const columnHeaders[] = { "TYPE", "VCFENV", "ENV MOD", "ROUTING 1", "ROUTING 2" };
const float columnHeaderX[] = { 0.08f, 0.6088f, 0.6975f, 0.7863f, 0.895f };

// Knob x per row position (cutoff has its own size); envelope modulation sits a little
// further right on rows 2 and 3.
const float knobX[] = { 0.2375f, 0.2938f, 0.355f, 0.4263f, 0.4825f, 0.5387f, 0.7212f };
const float boxX[] = { 0.0512f, 0.6125f, 0.7875f, 0.895f };

const float knobY[] = { 0.0487f, 0.1739f, 0.2852f };
// The larger cutoff knob starts higher so that its bottom edge meets the caption line: in the
// first row 0.033 + 0.087 = 0.12, which is captionY[0].
const float cutoffY[] = { 0.033f, 0.1565f, 0.273f };
const float captionY[] = { 0.12f, 0.2435f, 0.3617f };
const float boxY[] = { 0.073f, 0.1878f, 0.3026f };
// Centres the switch on the type box: in the first row 0.0713 + 0.0313 / 2 and 0.073 + 0.0278 / 2
// both come to about 0.087.
const float switchY[] = { 0.0713f, 0.1861f, 0.3009f };
const float stripY[] = { 0.1235f, 0.2452f, 0.3635f };

// Turns the zero-based row into the one-based end of a parameter id: row 0 makes m_fFilterCutoff
// into m_fFilterCutoff_Filter1.
juce::String suffix (int filter)
{
    return "_Filter" + juce::String (filter + 1);
}
} // namespace

ZIRKFilterComponent::ZIRKFilterComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    // The running index puts the row captions at 0 to 17 and the column headers at 18 to 22, 3 * 6
    // + 5 = 23 in all. resized relies on this split, and a further caption needs a larger array.
    size_t c = 0;
    for (int filter = 0; filter < numFilters; ++filter)
        for (auto* text : rowCaptions)
            captions[c++] = ZIRKPanelParts::makeCaption (text, juce::Font (9.0f, juce::Font::plain));
    for (auto* text : columnHeaders)
        captions[c++] = ZIRKPanelParts::makeCaption (text, ZIRKPanelParts::syntaxFont (11.0f));
    for (auto& caption : captions)
        addAndMakeVisible (*caption);

    for (int filter = 0; filter < numFilters; ++filter)
    {
        // A row takes twelve focus numbers for its switch, seven knobs and four boxes. Row index 1
        // runs from 12 for the switch to 23 for the last box, and row index 2 begins at 24.
        const int base = 12 * filter;
        for (int k = 0; k < knobsPerFilter; ++k)
        {
            auto& knob = knobs[(size_t) (filter * knobsPerFilter + k)];
            knob = std::make_unique<ZIRKParameterSlider> (knobTable[k].stem + suffix (filter));
            ZIRKPanelParts::styleKnob (*knob);
            knob->setExplicitFocusOrder (base + knobTable[k].focusOffset);
            knob->addListener (this);
            addAndMakeVisible (*knob);
        }
    }

    for (int filter = 0; filter < numFilters; ++filter)
    {
        auto& onOff = switches[(size_t) filter];
        onOff = std::make_unique<ZIRKParameterButton> ("m_bOnOff" + suffix (filter));
        onOff->setButtonText ({});
        // Filter 1's switch keeps the default order; those of filters 2 and 3 lead their rows.
        if (filter > 0)
            onOff->setExplicitFocusOrder (12 * filter);
        onOff->addListener (this);
        addAndMakeVisible (*onOff);
    }

    for (int filter = 0; filter < numFilters; ++filter)
    {
        for (int b = 0; b < boxesPerFilter; ++b)
        {
            auto& box = boxes[(size_t) (filter * boxesPerFilter + b)];
            box = std::make_unique<ZIRKParameterComboBox> (boxTable[b].stem + suffix (filter));
            ZIRKPanelParts::styleComboBox (*box);
            box->setExplicitFocusOrder (12 * filter + boxTable[b].focusOffset);
            box->addListener (this);
            addAndMakeVisible (*box);
        }
    }

    // The display has to exist before the controls are bound: a value change reported during
    // binding would reach requestDisplayUpdate, which uses the pointer unchecked.
    display = std::make_unique<ZIRKFilterDisplay> (processor);
    display->setName ("c_filterDisplay");
    addAndMakeVisible (*display);

    maximizeButton = ZIRKPanelParts::makeMaximizeButton (processor);
    addAndMakeVisible (*maximizeButton);

    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);

    maximizeButton->addListener (this);
    display->setAudioProcessor (processor);
    display->setEditor (editor);
    setOpaque (true);
}

ZIRKFilterComponent::~ZIRKFilterComponent()
{
    setLookAndFeel (nullptr);
    maximizeButton->removeListener (this);
    // The explicit resets set the order of destruction. Left to the members it would run in
    // reverse of their declaration, with the maximize button first and the captions last.
    for (auto& caption : captions)
        caption.reset();
    for (auto& knob : knobs)
        knob.reset();
    for (auto& onOff : switches)
        onOff.reset();
    for (auto& box : boxes)
        box.reset();
    display.reset();
    maximizeButton.reset();
}

juce::Button& ZIRKFilterComponent::getMaximizeButton() noexcept
{
    return *maximizeButton;
}

// Counts the request even if the display drops it because it is not showing.
void ZIRKFilterComponent::requestDisplayUpdate()
{
    ++displayRequests;
    display->updateContentAsync (false);
}

void ZIRKFilterComponent::sliderValueChanged (juce::Slider*)
{
    requestDisplayUpdate();
}

void ZIRKFilterComponent::comboBoxChanged (juce::ComboBox*)
{
    requestDisplayUpdate();
}

void ZIRKFilterComponent::buttonClicked (juce::Button* button)
{
    if (button == maximizeButton.get())
        ZIRKPanelParts::toggleTabArea (editor);
    else
        requestDisplayUpdate();
}

void ZIRKFilterComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    auto at = [w, h] (float fx, float fy) { return juce::Point<int> (near (w * fx), near (h * fy)); };

    // setOpaque promises that every pixel is painted, so an opaque fill goes below the theme
    // gradients.
    g.fillAll (juce::Colour (0xff323e44));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::filterPanelFromColourId, at (0.7544f, 0.0574f),
                                       ZIRKColours::filterPanelToColourId, at (1.0133f, 0.5077f));

    // The strips behind each row's knob captions.
    const juce::Point<int> stripFrom[] = { at (0.33f, 0.1113f), at (0.34f, 0.2226f), at (0.34f, 0.3478f) };
    const juce::Point<int> stripTo[] = { at (0.63f, 0.153f), at (0.63f, 0.2783f), at (0.62f, 0.3896f) };
    for (int row = 0; row < numFilters; ++row)
    {
        const juce::Rectangle<int> strip (near (w * 0.24f), near (h * stripY[row]), near (w * 0.35f), near (h * 0.0174f));
        ZIRKPanelParts::fillThemeGradient (g, theme, strip, ZIRKColours::sectionHeaderFromColourId, stripFrom[row],
                                           ZIRKColours::sectionHeaderToColourId, stripTo[row]);
    }
}

void ZIRKFilterComponent::resized()
{
    const int w = getWidth(), h = getHeight();

    for (int row = 0; row < numFilters; ++row)
    {
        for (int k = 0; k < knobsPerFilter; ++k)
        {
            auto& knob = *knobs[(size_t) (row * knobsPerFilter + k)];
            if (k == cutoffKnob)
                knob.setBounds (fractionBounds (w, h, knobX[k], cutoffY[row], 0.0625f, 0.087f));
            else
            {
                const float x = (k == knobsPerFilter - 1 && row > 0) ? 0.7225f : knobX[k];
                knob.setBounds (fractionBounds (w, h, x, knobY[row], 0.05f, 0.0696f));
            }
        }

        for (int i = 0; i < 6; ++i)
            captions[(size_t) (row * 6 + i)]->setBounds (fractionBounds (w, h, rowCaptionX[i], captionY[row], 0.0663f, 0.0209f));

        switches[(size_t) row]->setBounds (fractionBounds (w, h, 0.01f, switchY[row], 0.0225f, 0.0313f));

        for (int b = 0; b < boxesPerFilter; ++b)
        {
            auto& box = *boxes[(size_t) (row * boxesPerFilter + b)];
            // The type box is the wide one: it ends at 0.0512 + 0.1638 = 0.215, just left of the
            // first knob at 0.2375.
            if (b == 0)
                box.setBounds (fractionBounds (w, h, boxX[b], boxY[row], 0.1638f, 0.0278f));
            else
                box.setBounds (fractionBounds (w, h, boxX[b], boxY[row], 0.0938f, 0.0244f));
        }
    }

    for (int i = 0; i < 5; ++i)
        captions[(size_t) (18 + i)]->setBounds (fractionBounds (w, h, columnHeaderX[i], 0.0139f, 0.095f, 0.0209f));

    // The left edge is derived from the right one, which sits at 0.99 of the width: a panel 800
    // wide gives a display of about 784 that starts near x = 8.
    const int displayWidth = near ((float) w * 0.98f);
    display->setBounds (near ((float) w * 0.99f) - displayWidth, near ((float) h * 0.4035f), displayWidth,
                        near ((float) h * 0.5844f));
    maximizeButton->setBounds (ZIRKPanelParts::maximizeButtonBounds (w, h));
}
