// The filmstrip widgets, the sequencer keyboard and the menu page on their own.
#include <gtest/gtest.h>

#include "support/MessageLoop.h"

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>

#include "platform/MessageThreadKeyboard.h"
#include "vornax/editor/AssignableSlider.h"
#include "vornax/editor/KnobLookAndFeel.h"
#include "vornax/editor/MenuPage.h"
#include "vornax/editor/ModKnobLookAndFeel.h"
#include "vornax/editor/SeqKeyboard.h"
#include "vornax/editor/SequencerStepSelector.h"
#include "vornax/editor/SwitchButton.h"
#include "vornax/editor/SwitchStepSeqButton.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/processor/Vornax.h"

#include "EditorTestSupport.h"

using vornaxeditortest::click;
using vornaxeditortest::mouseAt;

TEST (VornaxEditorWidgets, FilmstripsHaveTheirFrameLayouts)
{
    KnobLookAndFeel knob;
    ModKnobLookAndFeel modKnob;
    SwitchButton toggle;
    SwitchStepSeqButton light (false, 0), dark (false, 2);
    SequencerStepSelector lamp (0, {});

    // Refers to the images inside the widgets above, which therefore have to outlive the table.
    struct Case
    {
        const juce::Image& image;
        int width, height;
    };
    const Case cases[] = { { knob.knobImage, 64, 8192 }, { modKnob.knobImage, 51, 6528 }, { toggle.image, 62, 130 },
                           { light.image, 78, 96 },      { dark.image, 78, 96 },          { lamp.image, 62, 102 } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.image.isValid());
        EXPECT_EQ (c.image.getWidth(), c.width);
        EXPECT_EQ (c.image.getHeight(), c.height);
    }
    // The frames are square and stacked vertically, so height over width is their number: 8192 /
    // 64 and 6528 / 51 both give 128.
    EXPECT_EQ (knob.knobImage.getHeight() / knob.knobImage.getWidth(), 128);
    EXPECT_EQ (modKnob.knobImage.getHeight() / modKnob.knobImage.getWidth(), 128);
    // The two sequencer key styles are different pictures.
    EXPECT_NE (light.image.getPixelAt (39, 24).getBrightness(), dark.image.getPixelAt (39, 24).getBrightness());
}

