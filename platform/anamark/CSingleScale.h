#pragma once

#include <juce_core/juce_core.h>
#include <array>

namespace TUN
{
// One microtuning scale: the frequency of each of the 128 MIDI notes, read from an AnaMark
// tuning file (.tun). The default scale is 12-tone equal temperament with A4 (note 69) at 440 Hz.
//
// Reads the "[Tuning]" section (note n = cents above 8.1757989156 Hz) and the "[Exact Tuning]"
// section (optional "BaseFreq" = frequency of cent 0, note n = cents); when both are present the
// exact one wins. Keys and section names are case-insensitive; ';' starts a comment.
class CSingleScale
{
public:
    static constexpr int numNotes = 128;
    static constexpr double defaultBaseFrequencyHz = 8.1757989156437073336;

    CSingleScale() { Reset(); }

    // Reads a tuning file; on failure the scale is left as it was and false is returned.
    bool Read (const char* path);
    bool Read (const juce::File& file);
    bool ReadFromText (const juce::String& text);

    void Reset();

    double GetMIDINoteFreqHz (int note) const noexcept
    {
        return frequencies[(size_t) juce::jlimit (0, numNotes - 1, note)];
    }

    const std::array<double, numNotes>& GetNoteFrequenciesHz() const noexcept { return frequencies; }

    const juce::String& GetLastError() const noexcept { return lastError; }

private:
    std::array<double, numNotes> frequencies {};
    juce::String lastError;
};
} // namespace TUN
