#pragma once

#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

namespace plughost
{
// A playing transport in 4/4, as a DAW gives while it plays (some instruments stay silent
// without a play head). The caller moves samplePosition; time, quarter notes and the last bar
// start follow from it.
class TransportPlayHead : public juce::AudioPlayHead
{
public:
    explicit TransportPlayHead (double rate, double tempo = 120.0) : sampleRate (rate), bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / sampleRate);
        const auto quarterNotes = (double) samplePosition / sampleRate * bpm / 60.0;
        info.setPpqPosition (quarterNotes);
        info.setPpqPositionOfLastBarStart (std::floor (quarterNotes / 4.0) * 4.0);
        return info;
    }

    double sampleRate;
    double bpm;
    juce::int64 samplePosition = 0;
};
} // namespace plughost
