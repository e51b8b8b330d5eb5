// Sampled audio into wavetable positions, and positions out to single-cycle WAV files.
#include <gtest/gtest.h>

#include <cmath>

#include "WTFilesSupport.h"
#include "nebulor/editor/wavetable/ZIRKCycleFiles.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

using namespace controltest;
using namespace wtfiles;

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;
const double twoPi = juce::MathConstants<double>::pi * 2.0;

struct WTFilesResample : Fixture
{
    // The sound the sample editor works on, as a loaded file would leave it.
    ZIRKSamplerSound::Ptr giveSample (int channels, int length, const std::function<float (int, int)>& value, int rate = 44100)
    {
        // The buffer has at least one frame even when length is 0, while the sound is still told
        // the real length.
        juce::AudioBuffer<float> audio (channels, juce::jmax (1, length));
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                audio.setSample (c, i, value (c, i));
        juce::BigInteger notes;
        notes.setRange (0, 128, true);
        ZIRKSamplerSound::Ptr sound = new ZIRKSamplerSound ("voice.wav", audio, length, rate, notes, 60);
        // The sound becomes the engine's changed sampler sound, which is where the editor finds
        // it. The tests then set the loop on the same object through the returned pointer.
        p.getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (sound.get());
        return sound;
    }

    // Sets the number of cycles a selection is cut into, through the parameter's text as a user
    // would type it.
    void setCycles (int n) { p.setParameterText ("m_iWavWTPos", juce::String (n), true); }

    std::shared_ptr<CZIRKWaveTable> playing()
    {
        // The banks are read after two blocks, so the result is the table that the engine plays
        // and not one still waiting. Tests call this after an edit and compare pointers to see
        // whether the table was replaced.
        playBlock (p);
        playBlock (p);
        return bank (wt().getEditedBank()).getWavetable();
    }

    // Largest difference between a position and one cycle of sin (2 pi j / 2048).
    static float offSine (CZIRKWaveTable& t, int pos)
    {
        float worst = 0.0f;
        for (int j = 0; j < N; ++j)
            worst = juce::jmax (worst, std::abs (t.getNaiveTable (pos)[(size_t) j] - (float) std::sin (twoPi * j / N)));
        return worst;
    }
};

// Rises from -0.5 in steps of 1 / length. No value comes twice, so an output sample tells which
// input sample it was taken from.
std::vector<float> ramp (int length)
{
    std::vector<float> v ((size_t) length);
    for (int i = 0; i < length; ++i)
        v[(size_t) i] = (float) i / (float) length - 0.5f;
    return v;
}
} // namespace

TEST_F (WTFilesResample, RunsOfSamplesAreStretchedIntoCycles)
{
    auto table = makeTable (1);
    auto& t = *table;
    const auto v4096 = ramp (4096), v1024 = ramp (1024), v2048 = ramp (2048);

    // With 0 as the last argument the whole input becomes one cycle. 4096 samples into 2048 take
    // every second one, which needs no interpolation, so exact equality can be asked for.
    wt().resampleIntoPositions (t, 0, 1, v4096.data(), 4096, 0);
    for (int j : { 0, 1, 1000, N - 1 })
        EXPECT_EQ (t.getNaiveTable (0)[(size_t) j], v4096[(size_t) (2 * j)]) << j;

    // Each input sample over two outputs; the last one halfway back to the first sample.
    wt().resampleIntoPositions (t, 0, 1, v1024.data(), 1024, 0);
    // Output 10 falls on input 5 and output 11 on 5.5, halfway between 5 and 6. Output 2047 falls
    // on 1023.5, and the neighbour after the last sample is the first one, which keeps the cycle
    // closed.
    EXPECT_EQ (t.getNaiveTable (0)[10], v1024[5]);
    EXPECT_FLOAT_EQ (t.getNaiveTable (0)[11], 0.5f * (v1024[5] + v1024[6]));
    EXPECT_FLOAT_EQ (t.getNaiveTable (0)[N - 1], 0.5f * (v1024[1023] + v1024[0]));

    // Four runs of 512 samples become positions 2..5; the table grows to hold them.
    wt().resampleIntoPositions (t, 2, 4, v2048.data(), 2048, 512);
    // The table had one position. Positions 2 to 5 are filled, so it must now have six, with
    // position 1 added on the way.
    ASSERT_EQ (t.getNumPositions(), 6);
    // A run of 512 samples gives four outputs for each input, so output 8 is input 2 of its run:
    // for k = 3 that is sample 1538.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (t.getNaiveTable (2 + k)[8], v2048[(size_t) (k * 512 + 2)]) << k;
    for (float s : t.getNaiveTable (1))
        ASSERT_EQ (s, 0.0f) << "the position added in between is silent";

    // Past 256 positions, or nothing to stretch: nothing happens.
    const auto before = t.getNaiveTable (0);
    // 250 + 7 = 257 is one position too many, the next call has no input samples and the last asks
    // for no positions. None may alter the table, not even in part.
    wt().resampleIntoPositions (t, 250, 7, v2048.data(), 2048, 0);
    wt().resampleIntoPositions (t, 0, 1, v2048.data(), 0, 0);
    wt().resampleIntoPositions (t, 0, 0, v2048.data(), 2048, 0);
    EXPECT_EQ (t.getNumPositions(), 6);
    EXPECT_EQ (t.getNaiveTable (0), before);
}

