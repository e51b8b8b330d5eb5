/*
 * Generates the values of a small multi-slot oscillator: LFO waves, filtered noise, or bare phases
 * and increments for unison voices. setParameters, setNote or startLFO settle a base frequency,
 * updateSlotRange turns it into per-slot increments, and the render calls then step the phases by
 * them. Calls that alter ratios, glide, drift or pitch modulation do not all refresh the
 * increments, so such a change can wait for the next frequency update. Noise has a per-value path
 * and a run-based stereo path that share the same members and must advance them alike. Output
 * stays at its resting level until setNote or startLFO marks the oscillator initialised.
 */
#include "nebulor/engine/CZIRKOscillator.h"

#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "platform/Clock.h"
#include "platform/Random15.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#endif

namespace
{
// A missing parameter reads as 0. Relaxed order is enough because the value is used alone and
// guards no other data.
float load (const std::atomic<float>* p) noexcept { return p != nullptr ? p->load (std::memory_order_relaxed) : 0.0f; }

// Anything under 3 BPM, including an unset 0, counts as no tempo and falls back to 120, which also
// keeps the 60 / bpm divisions finite.
double effectiveBpm (const CZIRKSettings& s) noexcept
{
    const double bpm = s.tempoBpm.load();
    return bpm < 3.0 ? 120.0 : bpm;
}

constexpr int noiseLowCutDestination = 81;
constexpr int noiseHighCutDestination = 82;
constexpr int noiseResonanceDestination = 83;
} // namespace

CZIRKOscillator::CZIRKOscillator (CZIRKSettings& s, CZIRKOscillatorBank* b) : settings (s), bank (b)
{
    // Small cleared buffers give every slot pointer a valid target before sizeSlotBuffers sets the
    // real length.
    for (int i = 0; i < maxSlots; ++i)
    {
        phaseBuffers[(size_t) i].setSize (1, 16);
        phaseBuffers[(size_t) i].clear();
        phasePointers[(size_t) i] = phaseBuffers[(size_t) i].getWritePointer (0);
    }
    incrementBuffer.setSize (1, 16);
    incrementBuffer.clear();
    incrementPointer = incrementBuffer.getWritePointer (0);
    ratio.fill (1.0f);
    // No real slot count equals -1, so the first setParameters call cannot take its
    // unchanged-values exit.
    slotCount = -1;

    // Its own generator: a voice may be built while another thread renders.
    platform::Random15 r ((uint32_t) (platform::Clock::nowMs() / 1000));
    seed = r.next();
    // A zero state would make the minimal standard generator return 0 forever.
    if (seed == 0)
        seed = 1;
}

float CZIRKOscillator::portamento() const noexcept
{
    return settings.paramState != nullptr ? load (settings.paramState->m_fPortamento) : 0.0f;
}

// The -1 result matches neither test made on it: an oscillator without a bank counts as exciter
// off (not 1), and restartSlot resets its phase instead of randomising it (not 0).
float CZIRKOscillator::bankParameter (int which) const noexcept
{
    auto* ps = settings.paramState.get();
    if (bank == nullptr || ps == nullptr)
        return -1.0f;
    const std::atomic<float>* exciter[] = { ps->m_bExciterOnOff_OscA, ps->m_bExciterOnOff_OscB,
                                            ps->m_bExciterOnOff_OscC, ps->m_bExciterOnOff_OscD };
    const std::atomic<float>* retrig[] = { ps->m_bOscRetrigOnOff_OscA, ps->m_bOscRetrigOnOff_OscB,
                                           ps->m_bOscRetrigOnOff_OscC, ps->m_bOscRetrigOnOff_OscD };
    const int k = bank->getBankIndex();
    if (k < 0 || k > 3)
        return -1.0f;
    return load (which == 0 ? exciter[k] : retrig[k]);
}

float CZIRKOscillator::lfoParameter (int which) const noexcept
{
    auto* ps = settings.paramState.get();
    if (ps == nullptr || lfoIndex < 0 || lfoIndex > 4)
        return 0.0f;
    const std::atomic<float>* phases[] = { ps->m_fLFOPhase_LFO1, ps->m_fLFOPhase_LFO2, ps->m_fLFOPhase_LFO3,
                                           ps->m_fLFOPhase_LFO4, ps->m_fLFOPhase_LFO5 };
    const std::atomic<float>* ramps[] = { ps->m_fLFORamp_LFO1, ps->m_fLFORamp_LFO2, ps->m_fLFORamp_LFO3,
                                          ps->m_fLFORamp_LFO4, ps->m_fLFORamp_LFO5 };
    return load (which == 0 ? phases[lfoIndex] : ramps[lfoIndex]);
}

