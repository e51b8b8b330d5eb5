// The voice engine under held chords: 32 notes held on Poly32, rendered block by block at the
// host's block size. Reports the real-time factor ("rtf"), the worst block and the 99.9th
// percentile block as shares of a block's duration ("worst_block_load", "p999_block_load";
// above 1 the block missed its deadline).
#include "RealTimeBench.h"

#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "tests/nebulor/engine/ShapeTables.h"

#include <algorithm>
#include <vector>

namespace
{
struct VoicePatch
{
    int banks = 1;
    int unison = 1;
    int filters = 0;
    bool oversampledFilters = false; // a 4x filter type in every filter slot
    bool modulated = false;          // LFOs on position and wavetable-effect amount
    bool shapeTables = false;        // every playing bank gets a four-position table
};

void setRaw (ZIRKAudioProcessor& p, const juce::String& id, float value)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

int firstOversampledFilterType()
{
    for (int type = 0; type < 62; ++type)
        if (CZIRKFilterBlock::describeFilterType (type).oversampling == 4)
            return type;
    return 0;
}

void applyPatch (ZIRKAudioProcessor& p, const VoicePatch& patch)
{
    const char* banks[] = { "A", "B", "C", "D" };
    setRaw (p, "m_uPolyMode", 3.0f);
    for (int b = 0; b < 4; ++b)
    {
        const juce::String k (banks[b]);
        setRaw (p, "m_bOscOnOff_Osc" + k, b < patch.banks ? 1.0f : 0.0f);
        setRaw (p, "m_iNumOscs_Osc" + k, (float) patch.unison);
        // The Init patch leaves banks B to D with one silent position, which costs next to nothing
        // to play and has no position to move to.
        if (patch.shapeTables && b < patch.banks)
            p.getEngine().getPoly().getOscillatorBank (b).replaceWavetable (fourShapeTable (p.getEngine().getSettings(), b));
        if (patch.modulated)
            setRaw (p, "m_uWTFX_Osc" + k, 1.0f);
    }
    for (int f = 1; f <= 3; ++f)
    {
        const juce::String k (f);
        setRaw (p, "m_bOnOff_Filter" + k, f <= patch.filters ? 1.0f : 0.0f);
        if (patch.oversampledFilters)
            setRaw (p, "m_uFilterType_Filter" + k, (float) firstOversampledFilterType());
        // In series: Filter1 into Filter2 into Filter3 (routing values 2 and 3), the last into FX bus 1.
        if (f < patch.filters)
            setRaw (p, "m_uFilterRouting_Filter" + k, (float) (f + 1));
    }
    // The banks feed the first filter, so every filter has input.
    if (patch.filters > 0)
        for (int b = 0; b < 4; ++b)
            setRaw (p, "m_uOscRouting1_Osc" + juce::String (banks[b]), 1.0f);
    if (patch.modulated)
    {
        int slot = 1;
        for (int b = 0; b < patch.banks; ++b)
            for (auto [source, target] : { std::pair<int, const char*> { 9, "m_fOscWTPos_Osc" }, { 10, "m_fWTFXVal_Osc" } })
            {
                const int destination = p.getModDestinationIndex (target + juce::String (banks[b]));
                if (destination < 0)
                    continue;
                const juce::String s (slot++);
                setRaw (p, "m_uModMatSrce" + s, (float) source);
                setRaw (p, "m_uModMatDest" + s, (float) destination);
                setRaw (p, "m_fModMatVal" + s, 40.0f);
            }
    }
}

void heldChord (benchmark::State& state, VoicePatch patch, double rate, int block)
{
    ZIRKAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
    applyPatch (processor, patch);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // Apply the polyphony, then hold 32 notes.
    for (int i = 0; i < 2; ++i)
        processor.processBlock (buffer, midi);
    for (int k = 0; k < 32; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + k * 2, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);

    const int blocksPerRun = juce::jmax (1, (int) (rate * 2.0) / block);
    double cpu = 0.0, worst = 0.0;
    int64_t blocks = 0;
    std::vector<double> loads;
    loads.reserve (1u << 20);
    for (auto _ : state)
    {
        for (int i = 0; i < blocksPerRun; ++i)
        {
            midi.clear();
            buffer.clear();
            const double start = bench::threadCpuSeconds();
            processor.processBlock (buffer, midi);
            const double used = bench::threadCpuSeconds() - start;
            cpu += used;
            worst = juce::jmax (worst, used);
            if (loads.size() < loads.capacity())
                loads.push_back (used);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        blocks += blocksPerRun;
    }
    const double audioSeconds = (double) blocks * block / rate;
    const double blockSeconds = (double) block / rate;
    state.counters["rtf"] = audioSeconds / juce::jmax (cpu, 1e-9);
    state.counters["worst_block_load"] = worst / blockSeconds;
    if (! loads.empty())
    {
        const auto at = loads.begin() + (std::ptrdiff_t) ((double) (loads.size() - 1) * 0.999);
        std::nth_element (loads.begin(), at, loads.end());
        state.counters["p999_block_load"] = *at / blockSeconds;
    }
    processor.releaseResources();
}
} // namespace

// The cases: 4 banks with 4 or 24 unison voices, LFOs on position and effect amount.
static void VoicePoly32Banks4Unison4 (benchmark::State& s) { heldChord (s, { 4, 4, 0, false, true, true }, 48000.0, (int) s.range (0)); }
static void VoicePoly32Banks4Unison24 (benchmark::State& s) { heldChord (s, { 4, 24, 0, false, true, true }, 48000.0, (int) s.range (0)); }
BENCHMARK (VoicePoly32Banks4Unison4)->Arg (32)->Arg (64)->Arg (512)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (VoicePoly32Banks4Unison24)->Arg (32)->Arg (512)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// Targets: one bank of one voice without filters >= 20x; four banks of four through three filters >= 6x.
static void VoicePoly32OneBankNoFilter (benchmark::State& s) { heldChord (s, { 1, 1, 0, false, false }, 48000.0, 512); }
static void VoicePoly32Banks4Unison4Filters3 (benchmark::State& s) { heldChord (s, { 4, 4, 3, false, false }, 48000.0, 512); }
BENCHMARK (VoicePoly32OneBankNoFilter)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (VoicePoly32Banks4Unison4Filters3)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// Three 4x-oversampled filter types at 48 and 96 kHz.
static void VoicePoly32Filters3Oversampled (benchmark::State& s)
{
    heldChord (s, { 4, 4, 3, true, false }, (double) s.range (0), 512);
}
BENCHMARK (VoicePoly32Filters3Oversampled)->Arg (48000)->Arg (96000)->Unit (benchmark::kMillisecond)->MinTime (2.0);
