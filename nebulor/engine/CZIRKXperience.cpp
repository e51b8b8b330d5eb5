#include "nebulor/engine/CZIRKXperience.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <chrono>
#include <thread>

CZIRKXperience::CZIRKXperience (ZIRKAudioProcessor* processor)
    : m_settings (processor),
      m_pProcessor (processor),
      m_poly (&m_settings, processor),
      m_fxBus { { processor, &m_settings, 0 }, { processor, &m_settings, 1 }, { processor, &m_settings, 2 } }
{
    m_processor = processor;
    m_busNumber = 0;
    setEffectName ("Nebulor2");
}

CZIRKXperience::~CZIRKXperience() = default;

bool CZIRKXperience::init()
{
    engineSampleRate.store ((int) m_iInitialSampleRate);

    m_settings.paramState = std::make_shared<CZIRKParamState>();
    auto& params = *m_settings.paramState;
    auto& tree = m_pProcessor->getParameterTree();

    params.initParameters (tree, *this);
    m_poly.updatePolyphony();
    for (auto& bus : m_fxBus)
        bus.init();
    params.initLFOMSEGParameters (tree, *this);
    for (auto& bus : m_fxBus)
        bus.initCompatibilityParameters();
    params.initModMatrixPolarityParameters (tree, *this);
    params.initMSEGSyncParameters (tree, *this);
    params.initWTFXParameters (tree, *this);
    for (auto& bus : m_fxBus)
        bus.initCompatibilityParameters5();
    m_blockBuffers.allocateBuffers();

    m_settings.sampleRate.store (engineSampleRate.load());
    m_settings.bindAllModMatrixSlots();
    m_bSuspendRequested.store (false);
    m_bSuspendAcknowledged.store (false);
    m_iFadeOutSamplesLeft.store (0);
    m_iFadeInSamplesLeft.store (0);

    if (m_initialScopeBuffer == nullptr)
        m_initialScopeBuffer = std::make_unique<CZIRKRingBuffer> (1, 640);
    m_pScopeBuffer.store (m_initialScopeBuffer.get());
    return true;
}

void CZIRKXperience::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Two preparations (host and a patch load) may overlap; the later one waits at most ~5 s.
    int waitedMs = 0;
    while (m_bPrepareBusy.load())
    {
        std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (50));
        waitedMs += 50;
        if (waitedMs > 5000)
            return;
    }
    m_bPrepareBusy.store (true);

    if (newBlockSize > maxBlockSize)
    {
        m_pProcessor->setErrorState (21);
        newBlockSize = maxBlockSize;
    }

    engineSampleRate.store ((int) newSampleRate);
    engineSamplesPerBlock.store (newBlockSize);
    m_iFadeLength.store ((int) ((float) engineSampleRate.load() * 0.05f));
    m_settings.prepareModulationBuffers (newBlockSize);
    m_settings.sampleRate.exchange (engineSampleRate.load());
    m_settings.updateModMatrixRouting();

    m_blockBuffers.prepareForBlock (newBlockSize, false);
    m_blockBuffers.reserve (maxBlockSize);
    for (auto& bus : m_fxBus)
        bus.prepareToPlay (newBlockSize);

    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).prepareBlockBuffers (newBlockSize);

    if (m_preparedScopeBuffer == nullptr)
        m_preparedScopeBuffer = std::make_unique<CZIRKRingBuffer> (1, 110250);
    m_pScopeBuffer.store (m_preparedScopeBuffer.get());

    m_bPrepareBusy.store (false);
}

bool CZIRKXperience::processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numOutputChannels,
                                        bool isPlaying, double ppqPosition, bool isLooping,
                                        double ppqPositionOfLastBarStart, double bpm)
{
    m_settings.storeTransport (isPlaying, ppqPosition, isLooping, ppqPositionOfLastBarStart, bpm);

    // Synced effect times follow the host tempo; re-time only when it changes.
    if (bpm != m_dTimedBpm)
    {
        m_dTimedBpm = bpm;
        for (auto& bus : m_fxBus)
        {
            bus.setTempoBpm (bpm);
            bus.updateTiming();
        }
    }

    if (buffer.getNumSamples() > maxBlockSize)
    {
        m_pProcessor->setErrorState (21);
        return false;
    }

    // A fade-out in progress finishes before the engine parks for a suspension.
    if (m_bSuspendRequested.load()
        && ! (m_iFadeOutSamplesLeft.load() > 0 && ! m_bSuspendAcknowledged.load()))
    {
        m_bSuspendAcknowledged.store (true);
        buffer.clear();
        m_iFadeOutSamplesLeft.store (0);
        m_iFadeInSamplesLeft.store (0);
        return false;
    }

    swapChangedWavetables();

    const int n = buffer.getNumSamples();
    m_blockBuffers.prepareForBlock (n, true);
    buffer.clear();

    // The voices (not built yet) render into the pool's source buffers before the busses run.
    for (auto& bus : m_fxBus)
        bus.processBuffer (m_blockBuffers, midi);

    mixToMaster (n);
    auto& master = m_blockBuffers.getMasterBuffer();
    for (int ch = 0; ch < juce::jmin (2, numOutputChannels, buffer.getNumChannels()); ++ch)
        buffer.copyFrom (ch, 0, master, ch, 0, n);

    auto advance = [n] (std::atomic<int>& counter)
    {
        const int left = counter.load();
        if (left > 0)
            counter.store (juce::jmax (0, left - n));
    };
    advance (m_iFadeOutSamplesLeft);
    advance (m_iFadeInSamplesLeft);

    applyPendingDataChanges();
    return true;
}

