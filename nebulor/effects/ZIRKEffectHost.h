#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class CZIRKEffect;

// What the effects need of the instrument that owns them. Stands where the processor was, so
// the effects see these calls and nothing else of it.
class ZIRKEffectHost
{
public:
    virtual ~ZIRKEffectHost() = default;

    // The tree the FX buses hand their effects to build their parameters in.
    virtual juce::AudioProcessorValueTreeState& getParameterTree() = 0;

    // Any thread, from the effect's parameter listener: applies the change at once or queues it
    // for the audio thread's next block start.
    virtual void applyParameterChange (CZIRKEffect& target, const juce::String& parameterID, float value) = 0;

    // While the parameters are built (message thread): files the parameter under its
    // modulation-matrix destination.
    virtual void recordModDestination (int destination, const juce::String& parameterId,
                                       const juce::NormalisableRange<float>& range,
                                       juce::RangedAudioParameter* parameter) = 0;

    // Any thread, never blocks: an effect switched on or off, so the editor redraws everything.
    virtual void requestEffectStateRedraw() = 0;

    // Audio thread: the voice whose per-voice sources drive effect modulation (may be negative).
    virtual int getEffectModulationVoice() const noexcept = 0;

    // Any thread: true on a thread that renders audio blocks.
    virtual bool isOnAudioThread() const = 0;
};
