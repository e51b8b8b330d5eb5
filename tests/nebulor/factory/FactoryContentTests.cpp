// Nebulor2's factory content as the build writes it beside the bundle and as the install
// script places it: every preset loads and plays, every wavetable and noise reads.
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/presets/ZIRKPresetHeaderReader.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "tests/nebulor/patch/PatchTestSupport.h"
#include "tools/nebulor-factory/FactoryAudition.h"

#include <cstdlib>
#include <set>

namespace
{
const juce::File builtBundle { NEBULOR_BUILT_BUNDLE };
juce::File factoryFolder (const char* name) { return builtBundle.getParentDirectory().getChildFile (name); }

juce::Array<juce::File> filesIn (const char* folder, const juce::String& pattern)
{
    auto files = factoryFolder (folder).findChildFiles (juce::File::findFiles, false, pattern);
    files.sort();
    return files;
}

const char* const categories[] = { "AR", "AT", "BA", "BR", "BL", "CH", "DK", "DR", "DL", "FX", "GT", "IN", "KB", "LD",
                                   "MA", "OR", "OC", "PD", "PN", "PL", "RI", "RD", "ST", "SY", "SQ", "TG", "VC", "WW" };
} // namespace

TEST (NebulorFactoryContent, WavetablesHaveTheClmLayoutAndLoadAsMorphingTables)
{
    const auto files = filesIn (ZIRKFolders::tablesFolderName, "*.wav");
    ASSERT_GE (files.size(), 40);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // Tables are built on the engine's own settings, as the editor's reader does.
    patchtest::ScopedHome home;
    auto processor = patchtest::makeProcessor();
    auto& host = processor->getEngine().getSettings();

    int analog = 0, digital = 0;
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        analog += platform::matchesWildcardIgnoringCase (file.getFileName(), "*analog*.wav") ? 1 : 0;
        digital += platform::matchesWildcardIgnoringCase (file.getFileName(), "*digital*.wav") ? 1 : 0;

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        const auto* b = static_cast<const char*> (bytes.getData());
        ASSERT_GT (bytes.getSize(), 100u);
        EXPECT_EQ (juce::String (b + 36, 4), "clm ");
        EXPECT_EQ (juce::String (b + 44, 29), "<!>2048 00000000 wavetable ( ");
        EXPECT_EQ (juce::String (b + 92, 4), "data");
        EXPECT_EQ ((bytes.getSize() - 100) % 8192, 0u);

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->lengthInSamples % 2048, 0);
        const int cycles = (int) (reader->lengthInSamples / 2048);
        EXPECT_GE (cycles, 4) << "a table needs positions to morph between";
        EXPECT_LE (cycles, CZIRKWaveTable::maxPositions);

        CZIRKWaveTable::SampleSource source;
        source.numCycles = cycles;
        source.name = file.getFileName();
        juce::AudioBuffer<float> audio (1, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);
        source.samples.assign (audio.getReadPointer (0), audio.getReadPointer (0) + audio.getNumSamples());
        EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.5f);
        // Neighbouring positions differ, so moving the position is heard.
        float change = 0.0f;
        for (int i = 0; i < 2048; ++i)
            change = std::max (change, std::abs (source.samples[(size_t) i] - source.samples[(size_t) (2048 * (cycles - 1) + i)]));
        EXPECT_GT (change, 0.05f);

        CZIRKWaveTable table (host);
        EXPECT_TRUE (table.setFromSampleArrays (source, 0));
        EXPECT_EQ (table.getNumPositions(), cycles);
    }
    EXPECT_GE (analog, 12);
    EXPECT_GE (digital, 12);
}

TEST (NebulorFactoryContent, NoiseSamplesReadAsMonoAudio)
{
    const auto files = filesIn (ZIRKFolders::noisesFolderName, "*.wav");
    ASSERT_GE (files.size(), 8);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::set<juce::String> kinds;
    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 1u);
        ASSERT_GT (reader->lengthInSamples, 4410);
        juce::AudioBuffer<float> audio (1, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);
        const auto peak = audio.getMagnitude (0, 0, audio.getNumSamples());
        EXPECT_GT (peak, 0.3f);
        EXPECT_LT (peak, 1.0f);
        kinds.insert (file.getFileName().upToFirstOccurrenceOf (" ", false, false));
    }
    EXPECT_EQ (kinds, (std::set<juce::String> { "noise", "shot" }));
}

