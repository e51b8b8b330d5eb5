/*
 * Mixes the sources routed to one effect bus and runs them through fourteen effects in a
 * changeable order. For each block, processBuffer() sums the sources, may split off a mono low
 * band that bypasses the effects, runs the chain and adds that band back; after enough silence it
 * puts the bus to sleep. Neighbouring oversampled effects share one trip up and down in rate. The
 * order lives in fxSequence under a spin lock, and the processing path only tries that lock,
 * falling back on the order of the previous block. init() and prepareToPlay() come before
 * processing.
 */
#include "nebulor/effects/CZIRKFXBus.h"

#include <cmath>

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKSettings.h"

// A null host gives a null parameter tree, which is handed on to the effects as it is.
CZIRKFXBus::CZIRKFXBus (ZIRKEffectHost* host, CZIRKSettings* settingsToUse, int index)
    : CZIRKFXBus (host, host != nullptr ? &host->getParameterTree() : nullptr, settingsToUse, index)
{
}

CZIRKFXBus::CZIRKFXBus (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settingsToUse,
                        int index)
    : processor (host),
      settings (settingsToUse),
      busIndex (index),
      eq (host, tree, settingsToUse, index),
      chorusEffect (host, tree, settingsToUse, index),
      phaserEffect (host, tree, settingsToUse, index),
      flangerEffect (host, tree, settingsToUse, index),
      atomizerEffect (host, tree, settingsToUse, index),
      distortionEffect (host, tree, settingsToUse, index),
      bitcrushEffect (host, tree, settingsToUse, index),
      combFilterEffect (host, tree, settingsToUse, index),
      formantFilterEffect (host, tree, settingsToUse, index),
      compressorEffect (host, tree, settingsToUse, index),
      limiterGateEffect (host, tree, settingsToUse, index),
      stereoDelayEffect (host, tree, settingsToUse, index),
      reverbEffect (host, tree, settingsToUse, index),
      waveshaperEffect (host, tree, settingsToUse, index),
      oversamplers { CZIRKOversampler (settingsToUse), CZIRKOversampler (settingsToUse), CZIRKOversampler (settingsToUse) }
{
    // The position in this table is the effect number that fxSequence holds and that
    // writeFXSequence() stores, so moving an entry would change the meaning of saved orders.
    // Number 5, for example, is the distortion. The flag says whether the effect runs on the
    // oversampled buffer.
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

    // No lock is needed yet, because no other thread can reach the bus during construction.
    fillDefaultSequence();
}

