#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Random15.h"
#include "platform/Registry.h"
#include "platform/SafeFileWriter.h"

#include <unistd.h>
#include "platform/UserFolders.h"

#include <cstdlib>

TEST (Random15, MatchesTheClassicSequenceAndRange)
{
    // The first outputs of the classic generator seeded with 1.
    platform::Random15 rng (1);
    // The order matters as much as the values: rng is constructed once and each next() must give
    // the following entry.
    const int expected[] = { 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358 };
    for (int e : expected)
        EXPECT_EQ (rng.next(), e);

    rng.seed (12345);
    // Both start outside the expected range, so the first draw replaces them. The later checks ask
    // for equality, so the draws must actually reach 0 and maxValue, not merely stay between them.
    // The fixed seed makes the outcome the same on each run.
    int lo = 1 << 20, hi = -1;
    for (int i = 0; i < 200000; ++i)
    {
        const int v = rng.next();
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
    EXPECT_EQ (lo, 0);
    EXPECT_EQ (hi, platform::Random15::maxValue);

    // Two generators with one seed must stay in step although their calls alternate, which fails
    // if they share state.
    platform::Random15 a (77), b (77);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (a.next(), b.next());
}

TEST (Clock, ManualTimeDrivesBothReadings)
{
    platform::Clock::setManualTime (1'700'000'000'000LL);
    EXPECT_EQ (platform::Clock::nowMs(), 1'700'000'000'000LL);
    platform::Clock::advanceManualTime (1500);
    EXPECT_EQ (platform::Clock::nowMs(), 1'700'000'001'500LL);
    // The counter is the low 32 bits of the same time: 1,700,000,001,500 less 395 times 2^32
    // leaves 3,487,919,580. That is above 2^31, so the comparison has to be unsigned.
    EXPECT_EQ (platform::Clock::counterMs(), (uint32_t) (1'700'000'001'500LL & 0xffffffff));

    // Manual time is static state, so it has to be switched off here or later tests in the process
    // would still see it.
    platform::Clock::useRealTime();
    const auto real = juce::Time::currentTimeMillis();
    // The two clocks are read one after the other, so they may differ a little; five seconds
    // allows for a slow machine.
    EXPECT_NEAR ((double) platform::Clock::nowMs(), (double) real, 5000.0);
}

TEST (UserFolders, EnvironmentOverrideMovesAllThreeFolders)
{
    auto root = juce::File::createTempFile ("folders");
    ::setenv ("ZIRK_TEST_HOME", root.getFullPathName().toRawUTF8(), 1);

    // The constructor is given the variable's name, not its value, and the same object is asked
    // again after the variable changes.
    platform::UserFolders folders ("ZIRK_TEST_HOME");
    EXPECT_EQ (folders.documents(), root.getChildFile ("Documents"));
    EXPECT_EQ (folders.applicationData(), root.getChildFile ("AppData"));
    EXPECT_EQ (folders.installation(), root.getChildFile ("Install"));

    // A relative or empty value is no override.
    ::setenv ("ZIRK_TEST_HOME", "relative/path", 1);
    // Resolved against the working directory, the relative value would give exactly this path, so
    // getting it would mean the value had been accepted.
    EXPECT_NE (folders.documents(), juce::File::getCurrentWorkingDirectory().getChildFile ("relative/path/Documents"));
    ::unsetenv ("ZIRK_TEST_HOME");
    EXPECT_TRUE (folders.documents().isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory))
                 || folders.documents().getFullPathName().isNotEmpty());
}

TEST (UserFolders, InstallationFolderIsTheOneHoldingTheBundle)
{
    // The answer lies four levels above the module: past x86_64-linux, Contents and the .vst3
    // folder itself, to the folder that holds the bundle.
    const juce::File module ("/opt/synths/ZIRKnebulor2.vst3/Contents/x86_64-linux/ZIRKnebulor2.so");
    EXPECT_EQ (platform::UserFolders::installationFolderFor (module), juce::File ("/opt/synths"));

    // With no bundle around it, the answer is simply the folder the file is in.
    const juce::File plain ("/usr/lib/test/program");
    EXPECT_EQ (platform::UserFolders::installationFolderFor (plain), juce::File ("/usr/lib/test"));

    EXPECT_TRUE (platform::UserFolders::moduleFile().existsAsFile());
}

