/*
 * Builds and runs the page of one step sequencer, whose controls fall into two groups. The invert
 * button, the step count and the pattern menu write straight into the editor-side data from the
 * listener callbacks, which ignore the controls bound to parameters. Picking a pattern also sends
 * values the other way: the data is filled first, then read back into the controls. The
 * constructor must create every child before it sets a size, since the layout dereferences them
 * all.
 */
#include "nebulor/editor/modulation/ZIRKStepSeqEditorPane.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKButton.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/modulation/ZIRKStepSeqEditor.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;
using ZIRKPanelParts::near;

namespace
{
// Step count the knob shows after construction and gets as its default.
constexpr int defaultSteps = 4;

std::unique_ptr<juce::Label> caption (const juce::String& text)
{
    return ZIRKPanelParts::makeCaption (text, ZIRKPanelParts::syntaxFont (11.0f), juce::Justification::centredRight);
}
} // namespace

ZIRKStepSeqEditorPane::ZIRKStepSeqEditorPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                                              ZIRKMSEGData* data, ZIRKMSEGData* dataAudio, const juce::String& suffix,
                                              int stepSeqNo)
    : m_editor (editor), m_processor (processor), m_data (data), m_dataAudio (dataAudio), m_suffix (suffix),
      m_iStepSeqNo (stepSeqNo)
{
    setName (suffix);
    // The step editor reads the timing parameters of the sequencer its data belongs to.
    for (auto* d : { m_data, m_dataAudio })
        if (d != nullptr)
            d->setStepSeqNumber (m_iStepSeqNo);

    stepseqEditor = std::make_unique<ZIRKStepSeqEditor> (m_processor, m_data, m_dataAudio);
    stepseqEditor->setName ("c_stepseqEditor");
    addAndMakeVisible (*stepseqEditor);

    loadEnv = std::make_unique<ZIRKComboBox> ("c_loadEnv");
    loadEnv->setEditableText (false);
    loadEnv->setJustificationType (juce::Justification::centredLeft);
    loadEnv->addItem ("Default pattern", 1);
    loadEnv->addItem ("Sidechain", 2);
    loadEnv->addItem ("Stairs", 3);
    loadEnv->setTextWhenNothingSelected ("load env");
    loadEnv->setTextWhenNoChoicesAvailable ("none");
    loadEnv->addListener (this);
    addAndMakeVisible (*loadEnv);

    // The list holds the addresses of the still empty label pointers, so the loop fills the
    // members themselves rather than copies.
    for (auto [label, text] : { std::pair { &stepsLabel, "STEPS" }, { &glideLabel, "GLIDE" }, { &gateLabel, "GATE" },
                                { &beatsLabel, "BEATS (DAW)" }, { &syncLabel, "SYNC" }, { &speedLabel, "SPEED" } })
    {
        *label = caption (text);
        addAndMakeVisible (**label);
    }
    beatsLabel->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain).withTypefaceStyle ("Regular"));

    timeBeatsBox = std::make_unique<ZIRKParameterComboBox> ("m_uStepSeqTimeBeats");
    ZIRKPanelParts::styleComboBox (*timeBeatsBox);
    timeBeatsBox->setTooltip ("Step sequencer time in beats when synched to DAW");
    timeBeatsBox->setTextWhenNothingSelected ("choose env mode");
    timeBeatsBox->setTextWhenNoChoicesAvailable ("none");
    timeBeatsBox->addListener (this);
    addAndMakeVisible (*timeBeatsBox);

    synchButton = std::make_unique<ZIRKParameterButton> ("m_bStepSeqSynch");
    synchButton->setTooltip ("Synch LFO to DAW timecode (starts when played in DAW)");
    synchButton->setButtonText ({});
    synchButton->addListener (this);
    addAndMakeVisible (*synchButton);

    // Shared set-up for the parameter knobs. The caller has to store the returned pointer in a
    // member: the pane only refers to its children, so a dropped result would delete the knob at
    // once.
    auto knob = [this] (const char* name, const char* tip)
    {
        auto k = std::make_unique<ZIRKParameterSlider> (name);
        k->setRange (0.0, 100.0, 0.01);
        ZIRKPanelParts::styleKnob (*k);
        k->setTooltip (tip);
        k->addListener (this);
        addAndMakeVisible (*k);
        return k;
    };
    speedKnob = knob ("m_fStepSeqSpeed", "Step sequencer speed");
    // JUCE puts controls with an explicit focus order ahead of those without one; equal numbers
    // are ordered by position.
    speedKnob->setExplicitFocusOrder (1);
    gateKnob = knob ("m_fGate", "Gate amount step sequencer ");
    gateKnob->setExplicitFocusOrder (1);
    glideKnob = knob ("m_fGlide", "Glide mode time step sequencer");

    numSteps = std::make_unique<ZIRKSlider> ("c_numSteps");
    numSteps->setTooltip ("Number of steps in step sequencer");
    numSteps->setRange (1.0, 64.0, 1.0);
    ZIRKPanelParts::styleKnob (*numSteps);
    numSteps->addListener (this);
    addAndMakeVisible (*numSteps);

    invertLabel = caption ("INVERT");
    addAndMakeVisible (*invertLabel);
    invertButton = std::make_unique<ZIRKButton> ("c_StepSeqInvert");
    invertButton->setTooltip ("Invert step sequencer curve");
    invertButton->setButtonText ({});
    invertButton->setExplicitFocusOrder (1);
    invertButton->addListener (this);
    addAndMakeVisible (*invertButton);

    // The binding is handed the pane instead of single controls, so it runs after the parameter
    // controls have been created and added. Without a processor they stay unbound.
    if (m_processor != nullptr)
        zirkBindSuffixedParameterControls (*this, *m_processor, m_editor, panelCode, m_suffix, m_iStepSeqNo);

    loadEnv->setSelectedId (1, juce::dontSendNotification);
    if (m_data != nullptr)
        m_data->setPatternName ("Default pattern");
    loadEnv->setText ("Default pattern", juce::sendNotificationAsync);
    setOpaque (true);
    numSteps->setDefaultValue ((float) defaultSteps);
    // Silent, because a notification would reach sliderValueChanged and write this start value
    // into the sequence's data.
    numSteps->setValue (defaultSteps, juce::dontSendNotification);
    numSteps->setAudioProcessor (m_processor);
    // A skew below 1 gives the low counts more of the knob's travel: halfway stands for 1 + 63 *
    // 0.5^(1 / 0.3), about 7 steps, instead of about 32.
    numSteps->setSkewFactor (0.3);
    // Must stay behind the creation of the children: the size change calls resized(), which
    // dereferences each of them.
    setSize (800, 287);
}

