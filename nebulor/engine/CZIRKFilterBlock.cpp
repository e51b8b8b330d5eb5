/*
 * Runs one of the block's filter slots over a stretch of audio, for a set of voices or for a
 * single display filter. processFilter turns the type number into a FilterTypeSetup, resets the
 * slot if that is due, and cuts the call at fixed control cells on the running block position. For
 * a new cell it computes each voice's coefficients and the slot's drive, gain and feedback, then
 * hands the chunk to processChunk. That filters voices four at a time in lanes, or passes the
 * remaining families to processVoicesDirect. init must come first, since processFilter returns at
 * once while a slot's group states are null.
 */
#include "CZIRKFilterBlock.h"

#include "CZIRKParamState.h"
#include "CZIRKVcf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Indexed by (type - 17) % 8 for types 17 to 40, so the order of the entries is part of the type
// numbering and must not change on its own.
constexpr int bqfSubtypes[8] = { 18, 20, 17, 19, 22, 21, 23, 24 }; // LPF HPF BPF ALLPASS LOWSHELF HIGHSHELF NOTCH PEAK

// A parameter that was not bound (null pointer) reads as the fallback. Relaxed order is enough for
// a single value, but it gives no ordering between two parameters read one after the other.
float readParam (const std::atomic<float>* p, float fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

bool isRunaway (float x) noexcept
{
    // Written as a negated "not above the level" test because a comparison with NaN is false. A
    // plain "greater than" would let NaN through; infinity is caught either way.
    return ! (std::fabs (x) <= CZIRKFilterBlock::runawayLevel); // also true for NaN
}
} // namespace

CZIRKFilterBlock::CZIRKFilterBlock()
{
    for (auto& r : resetRequested)
        r.store (false);
}

CZIRKFilterBlock::~CZIRKFilterBlock()
{
    // delete[] on a null pointer does nothing, so a block whose init never ran can be destroyed as
    // well.
    for (auto*& g : groupStates)
    {
        delete[] g;
        g = nullptr;
    }
}

void CZIRKFilterBlock::init()
{
    for (auto*& g : groupStates)
    {
        // Calling init again keeps the existing arrays and just zeroes them, so filter memory held
        // in the groups does not survive a second call.
        if (g == nullptr)
            g = new FilterGroupState[numGroups];
        std::memset (static_cast<void*> (g), 0, sizeof (FilterGroupState) * numGroups);
    }
    CZIRKFilterKernels::initTables();
    // Without this, a slot whose type is the same as before init would skip resetSlot and go on
    // with old coefficients and cell numbers.
    forgetTypes();
}

void CZIRKFilterBlock::forgetTypes() noexcept
{
    // -1 lies outside the type ranges that describeFilterType handles, so the next processFilter
    // call with a real type sees a change and resets the slot.
    for (auto& t : lastType)
        t = -1;
}

// Just raises a flag; the work is done by the next processFilter call for that slot, and resetSlot
// lowers the flag again. A slot number out of range is ignored.
void CZIRKFilterBlock::requestReset (int slot) noexcept
{
    if (slot >= 0 && slot < numSlots)
        resetRequested[slot].store (true);
}

bool CZIRKFilterBlock::isResetRequested (int slot) const noexcept
{
    return slot >= 0 && slot < numSlots && resetRequested[slot].load();
}

//==============================================================================
FilterTypeSetup CZIRKFilterBlock::describeFilterType (int type) noexcept
{
    FilterTypeSetup s;
    // Gives the first count stages the same family and subtype and leaves the others at their
    // defaults. The two mixed types, 45 and 46, set their second stage by hand afterwards.
    const auto stages = [&s] (int family, int subtype, int count)
    {
        s.family1 = family; s.subtype1 = subtype;
        if (count >= 2) { s.family2 = family; s.subtype2 = subtype; }
        if (count >= 3) { s.family3 = family; s.subtype3 = subtype; }
    };

    // These types are copies of lower ones with another shaper: type 15 takes index 5, which is
    // type 6, and then gets shaperKind 4. The recursion is one level deep because every entry in
    // the table is below 10.
    if (type >= 10 && type <= 16)
    {
        static constexpr int namesakes[7] = { 0, 1, 2, 3, 4, 6, 9 };
        s = describeFilterType (namesakes[type - 10]);
        s.shaperKind = 4;
        return s;
    }

    if (type >= 0 && type <= 9)
    {
        s.shaperKind = 1;
        s.smoothing = false;
        switch (type)
        {
            case 0: stages (7, 0, 1); s.oversampling = 2; break;
            case 1: stages (8, 0, 1); s.oversampling = 2; break;
            case 2: stages (13, 0, 1); s.outputGain = 0.5f; break;
            case 3: stages (12, 0, 1); break;
            case 4: stages (10, 0, 1); s.oversampling = 2; break;
            case 9: stages (14, 0, 1); s.oversampling = 2; break;
            // Reached by types 5 to 8, which become family 9 with subtypes 10 to 13.
            default: stages (9, 10 + (type - 5), 1); s.oversampling = 2; break;
        }
        return s;
    }

    // Three runs of the same eight responses, with one, two and three stages. Type 26 gives index
    // 9 % 8 = 1 and 9 / 8 + 1 = 2 stages, so two stages of subtype 20; type 33 gives index 0 and
    // three stages of subtype 18 at 4x oversampling.
    if (type >= 17 && type <= 40)
    {
        const int index = (type - 17) % 8;
        stages (1, bqfSubtypes[index], (type - 17) / 8 + 1);
        s.shaperKind = 1;
        s.oversampling = index == 0 ? 4 : 1;
        return s;
    }

    if (type >= 41 && type <= 48)
    {
        s.shaperKind = 1;
        // In this range the odd numbers are the low passes, and those run at 4x oversampling; the
        // even ones run at the base rate.
        const bool lowPass = (type % 2) == 1;
        s.oversampling = lowPass ? 4 : 1;
        switch (type)
        {
            case 41: stages (3, 4, 1); s.outputGain = 1.18f; break;
            case 42: stages (3, 5, 1); break;
            case 43: stages (3, 6, 1); s.outputGain = 1.18f; break;
            case 44: stages (3, 7, 1); break;
            // The second stage has a different subtype from the first, so it is written out here
            // instead of being filled in by the lambda.
            case 45: stages (3, 6, 1); s.family2 = 3; s.subtype2 = 4; s.outputGain = 1.5f; break;
            case 46: stages (3, 7, 1); s.family2 = 3; s.subtype2 = 5; break;
            case 47: stages (3, 6, 2); s.outputGain = 1.5f; break;
            default: stages (3, 7, 2); break;
        }
        return s;
    }

    if (type >= 49 && type <= 57)
    {
        // Here the response changes fastest and the stage count slowest. Type 54 gives kind 5 % 3
        // = 2 and count 5 / 3 + 1 = 2: a two-stage band pass with an output gain of 4.7.
        const int kind = (type - 49) % 3; // 0 LPF, 1 HPF, 2 BPF
        const int count = (type - 49) / 3 + 1;
        stages (2, kind + 1, count);
        s.shaperKind = 1;
        s.oversampling = kind == 0 ? 4 : 1;
        if (kind == 2)
            s.outputGain = count == 1 ? 1.4f : (count == 2 ? 4.7f : 16.0f);
        return s;
    }

    switch (type)
    {
        case 58: s.family1 = 5; s.oversampling = 4; break;
        case 59: s.family1 = 6; s.oversampling = 4; break;
        case 60: s.family1 = 4; s.subtype1 = 8; s.shaperKind = 1; break;
        case 61: s.family1 = 4; s.subtype1 = 9; s.shaperKind = 1; break;
        default: break; // not a type: the defaults stand
    }
    return s;
}

