#include <gtest/gtest.h>

#include "DoubleLstm.h"
#include "OverdriveCircuits.h"

#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/engine/RnnModel1.h"
#include "vornax/engine/RnnModel2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using Catalogue = OverdriveModelCatalogue;

namespace
{
std::vector<float> runBuild (const ModelDocument& model, RnnBuild build, const std::vector<float>& x,
                             const std::vector<float>& drive, float delay)
{
    auto y = x;
    if (model.inputSize == 1)
    {
        RnnModel1 m (build);
        m.loadWeights (model);
        m.prepare (delay);
        m.process (y.data(), (int) y.size());
    }
    else
    {
        RnnModel2 m (build);
        m.loadWeights (model);
        m.prepare (delay);
        m.process (y.data(), drive.data(), (int) y.size());
    }
    return y;
}

constexpr RnnBuild allBuilds[] = { RnnBuild::sse4Lanes, RnnBuild::avx8Lanes, RnnBuild::avx8LanesFma, RnnBuild::avx16Lanes };
const char* const buildNames[] = { "SSE", "AVX", "AVX2+FMA", "AVX-512" };
} // namespace

// Every shipped model, in every build this processor runs, against the same document in double
// precision with exact curves, on a bass phrase and a full-level tone at the model's own rate and stretched to 96 kHz.
// Float arithmetic and the curve approximations leave about 1e-5 rms on a well-conditioned model;
// weights that cancel each other would raise that and make builds and processors sound apart.
TEST (BuiltInModels, EveryModelInEveryBuildIsWithin1e4RmsOfADoublePrecisionLstm)
{
    constexpr double allowedRms = 1e-4;
    constexpr size_t phraseSamples = 22050, samples = 33075; // 0.5 s of the held-out phrase, 0.25 s of tone
    int skippedBuilds = 0;
    for (auto build : allBuilds)
        skippedBuilds += RnnEngine::isBuildSupported (build) ? 0 : 1;
    if (skippedBuilds > 0)
        std::printf ("%d of 4 builds not run: this processor lacks their instructions\n", skippedBuilds);

    double worst = 0.0;
    for (int i = 0; i < Catalogue::numBuiltInModels; ++i)
    {
        const auto& model = Catalogue::builtInDocument (i);
        const auto phrase = overdrivecircuits::heldOut (model.inputSize == 2);
        std::vector<float> x (phrase.x.begin(), phrase.x.begin() + (long) phraseSamples),
            drive (phrase.drive.begin(), phrase.drive.begin() + (long) phraseSamples);
        // then a full-level 55 Hz tone over the whole drive range, where the clippers work hardest
        for (size_t n = 0; n < samples - phraseSamples; ++n)
        {
            x.push_back ((float) std::sin (2.0 * M_PI * 55.0 * (double) n / 44100.0));
            drive.push_back ((float) n / (float) (samples - phraseSamples));
        }

        for (const double delay : { 1.0, 96000.0 / 44100.0 })
        {
            const auto reference = overdrivetest::doubleLstm (model, x, drive, (double) (float) delay);
            std::printf ("%2d %-28s d %.3f rms error", i, Catalogue::modelResourceNames[i], delay);
            for (size_t b = 0; b < std::size (allBuilds); ++b)
            {
                if (! RnnEngine::isBuildSupported (allBuilds[b]))
                    continue;
                const auto y = runBuild (model, allBuilds[b], x, drive, (float) delay);
                double sum = 0.0;
                for (size_t n = 0; n < samples; ++n)
                    sum += ((double) y[n] - reference[n]) * ((double) y[n] - reference[n]);
                const double rms = std::sqrt (sum / (double) samples);
                worst = std::max (worst, rms);
                std::printf ("  %s %.2e", buildNames[b], rms);
                EXPECT_LT (rms, allowedRms) << Catalogue::modelResourceNames[i] << ", " << buildNames[b] << ", d " << delay;
            }
            std::printf ("\n");
        }
    }
    std::printf ("worst %.2e\n", worst);
}
