#include "nebulor/engine/CZIRKSingleNote.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKWaveTableEffects.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"
#include "nebulor/engine/ZIRKPhaseRuns.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
constexpr int pitchModDestination = 1;
constexpr int voiceGainDestination = 2;
constexpr int noiseGainDestination = 79;
constexpr int noisePanDestination = 80;
constexpr int samplerCentsDestination = 75;
constexpr int samplerGainDestination = 76;
constexpr int samplerPanDestination = 77;
constexpr int fmFromNextType = 29;

int bankDestination (int k, int offset) noexcept { return 8 + 8 * k + offset; }
enum BankOffset { gainOffset = 0, panOffset, centsOffset, detuneOffset, spreadOffset, phaseOffset, wtPosOffset, morphOffset };

inline float wrapPhase (float q) noexcept
{
    if (q >= 1.0f || q < 0.0f)
        q -= std::floor (q);
    return q >= 1.0f ? 0.0f : q;
}

static_assert (zirkphases::maxRuns >= CZIRKSingleNote::maxUnison);

// j0: samples of the run already written (a run that an earlier call began).
void closedFormPhases (const zirkphases::ClosedRuns& r, const float* off, int n, int j0) noexcept
{
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    if (r.count <= 0)
        return;
    if (avx2)
        zirkphases::closedFormPhasesAvx2 (r, off, n, j0);
    else
        zirkphases::closedFormPhasesScalar (r, off, n, j0);
}

// The exciter walk's step per control cell: it moves, per second, as it did with one step per
// 512-sample call at 44.1 kHz (decay and spread of a step scaled to the number of cells).
struct WalkStep
{
    float decay, scale;
};
WalkStep exciterWalkStep (double rate) noexcept
{
    const double cellsPerReferenceStep = juce::jmax (1.0, rate) / ZIRKBlockBuffers::controlCell / (44100.0 / 512.0);
    return { (float) std::pow (0.99999, 1.0 / cellsPerReferenceStep), (float) (1.0 / std::sqrt (cellsPerReferenceStep)) };
}

} // namespace

//==============================================================================
void CZIRKSingleNote::renderNextBlock (ZIRKBlockBuffers& pool, int startSample, int numSamples)
{
    juce::ScopedNoDenormals noDenormals;
    blockBuffers = &pool;
    vca.setInUseFlags (pool.msegNeeded.data());
    if (numSamples <= 0)
        return;

    const int voice = getVoiceNumber();
    if (totalUnisonCount == 0 || ! isSoundingInBlock (pool, startSample, numSamples))
    {
        clearCurrentNote();
        releaseWavetables();
        if (filterSilent[0] != 0 && filterSilent[1] != 0 && filterSilent[2] != 0)
        {
            if (vca.isAnyEnvelopeActive())
                vca.resetEnvelopes();
            return;
        }
        firstBlock = 0;
        return;
    }

    // A voice that falls silent in this call renders up to there: its oscillators stop where
    // its sound does, whatever the call's length, and its next note finds them there.
    const int callEnd = startSample + numSamples;
    while (numSamples > 1 && ! isSoundingInBlock (pool, startSample + numSamples - 1, 1))
        --numSamples;

    settings->setCurrentModulationContext ({ voice, startSample });
    renderStart = startSample;
    const int end = startSample + numSamples;

    // Unison counts
    int sources = 0;
    for (int k = 0; k < numBanks; ++k)
    {
        const auto& bp = p.bank[k];
        auto& g = pitchGenerators[k];
        const int count = (int) param (bp.onOff) == 1 ? juce::jlimit (0, maxUnison, g.slotCount) : 0;
        const int old = previousUnisonCount[(size_t) k].load();
        if ((int) param (bp.retrig) == 1 && count > old)
            for (int i = juce::jmax (1, old - 1); i < count; ++i)
                g.copyPhaseFromSlot0 (i);
        previousUnisonCount[(size_t) k].store (count);
        bankState[(size_t) k].unisonCount = count;
        sources += count;
    }
    noiseCounted = (int) param (p.noiseOnOff) == 1 && noiseGenerator.isInitialised();
    activeSourceCount.store (sources + (noiseCounted ? 1 : 0));


    // Banks D..A, so the bank that frequency-modulates the one before it is ready.
    for (int k = numBanks - 1; k >= 0; --k)
    {
        auto& b = bankState[(size_t) k];
        if (b.unisonCount <= 0)
            continue;
        if (firstBlock != 0)
        {
            retireWavetable (b.current);
            retireWavetable (b.incoming);
            b.fading = b.fadeDone = false;
        }

        const int type = (int) param (p.bank[k].wtfx);
        b.wtfxChanged = type != b.lastWtfxType;
        b.lastWtfxType = type;
        wtfxType[(size_t) k] = type;
        if (type < 1)
        {
            b.wtfxSmoother.setCurrentAndTargetValue (0.0f);
        }
        else
        {
            const float amount = modulated (p.bank[k].wtfxValue, 199 + k, startSample);
            if (firstBlock != 0)
                b.wtfxSmoother.setCurrentAndTargetValue (amount);
            else
                b.wtfxSmoother.setTargetValue (amount);
        }

        // Later cells take theirs in renderBank.
        if (firstBlock != 0)
            updateBankPhaseAndMorph (k, startSample);

        auto& g = pitchGenerators[k];
        const int needed = juce::jmax (end, pool.getCurrentBlockSize());
        for (int i = 0; i < b.unisonCount; ++i)
            if (g.getSlotBufferSize (i) < needed)
                g.sizeSlotBuffers (i, needed);

        renderBank (k, pool.getVoiceSourceBuffer (k, voice), startSample, numSamples, pool);
    }

    if (noiseCounted)
    {
        noiseGenerator.updateSlotFrequency (0);
        auto& nb = pool.getVoiceSourceBuffer (noiseSource, voice);
        noiseGenerator.addNoiseStereo (nb.getWritePointer (0) + startSample, nb.getWritePointer (1) + startSample,
                                       end - startSample);
    }

    // Also unmodulated: the voice gain knob is heard without a matrix slot on it.
    voiceGainWritten = settings->isModMatrixDestinationRouted (voiceGainDestination) || param (p.voiceGain, 100.0f) != 100.0f;
    if (voiceGainWritten)
    {
        if (gainBuffer.getNumSamples() < end)
            gainBuffer.setSize (1, end, false, false, true);
        float* gain = gainBuffer.getWritePointer (0);
        // The targets go through the buffer first, each read back before its gain is written.
        const bool gainRouted = p.voiceGain != nullptr && settings->isModMatrixDestinationRouted (voiceGainDestination);
        if (gainRouted)
            settings->evaluateRun (p.voiceGain, voiceGainDestination, voice, startSample, end - startSample, gain + startSample);
        for (int s = startSample; s < end; ++s)
        {
            const float target = (gainRouted ? gain[s] : modulated (p.voiceGain, voiceGainDestination, s)) * 0.01f;
            if (firstBlock != 0 && s == startSample)
                voiceGainSmoother.setCurrentAndTargetValue (target);
            else
                voiceGainSmoother.setTargetValue (target);
            gain[s] = voiceGainSmoother.getNextValue();
        }
    }

    for (int k = 0; k < numBanks; ++k)
    {
        const int count = bankState[(size_t) k].unisonCount;
        if (count <= 0)
            continue;
        auto& buffer = pool.getVoiceSourceBuffer (k, voice);
        float* l = buffer.getWritePointer (0);
        float* r = buffer.getWritePointer (1);
        // The spread of each control cell, taken where it starts; one that no matrix slot moves
        // holds from there to the end of the call.
        const int spreadDest = bankDestination (k, spreadOffset);
        const bool spreadRouted = settings->isModMatrixDestinationRouted (spreadDest);
        for (int from = startSample; from < end;)
        {
            int to = juce::jmin (end, nextCellStart (from));
            if (startsCell (from) || (firstBlock != 0 && from == startSample))
            {
                spread[(size_t) k] = modulated (p.bank[k].spread, spreadDest, from) * 0.01f;
                if (! spreadRouted)
                    to = end;
            }
            const float sp = spread[(size_t) k];
            const float mixGain = (1.0f - sp) * 0.5f;
            for (int s = from; s < to; ++s)
            {
                const float mix = (l[s] + r[s]) * mixGain;
                l[s] = l[s] * sp + mix;
                r[s] = r[s] * sp + mix;
            }
            from = to;
        }
        applyGainAndPan (buffer, k, startSample, numSamples, count >= 2 ? 1.4144272f / (float) count : 1.0f);
    }
    if (noiseCounted)
        applyGainAndPan (pool.getVoiceSourceBuffer (noiseSource, voice), noiseSource, startSample, numSamples, 1.0f);

    const bool samplerOn = (int) param (p.samplerOnOff) == 1;
    if (samplerOn)
    {
        auto& sb = pool.getVoiceSourceBuffer (samplerSource, voice);
        renderSampler (sb, startSample, numSamples);
        applyGainAndPan (sb, samplerSource, startSample, numSamples, 4.0f);
        activeSourceCount.fetch_add (1);
    }

    for (int k = 0; k < numBanks; ++k)
        if (bankState[(size_t) k].unisonCount > 0)
            applyEnvelopeAndSum (pool, k, startSample, numSamples);
    if (noiseCounted)
        applyEnvelopeAndSum (pool, noiseSource, startSample, numSamples);
    if (samplerOn)
        applyEnvelopeAndSum (pool, samplerSource, startSample, numSamples);

    firstBlock = 0;
    // Fallen silent in this call: the voice is free now, before an event that follows the call
    // (a call that went on past that sample would not have found it free).
    if (! isSoundingInBlock (pool, callEnd - 1, 1))
        clearCurrentNote();
}

