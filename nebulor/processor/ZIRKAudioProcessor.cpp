#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/editor/ZIRKLookAndFeelThemes.h"
#include "nebulor/processor/ZIRKSelectionMemory.h"

#include "nebulor/editor/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/ZIRKKeyboardComponent.h"
#include "nebulor/editor/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKCrashReport.h"
#include "nebulor/processor/ZIRKFolders.h"
#include "nebulor/processor/ZIRKPatchText.h"
#include "nebulor/processor/ZIRKSettingsFile.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "platform/Registry.h"
#include "platform/SafeFileWriter.h"
#include "platform/NumberText.h"
#include "platform/SafeXml.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <thread>
#include <utility>

namespace
{
// Set on every thread that has run a block; never cleared (a host thread stays "audio").
thread_local bool audioThreadTag = false;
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
    m_loadFailedAlertRequested.store (false);
    m_updateRequested.store (false);
    m_editorReloadRequested.store (false);
    m_presetDisplayRefreshRequested.store (false);
    clearErrorState();
    m_loadCounter.store (0);
    m_levelMeterSource.reserveChannels (8);

    initSettings();

    m_presetData.reloadPresetArray (false);

    m_undoManager.clearUndoHistory();
    m_undoManager.beginNewTransaction();

    m_initialised.store (true);

    if (auto* init = m_presetData.getPreset (0))
        m_presetData.setCurrentPreset (*init);
    else
        m_presetData.setCurrentPreset (ZIRKPresetData::makeInitElement());

    m_updateRequested.store (true);
    m_presetTreeRefreshRequested.store (true);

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
    return audioThreadTag;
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
        setErrorState (18);
        m_preparePending.store (true);
    }
    else
    {
        // The host prepares between blocks; the load worker's deferred prepare while silent blocks run.
        if (! holdEngine (100, 10, fromHost))
            setErrorState (18);
        m_engine.prepareToPlay (sampleRate, samplesPerBlock);
        m_preparePending.store (false);
    }
    if (m_selectionMemory != nullptr)
        m_selectionMemory->prepareAll();

    // A refused suspension belongs to another thread (a patch load): resuming it here would let
    // the audio thread run into the data that thread is rewriting.
    if (engineSuspended && ! m_engine.resumeProcessing())
        setErrorState (18);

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
    audioThreadTag = true;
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

    if (const int program = m_pendingProgram.exchange (-1); program >= 0)
        loadPreset (program);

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

    m_engine.processAudioBlock (buffer, midi, getTotalNumOutputChannels(), isPlaying, ppqPosition,
                                isLooping, ppqPositionOfLastBarStart, bpm);

    // A refused over-long block must not pass the host's input through as output.
    if (numSamples > maxBlockSize)
        buffer.clear();

    m_levelMeterSource.measureLevels (buffer);
    if (auto* scope = m_engine.getOscilloscopeBuffer())
        scope->writeSamples (buffer, numSamples);

    midi.clear();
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
    audioThreadTag = true;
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

    if (const int program = m_pendingProgram.exchange (-1); program >= 0)
        loadPreset (program);

    takeQueuedParameterChanges();

    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_engine.getPoly().getOscillatorBank (i).setSoftFadeActive (false);

    m_engine.swapChangedWavetables();
    m_engine.applyPendingDataChanges();

    if (const int program = m_pendingProgram.exchange (-1); program >= 0)
        loadPreset (program);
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

//==============================================================================
// Patch XML and state chunk

namespace
{
constexpr const char* acceptedPatchVersions[] = { "ZIRKNebulorParamsV2.00000", "ZIRKNebulorParamsV2.10000",
                                                  "ZIRKNebulorParamsV2.20000" };

bool isAcceptedVersion (const juce::String& version)
{
    for (auto* accepted : acceptedPatchVersions)
        if (version == accepted)
            return true;
    return false;
}

} // namespace

juce::String ZIRKAudioProcessor::formatPatchNumber (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << std::setprecision (6) << value;
    return juce::String (stream.str());
}

std::unique_ptr<juce::XmlElement> ZIRKAudioProcessor::createPatchXML()
{
    juce::ValueTree copy;
    {
        // The copy flushes the latest parameter values into the tree, and so into the undo history.
        const juce::ScopedLock undo (m_undoLock);
        copy = m_parameterTree.copyState();
    }
    copy.removeAllChildren (nullptr);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto& id = ranged->paramID;
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);

        if (id.startsWith ("m_f"))
        {
            const auto normalised = juce::jlimit (0.0f, 1.0f, ranged->getValue());
            auto text = formatPatchNumber ((double) ranged->convertFrom0to1 (normalised));
            // Six digits do not always survive the parameter's normalised float: write the text a
            // restored instance saves back, so the first round trip already gives the same state.
            for (int pass = 0; pass < 3; ++pass)
            {
                const auto restored = juce::jlimit (0.0f, 1.0f, ranged->convertTo0to1 (text.getFloatValue()));
                const auto again = formatPatchNumber ((double) ranged->convertFrom0to1 (restored));
                if (again == text)
                    break;
                text = again;
            }
            child.setProperty ("text", text, nullptr);
        }
        else
        {
            child.setProperty ("text", ranged->getCurrentValueAsText(), nullptr);
        }
        copy.appendChild (child, nullptr);
    }

    const auto current = m_presetData.copyCurrentPreset();
    copy.setProperty ("PatchVersion", currentPatchVersion, nullptr);
    copy.setProperty ("PatchName", current.name, nullptr);
    copy.setProperty ("PatchCategory", current.category, nullptr);
    copy.setProperty ("PatchTag", current.tags, nullptr);
    copy.setProperty ("PatchMPEPreset", ZIRKPatchText::flagText (current.mpePreset), nullptr);
    copy.setProperty ("PatchMPEBendRange", juce::String (current.mpeBendRange), nullptr);
    copy.setProperty ("PatchAuthor", current.author, nullptr);
    copy.setProperty ("PatchComments", current.comments, nullptr);
    copy.setProperty ("CustomModulator1Text", current.customModulator1, nullptr);
    copy.setProperty ("CustomModulator2Text", current.customModulator2, nullptr);
    copy.setProperty ("CustomModulator3Text", current.customModulator3, nullptr);
    copy.setProperty ("CustomModulator4Text", current.customModulator4, nullptr);

    writeChunkData (copy);
    return copy.createXml();
}