// Without these resets the members would go in reverse order of declaration. A control missing
// from the list would still be freed, but only after the listed ones.
ZIRKStepSeqEditorPane::~ZIRKStepSeqEditorPane()
{
    // In creation order.
    stepseqEditor.reset();
    loadEnv.reset();
    stepsLabel.reset();
    glideLabel.reset();
    gateLabel.reset();
    beatsLabel.reset();
    syncLabel.reset();
    speedLabel.reset();
    timeBeatsBox.reset();
    synchButton.reset();
    speedKnob.reset();
    gateKnob.reset();
    glideKnob.reset();
    numSteps.reset();
    invertLabel.reset();
    invertButton.reset();
}

// Hands out the step editor itself, which is a juce::Timer, so the tab component can stop and
// start its refresh. The reference is valid only as long as the pane lives.
juce::Timer& ZIRKStepSeqEditorPane::getEditorTimer()
{
    return *stepseqEditor;
}

// Drives the same timer as getEditorTimer(), so starting it through both routes restarts one timer
// and doesn't add a second.
void ZIRKStepSeqEditorPane::startAutoUpdate()
{
    stepseqEditor->startAutoUpdate();
}

void ZIRKStepSeqEditorPane::stopAutoUpdate()
{
    stepseqEditor->stopAutoUpdate();
}

void ZIRKStepSeqEditorPane::updateInvertButton()
{
    // If the state differs, the synchronous notification runs buttonClicked, which writes the
    // value just read back into the data. If it is already equal, nothing is sent.
    if (m_data != nullptr)
        invertButton->setToggleState (m_data->getInvert(), juce::sendNotificationSync);
}

// Reacts to the step count alone. The pane also listens to the speed, gate and glide knobs, but
// their changes leave at the first test.
void ZIRKStepSeqEditorPane::sliderValueChanged (juce::Slider* slider)
{
    if (slider != numSteps.get() || m_data == nullptr)
        return;
    // The data takes glide and gate together with the step count, so the current knob positions
    // are passed along.
    const auto gate = (float) gateKnob->getValue();
    const auto glide = (float) glideKnob->getValue();
    // Grows the bar list with full bars; lowering the count keeps the hidden steps' heights.
    m_data->setStepSeqSteps ((int) numSteps->getValue(), glide, gate);
    repaint();
}