bool CZIRKFXBus::init()
{
    for (auto& o : oversamplers)
        o.reset();
    oversampledBuffer.setSize (2, 16);
    monoBuffer.setSize (1, 16);

    bool ok = true;
    // init() stands to the left of && so that the remaining effects are still initialised after
    // one has failed.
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

// Makes the bus ready for a new rate or block size: buffers get their working size, filter and
// oversampler history is dropped, and the bus starts awake. Without settings the rate falls back
// to 44100.
void CZIRKFXBus::prepareToPlay (int samplesPerBlock)
{
    const int hostRate = settings != nullptr ? settings->sampleRate.load() : 44100;
    const int n = juce::jlimit (1, maxBlockSize, samplesPerBlock);

    // The engine never hands a bus more than the prepared block (it plays longer host blocks in
    // parts), so that much room is enough.
    oversampledBuffer.setSize (2, oversamplingFactor * n, false, true, true);
    // Allocating here lets the later setSize() calls during processing, which ask to avoid
    // reallocation, reuse this memory for any block up to n.
    monoBuffer.setSize (1, n, false, true, true);

    monoCutFilterLeft.clearState();
    monoCutFilterRight.clearState();
    // The engine's position restarts at a cell start, where the first block reads the frequency.
    monoCutWasActive = false;
    idle = false;
    quietSamples = 0;

    for (auto& o : oversamplers)
    {
        o.reset();
        o.setFactor4();
    }

    for (auto& entry : effectEntries)
    {
        // This must come before prepareToPlay(): an effect such as the EQ ignores the rate
        // argument there and reads its own inherited rate.
        entry.effect->setOversampling (hostRate, entry.oversampled);
        entry.effect->prepareToPlay ((double) hostRate, samplesPerBlock);
    }
}

void CZIRKFXBus::updateTiming()
{
    for (auto& entry : effectEntries)
        entry.effect->updateTiming();
}

void CZIRKFXBus::setTempoBpm (double bpm)
{
    chorusEffect.setTempoBpm (bpm);
    phaserEffect.setTempoBpm (bpm);
    flangerEffect.setTempoBpm (bpm);
    atomizerEffect.setTempoBpm (bpm);
    stereoDelayEffect.setTempoBpm (bpm);
}

CZIRKEffect* CZIRKFXBus::getEffect (int effectNumber) const
{
    return juce::isPositiveAndBelow (effectNumber, numEffects) ? effectEntries[(size_t) effectNumber].effect : nullptr;
}

bool CZIRKFXBus::isEffectOversampled (int effectNumber) const
{
    return juce::isPositiveAndBelow (effectNumber, numEffects) && effectEntries[(size_t) effectNumber].oversampled;
}

// Translates an effect number into its place in the order, or -1 when the number is not in the
// list.
int CZIRKFXBus::findPositionInSequence (int effectNumber) const
{
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    return fxSequence.indexOf (effectNumber);
}

// Takes positions, not effect numbers. An out-of-range position leaves the order alone, and a swap
// can neither lose nor repeat an effect.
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

// Takes no lock itself, so callers on a live bus must hold sequenceLock. Locking here as well
// would hang resetFXSequence(), since a juce::SpinLock is not re-entrant.
void CZIRKFXBus::fillDefaultSequence()
{
    fxSequence.clearQuick();
    for (int number = 0; number < numEffects; ++number)
        fxSequence.add (number);
}

// Starts from the default order and overwrites the first numFX positions. Stored numbers 1, 0 with
// numFX = 2 give 1, 0, 2, 3 and so on, which is accepted. A single stored 3 gives 3, 1, 2, 3 and
// so on, which lacks 0, so the default order is used instead.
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

    // Each number must be in range and each effect must appear; otherwise an effect would be
    // unreachable in the chain.
    bool valid = true;
    for (auto value : order)
        valid = valid && juce::isPositiveAndBelow (value, numEffects);
    for (int number = 0; number < numEffects; ++number)
        valid = valid && order.contains (number);

    // Parsing and checking are finished by now, so the lock covers little more than an exchange of
    // storage. The old list ends up in order, which is destroyed after the lock is released.
    const juce::SpinLock::ScopedLockType lock (sequenceLock);
    if (valid)
        fxSequence.swapWith (order);
    else
        fillDefaultSequence();
}

// Replaces the whole content of the tree with the layout readFXSequence() expects. It works on a
// copy of the order, so the lock is not held while the tree changes. The null undo manager keeps
// these edits out of any undo history.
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

// Never waits: if another thread holds the lock, it returns false and leaves order untouched. A
// shorter list is padded with 0 and a longer one is cut to numEffects entries.
bool CZIRKFXBus::tryCopySequenceForBlock (std::array<int, numEffects>& order) const
{
    const juce::SpinLock::ScopedTryLockType lock (sequenceLock);
    if (! lock.isLocked())
        return false;

    for (int i = 0; i < numEffects; ++i)
        order[(size_t) i] = i < fxSequence.size() ? fxSequence.getUnchecked (i) : 0;
    return true;
}

// Tells which oversampler closed the given run of the last block, or -1 for a run that was not
// logged. lastBlockRunCount can exceed the log, hence the smaller of the two limits.
int CZIRKFXBus::getLastBlockRunOversampler (int run) const noexcept
{
    return juce::isPositiveAndBelow (run, juce::jmin (lastBlockRunCount, maxLoggedRuns))
               ? lastBlockRunOversampler[(size_t) run] : -1;
}

// runChain() uses this to look one effect ahead. A fully off effect counts as inactive, so it ends
// a run even when another oversampled effect follows it.
bool CZIRKFXBus::isActiveOversampled (int effectNumber) const
{
    return juce::isPositiveAndBelow (effectNumber, numEffects)
           && effectEntries[(size_t) effectNumber].oversampled
           && ! effectEntries[(size_t) effectNumber].effect->isFullyOff();
}

