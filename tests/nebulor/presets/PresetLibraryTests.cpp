/*
 * Tests the preset library on real files: scan order, lookups, filters, ratings, favourites,
 * program change banks and what survives a rescan. The fixture writes five presets, links host and
 * library and loads them synchronously, so the indices are known before a test begins. Filters are
 * set as public lists and take effect at the next doSearch, whose results are then compared by
 * name. Ratings, favourites and bank entries are keyed by path and not by index, which matters
 * once a rescan moves the elements.
 */
#include <gtest/gtest.h>

#include "PresetTestSupport.h"

using namespace presettest;

namespace
{
// Five presets in four folders below the user preset folder, read synchronously.
// Scan order (names per folder, folders by name): Deep Bass, Saw, Cold, Warm Pad, Sub.
class PresetLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The header lists give name, category, tags, author and comments, followed by the date.
        // "Alice" and "alice" differ only in case, and "lead,#bright" mixes separators, for the
        // tests on distinct values.
        auto user = home.userPresets();
        deep = writePreset (user.getChildFile ("Bass"), "BA Deep Bass.znp",
                            { "Deep Bass", "BA", "dark pad", "Alice", "warm low end" }, "2024-03-01");
        sub = writePreset (user.getChildFile ("SubBass"), "BA Sub.znp", { "Sub", "BA", "sub", "Bob", "" }, "2023-05-05");
        warm = writePreset (user.getChildFile ("Pads"), "PD Warm Pad.znp",
                            { "Warm Pad", "PD", "pad warm", "alice", "" }, "2024-06-06");
        cold = writePreset (user.getChildFile ("Pads"), "PD Cold.znp", { "Cold", "PD", "pad", "Carol", "icy" }, "2022-01-01");
        saw = writePreset (user.getChildFile ("Leads"), "LD Saw.znp", { "Saw", "LD", "lead,#bright", "Bob", "" }, "2021-01-01");

        // The root folder has to be set and the files written before the reload, which reads both
        // at once. Passing true makes it finish before returning.
        host.presetRootFolder = user.getFullPathName();
        host.library = &library;
        library.reloadPresetArray (true);
    }

    juce::String path (const juce::File& f) const { return f.getFullPathName(); }

    // Runs the search with the filters as they stand; without doSearch the results of the previous
    // search would be returned.
    juce::StringArray search()
    {
        library.doSearch();
        return namesOf (library.getSearchResults());
    }

    ScopedNebulorHome home;
    FakeLibraryHost host;
    // Declared after home and host because it takes the host's address. Members are destroyed in
    // reverse, so the library goes while its host still exists.
    ZIRKPresetData library { &host };
    juce::File deep, sub, warm, cold, saw;
};
} // namespace

TEST_F (PresetLibrary, ScanOrderIdsAndLookups)
{
    EXPECT_EQ (presetNames (library), strings ({ "Init Patch", "Deep Bass", "Saw", "Cold", "Warm Pad", "Sub" }));
    // The count leaves out the Init element at index 0, so valid indices run from 0 to 5 although
    // it is 5.
    EXPECT_EQ (library.getPresetCount(), 5);
    EXPECT_EQ (library.getPreset (3)->internalID, "USR003");
    EXPECT_EQ (library.getPreset (3)->listIndex, 3);
    // Init takes index 0, which puts userNumber one below listIndex; the ID adds the one back, so
    // index 3 has number 2 and USR003.
    EXPECT_EQ (library.getPreset (3)->userNumber, 2);
    EXPECT_EQ (library.getIndexInPresetArray (path (cold).toUpperCase()), 3) << "lookups ignore case";
    EXPECT_EQ (library.getIndexInPresetArray (path (cold)), 3);
    EXPECT_EQ (library.getIndexInPresetArray ("init"), 0);
    EXPECT_EQ (library.getPreset (6), nullptr);
    // Indices outside the array give a null pointer on both sides, which callers have to check.
    EXPECT_EQ (library.getPreset (-1), nullptr);

    ZIRKPresetElement copy;
    EXPECT_EQ (library.tryCopyPreset (5, copy), ZIRKPresetData::CopyResult::copied);
    EXPECT_EQ (copy.name, "Sub");
    EXPECT_EQ (library.tryCopyPreset (6, copy), ZIRKPresetData::CopyResult::outOfRange);
}

