/*
 * Drives a synthesiser engine one audio block at a time, from parameters, MIDI and host transport
 * to the finished stereo output. init binds the parameters and builds the voices, and
 * prepareToPlay then sizes the buffers. After that processAudioBlock cuts long host blocks into
 * chunks, and processChunk renders voices, effect buses and master mix in that order. Parameter
 * changes come in through handleParameterChange, on the audio thread or another one, and end in
 * dispatchParameter. MSEG, step sequencer and arpeggiator data exist as an editor copy and an
 * audio copy, and changed editor copies are taken over at the end of a chunk. Suspension is a
 * handshake: one thread raises a request flag, and a later chunk acknowledges it and stays silent
 * until resumeProcessing.
 */
#include "nebulor/engine/CZIRKXperience.h"

#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/engine/ZIRKAudioThreadTag.h"
#include "nebulor/engine/ZIRKEngineHost.h"
#include "nebulor/engine/ZIRKErrorCodes.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <chrono>
#include <thread>

// The voice manager and the three buses receive the address of the same m_settings, and the buses
// are told apart by their index 0 to 2. No parameter is bound yet; that waits for init.
CZIRKXperience::CZIRKXperience (ZIRKEngineHost* host, ZIRKEffectHost* processor)
    : m_settings (host),
      m_pProcessor (host),
      m_poly (&m_settings, host, this),
      m_fxBus { { processor, &m_settings, 0 }, { processor, &m_settings, 1 }, { processor, &m_settings, 2 } }
{
    m_processor = processor;
    m_busNumber = 0;
    setEffectName ("Nebulor2");
}

CZIRKXperience::~CZIRKXperience() = default;

namespace
{
// The value is cut to an integer first, so 2.9 counts as mode 2 and gives 16 voices. A mode
// outside 0 to 3 also ends at 16.
int voicesForPolyMode (float mode) noexcept
{
    switch ((int) mode)
    {
        case 0: return 1;
        case 1: return 4;
        case 2: return 16;
        case 3: return 32;
        default: break;
    }
    return 16;
}

// Amplitude scale, 20 dB per factor of ten: 0 dB gives 1, 20 dB gives 10 and -60 dB gives 0.001.
float decibelsToGain (float dB) noexcept
{
    return (float) std::pow (10.0, (double) (dB * 0.05f));
}

// Compares exactly with 1, so a switch parameter holding anything else is off, and so is one that
// was not bound.
bool isOn (const std::atomic<float>* p) noexcept
{
    return p != nullptr && p->load() == 1.0f;
}

// The fallback stands in for a parameter that was not bound. Callers choose one that cannot be
// mistaken for a real choice where 0 has a meaning.
float valueOf (const std::atomic<float>* p, float fallback = 0.0f) noexcept
{
    return p != nullptr ? p->load() : fallback;
}
} // namespace

// The order matters: the parameter state must exist before anything binds to it, and the voices
// and buses are built between the parameter groups, so some of them bind a second time further
// down.
bool CZIRKXperience::init()
{
    // A provisional rate, so that the lengths below can be computed; prepareToPlay replaces it
    // with the host's rate.
    engineSampleRate.store ((int) m_iInitialSampleRate);
    m_settings.sampleRate.store (engineSampleRate.load());

    m_settings.paramState = std::make_shared<CZIRKParamState>();
    auto& params = *m_settings.paramState;
    auto& tree = m_pProcessor->getParameterTree();

    params.initParameters (tree, *this);

    // The gain ramp lasts 20 ms, counted in samples: at 48000 Hz that is 960 steps.
    m_iMasterGainRampLength = (int) std::floor ((double) engineSampleRate.load() * 0.02);
    m_fMasterGainTarget = decibelsToGain (valueOf (params.m_fMasterVolumedB));
    // Current gain and target start equal with no steps left, so the first block plays at the
    // parameter's gain without a ramp.
    m_fMasterGainCurrent = m_fMasterGainTarget;
    m_fMasterGainBlock = m_fMasterGainTarget;
    m_iMasterGainStepsLeft = 0;

    // The polyphony parameter's own value is the request (its default does not notify). The
    // voices are built for it right away, so the first block does not rebuild the voice list.
    m_settings.requestedNumberOfVoices = voicesForPolyMode (valueOf (params.m_uPolyMode, 3.0f));
    m_settings.numberOfVoices = m_settings.requestedNumberOfVoices.load();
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
    // The voices above were built before the last parameter groups existed.
    m_poly.bindParameters();

    // Follows the parameter groups, so the slots find the parameters they bind to; the routing is
    // then computed from bound slots.
    m_settings.bindAllModMatrixSlots();
    m_settings.updateModMatrixRouting();
    m_bSuspendRequested.store (false);
    m_bSuspendAcknowledged.store (false);
    m_iFadeOutSamplesLeft.store (0);
    m_iFadeInSamplesLeft.store (0);
    m_blockBuffers.allocateBuffers();

    // This small buffer serves until prepareToPlay publishes the larger one. Both stay owned by
    // the engine after the switch, so a reader that loaded the older pointer still finds its
    // memory alive.
    if (m_initialScopeBuffer == nullptr)
        m_initialScopeBuffer = std::make_unique<CZIRKRingBuffer> (1, 640);
    m_pScopeBuffer.store (m_initialScopeBuffer.get());
    return true;
}

// Sizes everything that depends on sample rate or block size and puts gain, transport and running
// position back to a defined start. Needs init first for the master volume; without parameter
// state the gain target stays as it was.
void CZIRKXperience::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // Two preparations (host and a patch load) may overlap; the later one waits at most ~5 s.
    int waitedMs = 0;
    // Polls in 50 ms steps and gives up when the total passes 5000, which is after 101 sleeps or
    // about 5050 ms. In that case it returns without having prepared anything.
    while (m_bPrepareBusy.load())
    {
        std::this_thread::sleep_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (50));
        waitedMs += 50;
        if (waitedMs > 5000)
            return;
    }
    m_bPrepareBusy.store (true);

    // An oversized block is reported as an error, yet preparation goes on with the largest size
    // the engine supports.
    if (newBlockSize > maxBlockSize)
    {
        m_pProcessor->setErrorState (ZIRKError::blockSizeExceeded);
        newBlockSize = maxBlockSize;
    }
    // Zero or negative sizes become 1, so the buffers hold at least one sample and the chunk
    // length stored below is positive.
    newBlockSize = juce::jmax (1, newBlockSize);

    engineSampleRate.store ((int) newSampleRate);
    engineSamplesPerBlock.store (newBlockSize);
    // Fades last 50 ms: 2400 samples at 48000 Hz. Existing fade counters are measured against this
    // length in processChunk.
    m_iFadeLength.store ((int) ((float) engineSampleRate.load() * 0.05f));
    m_settings.sampleRate.store (engineSampleRate.load());
    m_settings.prepareModulationBuffers (newBlockSize);

    // Longer host blocks play in parts of this size (processAudioBlock): no room beyond it.
    m_blockBuffers.prepareForBlock (newBlockSize, false);
    // Reserves room on this thread so that splitting MIDI between chunks does not normally
    // allocate on the audio thread; clearing the buffer keeps the space.
    m_chunkMidi.ensureSize (65536);
    m_poly.prepareToPlay();
    for (auto& bus : m_fxBus)
        bus.prepareToPlay (newBlockSize);
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).prepareBlockBuffers (newBlockSize);
    m_settings.updateModMatrixRouting();

    // The gain is set to the parameter's value at once, and the lines below end a ramp that was
    // still running.
    if (auto* ps = m_settings.paramState.get())
        m_fMasterGainTarget = decibelsToGain (valueOf (ps->m_fMasterVolumedB));
    m_fMasterGainCurrent = m_fMasterGainTarget;
    m_fMasterGainBlock = m_fMasterGainTarget;
    m_iMasterGainStepsLeft = 0;
    // The running position counts samples from this preparation; each later chunk adds its own
    // length.
    m_blockBuffers.blockStartPosition = 0;
    m_blockBuffers.forgetActiveChunks();

    // The engine assumes a stopped transport at position and tempo zero until the first chunk
    // brings the host's values. The first real tempo therefore counts as a change and re-times the
    // synced modulators.
    m_settings.storeTransport (false, 0.0, false, 0.0, 0.0);

    if (m_preparedScopeBuffer == nullptr)
        m_preparedScopeBuffer = std::make_unique<CZIRKRingBuffer> (1, 110250);
    m_pScopeBuffer.store (m_preparedScopeBuffer.get());

    // Clearing the flag keeps isIdle false until a chunk has been rendered and found silent.
    m_bOutputSilent.store (false);
    // Comes last, because a waiting preparation goes ahead as soon as it sees this flag cleared.
    m_bPrepareBusy.store (false);
}

