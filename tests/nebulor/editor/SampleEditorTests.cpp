// The sample editor of the WT EDITOR page: its header strip, and the view of the sampler's
// sample, whose selection is the pending sound's loop and whose edits reach the sampler only
// at a block end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "ControlTestSupport.h"
#include "DragEventSupport.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace controltest;
using namespace dragtest;

namespace
{
// The width fixes the scale of most tests: 8000 samples over 800 pixels are 10 samples per pixel
// at zoom 1.
constexpr int areaWidth = 800, areaHeight = 220;

struct NebulorSampleEditor : ::testing::Test
{
    // The references are bound in the order the members are declared, so the open editor must stay
    // declared before hub, and hub before the parts fetched from it.
    NebulorSampleEditor()
        : hub (*e.editor->getMainComponent()->getWaveTableEditor()),
          area (dynamic_cast<ZIRKSamplerEditorComponent&> (hub.getSampleEditor())),
          view (*hub.getSamplerViewport()),
          header (*hub.getSampleEditorHeader())
    {
        e.processor->setRateAndBufferSizeDetails (48000.0, 256);
        e.processor->prepareToPlay (48000.0, 256);
        hub.setSize (1000, 575);
        // Set directly and after the hub's size, so the pixel positions in the tests don't depend
        // on how the hub lays out its pages.
        area.setBounds (0, 0, areaWidth, areaHeight);
    }

    // A sound of n samples handed to the sampler as the editor's pending sound.
    ZIRKSamplerSound::Ptr load (int n, std::function<float (int channel, int i)> value, int channels = 1, int rate = 48000)
    {
        // Each sample comes from value, called with channel and index, so a test can describe its
        // signal as a formula.
        juce::AudioBuffer<float> buffer (channels, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, value (c, i));
        juce::BigInteger notes;
        // The sound answers to all 128 MIDI notes, with 60 as its root.
        notes.setRange (0, 128, true);
        ZIRKSamplerSound::Ptr sound (new ZIRKSamplerSound ("test.wav", buffer, n, rate, notes, 60));
        // The sound is only pending after this call; the sampler itself takes it over while blocks
        // are rendered. Tests that look at the playing sound have to call renderBlocks first.
        e.processor->getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (sound.get());
        return sound;
    }

    // Presses at one x and drags to another at a fixed height. No release is sent, so the tests
    // see the loop as it is set during the drag; with from equal to to, a drag event is still
    // sent.
    void drag (float from, float to, juce::ModifierKeys mods = leftPress)
    {
        const juce::Point<float> down (from, 50.0f), now (to, 50.0f);
        view.mouseDown (mouseAt (view, down, down, mods));
        view.mouseDrag (mouseAt (view, down, now, mods));
    }

    // The loop the sampler gets: on, start, end.
    std::tuple<bool, int, int> loopOf (const ZIRKSamplerSound& s)
    {
        return { s.getHasLoopPending(), s.getLoopStartPending(), s.getLoopEndPending() };
    }

    // Copies one channel of the pending audio, the one edits work on. The braces take two pointers
    // as a range, first sample to one past the last, not as two values.
    std::vector<float> channel (const ZIRKSamplerSound& s, int c)
    {
        auto* audio = s.getAudioDataPending();
        return { audio->getReadPointer (c), audio->getReadPointer (c) + audio->getNumSamples() };
    }

    // Runs the processor on a thread of its own, as a host would, and joins it before returning.
    // Nothing renders while the test goes on, so it can read the sampler's state without a race.
    void renderBlocks (int blocks)
    {
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (int i = 0; i < blocks; ++i)
                e.processor->processBlock (buffer, midi);
        });
        audio.join();
    }

    // Gives the parameter in its own units, so tests can compare with 12 positions instead of a
    // fraction.
    float plain (const juce::String& id)
    {
        auto* p = e.processor->getParameterTree().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    OpenEditor e;
    ZIRKWaveTableEditorComponent& hub;
    ZIRKSamplerEditorComponent& area;
    ZIRKSamplerViewport& view;
    ZIRKSamplerEditorComponentHeader& header;
};

// Alternating blocks of 1000 samples at +0.5 and -0.5: crossings at 999, 1999, ... 6999.
float blocks (int, int i)
{
    return (i / 1000) % 2 == 0 ? 0.5f : -0.5f;
}
} // namespace