// Takes a snapshot of one slot's parameters, so that a whole processFilter call works with the
// same raw values even if a parameter moves meanwhile.
CZIRKFilterBlock::SlotValues CZIRKFilterBlock::readSlotValues (const CZIRKParamState& p, int slot) noexcept
{
    SlotValues v;
    const std::atomic<float>* type[3] = { p.m_uFilterType_Filter1, p.m_uFilterType_Filter2, p.m_uFilterType_Filter3 };
    const std::atomic<float>* drive[3] = { p.m_fFilterDrive_Filter1, p.m_fFilterDrive_Filter2, p.m_fFilterDrive_Filter3 };
    const std::atomic<float>* env[3] = { p.m_uVCFEnv_Filter1, p.m_uVCFEnv_Filter2, p.m_uVCFEnv_Filter3 };
    const std::atomic<float>* envMod[3] = { p.m_fVCFEnvMod_Filter1, p.m_fVCFEnvMod_Filter2, p.m_fVCFEnvMod_Filter3 };
    const std::atomic<float>* cutoff[3] = { p.m_fFilterCutoff_Filter1, p.m_fFilterCutoff_Filter2, p.m_fFilterCutoff_Filter3 };
    const std::atomic<float>* reso[3] = { p.m_fFilterReso_Filter1, p.m_fFilterReso_Filter2, p.m_fFilterReso_Filter3 };
    const std::atomic<float>* scale[3] = { p.m_fFilterScale_Filter1, p.m_fFilterScale_Filter2, p.m_fFilterScale_Filter3 };
    const std::atomic<float>* gain[3] = { p.m_fFilterGain_Filter1, p.m_fFilterGain_Filter2, p.m_fFilterGain_Filter3 };
    // The range test has to stand before the arrays are indexed. A bad slot number yields the
    // default values.
    if (slot < 0 || slot >= numSlots)
        return v;
    // The parameter is stored as a float and the cast cuts off the fraction, so 16.9 would select
    // type 16.
    v.type = (int) readParam (type[slot], 0.0f);
    v.drive = readParam (drive[slot], v.drive);
    v.envelope = (int) readParam (env[slot], (float) v.envelope);
    v.envelopeAmount = readParam (envMod[slot], v.envelopeAmount);
    v.cutoff = readParam (cutoff[slot], v.cutoff);
    v.resonance = readParam (reso[slot], v.resonance);
    v.scale = readParam (scale[slot], v.scale);
    v.gain = readParam (gain[slot], v.gain);
    return v;
}

//==============================================================================
CZIRKVcf* CZIRKFilterBlock::filterOf (int k) noexcept
{
    // k is a position in the current chunk's selection, not a voice number; selected[k] holds the
    // voice that belongs to it. The selection is rebuilt for each chunk in voice mode, so k must
    // not be kept from one chunk to the next.
    if (currentDisplayFilter != nullptr)
        return currentDisplayFilter;
    return selectedFilters[k];
}

float* CZIRKFilterBlock::inputOf (int k, int channel, float* const* output) noexcept
{
    // The display filter works in place: the output buffer holds its input. Voices also get their
    // result written over their input, but in buffers that belong to the voice.
    if (currentDisplayFilter != nullptr)
        return output[channel];
    return currentVoices->getInput (selected[k], currentSlot, channel);
}

