/*
 * Builds the plug-in window, wires its controls to the parameters and the step sequencer, and
 * keeps them in step with both. Most knobs and switches go through polled attachments, while step
 * edits call the sequencer's setters and length changes go through the seqLength parameter. In the
 * other direction timerCallback reads the sequencer, so the step rows follow the stored pattern
 * and not the last click. selectedStep links the step lamps, the keyboard and recording; while
 * recording it follows the sequencer's recordPosition. The constructor creates the controls before
 * it attaches them and starts the timer, and the destructor undoes those bindings first.
 */
#include "vornax/editor/VornaxEditor.h"

#include "EditorResources.h"
#include "vornax/processor/Vornax.h"

#include <cmath>

namespace
{
// Rounds up, so a box of this width is not a fraction of a pixel too narrow for the text.
int textWidth (const juce::String& text, float height)
{
    return (int) std::ceil (juce::Font (height).getStringWidthFloat (text));
}
} // namespace

VornaxEditor::VornaxEditor (Vornax& owner, juce::AudioProcessorValueTreeState& parameterTree)
    : AudioProcessorEditor (owner), processor (owner), parameters (parameterTree)
{
    backgroundImage = juce::ImageCache::getFromMemory (EditorResources::vornaxguibackground_png,
                                                       EditorResources::vornaxguibackground_pngSize);
    overlayImage = juce::ImageCache::getFromMemory (EditorResources::vornaxgui_png, EditorResources::vornaxgui_pngSize);

    waveformKnob = makeKnob ("WAVEFORM", KnobKind::main);
    volumeKnob = makeKnob ("VOLUME", KnobKind::main);
    tuningKnob = makeKnob ("TUNING", KnobKind::main);
    cutoffKnob = makeKnob ("CUTOFF FREQ", KnobKind::main);
    resonanceKnob = makeKnob ("RESONANCE", KnobKind::main);
    envModKnob = makeKnob ("ENVMOD", KnobKind::main);
    decayKnob = makeKnob ("DECAY", KnobKind::main);
    accentKnob = makeKnob ("ACCENT", KnobKind::main);
    modSwitch = std::make_unique<SwitchButton>();
    addAndMakeVisible (*modSwitch);
    driveKnob = makeKnob ("DRIVE", KnobKind::main);
    dryWetKnob = makeKnob ("DRY/WET", KnobKind::main);
    overdriveSwitch = std::make_unique<SwitchButton>();
    addAndMakeVisible (*overdriveSwitch);

    menuPage = std::make_unique<MenuPage> (parameters, MenuPage::buildPages (processor.overdrive.modelNames));
    addAndMakeVisible (*menuPage);

    keyboard = std::make_unique<SeqKeyboard>();
    addAndMakeVisible (*keyboard);
    playStopButton = std::make_unique<SwitchStepSeqButton> (false, 0);
    clearButton = std::make_unique<SwitchStepSeqButton> (true, 2);
    recordButton = std::make_unique<SwitchStepSeqButton> (false, 2);
    restButton = std::make_unique<SwitchStepSeqButton> (true, 2);
    for (auto* b : { playStopButton.get(), clearButton.get(), recordButton.get(), restButton.get() })
        addAndMakeVisible (*b);
    playStopLabel = makeButtonCaption ("PLAY/STOP", juce::Justification::centred);
    clearLabel = makeButtonCaption ("CLEAR", juce::Justification::centred);
    recordLabel = makeButtonCaption ("REC", juce::Justification::centred);
    restLabel = makeButtonCaption ("REST", juce::Justification::centred);
    generateButton = std::make_unique<SwitchStepSeqButton> (true, 2);
    addAndMakeVisible (*generateButton);
    generateLabel = makeButtonCaption ("gen", juce::Justification::centredRight);

    fillKnob = makeKnob ("FILL", KnobKind::small);
    accentProbabilityKnob = makeKnob ("ACC", KnobKind::small);
    slideProbabilityKnob = makeKnob ("SLIDE", KnobKind::small);
    tieProbabilityKnob = makeKnob ("TIE", KnobKind::small);
    tonesKnob = makeKnob ("TONES", KnobKind::small);
    lowNoteKnob = makeKnob ("LOW", KnobKind::small);
    rangeKnob = makeKnob ("RANGE", KnobKind::small);

    // The order must match the pages from MenuPage::buildPages, because a button's index is passed
    // on as the page index.
    const char* const pageCaptions[] = { "PST", "OVD", "MOD", "SEQ" };
    for (size_t k = 0; k < menuPageButtons.size(); ++k)
    {
        menuPageButtons[k] = std::make_unique<SequencerStepSelector> (0, pageCaptions[k]);
        addAndMakeVisible (*menuPageButtons[k]);
    }
    menuPrevButton = std::make_unique<SequencerStepSelector> (1, "<<");
    menuNextButton = std::make_unique<SequencerStepSelector> (1, ">>");
    menuMinusButton = std::make_unique<SequencerStepSelector> (1, "-");
    menuPlusButton = std::make_unique<SequencerStepSelector> (1, "+");
    for (auto* b : { menuPrevButton.get(), menuNextButton.get(), menuMinusButton.get(), menuPlusButton.get() })
        addAndMakeVisible (*b);
    menuValueKnob = makeKnob ({}, KnobKind::main);
    // Matches the 0 to 100 that MenuPage::updateSliderFromParameter reports.
    menuValueKnob->setRange (0.0, 100.0);
    const char* const assignableCaptions[] = { "LFO rate", "LFO depth" };
    for (size_t n = 0; n < assignableSliders.size(); ++n)
    {
        assignableSliders[n] = std::make_unique<AssignableSlider>();
        assignableLabels[n] = configureKnob (*assignableSliders[n], assignableCaptions[n], KnobKind::assignable);
    }

    // Binding a slot that has no parameter yet disables its knob and blanks the caption. The two
    // calls below then attach lfoRate and lfoDepth and write their labels.
    for (int slot = 0; slot < 2; ++slot)
        menuPage->bindAssignableSlider (slot, assignableSliders[(size_t) slot].get(), assignableLabels[(size_t) slot]);
    menuPage->setSliderParameter (0, "lfoRate");
    menuPage->setSliderParameter (1, "lfoDepth");
    // Page 2 is Modifications, the one page whose items a double-click can assign to the two
    // knobs.
    selectMenuPage (2);

    installMenuCallbacks();

    for (int i = 0; i < numSteps; ++i)
    {
        stepRestButtons[(size_t) i] = std::make_unique<SwitchButton>();
        addAndMakeVisible (*stepRestButtons[(size_t) i]);
        stepLeds[(size_t) i] = std::make_unique<SequencerStepSelector> (0, juce::String());
        addAndMakeVisible (*stepLeds[(size_t) i]);
    }
    for (int i = 0; i < numSteps; ++i)
        for (auto* row : { &stepAccentSelectors, &stepSlideSelectors, &stepTieSelectors })
        {
            auto& selector = (*row)[(size_t) i];
            selector = std::make_unique<SequencerStepSelector> (0, juce::String());
            // These lamps flip themselves, so their handlers can store litState directly. The step
            // lamps above leave this off, and the timer decides what they show.
            selector->clickToggles = true;
            addAndMakeVisible (*selector);
        }
    const char* const rowNames[] = { "step", "rest", "accent", "slide", "tie" };
    for (size_t r = 0; r < rowLabels.size(); ++r)
        rowLabels[r] = makeButtonCaption (rowNames[r], juce::Justification::centredRight);

    installSequencerCallbacks();
    createAttachments();

    layoutComponents();
    setSize (editorWidth, editorHeight);
    setResizable (false, false);
    startTimer (activeIntervalMs);
}