TEST_F (NebulorSampleEditor, TheHeaderStripIsAFixedShareOfTheEditorsHeightAndBindsItsNumberBoxes)
{
    EXPECT_EQ (area.getComponentID(), "SamplerEditor");
    EXPECT_EQ (header.getName(), "c_samplerHeaderComponent");
    EXPECT_EQ (area.getViewport()->getName(), "c_viewportWAVLoop");
    EXPECT_EQ (view.getComponentID(), "samplerViewport");
    // The strip follows the height of the whole hub, not of the sample area: 0.034782 * 575 is
    // 19.99965, rounded to 20 pixels. The viewport then gets the remaining 200 of the area's 220.
    const int strip = (int) std::nearbyint (0.034782 * hub.getHeight());
    EXPECT_EQ (header.getBounds(), juce::Rectangle<int> (0, 0, areaWidth, strip));
    EXPECT_EQ (area.getViewport()->getBounds(), juce::Rectangle<int> (0, strip, areaWidth, areaHeight - strip));

    // Lower than the strip: the viewport has no height left.
    area.setSize (areaWidth, strip / 2);
    // With only 10 pixels for a strip of 20 the remainder would be negative; the height has to
    // stop at 0.
    EXPECT_EQ (area.getViewport()->getHeight(), 0);

    const std::pair<juce::Component*, const char*> named[] = {
        { header.iconLoadWav.get(), "Load wav file to sampler" },
        { header.iconToEditor.get(), "Resample wav to wavetables" },
        { header.iconClearWav.get(), "Clear sampler sound" },
        { header.iconNormalizeWav.get(), "Normalize selection" },
        { header.iconMaximizeSampler.get(), "Maximize area" },
        { header.iconZeroLoop.get(), "Find loop points at zero crossings" },
        { header.snapToggle.get(), "Snap editor functions to zero crossings " },
    };
    for (const auto& [c, tip] : named)
        EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (c)->getTooltip(), tip) << c->getName();

    // The number boxes follow their parameters both ways.
    for (const juce::String id : { "m_iWAVScale", "m_iWavWTPos" })
    {
        SCOPED_TRACE (id);
        auto* box = id == "m_iWAVScale" ? header.wavScaleSlider.get() : header.wavPosSlider.get();
        EXPECT_TRUE (box->isBound());
        auto* p = e.processor->getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (7.0f));
        // From parameter to box the message loop is given time to deliver the change. The other
        // way is checked at once, since a synchronous notification must already have set the
        // parameter.
        pump (20);
        EXPECT_EQ (box->getValue(), 7.0);
        box->setValue (12.0, juce::sendNotificationSync);
        EXPECT_EQ (plain (id), 12.0f);
    }
}

TEST_F (NebulorSampleEditor, TheDisplayScalingWidensTheViewWithAHorizontalBarOnly)
{
    // At scale 1 the view fills the viewport exactly, so there is nothing to scroll.
    header.wavScaleSlider->setValue (1.0, juce::sendNotificationSync);
    auto* viewport = area.getViewport();
    EXPECT_EQ (view.getWidth(), viewport->getWidth());
    EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());

    header.wavScaleSlider->setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (view.getZoomFactor(), 4);
    EXPECT_EQ (view.getWidth(), 4 * viewport->getWidth());
    EXPECT_TRUE (viewport->getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible());

    // The wheel zooms about the mouse: the sample under it stays under it.
    load (8000, blocks);
    // Scrolled by 600, the mouse at view pixel 900 is 300 pixels into the visible part. The view
    // is 3200 wide, so the sample under it is 900 * 8000 / 3200 = 2250.
    viewport->setViewPosition (600, 0);
    const float mouseX = 900.0f; // 300 pixels into the visible part
    const double sampleUnderMouse = mouseX * 8000.0 / view.getWidth();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.8f; // +4
    view.mouseWheelMove (mouseAt (view, { mouseX, 40.0f }, { mouseX, 40.0f }, {}), wheel);
    EXPECT_EQ (header.wavScaleSlider->getValue(), 8.0);
    EXPECT_EQ (view.getWidth(), 8 * viewport->getWidth());
    // At zoom 8 the view is 6400 wide and sample 2250 lies at pixel 1800, so the viewport should
    // have scrolled to about 1500. The tolerance is one pixel's worth of samples plus one, here
    // 2.25.
    const double underMouseNow = (viewport->getViewPositionX() + 300.0) * 8000.0 / view.getWidth();
    EXPECT_NEAR (underMouseNow, sampleUnderMouse, 8000.0 / view.getWidth() + 1.0);
    EXPECT_TRUE (view.isRenderRequested());
}

