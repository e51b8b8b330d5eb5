#include "nebulor/engine/ZIRKSynthesiserSound.h"

void ZIRKSynthesiserSound::clearSamplerSounds()
{
    juce::ReferenceCountedArray<ZIRKSamplerSound> retired;
    {
        const juce::SpinLock::ScopedLockType sl (soundLock);
        retired.swapWith (samplerSounds);
    }
}

void ZIRKSynthesiserSound::setSamplerSound (ZIRKSamplerSound::Ptr sound)
{
    juce::ReferenceCountedArray<ZIRKSamplerSound> fresh;
    if (sound != nullptr)
        fresh.add (sound);

    const juce::SpinLock::ScopedLockType sl (soundLock);
    samplerSounds.swapWith (fresh);
}

void ZIRKSynthesiserSound::addSamplerSoundChanged (ZIRKSamplerSound* sound)
{
    juce::ReferenceCountedArray<ZIRKSamplerSound> fresh;
    if (sound != nullptr)
        fresh.add (sound);
    {
        const juce::SpinLock::ScopedLockType sl (soundLock);
        samplerSoundsChanged.swapWith (fresh);
    }
    changed.store (true);
}

void ZIRKSynthesiserSound::clearChangedSamplerSounds()
{
    juce::ReferenceCountedArray<ZIRKSamplerSound> retired;
    const juce::SpinLock::ScopedLockType sl (soundLock);
    retired.swapWith (samplerSoundsChanged);
}

ZIRKSamplerSound::Ptr ZIRKSynthesiserSound::getCurrentSamplerSound() const
{
    const juce::SpinLock::ScopedLockType sl (soundLock);
    return samplerSounds.getFirst();
}

ZIRKSamplerSound::Ptr ZIRKSynthesiserSound::getChangedSamplerSound() const
{
    const juce::SpinLock::ScopedLockType sl (soundLock);
    return samplerSoundsChanged.getFirst();
}
