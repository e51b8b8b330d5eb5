#pragma once

// Model documents made in the tests: random weights, or a network that passes its input
// through (all weights zero), in the layout the model files use.
#include <nlohmann/json.hpp>
#include <random>

namespace overdrivetest
{
inline nlohmann::json randomMatrix (std::mt19937& rng, int rows, int columns, float scale)
{
    std::uniform_real_distribution<float> dist (-scale, scale);
    auto m = nlohmann::json::array();
    for (int r = 0; r < rows; ++r)
    {
        auto row = nlohmann::json::array();
        for (int c = 0; c < columns; ++c)
            row.push_back (dist (rng));
        m.push_back (row);
    }
    return m;
}

inline nlohmann::json randomVector (std::mt19937& rng, int size, float scale)
{
    std::uniform_real_distribution<float> dist (-scale, scale);
    auto v = nlohmann::json::array();
    for (int i = 0; i < size; ++i)
        v.push_back (dist (rng));
    return v;
}

inline nlohmann::json modelDocument (int inputs, unsigned seed, float scale = 0.4f)
{
    std::mt19937 rng (seed);
    nlohmann::json doc;
    doc["model_data"] = { { "model", "SimpleRNN" }, { "input_size", inputs }, { "skip", 1 }, { "output_size", 1 },
                          { "unit_type", "LSTM" }, { "num_layers", 1 }, { "hidden_size", 40 }, { "bias_fl", true } };
    auto& sd = doc["state_dict"];
    sd["rec.weight_ih_l0"] = randomMatrix (rng, 160, inputs, 2.0f * scale);
    sd["rec.weight_hh_l0"] = randomMatrix (rng, 160, 40, scale);
    sd["rec.bias_ih_l0"] = randomVector (rng, 160, scale);
    sd["rec.bias_hh_l0"] = randomVector (rng, 160, scale);
    sd["lin.weight"] = randomMatrix (rng, 1, 40, scale);
    sd["lin.bias"] = randomVector (rng, 1, 0.1f);
    return doc;
}

// Every weight zero: the model's output is its input plus the dense bias.
inline nlohmann::json passThroughDocument (int inputs, float denseBias = 0.0f)
{
    auto doc = modelDocument (inputs, 1);
    auto& sd = doc["state_dict"];
    for (auto* key : { "rec.weight_ih_l0", "rec.weight_hh_l0", "lin.weight" })
        for (auto& row : sd[key])
            for (auto& v : row)
                v = 0.0f;
    for (auto* key : { "rec.bias_ih_l0", "rec.bias_hh_l0" })
        for (auto& v : sd[key])
            v = 0.0f;
    sd["lin.bias"] = { denseBias };
    return doc;
}
} // namespace overdrivetest
