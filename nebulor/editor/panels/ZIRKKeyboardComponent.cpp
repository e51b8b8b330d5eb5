/*
 * Joins a piano, two wheels, a bend-range box and a portamento knob to the processor and the
 * synthesiser. Wheel and bend-range moves go out through sliderValueChanged, while a timer copies
 * the synthesiser's last wheel values back without notification, so the two directions do not feed
 * each other. Key layout, base octave and bend range are pulled from the processor at construction
 * and again by updateFromProcessor. Positions are fractions of the strip's size, used by both
 * resized and paint, so a layout change usually touches both.
 */
#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/panels/ZIRKModwheelSlider.h"
#include "nebulor/editor/controls/ZIRKPanelCaption.h"
#include "nebulor/editor/controls/ZIRKParameterBinding.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/panels/ZIRKPitchbendSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "platform/MessageThreadKeyboard.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Layout, wedges and painted strips all round through here, which keeps them on the same pixel
// grid.
int near (float v)
{
    return juce::roundToInt (v);
}

juce::Path wedge (float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path p;
    p.addTriangle ((float) near (x1), (float) near (y1), (float) near (x2), (float) near (y2), (float) near (x3), (float) near (y3));
    return p;
}

// The caller takes ownership of the raw pointer; the constructor does so by passing it straight to
// a unique_ptr's reset.
juce::Label* makeLabel (const juce::String& text)
{
    return zirkMakePanelCaption (TRANS (text)).release();
}

// The framework keyboard writes its note names at most 12 pixels high, too small on a zoomed
// editor: here they grow with the keys (12 pixels at the first-open size).
class ScaledNamesKeyboard : public platform::MessageThreadKeyboard
{
public:
    using platform::MessageThreadKeyboard::MessageThreadKeyboard;

    void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override
    {
        // Everything but the name as the framework draws it.
        juce::MidiKeyboardComponent::drawWhiteNote (note, g, area, isDown, isOver, lineColour, juce::Colours::transparentBlack);
        const auto text = getWhiteNoteText (note);
        if (text.isEmpty())
            return;
        const float firstOpenKeyWidth = 1420.0f / 75.0f;
        // The height grows with the key but never exceeds 0.9 of its width. A key 28.4 pixels wide
        // is 1.5 times the first-open width of about 18.93, so its name is 18 high. Narrower keys
        // keep 12 until they fall below about 13.3 pixels, where the width limit takes over.
        const float height = juce::jmin (12.0f * juce::jmax (1.0f, getKeyWidth() / firstOpenKeyWidth), getKeyWidth() * 0.9f);
        g.setColour (textColour);
        g.setFont (juce::Font (height).withHorizontalScale (0.8f));
        g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
    }
};
} // namespace

