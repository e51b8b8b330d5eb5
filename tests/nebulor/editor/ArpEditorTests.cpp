// The ARP tab's step grid and its pane: mouse edits of the editor-side pattern, the playing
// step and the pattern length drawn, MIDI files dropped onto the grid, the header controls, and
// the engine playing what the grid shows.
#include "TabPanelTestSupport.h"

#include "nebulor/editor/modulation/ZIRKARPEditor.h"
#include "nebulor/editor/modulation/ZIRKARPEditorPane.h"
#include "nebulor/editor/modulation/ZIRKArpComponent.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "PlayingVoicesSupport.h"

#include <set>
#include <unistd.h>

namespace
{
using controltest::event;
using controltest::left;
using controltest::right;

// A grid of 1000 x 240 off screen: margins 20 and 12, a drawing area of 960 x 216.
struct GridRig
{
    // Sixteen steps make each column 960 / 16 = 60 wide, so column 3 is centred at 20 + 3.5 * 60 =
    // 230. The pixel positions written as plain numbers in the tests rest on this size and step
    // count.
    GridRig()
    {
        grid.setSize (1000, 240);
        data().setNumSteps (16);
    }

    // The pattern the mouse edits. The engine plays the separate arpData, which the grid also
    // receives and from which it takes the playing step.
    ZIRKARPData& data() { return settings().arpDataEditor; }
    CZIRKSettings& settings() { return processor.getEngine().getSettings(); }

    // Centre of column i (of n) and of row j (of 7), in component units.
    float columnX (int i) const { return 20.0f + ((float) i + 0.5f) * 960.0f / (float) data_steps(); }
    // Row 0 is the top one. Row 3 is centred at 12 + 3.5 * 216 / 7 = 120, the middle of the grid.
    static float rowY (int j) { return 12.0f + ((float) j + 0.5f) * 216.0f / 7.0f; }
    int data_steps() const { return const_cast<GridRig*> (this)->data().getNumSteps(); }

    // The gesture's step has to be read between the two calls, because the release sets the grid's
    // drag index back to -1.
    void press (juce::Point<float> at, juce::ModifierKeys mods, int clicks = 1)
    {
        grid.mouseDown (event (grid, at, at, mods, clicks));
        pressedIndex = grid.getDragIndex();
        grid.mouseUp (event (grid, at, at, {}, clicks));
    }

    // All three events carry the press point next to the current one, since a drag is measured
    // from where the button went down. The release has no button set in its modifiers.
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods)
    {
        grid.mouseDown (event (grid, from, from, mods));
        grid.mouseDrag (event (grid, to, from, mods, 1, true));
        grid.mouseUp (event (grid, to, from, {}, 1, true));
    }

    // Must stay declared before the grid: the grid is built with pointers into the processor's
    // settings, and members are built in this order and destroyed in reverse.
    ZIRKAudioProcessor processor;
    ZIRKARPEditor grid { &processor, &settings().arpDataEditor, &settings().arpData };
    // Starts at -2, which is neither a column nor the -1 that stands for no gesture, so a test can
    // tell that press() has not run.
    int pressedIndex = -2;
};

// Writes one track per list, with a note on each quarter (96 ticks) held for half of it (48
// ticks). An empty list still gives a track, holding only the tempo event. The ASSERT macros need
// a void function and leave only this one when they fail; the calling test carries on.
void writeMidiFile (const juce::File& file, const std::vector<std::vector<std::pair<int, int>>>& tracks)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (96);
    for (const auto& notes : tracks)
    {
        juce::MidiMessageSequence track;
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        double t = 0.0;
        for (auto [note, velocity] : notes)
        {
            track.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), t);
            track.addEvent (juce::MidiMessage::noteOff (1, note), t + 48.0);
            t += 96.0;
        }
        // Links each note-on with its note-off, so the sequence knows the note lengths.
        track.updateMatchedPairs();
        midi.addTrack (track);
    }
    // A FileOutputStream on an existing file starts at its end, so the old file has to go first.
    // Without this, the cases that reuse one file name would append to each other.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (midi.writeTo (out));
}

