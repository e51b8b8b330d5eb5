#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/processor/ZIRKSelectionMemory.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKCrashReport.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "nebulor/processor/ZIRKSettingsFile.h"
#include "nebulor/engine/ZIRKAudioThreadTag.h"
#include "nebulor/engine/ZIRKErrorCodes.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "platform/Registry.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

namespace
{
// Which instance's blocks this thread rendered last: a thread that once ran another instance's
// blocks (or a test thread) is not this one's audio thread.
thread_local juce::uint64 audioThreadOwner = 0;
std::atomic<juce::uint64> nextInstanceId { 1 };
} // namespace

ZIRKAudioProcessor::ZIRKAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      m_instanceId (nextInstanceId.fetch_add (1))
{
    m_initialised.store (false);
    m_inBlock.store (false);
    m_bypassed.store (false);

    ZIRKCrashReport::install();

    m_engine.engineSampleRate.store (44100);
    m_engine.init();

    // The tree builds one child per parameter from the parameters that exist now.
    m_parameterTree.state = juce::ValueTree (juce::Identifier (patchRootTag));

    m_midiLearnId = {};
    m_midiControlPending.store (false);
    m_editorRequests.clear (ZIRKEditorRequests::loadFailedAlert);
    m_editorRequests.lowerUIUpdate();
    m_editorRequests.clear (ZIRKEditorRequests::editorReload);
    m_editorRequests.clear (ZIRKEditorRequests::presetDisplayRefresh);
    clearErrorState();
    m_loadCounter.store (0);
    m_levelMeterSource.reserveChannels (8);
    m_partMidi.ensureSize (65536);

    initSettings();

    m_presetData.reloadPresetArray (false);

    m_undoManager.clearUndoHistory();
    m_undoManager.beginNewTransaction();

    m_initialised.store (true);

    if (auto* init = m_presetData.getPreset (0))
        m_presetData.setCurrentPreset (*init);
    else
        m_presetData.setCurrentPreset (ZIRKPresetData::makeInitElement());

    m_editorRequests.raiseUIUpdateAsIs();
    m_editorRequests.raise (ZIRKEditorRequests::presetTreeRefresh);

    // The reset clears the error state; a settings file that failed to read or write must
    // still be reported.
    const bool settingsFailed = m_errorFlag.load();
    const int settingsError = m_errorCode.load();
    initializeToDefaults();
    if (settingsFailed)
        setErrorState (settingsError);

    m_selectionMemory = std::make_unique<ZIRKSelectionMemory> (m_parameterTree, m_engine, *this);
    m_selectionMemory->prepareAll();

    m_loadWorker.onProgramRequest = [this] (int index) { loadPresetNow (index); };
    // The worker's poll also runs when the message thread is busy or has no loop (a host's scan).
    m_loadWorker.onPoll = [this]
    {
        m_engine.getPoly().maintainVoices();
        m_engine.getPoly().retiredTables.release();
    };
    m_loadWorker.onPrepareRequest = [this]
    {
        if (m_preparePending.load() && m_hostSampleRate.load() > 0.0 && m_hostBlockSize.load() > 0)
            prepareToPlay (m_hostSampleRate.load(), m_hostBlockSize.load());
    };
    // Every parameter exists now: room to hold a change of each while a load runs.
    m_heldChanges.setSize ((size_t) getParameters().size());
    m_collectedChanges.setSize ((size_t) getParameters().size());
    m_numOverflowSlots = getParameters().size();
    m_overflowTargets = std::make_unique<std::atomic<CZIRKEffect*>[]> ((size_t) m_numOverflowSlots);
    for (int i = 0; i < m_numOverflowSlots; ++i)
        m_overflowTargets[(size_t) i].store (nullptr);

    m_loadWorker.start();
    // The tree's flush records into the undo history on the message thread from now on.
    m_parameterTree.startFlushing();
    m_undoHistoryShared.store (true);
    startTimer (100);
}

