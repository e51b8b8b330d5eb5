// Wavetable files: what the editor writes byte for byte, what it reads back from files other
// programs wrote, what it refuses with its message, and damaged files that must never crash it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ControlTestSupport.h"
#include "WTFilesSupport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"

using namespace controltest;
using namespace wtfiles;

namespace
{
// Saving and loading run as worker jobs of the editor, so the tests start one and wait with
// jobsDone before they look at files or messages. A load needs a second step: once the job is
// done, the load timer hands the table to the edited bank or reports the file. The tests then
// compare the bank's table with the one it had before, and read errors from the message boxes.
// Expected samples come from cycleValue for tables the editor saves and from rampValue for files
// written by JUCE.
constexpr int N = CZIRKWaveTable::cycleLength;

struct WTFiles : Fixture
{
    // A load as the drop does it, until the load timer handed a table to the bank or
    // reported the file; the table the bank plays afterwards.
    std::shared_ptr<CZIRKWaveTable> loadThroughEditor (const juce::File& file, std::vector<ShownMessage>& shown)
    {
        auto* b = &bank (wt().getEditedBank());
        // Holding the old table keeps it alive, so a new one cannot get the same address and the
        // comparison at the end stays reliable.
        const auto before = b->getWavetable();
        wt().loadWavetableFile (file.getFullPathName());
        EXPECT_TRUE (jobsDone());
        // Jobs first, then the timer: the timer delivers what the job has read, so the bank may
        // still have its old table when the job count reaches 0.
        waitUntil ([&] { return ! wt().isTimerRunning (ZIRKWaveTableEditorComponent::loadTimer); }, 2000);
        shown = takeMessages();
        playBlock (p);
        playBlock (p);
        auto now = b->getWavetable();
        // A refused file leaves the bank's table in place and so gives nullptr.
        return now != before ? now : nullptr;
    }

};

// Compared with the whole text of the box, so it must match the editor's wording letter for
// letter.
const juce::String invalidStructure =
    "The wavetable file has an invalid structure. Use a WAV file mith max 256 chunks of 2048 mono samples.";
} // namespace

TEST_F (WTFiles, ASavedTableIsTheExactWavetableFileWithItsClmChunk)
{
    for (int n : { 1, 3, 256 })
    {
        SCOPED_TRACE (n);
        const auto file = folder.getChildFile ("saved" + juce::String (n) + ".wav");
        wt().saveWavetableFileAsync (file, makeTable (n));
        ASSERT_TRUE (jobsDone());

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // A 100-byte header, then 2048 four-byte floats for each position: 3 positions make 100 +
        // 24576 = 24676 bytes.
        const auto length = (juce::uint32) (100 + n * 8192);
        ASSERT_EQ (bytes.getSize(), length);
        if (n == 1)
            EXPECT_EQ (bytes.getSize(), 8292u);
        if (n == 256)
            EXPECT_EQ (bytes.getSize(), 2097252u);

        // The 100 bytes before the samples, as another program must find them.
        auto le = [] (juce::uint32 v) { return std::string { (char) (v & 0xff), (char) ((v >> 8) & 0xff), (char) ((v >> 16) & 0xff), (char) (v >> 24) }; };
        // The RIFF size leaves out its own 8 bytes, so a file of 8292 bytes states 8284.
        std::string header = "RIFF" + le (length - 8) + "WAVEfmt " + le (16);
        // Format 3 is IEEE float, with 1 channel, 44100 * 4 = 176400 bytes a second, 4 bytes a
        // frame and 32 bits. The explicit lengths keep the zero bytes, at which a plain literal
        // would end.
        header += std::string ("\x03\x00\x01\x00", 4) + le (44100) + le (176400) + std::string ("\x04\x00\x20\x00", 4);
        // The character 0 is byte 48, the length of the clm text. That text starts at 44 and so
        // ends at 92, where the data chunk begins. Its first 29 characters are fixed and end at
        // 73.
        header += "clm " + std::string ("0\0\0\0", 4) + "<!>2048 00000000 wavetable ( ";
        const std::string written (static_cast<const char*> (bytes.getData()), 100);
        ASSERT_EQ (written.substr (0, 73), header);
        EXPECT_EQ (written.substr (73 + 17, 2), " )");
        // These 17 characters are only required to be printable; their wording is left open.
        for (int i = 73; i < 90; ++i)
            EXPECT_TRUE (juce::CharacterFunctions::isPrintable ((juce::juce_wchar) (unsigned char) written[(size_t) i]));
        EXPECT_EQ (written.substr (92, 8), "data" + le (length - 100));

        // Every sample's own bit pattern, lowest byte first, position after position.
        int wrong = 0;
        for (int pos = 0; pos < n; ++pos)
            for (int i = 0; i < N; ++i)
            {
                const float v = cycleValue (pos, i);
                juce::uint32 bits;
                // Compared as bits because cycleValue gives a negative zero at sample 5, which ==
                // would accept as a plain zero. Sample 5 of position 1 is at byte 100 + 2053 * 4 =
                // 8312.
                std::memcpy (&bits, &v, 4);
                if (std::memcmp (static_cast<const char*> (bytes.getData()) + 100 + (pos * N + i) * 4, le (bits).data(), 4) != 0)
                    ++wrong;
            }
        EXPECT_EQ (wrong, 0);
    }
}

