#include <gtest/gtest.h>

#include <ModelResources.h>

#include "OverdriveCircuits.h"

#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/engine/RnnModel1.h"
#include "vornax/engine/RnnModel2.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <set>

using Catalogue = OverdriveModelCatalogue;

namespace
{
// A shipped model over x (and drive for a two-input one) at 44.1 kHz, as the amp runs it.
std::vector<float> runAt44k (const ModelDocument& model, RnnBuild build, const std::vector<double>& x, const std::vector<double>& drive)
{
    std::vector<float> y (x.begin(), x.end()), condition (drive.begin(), drive.end());
    if (model.inputSize == 1)
    {
        RnnModel1 m (build);
        m.loadWeights (model);
        m.prepare (1.0f);
        m.process (y.data(), (int) y.size());
    }
    else
    {
        RnnModel2 m (build);
        m.loadWeights (model);
        m.prepare (1.0f);
        m.process (y.data(), condition.data(), (int) y.size());
    }
    return y;
}

// Level of the fundamental and THD over harmonics 2 to 10, over the last second of a 110 Hz
// tone (whole periods: one bin per hertz).
std::pair<double, double> fundamentalAndThd (const std::vector<double>& y)
{
    constexpr int n = 44100, f0 = 110;
    const size_t first = y.size() - (size_t) n;
    double fundamental = 0.0, harmonics = 0.0;
    for (int h = 1; h <= 10; ++h)
    {
        const std::complex<double> step = std::polar (1.0, -2.0 * M_PI * f0 * h / n);
        std::complex<double> phasor (1.0, 0.0), sum (0.0, 0.0);
        for (int i = 0; i < n; ++i, phasor *= step)
            sum += y[first + (size_t) i] * phasor;
        const double amplitude = 2.0 * std::abs (sum) / n;
        (h == 1 ? fundamental : harmonics) += h == 1 ? amplitude : amplitude * amplitude;
    }
    return { fundamental, std::sqrt (harmonics) / std::max (fundamental, 1e-12) };
}
} // namespace

TEST (BuiltInModels, EveryDocumentLoadsAndRunsFinite)
{
    int oneInput = 0, twoInput = 0;
    for (int i = 0; i < Catalogue::numBuiltInModels; ++i)
    {
        SCOPED_TRACE (Catalogue::modelResourceNames[i]);
        const auto doc = Catalogue::readBuiltInModel (i);
        const auto model = ModelLoader::readModel (doc);
        (model.inputSize == 1 ? oneInput : twoInput)++;

        std::vector<float> x (4096), condition (x.size(), 0.7f);
        for (size_t n = 0; n < x.size(); ++n)
            x[n] = 0.6f * (float) std::sin (2.0 * M_PI * 55.0 * (double) n / 48000.0);
        const auto dry = x;

        for (auto build : { RnnBuild::sse4Lanes, RnnBuild::avx8Lanes, RnnBuild::avx8LanesFma, RnnBuild::avx16Lanes })
        {
            auto y = dry;
            if (model.inputSize == 1)
            {
                RnnModel1 m (build);
                m.loadWeights (model);
                m.prepare (48000.0f / 44100.0f);
                m.process (y.data(), (int) y.size());
            }
            else
            {
                RnnModel2 m (build);
                m.loadWeights (model);
                m.prepare (48000.0f / 44100.0f);
                m.process (y.data(), condition.data(), (int) y.size());
            }
            double change = 0.0;
            for (size_t n = 0; n < y.size(); ++n)
            {
                ASSERT_TRUE (std::isfinite (y[n]));
                ASSERT_LT (std::abs (y[n]), 10.0f);
                change += std::abs (y[n] - dry[n]);
            }
            EXPECT_GT (change, 1.0); // a network that works, not a pass-through
        }
    }
    EXPECT_EQ (oneInput, 24);
    EXPECT_EQ (twoInput, 13);
}

