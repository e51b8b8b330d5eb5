// The position strip as the user works it: clicks select, Shift-clicks extend, a drag exchanges two
// positions, the plus cell adds and removes positions, the right button's menu runs the position
// commands; what it draws follows the selection and the drag.
#include "WTPositionsTestSupport.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKFileChooser.h"
#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "nebulor/editor/wavetable/ZIRKPositionViewport.h"

using namespace wtpositions;

namespace
{
// Holds a strip in a viewport of its own, wired to the fixture's processor, editor and wavetable
// editor. Tests call the strip's mouse and timer handlers directly, so most of them need no
// window; show() adds one. The viewport is declared before the strip, so the strip is destroyed
// first, while its parent still exists.
struct StripFixture : EditorFixture
{
    StripFixture()
    {
        nebulortest::ignoreXErrors();
        ZIRKViewport::configureHorizontal (viewport);
        viewport.setScrollBarThickness (10);
        // The false leaves ownership with the fixture. The strip is a member, so a viewport that
        // deleted it would free it a second time.
        viewport.setViewedComponent (&strip, false);
        viewport.setBounds (0, 0, 900, 58);
        strip.setReferences (&p, e.editor, &wt);
        strip.setZoom (6);
    }
    ~StripFixture()
    {
        // Only tests that called show() have a desktop window to take down.
        if (viewport.isOnDesktop())
            viewport.removeFromDesktop();
    }

    void show()
    {
        viewport.setTopLeftPosition (6000, 6000);
        viewport.addToDesktop (0);
        viewport.setVisible (true);
        pump (30);
    }

    // The middle of a cell measured from the strip's left edge: cell 3 lies at 3.5 pitches. It
    // matches x in the rendered image only while the viewport is not scrolled, because the image
    // starts at the first visible cell.
    float centreOf (int cell) const { return ((float) cell + 0.5f) * strip.getPitch(); }
    juce::Point<float> at (int cell) const { return { centreOf (cell), 20.0f }; }

    // The modifiers go with the press alone; the release carries none, since the button is up by
    // then.
    void click (int cell, juce::ModifierKeys mods = left)
    {
        strip.mouseDown (event (strip, at (cell), at (cell), mods));
        strip.mouseUp (event (strip, at (cell), at (cell), juce::ModifierKeys()));
    }

    // A press on one cell, drag events over the given cells, the release on the last.
    void dragCells (int from, std::initializer_list<int> over)
    {
        // The press point stays the same through all events while last moves on. With several
        // cells only the last receives the release, and with none the release falls on the pressed
        // cell.
        const auto down = at (from);
        strip.mouseDown (event (strip, down, down, left));
        auto last = down;
        for (int cell : over)
        {
            last = at (cell);
            strip.mouseDrag (event (strip, last, down, left, 1, true));
        }
        strip.mouseUp (event (strip, last, down, juce::ModifierKeys(), 1, true));
    }

    juce::Colour theme (int id) const { return ZIRKAudioProcessorEditor::themeColour (e.editor->getCurrentTheme(), id); }

    // The colour of the top frame line in the middle of a cell of the rendered strip.
    juce::Colour frameOf (int cell)
    {
        // Renders first, so that the image shows the current selection. The image begins with the
        // cell at the viewport's left edge: scrolled by 12.4 pitches, first is 12 and cell 14 is
        // read at 2.5 pitches. The cell must be visible.
        strip.updateContent (true);
        const float first = (float) (int ((float) viewport.getViewPositionX() / strip.getPitch()));
        return strip.getStripImage().getPixelAt ((int) (((float) cell - first + 0.5f) * strip.getPitch()), 0);
    }

    ZIRKViewport viewport { "c_viewportPositions" };
    ZIRKPositionViewport strip;
};

// Searches the desktop's windows from the front for a showing component named "menu", the name
// JUCE gives its popup windows. Returns null if there is none. The pointer is not owned and must
// not be used once the menu has closed.
juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

// Allows a difference of 3 in each colour channel: 100 against 103 is near, 100 against 104 is
// not. Alpha is not compared.
bool near (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
           && std::abs (a.getBlue() - b.getBlue()) <= 3;
}
} // namespace

