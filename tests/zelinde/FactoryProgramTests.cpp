// Every factory program, played as a user first tries it: a held note and a fast phrase at
// full velocity. Each must sound (finite, audible, below -1 dBFS), be pitched unless its name
// says noise or effect, and differ from every other program.
#include "ZelindeTestHome.h"
#include "tools/zelinde-factory/ProgramAudition.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/ZelindeFiles.h"

#include <cstdlib>
#include <vector>

namespace
{
struct Heard
{
    juce::String name;
    ProgramAudition::Result result;
};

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
} // namespace

using ZelindeFactoryPrograms = zelindetest::WithHome;

TEST_F (ZelindeFactoryPrograms, EveryProgramSoundsCleanPitchedAndItsOwn)
{
    {
        ZelindeAudioProcessor installer; // the first instance unpacks the factory banks
        EXPECT_EQ (installer.getNumPrograms(), 144); // the 143 factory programs and the scratch sound
    }
    // ZELINDE_AUDITION_DIR=<folder> also writes every take as a WAV file there, for listening.
    const char* listen_path = std::getenv ("ZELINDE_AUDITION_DIR");
    const juce::File listen_dir = listen_path != nullptr ? juce::File (listen_path) : juce::File();

    std::vector<Heard> heard;
    for (const auto* bank : { "A", "B" })
    {
        auto files = get_bank_folder (bank).findChildFiles (juce::File::findFiles, false, "*.mlprog");
        files.sort();
        for (const auto& file : files)
        {
            auto program = juce::parseXML (file);
            ASSERT_NE (program, nullptr) << file.getFullPathName();
            const auto name = file.getFileNameWithoutExtension();
            auto result = ProgramAudition::audition (*program, base_note (name));
            const auto where = juce::String (bank) + "/" + name;

            EXPECT_TRUE (result.finite()) << where;
            EXPECT_LT (result.held.peak, 0.891f) << where << " held note clips";
            EXPECT_LT (result.phrase.peak, 0.891f) << where << " phrase clips";
            EXPECT_GT (result.held.rms, 0.01f) << where << " held note nearly silent";
            EXPECT_GT (result.phrase.rms, 0.01f) << where << " phrase nearly silent";
            if (! may_be_noise (name))
                EXPECT_LT (result.noisiness, 0.5f) << where << " is mostly noise";

            if (listen_dir != juce::File())
            {
                listen_dir.createDirectory();
                ProgramAudition::write_wav (result.held.audio, listen_dir.getChildFile (name + " held.wav"));
                ProgramAudition::write_wav (result.phrase.audio, listen_dir.getChildFile (name + " phrase.wav"));
                std::printf ("%-22s peak %6.1f / %6.1f dB  rms %6.1f / %6.1f dB  noise %.3f\n", where.toRawUTF8(),
                             juce::Decibels::gainToDecibels (result.held.peak),
                             juce::Decibels::gainToDecibels (result.phrase.peak),
                             juce::Decibels::gainToDecibels (result.held.rms),
                             juce::Decibels::gainToDecibels (result.phrase.rms), result.noisiness);
            }
            result.held.audio.setSize (0, 0);
            result.phrase.audio.setSize (0, 0);
            heard.push_back ({ where, std::move (result) });
        }
    }
    EXPECT_EQ (heard.size(), 143u);

    for (size_t i = 0; i < heard.size(); ++i)
        for (size_t j = i + 1; j < heard.size(); ++j)
            EXPECT_GT (ProgramAudition::signature_distance (heard[i].result, heard[j].result), 1.0f)
                << heard[i].name << " sounds like " << heard[j].name;
}
