#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/engine/ZIRKErrorCodes.h"
#include "nebulor/processor/ZIRKPatchText.h"
#include "platform/NumberText.h"
#include "platform/SafeFileWriter.h"
#include "platform/SafeXml.h"

#include <chrono>
#include <iomanip>
#include <locale>
#include <sstream>
#include <thread>
#include <utility>

// The processor's patch side: state chunks, patch XML, loads and the programs.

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
        setErrorState (ZIRKError::patchVersionUnknown);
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
    // A program the audio thread took just before is with the loader once its hand-over ends.
    const auto until = juce::Time::getMillisecondCounter() + 15000;
    while (m_programHandovers.load() > 0 && juce::Time::getMillisecondCounter() < until)
        juce::Thread::sleep (1);
    m_loadWorker.waitUntilIdle (15000);
    runDeferredLoad();
}

void ZIRKAudioProcessor::completeLoadsBeforeOfflineBlock()
{
    m_loadWorker.waitUntilIdle (15000);
    takePendingProgram();
    m_loadWorker.waitUntilIdle (15000);
}

void ZIRKAudioProcessor::takePendingProgram()
{
    if (m_pendingProgram.load() < 0)
        return;
    m_programHandovers.fetch_add (1);
    if (const int program = m_pendingProgram.exchange (-1); program >= 0)
        loadPreset (program);
    m_programHandovers.fetch_sub (1);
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
        p.setErrorState (ZIRKError::parameterTreeInvalid);
        return;
    }
    ++p.m_patchLoadCount;

    // On the loader, everything below (up to the host's notification of every parameter) runs
    // only while the host keeps the instance active; otherwise the host's next call applies it.
    // Declared before the exit below, so the gate is still held while the exit runs.
    std::unique_lock<std::mutex> hostGate;

    // What every exit from here on does: the load no longer counts, the engine resumes once this
    // load suspended it (unless the exit leaves it suspended), and a load that ran to its end
    // counts as completed only after that.
    struct Exit
    {
        ZIRKAudioProcessor& p;
        bool resume = false;
        bool completed = false;
        ~Exit()
        {
            p.decrementLoadCounter();
            if (resume)
                p.m_engine.resumeProcessing();
            if (completed)
                ++p.m_completedLoadCount;
        }
    } onExit { p };

    if (onBackgroundThread && ++p.m_loadCounter > 1)
        return;

    // The host's thread holds the engine for a moment (preparing it, say): a program change on
    // the loader waits for it rather than being lost.
    bool suspended = engine.suspendProcessing();
    for (int waitedMs = 0; ! suspended && onBackgroundThread && waitedMs < 2000; waitedMs += 5)
    {
        std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (5));
        suspended = ! engine.isSuspendRequested() && engine.suspendProcessing();
    }
    if (! suspended)
        return;
    onExit.resume = true;

    // Any load that does not run on the audio thread itself waits until no block runs in the
    // engine, so no block reads the data rewritten below. A host's synchronous restore waits
    // like a background load, but gives up without leaving the instrument silent for good.
    // Looked at every 5 ms (within the same 12.75 s or 3 s in all): the load begins as soon as
    // the fade-out has played, not up to a quarter of a second later.
    if (! p.isOwnAudioThread() && ! p.holdEngine (onBackgroundThread ? 2550 : 600, 5))
    {
        p.setErrorState (ZIRKError::patchLoadLockFailed);
        onExit.resume = ! onBackgroundThread;
        return;
    }

    if (ZIRKLoadWorker::isWorkerThread())
    {
        hostGate = std::unique_lock<std::mutex> (p.m_hostNotifyLock);
        if (! p.m_hostActive)
        {
            p.m_deferredLoad = [tree, isV21OrLater, element, index, processor, initOnly]
            { applyPatchTree (tree, isV21OrLater, element, index, processor, false, initOnly); };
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
            p.setErrorState (ZIRKError::patchChunkInvalid);
            return;
        }

        {
            for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
            {
                const auto bankTree = chunk.getChildWithName ("oscBank" + juce::String (i));
                if (! bankTree.isValid())
                {
                    p.setErrorState (ZIRKError::patchBankDataInvalid);
                    return;
                }
                if (! tables[(size_t) i]->readFromValueTree (bankTree, settings.wtMode))
                {
                    p.setErrorState (ZIRKError::patchWavetableDataInvalid);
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
                    p.setErrorState (ZIRKError::patchChunkInvalid);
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
        if (! engine.suspendProcessing() || ! p.holdEngine (600, 5))
        {
            p.setErrorState (ZIRKError::patchLoadLockFailed);
            onExit.resume = false;
            return;
        }
    }

    if (const double rate = p.m_hostSampleRate.load(); rate > 0.0)
        engine.prepareToPlay (rate, p.m_hostBlockSize.load());
    p.requestUIPresetUpdate();
    // The old sound is gone: a fade-out still counted would only dip the new one.
    engine.m_iFadeOutSamplesLeft.store (0);
    engine.m_iFadeInSamplesLeft.store (engine.m_iFadeLength.load());
    onExit.completed = true;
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
        setErrorState (ZIRKError::presetWriteFailed);
        return false;
    }
    return true;
}

bool ZIRKAudioProcessor::loadPatchXMLDocument (const juce::XmlElement* element, int headerOnly,
                                               const ZIRKPresetElement& source, int index, ZIRKPresetElement& target)
{
    if (element == nullptr)
    {
        setErrorState (ZIRKError::patchXmlInvalid);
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
            setErrorState (ZIRKError::patchXmlInvalid);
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
