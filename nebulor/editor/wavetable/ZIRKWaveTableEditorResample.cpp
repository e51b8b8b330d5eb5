// Sampled audio into wavetable positions: runs of samples stretched into cycles, a sample's
// selection cut into cycles at matching level crossings, whole files as single cycles, the
// zero-crossing loop and the selection's fundamental.
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <vector>

#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;

// The fallback serves both a missing processor and an id the parameter tree does not know.
float parameterValue (ZIRKAudioProcessor* processor, const char* id, float fallback)
{
    if (processor != nullptr)
        if (auto* value = processor->getParameterTree().getRawParameterValue (id))
            return value->load();
    return fallback;
}
} // namespace

// Writes n consecutive positions from the run v by linear interpolation. With fixed at 0 or below
// the whole run is spread over the n cycles: 600 samples over 2 positions give 300 each. A
// positive fixed is the number of source samples per cycle: with 200, the positions take samples 0
// to 199 and 200 to 399.
void ZIRKWaveTableEditorComponent::resampleIntoPositions (CZIRKWaveTable& table, int first, int n, const float* v,
                                                          int length, int fixed)
{
    // A zero-length run has nothing to stretch (and nothing to wrap around to).
    if (n <= 0 || first < 0 || first + n > CZIRKWaveTable::maxPositions || v == nullptr || length <= 0)
        return;
    const float step = fixed <= 0 ? (float) length / (float) N / (float) n : (float) fixed / (float) N;
    const int wtMode = processor != nullptr ? processor->getWTmode() : 0;
    std::vector<float> values ((size_t) N);
    for (int k = 0; k < n; ++k)
    {
        const int p = first + k;
        // Grows the table until p exists. The check at the top has made sure that p + 1 is within
        // the position limit.
        while (table.getNumPositions() < p + 1)
            table.addPosition();
        for (int j = 0; j < N; ++j)
        {
            const float x = (float) (k * N + j) * step;
            const int i = (int) x;
            const float frac = x - (float) i;
            // Behind the run there is silence, which a positive fixed can reach. The last sample
            // is interpolated towards the first, so a run that fills one position closes on itself
            // as a cycle.
            values[(size_t) j] = i >= length ? 0.0f : (1.0f - frac) * v[i] + frac * v[(i + 1) % length];
        }
        table.setNaiveTable (p, values, true, wtMode);
    }
}