// Scales the tuned note by frequencyParameter / 440, so 440 leaves the tuning as it is and 220
// drops it an octave. Notes above 127 use 127, and a negative note gives 0 Hz.
float CZIRKOscillator::tunedFrequency (int midiNote) const noexcept
{
    if (midiNote < 0)
        return 0.0f;
    return settings.getNoteFrequency (juce::jmin (midiNote, 127), settings.a4Frequency) * frequencyParameter / 440.0f;
}

// Returns to a silent, stopped sine. The note, noise table position, random seed, pink filter
// state and slot count survive. restartFlag is left set so that the next filter update jumps to
// its targets instead of sweeping from old values.
void CZIRKOscillator::reset()
{
    running = false;
    lfoIndex = 0;
    rampGain = 0.0f;
    heldValue = 0.0f;
    holdCounter = -1.0f;
    highPass.clearState();
    lowPass.clearState();
    reserved = 0;
    inverted = 0;
    initialised = 0;
    baseFrequency = 0.0f;
    wave = 0;
    frequencyParameter = 0.0f;
    octave = 0;
    cents = 0.0f;
    pitchModulation = 0.0f;
    lastPortamento = 0.0f;
    lastPolyphony = 0;
    retriggerFade = 0;
    lastOutput = 0.0f;
    // With resonance at 0 or above, the computed q is never 0, so the first updateNoiseFilter
    // after a reset recalculates both filters.
    lastLowCut = lastHighCut = lastQ = 0.0f;
    noiseFilterCountdown = 0;
    // Smoothing lengths count noise values, and updateNoiseFilter consumes 65 of them at a time:
    // at 44100 Hz the low cut takes 8820 steps, about 136 updates.
    lowCut.reset ((int) std::floor (sampleRate * 0.2));
    highCut.reset ((int) std::floor (sampleRate * 0.1));
    resonance.reset ((int) std::floor (sampleRate * 0.1));
    for (int i = 0; i < maxSlots; ++i)
    {
        phase[(size_t) i] = 0.0f;
        ratio[(size_t) i] = 1.0f;
        frequency[(size_t) i] = 0.0f;
        drift[(size_t) i] = 0.0f;
        driftState[(size_t) i] = 0.0f;
    }
    fmOffset = 0.0f;
    restartFlag = true;
}

void CZIRKOscillator::setParameters (int rate, int newWave, int newSlotCount, float newFrequencyParameter,
                                     int newOctave, float newCents)
{
    sampleRate = rate;
    const float porta = portamento();
    const int polyphony = settings.numberOfVoices;
    // Portamento is compared as well because updateSlotRange uses it to choose between the gliding
    // and the plain base frequency.
    if (newWave == wave && newFrequencyParameter == frequencyParameter && newCents == cents && newOctave == octave
        && newSlotCount == slotCount && polyphony == lastPolyphony && porta == lastPortamento)
        return;

    wave = newWave;
    frequencyParameter = newFrequencyParameter;
    cents = newCents;
    octave = newOctave;
    slotCount = newSlotCount;
    lastPolyphony = polyphony;
    lastPortamento = porta;
    // Note 69 yields frequencyParameter itself; note 81 with 440 gives 2^1 * 440 = 880. This also
    // replaces a frequency given to startLFO, so startLFO has to follow any setParameters call
    // that changes something.
    baseFrequency = std::pow (2.0f, (float) (note - 69) / 12.0f) * frequencyParameter;
    for (int i = 0; i < maxSlots; ++i)
        updateSlotFrequency (i);
}

// Needs frequencyParameter from setParameters first, since tunedFrequency scales by it. The glide
// target set here is what prepareGlide later reads as its destination.
void CZIRKOscillator::setNote (int newNote)
{
    note = newNote;
    const float f = tunedFrequency (newNote);
    restartFlag = true;
    noiseFilterCountdown = 0;
    baseFrequency = f;
    // A glide under way bends towards the new note from where it stands; otherwise the value
    // jumps, and prepareGlide may then move the start back to the earlier note.
    if (glide.isSmoothing())
        glide.setTargetValue (f);
    else
        glide.setCurrentAndTargetValue (f);
    for (int i = 0; i < maxSlots; ++i)
        updateSlotFrequency (i);
    initialised = 1;
}

void CZIRKOscillator::updateSlotFrequency (int i)
{
    if (i >= 0 && i < maxSlots)
        updateSlotRange (i, i + 1);
}

void CZIRKOscillator::updateSlotFrequencies (int count)
{
    // Counts outside 0..24 are clamped, so zero or less updates nothing.
    updateSlotRange (0, juce::jlimit (0, maxSlots, count));
}