TEST (NebulorWTPositionStrip, CellsAreAsWideAsHighAtZoomSixAndTheStripCoversAllCells)
{
    StripFixture f;
    const float h = (float) f.viewport.getMaximumVisibleHeight();
    EXPECT_EQ (f.strip.getComponentID(), "freqDomainViewport");
    EXPECT_FLOAT_EQ (f.strip.getCellHeight(), h);
    EXPECT_FLOAT_EQ (f.strip.getCellWidth(), h - 2.0f);
    EXPECT_EQ (f.strip.getWidth(), (int) (f.strip.getPitch() * (float) ZIRKPositionViewport::numCells));
    EXPECT_EQ (f.strip.getHeight(), (int) h);
    f.strip.setZoom (12);
    // The width grows in proportion to the zoom, so twice the zoom of 6 gives twice the width,
    // while the height stays that of the viewport.
    EXPECT_FLOAT_EQ (f.strip.getCellWidth(), 2.0f * (h - 2.0f));
    EXPECT_TRUE (f.strip.getTooltip().startsWith ("Hold shift key to multiselect."));
}

TEST (NebulorWTPositionStrip, ClickShiftClickAndThePlusCell)
{
    StripFixture f;
    f.install (1, single (0));
    // One position and the plus cell behind it: clicking the plus cell adds position 2.
    f.click (1);
    auto t = f.playing();
    ASSERT_EQ (t->getNumPositions(), 2);
    f.expectSelection (*t, single (1), "plus cell");

    f.install (10, single (0));
    f.click (3);
    f.expectSelection (*f.playing(), single (3), "click");
    f.click (7, left.withFlags (juce::ModifierKeys::shiftModifier));
    // The block runs from the earlier click to the Shift-click, and the position clicked first
    // stays the current one. This is why cell 3 has a frame of its own below.
    f.expectSelection (*f.playing(), block (3, 7), "shift-click");
    // Frames: the current position, the rest of the block, the cells outside it; the read-out.
    EXPECT_TRUE (near (f.frameOf (3), f.theme (88)));
    // The read-out counts from one: positions 3 to 7 of ten appear as 4-8/10.
    EXPECT_EQ (f.wt.getPositionLabelText(), "4-8/10");
    for (int cell : { 4, 5, 7 })
        EXPECT_TRUE (near (f.frameOf (cell), f.theme (89))) << cell;
    for (int cell : { 2, 8 })
        EXPECT_TRUE (near (f.frameOf (cell), f.theme (90))) << cell;
    // What the viewport paints is that image.
    const auto picture = f.viewport.createComponentSnapshot (f.viewport.getLocalBounds());
    // The viewport is not scrolled here, so x in the strip and x in the snapshot are the same.
    EXPECT_TRUE (near (picture.getPixelAt ((int) f.centreOf (3), 0), f.theme (88)));
    EXPECT_TRUE (near (picture.getPixelAt ((int) f.centreOf (5), 0), f.theme (89)));
    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    // The picture is written only if the environment variable names a folder; the checks do not
    // depend on it.
    if (pictures.isNotEmpty())
    {
        juce::File file (juce::File (pictures).getChildFile ("position-strip.png"));
        // A FileOutputStream appends to a file that exists, so an old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    // A full table still shows the plus cell; clicking it adds nothing.
    f.install (256, single (0));
    // The strip's width lies beyond the last possible scroll position. The viewport limits it,
    // which leaves the strip scrolled to its right end.
    f.viewport.setViewPosition (f.strip.getWidth(), 0);
    f.strip.updateContent (true);
    const float pitch = f.strip.getPitch();
    const float x0 = (float) f.viewport.getViewPositionX();
    const int first = (int) (x0 / pitch);
    // Cells are laid out from the left edge of the view, with the first visible one flush against
    // it. The middle of cell 256 is therefore counted in pitches from x0, not from the strip's
    // origin as centreOf does. Positions run from 0 to 255, so cell 256 is the plus cell.
    const float plusX = x0 + ((float) (256 - first) + 0.5f) * pitch;
    ASSERT_EQ (f.strip.getPositionAtX (plusX), 256);
    const auto centre = f.strip.getStripImage().getPixelAt ((int) (pitch * (float) (256 - first) + 1.0f + 0.5f * f.strip.getCellWidth()),
                                                            f.strip.getStripImage().getHeight() / 2);
    EXPECT_FALSE (near (centre, f.theme (61))) << "no plus symbol";
    f.strip.mouseDown (event (f.strip, { plusX, 20.0f }, { plusX, 20.0f }, left));
    EXPECT_EQ (f.playing()->getNumPositions(), 256);
}

TEST (NebulorWTPositionStrip, DraggingOneCellOntoAnotherExchangesThem)
{
    StripFixture f;
    f.install (8, single (0));
    // The events are sent one by one instead of through dragCells, because the state between the
    // drag and the release is checked.
    const auto down = f.at (2);
    f.strip.mouseDown (event (f.strip, down, down, left));
    f.strip.mouseDrag (event (f.strip, f.at (5), down, left, 1, true));
    // While dragging the source and the target show their own frames.
    EXPECT_EQ (f.strip.getDragSource(), 2);
    EXPECT_EQ (f.strip.getDragTarget(), 5);
    // Read without updateContent, so the drag event itself must have rendered the new frames.
    EXPECT_TRUE (near (f.strip.getStripImage().getPixelAt ((int) f.centreOf (2), 0), f.theme (86)));
    EXPECT_TRUE (near (f.strip.getStripImage().getPixelAt ((int) f.centreOf (5), 0), f.theme (87)));
    f.strip.mouseUp (event (f.strip, f.at (5), down, juce::ModifierKeys(), 1, true));
    // Numbers 3 and 6 change places and the cells between them stay. Moving the cell instead would
    // have given 1, 2, 4, 5, 6, 3, 7, 8.
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 2, 6, 4, 5, 3, 7, 8 }));
    EXPECT_EQ (f.strip.getDragSource(), -1);

    // Dropped on its own cell, or dragged at the limit: only the two exchange.
    f.dragCells (4, { 4 });
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 2, 6, 4, 5, 3, 7, 8 }));
    f.install (256, single (0));
    f.dragCells (0, { 3, 9 });
    auto expected = numbers (1, 256);
    // The drag passes over cell 3 but ends on cell 9. Only the release counts, so number 4 stays
    // in cell 3.
    std::swap (expected[0], expected[9]);
    EXPECT_EQ (order (*f.playing()), expected);
}

