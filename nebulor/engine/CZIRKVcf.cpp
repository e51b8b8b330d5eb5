/*
 * Keeps one voice's filter state between chunks and moves it in and out of a lane of a shared
 * group. Loading a lane writes gain, drive and feedback ramps, coefficients, registers and
 * delay-line pointers into the group. After the group has been processed, storing reads the
 * advanced values back from the same lane, so the two calls must be paired. Preparing, note starts
 * and runaway recovery clear this state to different depths. The one-pole coefficients are worked
 * out separately and cached by cutoff and K.
 */
#include "CZIRKVcf.h"

#include "CZIRKSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CZIRKVcf::CZIRKVcf (CZIRKSettings* s, int voice, int index)
    : settings (s), voiceNumber (voice), filterIndex (index), oversampler (s)
{
}

void CZIRKVcf::prepareToPlay (double rate, double a4Reference)
{
    // Must be settled before the calls below, since the smoother ramps, one-poles, comb and ladder
    // all take their timing from it. Rates of zero or less fall back to 44100.
    sampleRate = rate > 0.0 ? rate : 44100.0;
    a4 = a4Reference > 0.0 ? a4Reference : 440.0;
    resetSmoothers();

    for (int i = 0; i < 6; ++i)
    {
        onePoles[i].sampleRate = sampleRate;
        onePoles[i].type = (i % 3 == 2) ? 0 : 1;
        onePoles[i].reset();
    }
    // A cached value of -1 can't match a cutoff or K of zero or more, which forces the next update
    // to recompute.
    lastKorgCutoff = lastKorgK = -1.0f;
    updateKorgCoefficients();

    comb.prepare (sampleRate, settings != nullptr ? &settings->spareCombLines : nullptr);
    oversampler.reset();
    oversampler.setFactor4();
    prepareLadder();

    for (auto& c : coefficients)
        c.prepare (sampleRate, 1, a4);
    // A null group only detaches the lane, so a later store does nothing until a real group is
    // loaded.
    loadLane (nullptr, 0, 0.0f, 0.0f, 0.0f, FilterTypeSetup {}, 1);
}

void CZIRKVcf::prepareLadder()
{
    // Prepared at the base rate although it runs on the four-times stream: the corner then lies
    // at four times the frequency it is given, which the SCREAMFILTER sound relies on.
    ladder.prepare ({ sampleRate, (juce::uint32) FilterGroupState::maxSamples, 2 });
    ladder.reset();
    ladder.setMode (juce::dsp::LadderFilterMode::LPF12);
}

// Clears everything audible from the previous note: stage registers, delay lines, ladder, comb and
// oversampler. The smoothers come last and jump to their targets, so the new note doesn't sweep
// from the old one's settings.
void CZIRKVcf::initFilter()
{
    for (auto& p : onePoles)
        p.reset();
    korgCutoff = korgK = 0.0;
    lastKorgCutoff = lastKorgK = -1.0f;

    previousGain = previousFeedback = previousDrive = 0.0f;
    shaperRegister = feedbackLineL = feedbackLineR = 0.0f;
    clearLaneState();

    prepareLadder();
    comb.requestReset();
    oversampler.reset();
    oversampler.setFactor4();

    chunkRamp = true;
    // A note start resets the filter between two passes of the filter block, which prepared the
    // records for the slot's type: they keep that oversampling factor (1 until then).
    for (auto& c : coefficients)
        c.prepare (sampleRate, std::max (1, c.getOversamplingFactor()), a4);
    loadLane (nullptr, 0, 0.0f, 0.0f, 0.0f, FilterTypeSetup {}, 1);
    resetSmoothers();
}

void CZIRKVcf::resetSmoothers() noexcept
{
    // Five milliseconds in whole samples: 240 at 48000 Hz and 220 at 44100 Hz.
    const int rampLength = (int) std::floor (sampleRate * 0.005);
    for (auto* s : { &cutoffSmoother, &resonanceSmoother, &scaleSmoother })
    {
        // reset() takes a ramp in seconds; the ramp must be exactly floor(rate x 5 ms) samples.
        s->reset (rampLength);
        s->setCurrentAndTargetValue (s->getTargetValue());
    }
    firstChunk = true;
    chunkRamp = true;
    // No cell has index -1, so the next chunk can't be mistaken for the continuation of one
    // already planned.
    plannedCell = mixCell = runCell = -1;
    restingCell = false;
    cellLoud = false;
    for (auto& c : coefficients)
    {
        c.setFirstTime();
        c.clearCoefficients();
    }
}

