#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace testsupport
{
// A playing transport in 4/4, as a DAW gives while it plays: some instruments stay silent
// without a play head. The caller moves samplePosition; the quarter-note position follows.
class PlayingTransport : public juce::AudioPlayHead
{
public:
    explicit PlayingTransport (double rate = 48000.0, double tempo = 120.0) : sampleRate (rate), bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        info.setTimeInSamples (samplePosition);
        info.setPpqPosition ((double) samplePosition / sampleRate * bpm / 60.0);
        return info;
    }

    double sampleRate, bpm;
    juce::int64 samplePosition = 0;
};
} // namespace testsupport
