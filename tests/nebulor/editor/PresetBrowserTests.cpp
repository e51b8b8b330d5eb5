// The preset browser opened from the header's preset box: layout, search words, filters, sorting,
// loading a row, stars, favourites, banks and the rename and tags dialogs, against preset files.
#include <gtest/gtest.h>

#include "../patch/PatchTestSupport.h"
#include "EditorShellSupport.h"
#include "nebulor/editor/presets/ZIRKComboPreset.h"
#include "nebulor/editor/shell/ZIRKHeaderComponent.h"
#include "nebulor/editor/presets/ZIRKPresetComponent.h"
#include "nebulor/editor/presets/ZIRKPresetDialogs.h"
#include "nebulor/editor/presets/ZIRKPresetStars.h"

namespace
{
// One preset to be written to disk. The file is a path below the factory folder and may name a
// subfolder; the other fields go into the patch itself.
struct PresetFile
{
    const char* file;
    const char* name;
    const char* category;
    const char* author;
    const char* tags;
};

// The expected rows and counts of the tests rest on this table. Two presets share the tag "deep"
// but only one has "squelch", two lie in a subfolder, and "alpha" starts with a small letter to
// show the sort order. A new row changes the expected lists.
const PresetFile fixture[] = {
    { "PD Warm Pad.znp", "Warm Pad", "PD", "Ann", "soft wide" },
    { "BA Sub.znp", "Sub", "BA", "Bob", "deep" },
    { "Leads/LD Saw.znp", "Saw", "LD", "Ann", "bright" },
    { "Leads/LD alpha.znp", "alpha", "LD", "Cy", "" },
    { "BA Acid.znp", "Acid", "BA", "Bob", "deep squelch" },
};

// Each test gets preset files of its own, a processor that has found them, an editor and the open
// browser. One processor writes the files and is gone before a second one starts, so the tests see
// presets read from disk and not left over in memory.
struct BrowserRig : public ::testing::Test
{
    void SetUp() override
    {
        {
            auto maker = patchtest::makeProcessor();
            for (auto& f : fixture)
            {
                // A reference to the live preset, so these assignments decide what savePatchXML
                // writes. All four fields are set on each pass, as the same processor is used for
                // every file.
                auto& current = maker->getPresetData().getCurrentPreset();
                current.name = f.name;
                current.category = f.category;
                current.author = f.author;
                current.tags = f.tags;
                const auto file = home.factoryPresets().getChildFile (f.file);
                // The "Leads" folder does not exist until the first file in it is written.
                file.getParentDirectory().createDirectory();
                // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
                // half a set of files or on a null browser.
                ASSERT_TRUE (maker->savePatchXML (file));
            }
        }
        p = patchtest::makeProcessor();
        // The five files and "Init Patch".
        ASSERT_EQ (p->getNumPrograms(), 6);
        // The fixture owns the editor that the processor hands out.
        editor.reset (dynamic_cast<ZIRKAudioProcessorEditor*> (p->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        // Ticks the refresh timer by hand, once more than warmUpTickCount, so that the warm-up is
        // over without waiting for real timer callbacks.
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        combo = dynamic_cast<ZIRKComboPreset*> (ZIRKAudioProcessorEditor::findDescendantByName (editor.get(), "c_Preset"));
        ASSERT_NE (combo, nullptr);
        combo->showPopup();
        browser = combo->getBrowser();
        ASSERT_NE (browser, nullptr);
        // Waits out programChangeBlockMs with 20 ms to spare, so that the first preset a test
        // picks is not affected by it.
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    void TearDown() override
    {
        // The editor goes first because it refers to its processor up to its own destruction.
        // Tests may have reset both already, which makes this a no-op.
        editor.reset();
        p.reset();
    }

    // Reads the names through the table's cell text, so the result is what the user sees, after
    // filter and sort.
    juce::StringArray rowNames()
    {
        juce::StringArray names;
        auto& table = browser->getTable();
        for (int r = 0; r < table.getNumRows(); ++r)
            names.add (table.getCellText (r, ZIRKPresetComponent::PresetTableComponent::nameColumn));
        return names;
    }

    // Searches only the rows the tree currently shows, so an item inside a closed parent is not
    // found. Gives nullptr then, and the first match if a name occurs twice.
    ZIRKValueTreeItem* findItem (juce::TreeView& tree, const juce::String& name)
    {
        for (int row = 0; row < tree.getNumRowsInTree(); ++row)
            if (auto* item = dynamic_cast<ZIRKValueTreeItem*> (tree.getItemOnRow (row)))
                if (item->getNodeName() == name)
                    return item;
        return nullptr;
    }

    // As typed: the field tells its listeners asynchronously.
    void type (const juce::String& text)
    {
        browser->getSearchField().setText (text, true);
        editortest::pump (20);
    }

    juce::String pathOf (const char* file) { return home.factoryPresets().getChildFile (file).getFullPathName(); }

    // Makes a preset file the current program and returns once it has loaded. The file must be in
    // the scanned list already, so a file added or renamed needs rescan first. A failed ASSERT
    // leaves only this helper.
    void load (const char* file)
    {
        const int index = p->getPresetData().getIndexInPresetArray (pathOf (file));
        ASSERT_GE (index, 0) << file;
        // Taken before the program changes; read afterwards, it could already include this load,
        // and the wait would be for one that never comes.
        const int before = p->getCompletedLoadCount();
        p->setCurrentProgram (index);
        ASSERT_TRUE (patchtest::waitForLoads (*p, before + 1));
        juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    }

    // Starts a scan and takes its result over on this thread, as no timer does it here. The loop
    // ends after 500 rounds of 2 ms, about a second, without reporting a failure, so callers check
    // for what they expect to find.
    void rescan()
    {
        p->getPresetData().reloadPresetArray (true);
        for (int i = 0; i < 500 && p->getPresetData().isScanOutstanding(); ++i)
        {
            p->getPresetData().applyScannedPresetArray();
            p->getPresetData().completeScanTakeOver();
            juce::Thread::sleep (2);
        }
    }

    // Declared before the processors so that the folders exist when they look for presets, and are
    // removed after them.
    patchtest::ScopedHome home;
    std::unique_ptr<ZIRKAudioProcessor> p;
    std::unique_ptr<ZIRKAudioProcessorEditor> editor;
    // Both pointers are borrowed from the editor and dangle once it is reset.
    ZIRKComboPreset* combo = nullptr;
    ZIRKPresetComponent* browser = nullptr;
};
} // namespace

TEST_F (BrowserRig, OpensOverTheEditorAtItsSizeAndClosesFromTheBox)
{
    // The constructed size and its layout.
    auto detached = std::make_unique<ZIRKPresetComponent> (p.get(), combo);
    // Tree and table end at the same height: 56 + 597 and 36 + 617 are both 653.
    EXPECT_EQ (detached->getFolderTree().getBounds(), juce::Rectangle<int> (0, 56, 160, 597));
    EXPECT_EQ (detached->getCategoryTree().getWidth(), 120);
    EXPECT_EQ (detached->getTable().getBounds(), juce::Rectangle<int> (520, 36, 896, 617));
    EXPECT_EQ (detached->rowHeight, 20.0f);
    EXPECT_NEAR (detached->browserFont.getHeight(), 15.07f, 0.01f);
    detached.reset();

    EXPECT_TRUE (combo->isBrowserShowing());
    // The main component keeps track of the open browser, and has to report null once it is
    // closed.
    EXPECT_EQ (editor->getMainComponent()->getOpenPresetBrowser(), browser);
    // A click on the box closes it, the next shows the same browser again.
    combo->mouseDown (editortest::mouseEvent (*combo, { 5.0f, 5.0f }, editortest::leftButton()));
    EXPECT_FALSE (combo->isBrowserShowing());
    EXPECT_EQ (editor->getMainComponent()->getOpenPresetBrowser(), nullptr);
    combo->showPopup();
    EXPECT_EQ (combo->getBrowser(), browser);
    EXPECT_TRUE (combo->isBrowserShowing());

    // Escape closes only without modifiers, and the key is taken either way.
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), browser));
    EXPECT_TRUE (combo->isBrowserShowing());
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), browser));
    EXPECT_FALSE (combo->isBrowserShowing());
}

