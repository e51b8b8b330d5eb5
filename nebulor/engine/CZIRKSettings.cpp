/*
 * Turns parameter values into modulated ones through the slots of a modulation matrix, and keeps
 * the lookup tables, tuning, transport state and per-sample source buffers around it. Slots are
 * bound first; updateModMatrixRouting then publishes, per destination, a bit mask of its slots and
 * a flag saying whether anything moves it. An evaluation tests the flag, walks the mask, reads
 * each slot's source for one voice and sample, combines the results and maps them into the
 * destination's range. Routing must be refreshed after slots change, since evaluation works from
 * the published copies.
 */
#include "nebulor/engine/CZIRKSettings.h"

#include "nebulor/engine/CZIRKCycleTransforms.h"

#include "nebulor/engine/ZIRKEngineHost.h"
#include "nebulor/engine/ZIRKNameTables.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
constexpr float oneOver127 = 0.007874016f;
constexpr float oneOver126 = 0.007936508f;
constexpr float oneOver128 = 0.0078125f;

float readChannel0 (const juce::AudioBuffer<float>& buffer, int index) noexcept
{
    // Buffers are sized by the engine; an evaluation outside them reads silence.
    if (buffer.getNumChannels() < 1 || index < 0 || index >= buffer.getNumSamples())
        return 0.0f;
    return buffer.getReadPointer (0)[index];
}

// An unbound (null) parameter is neither one nor zero, so in readSource an LFO without its
// parameters reads the global buffer and passes on without a polarity conversion.
bool isOne (const std::atomic<float>* p) noexcept { return p != nullptr && (int) p->load() == 1; }
bool isZero (const std::atomic<float>* p) noexcept { return p != nullptr && (int) p->load() == 0; }

// A clock pinned by hand (tests, the factory generator) pins the random sources with it.
uint32_t timeSeed() noexcept
{
    if (platform::Clock::isManual())
        return (uint32_t) platform::Clock::nowMs();
    return (uint32_t) std::chrono::system_clock::now().time_since_epoch().count();
}
} // namespace

CZIRKSettings::CZIRKSettings (ZIRKEngineHost* owner)
    : processor (owner),
      noiseTable (sharedNoiseTable())
{
    driftRandom.seed (timeSeed());
    // Where every oscillator built with the instance used to leave the generator: seeded with the
    // clock's second and drawn once.
    voiceRandom.seed ((uint32_t) (platform::Clock::nowMs() / 1000));
    voiceRandom.next();
    publishTuning();
    // Entry 11 holds 2^0, entry 0 holds 2^-11 and entry 21 holds 2^10. fastPowerOfTwo adds the
    // same 11 to its index, so size and offset must change together.
    for (int i = 0; i < 22; ++i)
        powerOfTwoTable[i] = std::pow (2.0f, (float) (i - 11));

    for (int i = 0; i < numStepSeqs; ++i)
    {
        stepSeq[(size_t) i].initStepSeqDefault();
        stepSeqEditor[(size_t) i].initStepSeqDefault();
    }

    // No note number of 0 or above equals -1, so readSource gives the pressure and timbre sources
    // their bottom value, -1, until a note has been stored for the voice.
    timbreValue.fill (-1);
    timbreNote.fill (-1);
    pressureValue.fill (-1);
    pressureNote.fill (-1);

    // With these flags cleared, evaluate returns the plain parameter value for each destination
    // until updateModMatrixRouting has run.
    for (auto& f : destinationRouted) f.store (false);
    for (auto& f : sourceUsed) f.store (false);
    for (auto& f : slotActive) f.store (false);
    for (auto& d : slotDestination) d.store (0);

    for (int i = 0; i < 1000; ++i)
        fractionalPowerOfTwoTable[i] = powf (2.0f, (float) i * 0.001f);
}

CZIRKSettings::~CZIRKSettings() = default;

// The function-local static is generated by the first call, under the language's thread-safe
// initialisation, and later calls return the same table. The seed therefore matters just once per
// process.
const std::vector<float>& CZIRKSettings::sharedNoiseTable()
{
    static const std::vector<float> table = generateNoiseTable();
    return table;
}

std::vector<float> CZIRKSettings::generateNoiseTable()
{
    platform::Random15 seeder (timeSeed());
    uint32_t state = (uint32_t) seeder.next();
    // Zero is the generator's fixed point and would give a constant -1 table.
    if (state == 0)
        state = 1;

    std::vector<float> table ((size_t) noiseTableSize);
    for (auto& entry : table)
    {
        // Park-Miller minimal standard, 16807 * state mod (2^31 - 1), without 64-bit products.
        uint32_t lo = 16807u * (state & 0xffffu);
        const uint32_t hi = 16807u * (state >> 16);
        lo += (hi & 0x7fffu) << 16;
        lo += hi >> 15;
        // The sum stays below 2^32 and below twice the modulus, so one subtraction is enough to
        // reduce it.
        if (lo > 0x7fffffffu)
            lo -= 0x7fffffffu;
        state = lo;
        // The factor is 2^-31: the state becomes a fraction between 0 and 1, which is then
        // stretched to the range -1 to 1.
        entry = (float) state * 4.656612873077393e-10f * 2.0f - 1.0f;
    }
    return table;
}

// Sizes the buffers that readSource indexes by voice and sample. setSize may reallocate, so
// pointers taken from these buffers earlier must not be used after this call.
void CZIRKSettings::prepareModulationBuffers (int maxBlockSize)
{
    const int n = juce::jmax (1, maxBlockSize);
    auto size = [n] (juce::AudioBuffer<float>& b) { b.setSize (1, n, false, true, false); };

    for (int v = 0; v < maxVoices; ++v)
    {
        for (auto& b : voiceMSEGBuffers[(size_t) v]) size (b);
        for (auto& b : voiceLFOBuffers[(size_t) v]) size (b);
        size (voiceNoteBuffers[(size_t) v]);
        size (voiceVelocityBuffers[(size_t) v]);
    }
    for (auto& b : globalLFOBuffers) size (b);
    for (auto& b : stepSeqBuffers) size (b);
    for (auto& b : customModulatorBuffers) size (b);
    size (inputWaveBuffer);
    size (inputEnvelopeBuffer);
    size (modWheelBuffer);
    // A count of 0 makes modWheelAt fall back on the stored wheel position. The drift count below
    // works alike: readSource takes the walk's own state until a block has been rendered.
    modWheelSamples = 0;
    driftBuffer.setSize (numMatrixSlots, n, false, true, false);
    driftSamples = 0;
}