void CZIRKFXBus::processBuffer (ZIRKBlockBuffers& pool, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = pool.getCurrentBlockSize();
    auto& busBuffer = pool.getBusBuffer (busIndex);
    // Cleared before the early return, so a block that is not processed reports no runs.
    lastBlockRunCount = 0;

    if (n <= 0 || settings == nullptr || settings->paramState == nullptr || busBuffer.getNumSamples() < n)
        return;

    // Comes before both the sleeping and the running path, so that effects place their control
    // cells by the engine's position and not by the block start.
    for (auto& entry : effectEntries)
        entry.effect->setBlockStartPosition (pool.blockStartPosition);

    sumRoutedSources (pool, busBuffer, n);

    auto blockIsSilent = [&busBuffer, n]
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto range = busBuffer.findMinMax (ch, 0, n);
            if (range.getStart() < -silenceThreshold || range.getEnd() > silenceThreshold)
                return false;
        }
        return true;
    };

    // Asleep, a silent block stays silent; a fade in progress wakes the chain so it completes in time.
    const bool inputSilent = blockIsSilent();
    if (idle && inputSilent && idleSkipEnabled && allFadesSteady())
    {
        // What runs free of the input (the LFOs) moves on, so the bus wakes as a running one.
        for (const auto& entry : effectEntries)
            if (! entry.effect->isFullyOff())
                entry.effect->advanceSilently (entry.oversampled ? oversamplingFactor * n : n);
        // The input may still hold values within the silence threshold; clearing makes the output
        // exactly zero.
        busBuffer.clear (0, n);
        return;
    }
    idle = false;

    // Must run before the chain, because it takes the low band out of busBuffer in place and keeps
    // it from the effects.
    const bool monoCut = splitMonoBand (busBuffer, n, pool.blockStartPosition);

    runChain (busBuffer, midiMessages, n);

    if (monoCut)
    {
        busBuffer.addFrom (0, 0, monoBuffer, 0, 0, n);
        busBuffer.addFrom (1, 0, monoBuffer, 0, 0, n);
    }

    // Only the output tells when the tails have died; the hold spans the longest echo gap.
    quietSamples = inputSilent && blockIsSilent() ? quietSamples + n : 0;
    // With delay, reverb and comb filter fully off the hold is 0.5 s, or 24000 samples at 48000.
    // Blocks of 512 reach it after 47 silent ones, at 24064.
    idle = idleSkipEnabled && quietSamples >= idleHoldSamples() && allFadesSteady();
}

// The times add up because one effect's tail feeds the next. With delay, reverb and comb filter
// all on, the hold is 0.5 + 5 + 2.5 + 1 = 9 s, or 432000 samples at 48000.
int64_t CZIRKFXBus::idleHoldSamples() const
{
    double seconds = 0.5;   // the short delays, the spectral effect's frames, the filters
    if (! stereoDelayEffect.isFullyOff())
        seconds += 5.0;
    if (! reverbEffect.isFullyOff())
        seconds += 2.0 + 0.5;   // pre-delay and the tank
    if (! combFilterEffect.isFullyOff())
        seconds += 1.0;
    return (int64_t) (seconds * (double) juce::jmax (1, settings->sampleRate.load()));
}

// An effect in mid-fade must keep the bus awake: the EQ, for one, steps its fade inside
// processBlock(), which a sleeping bus does not call.
bool CZIRKFXBus::allFadesSteady() const
{
    for (const auto& entry : effectEntries)
        if (! entry.effect->isOnOffSteady())
            return false;
    return true;
}

// Adds to what busBuffer already holds and never clears it. Other buses are read as they stand at
// this moment, so a bus that feeds this one has to be processed first for its finished output to
// arrive.
void CZIRKFXBus::sumRoutedSources (ZIRKBlockBuffers& pool, juce::AudioBuffer<float>& busBuffer, int n)
{
    auto& p = *settings->paramState;
    const float target = (float) (4 + busIndex);   // "FXBus1".."FXBus3" in the source routing lists

    auto routesHere = [target] (const std::atomic<float>* routing)
    {
        return routing != nullptr && routing->load() == target;
    };

    auto add = [&busBuffer, n] (const juce::AudioBuffer<float>& source)
    {
        // A source that is too short or lacks a second channel is left out, which keeps the reads
        // below in bounds.
        if (source.getNumSamples() < n || source.getNumChannels() < 2)
            return;
        busBuffer.addFrom (0, 0, source, 0, 0, n);
        busBuffer.addFrom (1, 0, source, 1, 0, n);
    };

    // An oscillator bank, the noise or the sampler enters once even when both routings name this bus.
    const std::atomic<float>* const sourceRoutings[6][2] = {
        { p.m_uOscRouting1_OscA, p.m_uOscRouting2_OscA },
        { p.m_uOscRouting1_OscB, p.m_uOscRouting2_OscB },
        { p.m_uOscRouting1_OscC, p.m_uOscRouting2_OscC },
        { p.m_uOscRouting1_OscD, p.m_uOscRouting2_OscD },
        { p.m_uNoiseRouting1, p.m_uNoiseRouting2 },
        { p.m_uSamplerRouting1, p.m_uSamplerRouting2 }
    };
    // The rows of the table must follow the order of the source buffers from oscA on, since s
    // serves as index for both.
    for (int s = 0; s < 6; ++s)
        if (routesHere (sourceRoutings[s][0]) || routesHere (sourceRoutings[s][1]))
            add (pool.getSourceBuffer (ZIRKBlockBuffers::oscA + s));

    // A filter's two routings count separately.
    const std::atomic<float>* const filterRoutings[3][2] = {
        { p.m_uFilterRouting_Filter1, p.m_uFilterRouting2_Filter1 },
        { p.m_uFilterRouting_Filter2, p.m_uFilterRouting2_Filter2 },
        { p.m_uFilterRouting_Filter3, p.m_uFilterRouting2_Filter3 }
    };
    // When both routings of a filter name this bus, its signal is added twice and so enters at
    // double amplitude.
    for (int f = 0; f < 3; ++f)
        for (auto* routing : filterRoutings[f])
            if (routesHere (routing))
                add (pool.getSourceBuffer (ZIRKBlockBuffers::filter1 + f));

    // Bus routing lists: 1 "FXBus2", 2 "FXBus3".
    auto busRoutesTo = [] (const std::atomic<float>* routing, float value)
    {
        return routing != nullptr && routing->load() == value;
    };
    // A bus can feed only a bus with a higher index, so no feedback loop can arise: bus 0 reaches
    // 1 or 2, and bus 1 reaches 2.
    if (busIndex == 1 && busRoutesTo (p.m_uFxBusRouting, 1.0f))
        add (pool.getBusBuffer (0));
    if (busIndex == 2)
    {
        if (busRoutesTo (p.m_uFxBusRouting, 2.0f))
            add (pool.getBusBuffer (0));
        if (busRoutesTo (p.m_uFxBusRouting_Bus2, 2.0f))
            add (pool.getBusBuffer (1));
    }
}

