/*
 * Wraps a two-input engine; an unsupported build falls back to 4 lanes, and changing builds
 * requires loading the weights again.
 */
#include "vornax/engine/RnnModel2.h"

#include "vornax/engine/ModelLoader.h"

RnnModel2::RnnModel2 (RnnBuild b)
{
    useBuild (b);
}

void RnnModel2::useBuild (RnnBuild b)
{
    build = RnnEngine::isBuildSupported (b) ? b : RnnBuild::sse4Lanes;
    engine = RnnEngine::create (build, 2);
}

void RnnModel2::loadModelStateDict (const nlohmann::json& document)
{
    loadWeights (ModelLoader::readStateDict (document, 2));
}
