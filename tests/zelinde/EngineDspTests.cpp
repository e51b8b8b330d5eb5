#include "ZelindeEngineFixture.h"

#include "zelinde/core/dsp/ArpSequencer.h"
#include "zelinde/core/dsp/BandLimitedGenerator.h"
#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/dsp/ENV.h"
#include "zelinde/core/dsp/LadderPair.h"
#include "zelinde/core/dsp/LFO.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/dsp/MasterOSC.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/dsp/SecondOSC.h"
#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/dsp/zel_Chorus.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/dsp/zel_Delay.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

using ZelindeEngine = zelindetest::EngineSlot;

namespace
{
// An impulse through the delay at half feedback: the samples where its echoes sound.
std::vector<int> echoes_of_an_impulse (zel_Delay& delay, int n)
{
    std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, 0.0f), feedback ((size_t) n, 0.5f),
        pan ((size_t) n, 0.0f), release ((size_t) n, 1.0f);
    left[0] = 1.0f;
    delay.process (left.data(), right.data(), n, false, feedback.data(), pan.data(), release.data(), false);
    std::vector<int> echoes;
    for (int i = 1; i < n; ++i)
        if (std::abs (left[(size_t) i]) > 0.1f)
            echoes.push_back (i);
    return echoes;
}

int rising_zero_crossings (const float* x, int n)
{
    int count = 0;
    for (int i = 1; i < n; ++i)
        count += (x[i - 1] < 0.0f && x[i] >= 0.0f) ? 1 : 0;
    return count;
}
} // namespace

TEST_F (ZelindeEngine, Note69IsConcertPitchAndOffsetsStayInsideTheAudibleRange)
{
    master->slot->glide->set_value (0.0f);
    master->oscs[0]->wave->set_value (0.0f);
    master->oscs[0]->fm_power->set_value (0.0f);
    settle();
    MasterOSC osc (notifier.get(), master.get(), &data_buffer);

    osc.set_note (69.0f, 0);
    int crossings = 0;
    for (int b = 0; b < (int) rate / block; ++b)
    {
        osc.process (block);
        crossings += rising_zero_crossings (data_buffer.osc_outputs.getReadPointer (0), block);
    }
    const double seconds = (double) ((int) rate / block * block) / rate;
    EXPECT_NEAR (crossings / seconds, 440.0, 2.0);
    EXPECT_DOUBLE_EQ (osc.last_frequency, 440.0);

    // The floor of 5 Hz below, and never past Nyquist above, whatever the offsets add.
    master->slot->octave_offset->set_value (-2.0f);
    osc.set_note (0.0f, 0);
    osc.process (16);
    EXPECT_DOUBLE_EQ (osc.last_frequency, 5.0);

    master->slot->octave_offset->set_value (2.0f);
    master->oscs[1]->octave->set_value (36.0f);
    master->oscs[1]->wave->set_value (2.0f);
    settle();
    SecondOSC second (notifier.get(), master.get(), &data_buffer, 1);
    osc.set_note (127.0f, 0);
    second.set_note (127.0f + 2.0f, 0);
    osc.process (block);
    second.process (0, block);
    EXPECT_LE (osc.last_frequency, rate * 0.5);
    EXPECT_LE (second.last_frequency, rate * 0.5);
    for (int i = 0; i < block; ++i)
        ASSERT_TRUE (std::isfinite (data_buffer.osc_outputs.getReadPointer (1)[i]));
}