// Works through a bit mask with two bits per MSEG: bit 2k stands for the audio copy and bit 2k + 1
// for the editor copy. Bit 7, for instance, gives k = 3 and the editor copy of MSEG 4.
// processChunk calls this even without a tempo change, so copies that were locked get another try.
void CZIRKXperience::retimeMSEGs()
{
    auto* ps = m_settings.paramState.get();
    // A load rewrites them meanwhile: they follow once it is done.
    if (ps == nullptr || m_msegRetimesPending == 0 || m_bSuspendRequested.load())
        return;
    const std::atomic<float>* msegSynch[CZIRKSettings::numMSEGs] = { ps->m_bMSEGSynch_MSEG1, ps->m_bMSEGSynch_MSEG2, ps->m_bMSEGSynch_MSEG3,
                                                                     ps->m_bMSEGSynch_MSEG4, ps->m_bMSEGSynch_MSEG5 };
    for (int bit = 0; bit < 2 * CZIRKSettings::numMSEGs; ++bit)
    {
        if ((m_msegRetimesPending & (1u << bit)) == 0)
            continue;
        const int k = bit / 2;
        auto& data = bit % 2 == 0 ? m_settings.mseg[(size_t) k] : m_settings.msegEditor[(size_t) k];
        // A save or the editor holds the data: this copy follows the tempo at a later block.
        const juce::ScopedTryLock lock (data.getDataLock());
        if (! lock.isLocked())
            continue;
        data.setChanged();
        if (valueOf (msegSynch[k]) != 0.0f)
        {
            data.setSynch (true);
            // Each step count is written back to itself. The count is kept across a tempo change,
            // while the time it stands for has to follow the new tempo.
            data.setAttackSteps ((float) data.getAttackSteps(), m_settings);
            data.setDecaySteps ((float) data.getDecaySteps(), m_settings);
            data.setReleaseSteps ((float) data.getReleaseSteps(), m_settings);
        }
        else
        {
            data.setSynch (false);
        }
        // Cleared only once this copy is done; a copy skipped because of its lock keeps its bit
        // for the next chunk.
        m_msegRetimesPending &= ~(1u << bit);
    }
}

// Re-times what follows the host tempo. The new tempo must already be in m_settings.tempoBpm,
// since it is read from there and not passed in.
void CZIRKXperience::applyTempoChange()
{
    auto* ps = m_settings.paramState.get();
    if (ps == nullptr)
        return;

    const std::atomic<float>* lfoSynch[CZIRKSettings::numLFOs] = { ps->m_bLFOSynch_LFO1, ps->m_bLFOSynch_LFO2, ps->m_bLFOSynch_LFO3,
                                                                   ps->m_bLFOSynch_LFO4, ps->m_bLFOSynch_LFO5 };
    // LFOs with sync off are left alone, so a tempo change does not restart them.
    for (int k = 0; k < CZIRKSettings::numLFOs; ++k)
        if (isOn (lfoSynch[k]))
            m_poly.initLFO (k);

    const double bpm = m_settings.tempoBpm.load();
    for (auto& bus : m_fxBus)
    {
        bus.setTempoBpm (bpm);
        bus.updateTiming();
    }

    // Sets all bits at once: five MSEGs give 1 << 10 minus 1, or 1023. Bits left from an earlier
    // tempo change merge into this one, because only the latest tempo matters.
    m_msegRetimesPending = (1u << (2 * CZIRKSettings::numMSEGs)) - 1u;
    retimeMSEGs();

    const std::atomic<float>* stepSynch[CZIRKSettings::numStepSeqs] = { ps->m_bStepSeqSynch_STEPSEQ1, ps->m_bStepSeqSynch_STEPSEQ2,
                                                                        ps->m_bStepSeqSynch_STEPSEQ3 };
    const std::atomic<float>* stepBeats[CZIRKSettings::numStepSeqs] = { ps->m_uStepSeqTimeBeats_STEPSEQ1, ps->m_uStepSeqTimeBeats_STEPSEQ2,
                                                                        ps->m_uStepSeqTimeBeats_STEPSEQ3 };
    // A tempo below 3, such as the 0 of a host that reports none, is replaced by 120. This avoids
    // a division by zero and endlessly long steps.
    const double tempo = bpm < 3.0 ? 120.0 : bpm;
    for (int k = 0; k < CZIRKSettings::numStepSeqs; ++k)
        if (isOn (stepSynch[k]))
        {
            // Step length in milliseconds: at 120 BPM a factor of 1 gives 500 ms and a factor of
            // 0.25 gives 125 ms.
            const float period = (float) (m_settings.getTimeBeatsFactor ((int) valueOf (stepBeats[k])) * 60000.0 / tempo);
            m_settings.stepSeq[(size_t) k].setStepSeqSpeed (period);
            m_settings.stepSeqEditor[(size_t) k].setStepSeqSpeed (period);
        }
}

// Rounds up, so a single silent sample already reports 1 ms. At 44100 Hz, 441 samples give (441000
// + 44099) / 44100, which is 10. The result is capped at the largest int, and a rate of 0 is
// treated as 1.
int CZIRKXperience::getSilentMs() const noexcept
{
    const std::int64_t rate = juce::jmax (1, engineSampleRate.load());
    return (int) juce::jmin ((std::int64_t) std::numeric_limits<int>::max(), (m_iSilentSamples.load() * 1000 + rate - 1) / rate);
}

// All conditions must hold together. A running arpeggiator with held notes keeps the engine awake,
// because it can start notes without any new MIDI event. Running fades also count as activity, as
// their counters have to reach zero.
bool CZIRKXperience::isIdle (const juce::MidiBuffer& midi) noexcept
{
    auto* ps = m_settings.paramState.get();
    return m_bOutputSilent.load() && m_iFadeOutSamplesLeft.load() <= 0 && m_iFadeInSamplesLeft.load() <= 0
        && midi.getNumEvents() == 0 && m_poly.getSynthesiser().getNumKeysHeld() == 0
        && ! m_poly.isAnyVoiceEnvelopeActive()
        && (ps == nullptr || valueOf (ps->m_bARPOnOff) == 0.0f || m_poly.heldNotes.isEmpty());
}

