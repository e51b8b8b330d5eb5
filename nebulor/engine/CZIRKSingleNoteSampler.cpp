/*
 * Renders a sampler voice as a set of grains, each reading the current sound at its own position
 * with linear interpolation. At a control cell the render method refreshes the held grain settings
 * and lets a sample clock decide how many grains to add. It then walks every output sample,
 * moving, looping, fading and windowing the grains, and adds their levelled sum to the output. The
 * shared playback rate is refreshed inside that walk, so pitch changes take effect from sample to
 * sample. Grains whose fade is zero or lower are dropped when the piece ends.
 */
#include "nebulor/engine/CZIRKSingleNote.h"

#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "platform/Random15.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int loopRangeDestination = 78;
constexpr int grainInteronsetDestination = 203;
constexpr int grainRandomDestination = 204;
constexpr int grainShapeDestination = 205;

// Rounds down rather than towards zero, so the result is never negative: -0.25 gives 0.75.
inline double frac (double x) noexcept { return x - std::floor (x); }
} // namespace

// Takes the delay in output samples and the pitch offset in source samples per output sample. With
// no sound, or with the vector at capacity, the request is dropped silently.
void CZIRKSingleNote::addGrain (double delay, double pitchOffset)
{
    auto* sound = currentSamplerSound();
    if (sound == nullptr)
        return;
    // The vector is reserved at construction; the audio thread never grows it.
    if (grains.size() >= grains.capacity())
        return;

    ZIRKSamplerGrain g;
    const double start = (int) param (p.samplerLoopOnly) == 1 && sound->getHasLoop() ? (double) sound->getLoopStart() : 0.0;
    g.rate = samplerRate;
    g.position = g.startPosition = start;
    g.delay = delay;
    g.pitchOffset = pitchOffset;
    const int fadeIn = sound->getAttackSamples();
    const int fadeOut = sound->getReleaseSamples();
    g.fadingIn = fadeIn > 0 ? 1 : 0;
    g.fade = fadeIn > 0 ? 0.0f : 1.0f;
    // The fade-in is measured in source samples and the fade-out in output samples. An attack of
    // 100 at rate 2.0 steps by 0.02 and lasts 50 output samples; the step stays fixed if the rate
    // changes later. A release of zero gives -1, which ends the grain in one step.
    g.fadeInStep = fadeIn > 0 ? (float) (samplerRate / fadeIn) : 0.0f;
    g.fadeOutStep = fadeOut > 0 ? -1.0f / (float) fadeOut : -1.0f;
    grains.push_back (g);
    sound->raisePlaybackActivity();
}

// Each call advances the smoothers by one step, so the number of calls sets how fast modulation
// and glide move. A negative sample index selects the settings' wheel position instead of the
// wheel value at that sample.
void CZIRKSingleNote::updateSamplerRate (ZIRKSamplerSound* sound, bool restartGlide, int sample)
{
    if (sound == nullptr)
        return;
    const float pm = samplerPitchModSmoother.getNextValue();
    const float cents = samplerCentsSmoother.getNextValue();
    const int root = sound->getMidiRootNote();
    const double wheel = (double) (sample >= 0 ? pitchWheelAt (sample) : settings->pitchWheelPosition);

    double f;
    if ((int) param (p.samplerKeytrack) != 1)
    {
        // Without key tracking the played note has no influence, and note 60 stands in for it. A
        // root of 48 gives 2^(12/12), so the sound is read at twice its speed.
        f = std::pow (2.0, (60.0 - root) / 12.0 + cents / 1200.0) * wheel;
    }
    else
    {
        const float portamento = param (p.portamento);
        // The glide works in octaves: note 72 over root 60 gives 1.0, which the power of two below
        // turns into a factor of 2.
        const float target = (float) (samplerNote - root) / 12.0f;
        if (portamento == 0.0f || restartGlide)
        {
            // An idle smoother jumps straight to the target, while a running one is redirected
            // from where it stands, so the pitch doesn't step.
            if (! samplerGlideSmoother.isSmoothing())
                samplerGlideSmoother.setCurrentAndTargetValue (target);
            else
                samplerGlideSmoother.setTargetValue (target);
        }
        const double g = portamento > 0.0f ? (double) samplerGlideSmoother.getNextValue() : (double) target;
        // The last factor is 1/440, so a master tune of 440 leaves the pitch unchanged.
        f = std::pow (2.0, cents / 1200.0 + g) * wheel * param (p.masterTune, 440.0f) * 0.0022727272;
    }

    double playbackRate = getSampleRate();
    if (playbackRate <= 0.0)
        playbackRate = (double) juce::jmax (1, settings->sampleRate.load());
    // The result is in source samples per output sample. A 44100 Hz sound played at 48000 Hz with
    // all other factors neutral advances by 0.91875.
    samplerRate = f * (double) sound->getSourceSampleRate() * (pm + 1.0) * pitchWheelRatio / playbackRate;
}