// One pass over every preset: it loads through the reader without an error, its held chord
// and phrase are finite, audible and below clipping, it keeps below -1 dBFS and free of offset
// over the whole keyboard, and it sounds unlike every other preset.
TEST (NebulorFactoryContent, EveryPresetLoadsPlaysAndDiffersFromTheOthers)
{
    const auto files = filesIn (ZIRKFolders::presetsFolderName, "*.znp");
    ASSERT_GE (files.size(), 150);

    patchtest::ScopedHome home;
    auto processor = patchtest::makeProcessor();
    std::map<juce::String, int> perCategory;
    std::vector<std::pair<juce::String, factory::Fingerprint>> prints;

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        ZIRKPresetElement header;
        ASSERT_EQ (ZIRKPresetHeaderReader::readHeader (file, {}, header), ZIRKPresetHeaderReader::Result::filled);
        EXPECT_EQ (header.author, "Factory");
        EXPECT_TRUE (header.tags.isNotEmpty());
        EXPECT_EQ (file.getFileNameWithoutExtension(), header.category + " " + header.name);
        ++perCategory[header.category];

        auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr);
        processor->clearErrorState();
        ZIRKPresetElement loaded;
        processor->loadPatchTree (*xml, 0, processor->getPresetData().getCurrentPreset(), 1, true, true, loaded);
        ASSERT_EQ (processor->getErrorCode(), 0);
        auto table = processor->getEngine().getPoly().getOscillatorBank (0).getWavetable();
        ASSERT_NE (table, nullptr);

        const auto audio = factory::renderAudition (*processor);
        ASSERT_TRUE (factory::allFinite (audio));
        const auto peak = factory::peakOf (audio);
        // Levelled over the whole keyboard at full velocity, a slow swell (a riser) is quiet in
        // this short chord at velocity 100, but never below -34 dBFS.
        EXPECT_GT (peak, 0.02f);
        EXPECT_LT (peak, 1.0f);
        prints.emplace_back (header.category + " " + header.name, factory::fingerprintOf (audio));

        // Over the whole keyboard at full velocity: no clipping, no offset.
        std::vector<factory::Segment> segments;
        const auto keyboard = factory::renderKeyboard (*processor, segments);
        ASSERT_TRUE (factory::allFinite (keyboard));
        EXPECT_LT (factory::peakOf (keyboard), factory::keyboardPeakLimit);
        juce::String where;
        EXPECT_LT (factory::worstMeanOf (keyboard, segments, &where), factory::keyboardMeanLimit) << where;

        // NEBULOR_AUDITION_DIR=<folder> keeps every audition as a WAV file for listening.
        if (const char* dir = std::getenv ("NEBULOR_AUDITION_DIR"))
        {
            const auto out = juce::File (dir).getChildFile (file.getFileNameWithoutExtension() + ".wav");
            out.deleteFile();
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::OutputStream> stream (out.createOutputStream());
            std::unique_ptr<juce::AudioFormatWriter> writer (stream != nullptr ? wav.createWriterFor (stream.get(), factory::auditionRate, 2, 24, {}, 0) : nullptr);
            if (writer != nullptr)
            {
                stream.release();
                writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
            }
        }
    }

    for (const char* code : categories)
        EXPECT_GE (perCategory[code], 5) << code;
    EXPECT_EQ (perCategory.size(), std::size (categories));

    for (size_t i = 0; i < prints.size(); ++i)
        for (size_t j = i + 1; j < prints.size(); ++j)
            EXPECT_GT (factory::spectralDistance (prints[i].second, prints[j].second), 1.0f)
                << prints[i].first << " sounds like " << prints[j].first;
}

