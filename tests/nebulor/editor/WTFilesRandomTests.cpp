// The random patch's wavetables and sample: which files it may choose, what a grown table
// looks like, and that the engine plays on afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WTFilesSupport.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace controltest;
using namespace wtfiles;

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;

struct WTFilesRandom : Fixture
{
    // Cycles of a file tell it apart: cycle k of file f holds f + 1 at sample 0.
    juce::File tableFile (const juce::File& dir, const juce::String& name, int cycles, int tag)
    {
        dir.createDirectory();
        const auto f = dir.getChildFile (name);
        // The extension picks the format, and cycles is a length in samples, so 3 * N makes three
        // cycles. Sample 0 of a cycle is 0.5 and the others are tag / 64, at most 0.078 for the
        // tags used here, so the file's peak is 0.5.
        EXPECT_TRUE (writeAudioFile (f, name.endsWithIgnoreCase (".aiff"), 1, cycles, 44100.0, 16,
                                     [tag] (int, int i) { return i % N == 0 ? 0.5f : (float) tag / 64.0f; }));
        return f;
    }
};
} // namespace

TEST_F (WTFilesRandom, AnAnalogOrDigitalTableIsARandomFileOfThatKindFromTheFolders)
{
    // The second folder has a semicolon in its name, the same character that separates folders in
    // the list.
    const auto tables = folder.getChildFile ("tables"), more = folder.getChildFile ("more;tables");
    tableFile (tables, "bass analog 1.wav", 3 * N, 1);
    tableFile (tables, "pad digital.wav", 2 * N, 2);
    tableFile (more, "Lead ANALOG.aiff", 4 * N, 3);
    // 6143 is one sample short of three cycles of 2048, so the length is no whole number of
    // cycles.
    tableFile (more, "broken analog.wav", 6143, 4); // refused by the reader
    // The name contains "analog" but ends in .flac, so matching the word alone would let it in.
    tableFile (more, "analog.txt.flac", N, 5);
    // The list has a space after the separator, quotes around the folder that contains a
    // semicolon, and empty entries at the end. Splitting at each semicolon would cut the second
    // folder in two and its files would not be found.
    p.setRootFolders ({}, tables.getFullPathName() + "; \"" + more.getFullPathName() + "\" ;;", {});

    std::set<juce::String> chosen;
    // The choice is random, so it is repeated until both good files can be expected to have come
    // up.
    for (int call = 0; call < 24; ++call)
    {
        wt().randomizeWavetable (2, true, false);
        EXPECT_EQ (wt().getEditedBank(), 2);
        auto t = bank (2).getWavetable();
        const auto name = t->getWaveTableName();
        chosen.insert (name);
        // When the refused file is drawn the bank keeps what it had, which may be its initial
        // table, so the details are checked just for the two known names.
        if (name == "bass analog 1.wav" || name == "Lead ANALOG.aiff")
        {
            EXPECT_EQ (t->getNumPositions(), name.startsWith ("bass") ? 3 : 4);
            EXPECT_NEAR (peakOf (*t), 1.0f, 1.0e-6f) << "normalized to one common peak";
        }
    }
    // Both analog files are chosen (two calls within one second need not choose alike); the
    // broken one leaves the bank as it was.
    EXPECT_TRUE (chosen.count ("bass analog 1.wav") && chosen.count ("Lead ANALOG.aiff"));
    for (auto* never : { "broken analog.wav", "pad digital.wav", "analog.txt.flac" })
        EXPECT_EQ (chosen.count (never), 0u) << never;
    // Each edit that was begun has ended, those of refused files included. A count left above zero
    // would mean that the bank still counts as being edited.
    EXPECT_EQ (bank (2).getRunningEditCount(), 0);
    EXPECT_FALSE (p.getEngine().isSuspendRequested());
    EXPECT_EQ (p.getErrorCode(), 0);
    // Leaves time for a message that is shown late, so that finding none means something.
    pump (300);
    EXPECT_TRUE (takeMessages().empty()) << "a refused random file says nothing";

    // With the flags the other way round a digital file is wanted. The folders hold one, so a
    // single call settles it.
    wt().randomizeWavetable (1, false, true);
    EXPECT_EQ (bank (1).getWavetable()->getWaveTableName(), "pad digital.wav");
    EXPECT_EQ (bank (1).getWavetable()->getNumPositions(), 2);
}

TEST_F (WTFilesRandom, AGrownTableIsRecordedPassAfterPassAndNormalized)
{
    // Bank 0 comes twice, so a table is also grown in a bank that already holds a grown one.
    for (int b : { 0, 3, 0 })
    {
        SCOPED_TRACE (b);
        wt().randomizeWavetable (b, false, false);
        auto t = bank (b).getWavetable();
        ASSERT_NE (t, nullptr);
        EXPECT_GE (t->getNumPositions(), 1);
        EXPECT_LE (t->getNumPositions(), 256);
        const float peak = peakOf (*t);
        // A silent table has peak 0 and cannot be scaled up to 1, so both results are accepted.
        EXPECT_TRUE (peak == 0.0f || std::abs (peak - 1.0f) < 1.0e-5f) << peak;
        EXPECT_EQ (wt().getCopyPasteWavetable() != nullptr, true);
        EXPECT_FALSE (bank (b).isRecording());
        EXPECT_EQ (bank (b).getRunningEditCount(), 0);
    }
    EXPECT_FALSE (p.getEngine().isSuspendRequested());
    EXPECT_EQ (p.getErrorCode(), 0);
    // The engine plays the new tables.
    playBlock (p);
    // No changed table is left waiting after a block, so the engine has taken over the new one.
    EXPECT_EQ (bank (0).getChangedWavetable(), nullptr);
}

TEST_F (WTFilesRandom, ARandomSampleComesFromAnyOfTheSampleFolders)
{
    const auto a = folder.getChildFile ("a"), b = folder.getChildFile ("b");
    a.createDirectory();
    // The second sample lies one level down and has its extension in capitals, so the search must
    // go into subfolders and ignore case.
    b.getChildFile ("deep").createDirectory();
    ASSERT_TRUE (writeAudioFile (a.getChildFile ("kick.wav"), false, 1, 500, 44100.0, 16, rampValue));
    ASSERT_TRUE (writeAudioFile (b.getChildFile ("deep").getChildFile ("Snare.AIFF"), true, 2, 700, 44100.0, 16, rampValue));
    ASSERT_TRUE (a.getChildFile ("readme.txt").replaceWithText ("x"));
    p.setRootFolders ({}, {}, a.getFullPathName() + ";" + b.getFullPathName());

    std::set<juce::String> chosen;
    for (int call = 0; call < 30; ++call)
    {
        wt().loadRandomSample();
        auto sound = wt().getCurSamplerSound();
        ASSERT_NE (sound, nullptr);
        chosen.insert (sound->getName());
    }
    // Comparing the whole set shows both that the two folders are used and that readme.txt is not
    // chosen.
    EXPECT_EQ (chosen, (std::set<juce::String> { "kick.wav", "Snare.AIFF" }));

    // No folder with samples: the pending sound stays.
    p.setRootFolders ({}, {}, folder.getChildFile ("none").getFullPathName());
    const auto before = wt().getCurSamplerSound();
    wt().loadRandomSample();
    EXPECT_EQ (wt().getCurSamplerSound(), before);
}