void ZIRKAudioProcessor::writeChunkData (juce::ValueTree& root)
{
    juce::ValueTree chunk ("chunkData");
    root.appendChild (chunk, nullptr);

    auto& poly = m_engine.getPoly();
    auto& settings = m_engine.getSettings();

    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
    {
        juce::ValueTree bankTree ("oscBank" + juce::String (i));
        // The reference keeps the table alive even if the audio thread replaces it meanwhile.
        if (auto table = poly.getOscillatorBank (i).getWavetable())
        {
            juce::ValueTree loaded;
            {
                const juce::ScopedLock sl (m_loadedBankLock);
                const auto& record = m_loadedBankElements[(size_t) i];
                if (record.table.lock() == table && record.changeCounter == table->getChangeCounter()
                    && record.element.getProperty ("waveTableName").toString() == table->getWaveTableName()
                    && (int) record.element.getProperty ("numPositions") == table->getNumPositions())
                    loaded = record.element;
            }

            const auto& cached = table->getCachedElement();
            if (loaded.isValid())
                bankTree.copyPropertiesAndChildrenFrom (loaded, nullptr);
            else if (cached.isValid() && cached.hasProperty ("waveTableName"))
                bankTree.copyPropertiesAndChildrenFrom (cached, nullptr);
            else
                table->writeToValueTree (bankTree);
        }
        chunk.appendChild (bankTree, nullptr);
    }

    if (auto sound = poly.getSamplerSound())
    {
        juce::ValueTree sampleTree ("sampleData");
        chunk.appendChild (sampleTree, nullptr);
        sound->writeToValueTree (sampleTree);
    }

    for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
    {
        juce::ValueTree element ("msegData" + juce::String (i));
        chunk.appendChild (element, nullptr);
        settings.mseg[(size_t) i].writeToValueTree (element, true);
    }

    for (int i = 0; i < CZIRKSettings::numStepSeqs; ++i)
    {
        juce::ValueTree element ("stepSeqData" + juce::String (i));
        chunk.appendChild (element, nullptr);
        settings.stepSeq[(size_t) i].writeToValueTree (element, false);
    }

    juce::ValueTree arp ("arpData0");
    chunk.appendChild (arp, nullptr);
    settings.arpData.writeToValueTree (arp);

    for (int b = 1; b <= CZIRKXperience::numFXBusses; ++b)
    {
        juce::ValueTree busTree ("fxBusData" + juce::String (b));
        chunk.appendChild (busTree, nullptr);
        m_engine.getFXBus (b - 1).writeFXSequence (busTree);
    }
}

void ZIRKAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    finishPendingLoads();
    destData.reset();
    if (auto xml = createPatchXML())
        copyXmlToBinary (*xml, destData);
}

void ZIRKAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    m_lastStateLoadTime.store (juce::Time::getMillisecondCounter());

    if (data == nullptr || sizeInBytes < 9)
        return;

    auto xml = platform::SafeXml::parseStateChunk (data, sizeInBytes);
    if (xml == nullptr)
        return;

    const auto version = xml->getStringAttribute ("PatchVersion");
    if (! isAcceptedVersion (version))
        return;

    // The restored state replaces whatever program or load was still on its way.
    if (! ZIRKLoadWorker::isWorkerThread() && ! isOwnAudioThread())
    {
        m_pendingProgram.store (-1);
        m_loadWorker.cancelPending();
        m_loadWorker.waitUntilIdle (15000);
        const std::lock_guard<std::mutex> gate (m_hostNotifyLock);
        m_deferredLoad = nullptr;
    }

    const auto current = m_presetData.copyCurrentPreset();
    ZIRKPresetElement fresh;
    loadPatchTree (*xml, 0, current, current.listIndex, version != acceptedPatchVersions[0], true, fresh);
}

void ZIRKAudioProcessor::copyHeaderInto (const juce::ValueTree& root, ZIRKPresetElement& element)
{
    auto text = [&root] (const char* name) { return root.getProperty (name).toString(); };
    element.name = text ("PatchName");
    element.category = text ("PatchCategory");
    element.tags = text ("PatchTag");
    element.mpePreset = text ("PatchMPEPreset") == "X";
    element.mpeBendRange = ZIRKPatchText::leadingInteger (text ("PatchMPEBendRange"));
    element.author = text ("PatchAuthor");
    element.comments = text ("PatchComments");
    element.customModulator1 = text ("CustomModulator1Text");
    element.customModulator2 = text ("CustomModulator2Text");
    element.customModulator3 = text ("CustomModulator3Text");
    element.customModulator4 = text ("CustomModulator4Text");
}

