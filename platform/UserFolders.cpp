/*
 * Works out each folder anew on every call and keeps nothing but the variable's name. Each of the
 * three lookups first asks overrideRoot(), where an empty juce::File means that no override
 * applies, and only then falls back to the platform's own answer. For the installation, that
 * answer starts at the path of the loaded module and climbs to the bundle around it.
 */
#include "platform/UserFolders.h"

#include <dlfcn.h>
#include <cstdlib>

namespace platform
{
UserFolders::UserFolders (juce::String environmentVariable) : variable (std::move (environmentVariable)) {}

juce::File UserFolders::overrideRoot() const
{
    if (variable.isEmpty())
        return {};

    if (const char* value = std::getenv (variable.toRawUTF8()))
    {
        const juce::String path = juce::String::fromUTF8 (value);
        // A relative value counts as not set, since juce::File needs an absolute path.
        if (path.isNotEmpty() && juce::File::isAbsolutePath (path))
            return juce::File (path);
    }
    return {};
}

juce::File UserFolders::documents() const
{
    auto root = overrideRoot();
    return root != juce::File() ? root.getChildFile ("Documents") : xdgDocuments();
}

juce::File UserFolders::applicationData() const
{
    auto root = overrideRoot();
    if (root != juce::File())
        return root.getChildFile ("AppData");

    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"))
    {
        const juce::String path = juce::String::fromUTF8 (xdg);
        // An empty or relative value falls through to ~/.config.
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
}

juce::File UserFolders::installation() const
{
    auto root = overrideRoot();
    return root != juce::File() ? root.getChildFile ("Install") : installationFolderFor (moduleFile());
}

juce::File UserFolders::moduleFile()
{
    Dl_info info {};
    // Given the address of a function in this code, dladdr names the binary that contains it, so a
    // plug-in gets its own .so and not the host's executable.
    if (dladdr (reinterpret_cast<void*> (&UserFolders::moduleFile), &info) != 0 && info.dli_fname != nullptr)
    {
        const juce::String path = juce::String::fromUTF8 (info.dli_fname);
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

// The innermost match wins: from /home/u/.vst3/Foo.vst3/Contents/x86_64-linux/Foo.so the climb
// stops at Foo.vst3 and gives /home/u/.vst3.
juce::File UserFolders::installationFolderFor (const juce::File& module)
{
    // <folder>/<name>.vst3/Contents/x86_64-linux/<name>.so
    for (auto dir = module.getParentDirectory(); ! dir.isRoot(); dir = dir.getParentDirectory())
        if (dir.getFileExtension().equalsIgnoreCase (".vst3"))
            return dir.getParentDirectory();

    return module.getParentDirectory();
}

juce::File UserFolders::xdgDocuments()
{
    auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto userDirs = home.getChildFile (".config/user-dirs.dirs");

    if (userDirs.existsAsFile())
    {
        juce::StringArray lines;
        userDirs.readLines (lines);
        for (auto& line : lines)
        {
            auto trimmed = line.trim();
            if (! trimmed.startsWith ("XDG_DOCUMENTS_DIR="))
                continue;

            // With the home /home/u, the value "$HOME/Docs" loses its quotes and becomes
            // /home/u/Docs. A value that is still relative is passed over and the search goes on.
            auto value = trimmed.fromFirstOccurrenceOf ("=", false, false).unquoted();
            value = value.replace ("$HOME", home.getFullPathName());
            if (juce::File::isAbsolutePath (value))
                return juce::File (value);
        }
    }
    return home.getChildFile ("Documents");
}

juce::File childFileFromStoredPath (const juce::File& base, const juce::String& storedRelativePath)
{
    auto parts = juce::StringArray::fromTokens (storedRelativePath, "\\/", "");
    // Without its empty parts, "\Bass//Sub.xml" resolves to Bass/Sub.xml below base; an empty path
    // gives base itself.
    parts.removeEmptyStrings();

    auto result = base;
    for (auto& part : parts)
    {
        // A stored name never climbs out of the folder it is stored relative to.
        if (part == "." || part == "..")
            continue;
        result = result.getChildFile (part);
    }
    return result;
}

bool matchesWildcardIgnoringCase (const juce::String& fileName, const juce::String& pattern)
{
    return fileName.matchesWildcard (pattern, true);
}
} // namespace platform
