/*
 * Turns a parsed JSON model document into a ModelDocument or throws. readModel checks the header
 * first, then readStateDict fills a local ModelDocument through loadLstmWeights and
 * loadDenseWeights. Each matrix is shape-checked before it is indexed, and the stored weights pass
 * through finite. Since the result is returned only after the last check has passed, a caller that
 * catches the exception holds no partial model.
 */
#include "vornax/engine/ModelLoader.h"

#include <cmath>

namespace
{
constexpr int H = ModelDocument::hiddenSize;
constexpr int rows = ModelDocument::gateRows;

[[noreturn]] void refuse (const std::string& what)
{
    throw ModelLoader::UnsupportedModel ("unsupported model: " + what);
}

float finite (float value, const std::string& key)
{
    // Numbers beyond the float range narrow to infinity and would poison the output; weights far
    // beyond any trained model's overflow the gates' sums.
    if (! std::isfinite (value) || std::abs (value) > ModelLoader::maxWeight)
        refuse ("value out of range in '" + key + "'");
    return value;
}

ModelLoader::Matrix readMatrix (const nlohmann::json& stateDict, const std::string& key)
{
    return stateDict.at (key).get<ModelLoader::Matrix>();
}

std::vector<float> readVector (const nlohmann::json& stateDict, const std::string& key)
{
    return stateDict.at (key).get<std::vector<float>>();
}

// JSON rows can differ in length, so every row is measured; the loaders index without further
// checks afterwards. For a one-input model the kernel may have one or two columns; elsewhere both
// bounds are H.
void requireShape (const ModelLoader::Matrix& m, size_t numRows, size_t minColumns, size_t maxColumns, const std::string& key)
{
    if (m.size() != numRows)
        refuse ("'" + key + "' has " + std::to_string (m.size()) + " rows, expected " + std::to_string (numRows));
    for (const auto& row : m)
        if (row.size() < minColumns || row.size() > maxColumns)
            refuse ("'" + key + "' has a row of " + std::to_string (row.size()) + " values");
}
} // namespace

ModelLoader::Header ModelLoader::readHeader (const nlohmann::json& document)
{
    const auto& data = document.at ("model_data");
    if (! data.is_object())
        refuse ("'model_data' is not an object");

    Header header;
    header.inputSize = data.value ("input_size", 1);
    // A missing hidden size becomes 0, which readModel refuses; a missing input size or sample
    // rate falls back to a usable default.
    header.hiddenSize = data.value ("hidden_size", 0);
    header.sampleRate = data.value ("sample_rate", 44100.0);
    return header;
}

ModelDocument ModelLoader::readModel (const nlohmann::json& document)
{
    const auto header = readHeader (document);
    if (header.inputSize != 1 && header.inputSize != 2)
        refuse ("input size " + std::to_string (header.inputSize));
    if (header.hiddenSize != H)
        refuse ("hidden size " + std::to_string (header.hiddenSize));
    // NeuralAmp divides by this rate, so zero must not get through.
    if (! std::isfinite (header.sampleRate) || header.sampleRate <= 0.0)
        refuse ("sample rate");

    auto model = readStateDict (document, header.inputSize);
    model.sampleRate = header.sampleRate;
    return model;
}

ModelDocument ModelLoader::readStateDict (const nlohmann::json& document, int inputSize)
{
    // Callers can come here without readModel, and inputSize bounds the index into the fixed
    // kernel array.
    if (inputSize < 1 || inputSize > ModelDocument::maxInputs)
        refuse ("input size " + std::to_string (inputSize));

    const auto& stateDict = document.at ("state_dict");
    ModelDocument model;
    model.inputSize = inputSize;
    loadLstmWeights (stateDict, "rec.", model);
    loadDenseWeights (stateDict, "lin.", model);
    return model;
}

// Rows form four gate blocks of 40: row 45 is unit 5 of the second block, the forget gate.
void ModelLoader::loadLstmWeights (const nlohmann::json& stateDict, const std::string& prefix, ModelDocument& model)
{
    const auto n = (size_t) model.inputSize;

    const auto kernelKey = prefix + "weight_ih_l0";
    const auto kernel = readMatrix (stateDict, kernelKey);
    requireShape (kernel, rows, n, ModelDocument::maxInputs, kernelKey);
    // The document stores [row][input], the model [input][row]. With n = 1 a second column is
    // transposed too but not copied.
    const auto kernelT = transposeMatrix (kernel);
    for (size_t k = 0; k < n; ++k)
        for (int r = 0; r < rows; ++r)
            model.kernel[k][(size_t) r] = finite (kernelT[k][(size_t) r], kernelKey);

    const auto recurrentKey = prefix + "weight_hh_l0";
    const auto recurrent = readMatrix (stateDict, recurrentKey);
    requireShape (recurrent, rows, H, H, recurrentKey);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < H; ++k)
            model.recurrent[(size_t) r][(size_t) k] = finite (recurrent[(size_t) r][(size_t) k], recurrentKey);

    const auto biasKeyA = prefix + "bias_ih_l0", biasKeyB = prefix + "bias_hh_l0";
    const auto biasA = readVector (stateDict, biasKeyA);
    const auto biasB = readVector (stateDict, biasKeyB);
    if (biasA.size() != (size_t) rows || biasB.size() != (size_t) rows)
        refuse ("bias vectors must have " + std::to_string (rows) + " values");
    // Both biases are added to the same gate sum, so one value is enough. The check sees the sum:
    // infinities of opposite sign give NaN and are refused.
    for (int r = 0; r < rows; ++r)
        model.bias[(size_t) r] = finite (biasA[(size_t) r] + biasB[(size_t) r], biasKeyA);
}

void ModelLoader::loadDenseWeights (const nlohmann::json& stateDict, const std::string& prefix, ModelDocument& model)
{
    const auto weightKey = prefix + "weight", biasKey = prefix + "bias";
    const auto weights = readMatrix (stateDict, weightKey);
    requireShape (weights, 1, H, H, weightKey);
    for (int j = 0; j < H; ++j)
        model.denseWeights[(size_t) j] = finite (weights[0][(size_t) j], weightKey);

    const auto bias = readVector (stateDict, biasKey);
    if (bias.size() != 1)
        refuse ("'" + biasKey + "' must have one value");
    model.denseBias = finite (bias[0], biasKey);

    // The recurrent outputs lie within -1..1, so these sums bound what the model adds to its input.
    double reach = std::abs ((double) model.denseBias);
    for (int j = 0; j < H; ++j)
        reach += std::abs ((double) model.denseWeights[(size_t) j]);
    // Weights can pass one by one and still fail together: 40 weights of 1e4 are each below
    // maxWeight but reach 4e5, above the 1e5 limit.
    if (reach > maxOutputReach)
        refuse ("'" + weightKey + "' can drive the output to " + std::to_string (reach));
}

// The width comes from the first row; shorter rows leave zeros and longer ones are cut. A 160 x 2
// matrix becomes 2 x 160.
ModelLoader::Matrix ModelLoader::transposeMatrix (const Matrix& matrix)
{
    if (matrix.empty())
        return {};
    const size_t columns = matrix.front().size();
    Matrix result (columns, std::vector<float> (matrix.size()));
    for (size_t r = 0; r < matrix.size(); ++r)
        for (size_t c = 0; c < columns && c < matrix[r].size(); ++c)
            result[c][r] = matrix[r][c];
    return result;
}