void CZIRKSingleNote::renderSampler (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    const int end = startSample + numSamples;
    for (int from = startSample; from < end;)
    {
        const int to = juce::jmin (end, nextCellStart (from));
        const bool newCell = startsCell (from) || (firstBlock != 0 && from == startSample);
        if (newCell)
        {
            const float pm = settings->isModMatrixDestinationRouted (pitchModDestination)
                                 ? modulated (p.pitchMod, pitchModDestination, from) * 0.01f
                                 : 0.0f;
            const float cents = modulated (p.samplerCents, samplerCentsDestination, from);
            if (firstBlock != 0 && from == startSample)
            {
                samplerPitchModSmoother.setCurrentAndTargetValue (pm);
                samplerCentsSmoother.setCurrentAndTargetValue (cents);
            }
            else
            {
                samplerPitchModSmoother.setTargetValue (pm);
                samplerCentsSmoother.setTargetValue (cents);
            }
        }
        renderSamplerPiece (output, from, to - from, newCell);
        from = to;
    }
}

void CZIRKSingleNote::applyGainAndPan (juce::AudioBuffer<float>& buffer, int source, int startSample, int numSamples,
                                       float gainFactor)
{
    Value panValue, gainValue;
    int panDest, gainDest;
    if (source < numBanks)
    {
        panValue = p.bank[source].pan;
        gainValue = p.bank[source].gain;
        panDest = bankDestination (source, panOffset);
        gainDest = bankDestination (source, gainOffset);
    }
    else if (source == noiseSource)
    {
        panValue = p.noisePan;
        gainValue = p.noiseGain;
        panDest = noisePanDestination;
        gainDest = noiseGainDestination;
    }
    else
    {
        panValue = p.samplerPan;
        gainValue = p.samplerGain;
        panDest = samplerPanDestination;
        gainDest = samplerGainDestination;
    }

    auto& panS = panSmoothers[(size_t) source];
    auto& gainS = gainSmoothers[(size_t) source];
    auto& ramp = cellRamps[(size_t) source];

    if (voiceGainWritten)
    {
        const float* vg = gainBuffer.getReadPointer (0, startSample);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch, startSample), vg, numSamples);
    }

    // One ramp per control cell, planned where the cell starts (or the note, or where a voice
    // finds no ramp of its own cell), from the smoothers stepped over the cell's samples.
    constexpr float quarterPi = juce::MathConstants<float>::pi * 0.25f;
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);
    const int end = startSample + numSamples;
    for (int from = startSample; from < end;)
    {
        const int to = juce::jmin (end, nextCellStart (from));
        const int64_t at = runningPosition (from);
        const bool noRamp = ramp.origin < 0 || at < ramp.origin || at >= ramp.origin + ramp.length;
        if (startsCell (from) || (firstBlock != 0 && from == startSample) || noRamp)
        {
            const int length = nextCellStart (from) - from;
            const float pan = modulated (panValue, panDest, from) * 0.01f;
            const float gain = modulated (gainValue, gainDest, from) * 0.01f;
            const bool jumpNow = firstBlock != 0 && from == startSample;
            if (jumpNow)
            {
                panS.setCurrentAndTargetValue (pan);
                gainS.setCurrentAndTargetValue (gain);
            }
            else
            {
                panS.setTargetValue (pan);
                gainS.setTargetValue (gain);
            }
            // Nothing moves and the last cell was flat: the same gains, without the trigonometry.
            const bool flat = ! jumpNow && ! noRamp && ramp.leftStep == 0.0f && ramp.rightStep == 0.0f
                              && ! panS.isSmoothing() && ! gainS.isSmoothing();
            if (flat)
            {
                ramp.origin = at;
                ramp.length = length;
                juce::FloatVectorOperations::multiply (left + from, ramp.left * gainFactor, to - from);
                juce::FloatVectorOperations::multiply (right + from, ramp.right * gainFactor, to - from);
                from = to;
                continue;
            }
            const float p0 = panS.getNextValue();
            const float p1 = length > 1 ? panS.skip (length - 1) : p0;
            const float g0 = gainS.getNextValue();
            const float g1 = length > 1 ? gainS.skip (length - 1) : gainS.getCurrentValue();
            ramp.origin = at;
            ramp.length = length;
            // A cell that holds the pan and gain the last one held throughout has its gains.
            const bool held = p0 == p1 && g0 == g1;
            if (! (held && p0 == ramp.heldPan && g0 == ramp.heldGain))
            {
                const float a0 = (juce::jlimit (-1.0f, 1.0f, p0) + 1.0f) * quarterPi;
                const float a1 = (juce::jlimit (-1.0f, 1.0f, p1) + 1.0f) * quarterPi;
                ramp.left = std::cos (a0) * g0;
                ramp.right = std::sin (a0) * g0;
                // As a gain ramp over the cell: from the first value towards the last, in `length` steps.
                ramp.leftStep = (std::cos (a1) * g1 - ramp.left) / (float) length;
                ramp.rightStep = (std::sin (a1) * g1 - ramp.right) / (float) length;
                ramp.heldPan = held ? p0 : std::numeric_limits<float>::quiet_NaN();
                ramp.heldGain = g0;
            }
        }
        const int offset = (int) (at - ramp.origin);
        for (int s = from; s < to; ++s)
        {
            const float j = (float) (offset + s - from);
            left[s] *= (ramp.left + ramp.leftStep * j) * gainFactor;
            right[s] *= (ramp.right + ramp.rightStep * j) * gainFactor;
        }
        from = to;
    }
}