TEST_F (BrowserRig, SearchWordsFilterAsTheUserTypes)
{
    // Space, comma and # all separate words. A word that differs only in case is dropped and the
    // first spelling kept. A quoted phrase stays one word with its quotes, and text made of
    // separators alone gives an empty list.
    const struct
    {
        const char* text;
        juce::StringArray words;
    } words[] = {
        { "pad,warm #dark", { "pad", "warm", "dark" } },
        { "Pad pad PAD", { "Pad" } },
        { "\"warm pad\" x", { "\"warm pad\"", "x" } },
        { "  ,, # ", {} },
    };
    for (auto& w : words)
        EXPECT_EQ (ZIRKPresetComponent::splitSearchText (w.text), w.words) << w.text;

    auto names = rowNames();
    EXPECT_EQ (names.size(), 6);
    EXPECT_EQ (names[0], "Init Patch");

    // Every word must match somewhere (name, tags, author...).
    type ("deep");
    names = rowNames();
    // Init Patch is taken out before comparing, so these checks hold whether or not it passes the
    // filter.
    names.removeString ("Init Patch");
    EXPECT_EQ (names, (juce::StringArray { "Acid", "Sub" }));
    // Sub is tagged "deep" only, so the second word has to drop it. Matching any one word would
    // keep both rows.
    type ("deep squelch");
    names = rowNames();
    names.removeString ("Init Patch");
    EXPECT_EQ (names, (juce::StringArray { "Acid" }));

    // A category row filters by its code; a folder row by where the files lie.
    type ({});
    auto* lead = findItem (browser->getCategoryTree(), "LD Lead");
    ASSERT_NE (lead, nullptr);
    // Selects the row and deselects the others, as a click would, and the selection sets the
    // filter.
    lead->setSelected (true, true);
    EXPECT_EQ (p->getPresetData().categoryFilter, (juce::StringArray { "LD" }));
    names = rowNames();
    names.removeString ("Init Patch");
    EXPECT_EQ (names.size(), 2);
    browser->clearFilter();
    EXPECT_TRUE (p->getPresetData().categoryFilter.isEmpty());

    // Folder items are named by their full path. The item exists only if the tree already shows
    // the factory folder; both branches then check the same result.
    auto* leads = findItem (browser->getFolderTree(), home.factoryPresets().getChildFile ("Leads").getFullPathName());
    if (leads != nullptr)
    {
        leads->setSelected (true, true);
        names = rowNames();
        names.removeString ("Init Patch");
        // A case-sensitive sort puts "Saw" before "alpha", so the comparison does not depend on
        // the table's current order.
        names.sort (false);
        EXPECT_EQ (names, (juce::StringArray { "Saw", "alpha" }));
        browser->clearFilter();
    }
    else
    {
        // The factory folder is scanned but is not the user's root setting: use it as one.
        p->setRootFolders (home.factoryPresets().getFullPathName(), {}, {});
        // The trees have to be built again to take in the new root, and only then is the folder
        // looked up once more.
        browser->buildTrees();
        leads = findItem (browser->getFolderTree(), home.factoryPresets().getChildFile ("Leads").getFullPathName());
        ASSERT_NE (leads, nullptr);
        leads->setSelected (true, true);
        names = rowNames();
        names.removeString ("Init Patch");
        names.sort (false);
        EXPECT_EQ (names, (juce::StringArray { "Saw", "alpha" }));
        browser->clearFilter();
    }
}

