/*
 * Holds the recurrent overdrive models to a slow double-precision LSTM and to one another, in
 * their SSE, AVX, AVX with FMA and AVX-512 builds. The parameterised test sends one signal through
 * referenceRun and through the engine at several processing rates, a rate above 44100 Hz becoming
 * a recurrence delay longer than one sample. The remaining tests cover agreement between builds,
 * the state after prepare, reset and loading, very large values, and the caller's floating-point
 * mode. Models are used in a fixed order: load the weights, prepare with the delay, then process
 * in place. Builds the processor can't run are skipped.
 */
#include <gtest/gtest.h>

#include "ModelTestDocuments.h"
#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/RnnModel1.h"
#include "vornax/engine/RnnModel2.h"

#include <cmath>
#include <immintrin.h>
#include <string>
#include <vector>

namespace
{
// A plain LSTM in double precision with exact sigmoid and tanh, read straight from the
// document (gate blocks input, forget, cell, output), with the recurrence stretched over
// d = D + a samples: each step sees (1 - a) x state[n - D] + a x state[n - D - 1].
std::vector<double> referenceRun (const nlohmann::json& doc, const std::vector<float>& x,
                                  const std::vector<float>& cond, double delay)
{
    // The layer size is fixed at 40 here, so the four gate blocks give 160 rows; only the input
    // count is read from the document.
    const auto& sd = doc.at ("state_dict");
    const int inputs = doc.at ("model_data").at ("input_size");
    // The delay must be at least 1. Below that D is 0 and the newest state asked for after step n
    // would be n + 1, which has not been computed yet.
    const int D = (int) std::floor (delay);
    const double a = delay - D;
    auto sig = [] (double z) { return 1.0 / (1.0 + std::exp (-z)); };

    // The whole history is kept, one entry per step, so that a delay of any length can be read
    // back by plain indexing.
    std::vector<std::vector<double>> hs, cs; // states computed at each step
    std::vector<double> h (40, 0.0), c (40, 0.0), out;
    // Steps before the start count as zero, which is the state of a freshly prepared model.
    auto stateAt = [] (const std::vector<std::vector<double>>& s, long i, int j) { return i >= 0 ? s[(size_t) i][(size_t) j] : 0.0; };

    for (size_t n = 0; n < x.size(); ++n)
    {
        std::vector<double> z (160);
        for (size_t r = 0; r < 160; ++r)
        {
            // The input and recurrent biases are separate vectors in the document and both belong
            // in the sum. Weights are read as float and only the arithmetic is double, so rounding
            // of the stored numbers is not counted as an engine error.
            double acc = (double) sd["rec.bias_ih_l0"][r].get<float>() + sd["rec.bias_hh_l0"][r].get<float>();
            acc += sd["rec.weight_ih_l0"][r][0].get<float>() * (double) x[n];
            if (inputs == 2)
                acc += sd["rec.weight_ih_l0"][r][1].get<float>() * (double) cond[n];
            // h is already the delayed, blended state left by the previous pass, not the raw
            // output of the last step.
            for (size_t k = 0; k < 40; ++k)
                acc += sd["rec.weight_hh_l0"][r][k].get<float>() * h[k];
            z[r] = acc;
        }
        std::vector<double> cNew (40), hNew (40);
        for (int j = 0; j < 40; ++j)
        {
            const double i = sig (z[(size_t) j]), f = sig (z[(size_t) (40 + j)]);
            const double g = std::tanh (z[(size_t) (80 + j)]), o = sig (z[(size_t) (120 + j)]);
            // c is the blended cell state as well, so the forget gate acts on the memory from
            // about D steps back and not on the step just before.
            cNew[(size_t) j] = f * c[(size_t) j] + i * g;
            hNew[(size_t) j] = o * std::tanh (cNew[(size_t) j]);
        }
        hs.push_back (hNew);
        cs.push_back (cNew);
        // These indices serve this sample's output and the next step's input. At 96000 Hz the
        // delay is 2.177, so D is 2 and a is 0.177: after step 5 the blend is 0.823 of state 4 and
        // 0.177 of state 3, which step 6 sees as two and three steps back. With a delay of 1 it is
        // just state n, an ordinary LSTM.
        const long newest = (long) n - D + 1, older = (long) n - D;
        double y = sd["lin.bias"][0].get<float>();
        for (int j = 0; j < 40; ++j)
        {
            h[(size_t) j] = (1.0 - a) * stateAt (hs, newest, j) + a * stateAt (hs, older, j);
            c[(size_t) j] = (1.0 - a) * stateAt (cs, newest, j) + a * stateAt (cs, older, j);
            y += sd["lin.weight"][0][(size_t) j].get<float>() * h[(size_t) j];
        }
        // The network's result is added to the dry input, so a model whose state is still zero
        // gives the input plus the dense bias.
        out.push_back (x[n] + y);
    }
    return out;
}

// A decaying 110 Hz tone under a steady 1730 Hz one. The amplitudes sum to 1.0, so no sample
// leaves -1..1, and the first sample is exactly 0.
std::vector<float> testSignal (int n, double rate)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) (0.8 * std::sin (2.0 * M_PI * 110.0 * i / rate) * std::exp (-i / (0.3 * rate))
                                  + 0.2 * std::sin (2.0 * M_PI * 1730.0 * i / rate));
    return x;
}

