// The frequency-domain view of the wavetable editor: its level and phase mapping, where clicks
// land, the six edit modes, the two filters and clip or normalize, as a user edits harmonics with
// the mouse, through the worker job that turns new spectra into cycles.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/wavetable/ZIRKFreqDomainViewport.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/wavetable/ZIRKManualFreqdomainValueEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

using namespace controltest;

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;
constexpr double twoPi = 6.283185307179586;
using Cycle = std::vector<float>;
using Spectrum = std::vector<std::complex<float>>;
using View = ZIRKFreqDomainViewport;

// Harmonics 1..40 at 0.01 / k, quiet enough that no edit below clips.
Cycle quietSaw (float dc = 0.0f, float amp = 0.01f)
{
    // The offset fills the whole cycle before the harmonics are added, so it ends up in bin 0. The
    // filter test passes 0.05 here; with an offset of 0, clearing the DC bin would change nothing
    // it could measure.
    Cycle c ((size_t) N, dc);
    // Nothing is added above harmonic 40, so the bins from 41 up start silent. A sine's bin holds
    // half its amplitude: with amp 0.01, bin k has magnitude 0.005 / k, from 0.005 at bin 1 down
    // to 0.000125 at bin 40.
    for (int k = 1; k <= 40; ++k)
        for (int i = 0; i < N; ++i)
            c[(size_t) i] += amp * (float) (std::sin (twoPi * k * i / N) / k);
    return c;
}

// One pure harmonic. Its bin k gets magnitude amp / 2, for example 0.45 for an amplitude of 0.9,
// and the other bins stay silent.
Cycle sine (int k, float amp)
{
    Cycle c ((size_t) N);
    for (int i = 0; i < N; ++i)
        c[(size_t) i] = amp * (float) std::sin (twoPi * k * i / N);
    return c;
}

// Puts a frequency-domain view into its own viewport on top of an open editor and drives it with
// made-up mouse events. The members depend on their order: wt and bank are references into e, so e
// has to be built before them and destroyed after them.
struct Fixture
{
    OpenEditor e;
    ZIRKWaveTableEditorComponent& wt = *e.editor->getMainComponent()->getWaveTableEditor();
    // The same index is passed to selectOscBank below. The view edits the selected bank, so the
    // two must agree, or the tests would read a table that the clicks never touch.
    CZIRKOscillatorBank& bank = e.processor->getEngine().getPoly().getOscillatorBank (2);
    juce::Viewport host { "c_viewportFreqDomain" };
    View view;

    Fixture()
    {
        e.processor->setRateAndBufferSizeDetails (48000.0, 256);
        e.processor->prepareToPlay (48000.0, 256);
        e.show();
        host.setScrollBarsShown (false, true);
        // The 12 pixels of the scroll bar come off the host's height of 212, which leaves the view
        // 200 pixels high.
        host.setScrollBarThickness (12);
        // The false keeps ownership here: the view is a member and must not be deleted by the
        // viewport.
        host.setViewedComponent (&view, false);
        e.place (host, { 0, 300, 800, 212 });
        view.setReferences (e.processor.get(), e.editor, &wt);
        view.setZoom (8);
        wt.selectOscBank (2);
        setModes (0, 0);
    }

    // Detaches the view before the members are destroyed, so the viewport is not left holding a
    // component that goes away first (view is declared after host).
    ~Fixture() { host.setViewedComponent (nullptr, false); }

    void setModes (int binMode, int editMode)
    {
        wt.setBinMode (binMode);
        wt.setBinEditMode (editMode);
    }

    // Gives the bank a new table with one position for each cycle and selects the range first to
    // last, both included. With the defaults only position 0 is selected. Calling it again starts
    // from fresh spectra, which is how the loops below keep their cases independent.
    void play (const std::vector<Cycle>& cycles, int first = 0, int last = 0)
    {
        auto t = std::make_shared<CZIRKWaveTable> (e.processor->getEngine().getSettings());
        t->addPositions ((int) cycles.size());
        for (size_t p = 0; p < cycles.size(); ++p)
            t->setNaiveTable ((int) p, cycles[p], true, e.processor->getWTmode());
        bank.replaceWavetable (t);
        t->selectSinglePosition (first);
        if (last != first)
            t->extendSelectionTo (last);
    }

