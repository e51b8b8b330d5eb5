/*
 * Picks one of four separately compiled engines by asking the processor which instructions it has.
 * create() makes that check before calling a factory, so an engine the processor cannot run is not
 * constructed.
 */
#include "vornax/engine/RnnEngine.h"

#include <juce_core/juce_core.h>

std::unique_ptr<RnnEngine> makeRnnEngineSse (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvx (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvxFma (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvx512 (int numInputs);

std::unique_ptr<RnnEngine> RnnEngine::create (RnnBuild build, int numInputs)
{
    // An unsupported request quietly becomes the SSE build; the caller gets no error.
    if (! isBuildSupported (build))
        build = RnnBuild::sse4Lanes;
    switch (build)
    {
        case RnnBuild::avx8Lanes: return makeRnnEngineAvx (numInputs);
        case RnnBuild::avx8LanesFma: return makeRnnEngineAvxFma (numInputs);
        case RnnBuild::avx16Lanes: return makeRnnEngineAvx512 (numInputs);
        case RnnBuild::sse4Lanes: break;
    }
    return makeRnnEngineSse (numInputs);
}

bool RnnEngine::isBuildSupported (RnnBuild build)
{
    using S = juce::SystemStats;
    switch (build)
    {
        case RnnBuild::avx8Lanes: return S::hasAVX();
        case RnnBuild::avx8LanesFma: return S::hasAVX() && S::hasAVX2() && S::hasFMA3();
        // AVX2 and FMA are needed too, because that build's source is compiled for them along with
        // AVX-512F.
        case RnnBuild::avx16Lanes: return S::hasAVX512F() && S::hasAVX2() && S::hasFMA3();
        case RnnBuild::sse4Lanes: break;
    }
    return true;
}

RnnBuild RnnEngine::bestBuild()
{
    // Ordered by preference, since the first supported build wins: a processor with AVX, AVX2 and
    // FMA but no AVX-512F gets avx8LanesFma.
    for (auto b : { RnnBuild::avx16Lanes, RnnBuild::avx8LanesFma, RnnBuild::avx8Lanes })
        if (isBuildSupported (b))
            return b;
    return RnnBuild::sse4Lanes;
}
