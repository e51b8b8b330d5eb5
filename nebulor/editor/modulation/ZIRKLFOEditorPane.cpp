/*
 * Builds the page of one LFO from a wave display and a strip of captions, boxes, buttons and
 * knobs. The constructor creates them, makes the pane the listener of each box, button and knob,
 * and then binds the controls to parameters picked by the suffix. resized() lays everything out as
 * fractions of the pane, with the strip on top and the display in the rest. The three listener
 * callbacks read no value from their sender; they just ask the display for a repaint.
 */
#include "nebulor/editor/modulation/ZIRKLFOEditorPane.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/modulation/ZIRKLFOEditor.h"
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
// Right-justified, so the text ends at the right edge of its bounds, where resized() puts the
// control it names.
std::unique_ptr<juce::Label> caption (const juce::String& text)
{
    return ZIRKPanelParts::makeCaption (text, ZIRKPanelParts::syntaxFont (11.0f), juce::Justification::centredRight);
}
} // namespace

ZIRKLFOEditorPane::ZIRKLFOEditorPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                                      const juce::String& suffix, int lfoNo)
    : m_editor (editor), m_processor (processor), m_suffix (suffix), m_iLFONo (lfoNo)
{
    setName (suffix);

    // The display picks its LFO by the same suffix that the binding below gets, so both follow one
    // set of parameters.
    lfoEditor = std::make_unique<ZIRKLFOEditor> (m_processor, m_suffix);
    lfoEditor->setName ("c_lfoEditor");
    addAndMakeVisible (*lfoEditor);

    beatsLabel = caption ("BEATS (DAW)");
    beatsLabel->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    addAndMakeVisible (*beatsLabel);
    syncLabel = caption ("SYNC");
    addAndMakeVisible (*syncLabel);
    freqLabel = caption ("FREQ");
    addAndMakeVisible (*freqLabel);
    rampLabel = caption ("RAMP");
    addAndMakeVisible (*rampLabel);

    // The three factories below share a pattern: create, style or blank, listen, show, return. The
    // listener list and the child list hold raw pointers, so the result must go straight into a
    // member that keeps it alive.
    auto box = [this] (const char* name, const char* nothingSelected, const char* noChoices)
    {
        auto b = std::make_unique<ZIRKParameterComboBox> (name);
        ZIRKPanelParts::styleComboBox (*b);
        b->setTextWhenNothingSelected (nothingSelected);
        b->setTextWhenNoChoicesAvailable (noChoices);
        b->addListener (this);
        addAndMakeVisible (*b);
        return b;
    };
    auto toggle = [this] (const char* name)
    {
        auto b = std::make_unique<ZIRKParameterButton> (name);
        // No text on the button itself: a separate label beside it carries the caption.
        b->setButtonText ({});
        b->addListener (this);
        addAndMakeVisible (*b);
        return b;
    };
    auto knob = [this] (const char* name)
    {
        auto k = std::make_unique<ZIRKParameterSlider> (name);
        ZIRKPanelParts::styleKnob (*k);
        k->addListener (this);
        addAndMakeVisible (*k);
        return k;
    };

    waveBox = box ("m_uLFOWave", "", "---");
    retrigLabel = caption ("RETRIG");
    addAndMakeVisible (*retrigLabel);
    timeBeatsBox = box ("m_uLFOTimeBeats", "choose env mode", "none");
    synchButton = toggle ("m_bLFOSynch");
    retrigButton = toggle ("m_bLFORetrigOnOff");
    perVoiceLabel = caption ("PER VOICE");
    addAndMakeVisible (*perVoiceLabel);
    perVoiceButton = toggle ("m_bLFOPerVoice");
    polarityBox = box ("m_uLFOPolarity", "choose env mode", "none");
    phaseLabel = caption ("PHASE");
    addAndMakeVisible (*phaseLabel);
    rampKnob = knob ("m_fLFORamp");
    phaseKnob = knob ("m_fLFOPhase");
    freqKnob = knob ("m_fLFOFreq");
    msegBox = box ("m_uLFOMSEG", "choose env mode", "none");

    // Binding comes after the last control has been created and added to the pane. Without a
    // processor the controls stay unbound.
    if (m_processor != nullptr)
        zirkBindSuffixedParameterControls (*this, *m_processor, m_editor, panelCode, m_suffix, m_iLFONo);

    // The promise holds because paint() begins by filling the whole pane with an opaque colour.
    setOpaque (true);
    // Must stay last: the size change runs resized(), which dereferences every child without a
    // test.
    setSize (800, 287);
}

// Each child removes itself from the pane as it is destroyed. The display goes first and lfoEditor
// is null from then on, which is why the listener callbacks test it while the other controls are
// still being released.
ZIRKLFOEditorPane::~ZIRKLFOEditorPane()
{
    // In creation order.
    lfoEditor.reset();
    beatsLabel.reset();
    syncLabel.reset();
    freqLabel.reset();
    rampLabel.reset();
    waveBox.reset();
    retrigLabel.reset();
    timeBeatsBox.reset();
    synchButton.reset();
    retrigButton.reset();
    perVoiceLabel.reset();
    perVoiceButton.reset();
    polarityBox.reset();
    phaseLabel.reset();
    rampKnob.reset();
    phaseKnob.reset();
    freqKnob.reset();
    msegBox.reset();
}

