/*
 * Wraps a one-input engine; an unsupported build falls back to 4 lanes, and changing builds
 * requires loading the weights again.
 */
#include "vornax/engine/RnnModel1.h"

#include "vornax/engine/ModelLoader.h"

RnnModel1::RnnModel1 (RnnBuild b)
{
    useBuild (b);
}

void RnnModel1::useBuild (RnnBuild b)
{
    build = RnnEngine::isBuildSupported (b) ? b : RnnBuild::sse4Lanes;
    engine = RnnEngine::create (build, 1);
}

void RnnModel1::loadModelStateDict (const nlohmann::json& document)
{
    loadWeights (ModelLoader::readStateDict (document, 1));
}