void ZIRKAudioProcessor::loadPatchTree (const juce::XmlElement& xml, int headerOnly, const ZIRKPresetElement& source,
                                        int index, bool isV21OrLater, bool synchronous, ZIRKPresetElement& target)
{
    const auto version = xml.getStringAttribute ("PatchVersion");
    if (! isAcceptedVersion (version))
    {
        setErrorState (7);
        return;
    }

    target = source;
    target.version = version;

    if (! xml.hasTagName (patchRootTag))
        return;

    auto tree = juce::ValueTree::fromXml (xml);

    if (headerOnly == 1)
    {
        copyHeaderInto (tree, target);
        return;
    }

    if (synchronous)
    {
        applyPatchTree (tree, isV21OrLater, target, index, this, false, false);
        return;
    }

    ZIRKPresetElement element (target);
    dispatchLoad ([tree, isV21OrLater, element, index, this]
    {
        applyPatchTree (tree, isV21OrLater, element, index, this, true, false);
    });
}

bool ZIRKAudioProcessor::isLiveLoad() const noexcept
{
    return m_audioStarted.load() && m_hostActiveFlag.load() && ! isNonRealtime();
}

void ZIRKAudioProcessor::dispatchLoad (std::function<void()> apply)
{
    if (ZIRKLoadWorker::isWorkerThread())
    {
        apply();
        return;
    }
    if (isLiveLoad())
    {
        m_loadWorker.post (std::move (apply));
        return;
    }
    // Nothing plays live: the load (counted as a background one) is done before the call
    // returns, after one still on the loader.
    m_loadWorker.waitUntilIdle (15000);
    apply();
}

void ZIRKAudioProcessor::runDeferredLoad()
{
    std::function<void()> load;
    {
        const std::lock_guard<std::mutex> gate (m_hostNotifyLock);
        std::swap (load, m_deferredLoad);
    }
    if (load)
        load();
}

void ZIRKAudioProcessor::finishPendingLoads()
{
    if (ZIRKLoadWorker::isWorkerThread() || isOwnAudioThread())
        return;
    // A program the audio thread has not taken yet is loaded now (here, or on the loader while
    // the host plays live), and the save waits for the loader.
    if (const int program = m_pendingProgram.exchange (-1); program >= 0)
        loadPreset (program);
    m_loadWorker.waitUntilIdle (15000);
    runDeferredLoad();
}

void ZIRKAudioProcessor::completeLoadsBeforeOfflineBlock()
{
    m_loadWorker.waitUntilIdle (15000);
    if (const int program = m_pendingProgram.exchange (-1); program >= 0)
        loadPreset (program);
    m_loadWorker.waitUntilIdle (15000);
}

void ZIRKAudioProcessor::decrementLoadCounter() noexcept
{
    int value = m_loadCounter.load();
    while (value > 0 && ! m_loadCounter.compare_exchange_weak (value, value - 1))
    {
    }
}

bool ZIRKAudioProcessor::tryHoldEngine (bool blocksStopped)
{
    if (! m_engine.isProcessingSuspended())
    {
        if (! m_engine.tryHoldEngine())
            return false;
        // Taken between two blocks: a fade-out still to be heard plays on first.
        if (m_engine.m_iFadeOutSamplesLeft.load() > 0 && ! blocksStopped)
        {
            m_engine.releaseEngine();
            return false;
        }
        m_engine.m_iFadeOutSamplesLeft.store (0);
    }
    // A change the audio thread meets before its block counts itself before it looks at the
    // suspension: one counted now was begun before it and ends soon.
    return m_audioThreadChanges.load() == 0;
}

bool ZIRKAudioProcessor::holdEngine (int checks, int sleepMs, bool blocksStopped)
{
    if (isOwnAudioThread())
        return true;
    // Blocks that stop coming (a host that stopped playing) leave a fade-out unplayed.
    constexpr int stoppedAfterMs = 200;
    auto blocks = m_engine.getBlocksEntered();
    int quietMs = 0;
    for (int i = 0;; ++i)
    {
        // Offline, the host waits for the load: no fade-out is played first.
        if (tryHoldEngine (blocksStopped || ! m_audioStarted.load() || isNonRealtime() || quietMs >= stoppedAfterMs))
            return true;
        if (i >= checks)
        {
            m_engine.releaseEngine();
            return false;
        }
        std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (sleepMs));
        const auto now = m_engine.getBlocksEntered();
        quietMs = now == blocks ? quietMs + sleepMs : 0;
        blocks = now;
    }
}

