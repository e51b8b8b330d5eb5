#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Where an instrument finds the user's documents, its application data and its own
// installation. When the instrument's environment variable (for example NEBULOR_HOME)
// names a folder, all three live below it: <dir>/Documents, <dir>/AppData, <dir>/Install.
// Otherwise: ~/Documents (XDG), ~/.config, and the folder that holds the .vst3 bundle.
class UserFolders
{
public:
    explicit UserFolders (juce::String environmentVariable);

    juce::File documents() const;
    juce::File applicationData() const;
    juce::File installation() const;

    const juce::String& getEnvironmentVariable() const noexcept { return variable; }

    // The module file (.so) this code is linked into; the executable for a test program.
    static juce::File moduleFile();

    // Folder that holds the bundle "<name>.vst3" for a module inside it, else the module's folder.
    static juce::File installationFolderFor (const juce::File& module);

    // ~/Documents, honouring XDG_DOCUMENTS_DIR from the user-dirs file.
    static juce::File xdgDocuments();

private:
    juce::File overrideRoot() const;
    juce::String variable;
};

// Splits a stored file name on both separators, so names written on Windows resolve here.
juce::File childFileFromStoredPath (const juce::File& base, const juce::String& storedRelativePath);

// Case-insensitive wildcard match, as file patterns behave on Windows.
bool matchesWildcardIgnoringCase (const juce::String& fileName, const juce::String& pattern);
} // namespace platform