VornaxEditor::~VornaxEditor()
{
    stopTimer();
    // The attachments are tied to controls that are destroyed later as members, so they are
    // dropped while those controls still exist.
    sliderAttachments.clear();
    buttonAttachments.clear();

    // The menu page holds attachments to the assignable knobs, so it goes before them.
    menuPage.reset();
    keyboard.reset();
    // A label listens to its knob, so it is unhooked while both are alive; otherwise a knob could
    // notify a label that is already gone.
    for (auto& [component, label] : captions)
        component->removeComponentListener (label->asListener());

    // A component must not keep a pointer to a look-and-feel that is destroyed before it. The
    // look-and-feels are members of this editor, so the children let go of them here.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

// captions keeps the knob's address. Returning the unique_ptr moves ownership and not the slider
// itself, so that address stays valid.
std::unique_ptr<juce::Slider> VornaxEditor::makeKnob (const juce::String& caption, KnobKind kind)
{
    auto knob = std::make_unique<juce::Slider>();
    configureKnob (*knob, caption, kind);
    return knob;
}

// Returns a borrowed pointer to a label owned by captions, or null for a knob without a caption.
// An assignable knob gets a label even when its text is empty, because MenuPage writes the
// parameter's name into it later.
AttachedLabel* VornaxEditor::configureKnob (juce::Slider& knob, const juce::String& caption, KnobKind kind)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setRotaryParameters (0.0f, 5.3f, true);
    knob.setLookAndFeel (kind == KnobKind::small ? static_cast<juce::LookAndFeel*> (&modKnobLookAndFeel)
                                                 : static_cast<juce::LookAndFeel*> (&knobLookAndFeel));
    addAndMakeVisible (knob);

    if (caption.isEmpty() && kind != KnobKind::assignable)
        return nullptr;

    auto label = std::make_unique<AttachedLabel> (juce::Justification::centredTop, kind != KnobKind::small);
    label->setText (caption, juce::dontSendNotification);
    label->setFont (juce::Font (kind == KnobKind::small ? 12.0f : 16.0f, juce::Font::plain));
    if (kind != KnobKind::main)
        label->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*label);
    knob.addComponentListener (label->asListener());
    auto* raw = label.get();
    captions.emplace_back (&knob, std::move (label));
    return raw;
}

