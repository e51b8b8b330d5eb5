/*
 * Drives CZIRKOscillator as LFO, pitch generator and noise source, and compares what it gives with
 * formulas worked out in the tests. The fixture builds one oscillator on the settings of a real
 * processor, and tests that need a fresh start or a second oscillator build their own on the same
 * settings. The order of calls matters: reset, then setParameters, then startLFO for an LFO or
 * setNote for noise and pitch, and only then samples or slot frequencies are read. Parameters go
 * in through the parameter tree, while tempo, phase, seed and noise index are written directly to
 * reach a given state.
 */
#include "VoiceTestFixture.h"

#include "nebulor/engine/CZIRKOscillator.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr int rate = 48000;

class Oscillator : public VoiceTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it creates the processor that set() writes to and the
        // settings the oscillator is built on. Ramp and start phase are zeroed so that an LFO
        // begins at phase 0 with full gain, which the shape formulas below take for granted.
        VoiceTestFixture::SetUp();
        set ("m_fLFORamp_LFO1", 0.0f);
        set ("m_fLFOPhase_LFO1", 0.0f);
        osc = std::make_unique<CZIRKOscillator> (*settings, nullptr);
        osc->reset();
    }

    // An LFO whose phase steps by exactly 1/64 per sample.
    void startLFO (int wave)
    {
        // The rate is 48000 / 64 = 750 Hz. A step of 1/64 is a power of two, so the phase adds up
        // without rounding and sample n sits exactly at (n % 64) / 64, even after several cycles.
        osc->setParameters (rate, wave, 1, 440.0f, 0, 0.0f);
        osc->startLFO ((float) rate / 64.0f, 0);
    }

    float next()
    {
        // The sample comes back through the reference; the return value must be true for each
        // sample read here. EXPECT is used because googletest's ASSERT macros only work in
        // functions returning void.
        float v = 0.0f;
        EXPECT_TRUE (osc->getNextSample (v));
        return v;
    }

    std::unique_ptr<CZIRKOscillator> osc;
};

TEST_F (Oscillator, GivesZeroBeforeStartAndHalfWhenUnipolar)
{
    EXPECT_FLOAT_EQ (next(), 0.0f);
    // Unipolar output is v * 0.5 + 0.5, so the silent 0 of an oscillator not yet started reads as
    // 0.5.
    osc->bipolar = 0;
    EXPECT_FLOAT_EQ (next(), 0.5f);
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 1, 440.0f, 0, 0.0f);
    osc->setNote (69);
    osc->bipolar = 1;
    EXPECT_FLOAT_EQ (next(), 0.0f) << "the pitch generator has no audio output of its own";
}

TEST_F (Oscillator, LFOShapesFollowTheirFormulas)
{
    const float twoPi = juce::MathConstants<float>::twoPi;
    // The borders matter: at p = 0.5 the saw still belongs to the rising half and reads 1, and one
    // step later, at 33/64, it reads 2 * 33/64 - 2 = -0.96875. Pulse and sawSine switch at the
    // same place, just after 0.5.
    const struct
    {
        int wave;
        std::function<float (float)> expected;
    } cases[] = {
        { CZIRKOscillator::sine, [=] (float p) { return std::sin (twoPi * p); } },
        { CZIRKOscillator::saw, [] (float p) { return p <= 0.5f ? 2 * p : 2 * p - 2; } },
        { CZIRKOscillator::triangle, [] (float p) { return p < 0.25f ? 4 * p : (p < 0.75f ? 2 - 4 * p : 4 * p - 4); } },
        { CZIRKOscillator::pulse, [] (float p) { return p <= 0.5f ? 1.0f : -1.0f; } },
        { CZIRKOscillator::sawSine, [=] (float p) { return p <= 0.5f ? 2 * p : std::sin (twoPi * p); } },
    };
    for (const auto& c : cases)
    {
        // One oscillator serves all the waves, so the phase left by the last one has to be cleared
        // first. The 200 samples make three full cycles of 64 and 8 samples more, which takes the
        // phase through its wrap three times.
        osc->reset();
        startLFO (c.wave);
        for (int n = 0; n < 200; ++n)
        {
            const float p = (float) (n % 64) / 64.0f;
            ASSERT_NEAR (next(), c.expected (p), 1e-4f) << "wave " << c.wave << " sample " << n;
        }
    }
}

