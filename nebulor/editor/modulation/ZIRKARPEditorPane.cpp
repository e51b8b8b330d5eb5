/*
 * Builds the controls around a step grid and keeps them in line with the pattern they share. Two
 * paths lead out from a control: parameter controls are bound to the processor, while the listener
 * callbacks act on the pattern, by loading it, changing its length or just flagging it. The way
 * back runs through painting, which moves the step knob when the pattern's count differs from the
 * one last shown. Timer calls are passed on to the grid.
 */
#include "nebulor/editor/modulation/ZIRKARPEditorPane.h"

#include "nebulor/editor/modulation/ZIRKARPEditor.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/panels/ZIRKPanelParts.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKARPData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

using ZIRKPanelParts::fractionBounds;

namespace
{
std::unique_ptr<juce::Label> makeHeaderLabel (const char* text, const juce::Font& font)
{
    return ZIRKPanelParts::makeCaption (text, font, juce::Justification::centredRight);
}

juce::Font codeProFont()
{
    return juce::Font ("Code Pro Demo", 11.0f, juce::Font::plain);
}

void styleHeaderBox (juce::ComboBox& box, const char* nothingSelected, const char* noChoices)
{
    ZIRKPanelParts::styleComboBox (box);
    box.setTextWhenNothingSelected (nothingSelected);
    box.setTextWhenNoChoicesAvailable (noChoices);
}
} // namespace

// The pane owns its child controls; the editor, processor and both patterns are plain pointers
// that it does not delete and that must outlive it.
ZIRKARPEditorPane::ZIRKARPEditorPane (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, ZIRKARPData* d,
                                      ZIRKARPData* da)
    : editor (e), processor (p), data (d), dataAudio (da)
{
    setName ("ARP");
    modeLabel = makeHeaderLabel ("MODE", juce::Font (11.0f, juce::Font::plain));
    onOffLabel = makeHeaderLabel ("ON/OFF", ZIRKPanelParts::syntaxFont (11.0f));
    arpEditor = std::make_unique<ZIRKARPEditor> (processor, data, dataAudio);
    arpEditor->setName ("c_arpEditor");
    stepsLabel = makeHeaderLabel ("STEPS", codeProFont());
    beatsLabel = makeHeaderLabel ("BEATS (DAW)", juce::Font (11.0f, juce::Font::plain));
    syncLabel = makeHeaderLabel ("SYNC", codeProFont());
    speedLabel = makeHeaderLabel ("SPEED", codeProFont());

    timeBeatsBox = std::make_unique<ZIRKParameterComboBox> ("m_uARPTimeBeats");
    styleHeaderBox (*timeBeatsBox, "choose env mode", "none");
    patternBox = std::make_unique<ZIRKComboBox> ("c_ARPPattern");
    styleHeaderBox (*patternBox, "---", "---");
    patternBox->setTooltip ("Arpeggiator patterns (will be editable soon)");
    onOffButton = std::make_unique<ZIRKParameterButton> ("m_bARPOnOff");
    onOffButton->setButtonText ({});
    modeBox = std::make_unique<ZIRKParameterComboBox> ("m_uARPMode");
    styleHeaderBox (*modeBox, "---", "---");

    numStepsKnob = std::make_unique<ZIRKSlider> ("c_numSteps");
    numStepsKnob->setRange (1.0, 64.0, 1.0);
    ZIRKPanelParts::styleKnob (*numStepsKnob);
    numStepsKnob->setTooltip ("Number of steps in arpeggiatorr");
    speedKnob = std::make_unique<ZIRKParameterSlider> ("m_fARPSpeed");
    ZIRKPanelParts::styleKnob (*speedKnob);
    speedKnob->setTextBoxStyle (juce::Slider::NoTextBox, false, 40, 16);
    synchButton = std::make_unique<ZIRKParameterButton> ("m_bARPSynch");
    synchButton->setButtonText ({});

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             modeLabel.get(), onOffLabel.get(), arpEditor.get(), stepsLabel.get(), beatsLabel.get(), syncLabel.get(),
             speedLabel.get(), timeBeatsBox.get(), patternBox.get(), onOffButton.get(), modeBox.get(), numStepsKnob.get(),
             speedKnob.get(), synchButton.get() })
        addAndMakeVisible (child);

    // The callbacks edit or flag the pattern and write no parameters themselves; that is left to
    // the binding below.
    timeBeatsBox->addListener (this);
    patternBox->addListener (this);
    modeBox->addListener (this);
    onOffButton->addListener (this);
    synchButton->addListener (this);
    numStepsKnob->addListener (this);
    speedKnob->addListener (this);

    if (processor != nullptr)
        zirkBindParameterControls (*this, *processor, editor, locationCode);

    // Item ids start at 1 because a JUCE combo box uses 0 for no selection; comboBoxChanged takes
    // the 1 off again. Selecting without a notification keeps construction from loading a built-in
    // pattern over the one already in data.
    const auto names = ZIRKARPData::getBuiltInPatternNames();
    for (int i = 0; i < names.size(); ++i)
        patternBox->addItem (names[i], i + 1);
    patternBox->setSelectedId (1, juce::dontSendNotification);

    setOpaque (true);
    // A skew below 1 gives low counts more of the travel: halfway along, the knob stands at 1 + 63
    // * 0.5^(1 / 0.3), about 7 steps, where an even scale would be at about 32.
    numStepsKnob->setSkewFactor (0.3);
    numStepsKnob->setDefaultValue (4.0f);
    numStepsKnob->setAudioProcessor (processor);
    // Setting the size calls resized, which uses the children unchecked, so they must all exist by
    // now.
    setSize (designWidth, designHeight);
}