std::unique_ptr<juce::Label> VornaxEditor::makeButtonCaption (const juce::String& text, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setJustificationType (justification);
    label->setFont (juce::Font (12.0f));
    // Lets the text be squeezed to half its width before it is cut, which the row captions rely on
    // in layoutComponents.
    label->setMinimumHorizontalScale (0.5f);
    label->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label->setEditable (false);
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*label);
    return label;
}

void VornaxEditor::createAttachments()
{
    using SliderAttachment = platform::PolledSliderAttachment;
    using ButtonAttachment = platform::PolledButtonAttachment;
    // An id that the parameter tree does not know leaves its control unattached.
    auto attachSlider = [this] (const char* id, juce::Slider& s)
    {
        if (parameters.getParameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<SliderAttachment> (parameters, id, s));
    };
    auto attachButton = [this] (const char* id, juce::Button& b)
    {
        if (parameters.getParameter (id) != nullptr)
            buttonAttachments.push_back (std::make_unique<ButtonAttachment> (parameters, id, b));
    };

    attachSlider ("waveform", *waveformKnob);
    attachSlider ("tuning", *tuningKnob);
    attachSlider ("cutoff", *cutoffKnob);
    attachSlider ("resonance", *resonanceKnob);
    attachSlider ("envmod", *envModKnob);
    attachSlider ("decay", *decayKnob);
    attachSlider ("accent", *accentKnob);
    attachSlider ("volume", *volumeKnob);
    attachButton ("switchModState", *modSwitch);
    attachSlider ("overdriveLevel", *driveKnob);
    attachSlider ("overdriveDryWet", *dryWetKnob);
    attachButton ("switchOverdriveState", *overdriveSwitch);
    attachSlider ("seqGenerativeFill", *fillKnob);
    attachSlider ("seqGenerativeAccentProbability", *accentProbabilityKnob);
    attachSlider ("seqGenerativeSlideProbability", *slideProbabilityKnob);
    attachSlider ("seqGenerativeTieProbability", *tieProbabilityKnob);
    attachSlider ("numberOfTones", *tonesKnob);
    attachSlider ("lowerNote", *lowNoteKnob);
    attachSlider ("rangeNote", *rangeKnob);
    attachButton ("seqPlayState", *playStopButton);
}