TEST (NebulorWTPositionStrip, DraggingThePlusCellAddsAndRemovesOnePositionPerStep)
{
    StripFixture f;
    f.install (3, single (0));
    // The press on the plus cell adds one; each drag event beyond the end one more.
    f.strip.mouseDown (event (f.strip, f.at (3), f.at (3), left));
    EXPECT_EQ (f.playing()->getNumPositions(), 4);
    // All three events have the same point. One position is added per event, however far the mouse
    // is from the end: 4 + 3 = 7.
    for (int step = 0; step < 3; ++step)
        f.strip.mouseDrag (event (f.strip, f.at (9), f.at (3), left, 1, true));
    auto t = f.playing();
    EXPECT_EQ (t->getNumPositions(), 7);
    f.expectSelection (*t, single (6), "after adding");
    // Back over the first cell: one fewer per event, never fewer than one.
    for (int step = 0; step < 10; ++step)
        f.strip.mouseDrag (event (f.strip, f.at (0), f.at (3), left, 1, true));
    t = f.playing();
    // Of the ten events six take seven positions down to one, and the other four change nothing.
    EXPECT_EQ (order (*t), std::vector<int> ({ 1 }));
    f.strip.mouseUp (event (f.strip, f.at (0), f.at (3), juce::ModifierKeys(), 1, true));
}