ZIRKAudioProcessor::~ZIRKAudioProcessor()
{
    // No load notifies the host from here on, and none runs into what is torn down below.
    {
        const std::lock_guard<std::mutex> gate (m_hostNotifyLock);
        m_hostActive = false;
        m_hostActiveFlag.store (false);
        m_deferredLoad = nullptr;
    }
    m_loadWorker.cancelPending();
    // A background load waiting for the audio thread gives up once audio counts as stopped.
    m_audioStarted.store (false);
    m_loadWorker.stop();

    stopTimer();
    m_selectionMemory.reset();
    m_presetData.stopScan();

    if (auto* editor = getActiveEditor())
    {
        juce::Component* top = editor;
        while (top->getParentComponent() != nullptr)
            top = top->getParentComponent();
        // The wrapper normally closes its editor first; an editor still open goes before we do.
        juce::MessageManager::getInstance()->callFunctionOnMessageThread ([] (void* c) -> void*
        {
            delete static_cast<juce::Component*> (c);
            return nullptr;
        }, top);
    }

}

bool ZIRKAudioProcessor::isAudioThread()
{
    return ZIRKAudioThreadTag::isSet();
}

bool ZIRKAudioProcessor::isOwnAudioThread() const noexcept
{
    // The thread that rendered the latest block: one that rendered earlier (a host's main thread
    // bouncing offline, say) is an ordinary thread again once another renders.
    return audioThreadOwner == m_instanceId && m_audioThreadId.load() == juce::Thread::getCurrentThreadId();
}

bool ZIRKAudioProcessor::canTouchAudioData() const
{
    return isOwnAudioThread() || ! m_audioStarted.load()
        || (m_engine.isSuspendRequested() && m_engine.isProcessingSuspended());
}

void ZIRKAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || samplesPerBlock <= 0)
        return;

    const bool fromHost = ! ZIRKLoadWorker::isWorkerThread();
    if (fromHost)
    {
        m_hostSampleRate.store (sampleRate);
        m_hostBlockSize.store (samplesPerBlock);
    }

    m_engine.m_iFadeInSamplesLeft.store (m_engine.m_iFadeLength.load());

    // Another thread (a patch load) holds the engine: only the thread that holds it prepares
    // it, so wait for the load, but not for ever.
    bool engineSuspended = false;
    for (int waitedMs = 0;; waitedMs += 5)
    {
        if (! m_engine.isSuspendRequested() && m_engine.suspendProcessing())
        {
            engineSuspended = true;
            break;
        }
        if (waitedMs > 5000)
            break;
        std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (5));
    }

    if (! engineSuspended)
    {
        // The loader prepares the engine for this size once it can (the blocks stay silent).
        setErrorState (ZIRKError::audioPrepareFailed);
        m_preparePending.store (true);
    }
    else
    {
        // The host prepares between blocks; the load worker's deferred prepare while silent blocks run.
        if (! holdEngine (100, 10, fromHost))
            setErrorState (ZIRKError::audioPrepareFailed);
        m_engine.prepareToPlay (sampleRate, samplesPerBlock);
        m_preparePending.store (false);
    }
    if (m_selectionMemory != nullptr)
        m_selectionMemory->prepareAll();

    // A refused suspension belongs to another thread (a patch load): resuming it here would let
    // the audio thread run into the data that thread is rewriting.
    if (engineSuspended && ! m_engine.resumeProcessing())
        setErrorState (ZIRKError::audioPrepareFailed);

    if (fromHost)
    {
        {
            const std::lock_guard<std::mutex> gate (m_hostNotifyLock);
            m_hostActive = true;
            m_hostActiveFlag.store (true);
        }
        runDeferredLoad();
    }
}

void ZIRKAudioProcessor::releaseResources()
{
    // A host closes an instance after it has made it inactive: from here until the next
    // preparation no load notifies from the loader thread, and one notifying now ends first.
    if (! ZIRKLoadWorker::isWorkerThread())
    {
        const std::lock_guard<std::mutex> gate (m_hostNotifyLock);
        m_hostActive = false;
        m_hostActiveFlag.store (false);
    }

    if (! m_audioStarted.load())
        return;

    if (! m_engine.suspendProcessing())
        return;

    if (holdEngine (30, 100, true))
    {
        m_engine.getPoly().updatePolyphony();
        m_engine.resumeProcessing();
    }
    // Otherwise the audio thread never left its block: stay suspended until the next preparation.
}

void ZIRKAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    ZIRKAudioThreadTag::setOnThisThread();
    audioThreadOwner = m_instanceId;
    m_audioThreadId.store (juce::Thread::getCurrentThreadId());
    // A resting loader looks again from the first block after a rest.
    m_loadWorker.noteBlock();

    if (isSuspended())
        return;

    if (isNonRealtime())
        completeLoadsBeforeOfflineBlock();

    m_audioStarted.store (true);
    // Another thread rewrites the engine: this block stays silent instead of waiting.
    if (! m_engine.enterBlock())
    {
        buffer.clear();
        midi.clear();
        return;
    }
    m_inBlock.store (true);
    renderBlockInEngine (buffer, midi);
    m_inBlock.store (false);
    m_engine.leaveBlock();
}

void ZIRKAudioProcessor::renderBlockInEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A load that asked for the engine before this block takes it from here on: nothing below
    // may run beside it, up to the fade-out still playing (the load waits for its end).
    if (m_engine.parkForSuspension (! m_preparePending.load()) || ! takeQueuedParameterChanges())
    {
        buffer.clear();
        midi.clear();
        return;
    }

    if (m_bypassed.load())
    {
        m_bypassed.store (false);
        // Nothing to prepare again unless the host changed the rate or block size meanwhile
        // without preparing us; then the load worker prepares and the blocks stay silent.
        // Read here, between blocks: the loader prepares for the size handed to it.
        const double hostRate = getSampleRate();
        const int hostBlock = getBlockSize();
        if ((int) hostRate != m_engine.getSampleRate() || juce::jmin (hostBlock, maxBlockSize) != m_engine.getSamplesPerBlock())
        {
            m_hostSampleRate.store (hostRate);
            m_hostBlockSize.store (hostBlock);
            m_preparePending.store (true);
        }
        else
        {
            m_engine.getPoly().resumeAfterBypass();
            m_engine.m_iFadeInSamplesLeft.store (m_engine.m_iFadeLength.load());
        }
    }
    if (m_preparePending.load())
    {
        m_loadWorker.requestPrepare();
        buffer.clear();
        midi.clear();
        return;
    }

    m_presetData.applyScannedPresetArray();

    takePendingProgram();

    const int numSamples = buffer.getNumSamples();
    for (int c = getTotalNumInputChannels(); c < getTotalNumOutputChannels(); ++c)
        if (c < buffer.getNumChannels())
            buffer.clear (c, 0, numSamples);

    keyboardHandover.processNextMidiBuffer (midi, 0, numSamples, true);

    if (const int wheel = m_pendingModWheel.exchange (-1); wheel >= 0)
    {
        auto& synth = m_engine.getPoly().getSynthesiser();
        for (int channel = 0; channel < 16; ++channel)
            synth.handleController (channel, 1, wheel);
    }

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

    renderInParts (buffer, midi, isPlaying, ppqPosition, isLooping, ppqPositionOfLastBarStart, bpm);

    // A refused over-long block must not pass the host's input through as output.
    if (numSamples > maxBlockSize)
        buffer.clear();

    m_levelMeterSource.measureLevels (buffer);
    if (auto* scope = m_engine.getOscilloscopeBuffer())
        scope->writeSamples (buffer, numSamples);

    midi.clear();
}

bool ZIRKAudioProcessor::movesParameter (const juce::MidiMessageMetadata& m) const noexcept
{
    if (m.numBytes < 3 || (m.data[0] & 0xf0) != 0xb0)
        return false;
    // An armed learn takes the first controller; the next of it in the block moves the parameter.
    if (m_midiLearnParameterIndex.load() >= 0)
        return true;
    const int index = m_midiMapping[(size_t) (m.data[1] & 0x7f)].parameterIndex.load();
    return index >= 0 && index != MidiMappingEntry::NoParameterTarget;
}