void CZIRKOscillator::updateSlotRange (int first, int end)
{
    // What the slots share is worked out once. The drift walk moves in stepExciterWalk, with time;
    // a frequency update only reads it. The glide moves on in advanceGlide only: reading it here
    // per slot would run it faster the more unison slots there are.
    const bool exciter = bankParameter (0) == 1.0f;
    // The glide applies to stopped oscillators only. A running LFO keeps its own rate whatever the
    // portamento setting.
    float b = baseFrequency;
    if (! running && portamento() > 0.0f)
        b = glide.getCurrentValue();
    // Pitch offset in octaves: 1 octave and 600 cents give 1.5, a factor of 2^1.5, about 2.83.
    const float o = cents * (1.0f / 1200.0f) + (float) octave;
    const float common = b * pitchFactor1 * pitchFactor2 * (1.0f + pitchModulation);
    const float rate = (float) sampleRate;
    // Only the pitch generator uses slot ratios and the FM offset; the other waves give all slots
    // the same pitch apart from drift.
    if (wave == pitchGenerator)
    {
        const float scaled = settings.fastPowerOfTwo (o) * common;
        for (int i = first; i < end; ++i)
        {
            const auto s = (size_t) i;
            // Drift left from an earlier walk would keep the slot detuned after the exciter is
            // switched off.
            if (! exciter)
                drift[s] = 0.0f;
            frequency[s] = scaled * ratio[s] + drift[s] + fmOffset;
            // The increment is in cycles per sample: 441 Hz at 44100 Hz is 0.01. A rate of 0
            // freezes the phase instead of dividing by zero.
            increment[s] = sampleRate > 0 ? frequency[s] / rate : 0.0f;
        }
    }
    else
    {
        const float f = std::pow (2.0f, o) * common;
        for (int i = first; i < end; ++i)
        {
            const auto s = (size_t) i;
            if (! exciter)
                drift[s] = 0.0f;
            frequency[s] = f + drift[s];
            increment[s] = sampleRate > 0 ? frequency[s] / rate : 0.0f;
        }
    }
}

// Each step shrinks the old state by decay and adds a small random push. Draws of 0..32767 map to
// about -1e-5..1e-5, so from rest with scale 1 a slot moves at most about 0.0032 Hz. The new drift
// is heard once the slot frequencies are next updated.
void CZIRKOscillator::stepExciterWalk (int count, platform::Random15& random, float decay, float scale) noexcept
{
    if (bankParameter (0) != 1.0f)
        return;
    for (int i = 0; i < juce::jmin (count, maxSlots); ++i)
    {
        const auto s = (size_t) i;
        driftState[s] = driftState[s] * decay + ((float) random.next() * 6.103702e-10f - 1.0e-5f) * scale;
        drift[s] = driftState[s] * 316.22778f;
    }
}

// Only phase and drift belong to slot i. The sample-and-hold state, ramp gain and noise colour
// state are shared, so resetting any slot restarts them for the whole oscillator.
void CZIRKOscillator::resetSlot (int i)
{
    const auto s = (size_t) i;
    if (running)
    {
        // The LFO start phase is a percentage: 25 starts the wave at 0.25. An index outside 0..4
        // leaves the phase where it was.
        if (lfoIndex >= 0 && lfoIndex <= 4)
            phase[s] = lfoParameter (0) * 0.01f;
    }
    else
    {
        phase[s] = 0.0f;
    }
    drift[s] = 0.0f;
    driftState[s] = 0.0f;
    heldValue = 0.0f;
    holdCounter = -1.0f;
    rampGain = 0.0f;
    brownState = brownRaw = 0.0f;
    pink.fill (0.0f);
}

// With retrigger off in the bank, a stopped oscillator gets a random phase and keeps its drift; in
// all other cases the slot is fully reset. running is assigned last because both the test here and
// resetSlot depend on its previous state.
void CZIRKOscillator::restartSlot (int i, bool shouldRun)
{
    if (! running && bankParameter (1) == 0.0f)
    {
        randomisePhase (i);
        running = shouldRun;
        return;
    }
    resetSlot (i);
    running = shouldRun;
}

void CZIRKOscillator::randomisePhase (int i) noexcept
{
    // rand() / 32767 reaches 1.0 once in 32768 draws; phases live in 0 <= p < 1.
    float p = (float) (randomSource != nullptr ? *randomSource : settings.voiceRandom).next() / 32767.0f;
    phase[(size_t) i] = p >= 1.0f ? 0.0f : p;
}