void CZIRKSingleNote::applyEnvelopeAndSum (ZIRKBlockBuffers& pool, int source, int startSample, int numSamples)
{
    const int voice = getVoiceNumber();
    auto& buffer = pool.getVoiceSourceBuffer (source, voice);
    const Value envValue = source < numBanks ? p.bank[source].vcaEnv : (source == noiseSource ? p.noiseEnv : p.samplerEnv);
    const int env = (int) param (envValue);
    if (env >= 0 && env < numEnvelopes)
    {
        const auto& e = settings->voiceMSEGBuffers[(size_t) voice][(size_t) env];
        if (e.getNumSamples() >= startSample + numSamples)
        {
            // An envelope that ended before the call reads as zeros here (the engine clears it),
            // so an earlier call's values are never heard.
            const float* ev = e.getReadPointer (0, startSample);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::multiply (buffer.getWritePointer (ch, startSample), ev, numSamples);
        }
    }
    auto& sum = pool.getSourceBuffer (source);
    for (int ch = 0; ch < 2; ++ch)
        sum.addFrom (ch, startSample, buffer, ch, startSample, numSamples);
}

//==============================================================================
void CZIRKSingleNote::updateBankPhaseAndMorph (int k, int startSample)
{
    auto& b = bankState[(size_t) k];
    const float phase = modulated (p.bank[k].phase, bankDestination (k, phaseOffset), startSample);
    if (firstBlock != 0)
        b.phaseSmoother.setCurrentAndTargetValue (phase);
    else
        b.phaseSmoother.setTargetValue (phase);
    setMorphRamp (k, modulated (p.bank[k].morph, bankDestination (k, morphOffset), startSample));
}

void CZIRKSingleNote::recomputeBankFrequencies (int k)
{
    pitchGenerators[k].updateSlotFrequencies (bankState[(size_t) k].unisonCount);
}

bool CZIRKSingleNote::updateBankPitch (int k, int samples, int sample, bool jump, bool forcedRefresh)
{
    auto& b = bankState[(size_t) k];
    auto& g = pitchGenerators[k];
    const auto& bp = p.bank[k];

    bool modulatedPitch = false;
    float pm = 0.0f;
    if (settings->isModMatrixDestinationRouted (pitchModDestination))
    {
        const float v = modulated (p.pitchMod, pitchModDestination, sample, &modulatedPitch);
        pm = modulatedPitch ? v * 0.01f : 0.0f;
    }
    if (jump)
        b.pitchModSmoother.setCurrentAndTargetValue (pm);
    else
        b.pitchModSmoother.setTargetValue (pm);

    const int steps = juce::jmax (0, samples - 1);
    const int centsDest = bankDestination (k, centsOffset);
    if (forcedRefresh || settings->isModMatrixDestinationRouted (centsDest))
    {
        const float c = modulated (bp.cents, centsDest, sample);
        if (jump)
            b.centsSmoother.setCurrentAndTargetValue (c);
        else
            b.centsSmoother.setTargetValue (c);
        g.setCents (b.centsSmoother.getNextValue());
        if (steps > 0)
            b.centsSmoother.skip (steps);
    }
    const int detuneDest = bankDestination (k, detuneOffset);
    if (forcedRefresh || settings->isModMatrixDestinationRouted (detuneDest))
        setUnisonDetune (k, modulated (bp.detune, detuneDest, sample), false);

    const float wheel = pitchWheelAt (sample);
    g.setPitchFactor2 (wheel == 1.0f ? 1.0f : std::pow (2.0f, (wheel - 1.0f) * (float) settings->bendRange / 12.0f));
    g.setPitchModulation (pm != 0.0f ? b.pitchModSmoother.getNextValue() : 0.0f);
    if (steps > 0)
        b.pitchModSmoother.skip (steps);
    return modulatedPitch;
}

