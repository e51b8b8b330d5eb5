// Oscillator core cost per 512-sample block at 48 kHz: the unison phase writer with 4 and 24
// slots, an LFO, the filtered noise value by value and as the voice's stereo run; and one
// voice's MSEG envelope in 16-sample steps.
#include <benchmark/benchmark.h>

#include "nebulor/engine/CZIRKMSEGEnvelope.h"
#include "nebulor/engine/CZIRKOscillator.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <memory>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int rate = 48000;

// Each slot gets a slightly higher ratio than the one before, from 1.0 for slot 0 to 1.023 for
// slot 23, so no two slots run at the same speed.
void BM_UnisonPhases (benchmark::State& state)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& settings = processor->getEngine().getSettings();
    const int slots = (int) state.range (0);
    CZIRKOscillator osc (settings, nullptr);
    osc.reset();
    osc.setParameters (rate, CZIRKOscillator::pitchGenerator, slots, 440.0f, 0, 0.0f);
    for (int s = 0; s < slots; ++s)
        osc.setSlotRatio (s, 1.0f + 0.001f * (float) s, false);
    osc.setNote (57);
    // Must come before the loop, which writes phases at indices up to blockSize - 1 in every slot.
    osc.sizeAllSlotBuffers (blockSize);
    for (auto _ : state)
    {
        for (int s = 0; s < slots; ++s)
            for (int n = 0; n < blockSize; ++n)
                osc.writeSlotPhase (s, n, 0.1f);
        benchmark::DoNotOptimize (osc.getPhaseBuffer (0)[blockSize - 1]);
    }
    // An item is one phase of one slot: 2048 a block with 4 slots, 12288 with 24. The item rates
    // of the two runs can therefore be compared directly.
    state.SetItemsProcessed (state.iterations() * blockSize * slots);
}
BENCHMARK (BM_UnisonPhases)->Arg (4)->Arg (24);

void BM_LFOAndNoise (benchmark::State& state)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& settings = processor->getEngine().getSettings();
    const int wave = (int) state.range (0);
    CZIRKOscillator osc (settings, nullptr);
    osc.reset();
    osc.setParameters (rate, wave, 1, 440.0f, 0, 0.0f);
    // The wave decides how the oscillator is started: noise by a note, sine and sample-and-hold
    // through startLFO().
    if (wave == CZIRKOscillator::noise)
        osc.setNote (60);
    else
        osc.startLFO (3.0f, 0);
    float v = 0.0f;
    for (auto _ : state)
    {
        for (int n = 0; n < blockSize; ++n)
            osc.getNextSample (v);
        benchmark::DoNotOptimize (v);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_LFOAndNoise)->Arg (CZIRKOscillator::sine)->Arg (CZIRKOscillator::sampleAndHold)->Arg (CZIRKOscillator::noise);

// The voice's stereo noise run (white, pink, brown) through its two filter sections, in the
// engine's 64-frame runs; items are values (two per frame).
void BM_NoiseStereoRun (benchmark::State& state)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& settings = processor->getEngine().getSettings();
    auto& tree = processor->getParameterTree();
    const auto set = [&tree] (const char* id, float plain)
    {
        if (auto* p = tree.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };
    // The benchmark's argument is the noise type itself. The type and both cuts are set before the
    // oscillator is built and given its note.
    set ("m_uNoiseType", (float) state.range (0));
    set ("m_fNoiseLowCut", 100.0f);
    set ("m_fNoiseHighCut", 12000.0f);
    CZIRKOscillator osc (settings, nullptr);
    osc.reset();
    osc.setParameters (rate, CZIRKOscillator::noise, 1, 440.0f, 0, 0.0f);
    osc.setNote (60);
    constexpr int frames = 64;
    std::vector<float> left (frames), right (frames);
    for (auto _ : state)
    {
        osc.addNoiseStereo (left.data(), right.data(), frames);
        benchmark::DoNotOptimize (left.data());
    }
    state.SetItemsProcessed (state.iterations() * frames * 2);
}
BENCHMARK (BM_NoiseStereoRun)->Arg (0)->Arg (1)->Arg (2);

void BM_MSEGEnvelope (benchmark::State& state)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& settings = processor->getEngine().getSettings();
    // This processor is never prepared for playback, so the rate is set by hand, ahead of the
    // envelope's construction.
    settings.sampleRate = rate;
    ZIRKMSEGData data, display;
    data.initToADSR (0);
    data.applyAttackTime (50.0);
    data.applyDecayTime (200.0);
    // The envelope is given the addresses of data and display. Both are declared before it and so
    // outlive it.
    CZIRKMSEGEnvelope env (settings, &data, &display, 0, 0);
    env.retrigger (0, false);
    std::vector<float> out (blockSize);
    for (auto _ : state)
    {
        // 512 / 16 = 32 calls fill the block exactly, each writing at its own offset n. Another
        // step must also divide blockSize, or the last call would run past the end of out.
        for (int n = 0; n < blockSize; n += 16)
            env.renderSamples (out.data(), n, 16, false);
        // An envelope that has run out is started again, so the next block measures a running one.
        // The check comes once per block, after all 32 steps.
        if (! env.isActive())
            env.retrigger (0, false);
        benchmark::DoNotOptimize (out[blockSize - 1]);
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_MSEGEnvelope);
} // namespace
