#include "CZIRKVcfComb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
bool isOverload (float y) noexcept
{
    return std::isnan (y) || y < -10.0f || y >= 10.0f;
}
} // namespace

CZIRKVcfComb::~CZIRKVcfComb()
{
    if (linePool != nullptr && pooledLines > 0)
        linePool->giveBack (pooledLines);
}

void CZIRKVcfComb::prepare (double rate, ZIRKSpareBuffers* spareLines)
{
    baseRate = rate > 0.0 ? rate : 44100.0;
    if (spareLines != linePool && linePool != nullptr && pooledLines > 0)
    {
        // The lines stay with the comb; another pool no longer counts them as held.
        linePool->giveBack (pooledLines);
        pooledLines = 0;
    }
    linePool = spareLines;
    const int length = lineLength (baseRate);
    // A comb without a pool (outside the engine) owns its lines from the start.
    if (linePool == nullptr)
        linesReady = true;
    for (auto& line : lines)
    {
        line.resetGain();
        line.setSampleRate ((int) (4.0 * baseRate));
        // Lines it already has are fitted to the rate here, off the audio thread.
        auto& m = memory[&line - lines];
        if (linesReady)
        {
            m.resize ((size_t) length);
            line.useMemory (m.data(), length);
        }
        else if (m.capacity() < (size_t) length)
        {
            // Until it first runs, a line holds one sample of its own memory, not the delay's
            // default buffer; that is freed here, so the audio thread frees nothing when the
            // line takes its memory from the pool.
            m.assign (1, 0.0f);
            line.useMemory (m.data(), 1);
        }
        line.requestReset();
    }
    const int ramp = (int) std::floor (0.15 * 4.0 * baseRate);
    for (auto* s : { &frequency, &dryWet, &gain, &drive, &level })
    {
        s->reset (ramp);
        s->setCurrentAndTargetValue (s->getTargetValue());
    }
    lastPeriod = -1.0f;
    resetFlag = true;
}

bool CZIRKVcfComb::takeLines() noexcept
{
    if (linePool == nullptr)
        return false;
    const int length = lineLength (baseRate);
    // A buffer taken stays with the comb, so a half-served pair is completed at a later block.
    for (auto& m : memory)
    {
        const bool had = m.capacity() >= (size_t) length;
        if (! linePool->take (m) || m.capacity() < (size_t) length)
            return false;
        pooledLines += had ? 0 : 1;
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        memory[ch].resize ((size_t) length);
        lines[ch].setSampleRate ((int) (4.0 * baseRate));
        lines[ch].useMemory (memory[ch].data(), length);
        lines[ch].requestReset();
    }
    lastPeriod = -1.0f;
    resetFlag = false;
    linesReady = true;
    return true;
}

void CZIRKVcfComb::setParameter (const char* id, float value, bool jump, int skip) noexcept
{
    juce::LinearSmoothedValue<float>* target = nullptr;
    if (std::strcmp (id, "m_fCombFrequOffset") == 0) target = &frequency;
    else if (std::strcmp (id, "m_fCombDryWet") == 0) target = &dryWet;
    else if (std::strcmp (id, "m_fCombGain") == 0) target = &gain;
    else if (std::strcmp (id, "m_fCombDrive") == 0) target = &drive;
    else if (std::strcmp (id, "m_fCombLevel") == 0) target = &level;
    if (target == nullptr)
        return;
    if (jump)
        target->setCurrentAndTargetValue (value);
    else
        target->setTargetValue (value);
    if (skip > 0)
        target->skip (skip);
}

int CZIRKVcfComb::lineLength (double rate) noexcept
{
    return (int) std::ceil (4.0 * (rate > 0.0 ? rate : 44100.0) * 0.02) + 4;
}

float CZIRKVcfComb::feedbackForLevel (float value) noexcept
{
    return std::pow (0.001f, 1.0f - value * 0.00990099f);
}

void CZIRKVcfComb::processSample (float xL, float xR, float& yL, float& yR) noexcept
{
    const float dL = lines[0].readInterpolated();
    const float dR = lines[1].readInterpolated();
    const bool zeroL = lines[0].readsAtWritePosition();
    const bool zeroR = lines[1].readsAtWritePosition();
    const float lv = level.getNextValue();
    const float mix = dryWet.getNextValue();
    if (lv != lastLevel)
    {
        lastLevel = lv;
        levelFeedback = feedbackForLevel (lv);
    }
    const float fb = levelFeedback;

    lines[0].writeSample (xL + fb * (zeroL ? 0.0f : dL));
    lines[1].writeSample (xR + fb * (zeroR ? 0.0f : dR));

    const float w = mix * 0.01f;
    yL = (1.0f - w) * xL + w * (zeroL ? xL : dL);
    yR = (1.0f - w) * xR + w * (zeroR ? xR : dR);

    // An overload restarts the lines at the next block and is not let through.
    if (isOverload (yL) || isOverload (yR))
    {
        resetFlag = true;
        yL = yR = 0.0f;
    }
}

void CZIRKVcfComb::processBlock (float* const* buffer, int count) noexcept
{
    if (! linesReady && ! takeLines())
    {
        std::fill (buffer[0], buffer[0] + count, 0.0f);
        std::fill (buffer[1], buffer[1] + count, 0.0f);
        return;
    }
    if (resetFlag)
    {
        // Cleared in the memory the lines already run on: resizing would allocate here.
        for (int ch = 0; ch < 2; ++ch)
        {
            lines[ch].useMemory (memory[ch].data(), (int) memory[ch].size());
            lines[ch].requestReset();
        }
        resetFlag = false;
    }

    for (int i = 0; i < count; ++i)
    {
        const float freq = frequency.getNextValue();
        const float dr = drive.getNextValue();
        const float g = gain.getNextValue();
        const float period = 1000.0f / std::max (freq, 50.0f);
        if (period != lastPeriod)
        {
            lines[0].setDelayMs (period);
            lines[1].setDelayMs (period);
            lastPeriod = period;
        }
        if (dr != lastDrive)
        {
            lastDrive = dr;
            driveFactor = std::pow (10.0f, dr * 0.05f);
        }
        const float k = driveFactor;
        float yL = 0.0f, yR = 0.0f;
        processSample (k * buffer[0][i], k * buffer[1][i], yL, yR);
        buffer[0][i] = g * yL * 0.01f;
        buffer[1][i] = g * yR * 0.01f;
    }
}
