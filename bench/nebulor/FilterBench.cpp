// Voice filter cost: the 4-lane chain kernels alone, and 32 voices x 3 filters through the
// filter block per type group, at 48 and 96 kHz with blocks of 32 and 512 samples.
#include <benchmark/benchmark.h>

#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/CZIRKVcf.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
using Kernels = CZIRKFilterKernels;

struct KernelCase { const char* name; Kernels::StageSelection stages; int shaper; };
// Rows that differ in one value show what it costs: "dqf lp12" and "dqf lp12 sine" share their
// stages and differ in the shaper, 1 against 4.
const KernelCase kernelCases[] = {
    { "biquad", { 1, 18 }, 0 },          { "biquad x3 + shaper", { 1, 18, 1, 18, 1, 18 }, 1 },
    { "svf x3", { 2, 1, 2, 1, 2, 1 }, 1 }, { "ldf", { 3, 6 }, 1 },
    { "dqf lp12", { 7, 0 }, 1 },          { "dqf lp24", { 8, 0 }, 1 },
    { "dqf ladder", { 9, 13 }, 1 },       { "dqf notch", { 13, 0 }, 1 },
    { "dqf comb", { 14, 0 }, 1 },         { "dqf lp12 sine", { 7, 0 }, 4 },
};

// Fills one group of four voices by hand and runs the kernel over it, with no filter objects. The
// coefficients are fixed numbers and not the result of a filter design, so the figures speak for
// speed and not for sound.
void BM_FilterChainKernel (benchmark::State& state)
{
    const auto& c = kernelCases[state.range (0)];
    const auto impl = state.range (1) != 0 ? Kernels::Implementation::sse2 : Kernels::Implementation::scalar;
    Kernels::initTables();

    auto group = std::make_unique<FilterGroupState>();
    // Fields not set below stay zero. This overwrites raw bytes, so FilterGroupState must not gain
    // members that manage memory of their own, such as a vector.
    std::memset (static_cast<void*> (group.get()), 0, sizeof (FilterGroupState));
    // One line per unit and lane: unit 5, lane 3 gets slice 23, the last of 24. The 6 must cover
    // numUnits, and the vector must not be resized once the pointers are handed out.
    std::vector<float> lines (6 * 4 * Kernels::combLineStorage, 0.0f);
    for (int u = 0; u < FilterGroupState::numUnits; ++u)
        for (int lane = 0; lane < 4; ++lane)
        {
            auto& unit = group->units[u];
            unit.mask[lane] = 0xffffffffu;
            unit.line[lane] = lines.data() + (size_t) (u * 4 + lane) * Kernels::combLineStorage;
            unit.C[0][lane] = c.stages.family1 == 14 ? 100.0f : 0.1f;
            unit.C[1][lane] = 0.3f;
            unit.C[2][lane] = 0.2f;
            unit.C[3][lane] = 0.5f;
        }
    for (int lane = 0; lane < 4; ++lane)
    {
        group->chain[FilterGroupState::gain][lane] = 1.0f;
        group->chain[FilterGroupState::drive][lane] = 2.0f;
        group->outMix[FilterGroupState::outL][lane] = group->outMix[FilterGroupState::out2R][lane] = 1.0f;
    }
    // Each lane is shifted by one sample, so the four voices don't carry identical signals.
    for (int k = 0; k < FilterGroupState::maxSamples; ++k)
        for (int lane = 0; lane < 4; ++lane)
            group->inL[k][lane] = group->inR[k][lane] = std::sin (0.05f * (float) (k + lane));

    // Chosen once outside the loop, so the timing holds no selection cost.
    const auto chain = Kernels::chooseChain (impl, c.stages, c.shaper);
    alignas (16) float accL[128], accR[128], laneL[512], laneR[512];
    for (auto _ : state)
    {
        Kernels::runChain (chain, *group, accL, accR, laneL, laneR, 128);
        benchmark::DoNotOptimize (accL[0]);
    }
    // items = lane samples of one channel pair (4 voices x 128 samples)
    state.SetItemsProcessed ((int64_t) state.iterations() * 4 * 128);
    state.SetLabel (std::string (c.name) + (impl == Kernels::Implementation::sse2 ? " sse2" : " scalar"));
}

// Pairs the ten rows with both implementations, 20 runs; { 4, 1 } is "dqf lp12" with sse2. The
// bound follows the table, so a new row needs no change here.
void kernelArgs (benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < (int) (sizeof (kernelCases) / sizeof (kernelCases[0])); ++i)
        for (int impl : { 0, 1 })
            b->Args ({ i, impl });
}
BENCHMARK (BM_FilterChainKernel)->Apply (kernelArgs);