// Works out which modulators this chunk has to provide, following their uses: matrix, amplitude
// envelopes, filter envelopes and LFO shapes. The LFO flags are set first because the MSEG pass
// reads them. Must run before the voices are rendered.
void CZIRKXperience::updateModulatorFlags()
{
    auto* ps = m_settings.paramState.get();
    if (ps == nullptr)
        return;

    // Matrix source numbers: MSEG envelopes 4..8, LFOs 9..13, step sequencers 14..16.
    for (int k = 0; k < ZIRKBlockBuffers::numLFOs; ++k)
        m_blockBuffers.lfoNeeded[(size_t) k].store (m_settings.isModMatrixSourceUsed (9 + k));

    const std::atomic<float>* sourceOn[6] = { ps->m_bOscOnOff_OscA, ps->m_bOscOnOff_OscB, ps->m_bOscOnOff_OscC,
                                              ps->m_bOscOnOff_OscD, ps->m_bNoiseOnOff, ps->m_bSamplerOnOff };
    const std::atomic<float>* sourceEnv[6] = { ps->m_uVCAEnv_OscA, ps->m_uVCAEnv_OscB, ps->m_uVCAEnv_OscC,
                                               ps->m_uVCAEnv_OscD, ps->m_uVCAEnv_Noise, ps->m_uVCAEnv_Sampler };
    const std::atomic<float>* filterOn[3] = { ps->m_bOnOff_Filter1, ps->m_bOnOff_Filter2, ps->m_bOnOff_Filter3 };
    const std::atomic<float>* filterEnv[3] = { ps->m_uVCFEnv_Filter1, ps->m_uVCFEnv_Filter2, ps->m_uVCFEnv_Filter3 };
    const std::atomic<float>* lfoMSEG[5] = { ps->m_uLFOMSEG_LFO1, ps->m_uLFOMSEG_LFO2, ps->m_uLFOMSEG_LFO3,
                                             ps->m_uLFOMSEG_LFO4, ps->m_uLFOMSEG_LFO5 };

    // Each test below runs only while no use has been found, so the first hit settles the flag.
    for (int m = 0; m < ZIRKBlockBuffers::numMSEGs; ++m)
    {
        bool needed = m_settings.isModMatrixSourceUsed (4 + m);
        // The fallback of -1 matters: an unbound envelope choice read as 0 would look like a use
        // of the first MSEG.
        for (int s = 0; s < 6 && ! needed; ++s)
            needed = isOn (sourceOn[s]) && (int) valueOf (sourceEnv[s], -1.0f) == m;
        for (int f = 0; f < 3 && ! needed; ++f)
            needed = isOn (filterOn[f]) && (int) valueOf (filterEnv[f], -1.0f) == m;
        // This choice counts from 1, and 0 matches no MSEG: a value of 3 selects m = 2. The LFO
        // must itself be needed, otherwise its shape has no effect on the sound.
        for (int j = 0; j < 5 && ! needed; ++j)
            needed = (int) valueOf (lfoMSEG[j]) == m + 1 && m_blockBuffers.lfoNeeded[(size_t) j].load();
        m_blockBuffers.msegNeeded[(size_t) m].store (needed);
    }

    // Step sequencers are looked up as matrix sources alone; no envelope or filter choice refers
    // to them here.
    for (int k = 0; k < ZIRKBlockBuffers::numStepSeqs; ++k)
        m_blockBuffers.stepSeqNeeded[(size_t) k].store (m_settings.isModMatrixSourceUsed (14 + k));
}

// Gain after a number of steps counted from the start of the ramp. A ramp from 0 to 1 over 4 steps
// gives 0.25 after one step. From the fourth step on, the target itself is returned, so no
// rounding error remains.
float CZIRKXperience::masterGainAfter (int steps) const noexcept
{
    // From where the ramp began, not summed step by step: the same sample has the same gain
    // however the blocks cut the ramp.
    return steps < m_iMasterGainRampSteps ? m_fMasterGainRampFrom + (float) steps * m_fMasterGainStep
                                          : m_fMasterGainTarget;
}

// Moves the ramp on by a whole chunk. With 960 steps left and 512 samples, 448 steps remain and
// the current gain is the one after 512 steps. A chunk longer than the rest of the ramp ends
// exactly on the target.
void CZIRKXperience::advanceMasterGain (int n) noexcept
{
    // The block's first sample plays one step into the ramp (kept as the block's gain).
    if (m_iMasterGainStepsLeft > 0)
    {
        // Steps already played, derived from the remaining count, so that one counter is enough to
        // hold the ramp's place.
        const int taken = m_iMasterGainRampSteps - m_iMasterGainStepsLeft;
        m_fMasterGainBlock = masterGainAfter (taken + 1);
        m_iMasterGainStepsLeft = juce::jmax (0, m_iMasterGainStepsLeft - n);
        m_fMasterGainCurrent = masterGainAfter (m_iMasterGainRampSteps - m_iMasterGainStepsLeft);
    }
    else
    {
        m_fMasterGainBlock = m_fMasterGainTarget;
    }
}

// Starts a ramp to a new gain or jumps to it. A change during a ramp begins from the gain reached
// at the end of the last chunk, not from the old target, so the level does not leap.
void CZIRKXperience::setMasterGain (float gain, bool ramp) noexcept
{
    // The length test also protects the division further down from a ramp of zero steps.
    if (! ramp || m_iMasterGainRampLength <= 0)
    {
        // The jump also ends a running ramp, since no steps remain.
        m_fMasterGainCurrent = m_fMasterGainTarget = gain;
        m_iMasterGainStepsLeft = 0;
        return;
    }
    // As a linear smoother: a target within rounding of the current one is ignored.
    if (gain == m_fMasterGainTarget)
        return;
    m_fMasterGainTarget = gain;
    m_iMasterGainStepsLeft = m_iMasterGainRampLength;
    // The length is kept with the ramp, because masterGainAfter and advanceMasterGain both count
    // against the length the ramp started with.
    m_iMasterGainRampSteps = m_iMasterGainRampLength;
    m_fMasterGainRampFrom = m_fMasterGainCurrent;
    m_fMasterGainStep = (gain - m_fMasterGainCurrent) / (float) m_iMasterGainRampLength;
}

namespace
{
// Fade-in or fade-out gain over one block, with `left` samples of the fade still to go.
void applyFade (juce::AudioBuffer<float>& buffer, int n, int left, int fadeLength, bool fadeIn) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float* data = buffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
        {
            // With a fade length of 2400 and 2400 samples left, the first sample gets 1 and sample
            // 1200 gets 0.5. Once the fade is over the quotient turns negative, and the limit
            // holds it at 0.
            const float out = juce::jlimit (0.0f, 1.0f, (float) (left - i) / (float) fadeLength);
            // A fade-in is the mirror image, so it starts at 0 and stays at 1 for the samples
            // after its end.
            data[i] *= fadeIn ? 1.0f - out : out;
        }
    }
}
} // namespace

// Splits a host block longer than the prepared size into chunks and gives each its own MIDI and
// song position. Returns true if at least one chunk was rendered.
bool CZIRKXperience::processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numOutputChannels,
                                        bool isPlaying, double ppqPosition, bool isLooping,
                                        double ppqPositionOfLastBarStart, double bpm)
{
    const int n = buffer.getNumSamples();
    const int chunk = engineSamplesPerBlock.load();
    // Blocks that fit go through whole, as do blocks arriving before a size was prepared. A block
    // above maxBlockSize is also passed on uncut, so that processChunk rejects it once with an
    // error.
    if (chunk <= 0 || n <= chunk || n > maxBlockSize)
        return processChunk (buffer, midi, numOutputChannels, isPlaying, ppqPosition, isLooping,
                             ppqPositionOfLastBarStart, bpm);

    // Song position per sample, used to place later chunks: 120 BPM at 48000 Hz gives 1/24000 of a
    // beat. A stopped transport gives 0, so all chunks report the same position.
    const double beatsPerSample = isPlaying ? bpm / 60.0 / (double) juce::jmax (1, engineSampleRate.load()) : 0.0;
    bool rendered = false;
    // A block of 1000 samples with a prepared size of 480 is played as 480, 480 and 40.
    for (int offset = 0; offset < n; offset += chunk)
    {
        const int length = juce::jmin (chunk, n - offset);
        const bool last = offset + length >= n;
        // This buffer only refers to the host's memory at the given offset, so each chunk reads
        // its input and writes its output in place.
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset, length);
        // Events before the block go with the first part, events past its end with the last.
        m_chunkMidi.clear();
        // Positions become relative to the chunk: with chunks of 480, an event at 700 goes to the
        // second one at 220. Positions in the first chunk stay unchanged, negative ones included.
        for (const auto m : midi)
            if ((offset == 0 || m.samplePosition >= offset) && (last || m.samplePosition < offset + length))
                m_chunkMidi.addEvent (m.data, m.numBytes, offset == 0 ? m.samplePosition : m.samplePosition - offset);
        // The call stands before the logical or; the other way round, one rendered chunk would
        // stop the following ones from being processed.
        rendered = processChunk (part, m_chunkMidi, numOutputChannels, isPlaying,
                                 ppqPosition + (double) offset * beatsPerSample, isLooping,
                                 ppqPositionOfLastBarStart, bpm)
                   || rendered;
    }
    m_chunkMidi.clear();
    return rendered;
}