// Looking ahead gives, bit for bit, what the LFO gives that many samples later, ramp included;
// the random waves cannot be told in advance.
TEST_F (Oscillator, PeekedValueIsWhatTheLFOGivesThatManySamplesLater)
{
    const struct
    {
        int wave;
        float ramp;
        int inverted, bipolar;
    } cases[] = {
        { CZIRKOscillator::sine, 0.0f, 0, 1 },     { CZIRKOscillator::saw, 0.0f, 1, 1 },
        { CZIRKOscillator::triangle, 0.0f, 0, 0 }, { CZIRKOscillator::pulse, 0.0f, 0, 1 },
        { CZIRKOscillator::sawSine, 0.0f, 0, 1 },  { CZIRKOscillator::sine, 0.25f, 0, 1 },
    };
    for (const auto& c : cases)
    {
        // The ramp is given in beats: 0.25 is 0.125 s at 120 bpm, or 6000 samples, so at that
        // tempo even the longest look ahead, 777 + 5000 samples in, still falls on the rising
        // gain.
        set ("m_fLFORamp_LFO1", c.ramp);
        for (int ahead : { 0, 1, 31, 240, 5000 })
        {
            CZIRKOscillator lfo (*settings, nullptr);
            lfo.reset();
            lfo.setParameters (rate, c.wave, 1, 440.0f, 0, 0.0f);
            lfo.startLFO (3.7f, 0); // a step of no short binary form, so the phase's rounding counts
            lfo.inverted = (uint8_t) c.inverted;
            lfo.bipolar = c.bipolar;
            float value = 0.0f;
            // Peeking starts from the middle of a run, not from a fresh phase, so the rounding
            // gathered over 777 additions has to be reproduced as well.
            for (int i = 0; i < 777; ++i)
                lfo.getNextSample (value);
            float peeked = 0.0f;
            ASSERT_TRUE (lfo.peekLFOValue (ahead, peeked)) << "wave " << c.wave;
            // Looking 0 samples ahead means the very next sample, hence ahead + 1 reads. The loop
            // goes on from the state before the peek, so peekLFOValue must leave phase and ramp as
            // it found them.
            for (int i = 0; i <= ahead; ++i)
                lfo.getNextSample (value);
            EXPECT_EQ (peeked, value) << "wave " << c.wave << " ramp " << c.ramp << " ahead " << ahead;
        }
    }
    for (int wave : { (int) CZIRKOscillator::noise, (int) CZIRKOscillator::sampleAndHold })
    {
        osc->reset();
        osc->setParameters (rate, wave, 1, 440.0f, 0, 0.0f);
        osc->startLFO (3.7f, 0);
        float peeked = 0.0f;
        EXPECT_FALSE (osc->peekLFOValue (10, peeked)) << "wave " << wave;
    }
}

TEST_F (Oscillator, InversionAndUnipolarMapping)
{
    startLFO (CZIRKOscillator::saw);
    osc->inverted = 1;
    osc->bipolar = 0;
    for (int n = 0; n < 64; ++n)
    {
        const float p = (float) n / 64.0f;
        const float saw = p <= 0.5f ? 2 * p : 2 * p - 2;
        // Inversion comes before the unipolar mapping. At p = 0.25 the saw is 0.5, inverted -0.5,
        // mapped 0.25; the other order would give -0.75 and leave the 0..1 range.
        ASSERT_NEAR (next(), -saw * 0.5f + 0.5f, 1e-5f) << n;
    }
}

