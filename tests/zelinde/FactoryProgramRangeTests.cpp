// Every factory program played over the whole keyboard at full velocity: held notes from C1
// to C7 and fast phrases that climb two octaves from C1, C2, C3 and C5 must stay finite and
// below -1 dBFS. A sound levelled on its home note alone can clip an octave or two away,
// where its filters ring loudest. The programs are split over shards that run side by side.
#include "ZelindeTestHome.h"
#include "tools/zelinde-factory/ProgramAudition.h"
#include "zelinde/core/files/ZelindeFiles.h"

namespace
{
constexpr int shards = 8;

class ZelindeFactoryProgramRange : public zelindetest::WithHome, public ::testing::WithParamInterface<int>
{
};
} // namespace

TEST_P (ZelindeFactoryProgramRange, EveryNoteAndPhraseOverTheKeyboardStaysBelowMinusOneDecibel)
{
    juce::Array<juce::File> programs;
    for (const auto* bank : { "A", "B" })
    {
        auto files = get_bank_folder (bank).findChildFiles (juce::File::findFiles, false, "*.mlprog");
        files.sort();
        programs.addArray (files);
    }
    ASSERT_EQ (programs.size(), 143);

    int played = 0;
    for (int i = GetParam(); i < programs.size(); i += shards)
    {
        const auto& file = programs.getReference (i);
        auto program = juce::parseXML (file);
        ASSERT_NE (program, nullptr) << file.getFullPathName();
        const auto where = file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension();
        const auto walk = ProgramAudition::play_held_walk (*program);
        EXPECT_TRUE (walk.finite) << where << " held over the keyboard";
        EXPECT_LT (walk.peak, 0.891f) << where << " held over the keyboard peaks at "
                                      << juce::Decibels::gainToDecibels (walk.peak) << " dBFS";
        for (int root : ProgramAudition::keyboard_roots)
        {
            const auto take = ProgramAudition::play_phrase (*program, root);
            EXPECT_TRUE (take.finite) << where << " from note " << root;
            EXPECT_LT (take.peak, 0.891f) << where << " from note " << root << " peaks at "
                                          << juce::Decibels::gainToDecibels (take.peak) << " dBFS";
        }
        ++played;
    }
    EXPECT_GE (played, 143 / shards);
}

INSTANTIATE_TEST_SUITE_P (Shards, ZelindeFactoryProgramRange, ::testing::Range (0, shards));
