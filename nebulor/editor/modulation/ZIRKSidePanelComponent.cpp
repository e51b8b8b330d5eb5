/*
 * Builds the panel from one static table: each row gives a drag box its source, caption, help text
 * and vertical place, and the custom-modulator knobs are slipped in among the boxes. The
 * constructor creates the children, hands the processor and editor to the boxes in a second,
 * separate order, binds the knobs and sets the size last. Positions are fractions of the panel's
 * width and height, so resized lays everything out at any size. The processor may be null; the
 * panel then keeps its fixed captions and a plain background.
 */
#include "nebulor/editor/modulation/ZIRKSidePanelComponent.h"

#include <cmath>

#include "nebulor/editor/modulation/ZIRKDragSource.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// One drag box. The source text serves twice: it is looked up in modMatrixSourceNames for the
// source's index, and with c_dd_ in front it becomes the component name that the registration loop
// searches for. The y is the top edge as a fraction of the panel's height.
struct SourceRow
{
    const char* caption;
    const char* source; // entry of the modulation-source name table
    const char* help;
    float y;
};

const char* const envelopeHelp = "Use the editors on the LFO MSEG ENV tab to define MSEG envelopes.";
const char* const lfoHelp = "Use the editors on the LFO MSEG ENV tab to define LFO shapes and synchronization.";
const char* const stepHelp = "Use the editors on the ARP tab to edit step sequencer shapes and synchronization.";
const char* const customHelp = "Custom modulatrors are macros that shall predefine parameters that might be automated from "
                               "within the DAW. You can change the name by clicking on the text. You can also link the mod. "
                               "wheel to one of the custome modulatiors in setting.";

// Creation order; the custom-modulator knobs follow the fourth row.
const SourceRow rows[ZIRKSidePanelComponent::numDragSources] = {
    { "VELOC", "Velocity", "Velocity is the force with which a note is played.", 0.0115f },
    { "MODWH", "ModWheel", "The ModWheel modulation source is linked to MIDI CC 1. Please make sure that this is properly mapped in your DAW.", 0.0397f },
    { "KYTRK", "KeyTrack", "KeyTrack distributes the MIDI notes from c0 to c5 to a modulation range from -1 to 1.", 0.0679f },
    { "ATOUC", "AfterTouch", "The plug-in supports both channel and polyphonic aftertouch.", 0.0961f },
    { "MSEG1", "MSEG1Env", envelopeHelp, 0.1244f },
    { "MSEG2", "MSEG2Env", envelopeHelp, 0.1526f },
    { "MSEG3", "MSEG3Env", envelopeHelp, 0.1808f },
    { "MSEG4", "MSEG4Env", envelopeHelp, 0.209f },
    { "MSEG5", "MSEG5Env", envelopeHelp, 0.2372f },
    { "LFO1", "LFO1", lfoHelp, 0.2654f },
    { "LFO2", "LFO2", lfoHelp, 0.2936f },
    { "LFO3", "LFO3", lfoHelp, 0.3218f },
    { "STSEQ2", "StepSeq2", stepHelp, 0.4346f },
    { "STSEQ3", "StepSeq3", stepHelp, 0.4628f },
    { "STSEQ1", "StepSeq1", stepHelp, 0.4064f },
    { "INENV", "InputEnvelope", "The input envelope modualtion sources processes the audio input signal the plug-in with an envelope follower. This can be used to modulate parameters.", 0.491f },
    { "Custom1", "CustomModulator1", customHelp, 0.7167f },
    { "Custom2", "CustomModulator2", customHelp, 0.7987f },
    { "Custom3", "CustomModulator3", customHelp, 0.8808f },
    { "Custom4", "CustomModulator4", customHelp, 0.9628f },
    { "LFO4", "LFO4", lfoHelp, 0.35f },
    { "LFO5", "LFO5", lfoHelp, 0.3782f },
    { "RNDDRIFT-", "RandomDriftSlow", "This adds slow random movement to the parameter within the modulation range.", 0.5192f },
    { "RNDDRIFT+", "RandomDriftFast", "This adds very fast random movement to the parameter within the modulation range.", 0.5474f },
    { "MPE-/+", "MPETimbreMinMax", "This assigns the MPE timbre dimension (CC74) to a parameter. In this case the full value range is used to create values from -1 to 1.", 0.5744f },
    { "MPE+", "MPETimbreMax", "This assigns the MPE timbre dimension (CC74) to a parameter. In this case values from 64 to 127 are used to create values from -1 to 1.", 0.6026f },
    { "MPE-", "MPETimbreMin", "This assigns the MPE timbre dimension (CC74) to a parameter. In this case values from 0 to 64 are used to create values from -1 to 1.", 0.6308f },
};

// Index of the Custom1 row. The four custom rows must stay together and in order, since
// getCustomModulatorSource adds 0..3 to this; a row inserted above them means raising it.
constexpr int firstCustomRow = 16;
// The knobs are added as children straight after row 3 (ATOUC), which sets their place in the
// child order; the destructor uses the same index.
constexpr int knobsAfterRow = 3;
const float knobY[ZIRKSidePanelComponent::numCustomModulators] = { 0.6654f, 0.7474f, 0.8295f, 0.9115f };

// The order in which the boxes enter the editor's registry.
const char* const registrationOrder[] = {
    "Velocity", "AfterTouch", "ModWheel", "MSEG1Env", "MSEG2Env", "MSEG3Env", "MSEG4Env", "MSEG5Env",
    "LFO1", "LFO2", "LFO3", "LFO4", "LFO5", "StepSeq1", "StepSeq2", "StepSeq3", "KeyTrack", "InputEnvelope",
    "RandomDriftSlow", "RandomDriftFast", "MPETimbreMinMax", "MPETimbreMin", "MPETimbreMax",
    "CustomModulator1", "CustomModulator2", "CustomModulator3", "CustomModulator4",
};