// Fills one drift channel per matrix slot whose source is 24 or 25. Each slot has its own walk, so
// two slots with the same source move independently. Slots with other sources take no draws from
// the generator.
void CZIRKSettings::renderDriftSources (int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, driftBuffer.getNumSamples());
    // Stored before the early return below, and held to the buffer's length, because readSource
    // clamps its sample index with it.
    driftSamples = juce::jmax (0, n);
    int slots[numMatrixSlots];
    bool slow[numMatrixSlots];
    int count = 0;
    for (int k = 0; k < numMatrixSlots; ++k)
    {
        const auto& slot = modMatrixSlots[(size_t) k];
        const int source = slot.isBound() ? slot.getSource() : 0;
        if (source == 24 || source == 25)
        {
            slow[count] = source == 24;
            slots[count++] = k;
        }
    }
    if (count == 0)
        return;

    // One step of a walk that decays towards 0 and turns back at the range's ends.
    struct Walk
    {
        float stepScale, stepOffset, decay, factor;
    };
    static constexpr Walk slowWalk { 6.1037016e-11f, 1e-6f, 0.999999f, 999.99994f };
    static constexpr Walk fastWalk { 6.103702e-08f, 0.001f, 0.999f, 31.622774f };
    auto stepWalk = [this] (float& state, const Walk& w) noexcept
    {
        // The offset centres the draw on zero: with the slow walk a draw of 0 gives a step of
        // -1e-6 and a draw of 32767 gives about +1e-6.
        const float step = (float) driftRandom.next() * w.stepScale - w.stepOffset;
        const float decayed = state * w.decay;
        float next = decayed + step;
        // A step that would take the scaled value out of -1 to 1 is subtracted instead. In the
        // fast walk a state of 0.0316 decays to 0.03157; adding 0.001 would scale to 1.03, so the
        // state becomes 0.03057 and the output about 0.967.
        if (next * w.factor > 1.0f || ! (next * w.factor >= -1.0f))
            next = decayed - step;
        state = next;
        return next * w.factor;
    };

    // Sample by sample, then slot by slot: the generator's draws come in the same order however
    // the blocks are cut.
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < count; ++j)
        {
            const auto k = (size_t) slots[j];
            const float value = slow[j] ? stepWalk (driftSlowState[k], slowWalk) : stepWalk (driftFastState[k], fastWalk);
            driftBuffer.setSample (slots[j], i, value);
        }
    }
}

// Each value is atomic by itself, the five together are not, so code that combines them must not
// expect them to come from the same call.
void CZIRKSettings::storeTransport (bool isPlaying, double ppq, bool isLooping, double ppqLastBarStart,
                                    double bpm) noexcept
{
    hostIsPlaying.store (isPlaying);
    ppqPosition.store (ppq);
    hostIsLooping.store (isLooping);
    ppqPositionOfLastBarStart.store (ppqLastBarStart);
    tempoBpm.store (bpm);
}

void CZIRKSettings::updateLookupTables() noexcept
{
    const int rate = sampleRate.load();
    // The tables depend on the sample rate and the A4 frequency alone. Comparing A4 with a
    // relative tolerance keeps a rounding difference from setting off the whole rebuild of powers,
    // sines and cosines.
    const float a4Difference = std::abs (a4Frequency - lastTableA4);
    const bool sameA4 = a4Difference <= 1.1754943508222875e-38f
                        || a4Difference <= juce::jmax (std::abs (a4Frequency), std::abs (lastTableA4)) * 1.1920928955078125e-07f;
    if (rate == lastTableSampleRate && sameA4)
        return;

    lastTableSampleRate = rate;
    lastTableA4 = a4Frequency;

    for (int i = 0; i < lookupTableSize; ++i)
    {
        // Index 384 is 0 dB and each index is 1 dB: index 390 gives 10^(6/20), about 1.995.
        decibelGainTable[i] = powf (10.0f, (float) (i - 384) * 0.05f);
        // Index 256 is a ratio of 1 and each index is a semitone, so index 268 gives 2 and index
        // 244 gives 0.5. The filter tables below use the same index for the frequency a4Frequency
        // * ratio.
        const float ratio = powf (2.0f, (float) (i - 256) * 0.0833333358f);
        pitchRatioTable[i] = ratio;
        inversePitchRatioTable[i] = 1.0f / ratio;

        const float f = a4Frequency * ratio;
        auto fill = [&] (float* sinTable, float* cosTable, double oversampling)
        {
            // Above half the rate the ratio is held at 0.5 cycles per sample.
            const double w = juce::jmin ((double) f * (1.0 / oversampling) / (double) rate, 0.5) * 6.283185307179586;
            sinTable[i] = (float) std::sin (w);
            cosTable[i] = (float) std::cos (w);
        };
        // The three pairs hold the angle per sample at one, two and four times the rate. With A4
        // at 440 Hz and a rate of 48000, index 256 has an angle of about 0.0576 here and half of
        // that in the 2x tables.
        fill (sinTable1x, cosTable1x, 1.0);
        fill (sinTable2x, cosTable2x, 2.0);
        fill (sinTable4x, cosTable4x, 4.0);
    }
}

// Follows the rectified input, closing 0.9 of the gap per sample when rising and 0.1 when falling.
// From 0, an input of 1 gives 0.9 and then 0.99; silence after that gives 0.891. The coefficients
// are per sample, so the times they give depend on the sample rate.
void CZIRKSettings::calcEnvelopeFollower (int numSamples) noexcept
{
    const int n = juce::jmin (numSamples, inputWaveBuffer.getNumSamples(), inputEnvelopeBuffer.getNumSamples());
    if (n <= 0 || inputWaveBuffer.getNumChannels() < 1 || inputEnvelopeBuffer.getNumChannels() < 1)
        return;

    const float* in = inputWaveBuffer.getReadPointer (0);
    float* out = inputEnvelopeBuffer.getWritePointer (0);
    float state = envelopeFollowerState;
    for (int i = 0; i < n; ++i)
    {
        const float x = std::abs (in[i]);
        if (x > state)
            state += 0.9f * (x - state);
        else if (x < state)
            state -= 0.1f * (state - x);
        out[i] = state;
    }
    // Carried into the next block, so the envelope runs on without a jump at block borders.
    envelopeFollowerState = state;
}