TEST_F (PresetLibrary, AuthorsCategoriesAndTagsAreDistinctAndNaturallySorted)
{
    // "Alice" and "alice" become one entry, with the spelling of Deep Bass, the first of the two
    // in scan order.
    EXPECT_EQ (library.getAuthors(), strings ({ "Alice", "Bob", "Carol" }));
    EXPECT_EQ (library.getCategories(), strings ({ "BA", "LD", "PD" }));
    // "lead,#bright" is split at the comma and loses its #. Tags shared by presets, such as pad
    // and warm, appear once.
    EXPECT_EQ (library.getTags(), strings ({ "bright", "dark", "lead", "pad", "sub", "warm" }));
}

TEST_F (PresetLibrary, FiltersCombineWithAndEntriesWithOr)
{
    struct Case
    {
        const char* what;
        juce::StringArray folders, categories, authors, tags, tokens;
        juce::StringArray expected;
    };

    // Tokens may match in different fields: Deep Bass has "pad" in its tags and "warm" in its
    // comments. Init has no folder, so even the empty folder entry drops it. In the last case
    // "bass" leaves Deep Bass and Sub, "BA" keeps both and "bob" leaves Sub; Saw, also by Bob,
    // already failed on its folder.
    const Case cases[] = {
        { "no filter keeps all, Init first", {}, {}, {}, {}, {}, { "Init Patch", "Deep Bass", "Saw", "Cold", "Warm Pad", "Sub" } },
        { "folder entry is a substring", { "bass" }, {}, {}, {}, {}, { "Deep Bass", "Sub" } },
        { "folder entries or", { "leads", "SUBBASS" }, {}, {}, {}, {}, { "Saw", "Sub" } },
        { "empty folder entry matches non-empty folders", { "" }, {}, {}, {}, {}, { "Deep Bass", "Saw", "Cold", "Warm Pad", "Sub" } },
        { "category", {}, { "pd" }, {}, {}, {}, { "Cold", "Warm Pad" } },
        { "author equals ignoring case", {}, {}, { "ALICE" }, {}, {}, { "Deep Bass", "Warm Pad" } },
        { "author is not a substring match", {}, {}, { "Ali" }, {}, {}, {} },
        { "tag", {}, {}, {}, { "bright" }, {}, { "Saw" } },
        { "tokens all must match", {}, {}, {}, {}, { "pad", "warm" }, { "Deep Bass", "Warm Pad" } },
        { "date is searched", {}, {}, {}, {}, { "2024" }, { "Deep Bass", "Warm Pad" } },
        { "internal id is searched", {}, {}, {}, {}, { "usr003" }, { "Cold" } },
        { "comments are searched, Init too", {}, {}, {}, {}, { "saw" }, { "Init Patch", "Saw" } },
        { "lists combine with and", { "bass" }, { "BA" }, { "bob" }, {}, {}, { "Sub" } },
    };

    for (auto& c : cases)
    {
        // All five lists are assigned for each case, so no filter carries over from the one
        // before.
        library.folderFilter = c.folders;
        library.categoryFilter = c.categories;
        library.authorFilter = c.authors;
        library.tagFilter = c.tags;
        library.searchTokens = c.tokens;
        EXPECT_EQ (search(), c.expected) << c.what;
    }
}

TEST_F (PresetLibrary, StarsKeepOnlyRatedPresetsAndNeverInit)
{
    library.setStars ("Init", 5);
    library.setStars (path (deep), 3);
    library.setStars (path (cold), 0);

    EXPECT_EQ (library.getStars ("Init"), 0);
    EXPECT_EQ (library.getStars (path (deep)), 3);
    // The rating of Init is not even stored, while the 0 for Cold is stored but does not bring it
    // into the "stars" result below.
    EXPECT_EQ (library.getStarRatings().count ("Init"), 0u);
    EXPECT_EQ (library.getStarRatings().at (path (cold)), 0) << "a rating of 0 is stored";
    EXPECT_EQ (library.getPreset (1)->stars, 3);

    // A reserved entry, not a folder name: it selects by rating and is matched without regard to
    // case.
    library.folderFilter = { "stars" };
    EXPECT_EQ (search(), strings ({ "Deep Bass" }));

    library.setStars (path (deep), 4);
    // There is no new search between the two lines, so the rating has to reach the element already
    // listed in the results.
    EXPECT_EQ (library.getSearchResults()[0]->stars, 4) << "the search result's element follows";
}

