#include "vornax/engine/RnnEngine.h"

#include <juce_core/juce_core.h>

std::unique_ptr<RnnEngine> makeRnnEngineSse (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvx (int numInputs);

std::unique_ptr<RnnEngine> RnnEngine::create (RnnBuild build, int numInputs)
{
    if (build == RnnBuild::avx8Lanes && isBuildSupported (build))
        return makeRnnEngineAvx (numInputs);
    return makeRnnEngineSse (numInputs);
}

bool RnnEngine::isBuildSupported (RnnBuild build)
{
    return build == RnnBuild::sse4Lanes || juce::SystemStats::hasAVX();
}