// Clears the stages that the new type uses and prepares their coefficients for its oversampling.
// In voice mode this covers the slot's filters of the voices up to maxVoices, not just the
// sounding ones, so a voice that starts later does not carry on with state from the previous type.
void CZIRKFilterBlock::resetSlot (const Environment& env, int slot, const FilterTypeSetup& setup,
                                  bool displayMode, CZIRKVcf* displayFilters) noexcept
{
    const int families[3] = { setup.family1, setup.family2, setup.family3 };
    const auto resetFilter = [&] (CZIRKVcf& f)
    {
        for (int s = 0; s < CZIRKVcf::numStages; ++s)
        {
            if (families[s] == 0)
                continue;
            f.clearStage (s);
            f.coefficients[s].prepare (env.sampleRate, setup.oversampling, env.a4);
        }
        // Marks the filter as having no plan, so a voice that first runs in the middle of a cell
        // after the reset still computes its controls.
        f.plannedCell = -1;
        if (setup.family1 == 6)
            f.ladder.setMode (juce::dsp::LadderFilterMode::LPF12);
    };

    if (displayMode)
    {
        if (displayFilters != nullptr)
            resetFilter (displayFilters[slot]);
    }
    else if (currentVoices != nullptr)
    {
        const int count = std::min (currentVoices->getNumVoices(), maxVoices);
        for (int v = 0; v < count; ++v)
            if (auto* f = currentVoices->getFilter (v, slot))
                resetFilter (*f);
    }
    // Does the same for the values shared by the slot: drive, gain and feedback are worked out
    // again at the next chunk that runs.
    slotCell[slot] = -1;
    resetRequested[slot].store (false);
}