void CZIRKSingleNote::stepWtfxAmount (int k, int sample, bool forced) noexcept
{
    auto& b = bankState[(size_t) k];
    b.wtfxSmoother.getNextValue();
    if (! (b.lastWtfxType > 0))
    {
        b.wtfxAmount = b.wtfxSmoother.getCurrentValue();
        b.wtfxSlot = -1;
        return;
    }
    // Between note starts the amount moves at control cells only (takeCellWtfxAmount).
    if (! forced)
        return;
    const int64_t interval = juce::jmax (1, (int) (wtfxUpdateSeconds * getSampleRate()));
    const float amount = modulated (p.bank[k].wtfxValue, 199 + k, sample);
    b.wtfxAmount = std::round (amount * wtfxAmountSteps) / wtfxAmountSteps;
    b.wtfxSlot = runningPosition (sample) / interval;
    guessNextWtfxAmount (k, b.wtfxSlot, interval);
}

// The amount is taken at the first control cell of each update interval of the engine's clock,
// so voices that follow the same modulation hand their tables the same amount and share its
// rebuild, and where a call starts changes nothing.
void CZIRKSingleNote::takeCellWtfxAmount (int k, int sample) noexcept
{
    auto& b = bankState[(size_t) k];
    if (! (b.lastWtfxType > 0))
        return;
    const int64_t interval = juce::jmax (1, (int) (wtfxUpdateSeconds * getSampleRate()));
    const int64_t slot = runningPosition (sample) / interval;
    if (slot == b.wtfxSlot)
        return;
    const float amount = modulated (p.bank[k].wtfxValue, 199 + k, sample);
    b.wtfxAmount = std::round (amount * wtfxAmountSteps) / wtfxAmountSteps;
    b.wtfxSlot = slot;
    if (b.wtfxAheadAt >= 0)
        b.aheadScore = b.wtfxAheadAt == runningPosition (sample) && b.wtfxAhead == b.wtfxAmount
                           ? juce::jmin (4, b.aheadScore + 1)
                           : juce::jmax (-4, b.aheadScore - 2);
    guessNextWtfxAmount (k, slot, interval);
}

// Every new amount costs the table its bands, which the voices with short cycles ask for within
// a few samples of the update: the amount of the next update, read from where the LFOs will be,
// lets the table build them a share per call before it comes.
void CZIRKSingleNote::guessNextWtfxAmount (int k, int64_t slot, int64_t interval) noexcept
{
    auto& b = bankState[(size_t) k];
    if (b.current != nullptr)
        b.current->takeEffectAmount (b.lastWtfxType, b.wtfxAmount);
    constexpr int64_t cell = ZIRKBlockBuffers::controlCell;
    const int64_t next = ((slot + 1) * interval + cell - 1) / cell * cell;
    float amount = 0.0f;
    b.wtfxAheadAt = -1;
    if (peekModulated (p.bank[k].wtfxValue, 199 + k, next, amount))
    {
        b.wtfxAhead = std::round (amount * wtfxAmountSteps) / wtfxAmountSteps;
        b.wtfxAheadAt = next;
    }
}

bool CZIRKSingleNote::peekModulated (const std::atomic<float>* value, int destination, int64_t at, float& result) noexcept
{
    // An unmodulated value stays as it is; one taken inside this call needs no guess.
    if (value == nullptr || ! settings->isModMatrixDestinationRouted (destination) || lfoStandsAt < 0 || at < lfoStandsAt
        || at - lfoStandsAt > (1 << 20))
        return false;
    if (lfoPeekAt != at || lfoPeekFrom != lfoStandsAt)
    {
        lfoPeekAt = at;
        lfoPeekFrom = lfoStandsAt;
        constexpr int firstLFOSource = 9, firstLFOFreqDestination = 3;
        for (int n = 0; n < numLFOs; ++n)
        {
            lfoPeek[n] = std::numeric_limits<float>::quiet_NaN();
            // A rate the matrix moves, or an envelope shaping the output, is not known ahead.
            if (! settings->isModMatrixSourceUsed (firstLFOSource + n)
                || settings->isModMatrixDestinationRouted (firstLFOFreqDestination + n))
                continue;
            const bool perVoice = (int) param (p.lfoPerVoice[n]) == 1;
            const int shape = (int) param (p.lfoMSEG[n]);
            if ((perVoice && shape >= 1 && shape <= CZIRKSettings::numMSEGs) || (! perVoice && poly == nullptr))
                continue;
            const auto& lfo = perVoice ? lfos[n] : poly->lfos[n];
            float v = 0.0f;
            if (lfo.peekLFOValue ((int) (at - lfoStandsAt), v))
                lfoPeek[n] = v;
        }
    }
    return settings->evaluateWithLFOValues (value, destination, getVoiceNumber(), lfoPeek, result);
}

float CZIRKSingleNote::pitchWheelAt (int sample) const noexcept
{
    if (poly != nullptr && sample >= 0 && sample < (int) poly->pitchWheelAtSample.size())
        return poly->pitchWheelAtSample[(size_t) sample];
    return settings->pitchWheelPosition;
}

int64_t CZIRKSingleNote::runningPosition (int sample) const noexcept
{
    return (blockBuffers != nullptr ? blockBuffers->blockStartPosition : 0) + sample;
}

bool CZIRKSingleNote::startsCell (int sample) const noexcept
{
    return runningPosition (sample) % ZIRKBlockBuffers::controlCell == 0;
}

int CZIRKSingleNote::nextCellStart (int sample) const noexcept
{
    return sample + ZIRKBlockBuffers::controlCell - (int) (runningPosition (sample) % ZIRKBlockBuffers::controlCell);
}