void ZIRKAudioProcessor::renderInParts (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool isPlaying,
                                        double ppqPosition, bool isLooping, double ppqPositionOfLastBarStart, double bpm)
{
    // The engine applies a block's learned controllers before it renders; cut the block where
    // one moves a parameter, so the change is heard from its own sample at any host block size.
    const int n = buffer.getNumSamples();
    int firstCut = n;
    if (n <= maxBlockSize)
        for (const auto m : midi)
            if (m.samplePosition > 0 && m.samplePosition < n && movesParameter (m))
            {
                firstCut = m.samplePosition;
                break;
            }

    if (firstCut >= n)
    {
        m_engine.processAudioBlock (buffer, midi, getTotalNumOutputChannels(), isPlaying, ppqPosition, isLooping,
                                    ppqPositionOfLastBarStart, bpm);
        return;
    }

    const double beatsPerSample = isPlaying ? bpm / 60.0 / (double) juce::jmax (1, m_engine.getSampleRate()) : 0.0;
    for (int from = 0, to = firstCut; from < n; from = to)
    {
        // The part ends at the next learned controller after its start.
        if (from > 0)
        {
            to = n;
            for (const auto m : midi)
                if (m.samplePosition > from && m.samplePosition < n && movesParameter (m))
                {
                    to = m.samplePosition;
                    break;
                }
        }

        // Events before the block go with the first part, events past its end with the last.
        m_partMidi.clear();
        for (const auto m : midi)
            if ((from == 0 || m.samplePosition >= from) && (to == n || m.samplePosition < to))
                m_partMidi.addEvent (m.data, m.numBytes, from == 0 ? m.samplePosition : m.samplePosition - from);
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), from, to - from);
        m_engine.processAudioBlock (part, m_partMidi, getTotalNumOutputChannels(), isPlaying,
                                    ppqPosition + (double) from * beatsPerSample, isLooping, ppqPositionOfLastBarStart, bpm);
    }
    m_partMidi.clear();
}

void ZIRKAudioProcessor::applyParameterChange (CZIRKEffect& target, const juce::String& parameterID, float value)
{
    if (isOwnAudioThread())
    {
        // Counted before the check, so a load that parks the engine now waits for this change;
        // while a load runs, the change is held until the next block the engine plays.
        m_audioThreadChanges.fetch_add (1);
        if (! m_engine.isSuspendRequested())
            target.handleParameterChange (parameterID, value);
        else
            holdParameterChange (target, parameterID);
        m_audioThreadChanges.fetch_sub (1);
        return;
    }

    if (isCollectingParameterChanges())
    {
        collectParameterChange (target, parameterID);
        return;
    }

    target.prepareParameterChange (parameterID, value);

    // Counted before the check: a block that starts meanwhile sees the count and stays silent.
    // While the engine is parked only the load that parked it rewrites it; others queue.
    m_directParameterChanges.fetch_add (1);
    if (! m_audioStarted.load() || (m_engine.isSuspendedByThisThread() && m_engine.isProcessingSuspended()))
    {
        target.handleParameterChange (parameterID, value);
        m_directParameterChanges.fetch_sub (1);
        return;
    }
    m_directParameterChanges.fetch_sub (1);

    auto* parameter = m_parameterTree.getParameter (parameterID);
    if (parameter == nullptr)
        return;

    if (m_parameterChanges.push ({ &target, parameter, value }))
        return;
    // A full queue (a flood of automation during a long load): the writer does not wait, which
    // could hold JUCE's listener lock of the parameter against the audio thread. The parameter is
    // marked instead, and the first block played applies the value it holds by then.
    const int index = parameter->getParameterIndex();
    if (index >= 0 && index < m_numOverflowSlots)
    {
        m_overflowTargets[(size_t) index].store (&target);
        m_overflowPending.store (true);
    }
}

bool ZIRKAudioProcessor::takeQueuedParameterChanges()
{
    if (m_directParameterChanges.load() > 0)
        return false;
    // A load rewrites the engine now (or is about to): the changes wait for the block after it.
    if (m_engine.isSuspendRequested())
        return true;
    m_parameterChanges.applyAll ([] (const ZIRKParameterChangeQueue::Change& change)
    {
        change.target->handleParameterChange (change.parameter->paramID, change.value);
    });
    applyHeldParameterChanges();
    if (m_overflowPending.exchange (false))
    {
        const auto& parameters = getParameters();
        for (int i = 0; i < m_numOverflowSlots; ++i)
            if (auto* target = m_overflowTargets[(size_t) i].exchange (nullptr))
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
                    target->handleParameterChange (ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()));
    }
    m_engine.retryDeferredMSEGChanges();
    return true;
}

