#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class CZIRKXperience;
class ZIRKAudioProcessor;

// Memory that a selection needs (the band memory of a bank whose wavetable effect is on, the
// line memory of voice filter combs), made on the thread where the parameter change arrives. A
// change that arrives on the audio thread is only noted there, and the processor's timer
// prepares it; comb lines are reserved for every slot once the engine is prepared, so a comb
// chosen there has them at once.
class ZIRKSelectionMemory : private juce::AudioProcessorValueTreeState::Listener
{
public:
    ZIRKSelectionMemory (juce::AudioProcessorValueTreeState& tree, CZIRKXperience& engine, const ZIRKAudioProcessor& processor);
    ~ZIRKSelectionMemory() override;

    // Off the audio thread: what the current selections need.
    void prepareAll();
    // Timer, and the thread that restored a patch: what changes on the audio thread or in the
    // patch asked for since the last call.
    void preparePending();

private:
    void parameterChanged (const juce::String& id, float value) override;
    void prepareFor (const juce::String& id);
    void prepareBank (int bank);
    void prepareCombLines();

    juce::AudioProcessorValueTreeState& tree;
    CZIRKXperience& engine;
    const ZIRKAudioProcessor& processor;
    juce::StringArray ids;
    std::atomic<bool> pending { false };
    // The timer (message thread), the host's preparation and a patch restored on the host's
    // thread or the loader all prepare; never the audio thread.
    juce::CriticalSection prepareLock;

    JUCE_DECLARE_NON_COPYABLE (ZIRKSelectionMemory)
};