TEST_F (BrowserRig, SortsByColumnWithInitFirstAndKeepsTheSort)
{
    using T = ZIRKPresetComponent::PresetTableComponent;
    auto& table = browser->getTable();
    // As a click on a column header does it.
    auto sortBy = [&] (int column, bool forwards)
    {
        // The header reports a new sort column asynchronously, so the messages are pumped before
        // the rows are read.
        table.getListBox().getHeader().setSortColumnId (column, forwards);
        editortest::pump (20);
    };
    // Init Patch stays on top even when the order is reversed, and each choice is stored in the
    // processor, not just in the table.
    for (int column : { (int) T::categoryColumn, (int) T::nameColumn, (int) T::authorColumn, (int) T::dateColumn })
        for (bool forwards : { true, false })
        {
            sortBy (column, forwards);
            EXPECT_EQ (rowNames()[0], "Init Patch") << column << forwards;
            EXPECT_EQ (p->getPresetBrowserSortColumn(), column);
            EXPECT_EQ (p->getPresetBrowserSortForward(), forwards);
        }

    // By character code: capitals before small letters; equal categories ordered by name.
    sortBy (T::nameColumn, true);
    // W comes before a by character code, so "alpha" lands behind "Warm Pad".
    EXPECT_EQ (rowNames(), (juce::StringArray { "Init Patch", "Acid", "Saw", "Sub", "Warm Pad", "alpha" }));
    sortBy (T::categoryColumn, true);
    EXPECT_EQ (rowNames(), (juce::StringArray { "Init Patch", "Acid", "Sub", "Saw", "alpha", "Warm Pad" }));
    sortBy (T::categoryColumn, false);
    // The direction also applies to the names within a category: "alpha" now comes before "Saw",
    // and "Sub" before "Acid".
    EXPECT_EQ (rowNames(), (juce::StringArray { "Init Patch", "Warm Pad", "alpha", "Saw", "Sub", "Acid" }));

    // Typing keeps the stored sort.
    type ("a");
    auto names = rowNames();
    EXPECT_EQ (names[0], "Init Patch");
    // The last sort was by category, backwards, so PD, the highest code, comes right after Init
    // Patch.
    EXPECT_EQ (names.indexOf ("Warm Pad"), 1) << names.joinIntoString (",");
}