TEST_F (PresetLibrary, FavouritesListsIntersectAndCount)
{
    library.addToFavorites (path (cold), 1);
    library.addToFavorites (path (cold), 1);
    library.addToFavorites (path (cold), 3);
    library.addToFavorites (path (saw), 1);
    library.addToFavorites (path (saw), 5);
    library.addToFavorites (path (saw), -1);

    // List 1 holds Cold and Saw because the repeated add counts once. With Cold in list 3 that
    // makes three entries; lists 5 and -1 are refused.
    EXPECT_EQ (library.getFavoritesCount (1), 2);
    EXPECT_EQ (library.getFavoritesCount (3), 1);
    EXPECT_EQ (library.getFavorites().size(), 3u) << "out-of-range lists are refused";

    // The number in the text is one higher than the list index, so these are lists 1 and 3. Unlike
    // ordinary folder entries they intersect: {Cold, Saw} and {Cold} leave Cold.
    library.folderFilter = { "Favorites 2", "favorites 4" };
    EXPECT_EQ (search(), strings ({ "Cold" }));

    // Without a list number the preset leaves all its lists, here 1 and 3.
    library.removeFromFavorites (path (cold));
    EXPECT_FALSE (library.isInFavorites (path (cold), 1));
    EXPECT_FALSE (library.isInFavorites (path (cold), 3));
    EXPECT_EQ (library.getFavoritesCount (1), 1);

    library.clearFavorites (1);
    EXPECT_EQ (library.getFavoritesCount (1), 0);
    EXPECT_TRUE (library.getFavorites().empty());
}

TEST_F (PresetLibrary, SettingsAreWrittenOnlyAfterInitialisation)
{
    library.setStars (path (deep), 2);
    library.addToFavorites (path (deep), 0);
    EXPECT_EQ (host.settingsWrites, 0);

    host.initCompleted = true;
    library.setStars (path (deep), 3);
    library.addToFavorites (path (deep), 2);
    library.insertProgramChangeEntry (path (deep), 0, 0);
    // The two earlier edits are not written afterwards as extra calls: three edits since
    // initialisation give three writes.
    EXPECT_EQ (host.settingsWrites, 3);
}

TEST_F (PresetLibrary, ProgramChangeBanks)
{
    // An entry may go to positions 0 up to the current size. A path already in the bank, a gap, a
    // negative position and an unknown bank are ignored and leave the bank unchanged.
    library.insertProgramChangeEntry (path (deep), 0, 0);
    library.insertProgramChangeEntry (path (saw), 0, 1);       // equal to the size: appends
    library.insertProgramChangeEntry (path (deep), 0, 0);      // duplicate
    library.insertProgramChangeEntry (path (cold), 0, 3);      // beyond the size
    library.insertProgramChangeEntry (path (cold), 0, -1);
    library.insertProgramChangeEntry (path (cold), 7, 0);      // no such bank
    EXPECT_EQ (library.getProgramChangeBank (0), strings ({ path (deep), path (saw) }));
    EXPECT_TRUE (library.isTreeChanged());

    // Translates a bank position into an index of the preset array: Saw is second in the bank and
    // at index 2 in the array. A position without an entry gives -1.
    EXPECT_EQ (library.getProgramChangeListIndex (0, 1), 2);
    EXPECT_EQ (library.getProgramChangeListIndex (0, 2), -1);
    EXPECT_EQ (library.getProgramChangeListIndex (4, 0), -1);

    juce::StringArray full;
    for (int i = 0; i < 127; ++i)
        full.add ("/x/" + juce::String (i));
    library.setProgramChangeBank (1, full);
    // Position 127 equals the size here and would append by the usual rule, but it is refused.
    library.insertProgramChangeEntry (path (cold), 1, 127);
    EXPECT_EQ (library.getProgramChangeBank (1).size(), 127) << "position 127 is refused";

    full.add ("/x/127");
    full.add ("/x/128");
    // Setting a whole bank has another limit than inserting: of these 129 entries 128 are kept.
    library.setProgramChangeBank (2, full);
    EXPECT_EQ (library.getProgramChangeBank (2).size(), 128);

    library.setProgramChangeBank (3, { path (warm), "/gone.znp", path (sub) });
    // The names are file names without extension. A path that is not in the library keeps its
    // place as "---", so the positions after it do not shift.
    EXPECT_EQ (library.getMidiBankPresetNames (3), strings ({ "0: PD Warm Pad", "1: ---", "2: BA Sub" }));

    // Takes position 2 of bank 3 to bank 0. The target 99 lies beyond its two entries, so the
    // moved one lands at the end, at position 2.
    library.moveProgramChangeEntry (3, 0, 2, 99);
    EXPECT_EQ (library.getProgramChangeBank (3), strings ({ path (warm), "/gone.znp" }));
    EXPECT_EQ (library.getProgramChangeBank (0), strings ({ path (deep), path (saw), path (sub) }));

    library.swapProgramChangeEntries (0, 0, 0, 2);
    EXPECT_EQ (library.getProgramChangeBank (0), strings ({ path (sub), path (saw), path (deep) }));

    // Cleared first, so that the flag seen below can only come from the removal.
    library.clearTreeChanged();
    library.removeProgramChangeEntry (0, 9);
    EXPECT_TRUE (library.isTreeChanged()) << "set even when nothing was removed";
    library.removeProgramChangeEntry (0, 0);
    EXPECT_EQ (library.getProgramChangeBank (0), strings ({ path (saw), path (deep) }));
}

