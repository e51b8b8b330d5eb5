#pragma once

#include <array>

// The weights of one checked model document, converted to 32-bit floats in the document's
// own layout (gate blocks input, forget, cell candidate, output). Holding no heap data, it
// can be handed to the audio thread and copied there.
struct ModelDocument
{
    static constexpr int hiddenSize = 40;
    static constexpr int gateRows = 4 * hiddenSize;
    static constexpr int maxInputs = 2;

    int inputSize = 1;
    double sampleRate = 44100.0;

    std::array<std::array<float, gateRows>, maxInputs> kernel {}; // [input][row]
    std::array<std::array<float, hiddenSize>, gateRows> recurrent {}; // [row][hidden value]
    std::array<float, gateRows> bias {}; // the two bias vectors summed
    std::array<float, hiddenSize> denseWeights {};
    float denseBias = 0.0f;
};
