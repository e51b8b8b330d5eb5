// The LFO pages of the LFO MSEG ENV tab: the wave display's span, label, grid and polarity fill
// follow the LFO's parameters and the host tempo; the playing voices' values show as indicators;
// the pane's controls are bound to their LFO's parameters and keep the display inside the pane.
#include "ModulationEditorSupport.h"

#include "nebulor/editor/modulation/ZIRKLFOEditor.h"
#include "nebulor/editor/modulation/ZIRKLFOEditorPane.h"
#include "nebulor/editor/modulation/ZIRKLFOMsegComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKSynthesiser.h"

namespace
{
using modtest::distance;

// If the page cannot be opened, pane stays null. Tests must therefore assert the pane before they
// call display(), which follows the pointer unchecked.
struct LFORig : tabtest::ShownEditor
{
    LFORig()
    {
        page = dynamic_cast<ZIRKLFOMsegComponent*> (openPage (ZIRKTabbedComponent::modulationPage));
        if (page == nullptr)
            return;
        // LFO2: a tab other than the first, so each pane is shown to use its own parameters.
        tabtest::click (*page->getLowerTabs().getTabbedButtonBar().getTabButton (1));
        // Gives the tab change time to be handled before the pane is fetched.
        controltest::pump (20);
        pane = dynamic_cast<ZIRKLFOEditorPane*> (page->getPane (1, 1));
    }

    // Takes the parameter's name without its ending and a value in plain units: "m_fLFORamp" with
    // 10 sets m_fLFORamp_LFO2 to 10 beats.
    void set (const juce::String& stem, float value) { modtest::setPlain (*processor, stem + "_LFO2", value); }
    ZIRKLFOEditor& display() { return pane->getDisplay(); }
    CZIRKSettings& settings() { return processor->getEngine().getSettings(); }

    ZIRKLFOMsegComponent* page = nullptr;
    ZIRKLFOEditorPane* pane = nullptr;
};
} // namespace

TEST (LFOEditor, SpanAndLabelFollowRateSyncTempoAndRamp)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    EXPECT_EQ (rig.pane->getName(), "LFO2");
    // The cases below wait for the display to notice changes by itself, which needs this timer.
    ASSERT_TRUE (rig.display().isTimerRunning());

    // A row gives the settings and what must be shown. Span and beats describe the same stretch:
    // beats = seconds * bpm / 60, so 10 s at 120 bpm are 20 beats.
    struct Case
    {
        const char* what;
        bool synch;
        float frequency;
        int division; // 7 is 1/4, 10 is 1
        float ramp;
        double bpm;
        const char* label;
        double span, beats;
    };
    // A free LFO starts from 10 s. At 0.05 Hz that is half a cycle, so 40 s are shown; at 10 Hz it
    // is 100 cycles, so 2.5 s are shown and the label drops the fraction. A ramp that needs more
    // room stretches the view to twice its length: 16 beats at 120 bpm last 8 s, hence 16 s.
    // Synced spans are counted in beats, so only their seconds change with the tempo: 16 beats at
    // 90 bpm last about 10.67 s.
    const Case cases[] = {
        { "0.05 Hz free: 10 s quadrupled", false, 0.05f, 10, 0.0f, 120.0, "40 s", 40.0, 80.0 },
        { "10 Hz free: 100 cycles, a quarter of 10 s", false, 10.0f, 10, 0.0f, 120.0, "2 s", 2.5, 5.0 },
        { "1 Hz free: 10 s", false, 1.0f, 10, 0.0f, 120.0, "10 s", 10.0, 20.0 },
        { "synced 1 at 120 bpm: 16 beats", true, 2.0f, 10, 0.0f, 120.0, "16 beats", 8.0, 16.0 },
        { "synced 1/4 at 120 bpm: 16 beats", true, 2.0f, 7, 0.0f, 120.0, "16 beats", 8.0, 16.0 },
        { "synced 1 at 90 bpm: 16 beats", true, 2.0f, 10, 0.0f, 90.0, "16 beats", 16.0 * 60.0 / 90.0, 16.0 },
        { "tempo below 3 counts as 120", true, 2.0f, 10, 0.0f, 0.0, "16 beats", 8.0, 16.0 },
        { "synced ramp of 10 beats: view stretched to 20", true, 2.0f, 10, 10.0f, 120.0, "20 beats", 10.0, 20.0 },
        { "free ramp of 16 beats: 32 beats shown", false, 1.0f, 10, 16.0f, 120.0, "16 s", 16.0, 32.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // No host is running here, so the tempo is written straight into the engine's settings.
        rig.settings().tempoBpm.store (c.bpm);
        rig.set ("m_bLFOSynch", c.synch ? 1.0f : 0.0f);
        rig.set ("m_fLFOFreq", c.frequency);
        rig.set ("m_uLFOTimeBeats", (float) c.division);
        rig.set ("m_fLFORamp", c.ramp);
        // The display's own timer notices the change and renders.
        modtest::waitForRender (rig.display());
        EXPECT_EQ (rig.display().getSpanLabel(), c.label);
        // The tolerance is a thousandth of the expected value, for example 0.04 s on 40 s.
        EXPECT_NEAR (rig.display().getShownSpanSeconds(), c.span, 1e-3 * c.span);
        EXPECT_NEAR (rig.display().getShownBeats(), c.beats, 1e-3 * c.beats);
    }

    // Nothing changed: no further render.
    const int renders = rig.display().getRenderCount();
    // The timer keeps ticking during this wait; an unchanged count shows that ticks without a
    // change do not draw.
    controltest::pump (120);
    EXPECT_EQ (rig.display().getRenderCount(), renders);
}