// Replaces all positions of a table with cycles cut from the sample's selection, or from the whole
// sample without one. With a target, only that table is filled, and its selection and the
// hand-over to the bank are the caller's job, as in createPatchFromSample. Without one, a copy of
// the bank's table is filled, kept as generator base and given to the bank.
void ZIRKWaveTableEditorComponent::resampleSelectionToPositions (int channel, WaveTablePtr target)
{
    auto sound = getCurSamplerSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    if (audio == nullptr || audio->getNumSamples() <= 0 || audio->getNumChannels() <= 0)
        return;
    const int length = audio->getNumSamples();
    if (audio->getNumChannels() == 1)
        channel = 0;
    channel = juce::jlimit (0, audio->getNumChannels() - 1, channel);

    auto* bank = getEditedOscillatorBank();
    const bool ownTable = target == nullptr;
    if (ownTable)
    {
        auto current = bank != nullptr ? bank->getWavetable() : nullptr;
        if (current == nullptr)
            return;
        // Begun only after the last early return, so that it is matched by the endBackgroundEdit
        // below.
        bank->beginBackgroundEdit();
        auto base = std::make_shared<CZIRKWaveTable> (current->getHost());
        base->copyFrom (*current);
        // Stored atomically because the pointer is shared between threads, as the drawn stroke's
        // job reads the base table too.
        std::atomic_store (&generatorBaseWavetable, base);
        target = base;
    }
    auto& table = *target;
    for (int p = table.getNumPositions() - 1; p >= 0; --p)
        table.deletePosition (p);

    int start = 0, end = length;
    if (sound->getHasLoopPending())
    {
        start = sound->getLoopStartPending();
        end = sound->getLoopEndPending();
    }
    // The expected cycle length in samples: 44100 samples at 32 positions give about 1378. It
    // stays a float, and at least one position is assumed so that the division is valid.
    const float t = (float) (end - start) / (float) juce::jmax (1, (int) parameterValue (processor, "m_iWavWTPos", 32.0f));
    const float* x = audio->getReadPointer (channel);
    // The scan looks up to two samples past the range's end: past the audio that is silence.
    auto at = [&] (int k) { return k >= 0 && k < length ? x[k] : 0.0f; };

    std::vector<float> cycle;
    int i = start, k = 0;
    // Each pass tries to cut one cycle starting at i. It looks near i + t for a place where the
    // signal passes the level it has at i in the same direction, so that the cycle's end meets its
    // start. Every pass moves i forward, either to the cycle's end or by at least one sample.
    for (;;)
    {
        const float m = at (i);
        const bool rising = m < at (i + 1);
        auto crosses = [&] (int p) { return rising ? (at (p) < m && m <= at (p + 1)) : (at (p) > m && m >= at (p + 1)); };

        const int u = (int) ((float) i + t);
        int v = -1;
        // Reached when failed searches have moved i on. Too little is left for a search, so the
        // nominal length is taken and the test at the bottom then ends the loop.
        if (u > end)
            v = u;
        else
        {
            // The nearest crossing on each side of u, with its distance counted from 1. A crossing
            // two samples before u has jb = 3 and beats one with jf = 5; at equal distance the
            // later one is taken.
            int vb = -1, jb = 0, vf = -1, jf = 0;
            for (int p = u; p >= i + 1; --p)
                if (crosses (p - 1))
                {
                    vb = p;
                    jb = u - p + 1;
                    break;
                }
            for (int q = u; q < end; ++q)
                if (crosses (q + 1))
                {
                    vf = q;
                    jf = q - u + 1;
                    break;
                }
            if (vb != -1 && vf != -1)
                v = jb < jf ? vb : vf;
            else
                v = vb != -1 ? vb : vf;
        }

        const int run = v - i;
        // Runs too far from the expected length are refused: with t = 100, 70 and 170 pass, 50 and
        // 190 do not. The number of positions therefore only comes near the parameter's value, and
        // resampleIntoPositions ignores those beyond the table's limit.
        if (v != -1 && run >= 1 && 0.6f * t <= (float) run && (float) run <= 1.8f * t)
        {
            cycle.resize ((size_t) run);
            for (int s = 0; s < run; ++s)
                cycle[(size_t) s] = at (i + s);
            resampleIntoPositions (table, k, 1, cycle.data(), run, 0);
            ++k;
            i = v;
        }
        else if (v == -1 && ! crosses (u))
        {
            // Level m is crossed nowhere from i to the end in this direction, so each following
            // sample of the same level and direction finds nothing either (while its expected
            // cycle end stays in the range): a run of silence takes one pass, not one per sample.
            ++i;
            while (i < end && (int) ((float) i + t) <= end && at (i) == m && (m < at (i + 1)) == rising)
                ++i;
        }
        else
            ++i;

        // Less than one expected cycle is left behind v. This also ends the scan when the end
        // found was refused; with v at -1 it goes on.
        if ((float) v + t > (float) end)
            break;
    }

    table.setWaveTableName (sound->getName() + (channel == 0 ? " (L)" : " (R)"));
    // If no cycle was accepted, the table still gets one position.
    if (table.getNumPositions() == 0)
        table.addPosition();
    if (ownTable)
    {
        table.selectSinglePosition (0);
        table.clearSelection();
        bank->setWavetable (target);
        bank->endBackgroundEdit();
    }
    // The strip's cells follow the new number of positions.
    applyPositionStripZoom();
}

// Turns the first channel of each file, at its full length, into one cycle. Existing positions
// from the given one on are overwritten; at the table's end new ones are appended. The work is
// done on a copy, which the bank receives only if a file was loaded.
void ZIRKWaveTableEditorComponent::importFilesAsCycles (const juce::StringArray& paths, int position)
{
    auto* bank = getEditedOscillatorBank();
    auto current = bank != nullptr ? bank->getWavetable() : nullptr;
    if (current != nullptr)
    {
        auto base = std::make_shared<CZIRKWaveTable> (current->getHost());
        base->copyFrom (*current);
        std::atomic_store (&generatorBaseWavetable, base);
        auto& table = *base;
        // Taken before the loop, because the table grows while files are appended.
        const int countBefore = table.getNumPositions();
        int loaded = 0;
        for (auto& path : paths)
        {
            if (! path.endsWithIgnoreCase (".wav") && ! path.endsWithIgnoreCase (".aif"))
                continue;
            auto sound = loadSampleFile (path);
            auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
            if (audio == nullptr || audio->getNumSamples() <= 0)
                continue;
            // Counts loaded files only, so a skipped path leaves no gap.
            const int at = position + loaded;
            // Appending: with 4 positions and position = 4, position 3 is doubled, which makes
            // index 4 exist, and the file then overwrites index 4. The original 3 stays as it was.
            if (position >= countBefore && at - 1 >= 0 && at - 1 < table.getNumPositions())
                table.duplicatePosition (at - 1, at - 1);
            resampleIntoPositions (table, at, 1, audio->getReadPointer (0), audio->getNumSamples(), 0);
            ++loaded;
        }
        if (loaded > 0)
        {
            table.selectSinglePosition (juce::jlimit (0, table.getNumPositions() - 1, position));
            table.clearSelection();
            bank->beginBackgroundEdit();
            bank->setWavetable (base);
            bank->endBackgroundEdit();
        }
    }
    applyPositionStripZoom();
    requestRefresh();
}