// Returns the modulated frequency at a sample of the block; splitMonoBand() treats zero or less as
// off, which is also the answer for a missing parameter. busIndex must be 0 to 2, because it
// selects both the parameter and the modulation destination. A missing host or a negative voice
// number becomes voice 0.
float CZIRKFXBus::readMonoFrequency (int sampleIndex) const
{
    auto& params = *settings->paramState;
    std::atomic<float>* const monoFrequencies[] = { params.m_fMBMonoFrequency, params.m_fMBMonoFrequency_Bus2,
                                                    params.m_fMBMonoFrequency_Bus3 };
    auto* monoFrequencyParam = monoFrequencies[busIndex];
    if (monoFrequencyParam == nullptr)
        return 0.0f;

    ZIRKModulationContext context;
    context.voiceNo = processor != nullptr ? juce::jmax (0, processor->getEffectModulationVoice()) : 0;
    context.sampleIndex = sampleIndex;
    return settings->getParameterValueWithMatrixModulation (monoFrequencyParam, ZIRKEffectDest::busMonoFrequency + busIndex,
                                                            &context);
}

void CZIRKFXBus::setMonoCutCoefficients (float frequency)
{
    // A high-shelf cut of 18 dB above f + 50 Hz: its output is the low band plus 1/V of the rest.
    // The corner is held below Nyquist, where the tangent would turn the section unstable.
    const double fs = (double) juce::jmax (1, settings->sampleRate.load());
    // A frequency of 100 puts the corner at 150 Hz; at a rate of 44100 it can rise no further than
    // 21609 Hz.
    const double corner = juce::jmin ((double) frequency + 50.0, 0.49 * fs);
    const double K = std::tan (juce::MathConstants<double>::pi * corner / fs);
    // V is 18 dB as a linear factor, 10^(18/20).
    const double V = 7.943282127380371;
    const double s2V = std::sqrt (2.0 * V);
    const double sqrt2 = 1.4142135623730951;
    const double KK = K * K;
    // Dividing by the leading denominator term lets the filter work without an a0. With these
    // coefficients the gain is exactly 1 at 0 Hz and 1/V, about 0.126, at Nyquist.
    const double norm = 1.0 / (V + s2V * K + KK);

    monoCutFilterLeft.b0 = (1.0 + sqrt2 * K + KK) * norm;
    monoCutFilterLeft.b1 = 2.0 * (KK - 1.0) * norm;
    monoCutFilterLeft.b2 = (1.0 - sqrt2 * K + KK) * norm;
    monoCutFilterLeft.a1 = 2.0 * (KK - V) * norm;
    monoCutFilterLeft.a2 = (V - s2V * K + KK) * norm;
    monoCutFilterRight.copyCoefficients (monoCutFilterLeft);
}