TEST_F (WTFilesResample, ASampleIsCutIntoItsCyclesAsPositionsOfTheEditedBank)
{
    // 100 Hz at 44100 Hz: a cycle of 441 samples, upside down on the right channel.
    auto sound = giveSample (2, 44100, [] (int c, int i) { return (float) (std::sin (twoPi * i / 441.0) * (c == 0 ? 1.0 : -1.0)); });
    wt().selectOscBank (1);

    // A selection, the number of cycles asked of it, the channel to take (0 left, 1 right), and
    // the name the new table must get.
    struct Case
    {
        int loopStart, loopEnd; // -1: no loop, the whole sample
        int cycles, channel;
        const char* name;
    };
    // The cycle counts match the sine's period of 441: 4410 samples hold 10 cycles, 441 * 5 hold
    // 5, and the whole 44100 hold 100. The second selection starts 100 samples into a cycle, so
    // its start level is not zero and cutting at zero crossings would not do.
    const Case cases[] = {
        { 0, 4410, 10, 0, "voice.wav (L)" },
        { 441 * 20 + 100, 441 * 25 + 100, 5, 1, "voice.wav (R)" },
        { -1, -1, 100, 0, "voice.wav (L)" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.cycles);
        if (c.loopStart < 0)
            sound->clearLoopPending();
        else
            sound->setLoopPending (c.loopStart, c.loopEnd);
        setCycles (c.cycles);
        wt().resampleSelectionToPositions (c.channel, nullptr);
        // The edit of the bank must be closed again when the call returns.
        EXPECT_EQ (bank (1).getRunningEditCount(), 0);
        auto t = playing();
        // A cycle whose crossing falls just behind the expected length is passed over.
        EXPECT_GE (t->getNumPositions(), c.cycles - 1);
        EXPECT_LE (t->getNumPositions(), c.cycles);
        EXPECT_EQ (t->getWaveTableName(), c.name);
        EXPECT_EQ (t, wt().getGeneratorBaseWavetable()) << "the bank's new table is the generator base";
        EXPECT_FALSE (t->isMultiSelect());
        EXPECT_EQ (t->getSelectedPosition(), 0);
        // Every position is one whole cycle from one crossing of its start level to the next.
        for (int pos = 0; pos < t->getNumPositions(); ++pos)
        {
            auto& cycle = t->getNaiveTable (pos);
            // The search starts at the opposite limits, so the first sample inside the range
            // replaces them. The assignment inside the index keeps the place of the peak together
            // with its value.
            float high = -1, low = 1;
            int highAt = 0, lowAt = 0;
            for (int j = 0; j < N; ++j)
            {
                if (cycle[(size_t) j] > high)
                    high = cycle[(size_t) (highAt = j)];
                if (cycle[(size_t) j] < low)
                    low = cycle[(size_t) (lowAt = j)];
            }
            EXPECT_GT (high, 0.99f) << pos;
            EXPECT_LT (low, -0.99f) << pos;
            // The top and bottom of a sine lie half a cycle apart: 1024 samples, with 40 allowed
            // either way. Two cycles squeezed into one position, or half a cycle stretched over
            // it, would miss this.
            EXPECT_NEAR (std::abs (highAt - lowAt), N / 2, N / 50) << pos;
            // The ends must nearly meet, or the position would click each time it repeats.
            EXPECT_NEAR (cycle[0], cycle[N - 1], 0.02f) << pos;
        }
    }
    // The last case starts at sample 0 of the sine, so position 0 can be compared with a sine that
    // has no phase shift.
    EXPECT_LT (offSine (*bank (1).getWavetable(), 0), 0.03f);
}

