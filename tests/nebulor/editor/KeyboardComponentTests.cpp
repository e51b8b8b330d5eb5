// The on-screen keyboard: a click plays a note on MIDI channel 2 that the engine renders, the
// wheels drive every channel slot of the synthesiser, hold keeps notes, the bend range saves.
#include "EditorShellSupport.h"

#include "nebulor/editor/panels/ZIRKKeyboardComponent.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKReturningSlider.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "tests/nebulor/engine/PlayRig.h"

namespace
{
// The rig opens a real editor on a player's processor and brings it to its working state without a
// running message loop, so a test can click and read at once.
struct KeyboardRig
{
    KeyboardRig()
    {
        editortest::removeSettingsFile();
        editor.reset (dynamic_cast<ZIRKAudioProcessorEditor*> (player.processor->createEditor()));
        editor->setVisible (true);
        // The refresh ticks are called by hand, one more than warmUpTickCount because the loop
        // includes its upper bound, so the warm-up is over before a test touches the keyboard.
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        keyboard = editor->getMainComponent()->getKeyboardComponent();
    }
    // The editor works on the player's processor and has to go first. Resetting it here keeps that
    // order even if the members are rearranged.
    ~KeyboardRig() { editor.reset(); }

    // Expects a white note. The x is the middle of the key, the y lies at 85% of the height, low
    // enough to miss the black keys, which cover the upper part.
    juce::Point<float> whiteKeyCentre (int note)
    {
        auto& piano = keyboard->getMidiKeyboard();
        return { piano.getKeyStartPosition (note) + piano.getKeyWidth() * 0.5f, (float) piano.getHeight() * 0.85f };
    }

    playrig::Player player;
    std::unique_ptr<ZIRKAudioProcessorEditor> editor;
    // Owned by the editor, so it is valid only as long as the editor lives.
    ZIRKKeyboardComponent* keyboard = nullptr;
};

// The largest magnitude over all channels of the buffer.
float peak (const juce::AudioBuffer<float>& b)
{
    return b.getMagnitude (0, b.getNumSamples());
}
} // namespace

TEST (NebulorKeyboard, ClickingAKeyPlaysANoteTheEngineRenders)
{
    KeyboardRig rig;
    if (! editortest::putOnScreen (*rig.editor))
        GTEST_SKIP() << "no X display; run under xvfb-run";
    auto& piano = rig.keyboard->getMidiKeyboard();
    // With a width of zero the comparison below would be 0 against 0 and prove nothing. The 128
    // notes hold ten full octaves of 7 white keys plus C, D, E, F and G, which makes 75.
    ASSERT_GT (piano.getWidth(), 0);
    // The whole MIDI range fits: 75 white keys.
    EXPECT_NEAR (piano.getKeyWidth(), (float) piano.getWidth() / 75.0f, 0.01f);

    // The baseline: silence before the click shows that the sound measured later comes from the
    // key.
    const auto silent = rig.player.play ({}, 0.2);
    EXPECT_LT (peak (silent), 1.0e-4f);

    const auto at = rig.whiteKeyCentre (60);
    // Checks the geometry first, so a click that misses the key is not mistaken for a note that
    // fails to start.
    ASSERT_EQ (piano.getNoteAtPosition (at), 60);
    piano.mouseDown (editortest::mouseEvent (piano, at, editortest::leftButton()));
    EXPECT_TRUE (rig.player.processor->keyboardState.isNoteOn (ZIRKKeyboardComponent::keyboardChannel, 60));
    EXPECT_FALSE (rig.player.processor->keyboardState.isNoteOn (1, 60));

    const auto played = rig.player.play ({}, 0.3);
    EXPECT_GT (peak (played), 0.01f);

    piano.mouseUp (editortest::mouseEvent (piano, at, juce::ModifierKeys()));
    // The mask 0xffff covers all sixteen channels, so the note must not linger on any of them.
    EXPECT_FALSE (rig.player.processor->keyboardState.isNoteOnForChannels (0xffff, 60));
}

// The editor refreshes everything when the processor asks (an effect switched, a controller
// learned): a key the user holds down with the mouse keeps sounding through it.
TEST (NebulorKeyboard, AHeldKeyKeepsSoundingThroughAnEditorRefresh)
{
    KeyboardRig rig;
    if (! editortest::putOnScreen (*rig.editor))
        GTEST_SKIP() << "no X display; run under xvfb-run";
    auto& p = *rig.player.processor;
    auto& piano = rig.keyboard->getMidiKeyboard();
    ASSERT_TRUE (rig.editor->getMainComponent()->initCompleted.load());
    const auto at = rig.whiteKeyCentre (60);
    ASSERT_EQ (piano.getNoteAtPosition (at), 60);
    piano.mouseDown (editortest::mouseEvent (piano, at, editortest::leftButton()));

    // The request only leaves a mark on the processor. The refresh tick called next serves it,
    // which is why the flag must be down afterwards.
    p.requestUIUpdate (true, true, true, -1, -1);
    rig.editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    EXPECT_FALSE (p.isUIUpdateRequested()) << "the refresh was served";
    EXPECT_TRUE (p.keyboardState.isNoteOn (ZIRKKeyboardComponent::keyboardChannel, 60));

    // Still held after a second: a released note would have faded by then.
    const auto played = rig.player.play ({}, 1.2);
    // The last sixth of 1.2 s is the stretch from 1.0 s to 1.2 s. Measuring the whole buffer would
    // pass on the attack alone, even if the refresh had released the note.
    juce::AudioBuffer<float> late (played.getNumChannels(), played.getNumSamples() / 6);
    for (int c = 0; c < played.getNumChannels(); ++c)
        late.copyFrom (c, 0, played, c, played.getNumSamples() - late.getNumSamples(), late.getNumSamples());
    EXPECT_GT (peak (late), 0.01f);

    piano.mouseUp (editortest::mouseEvent (piano, at, juce::ModifierKeys()));
    EXPECT_FALSE (p.keyboardState.isNoteOnForChannels (0xffff, 60));
}