// Computes 16807 * seed modulo 2^31 - 1 in 32-bit arithmetic by multiplying the two halves of the
// seed apart. Seed 131072 gives lo = 0 and hi = 33614, then 846 * 65536 + 1 = 55443457, which
// equals 2202927104 - 2147483647.
int CZIRKOscillator::nextRandom() noexcept
{
    uint32_t lo = 16807u * (uint32_t) (seed & 0xFFFF);
    const uint32_t hi = 16807u * ((uint32_t) seed >> 16);
    lo += (hi & 0x7FFFu) << 16;
    lo += hi >> 15;
    // Clearing the top bit and adding 1 subtracts 2^31 - 1, which brings the sum back into the
    // generator's range.
    if (lo > 0x7FFFFFFFu)
        lo = (lo & 0x7FFFFFFFu) + 1u;
    seed = (int) lo;
    return seed;
}

// Maps the state linearly onto -1..1; a state of 2^30 gives 0.
float CZIRKOscillator::randomBipolar() noexcept
{
    return (float) ((double) nextRandom() * (1.0 / 2147483648.0) * 2.0 - 1.0);
}

void CZIRKOscillator::sizeSlotBuffers (int i, int samples)
{
    const auto s = (size_t) i;
    // Old contents are not kept, and setSize may move the storage, so the cached pointer must be
    // fetched again right after it. Pointers handed out earlier by the getters may then be stale.
    phaseBuffers[s].setSize (1, juce::jmax (1, samples), false, true, true);
    phasePointers[s] = phaseBuffers[s].getWritePointer (0);
    // Increments are stored for slot 0 alone, in a buffer as long as its phases, because
    // writeSlotPhase writes both at the same sample index.
    if (i == 0)
    {
        incrementBuffer.setSize (1, juce::jmax (1, samples), false, true, true);
        incrementPointer = incrementBuffer.getWritePointer (0);
    }
}

void CZIRKOscillator::sizeAllSlotBuffers (int samples)
{
    for (int i = 0; i < maxSlots; ++i)
        sizeSlotBuffers (i, samples);
}

void CZIRKOscillator::startLFO (float f, int index)
{
    // Must be set before the frequency update, or updateSlotRange could take the portamento glide
    // value instead of f.
    running = true;
    baseFrequency = f;
    lfoIndex = index;
    updateSlotFrequency (0);
    initialised = 1;
}

// Starts a 30-value dip that getNextSample carries out, so the phase jump falls where the output
// is scaled to zero. running is set so that the restart at the midpoint uses the LFO start phase.
void CZIRKOscillator::retriggerFaded() noexcept
{
    retriggerFade = retriggerFadeLength;
    running = true;
}

// With applyNow false the slot keeps its old increment until the next frequency update, which lets
// a caller set many ratios and refresh once.
void CZIRKOscillator::setSlotRatio (int i, float newRatio, bool applyNow)
{
    if (ratio[(size_t) i] == newRatio)
        return;
    ratio[(size_t) i] = newRatio;
    if (applyNow)
        updateSlotFrequency (i);
}

// The zero countdown makes the next noise value update the filters, and the flag makes that update
// jump to the parameter values.
void CZIRKOscillator::restartNoiseFilter() noexcept
{
    restartFlag = true;
    noiseFilterCountdown = 0;
}

void CZIRKOscillator::setGlideTime (float ms)
{
    // The engine's present rate: this oscillator's own may still be the one it was built at.
    const int rate = settings.sampleRate.load() > 0 ? settings.sampleRate.load() : sampleRate;
    // 100 ms at 48000 Hz is 4800 steps. SmoothedValue::reset also puts the current value on the
    // target, which ends a glide under way, so the time has to be set before prepareGlide starts
    // the ramp.
    glide.reset ((int) std::floor ((double) rate * ms * 0.001));
}

// Moves only the glide value; the slots follow at the next frequency update.
void CZIRKOscillator::advanceGlide (int samples)
{
    if (! running && portamento() > 0.0f && glide.isSmoothing())
        glide.skip (samples);
}

// Call after setNote, whose target becomes the end of the glide. The start is fromNote, or the
// present pitch if a glide is still moving, so overlapping notes do not jump.
void CZIRKOscillator::prepareGlide (int fromNote, bool noGlide)
{
    float f = tunedFrequency (fromNote);
    if (glide.isSmoothing())
        f = glide.getCurrentValue();
    // Read before the calls below overwrite the target.
    const float newTarget = glide.getTargetValue();
    if (noGlide)
    {
        glide.setCurrentAndTargetValue (newTarget);
        return;
    }
    // Setting both values first and the target second starts a new ramp of full length, even when
    // an earlier one was partly done.
    glide.setCurrentAndTargetValue (f);
    glide.setTargetValue (newTarget);
}