void ZIRKAudioProcessor::applyPatchTree (juce::ValueTree tree, bool isV21OrLater, ZIRKPresetElement element, int index,
                                         ZIRKAudioProcessor* processor, bool onBackgroundThread, bool initOnly)
{
    auto& p = *processor;
    auto& engine = p.m_engine;
    auto& settings = engine.getSettings();
    auto& poly = engine.getPoly();

    if (! initOnly && ! tree.isValid())
    {
        p.setErrorState (19);
        return;
    }
    ++p.m_patchLoadCount;

    if (onBackgroundThread)
    {
        if (++p.m_loadCounter > 1)
        {
            p.decrementLoadCounter();
            return;
        }
    }

    // The host's thread holds the engine for a moment (preparing it, say): a program change on
    // the loader waits for it rather than being lost.
    bool suspended = engine.suspendProcessing();
    for (int waitedMs = 0; ! suspended && onBackgroundThread && waitedMs < 2000; waitedMs += 5)
    {
        std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (5));
        suspended = ! engine.isSuspendRequested() && engine.suspendProcessing();
    }
    if (! suspended)
    {
        p.decrementLoadCounter();
        return;
    }

    // Any load that does not run on the audio thread itself waits until no block runs in the
    // engine, so no block reads the data rewritten below. A host's synchronous restore waits
    // like a background load, but gives up without leaving the instrument silent for good.
    // Looked at every 5 ms (within the same 12.75 s or 3 s in all): the load begins as soon as
    // the fade-out has played, not up to a quarter of a second later.
    if (! p.isOwnAudioThread() && ! p.holdEngine (onBackgroundThread ? 2550 : 600, 5))
    {
        p.decrementLoadCounter();
        p.setErrorState (16);
        if (! onBackgroundThread)
            engine.resumeProcessing();
        return;
    }

    // On the loader, everything below (up to the host's notification of every parameter) runs
    // only while the host keeps the instance active; otherwise the host's next call applies it.
    std::unique_lock<std::mutex> hostGate;
    if (ZIRKLoadWorker::isWorkerThread())
    {
        hostGate = std::unique_lock<std::mutex> (p.m_hostNotifyLock);
        if (! p.m_hostActive)
        {
            p.m_deferredLoad = [tree, isV21OrLater, element, index, processor, initOnly]
            { applyPatchTree (tree, isV21OrLater, element, index, processor, false, initOnly); };
            p.decrementLoadCounter();
            engine.resumeProcessing();
            return;
        }
    }

    std::array<std::shared_ptr<CZIRKWaveTable>, CZIRKPoly::numOscillatorBanks> tables;
    for (auto& table : tables)
        table = std::make_shared<CZIRKWaveTable> (settings);

    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = tree.getChild (i);
        const auto id = child.getProperty ("id").toString();
        if (id.contains ("MultibandCompressor"))
        {
            const int at = id.indexOf ("MultibandCompressor");
            child.setProperty ("id", id.substring (0, at) + "MBComp" + id.substring (at + 19), nullptr);
        }
    }

    auto finishStopped = [&p, &engine]
    {
        p.decrementLoadCounter();
        engine.resumeProcessing();
    };

    juce::ValueTree chunk;
    ZIRKSamplerSound::Ptr samplerSound;

    if (! initOnly)
    {
        if (isV21OrLater)
        {
            // The ids the instrument knows, from a copy of its state taken as saves take it: the
            // message thread goes on writing the live tree (its flush timer, undo and redo).
            juce::ValueTree known;
            {
                const juce::ScopedLock undo (p.m_undoLock);
                known = p.m_parameterTree.copyState();
            }
            for (int i = 0; i < tree.getNumChildren();)
            {
                auto child = tree.getChild (i);
                if (! child.hasType ("PARAM"))
                {
                    ++i;
                    continue;
                }

                const auto id = child.getProperty ("id").toString();
                if (! known.getChildWithProperty ("id", id).isValid())
                {
                    tree.removeChild (i, nullptr);
                    continue;
                }

                const auto text = child.getProperty ("text").toString();
                juce::String value;
                if (id.startsWith ("m_f") || id.startsWith ("m_i"))
                {
                    value = text;
                }
                else if (auto* parameter = p.m_parameterTree.getParameter (id))
                {
                    const float v = parameter->getValueForText (text);
                    value = formatPatchNumber ((double) parameter->convertFrom0to1 (v));
                }
                else
                {
                    ++i;
                    continue;
                }

                child.setProperty ("value", value, nullptr);
                child.removeProperty ("text", nullptr);
                ++i;
            }
        }

        // The chunk is read into new objects first: a damaged chunk (no chunkData, a missing or
        // unreadable bank) leaves the instrument as it was.
        chunk = tree.getChildWithName ("chunkData");
        if (! chunk.isValid())
        {
            p.setErrorState (10);
            finishStopped();
            return;
        }

        {
            for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
            {
                const auto bankTree = chunk.getChildWithName ("oscBank" + juce::String (i));
                if (! bankTree.isValid())
                {
                    p.setErrorState (8);
                    finishStopped();
                    return;
                }
                if (! tables[(size_t) i]->readFromValueTree (bankTree, settings.wtMode))
                {
                    p.setErrorState (9);
                    finishStopped();
                    return;
                }
            }

            const auto sampleTree = chunk.getChildWithName ("sampleData");
            if (sampleTree.isValid())
                samplerSound = ZIRKSamplerSound::createFromValueTree (sampleTree);
        }
    }

    p.initializeToDefaults();

    if (! initOnly)
    {
        if (element.version == acceptedPatchVersions[0] || element.version == acceptedPatchVersions[1])
            settings.legacyModMatrixSkew = true;

        {
            if (samplerSound != nullptr)
            {
                if (auto* sound = poly.getSynthSound())
                {
                    sound->clearSamplerSounds();
                    sound->setSamplerSound (samplerSound);
                    sound->addSamplerSoundChanged (new ZIRKSamplerSound (*samplerSound));
                    sound->setChanged (true);
                }
                else
                {
                    p.setErrorState (10);
                }
            }

            const auto& tempo = static_cast<const ZIRKMSEGData::TempoSource&> (settings);
            for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
            {
                const auto msegTree = chunk.getChildWithName ("msegData" + juce::String (i));
                if (msegTree.isValid())
                {
                    settings.msegEditor[(size_t) i].readFromValueTree (msegTree, true, tempo);
                    settings.mseg[(size_t) i].readFromValueTree (msegTree, true, tempo);
                }
            }

            for (int i = 0; i < CZIRKSettings::numStepSeqs; ++i)
            {
                const auto stepTree = chunk.getChildWithName ("stepSeqData" + juce::String (i));
                if (stepTree.isValid())
                {
                    settings.stepSeqEditor[(size_t) i].readFromValueTree (stepTree, false, tempo);
                    settings.stepSeq[(size_t) i].readFromValueTree (stepTree, false, tempo);
                }
            }

            const auto arp = chunk.getChildWithName ("arpData0");
            if (arp.isValid())
            {
                settings.arpDataEditor.readFromValueTree (arp);
                settings.arpData.readFromValueTree (arp);
            }

            for (int b = 1; b <= CZIRKXperience::numFXBusses; ++b)
            {
                const auto busTree = chunk.getChildWithName ("fxBusData" + juce::String (b));
                if (busTree.isValid())
                    engine.getFXBus (b - 1).readFXSequence (busTree);
            }

            tree.removeChild (chunk, nullptr);
            // The parameter tree would convert the stored texts itself: only numbers reach it.
            for (auto child : tree)
                if (auto* parameter = p.m_parameterTree.getParameter (child.getProperty ("id").toString());
                    parameter != nullptr && child.hasType ("PARAM") && child.hasProperty ("value"))
                    child.setProperty ("value", platform::NumberText::toDouble (child.getProperty ("value").toString(),
                                                    (double) parameter->convertFrom0to1 (parameter->getDefaultValue())), nullptr);
            engine.setRestoringPatch (true);
            p.m_collectingThread.store (juce::Thread::getCurrentThreadId());
            {
                // The tree records into the undo history as it takes the new state.
                const juce::ScopedLock undo (p.m_undoLock);
                p.m_parameterTree.replaceState (tree);
            }
            p.applyCollectedParameterChanges();
            engine.setRestoringPatch (false);

            poly.updateVoiceOscillators();
            for (int lfo = 0; lfo < CZIRKSettings::numLFOs; ++lfo)
                poly.initLFO (lfo);

            for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
            {
                {
                    const juce::ScopedLock sl (p.m_loadedBankLock);
                    auto& record = p.m_loadedBankElements[(size_t) i];
                    record.table = tables[(size_t) i];
                    record.changeCounter = tables[(size_t) i]->getChangeCounter();
                    record.element = chunk.getChildWithName ("oscBank" + juce::String (i)).createCopy();
                }

                auto& bank = poly.getOscillatorBank (i);
                if (p.m_inBlock.load())
                    bank.setWavetable (tables[(size_t) i]);
                else
                    bank.replaceWavetable (tables[(size_t) i]);
            }
        }
    }

    ZIRKPresetElement current;
    p.m_presetData.copyPreset (index, current);
    if (! initOnly)
    {
        current.isInit = false;
        copyHeaderInto (tree, current);
    }
    p.m_presetData.setCurrentPreset (current);
    p.requestUIPresetTreeRefresh();
    p.m_currentPresetIndex.store (current.listIndex);
    p.startNewUndoHistory (true);
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        poly.getOscillatorBank (i).raiseViewFlags();

    if (onBackgroundThread && p.m_audioStarted.load() && ! p.m_bypassed.load() && ! engine.isSuspendRequested())
    {
        if (! engine.suspendProcessing())
        {
            p.setErrorState (16);
            p.decrementLoadCounter();
            return;
        }
        if (! p.holdEngine (600, 5))
        {
            p.setErrorState (16);
            p.decrementLoadCounter();
            return;
        }
    }

    if (const double rate = p.m_hostSampleRate.load(); rate > 0.0)
        engine.prepareToPlay (rate, p.m_hostBlockSize.load());
    p.requestUIPresetUpdate();
    // The old sound is gone: a fade-out still counted would only dip the new one.
    engine.m_iFadeOutSamplesLeft.store (0);
    engine.m_iFadeInSamplesLeft.store (engine.m_iFadeLength.load());
    p.decrementLoadCounter();
    engine.resumeProcessing();
    ++p.m_completedLoadCount;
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
        m_undoClearRequested.store (true);
    m_undoTransactionRequested.store (true);
    if (juce::MessageManager::existsAndIsCurrentThread())
        serveUndoRequests();
}