TEST_F (BrowserRig, SelectingARowLoadsItsPresetAndNamesItInTheBox)
{
    auto& table = browser->getTable();
    // Sorted by name, the rows are Init Patch, Acid, Saw, which makes row 2 the one wanted. The
    // direct call needs no pumping.
    table.sortOrderChanged (ZIRKPresetComponent::PresetTableComponent::nameColumn, true);
    const int before = p->getCompletedLoadCount();
    table.getListBox().selectRow (2); // "Saw"
    ASSERT_TRUE (patchtest::waitForLoads (*p, before + 1));
    EXPECT_EQ (p->getPresetData().getCurrentPreset().name, "Saw");
    // The box takes its text on the editor's refresh tick, which is made by hand here.
    editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    EXPECT_EQ (combo->getText(), "LD Saw");

    // The current row again loads nothing.
    juce::Thread::sleep ((int) ZIRKAudioProcessor::programChangeBlockMs + 20);
    const int after = p->getCompletedLoadCount();
    // Called directly, as selecting a row that is already selected would not report a change. The
    // 50 ms after it give an unwanted load time to be counted.
    table.selectedRowsChanged (2);
    juce::Thread::sleep (50);
    EXPECT_EQ (p->getCompletedLoadCount(), after);
    // A dragged row is described by "table " and what follows it; the drop test builds the same
    // form with a path.
    EXPECT_EQ (table.getDragSourceDescription ({}).toString().substring (0, 6), "table ");
}