// Gives the length of a time division in beats, shortest first: index 7 is a quarter of a beat and
// index 10 a whole one. An index outside the table gives 0, so callers that divide by the result
// or use it as a length must handle 0.
double CZIRKSettings::getTimeBeatsFactor (int d) const
{
    static constexpr double beats[numTimeDivisions] = {
        1.0 / 256.0, 1.0 / 128.0, 1.0 / 64.0, 1.0 / 32.0, 1.0 / 16.0, 1.0 / 9.0, 1.0 / 8.0, 1.0 / 4.0,
        1.0 / 3.0, 1.0 / 2.0, 1.0, 3.0 / 2.0, 2.0, 3.0, 4.0, 8.0, 16.0, 32.0, 64.0
    };
    if (d < 0 || d >= numTimeDivisions)
        return 0.0;
    return beats[d];
}

double CZIRKSettings::getMillisecondsPerBeat() const
{
    double bpm = tempoBpm.load();
    // Written as a negated comparison so that NaN also takes the 120 bpm default, along with 0 and
    // other tempos below 3.
    if (! (bpm >= 3.0))
        bpm = 120.0;
    return 60000.0 / bpm;
}

double CZIRKSettings::getMillisecondsForTimeBeats (int d) const
{
    return getTimeBeatsFactor (d) * getMillisecondsPerBeat();
}

float CZIRKSettings::getNoteFrequency (int note, float a4) const noexcept
{
    if (note < 0)
        return 0.0f;
    // The last factor is 1/440, as the stored frequencies count from an A4 of 440 Hz: an entry of
    // 440 read with a4 at 442 gives 442. Notes above 127 take the frequency of note 127.
    return (float) noteFrequenciesHz[(size_t) juce::jmin (note, 127)].load (std::memory_order_relaxed) * (a4 * 0.0022727272f);
}

// Splits x into a whole part, rounded down, and a fraction in thousandths. For x = -0.25 the whole
// part is -1 and the fraction 750, giving 0.5 * 1.6818, about 0.841. Cutting the fraction to a
// thousandth makes the result at most about 0.07 percent low.
float CZIRKSettings::fastPowerOfTwo (float x) const noexcept
{
    const float n = std::floor (x);
    // The tables cover 2^-11 .. 2^10; keep other inputs inside them instead of reading past.
    const int whole = juce::jlimit (-11, 10, (int) n);
    const int fraction = juce::jlimit (0, 999, (int) ((x - n) * 1000.0f));
    return powerOfTwoTable[whole + 11] * fractionalPowerOfTwoTable[fraction];
}

bool CZIRKSettings::loadTuningFile (const juce::String& path)
{
    // The path is tested before a juce::File is made from it, since that class expects an absolute
    // path. An empty, relative or unreadable path resets the scale and returns false.
    const bool loaded = path.isNotEmpty() && juce::File::isAbsolutePath (path) && tuningScale.Read (juce::File (path));
    if (! loaded)
        tuningScale.Reset();
    // Published on success and failure alike, because getNoteFrequency reads the atomic copies and
    // not tuningScale itself.
    publishTuning();
    return loaded;
}

void CZIRKSettings::publishTuning() noexcept
{
    for (int note = 0; note < (int) noteFrequenciesHz.size(); ++note)
        noteFrequenciesHz[(size_t) note].store (tuningScale.GetMIDINoteFreqHz (note), std::memory_order_relaxed);
}

// Splits the system time into whole seconds and the microseconds within the second: 1.5 seconds
// after the epoch, t is 15000000, which gives 1 and 500000. The first argument is ignored, either
// pointer may be null, and the result is 0 in all cases.
int CZIRKSettings::getTimeOfDay (const void*, int64_t* seconds, int64_t* microseconds) noexcept
{
    // 100-ns units since 1970.
    const auto t = (int64_t) (std::chrono::duration_cast<std::chrono::nanoseconds> (
                                  std::chrono::system_clock::now().time_since_epoch()).count() / 100);
    if (seconds != nullptr)
        *seconds = t / 10000000;
    if (microseconds != nullptr)
        *microseconds = (t / 10) % 1000000;
    return 0;
}

//==============================================================================
float CZIRKSettings::evaluateInContext (const std::atomic<float>* value, int destination,
                                       const ZIRKModulationContext* context, bool* modulated) noexcept
{
    // Without a context the current one is used. The evaluation starts with an empty slot path and
    // may read and overwrite the memo tables.
    const auto c = context != nullptr ? *context : getCurrentModulationContext();
    return evaluate (value, destination, c, modulated, 0, true);
}

// An amount of 0 means that the slot does not contribute; sourceValue may then be untouched, so
// callers need to set it beforehand or test the amount first. The memo tables are left alone here.
void CZIRKSettings::getModMatrixSlotSourceValue (int slot, float& amount, float& sourceValue, int& polarity,
                                                 int destination, const ZIRKModulationContext* context) noexcept
{
    const auto c = context != nullptr ? *context : getCurrentModulationContext();
    slotSourceValue (slot, amount, sourceValue, polarity, destination, c, 0, false);
}

bool CZIRKSettings::evaluateWithLFOValues (const std::atomic<float>* value, int destination, int voice,
                                          const float* lfoValues, float& result) noexcept
{
    // Evaluates with LFO values handed in by the caller. A slot that needs another source, or an
    // LFO given as NaN, sets missed; the function then returns false and the result must not be
    // used.
    GivenSources given { lfoValues, false };
    const ZIRKModulationContext c { voice, 0 };
    result = evaluate (value, destination, c, nullptr, 0, false, &given);
    return ! given.missed;
}