// Reads the three modulated filter parameters, smooths them and rebuilds coefficients when needed.
// The noise paths call it once per 65 values, which the skip length below has to match for the
// smoothing times to hold.
void CZIRKOscillator::updateNoiseFilter()
{
    auto* ps = settings.paramState.get();
    if (ps == nullptr)
        return;
    const auto context = settings.getCurrentModulationContext();
    const float lc = settings.getParameterValueWithMatrixModulation (ps->m_fNoiseLowCut, noiseLowCutDestination, &context);
    const float hc = settings.getParameterValueWithMatrixModulation (ps->m_fNoiseHighCut, noiseHighCutDestination, &context);
    const float res = settings.getParameterValueWithMatrixModulation (ps->m_fNoiseResonance, noiseResonanceDestination, &context);

    auto follow = [this] (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& sm, float target)
    {
        if (restartFlag)
        {
            sm.setCurrentAndTargetValue (target);
            return;
        }
        sm.setTargetValue (target);
        // 64 steps plus one, or straight to the target when fewer remain.
        sm.skip (65);
    };
    follow (lowCut, lc);
    follow (highCut, hc);
    follow (resonance, res);

    const float low = lowCut.getCurrentValue();
    const float high = highCut.getCurrentValue();
    // Resonance 0 gives 0.0707 and 10 gives 1.0707. The offset keeps q above zero at resonance 0,
    // where k / q would otherwise divide by zero.
    const float q = resonance.getCurrentValue() * 0.1f + 0.0707f;
    const double rate = (double) juce::jmax (1, sampleRate);

    // The tangent is costly, so a section is recalculated only when its cutoff or the shared q has
    // moved. The b terms sum to zero, so the high-pass blocks a constant input.
    if (low != lastLowCut || q != lastQ)
    {
        const double k = std::tan (juce::MathConstants<double>::pi * low / rate);
        const double a0 = 1.0 / (k * k + k / q + 1.0);
        highPass.b0 = a0;
        highPass.b1 = -2.0 * a0;
        highPass.b2 = a0;
        highPass.a1 = a0 * (2.0 * k * k - 2.0);
        highPass.a2 = a0 * (k * k - k / q + 1.0);
    }
    if (high != lastHighCut || q != lastQ)
    {
        // Here b0 + b1 + b2 and 1 + a1 + a2 both come to 4k² / n, which is unity gain at zero
        // frequency when the a terms are subtracted as feedback.
        const double k = std::tan (juce::MathConstants<double>::pi * high / rate);
        const double n = k * k + 1.0 + k / q;
        const double a0 = k * k / n;
        lowPass.b0 = a0;
        lowPass.b1 = 2.0 * a0;
        lowPass.b2 = a0;
        lowPass.a1 = (2.0 * k * k - 2.0) / n;
        lowPass.a2 = (k * k + 1.0 - k / q) / n;
    }
    lastLowCut = low;
    lastHighCut = high;
    lastQ = q;
}

namespace
{
// One step of the pink filter over white sample w; the value-by-value and the run paths share it.
inline float pinkStep (std::array<float, 7>& pk, float w) noexcept
{
    // PinkRun::step repeats these constants, so a change has to be made in both places or the two
    // noise paths will sound different.
    pk[0] = 0.99886f * pk[0] + 0.0555179f * w;
    pk[1] = 0.99332f * pk[1] + 0.0750759f * w;
    pk[2] = 0.969f * pk[2] + 0.153852f * w;
    pk[3] = 0.8665f * pk[3] + 0.3104856f * w;
    pk[4] = 0.55f * pk[4] + 0.5329522f * w;
    pk[5] = -0.7616f * pk[5] - 0.016898f * w;
    const float value = (pk[0] + pk[1] + pk[2] + pk[3] + pk[4] + pk[5] + pk[6] + 0.5362f * w) * 0.129f;
    // Stored after the sum, so this white sample enters through pk[6] one value later.
    pk[6] = 0.115926f * w;
    return value;
}

// pinkStep for the noise run with the six poles in two vectors: the same products and sums,
// lane by lane, in far fewer registers, so the run's filter state need not spill.
struct PinkRun
{
   #if defined(__SSE2__) || defined(_M_X64)
    // Poles 0 to 3 fill one vector and poles 4 and 5 the other, whose spare lanes stay zero. The
    // unaligned load is needed because the array has no 16-byte alignment guarantee.
    explicit PinkRun (const std::array<float, 7>& pk) noexcept
        : low (_mm_loadu_ps (pk.data())), high (_mm_setr_ps (pk[4], pk[5], 0.0f, 0.0f)), last (pk[6]) {}

    void keepIn (std::array<float, 7>& pk) const noexcept
    {
        alignas (16) float h[4];
        _mm_storeu_ps (pk.data(), low);
        _mm_store_ps (h, high);
        pk[4] = h[0];
        pk[5] = h[1];
        pk[6] = last;
    }