// The sync button reports here too and is ignored; only the invert state goes into the data.
void ZIRKStepSeqEditorPane::buttonClicked (juce::Button* button)
{
    if (button != invertButton.get() || m_data == nullptr)
        return;
    m_data->setStepSeqInvert (button->getToggleState());
}

// Loads the chosen pattern into the data, then brings the controls in line with it. The
// comparisons must match the item texts given in the constructor; any other text loads nothing and
// only refreshes the controls. The time division box reports here as well and is ignored.
void ZIRKStepSeqEditorPane::comboBoxChanged (juce::ComboBox* box)
{
    if (box != loadEnv.get() || m_data == nullptr)
        return;
    const auto text = loadEnv->getText();
    if (text == "Default pattern")
        m_data->initStepSeqDefault();
    else if (text == "Sidechain")
        m_data->initStepSeqSidechain();
    else if (text == "Stairs")
        m_data->initStepSeqStairs();

    // The controls follow the data; glide and gate move their parameters, so host and preset see them.
    numSteps->setValue (m_data->getNumSteps(), juce::dontSendNotification);
    // Step count and invert are set silently since the data already holds them. A notification
    // from the step count would call setStepSeqSteps with the glide and gate knobs still at their
    // values from before the pattern.
    invertButton->setToggleState (m_data->getInvert(), juce::dontSendNotification);
    glideKnob->setValue (m_data->getStepSeqGlide(), juce::sendNotificationSync);
    gateKnob->setValue (m_data->getStepSeqGate(), juce::sendNotificationSync);
}

void ZIRKStepSeqEditorPane::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    auto* theme = m_editor != nullptr ? m_editor->getCurrentTheme() : nullptr;
    // The pane is declared opaque, so JUCE draws nothing behind it and the paint has to cover the
    // whole area. The plain fill does that before the gradients go on top.
    g.fillAll (juce::Colour (0xff323e44));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::stepSeqPaneFromColourId, { -16, -504 },
                                       ZIRKColours::stepSeqPaneToColourId, { w, h });
    // The header strip uses the same height fraction at which resized() starts the step editor;
    // change both together. At a height of 287 it is about 53 pixels.
    ZIRKPanelParts::fillThemeGradient (g, theme, { 0, 0, w, near ((float) h * 0.1847f) }, ZIRKColours::stepSeqPaneFrom2ColourId,
                                       { 0, 0 }, ZIRKColours::stepSeqPaneTo2ColourId, { w, h });
}

void ZIRKStepSeqEditorPane::resized()
{
    const int w = getWidth(), h = getHeight();
    auto place = [w, h] (juce::Component& c, float x, float y, float cw, float ch) { c.setBounds (fractionBounds (w, h, x, y, cw, ch)); };
    place (*stepseqEditor, 0.0f, 0.1847f, 1.0f, 0.8153f);
    place (*loadEnv, 0.0125f, 0.0801f, 0.175f, 0.0488f);
    place (*stepsLabel, 0.2562f, 0.0836f, 0.0963f, 0.0383f);
    place (*glideLabel, 0.345f, 0.0836f, 0.0963f, 0.0383f);
    place (*gateLabel, 0.4338f, 0.0836f, 0.0963f, 0.0383f);
    place (*beatsLabel, 0.8363f, 0.0836f, 0.0963f, 0.0383f);
    place (*syncLabel, 0.72f, 0.0836f, 0.0963f, 0.0383f);
    place (*speedLabel, 0.5238f, 0.0836f, 0.0963f, 0.0383f);
    place (*timeBeatsBox, 0.935f, 0.0801f, 0.05f, 0.0488f);
    place (*synchButton, 0.8163f, 0.0697f, 0.0225f, 0.0662f);
    place (*speedKnob, 0.6125f, 0.0279f, 0.05f, 0.1394f);
    place (*gateKnob, 0.525f, 0.0279f, 0.05f, 0.1394f);
    place (*glideKnob, 0.4375f, 0.0279f, 0.05f, 0.1394f);
    place (*numSteps, 0.35f, 0.0279f, 0.05f, 0.1394f);
    place (*invertLabel, 0.1625f, 0.0836f, 0.0963f, 0.0383f);
    place (*invertButton, 0.26f, 0.0697f, 0.0225f, 0.0662f);
}
