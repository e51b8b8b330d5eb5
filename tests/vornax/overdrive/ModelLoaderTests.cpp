/*
 * Checks how ModelLoader::readModel turns a JSON model document into plain weight arrays, and how
 * loading reacts to documents that do not fit. Apart from the transpose test, each test builds a
 * random document from a fixed seed, so a failure repeats exactly, and compares results with
 * elements of that same document. Refused documents have to throw, and an RnnModel1 that already
 * holds weights has to go on sounding as it did before the refusal.
 */
#include <gtest/gtest.h>

#include "ModelTestDocuments.h"
#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/RnnModel1.h"
#include "vornax/engine/RnnModel2.h"

#include <functional>

using nlohmann::json;

TEST (ModelLoader, MapsTheDocumentLayoutAndSumsTheBiases)
{
    auto doc = overdrivetest::modelDocument (2, 21);
    const auto model = ModelLoader::readModel (doc);
    const auto& sd = doc["state_dict"];
    EXPECT_EQ (model.inputSize, 2);
    EXPECT_EQ (model.sampleRate, 44100.0); // no "sample_rate" in the header
    // The document stores the kernel as [gate row][input] and the model as [input][gate row], so
    // the indices swap here. The recurrent matrix keeps the document's order.
    EXPECT_EQ (model.kernel[1][77], sd["rec.weight_ih_l0"][77][1].get<float>());
    EXPECT_EQ (model.recurrent[130][12], sd["rec.weight_hh_l0"][130][12].get<float>());
    // The two bias vectors act only as a sum, so the model holds one. The sum is a rounded float
    // operation, hence the tolerant comparison where the copied weights are compared exactly.
    EXPECT_FLOAT_EQ (model.bias[5], sd["rec.bias_ih_l0"][5].get<float>() + sd["rec.bias_hh_l0"][5].get<float>());
    EXPECT_EQ (model.denseWeights[39], sd["lin.weight"][0][39].get<float>());

    doc["model_data"]["sample_rate"] = 48000;
    EXPECT_EQ (ModelLoader::readModel (doc).sampleRate, 48000.0);
}

TEST (ModelLoader, AOneInputHeaderReadsOnlyTheFirstKernelColumn)
{
    auto doc = overdrivetest::modelDocument (2, 22);
    // The kernel rows still hold two values each. The header decides how many are read, and the
    // second column has to stay zero.
    doc["model_data"]["input_size"] = 1;
    const auto model = ModelLoader::readModel (doc);
    EXPECT_EQ (model.inputSize, 1);
    EXPECT_EQ (model.kernel[0][3], doc["state_dict"]["rec.weight_ih_l0"][3][0].get<float>());
    EXPECT_EQ (model.kernel[1][3], 0.0f);
}

TEST (ModelLoader, ZeroDenseWeightsWithABiasAddTheBiasToTheInput)
{
    auto doc = overdrivetest::modelDocument (1, 23);
    // With these weights at zero nothing from the recurrent state can reach the output, which
    // leaves x + 0.5: 0.25 becomes 0.75.
    for (auto& v : doc["state_dict"]["lin.weight"][0])
        v = 0;
    // The braces make a one-element array, the shape this entry has in the document, not a bare
    // number.
    doc["state_dict"]["lin.bias"] = { 0.5 };
    doc["source_model_name"] = "extra members change nothing";
    doc["model_data"]["comment"] = 3;

    RnnModel1 model;
    model.loadModelStateDict (doc);
    model.prepare (1.0f);
    float x[3] = { 0.0f, 0.25f, -1.0f };
    model.process (x, 3);
    EXPECT_FLOAT_EQ (x[0], 0.5f);
    EXPECT_FLOAT_EQ (x[1], 0.75f);
    EXPECT_FLOAT_EQ (x[2], -0.5f);
}

TEST (ModelLoader, BooleanElementsLoadAsOneAndZero)
{
    auto doc = overdrivetest::modelDocument (1, 24);
    // The JSON library converts booleans when a float is asked for, so these elements count as
    // numbers and do not throw.
    doc["state_dict"]["lin.bias"] = { true };
    doc["state_dict"]["lin.weight"][0][0] = false;
    const auto model = ModelLoader::readModel (doc);
    EXPECT_EQ (model.denseBias, 1.0f);
    EXPECT_EQ (model.denseWeights[0], 0.0f);
}