TEST_F (BrowserRig, AFileThatIsNotXmlIsListedAsInvalidAndLoadingItKeepsThePatch)
{
    home.factoryPresets().getChildFile ("XX Broken.znp").replaceWithText ("this is not a preset");
    rescan();
    // The rescan brings the processor's list up to date; these two calls make the browser's tree
    // and table follow it.
    browser->refreshTreeIfChanged();
    browser->applyFilter();

    auto& table = browser->getTable();
    table.sortOrderChanged (ZIRKPresetComponent::PresetTableComponent::nameColumn, true);
    // The file has no patch name to read, so the row takes its name from the file name, without
    // the "XX" in front.
    const int row = rowNames().indexOf ("Broken");
    ASSERT_GE (row, 0) << rowNames().joinIntoString (",");
    EXPECT_EQ (table.getCellText (row, ZIRKPresetComponent::PresetTableComponent::authorColumn), "Invalid preset XML data!");

    // A marker for the current sound: if the failed load replaced or reset the patch, this value
    // would be lost.
    p->setParameterValue ("m_fPortamento", 0.37f);
    p->clearErrorState();   // the scan has reported the file already
    const auto nameBefore = p->getPresetData().getCurrentPreset().name;
    const int programBefore = p->getCurrentProgram();
    table.getListBox().selectRow (row);
    // Up to 300 ms of messages and refresh ticks, so that the failed load runs its course,
    // including whatever the editor does about it, before the checks.
    for (int i = 0; i < 30; ++i)
    {
        editortest::pump (10);
        editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    }
    EXPECT_FLOAT_EQ (patchtest::paramValue (*p, "m_fPortamento"), 0.37f);
    EXPECT_EQ (p->getPresetData().getCurrentPreset().name, nameBefore);
    EXPECT_EQ (p->getErrorCode(), 6) << "the user is told why nothing loaded";
    EXPECT_EQ (p->getCurrentProgram(), programBefore) << "the host would name the sound after the broken file";
}

TEST_F (BrowserRig, StarsRateBySixthsOfTheCellAndSurviveAReopen)
{
    const auto path = pathOf ("BA Sub.znp");
    ZIRKPresetStars stars (browser, path, 3);
    // 120 pixels wide makes each sixth 20 pixels. The rating is x / 20 rounded down and held at 5:
    // 10 gives 0, exactly 20 gives 1, 65 gives 3, and 120 would give 6 but stays at 5.
    stars.setSize (120, 20);
    const struct
    {
        float x;
        int expected;
    } clicks[] = { { 10.0f, 0 }, { 20.0f, 1 }, { 119.0f, 5 }, { 120.0f, 5 }, { 65.0f, 3 } };
    for (auto& c : clicks)
    {
        stars.mouseDown (editortest::mouseEvent (stars, { c.x, 10.0f }, editortest::leftButton()));
        EXPECT_EQ (p->getPresetData().getStars (path), c.expected) << c.x;
    }

    // A drag from the first star to the fifth stores each rating on the way.
    juce::Array<int> stored;
    stars.mouseDown (editortest::mouseEvent (stars, { 20.0f, 10.0f }, editortest::leftButton()));
    stored.add (p->getPresetData().getStars (path));
    // Steps of 5 pixels pass the borders at 40, 60, 80 and 100, so each rating is met and none is
    // jumped over.
    for (float x = 25.0f; x <= 110.0f; x += 5.0f)
    {
        const auto now = juce::Time::getCurrentTime();
        // Built by hand because a drag event has to carry where the press began, (20, 10), and the
        // flag that the mouse has moved.
        juce::MouseEvent drag (juce::Desktop::getInstance().getMainMouseSource(), { x, 10.0f }, editortest::leftButton(),
                               0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &stars, &stars, now, { 20.0f, 10.0f }, now, 1, true);
        stars.mouseDrag (drag);
        const int r = p->getPresetData().getStars (path);
        // Only changes are noted, so the list shows the order of the ratings and not the number of
        // steps.
        if (r != stored.getLast())
            stored.add (r);
    }
    EXPECT_EQ (stored, (juce::Array<int> { 1, 2, 3, 4, 5 }));

    // Favourites from the row menu; both reach the settings file.
    browser->getTable().runMenuItem (11, path);
    // Favourite lists are counted from 0 here, so this is the second one.
    EXPECT_TRUE (p->getPresetData().isInFavorites (path, 1));
    p->writeSettingsToFile();
    // Both must be gone before the next processor starts, so that it can only know the rating and
    // the favourite from the settings file. The 5 is the last rating of the drag.
    editor.reset();
    p.reset();
    auto reopened = patchtest::makeProcessor();
    EXPECT_EQ (reopened->getPresetData().getStars (path), 5);
    EXPECT_TRUE (reopened->getPresetData().isInFavorites (path, 1));
}