TEST (VornaxEditorWidgets, KnobFrameIsTheCeilingOfThePosition)
{
    struct Case
    {
        double p;
        int frame;
    };
    // Any position above zero leaves frame 0: 0.005 is less than one frame's share of the 128, yet
    // gives frame 1. Positions outside 0..1 are held at the first and last frame.
    const Case cases[] = { { 0.0, 0 }, { 0.5, 64 }, { 1.0, 127 }, { 0.005, 1 }, { 1.5, 127 }, { -0.2, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (KnobLookAndFeel::frameForPosition (c.p, 128), c.frame) << c.p;
}

TEST (VornaxEditorWidgets, DisabledMainKnobIsFadedAndSmallKnobIsNot)
{
    // Paints a knob on white and measures how far its darkest pixel is from white.
    auto contrast = [] (juce::LookAndFeel& lnf, bool enabled, int w, int h, juce::Rectangle<int>* drawn = nullptr)
    {
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setLookAndFeel (&lnf);
        s.setBounds (0, 0, w, h);
        s.setEnabled (enabled);
        juce::Image img (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (img);
            // A white ground makes fading measurable: the more transparent the knob, the lighter
            // its darkest pixel.
            g.fillAll (juce::Colours::white);
            // Passing false keeps the component's own transparency in effect, so fading done that
            // way is measured too.
            s.paintEntireComponent (g, false);
        }
        s.setLookAndFeel (nullptr);
        float darkest = 1.0f;
        int minX = w, maxX = -1;
        // Finds the darkest pixel and the leftmost and rightmost columns that differ from the
        // ground; anything from 0.99 up counts as white.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto b = img.getPixelAt (x, y).getBrightness();
                darkest = juce::jmin (darkest, b);
                if (b < 0.99f)
                {
                    minX = juce::jmin (minX, x);
                    maxX = juce::jmax (maxX, x);
                }
            }
        // Only the horizontal extent is measured; the rectangle takes the full height of the
        // image.
        if (drawn != nullptr)
            *drawn = { minX, 0, maxX - minX + 1, h };
        return 1.0f - darkest;
    };

    KnobLookAndFeel main;
    ModKnobLookAndFeel small;
    EXPECT_LT (contrast (main, false, 60, 60), 0.5f * contrast (main, true, 60, 60));
    // The small knobs have to look the same in both states, so the contrasts are compared for
    // equality.
    EXPECT_FLOAT_EQ (contrast (small, false, 30, 30), contrast (small, true, 30, 30));

    // A 60 x 40 knob draws a 40 x 40 frame one pixel left of centre: x 9..48.
    juce::Rectangle<int> drawn;
    contrast (main, true, 60, 40, &drawn);
    // Centred, the 40 pixel frame would start at (60 - 40) / 2 = 10; one pixel to the left it
    // covers 9..48. Transparent frame edges can make the visible part narrower, so the test sets
    // limits instead of exact columns.
    EXPECT_GE (drawn.getX(), 9);
    EXPECT_LE (drawn.getRight(), 49);
    EXPECT_LT (drawn.getX(), 60 - drawn.getRight()); // offset to the left
}

TEST (VornaxEditorWidgets, SwitchesAndKeysFlipOrReportAsTheirModeSays)
{
    SwitchButton toggle;
    toggle.setBounds (0, 0, 30, 30);
    int clicks = 0;
    // Counts the notifications, to show that a press and its release make one click and not two.
    toggle.onClick = [&] { ++clicks; };
    // Pressed inside and released far outside: still flips.
    static_cast<juce::Component&> (toggle).mouseDown (mouseAt (toggle, { 5, 5 }, { 5, 5 }));
    static_cast<juce::Component&> (toggle).mouseUp (mouseAt (toggle, { 300, 300 }, { 5, 5 }, juce::ModifierKeys(), true));
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (clicks, 1);

    SwitchStepSeqButton momentary (true, 2);
    momentary.setBounds (0, 0, 33, 33);
    int presses = 0;
    // In momentary mode the action belongs to the press. The release only lifts the key: it
    // neither reports again nor changes the toggle state.
    momentary.onPress = [&] { ++presses; };
    static_cast<juce::Component&> (momentary).mouseDown (mouseAt (momentary, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (presses, 1);
    EXPECT_TRUE (momentary.pressed);
    static_cast<juce::Component&> (momentary).mouseUp (mouseAt (momentary, { 5, 5 }, { 5, 5 }, juce::ModifierKeys()));
    EXPECT_FALSE (momentary.pressed);
    EXPECT_FALSE (momentary.getToggleState());
    EXPECT_EQ (presses, 1);

    // With false as the first argument, the same class latches: one full click leaves it on.
    SwitchStepSeqButton toggleKey (false, 0);
    toggleKey.setBounds (0, 0, 55, 50);
    click (toggleKey);
    EXPECT_TRUE (toggleKey.getToggleState());
}

TEST (VornaxEditorWidgets, StepSelectorClicksRightClicksAndMomentaryPresses)
{
    SequencerStepSelector selector (0, {});
    selector.setBounds (0, 0, 45, 14);
    // Lets a click change the lamp itself. The momentary selector further down leaves this unset
    // and is lit only while held.
    selector.clickToggles = true;
    int clicks = 0, rightClicks = 0;
    selector.onClick = [&] { ++clicks; };
    selector.onRightClick = [&] { ++rightClicks; };

    // Puts the lamp into its red state, to show that a click does not step through the states in
    // turn: 2 goes to 0, and 0 goes to 1.
    selector.litState = 2;
    click (selector);
    EXPECT_EQ (selector.litState, 0); // red goes straight to unlit
    click (selector);
    EXPECT_EQ (selector.litState, 1);
    // A right click has its own callback; it neither changes the lamp nor counts as a click.
    click (selector, true);
    EXPECT_EQ (selector.litState, 1);
    EXPECT_EQ (clicks, 2);
    EXPECT_EQ (rightClicks, 1);

    SequencerStepSelector momentary (1, "+");
    momentary.setBounds (0, 0, 45, 40);
    int presses = 0;
    momentary.onPress = [&] { ++presses; };
    momentary.mouseDown (mouseAt (momentary, { 3, 3 }, { 3, 3 }));
    EXPECT_EQ (momentary.litState, 1);
    momentary.mouseUp (mouseAt (momentary, { 3, 3 }, { 3, 3 }, juce::ModifierKeys()));
    EXPECT_EQ (momentary.litState, 0);
    EXPECT_EQ (presses, 1);
    ASSERT_NE (momentary.caption, nullptr);
    // The caption takes the lowest 14 of the 40 pixels, so it starts at 40 - 14 = 26.
    EXPECT_EQ (momentary.caption->getBounds(), juce::Rectangle<int> (0, 26, 45, 14));
}

TEST (VornaxEditorWidgets, CaptionedSelectorDrawsItsLampAboveTheCaptionOnly)
{
    // Height 16 leaves no room for the lamp; 17 gives it one pixel row.
    for (int height : { 16, 17 })
    {
        SequencerStepSelector selector (0, "X");
        selector.setLitState (2);
        selector.setBounds (0, 0, 45, height);
        // Hides the text, so that the rows counted below can only come from the lamp.
        selector.caption->setVisible (false);
        juce::Image img (juce::Image::ARGB, 45, height, true);
        {
            juce::Graphics g (img);
            selector.paintEntireComponent (g, false);
        }
        int paintedRows = 0;
        for (int y = 0; y < height; ++y)
        {
            bool any = false;
            // A row counts as painted as soon as one of its pixels is not fully transparent; the
            // image starts out clear.
            for (int x = 0; x < 45; ++x)
                any = any || img.getPixelAt (x, y).getAlpha() > 0;
            paintedRows += any ? 1 : 0;
        }
        // The lamp gets what is left above 16 rows, that is the 14 of the caption and two more.
        EXPECT_EQ (paintedRows, height - 16) << height;
    }
}

TEST (VornaxEditorWidgets, AssignableSliderReportsDoubleClicksInsteadOfResetting)
{
    AssignableSlider s;
    s.setRange (0.0, 1.0);
    // A plain slider would now jump to 0 on a double click, so the 0.7 surviving below shows that
    // the reset was replaced by the report.
    s.setDoubleClickReturnValue (true, 0.0);
    s.setValue (0.7);
    int doubles = 0;
    s.onDoubleClick = [&] { ++doubles; };
    s.mouseDoubleClick (mouseAt (s, { 1, 1 }, { 1, 1 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false, 2));
    EXPECT_EQ (doubles, 1);
    EXPECT_DOUBLE_EQ (s.getValue(), 0.7);
}

//==============================================================================
TEST (VornaxSeqKeyboard, RangeHighlightAndCallbacks)
{
    SeqKeyboard kb;
    kb.setBounds (0, 0, 210, 66);
    EXPECT_EQ (kb.keyboard.getRangeStart(), 48);
    EXPECT_EQ (kb.keyboard.getRangeEnd(), 59);
    EXPECT_EQ (kb.getShownNote(), -1);
    // The octave from 48 to 59 has seven white keys, and 210 / 7 = 30 pixels.
    EXPECT_FLOAT_EQ (kb.keyboard.getKeyWidth(), 30.0f);

    int ons = 0, offs = 0;
    kb.onNoteOn = [&] (int, float) { ++ons; };
    kb.onNoteOff = [&] (int, float) { ++offs; };
    // The highlight goes into the same keyboard state that real key presses use, so the component
    // has to keep its own changes from being reported as notes played. Showing a note twice must
    // be harmless as well.
    kb.showNote (52);
    kb.showNote (52);
    EXPECT_EQ (ons + offs, 0);
    EXPECT_TRUE (kb.keyboardState.isNoteOn (1, 52));

    kb.setLowestNote (60); // keeps the pitch class: E
    // 52 is four semitones above the old start of 48, and 60 + 4 = 64. The old highlight has to be
    // released, or two keys would stay down.
    EXPECT_EQ (kb.getShownNote(), 64);
    EXPECT_FALSE (kb.keyboardState.isNoteOn (1, 52));
    EXPECT_TRUE (kb.keyboardState.isNoteOn (1, 64));
    EXPECT_EQ (ons + offs, 0);

    struct Case
    {
        int requested, start;
    };
    // The range is always a whole octave within 0..127. One from 120 would end at 131, so the
    // highest start is 108, with 119 as its last note; a negative request starts at 0.
    for (auto c : { Case { 120, 108 }, Case { -5, 0 } })
    {
        kb.setLowestNote (c.requested);
        EXPECT_EQ (kb.keyboard.getRangeStart(), c.start);
        EXPECT_EQ (kb.keyboard.getRangeEnd(), c.start + 11);
    }

    // A user key press comes back through the state as a report.
    int pressed = -1;
    kb.onNoteOn = [&] (int note, float) { pressed = note; };
    // The range was left at 0..11 by the last case, so note 5 is one of the keys on show.
    kb.keyboardState.noteOn (1, 5, 1.0f);
    EXPECT_EQ (pressed, 5);
}

TEST (VornaxSeqKeyboard, WheelNotchesShiftByAnOctave)
{
    struct Case
    {
        float dx, dy;
        bool reversed;
        int startNote, expectedShift, expectedLowest;
    };
    // In turn: a notch up, the same with reversed scrolling, a movement too small to count, a
    // shift at the top, and a sideways movement. At 108 the shift is still reported although the
    // range cannot move. In the last case deltaX decides, even though deltaY is larger and points
    // the other way.
    const Case cases[] = {
        { 0.0f, 0.1f, false, 48, 12, 60 },   { 0.0f, 0.1f, true, 48, -12, 36 }, { 0.0f, 0.03f, false, 48, 0, 48 },
        { 0.0f, 0.1f, false, 108, 12, 108 }, { -0.2f, 0.5f, false, 48, -12, 36 },
    };
    for (const auto& c : cases)
    {
        SeqKeyboard kb;
        kb.setLowestNote (c.startNote);
        int shift = 0;
        kb.onOctaveShift = [&] (int s) { shift = s; };
        // The empty braces clear the fields that the cases do not set.
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = c.dx;
        wheel.deltaY = c.dy;
        wheel.isReversed = c.reversed;
        // The event goes to the inner keyboard, where the pointer would be, and has to find its
        // way out to the callback of the outer component.
        kb.keyboard.mouseWheelMove (mouseAt (kb.keyboard, { 1, 1 }, { 1, 1 }), wheel);
        EXPECT_EQ (shift, c.expectedShift) << c.dx << " " << c.dy;
        EXPECT_EQ (kb.getLowestNote(), c.expectedLowest);
    }
}

//==============================================================================
namespace
{
struct MenuFixture : public ::testing::Test
{
    Vornax processor;
    // Declared before the page, whose slots attach to them, so they outlive it.
    AssignableSlider knobs[2];
    juce::Label labels[2];
    MenuPage page { processor.parameters, MenuPage::buildPages (processor.overdrive.modelNames) };
    // Starts at a value that the page does not report: items with a parameter give 0..100 and
    // items without one give -1.
    float lastReport = -2.0f;

    void SetUp() override
    {
        page.setBounds (0, 0, 260, 130);
        page.onItemValueChanged = [this] (float x) { lastReport = x; };
    }
    // Writes the page and item directly, without moveSelection, so both refreshes have to be
    // called here before the labels and the last report can be trusted.
    void show (int pageIndex, int item)
    {
        page.currentPage = pageIndex;
        page.currentItem = item;
        page.updateDisplay();
        page.updateSliderFromParameter();
    }
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
};
} // namespace

TEST_F (MenuFixture, PresetsPageIsAPlaceholder)
{
    show (0, 0);
    EXPECT_EQ (page.titleLabel.getText(), "Presets");
    EXPECT_EQ (page.entryLabel.getText(), "Soon to be implemented");
    EXPECT_EQ (page.valueLabel.getText(), "");
    // -1 tells the owner that the item has no parameter behind it.
    EXPECT_EQ (lastReport, -1.0f);
    page.moveSelection (1);
    page.moveSelection (-1);
    EXPECT_EQ (page.currentItem, 0);
    EXPECT_EQ (page.titleLabel.getBounds(), juce::Rectangle<int> (4, 4, 252, 17));
    EXPECT_EQ (page.entryLabel.getY(), 31);
}

TEST_F (MenuFixture, OverdriveStepsThroughModelsAndStopsAtTheLast)
{
    const auto names = processor.overdrive.modelNames;
    // The list may hold further models besides the built-in ones, so only a lower limit is
    // checked.
    ASSERT_GE (names.size(), OverdriveModelCatalogue::numBuiltInModels);
    auto& model = dynamic_cast<juce::AudioParameterInt&> (param ("overdriveModelIndex"));
    show (1, 0);
    EXPECT_EQ (page.entryLabel.getText(), names[model.get()]);
    const int before = model.get();
    // On this page a move changes the model parameter and not the item: the page has a single
    // entry whose text follows the parameter, and currentItem stays 0.
    page.moveSelection (1);
    EXPECT_EQ (model.get(), before + 1);
    EXPECT_EQ (page.entryLabel.getText(), names[before + 1]);
    // Far more moves than needed, to show that the index stops at the end of its range and does
    // not wrap.
    for (int i = 0; i < 50; ++i)
        page.moveSelection (1);
    EXPECT_EQ (model.get(), model.getRange().getEnd());
    EXPECT_EQ (page.entryLabel.getText(), names[model.get()]);
    EXPECT_EQ (page.currentItem, 0);
}

TEST_F (MenuFixture, ValueTextsFollowTheParameterKind)
{
    struct Case
    {
        int page, item;
        const char* id;
        float value; // denormalised
        const char* label;
        const char* text;
    };
    // One case for each kind of text: a whole number as it is, a 0..1 value as a percentage, and
    // two choices by name.
    const Case cases[] = {
        { 3, 1, "seqTempo", 120.0f, "Tempo", "120" },
        { 2, 9, "lfoRate", 0.25f, "LFO rate", "25" },
        { 2, 0, "filterType", 1.0f, "Filter Model", "Diode Octave" },
        { 3, 2, "seqSyncMode", 2.0f, "Sync Mode", "Midi Clock" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        p.setValueNotifyingHost (p.convertTo0to1 (c.value));
        show (c.page, c.item);
        EXPECT_EQ (page.entryLabel.getText(), c.label);
        EXPECT_EQ (page.valueLabel.getText(), c.text) << c.id;
        // The report is the position within the range times 100, whatever the text says: the tempo
        // reads "120" but reports where 120 lies in its range.
        EXPECT_NEAR (lastReport, p.getValue() * 100.0f, 1.0e-4f);
    }
}

TEST_F (MenuFixture, SelectionStaysWithinThePage)
{
    // Item 3 is the last on this page, so a further step has to leave it there, just as a step
    // back does at item 0.
    show (3, 3);
    page.moveSelection (1);
    EXPECT_EQ (page.currentItem, 3);
    show (3, 0);
    page.moveSelection (-1);
    EXPECT_EQ (page.currentItem, 0);
    page.moveSelection (2);
    EXPECT_EQ (page.currentItem, 2);
    // The position is remembered per page, which lets a page open again where it was left.
    EXPECT_EQ (page.rememberedItems[3], 2);
    EXPECT_EQ (page.entryLabel.getText(), "Sync Mode");
    EXPECT_EQ (page.valueLabel.getText(), "Internal");
}

TEST_F (MenuFixture, DoubleClickAssignsModificationsItemsOnly)
{
    // A slot needs its knob and label before it is given a parameter, since the assignment writes
    // to both.
    for (int slot = 0; slot < 2; ++slot)
        page.bindAssignableSlider (slot, &knobs[slot], &labels[slot]);
    page.setSliderParameter (0, "lfoRate");
    page.setSliderParameter (1, "lfoDepth");
    EXPECT_EQ (labels[0].getText(), "LFO rate");
    EXPECT_TRUE (knobs[1].isEnabled());

    show (2, 5); // Filter Feedback
    // Binding installed this callback; it assigns the item currently shown in the menu to the knob
    // that was clicked.
    knobs[1].onDoubleClick();
    EXPECT_EQ (page.slots[1].parameterId, "feedbackFilter");
    EXPECT_EQ (labels[1].getText(), "Filter Feedback");

    // The knob follows its new parameter.
    param ("feedbackFilter").setValueNotifyingHost (0.2f);
    testsupport::dispatchUntil ([&] { return std::abs (knobs[1].getValue() - 0.2) < 0.01; });
    EXPECT_NEAR (knobs[1].getValue(), 0.2, 0.01);

    // The menu still shows Filter Feedback. A parameter may sit on one knob at a time, so the
    // request is ignored and slot 0 keeps its own.
    knobs[0].onDoubleClick(); // held by knob 1 already
    EXPECT_EQ (page.slots[0].parameterId, "lfoRate");

    // Items of the sequencer page cannot be assigned, so the knob keeps its parameter here too.
    show (3, 0);
    knobs[0].onDoubleClick();
    EXPECT_EQ (page.slots[0].parameterId, "lfoRate");

    // An unknown ID empties the slot: the knob is disabled and its caption cleared.
    page.setSliderParameter (0, "noSuchParameter");
    EXPECT_FALSE (knobs[0].isEnabled());
    EXPECT_EQ (labels[0].getText(), "");
}

TEST_F (MenuFixture, LongItemTextShrinksTheFont)
{
    const auto font = page.fitFont ("Filter", 200);
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    const float narrow = page.fitFont ("Filter Bass Comp", 90).getHeight();
    EXPECT_LT (narrow, 12.0f);
    const float tiny = page.fitFont ("Soon to be implemented", 20).getHeight();
    // The font shrinks by a factor of 0.85 at most twice, from 12 to 10.2 and then 8.67, even if
    // the text still does not fit into 20 pixels.
    EXPECT_NEAR (tiny, 12.0f * 0.85f * 0.85f, 1.0e-3f);
}

namespace juce
{
// JUCE defines this function for its own message loop. The declaration has to match that
// definition, as the test links against it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// The keyboard does not poll its state: a note the state reports is painted by the next frame
// on a real display all the same, and a note outside its range paints nothing.
TEST (VornaxSeqKeyboard, StateChangesPaintTheKeyWithoutAPoll)
{
    // Notes which white keys are painted in their pressed state and then paints as usual. 52 is an
    // E and so a white key, which is why this one override is enough.
    struct Counting : platform::MessageThreadKeyboard
    {
        using platform::MessageThreadKeyboard::MessageThreadKeyboard;
        void drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool down, bool over,
                            juce::Colour line, juce::Colour text) override
        {
            if (down)
                downNotesDrawn.add (note);
            platform::MessageThreadKeyboard::drawWhiteNote (note, g, area, down, over, line, text);
        }
        juce::SortedSet<int> downNotesDrawn;
    };
    // Frames are delivered only to a window on a real display, so without one there is nothing to
    // measure.
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    // Without a window manager X complains about window properties; that is no fault here.
    using Handler = int (*) (void*, void*);
    // Xlib's default error handler ends the process, so one that ignores errors takes its place.
    // The library is looked up at run time, and without it the test goes on unchanged. The handle
    // stays open, as the handler is still needed afterwards.
    if (void* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });

    juce::MidiKeyboardState state;
    Counting keyboard (state, juce::MidiKeyboardComponent::horizontalKeyboard);
    EXPECT_FALSE (keyboard.isPollingState());
    keyboard.setAvailableRange (48, 59);
    keyboard.setBounds (0, 0, 300, 80);
    keyboard.addToDesktop (0);
    keyboard.setVisible (true);
    // Runs the message loop for 200 ms. The call returns false at once when nothing is waiting,
    // and the short sleep then keeps the loop from spinning.
    auto pump = [] {
        const auto end = juce::Time::getMillisecondCounter() + 200;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    };
    pump();
    // The first pump lets the window appear and paint itself. Clearing the set afterwards means
    // that only painting caused by the note below can put 52 into it.
    keyboard.downNotesDrawn.clear();

    state.noteOn (1, 52, 1.0f);
    pump();
    EXPECT_TRUE (keyboard.downNotesDrawn.contains (52));
    keyboard.removeFromDesktop();
}