// Pulls both ends of the loop inwards to the nearest sign change in the first channel. An end that
// finds none, or whose sample is exactly 0, stays where it is.
void ZIRKWaveTableEditorComponent::findZeroLoop()
{
    auto sound = getCurSamplerSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    if (audio == nullptr || audio->getNumSamples() <= 0 || audio->getNumChannels() <= 0)
        return;
    const int length = audio->getNumSamples();
    const float* x = audio->getReadPointer (0);
    int s = 0, e = length - 1;
    if (sound->getHasLoopPending())
    {
        s = juce::jlimit (0, length - 1, sound->getLoopStartPending());
        e = juce::jlimit (0, length - 1, sound->getLoopEndPending());
    }
    const float a = x[s], c = x[e];
    int newStart = s, newEnd = e;
    // The first sample whose sign differs from the start's gives a negative product; if that is
    // 105, the loop starts at 106. Stopping 8 samples before the end keeps the loop from
    // collapsing, and a loop of 8 samples or fewer is not changed.
    for (int p = s; p < e - 8; ++p)
        if (x[p] * a < 0.0f)
        {
            newStart = p + 1;
            break;
        }
    // The same from the end backwards, measured against the new start, so the start has to be
    // settled first. At least 8 samples remain between the two.
    for (int p = e; p > newStart + 8; --p)
        if (x[p] * c < 0.0f)
        {
            newEnd = p - 1;
            break;
        }
    // Under the sound's lock: the audio thread's end-of-block copy of the loop only tries it.
    auto* synthSound = processor != nullptr ? processor->getEngine().getPoly().getSynthSound() : nullptr;
    if (synthSound != nullptr)
        synthSound->editChangedSamplerSound ([&] (ZIRKSamplerSound& edited) { edited.setLoopPending (newStart, newEnd); });
    if (auto* view = getSamplerViewport())
        view->setSelection (newStart, newEnd);
}

// Returns the frequency of the lowest strong spectral peak in the first channel, in Hz, or 0
// without audio or with a range under two samples. The range comes from the arguments, but the
// window's length from the sound's pending loop.
float ZIRKWaveTableEditorComponent::estimateFrequency (int start, int end)
{
    auto sound = getCurSamplerSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    if (audio == nullptr || audio->getNumSamples() <= 0 || end - start <= 1)
        return 0.0f;
    // At most the first 65536 samples of the range are used, and a shorter range is padded with
    // zeros. The distance between bins thus depends on the rate alone: about 0.67 Hz at 44100.
    constexpr int order = 16, size = 1 << order;
    const int length = audio->getNumSamples();
    const float* x = audio->getReadPointer (0);

    // The sample in the imaginary part, under a Hann window over the loop scaled to sum to its
    // length. The window's values sum to (W - 1) / 2, so only the part that reaches the transform
    // is computed: a drag over a long sample stays quick. A loop of two samples or fewer has a
    // window of zeros (or none at all) and is left unwindowed.
    const int w = sound->getLoopEndPending() - sound->getLoopStartPending();
    const bool windowed = w > 2;
    const double scale = windowed ? 2.0 * w / (w - 1.0) : 1.0;
    std::vector<std::complex<float>> z ((size_t) size), spectrum ((size_t) size);
    for (int i = 0; i < end - start && i < size; ++i)
    {
        float v = start + i >= 0 && start + i < length ? x[start + i] : 0.0f;
        if (windowed && i < w)
            v *= (float) ((0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (w - 1))) * scale);
        z[(size_t) i] = { 0.0f, v };
    }
    juce::dsp::FFT fft (order);
    fft.perform (z.data(), spectrum.data(), false);
    // With the samples in the imaginary part, the spectrum's imaginary part equals the real part
    // of the samples' own transform, and its absolute value is what the peaks are compared by.
    auto mag = [&] (int k) { return std::abs (spectrum[(size_t) k].imag()); };

    int d = 0;
    // The strongest bin of the lower half. Silence leaves d at 0, and the result is 0 Hz.
    for (int k = 1; k < size / 2; ++k)
        if (mag (k) > mag (d))
            d = k;
    int f = d;
    // An overtone can be stronger than the fundamental, so the lowest local peak above 60 % of the
    // maximum is preferred. If bin 600 is strongest and bin 300 reaches 70 % of it, 300 is taken.
    // The limit of 0.9 d keeps out peaks right beside the strongest one.
    if (0.9 * d > 2.0)
        for (int k = 2; (double) k < 0.9 * d; ++k)
            if (mag (k) > mag (k - 1) && mag (k) > mag (k + 1) && mag (k) > 0.6f * mag (d))
            {
                f = k;
                break;
            }

    const int rate = sound->getSourceSampleRate();
    // A bin stands for f * rate / 65536, so bin 654 at 44100 is about 440 Hz.
    double hz;
    if (f < 2 || f > size - 3)
        hz = (double) (f * (rate / size));
    else
        hz = (double) rate * std::pow (2.0, -order) * f;
    return (float) hz;
}