TEST (NebulorWTPositionStrip, AScrolledStripDrawsAndHitsTheCellUnderTheMouse)
{
    StripFixture f;
    f.install (60, single (0));
    const float pitch = f.strip.getPitch();
    // A scroll position inside a cell, not on its edge, so that the rounding to the first visible
    // cell matters.
    const int x0 = (int) (12.4f * pitch);
    f.show();
    f.strip.timerCallback();
    // The left slot first shows cell 0, the current position. This makes the change of frame after
    // scrolling proof of a new rendering.
    ASSERT_TRUE (near (f.strip.getStripImage().getPixelAt ((int) (0.5f * pitch), 0), f.theme (88)));
    f.viewport.setViewPosition (x0, 0);
    // Had the viewport limited the scroll, the cell numbers below would not hold.
    ASSERT_EQ (f.viewport.getViewPositionX(), x0);
    // Scrolling alone, with the table unchanged, renders the newly visible cells on the next tick.
    f.strip.timerCallback();
    EXPECT_TRUE (near (f.strip.getStripImage().getPixelAt ((int) (0.5f * pitch), 0), f.theme (90)));
    // The cell holding the left edge is drawn flush with it; a click there hits that cell.
    EXPECT_EQ (f.strip.getPositionAtX ((float) x0 + 1.0f), 12);
    // With cell 12 flush at x0, cells 13 and 14 begin one and two pitches further on, so 2.5
    // pitches is the middle of cell 14.
    EXPECT_EQ (f.strip.getPositionAtX ((float) x0 + 2.5f * pitch), 14);
    f.strip.mouseDown (event (f.strip, { (float) x0 + 2.5f * pitch, 20.0f }, {}, left));
    f.expectSelection (*f.playing(), single (14), "scrolled click");
    EXPECT_TRUE (near (f.frameOf (14), f.theme (88)));
    EXPECT_TRUE (near (f.frameOf (13), f.theme (90)));
}