void ZIRKAudioProcessor::beginUndoTransaction()
{
    m_undoTransactionRequested.store (true);
    serveUndoRequests();
}

void ZIRKAudioProcessor::serveUndoRequests()
{
    // A restore or save on another thread records into the history now: the timer comes back.
    const juce::ScopedTryLock undo (m_undoLock);
    if (! undo.isLocked())
        return;
    if (m_undoClearRequested.exchange (false))
        m_undoManager.clearUndoHistory();
    if (m_undoTransactionRequested.exchange (false))
        m_undoManager.beginNewTransaction();
}

//==============================================================================
// Preset files and programs

bool ZIRKAudioProcessor::savePatchXML (const juce::File& file)
{
    auto xml = createPatchXML();
    auto text = xml != nullptr ? xml->toString() : juce::String();
    text = text.removeCharacters ("\r");

    // Written beside the old file and swapped in, so a failed save keeps the old preset.
    if (xml == nullptr || ! platform::SafeFileWriter::writeText (file, text))
    {
        setErrorState (5);
        return false;
    }
    return true;
}

bool ZIRKAudioProcessor::loadPatchXMLDocument (const juce::XmlElement* element, int headerOnly,
                                               const ZIRKPresetElement& source, int index, ZIRKPresetElement& target)
{
    if (element == nullptr)
    {
        setErrorState (6);
        return false;
    }

    loadPatchTree (*element, headerOnly, source, index, true, false, target);
    return true;
}