// The install script puts the factory folders where the installation-folder search finds
// them: below NEBULOR_HOME/Install here, beside the bundle otherwise. The user's folders stay.
// The generator runs at every build; two runs of one category must write the same presets, down
// to the level each is set to.
TEST (NebulorFactoryContent, GeneratorWritesTheSamePresetsTwice)
{
    juce::TemporaryFile first, second;
    setenv ("NEBULOR_FACTORY_ONLY", "DK", 1);
    for (auto* out : { &first, &second })
    {
        juce::ChildProcess tool;
        ASSERT_TRUE (tool.start (juce::StringArray { NEBULOR_FACTORY_TOOL, out->getFile().getFullPathName() }, 0));
        ASSERT_TRUE (tool.waitForProcessToFinish (600000));
        ASSERT_EQ (tool.getExitCode(), 0u);
    }
    unsetenv ("NEBULOR_FACTORY_ONLY");

    const auto presets = first.getFile().getChildFile (ZIRKFolders::presetsFolderName).findChildFiles (juce::File::findFiles, false, "*.znp");
    ASSERT_EQ (presets.size(), 6);
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.getFileName().toStdString());
        juce::MemoryBlock a, b;
        ASSERT_TRUE (preset.loadFileAsData (a));
        ASSERT_TRUE (second.getFile().getChildFile (ZIRKFolders::presetsFolderName).getChildFile (preset.getFileName()).loadFileAsData (b));
        EXPECT_TRUE (a == b);
    }
    first.getFile().deleteRecursively();
    second.getFile().deleteRecursively();
}

TEST (NebulorFactoryContent, InstalledFolderIsFoundAndScannedInNameOrder)
{
    EXPECT_EQ (platform::UserFolders::installationFolderFor (builtBundle.getChildFile ("Contents/x86_64-linux/ZIRKnebulor2.so")),
               builtBundle.getParentDirectory());

    patchtest::ScopedHome home;
    const auto install = home.root.getChildFile ("Install");
    const auto userPreset = ZIRKFolders::documentsFolder().getChildFile ("Presets/SY Mine.znp");
    ASSERT_TRUE (userPreset.getParentDirectory().createDirectory());
    ASSERT_TRUE (userPreset.replaceWithText ("<ZIRKnebulor2 PatchVersion=\"ZIRKNebulorParamsV2.20000\" PatchName=\"Mine\" PatchCategory=\"SY\"/>"));
    // Stale content in the installed factory folder is replaced as a whole.
    ASSERT_TRUE (install.getChildFile ("Presets/XX Old.znp").create());

    const auto command = juce::String ("\"") + NEBULOR_INSTALL_SCRIPT + "\" \"" + builtBundle.getFullPathName() + "\" \""
                       + install.getFullPathName() + "\"";
    ASSERT_EQ (std::system (command.toRawUTF8()), 0);

    EXPECT_EQ (juce::File (getInstallationFolder()), install);
    EXPECT_TRUE (install.getChildFile ("ZIRKnebulor2.vst3").isDirectory());
    EXPECT_FALSE (install.getChildFile ("Presets/XX Old.znp").exists());
    EXPECT_EQ (userPreset.loadFileAsString(), "<ZIRKnebulor2 PatchVersion=\"ZIRKNebulorParamsV2.20000\" PatchName=\"Mine\" PatchCategory=\"SY\"/>");
    for (const char* folder : { ZIRKFolders::tablesFolderName, ZIRKFolders::noisesFolderName })
        EXPECT_EQ (install.getChildFile (folder).getNumberOfChildFiles (juce::File::findFiles),
                   factoryFolder (folder).getNumberOfChildFiles (juce::File::findFiles));

    const auto factory = filesIn (ZIRKFolders::presetsFolderName, "*.znp");
    auto processor = patchtest::makeProcessor();
    // Init, the user's preset and every factory preset.
    ASSERT_EQ (processor->getNumPrograms(), factory.size() + 2);
    // The user's folder is scanned first, then the factory folder, each in name order.
    EXPECT_EQ (processor->getProgramName (1).removeCharacters (" "), "SYMine");
    for (int i = 0; i < factory.size(); ++i)
        EXPECT_EQ (processor->getProgramName (i + 2).removeCharacters (" "),
                   factory[i].getFileNameWithoutExtension().removeCharacters (" "));
}