bool CZIRKSingleNote::updateBankControl (int k, int sample, bool forced, bool fxChanged)
{
    auto& b = bankState[(size_t) k];
    const float target = modulated (p.bank[k].wtPos, bankDestination (k, wtPosOffset), sample) * 0.01f;
    if (forced)
        b.positionSmoother.setCurrentAndTargetValue (target);
    else
        b.positionSmoother.setTargetValue (target);

    const bool modulatedPitch = updateBankPitch (k, currentInterval[k], sample, forced, forced);
    b.position = juce::jlimit (0.0f, 1.0f, b.positionSmoother.getNextValue());
    wtPosition[(size_t) k].store (b.position, std::memory_order_relaxed);
    stepWtfxAmount (k, sample, forced);

    if (blockBuffers != nullptr && ! isSoundingInBlock (*blockBuffers, sample, 1))
    {
        clearCurrentNote();
        resetSmoothers();
        for (auto& f : filters)
            f->initFilter();
    }

    const bool portamento = param (p.portamento) > 0.0f;
    if ((! modulatedPitch && ! portamento) || fxChanged)
        recomputeBankFrequencies (k);
    return portamento ? true : modulatedPitch;
}

// Writes the phase and increment buffers of every active slot from `from` on, up to `limit`
// or the sample at which slot 0 completes a cycle, whichever comes first; returns one past
// the last sample written. The increments are constant over the run.
int CZIRKSingleNote::writeBankPhases (int k, int from, int limit, bool& wrapped, bool mayContinue) noexcept
{
    auto& g = pitchGenerators[k];
    auto& b = bankState[(size_t) k];
    const int count = b.unisonCount;
    const float* offsets = phaseOffsets.data();
    wrapped = false;

    // A run goes on where the last one stopped short of a wrap or a tick with the same
    // increments and phases nobody moved since: then it keeps its start and its count, and
    // gives the phases the uncut run gives.
    bool continued = mayContinue && b.runOpen;
    for (int i = 0; continued && i < count; ++i)
        continued = g.increment[(size_t) i] == b.runStep[(size_t) i] && g.phase[(size_t) i] == b.runEnd[(size_t) i];
    if (! continued)
    {
        b.runLength = 0;
        for (int i = 0; i < count; ++i)
        {
            const float phase = g.phase[(size_t) i], step = g.increment[(size_t) i];
            b.runBase[(size_t) i] = phase;
            b.runStep[(size_t) i] = step;
            b.runClosed[(size_t) i] = (i == 0 ? step > 0.0f : step >= 0.0f) && step < 1.0f && phase >= 0.0f && phase < 1.0f;
        }
    }
    const int j0 = b.runLength;

    // The slots in closed form are written together once the run's length is known.
    zirkphases::ClosedRuns closed;
    int s = from;
    {
        float* ph = g.getPhaseWritePointer (0);
        float phase = g.phase[0];
        const float step = g.increment[0];
        if (b.runClosed[0] && offsetsPositive[k])
        {
            // Samples until slot 0 completes its cycle, then the same closed form as below. A run of
            // one sample (one unison voice ticks every sample) skips the division: there
            // ceil ((1 - phase) / step) <= 1 exactly when 1 - phase <= step.
            const float base = b.runBase[0];
            int n = 1;
            if (limit - from == 1 && j0 == 0)
            {
                wrapped = 1.0 - (double) phase <= (double) step;
            }
            else
            {
                const double untilWrap = std::ceil ((1.0 - (double) base) / (double) step) - (double) j0;
                n = (int) juce::jlimit (1.0, (double) (limit - from), untilWrap);
                wrapped = (double) n >= untilWrap;
            }
            closed.add (ph + from, base, step);
            float next = base + (float) (j0 + n) * step;
            if (wrapped)
                next = next >= 1.0f ? next - 1.0f : 0.0f;
            phase = next - (float) (int) next;
            s = from + n;
        }
        else
        {
            b.runClosed[0] = false;
            while (s < limit)
            {
                ph[s] = wrapPhase (phase + offsets[s]);
                ++s;
                phase += step;
                if (phase >= 1.0f)
                {
                    phase -= 1.0f;
                    if (phase >= 1.0f)
                        phase -= std::floor (phase);
                    wrapped = true;
                    break;
                }
                if (phase < 0.0f)
                    phase -= std::floor (phase);
            }
        }
        g.phase[0] = phase;
        // The register, not g.phase: the compiler copies g.phase into runEnd otherwise, a wide load
        // that waits for the scalar stores just made.
        asm ("" : "+x" (phase));
        b.runEnd[0] = phase;
        std::fill (g.getIncrementWritePointer() + from, g.getIncrementWritePointer() + s, step);
    }

    for (int i = 1; i < count; ++i)
    {
        float* ph = g.getPhaseWritePointer (i);
        float phase = g.phase[(size_t) i];
        const float step = g.increment[(size_t) i];
        // The common case (increment 0..1, offsets not negative) in closed form, which the
        // compiler vectorises: phase j = frac (start + j x increment + offset j).
        if (b.runClosed[(size_t) i] && offsetsPositive[k])
        {
            const int n = s - from;
            const float base = b.runBase[(size_t) i];
            closed.add (ph + from, base, step);
            const float next = base + (float) (j0 + n) * step;
            phase = next - (float) (int) next;
        }
        else
        {
            b.runClosed[(size_t) i] = false;
            for (int j = from; j < s; ++j)
            {
                ph[j] = wrapPhase (phase + offsets[j]);
                phase += step;
                if (phase >= 1.0f || phase < 0.0f)
                    phase -= std::floor (phase);
            }
        }
        g.phase[(size_t) i] = phase;
        // Kept with the phase (from the register, as for slot 0).
        asm ("" : "+x" (phase));
        b.runEnd[(size_t) i] = phase;
        // Only slot 0 has increments (they choose the band-limited table).
    }
    closedFormPhases (closed, offsets + from, s - from, j0);
    b.runLength += s - from;
    b.runOpen = ! wrapped;
    g.restartFlag = false;
    return s;
}