// Renders one chunk and returns false when it was rejected, parked or skipped as idle. The
// sequence is fixed: suspension, transport, wavetable swap, idle test, voice count, MIDI
// controllers, rendering, mix, gain, silence test, fades, and finally the takeover of edited data.
bool CZIRKXperience::processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numOutputChannels,
                                   bool isPlaying, double ppqPosition, bool isLooping,
                                   double ppqPositionOfLastBarStart, double bpm)
{
    // Decaying filters and tails run into denormal numbers, which many processors handle very
    // slowly; they are treated as zero until this function returns.
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();

    // Every call moves the running position on, whatever it renders (parked and idle calls too).
    struct AdvancePosition
    {
        std::int64_t& position;
        int samples;
        // Runs on leaving the function, so while the chunk renders, the position is still that of
        // its first sample.
        ~AdvancePosition() { position += samples; }
    } advance { m_blockBuffers.blockStartPosition, n };

    if (n > maxBlockSize)
    {
        m_pProcessor->setErrorState (ZIRKError::blockSizeExceeded);
        return false;
    }

    // Parked before anything of the engine is touched, the tempo included: a load rewrites it.
    if (parkForSuspension (true))
    {
        // The buffer still holds the host's input here, which would otherwise pass through to the
        // output.
        buffer.clear();
        return false;
    }

    // Transport; a tempo change re-times synced LFOs, effects, MSEGs and step sequencers.
    const double previousBpm = m_settings.tempoBpm.load();
    // Stored with the old tempo for now, so that the comparison below decides whether a change is
    // applied.
    m_settings.storeTransport (isPlaying, ppqPosition, isLooping, ppqPositionOfLastBarStart, previousBpm);
    if (bpm < previousBpm || bpm > previousBpm)
    {
        // Must precede the call, because applyTempoChange reads the tempo from m_settings.
        m_settings.tempoBpm.store (bpm);
        applyTempoChange();
    }
    else
    {
        // With an unchanged tempo, only the MSEG copies missed earlier because of a lock are left
        // to do.
        retimeMSEGs();
    }
    m_settings.tempoBpm.store (bpm);

    // Done before the idle test, so a changed wavetable is picked up even when nothing is
    // rendered.
    swapChangedWavetables();

    // An idle engine goes on rendering until more than two seconds of silence have passed. An echo
    // that returns after a shorter gap is therefore still heard.
    if (isIdle (midi))
    {
        for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
            m_poly.getOscillatorBank (i).setSoftFadeActive (false);
        // More than 2000 ms of silence, whatever the blocks it came in.
        if (m_iSilentSamples.load() > 2 * (std::int64_t) juce::jmax (1, engineSampleRate.load()))
        {
            buffer.clear();
            // Edits made while nothing sounds are still taken over; this early return would
            // otherwise skip the usual takeover at the end.
            applyPendingDataChanges();
            m_iFadeOutSamplesLeft.store (0);
            m_iFadeInSamplesLeft.store (0);
            return false;
        }
    }

    // The second test covers a request made on the audio thread, where voices are not built: they
    // can become ready later, when the two counts already agree.
    if (m_settings.requestedNumberOfVoices != m_settings.numberOfVoices || m_poly.areMissingVoicesReady())
    {
        m_settings.numberOfVoices = m_settings.requestedNumberOfVoices.load();
        m_poly.updatePolyphony();
    }

    // The editor raises the flag while it exists and shows; asking JUCE for the active editor
    // would wait on its lock, which it holds while an editor is being built.
    if (m_pProcessor != nullptr && m_pProcessor->isEditorShowing())
        for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        {
            auto& bank = m_poly.getOscillatorBank (i);
            // The table of a pending soft change comes before the current one, and a bank may have
            // neither.
            auto table = bank.getSoftChangedWavetable();
            if (table == nullptr)
                table = bank.getWavetable();
            if (table != nullptr)
                table->copyWtfxTablesForDisplay();
        }

    {
        // Events with negative positions at the front of the buffer are skipped. From the first
        // one at 0 or later, all events are handled without a further test.
        bool leading = true;
        for (const auto m : midi)
        {
            if (leading && m.samplePosition < 0)
                continue;
            leading = false;
            handleMidiEvent (m.data, m.numBytes, m.samplePosition);
        }
    }

    // A host block beyond the prepared size grows the modulation buffers (rare; allocates once).
    if (n > m_settings.inputWaveBuffer.getNumSamples())
        m_settings.prepareModulationBuffers (n);
    // The drift sources and block buffers are set up for this length before the voices and buses
    // read them.
    m_settings.renderDriftSources (n);
    m_blockBuffers.prepareForBlock (n, true);
    updateModulatorFlags();
    // Where the ramp stands before this block: the block's samples follow it one by one.
    const int gainTaken = m_iMasterGainStepsLeft > 0 ? m_iMasterGainRampSteps - m_iMasterGainStepsLeft : -1;
    // Moves the ramp past this chunk before the mix. gainTaken above keeps the earlier place for
    // the gain per sample, and its value of -1 marks a chunk without a ramp.
    advanceMasterGain (n);

    if (buffer.getNumChannels() > 0)
    {
        // The host's input shares this buffer with the output, so it has to be copied before the
        // buffer is cleared. Only the first channel is used.
        m_settings.inputWaveBuffer.copyFrom (0, 0, buffer, 0, 0, n);
        if (m_settings.isModMatrixSourceUsed (23))
            m_settings.calcEnvelopeFollower (n);
    }

    buffer.clear();

    // The buses come after the voices because they work on the same block buffers, and mixToMaster
    // then collects the results of both.
    m_poly.processBuffer (m_blockBuffers, midi);
    for (auto& bus : m_fxBus)
        bus.processBuffer (m_blockBuffers, midi);

    mixToMaster (n);
    auto& master = m_blockBuffers.getMasterBuffer();
    // At most two channels are written; further output channels keep the silence from the clear
    // above.
    const int outChannels = juce::jmin (2, numOutputChannels, buffer.getNumChannels());
    // A ramp moves per sample, as a linear smoother does, so it sounds the same in any block
    // size and a long block does not step the gain at its start.
    for (int ch = 0; ch < outChannels; ++ch)
    {
        if (gainTaken < 0)
        {
            // Without a ramp one gain holds for the whole chunk, so copying and scaling happen in
            // a single call.
            buffer.copyFrom (ch, 0, master.getReadPointer (ch), n, m_fMasterGainBlock);
            continue;
        }
        const float* in = master.getReadPointer (ch);
        float* out = buffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            out[i] = in[i] * masterGainAfter (gainTaken + i + 1);
    }

    // Silence: an untested channel counts as sounding, so mono output never goes idle.
    auto channelSilent = [&buffer, n] (int ch)
    {
        // The limit lies near -139 dB relative to full scale, so rounding residue counts as
        // silence.
        const auto range = buffer.findMinMax (ch, 0, n);
        return range.getStart() >= -1.175494351e-7f && range.getEnd() <= 1.175494351e-7f;
    };
    // Tested before the fades are applied, so a chunk that is quiet only because of a fade-out
    // does not count towards idling.
    const bool silent0 = numOutputChannels >= 1 && buffer.getNumChannels() >= 1 && channelSilent (0);
    const bool silent1 = numOutputChannels >= 2 && buffer.getNumChannels() >= 2 && channelSilent (1);
    if (silent0 && silent1)
    {
        m_bOutputSilent.store (true);
        // Counts samples, not chunks, so the time until idling does not depend on the host's block
        // size.
        m_iSilentSamples.fetch_add (n);
        buffer.clear();
    }
    else
    {
        m_bOutputSilent.store (false);
        m_iSilentSamples.store (0);
    }

    // Each sample's gain comes from the samples left of the fade, so the ramp is the same however
    // the blocks cut it and ends with the fade even in a block longer than the fade.
    const int fadeLength = juce::jmax (1, m_iFadeLength.load());
    // The counter falls by the chunk length: 2400 samples left and a chunk of 512 leave 1888. It
    // stops at 0, which also ends the fade in the next chunk.
    if (const int left = m_iFadeOutSamplesLeft.load(); left > 0)
    {
        applyFade (buffer, n, left, fadeLength, false);
        m_iFadeOutSamplesLeft.store (juce::jmax (0, left - n));
    }
    if (const int left = m_iFadeInSamplesLeft.load(); left > 0)
    {
        applyFade (buffer, n, left, fadeLength, true);
        m_iFadeInSamplesLeft.store (juce::jmax (0, left - n));
    }

    // Placed after all rendering, so new data applies from the next chunk and does not change in
    // the middle of this one.
    applyPendingDataChanges();
    return true;
}