// Builds a track for writeMidiFile in which each key has the same velocity, for cases where only
// pitches matter.
std::vector<std::pair<int, int>> notes (std::initializer_list<int> keys, int velocity = 100)
{
    std::vector<std::pair<int, int>> list;
    for (int k : keys)
        list.push_back ({ k, velocity });
    return list;
}
} // namespace

TEST (ArpGrid, MouseEditsTheEditorSidePattern)
{
    GridRig rig;
    // Gate of step 6 legato, so a double click turns it off.
    for (int g = rig.data().getStep (6).gate; g != 4; g = (g + 1) % 5)
        rig.data().cycleStepGate (6);

    // One press and the single step it may alter; all the other steps are compared with their
    // content just before the press.
    struct Case
    {
        const char* what;
        float x, y;
        juce::ModifierKeys mods;
        int clicks;
        int step;          // step that changes, -1 for none
        ZIRKARPStep after; // its expected content
        int pressedIndex;  // the gesture's step
    };
    // Read while the table below is built, before the first press. That holds for the whole run
    // because no two cases change the same step.
    const auto before = [&] (int i) { return rig.data().getStep (i); };
    // A left click in rows 1 to 5 sets the octave to 3 minus the row (row 1 gives 2, row 5 gives
    // -2) and the semitones to 0. The top and bottom rows change nothing but still belong to a
    // gesture. A right click maps y 12 to velocity 127 and y 228 to 0, and one pixel lower, at
    // 229, it writes nothing. Columns end at x 980, so 985 and 10 hit no step at all. The double
    // click moves gate 4 on to 0.
    const Case cases[] = {
        { "left, second row", rig.columnX (3), GridRig::rowY (1), left, 1, 3, { 2, 0, before (3).velocity, before (3).gate }, 3 },
        { "left, middle row", rig.columnX (4), GridRig::rowY (3), left, 1, 4, { 0, 0, before (4).velocity, before (4).gate }, 4 },
        { "left, sixth row", rig.columnX (5), GridRig::rowY (5), left, 1, 5, { -2, 0, before (5).velocity, before (5).gate }, 5 },
        { "left, top row", rig.columnX (8), GridRig::rowY (0), left, 1, -1, {}, 8 },
        { "left, bottom row", rig.columnX (9), GridRig::rowY (6), left, 1, -1, {}, 9 },
        { "right, top edge", rig.columnX (10), 12.0f, right, 1, 10, { before (10).octave, before (10).semitones, 127, before (10).gate }, 10 },
        { "right, bottom edge", rig.columnX (11), 228.0f, right, 1, 11, { before (11).octave, before (11).semitones, 0, before (11).gate }, 11 },
        { "right, top margin", rig.columnX (12), 5.0f, right, 1, -1, {}, 12 },
        { "right, bottom margin", rig.columnX (12), 229.0f, right, 1, -1, {}, 12 },
        { "double left on legato", rig.columnX (6), GridRig::rowY (3), left, 2, 6, { before (6).octave, before (6).semitones, before (6).velocity, 0 }, 6 },
        { "right margin", 985.0f, GridRig::rowY (1), left, 1, -1, {}, -1 },
        { "left margin", 10.0f, GridRig::rowY (1), left, 1, -1, {}, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Taken anew for each case, since the edits of earlier cases stay in the pattern.
        std::vector<ZIRKARPStep> was;
        for (int i = 0; i < 16; ++i)
            was.push_back (rig.data().getStep (i));
        // Clears the flag left by the setup or by the case before, so the check after the press
        // sees this press alone.
        rig.data().clearChanged();
        rig.pressedIndex = -2;
        rig.press ({ c.x, c.y }, c.mods, c.clicks);
        EXPECT_EQ (rig.pressedIndex, c.pressedIndex);
        // The release ends the gesture, also when the press changed nothing.
        EXPECT_EQ (rig.grid.getDragIndex(), -1);
        for (int i = 0; i < 16; ++i)
        {
            const auto expected = i == c.step ? c.after : was[(size_t) i];
            const auto now = rig.data().getStep (i);
            EXPECT_TRUE (now == expected) << "step " << i << ": " << now.octave << " " << now.semitones << " "
                                          << now.velocity << " " << now.gate;
        }
        // The flag has to follow real edits only: a press on a margin or on the outer rows must
        // leave it down.
        EXPECT_EQ (rig.data().isChanged(), c.step >= 0);
        EXPECT_EQ (rig.data().getNumSteps(), 16);
    }
}

// Upward movement is negative dy and raises the pitch. 9 pixels make one semitone: 4 pixels (0.44)
// give 0, 10 pixels (1.11) give 1 and 99 pixels give 11.
TEST (ArpGrid, LeftDragSetsSemitonesFromThePressPoint)
{
    GridRig rig;
    // The drawing area is 216 high: 9 pixels are one of the 24 semitones it spans.
    struct Case
    {
        float dy;
        int semitones;
        // False when the drag reaches 12 semitones (108 pixels) or more. Such a drag is ignored,
        // not clamped to 11.
        bool written;
    };
    const Case cases[] = {
        { 0.0f, 0, true },   { -4.0f, 0, true },  { -9.0f, 1, true },  { -10.0f, 1, true }, { 9.0f, -1, true },
        { 18.0f, -2, true }, { -99.0f, 11, true }, { 99.0f, -11, true }, { -108.0f, 0, false }, { 120.0f, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dy);
        const juce::Point<float> from (rig.columnX (2), GridRig::rowY (3));
        // Puts a value there that no case expects, so a press that failed to reset the semitones
        // would be seen.
        rig.data().setStepSemitones (2, 5);
        rig.drag (from, from.translated (0.0f, c.dy), left);
        // The press itself sets octave 0 and semitones 0; a drag out of range keeps that.
        EXPECT_EQ (rig.data().getStep (2).octave, 0);
        EXPECT_EQ (rig.data().getStep (2).semitones, c.written ? c.semitones : 0);
    }

    // A right drag sets the velocity of the pressed step from the pointer's height.
    rig.drag ({ rig.columnX (7), GridRig::rowY (3) }, { rig.columnX (9), 12.0f + 216.0f * 0.75f }, right);
    // Three quarters of the way down gives 127 - 95.25 = 31.75, cut to 31. The pointer ends over
    // column 9, but the step fixed at the press, 7, receives the value.
    EXPECT_EQ (rig.data().getStep (7).velocity, (int) (127.0f - 0.75f * 127.0f));
    // Step 9 still has the velocity it had in the fresh pattern, which shows that the drag did not
    // move on to the column under the pointer.
    EXPECT_EQ (rig.data().getStep (9).velocity, 127);
}

// Checks pixels of the rendered grid image for the playing step, then the text for the pattern's
// length with and without sync.
TEST (ArpGrid, DrawsThePlayingStepAndThePatternLength)
{
    GridRig rig;
    auto* theme = rig.processor.getCurrentZIRKLookAndFeel();
    ASSERT_NE (theme, nullptr);
    const auto highlight = theme->findZIRKColour (156);
    const auto background = theme->findZIRKColour (61);
    ASSERT_NE (highlight, background);

    // Column 2 of 16 spans x 140..200; just below the top edge no note block or velocity bar
    // covers it.
    // The highlight is drawn over the background, so a see-through theme colour blends with it.
    const auto lit = background.overlaidWith (highlight);
    // Allows 2 levels of difference per channel for rounding in the blend. Alpha is not compared.
    auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
               && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };
    // The two theme colours may differ and still blend to nearly the same one, for example when
    // the highlight is almost transparent. The pixel checks below could not tell lit from unlit
    // then, so the test stops here.
    ASSERT_FALSE (near (lit, background));
    // Fetches the image on each call, so it looks at the latest rendering and not at the one from
    // the case before.
    auto isLit = [&] (int x, int y) { return near (rig.grid.getGridImage().getPixelAt (x, y), lit); };
    struct Case
    {
        int playing;
        bool lit2, lit5;
    };
    // The values -1 and 16 lie just outside the columns 0 to 15, and neither may light a column.
    for (const auto& c : { Case { 2, true, false }, Case { 5, false, true }, Case { -1, false, false }, Case { 16, false, false } })
    {
        SCOPED_TRACE (c.playing);
        // The playing step belongs to the engine-side pattern, not to the one being edited.
        rig.settings().arpData.setCurrentStep (c.playing);
        rig.grid.updateContent (true);
        ASSERT_TRUE (rig.grid.getGridImage().isValid());
        EXPECT_EQ (rig.grid.getGridImage().getWidth(), 1000);
        // The points lie 3 pixels below the top edge at 12. x 170 is the centre of column 2 and x
        // 350 that of column 5 (320 to 380).
        EXPECT_EQ (isLit (170, 15), c.lit2);
        EXPECT_EQ (isLit (350, 15), c.lit5);
        // Column 10 (620 to 680) plays in none of the cases, so it must show plain background each
        // time.
        EXPECT_TRUE (near (rig.grid.getGridImage().getPixelAt (650, 15), background));
        EXPECT_FALSE (rig.grid.needsRender());
    }

    // Without sync the text is steps times speed: 16 * 250 = 4000 ms and 3 * 20 = 60 ms. With sync
    // the speed plays no part and the division sets the beats per step: 16 steps at 4 make 1 beat,
    // 4 steps at 10 make 4, and 3 steps at 12 make 6.
    struct LabelCase
    {
        float synch, division, speed;
        int steps;
        const char* text;
    };
    const LabelCase labels[] = { { 0.0f, 10.0f, 250.0f, 16, "4000 ms" }, { 0.0f, 10.0f, 20.0f, 3, "60 ms" },
                                 { 1.0f, 4.0f, 250.0f, 16, "1 beats" }, { 1.0f, 10.0f, 250.0f, 4, "4 beats" },
                                 { 1.0f, 12.0f, 250.0f, 3, "6 beats" } };
    for (const auto& l : labels)
    {
        SCOPED_TRACE (l.text);
        for (auto [id, v] : { std::pair<const char*, float> { "m_bARPSynch", l.synch }, { "m_uARPTimeBeats", l.division },
                              { "m_fARPSpeed", l.speed } })
        {
            // The host call takes a value from 0 to 1, so the real value goes through the
            // parameter's own range first.
            auto* p = rig.processor.getParameterTree().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (v));
        }
        rig.data().setNumSteps (l.steps);
        EXPECT_EQ (rig.grid.getDurationText(), l.text);
    }
}