void CZIRKSingleNote::renderBankSegment (int k, juce::AudioBuffer<float>& output, int from, int to, bool invert)
{
    const int n = to - from;
    auto& b = bankState[(size_t) k];
    if (n <= 0 || b.current == nullptr)
        return;
    auto& g = pitchGenerators[k];
    const float* phases[maxUnison];
    for (int i = 0; i < maxUnison; ++i)
        phases[i] = g.getPhaseBuffer (i);
    const float* increments = g.getIncrementBuffer();
    auto* bank = poly != nullptr ? &poly->banks[k] : nullptr;
    const bool displayFlag = bank != nullptr && bank->getDisplayFlag();
    const int voice = getVoiceNumber();

    // The table reads its band from the first increment it is given: a cycle that the end of a
    // call cuts in two goes on with the band it started with, as it would uncut, while the pitch
    // glides or is modulated.
    float* writableIncrements = g.getIncrementWritePointer();
    const float ownIncrement = writableIncrements[from];
    if (b.segmentContinues)
        writableIncrements[from] = b.segmentIncrement;
    else
        b.segmentIncrement = ownIncrement;

    bool regenerated = false;
    b.current->renderVoiceBlock (phases, increments, b.unisonCount, output, from, n, invert, settings->wtMode, voice, k,
                                 b.startFlag1, b.startFlag2, b.segmentPosition, b.segmentWtfx, b.lastWtfxType,
                                 b.crossfadeLength, b.segmentCounter, nullptr, regenerated, displayFlag);

    if (b.fading && ! b.fadeDone && b.incoming != nullptr)
    {
        if (crossfadeBuffer.getNumSamples() != output.getNumSamples() || crossfadeBuffer.getNumChannels() < 2)
            crossfadeBuffer.setSize (2, output.getNumSamples(), false, false, true);
        crossfadeBuffer.clear (from, n);
        b.incoming->renderVoiceBlock (phases, increments, b.unisonCount, crossfadeBuffer, from, n, invert,
                                      settings->wtMode, voice, k, b.startFlag1, b.startFlag2, b.segmentPosition,
                                      b.segmentWtfx, b.lastWtfxType, b.crossfadeLength, b.segmentCounter,
                                      b.current.get(), regenerated, displayFlag);
        const float length = (float) juce::jmax (1, b.crossfadeLength);
        const float x0 = juce::jlimit (0.0f, 1.0f, (float) (b.segmentCounter - n) / length);
        const float x1 = juce::jlimit (0.0f, 1.0f, (float) b.segmentCounter / length);
        for (int ch = 0; ch < 2; ++ch)
        {
            crossfadeBuffer.applyGainRamp (ch, from, n, x0, x1);
            output.applyGainRamp (ch, from, n, 1.0f - x0, 1.0f - x1);
            output.addFrom (ch, from, crossfadeBuffer, ch, from, n);
        }
    }
    writableIncrements[from] = ownIncrement;
    if (regenerated && bank != nullptr)
        bank->raiseOscilloscopeChanged();
}

