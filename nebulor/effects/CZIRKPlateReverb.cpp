/*
 * Turns a stereo sample into plate reverberation by sending its filtered mono sum through a
 * pre-delay and diffusers into two cross-coupled tank halves. Ring buffers for all the delays are
 * cut from one block of memory, which is published through an atomic flag; lengths can be worked
 * out before that, but no sample is read or written. The owner sets the sample rate and then calls
 * reset, since the lengths derive from it. After that, processSample picks up the other settings
 * as it runs.
 */
#include "nebulor/effects/CZIRKPlateReverb.h"

#include <algorithm>
#include <cstring>

namespace
{
// Times are in seconds at full size; resetTank scales them by the sample rate and the size factor.
struct TankShape
{
    double length;
    double taps[3];
    // Entries of taps from this index on are ignored and become offset 0.
    int numTaps;
};

// Left stage 1, A, left stage 2, B, right stage 1, C, right stage 2, D.
constexpr TankShape tankShapes[8] = {
    { 0.02, { 0, 0, 0 }, 0 },          { 0.15, { 0.067, 0.011, 0.121 }, 3 },
    { 0.06, { 0.006, 0.041, 0 }, 2 },  { 0.12, { 0.036, 0.089, 0 }, 2 },
    { 0.03, { 0, 0, 0 }, 0 },          { 0.14, { 0.0089, 0.099, 0 }, 3 },
    { 0.089, { 0.031, 0.011, 0 }, 2 }, { 0.11, { 0.067, 0.0041, 0 }, 2 },
};

constexpr double diffuserSeconds[4] = { 0.0048, 0.0036, 0.0127, 0.0093 };
} // namespace

void CZIRKPlateReverb::Line::clear()
{
    // The whole capacity is wiped, not just the current length, so that a later, longer length
    // uncovers no old sound.
    if (data != nullptr)
        std::fill (data, data + capacity, 0.0f);
    position = 0;
}

// Offsets count from the oldest sample, so a larger tap is a more recent one. With length 10,
// position 7 and a tap of 5, index 12 wraps to 2, written four samples before the newest at 6.
float CZIRKPlateReverb::Line::tap (int which) const
{
    if (length <= 0)
        return 0.0f;
    // position and the taps are both below length (resetTank reduces the taps), so one
    // subtraction wraps: fourteen divisions a sample otherwise.
    const int i = position + taps[which];
    return data[i >= length ? i - length : i];
}

// All-pass section around a single ring. With g = 0.5, a 1 entering an empty line returns -0.5 and
// stores 0.75, which comes out one line length later. A line of no length acts as if the delayed
// sample were 0.
float CZIRKPlateReverb::Line::allPass (float x, float g)
{
    if (length <= 0)
        return -g * x;
    const float z = data[position];
    const float y = z - g * x;
    data[position] = y * g + x;
    advance();
    return y;
}

// Reading the slot before overwriting it makes the delay exactly length samples: with length 3,
// the input 1, 2, 3, 4 gives 0, 0, 0, 1.
float CZIRKPlateReverb::Line::delay (float x)
{
    if (length <= 0)
        return x;
    const float oldest = data[position];
    data[position] = x;
    advance();
    return oldest;
}

void CZIRKPlateReverb::prepareMemory()
{
    // The unlocked test keeps later calls cheap; the second one, under the lock, catches a caller
    // that waited while another thread made the memory.
    if (hasMemory())
        return;
    const std::lock_guard<std::mutex> lock (memoryLock);
    if (hasMemory())
        return;
    // The longest length each line takes at memoryRate (the size factor is at most 1).
    auto longest = [] (double seconds) { return std::min (lineCapacity, (int) (memoryRate * seconds) + 1); };
    // The order here must match the bind calls below: diffusers, tank all-passes, pre-delay, tank
    // delays. Even entries of tankShapes are all-passes and odd ones delays.
    int capacities[13];
    int c = 0;
    for (double seconds : diffuserSeconds)
        capacities[c++] = longest (seconds);
    for (int i = 0; i < 8; i += 2)
        capacities[c++] = longest (tankShapes[i].length);
    // One second at memoryRate would be 192001 samples, so lineCapacity limits this line to 96000.
    capacities[c++] = longest (1.0);
    for (int i = 1; i < 8; i += 2)
        capacities[c++] = longest (tankShapes[i].length);

    size_t total = 0;
    for (int capacity : capacities)
        total += (size_t) capacity;
    memory.assign (total, 0.0f);
    // The lines keep raw pointers into the vector, so it must not be resized once they are bound.
    float* next = memory.data();
    c = 0;
    auto bind = [&] (Line& line)
    {
        line.data = next;
        line.capacity = capacities[c++];
        next += line.capacity;
    };
    for (auto& l : diffuser) bind (l);
    for (auto& l : tankAllPass) bind (l);
    bind (preDelay);
    for (auto& l : tankDelay) bind (l);
    // Stored last, with release order, so a thread that sees true through hasMemory also sees the
    // bound lines and the zeroed samples.
    memoryReady.store (true, std::memory_order_release);
}