//==============================================================================
void VornaxEditor::installMenuCallbacks()
{
    for (size_t k = 0; k < menuPageButtons.size(); ++k)
        menuPageButtons[k]->onClick = [this, k] { selectMenuPage ((int) k); };
    menuPrevButton->onPress = [this] { menuPage->moveSelection (-1); };
    menuNextButton->onPress = [this] { menuPage->moveSelection (+1); };
    menuMinusButton->onPress = [this] { stepMenuValue (false); };
    menuPlusButton->onPress = [this] { stepMenuValue (true); };

    // The knob works in percent of the normalised range, so 37 stores 0.37, and each change is a
    // gesture of its own. updateDisplay records the new value as shown, so the menu page's timer
    // does not send it back to the knob.
    menuValueKnob->onValueChange = [this]
    {
        const auto& item = menuPage->getCurrentItem();
        if (item.kind != MenuPage::parameterItem)
            return;
        auto* p = parameters.getParameter (item.id);
        if (p == nullptr)
            return;
        p->beginChangeGesture();
        p->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) menuValueKnob->getValue() * 0.01f));
        p->endChangeGesture();
        menuPage->updateDisplay();
    };

    // A negative x means the current item has no value to turn, so the knob and both step buttons
    // are hidden. Setting the knob silently keeps onValueChange from writing the parameter again.
    menuPage->onItemValueChanged = [this] (float x)
    {
        const bool visible = x >= 0.0f;
        menuValueKnob->setVisible (visible);
        menuMinusButton->setVisible (visible);
        menuPlusButton->setVisible (visible);
        if (visible)
            menuValueKnob->setValue (x, juce::dontSendNotification);
    };
}

// The step is in the parameter's own units and is divided by the span to get a normalised change.
// A range of 0 to 4 with a step of 1 moves by 0.25; a float parameter with no step of its own
// moves by 0.01 whatever its range.
void VornaxEditor::stepMenuValue (bool up)
{
    const auto& item = menuPage->getCurrentItem();
    if (item.kind != MenuPage::parameterItem)
        return;
    auto* p = parameters.getParameter (item.id);
    if (p == nullptr)
        return;

    const auto range = p->getNormalisableRange();
    const float span = range.end - range.start;
    // The span is a divisor below.
    if (span <= 0.0f)
        return;
    float step = item.step;
    if (step <= 0.0f)
    {
        const bool whole = dynamic_cast<juce::AudioParameterInt*> (p) != nullptr || dynamic_cast<juce::AudioParameterBool*> (p) != nullptr;
        step = whole ? 1.0f : span * 0.01f;
    }
    const float v = juce::jlimit (0.0f, 1.0f, p->getValue() + (up ? step : -step) / span);
    p->beginChangeGesture();
    p->setValueNotifyingHost (v);
    p->endChangeGesture();
    menuPage->updateDisplay();
    menuPage->updateSliderFromParameter();
}

void VornaxEditor::selectMenuPage (int index)
{
    currentMenuPage = index;
    for (size_t k = 0; k < menuPageButtons.size(); ++k)
        menuPageButtons[k]->setLitState ((int) k == index ? 1 : 0);

    if (index >= 0 && index < (int) menuPage->pages.size())
    {
        // The item of the page being left is saved before currentPage changes; afterwards it would
        // be stored under the new page.
        menuPage->rememberedItems[(size_t) menuPage->currentPage] = menuPage->currentItem;
        menuPage->currentPage = index;
        menuPage->currentItem = menuPage->rememberedItems[(size_t) index];
        menuPage->updateDisplay();
        menuPage->updateSliderFromParameter();
    }
}

//==============================================================================
void VornaxEditor::installSequencerCallbacks()
{
    // The lambdas capture the sequencer this reference is bound to, not the local name, so they
    // stay usable after the function returns, for as long as the processor lives.
    auto& seq = processor.sequencer;
    for (int i = 0; i < numSteps; ++i)
    {
        const auto idx = (size_t) i;
        // The button is on when the step plays, so the rest flag is the opposite of its state.
        stepRestButtons[idx]->onClick = [this, i, &seq] { seq.setStepRest (i, ! stepRestButtons[(size_t) i]->getToggleState()); };
        stepAccentSelectors[idx]->onClick = [this, i, &seq] { seq.setStepAccent (i, stepAccentSelectors[(size_t) i]->litState != 0); };
        stepSlideSelectors[idx]->onClick = [this, i, &seq] { seq.setStepSlide (i, stepSlideSelectors[(size_t) i]->litState != 0); };
        stepTieSelectors[idx]->onClick = [this, i, &seq] { seq.setStepTie (i, stepTieSelectors[(size_t) i]->litState != 0); };
        stepLeds[idx]->onClick = [this, i] { selectStep (i); };
        // The right-clicked step becomes the last of the pattern: index 7 gives a length of 8.
        stepLeds[idx]->onRightClick = [this, i] { setPatternLength (i + 1); };
    }

    recordButton->onClick = [this, &seq]
    {
        const bool on = recordButton->getToggleState();
        seq.stepRecordEnabled.exchange (on);
        // Recording starts at the selected step; from then on the timer copies recordPosition back
        // into selectedStep.
        if (on)
            seq.recordPosition.store ((uint8_t) selectedStep);
    };
    restButton->onPress = [this] { enterRest(); };
    // Generate and clear leave a command for the processor and do not touch the pattern here. They
    // share one slot, so a second command stored before the first is picked up replaces it.
    generateButton->onPress = [this] { processor.pendingCommand.store (Vornax::commandGenerate); };
    clearButton->onPress = [this] { processor.pendingCommand.store (Vornax::commandClear); };
    keyboard->onNoteOn = [this] (int note, float) { enterNote (note); };
    keyboard->onOctaveShift = [this] (int semitones) { shiftOctave (semitones); };
}

