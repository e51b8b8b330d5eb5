#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/editor/ZIRKAudioProcessorEditor.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Set on every thread that has run a block; never cleared (a host thread stays "audio").
thread_local bool audioThreadTag = false;
} // namespace

ZIRKAudioProcessor::ZIRKAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    m_initialised.store (false);
    m_inBlock.store (false);
    m_bypassed.store (false);

    m_engine.engineSampleRate.store (44100);
    m_engine.init();

    // The tree builds one child per parameter from the parameters that exist now.
    m_parameterTree.state = juce::ValueTree (juce::Identifier (patchRootTag));

    m_updateRequested.store (false);
    clearErrorState();

    m_undoManager.clearUndoHistory();
    m_undoManager.beginNewTransaction();

    m_initialised.store (true);
    m_updateRequested.store (true);
}

ZIRKAudioProcessor::~ZIRKAudioProcessor()
{
    m_audioStarted.store (false);
}

bool ZIRKAudioProcessor::isAudioThread()
{
    return audioThreadTag;
}

bool ZIRKAudioProcessor::canTouchAudioData() const
{
    return isAudioThread() || ! m_audioStarted.load()
        || (m_engine.isSuspendRequested() && m_engine.isProcessingSuspended());
}

void ZIRKAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || samplesPerBlock <= 0)
        return;

    m_engine.m_iFadeInSamplesLeft.store (m_engine.m_iFadeLength.load());

    if (m_audioStarted.load() && ! m_bypassed.load())
    {
        // Another thread (a patch load) holds the engine; wait for it, but not for ever.
        int waitedMs = 0;
        while (m_engine.isSuspendRequested())
        {
            std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (50));
            waitedMs += 50;
            if (waitedMs > 5000)
            {
                setErrorState (18);
                return;
            }
        }
    }

    const bool engineSuspended = m_engine.suspendProcessing();
    if (! engineSuspended)
        setErrorState (18);

    m_engine.prepareToPlay (sampleRate, samplesPerBlock);

    // A refused suspension belongs to another thread (a patch load): resuming it here would let
    // the audio thread run into the data that thread is rewriting.
    if (engineSuspended && ! m_engine.resumeProcessing())
        setErrorState (18);
}

void ZIRKAudioProcessor::releaseResources()
{
    if (! m_audioStarted.load())
        return;

    if (! m_engine.suspendProcessing())
        return;

    for (int i = 0; i < 30; ++i)
    {
        if (! m_inBlock.load() || m_engine.isProcessingSuspended())
        {
            m_engine.getPoly().updatePolyphony();
            m_engine.resumeProcessing();
            return;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    // The audio thread never left its block: stay suspended until the next preparation.
}

void ZIRKAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    audioThreadTag = true;

    if (isSuspended())
        return;

    m_audioStarted.store (true);
    m_inBlock.store (true);

    if (m_bypassed.load())
    {
        prepareToPlay (getSampleRate(), getBlockSize());
        m_bypassed.store (false);
    }

    const int numSamples = buffer.getNumSamples();
    for (int c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
        if (c < buffer.getNumChannels())
            buffer.clear (c, 0, numSamples);

    keyboardState.processNextMidiBuffer (midi, 0, numSamples, true);

    bool isPlaying = false, isLooping = false;
    double ppqPosition = 0.0, ppqPositionOfLastBarStart = 0.0, bpm = 0.0;
    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            isPlaying = position->getIsPlaying();
            isLooping = position->getIsLooping();
            ppqPosition = position->getPpqPosition().orFallback (0.0);
            ppqPositionOfLastBarStart = position->getPpqPositionOfLastBarStart().orFallback (0.0);
            bpm = position->getBpm().orFallback (0.0);
        }
    }

    m_engine.processAudioBlock (buffer, midi, getTotalNumOutputChannels(), isPlaying, ppqPosition,
                                isLooping, ppqPositionOfLastBarStart, bpm);

    // A refused over-long block must not pass the host's input through as output.
    if (numSamples > maxBlockSize)
        buffer.clear();

    midi.clear();
    m_inBlock.store (false);
}

void ZIRKAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    midi.clear();
    audioThreadTag = true;

    if (! m_bypassed.load())
        m_engine.getPoly().stopAllNotes (false);
    m_bypassed.store (true);

    m_engine.swapChangedWavetables();
    m_engine.applyPendingDataChanges();
}

bool ZIRKAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto none = juce::AudioChannelSet::disabled();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    return (in == stereo && out == stereo)
        || (in == none && out == stereo)
        || (in == mono && out == mono)
        || (in == none && out == mono)
        || (in == none && out == none);
}

juce::AudioProcessorEditor* ZIRKAudioProcessor::createEditor()
{
    return new ZIRKAudioProcessorEditor (*this);
}

const juce::String ZIRKAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String ("Init") : juce::String();
}

void ZIRKAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement patch (patchRootTag);
    copyXmlToBinary (patch, destData);
}

void ZIRKAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (patchRootTag))
        return;
}

void ZIRKAudioProcessor::setErrorState (int code)
{
    m_errorFlag.exchange (true);
    m_errorCode.exchange (code);
}

void ZIRKAudioProcessor::clearErrorState()
{
    m_errorFlag.exchange (false);
    m_errorCode.exchange (0);
}

juce::String ZIRKAudioProcessor::getErrorMessage (int code)
{
    static const char* const messages[] = {
        "No error.",
        "Unknown error.",
        "The MSEG data is invalid. Internal error. Reload plugin.",
        "The Step Sequence data is invalid. Internal error. Reload plugin.",
        "The ARP data is invalid. Internal error. Reload plugin.",
        "Could not open file for writing preset. Please check access rights to folders.",
        "The XML structure of the loaded preset is invalid.",
        "The version of the preset format is unknown.",
        "The loaded preset data for oscillator banks is invalid.",
        "The loaded preset data for wavetables is invalid.",
        "The loaded preset chunk data is invalid.",
        "Loading the preset failed.",
        "Writing the settings file failed. Please check access rights to folders.",
        "Reading the settings file failed. Please check access rights to folders.",
        "Loading of default MIDI mapping failed.",
        "Could not create symlink in the selected folder. Check write access rights.",
        "Loading the preset failed. Process lock failed.",
        "An internal wavetable engine error occured. Please reload the plugin.",
        "The audio thread could not be prepared to play. Please reload the plugin.",
        "Loading the preset resulted in an invalid parameter tree. Please reload the plugin.",
        "The FX bus data is invalid.",
        "The maximum supported buffer size is exceeded.",
        "The maximum polyphony value could not be set. Please reload the plugin.",
    };

    if (code >= 0 && code < (int) juce::numElementsInArray (messages))
        return messages[code];
    return "Error state - reload plugin";
}

void ZIRKAudioProcessor::requestUIUpdate (bool updateAll, bool updateMatrix, bool updateParameterControls,
                                          int modDestination1, int modDestination2)
{
    m_updateAll.exchange (updateAll);
    m_updateMatrix.exchange (updateMatrix);
    m_updateParameterControls.exchange (updateParameterControls);
    m_updateModDestination1.exchange (modDestination1);
    m_updateModDestination2.exchange (modDestination2);
    m_updateRequested.exchange (true);
}

void ZIRKAudioProcessor::recordModDestination (int destination, const juce::String& parameterId,
                                               const juce::NormalisableRange<float>& range,
                                               juce::RangedAudioParameter* parameter)
{
    m_modDestinationToParameterId.emplace (destination, parameterId);
    m_parameterIdToModDestination.emplace (parameterId, destination);

    // Out-of-table numbers would write past the records; the builders never pass one.
    if (destination < 0 || destination >= numModDestinationRecords)
    {
        jassertfalse;
        return;
    }

    auto& record = m_modDestinationRecords[(size_t) destination];
    record.start = range.start;
    record.end = range.end;
    record.skew = range.skew;
    // The record refers to the parameter's own id text, which lives as long as the parameter.
    record.parameterId = parameter != nullptr ? juce::StringRef (parameter->paramID) : juce::StringRef ("");
    record.parameter = parameter;
}

const ZIRKModDestinationRecord& ZIRKAudioProcessor::getModDestinationRecord (int destination) const
{
    return m_modDestinationRecords[(size_t) juce::jlimit (0, numModDestinationRecords - 1, destination)];
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZIRKAudioProcessor();
}