ZIRKKeyboardComponent::ZIRKKeyboardComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    rest.set (processor != nullptr ? &processor->getViewRest() : nullptr, *this);
    midiKeyboard = std::make_unique<ScaledNamesKeyboard> (processor->keyboardState,
                                                          juce::MidiKeyboardComponent::horizontalKeyboard);
    addAndMakeVisible (*midiKeyboard);
    midiKeyboard->setName ("c_midiKeyboard");

    pitchBendSlider = std::make_unique<ZIRKPitchbendSlider> ("c_pitchBend");
    modWheelSlider = std::make_unique<ZIRKModwheelSlider> ("c_modWheel");
    addAndMakeVisible (*pitchBendSlider);
    addAndMakeVisible (*modWheelSlider);
    pitchBendSlider->setName ("c_pitchBend");
    modWheelSlider->setName ("c_modWheel");

    bendRangeSlider = std::make_unique<ZIRKSlider> ("c_iBendRange");
    bendRangeSlider->setComponentID ("c_iBendRange");
    addAndMakeVisible (*bendRangeSlider);
    bendRangeSlider->setTooltip (TRANS ("Pitch bend wheel sensitivity in semitiones (up/down)"));
    bendRangeSlider->setRange (1.0, 96.0, 1.0);
    bendRangeSlider->setSliderStyle (juce::Slider::IncDecButtons);
    bendRangeSlider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 28, 20);

    bendRangeLabel.reset (makeLabel ("BEND RNG"));
    portamentoLabel.reset (makeLabel ("PORTAM"));
    addAndMakeVisible (*bendRangeLabel);
    addAndMakeVisible (*portamentoLabel);

    portamentoSlider = std::make_unique<ZIRKParameterSlider> ("m_fPortamento");
    addAndMakeVisible (*portamentoSlider);
    portamentoSlider->setTooltip ("Portamento time in ms - available in poly modes and mono mode");
    portamentoSlider->setRange (0.0, 5000.0, 0.001);
    portamentoSlider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    portamentoSlider->setTextBoxStyle (juce::Slider::NoTextBox, false, 30, 14);
    portamentoSlider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc9c9c9));
    portamentoSlider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    portamentoSlider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00808080));

    midiKeyboard->setVelocity (1.0f, true);
    // The mask has one bit for each of the 16 MIDI channels, so keys light up for notes on any of
    // them, while notes played on the piano itself go out on keyboardChannel.
    midiKeyboard->setMidiChannelsToDisplay (0xffff);
    midiKeyboard->setMidiChannel (keyboardChannel);
    midiKeyboard->setKeyPressBaseOctave (2);
    midiKeyboard->setOpaque (true);

    // The range is centred on zero so that no bend reads as 0; sliderValueChanged and
    // timerCallback convert to and from the MIDI wheel's centre of 8192.
    pitchBendSlider->setRange (-8192.0, 8192.0, 0.0);
    pitchBendSlider->setDefaultValue (0.0f);
    pitchBendSlider->addListener (this);
    modWheelSlider->setRange (0.0, 127.0, 0.0);
    modWheelSlider->setDefaultValue (0.0f);
    modWheelSlider->addListener (this);

    updateKeyMapping();
    updateKeyboardOctave();

    bendRangeSlider->setDefaultValue (12.0f);
    bendRangeSlider->setValue (12.0, juce::sendNotificationAsync);
    bendRangeSlider->setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    bendRangeSlider->setAudioProcessor (processor);
    bendRangeSlider->addListener (this);

    // The portamento knob: bound to its parameter, with undo and host gestures.
    zirkBindParameterControls (*this, *processor, editor, 4);

    setOpaque (true);
    // Replaces the 12 set above before its asynchronous notification can be delivered. When that
    // arrives, the listener finds the slider equal to the processor's range (if that lies within 1
    // to 96) and stores nothing.
    bendRangeSlider->setValue ((double) processor->getBendRange(), juce::dontSendNotification);
    updateKeyMapping();
    updateKeyboardOctave();
    // Started last, because the callback uses both wheels; it runs about 20 times a second.
    startTimer (50);
}

ZIRKKeyboardComponent::~ZIRKKeyboardComponent()
{
    stopTimer();
    pitchBendSlider->removeListener (this);
    modWheelSlider->removeListener (this);
    bendRangeSlider->removeListener (this);
}

juce::Slider& ZIRKKeyboardComponent::getPitchBendSlider() noexcept { return *pitchBendSlider; }
juce::Slider& ZIRKKeyboardComponent::getModWheelSlider() noexcept { return *modWheelSlider; }
juce::Slider& ZIRKKeyboardComponent::getBendRangeSlider() noexcept { return *bendRangeSlider; }

juce::String ZIRKKeyboardComponent::getTooltip()
{
    return TRANS ("Right click to toggle keyboard hold mode");
}