TEST_F (PresetLibrary, TagAddedToCurrentPresetOnlyWhenNew)
{
    // The element is a copy, so changed tags count only after setCurrentPreset.
    auto element = library.getCurrentPreset();
    element.tags = "dark pad";
    library.setCurrentPreset (element);
    // "Dark" is compared without regard to case and is already there as "dark".
    library.addTagToCurrentPreset ("Dark");
    EXPECT_EQ (library.getCurrentPreset().tags, "dark pad");
    library.addTagToCurrentPreset ("Wide");
    EXPECT_EQ (library.getCurrentPreset().tags, "dark pad Wide");

    element.tags = {};
    library.setCurrentPreset (element);
    library.addTagToCurrentPreset ("Dark");
    // The separating space is added even when there are no tags yet, so the text begins with it.
    EXPECT_EQ (library.getCurrentPreset().tags, " Dark");
}

TEST_F (PresetLibrary, RatingsFavouritesAndBanksNotYetWrittenSurviveARescan)
{
    // Before the processor is initialised nothing is written: these edits live only in memory.
    host.initCompleted = false;
    library.setStars (path (warm), 5);
    library.addToFavorites (path (saw), 4);
    library.insertProgramChangeEntry (path (cold), 1, 0);
    // "Airy" sorts before "Cold" in the same folder, which moves Warm Pad from index 4 to 5; a
    // rating kept by index would now belong to Cold.
    writePreset (home.userPresets().getChildFile ("Pads"), "PD Airy.znp", { "Airy", "PD", "", "", "" });

    library.reloadPresetArray (true);

    ASSERT_EQ (presetNames (library), strings ({ "Init Patch", "Deep Bass", "Saw", "Airy", "Cold", "Warm Pad", "Sub" }));
    EXPECT_EQ (library.getPreset (5)->stars, 5) << "the moved element takes its rating by path";
    EXPECT_EQ (library.getFavoritesCount (4), 1);
    EXPECT_EQ (library.getProgramChangeBank (1), strings ({ path (cold) }));
    library.folderFilter = { "Stars" };
    EXPECT_EQ (search(), strings ({ "Warm Pad" }));
}

TEST (PresetLibraryLastChanged, KeepsTheTwentyNewestOldestFirstStably)
{
    ScopedNebulorHome home;
    FakeLibraryHost host;
    host.presetRootFolder = home.userPresets().getFullPathName();

    // 35 presets; p00..p34 with dates that repeat, so the cut falls inside equal dates.
    for (int i = 0; i < 35; ++i)
    {
        const auto name = "XX p" + juce::String (i).paddedLeft ('0', 2);
        // Spreads the dates so that they do not follow the names: p00 gets day 1, p01 day 8, p02
        // day 3. The pattern repeats after 12 presets.
        const int day = 1 + (i * 7) % 12;
        writePreset (home.userPresets(), name + ".znp", { name.substring (3), "XX", "", "", "" },
                     "2024-01-" + juce::String (day).paddedLeft ('0', 2));
    }

    ZIRKPresetData library (&host);
    library.reloadPresetArray (true);

    std::vector<std::pair<juce::String, juce::String>> expected;   // (date, name) of all 36 results
    for (int i = 0; i < library.getPresetArraySize(); ++i)
        expected.push_back ({ library.getPreset (i)->date, library.getPreset (i)->name });
    // Year-month-day dates sort correctly as text. The stable sort keeps presets of one date in
    // array order, which the library has to do as well.
    std::stable_sort (expected.begin(), expected.end(), [] (auto& a, auto& b) { return a.first.compare (b.first) < 0; });
    // Drops the 16 oldest of 36 and leaves the last 20, oldest first.
    expected.erase (expected.begin(), expected.end() - 20);

    // Another reserved folder entry; it limits and reorders the results instead of matching folder
    // names.
    library.folderFilter = { "last changed" };
    library.doSearch();
    ASSERT_EQ (library.getSearchResults().size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (library.getSearchResults()[i]->name, expected[(size_t) i].second) << i;
}