void ZIRKAudioProcessor::loadPreset (int index)
{
    if (index > 9000)
        return;

    m_currentPresetIndex.store (index);
    // The voices are the audio thread's while it plays (a save or the editor may ask from
    // another thread); the fade-out count is an atomic.
    if (canTouchAudioData())
        m_engine.getPoly().stopAllNotes (true);
    m_engine.m_iFadeOutSamplesLeft.store (m_engine.m_iFadeLength.load());

    if (isAudioThread() && ! isNonRealtime())
    {
        // Files are read on the loader thread; the audio thread only hands the number over.
        if (index >= 0 && index < getNumPrograms())
            m_loadWorker.requestProgram (index);
        m_pendingProgram.store (-1);
        return;
    }

    loadPresetNow (index);
}

void ZIRKAudioProcessor::loadPresetNow (int index)
{
    bool fallback = false;
    ZIRKPresetElement element;

    if (index >= 0 && index < getNumPrograms() && m_presetData.copyPreset (index, element))
    {
        const auto current = m_presetData.copyCurrentPreset();

        if (! element.isInit && ! element.invalid)
        {
            const auto document = juce::File::isAbsolutePath (element.path)
                                      ? platform::SafeXml::parseFile (juce::File (element.path)) : nullptr;
            ZIRKPresetElement copy (current);
            if (! loadPatchXMLDocument (document.get(), 0, current, index, copy))
            {
                m_pendingProgram.store (-1);
                m_presetData.reloadPresetArray (false);
                fallback = true;
                setCurrentProgram (0);
            }
            requestUIPresetUpdate();
        }
        else if (element.invalid)
        {
            // A file the scan could not parse: resetting to the defaults would throw the
            // user's sound away for nothing. The sound and its program number stay; the
            // message says why.
            m_currentPresetIndex.store (current.listIndex);
            setErrorState (6);
            requestUIPresetUpdate();
        }
        else
        {
            const ZIRKPresetElement copy (current);
            dispatchLoad ([copy, index, this] { applyPatchTree ({}, false, copy, index, this, true, true); });
        }
    }

    if (! fallback)
        m_pendingProgram.store (-1);
}

void ZIRKAudioProcessor::loadPatchFromFile (const juce::File& file)
{
    ZIRKPresetElement element;
    const auto document = platform::SafeXml::parseFile (file);
    loadPatchXMLDocument (document.get(), 0, element, 0, element);
}

int ZIRKAudioProcessor::getNumPrograms()
{
    return m_presetData.getPresetCount() + 1;
}

void ZIRKAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    if (juce::Time::getMillisecondCounter() - m_lastStateLoadTime.load() < programChangeBlockMs)
        return;

    // Before the host has prepared us there is no rate to pass on; 0 would stall the engine.
    if (getSampleRate() > 0.0)
        m_engine.engineSampleRate.store ((int) getSampleRate());

    if (m_audioStarted.load())
        m_pendingProgram.store (index);
    else
        loadPreset (index);
}

const juce::String ZIRKAudioProcessor::getProgramName (int index)
{
    if (index == 9999)
        return m_presetData.getCurrentPresetName();

    ZIRKPresetElement element;
    if (! m_presetData.copyPreset (index, element))
        return "n/a";

    const auto text = element.category.isEmpty() ? element.name : element.category + " " + element.name;
    return text.trim();
}

void ZIRKAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    auto* element = m_presetData.getPreset (index);
    if (element == nullptr)
        return;

    element->name = newName;
    m_presetData.renameCurrentPreset (newName);
    requestUIPresetTreeRefresh();
}

//==============================================================================
// Preset library host and editor requests

juce::String ZIRKAudioProcessor::getPresetRootFolderSetting() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_presetRootFolder;
}

bool ZIRKAudioProcessor::requestUIPresetBrowserUpdate()
{
    const bool previous = m_updateRequested.exchange (true);
    m_presetTreeRefreshRequested.exchange (true);
    return previous;
}

void ZIRKAudioProcessor::clearUIUpdateRequest()
{
    m_updateRequested.exchange (false);
    m_updateAll.exchange (false);
    m_updateMatrix.exchange (false);
    m_updateParameterControls.exchange (false);
    m_updateModDestination1.exchange (-1);
    m_updateModDestination2.exchange (-1);
}

void ZIRKAudioProcessor::requestUIFullRefresh()
{
    m_editorReloadRequested.exchange (true);
    requestUIUpdate (true, true, true, -1, -1);
}

void ZIRKAudioProcessor::requestUIPresetTreeRefresh() noexcept
{
    m_updateRequested.exchange (true);
    m_presetTreeRefreshRequested.exchange (true);
}

void ZIRKAudioProcessor::requestUIPresetReload() noexcept
{
    m_updateRequested.exchange (true);
    m_presetListReloadRequested.exchange (true);
}