void ZIRKAudioProcessor::NotedChanges::note (const juce::AudioProcessorValueTreeState& tree, CZIRKEffect& target,
                                             const juce::String& parameterID) noexcept
{
    auto* parameter = tree.getParameter (parameterID);
    const int index = parameter != nullptr ? parameter->getParameterIndex() : -1;
    if (index < 0 || (size_t) index >= targets.size())
        return;
    if (targets[(size_t) index] == nullptr)
        order[(size_t) count++] = index;
    targets[(size_t) index] = &target;
}

template <typename Apply>
void ZIRKAudioProcessor::NotedChanges::takeAll (const juce::Array<juce::AudioProcessorParameter*>& parameters, Apply&& apply)
{
    for (int i = 0; i < count; ++i)
    {
        const auto index = (size_t) order[(size_t) i];
        auto* target = std::exchange (targets[index], nullptr);
        // The value the parameter holds now: it may have been set again meanwhile.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) index]); ranged != nullptr && target != nullptr)
            apply (*target, ranged->paramID, ranged->convertFrom0to1 (ranged->getValue()));
    }
    count = 0;
}

void ZIRKAudioProcessor::holdParameterChange (CZIRKEffect& target, const juce::String& parameterID)
{
    m_heldChanges.note (m_parameterTree, target, parameterID);
}

void ZIRKAudioProcessor::applyHeldParameterChanges()
{
    m_heldChanges.takeAll (getParameters(), [] (CZIRKEffect& target, const juce::String& id, float value)
                           { target.handleParameterChange (id, value); });
}

void ZIRKAudioProcessor::collectParameterChange (CZIRKEffect& target, const juce::String& parameterID)
{
    m_collectedChanges.note (m_parameterTree, target, parameterID);
}

void ZIRKAudioProcessor::applyCollectedParameterChanges()
{
    m_collectingThread.store (nullptr);
    m_collectedChanges.takeAll (getParameters(), [this] (CZIRKEffect& target, const juce::String& id, float value)
                                { applyParameterChange (target, id, value); });
    if (m_selectionMemory != nullptr)
        m_selectionMemory->preparePending();
}

void ZIRKAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    midi.clear();
    ZIRKAudioThreadTag::setOnThisThread();
    audioThreadOwner = m_instanceId;
    m_audioThreadId.store (juce::Thread::getCurrentThreadId());
    m_loadWorker.noteBlock();

    if (isNonRealtime())
        completeLoadsBeforeOfflineBlock();

    // Bypassed blocks touch the engine too; nothing of it is heard, so a suspension parks at once.
    if (! m_engine.enterBlock())
        return;
    if (m_engine.parkForSuspension (false))
    {
        m_engine.leaveBlock();
        return;
    }

    if (! m_bypassed.load())
        m_engine.getPoly().stopAllNotes (false);
    m_bypassed.store (true);

    m_presetData.applyScannedPresetArray();

    takePendingProgram();

    takeQueuedParameterChanges();

    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_engine.getPoly().getOscillatorBank (i).setSoftFadeActive (false);

    m_engine.swapChangedWavetables();
    m_engine.applyPendingDataChanges();

    takePendingProgram();
    m_engine.leaveBlock();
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
    // Another instance may have changed the shared settings since.
    readSettingsFromFile();
    auto* editor = new ZIRKAudioProcessorEditor (*this);
    editor->setActiveLookAndFeel (getSkinIndex());
    return editor;
}

juce::String ZIRKAudioProcessor::getIdleText() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_idleText;
}

void ZIRKAudioProcessor::setIdleText (const juce::String& text)
{
    const juce::ScopedLock sl (m_textLock);
    m_idleText = text;
}

juce::String ZIRKAudioProcessor::getVersionString() const
{
    return ZIRKCrashReport::makeVersionString (wrapperType);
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
    static_assert (juce::numElementsInArray (messages) == ZIRKError::numCodes, "one message per error code");

    if (code >= 0 && code < (int) juce::numElementsInArray (messages))
        return messages[code];
    return "Error state - reload plugin";
}

