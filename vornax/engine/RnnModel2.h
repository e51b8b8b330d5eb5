#pragma once

#include "vornax/engine/RnnEngine.h"

#include <nlohmann/json_fwd.hpp>

// The two-input recurrent overdrive model: the audio sample and a slowly varying condition
// (the drive) in, the sample plus the dense output of a 40-unit LSTM out.
class RnnModel2
{
public:
    explicit RnnModel2 (RnnBuild build = RnnBuild::sse4Lanes);

    void useBuild (RnnBuild build);
    RnnBuild getBuild() const noexcept { return build; }

    void loadModelStateDict (const nlohmann::json& document);
    void loadWeights (const ModelDocument& model) noexcept { engine->loadWeights (model); }

    void prepare (float delaySamples) noexcept { engine->prepare (delaySamples); }
    void reset() noexcept { engine->reset(); }

    // Sample n of the signal is processed with condition value n.
    void process (float* signal, const float* condition, int numSamples) noexcept { engine->process (signal, condition, numSamples); }

private:
    RnnBuild build;
    std::unique_ptr<RnnEngine> engine;
};