//==============================================================================
class BenchVoices : public CZIRKFilterBlock::VoiceAccess
{
public:
    // Filters are stored voice by voice with three slots each, which the index formulas of the
    // accessors rely on. The buffers add two channels: voice 2, slot 1, channel 1 is (2 * 3 + 1) *
    // 2 + 1 = 15.
    BenchVoices (int n, int blockSize, double rate)
    {
        for (int v = 0; v < n; ++v)
            for (int slot = 0; slot < 3; ++slot)
            {
                auto f = std::make_unique<CZIRKVcf> (nullptr, v, slot);
                f->initFilter();
                f->prepareToPlay (rate, 440.0);
                filters.push_back (std::move (f));
            }
        buffers.assign ((size_t) n * 3 * 2, std::vector<float> ((size_t) blockSize, 0.0f));
    }
    int getNumVoices() const noexcept override { return (int) filters.size() / 3; }
    bool takesPart (int, int, int, int) noexcept override { return true; }
    CZIRKVcf* getFilter (int v, int slot) noexcept override { return filters[(size_t) (v * 3 + slot)].get(); }
    float* getInput (int v, int slot, int ch) noexcept override { return buffers[(size_t) ((v * 3 + slot) * 2 + ch)].data(); }
    // A constant envelope and values passed through unchanged keep modulation work out of the
    // measurement.
    float getEnvelope (int, int, int) noexcept override { return 0.8f; }
    float getModulatedValue (int, float raw, int, int) noexcept override { return raw; }

    std::vector<std::unique_ptr<CZIRKVcf>> filters;
    std::vector<std::vector<float>> buffers;
};

struct TypeGroup { const char* name; int types[3]; };
// One type per slot. blockArgs counts the four groups by hand, so a new row needs its loop bound
// raised.
const TypeGroup typeGroups[] = {
    { "4x: BQF LPF 12, LDF LPF 24, SVF LPF 24", { 25, 43, 52 } },
    { "2x: DQF LPF 12, DQF LPF 24, DQF LDF 24", { 0, 1, 8 } },
    { "1x: BQF HPF 12, SVF BPF 12, DQF BPF 12", { 26, 51, 3 } },
    { "direct: KRG, COMB FILTER, SCREAMFILTER", { 60, 58, 59 } },
};

void BM_FilterBlockPoly32 (benchmark::State& state)
{
    const auto& g = typeGroups[state.range (0)];
    const double rate = (double) state.range (1);
    const int blockSize = (int) state.range (2);

    BenchVoices voices (32, blockSize, rate);
    CZIRKFilterBlock fb;
    fb.init();
    std::vector<float> outL ((size_t) blockSize), outR ((size_t) blockSize);
    float* out[2] = { outL.data(), outR.data() };
    CZIRKFilterBlock::Environment env { rate, 440.0, 32 };

    // Running sample position, so the input sines go on from one block to the next instead of
    // restarting. At 48 kHz voice 0 is at about 76 Hz and voice 31 at 32 times that.
    long t = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int v = 0; v < 32; ++v)
            for (int slot = 0; slot < 3; ++slot)
                for (int ch = 0; ch < 2; ++ch)
                {
                    float* b = voices.getInput (v, slot, ch);
                    for (int i = 0; i < blockSize; ++i)
                        b[i] = 0.3f * std::sin (0.01f * (float) ((t + i) * (v + 1)));
                }
        t += blockSize;
        state.ResumeTiming();
        for (int slot = 0; slot < 3; ++slot)
        {
            CZIRKFilterBlock::SlotValues values;
            values.type = g.types[slot];
            values.cutoff = 1200.0f + 400.0f * slot;
            values.resonance = 40.0f;
            values.drive = 3.0f;
            fb.processFilter (&voices, values, env, slot, out, 0, blockSize, false, nullptr, false);
        }
        benchmark::DoNotOptimize (outL[0]);
    }
    // kIsRate divides the audio seconds by the elapsed time: 1000 blocks of 512 at 48 kHz are
    // 10.67 s, and 0.5 s of work gives 21.3.
    const double audioSeconds = (double) state.iterations() * blockSize / rate;
    state.counters["rtf"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    // Inverted, this is the time in seconds for one sample through all 96 filters together, not
    // per filter.
    state.counters["time/sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (g.name);
}

// The order must match the range indices read in BM_FilterBlockPoly32: group, rate, block size. 4
// x 2 x 2 gives 16 runs.
void blockArgs (benchmark::internal::Benchmark* b)
{
    for (int group = 0; group < 4; ++group)
        for (int rate : { 48000, 96000 })
            for (int blockSize : { 32, 512 })
                b->Args ({ group, rate, blockSize });
}
BENCHMARK (BM_FilterBlockPoly32)->Apply (blockArgs)->Unit (benchmark::kMicrosecond);
} // namespace