// Three attempts: a free name, a name already taken, and a preset that is not the current one.
// Only the first may touch the disk.
TEST_F (BrowserRig, RenameRewritesTheFileUnderItsNewNameAndNeverOverwrites)
{
    // Rename works on the current preset, so it is loaded first.
    load ("PD Warm Pad.znp");
    const auto path = pathOf ("PD Warm Pad.znp");

    {
        ZIRKManualRenameEditor dialog (p.get(), path, browser);
        dialog.getCategoryBox().setText ("PD", juce::dontSendNotification);
        dialog.getNameField().setText ("Cold Pad");
        EXPECT_TRUE (dialog.rename());
    }
    const auto renamed = home.factoryPresets().getChildFile ("PD Cold Pad.znp");
    EXPECT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (juce::File (path).exists());
    // The current preset has to follow to the new path, or it would go on pointing at a file that
    // is gone.
    EXPECT_EQ (p->getPresetData().getCurrentPreset().path, renamed.getFullPathName());
    auto xml = juce::XmlDocument::parse (renamed);
    ASSERT_NE (xml, nullptr);
    // The attribute holds the bare name; the category code is only put in front for the file name.
    EXPECT_EQ (xml->getStringAttribute ("PatchName"), "Cold Pad");

    // Onto an existing file's name: nothing happens.
    rescan();
    // The renamed file changed the list, hence the scan before this load looks up its index.
    load ("BA Sub.znp");
    const auto acid = home.factoryPresets().getChildFile ("BA Acid.znp");
    // The content is kept for comparison, as the file merely existing would not show that it had
    // been overwritten.
    const auto acidBytes = acid.loadFileAsString();
    {
        ZIRKManualRenameEditor dialog (p.get(), pathOf ("BA Sub.znp"), browser);
        dialog.getCategoryBox().setText ("BA", juce::dontSendNotification);
        dialog.getNameField().setText ("Acid");
        EXPECT_FALSE (dialog.rename());
    }
    EXPECT_EQ (acid.loadFileAsString(), acidBytes);
    EXPECT_TRUE (home.factoryPresets().getChildFile ("BA Sub.znp").existsAsFile());

    // A row that is not the current preset is not written with the current sound.
    {
        ZIRKManualRenameEditor dialog (p.get(), acid.getFullPathName(), browser);
        dialog.getCategoryBox().setText ("BA", juce::dontSendNotification);
        dialog.getNameField().setText ("Other");
        EXPECT_FALSE (dialog.rename());
    }
    EXPECT_TRUE (acid.existsAsFile());
}

TEST_F (BrowserRig, TagsAreStoredAsTypedAndTheTagTreeListsEachOne)
{
    load ("BA Sub.znp");
    {
        ZIRKManualTagsEditor dialog (p.get(), pathOf ("BA Sub.znp"), browser);
        dialog.getTagsField().setText ("pad, warm #dark");
        EXPECT_TRUE (dialog.storeTags());
    }
    // Read back from disk: the text is stored with its separators, and splitting it is left to the
    // tag tree.
    auto xml = juce::XmlDocument::parse (juce::File (pathOf ("BA Sub.znp")));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("PatchTag"), "pad, warm #dark");

    // The new tags are in the file only, so it has to be scanned before the tree can list them.
    rescan();
    browser->refreshTreeIfChanged();
    browser->buildTrees();
    // "deep" must still be there although BA Sub has lost it, because BA Acid carries it too.
    for (auto* tag : { "pad", "warm", "dark", "deep" })
        EXPECT_NE (findItem (browser->getTagTree(), tag), nullptr) << tag;
}