// Each shipped model against the circuit it was trained on or built from, on a phrase used
// neither in its training nor in choosing its weights, through the engine as the amp runs it
// at 44.1 kHz.
// The limits are the figures the shipped set reaches (tools/overdrive-models/training-report.md),
// so a worse set or a broken engine fails here.
TEST (BuiltInModels, EachFitsItsCircuitOnTheHeldOutPhrase)
{
    constexpr double worstAllowed = 0.05, medianAllowed = 0.02;
    int noBetterThanDry = 0;
    const auto& circuits = overdrivecircuits::catalogue();
    ASSERT_EQ ((int) circuits.size(), Catalogue::numBuiltInModels);
    const auto build = RnnEngine::bestBuild();

    std::vector<double> errors;
    for (int i = 0; i < Catalogue::numBuiltInModels; ++i)
    {
        SCOPED_TRACE (Catalogue::modelResourceNames[i]);
        const auto& circuit = circuits[(size_t) i];
        const auto model = ModelLoader::readModel (Catalogue::readBuiltInModel (i));
        ASSERT_EQ (model.inputSize == 2, circuit.conditioned);

        const auto phrase = overdrivecircuits::heldOut (circuit.conditioned);
        const auto target = circuit.process (phrase.x, phrase.drive);
        const auto y = runAt44k (model, build, phrase.x, phrase.drive);

        double error = 0.0, dryError = 0.0, energy = 0.0;
        for (size_t n = 0; n < y.size(); ++n)
        {
            error += (y[n] - target[n]) * (y[n] - target[n]);
            dryError += (phrase.x[n] - target[n]) * (phrase.x[n] - target[n]);
            energy += target[n] * target[n];
        }
        const double esr = error / energy;
        std::printf ("%2d %-28s ESR %.4f (dry %.4f)\n", i, Catalogue::modelResourceNames[i], esr, dryError / energy);
        EXPECT_LE (esr, worstAllowed);
        if (esr >= dryError / energy)
            ++noBetterThanDry;
        errors.push_back (esr);
    }
    std::nth_element (errors.begin(), errors.begin() + (long) errors.size() / 2, errors.end());
    EXPECT_LE (errors[errors.size() / 2], medianAllowed);
    EXPECT_EQ (noBetterThanDry, 0);
}

// Each shipped model against its circuit on 110 Hz sines at four amplitudes (a two-input model at
// drive 0.5, then its drive sweep at 0.3), counted as training-report.md counts them: gain of the
// fundamental within 1 dB and THD within 20 % (relative) of the circuit's. The limits are what the
// shipped set reaches, so a set that distorts where its circuit is clean, or saturates less, fails.
TEST (BuiltInModels, FollowTheirCircuitsOnSines)
{
    constexpr int gainsRequired = 187, bothRequired = 186;
    const auto& circuits = overdrivecircuits::catalogue();
    const auto build = RnnEngine::bestBuild();
    int points = 0, gains = 0, both = 0;
    for (int i = 0; i < Catalogue::numBuiltInModels; ++i)
    {
        const auto& circuit = circuits[(size_t) i];
        const auto model = ModelLoader::readModel (Catalogue::readBuiltInModel (i));
        std::vector<std::pair<double, double>> settings { { 0.03, 0.5 }, { 0.1, 0.5 }, { 0.3, 0.5 }, { 1.0, 0.5 } };
        if (circuit.conditioned)
            settings.insert (settings.end(), { { 0.3, 0.0 }, { 0.3, 0.5 }, { 0.3, 1.0 } });
        for (const auto& [level, drive] : settings)
        {
            std::vector<double> x (55125), d (x.size(), drive);
            for (size_t n = 0; n < x.size(); ++n)
                x[n] = level * std::sin (2.0 * M_PI * 110.0 * (double) n / 44100.0);
            const auto y = runAt44k (model, build, x, d);
            const auto [fm, tm] = fundamentalAndThd (std::vector<double> (y.begin(), y.end()));
            const auto [fc, tc] = fundamentalAndThd (circuit.process (x, d));
            const double gainError = 20.0 * std::log10 (std::max (fm, 1e-12) / std::max (fc, 1e-12));
            const bool gainOk = std::abs (gainError) <= 1.0, thdOk = std::abs (tm - tc) <= 0.2 * tc;
            std::printf ("%2d level %.2f drive %.1f gain %+.2f dB off, THD %.4f %% (circuit %.4f %%)%s\n", i, level, drive,
                         gainError, 100.0 * tm, 100.0 * tc, gainOk && thdOk ? "" : " *");
            ++points;
            gains += gainOk ? 1 : 0;
            both += gainOk && thdOk ? 1 : 0;
        }
    }
    EXPECT_EQ (points, 187);
    EXPECT_GE (gains, gainsRequired);
    EXPECT_GE (both, bothRequired);
}