// Turns the slot's raw values into coefficients for one filter, valid for a whole cell. In voice
// mode modulation and the envelope are sampled once, at the given sample; display mode uses the
// raw values as they are.
void CZIRKFilterBlock::computeVoiceControls (CZIRKVcf& f, const FilterTypeSetup& setup, const SlotValues& raw,
                                             const Environment& env, int slot, int voice, int sample, bool displayMode,
                                             int cellSamples) noexcept
{
    float m = 1.0f;
    float cutoff = raw.cutoff, resonance = raw.resonance, scale = raw.scale;
    if (! displayMode)
    {
        const float a = currentVoices->getModulatedValue (destinationFor (destEnvelopeAmount, slot), raw.envelopeAmount, voice, sample);
        if (a != 0.0f)
        {
            const float e = currentVoices->getEnvelope (voice, std::clamp (raw.envelope, 0, 4), sample);
            // A positive amount lifts the cutoff from a reduced value up to the full one; a
            // negative amount pulls it down from the full one. With a = 50 and e = 0 the factor is
            // 0.5, and with e = 1 it is 1. With a = -50 the same envelope values give 1 and 0.5.
            m = a > 0.0f ? a * 0.01f * e + (100.0f - a) * 0.01f : 1.0f + a * 0.01f * e;
        }
        cutoff = currentVoices->getModulatedValue (destinationFor (destCutoff, slot), raw.cutoff, voice, sample);
        resonance = currentVoices->getModulatedValue (destinationFor (destResonance, slot), raw.resonance, voice, sample);
        scale = currentVoices->getModulatedValue (destinationFor (destScale, slot), raw.scale, voice, sample);
    }

    const bool smooth = setup.smoothing && ! displayMode;
    if (smooth)
    {
        // A voice's first chunk jumps straight to its values; gliding there would make a new note
        // sweep from wherever the filter's last note ended.
        if (f.firstChunk)
        {
            f.cutoffSmoother.setCurrentAndTargetValue (cutoff);
            f.resonanceSmoother.setCurrentAndTargetValue (resonance);
            f.scaleSmoother.setCurrentAndTargetValue (scale);
        }
        else
        {
            f.cutoffSmoother.setTargetValue (cutoff);
            f.resonanceSmoother.setTargetValue (resonance);
            f.scaleSmoother.setTargetValue (scale);
            cutoff = f.cutoffSmoother.getNextValue();
            resonance = f.resonanceSmoother.getNextValue();
            scale = f.scaleSmoother.getNextValue();
        }
    }

    const float K = cutoff * m;
    const float r = resonance;
    const float s = scale;
    const int stagesUsed = setup.numStages();

    switch (setup.family1)
    {
        case 1:
        {
            // At 4x oversampling the cutoff is halved before the clamp, so the upper limit of
            // 22000 is reached at K = 44000 there and at K = 22000 otherwise.
            const float k = setup.oversampling == 4 ? K * 0.5f : K;
            const float freq = std::clamp (k, 200.0f, 22000.0f);
            // With r = 0 these are the Butterworth values for two, four and six poles, so the
            // cascade is flat in the pass band. Resonance raises just the last stage, by 0.1 per
            // unit, or 0.01 with three stages.
            float q[3] = { 0.7071067811865476f + r * 0.1f, 0.0f, 0.0f };
            if (stagesUsed == 3) { q[0] = 0.517638087272644f; q[1] = 0.7071067811865476f; q[2] = 1.9318517f + r * 0.01f; }
            else if (stagesUsed == 2) { q[0] = 0.5411961078643799f; q[1] = 1.306563f + r * 0.1f; }
            // Equals 2 * (s + 1) / 101: about 0.02 at s = 0, 1 at s = 49.5 and 2 at s = 100. It
            // stays above zero for any s from 0 up.
            const float shelf = 0.009900990099009901f * 2.0f * s + 0.019801980198019802f;
            const int subtypes[3] = { setup.subtype1, setup.subtype2, setup.subtype3 };
            for (int st = 0; st < stagesUsed; ++st)
                f.coefficients[st].make (freq, q[st], 1, subtypes[st], shelf);
            break;
        }
        case 2:
        {
            // Several ceilings apply in turn, the lowest one winning. K = 15000 with subtype 2 at
            // 44100 Hz becomes 15001 and then 10000; at a sample rate of 16000 Hz the last limit
            // brings it to 8000. The added 1 keeps the frequency above zero when K is 0.
            float F = std::min (K + 1.0f, 20000.0f);
            if (setup.subtype1 == 2 || setup.subtype1 == 3)
                F = std::min (F, 10000.0f);
            F = std::min (F, (float) (env.sampleRate / 2.0));
            // One eleventh of r on top of 0.7071, so r = 100 gives about 9.8. In the two- and
            // three-stage types the earlier stages stay at 0.3 and this value goes to the last.
            const float V = r * 0.09090909090909091f + 0.7071067811865476f;
            float q[3] = { V, 0.0f, 0.0f };
            if (stagesUsed == 3) { q[0] = 0.3f; q[1] = 0.3f; q[2] = V; }
            else if (stagesUsed == 2) { q[0] = 0.3f; q[1] = V; }
            const int subtypes[3] = { setup.subtype1, setup.subtype2, setup.subtype3 };
            for (int st = 0; st < stagesUsed; ++st)
                f.coefficients[st].make (F, q[st], 2, subtypes[st], s);
            break;
        }
        case 3:
        {
            // The frequency is divided by the oversampling factor: K = 3999 at 4x gives 1000.
            const float freq = (K + 1.0f) / (float) setup.oversampling;
            // With two stages the first one gets no resonance at all and the second gets the full
            // amount, so the control acts once and not twice.
            if (setup.family2 == 3)
            {
                f.coefficients[0].make (freq, 0.0f, 3, setup.subtype1, s);
                f.coefficients[1].make (freq, r * 0.00989999994635582f, 3, setup.subtype2, s);
            }
            else
            {
                f.coefficients[0].make (freq, r * 0.00989999994635582f, 3, setup.subtype1, s);
            }
            break;
        }
        case 5: case 6:
        {
            const int skip = setup.oversampling * 128 - 1;
            f.comb.setParameter ("m_fCombFrequOffset", K, f.firstChunk, skip);
            f.comb.setParameter ("m_fCombLevel", s * 0.125f + 75.0f, f.firstChunk, skip);
            if (setup.family1 == 6)
            {
                // The ladder needs a frequency above zero and a resonance between 0 and 1. The
                // floor covers a K pushed below zero by modulation, and r = 100 gives 0.99, just
                // short of the top.
                f.ladder.setCutoffFrequencyHz (std::max (K + 1.0f, 1.0f));
                f.ladder.setResonance (std::clamp (r * 0.0099f, 0.0f, 1.0f));
            }
            break;
        }
        case 4:
            f.korgCutoff = std::clamp (K, 50.0f, 22000.0f);
            // Runs from 0.02 at r = 0 to about 1.98 at r = 100. The small offset matters because
            // processVoicesDirect divides by this value.
            f.korgK = r * 0.0196078431372549 + 0.019999999552965164;
            f.korgSaturation = (float) ((s - 100.0f) * 0.004f + 1.0f);
            break;
        case 7: case 8: case 9: case 10: case 12: case 13: case 14:
        {
            // The floor keeps the argument of the logarithm below positive. Family 12 doubles K
            // first, so its floor of 50 is reached at K = 25.
            float F = std::max (K, 20.0f);
            if (setup.family1 == 10) F = std::max (K, 50.0f);
            else if (setup.family1 == 12) F = std::max (2.0f * K, 50.0f);
            else if (setup.family1 == 13) F = std::min (std::max (K, 50.0f), 21000.0f);
            // 17.31234 is 12 / ln 2, so the result is a distance in semitones from the tuning
            // note. With A4 at 440 Hz, F = 880 gives 12 and F = 220 gives -12.
            const float note = (float) (17.31234 * std::log (F / f.coefficients[0].getA4()));
            const float q = r * 0.01f;
            const int families[3] = { setup.family1, setup.family2, setup.family3 };
            const int subtypes[3] = { setup.subtype1, setup.subtype2, setup.subtype3 };
            for (int st = 0; st < stagesUsed; ++st)
                f.coefficients[st].make (note, q, families[st], subtypes[st], s);
            break;
        }
        default:
            break;
    }

    // getNextValue took one step, and this takes the rest of the cell's steps at once. The
    // smoothers thus move by the length of a full cell per plan, even if the call ends inside the
    // cell, and the glide does not depend on the host's block size.
    if (smooth)
    {
        f.cutoffSmoother.skip (cellSamples - 1);
        f.resonanceSmoother.skip (cellSamples - 1);
        f.scaleSmoother.skip (cellSamples - 1);
    }
}