// Lets through controller messages on any channel: status 0xB3 masked with 0xF0 gives 0xB0. Notes
// are ignored here, as they reach the voices with the MIDI buffer passed to m_poly. Controllers
// act before the chunk is rendered, whatever their position in it.
void CZIRKXperience::handleMidiEvent (const juce::uint8* data, int numBytes, int)
{
    if (data == nullptr || numBytes < 3 || (data[0] & 0xf0) != 0xb0)
        return;
    if (m_pProcessor != nullptr)
        m_pProcessor->handleMidiController (data[1], data[2]);
}

// Does for the whole engine the refreshes that dispatchParameter leaves out during a bulk change:
// oscillators, LFOs, arpeggiator and matrix routing. The arpeggiator is only flagged for a reset,
// not reset here.
void CZIRKXperience::reinitModulators()
{
    m_poly.updateVoiceOscillators();
    for (int k = 0; k < CZIRKSettings::numLFOs; ++k)
        m_poly.initLFO (k);
    m_poly.arpResetRequested.store (true);
    m_settings.updateModMatrixRouting();
}

// Raises the request and returns without waiting; the acknowledgement comes from
// parkForSuspension. On the audio thread it does nothing and reports success, since waiting there
// for its own next block could never end.
bool CZIRKXperience::suspendProcessing()
{
    if (isOnAudioThread())
        return true;

    bool expected = false;
    // The exchange lets one caller win. Suspensions do not nest: a second request before
    // resumeProcessing gets false and changes nothing.
    if (! m_bSuspendRequested.compare_exchange_strong (expected, true))
    {
        jassertfalse;
        return false;
    }

    m_suspendOwner.store (juce::Thread::getCurrentThreadId());
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).setSoftFadeActive (false);
    // Withdraws the acknowledgement of an earlier suspension, so that the caller can wait for a
    // new one.
    m_bSuspendAcknowledged.store (false);
    return true;
}

// Counterpart of suspendProcessing, again without effect on the audio thread. Returns false if no
// suspension was requested. It also gives up a hold taken with tryHoldEngine, so the holder need
// not release it separately.
bool CZIRKXperience::resumeProcessing()
{
    if (isOnAudioThread())
        return true;

    if (! m_bSuspendRequested.load())
    {
        jassertfalse;
        return false;
    }
    m_bSuspendRequested.store (false);
    m_bSuspendAcknowledged.store (false);
    releaseEngine();
    return true;
}

// Asks the processor when there is one; without it, a tag set on the thread decides.
bool CZIRKXperience::isOnAudioThread() const noexcept
{
    return m_pProcessor != nullptr ? m_pProcessor->isOwnAudioThread() : ZIRKAudioThreadTag::isSet();
}

// Marks the engine as in use by a block, and returns false if it is held or already in a block.
// The counter goes up even on failure, so it shows that blocks are arriving.
bool CZIRKXperience::enterBlock() noexcept
{
    m_blocksEntered.fetch_add (1);
    int expected = engineFree;
    return m_engineOwner.compare_exchange_strong (expected, engineInBlock);
}

// Returns true when the block must stay silent. A fade-out still running is played to its end
// first: with 2400 samples left and chunks of 512, five more chunks sound and the sixth parks.
bool CZIRKXperience::parkForSuspension (bool fadeAudible) noexcept
{
    if (! m_bSuspendRequested.load())
        return false;
    // Once acknowledged, the engine stays parked even if a fade-out counter is set again, because
    // the other thread may already be changing its data.
    if (fadeAudible && m_iFadeOutSamplesLeft.load() > 0 && ! m_bSuspendAcknowledged.load())
        return false;
    m_bSuspendAcknowledged.store (true);
    // Leftover fades are dropped, so they do not run on after the engine resumes.
    m_iFadeOutSamplesLeft.store (0);
    m_iFadeInSamplesLeft.store (0);
    return true;
}

// A single attempt without waiting. The hold succeeds only while the engine is free, so it
// excludes a block in progress, and enterBlock fails for as long as it lasts.
bool CZIRKXperience::tryHoldEngine() noexcept
{
    int expected = engineFree;
    return m_engineOwner.compare_exchange_strong (expected, engineHeld);
}

// Acts only on a held engine. If a block owns it or it is free, the exchange fails and the state
// stays as it is.
void CZIRKXperience::releaseEngine() noexcept
{
    int expected = engineHeld;
    m_engineOwner.compare_exchange_strong (expected, engineFree);
}

// First half of a wavetable change; applyPendingDataChanges commits it at the end of the chunk.
void CZIRKXperience::swapChangedWavetables()
{
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).startSoftChange();
}

// Carries edits from the editor copies to the copies used for rendering. Called after rendering,
// or when an idle chunk is skipped.
void CZIRKXperience::applyPendingDataChanges()
{
    // Read once, so all oscillator banks decide on the same state of the voices.
    const bool envelopesActive = m_poly.isAnyVoiceEnvelopeActive();
    for (int i = 0; i < CZIRKPoly::numOscillatorBanks; ++i)
        m_poly.getOscillatorBank (i).commitSoftChange (envelopesActive);

    // Busy copies are retried at the next block: the flags stay set.
    for (int i = 0; i < CZIRKSettings::numMSEGs; ++i)
        if (m_settings.msegEditor[(size_t) i].isChanged())
            m_settings.mseg[(size_t) i].tryTakeOverFrom (m_settings.msegEditor[(size_t) i]);

    for (int i = 0; i < CZIRKSettings::numStepSeqs; ++i)
        if (m_settings.stepSeqEditor[(size_t) i].isChanged())
            m_settings.stepSeq[(size_t) i].tryTakeOverFrom (m_settings.stepSeqEditor[(size_t) i]);

    if (m_settings.arpDataEditor.isChanged())
        m_settings.arpData.tryTakeOverFrom (m_settings.arpDataEditor);

    // A new sampler sound also waits until this point, so voices do not see it change while they
    // render.
    if (auto* sound = m_poly.getSynthSound())
        sound->applyPendingSamplerSound();
}