TEST_F (WTFilesResample, SelectionsWithoutCyclesGiveOneSilentPositionNamedAfterTheSample)
{
    // Ways for the search to find no cycle; silence replaces the sine with zeros.
    struct Case
    {
        const char* label;
        int length, loopStart, loopEnd, cycles;
        bool silence;
    };
    // The first selection starts and ends at 500. The second has nothing that crosses a level. The
    // third splits 4000 samples into 200 cycles, so cycles of 20 samples are expected where the
    // sine's are 441 long.
    const Case cases[] = {
        { "a selection of one sample", 44100, 500, 500, 32, false },
        { "ten seconds of silence", 441000, -1, -1, 256, true },
        { "a mono sample asked for its right channel", 4000, -1, -1, 200, false },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto sound = giveSample (1, c.length, [&] (int, int i) { return c.silence ? 0.0f : (float) std::sin (twoPi * i / 441.0); });
        if (c.loopStart >= 0)
            sound->setLoopPending (c.loopStart, c.loopEnd);
        setCycles (c.cycles);
        // The right channel is asked for although the samples are mono, so the left one is used
        // and the name must end in (L).
        wt().resampleSelectionToPositions (1, nullptr);
        auto t = playing();
        ASSERT_EQ (t->getNumPositions(), 1);
        EXPECT_EQ (t->getWaveTableName(), "voice.wav (L)");
        for (float s : t->getNaiveTable (0))
            ASSERT_EQ (s, 0.0f);
    }
}

TEST_F (WTFilesResample, FilesImportAsSingleCyclesOverwritingOrAppending)
{
    // Each file: a ramp of 4096 samples with its own offset, so every position tells its file.
    std::vector<juce::File> files;
    for (int f = 0; f < 2; ++f)
    {
        // The second extension is in capitals: .AIF is taken in any case, while .aiff further down
        // is skipped.
        files.push_back (folder.getChildFile ("cycle" + juce::String (f) + (f == 0 ? ".wav" : ".AIF")));
        ASSERT_TRUE (writeAudioFile (files.back(), f == 1, 1, 4096, 44100.0, f == 1 ? 24 : 32,
                                     [f] (int, int i) { return (float) (i % 4096) / 8192.0f + 0.25f * (float) f; }));
    }
    const auto skippedAiff = folder.getChildFile ("skipped.aiff");
    ASSERT_TRUE (writeAudioFile (skippedAiff, true, 1, 4096, 44100.0, 16, rampValue));
    // Two good files with a skipped one and a missing one between them. The good ones must still
    // land side by side, with no gap for those left out.
    juce::StringArray paths { files[0].getFullPathName(), skippedAiff.getFullPathName(),
                              folder.getChildFile ("x.flac").getFullPathName(), files[1].getFullPathName() };

    struct Case
    {
        int at, countAfter;
    };
    // In a table of 10 positions, two files at 3 overwrite and leave 10, at 10 they are appended
    // and make 12, and at 9 one overwrites and one is appended, which makes 11.
    for (auto c : { Case { 3, 10 }, Case { 10, 12 }, Case { 9, 11 } })
    {
        SCOPED_TRACE (c.at);
        // Starts each case from a fresh table of 10 positions, as the one before may have made it
        // longer.
        changeTable (10);
        wt().importFilesAsCycles (paths, c.at);
        auto t = playing();
        ASSERT_EQ (t->getNumPositions(), c.countAfter);
        // 4096 samples become 2048, so output 100 is input 200, which was written as 200 / 8192
        // plus the file's offset of 0 or 0.25.
        for (int f = 0; f < 2; ++f)
            EXPECT_NEAR (t->getNaiveTable (c.at + f)[100], 200.0f / 8192.0f + 0.25f * (float) f, 1.0e-6f) << f;
        // The positions just before and just after the imported ones must keep their old values.
        EXPECT_EQ (t->getNaiveTable (c.at - 1)[100], cycleValue (c.at - 1, 100));
        if (c.at + 2 < c.countAfter)
            EXPECT_EQ (t->getNaiveTable (c.at + 2)[100], cycleValue (c.at + 2, 100));
        EXPECT_EQ (t->getSelectedPosition(), c.at);
        EXPECT_TRUE (wt().isRefreshPending());
    }

    // Nothing loadable: the bank keeps its table.
    changeTable (4);
    const auto before = playing();
    wt().importFilesAsCycles ({ skippedAiff.getFullPathName(), folder.getChildFile ("gone.wav").getFullPathName() }, 1);
    EXPECT_EQ (playing(), before);
}

