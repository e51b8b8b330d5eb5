/*
 * Checks how user model files on disk join the 37 built-in overdrive models, working in a
 * temporary folder that is removed after each test. A scan creates missing folders, then fills the
 * amp's modelNames with the built-ins followed by the files found, while userModelPaths holds the
 * files alone. User model i therefore sits at modelNames[37 + i].
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include "vornax/engine/NeuralAmp.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/engine/OverdriveUserModels.h"

#include <cstdlib>

namespace
{
// Owns a temporary folder for one test. The destructor also runs when a failed ASSERT leaves the
// test early, so nothing stays behind.
struct TempRoot
{
    TempRoot() { root.createDirectory(); }
    ~TempRoot() { root.deleteRecursively(); }
    // Initialised before the constructor body, which relies on it. The process id keeps test
    // programs running side by side apart.
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("v2-user-" + juce::String ((int) getpid()), "", false);
};
} // namespace

TEST (OverdriveUserModels, ScanListsJsonFilesWithTheirDisplayNames)
{
    TempRoot temp;
    const auto data = temp.root.getChildFile ("klemvo").getChildFile ("Vornax");
    const auto models = OverdriveUserModels::modelFolderFor (data);
    EXPECT_EQ (models.getFullPathName(), data.getFullPathName() + "/overdrive_models");

    NeuralAmp amp;
    EXPECT_EQ (OverdriveUserModels::scanUserModels (data, models, amp), 37); // folders created, no files
    EXPECT_TRUE (models.isDirectory());
    EXPECT_EQ (amp.modelNames, OverdriveModelCatalogue::getDisplayNames());

    // Five of these six count: the extension matches in any case and subfolders are searched, but
    // notes.txt is left out. The z.json folder below must not count either.
    for (auto* name : { "a.json", "b_c.json", "sub/d.json", "y.txt.json", "LOUD.JSON", "notes.txt" })
        models.getChildFile (name).create();
    models.getChildFile ("z.json").createDirectory();

    EXPECT_EQ (OverdriveUserModels::scanUserModels (data, models, amp), 37 + 5);
    ASSERT_EQ (amp.modelNames.size(), 37 + 5);
    ASSERT_EQ (amp.userModelPaths.size(), 5);

    // Only the last extension is dropped, an underscore becomes a space, and the subfolder does
    // not show in the name.
    const std::map<juce::String, juce::String> expected { { "a.json", "a" }, { "b_c.json", "b c" }, { "d.json", "d" },
                                                           { "y.txt.json", "y.txt" }, { "LOUD.JSON", "LOUD" } };
    // Looks names up by file, since the order in which a scan finds files is not fixed.
    for (int i = 0; i < 5; ++i)
    {
        const auto file = juce::File (amp.userModelPaths[i]);
        ASSERT_EQ (expected.count (file.getFileName()), 1u) << file.getFullPathName();
        EXPECT_EQ (amp.modelNames[37 + i], expected.at (file.getFileName()));
    }
    EXPECT_EQ (amp.modelNames[0], OverdriveModelCatalogue::modelDisplayNames[0]);
}

TEST (OverdriveUserModels, StrayMarkerFilesAreRemoved)
{
    TempRoot temp;
    const auto data = temp.root.getChildFile ("Vornax");
    const auto models = OverdriveUserModels::modelFolderFor (data);
    models.createDirectory();
    data.getChildFile ("tmp.pdl").create();
    models.getChildFile ("tmp.pdl").create();
    OverdriveUserModels::ensureDataFolders (data, models);
    EXPECT_FALSE (data.getChildFile ("tmp.pdl").exists());
    EXPECT_FALSE (models.getChildFile ("tmp.pdl").exists());
}

// A plain file stands where a parent folder is needed, so creating the data folder must fail; the
// scan still has to deliver the built-in list.
TEST (OverdriveUserModels, AModelFolderThatCannotBeMadeLeavesTheBuiltIns)
{
    TempRoot temp;
    const auto blocker = temp.root.getChildFile ("file");
    blocker.replaceWithText ("a file where a folder should be");
    const auto data = blocker.getChildFile ("Vornax");

    NeuralAmp amp;
    EXPECT_EQ (OverdriveUserModels::scanUserModels (data, OverdriveUserModels::modelFolderFor (data), amp), 37);
    EXPECT_EQ (amp.modelNames.size(), 37);
    EXPECT_TRUE (amp.userModelPaths.isEmpty());
}

TEST (OverdriveUserModels, DataFolderFollowsTheEnvironmentOverride)
{
    TempRoot temp;
    const char* old = std::getenv ("VORNAX_HOME");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv ("VORNAX_HOME", temp.root.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (OverdriveUserModels::defaultDataFolder(),
               temp.root.getChildFile ("Documents").getChildFile ("klemvo").getChildFile ("Vornax"));
    // An unset variable is put back as unset, not as an empty one.
    if (old != nullptr)
        setenv ("VORNAX_HOME", saved.c_str(), 1);
    else
        unsetenv ("VORNAX_HOME");
}