// Entry point for parameter changes from any thread. Changes before the processor is initialised
// are dropped.
void CZIRKXperience::handleParameterChange (const juce::String& parameterID, float newValue)
{
    if (m_pProcessor == nullptr || ! m_pProcessor->isInitialised())
        return;

    // Both flags are read before the lock is requested, so a change that has to wait is dispatched
    // with their values from its arrival.
    const bool suspendRequested = m_bSuspendRequested.load();
    const bool bulk = m_bBulkChange.load();
    // The audio thread applies changes only while no other thread does (the processor hands
    // them over), so it needs no lock; other threads keep each other apart with it.
    if (m_pProcessor->isOwnAudioThread())
    {
        dispatchParameter (parameterID, newValue, suspendRequested, bulk);
        return;
    }
    const juce::ScopedLock sl (m_engineLock);
    dispatchParameter (parameterID, newValue, suspendRequested, bulk);
}

// Builds the voices for a new polyphony mode ahead of the change itself. The audio thread is
// excluded because building voices takes memory and time.
void CZIRKXperience::prepareParameterChange (const juce::String& parameterID, float newValue)
{
    if (parameterID == "m_uPolyMode" && (m_pProcessor == nullptr || ! m_pProcessor->isOwnAudioThread()))
        m_poly.prepareVoices (voicesForPolyMode (newValue));
}

// Remembers a change whose data was locked. Ids are compared by address, so the caller must pass
// the parameter's own string and not a temporary one. A second change of the same parameter
// overwrites the first, and only its latest value is retried. If the list is full, a further
// parameter is not recorded.
void CZIRKXperience::deferMSEGChange (const juce::String& id, float value)
{
    for (int i = 0; i < m_numDeferredMSEGChanges; ++i)
        if (m_deferredMSEGChanges[(size_t) i].id == &id)
        {
            m_deferredMSEGChanges[(size_t) i].value = value;
            return;
        }
    if (m_numDeferredMSEGChanges < maxDeferredMSEGChanges)
        m_deferredMSEGChanges[(size_t) m_numDeferredMSEGChanges++] = { &id, value };
}

void CZIRKXperience::retryDeferredMSEGChanges()
{
    const int count = m_numDeferredMSEGChanges;
    if (count == 0)
        return;
    // Taken out first: an entry whose data is still busy defers itself again.
    std::array<DeferredMSEGChange, maxDeferredMSEGChanges> pending;
    std::copy (m_deferredMSEGChanges.begin(), m_deferredMSEGChanges.begin() + count, pending.begin());
    // The list is emptied before the loop, since handleParameterChange may add to it through
    // deferMSEGChange while the entries are replayed.
    m_numDeferredMSEGChanges = 0;
    for (int i = 0; i < count; ++i)
        handleParameterChange (*pending[(size_t) i].id, pending[(size_t) i].value);
}

// d0 and d1 are the slot's destinations before and after a change; -1 is passed when no
// destination is concerned.
void CZIRKXperience::postMatrixNotice (bool updateAll, bool updateMatrix, bool updateControls, int d0, int d1)
{
    if (m_pProcessor != nullptr)
        m_pProcessor->requestUIUpdate (updateAll, updateMatrix, updateControls, d0, d1);
}