    // Waits for the view's job and lets the engine take the result over.
    void settle()
    {
        // Polls for about four seconds at most. The count has to reach 0 before the blocks are
        // played, as the new table does not exist until the worker is done.
        for (int i = 0; i < 2000 && wt.getPendingEditJobs() > 0; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        // A fatal assertion in a helper leaves just the helper. The test that called settle()
        // carries on, so later failures in the same test can be a consequence of this one.
        ASSERT_EQ (wt.getPendingEditJobs(), 0);
        playBlock (*e.processor);
        playBlock (*e.processor);
        ASSERT_EQ (bank.getChangedWavetable(), nullptr) << "the edit was not taken over";
    }

    // The centre of a bin's column in the coordinates of the whole view, not of the scrolled part.
    // Bins count from 1, so with a pitch of 10 bin 1 is at 5 and bin 17 at 165. Bin 0, the DC, has
    // no column.
    float xOf (int bin) const { return ((float) bin - 0.5f) * view.getPitch(); }
    // The inverse of magnitudeValueAt for levels above 0.08. Level 1 is at y 0 and 0.3 at 0.7 of
    // the border; anything lower than 0.08 falls into the strip that reads as level 0.
    float yOfMagnitude (float v) const { return view.getAreaBorder() * (1.0f - v); }

    // A press waits for its own job, because an edit that arrives while another frequency-domain
    // job runs is dropped.
    void press (float x, float y, juce::ModifierKeys mods = left)
    {
        view.mouseDown (event (view, { x, y }, { x, y }, mods));
        settle();
    }

    // The press position goes along with each move, so a drag is measured from where the button
    // went down and not from the previous move.
    void dragTo (float fromX, float fromY, float x, float y)
    {
        view.mouseDrag (event (view, { x, y }, { fromX, fromY }, left, 1, true));
        settle();
    }

    // Returns by value, so a spectrum taken before an edit stays as it was and can be compared
    // with the one read afterwards.
    Spectrum spectrum (int p = 0) { return bank.getWavetable()->getFreqDomainBuffer (p); }
};

std::vector<float> levelsOf (const Spectrum& s)
{
    std::vector<float> l (1024);
    for (int k = 0; k < 1024; ++k)
        l[(size_t) k] = View::binLevel (s[(size_t) k]);
    return l;
}

::testing::AssertionResult sameLevels (const std::vector<float>& got, const std::vector<float>& want, float tol = 2e-3f)
{
    // Starts at bin 1 and leaves the DC out. The negated comparison matters for NaN: a NaN
    // difference is not <= tol and so fails, while a plain "greater than tol" would let it pass.
    for (size_t k = 1; k < want.size(); ++k)
        if (! (std::abs (got[k] - want[k]) <= tol))
            return ::testing::AssertionFailure() << "bin " << k << ": level " << got[k] << " instead of " << want[k];
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (NebulorFreqDomain, LevelsAndPhasesMapToBinsAndBack)
{
    const std::complex<float> z { 0.01f, -0.02f };
    EXPECT_NEAR (std::abs (View::setBinLevel (1.0f, z)), std::exp (-0.8f), 1e-6f);
    EXPECT_NEAR (std::arg (View::setBinLevel (1.0f, z)), std::arg (z), 1e-6f) << "the angle is kept";
    EXPECT_EQ (std::abs (View::setBinLevel (0.0f, z)), 0.0f);
    // The comparison is exact. Going through the logarithm and back would change the last digits,
    // so the value has to be returned untouched when the level already fits.
    const auto same = View::setBinLevel (View::binLevel (z), z);
    EXPECT_EQ (same, z) << "a bin already at its level is left alone";
    // A silent bin that is raised gets angle pi.
    const auto raised = View::setBinLevel (0.5f, { 1e-6f, 1e-6f });
    // The magnitude of the input, about 1.4e-6, is below the silent limit. The absolute value
    // accepts both pi and -pi, which are the same direction.
    EXPECT_NEAR (std::abs (std::arg (raised)), juce::MathConstants<float>::pi, 1e-5f);
    EXPECT_NEAR (View::binLevel (raised), 0.5f, 1e-5f);

    struct Case
    {
        float magnitude, level;
    };
    // Levels follow the logarithm of the magnitude, but not in a straight line. exp(-5.2) lies
    // halfway between exp(-9.6), about 6.77e-5, and exp(-0.8), yet its level is 0.125, which is
    // 0.5 cubed. Magnitudes beyond the ends are held at 0 and 1, and 0, which has no logarithm,
    // gives 0.
    for (auto c : { Case { std::exp (-0.8f), 1.0f }, Case { 1.0f, 1.0f }, Case { 6.7e-5f, 0.0f }, Case { 0.0f, 0.0f },
                    Case { std::exp (-5.2f), 0.125f } })
        EXPECT_NEAR (View::binLevel ({ c.magnitude, 0.0f }), c.level, 1e-5f) << c.magnitude;

    // Phase 0 is angle -pi, 0.5 angle 0; the display shows 0 at both ends.
    EXPECT_NEAR (std::arg (View::setBinPhase (0.5f, z)), 0.0f, 1e-6f);
    EXPECT_NEAR (std::abs (View::setBinPhase (0.5f, z)), std::abs (z), 1e-7f);
    // 0.25 is a quarter turn up from -pi, the angle -pi / 2. It is far from both ends, so it must
    // survive the round trip.
    EXPECT_NEAR (View::binPhase (View::setBinPhase (0.25f, z)), 0.25f, 1e-5f);
    EXPECT_EQ (View::binPhase (View::setBinPhase (0.0f, z)), 0.0f);
    // 0.97 is above the 0.94 that a click can reach. So close to the upper end the phase reads as
    // 0 again, as +pi and -pi meet there.
    EXPECT_EQ (View::binPhase (View::setBinPhase (0.97f, z)), 0.0f);
}

TEST (NebulorFreqDomain, ClicksLandOnTheBinUnderTheMouseAndTheValueOfTheirHeight)
{
    Fixture f;
    auto& v = f.view;
    // The expected bins and the mouse positions below are worked out from the pitch, so with a
    // pitch of 0 the rest of the test would mean nothing.
    ASSERT_GT (v.getPitch(), 0.0f);
    EXPECT_EQ (v.getHeight(), f.host.getHeight() - 12) << "the viewport's height above its scroll bar";
    EXPECT_NEAR ((float) v.getWidth(), std::trunc (1023.0f * v.getPitch() + 50.0f), 1.0f);

    f.host.setViewPosition (1234, 0);
    // The x passed to getBinAtX counts from the start of the whole view, so scrolling by 1234
    // makes 1234 the left visible edge. With a pitch of 10 that would be 123 full columns and
    // therefore bin 124.
    const int firstVisible = (int) (1234.0f / v.getPitch()) + 1;
    EXPECT_EQ (v.getBinAtX (1234), firstVisible) << "the left edge of the visible area";
    // Positions outside the columns are held at the last and the first bin. Neither the 50 extra
    // pixels on the right nor a negative x can give an index outside 1 to 1023.
    EXPECT_EQ (v.getBinAtX (v.getWidth() + 500), 1023);
    EXPECT_EQ (v.getBinAtX (-4000), 1);
    f.host.setViewPosition (0, 0);
    EXPECT_EQ (v.getBinAtX (0), 1);
    EXPECT_EQ (v.getBinAtX ((int) f.xOf (17)), 17);

    v.updateContent (true);
    const float a = v.getAreaBorder(), bottom = (float) v.getHeight();
    // With a view 200 pixels high the border is at about 128: magnitudes above it, phases in the
    // 72 pixels below.
    EXPECT_NEAR (a, 0.64f * bottom, 1.0f);
    EXPECT_FLOAT_EQ (v.magnitudeValueAt (0.0f), 1.0f);
    // At 0.93 of the area the plain value would be 0.07, which is under the 0.08 limit. That strip
    // lets the user silence a bin without hitting the exact border.
    EXPECT_EQ (v.magnitudeValueAt (a * 0.93f), 0.0f) << "the lowest 8 % of the magnitude area is level 0";
    EXPECT_NEAR (v.magnitudeValueAt (a * 0.5f), 0.5f, 1e-5f);
    EXPECT_EQ (v.phaseValueAt (bottom), 0.0f);
    // One pixel under the border the plain value would be 1 - 1 / 72, about 0.986, so this shows
    // the upper limit at work.
    EXPECT_FLOAT_EQ (v.phaseValueAt (a + 1.0f), 0.94f) << "never above 0.94";
    EXPECT_NEAR (v.phaseValueAt (a + (bottom - a) * 0.5f), 0.5f, 1e-3f);
}

TEST (NebulorFreqDomain, EachEditModeChangesTheBinsItNames)
{
    Fixture f;
    const auto base = quietSaw();
    // One edit mode with its gesture. change() gets the levels before the edit twice: want as a
    // copy to modify and before to read from, so shifted or stretched bins are not read after they
    // have been overwritten. In "Every 2nd" the neighbour at distance 2 gets 0.6 / 3 = 0.2, and
    // the next one would be 1024, outside the spectrum.
    struct Case
    {
        const char* name;
        int mode;
        int bin;
        float value;
        std::vector<int> dragBins; // drag modes: the bins the mouse moves over after the press
        std::function<void (std::vector<float>& want, const std::vector<float>& before)> change;
    };
    const Case cases[] = {
        { "Single bin", 0, 7, 0.3f, {}, [] (auto& w, auto&) { w[7] = 0.3f; } },
        { "Every 2nd", 1, 1020, 0.3f, {}, [] (auto& w, auto&) { w[1020] = 0.3f; w[1022] = 0.2f; } },
        { "Every third", 2, 1000, 0.3f, {}, [] (auto& w, auto&)
          {
              // The level falls with the distance: 0.3 at bin 1000, 0.2 at 1003, 0.15 at 1006 and
              // 0.6 / 9, about 0.067, at 1021. The limit of 23 keeps the last index inside the
              // spectrum; the next step would be bin 1024.
              for (int j = 0; j <= 23; j += 3)
                  if (2.0f * 0.3f / (0.33333334f * (float) j + 2.0f) > 0.001f)
                      w[(size_t) (1000 + j)] = 2.0f * 0.3f / (0.33333334f * (float) j + 2.0f);
          } },
        { "Pile", 3, 3, 0.3f, {}, [] (auto& w, auto&)
          {
              // The pile falls off the same way on both sides: 0.3 at bin 3, 0.2 at bins 2 and 4,
              // 0.15 at bins 1 and 5, down to 0.6 / 11 at bin 12.
              for (int j = 0; j <= 9; ++j)
              {
                  w[(size_t) (3 + j)] = 0.6f / (float) (j + 2);
                  // On the left the pile stops at bin 1, so an edit this low leaves the DC in bin
                  // 0 alone.
                  if (3 - j > 0)
                      w[(size_t) (3 - j)] = 0.6f / (float) (j + 2);
              }
          } },
        { "Drag & Shift five bins up", 4, 10, 0.3f, { 15 }, [] (auto& w, auto& before)
          {
              // Dragging from bin 10 to 15 moves the spectrum up by five: bin 6 gets the old bin
              // 1, and bins 1 to 5, which nothing moves into, become silent.
              for (int k = 1; k <= 1023; ++k)
                  w[(size_t) k] = k > 5 ? before[(size_t) (k - 5)] : 0.0f;
          } },
        { "Drag & Stretch", 5, 10, 0.3f, { 20 }, [] (auto& w, auto& before)
          {
              for (int k = 1; k <= 1023; ++k)
                  w[(size_t) k] = 0.0f;
              // Dragging from bin 10 to 20 is expected to stretch by 2.25, with targets cut to
              // whole bins: 1 goes to 2, 2 to 4, 3 to 6 and 4 to 9. Bins that are no target, such
              // as 1, 3 and 5, stay silent, and what would land above 1023 is lost.
              for (int k = 1; k <= 1023; ++k)
                  if ((int) ((float) k * 2.25f) <= 1023)
                      w[(size_t) (int) ((float) k * 2.25f)] = before[(size_t) k];
          } },
        { "Drag & Stretch back to the press", 5, 10, 0.3f, { 20, 10 }, [] (auto&, auto&) {} },
    };
    // The last case drags out and back to the press. It can only pass if each move works from the
    // spectrum at the press; stretching the already stretched one would leave the gaps in place.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.play ({ base });
        f.setModes (0, c.mode);
        const auto before = levelsOf (f.spectrum());
        auto want = before;
        c.change (want, before);

        const float x = f.xOf (c.bin), y = f.yOfMagnitude (c.value);
        // Checks the aim first, with the position cut to a whole pixel, so that a missed column is
        // not mistaken for a wrong edit mode.
        ASSERT_EQ (f.view.getBinAtX ((int) x), c.bin);
        f.press (x, y);
        for (int b : c.dragBins)
            f.dragTo (x, y, f.xOf (b), y);
        EXPECT_TRUE (sameLevels (levelsOf (f.spectrum()), want));
    }

    // A phase click at the bottom of the phase area turns the bin to -pi, its magnitude kept.
    f.play ({ base });
    f.setModes (0, 0);
    const auto before = f.spectrum();
    f.press (f.xOf (5), (float) f.view.getHeight() - 0.5f);
    const auto after = f.spectrum();
    EXPECT_NEAR (std::abs (after[5]), std::abs (before[5]), 1e-6f);
    // Tests the direction through the real and imaginary parts, because the angle itself may come
    // out near pi or near -pi for the same result.
    EXPECT_LT (after[5].real(), 0.0f);
    EXPECT_NEAR (after[5].imag() / std::abs (after[5]), 0.0f, 1e-3f);
    // A double click in the magnitude area silences the bin.
    f.view.mouseDoubleClick (event (f.view, { f.xOf (6), 10.0f }, { f.xOf (6), 10.0f }, left, 2));
    f.settle();
    EXPECT_EQ (View::binLevel (f.spectrum()[6]), 0.0f);
}

TEST (NebulorFreqDomain, AnEditChangesTheSameBinsOfEverySelectedPositionInOneJob)
{
    Fixture f;
    std::vector<Cycle> cycles;
    // Position p holds harmonic p + 1 alone, so bin 30 starts silent in all seven and no two
    // positions have the same levels.
    for (int p = 0; p < 7; ++p)
        cycles.push_back (sine (p + 1, 0.05f));
    f.play (cycles, 2, 5);
    std::vector<std::vector<float>> before;
    for (int p = 0; p < 7; ++p)
        before.push_back (levelsOf (f.spectrum (p)));
    f.press (f.xOf (30), f.yOfMagnitude (0.4f));
    for (int p = 0; p < 7; ++p)
    {
        auto want = before[(size_t) p];
        if (p >= 2 && p <= 5)
            want[30] = 0.4f;
        EXPECT_TRUE (sameLevels (levelsOf (f.spectrum (p)), want)) << "position " << p;
    }

    // While another frequency-domain job runs, a new edit is dropped.
    f.wt.freqDomainJobCount = 1;
    const auto table = f.bank.getWavetable();
    // Calls mouseDown directly instead of press(): settle() plays blocks, which would let the
    // engine take a wrongly accepted edit over, and the changed table would then be empty in
    // either case.
    f.view.mouseDown (event (f.view, { f.xOf (31), 5.0f }, { f.xOf (31), 5.0f }, left));
    for (int i = 0; i < 500 && f.wt.getPendingEditJobs() > 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    EXPECT_EQ (f.bank.getChangedWavetable(), nullptr);
    EXPECT_EQ (f.bank.getRunningEditCount(), 0);
    f.wt.freqDomainJobCount = 0;
}

TEST (NebulorFreqDomain, ClipModeClipsTheNewCycleAndNormalizeScalesItToFullRange)
{
    Fixture f;
    // Bin mode 0 clips and 1 normalizes. The sine has magnitude 0.45 and the added harmonic
    // exp(-0.8), about 0.449, which is another 0.9 of amplitude. The sum goes beyond full range,
    // so both modes have something to do.
    for (int binMode : { 0, 1 })
    {
        SCOPED_TRACE (binMode == 0 ? "clip" : "normalize");
        f.play ({ sine (1, 0.9f) });
        f.setModes (binMode, 0);
        f.press (f.xOf (3), f.yOfMagnitude (1.0f)); // the third harmonic at full level
        const Cycle c = f.bank.getWavetable()->getNaiveTable (0);
        float peak = 0.0f;
        int atLimit = 0;
        for (auto s : c)
        {
            peak = std::max (peak, std::abs (s));
            // Counts samples that are exactly 1 or -1. Clipping sets whole stretches to that
            // value, while scaling brings just the peaks there.
            atLimit += std::abs (s) == 1.0f ? 1 : 0;
        }
        EXPECT_NEAR (peak, 1.0f, 1e-5f);
        const auto s = f.spectrum();
        const float ratio = std::abs (s[3]) / std::abs (s[1]);
        if (binMode == 0)
        {
            EXPECT_GT (atLimit, 50) << "a clipped cycle stays flat at the limit";
            // The unclipped ratio is 0.449 / 0.45, about 0.998. Flattening the tops moves energy
            // between harmonics, so the ratio has to move away from it.
            EXPECT_GT (std::abs (ratio - std::exp (-0.8f) / 0.45f), 0.05f) << "clipping changed the spectrum";
        }
        else
        {
            EXPECT_LT (atLimit, 10) << "only the peaks reach the limit";
            EXPECT_NEAR (ratio, std::exp (-0.8f) / 0.45f, 1e-3f) << "scaling keeps the harmonics' ratio";
        }
    }
}

TEST (NebulorFreqDomain, TheMenuShowsTheBinAndSetsModesAndFilters)
{
    Fixture f;
    f.setModes (1, 3);
    // The arguments are the bin, its magnitude and its phase as shown in the info lines.
    auto menu = f.view.buildMenu (5, 0.25f, 0.5f);
    const auto lines = itemsOf (menu, true);
    EXPECT_EQ (textOf (lines, 1), "Bin number: 5");
    EXPECT_EQ (textOf (lines, 2), "Cur. magnitude value: 0.25");
    EXPECT_EQ (textOf (lines, 3), "Cur. phase value: 0.5");
    EXPECT_EQ (textOf (lines, 4), "Type in values");
    EXPECT_EQ (textOf (lines, 17), "Pile");
    EXPECT_EQ (textOf (lines, 20), "Clear on left (high pass filter)");
    std::vector<int> ticked;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID >= 1 && item.itemID <= 3)
            EXPECT_FALSE (item.isEnabled) << item.itemID;
        if (item.isTicked)
            ticked.push_back (item.itemID);
    }
    // Each mode group has one tick. The bin modes start at item 11 and the edit modes at item 14,
    // so modes 1 and 3 give 12 and 17, and results 11 and 19 below select bin mode 0 and edit mode
    // 5.
    EXPECT_EQ (ticked, (std::vector<int> { 12, 17 }));