TEST (NebulorWTPositionStrip, ThePositionMenuRunsThePositionCommands)
{
    StripFixture f;
    const auto lines = itemsOf (f.strip.createPositionMenu(), true);
    const std::vector<std::pair<int, const char*>> texts {
        { 1, "Select all (Ctrl + a)" }, { 2, "Unselect all" }, { 3, "Insert empty wavetable cycle (INS)" },
        { 4, "Delete selected wavetable cycles (DEL)" }, { 8, "Copy (Ctrl + c)" }, { 9, "Cut (Ctrl + x)" },
        { 10, "Replace with copied / cutted wavetable cycles (Ctrl + v)" },
        { 11, "Insert copied / cutted wavetable cycles (Ctrl + insert)" }, { 12, "Delete all but selection" },
        { 22, "Duplicate (Ctrl + d)" }, { 23, "Thin-out selected cycles (every 2nd) (Ctrl + t)" },
        { 24, "Stretch and interpolate selected cycles (Ctrl + s)" }, { 25, "Reverse order of selected cycles (Ctrl + r)" },
        { 40, "Normalize to global gain maximum (Ctrl + n)" }, { 41, "Normalize inidividually" },
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ (textOf (lines, id), text) << id;

    // Item 24 puts a mean of numbers 5 and 6 between them. The number that order() reads from such
    // a cycle is not checked; the loop below writes this marker over it before comparing.
    constexpr int any = -1; // an interpolated position
    // One menu command: the item's id, the selection it starts from, and the numbers and selection
    // it must leave. Each case gets a new table of six positions, but the clipboard lives on from
    // case to case.
    struct Case
    {
        int item;
        Selection before;
        std::vector<int> after;
        Selection selected;
    };
    // The order of the last three cases matters. Item 9 cuts numbers 1 and 2 into the clipboard,
    // and items 11 and 10 then paste exactly those two.
    const std::vector<Case> cases {
        { 1, single (2), numbers (1, 6), block (0, 5, 2) },
        { 2, block (1, 3), numbers (1, 6), single (1) },
        { 3, single (2), { 1, 2, 3, 0, 4, 5, 6 }, single (3) },
        { 4, block (1, 2), { 1, 4, 5, 6 }, single (0) },
        { 12, block (1, 2), { 2, 3 }, single (0) },
        { 22, block (4, 5), { 1, 2, 3, 4, 5, 6, 5, 6 }, block (4, 5) },
        { 23, block (0, 3), { 1, 3, 5, 6 }, block (0, 1) },
        { 24, block (4, 5), { 1, 2, 3, 4, 5, any, 6 }, block (4, 6) },
        { 25, block (0, 2), { 3, 2, 1, 4, 5, 6 }, block (0, 2) },
        { 9, block (0, 1), { 3, 4, 5, 6 }, single (0) },
        { 11, single (3), { 1, 2, 3, 4, 1, 2, 5, 6 }, single (3) },
        { 10, block (4, 5), { 1, 2, 3, 4, 1, 2 }, single (4) },
    };
    for (const auto& c : cases)
    {
        f.install (6, c.before);
        // The cell passed is 0 throughout, yet the commands work on the selection: item 4 with
        // block 1..2 removes numbers 2 and 3, not 1.
        f.strip.positionMenuItemChosen (c.item, f.bank.getWavetable(), 0);
        auto t = f.playing();
        auto after = order (*t);
        // The shorter length bounds the loop, so a result of the wrong size is not read past its
        // end and still fails the comparison below.
        for (size_t i = 0; i < std::min (after.size(), c.after.size()); ++i)
            if (c.after[i] == any)
                after[i] = any;
        EXPECT_EQ (after, c.after) << "item " << c.item;
        f.expectSelection (*t, c.selected, "item " + std::to_string (c.item));
    }

    // The two normalizations run on a worker: to the block's common peak, or each to its own.
    auto peakOf = [] (CZIRKWaveTable& t, int position)
    {
        float peak = 0.0f;
        for (float v : t.getNaiveTable (position))
            peak = std::max (peak, std::abs (v));
        return peak;
    };
    // Position 0 starts with a peak of 0.5 and position 1 with 0.25. Item 40 applies one factor of
    // 2 to both, giving 1.0 and 0.5; item 41 gives each its own factor, 2 and 4, and both reach
    // 1.0.
    for (const auto& [item, secondPeak] : { std::pair<int, float> { 40, 0.5f }, std::pair<int, float> { 41, 1.0f } })
    {
        f.install (3, block (0, 1));
        f.wt.changeEditedWavetable ([] (CZIRKWaveTable& t)
        {
            // Works on a copy of the cycle and hands it back with setNaiveTable, which leaves
            // position 1 at half the peak of its neighbours.
            auto c = t.getNaiveTable (1);
            for (auto& v : c)
                v *= 0.5f;
            t.setNaiveTable (1, c, true, 0);
        });
        auto before = f.playing();
        ASSERT_NEAR (peakOf (*before, 0), 0.5f, 1e-3f);
        ASSERT_NEAR (peakOf (*before, 1), 0.25f, 1e-3f);
        f.strip.positionMenuItemChosen (item, before, 0);
        auto done = [&]
        {
            // The result is looked for in the pending table, as no audio block runs during the
            // wait to take it over. An idle job count alone would not do: the peak shows that the
            // normalized cycles have arrived.
            auto pending = f.bank.getChangedWavetable();
            return ZIRKWavetableJobs::running() == 0 && f.bank.getRunningEditCount() == 0 && pending != nullptr
                   && std::abs (peakOf (*pending, 0) - 1.0f) < 1e-3f;
        };
        // Waits about five seconds at most (2500 times 2 ms) and stops as soon as the result is
        // there.
        for (int i = 0; i < 2500 && ! done(); ++i)
            juce::Thread::sleep (2);
        ASSERT_TRUE (done()) << "item " << item;
        auto t = f.playing();
        EXPECT_NEAR (peakOf (*t, 1), secondPeak, 1e-3f) << "item " << item;
        EXPECT_NEAR (peakOf (*t, 2), 0.5f, 1e-3f) << "item " << item << ": outside the block";
    }

    // The right button opens the menu; its first item, picked with the keys, selects all.
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    f.show();
    f.install (4, single (1));
    // A menu of a process without the keyboard focus (other tests' windows take it) closes
    // itself soon: it is opened again until it stays, and the keys follow at once.
    juce::Component* menu = nullptr;
    // At most five presses, each with two seconds for its menu to appear.
    for (int attempt = 0; attempt < 5 && menu == nullptr; ++attempt)
    {
        f.strip.mouseDown (event (f.strip, f.at (2), f.at (2), right));
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (menu == nullptr && juce::Time::getMillisecondCounter() < deadline)
        {
            // Messages are dispatched one at a time and the windows are searched after each, so
            // the menu is found right after the message that shows it. When the queue is empty,
            // the thread sleeps for a millisecond instead of spinning.
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
            menu = findMenuWindow();
        }
    }
    ASSERT_NE (menu, nullptr) << "no menu opened";
    EXPECT_EQ (order (*f.bank.getWavetable()), numbers (1, 4)) << "changed before a choice";
    // The keys go straight to the menu window's handler, so they do not depend on the keyboard
    // focus. Down highlights the first item and return picks it.
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump (100);
    // The menu is searched for again, because the old pointer may no longer be valid after the
    // choice.
    EXPECT_EQ (findMenuWindow(), nullptr);
    // The current position is still 1: the right press on cell 2 opened the menu without selecting
    // that cell.
    f.expectSelection (*f.playing(), block (0, 3, 1), "menu: select all");
}

TEST (NebulorWTPositionStrip, CyclesGoOutAsWavFilesAndComeBackFromTheMenuOrADrop)
{
    StripFixture f;
    // A sibling name not in use yet keeps files left by another run out of the checks, above all
    // the one that pad1.wav does not exist.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("wt-strip-cycles")
                      .getNonexistentSibling();
    ASSERT_TRUE (folder.createDirectory());
    juce::Array<juce::File> answer;
    std::vector<ZIRKFileChooser::Request> asked;
    // Stands in for the file dialogs while it is in scope. It captures answer by reference, so
    // each step sets answer before it runs its command, and asked keeps every request for the
    // checks on its flags.
    ZIRKFileChooser::ScopedAnswerer answerer ([&] (const ZIRKFileChooser::Request& r) { asked.push_back (r); return answer; });
    auto readCycle = [] (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        // The reader takes over the stream released here. The true has the stream deleted if it
        // cannot be opened as WAV; the caller then gets an empty vector, which equals no real
        // cycle.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        std::vector<float> samples;
        if (reader == nullptr)
            return samples;
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->numChannels, 1u);
        juce::AudioBuffer<float> buffer (1, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
        samples.assign (buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
        return samples;
    };

    f.install (4, block (1, 3));
    auto table = f.bank.getWavetable();
    // Item 36 on the plus cell writes position 0.
    answer = { folder.getChildFile ("single.wav") };
    f.strip.positionMenuItemChosen (36, table, 4);
    pump (50);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_TRUE ((asked[0].flags & juce::FileBrowserComponent::saveMode) != 0);
    // The samples are compared for exact equality, so the file must keep them without rounding.
    EXPECT_EQ (readCycle (folder.getChildFile ("single.wav")), table->getNaiveTable (0));

    // Item 37: one numbered file per selected position.
    answer = { folder.getChildFile ("pad.wav") };
    f.strip.positionMenuItemChosen (37, table, 0);
    pump (50);
    // File names count from one: positions 1, 2 and 3 go to pad2, pad3 and pad4. Position 0 is not
    // selected, so there is no pad1.
    for (int p : { 1, 2, 3 })
        EXPECT_EQ (readCycle (folder.getChildFile ("pad" + juce::String (p + 1) + ".wav")), table->getNaiveTable (p)) << p;
    EXPECT_FALSE (folder.getChildFile ("pad1.wav").exists());

    // Item 38 brings the chosen files in as cycles from the selected position on (1 here);
    // a cancelled dialog brings nothing.
    answer = {};
    f.strip.positionMenuItemChosen (38, table, 0);
    pump (50);
    EXPECT_EQ (order (*f.playing()), numbers (1, 4));
    answer = { folder.getChildFile ("pad4.wav"), folder.getChildFile ("single.wav") };
    f.strip.positionMenuItemChosen (38, table, 0);
    pump (50);
    EXPECT_TRUE ((asked.back().flags & juce::FileBrowserComponent::canSelectMultipleItems) != 0);
    // pad4.wav holds number 4 and single.wav number 1. They replace positions 1 and 2, while
    // position 3 keeps its own number 4 and the count stays at four.
    EXPECT_EQ (order (*f.playing()), std::vector<int> ({ 1, 4, 1, 4 }));

    // A drop: audio files only, at the cell under the drop point (here the plus cell).
    EXPECT_FALSE (f.strip.isInterestedInFileDrag ({ folder.getChildFile ("notes.txt").getFullPathName() }));
    const juce::StringArray dropped { folder.getChildFile ("pad4.wav").getFullPathName(), folder.getChildFile ("single.wav").getFullPathName() };
    ASSERT_TRUE (f.strip.isInterestedInFileDrag (dropped));
    f.strip.filesDropped (dropped, (int) f.centreOf (4), 20);
    // Dropped on the plus cell, the two files are added to the four positions instead of replacing
    // any.
    EXPECT_EQ (f.playing()->getNumPositions(), 6);
    // Closes whatever modal component may still be open before the folder and the fixture go.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    pump (20);
    folder.deleteRecursively();
}