// Each note becomes the step at its position in the file. Its pitch is stored as the distance from
// the first note, its velocity is taken over, and the step's gate and the pattern's name stay as
// they were.
TEST (ArpGrid, DroppedMidiFileFillsThePattern)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("arp-drop-" + juce::String ((int) getpid()), "", false);
    ASSERT_TRUE (folder.createDirectory());

    struct Case
    {
        const char* what;
        std::vector<std::vector<std::pair<int, int>>> tracks;
        int steps;                          // expected count, 16 when unchanged
        std::vector<std::pair<int, ZIRKARPStep>> expected; // position, octave/semitones/velocity (gate: kept)
    };
    // The first note is the zero point: 72 after 60 is 12 up, so octave 1 and semitones 0, and 47
    // is 13 down, so -1 and -1. 96 is 36 up, three octaves, and is not stored, yet it uses up its
    // position: 62 lands on step 2, step 1 keeps its old content and the count is 3. A file with
    // no notes leaves the pattern alone.
    const Case cases[] = {
        { "C4 E4 G4 C5", { { { 60, 100 }, { 64, 90 }, { 67, 80 }, { 72, 70 } } }, 4,
          { { 0, { 0, 0, 100, 0 } }, { 1, { 0, 4, 90, 0 } }, { 2, { 0, 7, 80, 0 } }, { 3, { 1, 0, 70, 0 } } } },
        { "down thirteen", { notes ({ 60, 47 }) }, 2, { { 0, { 0, 0, 100, 0 } }, { 1, { -1, -1, 100, 0 } } } },
        { "three octaves skipped", { notes ({ 60, 96, 62 }) }, 3, { { 0, { 0, 0, 100, 0 } }, { 2, { 0, 2, 100, 0 } } } },
        { "notes in the second track", { {}, notes ({ 50, 53 }, 64) }, 2, { { 0, { 0, 0, 64, 0 } }, { 1, { 0, 3, 64, 0 } } } },
        { "no notes", { {} }, 16, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GridRig rig;
        // Loaded so that steps, gates and name have known content that the drop could wrongly
        // overwrite.
        rig.data().loadBuiltInPattern (8); // "SEQ Trancer", 16 steps
        std::vector<ZIRKARPStep> was;
        for (int i = 0; i < 16; ++i)
            was.push_back (rig.data().getStep (i));

        const auto file = folder.getChildFile ("pattern.mid");
        writeMidiFile (file, c.tracks);
        const juce::StringArray files { file.getFullPathName() };
        ASSERT_TRUE (rig.grid.isInterestedInFileDrag (files));
        rig.grid.filesDropped (files, 5, 5);

        EXPECT_EQ (rig.data().getNumSteps(), c.steps);
        for (int i = 0; i < 16; ++i)
        {
            auto expected = was[(size_t) i];
            // Positions the case does not list keep the old step, including those beyond the new
            // length.
            for (const auto& [position, step] : c.expected)
                if (position == i)
                    expected = { step.octave, step.semitones, step.velocity, was[(size_t) i].gate };
            EXPECT_TRUE (rig.data().getStep (i) == expected) << "step " << i;
        }
        EXPECT_EQ (rig.data().getPatternName(), "SEQ Trancer");
    }

    // Seventy notes in range: the first 64 become steps.
    {
        GridRig rig;
        std::vector<std::pair<int, int>> many;
        // Keys run through 48 to 71, at most 23 above the first, so none is skipped. Velocities 1
        // to 70 are all different and tell which note landed on a step.
        for (int k = 0; k < 70; ++k)
            many.push_back ({ 48 + k % 24, 1 + k });
        const auto file = folder.getChildFile ("many.mid");
        writeMidiFile (file, { many });
        rig.grid.filesDropped ({ file.getFullPathName() }, 0, 0);
        EXPECT_EQ (rig.data().getNumSteps(), 64);
        // The last step holds note k = 63, with velocity 1 + 63 = 64. Its key is 63 % 24 = 15
        // above the first, which is octave 1 and 3 semitones.
        EXPECT_EQ (rig.data().getStep (63).velocity, 64);
        EXPECT_EQ (rig.data().getStep (63).semitones, 63 % 24 - 12);
    }

    // Of several dropped files the MIDI file is read, whatever its place and the case of its name.
    {
        const auto wav = folder.getChildFile ("sound.wav");
        ASSERT_TRUE (wav.replaceWithText ("RIFF"));
        const auto mid = folder.getChildFile ("Chord.MID");
        writeMidiFile (mid, { notes ({ 55, 59, 62 }) });
        // Never written to disk. The grid accepts it by its name, and the drop then finds nothing
        // to read and must leave the 16 steps.
        const auto missing = folder.getChildFile ("gone.mid");

        struct DropCase
        {
            const char* what;
            juce::StringArray files;
            bool interested;
            int steps;
        };
        const DropCase drops[] = {
            { "wav then mid", { wav.getFullPathName(), mid.getFullPathName() }, true, 3 },
            { "only a wav", { wav.getFullPathName() }, false, 16 },
            { "a missing mid", { missing.getFullPathName() }, true, 16 },
        };
        for (const auto& d : drops)
        {
            SCOPED_TRACE (d.what);
            GridRig rig;
            EXPECT_EQ (rig.grid.isInterestedInFileDrag (d.files), d.interested);
            // The framework delivers a drop only to a target that showed interest, so the lone wav
            // is not dropped here either.
            if (d.interested)
                rig.grid.filesDropped (d.files, 0, 0);
            EXPECT_EQ (rig.data().getNumSteps(), d.steps);
        }
    }
    folder.deleteRecursively();
}