struct EngineCase
{
    RnnBuild build;
    int inputs;
    double rate; // processing rate for a model made at 44100 Hz
};

class RnnEngineAgainstReference : public ::testing::TestWithParam<EngineCase>
{
};
// The switch has no default, so a compiler that checks enum switches can point out a new build;
// the baseline breaks out to the final return, which gives every path a value.
const char* buildName (RnnBuild b)
{
    switch (b)
    {
        case RnnBuild::avx8Lanes: return "Avx";
        case RnnBuild::avx8LanesFma: return "AvxFma";
        case RnnBuild::avx16Lanes: return "Avx512";
        case RnnBuild::sse4Lanes: break;
    }
    return "Sse";
}
} // namespace

// Runs one combination of build, input count and rate through the engine and through the
// reference, and limits the largest difference at any sample.
TEST_P (RnnEngineAgainstReference, MatchesAPlainLstmWithinTheApproximations)
{
    const auto tc = GetParam();
    if (! RnnEngine::isBuildSupported (tc.build))
        GTEST_SKIP() << "processor lacks the instructions";

    const auto doc = overdrivetest::modelDocument (tc.inputs, 7u + (unsigned) tc.inputs);
    // Rates below 44100 Hz would give a delay under 1, which the reference can't index, hence the
    // lower limit. 66150 Hz gives 1.5 and 88200 Hz exactly 2.
    const double delay = std::max (tc.rate / 44100.0, 1.0);
    const int n = 2000;
    auto x = testSignal (n, tc.rate);
    std::vector<float> cond ((size_t) n);
    // The conditioning input swings between 0.1 and 0.9 over nearly one full cycle, so its weight
    // column is tested with changing values.
    for (int i = 0; i < n; ++i)
        cond[(size_t) i] = 0.5f + 0.4f * (float) std::sin (i * 0.003);

    const auto expected = referenceRun (doc, x, cond, delay);

    // The engine overwrites its buffer, so it works on a copy; x is still needed to measure how
    // far the reference moves from the input.
    auto actual = x;
    if (tc.inputs == 1)
    {
        RnnModel1 model (tc.build);
        // Without this a model that fell back to another build would pass under the wrong name.
        ASSERT_EQ (model.getBuild(), tc.build);
        model.loadModelStateDict (doc);
        model.prepare ((float) delay);
        // Two calls, so state carries over between blocks.
        model.process (actual.data(), 700);
        model.process (actual.data() + 700, n - 700);
    }
    else
    {
        RnnModel2 model (tc.build);
        model.loadModelStateDict (doc);
        model.prepare ((float) delay);
        model.process (actual.data(), cond.data(), 700);
        model.process (actual.data() + 700, cond.data() + 700, n - 700);
    }

    // The second maximum gives the first its meaning: the reference departs from the input by more
    // than 0.05 somewhere, so an engine that merely passed the signal through would miss the 2e-3
    // limit.
    double maxError = 0.0, maxDiffFromInput = 0.0;
    for (int i = 0; i < n; ++i)
    {
        maxError = std::max (maxError, std::abs (actual[(size_t) i] - expected[(size_t) i]));
        maxDiffFromInput = std::max (maxDiffFromInput, std::abs (expected[(size_t) i] - x[(size_t) i]));
    }
    EXPECT_LT (maxError, 2e-3);
    EXPECT_GT (maxDiffFromInput, 0.05); // the network really contributes
}