TEST_F (Oscillator, StoppedLFOGivesZeroForPhaseWaves)
{
    osc->setParameters (rate, CZIRKOscillator::sine, 1, 440.0f, 0, 0.0f);
    // setNote alone does not set the LFO running. The comparison is exact, since a phase wave that
    // has not been started must give a true zero and not merely a small value.
    osc->setNote (69); // initialised but never started
    for (int n = 0; n < 32; ++n)
        ASSERT_EQ (next(), 0.0f);
}

TEST_F (Oscillator, RampFadesInOverTempoBeats)
{
    // One beat of ramp: 0.5 s at 120 bpm, 1 s at 60 bpm; no tempo counts as 120.
    const struct { double bpm; double seconds; } cases[] = { { 120.0, 0.5 }, { 60.0, 1.0 }, { 0.0, 0.5 } };
    for (const auto& c : cases)
    {
        set ("m_fLFORamp_LFO1", 1.0f);
        settings->tempoBpm = c.bpm;
        osc->reset();
        osc->setParameters (rate, CZIRKOscillator::pulse, 1, 440.0f, 0, 0.0f);
        // Even the longest run, 48100 samples, moves the phase by only about 0.01, far from the
        // pulse's edge at 0.5.
        osc->startLFO (0.01f, 0); // phase stays near 0: the pulse reads 1 and shows the gain
        const int rampSamples = (int) (c.seconds * rate);
        for (int n = 1; n <= rampSamples + 100; ++n)
        {
            const float v = next();
            if (n == rampSamples / 2)
            {
                EXPECT_NEAR (v, 0.5f, 2e-3f) << c.bpm;
            }
        }
        // The loop has already gone 100 samples past the end of the ramp, so this also shows that
        // the gain stops at 1 and does not keep growing.
        EXPECT_FLOAT_EQ (next(), 1.0f) << c.bpm;
    }
}

TEST_F (Oscillator, SampleAndHoldHoldsAtZeroRateAndStepsOtherwise)
{
    osc->setParameters (rate, CZIRKOscillator::sampleAndHold, 1, 440.0f, 0, 0.0f);
    // With a rate of 0 the phase never wraps, so the value drawn at the start is held for good.
    osc->startLFO (0.0f, 0);
    const float first = next();
    EXPECT_GE (first, -1.0f);
    EXPECT_LE (first, 1.0f);
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (next(), first);

    osc->reset();
    osc->setParameters (rate, CZIRKOscillator::sampleAndHold, 1, 440.0f, 0, 0.0f);
    osc->startLFO ((float) rate / 10.0f, 0); // a new value every 10 samples
    int changes = 0;
    float last = next();
    for (int n = 0; n < 1000; ++n)
    {
        const float v = next();
        ASSERT_GE (v, -1.0f);
        ASSERT_LE (v, 1.0f);
        changes += v != last ? 1 : 0;
        last = v;
    }
    // A step of 0.1 wraps about 100 times in 1000 samples. The margin of 2 covers the rounding of
    // 0.1, where the run begins within a step, and two equal draws in a row, which do not count as
    // a change.
    EXPECT_NEAR (changes, 100, 2);
}

TEST_F (Oscillator, ParkMillerMatchesTheMinimalStandard)
{
    // Each draw is the seed times 16807 modulo 2^31 - 1. From seed 1 the second draw, 16807 *
    // 16807 = 282475249, still fits below the modulus; the third is the first to be reduced, so it
    // checks the modulo arithmetic.
    osc->seed = 1;
    EXPECT_EQ (osc->nextRandom(), 16807);
    EXPECT_EQ (osc->nextRandom(), 282475249);
    EXPECT_EQ (osc->nextRandom(), 1622650073);
    // The three draws above moved the seed, so it goes back to 1 before counting; 9999 draws in
    // the loop and the one compared make 10000.
    osc->seed = 1;
    for (int i = 0; i < 9999; ++i)
        osc->nextRandom();
    EXPECT_EQ (osc->nextRandom(), 1043618065); // the classic check value after 10000 steps
}