// Combines the destination's slots into one position t and maps it into the range. The first slot
// with a non-zero amount sets the polarity and the depth, and later ones pull t towards their own
// source. An unrouted destination costs one flag test and returns the plain value.
float CZIRKSettings::evaluate (const std::atomic<float>* value, int d, const ZIRKModulationContext& c,
                               bool* modulated, uint32_t pathMask, bool remember, GivenSources* given) noexcept
{
    if (value == nullptr)
        return 0.0f;
    const float raw = value->load();
    if (d < 0 || d >= numMatrixDestinations || ! destinationRouted[(size_t) d].load (std::memory_order_relaxed)
        || processor == nullptr)
        return raw;

    float t = 1.0f;
    int polarity0 = -1;
    float amount0 = 0.0f;
    int slot0 = -1;

    // The slots in slot order, as they combine.
    for (uint32_t slots = destinationSlots[(size_t) d].load (std::memory_order_relaxed); slots != 0; slots &= slots - 1)
    {
        // The lowest set bit is the next slot, and slots &= slots - 1 clears it: a mask of binary
        // 10100 visits slot 2 and then slot 4.
        const int k = __builtin_ctz (slots);
        float a = 0.0f, s = 1.0f;
        int polarity = 1;
        slotSourceValue (k, a, s, polarity, d, c, pathMask, remember, given);
        if (a == 0.0f)
            continue;

        if (slot0 < 0)
        {
            slot0 = k;
            polarity0 = polarity;
            amount0 = a;
            t = s;
        }
        else
        {
            // A weighted mean in which what came before has weight 1. With t = 0.5, an amount of
            // 50 and a source of 1, t becomes (0.5 + 0.5) / 1.5, about 0.667. An amount of -50
            // gives 0.
            t = (a * 0.01f * s + t) / (std::abs (a) * 0.01f + 1.0f);
            // A negative amount can push the mean below 0, which a one-sided first slot has no
            // place for: t = 0.2 with an amount of -50 and a source of 1 gives -0.2, held at 0.
            if (polarity0 == 0)
                t = juce::jlimit (0.0f, 1.0f, t);
        }
    }

    bool ranged = false;
    float result;
    if (slot0 < 0 || ! remember)
    {
        result = mapIntoRange (d, raw, t, amount0, polarity0, ranged);
    }
    else
    {
        // Different values of t can share an entry, so all inputs of mapIntoRange that can change
        // are compared before the stored result is used. The negated equalities make a NaN count
        // as a mismatch, and the value is computed again.
        auto& memo = rangeMemo[(size_t) slot0][memoIndex (t)];
        const bool skew = legacyModMatrixSkew.load (std::memory_order_relaxed);
        if (memo.destination != d || ! (memo.raw == raw) || ! (memo.t == t) || ! (memo.amount == amount0)
            || memo.polarity != polarity0 || memo.skew != skew)
        {
            memo.destination = d;
            memo.raw = raw;
            memo.t = t;
            memo.amount = amount0;
            memo.polarity = polarity0;
            memo.skew = skew;
            memo.result = mapIntoRange (d, raw, t, amount0, polarity0, memo.ranged);
        }
        result = memo.result;
        ranged = memo.ranged;
    }
    // The flag is raised here and never lowered, so one flag can gather several evaluations; the
    // caller clears it first.
    if (modulated != nullptr && amount0 != 0.0f && ranged)
        *modulated = true;
    return result;
}

// Gives the values evaluate would give for n successive samples of one voice, but reads each
// slot's settings once and works in loops over the run. A change to evaluate, slotSourceValue or
// the bias curve must be repeated here, or a parameter would differ between the two paths.
void CZIRKSettings::evaluateRun (const std::atomic<float>* value, int d, int voice, int from, int n, float* out,
                                bool* modulated) noexcept
{
    if (n <= 0)
        return;
    const auto plain = [&]
    {
        for (int j = 0; j < n; ++j)
            out[j] = evaluate (value, d, { voice, from + j }, modulated, 0, true);
    };
    if (value == nullptr || d < 0 || d >= numMatrixDestinations
        || ! destinationRouted[(size_t) d].load (std::memory_order_relaxed) || processor == nullptr)
        return plain();

    constexpr int maxRun = 64;
    // The work arrays on the stack hold 64 samples, so a longer run is cut up: 150 samples become
    // calls of 64, 64 and 22. The calls made here never split again.
    if (n > maxRun)
    {
        for (int done = 0; done < n; done += maxRun)
            evaluateRun (value, d, voice, from + done, juce::jmin (maxRun, n - done), out + done, modulated);
        return;
    }

    // The slots' plain amounts hold over the run; a slot whose amount the matrix moves takes
    // the per-sample evaluation.
    const uint32_t slots = destinationSlots[(size_t) d].load (std::memory_order_relaxed);
    for (uint32_t rest = slots; rest != 0; rest &= rest - 1)
    {
        const int k = __builtin_ctz (rest);
        if (isModMatrixDestinationRouted (firstSlotAmountDestination + k))
            return plain();
    }

    const float raw = value->load();
    const int v = juce::jlimit (0, maxVoices - 1, voice);
    float t[maxRun], g[maxRun];
    double y[maxRun];
    // The same starting value as in evaluate. If no slot contributes, the amount stays 0 and t has
    // no effect in mapIntoRange.
    std::fill (t, t + n, 1.0f);
    int polarity0 = -1;
    float amount0 = 0.0f;
    bool first = true;

    for (uint32_t rest = slots; rest != 0; rest &= rest - 1)
    {
        const int k = __builtin_ctz (rest);
        if (! modMatrixSlots[(size_t) k].isBound())
            continue;
        const auto& slot = modMatrixSlots[(size_t) k];
        const int polarity = slot.getPolarity();
        if (slot.getDestination() != d)
            continue;
        const float a = slot.value->load();
        const float curve = slot.getCurve();
        const int source = slot.getSource();
        const bool silent = slot.getValue() == 0.0f;
        for (int j = 0; j < n; ++j)
            g[j] = silent ? 0.0f : readSource (k, source, { voice, from + j });
        // Stored before the test for a zero amount, as slotSourceValue does, and with the run's
        // last sample, which is what evaluating sample by sample would leave behind.
        if (source >= 0 && source < numMatrixSources)
            lastSourceValues[k][source][v] = g[n - 1];
        if (a == 0.0f)
            continue;

        // applyBiasCurve, the same operations, side by side over the run.
        const double bias = ((double) curve + 100.0) * (double) 0.005f;
        const double diff = std::abs (bias - 0.5);
        const bool identity = diff <= DBL_MIN || diff <= std::max (std::abs (bias), 0.5) * DBL_EPSILON;
        for (int j = 0; j < n; ++j)
        {
            // A NaN from a source becomes -1 and so the bottom of the curve, instead of spreading
            // into t and the output.
            const float h = std::isnan (g[j]) ? -1.0f : juce::jlimit (-1.0f, 1.0f, g[j]);
            y[j] = std::clamp ((double) (h + 1.0f) * 0.5, 0.0, 1.0);
        }
        if (! identity)
        {
            if (! (bias > 1e-6))
                std::fill (y, y + n, 0.0);
            else if (bias >= 0.999999)
                std::fill (y, y + n, 1.0);
            else
                for (int r = 0; r < 5; ++r)
                    for (int j = 0; j < n; ++j)
                        y[j] = 2.0 * y[j] * (1.0 - y[j]) * bias + y[j] * y[j];
        }

        if (first)
        {
            first = false;
            polarity0 = polarity;
            amount0 = a;
            // The curve works on 0 to 1; polarity 1 spreads its result back to -1 to 1.
            for (int j = 0; j < n; ++j)
                t[j] = (float) (polarity == 1 ? 2.0 * y[j] - 1.0 : y[j]);
        }
        else
        {
            const float scale = std::abs (a) * 0.01f + 1.0f;
            for (int j = 0; j < n; ++j)
            {
                const float sv = (float) (polarity == 1 ? 2.0 * y[j] - 1.0 : y[j]);
                t[j] = (a * 0.01f * sv + t[j]) / scale;
                if (polarity0 == 0)
                    t[j] = juce::jlimit (0.0f, 1.0f, t[j]);
            }
        }
    }

    bool ranged = false;
    for (int j = 0; j < n; ++j)
        out[j] = mapIntoRange (d, raw, t[j], amount0, polarity0, ranged);
    if (modulated != nullptr && amount0 != 0.0f && ranged)
        *modulated = true;
}

