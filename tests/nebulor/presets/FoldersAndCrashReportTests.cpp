/*
 * Checks which folder counts as the installation, how the version text is put together and what a
 * crashing process leaves on disk. The folder tests lay out candidate places below one home root
 * and add them step by step, so each later result also shows which place wins over those already
 * there. The registry values they set are reached through static calls and must be cleared after
 * each test. The crash test forks children that install the handler and raise a signal, then reads
 * the report back in the parent and compares it line by line.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "PresetTestSupport.h"
#include "nebulor/processor/ZIRKCrashReport.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "platform/Registry.h"

using namespace presettest;

namespace
{
// The three files are only paths: getChildFile creates nothing on disk, so a test has to create
// each place it wants to be found.
class InstallationFolder : public ::testing::Test
{
protected:
    // Registry values do not belong to the fixture object, so one left behind would change the
    // search in the next test.
    void TearDown() override { platform::Registry::clearForTesting(); }

    ScopedNebulorHome home;
    juce::File registered = home.root.getChildFile ("Registered");
    juce::File module = home.root.getChildFile ("ModuleHome");
    juce::File programs = home.root.getChildFile ("Programs");
};

// Makes only the folder tree of a plug-in bundle, without a module file in it; that is enough for
// the search to find it. Missing parents are created too, so the given folder need not exist yet.
juce::File bundleIn (const juce::File& folder)
{
    auto bundle = folder.getChildFile (ZIRKFolders::pluginFileName);
    bundle.getChildFile ("Contents/x86_64-linux").createDirectory();
    return bundle;
}
} // namespace

TEST_F (InstallationFolder, RegistryPathCountsOnlyWithItsLicenceFile)
{
    registered.createDirectory();
    platform::Registry::setForTesting (ZIRKFolders::installPathKey, registered.getFullPathName());

    // The registered folder exists but has no licence file, so the module folder is returned
    // instead, although this test never creates it.
    EXPECT_EQ (ZIRKFolders::findInstallationFolder (module, programs), module.getFullPathName());

    registered.getChildFile ("license.txt").replaceWithText ("licence");
    EXPECT_EQ (ZIRKFolders::findInstallationFolder (module, programs), registered.getFullPathName());
}

TEST_F (InstallationFolder, SharedVstFoldersWhenTheModuleFolderIsUnknown)
{
    // An empty File stands for an unknown module folder. With no registry value and no bundle the
    // answer is an empty string, not a default path.
    EXPECT_EQ (ZIRKFolders::findInstallationFolder ({}, programs), "") << "nothing found";

    auto steinberg = programs.getChildFile ("Steinberg/VstPlugins");
    bundleIn (steinberg.getChildFile ("ZIRKnebulor"));
    const auto nested = ZIRKFolders::findInstallationFolder ({}, programs);
    EXPECT_EQ (nested, steinberg.getChildFile ("ZIRKnebulor").getFullPathName() + "/") << "keeps the trailing separator";

    bundleIn (programs.getChildFile ("VST Plugins"));
    // The nested bundle from the step above is still there, so this shows precedence. A direct hit
    // comes back without the trailing separator.
    EXPECT_EQ (ZIRKFolders::findInstallationFolder ({}, programs), programs.getChildFile ("VST Plugins").getFullPathName())
        << "a module directly in a VST folder is found before one in a sub-folder";

    auto shared = home.root.getChildFile ("SharedVst");
    bundleIn (shared);
    // Both bundles below Programs still exist, so the registry folder has to win over them.
    platform::Registry::setForTesting (ZIRKFolders::vstPluginsPathKey, shared.getFullPathName());
    EXPECT_EQ (ZIRKFolders::findInstallationFolder ({}, programs), shared.getFullPathName());
}

TEST_F (InstallationFolder, OverriddenHomeGivesItsInstallFolder)
{
    EXPECT_EQ (getInstallationFolder(), home.install().getFullPathName());
    EXPECT_EQ (ZIRKFolders::applicationDataFolder(), home.root.getChildFile ("AppData/Nebulor2"));
    EXPECT_EQ (ZIRKFolders::documentsFolder(), home.root.getChildFile ("Documents/Nebulor2"));
}

TEST (VersionText, NamesTheWrapperAndThePlatformBuiltFor)
{
    // Plain integers allow values outside JUCE's enum. 0 is JUCE's wrapperType_Undefined and is
    // still named CLAP, while 9 and -1 give "undefined".
    const struct { int type; const char* name; } cases[] = {
        { 0, "CLAP" }, { 1, "VST" }, { 2, "VST3" }, { 3, "AU" }, { 4, "AUv3" }, { 5, "AAX" },
        { 6, "Standalone" }, { 7, "Unity" }, { 8, "LV2" }, { 9, "undefined" }, { -1, "undefined" },
    };

    for (auto& c : cases)
        EXPECT_EQ (ZIRKCrashReport::makeVersionString ((juce::AudioProcessor::WrapperType) c.type),
                   "v3.5.0 " + juce::String (c.name) + " " + ZIRKCrashReport::platformName() + " v");

   #if JUCE_LINUX && defined (__x86_64__)
    // The loop takes platformName() for its expected text as well and would miss a wrong name;
    // this literal pins it for one platform.
    EXPECT_EQ (ZIRKCrashReport::makeVersionString (juce::AudioProcessor::wrapperType_VST3), "v3.5.0 VST3 Linux x86_64 v");
   #endif
}

namespace
{
// A child process installs the handler and crashes; JUCE's handler ends it with SIGKILL.
int crashInChildProcess()
{
    // The child inherits a copy of the test's state. The handler is installed in the child alone,
    // so the signal handling of the test process stays as it was. Exit code 3 is reached only if
    // raise returns.
    const pid_t child = ::fork();
    if (child == 0)
    {
        ZIRKCrashReport::install();
        ::raise (SIGSEGV);
        ::_exit (3);
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    // A signal gives its positive number and a normal exit its negated code, so surviving the
    // signal shows up as -3 and cannot be taken for SIGKILL.
    return WIFSIGNALED (status) ? WTERMSIG (status) : -WEXITSTATUS (status);
}
} // namespace

TEST (CrashReport, ACrashingProcessLeavesOnlyTheLatestReport)
{
    // Has to exist before the fork, so that the child works with the same home and writes its
    // report where the parent looks.
    ScopedNebulorHome home;
    const auto report = home.install().getChildFile ("crashreport.log");
    report.replaceWithText ("an old report that must go");

    ASSERT_EQ (crashInChildProcess(), SIGKILL);
    ASSERT_EQ (crashInChildProcess(), SIGKILL);

    const auto text = report.loadFileAsString();
    EXPECT_FALSE (text.contains ("old report"));
    EXPECT_EQ (text.indexOf ("ZIRKNebulor2 Crash File"), 0);
    EXPECT_EQ (text.indexOf (1, "ZIRKNebulor2 Crash File"), -1) << "the second crash replaced the first report";
    // With all CR LF pairs taken out, a line feed that remains would have stood without its
    // carriage return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends with CR LF";

    auto lines = juce::StringArray::fromTokens (text.replace ("\r\n", "\n"), "\n", "");
    // 16 head lines, 3 closing lines and the empty token after the last line break make 20, so
    // more than 20 means at least one stack line.
    ASSERT_GT (lines.size(), 20);
    EXPECT_EQ (lines[lines.size() - 1], "") << "the text ends with a line break";
    // Dropped so that the checks counting from the end start at the closing rule.
    lines.remove (lines.size() - 1);

    using juce::SystemStats;
    const auto yes = [] (bool v) { return juce::String (v ? "YES" : "No"); };
    const juce::String rule = juce::String::repeatedString ("-", 54);
    // Built from the same SystemStats calls on the same machine, so the values hold wherever the
    // test runs; labels, order and the YES/No spelling are fixed here.
    const juce::StringArray expectedHead {
        "ZIRKNebulor2 Crash File",
        rule,
        "ComputerName: " + SystemStats::getComputerName(),
        "JuceVersion: " + SystemStats::getJUCEVersion(),
        "OperatingSystemType: " + juce::String ((int) SystemStats::getOperatingSystemType()),
        "OperatingSystemName: " + SystemStats::getOperatingSystemName(),
        "OperatingSystem64Bit: YES",
        "CpuModel: " + SystemStats::getCpuModel(),
        "CpuSpeedInMegaherz: " + juce::String (SystemStats::getCpuSpeedInMegahertz()),
        "NumCpus: " + juce::String (SystemStats::getNumCpus()),
        "NumPhysicalCpus: " + juce::String (SystemStats::getNumPhysicalCpus()),
        "SSE2: " + yes (SystemStats::hasSSE2()),
        "SSE3: " + yes (SystemStats::hasSSE3()),
        "AVX: " + yes (SystemStats::hasAVX()),
        "AVX2: " + yes (SystemStats::hasAVX2()),
        rule,
    };

    for (int i = 0; i < expectedHead.size(); ++i)
        EXPECT_EQ (lines[i], expectedHead[i]) << "line " << (i + 1);

    EXPECT_TRUE (lines[3].startsWith ("JuceVersion: JUCE v7.")) << "names the JUCE it was built with";
    EXPECT_EQ (lines[5], "OperatingSystemName: Linux");

    // Stack lines, then rule, empty line, rule.
    const int n = lines.size();
    EXPECT_EQ (lines[n - 1], rule);
    EXPECT_EQ (lines[n - 2], "");
    EXPECT_EQ (lines[n - 3], rule);
    // The head fills indices 0 to 15 and n - 3 is the first closing rule. The stack therefore
    // starts at 16 and is not empty when n - 3 is larger.
    EXPECT_GT (n - 3, 16) << "the call stack has lines";
    EXPECT_TRUE (lines.joinIntoString ("\n").contains ("nebulor_tests")) << "the stack names the crashing program";
}