TEST_F (ZelindeEngine, EnvelopeSegmentsLastWhatTheTimeLawSays)
{
    auto& data = *master->main_env;
    auto& t = *master->tables;
    ENV env (notifier.get(), master.get(), &data, t.sine.data(), t.cosine.data(), t.exponential.data());

    struct Case
    {
        float attack, decay;
        int samples_to_peak;
        float peak;
    };
    // attack 0 is 1 ms (at least 10 samples), attack 1 is 5 s; decay 0 rises to the sustain.
    // (5 s lands one sample short in single precision.)
    const Case cases[] = { { 0.0f, 0.02f, 44, 1.0f }, { 1.0f, 0.02f, 220499, 1.0f }, { 0.0f, 0.0f, 44, 0.9f } };
    std::vector<float> out (300000);
    for (const auto& c : cases)
    {
        data.attack->set_value (c.attack);
        data.decay->set_value (c.decay);
        data.sustain->set_value (0.9f);
        settle();
        env.reset_to_idle();
        env.level = 0.0f;
        env.start();
        env.process (out.data(), c.samples_to_peak + 1);
        EXPECT_NEAR (out[(size_t) c.samples_to_peak - 1], c.peak, 1e-6f) << c.attack;
        EXPECT_LT (out[(size_t) c.samples_to_peak / 2], c.peak) << c.attack;
    }

    // A sustain change during the hold moves the level with the sustain smoother.
    data.attack->set_value (0.0f);
    data.retrigger->set_value (1.0f);
    env.reset_to_idle();
    env.start();
    env.process (out.data(), 500);
    ASSERT_EQ (env.state, ENV::hold_running);
    data.sustain->set_value (0.4f);
    settle();
    env.process (out.data(), 100);
    EXPECT_FLOAT_EQ (out[99], 0.4f);

    // A release during the attack starts from the level reached, and ends idle.
    data.attack->set_value (0.5f);
    data.decay->set_value (0.02f);
    data.release->set_value (0.0f);
    env.reset_to_idle();
    env.level = 0.0f;
    env.start();
    env.process (out.data(), 1000);
    const float reached = out[999];
    env.release();
    env.process (out.data(), 100);
    EXPECT_LT (out[0], reached + 1e-6f);
    EXPECT_GT (out[0], reached * 0.9f);
    EXPECT_EQ (out[99], 0.0f);
    EXPECT_EQ (env.state, ENV::idle);
}

TEST_F (ZelindeEngine, EnvelopePreviewDrawsAttackSustainAndRelease)
{
    auto& data = *master->main_env;
    data.attack->set_value (0.0f);
    data.decay->set_value (0.0f);
    data.sustain->set_value (1.0f);
    data.release->set_value (0.0f);
    settle();
    juce::Array<float> curve;
    master->render_env_preview (&data, curve);
    // 44 samples of attack, about a second of sustain, 44 of release.
    ASSERT_GT (curve.size(), (int) rate);
    EXPECT_LT (curve.size(), (int) rate + 200);
    EXPECT_FLOAT_EQ (curve[100], 1.0f);
    EXPECT_EQ (curve.getLast(), 0.0f);
}

TEST_F (ZelindeEngine, FilterTypeChangeCrossfadesFromTheOldType)
{
    LadderPair pair (notifier.get(), true);
    pair.set_type (1);
    pair.set_coefficients (0.1f, 0.3f);
    const int fade = pair.fade_length();
    EXPECT_EQ (fade, 50 + (int) (0.2 * rate)); // 8870 at 44100 Hz

    // Settle the low-pass on a square wave, then switch to "none".
    auto input = [] (int i) { return (i / 50) % 2 == 0 ? 0.5f : -0.5f; };
    for (int i = 0; i < 20000; ++i)
        pair.fade (input (i), pair.filter (input (i)));
    pair.set_type (5);
    EXPECT_EQ (pair.fade_remaining, fade);

    std::vector<float> out ((size_t) fade + 10);
    for (int i = 0; i < fade + 10; ++i)
        out[(size_t) i] = pair.fade (input (i), pair.filter (input (i)));
    // At first the old low-pass dominates (it differs from the dry square), at the end only the dry signal is left.
    EXPECT_GT (std::abs (out[0] - input (0)), 0.01f);
    for (int i = fade; i < fade + 10; ++i)
        EXPECT_EQ (out[(size_t) i], input (i));
}

TEST_F (ZelindeEngine, DelayEchoesAtTheTempoSyncedSpacing)
{
    notifier->set_sample_rate (8000.0); // one bar at 120 BPM: 16000 samples
    zel_Delay delay (notifier.get(), master.get());
    struct Case
    {
        int index;
        int spacing;
    };
    const Case cases[] = { { 11, 4000 }, { 13, 8000 }, { 17, 16000 }, { 18, 32000 }, { 19, 64000 } };
    for (const auto& c : cases)
    {
        master->slot->delay_reflexion->set_value ((float) c.index);
        delay.set_timing (120.0, c.index, 17, 50);
        delay.reset();
        delay.line.clear();
        const int n = 2 * c.spacing + 10;
        const auto echoes = echoes_of_an_impulse (delay, n);
        ASSERT_EQ (echoes.size(), 2u) << c.index;
        EXPECT_EQ (echoes[0], c.spacing) << c.index;
        EXPECT_EQ (echoes[1], 2 * c.spacing) << c.index;
    }
}