// Turns t into a value between two ends set by the plain value and the amount. In a range of 0 to
// 100 with a plain value of 50 and an amount of 20, the ends are 30 and 70 for polarity 1, so t =
// -1 gives 30 and t = 1 gives 70.
float CZIRKSettings::mapIntoRange (int d, float raw, float t, float amount0, int polarity0, bool& ranged) const noexcept
{
    const auto& record = processor->getModDestinationRecord (d);
    const float start = record.start, end = record.end, skew = record.skew;
    const float range = end - start;
    // A destination without a range has nothing to move (and would divide by zero).
    ranged = range > 0.0f;
    if (! ranged)
        return raw;

    const double g = (double) ((raw - start) / range);
    const double h = (double) std::abs (amount0 * 0.01f);

    double low = juce::jlimit (0.0, 1.0, g - h);
    double high = juce::jlimit (0.0, 1.0, g + h);
    // Polarity 0 moves to one side of the plain value. In the same example an amount of 20 goes
    // from 50 at t = 0 to 70 at t = 1, and an amount of -20 goes from 30 at t = 0 to 50 at t = 1.
    if (polarity0 == 0)
    {
        high = amount0 > 0.0f ? juce::jlimit (0.0, 1.0, g + h) : juce::jlimit (0.0, 1.0, g - h);
        low = g;
    }

    // Bends the two ends and not the position between them: with a skew of 0.5, ends of 0.3 and
    // 0.7 become 0.09 and 0.49.
    if (skew != 1.0f && legacyModMatrixSkew.load (std::memory_order_relaxed))
    {
        low = std::pow (low, 1.0 / (double) skew);
        high = std::pow (high, 1.0 / (double) skew);
    }

    t = juce::jlimit (-1.0f, 1.0f, t);
    double u;
    if (polarity0 == 1)
        u = (double) ((amount0 < 0.0f ? -t : t) + 1.0f) * 0.5;
    else
        u = amount0 < 0.0f ? 1.0 - (double) t : (double) t;

    // The difference high - low is negative for polarity 0 with a negative amount, so v may run
    // downwards as u grows. The limits below hold the result inside the range after rounding.
    const double v = (double) start + (double) range * low + u * (high - low) * (double) range;
    if (v < (double) start)
        return start;
    return (float) juce::jmin (v, (double) end);
}

// Delivers one slot's amount and its curved source value. Setting the amount to 0 is how it tells
// evaluate to skip a slot that is unbound, out of range or aimed at another destination.
void CZIRKSettings::slotSourceValue (int k, float& amount, float& sourceValue, int& polarity, int d,
                                     const ZIRKModulationContext& c, uint32_t pathMask, bool remember,
                                     GivenSources* given) noexcept
{
    if (k < 0 || k >= numMatrixSlots || ! modMatrixSlots[(size_t) k].isBound())
    {
        amount = 0.0f;
        return;
    }

    const auto& slot = modMatrixSlots[(size_t) k];
    polarity = slot.getPolarity();
    if (slot.getDestination() != d)
    {
        amount = 0.0f;
        return;
    }

    // The amount is itself a destination; a slot already on the evaluation path gives its plain
    // amount, so self-targeting slots and cycles end after one pass round the cycle.
    const uint32_t bit = 1u << k;
    // An amount no slot moves is read here, without a nested evaluation per sample.
    if ((pathMask & bit) != 0 || ! isModMatrixDestinationRouted (firstSlotAmountDestination + k))
        amount = slot.value->load();
    else
        amount = evaluate (slot.value, firstSlotAmountDestination + k, c, nullptr, pathMask | bit, remember, given);

    const float curve = slot.getCurve();
    const int source = slot.getSource();
    const int voice = juce::jlimit (0, maxVoices - 1, (int) c.voiceNo);
    // A slot whose own value is 0 feeds 0 in place of its source, even if the matrix moves its
    // amount. For evaluateWithLFOValues this also means that such a slot cannot count as a missed
    // source.
    float g = slot.getValue() == 0.0f ? 0.0f : readSource (k, source, c, given);

    // Values handed in by a caller are kept out of this record, which getModMatrixSlotValues
    // copies out as the sources' latest readings.
    if (source >= 0 && source < numMatrixSources && given == nullptr)
        lastSourceValues[k][source][voice] = g;

    g = std::isnan (g) ? -1.0f : juce::jlimit (-1.0f, 1.0f, g);
    double y;
    auto& memo = curveMemo[(size_t) k][memoIndex (g)];
    // The entry is chosen by g alone, so both g and the curve must match before its output is
    // reused. NaN has been replaced by this point and cannot reach the index.
    if (remember && memo.input == g && memo.curve == curve)
    {
        y = memo.output;
    }
    else
    {
        const double bias = ((double) curve + 100.0) * (double) 0.005f;
        y = applyBiasCurve ((double) (g + 1.0f) * 0.5, bias);
        if (remember)
            memo = { g, curve, y };
    }
    sourceValue = (float) (polarity == 1 ? 2.0 * y - 1.0 : y);
}

