#pragma once

#include "vornax/engine/ModelDocument.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

// Reads model documents: the "model_data" header and the "state_dict" weights. Everything is
// checked (keys, types, shapes, hidden size, finite values) before a ModelDocument is
// returned, so a bad document never reaches a model half-written.
class ModelLoader
{
public:
    using Matrix = std::vector<std::vector<float>>;

    // Thrown for a header or shape the engine cannot run; nlohmann's own exceptions are
    // thrown for missing keys and wrong JSON types.
    struct UnsupportedModel : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // Bounds on what a document may hold. The built-in models reach weights of about 8.5e5 and a
    // dense layer whose absolute weights sum to about 1.3e4; a model beyond these is no capture
    // of a circuit, and its output could not be sane.
    static constexpr float maxWeight = 1.0e7f;
    static constexpr double maxOutputReach = 1.0e5;

    struct Header
    {
        int inputSize = 1;
        int hiddenSize = 0;
        double sampleRate = 44100.0;
    };

    static Header readHeader (const nlohmann::json& document);

    // The whole document: header checks, then the weights.
    static ModelDocument readModel (const nlohmann::json& document);

    // The weights only, for a model of the given input count (columns beyond it are ignored).
    static ModelDocument readStateDict (const nlohmann::json& document, int inputSize);

    static void loadLstmWeights (const nlohmann::json& stateDict, const std::string& prefix, ModelDocument& model);
    static void loadDenseWeights (const nlohmann::json& stateDict, const std::string& prefix, ModelDocument& model);

    static Matrix transposeMatrix (const Matrix& matrix);
};