CZIRKPlateReverb::CZIRKPlateReverb()
{

    for (auto* filter : { &inputFilterL, &inputFilterR, &dampingFilterL, &dampingFilterR })
    {
        filter->oversampledRate = 176400.0f;
        filter->cutoff = 1000.0f;
        filter->f = 2.0f * 1000.0f / 44100.0f;
    }
    reset();
}

// Truncates to whole samples, so 211.68 becomes 211, and keeps the length within what the line can
// hold.
int CZIRKPlateReverb::clampLength (double samples, const Line& line) const noexcept
{
    // The lines are bound before the memory is published: read them only after that.
    return std::clamp ((int) samples, 0, hasMemory() ? line.capacity : lineCapacity);
}

void CZIRKPlateReverb::reset()
{
    const double r = sampleRate;
    for (auto* filter : { &inputFilterL, &inputFilterR, &dampingFilterL, &dampingFilterR })
    {
        // Set before setSampleRate, which multiplies the rate by the iteration count.
        filter->iterations = 4;
        filter->setSampleRate (sampleRate);
        filter->clearState();
    }

    // Without memory only the positions restart: the lines' data belongs to prepareMemory.
    const bool lines = hasMemory();
    auto clear = [lines] (Line& line) { if (lines) line.clear(); else line.position = 0; };
    clear (preDelay);

    const float diffuserCoefficients[4] = { 0.75f, 0.75f, 0.625f, 0.625f };
    for (int i = 0; i < 4; ++i)
    {
        clear (diffuser[i]);
        diffuser[i].length = clampLength (r * diffuserSeconds[i], diffuser[i]);
        diffuser[i].coefficient = diffuserCoefficients[i];
    }

    resetTank();
    updateCounter = 0;
}

void CZIRKPlateReverb::setParameter (int index, float value)
{
    if (index != 5)
        return;
    // Maps 0..1 to 0.05..1, so the tank never shrinks to nothing; 0.5 gives 0.525. The new lengths
    // take effect through resetTank, which also silences the tank.
    sizeFactor = 0.95f * value + 0.05f;
    resetTank();
}

void CZIRKPlateReverb::resetTank()
{
    // Interleaved to follow the order of tankShapes, since both are walked with one index.
    Line* lines[8] = { &tankAllPass[0], &tankDelay[0], &tankAllPass[1], &tankDelay[1],
                       &tankAllPass[2], &tankDelay[2], &tankAllPass[3], &tankDelay[3] };
    const double scale = (double) sampleRate * (double) sizeFactor;
    for (int i = 0; i < 8; ++i)
    {
        Line& line = *lines[i];
        if (hasMemory())
            line.clear();
        else
            line.position = 0;
        line.length = clampLength (scale * tankShapes[i].length, line);
        for (int t = 0; t < 3; ++t)
        {
            const int tap = t < tankShapes[i].numTaps ? (int) (scale * tankShapes[i].taps[t]) : 0;
            // tap() wraps with a single subtraction and so needs offsets below the length. Should
            // the length have been clamped, the remainder restores that: 120 against a length of
            // 100 becomes 20.
            line.taps[t] = line.length > 0 ? tap % line.length : 0;
        }
    }
}