TEST_F (WTFilesResample, TheZeroLoopMovesInwardsToTheFirstSignChanges)
{
    // Where the signal changes sign inside the loop, and the loop that is wanted afterwards.
    struct Case
    {
        int loopStart, loopEnd; // -1: no loop
        int firstChange, lastChange;
        int wantStart, wantEnd;
    };
    // In the first case the signal turns negative at 1005 and the start moves to 1006. It turns
    // positive at 4990, and the end moves back from 5000 to 4988. Without a loop the search covers
    // the whole sample. The third selection has sign changes inside it too, but at 10 samples long
    // it stays as it was.
    const Case cases[] = {
        { 1000, 5000, 1005, 4990, 1006, 4988 },
        { -1, -1, 300, 9000, 301, 8998 },
        { 1000, 1010, 1005, 1007, 1000, 1010 }, // too short to search
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.firstChange);
        // Positive up to firstChange, negative up to lastChange, positive again.
        auto sound = giveSample (1, 10000, [&] (int, int i) { return i < c.firstChange ? 0.5f : (i < c.lastChange ? -0.5f : 0.5f); });
        if (c.loopStart >= 0)
            sound->setLoopPending (c.loopStart, c.loopEnd);
        wt().findZeroLoop();
        // A loop must exist afterwards even in the case that began without one.
        EXPECT_TRUE (sound->getHasLoopPending());
        EXPECT_EQ (sound->getLoopStartPending(), c.wantStart);
        EXPECT_EQ (sound->getLoopEndPending(), c.wantEnd);
        // The sample view shows the new loop as its selection.
        auto* view = wt().getSamplerViewport();
        ASSERT_NE (view, nullptr);
        EXPECT_EQ (view->getSelectionStart(), c.wantStart);
        EXPECT_EQ (view->getSelectionEnd(), c.wantEnd);
    }
}

TEST_F (WTFilesResample, TheSelectionsFundamentalIsEstimated)
{
    // The sine's frequency, where 0 stands for a constant level of 0.5, and the estimate wanted
    // with its tolerance.
    struct Case
    {
        double hz;
        float want, tolerance;
    };
    // A constant level has no fundamental, so the estimate for it must be exactly 0.
    for (auto c : { Case { 441.0, 441.0f, 0.7f }, Case { 110.0, 110.0f, 0.7f }, Case { 0.0, 0.0f, 0.0f } })
    {
        SCOPED_TRACE (c.hz);
        auto sound = giveSample (1, 44100, [&] (int, int i) { return c.hz == 0.0 ? 0.5f : (float) std::sin (twoPi * c.hz * i / 44100.0); });
        sound->setLoopPending (0, 44100 - 1);
        EXPECT_NEAR (wt().estimateFrequency (0, 44099), c.want, c.tolerance);
    }
    auto sound = giveSample (1, 1000, [] (int, int i) { return (float) std::sin (twoPi * i / 100.0); });
    // A range this short cannot hold a cycle, and the answer is 0 instead of a guess.
    EXPECT_EQ (wt().estimateFrequency (10, 11), 0.0f);
    sound->setLoopPending (10, 12); // a window of two samples is all zeros
    // Just a finite result is asked for: dividing by the level of an all-zero window would give
    // NaN.
    EXPECT_TRUE (std::isfinite (wt().estimateFrequency (0, 999)));
}

