#pragma once

#include <juce_core/juce_core.h>

#include "platform/UserFolders.h"

// The fixed folder and file names of Nebulor2 and the search for its installation folder.
// The user folders come from platform::UserFolders, overridable through NEBULOR_HOME.
class ZIRKFolders
{
public:
    static constexpr const char* environmentVariable = "NEBULOR_HOME";

    static constexpr const char* userSubFolderName = "Nebulor2";
    static constexpr const char* settingsFileName = "ZIRKnebulorSettings.xml";
    static constexpr const char* presetsFolderName = "Presets";
    static constexpr const char* tablesFolderName = "Tables";
    static constexpr const char* noisesFolderName = "Noises";
    static constexpr const char* crashReportFileName = "crashreport.log";

    static constexpr const char* installPathKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\ZIRK Kinetra\\Nebulor2\\Settings\\InstallPath";
    static constexpr const char* licenseFileName = "license.txt";
    static constexpr const char* vstPluginsPathKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\VST\\VSTPluginsPath";
    static constexpr const char* steinbergVstPluginsFolder = "Steinberg\\VstPlugins";
    static constexpr const char* vstPluginsFolder = "VST Plugins";
    static constexpr const char* pluginSubFolderName = "ZIRKnebulor";

    // The module as installed on this platform: the VST3 bundle (a folder on Linux).
    static constexpr const char* pluginFileName = "ZIRKnebulor2.vst3";

    static platform::UserFolders userFolders();

    // <application data>/Nebulor2 and <documents>/Nebulor2.
    static juce::File applicationDataFolder();
    static juce::File documentsFolder();

    // Full path of the installation folder, empty when none was found. Every call searches
    // again: the registry's install path (confirmed by its licence file), then the folder of
    // the module itself, then the shared VST plug-in folders.
    static juce::String getInstallationFolder();

    // The search with its platform inputs given: the folder the running module was installed
    // into (none when unknown) and the programs folder that holds the default VST folders.
    static juce::String findInstallationFolder (const juce::File& moduleInstallationFolder,
                                                const juce::File& programFilesFolder);

    // Where the running module was installed: <NEBULOR_HOME>/Install when overridden, else the
    // folder that holds the bundle of the loaded module.
    static juce::File moduleInstallationFolder();

    // The programs folder on this platform.
    static juce::File programFilesFolder();

    // The folders that the lists of tables or noises search: those of the setting (separated
    // by ";", double quotes protect a ";" and are removed), then the installation folder's
    // factory folder of that name (tablesFolderName, noisesFolderName) unless already listed.
    // The factory content lies only there, so a fresh home still reaches it.
    static juce::StringArray contentFolderList (const juce::String& setting, const char* factoryFolderName);

    // Where a dialog that opens such a file starts: the first of those folders that holds a
    // WAV or AIFF file, else the first that exists, else none.
    static juce::File contentDialogFolder (const juce::String& setting, const char* factoryFolderName);
};

// Free form that the preset scan, the settings file and the crash report call.
juce::String getInstallationFolder();