void CZIRKPlateReverb::processSample (const float* in, float* out)
{
    // Until the memory is published the lines may have no data to index.
    if (! hasMemory())
    {
        out[0] = out[1] = 0.0f;
        return;
    }
    const float a = in[0];
    const float b = in[1];

    // Each call covers 2% of the remaining distance: from 0 towards 1 the blend goes 0.02, then
    // 0.0396.
    smoothedBlend += 0.02f * (blendTarget - smoothedBlend);
    smoothedDecay += 0.02f * (decay - smoothedDecay);

    inputCutoff = 18400.0f * inputCutoffSetting + 100.0f;
    dampingCutoff = 18400.0f * dampingSetting + 100.0f;
    // A setting of 1 stands for 0.2 s, so a full second needs 5.
    const float preDelaySamples = sampleRate * preDelaySetting * 0.2f;

    // Setting a cutoff costs a division, so it is done once per updateInterval samples rather than
    // on each.
    if (updateCounter >= updateInterval)
    {
        updateCounter = 0;
        const float inCut = std::min (inputCutoff, 18000.0f);
        const float dampCut = std::min (dampingCutoff, 18000.0f);
        inputFilterL.setCutoff (inCut);
        inputFilterR.setCutoff (inCut);
        dampingFilterL.setCutoff (dampCut);
        dampingFilterR.setCutoff (dampCut);
    }
    ++updateCounter;

    preDelay.length = clampLength (preDelaySamples, preDelay);
    // The length may just have shrunk below the position, which would otherwise index past the
    // ring's end.
    if (preDelay.position >= preDelay.length)
        preDelay.position = 0;

    // Follows the decay between fixed limits: 0.05 gives 0.25, 0.3 gives 0.45, and from 0.35 up it
    // stays at 0.5.
    secondStageCoefficient = std::clamp (smoothedDecay + 0.15f, 0.25f, 0.5f);
    const float k1 = firstStageCoefficient;
    const float k2 = secondStageCoefficient;

    const float o = inputFilterL.processSample (a);
    const float t = inputFilterR.processSample (b);

    const float mono = 0.5f * t + 0.5f * o;
    const float q = preDelay.length > 0 ? preDelay.delay (mono) : mono;

    float d = q;
    for (auto& line : diffuser)
        d = line.allPass (d, line.coefficient);

    // Left half.
    float x = d + feedbackRight;
    x = tankAllPass[0].allPass (x, k1);
    x = tankDelay[0].delay (x);
    x = dampingFilterL.processSample (x);
    x = tankAllPass[1].allPass (x, k2);
    const float eB = tankDelay[1].delay (x);

    // Right half.
    x = d + feedbackLeft;
    x = tankAllPass[2].allPass (x, k1);
    x = tankDelay[2].delay (x);
    x = dampingFilterR.processSample (x);
    x = tankAllPass[3].allPass (x, k2);
    const float eD = tankDelay[3].delay (x);

    // Each half feeds the other. Both are written only after the two halves have run, so each half
    // hears the other's previous sample.
    feedbackLeft = smoothedDecay * eB;
    feedbackRight = smoothedDecay * eD;

    const auto& A = tankDelay[0];
    const auto& B = tankDelay[1];
    const auto& C = tankDelay[2];
    const auto& D = tankDelay[3];
    const auto& S2 = tankAllPass[1];
    const auto& S4 = tankAllPass[3];

    // Read after all lines have advanced. The left output adds taps of the right half and
    // subtracts those of the left, and the right output does the reverse, which sets the two
    // channels apart.
    const double tapL = 0.6 * ((double) C.tap (1) + C.tap (0) - S4.tap (0) + D.tap (0) - A.tap (0) - S2.tap (0) - B.tap (0));
    const double tapR = 0.6 * ((double) A.tap (2) + A.tap (1) - S2.tap (1) + B.tap (1) - C.tap (2) - S4.tap (1) - D.tap (1));

    // Crossfades from the input to the tank: a blend of 0 returns the input and 1 only the taps.
    out[0] = (a + smoothedBlend * ((float) tapL - a)) * outputGain;
    out[1] = (b + smoothedBlend * ((float) tapR - b)) * outputGain;
}
