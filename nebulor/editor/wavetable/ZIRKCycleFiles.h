#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

class CZIRKWaveTable;

// Single cycles of a wavetable as WAV files of their own (44100 Hz, mono, 32-bit float,
// 2048 frames), as the position strip exports them. Every file goes to a temporary file
// first, so a failed write keeps what was there.
namespace ZIRKCycleFiles
{
bool writeCycle (const juce::File& file, const float* cycle);

// The position at a strip cell; the plus cell behind the last position writes position 0.
bool exportPosition (const juce::File& file, const CZIRKWaveTable& table, int cell);

struct ExportResult
{
    int positions = 0; // -1: the chosen name has no extension, nothing was tried
    int written = 0;
};
// The selected positions (else the current one), each to <stem><position + 1><extension>
// beside the chosen file: pad.wav with positions 4..6 selected gives pad5.wav .. pad7.wav.
ExportResult exportPositions (const juce::File& chosen, const CZIRKWaveTable& table);

// The same, telling the user how it went ("Files exported" when every file was written,
// "Failed" otherwise; nothing for a name without extension). The box belongs to associated.
void exportPositionAndReport (const juce::File& file, const CZIRKWaveTable& table, int cell, juce::Component* associated);
void exportPositionsAndReport (const juce::File& chosen, const CZIRKWaveTable& table, juce::Component* associated);

// What the strip takes from a drop: any .wav, .aif, .flac or .mp3 among the paths.
bool isInterestedInFiles (const juce::StringArray& paths);
} // namespace ZIRKCycleFiles