TEST (LFOEditor, PolarityDecidesWhereTheWaveIsFilledTo)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.set ("m_uLFOWave", 0.0f); // sine
    rig.set ("m_bLFOSynch", 0.0f);
    rig.set ("m_fLFOFreq", 1.0f); // ten cycles in 10 s, a grid line at each cycle start
    rig.set ("m_fLFORamp", 0.0f);
    rig.set ("m_fLFOPhase", 0.0f);
    const auto* theme = rig.processor->getCurrentZIRKLookAndFeel();
    const auto background = theme->findZIRKColour (61);

    struct Case
    {
        int polarity;
        bool filledBelowCentre;
    };
    // Polarity 0 must fill the area under the wave past the centre line, polarity 1 only as far as
    // the centre.
    for (const auto& c : { Case { 0, true }, Case { 1, false } })
    {
        SCOPED_TRACE (c.polarity);
        rig.set ("m_uLFOPolarity", (float) c.polarity);
        // Called directly, so the picture and its metrics are current without waiting for the
        // timer.
        rig.display().updateContent (true);
        const auto& m = rig.display().getMetrics();
        const auto& picture = rig.display().getPicture();
        // A quarter into the first cycle the sine is at its top.
        const int x = (int) (m.marginLeft + 0.25f * m.drawWidth / 10.0f);
        // Height is measured from the top, with the centre at 0.5. At the sine's peak 0.3 lies
        // between wave and centre and is filled either way, while 0.6 lies just below the centre
        // and tells the two polarities apart. With ten cycles shown, the column is 2.5% of the
        // drawing width from its left edge.
        const auto above = picture.getPixelAt (x, (int) (m.marginTop + 0.3f * m.drawHeight));
        const auto below = picture.getPixelAt (x, (int) (m.marginTop + 0.6f * m.drawHeight));
        EXPECT_GT (distance (above, background), 20);
        if (c.filledBelowCentre)
            EXPECT_GT (distance (below, background), 20);
        else
            EXPECT_LT (distance (below, background), 4);
    }
}

