#pragma once

#include <cstdint>

// One read head of the sampler oscillator. Plain data: the voice keeps its grains in a vector
// whose order matters (the first grain drives the sampler rate).
struct ZIRKSamplerGrain
{
    double rate = 0.0;          // the voice's sampler rate, copied every sample
    double position = 0.0;      // source read position in samples
    double startPosition = 0.0;
    double readPosition = 0.0;  // last position actually read (shown by the editor)
    double pitchOffset = 0.0;   // added to the rate every sample
    double delay = 0.0;         // samples to wait before sounding
    double reserved = 0.0;
    float gainLeft = 1.0f, gainRight = 1.0f;
    float fade = 1.0f;
    float window = 1.0f;
    float fadeInStep = 0.0f;
    float fadeOutStep = -1.0f;
    uint8_t fadingIn = 0;
    uint8_t fadingOut = 0;
    uint8_t looped = 0;
    uint8_t reverse = 0;
    int endIndex = -1;
};