void ZIRKKeyboardComponent::updateKeyMapping()
{
    // Every editor refresh comes here: only a new layout releases the held notes (a computer key
    // held over the change would never find its note again), or a refresh would end a note the
    // user holds with the mouse.
    const auto layout = processor->getMidiKeyboardCharLayout();
    // An empty optional differs from an empty layout string, so the first call gets past this test
    // whatever the layout is.
    if (appliedLayout.has_value() && *appliedLayout == layout)
        return;
    appliedLayout = layout;
    // Only the piano's own channel is released; notes that other channels hold in the shared
    // keyboard state stay down.
    processor->keyboardState.allNotesOff (keyboardChannel);
    midiKeyboard->clearKeyMappings();
    int offset = 0;
    // The position in the string is the number of semitones above the base octave: a layout
    // beginning "aws" maps a to 0, w to 1 and s to 2. The offset also advances past an unusable
    // character, which leaves that semitone without a key instead of shifting all later ones.
    for (auto c = layout.getCharPointer(); ! c.isEmpty(); ++offset)
    {
        const juce::juce_wchar character = c.getAndAdvance();
        // The layout is ASCII; other characters give no usable key.
        if (character > 0 && character < 128)
            midiKeyboard->setKeyPressForNote (juce::KeyPress ((int) character, 0, 0), offset);
    }
}

void ZIRKKeyboardComponent::updateKeyboardOctave()
{
    // The processor's value counts from the piano's octave 2: a stored 1 gives octave 3, so the
    // first layout key plays note 36. The sum has to stay within the 0 to 10 that the framework
    // accepts.
    midiKeyboard->setKeyPressBaseOctave (processor->getMidiKeyboardBaseOctave() + 2);
}

// Brings the controls in line after the processor's settings have changed. The bend range is set
// silently, as a notification would send it back through sliderValueChanged.
void ZIRKKeyboardComponent::updateFromProcessor()
{
    bendRangeSlider->setValue ((double) processor->getBendRange(), juce::dontSendNotification);
    updateKeyMapping();
    updateKeyboardOctave();
}

juce::Colour ZIRKKeyboardComponent::contrasting (juce::Colour colour)
{
    const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
    // The weights add up to 1, so brightness runs from 0 for black to 1 for white. Pure green
    // gives about 0.83 and gets black, pure red about 0.49 and gets white. Alpha plays no part.
    const float brightness = std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    return brightness >= 0.5f ? juce::Colours::black : juce::Colours::white;
}

void ZIRKKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return;
    // The hold state lives in the processor; the repaint is needed because paint shows it through
    // the background colours.
    processor->toggleNoteHold();
    repaint();
}

void ZIRKKeyboardComponent::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    // The strip is declared opaque, so every pixel must be covered even if a theme colour is
    // translucent.
    g.fillAll (juce::Colour (0xff323e44));

    auto from = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::keyboardBackgroundFromColourId);
    auto to = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::keyboardBackgroundToColourId);
    // Hold mode replaces each end of the gradient by its contrasting black or white, so a dark
    // theme turns white while notes are held.
    if (processor->isNoteHold())
    {
        from = contrasting (from);
        to = contrasting (to);
    }
    g.setGradientFill (juce::ColourGradient (from, 0.0f, 0.0f, to, w, h, false));
    g.fillRect (getLocalBounds());

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x20));
    // The wedges are built in resized, not here; before the first layout they are empty and draw
    // nothing.
    g.fillPath (modWheelWedge);
    g.fillPath (pitchUpWedge);
    g.fillPath (pitchDownWedge);

    const auto stripFrom = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::sectionHeaderFromColourId);
    const auto stripTo = ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::sectionHeaderToColourId);
    g.setGradientFill (juce::ColourGradient (stripFrom, (float) near (0.0056f * w), (float) near (0.2727f * h), stripTo,
                                             (float) near (0.0507f * w), (float) near (0.4546f * h), false));
    // The two strips lie behind the BEND RNG and PORTAM captions and share their top and height
    // fractions with resized, so move them together.
    g.fillRect (near (0.008f * w), near (0.2614f * h), near (0.0394f * w), near (0.125f * h));
    g.setGradientFill (juce::ColourGradient (stripFrom, (float) near (0.0056f * w), (float) near (0.7273f * h), stripTo,
                                             (float) near (0.0451f * w), (float) near (0.9091f * h), false));
    g.fillRect (near (0.008f * w), near (0.8182f * h), near (0.0394f * w), near (0.125f * h));
}