    f.view.handleMenuResult (11, 5, 0.0f, 0.0f, 5.0f);
    EXPECT_EQ (f.e.processor->getWTEditorBinMode(), 0);
    f.view.handleMenuResult (19, 5, 0.0f, 0.0f, 5.0f);
    EXPECT_EQ (f.e.processor->getWTEditorBinEditMode(), 5);

    // The filters, from a press in the magnitude area (y 5) or in the phase area.
    struct Case
    {
        const char* name;
        int id, bin;
        bool magnitudeArea;
        std::function<void (Spectrum& want)> change;
    };
    const float phaseY = (float) f.view.getHeight() - 3.0f;
    // Both filters keep the clicked bin itself: "left" at bin 1 leaves only bin 0 to clear, and
    // "right" at bin 1023 leaves nothing.
    const Case cases[] = {
        { "Clear on left at bin 1 clears the DC only", 20, 1, true, [] (Spectrum& w) { w[0] = {}; } },
        { "Clear on right at bin 1023 changes no bin", 21, 1023, true, [] (Spectrum&) {} },
        { "Clear on right at bin 10", 21, 10, true, [] (Spectrum& w) { for (int k = 11; k <= 1023; ++k) w[(size_t) k] = {}; } },
        { "Clear on right from the phase area turns phases only", 21, 30, false, [] (Spectrum& w)
          {
              // Magnitudes stay and the angles go to -pi. Stopping at 40 is enough, since the
              // silent bins above have no angle that could show in the comparison.
              for (int k = 31; k <= 40; ++k)
                  w[(size_t) k] = std::polar (std::abs (w[(size_t) k]), -juce::MathConstants<float>::pi);
          } },
    };
    f.setModes (0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        f.play ({ quietSaw (0.05f) });
        auto want = f.spectrum();
        c.change (want);
        f.view.handleMenuResult (c.id, c.bin, 0.0f, 0.0f, c.magnitudeArea ? 5.0f : phaseY);
        f.settle();
        const auto got = f.spectrum();
        // Compares complex values, so a wrong phase fails as well as a wrong level, and starts at
        // bin 0 to include the DC. The weakest harmonic, 0.000125 at bin 40, is still far above
        // the tolerance.
        for (int k = 0; k <= 60; ++k)
            EXPECT_LT (std::abs (got[(size_t) k] - want[(size_t) k]), 2e-6f) << "bin " << k;
    }
}