// startSample is the place of this call in the voices' buffers, while output is written from its
// own index 0.
void CZIRKFilterBlock::processFilter (VoiceAccess* voices, const SlotValues& raw, const Environment& env, int slot,
                                      float* const* output, int startSample, int numSamples,
                                      bool displayMode, CZIRKVcf* displayFilters, bool forceReset) noexcept
{
    // Decaying filter tails end in denormal numbers, which many processors handle very slowly;
    // they are flushed to zero until this function returns.
    juce::ScopedNoDenormals noDenormals;
    if (slot < 0 || slot >= numSlots || groupStates[slot] == nullptr)
        return;
    if (displayMode ? displayFilters == nullptr : voices == nullptr)
        return;

    // These three are read by filterOf, inputOf and resetSlot, so they have to be set before the
    // reset below.
    currentVoices = displayMode ? nullptr : voices;
    currentDisplayFilter = displayMode ? &displayFilters[slot] : nullptr;
    currentSlot = slot;

    const FilterTypeSetup setup = describeFilterType (raw.type);
    bool resetPass = false;
    // The reset stands before the buffer test that follows, so a call with no samples still
    // carries out a type change or a requested reset.
    if (raw.type != lastType[slot] || forceReset || resetRequested[slot].load())
    {
        resetSlot (env, slot, setup, displayMode, displayFilters);
        resetPass = true;
    }
    lastType[slot] = raw.type;

    if (numSamples < 1 || output == nullptr || output[0] == nullptr || output[1] == nullptr)
        return;

    numSelected = numCallVoices = 0;
    if (displayMode)
    {
        numSelected = 1;
    }
    else
    {
        // voiceCount, the number of voices that exist and maxVoices all limit the loop; the last
        // one also bounds the selection arrays.
        const int count = std::min ({ env.voiceCount, voices->getNumVoices(), maxVoices });
        for (int v = 0; v < count; ++v)
            if (auto* f = voices->getFilter (v, slot); f != nullptr && voices->takesPart (v, slot, startSample, numSamples))
            {
                // callFilters and callVoices keep the voices of the whole call. selected and
                // selectedFilters begin as the same list, but are cut down for each chunk to the
                // voices that run in it.
                callFilters[numCallVoices] = selectedFilters[numCallVoices] = f;
                callVoices[numCallVoices++] = selected[numSelected++] = v;
            }
    }
    if (numSelected == 0)
    {
        // The silence is written in pieces of at most chunkSize, because the 2:1 path fills the
        // sum buffers with two samples for each output sample.
        for (int offset = 0; offset < numSamples; offset += chunkSize)
            writeSilence (setup, slot, output, offset, std::min (numSamples - offset, chunkSize), resetPass);
        return;
    }

    // Chunks end where the control cells end. A chunk at a cell's start plans the controls for
    // the whole cell; one that starts inside it goes on with what the cell's last chunk left,
    // except after a reset, for a voice that starts there, or where nothing was planned.
    bool forcePlan = resetPass || displayMode;
    for (int offset = 0; offset < numSamples;)
    {
        const int sample = startSample + offset;
        const std::int64_t position = env.blockPosition + sample;
        // Rounds down for negative positions too, where plain integer division would round towards
        // zero. If chunkSize were 32, position -1 would give (-1 - 31) / 32 = -1, and intoCell
        // would be -1 + 32 = 31, the last sample of cell -1.
        const std::int64_t cell = position >= 0 ? position / chunkSize : (position - chunkSize + 1) / chunkSize;
        const int intoCell = (int) (position - cell * chunkSize);
        const int cellSamples = chunkSize - intoCell;
        // If chunkSize were 32 and a call of 100 samples began 20 samples into a cell, the chunks
        // would be 12, 32, 32 and 24 long. The next call would then begin 24 samples into its cell
        // and finish it.
        const int n = std::min (numSamples - offset, cellSamples);
        const bool cellStart = intoCell == 0;

        // A voice at rest (its last cell silent) with no input in this chunk is left out: it
        // would only add silence, and leaving it out here is what leaving it out of the whole
        // call does, wherever the call begins. One that ran in an earlier chunk of this cell
        // (its input fell silent inside the cell) runs on to the cell's end, as in one call.
        if (! displayMode)
        {
            numSelected = 0;
            for (int c = 0; c < numCallVoices; ++c)
            {
                const int v = callVoices[c];
                if (callFilters[c]->restingCell && callFilters[c]->runCell != cell && inputIsSilent (v, slot, sample, n))
                    continue;
                // Remembers that the voice ran in this cell, which keeps it running in later
                // chunks of the same cell, including chunks in a following call.
                callFilters[c]->runCell = cell;
                selectedFilters[numSelected] = callFilters[c];
                selected[numSelected++] = v;
            }
        }
        if (numSelected == 0)
        {
            writeSilence (setup, slot, output, offset, n, resetPass);
            offset += n;
            // Dropping the forced plan loses nothing after a reset: plannedCell and slotCell were
            // set to -1 there, so voices that start later are still planned.
            forcePlan = false;
            continue;
        }

        int lastVoice = -1;
        for (int k = 0; k < numSelected; ++k)
        {
            CZIRKVcf* f = filterOf (k);
            lastVoice = displayMode ? -1 : selected[k];
            // Kept per voice and read again further down: it tells loadLane whether the voice goes
            // on with its earlier plan, and tells the comb whether to take new parameters.
            plannedNow[k] = forcePlan || cellStart || f->plannedCell != cell;
            if (plannedNow[k])
            {
                computeVoiceControls (*f, setup, raw, env, slot, lastVoice, sample, displayMode, cellSamples);
                f->plannedCell = cell;
            }
        }

        if (forcePlan || cellStart || slotCell[slot] != cell)
        {
            float d = raw.drive, g = raw.gain, s = raw.scale;
            if (! displayMode)
            {
                // Drive, gain and feedback exist once per slot, so one voice has to supply their
                // modulation. It is the last one in the selection, that is, the running voice with
                // the highest number.
                d = voices->getModulatedValue (destinationFor (destDrive, slot), raw.drive, lastVoice, sample);
                g = voices->getModulatedValue (destinationFor (destGain, slot), raw.gain, lastVoice, sample);
                s = voices->getModulatedValue (destinationFor (destScale, slot), raw.scale, lastVoice, sample);
            }
            float feedback = 0.0f;
            // For these families gain is a percentage (100 gives 1, or 2 from family 7 up),
            // feedback goes from -0.25 at s = 0 to 0 at s = 100, and drive becomes a factor: 0
            // gives 1 and 10 gives about 3.98. Families 4 to 6 keep drive and gain as they are.
            if (setup.family1 <= 3 || setup.family1 >= 7)
            {
                g *= setup.family1 <= 3 ? 0.01f : 0.02f;
                feedback = s * 0.0025f - 0.25f;
                d = std::pow (10.0f, 0.06f * d);
            }
            cellDrive[slot] = d;
            cellGain[slot] = setup.outputGain * g;
            cellFeedback[slot] = feedback;
            // The display leaves -1 behind, so a voice call that follows on the same slot does not
            // take over its drive and gain.
            slotCell[slot] = displayMode ? -1 : cell;
        }

        // The output pointers are moved on to this chunk here, whereas the voices' buffers are
        // reached through the sample index passed beside them.
        float* const advanced[2] = { output[0] + offset, output[1] + offset };
        processChunk (n, sample, advanced, setup, slot, cellGain[slot], cellDrive[slot], cellFeedback[slot],
                      displayMode, resetPass, cellSamples, n == cellSamples);

        if (! displayMode)
            for (int k = 0; k < numSelected; ++k)
            {
                CZIRKVcf* f = filterOf (k);
                f->clearFirstChunk();
                // A sounding voice is found loud within its first few samples.
                for (int ch = 0; ch < 2 && ! f->cellLoud; ++ch)
                {
                    // The filters write their result over the voice's input, so this looks at what
                    // the voice put out. cellLoud stays set until the cell ends, which may be in a
                    // later call.
                    const float* y = inputOf (k, ch, output) + sample;
                    for (int i = 0; i < n; ++i)
                        if (std::abs (y[i]) > restingLevel)
                        {
                            f->cellLoud = true;
                            break;
                        }
                }
            }
        offset += n;
        forcePlan = displayMode;

        // A cell ends: each voice's rest is what its output was over that cell.
        if (! displayMode && n == cellSamples)
            for (int c = 0; c < numCallVoices; ++c)
            {
                CZIRKVcf* f = callFilters[c];
                f->restingCell = ! f->cellLoud;
                f->cellLoud = false;
            }
    }
}