void CZIRKVcf::clearStage (int stage) noexcept
{
    saved[stage] = SavedStage {};
}

void CZIRKVcf::clearLaneState() noexcept
{
    for (int s = 0; s < numStages; ++s)
        clearStage (s);
    shaperRegister = feedbackLineL = feedbackLineR = 0.0f;
    std::memset (delayLines, 0, sizeof (delayLines));
}

// Drops every value that feeds back on itself, along with the coefficients. The smoothers, ladder,
// comb and oversampler are left as they are, unlike at a note start.
void CZIRKVcf::recoverFromRunaway() noexcept
{
    clearLaneState();
    for (auto& c : coefficients)
    {
        c.setFirstTime();
        c.clearCoefficients();
    }
    previousGain = previousFeedback = previousDrive = 0.0f;
    chunkRamp = true;
    // The next chunk plans afresh, as it did when every chunk planned.
    plannedCell = -1;
}

void CZIRKVcf::loadLane (FilterGroupState* group, int lane, float gain, float drive, float feedback,
                         const FilterTypeSetup& setup, int N, bool continuesCell) noexcept
{
    lastGroup = group;
    lastLane = lane;
    if (group == nullptr)
        return;

    using G = FilterGroupState;
    for (auto& unit : group->units)
        unit.mask[lane] = 0xffffffffu;

    // Within a cell the ramp resumes from the values stored after the last chunk and keeps its
    // slope, so splitting a cell into chunks doesn't bend it. A pending chunkRamp overrides this.
    if (continuesCell && ! chunkRamp)
    {
        group->chain[G::gain][lane] = cellChain[0];
        group->chain[G::feedback][lane] = cellChain[1];
        group->chain[G::drive][lane] = cellChain[2];
        group->chainInc[G::gain][lane] = cellChainInc[0];
        group->chainInc[G::feedback][lane] = cellChainInc[1];
        group->chainInc[G::drive][lane] = cellChainInc[2];
    }
    else
    {
        if (chunkRamp)
        {
            // After a reset there is no valid previous value. Taking the new ones as the starting
            // point makes all three increments zero.
            previousGain = gain;
            previousDrive = drive;
            previousFeedback = feedback;
            chunkRamp = false;
        }
        const float steps = (float) std::max (1, N);
        group->chain[G::gain][lane] = previousGain;
        group->chain[G::feedback][lane] = previousFeedback;
        group->chain[G::drive][lane] = previousDrive;
        // Spreads the change over N steps: from 0.2 to 1.0 with N = 32 adds 0.025 per step. N
        // below 1 counts as 1, which avoids a division by zero.
        group->chainInc[G::gain][lane] = cellChainInc[0] = (gain - previousGain) / steps;
        group->chainInc[G::feedback][lane] = cellChainInc[1] = (feedback - previousFeedback) / steps;
        group->chainInc[G::drive][lane] = cellChainInc[2] = (drive - previousDrive) / steps;
        previousGain = gain;
        previousDrive = drive;
        previousFeedback = feedback;
    }
    group->chain[G::mix1][lane] = group->chain[G::mix2][lane] = 0.0f;
    group->chainInc[G::mix1][lane] = group->chainInc[G::mix2][lane] = 0.0f;

    // Starts with straight stereo routing: left to left, right to right, with no crossfeed and no
    // ramp.
    group->outMix[G::outL][lane] = 1.0f;
    group->outMix[G::outR][lane] = 0.0f;
    group->outMix[G::out2L][lane] = 0.0f;
    group->outMix[G::out2R][lane] = 1.0f;
    group->outMix[G::outLInc][lane] = group->outMix[G::outRInc][lane] = 0.0f;
    group->outMix[G::out2LInc][lane] = group->outMix[G::out2RInc][lane] = 0.0f;
    group->shaperLp[lane] = shaperRegister;
    group->feedbackL[lane] = feedbackLineL;
    group->feedbackR[lane] = feedbackLineR;

    const int families[numStages] = { setup.family1, setup.family2, setup.family3 };
    const int subtypes[numStages] = { setup.subtype1, setup.subtype2, setup.subtype3 };
    for (int s = 0; s < numStages; ++s)
    {
        // Remembered so that the store skips idle stages and doesn't overwrite their saved
        // registers with the zeros written below.
        lastStageFamilies[s] = families[s];
        for (int ch = 0; ch < 2; ++ch)
        {
            FilterUnitState& unit = group->units[2 * s + ch];
            if (families[s] == 0)
            {
                // Unused stage: keep the scratch lane quiet so stale values cannot turn denormal.
                for (int k = 0; k < 8; ++k)
                    unit.C[k][lane] = unit.dC[k][lane] = 0.0f;
                for (int k = 0; k < 5; ++k)
                    unit.R[k][lane] = 0.0f;
                unit.line[lane] = nullptr;
                unit.writePos[lane] = 0;
                continue;
            }
            const FilterCoefficients& rec = coefficients[s];
            for (int k = 0; k < 8; ++k)
            {
                unit.C[k][lane] = rec.C[k];
                unit.dC[k][lane] = rec.dC[k];
            }
            for (int k = 0; k < 5; ++k)
                unit.R[k][lane] = saved[s].R[ch][k];
            // The group works directly in this object's delay memory, so only the write position
            // needs copying back. The object must stay in place while the lane is loaded.
            unit.line[lane] = delayLines[2 * s + ch];
            unit.writePos[lane] = saved[s].writePos[ch];
            if (families[s] == 9)
                unit.writePos[0] = subtypes[s] - 10;
        }
    }
}

