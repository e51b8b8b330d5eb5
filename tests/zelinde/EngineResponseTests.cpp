// The equalizer, the ladders, the LFO and the reverb measured against figures worked out
// independently of the engine: the coefficient laws, band edges and line lengths the
// instrument is built on.
#include "ZelindeEngineFixture.h"

#include "zelinde/core/dsp/AnalogFilter.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/dsp/EQProcessor.h"
#include "zelinde/core/dsp/LFO.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/dsp/SignalTables.h"
#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/zel_Reverb.h"

#include <cmath>
#include <complex>
#include <vector>

using ZelindeResponse = zelindetest::EngineSlot;

namespace
{
constexpr double pi = 3.14159265358979323846;

// One ladder stage y = p (u + u') - k y' with p = (1.8 - 0.8 f) f and k = 2p - 1, f the cutoff
// over the rate, at the frequency `hz`.
std::complex<double> ladder_stage (double cutoff_hz, double hz, double rate)
{
    const double f = cutoff_hz / rate;
    const double p = (1.8 - 0.8 * f) * f, k = 2.0 * p - 1.0;
    const auto z1 = std::polar (1.0, -2.0 * pi * hz / rate);
    return p * (1.0 + z1) / (1.0 + k * z1);
}

// Steady-state amplitude of the response to a sine of amplitude `a`, over its last second.
template <typename Filter>
double sine_gain (Filter&& filter, double hz, double rate, double a)
{
    const int total = (int) (3.0 * rate), from = (int) (2.0 * rate);
    double sum = 0.0;
    for (int n = 0; n < total; ++n)
    {
        const double y = filter ((float) (a * std::sin (2.0 * pi * hz * n / rate)));
        if (n >= from)
            sum += y * y;
    }
    return std::sqrt (2.0 * sum / (total - from)) / a;
}
} // namespace

// With the resonance at 0 the ladder is four of those stages in a row: low-pass |H|^4, high-pass
// |1 - H^4|, at 35 Hz (cutoff 0), mid cutoffs and 22000 Hz (cutoff 1).
TEST_F (ZelindeResponse, LadderResponseFollowsItsStagesAtKnownCutoffs)
{
    for (float cutoff : { 0.0f, 0.5f, 0.75f, 1.0f })
    {
        const double hz = zel::cutoff_to_hz (cutoff);
        if (cutoff == 0.0f)
            EXPECT_NEAR (hz, 35.0, 1e-3);
        if (cutoff == 1.0f)
            EXPECT_NEAR (hz, 22000.0, 0.5);
        for (double ratio : { 0.5, 1.0, 2.0 })
        {
            const double probe = std::min (hz * ratio, 0.45 * rate);
            const auto h = std::pow (ladder_stage (hz, probe, rate), 4);
            AnalogFilter low (notifier.get()), high (notifier.get());
            low.set_coefficients (cutoff, 0.0f);
            high.set_coefficients (cutoff, 0.0f);
            const double lp = sine_gain ([&] (float x) { return low.low_pass (x); }, probe, rate, 0.01);
            const double hp = sine_gain ([&] (float x) { return high.high_pass (x); }, probe, rate, 0.01);
            EXPECT_NEAR (lp, std::abs (h), 0.01 + 0.02 * std::abs (h)) << cutoff << " at " << probe << " Hz";
            EXPECT_NEAR (hp, std::abs (1.0 - h), 0.01 + 0.02 * std::abs (1.0 - h)) << cutoff << " at " << probe << " Hz";
        }
    }
}

// Mix 0 passes the dry signal through the soft clip only; all band levels at 0 with mix 1
// leave silence.
TEST_F (ZelindeResponse, EqualizerMixZeroPassesDryAndSilentBandsGiveSilence)
{
    master->slot->distortion->set_value (0.0f);
    EQProcessor eq (notifier.get(), master.get(), &data_buffer);
    juce::Random random (7);
    std::vector<float> input ((size_t) block);
    for (auto& x : input)
        x = 3.0f * random.nextFloat() - 1.5f;

    master->eq->mix->set_value (0.0f);
    for (int b = 0; b < EQProcessor::num_bands; ++b)
        juce::FloatVectorOperations::fill (data_buffer.eq_levels.getWritePointer (b), 1.0f, block);
    settle();
    auto values = input;
    eq.process (values.data(), block);
    for (int i = 0; i < block; ++i)
        ASSERT_FLOAT_EQ (values[(size_t) i], zel::soft_clip (input[(size_t) i])) << i;

    master->eq->mix->set_value (1.0f);
    eq.reset_bands();
    for (int b = 0; b < EQProcessor::num_bands; ++b)
        data_buffer.eq_levels.clear (b, 0, block);
    settle();
    values = input;
    eq.process (values.data(), block);
    for (int i = 0; i < block; ++i)
        ASSERT_EQ (values[(size_t) i], 0.0f) << i;
}

