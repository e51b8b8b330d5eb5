/*
 * Renders one stretch of an audio block for the voices in play, together with the modulation
 * signals they depend on. A stretch normally goes through as one run, but is cut at control cells
 * while a per-note bend is moving. Each run first writes the shared sources sample by sample, then
 * each voice's envelopes and LFOs, then lets the voices render, and last runs the filters, so a
 * stage finds the buffers of the stages before it filled. Sample indices count from the block's
 * start, and adding blockStartPosition places them on a running grid that does not shift with the
 * call boundaries. Along the way it publishes which voices are oldest, newest and held, the
 * sounding counts and the display values.
 */
#include "nebulor/engine/ZIRKSynthesiser.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"

namespace
{
// A null parameter pointer reads as the fallback, so a missing per-voice switch below counts as 0,
// meaning a global LFO.
inline float rawValue (const std::atomic<float>* p, float fallback = 0.0f) noexcept
{
    return p != nullptr ? p->load() : fallback;
}

// Length in samples of the grid step at which envelope activity is decided and modulated envelope
// settings are taken again.
constexpr int envelopeChunk = 16;
constexpr int firstLFOSource = 9;          // matrix sources 9..13 = LFO 1..5
constexpr int firstCustomModulatorSource = 17;
constexpr int firstLFOFreqDestination = 3; // 3..7 = LFO 1..5 frequency
// Destinations 40..59 hold the envelope times and sustain levels, 60..74 the step counts used when
// an envelope is synced.
constexpr int firstEnvelopeDestination = 40;
constexpr int lastEnvelopeTimeDestination = 59;
constexpr int lastEnvelopeDestination = 74;

// Each envelope owns four consecutive ids in the order attack, decay, sustain, release. Here k = 0
// gives 40, 41, 42, 43 and k = 4 gives 56, 57, 58, 59, which ends the time range.
inline int sustainDestination (int k) noexcept { return 38 + 4 * (k + 1); }
inline int attackTimeDestination (int k) noexcept { return 36 + 4 * (k + 1); }
inline int decayTimeDestination (int k) noexcept { return 37 + 4 * (k + 1); }
inline int releaseTimeDestination (int k) noexcept { return 39 + 4 * (k + 1); }
// Step counts come in groups of three: k = 0 gives 60, 61, 62 and k = 4 gives 72, 73, 74, the last
// id the routed table below can index.
inline int attackStepsDestination (int k) noexcept { return 57 + 3 * (k + 1); }
inline int decayStepsDestination (int k) noexcept { return 58 + 3 * (k + 1); }
inline int releaseStepsDestination (int k) noexcept { return 59 + 3 * (k + 1); }

// The pointer refers to sample 0 of the first channel, not to the start of the run, so callers
// index it with block positions. A buffer without channels or shorter than end gives null, and
// callers then skip writing it.
inline float* writableSamples (juce::AudioBuffer<float>& b, int end) noexcept
{
    return b.getNumChannels() > 0 && b.getNumSamples() >= end ? b.getWritePointer (0) : nullptr;
}
} // namespace

// A bend counts as moving while its ramp runs and also afterwards, until its last value has been
// handed over at a cell start. The master channel is left out because its bend goes straight to
// all voices in play.
bool ZIRKSynthesiser::isPerNotePitchMoving() const noexcept
{
    for (int ch = 1; ch <= 16; ++ch)
        if (ch != mpeMasterChannel && (pitchWheelRamps[(size_t) ch].isSmoothing() || perNotePitchPending[(size_t) ch] != 0))
            return true;
    return false;
}

void ZIRKSynthesiser::renderVoices (ZIRKBlockBuffers& buffers, int startSample, int numSamples)
{
    // A note's own bend reaches its voice at the control cells of the engine's grid: while one
    // moves, the voices render cell by cell, so where the calls start changes nothing.
    if (numSamples > 0 && isMPEActive() && isPerNotePitchMoving())
    {
        constexpr int cell = ZIRKBlockBuffers::controlCell;
        for (int from = startSample, to; from < startSample + numSamples; from = to)
        {
            // The first piece only reaches the next grid line and later ones are whole cells. If a
            // cell were 32 samples and the position 70, then 70 % 32 = 6 and the first piece would
            // be 26 samples long.
            const auto at = buffers.blockStartPosition + from;
            to = juce::jmin (startSample + numSamples, from + cell - (int) (at % cell));
            renderVoiceRun (buffers, from, to - from);
        }
        return;
    }
    renderVoiceRun (buffers, startSample, numSamples);
}

