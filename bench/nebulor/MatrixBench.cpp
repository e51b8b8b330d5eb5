/*
 * Times how fast the modulation matrix delivers one destination's value when 32 voices read it for
 * every sample of a block. readBlock fills the slots through the parameter tree, has the settings
 * update their routing once, and then does nothing but read in the timed loop. The entry points at
 * the end differ in how many slots aim at the destination and in whether the remaining slots
 * modulate the amounts of those.
 */
#include <benchmark/benchmark.h>

#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <memory>

namespace
{
// setValueNotifyingHost() takes a value from 0 to 1, so the plain value is converted first. An id
// the tree does not know is skipped silently.
void setPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plain)
{
    if (auto* p = tree.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

// Reads one destination per sample for 32 voices, as the voices do for each modulated value.
void readBlock (benchmark::State& state, int slotsOnDestination, bool amountsModulated)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& settings = processor->getEngine().getSettings();
    auto& tree = processor->getParameterTree();
    settings.prepareModulationBuffers (512);

    const int destination = 8; // bank A gain
    for (int n = 1; n <= slotsOnDestination; ++n)
    {
        setPlain (tree, ZIRKModMatrixSlot::sourceId (n), (float) (1 + (n % 28)));
        setPlain (tree, ZIRKModMatrixSlot::destinationId (n), (float) destination);
        setPlain (tree, ZIRKModMatrixSlot::valueId (n), 30.0f);
        setPlain (tree, ZIRKModMatrixSlot::curveId (n), 20.0f);
    }
    if (amountsModulated)
        for (int n = slotsOnDestination + 1; n <= 16; ++n)
        {
            setPlain (tree, ZIRKModMatrixSlot::sourceId (n), 3.0f);
            // Spreads the remaining slots over the amounts of the first ones. With four on the
            // destination, slots 5, 6, 7 and 8 take offsets 1, 2, 3 and 0, and slots 5 to 16 put
            // three on each amount. slotsOnDestination is the divisor and must be at least 1 here.
            setPlain (tree, ZIRKModMatrixSlot::destinationId (n),
                      (float) (CZIRKSettings::firstSlotAmountDestination + (n % slotsOnDestination)));
            setPlain (tree, ZIRKModMatrixSlot::valueId (n), 40.0f);
        }
    settings.updateModMatrixRouting();

    auto* value = tree.getRawParameterValue ("m_fOscGain_OscA");
    // Matches the length given to prepareModulationBuffers() above. It stands for 512 / 48000 =
    // 10.67 ms of audio, so an iteration of 1 ms reports an rtf of about 10.7.
    const int blockSize = 512;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int v = 0; v < 32; ++v)
            for (int i = 0; i < blockSize; ++i)
            {
                ZIRKModulationContext c { v, i };
                sum += settings.getParameterValueWithMatrixModulation (value, destination, &c);
            }
        benchmark::DoNotOptimize (sum);
    }
    // Seconds of 48 kHz audio per second of work, one modulated value per sample for 32 voices.
    state.counters["rtf"] = benchmark::Counter ((double) blockSize / 48000.0,
                                                benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

static void MatrixUnrouted (benchmark::State& state) { readBlock (state, 0, false); }
static void MatrixOneSlot (benchmark::State& state) { readBlock (state, 1, false); }
static void MatrixFourSlots (benchmark::State& state) { readBlock (state, 4, false); }
static void MatrixFourSlotsModulatedAmounts (benchmark::State& state) { readBlock (state, 4, true); }
BENCHMARK (MatrixUnrouted)->Unit (benchmark::kMicrosecond);
BENCHMARK (MatrixOneSlot)->Unit (benchmark::kMicrosecond);
BENCHMARK (MatrixFourSlots)->Unit (benchmark::kMicrosecond);
BENCHMARK (MatrixFourSlotsModulatedAmounts)->Unit (benchmark::kMicrosecond);