void ZIRKAudioProcessor::timerCallback()
{
    serveUndoRequests();
    completePendingMidiLearn();
    m_engine.getPoly().maintainVoices();
    if (m_selectionMemory != nullptr)
        m_selectionMemory->preparePending();
    m_engine.getPoly().retiredTables.release();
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

//==============================================================================
// MIDI mapping and learn

void ZIRKAudioProcessor::setMidiLearnParameter (int parameterIndex, const juce::String& componentId)
{
    // A learn the audio thread completed still takes the id it was armed with.
    completePendingMidiLearn();
    m_midiLearnId = componentId;
    m_midiLearnParameterIndex.store (parameterIndex);
}

void ZIRKAudioProcessor::applyMidiMappingEntry (int controller, int parameterIndex)
{
    auto& entry = m_midiMapping[(size_t) controller];
    entry.isParameter.store (parameterIndex != MidiMappingEntry::NoParameterTarget);
    entry.parameterIndex.store (parameterIndex);
}

void ZIRKAudioProcessor::assignMidiLearnToController (int controller)
{
    if (controller < 0 || controller >= numMidiControllers)
        return;

    const int learned = m_midiLearnParameterIndex.exchange (-1);
    if (learned < 0)
        return;

    applyMidiMappingEntry (controller, learned);
    m_midiMapping[(size_t) controller].idText = m_midiLearnId;
    m_learnTextPending[(size_t) controller].store (false);
    m_midiLearnId = {};
    requestUIUpdate (true, true, true, -1, -1);
    writeSettingsToFileAsync();
}

void ZIRKAudioProcessor::handleMidiController (int controller, int value) noexcept
{
    if (controller < 0 || controller >= numMidiControllers)
        return;

    // A learn completes here; its id text and the settings write follow on the message thread.
    const int learned = m_midiLearnParameterIndex.exchange (-1);
    if (learned >= 0)
    {
        applyMidiMappingEntry (controller, learned);
        m_learnTextPending[(size_t) controller].store (true);
        m_learnCompletionPending.store (true);
        requestUIUpdate (true, true, true, -1, -1);
        return;
    }

    const int index = m_midiMapping[(size_t) controller].parameterIndex.load();
    if (index < 0)
        return;

    const float scaled = (float) value * (1.0f / 127.0f);

    if (index == MidiMappingEntry::NoParameterTarget)
    {
        m_midiControlController.store (controller);
        m_midiControlValue.store (scaled);
        m_midiControlPending.store (true);
        return;
    }

    const auto& parameters = getParameters();
    if (index < parameters.size())
        parameters.getUnchecked (index)->setValueNotifyingHost (scaled);
}

void ZIRKAudioProcessor::completePendingMidiLearn()
{
    if (! m_learnCompletionPending.exchange (false))
        return;

    for (int c = 0; c < numMidiControllers; ++c)
        if (m_learnTextPending[(size_t) c].exchange (false))
            m_midiMapping[(size_t) c].idText = m_midiLearnId;

    m_midiLearnId = {};
    writeSettingsToFileAsync();
}

void ZIRKAudioProcessor::forgetMidiMapping (const juce::String& id)
{
    // A learn the audio thread has just completed gets its id text first, or it would stay mapped.
    completePendingMidiLearn();
    for (auto& entry : m_midiMapping)
        if (entry.idText == id)
            entry.parameterIndex.store (-1);

    m_midiLearnParameterIndex.store (-1);
    m_midiLearnId = {};
    requestUIUpdate (true, true, true, -1, -1);
    writeSettingsToFileAsync();
}

void ZIRKAudioProcessor::clearMidiMapping()
{
    for (auto& entry : m_midiMapping)
    {
        entry.isParameter.store (false);
        entry.parameterIndex.store (-1);
        entry.idText = {};
    }
}

void ZIRKAudioProcessor::loadDefaultMidiMapping()
{
    for (auto& entry : m_midiMapping)
        entry.parameterIndex.store (-1);

    const std::pair<int, const char*> defaults[] = { { 5, "m_fPortamento" }, { 111, "m_fMasterVolumedB" } };
    const auto& parameters = getParameters();
    for (auto& [controller, id] : defaults)
        for (int i = 0; i < parameters.size(); ++i)
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
                if (ranged->paramID == id)
                    m_midiMapping[(size_t) controller].parameterIndex.store (i);
}

int ZIRKAudioProcessor::getMidiMappingController (int parameterIndex) const
{
    for (int c = 0; c < numMidiControllers; ++c)
        if (m_midiMapping[(size_t) c].parameterIndex.load() == parameterIndex)
            return c;
    return -1;
}

int ZIRKAudioProcessor::getMidiMappingParameterIndex (int controller) const
{
    return controller >= 0 && controller < numMidiControllers ? m_midiMapping[(size_t) controller].parameterIndex.load() : -1;
}

juce::String ZIRKAudioProcessor::getMidiMappingParameterId (int controller) const
{
    return controller >= 0 && controller < numMidiControllers ? m_midiMapping[(size_t) controller].idText : juce::String();
}

void ZIRKAudioProcessor::setMidiControlledComponent (const juce::String& componentId, float value)
{
    {
        const juce::ScopedLock sl (m_textLock);
        m_midiControlId = componentId;
    }
    m_midiControlController.store (-1);
    m_midiControlValue.store (value);
    m_midiControlPending.store (true);
}

juce::String ZIRKAudioProcessor::getMidiControlTargetId() const
{
    const int controller = m_midiControlController.load();
    if (controller >= 0)
        return getMidiMappingParameterId (controller);

    const juce::ScopedLock sl (m_textLock);
    return m_midiControlId;
}

//==============================================================================
// Services for the editor

void ZIRKAudioProcessor::setParameterValue (const juce::String& id, float normalisedValue)
{
    if (auto* parameter = m_parameterTree.getParameter (id))
        parameter->setValueNotifyingHost (normalisedValue);
}

void ZIRKAudioProcessor::setParameterText (const juce::String& id, const juce::String& text, bool silent)
{
    auto* parameter = m_parameterTree.getParameter (id);
    if (parameter == nullptr)
        return;

    const float value = parameter->getValueForText (text);
    if (silent)
        parameter->setValue (value);
    else
        parameter->setValueNotifyingHost (value);
}

juce::String ZIRKAudioProcessor::getParameterIDForModDestination (int destination) const
{
    const auto found = m_modDestinationToParameterId.find (destination);
    return found != m_modDestinationToParameterId.end() ? found->second : juce::String();
}

int ZIRKAudioProcessor::getModDestinationIndex (const juce::String& id) const
{
    const auto found = m_parameterIdToModDestination.find (id);
    return found != m_parameterIdToModDestination.end() ? found->second : -1;
}

void ZIRKAudioProcessor::setModDestinationRecord (int number, float start, float end, float skew, const juce::String&,
                                                  juce::RangedAudioParameter* parameter)
{
    if (number < 0 || number >= numModDestinationRecords)
        return;

    auto& record = m_modDestinationRecords[(size_t) number];
    record.start = start;
    record.end = end;
    record.skew = skew;
    record.parameterId = parameter != nullptr ? juce::StringRef (parameter->paramID) : juce::StringRef ("");
    record.parameter = parameter;
}

// The open editor's on-screen keyboard, when there is one and this is the message thread.
static ZIRKKeyboardComponent* openKeyboardOf (juce::AudioProcessor& processor)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;
    auto* editor = dynamic_cast<ZIRKAudioProcessorEditor*> (processor.getActiveEditor());
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    return main != nullptr ? main->getKeyboardComponent() : nullptr;
}