void CZIRKSingleNote::renderBank (int k, juce::AudioBuffer<float>& output, int startSample, int numSamples,
                                  ZIRKBlockBuffers& pool)
{
    auto& b = bankState[(size_t) k];
    auto& g = pitchGenerators[k];
    const int voice = getVoiceNumber();
    if (poly == nullptr)
        return;
    auto& bank = poly->banks[k];
    ++poly->voicesRenderedInBlock;
    // The LFOs this call reads have run up to its end.
    lfoStandsAt = runningPosition (startSample + numSamples);

    // Hand-over at block start
    if (b.fading && b.fadeDone)
    {
        if (b.incoming == nullptr || bank.getSoftFadeTargetId() != b.incoming->getChangeCounter())
        {
            b.fading = b.fadeDone = false;
        }
        else if (auto soft = bank.getSoftChangedWavetable())
        {
            retireWavetable (b.current);
            retireWavetable (b.incoming);
            b.current = soft;
            b.incoming = soft;
        }
    }
    else if (b.current == nullptr)
    {
        b.current = bank.getWavetable();
        b.incoming = bank.getSoftChangedWavetable();
    }
    else if (b.incoming == nullptr && bank.isSoftFadeActive())
    {
        b.incoming = bank.getSoftChangedWavetable();
    }

    const bool invert = (int) param (p.bank[k].inverter) == 1;
    const int interval = juce::jmax (1, b.unisonCount * 10 - 9);
    currentInterval[k] = interval;
    const bool forced = b.wtfxChanged || firstBlock != 0;

    if (forced)
    {
        b.pitchMoving = updateBankControl (k, startSample, true, b.wtfxChanged);
        b.positionSmoother.setCurrentAndTargetValue (b.positionSmoother.getTargetValue());
        b.position = juce::jlimit (0.0f, 1.0f, b.positionSmoother.getCurrentValue());
        b.positionAtStart = b.position;
        wtPosition[(size_t) k].store (b.position, std::memory_order_relaxed);
        if (bank.isAnyVoiceFading() || bank.isSoftFadeActive())
        {
            if (auto soft = bank.getSoftChangedWavetable())
            {
                retireWavetable (b.current);
                retireWavetable (b.incoming);
                b.current = soft;
                b.incoming = soft;
            }
            b.fading = b.fadeDone = true;
            bank.clearVoiceFadeFlag (voice);
        }
        b.controlCounter = 999999;
        b.segmentCounter = 0;
        b.crossfadeLength = 0;
        b.startFlag1 = b.startFlag2 = true;
        b.segmentPosition = b.position;
        b.segmentWtfx = b.wtfxAmount;
        b.runOpen = false;
        b.pendingPositionSkip = 0;
        b.segmentContinues = false;
    }

    const int end = startSample + numSamples;

    // Phase offsets of the block, one smoother step per sample.
    if ((int) phaseOffsets.size() < end)
        phaseOffsets.resize ((size_t) juce::jmax (end, pool.getLargestBlockSize()));
    {
        const Value phaseValue = p.bank[k].phase;
        const int dest = bankDestination (k, phaseOffset);
        const bool routed = settings->isModMatrixDestinationRouted (dest);
        auto& ps = b.phaseSmoother;
        if (! routed && ! ps.isSmoothing())
        {
            const float raw = param (phaseValue);
            if (forced)
                ps.setCurrentAndTargetValue (raw);
            else
                ps.setTargetValue (raw);
        }
        bool positive = true;
        if (! routed && ! ps.isSmoothing())
        {
            const float offset = ps.getCurrentValue() * 0.01f;
            std::fill (phaseOffsets.begin() + startSample, phaseOffsets.begin() + end, offset);
            positive = offset >= 0.0f;
        }
        else
        {
            // The modulated offsets go through the buffer first; the smoother then takes them in order.
            if (routed)
                settings->evaluateRun (phaseValue, dest, voice, startSample, end - startSample,
                                       phaseOffsets.data() + startSample);
            for (int s = startSample; s < end; ++s)
            {
                if (routed)
                {
                    const float v = phaseOffsets[(size_t) s];
                    if (forced)
                        ps.setCurrentAndTargetValue (v);
                    else
                        ps.setTargetValue (v);
                }
                phaseOffsets[(size_t) s] = ps.getNextValue() * 0.01f;
                positive = positive && phaseOffsets[(size_t) s] >= 0.0f;
            }
        }
        offsetsPositive[k] = positive;
    }

    const bool fm = k < numBanks - 1 && b.lastWtfxType == fmFromNextType;
    const float* next = fm ? pool.getVoiceSourceBuffer (k + 1, voice).getReadPointer (0) : nullptr;
    if (! fm && g.fmOffset != 0.0f)
    {
        g.setFmOffset (0.0f);
        recomputeBankFrequencies (k);
    }

    auto flushPositionSkip = [&b]
    {
        if (b.pendingPositionSkip > 0)
            b.positionSmoother.skip (b.pendingPositionSkip);
        b.pendingPositionSkip = 0;
    };

    // The note's (or the new effect's) values are jumped to at its first tick only; the ticks
    // after it ramp, however long the call that starts the note is.
    bool jump = forced;
    if (getSampleRate() != walkRate)
    {
        walkRate = getSampleRate();
        const auto walk = exciterWalkStep (walkRate);
        walkDecay = walk.decay;
        walkScale = walk.scale;
    }
    int segmentStart = startSample;
    int i = startSample;
    while (i < end)
    {
        // Controls of the control cell that starts here (the note start did its own).
        if (startsCell (i) && ! (firstBlock != 0 && i == startSample))
        {
            flushPositionSkip();
            updateBankPhaseAndMorph (k, i);
            takeCellWtfxAmount (k, i);
            g.stepExciterWalk (b.unisonCount, noteRandom, walkDecay, walkScale);
        }

        // One unison voice ticks at every sample: those ticks run in one pass, up to the cell's
        // end or the sample that completes the cycle.
        if (b.unisonCount == 1 && interval == 1 && ! fm && ! jump)
        {
            flushPositionSkip();
            bool wrapped = false;
            const int written = runPlainTicks (k, i, juce::jmin (end, nextCellStart (i)), b.pitchMoving, wrapped);
            b.controlCounter = 0;
            b.segmentCounter += written - i;
            finishPhaseRun (k, output, segmentStart, written, wrapped, interval, jump, invert, bank);
            i = written;
            continue;
        }

        const bool tick = b.controlCounter + 1 >= interval;
        int limit;
        if (tick)
        {
            b.controlCounter = 0;
            g.advanceGlide (interval);
            flushPositionSkip();
            const float target = modulated (p.bank[k].wtPos, bankDestination (k, wtPosOffset), i) * 0.01f;
            if (jump)
                b.positionSmoother.setCurrentAndTargetValue (target);
            else
                b.positionSmoother.setTargetValue (target);
            b.position = juce::jlimit (0.0f, 1.0f, b.positionSmoother.getNextValue());
            wtPosition[(size_t) k].store (b.position, std::memory_order_relaxed);
            stepWtfxAmount (k, i, jump);
            // Without a pitch update after the tick the following samples share its increments.
            limit = b.pitchMoving ? i + 1 : juce::jmin (end, i + interval);
        }
        else
        {
            limit = juce::jmin (end, i + (interval - 1 - b.controlCounter));
        }
        limit = juce::jmin (limit, nextCellStart (i));

        if (fm)
        {
            limit = i + 1;
            const float depth = modulated (p.bank[k].wtfxValue, 199 + k, i);
            g.setFmOffset (depth * 441.0f * next[i]);
            recomputeBankFrequencies (k);
        }

        bool wrapped = false;
        const int written = writeBankPhases (k, i, limit, wrapped, ! tick && ! fm);
        const int consumed = written - i;
        const int plain = tick ? consumed - 1 : consumed; // samples that were not control ticks
        if (plain > 0)
        {
            b.controlCounter += plain;
            b.pendingPositionSkip += plain;
        }
        b.segmentCounter += consumed;

        if (tick && b.pitchMoving)
        {
            updateBankPitch (k, interval, i, jump, false);
            recomputeBankFrequencies (k);
            b.controlCounter = 0;
        }
        if (tick)
            jump = false;

        finishPhaseRun (k, output, segmentStart, written, wrapped, interval, jump, invert, bank);
        i = written;
    }

    if (end > segmentStart)
    {
        renderBankSegment (k, output, segmentStart, end, invert);
        b.segmentContinues = true;
        b.startFlag1 = b.startFlag2 = false;
    }
    if (b.wtfxAheadAt >= 0 && b.aheadScore >= 0 && b.current != nullptr && b.lastWtfxType > 0)
        b.current->buildEffectAhead (b.lastWtfxType, b.wtfxAhead, b.wtfxAheadAt, runningPosition (startSample), numSamples);
}