// The display is its own timer, so the reference is good only while this pane lives.
juce::Timer& ZIRKLFOEditorPane::getEditorTimer()
{
    return *lfoEditor;
}

// Starts the display's 35 ms timer. A second call just restarts the interval.
void ZIRKLFOEditorPane::startAutoUpdate()
{
    lfoEditor->startAutoUpdate();
}

// Stops the display's polling only; the controls keep working and still ask for repaints.
void ZIRKLFOEditorPane::stopAutoUpdate()
{
    lfoEditor->stopAutoUpdate();
}

// The sender is ignored, so a change in any of the four boxes is treated alike.
void ZIRKLFOEditorPane::comboBoxChanged (juce::ComboBox*)
{
    if (lfoEditor != nullptr)
        lfoEditor->repaint();
}

void ZIRKLFOEditorPane::buttonClicked (juce::Button*)
{
    if (lfoEditor != nullptr)
        lfoEditor->repaint();
}

// May run many times during one knob drag. That stays cheap, as repaint() only marks the area and
// JUCE merges the requests.
void ZIRKLFOEditorPane::sliderValueChanged (juce::Slider*)
{
    if (lfoEditor != nullptr)
        lfoEditor->repaint();
}

// Paints three layers: a flat base, a gradient over the whole pane and a second gradient over the
// control strip.
void ZIRKLFOEditorPane::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    auto* theme = m_editor != nullptr ? m_editor->getCurrentTheme() : nullptr;
    g.fillAll (juce::Colour (0xff323e44));
    // The gradient begins outside the pane: at 800 by 287 it starts near x -16 and y -504, so the
    // pane shows only a later part of the colour run.
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::lfoPaneFromColourId,
                                       { near ((float) w * -0.02f), near ((float) h * -1.7561f) }, ZIRKColours::lfoPaneToColourId,
                                       { w, h });
    // The strip takes about 53 of 287 pixels and ends just above the display, which starts at
    // about 56.
    ZIRKPanelParts::fillThemeGradient (g, theme, { 0, 0, w, near ((float) h * 0.1847f) }, ZIRKColours::lfoPaneFrom2ColourId,
                                       { 0, 0 }, ZIRKColours::lfoPaneTo2ColourId, { w, h });
}

// Works from the current size alone, so it can run again at any size, but it needs all the
// children to exist.
void ZIRKLFOEditorPane::resized()
{
    const int w = getWidth(), h = getHeight();
    auto place = [w, h] (juce::Component& c, float x, float y, float cw, float ch) { c.setBounds (fractionBounds (w, h, x, y, cw, ch)); };
    // The display keeps to the pane: drawn wider, its right ninth (span label included) would be cut off.
    lfoEditor->setBounds (0, near ((float) h * 0.1938f), w, h - near ((float) h * 0.1938f));
    place (*waveBox, 0.0139f, 0.0847f, 0.1192f, 0.0516f);
    place (*msegBox, 0.1447f, 0.0847f, 0.0891f, 0.0516f);
    place (*polarityBox, 0.2442f, 0.0847f, 0.0891f, 0.0516f);
    // The bounds of a caption may reach under the control before it: this one starts at 0.2836
    // while the polarity box runs to 0.3333. The text stays clear because it is pushed right,
    // ending at 0.3907 next to the knob at 0.3889.
    place (*freqLabel, 0.2836f, 0.0876f, 0.1071f, 0.0399f);
    place (*freqKnob, 0.3889f, 0.0292f, 0.0556f, 0.147f);
    place (*rampLabel, 0.3877f, 0.0876f, 0.1071f, 0.0399f);
    place (*rampKnob, 0.4861f, 0.0292f, 0.0556f, 0.147f);
    place (*phaseLabel, 0.4861f, 0.0876f, 0.1071f, 0.0399f);
    place (*phaseKnob, 0.5833f, 0.0292f, 0.0556f, 0.147f);
    place (*perVoiceLabel, 0.6238f, 0.0876f, 0.1071f, 0.0399f);
    place (*perVoiceButton, 0.7303f, 0.073f, 0.0249f, 0.0662f);
    place (*retrigLabel, 0.7193f, 0.0876f, 0.1071f, 0.0399f);
    place (*retrigButton, 0.8264f, 0.073f, 0.0249f, 0.0662f);
    place (*syncLabel, 0.7998f, 0.0876f, 0.1071f, 0.0399f);
    place (*synchButton, 0.9068f, 0.073f, 0.0249f, 0.0662f);
    // Ends at 0.9349 + 0.05 = 0.9849 of the width, the same right edge as the caption placed last.
    place (*timeBeatsBox, 0.9349f, 0.0806f, 0.05f, 0.0491f);
    // Beside the box the caption would run out of the pane and under the box: it sits above the
    // box, ending with it.
    place (*beatsLabel, 0.8778f, 0.0397f, 0.1071f, 0.0399f);
}