// Finds the parameter by its id and passes the effect on to voices, oscillators or modulator data.
// The first matching branch ends the search, and an id that matches none has no effect here.
// Numbers in ids count from 1 and are checked before they are used as an index.
void CZIRKXperience::dispatchParameter (const juce::String& id, float value, bool suspendRequested, bool bulk)
{
    auto* ps = m_settings.paramState.get();
    if (ps == nullptr)
        return;

    // During a load or a bulk change the costly refreshes are left out, as each single parameter
    // would trigger them again; reinitModulators does them together.
    const bool mayReinit = ! suspendRequested && ! bulk;
    // Uses the voice count in force, not the requested one, and limits it to the existing voice
    // slots.
    const int applied = juce::jlimit (0, CZIRKPoly::maxVoices, m_settings.numberOfVoices.load());
    auto forEachVoice = [this, applied] (auto&& fn)
    {
        for (int i = 0; i < applied; ++i)
            if (auto* v = m_poly.getVoice (i))
                fn (*v);
    };
    auto refreshOscillators = [this, mayReinit]
    {
        if (mayReinit)
            m_poly.updateVoiceOscillators();
    };
    auto reinitLFO = [this, mayReinit] (int k)
    {
        if (mayReinit)
            m_poly.initLFO (k);
    };
    // The one-digit slot letter or number that ends a family id (A..D or 1..5).
    auto bankOf = [&id]
    {
        // Slot C gives 2. A digit gives a negative number, since digits come before letters, so
        // callers must check the range.
        return (int) (id.getLastCharacter() - 'A');
    };
    // The number after a prefix, read in place: automation may arrive on the audio thread.
    auto trailing = [&id] (const char* prefix)
    {
        // Skips as many characters as the prefix has and reads digits up to the first other
        // character: an LFO id ending in 12 gives 12. Without a digit the result is 0, which the
        // callers' range checks reject.
        auto p = id.getCharPointer();
        for (auto n = std::strlen (prefix); n > 0 && ! p.isEmpty(); --n)
            ++p;
        int number = 0;
        while (p.isDigit())
            number = number * 10 + (int) (p.getAndAdvance() - '0');
        return number;
    };

    if (id == "m_uPolyMode")
    {
        const int mode = (int) value;
        if (mode < 0 || mode > 3 || (float) mode != value)
            jassertfalse;
        const int voices = voicesForPolyMode (value);
        // The voices are built here when this is not the audio thread, which only swaps them in.
        if (! m_pProcessor->isOwnAudioThread())
            m_poly.prepareVoices (voices);
        // Only the request is stored. processChunk compares it with the voice count in force and
        // switches between chunks, not during rendering.
        m_settings.requestedNumberOfVoices = voices;
        return;
    }
    if (id == "m_fMasterVolumedB")
    {
        // With voices sounding the gain glides to avoid a click; otherwise it jumps, as there is
        // no voice to hear it on.
        setMasterGain (decibelsToGain (value), m_poly.voicesRenderedInBlock > 0);
        return;
    }
    if (id == "m_fPortamento")
    {
        forEachVoice ([value] (CZIRKSingleNote& v) { v.setPortamentoTime (value); });
        refreshOscillators();
        return;
    }
    if (id == "m_fMasterTune")
    {
        refreshOscillators();
        return;
    }
    for (const char* prefix : { "m_uLFOTimeBeats_LFO", "m_bLFOPerVoice_LFO", "m_fLFOFreq_LFO", "m_uLFOWave_LFO", "m_bLFOSynch_LFO" })
        if (id.startsWith (prefix))
        {
            // A number outside the LFO range changes nothing, and the search still ends, because
            // the prefix has already matched.
            const int k = trailing (prefix);
            if (k >= 1 && k <= CZIRKSettings::numLFOs)
                reinitLFO (k - 1);
            return;
        }
    if (id.startsWith ("m_uOscWave_Osc") || id.startsWith ("m_iNumOscs_Osc"))
    {
        refreshOscillators();
        return;
    }
    if (id.startsWith ("m_fOscWTPos_Osc"))
    {
        // Moving the wavetable position only raises the view flags of that bank; the voices'
        // oscillators are not rebuilt.
        const int b = bankOf();
        if (b >= 0 && b < CZIRKPoly::numOscillatorBanks)
            m_poly.getOscillatorBank (b).raiseViewFlags();
        return;
    }
    if (id.startsWith ("m_bOscOnOff_Osc"))
    {
        const int b = bankOf();
        if (b >= 0 && b < CZIRKPoly::numOscillatorBanks)
            m_poly.getOscillatorBank (b).raiseViewFlags();
        refreshOscillators();
        return;
    }
    if (id == "m_bNoiseOnOff" || id.startsWith ("m_iOscOct_Osc") || id.startsWith ("m_fOscDetune_Osc"))
    {
        refreshOscillators();
        return;
    }
    if (id.startsWith ("m_fOscMorph_Osc"))
    {
        const int b = bankOf();
        // Morph is applied to the voices directly, which spares a refresh of all oscillators for
        // each step of a moving control.
        if (b >= 0 && b < CZIRKPoly::numOscillatorBanks)
            forEachVoice ([b] (CZIRKSingleNote& v) { v.applyMorph (b); });
        return;
    }
    if (id == "m_uVCAEnvMode" || id == "m_uVCFEnvMode")
    {
        refreshOscillators();
        return;
    }
    if (id == "m_uSamplerRootKey" || id == "m_fSamplerCents")
    {
        // A sampler sound still waiting to be taken over gets the new root key too, otherwise the
        // old key would return with it.
        if (id == "m_uSamplerRootKey")
            if (auto pending = m_poly.getSamplerSoundChanged())
                pending->setMidiRootNote ((int) value);
        if (auto sound = m_poly.getSamplerSound())
        {
            if (id == "m_uSamplerRootKey")
                sound->setMidiRootNote ((int) value);
            // Root key and cents both change the playback speed, so sounding voices have to
            // recompute their rate.
            forEachVoice ([&sound] (CZIRKSingleNote& v) { v.updateSamplerRate (sound.get(), true); });
        }
        return;
    }
    if (id == "m_bSamplerKeytrack" || id == "m_fARPSpeed")
        return;
    if (id == "m_bARPOnOff")
    {
        // The reset is only flagged; a bulk change leaves it to reinitModulators.
        if (! bulk)
            m_poly.arpResetRequested.store (true);
        return;
    }

    // Matrix slots: report the slot's routed destination before and after the change.
    auto matrixRow = [this, bulk] (int slot, bool recompute, bool updateMatrix, bool updateControls)
    {
        if (slot < 1 || slot > CZIRKSettings::numMatrixSlots)
            return;
        // Read before the routing is recomputed, so that the display can refresh both the control
        // that lost the modulation and the one that gained it.
        const int d0 = m_settings.slotDestination[(size_t) (slot - 1)].load();
        int d1 = d0;
        // In a bulk change the routing stays as it is, so both destinations in the notice are the
        // same.
        if (recompute && ! bulk)
        {
            m_settings.updateModMatrixRouting();
            d1 = m_settings.slotDestination[(size_t) (slot - 1)].load();
        }
        postMatrixNotice (false, updateMatrix, updateControls, d0, d1);
    };
    for (const char* prefix : { "m_uModMatSrce", "m_uModMatDest" })
        if (id.startsWith (prefix))
        {
            matrixRow (trailing (prefix), true, false, true);
            return;
        }
    for (const char* prefix : { "m_fModMatVal", "m_uModMatPolarity" })
        if (id.startsWith (prefix))
        {
            matrixRow (trailing (prefix), true, true, true);
            return;
        }
    // A curve does not alter where a slot leads, so only the matrix display is notified.
    if (id.startsWith ("m_fModMatCurve"))
    {
        postMatrixNotice (false, true, false, -1, -1);
        return;
    }

    // MSEG timing, on the audio-side and the editor-side copy. The editor holds their locks
    // while it reads or edits them: the audio thread only tries them, and on a miss retries at
    // the next block. The id is the parameter's own, so it outlives the retry.
    auto bothMSEGs = [this, &id, value] (int k, auto&& fn)
    {
        if (k < 1 || k > CZIRKSettings::numMSEGs)
            return;
        auto& audioSide = m_settings.mseg[(size_t) (k - 1)];
        auto& editorSide = m_settings.msegEditor[(size_t) (k - 1)];
        if (! m_pProcessor->isOwnAudioThread())
        {
            fn (audioSide);
            fn (editorSide);
            return;
        }
        const juce::ScopedTryLock audioLock (audioSide.getDataLock());
        const juce::ScopedTryLock editorLock (editorSide.getDataLock());
        // Both locks or neither: applying the change to one copy alone would let the audio and
        // editor sides drift apart.
        if (! audioLock.isLocked() || ! editorLock.isLocked())
        {
            if (auto* parameter = m_pProcessor->getParameterTree().getParameter (id))
                deferMSEGChange (parameter->paramID, value);
            return;
        }
        fn (audioSide);
        fn (editorSide);
    };
    const std::atomic<float>* msegBeats[CZIRKSettings::numMSEGs] = { ps->m_uMSEGTimeBeats_MSEG1, ps->m_uMSEGTimeBeats_MSEG2,
                                                                     ps->m_uMSEGTimeBeats_MSEG3, ps->m_uMSEGTimeBeats_MSEG4,
                                                                     ps->m_uMSEGTimeBeats_MSEG5 };
    // A restore or a bulk reset sets these from data that holds its times already.
    const bool keepMSEGTimes = m_bSuspendRequested.load() || bulk || m_bRestoringPatch.load();
    if (id.startsWith ("m_fAttackSteps_MSEG") || id.startsWith ("m_fDecaySteps_MSEG") || id.startsWith ("m_fReleaseSteps_MSEG"))
    {
        if (keepMSEGTimes)
            return;
        // One number tells attack, decay and release apart, so the three parameters can share a
        // single lambda.
        const int which = id.startsWith ("m_fAttack") ? 0 : id.startsWith ("m_fDecay") ? 1 : 2;
        const int k = id.getTrailingIntValue();
        bothMSEGs (k, [this, which, value] (ZIRKMSEGData& d)
        {
            if (which == 0)
                d.setAttackSteps (value, m_settings);
            else if (which == 1)
                d.setDecaySteps (value, m_settings);
            else
                d.setReleaseSteps (value, m_settings);
        });
        return;
    }
    if (id.startsWith ("m_bMSEGSynch_MSEG"))
    {
        if (keepMSEGTimes)
            return;
        const int k = trailing ("m_bMSEGSynch_MSEG");
        if (k < 1 || k > CZIRKSettings::numMSEGs)
            return;
        // The division is read once, outside the lambda, so both copies get the same value.
        const int division = (int) valueOf (msegBeats[k - 1]);
        bothMSEGs (k, [this, value, division] (ZIRKMSEGData& d)
        {
            d.setChanged();
            d.setSynch (value != 0.0f);
            d.setTimeBeats (division);
            if (value != 0.0f)
            {
                // All three times are converted before the first step count is set, so a setter
                // that adjusts a time cannot affect a conversion still to come. Sync and division
                // are already in place at this point.
                const float attack = d.convertTimeToSteps (d.getAttackTime(), m_settings);
                const float decay = d.convertTimeToSteps (d.getDecayTime(), m_settings);
                const float release = d.convertTimeToSteps (d.getReleaseTime(), m_settings);
                d.setAttackSteps (attack, m_settings);
                d.setDecaySteps (decay, m_settings);
                d.setReleaseSteps (release, m_settings);
            }
        });
        return;
    }
    if (id.startsWith ("m_uMSEGTimeBeats_MSEG"))
    {
        if (keepMSEGTimes)
            return;
        const int k = trailing ("m_uMSEGTimeBeats_MSEG");
        if (k < 1 || k > CZIRKSettings::numMSEGs)
            return;
        // The sync state is taken from the audio copy and used for both, so the two copies take
        // the same path.
        const bool synced = m_settings.mseg[(size_t) (k - 1)].getSynch();
        bothMSEGs (k, [this, value, synced] (ZIRKMSEGData& d)
        {
            d.setTimeBeats ((int) value);
            d.setChanged();
            if (synced)
            {
                // The step counts stay the same under the new division; writing them back brings
                // the times into line.
                d.setAttackSteps (d.getAttackSteps(), m_settings);
                d.setDecaySteps (d.getDecaySteps(), m_settings);
                d.setReleaseSteps (d.getReleaseSteps(), m_settings);
            }
        });
        return;
    }
    if (id.startsWith ("m_fAttackTime_MSEG") || id.startsWith ("m_fDecayTime_MSEG") || id.startsWith ("m_fReleaseTime_MSEG"))
    {
        // Unlike the step counts, times are still accepted during a bulk change or a restore; only
        // a suspension stops them here.
        if (m_bSuspendRequested.load())
            return;
        const int which = id.startsWith ("m_fAttack") ? 0 : id.startsWith ("m_fDecay") ? 1 : 2;
        const int k = id.getTrailingIntValue();
        const bool restoring = m_bRestoringPatch.load();
        bothMSEGs (k, [which, value, restoring] (ZIRKMSEGData& d)
        {
            // A synced MSEG's times follow its steps, not the time parameters.
            if (restoring && d.getSynch())
                return;
            if (which == 0)
                d.setAttackTime (value);
            else if (which == 1)
                d.setDecayTime (value);
            else
                d.setReleaseTime (value);
        });
        return;
    }
    if (id.startsWith ("m_fSustainLevel_MSEG"))
    {
        if (m_bSuspendRequested.load())
            return;
        // The parameter is in percent: 75 becomes a level of 0.75.
        bothMSEGs (trailing ("m_fSustainLevel_MSEG"), [value] (ZIRKMSEGData& d) { d.setSustainLevelExternal (value * 0.01); });
        return;
    }

    // Step sequencers.
    const std::atomic<float>* stepSynch[CZIRKSettings::numStepSeqs] = { ps->m_bStepSeqSynch_STEPSEQ1, ps->m_bStepSeqSynch_STEPSEQ2,
                                                                        ps->m_bStepSeqSynch_STEPSEQ3 };
    const std::atomic<float>* stepBeats[CZIRKSettings::numStepSeqs] = { ps->m_uStepSeqTimeBeats_STEPSEQ1, ps->m_uStepSeqTimeBeats_STEPSEQ2,
                                                                        ps->m_uStepSeqTimeBeats_STEPSEQ3 };
    const std::atomic<float>* stepSpeed[CZIRKSettings::numStepSeqs] = { ps->m_fStepSeqSpeed_STEPSEQ1, ps->m_fStepSeqSpeed_STEPSEQ2,
                                                                        ps->m_fStepSeqSpeed_STEPSEQ3 };
    const std::atomic<float>* stepGlide[CZIRKSettings::numStepSeqs] = { ps->m_fGlide_STEPSEQ1, ps->m_fGlide_STEPSEQ2, ps->m_fGlide_STEPSEQ3 };
    const std::atomic<float>* stepGate[CZIRKSettings::numStepSeqs] = { ps->m_fGate_STEPSEQ1, ps->m_fGate_STEPSEQ2, ps->m_fGate_STEPSEQ3 };
    // Turns the number at the end of the id into an index from 0. An id without a number gives -1,
    // which the range checks reject.
    auto stepIndex = [&id] { return id.getTrailingIntValue() - 1; };
    auto bothSpeeds = [this] (int s, float period)
    {
        m_settings.stepSeq[(size_t) s].setStepSeqSpeed (period);
        m_settings.stepSeqEditor[(size_t) s].setStepSeqSpeed (period);
    };
    auto syncedPeriod = [this, &stepBeats] (int s)
    {
        return (float) m_settings.getMillisecondsForTimeBeats ((int) valueOf (stepBeats[s]));
    };
    if (id.startsWith ("m_fGlide_STEPSEQ") || id.startsWith ("m_fGate_STEPSEQ"))
    {
        const int s = stepIndex();
        if (s < 0 || s >= CZIRKSettings::numStepSeqs)
            return;
        auto& editorSide = m_settings.stepSeqEditor[(size_t) s];
        // As for the MSEG times: the audio thread only tries the editor copy's lock.
        std::optional<juce::ScopedTryLock> editorLock;
        // Other threads leave the lock object empty. On the audio thread it stays held until this
        // branch returns, so the setter below runs under it.
        if (m_pProcessor->isOwnAudioThread())
        {
            editorLock.emplace (editorSide.getDataLock());
            if (! editorLock->isLocked())
            {
                if (auto* parameter = m_pProcessor->getParameterTree().getParameter (id))
                    deferMSEGChange (parameter->paramID, value);
                return;
            }
        }
        // Only the editor copy is written here; applyPendingDataChanges brings changed data over
        // to the audio copy.
        if (id.startsWith ("m_fGlide"))
            editorSide.setStepSeqGlide (valueOf (stepGlide[s]));
        else
            editorSide.setStepSeqGate (valueOf (stepGate[s]));
        return;
    }
    if (id.startsWith ("m_bStepSeqSynch_STEPSEQ") || id.startsWith ("m_fStepSeqSpeed_STEPSEQ")
        || id.startsWith ("m_uStepSeqTimeBeats_STEPSEQ"))
    {
        const int s = stepIndex();
        if (s < 0 || s >= CZIRKSettings::numStepSeqs)
            return;
        const bool synced = isOn (stepSynch[s]);
        // Switching sync chooses between the synced period and the free speed. A speed change
        // counts only with sync off and a change of beats only with sync on, so the parameter not
        // in use cannot overwrite the period.
        if (id.startsWith ("m_bStepSeqSynch"))
            bothSpeeds (s, synced ? syncedPeriod (s) : valueOf (stepSpeed[s]));
        else if (id.startsWith ("m_fStepSeqSpeed"))
        {
            if (valueOf (stepSynch[s]) == 0.0f)
                bothSpeeds (s, valueOf (stepSpeed[s]));
        }
        else if (synced)
            bothSpeeds (s, syncedPeriod (s));
        return;
    }
    if (id.startsWith ("m_fCustomModulator"))
    {
        const int k = trailing ("m_fCustomModulator");
        // Percent becomes a fraction, so 50 sets a target of 0.5.
        if (k >= 1 && k <= CZIRKPoly::numCustomModulators)
            m_poly.customModulators[k - 1].setTargetValue (value * 0.01f);
        return;
    }
}

// Sums everything routed to the master into its buffer, on top of what is already there. Must run
// after the voices and buses have filled their buffers for this chunk.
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
        // Routing choices are whole numbers stored as floats, so an exact comparison works. An
        // unbound routing matches nothing.
        return routing != nullptr && routing->load() == value;
    };

    // Buses have their own list of targets, so the master has a different number there than for
    // sources and filters.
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
    // A filter with both routings set to the master is added twice and so comes out 6 dB louder,
    // whereas a source in the loop above is added once.
    for (int f = 0; f < 3; ++f)
        for (auto* routing : filterRoutings[f])
            if (equals (routing, sourceToMaster))
                add (m_blockBuffers.getSourceBuffer (ZIRKBlockBuffers::filter1 + f));

    const std::atomic<float>* const busRoutings[3] = { params->m_uFxBusRouting, params->m_uFxBusRouting_Bus2,
                                                       params->m_uFxBusRouting_Bus3 };
    // Each bus has a single routing, so it adds to the master at most once.
    for (int b = 0; b < ZIRKBlockBuffers::numBusses; ++b)
        if (equals (busRoutings[b], busToMaster))
            add (m_blockBuffers.getBusBuffer (b));
}
