/*
 * Checks the tables and per-block calculations that work on a settings object built with a null
 * argument. Each test makes its own instance, sets the few inputs a calculation needs, such as
 * sample rate, tempo or input samples, and compares results with closed formulas or hand-worked
 * numbers. The noise table is the exception to this separation, since instances share it. Tables
 * are rebuilt and the follower is run by explicit calls, so inputs must be stored first.
 */
#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKSettings.h"

#include <cmath>
#include <memory>

namespace
{
std::unique_ptr<CZIRKSettings> makeSettings() { return std::make_unique<CZIRKSettings> (nullptr); }
} // namespace

TEST (NebulorSettings, TuningDefaultsToEqualTemperamentAndReadsATuningFile)
{
    auto s = makeSettings();
    EXPECT_NEAR (s->getNoteFrequency (69, 440.0f), 440.0f, 1e-3f);
    EXPECT_NEAR (s->getNoteFrequency (57, 440.0f), 220.0f, 1e-3f);
    EXPECT_NEAR (s->getNoteFrequency (69, 432.0f), 432.0f, 1e-3f);
    // A note below 0 gives 0 Hz, while one above 127 is held at the top note.
    EXPECT_EQ (s->getNoteFrequency (-1, 440.0f), 0.0f);
    EXPECT_EQ (s->getNoteFrequency (200, 440.0f), s->getNoteFrequency (127, 440.0f));

    auto file = juce::File::createTempFile (".tun");
    // The value is in cents. Equal temperament puts note 69 at 6900, so 7000 raises it one
    // semitone, from 440 to about 466.16 Hz.
    ASSERT_TRUE (file.replaceWithText ("[Tuning]\nnote 69 = 7000\n"));
    EXPECT_TRUE (s->loadTuningFile (file.getFullPathName()));
    const float raised = 440.0f * std::pow (2.0f, 1.0f / 12.0f);
    EXPECT_NEAR (s->getNoteFrequency (69, 440.0f), raised, 1e-2f);
    // Pitch follows A4 as a ratio of the scale's own frequency.
    EXPECT_NEAR (s->getNoteFrequency (69, 432.0f), raised * 432.0f / 440.0f, 1e-2f);

    // A file that cannot be read puts the default scale back.
    EXPECT_FALSE (s->loadTuningFile (file.getSiblingFile ("missing.tun").getFullPathName()));
    EXPECT_NEAR (s->getNoteFrequency (69, 440.0f), 440.0f, 1e-3f);
    file.deleteFile();
}