TEST (NebulorFreqDomain, TheRenderDrawsTheCurrentPositionsBarsInTheThemesColours)
{
    Fixture f;
    f.play ({ quietSaw (0.0f, 0.5f), sine (1, 0.9f) }, 1, 1);
    f.view.updateContent (true);
    // Hovering over bin 6 and rendering again must not disturb the columns of bins 1 to 3, which
    // are the ones checked below.
    f.view.mouseMove (event (f.view, { f.xOf (6), 20.0f }, { f.xOf (6), 20.0f }, {}));
    f.view.updateContent (true);
    const auto& image = f.view.getImage();
    // The image covers the visible part, not all 1023 columns. Positions from xOf match its pixels
    // because the host is not scrolled.
    ASSERT_EQ (image.getWidth(), f.host.getViewWidth());
    ASSERT_EQ (image.getHeight(), f.host.getViewHeight());
    // Drawn over the background: a colour with alpha shows blended with it.
    auto colour = [&] (int id)
    {
        auto* theme = f.e.editor->getCurrentTheme();
        return ZIRKAudioProcessorEditor::themeColour (theme, ZIRKColours::freqDomainBackgroundColourId)
            .overlaidWith (ZIRKAudioProcessorEditor::themeColour (theme, id));
    };
    auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) < 12;
    };
    // Half the magnitude area corresponds to level 0.5, so a pixel there tells a full bar from a
    // silent column.
    const int area = (int) (0.64f * (float) image.getHeight());
    const int centre1 = (int) f.xOf (1), centre3 = (int) f.xOf (3), centre2 = (int) f.xOf (2);
    // Position 1 is a full sine: bin 1 at level 1 fills its column, bin 3 is silent.
    EXPECT_TRUE (near (image.getPixelAt (centre1, area / 2), colour (ZIRKColours::freqDomainFill2ColourId)));
    EXPECT_TRUE (near (image.getPixelAt (centre3, area / 2), colour (ZIRKColours::freqDomainBackgroundColourId)));
    // Bin 2 is a power of two: its column is highlighted where no bar covers it.
    EXPECT_TRUE (near (image.getPixelAt (centre2, area / 2), colour (ZIRKColours::freqDomainFill1ColourId)));

    // Pictures to look at: the sine, and the saw of position 0 with its falling levels.
    auto save = [] (const juce::Image& picture, const char* path)
    {
        juce::File out (path);
        // A file stream opened on an existing file writes at its end, so an old picture has to go
        // first.
        out.deleteFile();
        juce::FileOutputStream stream (out);
        return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, stream);
    };
    EXPECT_TRUE (save (f.host.createComponentSnapshot (f.host.getLocalBounds()), "/tmp/wt-freq-view.png"));
    f.bank.getWavetable()->selectSinglePosition (0);
    f.view.updateContent (true);
    const int centre30 = (int) f.xOf (30);
    // The 30th harmonic of the saw has magnitude 0.25 / 30, about 0.0083, between silence and full
    // level. Its bar therefore covers the foot of the column but not the top.
    EXPECT_TRUE (near (f.view.getImage().getPixelAt (centre30, area - 2), colour (ZIRKColours::freqDomainFill2ColourId)))
        << "a saw's 30th harmonic has a bar";
    EXPECT_TRUE (near (f.view.getImage().getPixelAt (centre30, 2), colour (ZIRKColours::freqDomainBackgroundColourId)))
        << "not up to the top";
    EXPECT_TRUE (save (f.host.createComponentSnapshot (f.host.getLocalBounds()), "/tmp/wt-freq-view-saw.png"));
}

