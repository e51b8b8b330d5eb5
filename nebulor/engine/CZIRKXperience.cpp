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

    m_settings.sampleRate.store (engineSampleRate.load());
    m_settings.bindAllModMatrixSlots();
    m_bSuspendRequested.store (false);
    m_bSuspendAcknowledged.store (false);
    m_iFadeOutSamplesLeft.store (0);
    m_iFadeInSamplesLeft.store (0);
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

    for (auto& bus : m_fxBus)
        bus.prepareToPlay (newBlockSize);

    m_bPrepareBusy.store (false);
}

bool CZIRKXperience::processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int,
                                        bool, double, bool, double, double)
{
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
    buffer.clear();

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

void CZIRKXperience::parameterChanged (const juce::String&, float)
{
    // The engine's reactions to its parameters arrive with the voice engine.
}