TEST_F (NebulorSampleEditor, DraggingSelectsTheSoundsLoopNeverPastTheSample)
{
    auto sound = load (8000, blocks); // 10 samples per pixel over 800 pixels
    struct Case
    {
        const char* label;
        float from, to;
        int start, end;
    };
    // Ends are inclusive: dragging to pixel 300 ends at 300 * 10 - 1 = 2999. Beyond the right edge
    // the mouse counts as the last pixel, 799, which gives 7989 and not 7999. Left of the view it
    // counts as 0, and a press without movement keeps its single sample.
    const Case cases[] = {
        { "left to right", 100.0f, 300.0f, 1000, 2999 },
        { "right to left", 300.0f, 100.0f, 1000, 2999 },
        { "past the right edge", 700.0f, 1500.0f, 7000, 7989 },
        { "past the left edge", 50.0f, -30.0f, 0, 499 },
        { "no movement still one sample", 410.0f, 410.0f, 4100, 4100 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        drag (c.from, c.to);
        EXPECT_EQ (view.getSelectionStart(), c.start);
        EXPECT_EQ (view.getSelectionEnd(), c.end);
        EXPECT_EQ (loopOf (*sound), std::make_tuple (true, c.start, c.end));
    }

    // A scaled editor has twice the screen pixels: the loop still ends inside the sample.
    area.setTransform (juce::AffineTransform::scale (2.0f));
    // The same drag in the component's own coordinates must give the same loop; the doubled scale
    // may not leak into the samples.
    drag (700.0f, 1500.0f);
    EXPECT_EQ (loopOf (*sound), std::make_tuple (true, 7000, 7989));
    area.setTransform ({});

    // A zoomed-in view: less than a sample per pixel, a drag of less than one sample is one sample.
    auto few = load (400, blocks);
    // 400 samples over 800 pixels are half a sample per pixel. Pixel 100 is sample 50 and pixel
    // 101 is 50.5, still the same sample, so start and end meet instead of crossing over.
    drag (100.0f, 100.0f);
    EXPECT_EQ (loopOf (*few), std::make_tuple (true, 50, 50));
    drag (100.0f, 101.0f);
    EXPECT_EQ (loopOf (*few), std::make_tuple (true, 50, 50));

    // A selection from a longer sample, extended on a shorter one, stays inside it.
    load (8000, blocks);
    // Leaves the view with 1000 to 6999 selected, far beyond the 3000 samples loaded next. The
    // extension must limit the old edge as well as the new one, so only the bounds and the order
    // are checked.
    drag (100.0f, 700.0f);
    auto shorter = load (3000, blocks);
    drag (700.0f, 760.0f, shiftLeft);
    const auto [on, start, end] = loopOf (*shorter);
    EXPECT_TRUE (on);
    EXPECT_GE (start, 0);
    EXPECT_LE (end, 2999);
    EXPECT_LE (start, end);
}

TEST_F (NebulorSampleEditor, ShiftMovesOnlyTheEdgeOnTheSideOfTheMiddle)
{
    auto sound = load (8000, blocks);
    drag (200.0f, 400.0f); // 2000..3999, middle at pixel 300
    // The press picks the edge and the drag sets its place. Pixel 500 is right of the middle, so
    // the end moves to 520 * 10 - 1 = 5199 and the start stays.
    drag (500.0f, 520.0f, shiftLeft);
    EXPECT_EQ (loopOf (*sound), std::make_tuple (true, 2000, 5199));
    // The middle has moved with the selection and is now near pixel 360. Pixel 250 is left of it,
    // so the start moves to 150 * 10 = 1500.
    drag (250.0f, 150.0f, shiftLeft);
    EXPECT_EQ (loopOf (*sound), std::make_tuple (true, 1500, 5199));
}

TEST_F (NebulorSampleEditor, SnapTakesEachEndToItsNearestZeroCrossing)
{
    header.snapToggle->setToggleState (true, juce::sendNotificationSync);
    auto sound = load (8000, blocks);
    struct Case
    {
        const char* label;
        float from, to;
        int start, end;
    };
    // The start lands on the crossing itself, the inclusive end one sample before its own: pixel
    // 240 is about sample 2400, nearest to 1999, which gives 1998. Pixel 260 is nearer to 2999,
    // which gives 2998.
    const Case cases[] = {
        // 90 px is sample 900: the first crossing past it is 999. 240 px lies between 1999 and 2999, nearer 1999.
        { "between two crossings, the nearer", 90.0f, 240.0f, 999, 1998 },
        { "nearer the later one", 90.0f, 260.0f, 999, 2998 },
        { "beyond the last crossing, the last", 90.0f, 780.0f, 999, 6998 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        drag (c.from, c.to);
        EXPECT_EQ (loopOf (*sound), std::make_tuple (true, c.start, c.end));
    }

    // No crossings at all: both ends go to sample 0.
    auto flat = load (8000, [] (int, int) { return 0.5f; });
    drag (300.0f, 500.0f);
    // The loop stays switched on and is one sample long, since start and end are both inclusive.
    EXPECT_EQ (loopOf (*flat), std::make_tuple (true, 0, 0));
}

TEST_F (NebulorSampleEditor, SnapShowsItsMarkersAtTheNextTick)
{
    load (8000, blocks);
    // Updates once by hand so that no render is pending. Only then does a request seen below come
    // from the toggle.
    view.updateContent();
    EXPECT_EQ (view.getMarkerCount(), 0);
    EXPECT_FALSE (view.isRenderRequested());

    header.snapToggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (view.isRenderRequested()) << "the toggle asks for a render";
    // The toggle merely asks for a render; the markers change on the timer tick. The seven are the
    // crossings from 999 to 6999.
    view.timerCallback();
    EXPECT_EQ (view.getMarkerCount(), 7);
    EXPECT_FALSE (view.isRenderRequested());

    header.snapToggle->setToggleState (false, juce::sendNotificationSync);
    view.timerCallback();
    EXPECT_EQ (view.getMarkerCount(), 0);
}

TEST_F (NebulorSampleEditor, ADoubleClickTogglesBetweenNoSelectionAndTheWholeSample)
{
    auto sound = load (8000, blocks);
    drag (100.0f, 300.0f);
    const auto at = juce::Point<float> (10.0f, 10.0f);
    // With a selection present a double click clears it, which the view marks with -1 and the
    // sound with its loop switched off. The next one, finding no selection, takes everything from
    // 0 to 7999.
    view.mouseDoubleClick (mouseAt (view, at, at, leftPress, 2));
    EXPECT_FALSE (sound->getHasLoopPending());
    EXPECT_EQ (view.getSelectionStart(), -1);
    EXPECT_EQ (view.getInfoTexts()[0], "Samples 0");

    view.mouseDoubleClick (mouseAt (view, at, at, leftPress, 2));
    EXPECT_EQ (loopOf (*sound), std::make_tuple (true, 0, 7999));
    EXPECT_EQ (view.getInfoTexts()[0], "Samples 8000 (0-7999)");
    EXPECT_EQ (view.getZeroCrossingCount(), 7);
    EXPECT_EQ (view.getInfoTexts()[1], "Zero crossings 7");
}

TEST_F (NebulorSampleEditor, TheSelectionsCrossingsAreCountedAndFewerThanTwoOfferOnePosition)
{
    auto* positions = e.processor->getParameterTree().getParameter ("m_iWavWTPos");
    // Starts from 32 so that the 1 expected below has to come from the selection and not from the
    // parameter's earlier value.
    positions->setValueNotifyingHost (positions->convertTo0to1 (32.0f));
    load (8000, blocks);
    struct Case
    {
        int start, end, crossings;
    };
    // A crossing at z lies between samples z and z + 1: it counts when both are selected.
    const Case cases[] = { { 0, 999, 0 }, { 0, 1000, 1 }, { 999, 2000, 2 }, { 1000, 1998, 0 }, { 500, 500, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.start);
        view.setSelection (c.start, c.end);
        EXPECT_EQ (view.getZeroCrossingCount(), c.crossings);
        // Fewer than two crossings don't enclose a period, so no frequency can be estimated and a
        // single position is offered.
        if (c.crossings < 2)
        {
            EXPECT_EQ (view.getEstimatedFrequency(), 0.0);
            EXPECT_EQ (plain ("m_iWavWTPos"), 1.0f);
        }
    }
}

TEST_F (NebulorSampleEditor, CutTrimAndReverseEditBothChannelsAndReachTheSamplerAtABlockEnd)
{
    struct Case
    {
        const char* label;
        int item, start, end;
        std::function<float (int, int)> expected; // channel, index -> value after the edit
        int length;
        bool keepsSelection;
        int crossings; // of channel 0 after the edit
    };
    // Each value tells its index and, by its sign, its channel, so a shifted sample or swapped
    // channels can't go unnoticed.
    auto original = [] (int c, int i) { return (float) (c == 0 ? i : -i); };
    // Cutting 100 to 199 moves sample 200 to index 100; reversing swaps 100 with 199, as 299 - i.
    // The only crossing is at the start, between 0 and 1, so it survives the cut and the reverse
    // but not the trim, which drops sample 0.
    const Case cases[] = {
        { "cut out", 9, 100, 199, [&] (int c, int i) { return original (c, i < 100 ? i : i + 100); }, 900, false, 1 },
        { "trim", 10, 100, 199, [&] (int c, int i) { return original (c, i + 100); }, 100, false, 0 },
        { "reverse", 11, 100, 199,
          [&] (int c, int i) { return original (c, i >= 100 && i <= 199 ? 299 - i : i); }, 1000, true, 1 },
        { "cut out everything", 9, 0, 999, nullptr, 0, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto sound = load (1000, original, 2);
        // Lets the sampler take up the unedited sound first, so the length checked at the end
        // shows the edit arriving.
        renderBlocks (2);
        // As a drag leaves it: the view's selection and the sound's loop.
        sound->setLoopPending (c.start, c.end);
        view.setSelection (c.start, c.end);
        view.handleMenuResult (c.item);
        auto pending = hub.getCurSamplerSound();
        ASSERT_EQ (pending, sound) << "the editor keeps working on the same sound";
        ASSERT_EQ (sound->getLengthPending(), c.length);
        // The case that cuts everything has no expected function and no samples to compare;
        // calling the empty function would throw.
        for (int ch = 0; ch < 2 && c.expected != nullptr; ++ch)
            for (int i = 0; i < c.length; ++i)
                ASSERT_EQ (channel (*sound, ch)[(size_t) i], c.expected (ch, i)) << ch << " " << i;
        // Reversing keeps the selection, because the same range still exists. After a cut or trim
        // the old positions mean nothing, so the loop becomes all that is left, 0 to 899 for the
        // cut.
        if (c.keepsSelection)
            EXPECT_EQ (loopOf (*sound), std::make_tuple (true, c.start, c.end));
        else if (c.length > 0)
            EXPECT_EQ (loopOf (*sound), std::make_tuple (true, 0, c.length - 1));
        EXPECT_EQ (sound->getZeroCrossings().size(), c.crossings) << "crossings of the edited audio";

        // The sampler plays the edited audio from the next block end.
        renderBlocks (2);
        auto playing = e.processor->getEngine().getPoly().getSamplerSound();
        ASSERT_NE (playing, nullptr);
        // This holds for the cut of everything too: the sampler then has a sound of length 0, not
        // no sound.
        EXPECT_EQ (playing->getLength(), c.length);
    }

    // Reversing twice restores the sample.
    auto sound = load (1000, original, 2);
    // 10 to 700 is an odd count, 691 samples, so the middle one at 355 has no partner and must
    // stay where it is.
    sound->setLoopPending (10, 700);
    view.setSelection (10, 700);
    view.handleMenuResult (11);
    view.handleMenuResult (11);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (channel (*sound, 1)[(size_t) i], original (1, i));
}

TEST_F (NebulorSampleEditor, EditsOfASelectionLeftFromALongerSampleStayInsideTheSample)
{
    // Each sample tells its position (a quarter of its index, exact in float and within the
    // range a sample holds).
    auto position = [] (int, int i) { return 0.25f * (float) i; };
    auto sound = load (3000, position);
    // Only samples 1000 to 2999 of this selection exist. Cutting them leaves 1000 samples, the
    // last being the old index 999.
    view.setSelection (1000, 7000); // as left by an 8000-sample sound
    view.handleMenuResult (9);
    ASSERT_EQ (sound->getLengthPending(), 1000);
    EXPECT_EQ (channel (*sound, 0).back(), 0.25f * 999.0f);

    sound = load (3000, position);
    // Limited to the sample, the range is 2500 to 2999, so its two ends trade places. Mirroring
    // around the unlimited end would read beyond the audio.
    view.setSelection (2500, 9000);
    view.handleMenuResult (11);
    EXPECT_EQ (channel (*sound, 0)[2500], 0.25f * 2999.0f);
    EXPECT_EQ (channel (*sound, 0)[2999], 0.25f * 2500.0f);
}

TEST_F (NebulorSampleEditor, TheMenuAndTheDropTargetOfTheSampleView)
{
    auto menu = view.createMenu();
    std::map<int, juce::String> items;
    juce::StringArray headers;
    // The second argument makes the iterator go into submenus too. Separators have item id 0 and
    // no text to check, so they are passed over.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            headers.add (item.text);
        else if (item.itemID != 0)
        {
            // Keyed by id, so two items sharing an id would overwrite each other and the count of
            // 14 below would fail.
            items[item.itemID] = item.text;
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
        }
    }
    EXPECT_EQ (headers, juce::StringArray ({ "Select", "Edit", "Resample", "Create patch" }));
    EXPECT_EQ (items.size(), 14u);
    EXPECT_EQ (items[1], "Select all (Ctrl + a)");
    EXPECT_EQ (items[19], "Find zero loop");
    EXPECT_EQ (items[11], "Reverse selection");
    EXPECT_EQ (items[18], "Resample selection with fixed number of samples");
    EXPECT_EQ (items[23], "Create stereo wavetable patch from sample selection (with freerunning LFO)");

    // Clear all: the sampler lets go of its sound at the next block.
    load (1000, blocks);
    renderBlocks (2);
    // Makes sure the sampler really holds the sound, otherwise finding none after the clearing
    // would prove nothing.
    ASSERT_NE (e.processor->getEngine().getPoly().getSamplerSound(), nullptr);
    view.handleMenuResult (8);
    renderBlocks (2);
    EXPECT_EQ (e.processor->getEngine().getPoly().getSamplerSound(), nullptr);
    EXPECT_EQ (hub.getCurSamplerSound(), nullptr);

    struct Case
    {
        const char* path;
        bool wanted;
    };
    // None of these files exists: the view judges by the extension alone, whatever its case. It
    // takes aif but not the longer aiff.
    const Case cases[] = { { "/s/a.wav", true }, { "/s/a.Wav", true }, { "/s/a.aif", true },
                           { "/s/a.flac", true }, { "/s/a.mp3", true }, { "/s/a.aiff", false }, { "/s/a.ogg", false } };
    for (const auto& c : cases)
        EXPECT_EQ (view.isInterestedInFileDrag (juce::StringArray (c.path)), c.wanted) << c.path;
    EXPECT_EQ (view.getTooltip(), "Click and drag to change selected area. Rightclick for menu.");
}

// What the view draws: the sample, the white selection frame and the three texts under it
// (NEBULOR_EDITOR_PICTURES names a folder for the picture of the whole area).
TEST_F (NebulorSampleEditor, TheViewDrawsTheSampleTheSelectionFrameAndTheTexts)
{
    constexpr double twoPi = 6.283185307179586;
    // A decaying sine: the level falls to about 0.09 at the end, since exp (-2.4) is reached after
    // 48000 samples.
    load (48000, [&] (int, int i) { return (float) (std::sin (twoPi * 220.0 * i / 48000.0) * std::exp (-i / 20000.0)); });
    header.snapToggle->setToggleState (true, juce::sendNotificationSync);
    // 48000 samples over 800 pixels are 60 per pixel, so this asks for 12000 to 23999 before
    // snapping moves each end to a crossing nearby.
    drag (200.0f, 400.0f);
    view.updateContent();
    const auto& image = view.getOverlayImage();
    ASSERT_EQ (image.getWidth(), area.getViewport()->getViewWidth());
    const int h = image.getHeight();

    // The frame: white at both edges of the selection, not outside it.
    const int left = juce::roundToInt ((double) view.getSelectionStart() * image.getWidth() / 48000.0);
    // The selection's end is inclusive, so its right edge is drawn where the following sample
    // begins.
    const int right = juce::roundToInt ((double) (view.getSelectionEnd() + 1) * image.getWidth() / 48000.0);
    // Gives the brightness of the whitest of three neighbouring pixels, allowing for rounding of
    // the frame's position. Saturated pixels are skipped, so the coloured waveform doesn't count
    // as frame, and x is kept within the image.
    auto whitest = [&] (int x, int y) {
        float best = 0.0f;
        for (int dx = -1; dx <= 1; ++dx)
        {
            const auto c = image.getPixelAt (juce::jlimit (0, image.getWidth() - 1, x + dx), y);
            if (c.getSaturation() < 0.1f)
                best = juce::jmax (best, c.getBrightness());
        }
        return best;
    };
    EXPECT_GT (whitest (left, h / 3), 0.45f);
    EXPECT_GT (whitest (right, h / 3), 0.45f);
    EXPECT_LT (whitest ((left + right) / 2, h / 3), 0.45f) << "not inside";
    EXPECT_LT (whitest (left / 2, h / 3), 0.45f) << "not left of it";
    EXPECT_LT (whitest ((right + image.getWidth()) / 2, h / 3), 0.45f) << "not right of it";

    // The sample fills the middle in the theme's waveform colour; the ends of the view are quieter.
    auto fillColour = e.editor->getCurrentTheme()->findZIRKColour (92);
    // Counts over 90 columns just above the middle line; more than half must have the waveform's
    // hue. Brightness is tested as well because black has a hue value too and could match by
    // accident.
    int filled = 0;
    for (int x = 10; x < 100; ++x)
        filled += image.getPixelAt (x, h / 2 - 3).getBrightness() > 0.0f
                  && std::abs (image.getPixelAt (x, h / 2 - 3).getHue() - fillColour.getHue()) < 0.1f;
    EXPECT_GT (filled, 45);
    EXPECT_GT (view.getMarkerCount(), 100) << "220 Hz: two crossings every 218 samples";

    const auto texts = view.getInfoTexts();
    EXPECT_TRUE (texts[0].startsWith ("Samples " + juce::String (view.getSelectionEnd() - view.getSelectionStart() + 1) + " ("));
    EXPECT_EQ (texts[1], "Zero crossings " + juce::String (view.getZeroCrossingCount()));
    // About 12000 selected samples with a crossing every 109 or so give around 110.
    EXPECT_GT (view.getZeroCrossingCount(), 100);

    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    if (pictures.isNotEmpty())
    {
        hub.updateAll (false);
        pump (300); // the icons' images
        const auto picture = area.createComponentSnapshot (area.getLocalBounds());
        juce::File file (juce::File (pictures).getChildFile ("sample-editor.png"));
        // A JUCE file stream appends to an existing file, so an older picture has to be removed
        // first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }
}

TEST_F (NebulorSampleEditor, ASelectionOfWholePeriodsOffersThatManyPositionsAndResamplesIntoThem)
{
    // 480 Hz at 48 kHz: 100 samples a period.
    constexpr double twoPi = 6.283185307179586;
    load (48000, [&] (int, int i) { return (float) std::sin (twoPi * i / 100.0); });
    // At 60 samples per pixel, 400 pixels are 24000 samples, 0 to 23999. With 100 samples a period
    // that is 240 whole periods, the number of positions offered.
    drag (0.0f, 400.0f);
    ASSERT_EQ (view.getSelectionStart(), 0);
    ASSERT_EQ (view.getSelectionEnd(), 23999);
    EXPECT_NEAR (view.getEstimatedFrequency(), 480.0, 5.0);
    EXPECT_NEAR (plain ("m_iWavWTPos"), 240.0f, 3.0f) << "whole periods in the selection";

    // "Resample selection to exact number of wavetable position": four positions of 6000 samples each.
    auto* positions = e.processor->getParameterTree().getParameter ("m_iWavWTPos");
    // Overrides the offered 240, after the drag because selecting sets this parameter. The 24000
    // samples are then shared out as 6000 per position.
    positions->setValueNotifyingHost (positions->convertTo0to1 (4.0f));
    pump (20);
    view.handleMenuResult (17);
    auto table = hub.getEditedOscillatorBank()->getChangedWavetable();
    ASSERT_NE (table, nullptr);
    ASSERT_EQ (table->getNumPositions(), 4);
    EXPECT_EQ (hub.getEditedOscillatorBank()->getRunningEditCount(), 0);
    for (int p = 0; p < 4; ++p)
    {
        // Position p holds samples 6000 p .. 6000 p + 5999: 60 periods over 2048 samples.
        const auto& c = table->getNaiveTable (p);
        // Table index k stands for sample k * 6000 / 2048 within its position, so 300 is about
        // sample 879. These fall between samples, hence the tolerance for interpolation.
        for (int k : { 0, 300, 1111, 2000 })
            EXPECT_NEAR (c[(size_t) k], std::sin (twoPi * (6000.0 * p + k * 6000.0 / 2048.0) / 100.0), 0.02) << p << " " << k;
    }

    // "... to selected wavetable position(s)": only the selected positions take the selection.
    table->selectSinglePosition (1);
    table->extendSelectionTo (2);
    hub.getEditedOscillatorBank()->setWavetable (table);
    // A copy, not a reference: it must keep the old content of position 0 to show that the
    // resample left it alone.
    const auto kept = table->getNaiveTable (0);
    drag (0.0f, 2.0f); // samples 0..119: one period and a bit
    view.handleMenuResult (16);
    table = hub.getEditedOscillatorBank()->getChangedWavetable();
    ASSERT_EQ (table->getNumPositions(), 4);
    EXPECT_EQ (table->getNaiveTable (0), kept);
    // The 120 samples are split, 60 for each position. Index 512 is a quarter of the first share,
    // sample 15, where the sine is about 0.81.
    EXPECT_NEAR (table->getNaiveTable (1)[512], std::sin (twoPi * (512 * 120.0 / 2048.0 / 2.0) / 100.0), 0.05)
        << "two positions share the 120 samples";
}

TEST_F (NebulorSampleEditor, ADroppedAudioFileBecomesTheSamplersSoundWhollySelected)
{
    juce::TemporaryFile file (".wav");
    {
        // The scope ends the writer before the file is read; destroying it completes the WAV
        // header and closes the stream, which the writer owns.
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file.getFile()), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> buffer (1, 5000);
        // 5000 samples in blocks of 250 make 20 blocks with 19 sign changes between them, the
        // count expected from the view.
        for (int i = 0; i < 5000; ++i)
            buffer.setSample (0, i, (i / 250) % 2 == 0 ? 0.5f : -0.5f);
        writer->writeFromAudioSampleBuffer (buffer, 0, 5000);
    }
    ASSERT_TRUE (view.isInterestedInFileDrag (juce::StringArray (file.getFile().getFullPathName())));
    juce::StringArray dropped;
    dropped.add (file.getFile().getFullPathName());
    // The second path doesn't exist. The drop must still succeed, with the sound coming from the
    // first file.
    dropped.add ("/not/loaded.wav");
    view.filesDropped (dropped, 5, 5);
    auto sound = hub.getCurSamplerSound();
    ASSERT_NE (sound, nullptr);
    // The file has a rate of 44100 and the processor runs at 48000, yet the length stays 5000: the
    // audio is kept at its own rate when loaded.
    EXPECT_EQ (sound->getLengthPending(), 5000);
    EXPECT_EQ (loopOf (*sound), std::make_tuple (true, 0, 4999));
    EXPECT_EQ (view.getZeroCrossingCount(), 19);
    // The name in the header strip is compared after an explicit update of the hub's parts.
    hub.updateAll (false);
    EXPECT_EQ (header.wavName->getText(), sound->getName());
}
