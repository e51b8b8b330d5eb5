#include <gtest/gtest.h>

#include <ModelResources.h>

#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/engine/RnnModel1.h"
#include "vornax/engine/RnnModel2.h"

#include <cmath>
#include <set>

using Catalogue = OverdriveModelCatalogue;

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
            EXPECT_GT (change, 1.0); // a trained network, not a pass-through
        }
    }
    EXPECT_EQ (oneInput, 24);
    EXPECT_EQ (twoInput, 13);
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