// Follows the wheel's ramp within the rendered block and takes the latest stored position for
// samples outside it.
float CZIRKSettings::modWheelAt (int sample) const noexcept
{
    if (sample >= 0 && sample < modWheelSamples && sample < modWheelBuffer.getNumSamples())
        return modWheelBuffer.getReadPointer (0)[sample];
    return (float) modWheel.load();
}

// Reads one source at one sample, with most sources scaled to -1 to 1. A source number without a
// case gives 0.
float CZIRKSettings::readSource (int slot, int source, const ZIRKModulationContext& c, GivenSources* given) noexcept
{
    const auto v = (size_t) juce::jlimit (0, maxVoices - 1, (int) c.voiceNo);
    const int i = c.sampleIndex;
    if (given != nullptr)
    {
        const int n = source - 9;
        // LFO sources start at 9, so source 11 reads lfoValues[2]. Anything else becomes NaN and
        // takes the same path as an LFO the caller left out.
        const float x = n >= 0 && n < numLFOs ? given->lfoValues[n] : std::numeric_limits<float>::quiet_NaN();
        if (std::isnan (x))
        {
            given->missed = true;
            return 0.0f;
        }
        return isZero (lfoPolarity[(size_t) n]) ? (x + 1.0f) * 0.5f : x;
    }
    const auto note = [&] { return (int) readChannel0 (voiceNoteBuffers[v], i); };

    switch (source)
    {
        case 1:
        {
            // The square makes soft notes weaker than a straight line would: velocity 64 reaches
            // about a quarter of the level of 127 before it is spread around zero.
            const float velocity = readChannel0 (voiceVelocityBuffers[v], i);
            return (float) (2.0 * (fastPow ((double) velocity, 2.0) * 6.2000124000248e-05) - 1.0);
        }
        case 2:
            // The pressure counts just for the note it was stored with. A voice that plays another
            // note reads -1, the same as no pressure.
            return note() == pressureNote[v] ? 2.0f * ((float) pressureValue[v] * oneOver127) - 1.0f : -1.0f;
        case 3:
            return 2.0f * (modWheelAt (i) * oneOver127) - 1.0f;
        case 4: case 5: case 6: case 7: case 8:
        {
            const int n = source - 4;
            const float e = readChannel0 (voiceMSEGBuffers[v][(size_t) n], i);
            // Polarity 1 spreads the envelope to -1 to 1; otherwise it passes on as read. The LFO
            // case below converts the other way: polarity 0 squeezes -1 to 1 into 0 to 1.
            return isOne (msegPolarity[(size_t) n]) ? 2.0f * e - 1.0f : e;
        }
        case 9: case 10: case 11: case 12: case 13:
        {
            const int n = source - 9;
            const float x = isOne (lfoPerVoice[(size_t) n]) ? readChannel0 (voiceLFOBuffers[v][(size_t) n], i)
                                                            : readChannel0 (globalLFOBuffers[(size_t) n], i);
            return isZero (lfoPolarity[(size_t) n]) ? (x + 1.0f) * 0.5f : x;
        }
        case 14: case 15: case 16:
            return 2.0f * readChannel0 (stepSeqBuffers[(size_t) (source - 14)], i) - 1.0f;
        case 17: case 18: case 19: case 20:
            return 2.0f * readChannel0 (customModulatorBuffers[(size_t) (source - 17)], i) - 1.0f;
        case 21:
        {
            // Notes 23 to 83 span the range: 23 gives -1, 53 gives 0 and 83 gives 1. Notes beyond
            // either end are held there.
            const int k = juce::jlimit (0, 60, note() - 23);
            return 2.0f * ((float) k / 60.0f) - 1.0f;
        }
        case 22:
            return juce::jlimit (-1.0f, 1.0f, readChannel0 (inputWaveBuffer, i));
        case 23:
            return 2.0f * juce::jlimit (0.0f, 1.0f, readChannel0 (inputEnvelopeBuffer, i)) - 1.0f;
        case 24: case 25:
        {
            // The value of the walk at this sample; a read outside the block (or before any
            // block) takes the walk's state.
            if (driftSamples > 0 && slot >= 0 && slot < numMatrixSlots)
                return driftBuffer.getSample (slot, juce::jlimit (0, driftSamples - 1, i));
            const auto k = (size_t) juce::jlimit (0, numMatrixSlots - 1, slot);
            // These factors repeat those of slowWalk and fastWalk in renderDriftSources. They must
            // stay equal, or the value would jump between the buffer and the state.
            return source == 24 ? driftSlowState[k] * 999.99994f : driftFastState[k] * 31.622774f;
        }
        case 26:
            return note() == timbreNote[v] ? 2.0f * ((float) timbreValue[v] * oneOver127) - 1.0f : -1.0f;
        case 27:
        {
            if (note() != timbreNote[v])
                return -1.0f;
            // Spreads the upper half of the timbre over the whole range: values up to 64 give -1
            // and 127 gives 1.
            const float x = (float) (2 * juce::jlimit (64, 127, timbreValue[v]) - 128) * oneOver126;
            return 2.0f * x - 1.0f;
        }
        case 28:
        {
            if (note() != timbreNote[v])
                return -1.0f;
            // The counterpart for the lower half: 0 gives -1, 32 gives 0, and values from 64 up
            // give 1.
            const float x = (float) (2 * juce::jlimit (0, 64, timbreValue[v])) * oneOver128;
            return 2.0f * x - 1.0f;
        }
        default:
            return 0.0f;
    }
}