TEST (NebulorSettings, LookupTablesHoldRatiosGainsAndClampedPhaseSteps)
{
    auto s = makeSettings();
    s->sampleRate.store (48000);
    s->updateLookupTables();

    // Index 256 is the unshifted pitch and 12 entries make an octave, so 268 doubles and 244
    // halves. The gain table has one entry per decibel with 0 dB at 384, so 364 is -20 dB, or 0.1.
    EXPECT_FLOAT_EQ (s->pitchRatioTable[256], 1.0f);
    EXPECT_NEAR (s->pitchRatioTable[268], 2.0f, 1e-5f);
    EXPECT_NEAR (s->pitchRatioTable[244], 0.5f, 1e-6f);
    EXPECT_NEAR (s->inversePitchRatioTable[268], 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ (s->decibelGainTable[384], 1.0f);
    EXPECT_NEAR (s->decibelGainTable[364], 0.1f, 1e-6f);

    // 440 Hz at 48 kHz: one step of 2*pi*440/48000, halved and quartered when oversampled.
    const double w = 2.0 * juce::MathConstants<double>::pi * 440.0 / 48000.0;
    EXPECT_NEAR (s->sinTable1x[256], std::sin (w), 1e-6);
    EXPECT_NEAR (s->cosTable2x[256], std::cos (w / 2.0), 1e-6);
    EXPECT_NEAR (s->sinTable4x[256], std::sin (w / 4.0), 1e-6);

    // Far above Nyquist the step is held at half a cycle.
    EXPECT_NEAR (s->sinTable1x[511], 0.0f, 1e-6f);
    // Half a cycle is an angle of pi, where the sine is 0 and the cosine -1.
    EXPECT_FLOAT_EQ (s->cosTable1x[511], -1.0f);

    // Unchanged rate and A4 leave the tables alone; a new rate rebuilds them.
    s->sinTable1x[256] = 123.0f;
    // 123 is no possible sine, so finding it again proves that the call rebuilt nothing.
    s->updateLookupTables();
    EXPECT_EQ (s->sinTable1x[256], 123.0f);
    s->sampleRate.store (96000);
    s->updateLookupTables();
    // Doubling the rate halves the phase step.
    EXPECT_NEAR (s->sinTable1x[256], std::sin (w / 2.0), 1e-6);
    EXPECT_EQ (s->lastTableSampleRate, 96000);
}

TEST (NebulorSettings, PowersOfTwoComeFromTheTables)
{
    auto s = makeSettings();
    struct Case { float x; float expected; };
    const Case cases[] = { { 0.0f, 1.0f }, { 1.0f, 2.0f }, { -11.0f, 1.0f / 2048.0f }, { 10.5f, 1448.1547f },
                           { -0.5f, 0.70710677f }, { 3.25f, 9.513657f } };
    // The tolerance is relative, 0.2 % of the expected value: about 2.9 at 1448 but only 1e-6 at
    // 1/2048.
    for (auto& c : cases)
        EXPECT_NEAR (s->fastPowerOfTwo (c.x), c.expected, c.expected * 2e-3f) << c.x;

    // Outside the covered octaves the result stays at the table ends instead of reading past them.
    EXPECT_TRUE (std::isfinite (s->fastPowerOfTwo (40.0f)));
    EXPECT_TRUE (std::isfinite (s->fastPowerOfTwo (-40.0f)));
}

TEST (NebulorSettings, NoiseTableIsWhiteNoiseInRange)
{
    auto s = makeSettings();
    ASSERT_EQ ((int) s->noiseTable.size(), CZIRKSettings::noiseTableSize);
    double sum = 0.0, sumSquares = 0.0;
    float lowest = 1.0f, highest = -1.0f;
    for (auto v : s->noiseTable)
    {
        sum += v;
        sumSquares += (double) v * v;
        lowest = juce::jmin (lowest, v);
        highest = juce::jmax (highest, v);
    }
    const double n = (double) s->noiseTable.size();
    EXPECT_GE (lowest, -1.0f);
    EXPECT_LE (highest, 1.0f);
    EXPECT_NEAR (sum / n, 0.0, 0.01);
    EXPECT_NEAR (sumSquares / n, 1.0 / 3.0, 0.01); // variance of uniform -1..1
    // The extremes must also come close to both ends, so noise that stays well inside the range
    // fails.
    EXPECT_LT (lowest, -0.99f);
    EXPECT_GT (highest, 0.99f);

    // One table serves every instance of the process (2.3 MB each otherwise).
    auto other = makeSettings();
    EXPECT_EQ (other->noiseTable.data(), s->noiseTable.data());
}

TEST (NebulorSettings, TimeDivisionsFollowTheHostTempo)
{
    auto s = makeSettings();
    EXPECT_DOUBLE_EQ (s->getTimeBeatsFactor (0), 1.0 / 256.0);
    EXPECT_DOUBLE_EQ (s->getTimeBeatsFactor (5), 1.0 / 9.0);
    EXPECT_DOUBLE_EQ (s->getTimeBeatsFactor (11), 1.5);
    EXPECT_DOUBLE_EQ (s->getTimeBeatsFactor (18), 64.0);
    // Divisions outside 0..18 give a factor of 0 instead of reading past the table.
    EXPECT_EQ (s->getTimeBeatsFactor (19), 0.0);
    EXPECT_EQ (s->getTimeBeatsFactor (-1), 0.0);

    struct Case { double bpm; int division; double ms; };
    // Division 10 is one beat, so 60 bpm gives 1000 ms. Tempos below 3 bpm count as missing and
    // fall back to 500 ms, the beat of 120 bpm, while exactly 3 is accepted and gives 60000 / 3 =
    // 20000 ms.
    const Case cases[] = { { 0.0, 10, 500.0 }, { 2.0, 10, 500.0 }, { 2.99, 10, 500.0 }, { 3.0, 10, 20000.0 },
                           { 60.0, 10, 1000.0 }, { 140.0, 14, 4.0 * 60000.0 / 140.0 }, { 120.0, 7, 125.0 } };
    for (auto& c : cases)
    {
        s->storeTransport (true, 0.0, false, 0.0, c.bpm);
        EXPECT_DOUBLE_EQ (s->getMillisecondsForTimeBeats (c.division), c.ms) << c.bpm;
    }
    s->storeTransport (true, 0.0, false, 0.0, 1.0);
    EXPECT_DOUBLE_EQ (s->getMillisecondsPerBeat(), 500.0);
}

TEST (NebulorSettings, EnvelopeFollowerRisesFastAndFallsSlowly)
{
    auto s = makeSettings();
    s->prepareModulationBuffers (4);
    float* in = s->inputWaveBuffer.getWritePointer (0);
    in[0] = -1.0f; in[1] = 1.0f; in[2] = 0.0f; in[3] = 0.0f;
    s->calcEnvelopeFollower (4);
    const float* env = s->inputEnvelopeBuffer.getReadPointer (0);
    // The follower works on magnitudes, so -1 counts as 1. Rising, it covers 90 % of the gap: 0.9,
    // then 0.9 + 0.9 * 0.1 = 0.99. Falling, it keeps 90 % per sample: 0.891, then 0.8019.
    EXPECT_NEAR (env[0], 0.9f, 1e-6f);
    EXPECT_NEAR (env[1], 0.99f, 1e-6f);
    EXPECT_NEAR (env[2], 0.891f, 1e-6f);
    EXPECT_NEAR (env[3], 0.8019f, 1e-6f);

    // The state carries over into the next block; a longer request is cut to the buffers.
    in[0] = 0.8019f;
    s->calcEnvelopeFollower (1000);
    // The input equals the last envelope value, so the result stays there. Had the state restarted
    // at 0, this would be 0.9 * 0.8019, about 0.722.
    EXPECT_NEAR (env[0], 0.8019f, 1e-6f);
}

TEST (NebulorSettings, GivesWavetablesFreshIdsAndStartsWithDefaultData)
{
    auto s = makeSettings();
    CZIRKWaveTable::Host& host = *s;
    const int first = host.takeNextWavetableId();
    EXPECT_EQ (first, 0);
    // The counter starts at 0 and moves on with each call, so two tables do not receive the same
    // id.
    EXPECT_EQ (host.takeNextWavetableId(), 1);

    for (auto& seq : s->stepSeq)
        EXPECT_EQ (seq.getPatternName(), "Default pattern");
    EXPECT_EQ (s->arpData.getPatternName(), ZIRKARPData::getBuiltInPatternNames()[0]);
    // -1 is no MIDI note, so before the first message a voice playing a real note finds no match.
    EXPECT_EQ (s->timbreNote[31], -1);
    EXPECT_EQ (s->pressureValue[0], -1);
}