TEST_F (BrowserRig, TableRowsDropIntoBanksAndFavourites)
{
    const auto sub = pathOf ("BA Sub.znp");
    auto* mapping = findItem (browser->getFolderTree(), "MIDI Prog. Mapping");
    ASSERT_NE (mapping, nullptr);
    // The bank is the insert index less one, held within 0 to 3: 2 gives bank 1, 3 gives bank 2,
    // while 0 stays at bank 0 and 9 at bank 3.
    const struct
    {
        int insertIndex;
        int bank;
    } drops[] = { { 0, 0 }, { 2, 1 }, { 3, 2 }, { 9, 3 } };
    for (auto& d : drops)
    {
        mapping->dropDescription ("table " + sub, d.insertIndex);
        EXPECT_TRUE (p->getPresetData().getProgramChangeBank (d.bank).contains (sub)) << d.insertIndex;
    }
    // Again into the same bank: refused.
    mapping->dropDescription ("table " + sub, 0);
    // One entry from the first drop in the loop; the repeated drop must not add a second.
    EXPECT_EQ (p->getPresetData().getProgramChangeBank (0).size(), 1);

    // The item is found by its plain node name; the count in brackets is added only to the text
    // shown. "Favorites 3" is list index 2.
    auto* favourites = findItem (browser->getFolderTree(), "Favorites 3");
    ASSERT_NE (favourites, nullptr);
    favourites->dropDescription ("table " + sub, 0);
    EXPECT_TRUE (p->getPresetData().isInFavorites (sub, 2));
    EXPECT_EQ (favourites->getRowText(), "Favorites 3 (1)");
    EXPECT_EQ (favourites->getMenuEntry(), "Remove all favorites");
    favourites->runMenuAction();
    EXPECT_FALSE (p->getPresetData().isInFavorites (sub, 2));

    // These rows offer no menu entry. "BA Bass" is in the category tree, so that tree is searched
    // when the folder tree has no such item.
    for (auto* noMenu : { "Last changed", "Stars", "MIDI Prog. Mapping", "BA Bass" })
    {
        auto* item = findItem (browser->getFolderTree(), noMenu);
        if (item == nullptr)
            item = findItem (browser->getCategoryTree(), noMenu);
        ASSERT_NE (item, nullptr) << noMenu;
        EXPECT_TRUE (item->getMenuEntry().isEmpty()) << noMenu;
    }
}

// With NEBULOR_EDITOR_PICTURES naming a folder: the editor with the browser open, in each theme.
TEST_F (BrowserRig, AtTwiceTheSizeTheRowsStartUnderTheTallerHeader)
{
    editor->setSize (2840, 1640);
    // Closed and opened again so that the browser is laid out for the new editor size.
    combo->closeBrowser();
    combo->showPopup();
    editortest::pump (50);
    ASSERT_EQ (browser->getWidth(), 2 * 1420);
    auto& box = browser->getTable().getListBox();
    EXPECT_GT (box.getHeaderHeight(), 30);
    // The position is taken relative to the list box, so the first row has to start below both the
    // outline and the header.
    EXPECT_EQ (box.getRowPosition (0, true).getY(), box.getHeaderHeight() + box.getOutlineThickness())
        << "the first row hides under the header";
}

TEST_F (BrowserRig, PicturesOfTheOpenBrowser)
{
    // Without the variable this test is skipped, so an ordinary run writes no pictures.
    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    if (pictures.isEmpty())
        GTEST_SKIP() << "NEBULOR_EDITOR_PICTURES not set";
    browser->getTable().sortOrderChanged (ZIRKPresetComponent::PresetTableComponent::nameColumn, true);
    // Gives one row a rating, so that the stars appear in the pictures.
    p->getPresetData().setStars (pathOf ("BA Sub.znp"), 4);
    for (int skin = 0; skin < p->getNumThemes(); ++skin)
    {
        editor->setActiveLookAndFeel (skin);
        // Reopened for each theme, so the picture shows the browser as it opens under that theme.
        combo->closeBrowser();
        combo->showPopup();
        editortest::pump (50);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::FileOutputStream out (juce::File (pictures).getChildFile ("preset-browser-" + juce::String (skin) + ".png"));
        // A FileOutputStream on an existing file starts at its end. Without going back to 0 and
        // truncating, a second run would append its picture behind the old one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
        EXPECT_GT (image.getWidth(), 0);
    }

    // At twice the size the browser still fills the area under the header.
    editor->setActiveLookAndFeel (0);
    editor->setSize (2840, 1640);
    combo->closeBrowser();
    combo->showPopup();
    editortest::pump (50);
    EXPECT_EQ (browser->getWidth(), 2 * 1420);
    auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    juce::FileOutputStream out (juce::File (pictures).getChildFile ("preset-browser-200.png"));
    out.setPosition (0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream (image, out);
}