TEST_F (WTFilesResample, CyclesExportAsSingleCycleWavFilesNumberedByPosition)
{
    auto table = makeTable (8);
    // Reads an exported file back through JUCE and reports its format. It fails on integer samples
    // too, so a true result also means that the file holds floats.
    auto readBack = [] (const juce::File& f, std::vector<float>& samples, double& rate, int& channels, int& bits)
    {
        juce::WavAudioFormat wav;
        // The reader takes over the stream released to it, and the true argument has the stream
        // deleted if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> r (wav.createReaderFor (f.createInputStream().release(), true));
        if (r == nullptr)
            return false;
        rate = r->sampleRate;
        channels = (int) r->numChannels;
        bits = (int) r->bitsPerSample;
        samples.assign ((size_t) r->lengthInSamples, 0.0f);
        float* d[] = { samples.data() };
        return r->usesFloatingPointData && r->read (d, 1, 0, (int) r->lengthInSamples);
    };

    // One cycle: position 1, and the plus cell behind the last position, which is position 0.
    for (auto [cell, position] : { std::pair { 1, 1 }, std::pair { 8, 0 } })
    {
        const auto file = folder.getChildFile ("one.wav");
        ASSERT_TRUE (ZIRKCycleFiles::exportPosition (file, *table, cell));
        std::vector<float> s;
        double rate = 0;
        int channels = 0, bits = 0;
        ASSERT_TRUE (readBack (file, s, rate, channels, bits));
        EXPECT_EQ (rate, 44100.0);
        EXPECT_EQ (channels, 1);
        EXPECT_EQ (bits, 32);
        ASSERT_EQ (s.size(), (size_t) N);
        // The file holds 32-bit floats, so the samples must come back unchanged and are compared
        // without a tolerance.
        EXPECT_EQ (s, table->getNaiveTable (position));
    }

    // Positions 4..6 selected, saved as pad.wav: pad5.wav, pad6.wav and pad7.wav.
    table->setSelection (4, 6);
    ZIRKCycleFiles::exportPositionsAndReport (folder.getChildFile ("pad.wav"), *table, &wt());
    // The report appears after the call returns, so the test waits for it, for up to 2000 ms.
    waitUntil ([] { return ! openAlerts().empty(); }, 2000);
    auto shown = takeMessages();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Files exported");
    EXPECT_EQ (shown[0].text, "3 files created.");
    for (int p = 4; p <= 6; ++p)
    {
        std::vector<float> s;
        double rate = 0;
        int channels = 0, bits = 0;
        ASSERT_TRUE (readBack (folder.getChildFile ("pad" + juce::String (p + 1) + ".wav"), s, rate, channels, bits)) << p;
        EXPECT_EQ (s, table->getNaiveTable (p));
    }
    // The files next to the range must not exist, which would show a numbering that is off by one
    // or a range that is too wide.
    EXPECT_FALSE (folder.getChildFile ("pad4.wav").exists());
    EXPECT_FALSE (folder.getChildFile ("pad8.wav").exists());

    // A name without extension writes nothing and says nothing.
    const int filesBefore = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);
    // The name without extension differs from the successful export above in nothing else.
    // Counting the folder's entries shows that no file appeared under another name either.
    ZIRKCycleFiles::exportPositionsAndReport (folder.getChildFile ("pad"), *table, &wt());
    pump (50);
    EXPECT_TRUE (takeMessages().empty());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), filesBefore);

    // A file that cannot be written is not reported as created.
    ASSERT_TRUE (folder.getChildFile ("pad6.wav").deleteFile());
    // Puts a folder in the place of pad6.wav. It has a file inside, so it cannot be removed like
    // an empty one to make room. The exports to pad5.wav and pad7.wav still succeed, hence two
    // created and one not.
    ASSERT_TRUE (folder.getChildFile ("pad6.wav").getChildFile ("in the way").create());
    ZIRKCycleFiles::exportPositionsAndReport (folder.getChildFile ("pad.wav"), *table, &wt());
    waitUntil ([] { return ! openAlerts().empty(); }, 2000);
    shown = takeMessages();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Failed");
    EXPECT_EQ (shown[0].text, "2 files created, 1 could not be written.");

    // One fitting file in the list is enough, and the extension may be in capitals. The paths need
    // not exist, so the decision goes by name. An .aiff file does not count, in line with the
    // import above, which skips it.
    EXPECT_TRUE (ZIRKCycleFiles::isInterestedInFiles ({ "/a/notes.txt", "/a/B.WAV" }));
    EXPECT_TRUE (ZIRKCycleFiles::isInterestedInFiles ({ "/a/x.mp3" }));
    EXPECT_FALSE (ZIRKCycleFiles::isInterestedInFiles ({ "/a/notes.txt", "/a/x.aiff" }));
}
