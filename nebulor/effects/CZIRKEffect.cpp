/*
 * Creates an effect's parameters in the tree, routes their changes and runs the on/off fade. A
 * change enters through parameterChanged, goes to the host or straight to handleParameterChange,
 * and may end in switchOn or switchOff, which only set a request flag. stepOnOffFade, called once
 * per processed sample, then moves the shared atomic counter and flags towards that request. The
 * parameter map built during creation later serves for listing the parameters and for removing the
 * listeners.
 */
#include "nebulor/effects/CZIRKEffect.h"

#include "nebulor/engine/CZIRKSettings.h"

// Both flags start true with the counter at 0, which is the settled off state, so nothing fades
// until switchOn is called.
CZIRKEffect::CZIRKEffect (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, int busNumber,
                          const juce::String& name, const char* onOffId)
    : isOff (true), offRequested (true), fadeCounter (0), m_busNumber (busNumber), m_processor (host), m_tree (tree),
      m_onOffIdWithoutBus (onOffId), m_effectName (name)
{
}

CZIRKEffect::~CZIRKEffect()
{
    // Null means that no parameter was added with a listener. Otherwise the loop also visits
    // parameters without one, for which the removal does nothing.
    if (m_listenedTree == nullptr)
        return;

    for (auto* parameter : getParameters())
        if (parameter != nullptr)
            m_listenedTree->removeParameterListener (parameter->paramID, this);
}

void CZIRKEffect::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (m_processor != nullptr)
        m_processor->applyParameterChange (*this, parameterID, newValue);
    else
        handleParameterChange (parameterID, newValue);
}

void CZIRKEffect::setOversampling (int hostSampleRate, bool oversample)
{
    sampleRate = oversample ? hostSampleRate * 4 : hostSampleRate;

    // Only a change of the oversampling state prepares the effect again, for example at 176400 for
    // a 44100 Hz host. A new host rate alone just updates sampleRate, and ramps and filters keep
    // their old timing until the next prepareToPlay.
    if (oversample != oversampled)
    {
        oversampled = oversample;
        prepareToPlay ((double) sampleRate, samplesPerBlock);
    }
}

// Also true during a fade-in, because isOff is not cleared until the counter has reached
// fadeSteps.
bool CZIRKEffect::isOffOrSwitchingOff() const
{
    return isOff.load() || offRequested.load();
}

void CZIRKEffect::switchOff()
{
    offRequested.exchange (true);
    if (m_processor != nullptr)
        m_processor->requestEffectStateRedraw();
}

void CZIRKEffect::switchOn()
{
    offRequested.exchange (false);
    if (m_processor != nullptr)
        m_processor->requestEffectStateRedraw();
}

// isOff holds the state last settled in and offRequested the wanted one. When they agree, the
// counter is held at its end, 0 or 2000; when they differ, it moves one step per call, and the
// call after the last step flips isOff. A full fade thus takes about 45 ms at 44100 Hz.
void CZIRKEffect::stepOnOffFade()
{
    if (offRequested.load())
    {
        // Written only when it changes: a steady effect costs no atomic exchange per sample.
        if (isOff.load())
        {
            if (fadeCounter.load() != 0)
                fadeCounter.store (0);
        }
        else if (fadeCounter.load() > 0)
            fadeCounter.fetch_sub (1);
        else
            isOff.exchange (true);
    }
    else
    {
        if (! isOff.load())
        {
            if (fadeCounter.load() != fadeSteps)
                fadeCounter.store (fadeSteps);
        }
        else if (fadeCounter.load() < fadeSteps)
            fadeCounter.fetch_add (1);
        else
            isOff.exchange (false);
    }
}

void CZIRKEffect::setEffectName (const juce::String& name)
{
    const juce::SpinLock::ScopedLockType lock (stringLock);
    m_effectName = name;
}

juce::String CZIRKEffect::getEffectName() const
{
    // The returned copy is made while the lock is still held, so a concurrent setEffectName cannot
    // change the string halfway through.
    const juce::SpinLock::ScopedLockType lock (stringLock);
    return m_effectName;
}

juce::String CZIRKEffect::getOnOffParameterId() const
{
    const juce::SpinLock::ScopedLockType lock (stringLock);
    return m_onOffParameterId;
}

// The multimap sorts by parameter number, and equal numbers keep their order of creation, so the
// result follows the numbering and not the order of the calls.
juce::Array<juce::RangedAudioParameter*> CZIRKEffect::getParameters() const
{
    juce::Array<juce::RangedAudioParameter*> result;
    for (auto& entry : m_parameterMap)
        result.add (entry.second);
    return result;
}