// A drive knob model at level 0.3 over its whole knob, not only at the points above: several are
// built from one clipper per drive gain, blended by the output gates, so between those gains it
// is the blend that has to follow the circuit. Gain within 1 dB and THD within 30 % everywhere.
TEST (BuiltInModels, DriveKnobsFollowTheirCircuitsBetweenTheirSettings)
{
    const auto& circuits = overdrivecircuits::catalogue();
    const auto build = RnnEngine::bestBuild();
    int conditioned = 0;
    for (int i = 0; i < Catalogue::numBuiltInModels; ++i)
    {
        const auto& circuit = circuits[(size_t) i];
        if (! circuit.conditioned)
            continue;
        ++conditioned;
        const auto model = ModelLoader::readModel (Catalogue::readBuiltInModel (i));
        for (int step = 0; step <= 8; ++step)
        {
            const double drive = step / 8.0;
            std::vector<double> x (55125), d (x.size(), drive);
            for (size_t n = 0; n < x.size(); ++n)
                x[n] = 0.3 * std::sin (2.0 * M_PI * 110.0 * (double) n / 44100.0);
            const auto y = runAt44k (model, build, x, d);
            const auto [fm, tm] = fundamentalAndThd (std::vector<double> (y.begin(), y.end()));
            const auto [fc, tc] = fundamentalAndThd (circuit.process (x, d));
            const double gainError = 20.0 * std::log10 (std::max (fm, 1e-12) / std::max (fc, 1e-12));
            EXPECT_LE (std::abs (gainError), 1.0) << Catalogue::modelResourceNames[i] << " at drive " << drive;
            EXPECT_LE (std::abs (tm - tc), 0.3 * tc) << Catalogue::modelResourceNames[i] << " at drive " << drive
                                                      << ": THD " << 100.0 * tm << " % against " << 100.0 * tc << " %";
        }
    }
    EXPECT_EQ (conditioned, 13);
}

TEST (BuiltInModels, CatalogueShape)
{
    // Model 0, the fallback and the amp's first model, takes the drive as its second input.
    EXPECT_EQ (ModelLoader::readModel (Catalogue::readBuiltInModel (0)).inputSize, 2);

    int derived = 0;
    std::set<std::string> names;
    for (int i = 0; i < Catalogue::numBuiltInModels; ++i)
    {
        const juce::String resource (Catalogue::modelResourceNames[i]);
        EXPECT_TRUE (resource.endsWith ("_json")) << resource;
        EXPECT_TRUE (names.insert (resource.toStdString()).second) << resource;
        if (resource.dropLastCharacters (5).replaceCharacter ('_', ' ') == Catalogue::modelDisplayNames[i])
            ++derived;
    }
    EXPECT_EQ (derived, 28);
    EXPECT_EQ (ModelResources::namedResourceListSize, Catalogue::numBuiltInModels);
    EXPECT_ANY_THROW (Catalogue::readBuiltInModel (Catalogue::numBuiltInModels));
}

TEST (ModelResources, LookupByHash)
{
    const char* name0 = Catalogue::modelResourceNames[0];
    int size = -1;
    const char* data = ModelResources::getNamedResource (name0, size);
    ASSERT_NE (data, nullptr);
    const int size0 = size;
    EXPECT_GT (size0, 1000);
    EXPECT_EQ (juce::String (data, 16).substring (0, 14), "{\"model_data\":");

    const auto lower = juce::String (name0).toLowerCase();
    const auto withDot = juce::String (name0).dropLastCharacters (5) + ".json";
    for (const auto& missing : { lower, withDot, juce::String() })
    {
        size = -1;
        EXPECT_EQ (ModelResources::getNamedResource (missing.toRawUTF8(), size), nullptr) << missing;
        EXPECT_EQ (size, 0);
    }
    size = -1;
    EXPECT_EQ (ModelResources::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    // Only the hash is compared: raising one letter by 1 and lowering the next by 31 keeps it.
    std::string twin (name0);
    twin[1] = (char) (twin[1] + 1);
    twin[2] = (char) (twin[2] - 31);
    int twinSize = 0;
    EXPECT_EQ (ModelResources::getNamedResource (twin.c_str(), twinSize), data);
    EXPECT_EQ (twinSize, size0);
}