void CZIRKVcf::storeLane() noexcept
{
    if (lastGroup == nullptr)
        return;
    const int lane = lastLane;
    for (int s = 0; s < numStages; ++s)
    {
        if (lastStageFamilies[s] == 0)
            continue;
        for (int ch = 0; ch < 2; ++ch)
        {
            const FilterUnitState& unit = lastGroup->units[2 * s + ch];
            for (int k = 0; k < 5; ++k)
                saved[s].R[ch][k] = unit.R[k][lane];
            saved[s].writePos[ch] = unit.writePos[lane];
        }
        // Both channels were loaded from the same record, so the left unit's coefficients serve
        // for the pair. They have moved along their ramps, and saving them lets the next chunk
        // continue from there.
        for (int k = 0; k < 8; ++k)
            coefficients[s].C[k] = lastGroup->units[2 * s].C[k][lane];
    }
    shaperRegister = lastGroup->shaperLp[lane];
    feedbackLineL = lastGroup->feedbackL[lane];
    feedbackLineR = lastGroup->feedbackR[lane];
    using G = FilterGroupState;
    cellChain[0] = lastGroup->chain[G::gain][lane];
    cellChain[1] = lastGroup->chain[G::feedback][lane];
    cellChain[2] = lastGroup->chain[G::drive][lane];
}

void CZIRKVcf::updateKorgCoefficients() noexcept
{
    if ((float) korgCutoff == lastKorgCutoff && (float) korgK == lastKorgK)
        return;
    lastKorgCutoff = (float) korgCutoff;
    lastKorgK = (float) korgK;

    const double T = 1.0 / sampleRate;
    // Prewarps the cutoff for the bilinear transform. At 48000 Hz a cutoff of 12000 gives g = 1
    // and G = 0.5, hence betas of -0.25 and 0.5 below.
    const double wa = (2.0 / T) * std::tan (2.0 * 3.14159265358979323846 * korgCutoff * T / 2.0);
    const double g = wa * T / 2.0;
    const double G = g / (1.0 + g);
    for (auto& p : onePoles)
    {
        p.cutoff = korgCutoff;
        p.alpha = G;
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        onePoles[3 * ch + 1].beta = -G / (1.0 + g);
        onePoles[3 * ch + 2].beta = 1.0 / (1.0 + g);
    }
    // Resolves the feedback loop without a sample of delay. With G = 0.5 and K = 1 it is 1 / 0.75,
    // about 1.33; with K = 0 it is 1.
    korgAlpha0 = 1.0 / (1.0 - korgK * G + korgK * G * G);
}
