#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "nebulor/engine/ZIRKSamplerSound.h"

// The synthesiser's one sound: the sampler sounds the voices play and the one handed over
// for them. The current array is read by the chunk writer on other threads, so it is guarded
// by a spin lock that the audio thread only ever tries.
class ZIRKSynthesiserSound : public juce::SynthesiserSound
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ZIRKSynthesiserSound>;

    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }

    void clearSamplerSounds();
    void setSamplerSound (ZIRKSamplerSound::Ptr sound);
    void addSamplerSoundChanged (ZIRKSamplerSound* sound);

    // A counted reference, so the sound stays alive while the caller uses it.
    ZIRKSamplerSound::Ptr getCurrentSamplerSound() const;
    ZIRKSamplerSound::Ptr getChangedSamplerSound() const;

    void clearChangedSamplerSounds();
    void setChanged (bool isChanged) noexcept { changed.store (isChanged); }
    bool isChanged() const noexcept { return changed.load(); }

private:
    mutable juce::SpinLock soundLock;
    juce::ReferenceCountedArray<ZIRKSamplerSound> samplerSounds;
    juce::ReferenceCountedArray<ZIRKSamplerSound> samplerSoundsChanged;
    std::atomic<bool> changed { false };
};