    float step (float w) noexcept
    {
        const __m128 wide = _mm_set1_ps (w);
        low = _mm_add_ps (_mm_mul_ps (_mm_setr_ps (0.99886f, 0.99332f, 0.969f, 0.8665f), low),
                          _mm_mul_ps (_mm_setr_ps (0.0555179f, 0.0750759f, 0.153852f, 0.3104856f), wide));
        // x - c w is x + (-c) w exactly.
        high = _mm_add_ps (_mm_mul_ps (_mm_setr_ps (0.55f, -0.7616f, 0.0f, 0.0f), high),
                           _mm_mul_ps (_mm_setr_ps (0.5329522f, -0.016898f, 0.0f, 0.0f), wide));
        // Summed left to right, as pinkStep does.
        float sum = _mm_cvtss_f32 (low);
        // Each shuffle brings one lane down to lane 0. Float addition rounds at every step, so
        // adding the lanes in pairs could change the last bits against pinkStep.
        sum += _mm_cvtss_f32 (_mm_shuffle_ps (low, low, 1));
        sum += _mm_cvtss_f32 (_mm_shuffle_ps (low, low, 2));
        sum += _mm_cvtss_f32 (_mm_shuffle_ps (low, low, 3));
        sum += _mm_cvtss_f32 (high);
        sum += _mm_cvtss_f32 (_mm_shuffle_ps (high, high, 1));
        sum += last;
        sum += 0.5362f * w;
        last = 0.115926f * w;
        return sum * 0.129f;
    }

    __m128 low, high;
    float last;
   #else
    explicit PinkRun (const std::array<float, 7>& pk) noexcept : state (pk) {}
    void keepIn (std::array<float, 7>& pk) const noexcept { pk = state; }
    float step (float w) noexcept { return pinkStep (state, w); }
    std::array<float, 7> state;
   #endif
};

} // namespace

float CZIRKOscillator::nextNoiseValue()
{
    // An update sets 64, the next 64 values count down to 0, and the one after goes below zero:
    // one update per 65 values.
    if (--noiseFilterCountdown < 0)
    {
        updateNoiseFilter();
        noiseFilterCountdown = 64;
    }

    auto* ps = settings.paramState.get();
    const int type = ps != nullptr ? (int) load (ps->m_uNoiseType) : 0;
    const auto& table = settings.noiseTable;
    const float w = table.empty() ? 0.0f : table[(size_t) noiseIndex];
    float value = 0.0f;
    switch (type)
    {
        case 0:
            value = w;
            break;
        case 1:
            value = pinkStep (pink, w);
            break;
        case 2:
        {
            const float rate = (float) juce::jmax (1, sampleRate);
            // A leaky sum of white noise. At 44100 Hz the input gain is 9 / 210, about 0.0429, and
            // the leak about 0.9967.
            const float f = juce::jmax (0.01f, 9.0f / std::sqrt (rate)) * w;
            const float g = juce::jmin (0.9999f, (rate - 144.0f) / rate) * brownState;
            // A step that would leave -1..1 is taken in the opposite direction. From 0.99 with w =
            // 1, g is about 0.9868 and f + g about 1.0296, so the result is g - f, about 0.9439.
            value = std::abs (f + g) > 1.0f ? g - f : f + g;
            brownState = value;
            brownRaw = f + g;
            break;
        }
        default:
            value = 0.0f;
            break;
    }

    // Wraps at the shorter of the nominal and actual table length; with an empty table the index
    // stays at 0.
    if (++noiseIndex >= CZIRKSettings::noiseTableSize || noiseIndex >= (int) table.size())
        noiseIndex = 0;

    // Both filters run for every type, silence included, so their history carries on through a
    // change of type.
    value = highPass.processSample (value);
    return lowPass.processSample (value);
}