namespace
{
struct ArpTab : tabtest::ShownEditor
{
    // A failed cast leaves the pointers null, since a constructor cannot use the ASSERT macros.
    // Each test therefore checks the pane before using it.
    ArpTab()
    {
        page = dynamic_cast<ZIRKArpComponent*> (openPage (ZIRKTabbedComponent::arpPage));
        if (page != nullptr)
            pane = dynamic_cast<ZIRKARPEditorPane*> (page->getPane (1, 0));
    }

    CZIRKSettings& settings() { return processor->getEngine().getSettings(); }
    // Takes the value in the parameter's own units and converts it to the 0 to 1 that the host
    // call expects.
    void setParameter (const char* id, float v) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); }

    ZIRKArpComponent* page = nullptr;
    ZIRKARPEditorPane* pane = nullptr;
};
} // namespace

TEST (ArpPane, HeaderControlsActOnThePatternAndTheirParameters)
{
    ArpTab rig;
    ASSERT_NE (rig.pane, nullptr);
    auto& data = rig.settings().arpDataEditor;
    // Needed before the first block is processed further down.
    rig.processor->prepareToPlay (48000.0, 256);

    auto* patterns = rig.find<ZIRKComboBox> (rig.pane, "c_ARPPattern");
    auto* steps = rig.find<ZIRKSlider> (rig.pane, "c_numSteps");
    ASSERT_TRUE (patterns != nullptr && steps != nullptr);
    // Item ids are the pattern index plus one: index 9, "SEQ Chords", is picked with id 10 and
    // loaded with 9.
    EXPECT_EQ (patterns->getNumItems(), 17);
    EXPECT_EQ (patterns->getItemText (9), "SEQ Chords");
    EXPECT_EQ (patterns->getSelectedId(), 1);

    // The user picks "SEQ Chords": the editor-side pattern holds it at once, the knob shows its
    // length at the next paint, and the grid draws it once the engine has taken it over.
    patterns->setSelectedId (10, juce::sendNotificationSync);
    EXPECT_EQ (data.getPatternName(), "SEQ Chords");
    EXPECT_EQ (data.getNumSteps(), 16);
    // A second copy loaded directly from the built-in patterns, to compare the edited pattern with
    // here and after the length changes.
    ZIRKARPData chords;
    chords.loadBuiltInPattern (9);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (data.getStep (i) == chords.getStep (i)) << i;
    (void) rig.pane->createComponentSnapshot (rig.pane->getLocalBounds());
    EXPECT_EQ (steps->getValue(), 16.0);
    // Processing a block is what carries the editor-side pattern over to the engine's copy.
    controltest::playBlock (*rig.processor);
    EXPECT_EQ (rig.settings().arpData.getPatternName(), "SEQ Chords");
    // Gives the grid's timer time to notice the engine's new pattern and draw it.
    tabtest::pump (120);
    EXPECT_FALSE (rig.pane->getGrid().needsRender());

    // Sixteen to eight and back keeps the hidden steps; a double click returns to four.
    steps->setValue (8.0, juce::sendNotificationSync);
    EXPECT_EQ (data.getNumSteps(), 8);
    steps->setValue (16.0, juce::sendNotificationSync);
    EXPECT_EQ (data.getNumSteps(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE (data.getStep (i) == chords.getStep (i)) << i;
    const auto centre = steps->getLocalBounds().getCentre().toFloat();
    // The click count of 2 in the event is what makes this a double click.
    steps->mouseDown (event (*steps, centre, centre, left, 2));
    steps->mouseUp (event (*steps, centre, centre, {}, 2));
    // A paint before the knob's asynchronous notification must not undo it.
    (void) rig.pane->createComponentSnapshot (rig.pane->getLocalBounds());
    // Lets the message loop deliver the knob's pending notification; only then does the pattern
    // get its four steps.
    tabtest::pump (50);
    EXPECT_EQ (data.getNumSteps(), 4);

    // Sync on: after the next block the grid's label counts beats.
    rig.setParameter ("m_uARPTimeBeats", 10.0f);
    controltest::playBlock (*rig.processor);
    tabtest::pump (120);
    EXPECT_TRUE (rig.pane->getGrid().getDurationText().endsWith (" ms"));
    // Lowers the flag, so that the check after the click shows that switching sync itself marks
    // the pattern as changed.
    data.clearChanged();
    tabtest::click (*rig.find<juce::Button> (rig.pane, "m_bARPSynch"));
    EXPECT_TRUE (data.isChanged());
    // Four steps, left by the double click, at one beat each for division 10.
    EXPECT_EQ (rig.pane->getGrid().getDurationText(), "4 beats");

    tabtest::expectBoundBothWays (rig, *rig.pane,
                                  { { "m_fARPSpeed", tabtest::Kind::knob }, { "m_uARPMode", tabtest::Kind::box },
                                    { "m_uARPTimeBeats", tabtest::Kind::box }, { "m_bARPOnOff", tabtest::Kind::toggle } });

    // At its design size.
    rig.pane->setSize (800, 287);
    // The grid takes the full width and all the height below the header: 53 + 234 = 287.
    EXPECT_EQ (rig.pane->getGrid().getBounds(), juce::Rectangle<int> (0, 53, 800, 234));
    EXPECT_EQ (patterns->getBounds(), juce::Rectangle<int> (10, 23, 140, 14));
}

// Follows an edit the whole way: from a click on the grid to the editor-side pattern, to the
// engine's copy with the next block, and to the note the voices play.
TEST (ArpPane, AGridEditChangesWhatTheEnginePlays)
{
    ArpTab rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.processor->prepareToPlay (48000.0, 256);
    rig.setParameter ("m_bARPOnOff", 1.0f);
    rig.setParameter ("m_fARPSpeed", 20.0f);
    auto* patterns = rig.find<ZIRKComboBox> (rig.pane, "c_ARPPattern");
    ASSERT_NE (patterns, nullptr);
    patterns->setSelectedId (2, juce::sendNotificationSync); // "Single 75Gate": one step, no transposition

    auto& synth = rig.processor->getEngine().getPoly().getSynthesiser();
    // A set, because several voices may play the same note. Voices without a note report -1 and
    // are left out.
    auto notesPlaying = [&synth]
    {
        std::set<int> playing;
        for (int i = 0; i < synth.getNumVoices(); ++i)
            if (synth.getVoice (i)->isVoiceActive() && synth.getVoice (i)->getCurrentlyPlayingNote() >= 0)
                playing.insert (synth.getVoice (i)->getCurrentlyPlayingNote());
        return playing;
    };
    // Collects the notes heard after each block, so a note shorter than the whole run still
    // counts. The key goes down in the first block only and is never released, so later calls
    // continue the same held note.
    auto play = [&] (int blocks, bool press)
    {
        std::set<int> struck;
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (press && b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            controltest::playBlock (*rig.processor, midi);
            for (int n : notesPlaying())
                struck.insert (n);
        }
        return struck;
    };
    // Forty blocks of 256 samples at 48000 Hz last about 213 ms, which is some ten steps of 20 ms.
    // Without transposition they all play the held key 60.
    EXPECT_EQ (play (40, true), (std::set<int> { 60 }));

    // A left click in the second row of the only column: octave +2 for every later step.
    auto& grid = rig.pane->getGrid();
    // The only column fills the width, so the middle hits it. The height allows 5 % margin above
    // and below, and 1.5 of 7 rows down is the centre of the second row.
    const float x = (float) grid.getWidth() * 0.5f;
    const float y = (float) grid.getHeight() * (0.05f + 0.9f * 1.5f / 7.0f);
    tabtest::click (grid, { x, y });
    EXPECT_EQ (rig.settings().arpDataEditor.getStep (0).octave, 2);
    // One block is enough for the engine to take the edit over.
    play (1, false);
    EXPECT_EQ (rig.settings().arpData.getStep (0).octave, 2);
    // Two octaves above 60 is 84. Only its presence is checked, as a voice with the earlier note
    // may still be active.
    const auto later = play (40, false);
    EXPECT_TRUE (later.count (84) == 1) << "the transposed note plays";
}

TEST (ArpPane, GridEditsAndRepaintsWhile32VoicesPlayDoNotAllocateOnTheAudioThread)
{
    ArpTab rig;
    ASSERT_NE (rig.pane, nullptr);
    rig.setParameter ("m_uPolyMode", 3.0f);
    rig.setParameter ("m_bARPOnOff", 1.0f);
    rig.setParameter ("m_fARPSpeed", 15.0f);
    rig.processor->prepareToPlay (48000.0, 256);

    // Plays and counts while this thread works the editor, so edits and audio really overlap.
    voicestest::CountedVoices voices (*rig.processor);
    auto& synth = rig.processor->getEngine().getPoly().getSynthesiser();
    int mostSounding = 0;

    // Meanwhile the user lengthens the pattern to 64 steps, picks patterns, edits steps and moves
    // over the grid; the grid's timer draws the playing step all the while.
    auto* steps = rig.find<ZIRKSlider> (rig.pane, "c_numSteps");
    auto* patterns = rig.find<ZIRKComboBox> (rig.pane, "c_ARPPattern");
    ASSERT_TRUE (steps != nullptr && patterns != nullptr);
    auto& grid = rig.pane->getGrid();
    // Each round changes the length (64, then 40), clicks one column area further right and picks
    // another pattern. The pauses let the grid's timer run between these edits.
    for (int round = 0; round < 6; ++round)
    {
        steps->setValue (round % 2 == 0 ? 64.0 : 40.0, juce::sendNotificationSync);
        tabtest::click (grid, { (float) grid.getWidth() * (0.1f + 0.1f * (float) round), (float) grid.getHeight() * 0.3f });
        grid.mouseMove (event (grid, { (float) grid.getWidth() * 0.5f, 20.0f }, {}, {}));
        tabtest::pump (60);
        patterns->setSelectedId (6 + round, juce::sendNotificationSync);
        tabtest::pump (60);
        int sounding = 0;
        for (int j = 0; j < 32; ++j)
            sounding += synth.isVoiceSounding (j) ? 1 : 0;
        // Keeps the highest count, because a single look may fall between two steps while voices
        // are silent.
        mostSounding = juce::jmax (mostSounding, sounding);
    }
    voicestest::saveSnapshotIfAsked (*rig.editor, "arp-tab-playing");
    // Has to come before the counters are read, so that they no longer change.
    voices.stop();

    // Zero allocations would prove nothing if hardly any audio had been processed.
    EXPECT_GT (voices.blocks.load(), 20);
    EXPECT_EQ (mostSounding, 32);
    // The last pattern picked must have reached the engine, which shows that the takeover ran
    // while allocations were being counted.
    EXPECT_EQ (rig.settings().arpData.getPatternName(), rig.settings().arpDataEditor.getPatternName());
    EXPECT_EQ (voices.allocations, 0u);
    EXPECT_EQ (voices.frees, 0u);
}