// A click beyond the pattern lands on its last step: with a length of 8, index 11 selects 7. While
// recording, the write position has to move as well, or the next tick would put the selection
// back.
void VornaxEditor::selectStep (int index)
{
    auto& seq = processor.sequencer;
    const int length = seq.getLength();
    selectedStep = index < length ? index : length - 1;
    if (seq.stepRecordEnabled.load())
        seq.recordPosition.store ((uint8_t) selectedStep);
    updateKeyboardFromSelectedStep();
}

// Goes through the parameter so that the host learns of the change. convertTo0to1 is needed
// because setValueNotifyingHost takes a normalised value, not a step count.
void VornaxEditor::setPatternLength (int length)
{
    auto* p = parameters.getParameter ("seqLength");
    if (p == nullptr)
        return;
    p->beginChangeGesture();
    p->setValueNotifyingHost (p->convertTo0to1 ((float) length));
    p->endChangeGesture();
}

// While recording, a single sequencer call inserts the rest and advances, and the timer brings the
// selection along. Otherwise the selected step becomes a rest and the selection moves on, wrapping
// at the end: in a pattern of 8, step 7 is followed by 0. jmax keeps the modulo from dividing by
// zero.
void VornaxEditor::enterRest()
{
    auto& seq = processor.sequencer;
    if (seq.stepRecordEnabled.load())
    {
        seq.insertRestAndAdvance();
        return;
    }
    seq.setStepRest (selectedStep, true);
    selectedStep = (selectedStep + 1) % juce::jmax (1, seq.getLength());
    updateKeyboardFromSelectedStep();
}

// Notes outside 0 to 127 are ignored, so the casts to uint8_t lose nothing. While recording, the
// note is written, the rest flag cleared and the position advanced. Otherwise the pitch of the
// selected step changes, and its rest flag and the selection stay as they are.
void VornaxEditor::enterNote (int note)
{
    if (note < 0 || note > 127)
        return;
    auto& seq = processor.sequencer;
    if (seq.stepRecordEnabled.load())
    {
        // Each setter takes the sequencer's lock; accent, slide and tie of the step stay as they were.
        const int pos = seq.recordPosition.load() % numSteps;
        seq.setStepNote (pos, (uint8_t) note);
        seq.setStepRest (pos, false);
        seq.recordPosition.store ((uint8_t) ((pos + 1) % juce::jmax (1, seq.getLength())));
        updateKeyboardFromSelectedStep();
        return;
    }
    seq.setStepNote (selectedStep, (uint8_t) note);
}

// The keyboard has already moved its own octave; here the stored note follows, held within 0 to
// 127, so 120 moved up an octave gives 127. Reading the step back then lines the keyboard up with
// what was stored.
void VornaxEditor::shiftOctave (int semitones)
{
    auto& seq = processor.sequencer;
    const int n = juce::jlimit (0, 127, (int) seq.getStep (selectedStep).note + semitones);
    seq.setStepNote (selectedStep, (uint8_t) n);
    updateKeyboardFromSelectedStep();
}

// Note 52 gives a base of 48, so the keyboard moves to 48 and lights 52. For a rest the keyboard
// keeps its octave and lights the same key within it: with 60 as the lowest note, 52 shows as 64.
void VornaxEditor::updateKeyboardFromSelectedStep()
{
    const auto step = processor.sequencer.getStep (juce::jlimit (0, numSteps - 1, selectedStep));
    const int n = step.note;
    const int base = (n / 12) * 12;
    if (! step.rest)
    {
        keyboard->setLowestNote (base);
        keyboard->showNote (n);
    }
    else
    {
        keyboard->showNote (n - base + keyboard->getLowestNote());
    }
}

