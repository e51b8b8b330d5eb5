#include "CZIRKOscillatorBank.h"

#include "ZIRKRetiredTables.h"

#include "ZIRKUndoableWavetableAction.h"

CZIRKOscillatorBank::WaveTablePtr CZIRKOscillatorBank::load (const WaveTablePtr& slot) const
{
    const juce::SpinLock::ScopedLockType sl (slotLock);
    return slot;
}

void CZIRKOscillatorBank::store (WaveTablePtr& slot, WaveTablePtr value)
{
    {
        const juce::SpinLock::ScopedLockType sl (slotLock);
        slot.swap (value);
    }
    // `value` now holds the old table; releasing it here (outside the spin lock) may free it.
}

CZIRKOscillatorBank::CZIRKOscillatorBank (CZIRKWaveTable::Host& h, juce::UndoManager* um, int index,
                                          const juce::CriticalSection* lock)
    : undoManager (um), undoLock (lock), host (h), bankIndex (index)
{
    raiseAllNotifications();
    recordingActive = false;
    recordedPosition = -1;
    displayFlag = false;
    undoPending = true;
    store (undoPreviousWavetable, nullptr);
    store (undoCopyWavetable, nullptr);
    startTimer (1000);

    auto table = std::make_shared<CZIRKWaveTable> (host);
    table->addPosition();
    replaceWavetable (std::move (table));
}

CZIRKOscillatorBank::~CZIRKOscillatorBank()
{
    stopTimer();
    store (currentWavetable, nullptr);
    store (softChangedWavetable, nullptr);
    store (changedWavetable, nullptr);
    store (undoPreviousWavetable, nullptr);
    store (undoCopyWavetable, nullptr);
}

void CZIRKOscillatorBank::raiseAllNotifications() noexcept
{
    freqDomainViewChanged = true;
    oscilloscopeChanged = true;
    oscilloscopeContentChanged = true;
    softChangeCommitted = true;
    positionViewChanged = true;
}

void CZIRKOscillatorBank::raiseViewFlags() noexcept
{
    freqDomainViewChanged = true;
    oscilloscopeChanged = true;
    oscilloscopeContentChanged = true;
    positionViewChanged = true;
}

void CZIRKOscillatorBank::prepareHandedOver (CZIRKWaveTable& table)
{
    // Sized here, on the editor's thread, so the audio thread never resizes a new table's buffers.
    table.prepareBlockBuffers (preparedBlockSize.load());
    table.prepareChangedPositions();
    table.prepareEffectMemory (effectMemoryWanted.load());
    if (recordingActive.load())
        table.prepareAppendedCopy (recordedPosition.load());
}

void CZIRKOscillatorBank::setWavetable (WaveTablePtr table)
{
    if (table != nullptr)
        prepareHandedOver (*table);
    const juce::ScopedLock sl (bankLock);
    store (changedWavetable, std::move (table));
    raiseViewFlags();
    undoPending = true;
}

bool CZIRKOscillatorBank::handBackEditedWavetable (const WaveTablePtr& table)
{
    if (table == nullptr)
        return false;
    prepareHandedOver (*table);
    const juce::ScopedLock sl (bankLock);
    if (load (changedWavetable) != table)
        return false;
    raiseViewFlags();
    undoPending = true;
    return true;
}

void CZIRKOscillatorBank::replaceWavetable (WaveTablePtr table)
{
    if (table != nullptr)
    {
        table->prepareBlockBuffers (preparedBlockSize.load());
        table->prepareChangedPositions();
        table->prepareEffectMemory (effectMemoryWanted.load());
    }
    const juce::ScopedLock sl (bankLock);
    store (currentWavetable, std::move (table));
    store (softChangedWavetable, nullptr);
    store (changedWavetable, nullptr);
    softFadeActive = false;
    softFadeTargetId = -1;
    softFadeArmed = false;
    raiseViewFlags();
    store (undoPreviousWavetable, nullptr);
    store (undoCopyWavetable, nullptr);
    undoPending = true;
}