TEST_F (WTFiles, ASavedTableLoadsBackAndSavingOverAFileReplacesItWhole)
{
    const auto file = folder.getChildFile ("pad digital.wav");
    wt().saveWavetableFileAsync (file, makeTable (40));
    // The first save must be finished before the second starts, or the 40-position file could be
    // the one that remains.
    ASSERT_TRUE (jobsDone());
    wt().saveWavetableFileAsync (file, makeTable (3));
    ASSERT_TRUE (jobsDone());
    EXPECT_EQ (file.getSize(), 100 + 3 * 8192) << "the longer old file is gone completely";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no temporary file left";

    std::vector<ShownMessage> shown;
    auto loaded = loadThroughEditor (file, shown);
    EXPECT_TRUE (shown.empty());
    ASSERT_NE (loaded, nullptr);
    ASSERT_EQ (loaded->getNumPositions(), 3);
    EXPECT_EQ (loaded->getWaveTableName(), "pad digital.wav");
    for (int pos = 0; pos < 3; ++pos)
        for (int i : { 0, 5, 777, N - 1 })
            EXPECT_EQ (loaded->getNaiveTable (pos)[(size_t) i], cycleValue (pos, i)) << pos << " " << i;
}

TEST_F (WTFiles, ASaveThatCannotBeWrittenIsReportedAndKeepsWhatWasThere)
{
    // A folder in the way, and a folder that does not exist.
    const auto inTheWay = folder.getChildFile ("table.wav");
    // Creating the inner file also makes table.wav a folder, and one with content, so a save that
    // cleared it away would be noticed below.
    ASSERT_TRUE (inTheWay.getChildFile ("inside.txt").create());
    const auto nowhere = folder.getChildFile ("missing").getChildFile ("table.wav");
    for (auto& target : { inTheWay, nowhere })
    {
        wt().saveWavetableFileAsync (target, makeTable (2));
        ASSERT_TRUE (jobsDone());
        // The box may open only after the job count has dropped to 0, so it is waited for
        // separately.
        waitUntil ([] { return ! openAlerts().empty(); }, 2000);
        const auto shown = takeMessages();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, "Failed");
        EXPECT_TRUE (shown[0].text.contains (target.getFullPathName())) << shown[0].text;
        EXPECT_EQ (shown[0].button, "Continue");
    }
    EXPECT_TRUE (inTheWay.getChildFile ("inside.txt").existsAsFile());
    EXPECT_FALSE (nowhere.exists());
}

