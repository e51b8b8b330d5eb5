// Voices playing one wavetable whose effect amount and position an LFO moves, rendered the way
// the voice engine drives a table (new values at each cycle of unison voice 0, one control
// tick every 31 samples), compared against renders stored next to this file. Work on the speed
// of band rebuilds must not change what is heard beyond float rounding.
// NEBULOR_WRITE_WTFX_REFERENCE=1 rewrites the references from the current code.
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"
#include "support/AllocationCounter.h"
#include "support/StoredRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 64;
constexpr int numVoices = 16;
constexpr int numUnison = 4;
// 4 · 10 - 9 = 31 does not divide the block of 64, so ticks drift through the blocks: samples 0,
// 31 and 62 of the first, then sample 29 of the second.
constexpr int controlInterval = numUnison * 10 - 9;

struct Scene
{
    const char* file;
    int type;
    int wtMode;
    int samples;
};

// Four positions of different spectra.
void fill (CZIRKWaveTable& wt)
{
    wt.addPositions (4);
    const int shapes[] = { 1, 2, 3, 5 };
    for (int p = 0; p < 4; ++p)
    {
        std::vector<float> cycle ((size_t) wttest::N, 0.0f);
        CZIRKWaveTable::generateWaveform (cycle.data(), shapes[p]);
        // Passing false puts off the band work, and prepareChangedPositions then handles the four
        // positions together after the loop. The cycle is moved away, so each pass needs a new
        // vector.
        wt.setNaiveTable (p, std::move (cycle), false, 0);
    }
    wt.prepareChangedPositions();
}

struct Voice
{
    float increment = 0.0f;
    float phase[numUnison] {};
    float detune[numUnison] {};
    int controlCounter = 0;
    // Samples since unison voice 0 last wrapped. It runs on across block borders and goes back to
    // 0 only at a wrap.
    int segmentCounter = 0;
    int crossfadeLength = 0;
    bool noteStart = true;
    float amount = 0.0f, position = 0.0f;
};