void ZIRKAudioProcessor::requestUIUpdate (bool updateAll, bool updateMatrix, bool updateParameterControls,
                                          int modDestination1, int modDestination2)
{
    m_editorRequests.raiseUIUpdate ({ updateAll, updateMatrix, updateParameterControls, modDestination1, modDestination2 });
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

//==============================================================================
// Reset to the Init patch

void ZIRKAudioProcessor::initializeToDefaults()
{
    auto& settings = m_engine.getSettings();
    auto& poly = m_engine.getPoly();

    clearErrorState();
    settings.legacyModMatrixSkew = false;

    m_engine.setBulkChange (true);
    // The room to collect in is made once every parameter exists.
    const bool collect = m_collectedChanges.isSized();
    if (collect)
        m_collectingThread.store (juce::Thread::getCurrentThreadId());
    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    if (collect)
        applyCollectedParameterChanges();
    m_engine.setBulkChange (false);

    poly.updateVoiceOscillators();
    for (int lfo = 0; lfo < CZIRKSettings::numLFOs; ++lfo)
        poly.initLFO (lfo);
    poly.arpResetRequested.store (true);
    settings.updateModMatrixRouting();

    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
    {
        auto& bank = poly.getOscillatorBank (i);
        bank.invalidateAllFreqTables();

        auto table = std::make_shared<CZIRKWaveTable> (settings);
        table->addPosition();

        if (i == 0)
        {
            CZIRKWaveTable::generateWaveform (table->getNaiveTable (0).data(), 1);
            table->setWaveTableName (juce::translate ("Basic Saw"));
            table->markPositionChanged (0, true, settings.wtMode);
        }

        if (m_inBlock.load())
            bank.setWavetable (std::move (table));
        else
            bank.replaceWavetable (std::move (table));
    }

    if (auto* sound = poly.getSynthSound())
    {
        sound->clearSamplerSounds();
        sound->clearChangedSamplerSounds();
        sound->setChanged (true);
    }

    auto value = [this] (const juce::String& id)
    {
        auto* raw = m_parameterTree.getRawParameterValue (id);
        return raw != nullptr ? (double) raw->load() : 0.0;
    };

    for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
    {
        const auto suffix = "_MSEG" + juce::String (i + 1);
        for (auto* data : { &settings.mseg[(size_t) i], &settings.msegEditor[(size_t) i] })
        {
            data->initToADSR (i);
            data->setSynch (value ("m_bMSEGSynch" + suffix) != 0.0);
            data->setTimeBeats ((int) value ("m_uMSEGTimeBeats" + suffix));
            data->setSustainLevelExternal (value ("m_fSustainLevel" + suffix) * 0.01);
            data->setAttackSteps (value ("m_fAttackSteps" + suffix), settings);
            data->setDecaySteps (value ("m_fDecaySteps" + suffix), settings);
            data->setReleaseSteps (value ("m_fReleaseSteps" + suffix), settings);
            data->setAttackTime (value ("m_fAttackTime" + suffix));
            data->setDecayTime (value ("m_fDecayTime" + suffix));
            data->setReleaseTime (value ("m_fReleaseTime" + suffix));
        }
    }

    // Times derived back from the points, as a stored patch reads them, so the Init patch
    // saves, restores and saves again to the same chunk.
    auto normalise = [&settings] (ZIRKMSEGData& data, bool isMSEG)
    {
        juce::ValueTree element ("normalise");
        data.writeToValueTree (element, isMSEG);
        data.readFromValueTree (element, isMSEG, settings);
    };

    for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
    {
        normalise (settings.mseg[(size_t) i], true);
        normalise (settings.msegEditor[(size_t) i], true);
    }

    for (int i = 0; i < CZIRKSettings::numStepSeqs; ++i)
    {
        settings.stepSeq[(size_t) i].initStepSeqDefault();
        settings.stepSeqEditor[(size_t) i].initStepSeqDefault();
        normalise (settings.stepSeq[(size_t) i], false);
        normalise (settings.stepSeqEditor[(size_t) i], false);
    }

    settings.arpData.loadBuiltInPattern (0);
    settings.arpDataEditor.loadBuiltInPattern (0);

    for (int b = 0; b < CZIRKXperience::numFXBusses; ++b)
        m_engine.getFXBus (b).resetFXSequence();

    startNewUndoHistory (false);
}

void ZIRKAudioProcessor::startNewUndoHistory (bool clearHistory)
{
    // Before the parameter tree flushes into the history on the message thread, the history is
    // the constructing thread's alone.
    if (! m_undoHistoryShared.load())
    {
        if (clearHistory)
            m_undoManager.clearUndoHistory();
        m_undoManager.beginNewTransaction();
        return;
    }
    // A load or reset on another thread (the host's, the load worker) leaves it to the message thread.
    if (clearHistory)
        m_editorRequests.raise (ZIRKEditorRequests::undoHistoryClear);
    m_editorRequests.raise (ZIRKEditorRequests::undoTransaction);
    if (juce::MessageManager::existsAndIsCurrentThread())
        serveUndoRequests();
}

void ZIRKAudioProcessor::beginUndoTransaction()
{
    m_editorRequests.raise (ZIRKEditorRequests::undoTransaction);
    serveUndoRequests();
}

void ZIRKAudioProcessor::serveUndoRequests()
{
    // A restore or save on another thread records into the history now: the timer comes back.
    const juce::ScopedTryLock undo (m_undoLock);
    if (! undo.isLocked())
        return;
    if (m_editorRequests.take (ZIRKEditorRequests::undoHistoryClear))
        m_undoManager.clearUndoHistory();
    if (m_editorRequests.take (ZIRKEditorRequests::undoTransaction))
        m_undoManager.beginNewTransaction();
}

//==============================================================================
// Settings file

juce::String ZIRKAudioProcessor::getSettingsFilePath (bool checkFallback, bool& usedFallback)
{
    return ZIRKSettingsFile::getSettingsFilePath (checkFallback, usedFallback);
}

bool ZIRKAudioProcessor::readSettingsFromFile()
{
    return ZIRKSettingsFile::read (*this);
}

bool ZIRKAudioProcessor::writeSettingsToFile()
{
    return ZIRKSettingsFile::write (*this);
}

std::unique_ptr<juce::XmlElement> ZIRKAudioProcessor::createSettingsXML()
{
    return ZIRKSettingsFile::createXml (*this);
}

void ZIRKAudioProcessor::writeSettingsToFileAsync()
{
    juce::Component::SafePointer<juce::Component> anchor (&m_anchor);
    juce::Timer::callAfterDelay (50, [anchor, this]
    {
        if (anchor != nullptr)
            writeSettingsToFile();
    });
}

void ZIRKAudioProcessor::initSettings()
{
    if (readSettingsFromFile())
        return;

    loadDefaultMidiMapping();

    const auto documents = ZIRKFolders::documentsFolder();
    juce::String presets = documents.getChildFile (ZIRKFolders::presetsFolderName).getFullPathName();
    juce::String tables = documents.getChildFile (ZIRKFolders::tablesFolderName).getFullPathName();
    juce::String noises = documents.getChildFile (ZIRKFolders::noisesFolderName).getFullPathName();

    auto overrideFrom = [] (const char* key, juce::String& folder)
    {
        if (const auto value = platform::Registry::getString (key); value && value->isNotEmpty())
            folder = *value;
    };
    overrideFrom ("HKEY_LOCAL_MACHINE\\SOFTWARE\\ZIRK Kinetra\\Nebulor2\\Settings\\UserPresetFolder", presets);
    overrideFrom ("HKEY_LOCAL_MACHINE\\SOFTWARE\\ZIRK Kinetra\\Nebulor2\\Settings\\UserTableFolder", tables);
    overrideFrom ("HKEY_LOCAL_MACHINE\\SOFTWARE\\ZIRK Kinetra\\Nebulor2\\Settings\\UserNoisesFolder", noises);
    setRootFolders (presets, tables, noises);

    m_pluginWidth = defaultPluginWidth;
    m_pluginHeight = defaultPluginHeight;
    m_modWheelPermaLink = 1;
    setMidiKeyboardCharLayout (initialKeyboardLayout);
    m_keyboardBaseOctave = 2;

    writeSettingsToFile();
}

void ZIRKAudioProcessor::setRootFolders (const juce::String& presets, const juce::String& tables, const juce::String& noises)
{
    const juce::ScopedLock sl (m_textLock);
    m_presetRootFolder = presets;
    m_wavetableRootFolder = tables;
    m_wavRootFolder = noises;
}