// Rounds to the nearest whole pixel, where a plain cast would cut off. The second row's top at a
// height of 780 is 0.0397 * 780 = 30.97, which gives 31 and not 30.
int r (float v) { return (int) std::nearbyint (v); }
} // namespace

ZIRKSidePanelComponent::ZIRKSidePanelComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    for (int i = 0; i < numDragSources; ++i)
    {
        const auto& row = rows[i];
        const juce::String help = juce::String ("Drag modulation source to parameter control that you want to modulate. ")
                                + row.help;
        // The index comes from the name table and not from the row number, so rows can be arranged
        // freely as long as the source text matches an entry there.
        sources[(size_t) i] = std::make_unique<ZIRKDragSource> (modMatrixSourceNames.indexOf (row.source),
                                                                juce::String ("c_dd_") + row.source, row.caption, help);
        addAndMakeVisible (*sources[(size_t) i]);

        if (i == knobsAfterRow)
            for (int k = 0; k < numCustomModulators; ++k)
            {
                // The names run from m_fCustomModulator1 to m_fCustomModulator4, while the array
                // index k starts at 0.
                auto knob = std::make_unique<ZIRKParameterSlider> ("m_fCustomModulator" + juce::String (k + 1));
                knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
                knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
                knob->addListener (this);
                addAndMakeVisible (*knob);
                knobs[(size_t) k] = std::move (knob);
            }
    }

    // For each name in the list the matching box is looked up by component name. A new row
    // therefore needs an entry in registrationOrder as well; without one, its box is not given the
    // processor and editor here.
    for (const auto* name : registrationOrder)
        for (auto& source : sources)
            if (source->getName() == juce::String ("c_dd_") + name)
                source->setAudioProcessor (processor, editor);

    // Code 2: a hovered source lights no tab for these knobs.
    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, 2);

    setOpaque (true);
    // This must stay behind the creation loop: setSize calls resized at once, and resized
    // dereferences each box and knob.
    setSize (144, 780);
}

ZIRKSidePanelComponent::~ZIRKSidePanelComponent()
{
    // Children go in the order in which they were made, with the knobs between rows 3 and 4,
    // instead of the reverse member order that the compiler would use.
    for (int i = 0; i < numDragSources; ++i)
    {
        sources[(size_t) i].reset();
        if (i == knobsAfterRow)
            for (auto& knob : knobs)
                knob.reset();
    }
}

ZIRKDragSource* ZIRKSidePanelComponent::getDragSource (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numDragSources) ? sources[(size_t) index].get() : nullptr;
}

ZIRKDragSource* ZIRKSidePanelComponent::getCustomModulatorSource (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numCustomModulators) ? sources[(size_t) (firstCustomRow + index)].get() : nullptr;
}

ZIRKParameterSlider* ZIRKSidePanelComponent::getCustomModulatorKnob (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numCustomModulators) ? knobs[(size_t) index].get() : nullptr;
}

void ZIRKSidePanelComponent::updateCustomModulatorNames()
{
    if (processor == nullptr)
        return;
    // Works on a local copy of the preset, from which the four names are then taken. Without a
    // processor the captions stay as they are.
    const auto preset = processor->getPresetData().getCurrentPreset();
    const juce::String names[] = { preset.customModulator1, preset.customModulator2, preset.customModulator3,
                                   preset.customModulator4 };
    for (int k = 0; k < numCustomModulators; ++k)
        getCustomModulatorSource (k)->setLabelText (names[k]);
}

void ZIRKSidePanelComponent::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    for (int i = 0; i < numDragSources; ++i)
    {
        // At the default width of 144, LFO4 starts at 17 and the other boxes at 16. The caption is
        // wrapped in a juce::String so that the text is compared and not the pointers.
        const float x = juce::String (rows[i].caption) == "LFO4" ? 0.1181f : 0.1111f;
        sources[(size_t) i]->setBounds (r (x * w), r (rows[i].y * h), r (0.8333f * w), r (0.0256f * h));
    }
    // At 144 x 780 a knob is 40 x 40 with its left edge at 74. The first one's top is 519, so it
    // ends at 559, just where the Custom1 box begins.
    for (int k = 0; k < numCustomModulators; ++k)
        knobs[(size_t) k]->setBounds (r (0.5139f * w), r (knobY[k] * h), r (0.2778f * w), r (0.0513f * h));
}

void ZIRKSidePanelComponent::paint (juce::Graphics& g)
{
    // The panel is declared opaque, so each pixel has to be covered even when there is no theme
    // and the gradient below is skipped.
    g.fillAll (juce::Colour (0xff323e44));
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    if (theme == nullptr)
        return;
    const float w = (float) getWidth(), h = (float) getHeight();
    // The gradient's ends lie outside the panel: at 144 x 780 it runs from (-8, 396) to (160,
    // 434), almost level, so the colour changes mainly from left to right.
    g.setGradientFill (juce::ColourGradient (
        theme->findZIRKColour (ZIRKColours::panelBackgroundFromColourId), (float) r (-0.0556f * w), (float) r (0.5073f * h),
        theme->findZIRKColour (ZIRKColours::panelBackgroundToColourId), (float) r (1.1111f * w), (float) r (0.5561f * h), false));
    g.fillRect (getLocalBounds());
}
