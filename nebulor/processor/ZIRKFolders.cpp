/*
 * Finds the plug-in's installation folder and derives from it the folders in which table and noise
 * content is looked for. getInstallationFolder() collects the platform's inputs and hands them to
 * findInstallationFolder(), which returns at the first source that gives a folder.
 * contentFolderList() splits a setting and adds the factory folder below that result, and
 * contentDialogFolder() walks the same list. No result is kept between calls. A missing folder is
 * a null juce::File in the helpers and an empty string from the search.
 */
#include "nebulor/processor/ZIRKFolders.h"

#include <cstdlib>

#include "platform/Registry.h"

namespace
{
bool isExistingFile (const juce::File& file)
{
    return file != juce::File() && file.exists() && ! file.isDirectory();
}

// The installed module: a plain file on Windows, the bundle folder on Linux.
bool isInstalledModule (const juce::File& file)
{
    if (file == juce::File() || ! file.exists())
        return false;

   #if JUCE_WINDOWS
    return ! file.isDirectory();
   #else
    return true;
   #endif
}

// A stored path text as a folder of this file system, or none when it cannot be one.
juce::File folderFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    // A relative path is refused, as it would depend on the current directory. On Linux this also
    // drops Windows paths such as C:\VST, which are not absolute there.
    if (trimmed.isEmpty() || ! juce::File::isAbsolutePath (trimmed))
        return {};
    return juce::File (trimmed);
}
} // namespace

platform::UserFolders ZIRKFolders::userFolders()
{
    return platform::UserFolders (environmentVariable);
}

juce::File ZIRKFolders::applicationDataFolder()
{
    return userFolders().applicationData().getChildFile (userSubFolderName);
}

juce::File ZIRKFolders::documentsFolder()
{
    return userFolders().documents().getChildFile (userSubFolderName);
}

juce::File ZIRKFolders::moduleInstallationFolder()
{
    const char* overridden = std::getenv (environmentVariable);
    // The variable counts only when it holds an absolute path; otherwise the search goes on with
    // the loaded module.
    if (overridden != nullptr && juce::File::isAbsolutePath (juce::String::fromUTF8 (overridden)))
        return userFolders().installation();

    const auto module = platform::UserFolders::moduleFile();
    if (! isExistingFile (module))
        return {};
    return platform::UserFolders::installationFolderFor (module);
}

juce::File ZIRKFolders::programFilesFolder()
{
    return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory);
}

juce::String ZIRKFolders::findInstallationFolder (const juce::File& moduleInstallationFolder,
                                                  const juce::File& programFiles)
{
    // 1. The installer's record, trusted only when its licence file is there.
    if (const auto installPath = platform::Registry::getString (installPathKey))
    {
        const auto folder = folderFromText (*installPath);
        // A record whose folder lacks the licence file is passed over, and the search continues
        // below.
        if (folder != juce::File() && isExistingFile (folder.getChildFile (licenseFileName)))
            return folder.getFullPathName();
    }

    // 2. Where this module itself lies.
    if (moduleInstallationFolder != juce::File())
        return moduleInstallationFolder.getFullPathName();

    // 3. The shared VST folders: the registry value, else the two default folders.
    const auto vstPath = platform::Registry::getString (vstPluginsPathKey);
    // A registry value replaces both defaults, so the two entries are then the same folder. If
    // that value proves unusable, the defaults are not tried.
    juce::Array<juce::File> vstFolders;

    auto defaultFolder = [&programFiles] (const char* storedName)
    {
        return programFiles == juce::File() ? juce::File()
                                            : platform::childFileFromStoredPath (programFiles, storedName);
    };

    vstFolders.add (vstPath ? folderFromText (*vstPath) : defaultFolder (steinbergVstPluginsFolder));
    vstFolders.add (vstPath ? folderFromText (*vstPath) : defaultFolder (vstPluginsFolder));

    // Runs backwards, because removing an entry shifts the later ones down and a forward loop
    // would skip one.
    for (int i = vstFolders.size(); --i >= 0;)
        if (vstFolders.getReference (i) == juce::File() || ! vstFolders.getReference (i).isDirectory())
            vstFolders.remove (i);

    // 4. The module directly in a VST folder.
    for (auto& folder : vstFolders)
        if (isInstalledModule (folder.getChildFile (pluginFileName)))
            return folder.getFullPathName();

    // 5. The module in its own sub-folder of a VST folder; the result keeps the trailing separator.
    for (auto& folder : vstFolders)
        if (isInstalledModule (folder.getChildFile (pluginSubFolderName).getChildFile (pluginFileName)))
            return folder.getChildFile (pluginSubFolderName).getFullPathName() + juce::File::getSeparatorString();

    // An empty string tells callers that no source gave a folder.
    return {};
}

juce::String ZIRKFolders::getInstallationFolder()
{
    return findInstallationFolder (moduleInstallationFolder(), programFilesFolder());
}

juce::String getInstallationFolder()
{
    return ZIRKFolders::getInstallationFolder();
}

juce::StringArray ZIRKFolders::contentFolderList (const juce::String& setting, const char* factoryFolderName)
{
    juce::StringArray parts;
    juce::String part;
    bool quoted = false;
    for (auto c : setting)
    {
        // Quotes switch the protection on and off and are not copied. The setting "/a;b"; /c gives
        // /a;b and /c: the first semicolon is inside quotes and kept, the second splits. An
        // unclosed quote makes the rest one entry.
        if (c == '"')
            quoted = ! quoted;
        else if (c == ';' && ! quoted)
        {
            parts.add (part.trim());
            part.clear();
        }
        else
            part << juce::String::charToString (c);
    }
    // The last entry has no semicolon after it, so it is added here. Blank entries, as from
    // /a;;/b, are then removed.
    parts.add (part.trim());
    parts.removeEmptyStrings();

    // The search may return a path with a trailing separator; going through juce::File evens that
    // out.
    const auto installation = folderFromText (getInstallationFolder());
    if (installation != juce::File())
    {
        const auto factory = installation.getChildFile (factoryFolderName);
        bool listed = false;
        // Compared as files, not as text, so a different spelling such as a trailing separator
        // does not list the factory folder twice. Relative entries are skipped in the comparison
        // but stay in the list.
        for (auto& p : parts)
            if (juce::File::isAbsolutePath (p) && juce::File (p) == factory)
                listed = true;
        // Added last, so the folders of the setting come first.
        if (! listed)
            parts.add (factory.getFullPathName());
    }
    return parts;
}

juce::File ZIRKFolders::contentDialogFolder (const juce::String& setting, const char* factoryFolderName)
{
    juce::File firstExisting;
    for (auto& path : contentFolderList (setting, factoryFolderName))
    {
        if (! juce::File::isAbsolutePath (path))
            continue;
        const juce::File folder (path);
        if (! folder.isDirectory())
            continue;
        // The scan includes sub-folders and ends at the first match, so a folder whose sound files
        // all lie deeper still qualifies.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            if (entry.getFile().hasFileExtension ("wav;aiff"))
                return folder;
        // Remembered only as the fallback; a later folder that holds a sound file still wins.
        if (firstExisting == juce::File())
            firstExisting = folder;
    }
    return firstExisting;
}