TEST (NebulorFreqDomain, TypedValuesReachTheBinThroughTheCallOut)
{
    Fixture f;
    struct Case
    {
        const char* magnitude;
        const char* phase;
        float level;
        float angle;
    };
    const float pi = juce::MathConstants<float>::pi;
    // Numbers out of range are held at the ends: 2 becomes level 1, and phase -1 becomes 0, the
    // angle -pi. Text that is no number counts as 0, which silences the bin.
    for (auto c : { Case { "2", "-1", 1.0f, -pi }, Case { "0.5", "0.5", 0.5f, 0.0f }, Case { "abc", "0.75", 0.0f, 0.5f * pi } })
    {
        SCOPED_TRACE (c.magnitude);
        f.play ({ quietSaw() });
        ZIRKManualFreqdomainValueEditor editor (f.e.processor.get(), &f.wt, 4);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 300, 60));
        editor.setMagnitudeText (c.magnitude);
        editor.setPhaseText (c.phase);
        EXPECT_EQ (editor.getMagnitudeEditor().getCaretPosition(), (int) strlen (c.magnitude));
        ASSERT_TRUE (editor.apply());
        f.settle();
        const auto z = f.spectrum()[4];
        EXPECT_NEAR (View::binLevel (z), c.level, 1e-4f);
        // A silent bin has no angle to compare. For the others remainder() folds the difference
        // into -pi to pi, so an angle of +pi matches the wanted -pi.
        if (c.level > 0.0f)
            EXPECT_NEAR (std::remainder (std::arg (z) - c.angle, 2.0f * pi), 0.0f, 2e-3f) << std::arg (z);
    }

    // Opened from the menu: a call-out box; Return applies and closes it, Escape only closes.
    for (bool escape : { false, true })
    {
        SCOPED_TRACE (escape ? "Escape" : "Return");
        f.play ({ quietSaw() });
        const auto before = f.spectrum()[9];
        f.view.handleMenuResult (4, 9, 0.25f, 0.5f, 5.0f);
        pump (50);
        ZIRKManualFreqdomainValueEditor* shown = nullptr;
        // The call-out box can be a window of its own on the desktop or a child of the main
        // component, so both places are searched, the desktop first.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                shown = dynamic_cast<ZIRKManualFreqdomainValueEditor*> (box->getChildComponent (0));
        if (shown == nullptr)
            for (auto* child : f.e.main().getChildren())
                if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                    for (auto* inner : box->getChildren())
                        if (auto* ed = dynamic_cast<ZIRKManualFreqdomainValueEditor*> (inner))
                            shown = ed;
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->getMagnitudeEditor().getText(), "0.25");
        EXPECT_EQ (shown->getPhaseEditor().getText(), "0.5");
        shown->getMagnitudeEditor().setText ("0.6");
        // Becomes null when the component is deleted, so the loop below can watch the box close
        // without touching a dangling pointer.
        juce::Component::SafePointer<juce::Component> alive (shown);
        if (escape)
            shown->textEditorEscapeKeyPressed (shown->getMagnitudeEditor());
        else
            shown->textEditorReturnKeyPressed (shown->getMagnitudeEditor());
        for (int i = 0; i < 100 && alive != nullptr; ++i)
            pump (10);
        EXPECT_EQ (alive, nullptr) << "the box closed";
        // After Escape there is no job to wait for, but playing the blocks would still bring out
        // an edit that was applied by mistake.
        f.settle();
        const auto z = f.spectrum()[9];
        if (escape)
            EXPECT_LT (std::abs (z - before), 1e-7f);
        else
            EXPECT_NEAR (View::binLevel (z), 0.6f, 1e-4f);
    }
}
