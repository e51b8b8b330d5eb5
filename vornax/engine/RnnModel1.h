#pragma once

#include "vornax/engine/RnnEngine.h"

#include <nlohmann/json_fwd.hpp>

// The one-input recurrent overdrive model: the audio sample in, the sample plus the dense
// output of a 40-unit LSTM out.
class RnnModel1
{
public:
    explicit RnnModel1 (RnnBuild build = RnnBuild::sse4Lanes);

    // Replaces the engine by a fresh, unloaded one of the given build.
    void useBuild (RnnBuild build);
    RnnBuild getBuild() const noexcept { return build; }

    // Fills the weights from a parsed model document; throws on a malformed one, before
    // anything is written. The state is left as it is.
    void loadModelStateDict (const nlohmann::json& document);
    void loadWeights (const ModelDocument& model) noexcept { engine->loadWeights (model); }

    void prepare (float delaySamples) noexcept { engine->prepare (delaySamples); }
    void reset() noexcept { engine->reset(); }
    void process (float* signal, int numSamples) noexcept { engine->process (signal, nullptr, numSamples); }

private:
    RnnBuild build;
    std::unique_ptr<RnnEngine> engine;
};
