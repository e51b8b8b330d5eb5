#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Nebulor2's factory wavetables and noise samples, computed here.
namespace factory
{
constexpr int cycleLength = 2048;

struct TableDesign
{
    juce::String fileName;           // "<name>.wav"; contains "analog" or "digital"
    std::vector<float> samples;      // positions back to back, cycleLength each
    int numPositions() const { return (int) samples.size() / cycleLength; }
};

struct NoiseDesign
{
    juce::String fileName;
    double sampleRate = 44100.0;
    std::vector<float> samples;      // mono
};

std::vector<TableDesign> makeFactoryTables();
std::vector<NoiseDesign> makeFactoryNoises();

// The wavetable file layout the editor reads and writes: a mono 32-bit float WAV at 44100 Hz
// with the private "clm " chunk naming the 2048-sample cycle.
bool writeWavetableFile (const juce::File& file, const std::vector<float>& samples);
bool writeNoiseFile (const juce::File& file, const NoiseDesign& noise);
} // namespace factory