// The test is for exact zero on both channels. Very quiet input still counts as signal, and so
// does NaN, while -0.0 counts as silence.
bool CZIRKFilterBlock::inputIsSilent (int voice, int slot, int start, int n) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        const float* in = currentVoices->getInput (voice, slot, ch) + start;
        for (int i = 0; i < n; ++i)
            if (in[i] != 0.0f)
                return false;
    }
    return true;
}

void CZIRKFilterBlock::writeSilence (const FilterTypeSetup& setup, int slot, float* const* output, int offset, int n,
                                     bool resetPass) noexcept
{
    // Lane families overwrite the range with the (silent) sum; the 2:1 decimator is fed that
    // silence too, so its history decays as it would with quiet voices.
    if (! setup.usesLanes() || resetPass)
        return;
    if (setup.oversampling == 2)
    {
        std::fill (sumL, sumL + 2 * n, 0.0f);
        std::fill (sumR, sumR + 2 * n, 0.0f);
        slotDecimators[slot].process (sumL, sumR, 2 * n, output[0] + offset, output[1] + offset);
    }
    else
    {
        std::fill (output[0] + offset, output[0] + offset + n, 0.0f);
        std::fill (output[1] + offset, output[1] + offset + n, 0.0f);
    }
}

// Lane families replace the output range with the sum of the voices; the direct families add to
// what it already holds.
void CZIRKFilterBlock::processChunk (int n, int start, float* const* output, const FilterTypeSetup& setup, int slot,
                                     float gain, float drive, float feedback, bool displayMode, bool resetPass,
                                     int cellSamples, bool endsCell) noexcept
{
    if (! setup.usesLanes())
    {
        processVoicesDirect (n, start, output, setup, slot, gain, drive, displayMode, resetPass, cellSamples);
        return;
    }

    int shaper = 0;
    // A drive factor of exactly 1, which is what a drive value of 0 gives, selects the chain
    // without shaper 1. Kind 4 is kept whatever the drive is.
    if (setup.shaperKind == 4) shaper = 4;
    else if (setup.shaperKind == 1 && drive != 1.0f) shaper = 1;
    CZIRKFilterKernels::StageSelection stages { setup.family1, setup.subtype1, setup.family2, setup.subtype2, setup.family3, setup.subtype3 };
    chainKernel = CZIRKFilterKernels::chooseChain (implementation, stages, shaper);
    if (! chainKernel.isValid())
        return;

    const int o = std::clamp (setup.oversampling, 1, 4);
    // From here on n counts output samples and N counts oversampled ones; the lane and sum buffers
    // are indexed by the latter.
    const int N = o * n;
    std::fill (sumL, sumL + N, 0.0f);
    std::fill (sumR, sumR + N, 0.0f);

    FilterGroupState* groups = groupStates[slot];
    // Voices are packed in selection order. Ten voices fill groups 0 and 1 and two lanes of group
    // 2, whose other two lanes are cleared below.
    for (int g = 0; g * 4 < numSelected; ++g)
    {
        FilterGroupState& group = groups[g];
        const int lanes = std::min (4, numSelected - 4 * g);

        for (int lane = 0; lane < lanes; ++lane)
        {
            const int k = 4 * g + lane;
            const float* inL = inputOf (k, 0, output);
            const float* inR = inputOf (k, 1, output);
            // In display mode the buffer pointer was already moved on to this chunk, so adding
            // start as well would count the offset twice.
            const int base = displayMode ? 0 : start;
            // Oversampled: each input sample followed by o - 1 zeros.
            for (int i = 0; i < n; ++i)
            {
                // With o = 4, input sample 3 goes to index 12 and indices 13 to 15 are zero.
                const int j = i * o;
                group.inL[j][lane] = inL[base + i];
                group.inR[j][lane] = inR[base + i];
                for (int r = 1; r < o; ++r)
                    group.inL[j + r][lane] = group.inR[j + r][lane] = 0.0f;
            }
            if (! displayMode)
                currentVoices->markInputNotClear (selected[k], slot);
            // The length given is that of the whole cell, not of this chunk, so a cell split
            // between two calls is treated like one that was run in a single piece.
            filterOf (k)->loadLane (&group, lane, gain, drive, feedback, setup, o * cellSamples, ! plannedNow[k]);
        }

        // Empty lanes of the last group: mask 0 silences them; cleared so they stay cheap.
        for (int lane = lanes; lane < 4; ++lane)
        {
            for (auto& unit : group.units)
            {
                unit.mask[lane] = 0;
                unit.line[lane] = nullptr;
                for (int k = 0; k < 8; ++k)
                    unit.C[k][lane] = unit.dC[k][lane] = 0.0f;
                for (int k = 0; k < 5; ++k)
                    unit.R[k][lane] = 0.0f;
            }
            for (int c = 0; c < FilterGroupState::numChain; ++c)
                group.chain[c][lane] = group.chainInc[c][lane] = 0.0f;
            group.feedbackL[lane] = group.feedbackR[lane] = 0.0f;
            for (int j = 0; j < N; ++j)
                group.inL[j][lane] = group.inR[j][lane] = 0.0f;
        }

        std::fill (groupSumL, groupSumL + N, 0.0f);
        std::fill (groupSumR, groupSumR + N, 0.0f);
        CZIRKFilterKernels::runChain (chainKernel, group, groupSumL, groupSumR, laneOutL, laneOutR, N, endsCell || displayMode);

        // A lane whose output or registers ran away is silenced for this chunk and its voice's
        // filter state cleared, so it can neither reach the sum nor keep feeding itself.
        bool anyRunaway = false;
        bool runaway[4] = { false, false, false, false };
        // All four lanes of a sample side by side; branch-free, so the compiler vectorises it.
        int outputRunaway[4] = { 0, 0, 0, 0 };
        for (int j = 0; j < N; ++j)
            for (int lane = 0; lane < 4; ++lane)
                outputRunaway[lane] |= (int) isRunaway (laneOutL[4 * j + lane]) | (int) isRunaway (laneOutR[4 * j + lane]);
        for (int lane = 0; lane < lanes; ++lane)
        {
            bool bad = outputRunaway[lane] != 0;
            // The registers are tested as well as the output, because one can run away while the
            // samples of this chunk still look normal.
            for (int u = 0; u < FilterGroupState::numUnits && ! bad; ++u)
                for (int r = 0; r < 5 && ! bad; ++r)
                    bad = isRunaway (group.units[u].R[r][lane]);
            bad = bad || isRunaway (group.feedbackL[lane]) || isRunaway (group.feedbackR[lane]);
            runaway[lane] = bad;
            anyRunaway = anyRunaway || bad;
        }
        if (anyRunaway)
        {
            for (int j = 0; j < N; ++j)
            {
                // The sum is built again from the lanes that remain. Subtracting the bad lane
                // would not work, since NaN or infinity in a sum cannot be taken out again.
                groupSumL[j] = groupSumR[j] = 0.0f;
                for (int lane = 0; lane < lanes; ++lane)
                {
                    if (runaway[lane])
                        laneOutL[4 * j + lane] = laneOutR[4 * j + lane] = 0.0f;
                    groupSumL[j] += laneOutL[4 * j + lane];
                    groupSumR[j] += laneOutR[4 * j + lane];
                }
            }
        }
        for (int j = 0; j < N; ++j)
        {
            sumL[j] += groupSumL[j];
            sumR[j] += groupSumR[j];
        }

        // Voice decimators are picked by slot and voice number, not by lane. A voice can move to
        // another lane when one before it is left out of a chunk, and its decimator history has to
        // move with it.
        CZIRKHalfBandDecimator* laneDecimators[4] = {};
        float* laneDecimatedL[4] = {};
        float* laneDecimatedR[4] = {};
        for (int lane = 0; lane < lanes; ++lane)
        {
            const int k = 4 * g + lane;
            CZIRKVcf* f = filterOf (k);
            if (! displayMode)
            {
                float* outL = inputOf (k, 0, output) + start;
                float* outR = inputOf (k, 1, output) + start;
                if (o == 1)
                {
                    for (int j = 0; j < n; ++j)
                    {
                        outL[j] = laneOutL[4 * j + lane];
                        outR[j] = laneOutR[4 * j + lane];
                    }
                }
                else if (o == 2)
                {
                    // Decimated below, all lanes of the group together.
                    laneDecimators[lane] = &voiceDecimators[slot * maxVoices + selected[k]];
                    laneDecimatedL[lane] = outL;
                    laneDecimatedR[lane] = outR;
                }
                else
                {
                    // Takes one of every four samples. The factor 4 makes up for the level lost
                    // when three zeros were put after each input sample.
                    for (int j = 0; j < n; ++j)
                    {
                        outL[j] = 4.0f * laneOutL[4 * (o * j) + lane];
                        outR[j] = 4.0f * laneOutR[4 * (o * j) + lane];
                    }
                }
            }
            // The order matters: recovery comes after the lane is stored, so that the runaway
            // registers do not overwrite the cleared state.
            f->storeLane();
            if (runaway[lane])
                f->recoverFromRunaway();
        }
        // Has to run before the next group, which uses the same lane output buffers.
        if (o == 2 && ! displayMode)
            CZIRKHalfBandDecimator::processLanes (laneDecimators, lanes, laneOutL, laneOutR, N, laneDecimatedL,
                                                  laneDecimatedR);
    }

    // The display's reset pass only settles its filters; a voice's reset pass is heard: a note
    // that starts in it must sound as one that starts a block later.
    if (resetPass && displayMode)
        return;

    if (o == 1)
    {
        std::copy (sumL, sumL + n, output[0]);
        std::copy (sumR, sumR + n, output[1]);
    }
    else if (o == 2)
    {
        // This is the slot's own decimator, separate from those of the voices. writeSilence feeds
        // the same one, so its history has no gap when the voices pause.
        slotDecimators[slot].process (sumL, sumR, N, output[0], output[1]);
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            output[0][j] = 4.0f * sumL[o * j];
            output[1][j] = 4.0f * sumR[o * j];
        }
    }
}