TEST_F (Oscillator, RetriggerFadeDipsToSilenceAndRestartsThePhase)
{
    osc->setParameters (rate, CZIRKOscillator::pulse, 1, 440.0f, 0, 0.0f);
    // At 1 Hz the pulse stays at 1 for the first 24000 samples, so what is read here is the fade
    // gain itself.
    osc->startLFO (1.0f, 0);
    for (int n = 0; n < 100; ++n)
        next();
    osc->retriggerFaded();
    // The fade takes 30 samples: k = 30 gives 15/15 = 1, k = 15 gives 0, k = 1 gives 14/15. The
    // old phase plays on the way down, the new one on the way up, so the jump in phase falls where
    // nothing is heard.
    for (int k = 30; k >= 1; --k)
        ASSERT_NEAR (next(), (float) std::abs (k - 15) / 15.0f, 1e-6f) << k;
    EXPECT_FLOAT_EQ (next(), 1.0f);
    // From the silent sample, k = 15, down to k = 1 are 15 samples, and the one read after the
    // fade makes 16, each adding 1/48000.
    EXPECT_NEAR (osc->phase[0], 16.0f / (float) rate, 1e-6f) << "the phase restarted at the silent sample";
}

TEST_F (Oscillator, PitchGeneratorSlotFrequencies)
{
    // The expected value is 440 * 2^((note - 69) / 12 + octave + cents / 1200) * ratio. For 700
    // cents the exponent 0.58333 becomes 0.583, giving 659.10 Hz and not 659.26; the tolerance of
    // 2e-4, about 0.13 Hz, is just tight enough to tell them apart.
    const struct
    {
        int note, octave;
        float cents, ratio, expected;
    } cases[] = {
        { 69, 0, 0.0f, 1.0f, 440.0f },
        { 81, 0, 0.0f, 1.0f, 880.0f },
        { 69, 1, 0.0f, 1.0f, 880.0f },
        { 69, -2, 0.0f, 1.0f, 110.0f },
        { 69, 0, 1200.0f, 1.0f, 880.0f },
        { 69, 0, 700.0f, 1.0f, 440.0f * std::pow (2.0f, 0.583f) }, // octaves quantised to 1/1000
        { 60, 0, 0.0f, 1.0f, 261.6256f },
        { 69, 0, 0.0f, 1.01f, 444.4f },
    };
    for (const auto& c : cases)
    {
        CZIRKOscillator gen (*settings, nullptr);
        gen.reset();
        gen.setParameters (rate, CZIRKOscillator::pitchGenerator, 4, 440.0f, c.octave, c.cents);
        // Slot 2 is neither the first nor the last of the four, and its ratio is set before the
        // note so that setNote works it into the frequency.
        gen.setSlotRatio (2, c.ratio, false);
        gen.setNote (c.note);
        EXPECT_NEAR (gen.frequency[2], c.expected, c.expected * 2e-4f) << c.note << " " << c.octave << " " << c.cents;
        EXPECT_NEAR (gen.increment[2], c.expected / (float) rate, c.expected / (float) rate * 2e-4f);
    }
}

TEST_F (Oscillator, PitchGeneratorAppliesFactorsModulationAndFmOffset)
{
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 2, 440.0f, 0, 0.0f);
    osc->setNote (69);
    osc->setPitchFactor1 (2.0f);
    osc->setPitchFactor2 (0.5f);
    osc->setPitchModulation (0.25f);
    osc->setFmOffset (10.0f);
    osc->setSlotRatio (1, 1.5f, true);
    // The two pitch factors multiply to 1, leaving 440 * 1.5 * 1.25 = 825, and the FM offset in Hz
    // is added last for 835. Added before the ratio and modulation it would give 843.75.
    EXPECT_NEAR (osc->frequency[1], 440.0f * 1.5f * 1.25f + 10.0f, 1e-2f);
}