// One cycle lasts the speed's bars of four beats: at 120 bpm a bar is 88200 samples, index 16
// (1/64 bar) 1378.125; wave 0 is a plain sine between 0 and 1, phase 0.25 a quarter cycle on.
TEST_F (ZelindeResponse, LfoCycleLastsItsBarsAtTheTempo)
{
    runtime_info.tempo = 120.0;
    runtime_info.effective_position = 0;
    auto& data = *master->lfos[0];
    LFO lfo (notifier.get(), master->tables->sine.data(), &data_buffer, &data, &runtime_info);
    data.wave->set_value (0.0f);
    data.phase->set_value (0.0f);
    settle();
    auto render = [&] (int samples) {
        std::vector<float> out ((size_t) samples);
        for (int start = 0; start < samples; start += block)
            lfo.process (out.data() + start, start, std::min (block, samples - start), true);
        return out;
    };
    struct Case
    {
        int speed;
        double period;
    };
    for (const auto& c : { Case { 6, 88200.0 }, Case { 16, 1378.125 }, Case { 3, 4 * 88200.0 } })
    {
        data.speed->set_value ((float) c.speed);
        const int cycles = c.speed == 3 ? 1 : 3;
        const auto out = render ((int) (cycles * c.period) + 8);
        for (size_t n = 0; n < out.size(); n += 97)
            ASSERT_NEAR (out[n], 0.5 + 0.5 * std::sin (2.0 * pi * (double) n / c.period), 2e-3) << c.speed << " at " << n;
    }

    data.speed->set_value (6.0f);
    data.phase->set_value (0.25f);
    settle();
    const auto shifted = render (88200);
    for (size_t n = 0; n < shifted.size(); n += 97)
        ASSERT_NEAR (shifted[n], 0.5 + 0.5 * std::cos (2.0 * pi * (double) n / 88200.0), 2e-3) << n;
}

// An LFO whose values nobody reads works out only its last one: the same value, and the same
// state to go on from, as the whole block gives, whether the block ends in the four-sample
// steps or in the sample-by-sample rest.
TEST_F (ZelindeResponse, LfoLastValueAloneMatchesTheWholeBlock)
{
    runtime_info.tempo = 120.0;
    runtime_info.effective_position = 12345;
    auto& data = *master->lfos[0];
    data.speed->set_value (16.0f);
    for (float wave : { 0.0f, 0.6f })
    {
        data.wave->set_value (wave);
        data.phase->set_value (0.3f);
        settle();
        LFO whole (notifier.get(), master->tables->sine.data(), &data_buffer, &data, &runtime_info);
        LFO last (notifier.get(), master->tables->sine.data(), &data_buffer, &data, &runtime_info);
        int start = 0;
        for (int count : { 512, 37, 1, 1000, 4, 2047 })
        {
            std::vector<float> a ((size_t) count), b ((size_t) count);
            whole.process (a.data(), start, count, true);
            last.process_last (b.data(), start, count, true);
            ASSERT_EQ (b.back(), a.back()) << wave << ", " << count;
            ASSERT_EQ ((float) last.last_output, (float) whole.last_output);
            ASSERT_EQ (last.phase, whole.phase);
            if (count > 1)
                ASSERT_NE (a.back(), a.front()) << "the LFO moves within the block";
            start += count;
        }
    }
}

// An impulse reaches the output first through the shortest comb (1116 samples at 44100 Hz,
// 23 more with spread, scaled with the rate) with 0.013 x the wet gains (3 x wet, whatever
// the width); the feedback is room x 0.28 + 0.7.
TEST_F (ZelindeResponse, ReverbFirstArrivalAndFeedbackFollowTheLineLengths)
{
    for (double r : { 44100.0, 96000.0 })
    {
        notifier->set_sample_rate (r);
        for (bool spread : { false, true })
        {
            zel_Reverb reverb (notifier.get(), spread);
            reverb.set (0.5f, 0.0f, 0.3f);
            EXPECT_NEAR (reverb.feedback, 0.5f * 0.28f + 0.7f, 1e-6f);
            EXPECT_NEAR (reverb.wet1 + reverb.wet2, 3.0f, 1e-5f);
            const int first = (int) ((float) (1116 + (spread ? 23 : 0)) * (float) r / 44100.0f);
            for (int n = 0; n <= first; ++n)
            {
                const float y = reverb.process (n == 0 ? 1.0f : 0.0f);
                if (n < first)
                    ASSERT_EQ (y, 0.0f) << n;
                else
                    EXPECT_NEAR (y, 0.013f * 3.0f, 1e-5f) << r << " " << spread;
            }
        }
    }
}