// In JUCE keyPressed only answers whether a key is mapped to a note and starts no sound, so this
// test needs neither a screen nor rendered audio.
TEST (NebulorKeyboard, ComputerKeysFollowTheLayoutAndOctave)
{
    KeyboardRig rig;
    auto& piano = rig.keyboard->getMidiKeyboard();
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('y')));
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('7')));
    EXPECT_FALSE (piano.keyPressed (juce::KeyPress ('p')));

    // The layout lives in the processor, and updateKeyMapping carries it to the keyboard. With
    // "yx" the x key plays and s, which is not in the string, is refused.
    rig.player.processor->setMidiKeyboardCharLayout ("yx");
    rig.keyboard->updateKeyMapping();
    EXPECT_TRUE (piano.keyPressed (juce::KeyPress ('x')));
    EXPECT_FALSE (piano.keyPressed (juce::KeyPress ('s')));
    // After this second change y, which both earlier layouts accepted, must no longer be mapped.
    rig.player.processor->setMidiKeyboardCharLayout ({});
    rig.keyboard->updateKeyMapping();
    EXPECT_FALSE (piano.keyPressed (juce::KeyPress ('y')));
}

TEST (NebulorKeyboard, WheelsReachEveryChannelSlotAndFollowTheSynthesiser)
{
    KeyboardRig rig;
    auto& synth = rig.player.processor->getEngine().getPoly().getSynthesiser();
    auto& bend = rig.keyboard->getPitchBendSlider();
    // The slider is centred on 0, the synthesiser's value on 8192: 8192 becomes 16384 and -8192
    // becomes 0. The synchronous notification runs the slider's callback before setValue returns,
    // so the result can be read at once.
    bend.setValue (8192.0, juce::sendNotificationSync);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (synth.getLastPitchWheelValue (channel), 16384) << channel;
    bend.setValue (-8192.0, juce::sendNotificationSync);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ (synth.getLastPitchWheelValue (channel), 0) << channel;

    rig.keyboard->getModWheelSlider().setValue (100.0, juce::sendNotificationSync);
    rig.player.play ({}, 0.01); // the wheel reaches the synthesiser with the next block
    EXPECT_EQ (synth.lastModWheelValue.load(), 100.0f);

    // Released, the wheels show what the synthesiser last received.
    synth.handlePitchWheel (0, 8192 + 1000);
    // Controller 1 is the MIDI modulation wheel. The bend of 8192 + 1000 above must show as 1000
    // on the centred slider.
    synth.handleController (0, 1, 7);
    // The sliders catch up while messages are pumped. The same values are checked again
    // afterwards, so a wait that ends too early reports what was actually shown.
    editortest::pumpUntil ([&] { return bend.getValue() == 1000.0 && rig.keyboard->getModWheelSlider().getValue() == 7.0; });
    EXPECT_EQ (bend.getValue(), 1000.0);
    EXPECT_EQ (rig.keyboard->getModWheelSlider().getValue(), 7.0);
}