// A fresh instance is reset before it knows the host's tempo: its first echo already comes
// at the spacing of the tempo it plays at, not at the length the reset gave.
TEST_F (ZelindeEngine, DelayEchoesAtTheTempoSpacingFromTheFirstEcho)
{
    zel_Delay delay (notifier.get(), master.get());
    master->slot->delay_reflexion->set_value (11.0f);
    delay.reset();
    for (double tempo : { 120.0, 90.0 })
    {
        const int spacing = (int) (60.0 / tempo * rate); // a quarter bar
        delay.line.clear();
        delay.set_timing (tempo, 11, 17, 50);
        const int n = 2 * spacing + 10;
        const auto echoes = echoes_of_an_impulse (delay, n);
        ASSERT_FALSE (echoes.empty()) << tempo;
        EXPECT_EQ (echoes[0], spacing) << tempo;
        if (tempo == 120.0)
            EXPECT_EQ (echoes.size(), 2u);
        delay.reset();
    }
}

TEST_F (ZelindeEngine, ArpeggiatorStepsAreEvenlySpacedAndShuffleDelaysEveryOtherOne)
{
    runtime_info.tempo = 120.0;
    ArpSequencer arp (notifier.get(), &runtime_info, master->arp.get());
    auto fire_positions = [&] (int shuffle, int speed_multi) {
        master->arp->shuffle->set_value ((float) shuffle);
        master->arp->speed_multi->set_value ((float) speed_multi);
        arp.step_counter = arp.fired_step = arp.shuffle_countdown = 0;
        arp.step_pending = false;
        std::vector<int> fired;
        const int total = 60000;
        // A fired step never fires again at the same sample, so the walk always moves on.
        for (int t = 0; t < total;)
        {
            const int d = arp.samples_to_next_step (t, total - t);
            if (arp.boundary >= 0)
                fired.push_back (t + d);
            t += d;
        }
        return fired;
    };

    // 5512.5 samples per sixteenth at 120 BPM and 44100 Hz.
    auto plain = fire_positions (0, 0);
    ASSERT_GE (plain.size(), 8u);
    for (size_t i = 1; i < plain.size(); ++i)
        EXPECT_NEAR (plain[i] - plain[i - 1], 5512.5, 1.0);

    auto faster = fire_positions (0, 1);
    ASSERT_GE (faster.size(), 8u);
    EXPECT_NEAR (faster[3] - faster[2], 2756.25, 1.0);

    // Shuffle 12 (half a step): a step that follows an even one (the counter starts at 0)
    // comes 2756 samples late, the others on time.
    auto shuffled = fire_positions (12, 0);
    ASSERT_GE (shuffled.size(), plain.size() - 1);
    for (size_t i = 0; i + 1 < plain.size(); ++i)
        EXPECT_EQ (shuffled[i] - plain[i], (i % 2 == 0) ? 2756 : 0) << i;
}