void CZIRKOscillator::addNoiseStereo (float* left, float* right, int numFrames) noexcept
{
    // A fading retrigger or another wave takes the general path.
    if (wave != noise || initialised == 0 || retriggerFade > 0)
    {
        // Drawing left before right keeps the same alternation as the run path below.
        for (int s = 0; s < numFrames; ++s)
        {
            float v = 0.0f;
            getNextSample (v);
            left[s] += v;
            getNextSample (v);
            right[s] += v;
        }
        return;
    }

    const auto& table = settings.noiseTable;
    const int tableEnd = juce::jmin (CZIRKSettings::noiseTableSize, (int) table.size());
    const float* noiseData = table.data();
    const float rate = (float) juce::jmax (1, sampleRate);
    const float brownF = juce::jmax (0.01f, 9.0f / std::sqrt (rate));
    const float brownG = juce::jmin (0.9999f, (rate - 144.0f) / rate);
    auto* ps = settings.paramState.get();

    // Runs between two filter updates (one every 65 values), so the coefficients hold within a run.
    constexpr int maxRun = 65;
    float run[maxRun];
    const int total = numFrames * 2;
    int done = 0;
    while (done < total)
    {
        // Matches the countdown in nextNoiseValue for the first value of the run; the n - 1 others
        // are taken off below. From 0 with 200 values wanted, the runs are 65, 65, 65 and 5,
        // leaving the countdown at 60.
        if (noiseFilterCountdown <= 0)
        {
            updateNoiseFilter();
            noiseFilterCountdown = 64;
        }
        else
        {
            --noiseFilterCountdown;
        }
        // Cleared only after updateNoiseFilter has had its chance to read it, as getNextSample
        // does after each value.
        restartFlag = false;
        const int n = juce::jmin (total - done, noiseFilterCountdown + 1, maxRun);
        noiseFilterCountdown -= n - 1;

        const int type = ps != nullptr ? (int) load (ps->m_uNoiseType) : 0;
        // Local copies, so the sections' history stays in registers through the run.
        CBiQuad hp = highPass, lp = lowPass;
        PinkRun pinkRun (pink);
        float brown = brownState, raw = brownRaw;
        int index = noiseIndex;
        float p0 = phase[0];
        const float inc = increment[0];
        const bool invert = inverted != 0, unipolar = bipolar == 0;
        // Both sections in one pass: their feedback chains are independent, so the processor
        // overlaps them. Pink and brown take their colour in a pass before (with it the filter
        // pass holds too much in flight); white reads the table on the way. The colour is chosen
        // once per run.
        const auto filterRun = [&] (auto input)
        {
            // Filter, inversion and polarity follow the order of nextNoiseValue and getNextSample,
            // which the two paths need to give equal samples.
            for (int j = 0; j < n; ++j)
            {
                float value = lp.processSample (hp.processSample (input (j)));
                if (invert)
                    value = -value;
                if (unipolar)
                    value = value * 0.5f + 0.5f;
                run[j] = value;
            }
        };
        const auto nextWhite = [&]
        {
            const float w = tableEnd > 0 ? noiseData[index] : 0.0f;
            if (++index >= tableEnd)
                index = 0;
            return w;
        };
        const auto colourRun = [&] (auto colour)
        {
            // The run buffer serves as input and output: filterRun reads run[j] before it
            // overwrites it.
            for (int j = 0; j < n; ++j)
                run[j] = colour (nextWhite());
            filterRun ([&run] (int j) { return run[j]; });
        };
        // Every branch draws one table value per output, even the silent last one, so the noise
        // position does not depend on the type.
        if (type == 0)
            filterRun ([&nextWhite] (int) { return nextWhite(); });
        else if (type == 1)
            colourRun ([&pinkRun] (float w) { return pinkRun.step (w); });
        else if (type == 2)
            colourRun ([&, brownF, brownG] (float w)
                       {
                           const float f = brownF * w;
                           const float g = brownG * brown;
                           const float value = std::abs (f + g) > 1.0f ? g - f : f + g;
                           brown = value;
                           raw = f + g;
                           return value;
                       });
        else
            filterRun ([&nextWhite] (int) { nextWhite(); return 0.0f; });
        // The phase moves on as in getNextSample, for a later change of wave.
        for (int j = 0; j < n; ++j)
            stepPhase (p0, inc);
        // The advanced state must be back in the members before the next turn of the loop, which
        // may rebuild coefficients and takes new copies.
        highPass.copyHistory (hp);
        lowPass.copyHistory (lp);
        pinkRun.keepIn (pink);
        brownState = brown;
        brownRaw = raw;
        noiseIndex = index;
        phase[0] = p0;
        lastOutput = run[n - 1];

        // done counts values across runs, so a run may end in mid-frame: after 65 values the last
        // went to left[32], and the next run begins with right[32].
        for (int j = 0; j < n; ++j, ++done)
            ((done & 1) == 0 ? left : right)[done >> 1] += run[j];
    }
}

// Every wave but the pulse starts at 0. The saw climbs to 1 at p = 0.5, then continues from -1, so
// 0.6 gives -0.8. The default case joins the saw's rising half to the sine's negative half.
float CZIRKOscillator::lfoShape (int wave, float p) noexcept
{
    const float twoPiP = juce::MathConstants<float>::twoPi * p;
    switch (wave)
    {
        case sine:     return std::sin (twoPiP);
        case saw:      return p <= 0.5f ? 2.0f * p : 2.0f * p - 2.0f;
        case triangle: return p < 0.25f ? 4.0f * p : (p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f);
        case pulse:    return p <= 0.5f ? 1.0f : -1.0f;
        default:       return p <= 0.5f ? 2.0f * p : std::sin (twoPiP);
    }
}