void ZIRKKeyboardComponent::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    auto place = [] (juce::Component& c, float x, float y, float cw, float ch)
    { c.setBounds (near (x), near (y), near (cw), near (ch)); };

    // At a width of 1600 the piano starts at 180 and is 1420 wide, which fills the strip exactly
    // to its right edge.
    place (*midiKeyboard, 0.1127f * w, 0.0f, 0.8873f * w, h);
    place (*pitchBendSlider, 0.0655f * w, 0.0341f * h, 0.0169f * w, 0.9318f * h);
    place (*modWheelSlider, 0.0901f * w, 0.0341f * h, 0.0169f * w, 0.9318f * h);
    place (*bendRangeSlider, 0.007f * w, 0.0568f * h, 0.0422f * w, 0.1591f * h);
    place (*bendRangeLabel, 0.0014f * w, 0.2614f * h, 0.0521f * w, 0.125f * h);
    place (*portamentoLabel, 0.0f, 0.8182f * h, 0.0528f * w, 0.125f * h);
    place (*portamentoSlider, 0.0148f * w, 0.3977f * h, 0.0246f * w, 0.4091f * h);

    // Each wedge is given tip first. The modulation wedge points down to the bottom, while the two
    // pitch wedges meet tip to tip near mid-height and widen upwards and downwards.
    modWheelWedge = wedge (0.0865f * w, 0.9227f * h, 0.0885f * w, 0.0841f * h, 0.0845f * w, 0.0841f * h);
    pitchUpWedge = wedge (0.0615f * w, 0.4886f * h, 0.0635f * w, 0.0841f * h, 0.0595f * w, 0.0841f * h);
    pitchDownWedge = wedge (0.0615f * w, 0.4886f * h, 0.0635f * w, 0.9227f * h, 0.0595f * w, 0.9227f * h);

    // All 75 white keys of notes 0 to 127 fit.
    if (midiKeyboard->getWidth() > 0)
        midiKeyboard->setKeyWidth ((float) midiKeyboard->getWidth() / 75.0f);

    // The text box is sized in pixels and does not follow the slider, so it is set again on each
    // layout, after the slider has its new bounds.
    bendRangeSlider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, (int) (0.45f * (float) bendRangeSlider->getWidth()),
                                      bendRangeSlider->getHeight());
}

void ZIRKKeyboardComponent::sliderValueChanged (juce::Slider* slider)
{
    auto& synth = processor->getEngine().getPoly().getSynthesiser();
    if (slider == pitchBendSlider.get())
    {
        // Shifts the centred slider value to the MIDI scale: -8192 becomes 0 and the rest position
        // 0 becomes 8192.
        const int value = (int) (slider->getValue() + 8192.0);
        for (int channel = 0; channel < 16; ++channel)
            synth.handlePitchWheel (channel, value);
    }
    else if (slider == modWheelSlider.get())
    {
        processor->setPendingModWheel ((int) slider->getValue());
    }
    else if (slider == bendRangeSlider.get())
    {
        // Skipping equal values avoids a needless settings write, for instance for the
        // notification left over from construction. Before the processor is initialised a new
        // range is still stored there, but not written to the file.
        if ((int) slider->getValue() != processor->getBendRange())
        {
            processor->setBendRange ((int) slider->getValue());
            if (processor->isInitialised())
                processor->writeSettingsToFileAsync();
        }
    }
}

void ZIRKKeyboardComponent::timerCallback()
{
    auto& synth = processor->getEngine().getPoly().getSynthesiser();
    // A wheel the user is holding is left alone, or it would jump away under the mouse. The silent
    // update keeps a bend that came in by MIDI from being sent to the synthesiser again; a stored
    // 8192 shows as 0.
    if (! pitchBendSlider->isMouseButtonDown())
        pitchBendSlider->setValue ((double) (synth.lastPitchWheelValue.load() - 8192), juce::dontSendNotification);
    if (! modWheelSlider->isMouseButtonDown())
        modWheelSlider->setValue ((double) synth.lastModWheelValue.load(), juce::dontSendNotification);
}