// Needs numSamples above zero and a first voice, settings and poly that exist; otherwise it
// returns without advancing a ramp, an LFO or an envelope.
void ZIRKSynthesiser::renderVoiceRun (ZIRKBlockBuffers& buffers, int startSample, int numSamples)
{
    if (voices.isEmpty() || voices.getFirst() == nullptr || settings == nullptr || poly == nullptr || numSamples <= 0)
        return;

    cacheParameters();
    auto& s = *settings;
    auto& container = *poly;
    const int end = startSample + numSamples;
    const bool mpe = isMPEActive();

    // Step 1: ramps and global modulators, per sample.
    bool pitchMoving = false, modMoving = false;
    // Taken once before the sample loop, so a run without moving wheels skips the channel loops.
    // Inside them each ramp is tested again, since one may finish mid-run.
    for (int ch = 1; ch <= 16; ++ch)
    {
        pitchMoving = pitchMoving || pitchWheelRamps[(size_t) ch].isSmoothing();
        modMoving = modMoving || modWheelRamps[(size_t) ch].isSmoothing();
    }

    // A null entry means the source is unused or its buffer is too short. The modulator is then
    // not advanced either, because its next value is only drawn when there is somewhere to put it.
    std::array<float*, 4> customOut {};
    for (int k = 0; k < 4; ++k)
        if (s.isModMatrixSourceUsed (firstCustomModulatorSource + k))
            customOut[(size_t) k] = writableSamples (s.customModulatorBuffers[(size_t) k], end);

    std::array<bool, CZIRKSettings::numLFOs> lfoInUse {}, lfoFreqRouted {}, lfoPerVoice {};
    std::array<float*, CZIRKSettings::numLFOs> globalLFOOut {};
    for (int k = 0; k < CZIRKSettings::numLFOs; ++k)
    {
        lfoInUse[(size_t) k] = buffers.lfoNeeded[(size_t) k].load();
        lfoFreqRouted[(size_t) k] = s.isModMatrixDestinationRouted (firstLFOFreqDestination + k);
        lfoPerVoice[(size_t) k] = rawValue (params.lfoPerVoice[(size_t) k]) == 1.0f;
        if (lfoInUse[(size_t) k] && ! lfoPerVoice[(size_t) k])
            globalLFOOut[(size_t) k] = writableSamples (s.globalLFOBuffers[(size_t) k], end);
    }

    std::array<float*, CZIRKSettings::numStepSeqs> stepOut {};
    for (int k = 0; k < CZIRKSettings::numStepSeqs; ++k)
        if (buffers.stepSeqNeeded[(size_t) k].load())
            stepOut[(size_t) k] = writableSamples (s.stepSeqBuffers[(size_t) k], end);

    float* wheelAt = (int) container.pitchWheelAtSample.size() >= end ? container.pitchWheelAtSample.data() : nullptr;
    float* modWheelAt = writableSamples (s.modWheelBuffer, end);
    // Read before the per-voice pass updates it, so global LFO rates in this run are modulated
    // from the voice that an earlier run found to be oldest.
    const int oldest = oldestVoice.load();
    for (int i = startSample; i < end; ++i)
    {
        const bool cellStart = (buffers.blockStartPosition + i) % ZIRKBlockBuffers::controlCell == 0;
        // In MPE mode a cell start must enter this loop even when all ramps have stopped, because
        // a value held back from the previous cell may still be waiting.
        if (pitchMoving || (mpe && cellStart))
            for (int ch = 1; ch <= 16; ++ch)
            {
                auto& ramp = pitchWheelRamps[(size_t) ch];
                const bool perNote = mpe && ch != mpeMasterChannel;
                if (ramp.isSmoothing())
                {
                    // Drawing the value advances the ramp, so it must happen exactly once per
                    // sample and channel. The cast drops the fraction.
                    const int v = (int) ramp.getNextValue();
                    if (perNote)
                    {
                        // Only the latest value is kept: several ramp steps within a cell
                        // overwrite each other, and the voices get the one current at the next
                        // cell start.
                        perNotePitchValue[(size_t) ch] = v;
                        perNotePitchPending[(size_t) ch] = 1;
                    }
                    else
                    {
                        // Outside MPE mode, and for the master channel within it, the bend reaches
                        // all voices in play whatever channel they play on.
                        for (auto* voice : voices)
                            if (voice != nullptr && isInPlay (voice))
                                voice->pitchWheelMoved (v, true);
                    }
                }
                // Renders run cell by cell while this is pending (renderVoices).
                if (perNote && cellStart && perNotePitchPending[(size_t) ch] != 0)
                {
                    // This comes after the ramp step above, so a value drawn on the cell's first
                    // sample is delivered on that same sample.
                    perNotePitchPending[(size_t) ch] = 0;
                    for (auto* voice : voices)
                        if (voice != nullptr && isInPlay (voice) && voice->isPlayingChannel (ch))
                            voice->pitchWheelMoved (perNotePitchValue[(size_t) ch], false);
                }
            }

        if (wheelAt != nullptr)
            wheelAt[i] = s.pitchWheelPosition;

        if (modMoving)
            for (int ch = 1; ch <= 16; ++ch)
            {
                auto& ramp = modWheelRamps[(size_t) ch];
                if (! ramp.isSmoothing())
                    continue;
                const int v = (int) ramp.getNextValue();
                // Controller 1 is the MIDI modulation wheel. In MPE mode it moves only the voices
                // playing on the ramp's channel.
                for (auto* voice : voices)
                    if (voice != nullptr && isInPlay (voice) && (! mpe || voice->isPlayingChannel (ch)))
                        voice->controllerMoved (1, v);
            }
        // What a source read at this sample sees, however far the voices render at once.
        if (modWheelAt != nullptr)
            modWheelAt[i] = (float) s.modWheel.load (std::memory_order_relaxed);

        for (int k = 0; k < 4; ++k)
            if (customOut[(size_t) k] != nullptr)
                customOut[(size_t) k][i] = container.customModulators[k].getNextValue();

        for (int k = 0; k < CZIRKSettings::numLFOs; ++k)
        {
            if (! lfoInUse[(size_t) k])
                continue;
            auto& lfo = container.lfos[k];
            if (lfoFreqRouted[(size_t) k])
            {
                // A global LFO has no voice of its own, so its rate is modulated through the
                // oldest voice, or voice 0 when none is known. By now sample i has been written
                // for the mod wheel, the custom modulators and lower numbered global LFOs, but not
                // for higher ones or the step sequencers.
                const ZIRKModulationContext c { oldest < 0 ? 0 : oldest, i };
                lfo.setPitchModulation (s.getParameterValueWithMatrixModulation (params.lfoFreq[(size_t) k],
                                                                                  firstLFOFreqDestination + k, &c));
                lfo.updateSlotFrequency (0);
            }
            if (! lfoPerVoice[(size_t) k])
            {
                float value = 0.0f;
                // The LFO advances even without an output buffer, so its phase keeps time whether
                // or not the result can be stored.
                lfo.getNextSample (value);
                if (globalLFOOut[(size_t) k] != nullptr)
                    globalLFOOut[(size_t) k][i] = value;
            }
        }

        for (int k = 0; k < CZIRKSettings::numStepSeqs; ++k)
            if (stepOut[(size_t) k] != nullptr)
                stepOut[(size_t) k][i] = container.stepSeqEnvelopes[k].getNextSample (i);
    }

    // Records how far the mod wheel buffer has been filled. Taking the maximum keeps a run from
    // lowering the mark.
    if (modWheelAt != nullptr)
        s.modWheelSamples = juce::jmax (s.modWheelSamples, end);

    // Step 2: routed envelope destinations, and which LFOs shape an envelope setting.
    std::array<bool, lastEnvelopeDestination + 1> routed {};
    // Asked once per run, because the envelope loop below consults these flags for each voice and
    // chunk. The array is indexed directly by destination id.
    for (int d = firstEnvelopeDestination; d <= lastEnvelopeDestination; ++d)
        routed[(size_t) d] = s.isModMatrixDestinationRouted (d);

    std::array<int, CZIRKSettings::numLFOs> envelopeLFOs {};
    int numEnvelopeLFOs = 0;
    // Collects each LFO that modulates an id from 40 to 59. Slots 9 to 40, 9 to 42 and 11 to 59
    // yield the list 0, 2.
    for (int slot = 0; slot < CZIRKSettings::numMatrixSlots; ++slot)
    {
        const int source = s.modMatrixSlots[(size_t) slot].getSource();
        const int destination = s.modMatrixSlots[(size_t) slot].getDestination();
        const int k = source - firstLFOSource;
        if (k < 0 || k >= CZIRKSettings::numLFOs || destination < firstEnvelopeDestination
            || destination > lastEnvelopeTimeDestination)
            continue;
        // An LFO may sit in several slots but must be listed once: rendering it twice for a voice
        // would advance its phase twice. It also keeps the list within its numLFOs entries.
        bool seen = false;
        for (int j = 0; j < numEnvelopeLFOs; ++j)
            seen = seen || envelopeLFOs[(size_t) j] == k;
        if (! seen)
            envelopeLFOs[(size_t) numEnvelopeLFOs++] = k;
    }

    // Cleared first because the voice loop stores a number only when it meets a held key, so -1
    // remains when no key is down. The oldest and newest numbers are not cleared and keep their
    // last value while no voice is active.
    oldestHeldVoice.store (-1);

    std::array<bool, CZIRKSettings::numMSEGs> msegInUse {}, msegSynch {};
    for (int k = 0; k < CZIRKSettings::numMSEGs; ++k)
    {
        msegInUse[(size_t) k] = buffers.msegNeeded[(size_t) k].load();
        msegSynch[(size_t) k] = rawValue (params.msegSynch[(size_t) k]) != 0.0f;
    }

    // Step 3: per voice, LFOs that feed envelopes, the envelopes, the other LFOs, references, displays.
    ZIRKSynthesiserVoice* newestRef = voices.getFirst();
    ZIRKSynthesiserVoice* oldestRef = newestRef;
    ZIRKSynthesiserVoice* heldRef = newestRef;
    int soundingCount = 0, sourceSum = 0;

    // A voice's LFO over the call: its rate, when modulated, is taken at each control cell of the
    // engine's grid (and where the note starts), so where the call starts changes nothing.
    auto renderVoiceLFO = [&] (CZIRKSingleNote& note, int v, int k, float* out, const float* shape, int runEnd)
    {
        auto& lfo = note.getLFO (k);
        constexpr int cell = ZIRKBlockBuffers::controlCell;
        // It runs while its voice sounds (so where it stands at the voice's next note does not
        // depend on the call the voice fell silent in) and holds its value after.
        for (int from = startSample; from < runEnd;)
        {
            const auto at = buffers.blockStartPosition + from;
            const int to = juce::jmin (runEnd, from + cell - (int) (at % cell));
            // A new note usually starts off the grid and cannot wait for the next cell, so it
            // takes its rate at once. If cells were 32 samples, a note starting at position 5
            // would take it at 5 and again at 32.
            if (lfoFreqRouted[(size_t) k] && (at % cell == 0 || (note.firstBlock != 0 && from == startSample)))
            {
                const ZIRKModulationContext c { v, from };
                lfo.setPitchModulation (s.getParameterValueWithMatrixModulation (params.lfoFreq[(size_t) k],
                                                                                  firstLFOFreqDestination + k, &c));
                lfo.updateSlotFrequency (0);
            }
            for (int i = from; i < to; ++i)
            {
                float value = 0.0f;
                lfo.getNextSample (value);
                out[i] = shape != nullptr ? shape[i] * value : value;
            }
            from = to;
        }
        // The LFO stands still here but its envelope shape still applies: a last output of 0.5
        // with a shape value of 0.2 writes 0.1.
        for (int i = runEnd; i < end; ++i)
            out[i] = (shape != nullptr ? shape[i] : 1.0f) * lfo.lastOutput;
    };

    for (auto* voice : voices)
    {
        if (voice == nullptr || ! isInPlay (voice))
            continue;
        // The cast is unchecked, so the voice list must hold nothing but CZIRKSingleNote objects.
        // The voice number then selects this voice's place in the per-voice buffers and tables.
        auto& note = *static_cast<CZIRKSingleNote*> (voice);
        const int v = voice->getVoiceNumber();
        std::array<bool, CZIRKSettings::numLFOs> lfoDone {};
        int activeEnd = startSample; // one past the voice's last sounding chunk of the call

        for (int j = 0; j < numEnvelopeLFOs; ++j)
        {
            const int k = envelopeLFOs[(size_t) j];
            lfoDone[(size_t) k] = true;
            if (! lfoInUse[(size_t) k] || ! lfoPerVoice[(size_t) k])
                continue;
            // These LFOs must be ready before the envelopes that read them. No envelope can shape
            // them yet, and the voice's last sounding chunk is still unknown, so they run to the
            // end of the call.
            if (auto* out = writableSamples (s.voiceLFOBuffers[(size_t) v][(size_t) k], end))
                renderVoiceLFO (note, v, k, out, nullptr, end);
        }

        // Envelopes run from the highest number down, so when a lower one evaluates its
        // modulation, the higher ones in use have already been handled for this run.
        for (int k = CZIRKSettings::numMSEGs; --k >= 0;)
        {
            if (! msegInUse[(size_t) k])
                continue;
            auto& envelope = note.vca.envelopes[(size_t) k];
            // Ended inside the envelope chunk this call starts in: that chunk still counts as
            // sounding to its end, as it does for a call that began at the chunk's start.
            auto& activeChunk = buffers.msegActiveChunk[(size_t) v][(size_t) k];
            // If an envelope that was active at position 32 ends at 37, its chunk is 2. A call
            // starting at 40 also computes chunk 2, so samples 40 to 47 still count as sounding.
            const auto firstChunk = (buffers.blockStartPosition + startSample) / envelopeChunk;
            if (! envelope.isActive() && activeChunk != firstChunk)
            {
                // An ended envelope reads as zero for the whole call: while another envelope keeps
                // the voice sounding, the matrix, the LFO shapes and the amp still read its buffer.
                if (auto* out = writableSamples (s.voiceMSEGBuffers[(size_t) v][(size_t) k], end))
                    std::fill (out + startSample, out + end, 0.0f);
                continue;
            }
            auto* out = writableSamples (s.voiceMSEGBuffers[(size_t) v][(size_t) k], end);
            // Without a buffer, or beyond the range of the activity marks, the envelope is neither
            // advanced nor marked as sounding.
            if (out == nullptr || end > ZIRKBlockBuffers::activitySize)
                continue;
            // The shape data has no voice index and is shared by all voices. Modulated settings
            // must therefore be applied right before each chunk is rendered, or this voice would
            // play with the values left by another.
            auto& data = s.mseg[(size_t) k];
            // Sustain matters in both modes, while times count only when the envelope is free
            // running and steps only when it is synced.
            const bool shapeModulated = routed[(size_t) sustainDestination (k)]
                || (! msegSynch[(size_t) k] ? routed[(size_t) attackTimeDestination (k)] || routed[(size_t) decayTimeDestination (k)]
                                                  || routed[(size_t) releaseTimeDestination (k)]
                                            : routed[(size_t) attackStepsDestination (k)] || routed[(size_t) decayStepsDestination (k)]
                                                  || routed[(size_t) releaseStepsDestination (k)]);

            // Chunks on the engine's grid; a chunk counts as sounding while its envelope is active
            // where it starts, so when a voice falls silent does not depend on the call.
            for (int p = startSample, length = 0; p < end; p += length)
            {
                const auto position = buffers.blockStartPosition + p;
                // Cuts at grid lines: position 37 gives 16 - 5 = 11 samples, then full chunks of
                // 16 follow until the run ends.
                length = juce::jmin (end - p, envelopeChunk - (int) (position % envelopeChunk));
                if (position % envelopeChunk == 0)
                    activeChunk = envelope.isActive() ? position / envelopeChunk : -1;
                // The first test catches a note that starts inside a chunk, the second an envelope
                // that was active at the chunk's start but has ended since. The stored -1 matches
                // no chunk.
                if (envelope.isActive() || activeChunk == position / envelopeChunk)
                {
                    buffers.markMSEGActive (k, v, p, p + length);
                    activeEnd = juce::jmax (activeEnd, p + length);
                }
                // Modulated settings are evaluated at the chunk's first sample and hold for all of
                // it.
                const ZIRKModulationContext c { v, p };
                auto mod = [&] (const std::atomic<float>* value, int destination)
                {
                    return (double) s.getParameterValueWithMatrixModulation (value, destination, &c);
                };
                // A save or the editor may hold the data's lock: the audio thread only tries it,
                // and a chunk that misses it keeps the shape it has until the next chunk.
                const juce::ScopedTryLock dataLock (data.getDataLock(), shapeModulated);
                if (shapeModulated && ! dataLock.isLocked())
                {
                    // The chunk must still be rendered, otherwise the envelope would fall behind
                    // and leave a gap in its buffer.
                    envelope.renderSamples (out, p, length, false);
                    continue;
                }
                // Sustain arrives as a percentage, so 75 becomes 0.75.
                if (routed[(size_t) sustainDestination (k)])
                    data.setSustainLevel (mod (params.sustain[(size_t) k], sustainDestination (k)) * 0.01);
                if (! msegSynch[(size_t) k])
                {
                    if (routed[(size_t) attackTimeDestination (k)])
                        data.applyAttackTime (mod (params.attackTime[(size_t) k], attackTimeDestination (k)));
                    if (routed[(size_t) decayTimeDestination (k)])
                        data.applyDecayTime (mod (params.decayTime[(size_t) k], decayTimeDestination (k)));
                    if (routed[(size_t) releaseTimeDestination (k)])
                        data.applyReleaseTime (mod (params.releaseTime[(size_t) k], releaseTimeDestination (k)));
                }
                else
                {
                    if (routed[(size_t) attackStepsDestination (k)])
                        data.setAttackSteps (mod (params.attackSteps[(size_t) k], attackStepsDestination (k)), s);
                    if (routed[(size_t) decayStepsDestination (k)])
                        data.setDecaySteps (mod (params.decaySteps[(size_t) k], decayStepsDestination (k)), s);
                    if (routed[(size_t) releaseStepsDestination (k)])
                        data.setReleaseSteps (mod (params.releaseSteps[(size_t) k], releaseStepsDestination (k)), s);
                }
                envelope.renderSamples (out, p, length, false);
            }
        }

        // Asked only after the envelope loop, which has by then marked this run's active chunks.
        if (note.isSoundingInBlock (buffers, startSample, numSamples))
        {
            soundingThisBlock[(size_t) v] = 1;
            ++soundingCount;
            sourceSum += note.getActiveSourceCount();

            for (int k = 0; k < CZIRKSettings::numLFOs; ++k)
            {
                // Skips the LFOs handled ahead of the envelopes, which would otherwise advance a
                // second time.
                if (! lfoInUse[(size_t) k] || lfoDone[(size_t) k] || ! lfoPerVoice[(size_t) k])
                    continue;
                auto* out = writableSamples (s.voiceLFOBuffers[(size_t) v][(size_t) k], end);
                if (out == nullptr)
                    continue;
                // The setting counts from 1, so 2 picks envelope buffer 1. Zero or a number out of
                // range leaves the LFO unshaped.
                const int m = (int) rawValue (params.lfoMSEG[(size_t) k]);
                const float* shape = m >= 1 && m <= CZIRKSettings::numMSEGs
                                         ? writableSamples (s.voiceMSEGBuffers[(size_t) v][(size_t) (m - 1)], end)
                                         : nullptr;
                renderVoiceLFO (note, v, k, out, shape, activeEnd);
            }
        }

        // Tested for each voice in play, but it only matters while the provisional first voice is
        // still the candidate. Later candidates were accepted because they qualified.
        if (heldRef != nullptr && ! heldRef->keyIsDown)
            heldRef = nullptr;
        if (oldestRef != nullptr && ! oldestRef->isVoiceActive())
            oldestRef = nullptr;
        if (newestRef != nullptr && ! newestRef->isVoiceActive())
            newestRef = nullptr;
        if (voice->isVoiceActive())
        {
            if (oldestRef == nullptr || voice->wasStartedBefore (*oldestRef))
                oldestRef = voice;
            // Stored after each active voice, so the number settles on the oldest one once the
            // loop has passed them all.
            oldestVoice.store (oldestRef->getVoiceNumber());
            if (voice->keyIsDown)
            {
                if (heldRef == nullptr || voice->wasStartedBefore (*heldRef))
                    heldRef = voice;
                oldestHeldVoice.store (heldRef->getVoiceNumber());
            }
            // The comparison is turned round here: the candidate gives way when it started before
            // the current voice.
            if (newestRef == nullptr || newestRef->wasStartedBefore (*voice))
                newestRef = voice;
            newestVoice.store (newestRef->getVoiceNumber());
        }

        for (int k = 0; k < CZIRKPoly::numOscillatorBanks; ++k)
        {
            // The display tables are flat, one row of maxVoices entries per bank. With 16 voices,
            // bank 1 and voice 3 would land at 16 + 3 = 19.
            container.wtPosDisplay[k * CZIRKPoly::maxVoices + v].store (note.getWavetablePosition (k));
            container.phaseOffsetDisplay[k * CZIRKPoly::maxVoices + v].store (note.getPhaseOffset (k));
        }
        // Relaxed order is enough because each value stands alone and no other data is published
        // through it.
        for (int k = 0; k < CZIRKPoly::numLFOs; ++k)
            container.lfoDisplay[k * CZIRKPoly::maxVoices + v].store (note.getLFO (k).lastOutput, std::memory_order_relaxed);
    }

    // Step 4: global LFO displays.
    for (int k = 0; k < CZIRKPoly::numLFOs; ++k)
        container.globalLfoDisplay[k].store (container.lfos[k].lastOutput, std::memory_order_relaxed);

    // Step 5: the voices.
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice))
            voice->renderNextBlock (buffers, startSample, numSamples);

    // A voice whose envelopes have ended may ring on in its filters: count for how long, from its
    // last sounding sample, so that where a call ends does not move the moment the tail fades.
    const int lastSample = startSample + numSamples - 1;
    for (auto* voice : voices)
        if (voice != nullptr && isInPlay (voice))
        {
            auto& note = *static_cast<CZIRKSingleNote*> (voice);
            // A zero flag means that filter is not yet silent, and one such filter is enough to
            // keep the voice ringing.
            const bool ringing = note.filterSilent[0] == 0 || note.filterSilent[1] == 0 || note.filterSilent[2] == 0;
            if (! ringing || note.isSoundingInBlock (buffers, lastSample, 1))
                note.filterTailSamples = 0;
            else if (note.isSoundingInBlock (buffers, startSample, numSamples))
            {
                int last = lastSample;
                // Walks back to the last sounding sample. In a 64 sample run from 0 with sound up
                // to 47, the tail becomes 63 - 47 = 16, and a fully silent run of 64 after it
                // brings it to 80.
                while (last > startSample && ! note.isSoundingInBlock (buffers, last, 1))
                    --last;
                note.filterTailSamples = lastSample - last;
            }
            else
                note.filterTailSamples += numSamples;
        }

    // Step 6: the voice filters, in order.
    for (int n = 1; n <= 3; ++n)
        routeFilter (buffers, n, startSample, numSamples);

    // These describe the latest run only. When a call is cut into cells, the last piece sets the
    // final counts, while the soundingThisBlock flags set above are not cleared between pieces.
    soundingVoiceCount = soundingCount;
    soundingSourceCount = sourceSum;
}