TEST_F (WTFiles, FilesOfOtherProgramsLoadWhenTheyHoldWholeCyclesAndAreRefusedOtherwise)
{
    struct Case
    {
        const char* name;
        bool aiff;
        int channels, samples, bits;
        int positions; // 0: refused with the message
    };
    // 6143 samples are one short of three cycles, and 257 cycles are one over the limit that
    // full.wav just meets. Samples count per channel, so the stereo file with 2 * N gives two
    // positions, not four.
    const Case cases[] = {
        { "three cycles.wav", false, 1, 3 * N, 32, 3 },
        { "one short.wav", false, 1, 6143, 32, 0 },
        { "one too many.wav", false, 1, 257 * N, 32, 0 },
        { "full.wav", false, 1, 256 * N, 16, 256 },
        { "stereo.wav", false, 2, 2 * N, 24, 2 },
        { "two cycles.aiff", true, 1, 2 * N, 16, 2 },
        { "empty.wav", false, 1, 0, 16, 0 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile (c.name);
        ASSERT_TRUE (writeAudioFile (file, c.aiff, c.channels, c.samples, 44100.0, c.bits, rampValue));
        std::vector<ShownMessage> shown;
        auto loaded = loadThroughEditor (file, shown);
        if (c.positions == 0)
        {
            EXPECT_EQ (loaded, nullptr);
            ASSERT_EQ (shown.size(), 1u);
            EXPECT_EQ (shown[0].title, "Failed");
            EXPECT_EQ (shown[0].text, invalidStructure);
            EXPECT_EQ (shown[0].button, "Continue");
            continue;
        }
        EXPECT_TRUE (shown.empty());
        ASSERT_NE (loaded, nullptr);
        // Stops the test on a wrong count, since the loop below indexes up to the last expected
        // position.
        ASSERT_EQ (loaded->getNumPositions(), c.positions);
        EXPECT_EQ (loaded->getWaveTableName(), c.name);
        // The first channel, cycle after cycle.
        for (int pos : { 0, c.positions - 1 })
            for (int i : { 0, 1, 1000, N - 1 })
                EXPECT_NEAR (loaded->getNaiveTable (pos)[(size_t) i], rampValue (0, pos * N + i), 1.0e-6f) << pos << " " << i;
    }
}

TEST_F (WTFiles, APathThatIsNoFileIsReportedBeforeAnyJobStarts)
{
    const auto before = bank (0).getWavetable();
    for (auto path : { juce::String(), folder.getFullPathName(), folder.getChildFile ("gone.wav").getFullPathName() })
    {
        SCOPED_TRACE (path);
        wt().loadWavetableFile (path);
        // Checked straight after the call without pumping, so the path must have been turned down
        // within the call itself.
        EXPECT_EQ (wt().getRunningFileJobs(), 0);
        EXPECT_FALSE (wt().isTimerRunning (ZIRKWaveTableEditorComponent::loadTimer));
        waitUntil ([] { return ! openAlerts().empty(); }, 2000);
        const auto shown = takeMessages();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, "Failed");
        EXPECT_EQ (shown[0].text, "Wavetable file does not exist.");
    }
    // Gives the bank a block in which it could take up a table, so the comparison does not pass
    // merely because nothing ran.
    playBlock (p);
    EXPECT_EQ (bank (0).getWavetable(), before);
}

TEST_F (WTFiles, AReadStillRunningWhenTheEditorClosesLeavesItAlone)
{
    const auto file = folder.getChildFile ("big.wav");
    ASSERT_TRUE (writeAudioFile (file, false, 1, 256 * N, 44100.0, 32, rampValue));
    // Neither job is waited for, so both can still be running when the editor is deleted.
    wt().loadWavetableFileAsync (file);
    wt().saveWavetableFileAsync (folder.getChildFile ("out.wav"), makeTable (256));
    // The processor has to let go of its editor pointer before the delete. From here on wt() must
    // not be called, as it goes through e.editor; that is why the wait below watches the file's
    // size and not jobsDone.
    p.editorBeingDeleted (e.editor);
    delete e.editor;
    e.editor = nullptr;
    // The jobs finish against nothing; the written file still arrives whole.
    waitUntil ([&] { return folder.getChildFile ("out.wav").getSize() == 100 + 256 * 8192; }, 10000);
    EXPECT_EQ (folder.getChildFile ("out.wav").getSize(), 100 + 256 * 8192);
    // Callbacks the jobs posted late get to run here, while the editor is gone and the test can
    // still catch a crash.
    pump (300);
}