bool CZIRKEffect::isFullyOff() const
{
    return isOff.load() && offRequested.load();
}

// Acts only on an effect that is settled on: with isOff set and no off request, stepOnOffFade
// climbs again from 0. An effect that is off or in a fade is left as it is.
void CZIRKEffect::restartFadeIn()
{
    if (! isOff.load() && ! offRequested.load())
    {
        fadeCounter.exchange (0);
        offRequested.exchange (false);
        isOff.exchange (true);
    }
}

void CZIRKEffect::createAndAddParameter (std::atomic<float>** out,
                                         juce::AudioProcessorValueTreeState& tree,
                                         const juce::String& id,
                                         const juce::String& name,
                                         const juce::String& label,
                                         int parameterNumber,
                                         int modDestination,
                                         juce::NormalisableRange<float> range,
                                         float defaultValue,
                                         ZIRKValueToText valueToText,
                                         ZIRKTextToValue textToValue,
                                         bool isMetaParameter,
                                         bool isAutomatable,
                                         bool isDiscrete,
                                         bool isOnOffParameter,
                                         bool addListener)
{
    juce::String fullId = id;
    // Bus numbers count from 0, so the first bus keeps the bare id and the second turns
    // m_fDistDrive into m_fDistDrive_bus2.
    if (m_busNumber > 0)
    {
        fullId << "_bus" << (m_busNumber + 1);
        modDestination = 0;
    }

    const juce::String prefix = getEffectName() == "Nebulor2" ? juce::String()
                                                                : "FXBUS " + juce::String (m_busNumber + 1) + " ";
    // The prefix uses up part of the limit: "FXBUS 1 " takes 8 of the 31 characters, so names that
    // differ only after their 23rd character look the same in the host.
    const juce::String hostName = (prefix + name).substring (0, maxNameLength);

    auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                          .withLabel (label)
                          .withStringFromValueFunction ([f = std::move (valueToText)] (float v, int) { return f (v); })
                          .withValueFromStringFunction (std::move (textToValue))
                          .withMeta (isMetaParameter)
                          .withAutomatable (isAutomatable)
                          .withDiscrete (isDiscrete)
                          .withCategory (juce::AudioProcessorParameter::genericParameter)
                          .withBoolean (false);

    // The tree hands the parameter to its processor, which owns it; the map keeps a plain pointer.
    // The tree returns null for an id it already has, so map entries can be null.
    auto* parameter = tree.createAndAddParameter (
        std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (juce::ParameterID { fullId, 1 },
                                                                         hostName, range, defaultValue, attributes));

    m_parameterMap.emplace (parameterNumber, parameter);

    if (m_processor != nullptr)
        m_processor->recordModDestination (modDestination, fullId, range, parameter);

    // The raw value can be looked up only once the parameter is in the tree, so this has to follow
    // its creation.
    if (out != nullptr)
        *out = tree.getRawParameterValue (fullId);

    if (addListener)
    {
        // One tree per instrument: every listener of an effect is on the same one.
        jassert (m_listenedTree == nullptr || m_listenedTree == &tree);
        m_listenedTree = &tree;
        tree.addParameterListener (fullId, this);
    }

    if (isOnOffParameter)
    {
        // juce::SpinLock is not re-entrant, so getEffectName, which takes the same lock, must not
        // be called inside this scope.
        const juce::SpinLock::ScopedLockType lock (stringLock);
        m_onOffParameterId = fullId;
    }
}

void CZIRKEffect::addOnOffParameter (std::atomic<float>** out, const juce::String& name)
{
    addParameter (out, m_onOffIdWithoutBus, name, "On", 0, ZIRKEffectDest::none, juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f),
                  0.0f, onOffToText, textToOnOff, onOffSwitch);
}

int CZIRKEffect::modulationVoice() const noexcept
{
    // A negative voice number from the host becomes 0, so the result can serve as an index.
    return m_processor != nullptr ? juce::jmax (0, m_processor->getEffectModulationVoice()) : 0;
}

bool CZIRKEffect::followOnOff (const juce::String& parameterID, float newValue)
{
    // A prefix match accepts the id with any bus suffix. The first test excludes effects without
    // an on/off id, since every string starts with an empty one.
    if (*m_onOffIdWithoutBus == 0 || ! parameterID.startsWith (m_onOffIdWithoutBus))
        return false;
    newValue == 1.0f ? switchOn() : switchOff();
    return true;
}