TEST_F (Oscillator, UnchangedParametersLeaveTheSlotsAlone)
{
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 4, 440.0f, 0, 0.0f);
    osc->setNote (69);
    // The 123 is a marker no calculation here would give. A repeated call with equal parameters
    // must return without recalculating and leave it; a changed slot count recalculates the
    // existing slots too and overwrites it.
    osc->frequency[3] = 123.0f;
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 4, 440.0f, 0, 0.0f);
    EXPECT_EQ (osc->frequency[3], 123.0f);
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 5, 440.0f, 0, 0.0f);
    EXPECT_NE (osc->frequency[3], 123.0f);
}

TEST_F (Oscillator, SlotPhasesAreWrittenWrappedWithTheirIncrement)
{
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 1, 440.0f, 0, 0.0f);
    osc->setNote (69);
    // The slot buffers need their size before writeSlotPhase stores into them by sample index.
    osc->sizeAllSlotBuffers (256);
    ASSERT_EQ (osc->getSlotBufferSize (0), 256);
    osc->phase[0] = 0.9f;
    for (int n = 0; n < 256; ++n)
        osc->writeSlotPhase (0, n, 0.3f);
    const float inc = 440.0f / (float) rate;
    for (int n = 0; n < 256; ++n)
    {
        // The offset of 0.3 shifts only the value written and is not added to the running phase,
        // or it would pile up with n. Sample 0 gives 1.2, wrapped to 0.2, with no increment yet:
        // the phase is written first and advanced afterwards.
        float expected = 0.9f + 0.3f + inc * (float) n;
        expected -= std::floor (expected);
        ASSERT_NEAR (osc->getPhaseBuffer (0)[n], expected, 1e-4f) << n;
        ASSERT_GE (osc->getPhaseBuffer (0)[n], 0.0f);
        ASSERT_LT (osc->getPhaseBuffer (0)[n], 1.0f);
        ASSERT_FLOAT_EQ (osc->getIncrementBuffer()[n], inc);
    }
}

TEST_F (Oscillator, GlideMovesFromTheOldNoteToTheNewOne)
{
    set ("m_fPortamento", 100.0f);
    osc->setParameters (rate, CZIRKOscillator::pitchGenerator, 1, 440.0f, 0, 0.0f);
    osc->setGlideTime (10.0f); // 480 samples
    osc->setNote (81);
    // The note is already the target, 81, when the glide is prepared from the old note 69, so the
    // frequency begins at 440 Hz and heads for 880 Hz.
    osc->prepareGlide (69, false);
    osc->updateSlotFrequency (0);
    EXPECT_NEAR (osc->frequency[0], 440.0f, 2.0f);
    osc->advanceGlide (239);
    osc->updateSlotFrequency (0);
    // Halfway the glide reads the mean of the two frequencies, 660 Hz, so it is linear in Hz; a
    // glide linear in pitch would be at about 622 Hz here.
    EXPECT_NEAR (osc->frequency[0], 660.0f, 2.0f);
    // Going 1000 samples on overshoots the 480 of the glide, and the frequency has to stop at the
    // target.
    osc->advanceGlide (1000);
    osc->updateSlotFrequency (0);
    EXPECT_NEAR (osc->frequency[0], 880.0f, 1e-2f);
}

// Mean squared first difference over mean square: 2 for white noise, smaller the darker.
double roughness (CZIRKOscillator& osc, int samples)
{
    double energy = 0.0, diff = 0.0;
    float previous = 0.0f;
    for (int n = 0; n < samples; ++n)
    {
        float v = 0.0f;
        osc.getNextSample (v);
        EXPECT_TRUE (std::isfinite (v));
        // The first samples are left out so that the filters' settling does not colour the result.
        // The previous value is still tracked meanwhile, so the first difference counted is
        // between true neighbours.
        if (n > 2000)
        {
            energy += (double) v * v;
            diff += (double) (v - previous) * (v - previous);
        }
        previous = v;
    }
    // Silence gives 0 instead of a division by zero, which is why the test below also asks for
    // brown noise above 0: silent noise would otherwise pass as very dark.
    return energy > 0.0 ? diff / energy : 0.0;
}