bool CZIRKFXBus::splitMonoBand (juce::AudioBuffer<float>& busBuffer, int n, std::int64_t blockStart)
{
    monoBuffer.setSize (1, n, false, false, true);
    // Cells with the split off write nothing here, so they must read as silence when the buffer is
    // added back.
    monoBuffer.clear();

    float* left = busBuffer.getWritePointer (0);
    float* right = busBuffer.getWritePointer (1);
    float* mono = monoBuffer.getWritePointer (0);
    bool anyActive = false;

    // The frequency (and so the section) is taken where a control cell starts; a block that
    // starts inside a cell goes on with that cell's frequency.
    constexpr int cell = ZIRKBlockBuffers::controlCell;
    // The mask works only for a cell length that is a power of two. With a cell of 32 and a block
    // starting at 40, the offset is 8 and the first piece has 24 samples; each later piece starts
    // on a cell boundary.
    int offset = (int) (blockStart & (cell - 1));
    for (int start = 0; start < n; offset = 0)
    {
        const int length = juce::jmin (n - start, cell - offset);
        if (offset == 0)
        {
            const float frequency = readMonoFrequency (start);
            if (frequency > 0.0f)
            {
                // The filters stand still while the split is off, so history from before the pause
                // is dropped when it comes on again.
                if (! monoCutWasActive)
                {
                    monoCutFilterLeft.clearState();
                    monoCutFilterRight.clearState();
                }
                setMonoCutCoefficients (frequency);
            }
            // Kept as a member because a block that starts inside a cell reads no frequency and
            // relies on this state.
            monoCutWasActive = frequency > 0.0f;
        }

        if (monoCutWasActive)
        {
            anyActive = true;
            for (int i = start; i < start + length; ++i)
            {
                const float lowL = monoCutFilterLeft.processSample (left[i]);
                const float lowR = monoCutFilterRight.processSample (right[i]);
                left[i] -= lowL;
                right[i] -= lowR;
                mono[i] = 0.5f * (lowL + lowR);
            }
        }
        start += length;
    }
    return anyActive;
}

// Walks the order once. Plain effects work directly on busBuffer; an active oversampled effect
// opens a run that stays on oversampledBuffer until the next effect in the order is plain or fully
// off. With distortion on, bitcrush fully off and comb filter on in a row, there are two runs,
// closed by oversamplers 0 and 1.
void CZIRKFXBus::runChain (juce::AudioBuffer<float>& busBuffer, juce::MidiBuffer& midiMessages, int n)
{
    // A swap in the editor takes effect from the next block; a held list keeps last block's order.
    tryCopySequenceForBlock (blockOrder);

    const int hostRate = juce::jmax (1, settings->sampleRate.load());
    const int n4 = oversamplingFactor * n;
    bool runOpen = false;
    int runsClosed = 0;

    for (int i = 0; i < numEffects; ++i)
    {
        const int e = blockOrder[(size_t) i];
        // Guards the table access below against a number outside it.
        if (! juce::isPositiveAndBelow (e, numEffects))
            continue;

        auto& entry = effectEntries[(size_t) e];

        if (! entry.oversampled)
        {
            entry.effect->setOversampling (hostRate, false);
            entry.effect->processBlock (busBuffer, midiMessages, n);
            continue;
        }

        entry.effect->setOversampling (hostRate, true);

        if (! runOpen && ! entry.effect->isFullyOff())
        {
            runOpen = true;
            oversampledBuffer.setSize (2, n4, false, false, true);
            oversampledBuffer.clear();
            oversamplers[0].upsampleBlock (juce::dsp::AudioBlock<float> (busBuffer),
                                           juce::dsp::AudioBlock<float> (oversampledBuffer), n);
        }

        // Also called with no run open, when the effect was found fully off. Whatever the buffer
        // holds then does not reach the bus, because only an open run is brought down and a new
        // run clears the buffer first.
        entry.effect->processBlock (oversampledBuffer, midiMessages, n4);

        if (runOpen)
        {
            // Closing has to wait for the last neighbour: busBuffer gets the result only here, and
            // the next plain effect reads from there.
            const bool continues = i + 1 < numEffects && isActiveOversampled (blockOrder[(size_t) (i + 1)]);
            if (! continues)
            {
                // Each run of the block keeps its own decimator history; a fourth run reuses the first.
                const int k = runsClosed % numOversamplers;
                oversamplers[k].downsampleBlock (juce::dsp::AudioBlock<float> (oversampledBuffer),
                                                 juce::dsp::AudioBlock<float> (busBuffer), n4);
                if (runsClosed < maxLoggedRuns)
                    lastBlockRunOversampler[(size_t) runsClosed] = k;
                ++runsClosed;
                runOpen = false;
            }
        }
    }

    // Counts every run, including those beyond the log.
    lastBlockRunCount = runsClosed;
}
