// User models whose weights are far beyond any capture of a circuit: the loader refuses what
// could overflow, the overdrive keeps its output bounded whatever a model it accepts does, and
// the built-in models never come near that bound.
#include <gtest/gtest.h>

#include "ModelTestDocuments.h"
#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/NeuralAmp.h"
#include "vornax/engine/OverdriveModelCatalogue.h"

#include <cmath>

namespace
{
juce::File fixture (const char* name)
{
    return juce::File (VORNAX_TEST_SOURCE_DIR).getChildFile ("fixtures").getChildFile (name);
}

nlohmann::json readFixture (const char* name)
{
    juce::FileInputStream stream (fixture (name));
    return OverdriveModelCatalogue::readJsonFile (stream);
}

struct Played
{
    int nonFinite = 0;
    float peak = 0.0f;
};

// A loud sweep over the bass range at the drive knob's top, as the voice feeds the overdrive.
Played play (NeuralAmp& amp, float level = 1.0f, int blocks = 200)
{
    constexpr int block = 512;
    juce::AudioBuffer<float> buffer (2, block);
    Played result;
    double phase = 0.0;
    for (int b = 0; b < blocks; ++b)
    {
        const double hz = 30.0 + 400.0 * b / blocks;
        for (int i = 0; i < block; ++i)
        {
            phase += 2.0 * M_PI * hz / 48000.0;
            const auto v = level * (float) std::sin (phase);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        amp.processAudioBlock (buffer);
        for (int i = 0; i < block; ++i)
        {
            const float v = buffer.getSample (0, i);
            if (! std::isfinite (v))
                ++result.nonFinite;
            else
                result.peak = juce::jmax (result.peak, std::abs (v));
        }
    }
    return result;
}

void driveAtTop (NeuralAmp& amp)
{
    amp.applyDriveControl (1.0f);
}
} // namespace

TEST (DamagedUserModels, WeightsThatCouldOverflowAreRefusedByTheLoader)
{
    for (const char* name : { "model_dense_3e37.json", "model_gate_1e30.json" })
    {
        SCOPED_TRACE (name);
        EXPECT_THROW (ModelLoader::readModel (readFixture (name)), ModelLoader::UnsupportedModel);
    }
    // The same shape with weights of a trained model's size loads.
    EXPECT_NO_THROW (ModelLoader::readModel (readFixture ("model_dense_sane.json")));
    EXPECT_NO_THROW (ModelLoader::readModel (readFixture ("model_dense_1e3.json")));

    // A dense layer whose weights each pass but together could drive the output far away.
    auto doc = overdrivetest::passThroughDocument (1);
    for (auto& v : doc["state_dict"]["lin.weight"][0])
        v = 9.0e6f;
    EXPECT_THROW (ModelLoader::readModel (doc), ModelLoader::UnsupportedModel);
}

// A refused user model plays as built-in model 0; an accepted one that still goes far is held
// to the overdrive's bound. Either way the output stays finite and bounded.
TEST (DamagedUserModels, TheOverdrivesOutputStaysBoundedWhateverTheUserModel)
{
    struct Case
    {
        const char* file;
        bool refused;
    };
    for (const auto& c : { Case { "model_dense_3e37.json", true }, Case { "model_gate_1e30.json", true },
                           Case { "model_dense_1e3.json", false } })
    {
        SCOPED_TRACE (c.file);
        NeuralAmp amp;
        amp.setUserModels (juce::StringArray (fixture (c.file).getFullPathName()), juce::StringArray ("damaged"));
        amp.prepareProcessing (48000.0, 512);
        driveAtTop (amp);
        amp.requestOverdriveModel (OverdriveModelCatalogue::numBuiltInModels, true);
        const auto played = play (amp);
        EXPECT_EQ (played.nonFinite, 0);
        EXPECT_LE (played.peak, NeuralAmp::outputLimit);
        EXPECT_GT (played.peak, 0.0f);
        // Built-in model 0 has two inputs; the fixtures have one.
        EXPECT_EQ (amp.getModelKind(), c.refused ? 0 : 1);

        // Handed over as a document (the model menu's path) it does the same.
        NeuralAmp swapped;
        swapped.prepareProcessing (48000.0, 512);
        driveAtTop (swapped);
        swapped.swapCustomModel (readFixture (c.file));
        const auto again = play (swapped);
        EXPECT_EQ (again.nonFinite, 0);
        EXPECT_LE (again.peak, NeuralAmp::outputLimit);
    }
}

// The bound is a guard only: every built-in model at full drive, fed a hot signal, stays well
// inside it, so none of them sounds any different for it.
TEST (DamagedUserModels, NoBuiltInModelComesNearTheOutputBound)
{
    NeuralAmp amp;
    amp.prepareProcessing (48000.0, 512);
    driveAtTop (amp);
    for (int m = 0; m < OverdriveModelCatalogue::numBuiltInModels; ++m)
    {
        SCOPED_TRACE (m);
        amp.requestOverdriveModel (m, true);
        const auto played = play (amp, 2.0f, 60);
        EXPECT_EQ (played.nonFinite, 0);
        EXPECT_LT (played.peak, 0.5f * NeuralAmp::outputLimit);
    }
}
