// Wavetable rendering, band synthesis and patch restore at the sizes the engine uses.
#include "RealTimeBench.h"

#include "nebulor/engine/CZIRKWaveTable.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
// Must stay equal to 2 to the power of the FFT order below (11), since the scaling loop and the
// generated cycles both run over this length.
constexpr int cycle = 2048;

class BenchHost : public CZIRKWaveTable::Host
{
public:
    // A plain counter without locking: it gives each table its own id as long as the benchmarks
    // run on one thread, as they are registered here.
    int takeNextWavetableId() noexcept override { return nextId++; }
    void performFFT (const std::complex<float>* in, std::complex<float>* out, bool inverse) const noexcept override
    {
        fft.perform (in, out, inverse);
        // JUCE divides its inverse transform by the length. Multiplying by 2048 undoes that, so a
        // forward and an inverse transform together return the input times 2048.
        if (inverse)
            for (int i = 0; i < cycle; ++i)
                out[i] *= (float) cycle;
    }

private:
    juce::dsp::FFT fft { 11 };
    int nextId = 0;
};

BenchHost& host()
{
    // Being static, the host outlives the tables, which are all local to the benchmarks.
    static BenchHost h;
    return h;
}

// A table whose positions morph from a sine to a bright saw-like cycle.
std::shared_ptr<CZIRKWaveTable> makeTable (int positions, int bank)
{
    auto table = std::make_shared<CZIRKWaveTable> (host());
    table->addPositions (positions);
    for (int p = 0; p < positions; ++p)
    {
        std::vector<float> c ((size_t) cycle, 0.0f);
        // With 64 positions, bank 0 goes from 1 harmonic at p = 0 through 102 at p = 32 to 201 at
        // p = 63; each further bank adds 10. The max avoids a division by zero for a single
        // position, which in bank 0 is then a pure sine.
        const int harmonics = 1 + (p * 200) / std::max (1, positions - 1) + bank * 10;
        for (int h = 1; h <= harmonics; ++h)
            for (int n = 0; n < cycle; ++n)
                c[(size_t) n] += (float) (std::sin (2.0 * juce::MathConstants<double>::pi * h * n / cycle) / h);
        table->setNaiveTable (p, std::move (c), false, 0);
    }
    return table;
}

// 32 voices x 4 banks x unison, position moving every block and, with fxMoving, the FM effect
// amount too (every change of amount re-synthesises the bands it reads). Renders one second:
// the factor does not depend on the length.
void renderVoices (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const int numUnison = (int) state.range (1);
    const bool fxMoving = state.range (2) != 0;
    constexpr int voices = 32, banks = 4;
    const double rate = bench::sampleRate;
    // The division truncates, so slightly less than a second may be rendered; the factor below is
    // computed from blocks * blockSize and stays exact.
    const int blocks = (int) (1.0 * rate / blockSize);

    std::vector<std::shared_ptr<CZIRKWaveTable>> tables;
    for (int b = 0; b < banks; ++b)
    {
        tables.push_back (makeTable (64, b));
        tables.back()->prepareBlockBuffers (blockSize);
    }

    // One phase buffer per voice and unison part, at v * numUnison + u: with 4 parts, voice 2 part
    // 1 is buffer 9. The increments have one row per voice.
    std::vector<std::vector<float>> phases ((size_t) (voices * numUnison), std::vector<float> ((size_t) blockSize));
    std::vector<float> increments ((size_t) voices * (size_t) blockSize);
    std::vector<float> phaseState ((size_t) (voices * numUnison), 0.0f);
    // These point into the phase buffers, which must not be resized from here on.
    std::vector<const float*> pointers;
    for (auto& p : phases)
        pointers.push_back (p.data());
    juce::AudioBuffer<float> out (2, blockSize);

    double cpu = 0.0;
    for (auto _ : state)
    {
        // Thread CPU time, so waiting for the processor does not count; filling the phases and
        // clearing the output do.
        const double start = bench::threadCpuSeconds();
        for (int blk = 0; blk < blocks; ++blk)
        {
            const double t = (double) blk * blockSize / rate;
            for (int v = 0; v < voices; ++v)
            {
                // Semitone steps up from 55 Hz: voice 12 plays 110 Hz and voice 31 about 330 Hz.
                const float freq = (float) (55.0 * std::pow (2.0, (v % 48) / 12.0));
                float* inc = increments.data() + (size_t) v * (size_t) blockSize;
                for (int u = 0; u < numUnison; ++u)
                {
                    // In cycles per sample. Each unison part lies 0.3 % of the base frequency
                    // above the one before, so the 24th is 6.9 % sharp.
                    const float detuned = freq * (1.0f + 0.003f * (float) u) / (float) rate;
                    float& ph = phaseState[(size_t) (v * numUnison + u)];
                    float* dst = phases[(size_t) (v * numUnison + u)].data();
                    for (int s = 0; s < blockSize; ++s)
                    {
                        // The phase is stored before it advances and is wrapped to stay below 1.
                        // phaseState carries it into the next block, so the waveform continues
                        // without a jump.
                        dst[s] = ph;
                        ph += detuned;
                        ph -= std::floor (ph);
                        if (u == 0)
                            inc[s] = detuned;
                    }
                }
                for (int b = 0; b < banks; ++b)
                {
                    out.clear();
                    bool regenerated = false;
                    // The position swings between 0 and 1, each voice 0.01 of a swing ahead of the
                    // one before. The amount swings between 0 and 100 a quarter turn apart per
                    // bank (50, 100, 50, 0 at t = 0), but is the same for all voices of a bank
                    // within a block.
                    const auto position = (float) (0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * (0.3 * t + 0.01 * v)));
                    const auto amount = fxMoving ? (float) (50.0 + 50.0 * std::sin (2.0 * juce::MathConstants<double>::pi * (0.2 * t + 0.25 * b)))
                                                 : 40.0f;
                    // The third argument from the end of this group of sizes is one period in
                    // samples plus 3: at 48 kHz, 55 Hz gives 872 + 3 = 875.
                    tables[(size_t) b]->renderVoiceBlock (pointers.data() + v * numUnison, inc, numUnison, out, 0, blockSize,
                                                          false, 0, v, b, blk == 0, true, position, amount, 12,
                                                          (int) (1.0f / inc[0]) + 3, blockSize, nullptr, regenerated, false);
                    benchmark::DoNotOptimize (out.getReadPointer (0));
                }
            }
        }
        cpu += bench::threadCpuSeconds() - start;
    }
    // Seconds of audio per CPU second for all voices and banks together: one second rendered in
    // 0.25 s gives 4.
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * blocks * blockSize / rate / std::max (cpu, 1e-9));
}