TEST (NebulorKeyboard, RightClickTogglesHoldAndBendRangeIsSaved)
{
    KeyboardRig rig;
    auto& p = *rig.player.processor;
    auto& strip = *rig.keyboard;
    strip.mouseDown (editortest::mouseEvent (strip, { 2.0f, 2.0f }, editortest::rightButton()));
    EXPECT_TRUE (p.isNoteHold());
    // The flag has to reach the engine's voices as well as the processor.
    EXPECT_TRUE (p.getEngine().getPoly().hold.load());

    // Hold shows as a black or white strip, whichever contrasts with the theme.
    auto image = strip.createComponentSnapshot (strip.getLocalBounds());
    // The sampling point is given as shares of the strip's size, so it stays on the hold mark when
    // the strip is resized.
    const auto colour = image.getPixelAt ((int) (0.055f * (float) strip.getWidth()), strip.getHeight() / 2);
    EXPECT_TRUE (colour.getBrightness() < 0.05f || colour.getBrightness() > 0.95f) << colour.toString();

    // A left click in the same place must leave hold alone; only the right button toggles it.
    strip.mouseDown (editortest::mouseEvent (strip, { 2.0f, 2.0f }, editortest::leftButton()));
    EXPECT_TRUE (p.isNoteHold());
    strip.mouseDown (editortest::mouseEvent (strip, { 2.0f, 2.0f }, editortest::rightButton()));
    EXPECT_FALSE (p.isNoteHold());

    auto& range = strip.getBendRangeSlider();
    EXPECT_EQ (range.getMinimum(), 1.0);
    EXPECT_EQ (range.getMaximum(), 96.0);
    EXPECT_EQ (dynamic_cast<ZIRKReturningSlider&> (range).getDefaultValue(), 12.0f);
    range.setValue (24.0, juce::sendNotificationSync);
    EXPECT_EQ (p.getBendRange(), 24);
    // A JUCE slider limits a value to its range, so 500 arrives at the processor as 96.
    range.setValue (500.0, juce::sendNotificationSync);
    EXPECT_EQ (p.getBendRange(), 96);
    // The settings are written shortly after, on the message thread.
    editortest::pumpUntil ([]
    {
        bool fallback = false;
        // The file may not exist or be complete yet. parseXML then returns null, and the condition
        // stays false so that polling goes on.
        auto xml = juce::parseXML (juce::File (ZIRKAudioProcessor::getSettingsFilePath (false, fallback)));
        auto* settings = xml != nullptr ? xml->getChildByName ("Settings") : nullptr;
        return settings != nullptr && settings->getIntAttribute ("BendRange") == 96;
    });
    // A newly built processor can know the range only from the saved settings, not from the state
    // of the first one.
    auto other = std::make_unique<ZIRKAudioProcessor>();
    EXPECT_EQ (other->getBendRange(), 96);
}

TEST (NebulorKeyboard, PortamentoKnobMovesItsParameterWithUndo)
{
    KeyboardRig rig;
    auto& p = *rig.player.processor;
    auto& knob = rig.keyboard->getPortamentoSlider();
    auto* parameter = p.getParameterTree().getParameter ("m_fPortamento");
    ASSERT_NE (parameter, nullptr);
    // With an empty history canUndo turns true only through the knob's change, and the new
    // transaction keeps that change in a step of its own.
    p.getUndoManager().clearUndoHistory();
    p.getUndoManager().beginNewTransaction();
    knob.setValue (1200.0, juce::sendNotificationSync);
    // The tree records the change (with its undo step) on its own timer.
    for (int i = 0; i < 100 && ! p.getUndoManager().canUndo(); ++i)
        editortest::pump (20);
    // The parameter stores a value from 0 to 1, so it is converted back to the knob's units before
    // comparing.
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 1200.0f, 0.5f);
    p.getUndoManager().beginNewTransaction();
    EXPECT_TRUE (p.getUndoManager().undo());
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), 0.0f, 0.5f);

    // Host automation moves the knob.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (300.0f));
    // The knob follows the parameter while messages are pumped; the loop ends early once it is
    // within 0.5 of 300.
    for (int i = 0; i < 100 && std::abs (knob.getValue() - 300.0) > 0.5; ++i)
        editortest::pump (20);
    EXPECT_NEAR (knob.getValue(), 300.0, 0.5);
}

// The note names grow with the keys: on a doubled keyboard the name of C4 is about twice as tall.
TEST (NebulorKeyboard, NoteNamesGrowWithTheZoom)
{
    KeyboardRig rig;
    auto& piano = rig.keyboard->getMidiKeyboard();
    // Measures the rows, from mid-height down, that hold a pixel differing in brightness from the
    // key by more than 0.25. If none does, the result is negative: at a height of 80 it is -1 - 80
    // + 1 = -80, which the check for a drawn name rejects.
    auto inkHeight = [&] (int width, int height)
    {
        piano.setSize (width, height);
        const auto image = piano.createComponentSnapshot (piano.getLocalBounds(), true, 1.0f);
        // Two pixels are left out on either side to keep the key's borders out of the count. At a
        // width of 1258 a key is about 16.8 pixels wide, which leaves 12 columns.
        const int x0 = (int) piano.getKeyStartPosition (60) + 2, x1 = x0 + (int) piano.getKeyWidth() - 4;
        const auto keyColour = image.getPixelAt (x0 + 1, height / 2);
        int top = height, bottom = -1;
        for (int y = height / 2; y < height; ++y)
            for (int x = x0; x < x1; ++x)
                if (std::abs (image.getPixelAt (x, y).getBrightness() - keyColour.getBrightness()) > 0.25f)
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        return bottom - top + 1;
    };
    const int normal = inkHeight (1258, 80), doubled = inkHeight (2516, 160);
    ASSERT_GT (normal, 3) << "no note name drawn";
    // The factor 1.6 instead of 2 leaves room for rounding to whole pixels: a name 10 rows tall
    // must grow to more than 16.
    EXPECT_GT ((float) doubled, 1.6f * (float) normal) << normal << " " << doubled;
}