// Repeats getNextSample's arithmetic on local copies, so a change to the phase, ramp, inversion or
// polarity steps there has to be made here too. With ahead = 0 it gives the value of the very next
// call.
bool CZIRKOscillator::peekLFOValue (int ahead, float& out) const noexcept
{
    if (ahead < 0 || retriggerFade > 0)
        return false;
    float value = 0.0f;
    if (initialised != 0)
    {
        switch (wave)
        {
            case sine:
            case saw:
            case triangle:
            case pulse:
            case sawSine:
                if (running)
                {
                    float p = phase[0];
                    const float inc = increment[0];
                    const float ramp = lfoIndex >= 0 && lfoIndex <= 4 ? lfoParameter (1) : 0.0f;
                    float gain = rampGain;
                    float gainStep = 0.0f;
                    if (ramp != 0.0f)
                    {
                        const double rampSamples = (60.0 / effectiveBpm (settings)) * ramp * sampleRate;
                        // The ramp is measured in beats: 2 beats at 120 BPM and 44100 Hz last
                        // 44100 samples, a step of 1 / 44100. A step of 0 or -1 means no ramp and
                        // selects full gain below.
                        gainStep = rampSamples > 0.0 ? (float) (1.0 / rampSamples) : -1.0f;
                    }
                    for (int i = 0; i < ahead; ++i)
                    {
                        if (gainStep > 0.0f)
                            gain = juce::jmin (1.0f, gain + gainStep);
                        stepPhase (p, inc);
                    }
                    value = lfoShape (wave, p);
                    // One more step than the loop took, because getNextSample raises the gain
                    // before applying it.
                    if (gainStep > 0.0f)
                        gain = juce::jmin (1.0f, gain + gainStep);
                    else
                        gain = 1.0f;
                    value *= gain;
                }
                break;
            case noise:
            case sampleAndHold:
                return false;
            default:
                break;
        }
    }
    if (inverted != 0)
        value = -value;
    if (bipolar == 0)
        value = value * 0.5f + 0.5f;
    out = value;
    return true;
}

bool CZIRKOscillator::getNextSample (float& out)
{
    float value = 0.0f;
    if (initialised != 0)
    {
        const float p = phase[0];
        switch (wave)
        {
            case noise:
                value = nextNoiseValue();
                break;
            case sampleAndHold:
                // A negative counter marks the first value after a reset, which is drawn at once.
                if (holdCounter >= 0.0f)
                {
                    const float period = (float) sampleRate / frequency[0];
                    if (holdCounter > period)
                    {
                        // Subtracting the period instead of zeroing the counter keeps the
                        // fraction, so a period of 2.5 samples settles into holds of 3 and 2 in
                        // turn. At frequency 0 the period is infinite and the value stays held.
                        holdCounter -= period;
                        heldValue = randomBipolar();
                    }
                    holdCounter += 1.0f;
                }
                else
                {
                    heldValue = randomBipolar();
                    holdCounter = 1.0f;
                }
                value = heldValue;
                break;
            case sine:
            case saw:
            case triangle:
            case pulse:
            case sawSine:
                if (running)
                {
                    value = lfoShape (wave, p);
                    const float ramp = lfoIndex >= 0 && lfoIndex <= 4 ? lfoParameter (1) : 0.0f;
                    if (ramp != 0.0f)
                    {
                        const double rampSamples = (60.0 / effectiveBpm (settings)) * ramp * sampleRate;
                        // The gain rises before use, so the first ramped value is scaled by one
                        // step, not by zero. It stops at 1.
                        rampGain = rampSamples > 0.0 ? juce::jmin (1.0f, rampGain + (float) (1.0 / rampSamples)) : 1.0f;
                    }
                    else
                    {
                        rampGain = 1.0f;
                    }
                    value *= rampGain;
                }
                break;
            default:
                value = 0.0f;
                break;
        }
    }

    // Inversion has to come before the unipolar mapping: an inverted 1 becomes -1 and then 0,
    // while the reverse order would push the output below zero.
    if (inverted != 0)
        value = -value;
    if (bipolar == 0)
        value = value * 0.5f + 0.5f;

    if (retriggerFade > 0)
    {
        // The scale runs from 1 at count 30 to 0 at count 15 and back up to 14/15 at count 1. The
        // phase restart falls on the zero, so its jump is not heard.
        value *= (float) std::abs (retriggerFade - 15) / 15.0f;
        if (retriggerFade == 15)
            restartSlot (0, running);
        --retriggerFade;
    }

    lastOutput = value;
    out = value;
    // Stepping after the value is taken means the first output after a restart sits exactly on the
    // start phase.
    advancePhase (0);
    restartFlag = false;
    return true;
}