// The rates pick out the kinds of delay: 1 (plain LSTM), a whole 2, fractions such as 1.5 and
// 2.177, and the far end. A delay of 31.25 blends states 31 and 32 steps back, while 32 reads
// state 32 alone because its fraction is zero.
INSTANTIATE_TEST_SUITE_P (BuildsInputsAndRates, RnnEngineAgainstReference,
                          ::testing::Values (EngineCase { RnnBuild::sse4Lanes, 1, 44100.0 },
                                             EngineCase { RnnBuild::sse4Lanes, 1, 96000.0 },
                                             EngineCase { RnnBuild::sse4Lanes, 2, 44100.0 },
                                             EngineCase { RnnBuild::sse4Lanes, 2, 96000.0 },
                                             EngineCase { RnnBuild::sse4Lanes, 1, 66150.0 },
                                             EngineCase { RnnBuild::sse4Lanes, 1, 32 * 44100.0 }, // the longest delay
                                             EngineCase { RnnBuild::avx8Lanes, 1, 44100.0 },
                                             EngineCase { RnnBuild::avx8Lanes, 1, 96000.0 },
                                             EngineCase { RnnBuild::avx8Lanes, 2, 44100.0 },
                                             EngineCase { RnnBuild::avx8Lanes, 2, 96000.0 },
                                             EngineCase { RnnBuild::avx8Lanes, 2, 88200.0 },
                                             EngineCase { RnnBuild::avx8Lanes, 2, 31.25 * 44100.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 1, 44100.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 1, 96000.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 2, 44100.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 2, 96000.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 1, 66150.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 1, 31.25 * 44100.0 },
                                             EngineCase { RnnBuild::avx8LanesFma, 2, 32 * 44100.0 },
                                             EngineCase { RnnBuild::avx16Lanes, 1, 44100.0 },
                                             EngineCase { RnnBuild::avx16Lanes, 1, 96000.0 },
                                             EngineCase { RnnBuild::avx16Lanes, 2, 44100.0 },
                                             EngineCase { RnnBuild::avx16Lanes, 2, 88200.0 },
                                             EngineCase { RnnBuild::avx16Lanes, 1, 31.25 * 44100.0 }),
                          [] (const ::testing::TestParamInfo<EngineCase>& testInfo)
                          {
                              // Test names may hold only letters, digits and underscores and must
                              // be unique. The cast to int keeps a decimal point out, giving for
                              // example AvxFma_2in_96000Hz.
                              const auto& c = testInfo.param;
                              return std::string (buildName (c.build)) + "_"
                                     + std::to_string (c.inputs) + "in_" + std::to_string ((int) c.rate) + "Hz";
                          });