// Reads the slots themselves rather than the published copies, which lets updateModMatrixRouting
// use it to make those copies. A slot with a value of 0 does not count as modulating.
bool CZIRKSettings::isModMatrixDestinationModulated (int d) const noexcept
{
    for (const auto& slot : modMatrixSlots)
        if (slot.isBound() && slot.getSource() != 0 && slot.getDestination() == d && slot.getValue() != 0.0f)
            return true;
    return false;
}

bool CZIRKSettings::isModMatrixSourceModulating (int s) const noexcept
{
    for (const auto& slot : modMatrixSlots)
        if (slot.isBound() && slot.getDestination() != 0 && slot.getSource() == s && slot.getValue() != 0.0f)
            return true;
    return false;
}

void CZIRKSettings::updateModMatrixRouting() noexcept
{
    for (int k = 0; k < numMatrixSlots; ++k)
    {
        const auto& slot = modMatrixSlots[(size_t) k];
        // Active means that source and destination are both set, whatever the amount. A slot with
        // an amount of 0 is thus still occupied, although it does not by itself mark its
        // destination as routed.
        const bool active = slot.isBound() && slot.getSource() != 0 && slot.getDestination() != 0;
        slotDestination[(size_t) k].store (slot.getDestination(), std::memory_order_relaxed);
        slotActive[(size_t) k].store (active, std::memory_order_relaxed);
    }
    for (int d = 0; d < numMatrixDestinations; ++d)
    {
        // One bit per slot, built from the copies stored just above, so the loop over the slots
        // must come first. The mask has 32 bits, which is the most slots it can describe.
        uint32_t slots = 0;
        for (int k = 0; k < numMatrixSlots; ++k)
            if (slotActive[(size_t) k].load (std::memory_order_relaxed)
                && slotDestination[(size_t) k].load (std::memory_order_relaxed) == d)
                slots |= 1u << k;
        destinationSlots[(size_t) d].store (slots, std::memory_order_relaxed);
    }
    // These flags depend on the amounts as well, so the routing must be refreshed when an amount
    // changes to or from 0, not just when a source or destination does.
    for (int d = 0; d < numMatrixDestinations; ++d)
        destinationRouted[(size_t) d].store (isModMatrixDestinationModulated (d), std::memory_order_relaxed);
    for (int s = 0; s < numMatrixSources; ++s)
        sourceUsed[(size_t) s].store (isModMatrixSourceModulating (s), std::memory_order_relaxed);
}

void CZIRKSettings::bindModMatrixSlot (int slot)
{
    if (slot < 0 || slot >= numMatrixSlots || processor == nullptr)
        return;
    // Slots count from 0 in the code and from 1 in the parameter names.
    modMatrixSlots[(size_t) slot].bind (processor->getParameterTree(), slot + 1);
}

// Binds the slots and the polarity and per-voice parameters that readSource consults, then starts
// the drift walks and the recorded source values from 0. The routing comes last because it reads
// the slots through their new bindings.
void CZIRKSettings::bindAllModMatrixSlots()
{
    for (int k = 0; k < numMatrixSlots; ++k)
        bindModMatrixSlot (k);

    if (processor != nullptr)
    {
        auto& tree = processor->getParameterTree();
        for (int n = 0; n < numMSEGs; ++n)
            msegPolarity[(size_t) n] = tree.getRawParameterValue ("m_uMSEGPolarity_MSEG" + juce::String (n + 1));
        for (int n = 0; n < numLFOs; ++n)
        {
            lfoPerVoice[(size_t) n] = tree.getRawParameterValue ("m_bLFOPerVoice_LFO" + juce::String (n + 1));
            lfoPolarity[(size_t) n] = tree.getRawParameterValue ("m_uLFOPolarity_LFO" + juce::String (n + 1));
        }
    }

    driftSlowState.fill (0.0f);
    driftFastState.fill (0.0f);
    std::memset (lastSourceValues, 0, sizeof (lastSourceValues));
    updateModMatrixRouting();
}

bool CZIRKSettings::isModMatrixSourceUsed (int s) const noexcept
{
    return s >= 0 && s < numMatrixSources && sourceUsed[(size_t) s].load (std::memory_order_relaxed);
}

// Asks for an occupied slot with this pair and ignores the amount, so a connection set to 0 still
// answers true.
bool CZIRKSettings::isModMatrixRouted (int s, int d) const noexcept
{
    for (int k = 0; k < numMatrixSlots; ++k)
    {
        const auto& slot = modMatrixSlots[(size_t) k];
        if (slotActive[(size_t) k].load (std::memory_order_relaxed) && slot.getSource() == s && slot.getDestination() == d)
            return true;
    }
    return false;
}

// Several slots may share a destination; the one with the lowest index is returned, or -1 if there
// is none.
int CZIRKSettings::getModMatrixSlotForDestination (int d) const noexcept
{
    for (int k = 0; k < numMatrixSlots; ++k)
        if (slotActive[(size_t) k].load (std::memory_order_relaxed)
            && slotDestination[(size_t) k].load (std::memory_order_relaxed) == d)
            return k;
    return -1;
}

// A slot with just a source or just a destination counts as free. The answer comes from the
// published flags, so it is current only after updateModMatrixRouting; -1 means that all slots are
// taken.
int CZIRKSettings::getFirstFreeModMatrixSlot() const noexcept
{
    for (int k = 0; k < numMatrixSlots; ++k)
        if (! slotActive[(size_t) k].load (std::memory_order_relaxed))
            return k;
    return -1;
}

