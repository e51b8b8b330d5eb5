#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Mono fractional delay for the stereo delay. A change of the delay time by 15 ms or more runs a
// 441-sample crossfade from the old to the new read position; smaller changes are ignored, and a
// change arriving during a crossfade waits until it ends.
class CDelayLine
{
public:
    static constexpr int transitionLength = 441;
    static constexpr double minimumJumpMs = 15.0;

    CDelayLine();
    virtual ~CDelayLine() = default;

    void setSampleRate (int newSampleRate) { sampleRate = newSampleRate; }
    int getSampleRate() const noexcept { return sampleRate; }

    void resizeBuffer (int numSamples);        // 1 channel x numSamples, cleared
    void reset();                              // clears; transition to the set delay time, if any
    void restartTransition();                  // transition to the set delay time, content kept

    void setDelayMs (double ms);
    double getDelayMs() const noexcept { return delayMs; }
    double getPendingDelayMs() const noexcept { return pendingDelayMs; }
    double getDelayInSamples() const noexcept { return delayInSamples; }
    bool isInTransition() const noexcept { return transitionCounter > 0; }
    int getBufferLength() const noexcept { return buffer.getNumSamples(); }

    // The delayed sample; also advances a running transition by one step. A runaway stored sample
    // (outside -10..10 or NaN) clears the line and reads as 0.
    double readInterpolated();
    // A tap ms behind the write position, same runaway rule.
    double readAtMs (double ms);
    void writeSample (double x);               // stores as float, advances both indices

protected:
    double readAtDelay (double delaySamples);
    void advance() noexcept;
    void startTransition (double ms);
    bool indicesEqual() const noexcept { return readIndex == writeIndex; }

    juce::AudioBuffer<float> buffer;
    double delayMs = 0.0;
    double delayInSamples = 0.0;
    int readIndex = 0;
    int writeIndex = 0;
    int sampleRate = 0;
    int transitionCounter = 0;                 // -1 idle, 0 finishing, 1..441 running
    double pendingDelayMs = 0.0;
};