// The timer is stopped before the grid is destroyed. Each child then takes itself out of the pane
// while the pane is still a working component.
ZIRKARPEditorPane::~ZIRKARPEditorPane()
{
    arpEditor->stopTimer();
    modeLabel.reset();
    onOffLabel.reset();
    arpEditor.reset();
    stepsLabel.reset();
    beatsLabel.reset();
    syncLabel.reset();
    speedLabel.reset();
    timeBeatsBox.reset();
    patternBox.reset();
    onOffButton.reset();
    modeBox.reset();
    numStepsKnob.reset();
    speedKnob.reset();
    synchButton.reset();
}

// The grid is itself the timer, so starting this reference drives the grid's timerCallback. It is
// valid only while the pane lives.
juce::Timer& ZIRKARPEditorPane::getEditorTimer()
{
    return *arpEditor;
}

void ZIRKARPEditorPane::startAutoUpdate()
{
    arpEditor->startAutoUpdate();
}

void ZIRKARPEditorPane::stopAutoUpdate()
{
    arpEditor->stopAutoUpdate();
}

// Changes just what the box shows: without a notification comboBoxChanged does not run and the
// pattern stays as it is.
void ZIRKARPEditorPane::selectFirstPattern()
{
    patternBox->setSelectedId (1, juce::dontSendNotification);
}

void ZIRKARPEditorPane::paint (juce::Graphics& g)
{
    // Follows pattern loads, file imports and state loads. Only a count the knob has not yet
    // shown moves it: a double click's return to 4 is announced asynchronously, and a paint in
    // between must not put the old count back.
    if (data != nullptr && data->getNumSteps() != shownSteps)
    {
        // The stored count begins at -1, so the first paint takes over the pattern's real one.
        // Without the suppressed notification, sliderValueChanged would write the value back into
        // the pattern.
        shownSteps = data->getNumSteps();
        numStepsKnob->setValue ((double) shownSteps, juce::dontSendNotification);
    }

    const int w = getWidth(), h = getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                    : (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr);
    g.fillAll (juce::Colour (0xff323e44));
    ZIRKPanelParts::fillThemeGradient (g, theme, getLocalBounds(), ZIRKColours::arpPaneFromColourId, { -16, -504 },
                                       ZIRKColours::arpPaneToColourId, { w, h });
    // The strip ends at the same fraction at which resized places the grid, so change both
    // together; at the design height of 287 that is about 53 units.
    ZIRKPanelParts::fillThemeGradient (g, theme, { 0, 0, w, ZIRKPanelParts::near ((float) h * 0.1847f) },
                                       ZIRKColours::arpPaneFrom2ColourId, { 0, 0 }, ZIRKColours::arpPaneTo2ColourId, { w, h });
}

