#pragma once

#include <juce_core/juce_core.h>

class NeuralAmp;

// The user's model folder and its scan for "*.json" model documents: the folders the
// processor keeps, and the menu lists it fills in the amp.
class OverdriveUserModels
{
public:
    // <documents>/klemvo/Vornax, with the documents folder from VORNAX_HOME when it is set.
    static juce::File defaultDataFolder();

    // The data folder's path followed by "/overdrive_models".
    static juce::File modelFolderFor (const juce::File& dataFolder);

    // Creates the folders when missing and removes a stray "tmp.pdl" from each; errors are ignored.
    static void ensureDataFolders (const juce::File& dataFolder, const juce::File& modelFolder);

    // Fills the amp's menu names, user paths and checked user models; returns the number of models in the menu
    // (the built-ins plus the user files), at least the built-ins even without a folder.
    static int scanUserModels (const juce::File& dataFolder, const juce::File& modelFolder, NeuralAmp& amp);

    // The menu name of a user file: the file name without its extension, "_" as blanks.
    static juce::String displayNameFor (const juce::File& file);
};