// Handles families 4, 5 and 6 one voice after another, in place in the voice's own buffers.
void CZIRKFilterBlock::processVoicesDirect (int n, int start, float* const* output, const FilterTypeSetup& setup, int slot,
                                            float gain, float drive, bool displayMode, bool resetPass, int cellSamples) noexcept
{
    // Only the display's reset pass settles the filters unheard: a voice's is filtered as any
    // later call, so a note that starts in it sounds the same whatever the host's block size.
    const bool hidden = resetPass && displayMode;
    for (int k = 0; k < numSelected; ++k)
    {
        CZIRKVcf& f = *filterOf (k);
        float* io[2] = { inputOf (k, 0, output) + (displayMode ? 0 : start), inputOf (k, 1, output) + (displayMode ? 0 : start) };
        if (! displayMode)
            currentVoices->markInputNotClear (selected[k], slot);

        if (setup.family1 == 4)
        {
            f.korgSaturationOn = 1;
            f.updateKorgCoefficients();
            const double K35 = f.korgK;
            for (int ch = 0; ch < 2; ++ch)
            {
                // Three one-pole filters per channel: entries 0 to 2 serve the first channel and 3
                // to 5 the second, so the channels share no state.
                CVAOnePoleFilter& hp1 = f.onePoles[3 * ch];
                CVAOnePoleFilter& hp2 = f.onePoles[3 * ch + 1];
                CVAOnePoleFilter& lp = f.onePoles[3 * ch + 2];
                for (int j = 0; j < n; ++j)
                {
                    const double y1 = hp1.processSample (io[ch][j]);
                    // The feedback comes from what the two loop filters hold from the previous
                    // sample. It is added before they run, so the loop can be solved for the
                    // current sample without an extra delay.
                    const double S = lp.getFeedbackOutput() + hp2.getFeedbackOutput();
                    double u = (S + y1) * f.korgAlpha0 * K35;
                    if (f.korgSaturationOn != 0)
                        u = std::tanh (u * f.korgSaturation);
                    // The return value is dropped on purpose: this call moves the two loop filters
                    // on for the next sample, while the output is taken from u, ahead of them.
                    lp.processSample (hp2.processSample ((float) u));
                    // Takes the factor K35 out again, so that resonance does not also set the
                    // level. The test avoids a division by zero.
                    float y = (float) (K35 > 0.0 ? u / K35 : u);
                    // The states are checked too because tanh turns an infinite u into 1, so the
                    // output alone would not show that a filter has run away.
                    if (isRunaway (y) || ! std::isfinite (lp.state) || ! std::isfinite (hp2.state) || ! std::isfinite (hp1.state))
                    {
                        hp1.reset();
                        hp2.reset();
                        lp.reset();
                        y = 0.0f;
                    }
                    // In a hidden pass the filters still run and settle, but the buffer keeps the
                    // samples it had.
                    if (! hidden)
                        io[ch][j] = y;
                }
            }
        }

        else if (setup.family1 == 5 || setup.family1 == 6)
        {
            const int o = 4;
            const int N = o * n;
            float* up[2] = { scratchL, scratchR };
            juce::dsp::AudioBlock<float> voiceBlock (io, 2, (size_t) n);
            juce::dsp::AudioBlock<float> upBlock (up, 2, (size_t) N);
            f.oversampler.upsampleBlock (voiceBlock, upBlock, n);

            // The comb takes new drive and gain just when the voice was planned in this chunk. The
            // length is that of the cell at 4x: a cell of 32 samples gives 127.
            if (plannedNow[k])
            {
                const int skip = o * cellSamples - 1;
                f.comb.setParameter ("m_fCombDryWet", 100.0f, true, skip);
                f.comb.setParameter ("m_fCombDrive", drive, f.firstChunk, skip);
                f.comb.setParameter ("m_fCombGain", gain, f.firstChunk, skip);
            }
            // Family 6 sends the signal through the ladder and then the comb, both at the raised
            // rate; family 5 uses the comb alone.
            if (setup.family1 == 6)
            {
                juce::dsp::ProcessContextReplacing<float> context (upBlock);
                f.ladder.process (context);

                // The ladder has no guard of its own: a runaway restarts it and is not passed on.
                bool bad = false;
                for (int ch = 0; ch < 2 && ! bad; ++ch)
                    for (int j = 0; j < N && ! bad; ++j)
                        bad = isRunaway (up[ch][j]);
                if (bad)
                {
                    // The buffers are cleared before the comb runs; otherwise the bad samples
                    // would enter it and could come back after the ladder was reset.
                    std::fill (scratchL, scratchL + N, 0.0f);
                    std::fill (scratchR, scratchR + N, 0.0f);
                    f.ladder.reset();
                }
            }
            f.comb.processBlock (up, N);
            if (! hidden)
                f.oversampler.downsampleBlock (upBlock, voiceBlock, N);
        }

        // Mixes the voice into the output. The display needs no mixing, as its result is already
        // in the output buffer.
        if (! displayMode)
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < n; ++j)
                    output[ch][j] += io[ch][j];
    }
}
