#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// JUCE's parameter tree starts its flush timer as it is built, and that timer walks the
// parameter map on the message thread while a host thread may still be creating parameters.
// This tree keeps the timer stopped until every parameter exists.
class ZIRKParameterTree : public juce::AudioProcessorValueTreeState
{
public:
    ZIRKParameterTree (juce::AudioProcessor& processor, juce::UndoManager* undoManager)
        : AudioProcessorValueTreeState (processor, undoManager)
    {
        flushTimer().stopTimer();
    }

    // Once all parameters are created; the same rate JUCE starts it with.
    void startFlushing() { flushTimer().startTimerHz (10); }
    bool isFlushing() { return flushTimer().isTimerRunning(); }

private:
    // The timer is a private base; the C-style cast is the conversion C++ allows to one.
    juce::Timer& flushTimer() { return (juce::Timer&) *static_cast<juce::AudioProcessorValueTreeState*> (this); }
};
