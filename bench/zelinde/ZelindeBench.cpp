#include "RealTimeBench.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

static void ZelindeDefaultPatch (benchmark::State& state) { bench::renderPhrase<ZelindeAudioProcessor> (state); }
BENCHMARK (ZelindeDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);

#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/params/SmoothManager.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

namespace
{
struct MasterSlot
{
    UiLookAndFeel look_and_feel;
    std::unique_ptr<RuntimeNotifyer> notifier = std::make_unique<RuntimeNotifyer>();
    std::unique_ptr<ZelindeSynthData> master = std::make_unique<ZelindeSynthData> (
        ZelindeSynthData::master_id, &look_and_feel, nullptr, notifier.get(), nullptr, nullptr);
};
} // namespace

// Dragging a morph pad: one exact blend of the largest section (filters) per step.
static void ZelindeMorphBlendFilters (benchmark::State& state)
{
    MasterSlot slot;
    float x = 0.0f;
    for (auto _ : state)
    {
        x = x > 1.0f ? 0.0f : x + 0.01f;
        slot.master->set_morph_amount (1, x, true);
    }
}
BENCHMARK (ZelindeMorphBlendFilters);

// Reading a whole program with its eight morph sources (host state restore, program change).
static void ZelindeReadDefaultProgram (benchmark::State& state)
{
    MasterSlot slot;
    for (auto _ : state)
        slot.master->load_default();
}
BENCHMARK (ZelindeReadDefaultProgram)->Unit (benchmark::kMicrosecond);

// One block of a smoothed value while it ramps (512 samples at 48 kHz, 50 ms).
static void ZelindeSmoothedValueBlock (benchmark::State& state)
{
    auto notifier = std::make_unique<RuntimeNotifyer>();
    notifier->set_sample_rate (48000.0);
    notifier->set_block_size (512);
    SmoothManager manager (notifier.get());
    Parameter p (0.0f, 1.0f, 0.0f, 1000, "P", "P");
    SmoothedParameter smoothed (&manager, &p);
    float target = 0.0f;
    for (auto _ : state)
    {
        target = 1.0f - target;
        p.set_value (target);
        smoothed.process_value (50, 512);
        benchmark::DoNotOptimize (smoothed.read_values()[511]);
    }
}
BENCHMARK (ZelindeSmoothedValueBlock);