TEST (LFOEditor, SyncedGridIsOpaqueEveryFourthBeat)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.settings().tempoBpm.store (120.0);
    rig.set ("m_uLFOWave", 0.0f);
    rig.set ("m_uLFOPolarity", 1.0f);
    rig.set ("m_bLFOSynch", 1.0f);
    // Division 10 is a whole note, 4 beats, so the 16 beats shown hold four cycles that start at
    // beats 0, 4, 8 and 12.
    rig.set ("m_uLFOTimeBeats", 10.0f);
    rig.set ("m_fLFORamp", 0.0f);
    rig.set ("m_fLFOPhase", 0.0f);
    rig.display().updateContent (true);
    // The sampling below divides the width by 16 and would look in the wrong places at any other
    // span.
    ASSERT_EQ (rig.display().getSpanLabel(), "16 beats");

    const auto& m = rig.display().getMetrics();
    const auto& picture = rig.display().getPicture();
    const auto background = rig.processor->getCurrentZIRKLookAndFeel()->findZIRKColour (61);
    // Near the top only the grid is drawn where a cycle starts (the sine is at the centre there).
    auto strength = [&] (float beat)
    {
        const float x = m.marginLeft + beat * m.drawWidth / 16.0f;
        int best = 0;
        // A grid line can fall between two pixels, so the strongest of three neighbouring columns
        // counts.
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max (best, distance (picture.getPixelAt ((int) x + dx, (int) (m.marginTop + 3.0f)), background));
        return best;
    };
    // Beats 0 and 16 are the edges of the drawing and are left out. Beat 4 is compared with 3, 2
    // and 1, and each of these with the point half a beat later, where no line is expected: strong
    // line, weak line, background.
    for (float beat : { 4.0f, 8.0f, 12.0f })
        for (float weak : { beat - 1.0f, beat - 2.0f, beat - 3.0f })
        {
            SCOPED_TRACE (juce::String (beat) + " against " + juce::String (weak));
            EXPECT_GT (strength (beat), strength (weak) + 10);
            EXPECT_GT (strength (weak), strength (weak + 0.5f) + 5);
        }
}

TEST (LFOEditor, EveryPlayingVoiceShowsItsValueAndAGlobalLFOShowsOne)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.display().stopAutoUpdate(); // the ticks below are the test's own
    modtest::setPlain (*rig.processor, "m_uPolyMode", 3.0f); // 32 voices
    // The engine runs an LFO only when the matrix uses it: LFO2 (source 10) onto a destination.
    modtest::setPlain (*rig.processor, "m_uModMatSrce1", 10.0f);
    modtest::setPlain (*rig.processor, "m_uModMatDest1", 1.0f);
    modtest::setPlain (*rig.processor, "m_fModMatVal1", 0.5f);
    rig.set ("m_fLFOFreq", 3.0f);
    rig.set ("m_bLFOPerVoice", 1.0f);
    rig.processor->prepareToPlay (48000.0, 256);
    modtest::playNotes (*rig.processor, 32, 8);

    auto& poly = rig.processor->getEngine().getPoly();
    auto& synth = poly.getSynthesiser();
    rig.display().updateContent (true);
    // No audio is rendered between this tick and the comparisons, so the shown values must equal
    // the engine's exactly.
    rig.display().timerCallback();
    int shown = 0;
    for (int v = 0; v < 32; ++v)
    {
        SCOPED_TRACE (v);
        EXPECT_EQ (rig.display().isValueShown (v), synth.isVoiceSounding (v));
        if (rig.display().isValueShown (v))
        {
            ++shown;
            // The engine keeps the values in one flat array with maxVoices entries per LFO. LFO2
            // has index 1, so its voice 5 is at maxVoices + 5.
            EXPECT_EQ (rig.display().getShownValue (v), poly.lfoDisplay[1 * CZIRKPoly::maxVoices + v].load());
        }
    }
    // Without this count the loop would also pass if no voice sounded and nothing was shown.
    EXPECT_EQ (shown, 32);

    // The indicator of a shown value is drawn at the left edge at its height.
    rig.display().updateContent (true);
    const auto& m = rig.display().getMetrics();
    const auto dotColour = rig.processor->getCurrentZIRKLookAndFeel()->findZIRKColour (169);
    // Maps a value from -1 to 1 onto the height: 1 is at the top margin, 0 in the middle and -1 at
    // the bottom.
    const float y = (0.5f - 0.5f * rig.display().getShownValue (0)) * m.drawHeight + m.marginTop;
    EXPECT_LT (distance (rig.display().getPicture().getPixelAt ((int) m.marginLeft, (int) y), dotColour), 90);

    // Global: one indicator at most, and none once the notes have ended.
    rig.set ("m_bLFOPerVoice", 0.0f);
    rig.display().updateContent (true);
    // The engine writes the global value while it renders, so blocks must run after the switch
    // before the tick reads it.
    modtest::playBlocks (*rig.processor, 2);
    rig.display().timerCallback();
    EXPECT_TRUE (rig.display().isValueShown (0));
    for (int v = 1; v < 32; ++v)
        EXPECT_FALSE (rig.display().isValueShown (v)) << v;
    EXPECT_EQ (rig.display().getShownValue (0), poly.globalLfoDisplay[1].load());

    modtest::releaseNotes (*rig.processor, 32);
    // The release takes time, so blocks are rendered until the newest voice is silent, 400 at most
    // to keep a voice that never ends from hanging the test.
    for (int i = 0; i < 400 && synth.isVoiceSounding (synth.newestVoice.load()); ++i)
        modtest::playBlocks (*rig.processor, 1);
    // A few more blocks let the engine notice that no voice is left before the display reads the
    // value again.
    modtest::playBlocks (*rig.processor, 4);
    rig.display().timerCallback();
    EXPECT_FALSE (rig.display().isValueShown (0));
}