TEST_F (Oscillator, NoiseColoursTiltDownwardsAndStayFinite)
{
    set ("m_fNoiseLowCut", 100.0f);
    set ("m_fNoiseHighCut", 18000.0f);
    set ("m_fNoiseResonance", 6.36f); // Q near 0.707: a flat pass band
    double r[3] {};
    for (int type = 0; type < 3; ++type)
    {
        set ("m_uNoiseType", (float) type);
        CZIRKOscillator noise (*settings, nullptr);
        noise.reset();
        noise.setParameters (rate, CZIRKOscillator::noise, 1, 440.0f, 0, 0.0f);
        noise.setNote (60);
        r[type] = roughness (noise, 48000);
    }
    // The limit lies well below the 2 of ideal white noise because the band filter takes off some
    // of the top.
    EXPECT_GT (r[0], 1.2) << "white stays bright";
    EXPECT_LT (r[1], r[0] * 0.8) << "pink is darker than white";
    EXPECT_LT (r[2], r[1] * 0.5) << "brown is darker than pink";
    EXPECT_GT (r[2], 0.0) << "brown is not silent";
}

TEST_F (Oscillator, NoiseIndexWrapsAtTheTableEnd)
{
    osc->setParameters (rate, CZIRKOscillator::noise, 1, 440.0f, 0, 0.0f);
    osc->setNote (60);
    osc->noiseIndex = CZIRKSettings::noiseTableSize - 1;
    next();
    EXPECT_EQ (osc->noiseIndex, 0);
}

