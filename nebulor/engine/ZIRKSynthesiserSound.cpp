/*
 * Keeps two arrays of sampler sounds, the one being played and the one handed over to replace it,
 * and guards both with one spin lock. The setters build new arrays before locking, swap them in
 * and raise the changed flag. At the end of a block applyPendingSamplerSound tries the lock, puts
 * a copy of the handed-over sound into the played array and lowers the flag.
 */
#include "nebulor/engine/ZIRKSynthesiserSound.h"

void ZIRKSynthesiserSound::clearSamplerSounds()
{
    // Declared outside the locked scope, so the old sounds are released after the lock is free and
    // no other thread spins while they are destroyed.
    juce::ReferenceCountedArray<ZIRKSamplerSound> retired;
    {
        const juce::SpinLock::ScopedLockType sl (soundLock);
        retired.swapWith (samplerSounds);
    }
}

void ZIRKSynthesiserSound::setSamplerSound (ZIRKSamplerSound::Ptr sound)
{
    juce::ReferenceCountedArray<ZIRKSamplerSound> fresh, freshChanged;
    if (sound != nullptr)
    {
        fresh.add (sound);
        freshChanged.add (new ZIRKSamplerSound (*sound));
    }
    {
        const juce::SpinLock::ScopedLockType sl (soundLock);
        samplerSounds.swapWith (fresh);
        samplerSoundsChanged.swapWith (freshChanged);
    }
    changed.store (true);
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
    // Must come before the lock: locals are destroyed in reverse order, so the lock is released
    // first and the old sounds after it.
    juce::ReferenceCountedArray<ZIRKSamplerSound> retired;
    const juce::SpinLock::ScopedLockType sl (soundLock);
    retired.swapWith (samplerSoundsChanged);
}

bool ZIRKSynthesiserSound::editChangedSamplerSound (const std::function<void (ZIRKSamplerSound&)>& edit)
{
    const juce::SpinLock::ScopedLockType sl (soundLock);
    auto* sound = samplerSoundsChanged.getFirst().get();
    if (sound == nullptr)
        return false;
    // The edit runs with the lock held, and a JUCE spin lock is not re-entrant, so it must not
    // call methods of this class that take the lock.
    edit (*sound);
    return true;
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

void ZIRKSynthesiserSound::clearSamplerSoundChanged()
{
    clearChangedSamplerSounds();
    changed.store (true);
}

ZIRKSamplerSound* ZIRKSynthesiserSound::getSamplerSound() const noexcept
{
    return samplerSounds.getFirst().get();
}

ZIRKSamplerSound* ZIRKSynthesiserSound::getSamplerSoundChanged() const noexcept
{
    return samplerSoundsChanged.getFirst().get();
}

void ZIRKSynthesiserSound::applyPendingSamplerSound()
{
    const juce::SpinLock::ScopedTryLockType sl (soundLock);
    if (! sl.isLocked())
        return;

    auto* handed = samplerSoundsChanged.getFirst().get();
    // The handed-over sound's answer replaces the flag. With an empty list the stored flag stands,
    // which is how a clear reaches the played list.
    if (handed != nullptr)
        changed.store (handed->applyPendingChanges());

    if (! changed.load())
        return;

    // A rare hand-over: the copy keeps the editor's sound free for further edits.
    if (handed != nullptr)
    {
        ZIRKSamplerSound::Ptr copy (new ZIRKSamplerSound (*handed));
        samplerSounds.clearQuick();
        samplerSounds.add (copy);
    }
    else
    {
        samplerSounds.clearQuick();
    }
    changed.store (false);
}