CZIRKOscillatorBank::WaveTablePtr CZIRKOscillatorBank::getEditableWavetable (bool forceClone, bool copyGenerated)
{
    for (;;)
    {
        auto pending = getChangedWavetable();
        if (! forceClone && pending != nullptr)
            return pending;

        // A forced copy is a fresh object, but of the newest table: an edit the audio thread has
        // not taken over yet, or is still fading to, is kept, not replaced. Read under the lock,
        // so a table being taken over already carries its recorded position.
        WaveTablePtr source;
        {
            const juce::ScopedLock sl (bankLock);
            pending = load (changedWavetable);
            source = pending != nullptr ? pending : load (softChangedWavetable);
            if (source == nullptr)
                source = load (currentWavetable);
        }
        if (! forceClone && pending != nullptr)
            return pending;
        if (source == nullptr)
            return std::make_shared<CZIRKWaveTable> (host);
        auto result = source->getClonedInstance (false, copyGenerated);
        prepareHandedOver (*result);
        // Registered only if no other thread handed a table over while this one was cloned:
        // two editors cloning at once would otherwise each drop the other's edit.
        const juce::ScopedLock sl (bankLock);
        if (load (changedWavetable) != pending)
            continue;
        store (changedWavetable, result);
        raiseViewFlags();
        undoPending = true;
        return result;
    }
}

void CZIRKOscillatorBank::startPositionRecording (int position)
{
    recordedPosition = position;
    recordingActive = true;
    // A table already waiting for the audio thread gets its snapshot ready too.
    const juce::ScopedLock sl (bankLock);
    if (auto pending = getChangedWavetable())
        pending->prepareAppendedCopy (position);
}

void CZIRKOscillatorBank::stopPositionRecording()
{
    recordingActive = false;
    beginBackgroundEdit();
    auto table = getEditableWavetable (false, false);
    const int recorded = recordedPosition.load();
    if (recorded >= 0 && recorded + 1 < table->getNumPositions())
    {
        table->deletePosition (recorded);
        setWavetable (table);
    }
    endBackgroundEdit();
    recordedPosition = -1;
}

void CZIRKOscillatorBank::setDisplayFlag (bool flag)
{
    displayFlag = flag;
    oscilloscopeChanged = true;
}

void CZIRKOscillatorBank::invalidateAllFreqTables()
{
    for (const auto& table : { getWavetable(), getSoftChangedWavetable(), getChangedWavetable() })
        if (table != nullptr)
            table->invalidateFreqTables();
}

void CZIRKOscillatorBank::prepareBlockBuffers (int samples)
{
    preparedBlockSize = juce::jmax (1, samples);
    for (const auto& table : { getWavetable(), getSoftChangedWavetable(), getChangedWavetable() })
        if (table != nullptr)
            table->prepareBlockBuffers (samples);
}

void CZIRKOscillatorBank::setVoiceFadeFlag (int voice) noexcept
{
    if (voice >= 0 && voice < maxVoices)
        voiceFadeFlags[(size_t) voice] = true;
}

void CZIRKOscillatorBank::clearVoiceFadeFlag (int voice) noexcept
{
    if (voice >= 0 && voice < maxVoices)
        voiceFadeFlags[(size_t) voice] = false;
}

void CZIRKOscillatorBank::clearVoiceFadeFlags() noexcept
{
    for (auto& f : voiceFadeFlags)
        f = false;
}

bool CZIRKOscillatorBank::isAnyVoiceFading() const noexcept
{
    for (const auto& f : voiceFadeFlags)
        if (f.load())
            return true;
    return false;
}