//==============================================================================
void VornaxEditor::timerCallback()
{
    auto& seq = processor.sequencer;
    const bool running = seq.running.load();
    // The state is mirrored silently, so the button does not report it as a click by the user.
    if (playStopButton->getToggleState() != running)
        playStopButton->setToggleState (running, juce::dontSendNotification);

    const int length = seq.getLength();
    const int current = seq.currentStep.load();
    // Brings the selection back into the pattern after it gets shorter: 10 in a length of 8
    // becomes 2. Adding the length handles a negative value, so -1 becomes 7.
    if (length != 0)
        selectedStep = ((selectedStep % length) + length) % length;
    if (seq.stepRecordEnabled.load())
        selectedStep = seq.recordPosition.load() % numSteps;

    // One clock reading serves both the blink and the next interval, so the two agree on the
    // phase.
    const auto now = juce::Time::getMillisecondCounter();
    const bool blinkOn = ((now / blinkHalfPeriodMs) % 2) == 1;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto idx = (size_t) i;
        const auto step = seq.getStep (i);
        const bool inPattern = i < length;

        // The playing step comes first and shows frame 2, then the selected step blinks, and other
        // steps inside the pattern stay lit. A selected step that is also playing therefore does
        // not blink.
        int led = inPattern ? 1 : 0;
        if (running && i == current)
            led = 2;
        else if (i == selectedStep)
            led = blinkOn ? 1 : 0;
        stepLeds[idx]->setLitState (led);

        const bool playing = inPattern && ! step.rest;
        if (stepRestButtons[idx]->getToggleState() != playing)
            stepRestButtons[idx]->setToggleState (playing, juce::dontSendNotification);

        // Steps past the pattern's length are shown unlit, but their stored flags are left alone.
        stepAccentSelectors[idx]->setLitState (inPattern && step.accent ? 1 : 0);
        stepSlideSelectors[idx]->setLitState (inPattern && step.slide ? 1 : 0);
        stepTieSelectors[idx]->setLitState (inPattern && step.tie ? 1 : 0);
    }

    updateKeyboardFromSelectedStep();

    timerResting = ! running && ! seq.stepRecordEnabled.load();
    const int interval = nextTimerInterval (! timerResting, now);
    // startTimer restarts the countdown, so it is called only when the interval differs.
    if (getTimerInterval() != interval)
        startTimer (interval);
}

int VornaxEditor::nextTimerInterval (bool sequencerActive, juce::uint32 now) noexcept
{
    if (sequencerActive)
        return activeIntervalMs;
    // Resting, only the selected step's blink and outside changes (the host starting the
    // sequencer, a restored pattern) can change what shows: four ticks per blink half-period,
    // one just past each blink edge.
    const int phase = (int) (now % (juce::uint32) blinkHalfPeriodMs);
    // With a half-period of 400 and a phase of 130, quarter is 2 and the result is 200 - 130 + 1 =
    // 71, one millisecond past the second quarter. The final + 1 also keeps the interval at 1 or
    // more.
    const int quarter = (phase * 4) / blinkHalfPeriodMs + 1;
    return (quarter * blinkHalfPeriodMs) / 4 - phase + 1;
}

//==============================================================================
void VornaxEditor::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    // The overlay goes on top of the background. Without a valid background image, a plain fill
    // still covers the whole window.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, area, juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (juce::Colour (0xff1c1d1f));
    if (overlayImage.isValid())
        g.drawImage (overlayImage, area, juce::RectanglePlacement::stretchToFit);
}

void VornaxEditor::resized()
{
    layoutComponents();
}

void VornaxEditor::setScaleFactor (float)
{
    // The face is a fixed bitmap layout: whatever the host asks, keep the identity transform.
    AudioProcessorEditor::setScaleFactor (1.0f);
}