// The voice's stereo noise run gives, sample for sample, what the value-by-value path gives:
// every colour, inverted and unipolar, through runs of every length round the filter updates,
// a filter restart, a cut-off moving mid-run and a fading retrigger; and with full resonance,
// where the low-pass section rings into its output limit.
TEST_F (Oscillator, StereoNoiseRunsMatchTheValueByValuePath)
{
    // The last case is the only one with resonance, and only there is the flag for reaching the
    // limit required.
    const struct { int type; uint8_t inverted; int bipolar; float resonance; } cases[] = {
        { 0, 0, 1, 0.0f }, { 1, 0, 1, 0.0f }, { 2, 0, 1, 0.0f }, { 0, 1, 1, 0.0f }, { 1, 0, 0, 0.0f }, { 2, 1, 0, 0.0f },
        { 0, 0, 1, 100.0f },
    };
    const int runs[] = { 1, 7, 32, 33, 64, 100, 3, 65, 130, 2 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " inverted " << (int) c.inverted << " bipolar " << c.bipolar
                                         << " resonance " << c.resonance);
        set ("m_uNoiseType", (float) c.type);
        set ("m_fNoiseLowCut", 100.0f);
        set ("m_fNoiseHighCut", 12000.0f);
        set ("m_fNoiseResonance", c.resonance);
        bool limited = false;
        CZIRKOscillator byValue (*settings, nullptr), byRun (*settings, nullptr);
        for (auto* o : { &byValue, &byRun })
        {
            o->reset();
            o->setParameters (rate, CZIRKOscillator::noise, 1, 440.0f, 0, 0.0f);
            o->setNote (60);
            o->inverted = c.inverted;
            o->bipolar = c.bipolar;
            // Each frame uses two table values, so 150 values last 75 frames. The first four runs
            // take 73, and the index wraps inside the fifth.
            o->noiseIndex = CZIRKSettings::noiseTableSize - 150; // wraps within the runs
        }

        int step = 0;
        for (int round = 0; round < 3; ++round)
        {
            for (int frames : runs)
            {
                // Both oscillators read the same settings, so one change reaches both. Restart and
                // retrigger act on a single oscillator and must be given to each before the same
                // run, or the two paths drift apart.
                if (step == 4)
                    set ("m_fNoiseHighCut", 3000.0f);
                if (step == 7)
                    for (auto* o : { &byValue, &byRun })
                        o->restartNoiseFilter();
                if (step == 12)
                    for (auto* o : { &byValue, &byRun })
                        o->retriggerFaded();
                ++step;

                // The buffers start with different non-zero values because addNoiseStereo adds to
                // what is there; a version that overwrote them would fail the comparison.
                std::vector<float> expectedL ((size_t) frames, 0.25f), expectedR ((size_t) frames, -0.25f);
                for (int s = 0; s < frames; ++s)
                {
                    float v = 0.0f;
                    // Left and right are successive values of one generator, left first. The limit
                    // clamps to exactly 2, so an exact comparison finds it.
                    byValue.getNextSample (v);
                    expectedL[(size_t) s] += v;
                    limited = limited || std::abs (v) == 2.0f;
                    byValue.getNextSample (v);
                    expectedR[(size_t) s] += v;
                    limited = limited || std::abs (v) == 2.0f;
                }
                std::vector<float> l ((size_t) frames, 0.25f), r ((size_t) frames, -0.25f);
                byRun.addNoiseStereo (l.data(), r.data(), frames);

                ASSERT_EQ (l, expectedL) << "left, step " << step;
                ASSERT_EQ (r, expectedR) << "right, step " << step;
                // The state is compared along with the sound, since a difference here would only
                // be heard in the following run.
                ASSERT_EQ (byRun.noiseIndex, byValue.noiseIndex);
                ASSERT_EQ (byRun.lastOutput, byValue.lastOutput);
                ASSERT_EQ (byRun.phase[0], byValue.phase[0]);
            }
        }
        if (c.resonance > 0.0f)
            EXPECT_TRUE (limited) << "the resonant case reaches the sections' limit";
        float peak = 0.0f;
        // The buffers are created before the counter, so only the rendering is counted, and they
        // start at zero so that the peak is the noise alone.
        std::vector<float> l (256, 0.0f), r (256, 0.0f);
        testsupport::ScopedAllocationCounter counter;
        byRun.addNoiseStereo (l.data(), r.data(), 256);
        EXPECT_EQ (counter.allocations(), 0u);
        for (size_t s = 0; s < l.size(); ++s)
            peak = std::max ({ peak, std::abs (l[s]), std::abs (r[s]) });
        EXPECT_GT (peak, 0.01f) << "the runs carry noise";
    }
}

TEST_F (Oscillator, RenderingDoesNotAllocate)
{
    CZIRKOscillator lfo (*settings, nullptr), noise (*settings, nullptr), pitch (*settings, nullptr);
    lfo.reset();
    lfo.setParameters (rate, CZIRKOscillator::sampleAndHold, 1, 440.0f, 0, 0.0f);
    lfo.startLFO (5.0f, 0);
    noise.reset();
    noise.setParameters (rate, CZIRKOscillator::noise, 1, 440.0f, 0, 0.0f);
    noise.setNote (60);
    pitch.reset();
    pitch.setParameters (rate, CZIRKOscillator::pitchGenerator, 24, 440.0f, 0, 0.0f);
    // The largest size is reserved before counting starts. Inside the counted part come 512
    // samples from each kind of oscillator, a new note and a smaller buffer size, and none of them
    // may touch the heap.
    pitch.sizeAllSlotBuffers (512);
    pitch.setNote (64);

    testsupport::ScopedAllocationCounter counter;
    float v = 0.0f, sum = 0.0f;
    for (int n = 0; n < 512; ++n)
    {
        lfo.getNextSample (v);
        sum += v;
        noise.getNextSample (v);
        sum += v;
        for (int s = 0; s < 24; ++s)
            pitch.writeSlotPhase (s, n, 0.0f);
    }
    pitch.setNote (65);
    pitch.sizeAllSlotBuffers (256); // shrinking keeps the storage
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sum));
}
} // namespace