TEST (LFOEditor, PaneControlsAreBoundToTheirLFO)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    // The controls are listed under the IDs of their parameters. All end in _LFO2, so a pane bound
    // to another LFO's parameters would not match.
    tabtest::expectBoundBothWays (rig, *rig.pane, {
        { "m_uLFOWave_LFO2", tabtest::Kind::box },
        { "m_uLFOTimeBeats_LFO2", tabtest::Kind::box },
        { "m_uLFOPolarity_LFO2", tabtest::Kind::box },
        { "m_uLFOMSEG_LFO2", tabtest::Kind::box },
        { "m_bLFOSynch_LFO2", tabtest::Kind::toggle },
        { "m_bLFORetrigOnOff_LFO2", tabtest::Kind::toggle },
        { "m_bLFOPerVoice_LFO2", tabtest::Kind::toggle },
        { "m_fLFORamp_LFO2", tabtest::Kind::knob },
        { "m_fLFOPhase_LFO2", tabtest::Kind::knob },
        { "m_fLFOFreq_LFO2", tabtest::Kind::knob },
    });
}

TEST (LFOEditor, TurningTheFrequencyKnobRedrawsTheSpanWithinATick)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.set ("m_bLFOSynch", 0.0f);
    rig.set ("m_fLFORamp", 0.0f);
    rig.set ("m_fLFOFreq", 1.0f);
    // Settling on 10 s first means that the 40 s expected later can only come from the drag.
    modtest::waitForRender (rig.display());
    ASSERT_EQ (rig.display().getSpanLabel(), "10 s");

    // The cast gives null both when there is no child with this ID and when it is another kind of
    // control; the assertion catches either.
    auto* knob = dynamic_cast<ZIRKParameterSlider*> (rig.pane->findChildWithID ("m_fLFOFreq_LFO2"));
    ASSERT_NE (knob, nullptr);
    // Dragging the knob down lowers the rate below one cycle in 10 s.
    const auto centre = knob->getLocalBounds().getCentre().toFloat();
    controltest::drag (*knob, centre, { centre.translated (0, 100), centre.translated (0, 400) });
    modtest::waitForRender (rig.display());
    // Makes sure the drag went far enough: below 0.1 Hz a cycle no longer fits into 10 s, which is
    // what quadruples the span. Both sides are compared as normalised values from 0 to 1.
    ASSERT_LT (rig.parameter ("m_fLFOFreq_LFO2").getValue(), rig.parameter ("m_fLFOFreq_LFO2").convertTo0to1 (0.1f));
    EXPECT_EQ (rig.display().getSpanLabel(), "40 s");
}

TEST (LFOEditor, DisplayStaysInsideThePaneAtAnySize)
{
    LFORig rig;
    ASSERT_NE (rig.pane, nullptr);
    for (auto size : { juce::Point<int> (800, 287), juce::Point<int> (1362, 280), juce::Point<int> (2724, 560) })
    {
        SCOPED_TRACE (size.toString());
        // setSize lays out the children before it returns, so the bounds can be read straight
        // away.
        rig.pane->setSize (size.x, size.y);
        const auto d = rig.display().getBounds();
        // The display begins at 19.38% of the pane's height, rounded to a pixel: 280 gives 54, 287
        // gives 56 and 560 gives 109. From there it fills the pane to both sides and to the
        // bottom.
        EXPECT_EQ (d.getY(), juce::roundToInt ((float) size.y * 0.1938f));
        EXPECT_EQ (d.getX(), 0);
        EXPECT_EQ (d.getRight(), size.x);
        EXPECT_EQ (d.getBottom(), size.y);
    }
}