// Positions are fractions of the pane, so the layout scales with it: 0.0125 and 0.175 of the
// design width 800 put the pattern box at 10 with a width of 140. Some label boxes start before
// the preceding control ends, but their text is right-aligned and stands next to the control that
// follows.
void ZIRKARPEditorPane::resized()
{
    const int w = getWidth(), h = getHeight();
    patternBox->setBounds (fractionBounds (w, h, 0.0125f, 0.0801f, 0.175f, 0.0488f));
    onOffLabel->setBounds (fractionBounds (w, h, 0.165f, 0.0836f, 0.0963f, 0.0383f));
    onOffButton->setBounds (fractionBounds (w, h, 0.2625f, 0.0697f, 0.0225f, 0.0627f));
    modeLabel->setBounds (fractionBounds (w, h, 0.2675f, 0.0836f, 0.0963f, 0.0383f));
    modeBox->setBounds (fractionBounds (w, h, 0.3675f, 0.0801f, 0.09f, 0.0488f));
    stepsLabel->setBounds (fractionBounds (w, h, 0.4363f, 0.0836f, 0.0963f, 0.0383f));
    numStepsKnob->setBounds (fractionBounds (w, h, 0.525f, 0.0279f, 0.05f, 0.1394f));
    speedLabel->setBounds (fractionBounds (w, h, 0.5238f, 0.0836f, 0.0963f, 0.0383f));
    speedKnob->setBounds (fractionBounds (w, h, 0.6125f, 0.0279f, 0.05f, 0.1394f));
    syncLabel->setBounds (fractionBounds (w, h, 0.72f, 0.0836f, 0.0963f, 0.0383f));
    synchButton->setBounds (fractionBounds (w, h, 0.8163f, 0.0697f, 0.0225f, 0.0627f));
    beatsLabel->setBounds (fractionBounds (w, h, 0.8363f, 0.0836f, 0.0963f, 0.0383f));
    timeBeatsBox->setBounds (fractionBounds (w, h, 0.935f, 0.0801f, 0.05f, 0.0488f));
    arpEditor->setBounds (fractionBounds (w, h, 0.0f, 0.1847f, 1.0f, 0.8153f));
}

void ZIRKARPEditorPane::comboBoxChanged (juce::ComboBox* box)
{
    if (data == nullptr)
        return;
    if (box == patternBox.get())
    {
        // With nothing selected the id is 0 and the index -1, which the range check drops.
        const int index = patternBox->getSelectedId() - 1;
        if (index >= 0 && index < ZIRKARPData::numBuiltInPatterns)
            data->loadBuiltInPattern (index);
    }
    else if (box == timeBeatsBox.get() || box == modeBox.get())
        data->setChanged();
    // Lets paint carry a loaded pattern's step count to the knob. The grid shows its existing
    // image until it next renders.
    repaint();
}

// Sync decides whether the grid's length text is in milliseconds or beats, so a click has to flag
// the pattern although no step is edited.
void ZIRKARPEditorPane::buttonClicked (juce::Button* button)
{
    if (data == nullptr || (button != onOffButton.get() && button != synchButton.get()))
        return;
    data->setChanged();
    repaint();
}

void ZIRKARPEditorPane::sliderValueChanged (juce::Slider* slider)
{
    if (data == nullptr)
        return;
    if (slider == numStepsKnob.get())
    {
        data->setNumSteps ((int) numStepsKnob->getValue());
        // Read back from the pattern at once, so the next paint finds no difference and leaves the
        // knob where the user put it.
        shownSteps = data->getNumSteps();
    }
    else if (slider == speedKnob.get())
        data->setChanged();
    repaint();
}
