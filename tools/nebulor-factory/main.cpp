// Writes Nebulor2's factory content beside the bundle (the installation folder):
//   Tables/  wavetable WAV files      Noises/  noise and one-shot samples
//   Presets/ factory presets, designed on the engine's own parameters
// Usage: nebulor_factory <installation folder>   |   nebulor_factory --params
#include "FactoryPresets.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKFolders.h"

#include "platform/Clock.h"

#include <cstdlib>
#include <iostream>

namespace
{
constexpr int64_t factoryClockMs = 1700000000000;

// Replaces one factory folder as a whole, so removed content does not linger.
bool writeFolder (const juce::File& folder, const std::function<bool (const juce::File&)>& fill)
{
    folder.deleteRecursively();
    return folder.createDirectory() && fill (folder);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: nebulor_factory <installation folder> | --params\n";
        return 2;
    }

    // A scratch home: the processors made here must not read or write the user's folders.
    juce::TemporaryFile scratch;
    scratch.getFile().createDirectory();
    setenv ("NEBULOR_HOME", scratch.getFile().getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI init;
    // Every build writes the same content: a pinned clock seeds the engine's random sources (drift,
    // random phase, the noise table) and the auditions move it on by the audio they render.
    platform::Clock::setManualTime (factoryClockMs);
    auto processor = std::make_unique<ZIRKAudioProcessor>();

    if (juce::String (argv[1]) == "--params")
    {
        for (auto* parameter : processor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                std::cout << ranged->paramID << " = " << ranged->getCurrentValueAsText()
                          << " [" << ranged->getNormalisableRange().start << ", " << ranged->getNormalisableRange().end << "]\n";
        return 0;
    }

    // A bundle path stands for the folder that holds it.
    auto root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (root.hasFileExtension (".vst3"))
        root = root.getParentDirectory();
    root.createDirectory();

    const auto tables = factory::makeFactoryTables();
    const auto noises = factory::makeFactoryNoises();

    const bool tablesOk = writeFolder (root.getChildFile (ZIRKFolders::tablesFolderName), [&] (const juce::File& f) {
        for (auto& t : tables)
            if (! factory::writeWavetableFile (f.getChildFile (t.fileName), t.samples))
                return false;
        return true;
    });
    const bool noisesOk = writeFolder (root.getChildFile (ZIRKFolders::noisesFolderName), [&] (const juce::File& f) {
        for (auto& n : noises)
            if (! factory::writeNoiseFile (f.getChildFile (n.fileName), n))
                return false;
        return true;
    });
    int presets = -1;
    const bool presetsOk = writeFolder (root.getChildFile (ZIRKFolders::presetsFolderName), [&] (const juce::File& f) {
        presets = factory::writeFactoryPresets (*processor, tables, f);
        return presets > 0;
    });

    processor.reset();
    scratch.getFile().deleteRecursively();
    if (! (tablesOk && noisesOk && presetsOk))
    {
        std::cerr << "nebulor_factory: writing the factory content failed\n";
        return 1;
    }
    std::cout << "nebulor_factory: " << tables.size() << " wavetables, " << noises.size() << " noises, "
              << presets << " presets in " << root.getFullPathName() << "\n";
    return 0;
}