void CZIRKOscillatorBank::startSoftChange()
{
    if (! softFadeActive)
    {
        clearVoiceFadeFlags();
    }
    else if (softFadeArmed && ! isAnyVoiceFading())
    {
        softFadeTargetId = -1;
        softFadeActive = false;
    }

    if (runningEditCount.load() < 0)
        runningEditCount = 0;

    // Plain pointer tests under the spin lock: no reference is taken or dropped here.
    bool hasChanged, hasSoft;
    {
        const juce::SpinLock::ScopedLockType sl (slotLock);
        hasChanged = changedWavetable != nullptr;
        hasSoft = softChangedWavetable != nullptr;
    }
    if (! hasChanged && ! hasSoft)
        return;

    const juce::ScopedTryLock tl (bankLock);
    if (! tl.isLocked())
        return;

    // Only a pending table is taken over, and only when no earlier one still waits for its
    // commit; otherwise the waiting edit would be dropped, or the fade armed with no table.
    if (hasChanged && ! hasSoft && runningEditCount.load() == 0 && ! softFadeActive)
    {
        WaveTablePtr taken;
        {
            const juce::SpinLock::ScopedLockType sl (slotLock);
            taken.swap (changedWavetable);
            softChangedWavetable = taken;
        }
        softFadeActive = true;
        softFadeArmed = false;

        // The snapshot was copied when the table was handed over: appending it here neither
        // allocates nor waits.
        if (recordingActive && taken != nullptr)
            taken->appendPreparedCopy (recordedPosition.load());
    }
}

bool CZIRKOscillatorBank::commitSoftChange (bool anyVoiceEnvelopeActive)
{
    {
        const juce::SpinLock::ScopedLockType sl (slotLock);
        if (softChangedWavetable == nullptr)
            return true;
    }

    const juce::ScopedTryLock tl (bankLock);
    if (! tl.isLocked())
        return false;

    if (softFadeActive)
    {
        if (! anyVoiceEnvelopeActive)
            softFadeArmed = true;
        if (softFadeArmed && ! isAnyVoiceFading())
        {
            softFadeActive = false;
            softFadeTargetId = -1;
        }
    }
    else
    {
        clearVoiceFadeFlags();
    }

    if (! softFadeActive)
    {
        WaveTablePtr old;
        {
            const juce::SpinLock::ScopedLockType sl (slotLock);
            old.swap (currentWavetable);
            currentWavetable.swap (softChangedWavetable);
        }
        raiseAllNotifications();
        softFadeActive = false;
        softFadeTargetId = -1;
        softFadeArmed = false;
        // `old` may be the last reference: it is destroyed off the audio thread when retired.
        if (retiredTables != nullptr)
            retiredTables->retire (old);
    }
    return true;
}

void CZIRKOscillatorBank::prepareEffectMemory (bool effectOn)
{
    effectMemoryWanted = effectOn;
    for (const auto* slot : { &currentWavetable, &softChangedWavetable, &changedWavetable })
        if (auto table = load (*slot))
            table->prepareEffectMemory (effectOn);
}

void CZIRKOscillatorBank::timerCallback()
{
    // What a moving effect amount took from the tables since the last tick.
    if (effectMemoryWanted.load())
        prepareEffectMemory (true);

    auto current = getWavetable();
    if (current == nullptr)
        return;
    if (undoPending)
    {
        if (load (undoPreviousWavetable) == nullptr)
        {
            store (undoCopyWavetable, current);
            store (undoPreviousWavetable, current);
        }
        else
        {
            if (undoManager != nullptr)
            {
                if (undoLock != nullptr && ! undoLock->tryEnter())
                    return;
                undoManager->perform (new ZIRKUndoableWavetableAction (this));
                if (undoLock != nullptr)
                    undoLock->exit();
            }
            store (undoCopyWavetable, load (undoPreviousWavetable));
            store (undoPreviousWavetable, current);
        }
    }
    undoPending = false;
}

bool CZIRKOscillatorBank::canUndoWavetableChange() const
{
    auto copy = load (undoCopyWavetable);
    auto current = getWavetable();
    return copy != nullptr && current != nullptr && copy->getChangeCounter() != current->getChangeCounter();
}

bool CZIRKOscillatorBank::undoWavetableChange()
{
    if (! canUndoWavetableChange())
        return false;
    ++undoCount;
    setWavetable (load (undoCopyWavetable));
    store (undoPreviousWavetable, nullptr);
    store (undoCopyWavetable, nullptr);
    undoPending = true;
    return true;
}