// Every one of these is refused before a weight is written.
TEST (ModelLoader, RefusesMalformedDocuments)
{
    struct Case
    {
        // Printed with a failed expectation, since all the cases share the same lines of the loop.
        const char* what;
        std::function<void (json&)> spoil;
        bool weights = true; // spoils the weights rather than the header
    };
    const Case cases[] = {
        { "no model_data", [] (json& d) { d.erase ("model_data"); } , false },
        { "model_data not an object", [] (json& d) { d["model_data"] = 4; } , false },
        { "no hidden size", [] (json& d) { d["model_data"].erase ("hidden_size"); } , false },
        { "hidden size 32", [] (json& d) { d["model_data"]["hidden_size"] = 32; } , false },
        { "input size 3", [] (json& d) { d["model_data"]["input_size"] = 3; } , false },
        { "input size text", [] (json& d) { d["model_data"]["input_size"] = "one"; } , false },
        { "sample rate 0", [] (json& d) { d["model_data"]["sample_rate"] = 0; } , false },
        { "no state_dict", [] (json& d) { d.erase ("state_dict"); } },
        { "state_dict an array", [] (json& d) { d["state_dict"] = json::array(); } },
        { "no kernel", [] (json& d) { d["state_dict"].erase ("rec.weight_ih_l0"); } },
        { "no dense bias", [] (json& d) { d["state_dict"].erase ("lin.bias"); } },
        { "kernel not an array", [] (json& d) { d["state_dict"]["rec.weight_ih_l0"] = "weights"; } },
        { "text inside a matrix", [] (json& d) { d["state_dict"]["rec.weight_hh_l0"][3][4] = "x"; } },
        { "empty kernel", [] (json& d) { d["state_dict"]["rec.weight_ih_l0"] = json::array(); } },
        { "kernel rows missing", [] (json& d) { d["state_dict"]["rec.weight_ih_l0"].erase (159); } },
        { "kernel row too short", [] (json& d) { d["state_dict"]["rec.weight_ih_l0"][10] = json::array(); } },
        { "recurrent row too short", [] (json& d) { d["state_dict"]["rec.weight_hh_l0"][100].erase (39); } },
        { "recurrent for 32 units", [] (json& d) {
              // 128 rows are four gate blocks of 32 units, so the matrix is consistent in itself.
              // It only disagrees with the header's 40 units, which call for 160 rows of 40.
              std::mt19937 rng (1);
              d["state_dict"]["rec.weight_hh_l0"] = overdrivetest::randomMatrix (rng, 128, 32, 0.1f);
          } },
        { "short bias", [] (json& d) { d["state_dict"]["rec.bias_hh_l0"].erase (0); } },
        { "dense weights short", [] (json& d) { d["state_dict"]["lin.weight"][0].erase (0); } },
        { "empty dense bias", [] (json& d) { d["state_dict"]["lin.bias"] = json::array(); } },
        { "weight beyond float range", [] (json& d) { d["state_dict"]["lin.weight"][0][2] = 1e300; } },
    };

    for (const auto& c : cases)
    {
        // Built anew for each case, so that one case's damage does not carry over into the next.
        auto doc = overdrivetest::modelDocument (1, 25);
        c.spoil (doc);
        EXPECT_ANY_THROW (ModelLoader::readModel (doc)) << c.what;

        // A model refusing the weights keeps the ones it had.
        if (! c.weights)
            continue;
        RnnModel1 model;
        // Weights at zero and a bias of 0.25 make silence come out as 0.25. The spoiled document's
        // own bias lies within 0.1 of zero, so taking it over would show in the output.
        model.loadModelStateDict (overdrivetest::passThroughDocument (1, 0.25f));
        model.prepare (1.0f);
        EXPECT_ANY_THROW (model.loadModelStateDict (doc)) << c.what;
        float x = 0.0f;
        model.process (&x, 1);
        EXPECT_FLOAT_EQ (x, 0.25f) << c.what;
    }
}

TEST (ModelLoader, MissingKeysReportTheLibrarysErrors)
{
    auto doc = overdrivetest::modelDocument (1, 26);
    doc["state_dict"].erase ("lin.weight");
    try
    {
        ModelLoader::readModel (doc);
        FAIL() << "no error";
    }
    catch (const json::out_of_range& e)
    {
        // 403 is the id the library gives to a lookup of a key that does not exist. An exception
        // of another type would pass this handler and fail the test.
        EXPECT_EQ (e.id, 403);
        EXPECT_NE (std::string (e.what()).find ("key 'lin.weight' not found"), std::string::npos);
    }
}

TEST (ModelLoader, TransposeTakesTheColumnCountFromTheFirstRow)
{
    const ModelLoader::Matrix m { { 1, 2, 3 }, { 4, 5, 6 } };
    const ModelLoader::Matrix t { { 1, 4 }, { 2, 5 }, { 3, 6 } };
    EXPECT_EQ (ModelLoader::transposeMatrix (m), t);
    // An empty matrix has no first row to count columns in, so this case must be caught before the
    // row is read.
    EXPECT_TRUE (ModelLoader::transposeMatrix ({}).empty());
}
