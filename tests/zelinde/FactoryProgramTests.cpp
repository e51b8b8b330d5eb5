// Every factory program, played as a user first tries it: a held note and a fast phrase at
// full velocity. Each must sound (finite, audible, below -1 dBFS), be pitched unless its name
// says noise or effect, and differ from every other program. The programs are split over
// shards that run side by side; telling them apart needs them all in one place.
#include "ZelindeTestHome.h"
#include "tools/zelinde-factory/ProgramAudition.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"

#include <cstdlib>
#include <vector>

namespace
{
constexpr int shards = 8;
constexpr int factory_programs = 143;

int base_note (const juce::String& name)
{
    if (name.startsWith ("BASS") || name.startsWith ("SEQ"))
        return 36;
    if (name.startsWith ("PAD") || name.startsWith ("KEYS"))
        return 57;
    return 60;
}

bool may_be_noise (const juce::String& name)
{
    return name.startsWith ("FX") || name.contains ("NOISE");
}

// Bank A's programs, then bank B's, each in name order.
juce::Array<juce::File> factory_program_files()
{
    {
        ZelindeAudioProcessor first; // as the instrument offers them
        EXPECT_EQ (first.getNumPrograms(), factory_programs + 1); // and the scratch sound
    }
    juce::Array<juce::File> programs;
    for (const auto* bank : { "A", "B" })
    {
        auto files = get_bank_folder (bank).findChildFiles (juce::File::findFiles, false, "*.mlprog");
        files.sort();
        programs.addArray (files);
    }
    return programs;
}

juce::String where (const juce::File& file)
{
    return file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension();
}

class ZelindeFactoryPrograms : public zelindetest::WithHome, public ::testing::WithParamInterface<int>
{
};

using ZelindeFactoryProgramSignatures = zelindetest::WithHome;
} // namespace

TEST_P (ZelindeFactoryPrograms, EveryProgramSoundsCleanAndPitched)
{
    const auto programs = factory_program_files();
    ASSERT_EQ (programs.size(), factory_programs);

    // ZELINDE_AUDITION_DIR=<folder> also writes every take as a WAV file there, for listening.
    const char* listen_path = std::getenv ("ZELINDE_AUDITION_DIR");
    const juce::File listen_dir = listen_path != nullptr ? juce::File (listen_path) : juce::File();

    int played = 0;
    for (int i = GetParam(); i < programs.size(); i += shards)
    {
        const auto& file = programs.getReference (i);
        auto program = juce::parseXML (file);
        ASSERT_NE (program, nullptr) << file.getFullPathName();
        const auto name = file.getFileNameWithoutExtension();
        const auto result = ProgramAudition::audition (*program, base_note (name));
        const auto at = where (file);

        EXPECT_TRUE (result.finite()) << at;
        EXPECT_LT (result.held.peak, 0.891f) << at << " held note clips";
        EXPECT_LT (result.phrase.peak, 0.891f) << at << " phrase clips";
        EXPECT_GT (result.held.rms, 0.01f) << at << " held note nearly silent";
        EXPECT_GT (result.phrase.rms, 0.01f) << at << " phrase nearly silent";
        if (! may_be_noise (name))
            EXPECT_LT (result.noisiness, 0.5f) << at << " is mostly noise";

        if (listen_dir != juce::File())
        {
            listen_dir.createDirectory();
            ProgramAudition::write_wav (result.held.audio, listen_dir.getChildFile (name + " held.wav"));
            ProgramAudition::write_wav (result.phrase.audio, listen_dir.getChildFile (name + " phrase.wav"));
            std::printf ("%-22s peak %6.1f / %6.1f dB  rms %6.1f / %6.1f dB  noise %.3f\n", at.toRawUTF8(),
                         juce::Decibels::gainToDecibels (result.held.peak),
                         juce::Decibels::gainToDecibels (result.phrase.peak),
                         juce::Decibels::gainToDecibels (result.held.rms),
                         juce::Decibels::gainToDecibels (result.phrase.rms), result.noisiness);
        }
        ++played;
    }
    // The shards between them play each program once.
    EXPECT_EQ (played, (factory_programs - GetParam() + shards - 1) / shards);
}

INSTANTIATE_TEST_SUITE_P (Shards, ZelindeFactoryPrograms, ::testing::Range (0, shards));

// The signature needs the held note and the phrase, not the second render that measures noise.
TEST_F (ZelindeFactoryProgramSignatures, EveryProgramSoundsItsOwn)
{
    const auto programs = factory_program_files();
    ASSERT_EQ (programs.size(), factory_programs);

    struct Heard
    {
        juce::String name;
        ProgramAudition::Result result;
    };
    std::vector<Heard> heard;
    for (const auto& file : programs)
    {
        auto program = juce::parseXML (file);
        ASSERT_NE (program, nullptr) << file.getFullPathName();
        auto result = ProgramAudition::audition (*program, base_note (file.getFileNameWithoutExtension()), false);
        result.held.audio.setSize (0, 0);
        result.phrase.audio.setSize (0, 0);
        heard.push_back ({ where (file), std::move (result) });
    }

    for (size_t i = 0; i < heard.size(); ++i)
        for (size_t j = i + 1; j < heard.size(); ++j)
            EXPECT_GT (ProgramAudition::signature_distance (heard[i].result, heard[j].result), 1.0f)
                << heard[i].name << " sounds like " << heard[j].name;
}