// The cycle that ends with sample written - 1: its samples are rendered, and the next cycle takes
// its controls and, in a table change, the incoming table.
// The end of a run of phases: the display, a wrap that waits for a crossfade to end, or the
// cycle's end. The cycle ends with the sample that carried slot 0 past 1; a segment never comes
// out empty, so a wrap at the first sample of a sub-block is not lost.
void CZIRKSingleNote::finishPhaseRun (int k, juce::AudioBuffer<float>& output, int& segmentStart, int written,
                                      bool wrapped, int interval, bool jump, bool invert, CZIRKOscillatorBank& bank)
{
    auto& b = bankState[(size_t) k];
    const int last = written - 1;
    const float offset = phaseOffsets[(size_t) last];
    if (phaseOffsetDisplay[(size_t) k].load (std::memory_order_relaxed) != offset)
        phaseOffsetDisplay[(size_t) k].store (offset, std::memory_order_relaxed);

    if (wrapped && b.crossfadeLength > 0 && b.crossfadeLength - b.segmentCounter > 3)
    {
        updateBankPitch (k, interval, last, jump, true);
        wrapped = false;
    }
    if (wrapped)
    {
        endBankCycle (k, output, segmentStart, written, invert, jump, bank);
        segmentStart = written;
    }
}

void CZIRKSingleNote::endBankCycle (int k, juce::AudioBuffer<float>& output, int segmentStart, int written, bool invert,
                                    bool jump, CZIRKOscillatorBank& bank)
{
    auto& b = bankState[(size_t) k];
    auto& g = pitchGenerators[k];
    const int voice = getVoiceNumber();
    const int last = written - 1;
    renderBankSegment (k, output, segmentStart, written, invert);
    b.segmentContinues = false;
    if (b.pendingPositionSkip > 0)
        b.positionSmoother.skip (b.pendingPositionSkip);
    b.pendingPositionSkip = 0;
    b.pitchMoving = updateBankControl (k, last, jump, false);
    b.segmentPosition = b.position;
    b.segmentWtfx = b.wtfxAmount;
    b.startFlag1 = false;
    b.startFlag2 = true;

    if (b.fading && ! b.fadeDone)
    {
        if (auto soft = bank.getSoftChangedWavetable())
        {
            retireWavetable (b.current);
            b.current = soft;
        }
        b.fadeDone = true;
        bank.clearVoiceFadeFlag (voice);
    }
    else if (! b.fading && ! b.fadeDone && bank.isSoftFadeActive())
    {
        b.incoming = bank.getSoftChangedWavetable();
        if (b.incoming != nullptr)
        {
            b.fading = true;
            bank.setSoftFadeTargetId (b.incoming->getChangeCounter());
            bank.setVoiceFadeFlag (voice);
        }
    }
    const float inc0 = g.getIncrementBuffer()[last];
    if (inc0 != 0.0f)
        b.crossfadeLength = (int) (1.0f / std::abs (inc0) + 3.0f);
    b.segmentCounter = 0;
}

// Ticks of a lone unison voice from `from` up to `to` or the sample at which its phase completes
// a cycle: per sample what a tick, a one-sample run of writeBankPhases and, while its pitch moves,
// the pitch update after it do (the same operations in the same order), without their bookkeeping.
int CZIRKSingleNote::runPlainTicks (int k, int from, int to, bool pitchMoves, bool& wrapped) noexcept
{
    auto& g = pitchGenerators[k];
    auto& b = bankState[(size_t) k];
    const Value posValue = p.bank[k].wtPos;
    const int posDest = bankDestination (k, wtPosOffset);
    const float* offsets = phaseOffsets.data();
    const bool positive = offsetsPositive[k];
    float step = g.increment[0];
    float* ph = g.getPhaseWritePointer (0);
    float* increments = g.getIncrementWritePointer();
    float phase = g.phase[0];
    float base = phase;
    bool closed = false;
    wrapped = false;
    // The position targets of the run, read in one pass where the matrix moves them.
    float posTargets[ZIRKBlockBuffers::controlCell];
    const bool posRun = posValue != nullptr && to - from <= ZIRKBlockBuffers::controlCell
                        && settings->isModMatrixDestinationRouted (posDest);
    if (posRun)
        settings->evaluateRun (posValue, posDest, getVoiceNumber(), from, to - from, posTargets);

    // One loop for each case, so a pitch that stands still keeps its increment in a register.
    auto run = [&] (auto movesTag) noexcept
    {
        constexpr bool moves = decltype (movesTag)::value;
        int s = from;
        while (s < to)
        {
            g.advanceGlide (1);
            b.positionSmoother.setTargetValue ((posRun ? posTargets[s - from] : modulated (posValue, posDest, s)) * 0.01f);
            b.position = juce::jlimit (0.0f, 1.0f, b.positionSmoother.getNextValue());
            stepWtfxAmount (k, s, false);

            if constexpr (moves)
            {
                step = g.increment[0];
                increments[s] = step;
            }
            base = phase;
            closed = step > 0.0f && step < 1.0f && phase >= 0.0f && phase < 1.0f && positive;
            bool cycleEnds = false;
            if (closed)
            {
                cycleEnds = 1.0 - (double) phase <= (double) step;
                const float q = base + (float) 0 * step + offsets[s];
                ph[s] = q - (float) (int) q;
                float next = base + step;
                if (cycleEnds)
                    next = next >= 1.0f ? next - 1.0f : 0.0f;
                phase = next - (float) (int) next;
            }
            else
            {
                ph[s] = wrapPhase (phase + offsets[s]);
                phase += step;
                if (phase >= 1.0f)
                {
                    phase -= 1.0f;
                    if (phase >= 1.0f)
                        phase -= std::floor (phase);
                    cycleEnds = true;
                }
                else if (phase < 0.0f)
                {
                    phase -= std::floor (phase);
                }
            }
            if constexpr (moves)
            {
                g.phase[0] = phase;
                updateBankPitch (k, 1, s, false, false);
                g.updateSlotFrequency (0);
            }
            ++s;
            if (cycleEnds)
            {
                wrapped = true;
                break;
            }
        }
        if constexpr (! moves)
            std::fill (increments + from, increments + s, step);
        return s;
    };
    const int s = pitchMoves ? run (std::true_type {}) : run (std::false_type {});

    g.phase[0] = phase;
    wtPosition[(size_t) k].store (b.position, std::memory_order_relaxed);
    b.runLength = 1;
    b.runBase[0] = base;
    b.runStep[0] = step;
    b.runClosed[0] = closed;
    b.runOpen = ! wrapped;
    b.runEnd[0] = phase;
    g.restartFlag = false;
    return s;
}
