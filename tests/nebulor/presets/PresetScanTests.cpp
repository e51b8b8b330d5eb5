/*
 * Tests how preset files become library elements, in the background and synchronously, with
 * damaged files, odd folder lists and link cycles. A background scan passes through fixed stages:
 * provisional elements from file names, a finished result, acceptance by applyScannedPresetArray,
 * and installation by completeScanTakeOver or the poll. The tests play the audio thread's part by
 * calling the accepting step themselves. One scan state is shared by all libraries of the process,
 * so a test has to end its scan or destroy its library before another can load. The last two tests
 * run the header reader alone, on hand-made and on randomly altered headers.
 */
#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

#include "PresetTestSupport.h"
#include "nebulor/presets/ZIRKPresetHeaderReader.h"

using namespace presettest;

namespace juce
{
// JUCE defines this function but does not offer it in its public headers; the signature has to
// match for the test to link.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// The test program runs no message loop of its own, so timers and posted messages are delivered
// only while this runs. The short sleep keeps an empty queue from using a whole processor core.
void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Waits for the background thread to hand its result over; the bound only stops a broken
// scan from hanging the test run.
bool waitForScanReady (const ZIRKPresetData& library)
{
    // 2000 waits of 5 ms allow about ten seconds. After that the state is returned as it is, and
    // the caller's assertion fails instead of hanging.
    for (int i = 0; i < 2000 && ! library.isScanReady(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return library.isScanReady();
}

class PresetScan : public ::testing::Test
{
protected:
    void SetUp() override { host.presetRootFolder = home.userPresets().getFullPathName(); }

    // The tests create their libraries as locals, which are destroyed before the fixture's host
    // and folders.
    ScopedNebulorHome home;
    FakeLibraryHost host;
};
} // namespace

TEST_F (PresetScan, ProgramCountCoversUserAndFactoryFoldersRecursively)
{
    writePreset (home.userPresets(), "BA One.znp", { "One", "BA" });
    writePreset (home.userPresets().getChildFile ("Deeper/Still"), "LD Two.ZNP", { "Two", "LD" });
    // A dot file counts as a preset, and so does the upper-case extension above. The text file and
    // the directory named like a preset do not, which leaves three user files and one factory
    // file.
    writePreset (home.userPresets(), ".PD Hidden.znp", { "Hidden", "PD" });
    home.userPresets().getChildFile ("readme.txt").replaceWithText ("not a preset");
    home.userPresets().getChildFile ("folder.znp").createDirectory();
    writePreset (home.factoryPresets(), "SY Factory.znp", { "Factory", "SY" });

    ZIRKPresetData library (&host);
    library.reloadPresetArray (true);

    EXPECT_EQ (library.getPresetCount(), 4);
    EXPECT_EQ (library.getPresetArraySize(), 5);
    EXPECT_EQ (library.getPreset (4)->name, "Factory") << "the installation's presets come last";

    const auto* init = library.getPreset (0);
    EXPECT_TRUE (init->isInit);
    // This fixed word takes the place of a file path and serves as the key for lookups and ratings
    // of Init.
    EXPECT_EQ (init->path, "Init");
    EXPECT_EQ (init->internalID, "INIT");
    EXPECT_EQ (init->category, "SY");
    EXPECT_EQ (init->author, "ZIRKKinetra");
}

TEST_F (PresetScan, ProvisionalElementsFromFileNamesUntilTheHeadersAreTakenOver)
{
    // Name and category differ between header and file name, so each later check shows which of
    // the two was the source.
    writePreset (home.userPresets().getChildFile ("Bass"), "BA Deep Bass.znp",
                 { "Header Name", "PD", "t1 t2", "Writer", "notes" }, "2023-04-05");
    writePreset (home.userPresets().getChildFile ("Bass"), "AB.znp", { "Short", "SH" });

    ZIRKPresetData library (&host);
    library.reloadPresetArray (false);
    ASSERT_TRUE (waitForScanReady (library));

    // Nothing is taken over before an audio block accepts it; a synchronous reload is ignored.
    library.reloadPresetArray (true);
    const auto* shortOne = library.getPreset (1);
    const auto* deep = library.getPreset (2);
    ASSERT_NE (deep, nullptr);
    // The provisional name starts at the fourth character of the file name and the category is the
    // first three, trailing space included. "AB" is too short and gives an empty name; "BA Deep
    // Bass" gives "BA " and "Deep Bass".
    EXPECT_EQ (shortOne->name, "");
    EXPECT_EQ (shortOne->category, "AB");
    EXPECT_EQ (deep->name, "Deep Bass");
    EXPECT_EQ (deep->category, "BA ");
    EXPECT_EQ (deep->folder, "Bass");
    EXPECT_EQ (deep->fileName, "BA Deep Bass");
    EXPECT_EQ (deep->date, "2023-04-05");
    EXPECT_FALSE (library.completeScanTakeOver()) << "not accepted by the audio thread yet";

    // Only marks the finished result as accepted; the preset array changes in the next call, which
    // refused to act before this one.
    library.applyScannedPresetArray();
    EXPECT_TRUE (library.isScanAccepted());
    EXPECT_TRUE (library.completeScanTakeOver());

    // Fetched again because the take-over replaces the elements, and the old pointer must not be
    // used after it.
    deep = library.getPreset (2);
    EXPECT_EQ (deep->name, "Header Name");
    EXPECT_EQ (deep->category, "PD");
    EXPECT_EQ (deep->tags, "t1 t2");
    EXPECT_EQ (deep->author, "Writer");
    EXPECT_EQ (deep->comments, "notes");
    EXPECT_EQ (deep->customModulator1, "Wheel");
    // The header's missing text replaces even the default "Custom2".
    EXPECT_EQ (deep->customModulator2, "");
    EXPECT_EQ (deep->path, home.userPresets().getChildFile ("Bass/BA Deep Bass.znp").getFullPathName());
    EXPECT_EQ (deep->internalID, "USR002");
    EXPECT_EQ (library.getPresetCount(), 2);
    EXPECT_FALSE (ZIRKPresetData::isScanRunning());
    EXPECT_TRUE (library.isTreeChanged());
    EXPECT_EQ (host.browserUpdates, 1);
    EXPECT_EQ (namesOf (library.getSearchResults()), strings ({ "Init Patch", "Short", "Header Name" }));
}

// A finished scan that no audio block accepts slows the poll down; the first poll after a
// block accepted it installs it and the timer stops.
TEST_F (PresetScan, TakeOverPollRestsWhileNoBlockAcceptsAndInstallsOnTheNextPoll)
{
    writePreset (home.userPresets(), "BA Deep Bass.znp", { "Header Name", "PD" });
    ZIRKPresetData library (&host);
    library.reloadPresetArray (false);
    ASSERT_TRUE (waitForScanReady (library));
    EXPECT_EQ (library.getTakeOverPollInterval(), ZIRKPresetData::takeOverPollMs);
    // The polls are called directly, so the test does not depend on timer speed. After this many
    // without acceptance the interval changes to the resting one, and the provisional name is
    // still shown.
    for (int i = 0; i < ZIRKPresetData::takeOverTicksBeforeResting; ++i)
        library.runTakeOverPoll();
    EXPECT_EQ (library.getTakeOverPollInterval(), ZIRKPresetData::takeOverRestingPollMs);
    EXPECT_EQ (library.getPreset (1)->name, "Deep Bass");

    library.applyScannedPresetArray();
    library.runTakeOverPoll();
    EXPECT_EQ (library.getPreset (1)->name, "Header Name");
    // An interval of 0 means that the timer no longer runs.
    EXPECT_EQ (library.getTakeOverPollInterval(), 0);
}

TEST_F (PresetScan, DamagedFilesAreFlaggedOrLeftProvisionalWithoutStoppingTheScan)
{
    auto folder = home.userPresets();
    folder.createDirectory();
    folder.getChildFile ("AA Garbage.znp").replaceWithText ("this is not xml <<<");
    folder.getChildFile ("AB Empty.znp").create();
    juce::MemoryBlock noise (5000);
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    juce::Random random (42);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    folder.getChildFile ("AC Noise.znp").replaceWithData (noise.getData(), noise.getSize());
    folder.getChildFile ("AD Truncated.znp").replaceWithText ("<?xml version=\"1.0\"?>\n<ZIRKnebulor2 PatchVersion=\"ZIRKNebulorParamsV2.2");

    // Well-formed, with a version that is not accepted. This is told apart from damage and counted
    // as error 7.
    PresetHeader future { "Future", "FU", "", "Someone", "" };
    future.version = "ZIRKNebulorParamsV9.00000";
    writePreset (folder, "AE Future.znp", future);

    PresetHeader foreign { "Foreign", "FO", "x", "Other", "" };
    foreign.rootTag = "SomethingElse";
    writePreset (folder, "AF Foreign.znp", foreign);

    PresetHeader older { "Older", "OL", "", "", "" };
    // The version is accepted in lower case. The MPE text "x" and the negative bend range test how
    // attribute values are converted.
    older.version = "zirknebulorparamsv2.00000";
    older.mpe = "x";
    older.bendRange = "-12";
    writePreset (folder, "AG Older.znp", older);

    ZIRKPresetData library (&host);
    library.reloadPresetArray (true);
    ASSERT_EQ (library.getPresetCount(), 7);

    // Files are read in name order, so AA to AD take indices 1 to 4. Each is flagged and reported
    // once, but keeps the name taken from its file name.
    for (int index : { 1, 2, 3, 4 })
    {
        const auto* e = library.getPreset (index);
        EXPECT_TRUE (e->invalid) << e->fileName;
        EXPECT_EQ (e->author, "Invalid preset XML data!");
        EXPECT_EQ (e->name, e->fileName.substring (3));
    }
    EXPECT_EQ (host.error6.load(), 4);

    const auto* unknown = library.getPreset (5);
    EXPECT_FALSE (unknown->invalid);
    // An unknown version also removes the provisional values: the file name would have given
    // "Future", but the element is back at its defaults.
    EXPECT_EQ (unknown->name, "");
    EXPECT_EQ (unknown->author, "");
    EXPECT_EQ (unknown->mpeBendRange, 64);
    EXPECT_EQ (unknown->customModulator3, "Custom3");
    EXPECT_EQ (host.error7.load(), 1);

    const auto* other = library.getPreset (6);
    EXPECT_EQ (other->name, "Foreign");
    EXPECT_EQ (other->name, other->fileName.substring (3)) << "provisional values kept";
    // "AF " comes from the file name, while the header says "FO". The name could not show this,
    // being the same in both.
    EXPECT_EQ (other->category, "AF ");
    EXPECT_EQ (other->author, "");

    const auto* old = library.getPreset (7);
    EXPECT_EQ (old->name, "Older");
    EXPECT_TRUE (old->mpePreset);
    EXPECT_EQ (old->mpeBendRange, -12);
    EXPECT_EQ (host.otherErrors.load(), 0);
}

TEST_F (PresetScan, FolderListQuotingDuplicatesAndMissingFolders)
{
    auto quoted = home.root.getChildFile ("odd;name");
    writePreset (quoted, "QQ Quoted.znp", { "Quoted", "QQ" });
    writePreset (home.userPresets(), "US One.znp", { "One", "US" });
    writePreset (home.userPresets().getChildFile ("Sub"), "US Two.znp", { "Two", "US" });

    // Quotes protect the semicolon inside the first path. The blank entry is dropped, while the
    // missing and the relative folder stay in the list and simply yield no presets. That makes six
    // entries, with the factory folder last and not added again.
    host.presetRootFolder = " \"" + quoted.getFullPathName() + "\" ; ;" + home.userPresets().getFullPathName()
                          + ";" + home.userPresets().getChildFile ("Sub").getFullPathName()
                          + ";" + home.root.getChildFile ("missing").getFullPathName()
                          + ";relative/folder;" + home.factoryPresets().getFullPathName();

    ZIRKPresetData library (&host);
    const auto folders = library.getPresetFolderList();
    EXPECT_EQ (folders.size(), 6);
    EXPECT_EQ (folders[0], quoted.getFullPathName());
    EXPECT_EQ (folders.indexOf (home.factoryPresets().getFullPathName()), 5) << "listed once";

    library.reloadPresetArray (true);
    // Sub-folders come before the files of their parent, so the user folder gives Two, One; then
    // Sub, listed by itself, gives Two again.
    EXPECT_EQ (presetNames (library), strings ({ "Init Patch", "Quoted", "Two", "One", "Two" }))
        << "a file below two listed folders occurs twice";
}

TEST_F (PresetScan, WithoutRootFoldersOnlyTheFactoryFolderIsScanned)
{
    host.presetRootFolder = {};
    writePreset (home.factoryPresets(), "SY Factory.znp", { "Factory", "SY" });
    writePreset (home.userPresets(), "US User.znp", { "User", "US" });

    ZIRKPresetData library (&host);
    // An empty root list does not fall back to the user folder, although a preset lies there.
    EXPECT_EQ (library.getPresetFolderList(), juce::StringArray (home.factoryPresets().getFullPathName()));
    library.reloadPresetArray (true);
    EXPECT_EQ (presetNames (library), strings ({ "Init Patch", "Factory" }));

    // The entry stays as typed, in upper case, and the list still has one folder.
    host.presetRootFolder = home.factoryPresets().getFullPathName().toUpperCase();
    EXPECT_EQ (library.getPresetFolderList(), juce::StringArray (host.presetRootFolder))
        << "a listed factory folder, in any letter case, is not added again";
}

TEST_F (PresetScan, UnreadableFoldersAndLinkCyclesEndTheScan)
{
    writePreset (home.userPresets(), "US One.znp", { "One", "US" });
    auto loop = home.userPresets().getChildFile ("Loop");
    loop.createDirectory();
    writePreset (loop, "US Two.znp", { "Two", "US" });
    // The link inside Loop points to its own ancestor, so following it would visit Loop again and
    // again.
    ASSERT_TRUE (home.userPresets().createSymbolicLink (loop.getChildFile ("back"), true));

    auto locked = home.userPresets().getChildFile ("Locked");
    writePreset (locked, "US Hidden.znp", { "Hidden", "US" });
    // With mode 0 the folder can be neither listed nor entered. The mode is restored right after
    // the scan so that the folder is accessible again.
    locked.setExecutePermission (false);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0);

    ZIRKPresetData library (&host);
    library.reloadPresetArray (true);
    ::chmod (locked.getFullPathName().toRawUTF8(), 0755);

    auto names = presetNames (library);
    EXPECT_TRUE (names.contains ("One"));
    // Counted instead of only looked up, because following the link would list the same preset
    // more than once.
    int twos = 0;
    for (auto& name : names)
        twos += name == "Two" ? 1 : 0;
    EXPECT_EQ (twos, 1) << "the link back to an ancestor is not followed";
    // Root is not bound by folder permissions, so the hidden preset may be found when the tests
    // run as root.
    if (::geteuid() != 0)
    {
        EXPECT_EQ (names.indexOf ("Hidden"), -1);
    }
}

TEST_F (PresetScan, OneScanAtATimeInTheModule)
{
    writePreset (home.userPresets(), "US One.znp", { "One", "US" });

    ZIRKPresetData first (&host);
    ZIRKPresetData second (&host);
    first.reloadPresetArray (false);
    // The state is asked of the class, not of an object: a scan by one library blocks the others
    // too.
    EXPECT_TRUE (ZIRKPresetData::isScanRunning());

    second.reloadPresetArray (true);
    // Not even the Init element is there, so a refused reload leaves the array as it was.
    EXPECT_EQ (second.getPresetArraySize(), 0) << "ignored, not queued";

    ASSERT_TRUE (waitForScanReady (first));
    // The scan counts as running until its result is taken over; a finished thread alone does not
    // free the way for the second library.
    first.applyScannedPresetArray();
    first.completeScanTakeOver();
    EXPECT_FALSE (ZIRKPresetData::isScanRunning());

    second.reloadPresetArray (true);
    EXPECT_EQ (presetNames (second), strings ({ "Init Patch", "One" }));
}

TEST_F (PresetScan, AReloadAskedDuringAScanRunsAfterIt)
{
    writePreset (home.userPresets(), "US One.znp", { "One", "US" });
    ZIRKPresetData library (&host);
    library.reloadPresetArray (false);
    ASSERT_TRUE (ZIRKPresetData::isScanRunning());

    // Saved while the scan runs, then a reload asked for: it must not be lost.
    writePreset (home.userPresets(), "US Two.znp", { "Two", "US" });
    // The same library asks again in the background while its first scan is pending. This request
    // is remembered, unlike the one from another library in the test above.
    library.reloadPresetArray (false);

    // Each round accepts whatever result is ready and then lets the timer install it and start the
    // remembered reload. 600 rounds of 10 ms bound the wait to about six seconds.
    for (int i = 0; i < 600 && presetNames (library) != strings ({ "Init Patch", "One", "Two" }); ++i)
    {
        library.applyScannedPresetArray();
        pumpMessages (10);
    }
    EXPECT_EQ (presetNames (library), strings ({ "Init Patch", "One", "Two" }));
}

TEST_F (PresetScan, ALibraryDestroyedDuringItsScanIsNeverTouchedAgain)
{
    auto folder = home.userPresets();
    folder.createDirectory();
    // Each garbage file causes an error report, so a thread that outlived the library would have
    // plenty left to report.
    for (int i = 0; i < 300; ++i)
        folder.getChildFile ("GG Bad" + juce::String (i) + ".znp").replaceWithText ("garbage");

    {
        // The inner block ends right after the scan starts, so the destructor runs while there is
        // probably still work to do.
        ZIRKPresetData library (&host);
        library.reloadPresetArray (false);
    }
    host.libraryGone = true;

    // The destructor waited for the thread: nothing can report any more.
    const int reported = host.error6.load();
    // Gives a leftover thread time to show itself; the count taken before must not change.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_EQ (host.error6.load(), reported);
    EXPECT_FALSE (host.errorAfterLibraryGone.load());
    EXPECT_FALSE (ZIRKPresetData::isScanRunning());

    // Reset because the next scan is expected to report errors while its library exists.
    host.libraryGone = false;
    ZIRKPresetData next (&host);
    next.reloadPresetArray (true);
    // Damaged files stay in the list and are counted. That the load works at all shows that the
    // destroyed library released the shared scan state.
    EXPECT_EQ (next.getPresetCount(), 300);
}

TEST (PresetHeaderReader, AcceptedVersionsAndTheHeaderOnlyFill)
{
    for (auto* version : { "ZIRKNebulorParamsV2.00000", "ZIRKNebulorParamsV2.10000", "zirknebulorparamsv2.20000" })
        EXPECT_TRUE (ZIRKPresetHeaderReader::isAcceptedPatchVersion (version)) << version;
    // The whole text has to match, so the shortened "V2.2" is refused as well as older and newer
    // numbers.
    for (auto* version : { "", "ZIRKNebulorParamsV1.00000", "ZIRKNebulorParamsV2.30000", "ZIRKNebulorParamsV2.2" })
        EXPECT_FALSE (ZIRKPresetHeaderReader::isAcceptedPatchVersion (version)) << version;

    // The root tag is accepted in lower case.
    juce::XmlElement root ("zirknebulor2");
    root.setAttribute ("PatchVersion", "ZIRKNebulorParamsV2.10000");
    root.setAttribute ("PatchName", "N");
    ZIRKPresetElement source;
    source.path = "/a.znp";
    source.stars = 3;
    ZIRKPresetElement target;
    EXPECT_EQ (ZIRKPresetHeaderReader::applyHeader (root, source, target), ZIRKPresetHeaderReader::Result::filled);
    // The path cannot come from the XML and is taken from the source element; version and name
    // come from the attributes.
    EXPECT_EQ (target.path, "/a.znp");
    EXPECT_EQ (target.version, "ZIRKNebulorParamsV2.10000");
    EXPECT_EQ (target.name, "N");
    // The default of 64 does not survive: a header that is applied overwrites the field even when
    // it lacks the attribute.
    EXPECT_EQ (target.mpeBendRange, 0) << "a missing attribute gives 0";
    EXPECT_EQ (target.customModulator1, "");
}

TEST (PresetHeaderReader, MutatedHeadersNeverCrashTheReader)
{
    ScopedNebulorHome home;
    juce::MemoryBlock original;
    // The bytes are kept in memory, so each round alters a fresh copy and changes do not pile up.
    writePreset (home.userPresets(), "MU Base.znp", { "Base", "MU", "a b", "Me", "comment" }).loadFileAsData (original);

    juce::Random random (1234);
    const auto target = home.userPresets().getChildFile ("MU Mutant.znp");
    int parsed = 0;

    for (int iteration = 0; iteration < 400; ++iteration)
    {
        // Mutate within the part the reader looks at; sometimes cut the file short.
        juce::MemoryBlock data (original);
        const int limit = juce::jmin ((int) data.getSize(), 700);
        // Overwrites 1 to 8 random bytes; the decrement before the test makes the loop run exactly
        // that often.
        for (int flips = 1 + random.nextInt (8); --flips >= 0;)
            static_cast<char*> (data.getData())[random.nextInt (limit)] = (char) random.nextInt (256);
        // About one round in four also cuts the file within that part, possibly down to zero
        // bytes.
        if (random.nextInt (4) == 0)
            data.setSize ((size_t) random.nextInt (limit));
        target.replaceWithData (data.getData(), data.getSize());

        ZIRKPresetElement source, header;
        source.path = target.getFullPathName();
        const auto result = ZIRKPresetHeaderReader::readHeader (target, source, header);
        if (result != ZIRKPresetHeaderReader::Result::notParsed)
            ++parsed;
        // With these two results the reader must not have written to the header element, so a
        // caller can go on using its earlier values.
        if (result == ZIRKPresetHeaderReader::Result::unknownVersion || result == ZIRKPresetHeaderReader::Result::notParsed)
        {
            EXPECT_EQ (header.path, "") << "the target stays untouched";
        }
    }
    // Both bounds together show that the alterations were neither all fatal nor all harmless, so
    // both paths of the reader were run.
    EXPECT_GT (parsed, 0);
    EXPECT_LT (parsed, 400);
}