TEST (ZelindeDspLaws, TablesAndCurvesGiveTheirDocumentedValues)
{
    EXPECT_FLOAT_EQ (zel::soft_sum (0.5f, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ (zel::soft_sum (-0.5f, -0.5f), -0.75f);
    EXPECT_FLOAT_EQ (zel::soft_sum (0.5f, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ (zel::soft_clip (3.0f), 1.2f);
    EXPECT_FLOAT_EQ (zel::soft_clip_09 (100.0f), 1.0f);
    EXPECT_FLOAT_EQ (zel::lfo_speed_to_bars (4.5f), 2.5f);
    EXPECT_FLOAT_EQ (zel::lfo_speed_to_bars (6.0f), 1.0f);
    EXPECT_DOUBLE_EQ (zel::delay_time_factor (11), 0.25);
    EXPECT_DOUBLE_EQ (zel::delay_time_factor (25), 4.0);
    EXPECT_DOUBLE_EQ (zel::speed_multi_to_factor (-14), 1.0 / 15.0);
    EXPECT_DOUBLE_EQ (zel::speed_multi_to_factor (-15), 1.0 / 16.0);
    EXPECT_NEAR (zel::cutoff_to_hz (0.0f), 35.0f, 1e-3f);
    EXPECT_NEAR (zel::cutoff_to_hz (1.0f), 22000.0f, 1.0f);
    EXPECT_EQ (zel::env_time_to_samples (0.0f, 44100.0), 44.0f);

    // Negative and huge phases wrap into the table instead of reading outside it.
    LookupTables tables;
    for (float x : { -0.0005f, -1.0f, -6.2835f, -1000.25f, 7.0f, 12345.678f })
    {
        int i = (int) (x * 1000.0f) % 6283;
        if (i < 0)
            i += 6283;
        EXPECT_EQ (zel::table_lookup (tables.sine.data(), x), tables.sine[(size_t) i]) << x;
    }
}

// The impulse trains worked out four at a time give each impulse as the one-at-a-time form
// does, bit for bit: at zero crossings of the sine (the impulse takes its limit there), at a
// square's cycle edge, past the range the fast reduction covers, and in lists whose length
// leaves a remainder.
TEST (ZelindeDspLaws, ImpulseTrainsGiveTheSameBitsOnEveryLaneForm)
{
    const double pi = 3.141592653589793;
    const double phases[] = { 0.0, -0.0, pi, -pi, 2.0 * pi, 6.2830853071795865, 1e-4, 0.5, 3.0, 4.71238898, 1e8, -3e8, 1e-300 };
    const double counts[] = { 1.0, 2.0, 7.0, 369.0, 4096.0, 1e7 };
    for (const bool wide : { true, false })
        for (const int length : { 1, 4, 7, 13, 38, 64 })
        {
            OscillatorCore::wide_lanes = wide;
            OscillatorCore::ShapeRun run;
            double expected[OscillatorCore::ShapeRun::size];
            for (int e = 0; e < length; ++e)
            {
                const double a = phases[(size_t) e % std::size (phases)];
                const double n = counts[(size_t) (e / 3) % std::size (counts)];
                const bool square = e % 2 == 1;
                const double period = 2.0 * n + 0.25;
                run.impulses.add (a, n, period, square, run.saw_b + e);
                expected[e] = BandLimitedGenerator::impulse (a, n, square ? period * 0.5 : period, square);
            }
            OscillatorCore::work_out_impulses (run);
            OscillatorCore::wide_lanes = true;
            EXPECT_EQ (run.impulses.used, 0);
            for (int e = 0; e < length; ++e)
                EXPECT_EQ (std::memcmp (&run.saw_b[e], &expected[e], sizeof (double)), 0)
                    << "impulse " << e << " of " << length << (wide ? " (wide)" : "") << ": " << run.saw_b[e] << " against " << expected[e];
        }
}

// FM over a run gives each sample what the one-sample form gives, bit for bit: with no FM
// power the sample passes untouched, whatever the modulator holds.
TEST (ZelindeDspLaws, FmOverARunGivesTheSameBitsAsSampleBySample)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Sample
    {
        float r, p, h, m;
    };
    const Sample samples[] = {
        { 0.5f, 0.0f, 0.3f, infinity }, { -0.0f, 0.0f, 0.5f, 0.7f }, { -0.25f, 0.5f, 0.0f, 0.9f }, { 0.75f, 1.0f, 1.0f, -1.0f },
        { 0.1f, 0.3f, 0.6f, 0.0f },     { -1.0f, 0.0f, 1.0f, -infinity }, { 0.3f, 0.9f, 0.2f, 1.0f }, { 1e-30f, 0.7f, 0.4f, 0.5f },
        { 0.6f, -0.0f, 0.5f, infinity }, { -0.6f, 0.25f, 0.75f, 0.33f }, { 0.9f, 0.5f, 0.5f, -0.5f },
    };
    constexpr int n = (int) std::size (samples);
    float r[n], p[n], h[n], m[n], out[n];
    for (int i = 0; i < n; ++i)
    {
        r[i] = samples[i].r;
        p[i] = samples[i].p;
        h[i] = samples[i].h;
        m[i] = samples[i].m;
    }
    for (const int count : { n, 8, 4, 3 })
    {
        std::fill (out, out + n, 123.0f);
        OscillatorCore::apply_fm_run (out, r, p, h, m, count);
        for (int i = 0; i < count; ++i)
        {
            const float expected = OscillatorCore::apply_fm (r[i], p[i], h[i], m[i]);
            EXPECT_EQ (std::memcmp (&out[i], &expected, sizeof (float)), 0) << "sample " << i << " of " << count << ": " << out[i] << " against " << expected;
        }
        for (int i = count; i < n; ++i)
            EXPECT_EQ (out[i], 123.0f) << "written past the run at " << i;
    }
}

// The oscillators' outputs do not depend on the lane forms the processor allows: blends of
// each pair of shapes, FM on and off, the declick fade after a restart, and blocks of a length
// that leaves remainders everywhere.
TEST_F (ZelindeEngine, OscillatorsGiveTheSameBitsOnEveryLaneForm)
{
    struct Case
    {
        float waves[3], power;
    };
    const Case cases[] = {
        { { 0.5f, 1.5f, 2.0f }, 0.0f },
        { { 1.0f, 1.0f, 0.25f }, 0.7f },
        { { 0.7f, 1.4f, 1.9f }, 0.5f },
        { { 0.0f, 2.0f, 1.2f }, 1.0f },
    };
    constexpr int run_block = 37, blocks = 60;
    for (const auto& c : cases)
    {
        for (int i = 0; i < 3; ++i)
        {
            master->oscs[(size_t) i]->wave->set_value (c.waves[i]);
            master->oscs[(size_t) i]->fm_power->set_value (c.power);
        }
        master->oscs[1]->octave->set_value (7.0f);
        master->oscs[2]->octave->set_value (-12.0f);
        settle();
        auto render = [&] (bool wide) {
            OscillatorCore::wide_lanes = wide;
            MasterOSC first (notifier.get(), master.get(), &data_buffer);
            SecondOSC second (notifier.get(), master.get(), &data_buffer, 1), third (notifier.get(), master.get(), &data_buffer, 2);
            first.drift_random.setSeed (7);
            for (OscillatorCore* o : { (OscillatorCore*) &first, (OscillatorCore*) &second, (OscillatorCore*) &third })
            {
                o->noise.setSeed (11);
                o->set_note (45.0f, 0);
            }
            std::vector<float> out;
            for (int b = 0; b < blocks; ++b)
            {
                if (b == blocks / 2)
                {
                    // A new note restarts the phases and fades over from where they were.
                    first.reset();
                    second.reset();
                    third.reset();
                    first.set_note (52.0f, 0);
                    second.set_note (52.0f, 0);
                    third.set_note (52.0f, 0);
                }
                first.process (run_block);
                second.process (0, run_block);
                third.process (0, run_block);
                for (int ch = 0; ch < 3; ++ch)
                    out.insert (out.end(), data_buffer.osc_outputs.getReadPointer (ch), data_buffer.osc_outputs.getReadPointer (ch) + run_block);
                out.insert (out.end(), data_buffer.fm_modulator.getReadPointer (0), data_buffer.fm_modulator.getReadPointer (0) + run_block);
            }
            OscillatorCore::wide_lanes = true;
            return out;
        };
        const auto wide = render (true), narrow = render (false);
        ASSERT_EQ (wide.size(), narrow.size());
        size_t first_difference = wide.size();
        for (size_t i = 0; i < wide.size() && first_difference == wide.size(); ++i)
            if (std::memcmp (&wide[i], &narrow[i], sizeof (float)) != 0)
                first_difference = i;
        EXPECT_EQ (first_difference, wide.size()) << "waves " << c.waves[0] << ", " << c.waves[1] << ", " << c.waves[2] << ", power " << c.power;
        double energy = 0.0;
        for (float v : wide)
            energy += (double) v * v;
        EXPECT_GT (energy, 1.0) << "the oscillators stayed silent";
    }
}

// Two LFOs set alike give the same block, so the voice works it out once; one setting apart
// (speed, wave or phase) and each keeps its own.
TEST_F (ZelindeEngine, LfosSetAlikeShareTheirBlockAndNoOthers)
{
    constexpr int n = 512;
    struct Case
    {
        const char* what;
        float speed, wave, phase;
    };
    const Case cases[] = {
        { "alike", 6.0f, 0.3f, 0.1f },
        { "speed", 9.0f, 0.3f, 0.1f },
        { "wave", 6.0f, 0.0f, 0.1f },
        { "phase", 6.0f, 0.3f, 0.35f },
    };
    const float* sine = master->tables->sine.data();
    runtime_info.effective_position = 12345;
    for (const auto& c : cases)
    {
        auto& first_data = *master->lfos[1];
        auto& second_data = *master->lfos[2];
        first_data.speed->set_value (6.0f);
        first_data.wave->set_value (0.3f);
        first_data.phase->set_value (0.1f);
        second_data.speed->set_value (c.speed);
        second_data.wave->set_value (c.wave);
        second_data.phase->set_value (c.phase);
        settle();

        LFO first (notifier.get(), sine, &data_buffer, &first_data, &runtime_info);
        LFO second (notifier.get(), sine, &data_buffer, &second_data, &runtime_info);
        LFO follower (notifier.get(), sine, &data_buffer, &second_data, &runtime_info);
        std::vector<float> a (n), b (n), f (n, -1.0f);
        first.process (a.data(), 0, n, true);
        second.process (b.data(), 0, n, true);
        const bool alike = std::memcmp (a.data(), b.data(), sizeof (float) * n) == 0;
        EXPECT_EQ (alike, std::strcmp (c.what, "alike") == 0) << c.what;
        EXPECT_EQ (follower.moves_as (first, 0, n, true), alike) << c.what;
        if (alike)
        {
            follower.follow (first, a.data(), f.data(), n);
            EXPECT_EQ (std::memcmp (f.data(), b.data(), sizeof (float) * n), 0);
            EXPECT_EQ (follower.phase, second.phase);
            EXPECT_EQ (follower.last_output.load(), second.last_output.load());
        }
    }
}

// The chorus's eight-lane form gives what its four-lane one gives, to the bit: at a shallow
// depth the taps sweep from a few samples behind the write position (reads of what the same
// run just wrote) to a few dozen, at full depth far behind it; in stereo and mono, in runs
// that end mid-way through a group of eight.
TEST_F (ZelindeEngine, ChorusEightLanesGiveWhatFourLanesGive)
{
    struct Case
    {
        float modulation;
        bool stereo;
        int count;
    };
    const Case cases[] = { { 0.05f, true, 4096 }, { 1.0f, true, 4096 }, { 0.3f, true, 1001 }, { 0.05f, false, 999 } };
    for (const auto& c : cases)
    {
        master->chorus->modulation->set_value (c.modulation);
        settle();
        float wet = 0.0f; // how far the output strays from the input
        auto render = [&] (bool wide) {
            const bool was = zel_Chorus::wide_lanes;
            zel_Chorus::wide_lanes = wide;
            zel_Chorus chorus (notifier.get(), master.get());
            juce::Random random (7);
            std::vector<float> in_l ((size_t) c.count), in_r ((size_t) c.count), out ((size_t) (2 * c.count));
            std::vector<float> rendered;
            // Three runs, so that the line and the sweeps carry over from one to the next.
            for (int run = 0; run < 3; ++run)
            {
                for (int i = 0; i < c.count; ++i)
                {
                    in_l[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
                    in_r[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
                }
                chorus.process (in_l.data(), in_r.data(), out.data(), out.data() + c.count, c.count, c.stereo);
                rendered.insert (rendered.end(), out.begin(), out.begin() + (c.stereo ? 2 * c.count : c.count));
                for (int i = 0; i < c.count; ++i)
                    wet = std::max (wet, std::abs (out[(size_t) i] - in_l[(size_t) i]));
            }
            zel_Chorus::wide_lanes = was;
            return rendered;
        };
        const auto four = render (false), eight = render (true);
        EXPECT_GT (wet, 0.01f) << "modulation " << c.modulation;
        ASSERT_EQ (four.size(), eight.size());
        size_t first_difference = four.size();
        for (size_t i = 0; i < four.size() && first_difference == four.size(); ++i)
            if (std::memcmp (&four[i], &eight[i], sizeof (float)) != 0)
                first_difference = i;
        EXPECT_EQ (first_difference, four.size()) << "modulation " << c.modulation << ", first differing value at " << first_difference;
    }
}