// Interleaved stereo sum of every voice.
std::vector<float> render (const Scene& scene, size_t* allocationsAfterWarmUp = nullptr)
{
    wttest::Host host;
    CZIRKWaveTable wt (host);
    wt.prepareBlockBuffers (block);
    fill (wt);

    Voice voices[numVoices];
    for (int v = 0; v < numVoices; ++v)
    {
        const int note = 36 + v * 4;
        // Cycles per sample, with note 69 at 440 Hz. Notes run from 36 to 96; note 36 is about
        // 65.4 Hz, an increment near 0.00136.
        voices[v].increment = (float) (440.0 * std::pow (2.0, (note - 69) / 12.0) / rate);
        for (int u = 0; u < numUnison; ++u)
        {
            // Gives 0.996, 1.0, 1.004 and 1.008, so unison voice 0, which sets the cycle borders,
            // runs slightly flat.
            voices[v].detune[u] = 1.0f + 0.004f * (float) (u - 1);
            voices[v].phase[u] = 0.11f * (float) u;
        }
    }

    std::vector<std::vector<float>> phases ((size_t) numUnison, std::vector<float> ((size_t) block));
    std::vector<float> increments ((size_t) block);
    const float* phasePointers[numUnison];
    // These pointers are kept for the whole render, so the phase vectors must not be resized after
    // this.
    for (int u = 0; u < numUnison; ++u)
        phasePointers[u] = phases[(size_t) u].data();

    juce::AudioBuffer<float> voiceOut (2, block), mix (2, block);
    std::vector<float> out;
    out.reserve ((size_t) scene.samples * 2);
    if (allocationsAfterWarmUp != nullptr)
        *allocationsAfterWarmUp = 0;

    for (int pos = 0, blockIndex = 0; pos < scene.samples; pos += block, ++blockIndex)
    {
        // The bank's timer tops up the band memory an effect cache takes, off the audio thread.
        wt.prepareEffectMemory (true);
        // Counting starts after prepareEffectMemory, whose allocations are allowed, and only from
        // the fifth block on, so the first 256 samples serve as warm-up.
        std::optional<testsupport::ScopedAllocationCounter> counter;
        if (blockIndex >= 4 && allocationsAfterWarmUp != nullptr)
            counter.emplace();
        mix.clear();
        for (int v = 0; v < numVoices; ++v)
        {
            auto& voice = voices[v];
            voiceOut.clear();
            bool takeNewValues = voice.noteStart;
            int segmentStart = 0;
            bool regenerated = false;
            // Captures by reference, so each call sees the current takeNewValues, crossfadeLength
            // and segmentCounter. The order in which the sample loop changes them around a call
            // therefore matters.
            auto renderSegment = [&] (int from, int to)
            {
                wt.renderVoiceBlock (phasePointers, increments.data(), numUnison, voiceOut, from, to - from, false,
                                     scene.wtMode, v, 0, voice.noteStart, takeNewValues, voice.position, voice.amount,
                                     scene.type, voice.crossfadeLength, voice.segmentCounter, nullptr, regenerated,
                                     false);
                voice.noteStart = false;
            };
            for (int s = 0; s < block; ++s)
            {
                if (voice.controlCounter++ % controlInterval == 0)
                {
                    const double t = (pos + s) / rate;
                    // Amount swings between 5 and 95 and position between 0.05 and 0.95. Time
                    // comes from the absolute sample index, so the curve does not depend on the
                    // block size.
                    voice.amount = (float) (50.0 + 45.0 * std::sin (2.0 * juce::MathConstants<double>::pi * 3.0 * t));
                    voice.position = (float) (0.5 + 0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * 1.3 * t));
                }
                bool wrapped = false;
                increments[(size_t) s] = voice.increment * voice.detune[0];
                for (int u = 0; u < numUnison; ++u)
                {
                    // Store the phase before advancing it, so that the first sample plays the
                    // start phase.
                    phases[(size_t) u][(size_t) s] = voice.phase[u];
                    voice.phase[u] += voice.increment * voice.detune[u];
                    if (voice.phase[u] >= 1.0f)
                    {
                        // One subtraction is enough: even the highest note advances only about
                        // 0.044 of a cycle per sample.
                        voice.phase[u] -= 1.0f;
                        wrapped = wrapped || u == 0;
                    }
                }
                ++voice.segmentCounter;
                if (wrapped)
                {
                    // The segment up to and including the wrapping sample is rendered first, still
                    // with the old settings; the lines after it prepare the next segment. With a
                    // single wrap at s = 20, samples 0 to 20 go out here and 21 to 63 after the
                    // loop.
                    renderSegment (segmentStart, s + 1);
                    takeNewValues = true;
                    // One period of unison voice 0 plus 3 samples, cut to a whole number: the
                    // lowest note has a period of about 736.8, which gives 739.
                    voice.crossfadeLength = (int) (1.0f / increments[(size_t) s] + 3.0f);
                    voice.segmentCounter = 0;
                    segmentStart = s + 1;
                }
            }
            // A wrap on the last sample leaves segmentStart at 64, with nothing left to render.
            if (segmentStart < block)
                renderSegment (segmentStart, block);
            for (int ch = 0; ch < 2; ++ch)
                mix.addFrom (ch, 0, voiceOut, ch, 0, block);
        }
        if (counter.has_value())
            *allocationsAfterWarmUp += counter->allocations();
        // Ends the counting before the output is collected, so that growth of out could not be
        // charged to the renderer.
        counter.reset();
        for (int i = 0; i < block && pos + i < scene.samples; ++i)
            for (int ch = 0; ch < 2; ++ch)
                out.push_back (mix.getSample (ch, i));
    }
    return out;
}

juce::File referenceFile (const Scene& scene)
{
    return juce::File (NEBULOR_TEST_SOURCE_DIR).getChildFile ("data/reference").getChildFile (scene.file);
}

// A stored file belongs to its exact type, mode and length, so changing one of these calls for a
// new reference. The name endings follow the mode: sharp is 0, soft is 1, dull is 2.
const Scene scenes[] = {
    { "wtfx_bend_up_sharp.f32", 1, 0, 4800 },
    { "wtfx_bend_both_soft.f32", 3, 1, 4800 },
    { "wtfx_fm_dull.f32", 12, 2, 4800 },
    { "wtfx_breed_sharp.f32", 17, 0, 4800 },
};
} // namespace

TEST (WaveTableEffectRender, ModulatedEffectMatchesReferenceWithin90dB)
{
    // Only the presence of the variable counts, so setting it to 0 also turns writing on.
    const bool write = std::getenv ("NEBULOR_WRITE_WTFX_REFERENCE") != nullptr;
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE (scene.file);
        const auto rendered = render (scene);
        testsupport::expectMatchesStoredRender (referenceFile (scene), rendered, 0.5f, write);
    }
}

// Once every voice has played its first bands, moving the effect amount rebuilds them, and fills
// the effect cache, in memory prepared off the audio thread.
TEST (WaveTableEffectRender, ModulatedEffectRebuildsWithoutAllocating)
{
    for (const auto& scene : scenes)
    {
        SCOPED_TRACE (scene.file);
        // Starts at a value that fails the check, so the test passes only if render really stores
        // a count.
        size_t allocations = 99;
        // 9600 samples are 150 blocks, of which 146 are counted. At 3 Hz that is 0.6 of an LFO
        // cycle: the amount rises from 50 to 95, then falls to about 24, so rebuilds are covered
        // in both directions.
        render ({ scene.file, scene.type, scene.wtMode, 9600 }, &allocations);
        EXPECT_EQ (allocations, 0u);
    }
}
