#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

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
    // Runs an edit of the handed-over sound's pending audio while the audio thread cannot copy
    // it (its end-of-block hand-over only tries the lock and skips that block). False without one.
    bool editChangedSamplerSound (const std::function<void (ZIRKSamplerSound&)>& edit);
    // The same, and marks the sound changed so the next hand-over takes the (now empty) list.
    void clearSamplerSoundChanged();

    // Raw element 0 of the current / handed-over list, or null. For the audio thread, which
    // only reads them between the engine's suspensions of patch loads.
    ZIRKSamplerSound* getSamplerSound() const noexcept;
    ZIRKSamplerSound* getSamplerSoundChanged() const noexcept;

    // Audio thread, end of block: takes the handed-over sound's pending changes and, when anything
    // changed, plays a fresh copy of it (or nothing when none was handed over). Skips the block
    // when the message thread holds the list.
    void applyPendingSamplerSound();
    void setChanged (bool isChanged) noexcept { changed.store (isChanged); }
    bool isChanged() const noexcept { return changed.load(); }

private:
    mutable juce::SpinLock soundLock;
    juce::ReferenceCountedArray<ZIRKSamplerSound> samplerSounds;
    juce::ReferenceCountedArray<ZIRKSamplerSound> samplerSoundsChanged;
    std::atomic<bool> changed { false };
};