// The range is a percentage of the loop, or of the whole sample when there is no loop. A loop from
// 1000 to 5000 at 25 percent ends at 2000; an unlooped sound of 1001 samples at 50 percent ends at
// 500.
int CZIRKSingleNote::samplerEndIndex (const ZIRKSamplerSound& sound, float loopRange) const noexcept
{
    if (! sound.getHasLoop())
        return (int) ((double) (sound.getLength() - 1) * loopRange * 0.01);
    return (int) ((double) (sound.getLoopEnd() - sound.getLoopStart()) * loopRange * 0.01 + sound.getLoopStart());
}

void CZIRKSingleNote::renderSamplerPiece (juce::AudioBuffer<float>& output, int startSample, int numSamples, bool newCell)
{
    auto* synthSound = dynamic_cast<ZIRKSynthesiserSound*> (currentlyPlayingSound.get());
    if (synthSound == nullptr || numSamples <= 0)
        return;
    const ZIRKSamplerSound::Ptr soundPtr = synthSound->getCurrentSamplerSound();
    auto* sound = soundPtr.get();
    if (sound == nullptr)
        return;

    const auto* data = sound->getAudioData();
    const int count = sound->getLength();
    const int length = sound->getHasLoop() ? sound->getLoopEnd() - sound->getLoopStart() : count;
    // Nothing to read, or a loop of no length: silence, and no grain survives.
    if (data == nullptr || data->getNumChannels() < 1 || count <= 0 || length <= 0)
    {
        grains.clear();
        return;
    }

    const bool loop = (int) param (p.samplerLoop) == 1;
    const bool pingpong = (int) param (p.samplerPingpong) == 1;
    const bool loopOnly = (int) param (p.samplerLoopOnly) == 1;
    const bool anyLoop = loop || loopOnly || pingpong;
    // The grain controls and the scheduling move at control cells.
    if (newCell)
    {
        cellGrainInteronset = modulated (p.grainInteronset, grainInteronsetDestination, startSample);
        cellGrainRandom = modulated (p.grainRandom, grainRandomDestination, startSample);
        cellGrainShape = modulated (p.grainShape, grainShapeDestination, startSample);
        cellLoopRange = modulated (p.loopRange, loopRangeDestination, startSample);
    }
    const float io = cellGrainInteronset, r = cellGrainRandom, shape = cellGrainShape, lr = cellLoopRange;

    // Grain scheduling, at control cells
    if (newCell)
    {
        if (io <= 1.0f)
        {
            // Grain 0 carries on alone. The fade-in flag has to be cleared as well, because the
            // render loop tests it before the fade-out flag.
            for (size_t i = 1; i < grains.size(); ++i)
            {
                grains[i].fadingIn = 0;
                grains[i].fadingOut = 1;
            }
        }
        else
        {
            // Higher settings pack grains closer: at 48000 Hz, 51 gives about 2400 samples and 100
            // about 48. The minimum of 10 also guarantees that the loop below ends.
            const int spacing = juce::jmax (10, (int) ((101.0f - io) * 0.001f * (float) settings->sampleRate.load()));
            // Long sounds get fewer grains: a length of 10000 allows 200 and a length of 40000
            // allows 100, within the vector's capacity.
            const size_t maxGrains = juce::jmin (grains.capacity(), (size_t) (20000.0 / std::sqrt ((double) length)));
            auto& random = noteRandom;
            int h = 0;
            // Works off the samples rendered since the last cell. A clock of 5000 with spacing
            // 2400 makes two passes, at offsets 0 and 2400, and leaves 200. The clock drains even
            // when the grain limit is reached, so no backlog builds up.
            while (spacing < samplerGrainClock)
            {
                samplerGrainClock -= spacing;
                if (grains.size() < maxGrains)
                {
                    const double u1 = (double) random.next() / 32767.0;
                    // Scatters the start around its slot. With h at 2400 and r at 100, u1 = 0
                    // gives 1900 and u1 = 1 gives 2900. The floor is a tenth of h; the first grain
                    // ignores the scatter and starts at once.
                    double d = juce::jmax ((double) (h - (int) ((5.0 - 10.0 * u1) * r)), h * 0.1);
                    d = h == 0 ? 0.0 : juce::jmax (d, 10.0);
                    const double jitter = (double) random.next() * 3.051851e-8 - 0.0005;
                    addGrain (d, jitter * r);
                }
                h += spacing;
            }
        }
    }
    samplerSampleTotal += numSamples;
    samplerGrainClock += numSamples;

    if (poly != nullptr && newCell)
        for (const auto& g : grains)
        {
            // A counter that has wrapped can leave a negative remainder, which jmax below sends to
            // slot 0.
            const int index = poly->grainDisplayCount.fetch_add (1) % CZIRKPoly::numGrainDisplaySlots;
            poly->grainDisplay[juce::jmax (0, index)].store (g.readPosition);
        }

    const int last = count - 1;
    const int loopStart = sound->getLoopStart();
    const float* ch0 = data->getReadPointer (0);
    const float* ch1 = data->getNumChannels() > 1 ? data->getReadPointer (1) : nullptr;
    float* outL = output.getWritePointer (0);
    float* outR = output.getNumChannels() > 1 ? output.getWritePointer (1) : nullptr;

    auto read = [last] (const float* ch, double position) noexcept
    {
        const int i = (int) position;
        const float t = (float) (position - i);
        // Position 10.25 mixes 0.75 of sample 10 with 0.25 of sample 11. At the last index there
        // is no right neighbour, so that sample is returned alone.
        return i < last ? (1.0f - t) * ch[i] + t * ch[i + 1] : ch[last];
    };

    const int end = startSample + numSamples;
    for (int s = startSample; s < end; ++s)
    {
        float sumL = 0.0f, sumR = 0.0f, weight = 0.0f;
        for (size_t gi = 0; gi < grains.size(); ++gi)
        {
            auto& g = grains[gi];
            g.rate = samplerRate;
            // An end index of -1 marks a grain that has no end yet.
            if (g.endIndex == -1)
                g.endIndex = samplerEndIndex (*sound, lr);
            if (g.delay > 0.0)
            {
                g.delay -= 1.0;
                continue;
            }
            if (! anyLoop)
                g.endIndex = last;

            const double rate = g.rate;
            const double span = (double) (g.endIndex - loopStart);
            // The minimum window edge is 20 samples, or a tenth of the pass when a pass takes
            // fewer than 200 output samples: span 1000 at rate 10 gives 10.
            const int edge = span >= rate * 200.0 || rate <= 0.0 ? 20 : (int) (span / rate * 0.1);
            // Shape widens the slopes from the bare edge at 0 to about half the grain at 100. With
            // end 2020, start 0, edge 20 and shape 50, w is 520.
            const int w = (int) ((g.endIndex - g.startPosition - edge) * shape * 0.01 * 0.5 + edge);
            const double windowEndStart = juce::jmax ((double) (g.endIndex - w), 0.0);
            const double windowBeginEnd = (g.looped != 0 ? (double) loopStart : g.startPosition) + w;
            const double lowEdge = juce::jmin ((double) last, windowBeginEnd);
            const double highEdge = juce::jmax (lowEdge, windowEndStart);

            if (anyLoop && g.position > g.endIndex)
            {
                // Loop repeats until something else fades the grain, turning round at each end if
                // pingpong is on. Pingpong alone plays once forwards and once backwards, then
                // fades; loop-only plays one pass, then fades.
                if (loop)
                {
                    g.looped = 1;
                    if (pingpong)
                        g.reverse ^= 1;
                }
                else if (pingpong)
                {
                    if (g.reverse == 0)
                        g.looped = 1;
                    else
                        g.fadingOut = g.looped = 1;
                    g.reverse ^= 1;
                }
                else
                {
                    g.fadingOut = g.looped = 1;
                }
                if (g.fadingOut == 0)
                {
                    // Keeping the fraction avoids a phase jump: 5000.3 with a loop start of 1000
                    // becomes 1000.3. The end is recomputed here, so a changed loop range applies
                    // from the next pass.
                    g.position = frac (g.position) + loopStart;
                    g.endIndex = samplerEndIndex (*sound, modulated (p.loopRange, loopRangeDestination, s));
                }
            }

            float left = 0.0f, right = 0.0f;
            bool sounds = g.position <= last;
            if (! sounds)
            {
                if (g.fadingOut == 0 && anyLoop)
                {
                    g.looped = 1;
                    g.position = frac (g.position);
                    if (pingpong)
                        g.reverse ^= 1;
                    g.endIndex = samplerEndIndex (*sound, modulated (p.loopRange, loopRangeDestination, s));
                    sounds = true;
                }
                else
                {
                    g.fade = 0.0f;
                    g.fadingOut = 1;
                }
            }

            if (sounds)
            {
                // The position itself always counts the same way; reverse only mirrors the read
                // point. For a loop from 1000 to 2000, position 1000 reads 2000.
                double rp = pingpong && g.reverse != 0 ? (double) g.endIndex + loopStart - g.position : g.position;
                // A negative pitch offset or a reversed read can leave the sample.
                rp = juce::jlimit (0.0, (double) last, rp);
                g.readPosition = rp;
                left = read (ch0, rp) * g.gainLeft;
                right = (ch1 != nullptr ? read (ch1, rp) : read (ch0, rp)) * g.gainRight;
                if (g.fadingIn != 0)
                {
                    left *= g.fade;
                    right *= g.fade;
                    g.fade += g.fadeInStep;
                    if (g.fade >= 1.0f)
                    {
                        g.fade = 1.0f;
                        g.fadingIn = 0;
                    }
                }
                else if (g.fadingOut != 0)
                {
                    left *= g.fade;
                    right *= g.fade;
                    g.fade += g.fadeOutStep;
                    if (g.fade <= 0.0f)
                        left = right = 0.0f;
                }
                if (w > 0 && (rp < lowEdge || rp > highEdge))
                {
                    const double win = rp < lowEdge ? (rp - lowEdge + w) / w : (w - (rp - highEdge)) / w;
                    g.window = (float) juce::jlimit (0.0, 1.0, win);
                    left *= g.window;
                    right *= g.window;
                }
            }

            // Only grain 0 refreshes the rate, so the smoothers advance at most once per output
            // sample however many grains sound.
            if (gi == 0)
                updateSamplerRate (sound, false, s);

            sumL += left;
            sumR += right;
            weight += g.window * juce::jmax (0.0f, g.fade);
            g.position += g.pitchOffset + samplerRate;
        }

        // Overlapping grains are levelled by the square root of their total weight: a weight of 4
        // halves the sum. Weights up to 1 are left alone, so a single quiet grain is not boosted.
        const float norm = weight > 1.0f ? std::sqrt (1.0f / weight) : 1.0f;
        outL[s] += sumL * norm;
        if (outR != nullptr)
            outR[s] += sumR * norm;
    }

    sound->raisePlaybackActivity();
    grains.erase (std::remove_if (grains.begin(), grains.end(), [] (const ZIRKSamplerGrain& g) { return g.fade <= 0.0f; }),
                  grains.end());
}