CZIRKSettings::SlotValues CZIRKSettings::getModMatrixSlotValues (int k) const noexcept
{
    SlotValues values;
    if (k < 0 || k >= numMatrixSlots)
        return values;

    const auto& slot = modMatrixSlots[(size_t) k];
    values.value = slot.getValue();
    values.curve = slot.getCurve();
    values.source = slot.getSource();
    values.destination = slot.getDestination();
    values.polarity = slot.getPolarity();
    // Copies the latest reading of the source for all voices. The source number indexes the array,
    // so it is checked first; otherwise the result keeps its default values.
    if (values.source >= 0 && values.source < numMatrixSources)
        std::memcpy (values.lastSourceValues.data(), lastSourceValues[k][values.source], sizeof (float) * maxVoices);
    return values;
}

CZIRKSettings::SlotValues CZIRKSettings::getModMatrixSlotValuesModulated (int k) noexcept
{
    SlotValues values;
    if (k < 0 || k >= numMatrixSlots)
        return values;

    const auto& slot = modMatrixSlots[(size_t) k];
    const auto c = getCurrentModulationContext();
    // The amount as the matrix currently moves it, where getModMatrixSlotValues gives the plain
    // one. The recorded source values are not copied here, and the memo tables are neither read
    // nor written.
    values.value = slot.value != nullptr ? evaluate (slot.value, firstSlotAmountDestination + k, c, nullptr, 0, false) : 0.0f;
    values.curve = slot.getCurve();
    values.source = slot.getSource();
    values.destination = slot.getDestination();
    values.polarity = slot.getPolarity();
    return values;
}

//==============================================================================
double CZIRKSettings::applyBiasCurve (double x, double bias) noexcept
{
    // evaluateRun carries its own copy of this curve, so the two must be changed together.
    return CZIRKCycleTransforms::applyBiasCurve (x, bias);
}

double CZIRKSettings::fastPow (double a, double b) noexcept
{
    if (a < 0.0 || b < 0.0)
        return (double) powf ((float) a, (float) b);

    // Splits b into a whole part and a rest. The rest is approximated by scaling the upper 32 bits
    // of a's floating-point pattern, with the lower 32 bits set to zero, so the result is quick
    // but not exact.
    int e = (int) b;
    uint64_t bits;
    std::memcpy (&bits, &a, sizeof (bits));
    const auto hi = (int32_t) (bits >> 32);
    const auto w = (int32_t) ((double) (hi - 1072632447) * (b - (double) e) + 1072632447.0);
    const uint64_t fractionBits = (uint64_t) (uint32_t) w << 32;
    double u;
    std::memcpy (&u, &fractionBits, sizeof (u));

    double r = 1.0, base = a;
    // Raises a to the whole part by repeated squaring: for 5, binary 101, it multiplies a by a^4.
    while (e != 0)
    {
        if ((e & 1) != 0)
            r *= base;
        base *= base;
        e >>= 1;
    }
    return r * u;
}

//==============================================================================
void CZIRKSettings::setParameterText (const juce::String& id, const juce::String& text)
{
    if (processor == nullptr)
        return;
    if (auto* parameter = processor->getParameterTree().getParameter (id))
    {
        // The text is turned into the normalised value that setValueNotifyingHost expects. The
        // gesture calls around it let the host record the change as one edit.
        const float normalised = parameter->getValueForText (text);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}

// Here n counts from 1. Destination, source and polarity index the name tables unchecked, so
// callers must pass valid numbers. The routing is not refreshed; that is left to the caller.
void CZIRKSettings::writeSlot (int n, int destination, int source, float amount, float curve, int polarity)
{
    setParameterText (ZIRKModMatrixSlot::destinationId (n), modMatrixDestinationNames[destination]);
    setParameterText (ZIRKModMatrixSlot::sourceId (n), modMatrixSourceNames[source]);
    setParameterText (ZIRKModMatrixSlot::valueId (n), juce::String (amount));
    setParameterText (ZIRKModMatrixSlot::curveId (n), juce::String (curve));
    setParameterText (ZIRKModMatrixSlot::polarityId (n), polarityNames[polarity]);
}

void CZIRKSettings::clearModMatrixSlot (int slot)
{
    if (slot < 0 || slot >= numMatrixSlots)
        return;
    const int n = slot + 1;
    setParameterText (ZIRKModMatrixSlot::destinationId (n), modMatrixDestinationNames[0]);
    setParameterText (ZIRKModMatrixSlot::sourceId (n), modMatrixSourceNames[0]);
    setParameterText (ZIRKModMatrixSlot::valueId (n), "0.0");
    setParameterText (ZIRKModMatrixSlot::curveId (n), "0.0");
    // Polarity returns to entry 1, the two-sided one, while source and destination return to entry
    // 0, which the routing treats as unset.
    setParameterText (ZIRKModMatrixSlot::polarityId (n), polarityNames[1]);
    updateModMatrixRouting();
}

void CZIRKSettings::clearModMatrix()
{
    for (int k = 0; k < numMatrixSlots; ++k)
        clearModMatrixSlot (k);
    updateModMatrixRouting();
}

void CZIRKSettings::removeModMatrixDestination (int destination)
{
    for (int k = 0; k < numMatrixSlots; ++k)
        if (modMatrixSlots[(size_t) k].isBound() && modMatrixSlots[(size_t) k].getDestination() == destination)
            clearModMatrixSlot (k);
    updateModMatrixRouting();
}

void CZIRKSettings::swapModMatrixSlots (int a, int b)
{
    if (a < 0 || a >= numMatrixSlots || b < 0 || b >= numMatrixSlots)
        return;

    // Both slots are read before either is written, since writing the first would destroy the
    // values that the second needs. These are the plain amounts, so no momentary modulation is
    // written into the parameters.
    const auto va = getModMatrixSlotValues (a);
    const auto vb = getModMatrixSlotValues (b);
    writeSlot (a + 1, vb.destination, vb.source, vb.value, vb.curve, vb.polarity);
    writeSlot (b + 1, va.destination, va.source, va.value, va.curve, va.polarity);
    // A third slot that targets the amount of a or b keeps its destination number, and so now acts
    // on the settings that the swap moved there.
    updateModMatrixRouting();
}