bool CZIRKXperience::suspendProcessing()
{
    if (ZIRKAudioProcessor::isAudioThread())
        return true;

    bool expected = false;
    if (! m_bSuspendRequested.compare_exchange_strong (expected, true))
    {
        jassertfalse;
        return false;
    }

    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).setSoftFadeActive (false);
    m_bSuspendAcknowledged.store (false);
    return true;
}

bool CZIRKXperience::resumeProcessing()
{
    if (ZIRKAudioProcessor::isAudioThread())
        return true;

    if (! m_bSuspendRequested.load())
    {
        jassertfalse;
        return false;
    }
    m_bSuspendRequested.store (false);
    m_bSuspendAcknowledged.store (false);
    return true;
}

void CZIRKXperience::swapChangedWavetables()
{
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).startSoftChange();
}

void CZIRKXperience::applyPendingDataChanges()
{
    const bool envelopesActive = m_poly.isAnyVoiceEnvelopeActive();
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).commitSoftChange (envelopesActive);

    // Busy copies are retried at the next block: the flags stay set.
    for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
        if (m_settings.msegEditor[(size_t) i].isChanged() && m_settings.mseg[(size_t) i].tryCopyDataFrom (m_settings.msegEditor[(size_t) i]))
            m_settings.msegEditor[(size_t) i].clearChanged();

    for (int i = 0; i < CZIRKSettings::numStepSeqs; ++i)
        if (m_settings.stepSeqEditor[(size_t) i].isChanged() && m_settings.stepSeq[(size_t) i].tryCopyDataFrom (m_settings.stepSeqEditor[(size_t) i]))
            m_settings.stepSeqEditor[(size_t) i].clearChanged();

    if (m_settings.arpDataEditor.isChanged() && m_settings.arpData.tryCopyFrom (m_settings.arpDataEditor))
    {
        m_settings.arpData.setChanged();
        m_settings.arpDataEditor.clearChanged();
    }
}

void CZIRKXperience::parameterChanged (const juce::String&, float)
{
    // The engine's reactions to its parameters arrive with the voice engine.
}

void CZIRKXperience::mixToMaster (int numSamples)
{
    auto* params = m_settings.paramState.get();
    if (params == nullptr || numSamples <= 0)
        return;

    auto& master = m_blockBuffers.getMasterBuffer();
    auto add = [&master, numSamples] (const juce::AudioBuffer<float>& source)
    {
        master.addFrom (0, 0, source, 0, 0, numSamples);
        master.addFrom (1, 0, source, 1, 0, numSamples);
    };
    auto equals = [] (const std::atomic<float>* routing, float value)
    {
        return routing != nullptr && routing->load() == value;
    };

    constexpr float sourceToMaster = 7.0f;
    constexpr float busToMaster = 3.0f;

    // Banks, noise and sampler enter once; each routing of a filter counts on its own.
    const std::atomic<float>* const sourceRoutings[6][2] = {
        { params->m_uOscRouting1_OscA, params->m_uOscRouting2_OscA },
        { params->m_uOscRouting1_OscB, params->m_uOscRouting2_OscB },
        { params->m_uOscRouting1_OscC, params->m_uOscRouting2_OscC },
        { params->m_uOscRouting1_OscD, params->m_uOscRouting2_OscD },
        { params->m_uNoiseRouting1, params->m_uNoiseRouting2 },
        { params->m_uSamplerRouting1, params->m_uSamplerRouting2 }
    };
    for (int s = 0; s < 6; ++s)
        if (equals (sourceRoutings[s][0], sourceToMaster) || equals (sourceRoutings[s][1], sourceToMaster))
            add (m_blockBuffers.getSourceBuffer (ZIRKBlockBuffers::oscA + s));

    const std::atomic<float>* const filterRoutings[3][2] = {
        { params->m_uFilterRouting_Filter1, params->m_uFilterRouting2_Filter1 },
        { params->m_uFilterRouting_Filter2, params->m_uFilterRouting2_Filter2 },
        { params->m_uFilterRouting_Filter3, params->m_uFilterRouting2_Filter3 }
    };
    for (int f = 0; f < 3; ++f)
        for (auto* routing : filterRoutings[f])
            if (equals (routing, sourceToMaster))
                add (m_blockBuffers.getSourceBuffer (ZIRKBlockBuffers::filter1 + f));

    const std::atomic<float>* const busRoutings[3] = { params->m_uFxBusRouting, params->m_uFxBusRouting_Bus2,
                                                       params->m_uFxBusRouting_Bus3 };
    for (int b = 0; b < ZIRKBlockBuffers::numBusses; ++b)
        if (equals (busRoutings[b], busToMaster))
            add (m_blockBuffers.getBusBuffer (b));
}
