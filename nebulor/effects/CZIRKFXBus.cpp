#include "nebulor/effects/CZIRKFXBus.h"

#include "nebulor/engine/CZIRKSettings.h"

CZIRKFXBus::CZIRKFXBus (ZIRKAudioProcessor* processorToUse, CZIRKSettings* settingsToUse, int index)
    : processor (processorToUse),
      settings (settingsToUse),
      busIndex (index),
      eq (processorToUse, settingsToUse, index),
      chorusEffect (processorToUse, settingsToUse, index),
      phaserEffect (processorToUse, settingsToUse, index),
      flangerEffect (processorToUse, settingsToUse, index),
      atomizerEffect (processorToUse, settingsToUse, index),
      distortionEffect (processorToUse, settingsToUse, index),
      bitcrushEffect (processorToUse, settingsToUse, index),
      combFilterEffect (processorToUse, settingsToUse, index),
      formantFilterEffect (processorToUse, settingsToUse, index),
      compressorEffect (processorToUse, settingsToUse, index),
      limiterGateEffect (processorToUse, settingsToUse, index),
      stereoDelayEffect (processorToUse, settingsToUse, index),
      reverbEffect (processorToUse, settingsToUse, index),
      waveshaperEffect (processorToUse, settingsToUse, index)
{
    effectEntries = { { { false, &eq },
                        { false, &chorusEffect },
                        { false, &phaserEffect },
                        { false, &flangerEffect },
                        { false, &atomizerEffect },
                        { true, &distortionEffect },
                        { true, &bitcrushEffect },
                        { true, &combFilterEffect },
                        { false, &formantFilterEffect },
                        { false, &compressorEffect },
                        { false, &limiterGateEffect },
                        { false, &stereoDelayEffect },
                        { false, &reverbEffect },
                        { true, &waveshaperEffect } } };

    fillDefaultSequence();
}

bool CZIRKFXBus::init()
{
    bool ok = true;
    for (auto& entry : effectEntries)
        ok = entry.effect->init() && ok;

    // Rebuilt in number order, the order in which the effects were just initialised.
    resetFXSequence();
    return ok;
}

void CZIRKFXBus::initCompatibilityParameters()
{
    for (auto& entry : effectEntries)
        entry.effect->initCompatibilityParameters();
}

void CZIRKFXBus::initCompatibilityParameters5()
{
    for (auto& entry : effectEntries)
        entry.effect->initCompatibilityParameters5();
}

void CZIRKFXBus::prepareToPlay (int samplesPerBlock)
{
    const int hostRate = settings != nullptr ? settings->sampleRate.load() : 44100;

    for (auto& entry : effectEntries)
    {
        entry.effect->setOversampling (hostRate, entry.oversampled);
        entry.effect->prepareToPlay ((double) hostRate, samplesPerBlock);
    }
}

void CZIRKFXBus::updateTiming()
{
    for (auto& entry : effectEntries)
        entry.effect->updateTiming();
}

CZIRKEffect* CZIRKFXBus::getEffect (int effectNumber) const
{
    return juce::isPositiveAndBelow (effectNumber, numEffects) ? effectEntries[(size_t) effectNumber].effect : nullptr;
}

bool CZIRKFXBus::isEffectOversampled (int effectNumber) const
{
    return juce::isPositiveAndBelow (effectNumber, numEffects) && effectEntries[(size_t) effectNumber].oversampled;
}

int CZIRKFXBus::findPositionInSequence (int effectNumber) const
{
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    return fxSequence.indexOf (effectNumber);
}

void CZIRKFXBus::swapPositionsInSequence (int positionA, int positionB)
{
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    if (juce::isPositiveAndBelow (positionA, fxSequence.size()) && juce::isPositiveAndBelow (positionB, fxSequence.size()))
        fxSequence.swap (positionA, positionB);
}

void CZIRKFXBus::resetFXSequence()
{
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    fillDefaultSequence();
}

void CZIRKFXBus::fillDefaultSequence()
{
    fxSequence.clearQuick();
    for (int number = 0; number < numEffects; ++number)
        fxSequence.add (number);
}

void CZIRKFXBus::readFXSequence (const juce::ValueTree& busTree)
{
    juce::Array<int> order;
    for (int number = 0; number < numEffects; ++number)
        order.add (number);

    // A missing child reads as effect 0, so positions beyond both the children and the 14
    // defaults carry nothing; the cap keeps a forged count from growing the list without end.
    const int limit = juce::jmax (numEffects, busTree.getNumChildren());
    const int count = juce::jlimit (0, limit, (int) busTree.getProperty ("numFX", 0));

    for (int i = 0; i < count; ++i)
    {
        const auto child = busTree.getChildWithName ("fxSequence" + juce::String (i));
        const int value = child.isValid() ? (int) child.getProperty ("fxNo", 0) : 0;

        if (i < order.size())
            order.set (i, value);
        else
            order.add (value);
    }

    bool valid = true;
    for (auto value : order)
        valid = valid && juce::isPositiveAndBelow (value, numEffects);
    for (int number = 0; number < numEffects; ++number)
        valid = valid && order.contains (number);

    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    if (valid)
        fxSequence.swapWith (order);
    else
        fillDefaultSequence();
}

void CZIRKFXBus::writeFXSequence (juce::ValueTree& busTree) const
{
    const auto order = getFXSequence();

    busTree.removeAllChildren (nullptr);
    busTree.removeAllProperties (nullptr);
    busTree.setProperty ("numFX", order.size(), nullptr);

    for (int i = 0; i < order.size(); ++i)
    {
        juce::ValueTree child ("fxSequence" + juce::String (i));
        child.setProperty ("fxNo", order[i], nullptr);
        busTree.appendChild (child, nullptr);
    }
}

juce::Array<int> CZIRKFXBus::getFXSequence() const
{
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    return fxSequence;
}

bool CZIRKFXBus::tryCopySequenceForBlock (std::array<int, numEffects>& order) const
{
    const juce::SpinLock::ScopedTryLockType lock (sequenceLock);
    if (! lock.isLocked())
        return false;

    for (int i = 0; i < numEffects; ++i)
        order[(size_t) i] = i < fxSequence.size() ? fxSequence.getUnchecked (i) : 0;
    return true;
}