// Compares the builds with one another, sample by sample, at 1e-4. That is twenty times tighter
// than the limit against the exact LSTM, so a build can't drift away unnoticed inside the wider
// tolerance. The delay of about 1.088 makes the fractional blend take part.
TEST (RnnEngine, EveryBuildAgreesWithTheBaseline)
{
    const auto doc = overdrivetest::modelDocument (2, 99);
    const auto input = testSignal (3000, 48000.0);
    std::vector<float> cond (input.size(), 0.3f);
    RnnModel2 sse (RnnBuild::sse4Lanes);
    sse.loadModelStateDict (doc);
    sse.prepare (48000.0f / 44100.0f);
    auto a = input;
    sse.process (a.data(), cond.data(), (int) a.size());

    for (auto build : { RnnBuild::avx8Lanes, RnnBuild::avx8LanesFma, RnnBuild::avx16Lanes })
    {
        if (! RnnEngine::isBuildSupported (build))
            continue;
        RnnModel2 other (build);
        ASSERT_EQ (other.getBuild(), build);
        other.loadModelStateDict (doc);
        other.prepare (48000.0f / 44100.0f);
        auto b = input;
        other.process (b.data(), cond.data(), (int) b.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR (a[i], b[i], 1e-4) << "build " << (int) build << ", sample " << i;
    }
}

// Pins down which state the first output reads. With a delay of 2 the first step looks for state
// -1, which is zero, so silence gives exactly the dense bias. With a delay of 1 it reads state 0,
// which the gate biases have already moved away from zero.
TEST (RnnEngine, SilenceRightAfterPrepareGivesTheDenseBiasWhileTheDelayedStateIsEmpty)
{
    auto doc = overdrivetest::modelDocument (1, 3);
    const float bias = doc["state_dict"]["lin.bias"][0];
    RnnModel1 model;
    model.loadModelStateDict (doc);

    model.prepare (2.0f); // the visible state is slot 1, still zero after one step
    float x = 0.0f;
    model.process (&x, 1);
    EXPECT_EQ (x, bias);

    model.prepare (1.0f); // an ordinary LSTM: the first step already sees the bias-driven state
    x = 0.0f;
    model.process (&x, 1);
    EXPECT_NE (x, bias);
}

TEST (RnnEngine, ResetRestoresTheFirstOutputAndLoadingKeepsTheState)
{
    const auto doc = overdrivetest::modelDocument (1, 5);
    RnnModel1 model;
    model.loadModelStateDict (doc);
    model.prepare (1.0f);
    // The copy is taken before processing, so both runs start from identical input and can be
    // compared for exact equality.
    auto first = testSignal (64, 44100.0), second = first;
    model.process (first.data(), 64);
    model.reset();
    model.process (second.data(), 64);
    EXPECT_EQ (first, second);

    // New weights without prepare run on from the old state, unlike a freshly prepared model.
    const auto other = overdrivetest::modelDocument (1, 6);
    RnnModel1 fresh;
    fresh.loadModelStateDict (other);
    fresh.prepare (1.0f);
    // Both models now hold the same weights and get the same input sample, so only the state left
    // by the 64 samples above can make their outputs differ.
    model.loadModelStateDict (other);
    float a = 0.1f, b = 0.1f;
    model.process (&a, 1);
    fresh.process (&b, 1);
    EXPECT_NE (a, b);
}

// Drives the gate sums far past the range where sigmoid and tanh level off, where an approximation
// could overflow or divide into NaN. The input reaches amplitudes of up to 1000 on top of the
// large weights.
TEST (RnnEngine, ExtremeWeightsStayFiniteInEveryBuild)
{
    auto doc = overdrivetest::modelDocument (1, 11, 60.0f);
    for (auto build : { RnnBuild::sse4Lanes, RnnBuild::avx8Lanes, RnnBuild::avx8LanesFma, RnnBuild::avx16Lanes })
    {
        if (! RnnEngine::isBuildSupported (build))
            continue;
        RnnModel1 model (build);
        model.loadModelStateDict (doc);
        model.prepare (1.0f);
        auto x = testSignal (500, 44100.0);
        for (auto& v : x)
            v *= 1000.0f;
        model.process (x.data(), (int) x.size());
        for (auto v : x)
            ASSERT_TRUE (std::isfinite (v)) << "build " << (int) build;
    }
}

// The engine flushes denormals while it runs, whatever the caller has set, and hands the
// caller's floating-point mode back unchanged in every build.
TEST (RnnEngine, EveryBuildLeavesTheCallersFloatingPointModeAsItWas)
{
    const auto doc = overdrivetest::modelDocument (1, 21);
    const unsigned int before = _mm_getcsr();
    // Clears flush-to-zero (0x8000) and denormals-are-zero (0x0040) in the SSE control register,
    // so the engine starts from the mode opposite to the one it runs in.
    _mm_setcsr (before & ~0x8040u); // denormals kept, as a host may have it
    const unsigned int callerMode = _mm_getcsr();
    for (auto build : { RnnBuild::sse4Lanes, RnnBuild::avx8Lanes, RnnBuild::avx8LanesFma, RnnBuild::avx16Lanes })
    {
        if (! RnnEngine::isBuildSupported (build))
            continue;
        RnnModel1 model (build);
        model.loadModelStateDict (doc);
        model.prepare (1.0f);
        auto x = testSignal (256, 44100.0);
        // Smaller than the smallest normal float, about 1.18e-38, so a real denormal enters the
        // engine.
        x[10] = 1e-40f;
        model.process (x.data(), (int) x.size());
        // The whole register is compared, sticky exception flags included, not just the two
        // denormal bits.
        EXPECT_EQ (_mm_getcsr(), callerMode) << "build " << (int) build;
        for (auto v : x)
            ASSERT_TRUE (std::isfinite (v));
    }
    // The register belongs to the thread, so later tests would otherwise inherit the changed mode.
    _mm_setcsr (before);
}