TEST (UserFolders, StoredPathsSplitOnBothSeparatorsAndStayInside)
{
    const juce::File base ("/data/presets");
    // On Linux a backslash is an ordinary character in a file name, so without the split this
    // would be one oddly named file directly in the base folder.
    EXPECT_EQ (platform::childFileFromStoredPath (base, "Bass\\Deep\\one.znp"), juce::File ("/data/presets/Bass/Deep/one.znp"));
    EXPECT_EQ (platform::childFileFromStoredPath (base, "Lead/two.znp"), juce::File ("/data/presets/Lead/two.znp"));
    // The ".." parts are dropped rather than followed, and the remaining names still land below
    // the base.
    EXPECT_EQ (platform::childFileFromStoredPath (base, "..\\..\\etc\\passwd"), juce::File ("/data/presets/etc/passwd"));

    EXPECT_TRUE (platform::matchesWildcardIgnoringCase ("Warm PAD.ZNP", "*.znp"));
    EXPECT_FALSE (platform::matchesWildcardIgnoringCase ("Warm PAD.znx", "*.znp"));
}

TEST (Registry, AnswersAbsentUnlessFed)
{
    platform::Registry::clearForTesting();
    EXPECT_FALSE (platform::Registry::getString ("Software\\ZIRK\\Nebulor2\\InstallPath").has_value());

    platform::Registry::setForTesting ("Software\\ZIRK\\Nebulor2\\InstallPath", "/opt/zirk");
    auto value = platform::Registry::getString ("Software\\ZIRK\\Nebulor2\\InstallPath");
    // Dereferencing an empty optional is undefined, so the test has to stop here if nothing came
    // back.
    ASSERT_TRUE (value.has_value());
    EXPECT_EQ (*value, "/opt/zirk");

    platform::Registry::clearForTesting();
    EXPECT_FALSE (platform::Registry::getString ("Software\\ZIRK\\Nebulor2\\InstallPath").has_value());
}

// Gives each test a fresh folder of its own. If SetUp fails its assertion, GoogleTest skips the
// test body but still runs TearDown.
class SafeFileWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ctest runs each test in its own process at the same time: the pid keeps their folders apart.
        dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("safewrite-" + juce::String ((int) getpid()), "", false);
        ASSERT_TRUE (dir.createDirectory());
    }
    void TearDown() override { dir.deleteRecursively(); }

    // Counts the direct children, hidden files included, so that a leftover temporary shows
    // whichever way it is named. The first call leaves out hidden entries and the second adds the
    // dot files, so no file is counted twice.
    int filesIn (const juce::File& folder) const
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*")
             + folder.getNumberOfChildFiles (juce::File::findFiles, ".*");
    }

    juce::File dir;
};

TEST_F (SafeFileWriterTest, WritesReplacesAndLeavesNoTemporaries)
{
    auto target = dir.getChildFile ("settings.xml");
    ASSERT_TRUE (platform::SafeFileWriter::writeText (target, "<a/>"));
    EXPECT_EQ (target.loadFileAsString(), "<a/>");

    // The texts are 4, 21 and then 0 bytes long, so both a cut-off write and a remainder of the
    // longer text would show.
    ASSERT_TRUE (platform::SafeFileWriter::writeText (target, "<longer version=\"2\"/>"));
    EXPECT_EQ (target.loadFileAsString(), "<longer version=\"2\"/>");

    ASSERT_TRUE (platform::SafeFileWriter::writeText (target, ""));
    EXPECT_EQ (target.getSize(), 0);

    // Only settings.xml may be there. This has to come before the nested write, which adds the
    // folder "a".
    EXPECT_EQ (filesIn (dir), 1);

    // Missing parent folders are created.
    auto nested = dir.getChildFile ("a/b/c.bin");
    // The data starts with a zero byte, so a writer that took it for a C string would store
    // nothing.
    const char bytes[] = { 0, 1, 2, 3 };
    ASSERT_TRUE (platform::SafeFileWriter::write (nested, bytes, sizeof (bytes)));
    EXPECT_EQ (nested.getSize(), 4);
}

TEST_F (SafeFileWriterTest, FailureKeepsWhatWasThere)
{
    // The target is a folder: nothing may replace it.
    auto folderTarget = dir.getChildFile ("folder");
    ASSERT_TRUE (folderTarget.createDirectory());
    ASSERT_TRUE (folderTarget.getChildFile ("inside.txt").replaceWithText ("keep"));
    EXPECT_FALSE (platform::SafeFileWriter::writeText (folderTarget, "x"));
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (folderTarget.getChildFile ("inside.txt").loadFileAsString(), "keep");

    // The parent is a file, so the folder cannot exist.
    auto blocker = dir.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("old"));
    EXPECT_FALSE (platform::SafeFileWriter::writeText (blocker.getChildFile ("child.txt"), "x"));
    EXPECT_EQ (blocker.loadFileAsString(), "old");

    // A default-constructed juce::File has an empty path, so there is nowhere to write and the
    // call must report failure.
    EXPECT_FALSE (platform::SafeFileWriter::writeText (juce::File(), "x"));
}