void ZIRKAudioProcessor::setMidiKeyboardCharLayout (const juce::String& layout)
{
    {
        const juce::ScopedLock sl (m_textLock);
        m_keyboardLayout = layout;
    }
    if (auto* keyboard = openKeyboardOf (*this))
        keyboard->updateKeyMapping();
}

juce::String ZIRKAudioProcessor::getMidiKeyboardCharLayout() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_keyboardLayout;
}

void ZIRKAudioProcessor::toggleNoteHold()
{
    const bool hold = ! m_noteHold.load();
    m_noteHold.store (hold);
    auto& poly = m_engine.getPoly();
    poly.hold.store (hold);
    if (! hold)
    {
        poly.stopAllNotes (true);
        poly.arpResetRequested.store (true);
    }
}

bool ZIRKAudioProcessor::isMPEActive() const
{
    if (m_mpeMode == 1)
        return true;
    if (m_mpeMode == 0)
        return m_presetData.isCurrentPresetMPE();
    return false;
}

void ZIRKAudioProcessor::setBendRange (int range)
{
    m_engine.getSettings().bendRange = range;
    requestUIUpdate (true, false, false, -1, -1);
}

void ZIRKAudioProcessor::setUserTuningFile (const juce::String& path)
{
    {
        const juce::ScopedLock sl (m_textLock);
        m_tuningFile = path;
    }
    m_engine.getSettings().loadTuningFile (path);
}

juce::String ZIRKAudioProcessor::getUserTuningFile() const
{
    const juce::ScopedLock sl (m_textLock);
    return m_tuningFile;
}

ZIRKLookAndFeel* ZIRKAudioProcessor::getTheme (int index)
{
    if (m_themes.empty())
    {
        JUCE_ASSERT_MESSAGE_THREAD
        m_themes = createZIRKThemes (this);
        for (auto& theme : m_themes)
            theme->setFontSizeMode (m_uiFontSize);
    }
    return m_themes[(size_t) juce::jlimit (0, (int) m_themes.size() - 1, index)].get();
}

ZIRKLookAndFeel* ZIRKAudioProcessor::getCurrentZIRKLookAndFeel()
{
    return getTheme (m_skinIndex);
}

void ZIRKAudioProcessor::clearLookAndFeelCaches()
{
    for (auto& theme : m_themes)
        theme->clearKnobCaches();
}

juce::String ZIRKAudioProcessor::getMidiLearnParameterId() const
{
    return m_midiLearnParameterIndex.load() >= 0 ? m_midiLearnId : juce::String();
}

void ZIRKAudioProcessor::setUIFontSize (int size)
{
    m_uiFontSize = size;
    for (auto& theme : m_themes)
        theme->setFontSizeMode (size);
    m_editorReloadRequested.exchange (true);
    requestUIUpdate (true, true, true, -1, -1);
}

void ZIRKAudioProcessor::setWTmode (int mode)
{
    auto& settings = m_engine.getSettings();
    if (mode == settings.wtMode)
        return;

    settings.wtMode = mode;
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_engine.getPoly().getOscillatorBank (i).invalidateAllFreqTables();
}

float ZIRKAudioProcessor::getPluginScaleWidth() const
{
    return m_defaultPluginWidth != 0 ? (float) m_pluginWidth / (float) m_defaultPluginWidth : 1.0f;
}

float ZIRKAudioProcessor::getPluginScaleHeight() const
{
    return m_defaultPluginHeight != 0 ? (float) m_pluginHeight / (float) m_defaultPluginHeight : 1.0f;
}

void ZIRKAudioProcessor::togglePerspectiveDisplay (int bank)
{
    if (bank < 0 || bank > 3)
        return;
    m_perspectiveDisplay[(size_t) bank] = ! m_perspectiveDisplay[(size_t) bank];
    writeSettingsToFileAsync();
}