void VornaxEditor::layoutComponents()
{
    // rowLabels[4] is the last control the constructor creates, so once it exists the others used
    // here do too. A resize that arrives earlier is ignored.
    if (waveformKnob == nullptr || rowLabels[4] == nullptr)
        return;

    waveformKnob->setBounds (45, 80, 60, 60);
    cutoffKnob->setBounds (156, 80, 60, 60);
    resonanceKnob->setBounds (267, 80, 60, 60);
    envModKnob->setBounds (378, 80, 60, 60);
    decayKnob->setBounds (489, 80, 60, 60);
    accentKnob->setBounds (600, 80, 60, 60);
    volumeKnob->setBounds (722, 80, 60, 60);
    tuningKnob->setBounds (840, 80, 60, 60);
    modSwitch->setBounds (563, 220, 30, 30);
    driveKnob->setBounds (718, 205, 60, 60);
    dryWetKnob->setBounds (838, 205, 60, 60);
    overdriveSwitch->setBounds (794, 220, 30, 30);

    // The page and arrow buttons below overlap the lower part of these bounds. They were added
    // after the menu page, so they lie in front of it and receive the clicks there.
    menuPage->setBounds (60, 210, 260, 130);
    const int pageX[] = { 50, 97, 144, 191 };
    for (size_t k = 0; k < menuPageButtons.size(); ++k)
        menuPageButtons[k]->setBounds (pageX[k], 285, 45, 40);
    menuPrevButton->setBounds (238, 285, 45, 40);
    menuNextButton->setBounds (285, 285, 45, 40);
    menuMinusButton->setBounds (360, 285, 45, 40);
    menuPlusButton->setBounds (407, 285, 45, 40);
    menuValueKnob->setBounds (376, 205, 60, 60);
    assignableSliders[0]->setBounds (487, 205, 60, 60);
    assignableSliders[1]->setBounds (608, 205, 60, 60);

    generateButton->setBounds (45, 348, 33, 33);
    fillKnob->setBounds (89, 350, 30, 30);
    accentProbabilityKnob->setBounds (129, 350, 30, 30);
    slideProbabilityKnob->setBounds (169, 350, 30, 30);
    tieProbabilityKnob->setBounds (209, 350, 30, 30);
    tonesKnob->setBounds (249, 350, 30, 30);
    lowNoteKnob->setBounds (289, 350, 30, 30);
    rangeKnob->setBounds (329, 350, 30, 30);
    playStopButton->setBounds (470, 340, 55, 50);
    clearButton->setBounds (535, 340, 33, 33);
    recordButton->setBounds (578, 340, 33, 33);
    restButton->setBounds (621, 340, 33, 33);
    keyboard->setBounds (672, 325, 210, 66);

    for (int i = 0; i < numSteps; ++i)
    {
        const auto idx = (size_t) i;
        // Columns are 53 apart and 45 wide, leaving 8 between them: step 3 starts at 203.
        const int x = 44 + 53 * i;
        stepLeds[idx]->setBounds (x, 396, 45, 24);
        stepRestButtons[idx]->setBounds (x, 421, 45, 45);
        stepAccentSelectors[idx]->setBounds (x, 468, 45, 14);
        stepSlideSelectors[idx]->setBounds (x, 484, 45, 14);
        stepTieSelectors[idx]->setBounds (x, 500, 45, 14);
    }

    const int genWidth = textWidth ("gen", 12.0f);
    // The right edge stays at 43 whatever the text width, just left of the button at 45.
    generateLabel->setBounds (31 - genWidth, 356, genWidth + 12, 16);

    auto placeCaption = [] (juce::Label& label, int columnX, int columnWidth)
    {
        // The label is centred on its column even when it is wider: 63 pixels over the column at
        // 535, which is 33 wide, start at 520.
        const int w = textWidth (label.getText(), 12.0f) + 20;
        label.setBounds (columnX + (columnWidth - w) / 2, 379, w, 16);
    };
    placeCaption (*playStopLabel, 470, 55);
    placeCaption (*clearLabel, 535, 33);
    placeCaption (*recordLabel, 578, 33);
    placeCaption (*restLabel, 621, 33);

    // The row captions share the width of the widest one, so their right-aligned text ends at the
    // same place, clear of the first step column at 44.
    int m = 12;
    for (auto& label : rowLabels)
        m = juce::jmax (m, (int) std::ceil (label->getFont().getStringWidthFloat (label->getText())) + 12);
    // These repeat the tops and heights of the five step rows set above and have to change with
    // them.
    const int rowY[] = { 396, 421, 468, 484, 500 };
    const int rowH[] = { 24, 45, 14, 14, 14 };
    // The widest caption would start left of the window; it is kept inside and squeezed instead.
    const int x = juce::jmax (0, 42 - m);
    for (size_t r = 0; r < rowLabels.size(); ++r)
        rowLabels[r]->setBounds (x, rowY[r], 42 - x, rowH[r]);
}