// One effect band re-synthesised (effect, spectrum and inverse transform), as a modulated
// effect amount causes on the audio thread.
void bandSynthesis (benchmark::State& state)
{
    auto table = makeTable (1, 0);
    table->updatePosition (0, true, 0);
    float amount = 0.0f;
    for (auto _ : state)
    {
        // Runs 1, 2, up to 99 and back to 1, so no two successive calls get the same amount.
        amount = amount >= 99.0f ? 1.0f : amount + 1.0f;
        table->createWaveTableFreq (0, cycle, 0.0f, 0.01f, 200, true, 0, 0, amount, 12, 0.005f);
    }
    state.counters["bands_per_s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

// VmHWM is the process's peak resident size in kB. Where the file or the key is absent, the result
// is 0.
double peakResidentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmHWM:")
        {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
        // Skips the rest of the line, so the next word read is again a key.
        status.ignore (1 << 20, '\n');
    }
    return 0.0;
}

// Four oscBank elements of 256 positions each read back into wavetables, as a patch load does.
void restoreFourFullBanks (benchmark::State& state)
{
    std::vector<juce::ValueTree> elements;
    for (int b = 0; b < 4; ++b)
    {
        auto table = makeTable (256, b);
        juce::ValueTree e ("oscBank" + juce::String (b));
        table->writeToValueTree (e);
        elements.push_back (e);
    }
    // Resetting the peak mark (Linux clear_refs) makes the peak below the restore's own.
    {
        // Writing 5 resets the peak to the current resident size. The enclosing braces close the
        // stream, and so flush it, before the baseline is read.
        std::ofstream clear ("/proc/self/clear_refs");
        clear << "5";
    }
    const double rssBefore = bench::residentMegabytes();
    double grown = 0.0;
    for (auto _ : state)
    {
        // Holds all four tables until the iteration ends, so the growth is measured with the full
        // set in memory.
        std::vector<std::shared_ptr<CZIRKWaveTable>> restored;
        for (const auto& e : elements)
        {
            auto t = std::make_shared<CZIRKWaveTable> (host());
            if (! t->readFromValueTree (e, 0))
                state.SkipWithError ("restore failed");
            restored.push_back (t);
        }
        grown = std::max (grown, bench::residentMegabytes() - rssBefore);
        benchmark::DoNotOptimize (restored.data());
    }
    state.counters["tables_MB"] = grown;
    // An unreadable peak comes back as 0; the clamp keeps the counter from going negative then.
    state.counters["peak_growth_MB"] = std::max (0.0, peakResidentMegabytes() - rssBefore);
}
} // namespace

// The argument order must match range(0) to range(2) in renderVoices.
BENCHMARK (renderVoices)
    ->ArgNames ({ "block", "unison", "fxMoving" })
    ->Args ({ 64, 4, 0 })
    ->Args ({ 512, 4, 0 })
    ->Args ({ 64, 24, 0 })
    ->Args ({ 512, 24, 0 })
    ->Args ({ 64, 4, 1 })
    ->Args ({ 512, 4, 1 })
    ->Args ({ 64, 24, 1 })
    ->Args ({ 512, 24, 1 })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK (bandSynthesis)->Unit (benchmark::kMicrosecond);
BENCHMARK (restoreFourFullBanks)->Unit (benchmark::kMillisecond)->Iterations (3);
