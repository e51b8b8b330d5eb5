#include "vornax/engine/OverdriveUserModels.h"

#include "platform/UserFolders.h"
#include "vornax/engine/NeuralAmp.h"
#include "vornax/engine/OverdriveModelCatalogue.h"

juce::File OverdriveUserModels::defaultDataFolder()
{
    return platform::UserFolders ("VORNAX_HOME").documents().getChildFile ("klemvo").getChildFile ("Vornax");
}

juce::File OverdriveUserModels::modelFolderFor (const juce::File& dataFolder)
{
    return juce::File (dataFolder.getFullPathName() + "/overdrive_models");
}

void OverdriveUserModels::ensureDataFolders (const juce::File& dataFolder, const juce::File& modelFolder)
{
    for (const auto& folder : { dataFolder, modelFolder })
    {
        const auto marker = folder.getChildFile ("tmp.pdl");
        if (! folder.exists())
            (void) marker.create();
        if (marker.existsAsFile())
            (void) marker.deleteFile();
    }
}

int OverdriveUserModels::scanUserModels (const juce::File& dataFolder, const juce::File& modelFolder, NeuralAmp& amp)
{
    ensureDataFolders (dataFolder, modelFolder);

    juce::StringArray paths, names;

    // Without a folder the menu still offers the built-ins, so the index range stays usable.
    // Names are matched without regard to case, as the file system of the original platform does.
    if (modelFolder.isDirectory())
    {
        for (const auto& file : modelFolder.findChildFiles (juce::File::findFiles, true, "*"))
        {
            if (! platform::matchesWildcardIgnoringCase (file.getFileName(), "*.json"))
                continue;
            paths.add (file.getFullPathName());
            names.add (displayNameFor (file));
        }
    }

    // Each file is read and checked here, so selecting it later is only a swap.
    amp.setUserModels (paths, names);
    return OverdriveModelCatalogue::numBuiltInModels + amp.userModelPaths.size();
}

juce::String OverdriveUserModels::displayNameFor (const juce::File& file)
{
    return file.getFileNameWithoutExtension().replaceCharacter ('_', ' ');
}
