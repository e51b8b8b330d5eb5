#pragma once

// The LSTM arithmetic, written once over a vector type. Included only by the two build
// sources, each of which defines SimdOps<Lanes> for its instruction set first; nothing here
// may be instantiated anywhere else, or code for one instruction set could leak into the other.

#include "vornax/engine/RnnEngine.h"

#include <cmath>
#include <cstring>

template <int Lanes, int Inputs>
class RnnEngineBuild final : public RnnEngine
{
    using Ops = SimdOps<Lanes>;
    using V = typename Ops::V;

    static constexpr int H = ModelDocument::hiddenSize;
    static constexpr int NV = H / Lanes;
    static constexpr size_t vectorsPerRow = (size_t) NV, numInputs = (size_t) Inputs;
    static_assert (H % Lanes == 0, "hidden size must fill whole vectors");

    // Storage order of the gates.
    static constexpr int forgetGate = 0, inputGate = 1, outputGate = 2, cellGate = 3, numGates = 4;

public:
    RnnEngineBuild() noexcept { std::memset (static_cast<void*> (&s), 0, sizeof (s)); s.oneMinusA = 1.0f; }

    int getNumInputs() const noexcept override { return Inputs; }

    void loadWeights (const ModelDocument& m) noexcept override
    {
        // Document gate blocks come as input, forget, cell candidate, output.
        static constexpr int documentBlock[numGates] = { 1, 0, 3, 2 };
        for (int g = 0; g < numGates; ++g)
        {
            const int base = documentBlock[g] * H;
            for (int j = 0; j < H; ++j)
            {
                for (int k = 0; k < Inputs; ++k)
                    s.kernel[g][k][j] = m.kernel[(size_t) k][(size_t) (base + j)];
                for (int k = 0; k < H; ++k)
                    s.recurrent[g][k][j] = m.recurrent[(size_t) (base + j)][(size_t) k];
                s.bias[g][j] = m.bias[(size_t) (base + j)];
            }
        }
        for (int j = 0; j < H; ++j)
            s.dense[j] = m.denseWeights[(size_t) j];
        s.denseBias = m.denseBias;
    }

    void prepare (float delaySamples) noexcept override
    {
        const float d = delaySamples < 1.0f ? 1.0f : (delaySamples > (float) maxDelaySamples ? (float) maxDelaySamples : delaySamples);
        const float a = d - std::floor (d);
        s.delay = (int) std::ceil (d) - (int) std::ceil (a);
        s.a = a;
        s.oneMinusA = 1.0f - a;
        reset();
    }

    void reset() noexcept override
    {
        std::memset (s.h, 0, sizeof (s.h));
        std::memset (s.c, 0, sizeof (s.c));
        std::memset (s.cellDelay, 0, sizeof (s.cellDelay));
        std::memset (s.hiddenDelay, 0, sizeof (s.hiddenDelay));
    }

    void process (float* signal, const float* condition, int numSamples) noexcept override
    {
        for (int n = 0; n < numSamples; ++n)
        {
            const float x = signal[n];
            const float p = Inputs > 1 ? condition[n] : 0.0f;
            signal[n] = x + step (x, p);
        }
    }

private:
    float step (float x, float p) noexcept
    {
        V acc[numGates][vectorsPerRow];

        // Recurrent product: broadcast each hidden value over its row of weights. Run in
        // chunks of 5 vectors per gate so the accumulators stay in registers.
        constexpr int chunk = NV < 5 ? NV : 5;
        static_assert (NV % chunk == 0, "vectors must split into whole chunks");
        for (int g = 0; g < numGates; ++g)
        {
            for (int v0 = 0; v0 < NV; v0 += chunk)
            {
                V part[(size_t) chunk];
                for (int b = 0; b < chunk; ++b)
                    part[b] = Ops::zero();
                for (int k = 0; k < H; ++k)
                {
                    const V hk = Ops::set1 (s.h[k]);
                    for (int b = 0; b < chunk; ++b)
                        part[b] = Ops::add (part[b], Ops::mul (hk, Ops::load (&s.recurrent[g][k][(v0 + b) * Lanes])));
                }
                for (int b = 0; b < chunk; ++b)
                    acc[g][v0 + b] = part[b];
            }
        }

        const V u0 = Ops::set1 (x);
        const V u1 = Ops::set1 (p);
        const V delayed = Ops::set1 (s.oneMinusA), recent = Ops::set1 (s.a);
        const int D = s.delay;

        V yAcc = Ops::zero();
        for (int v = 0; v < NV; ++v)
        {
            const int o = v * Lanes;
            V z[numGates];
            for (int g = 0; g < numGates; ++g)
            {
                z[g] = Ops::add (acc[g][v], Ops::load (&s.bias[g][o]));
                z[g] = Ops::add (z[g], Ops::mul (u0, Ops::load (&s.kernel[g][0][o])));
                if (Inputs > 1)
                    z[g] = Ops::add (z[g], Ops::mul (u1, Ops::load (&s.kernel[g][Inputs > 1 ? 1 : 0][o])));
            }
            const V f = Ops::fastSigmoid (z[forgetGate]);
            const V i = Ops::fastSigmoid (z[inputGate]);
            const V out = Ops::fastSigmoid (z[outputGate]);
            const V cand = Ops::fastTanh (z[cellGate]);

            const V cNew = Ops::add (Ops::mul (f, Ops::load (&s.c[o])), Ops::mul (i, cand));
            const V hNew = Ops::mul (out, Ops::fastTanh (cNew));
            Ops::store (&s.cellDelay[D][o], cNew);
            Ops::store (&s.hiddenDelay[D][o], hNew);

            // The state the next step sees blends those computed D and D + 1 samples ago.
            const V cVisible = Ops::add (Ops::mul (delayed, Ops::load (&s.cellDelay[1][o])), Ops::mul (recent, Ops::load (&s.cellDelay[0][o])));
            const V hVisible = Ops::add (Ops::mul (delayed, Ops::load (&s.hiddenDelay[1][o])), Ops::mul (recent, Ops::load (&s.hiddenDelay[0][o])));
            Ops::store (&s.c[o], cVisible);
            Ops::store (&s.nextH[o], hVisible);
            yAcc = Ops::add (yAcc, Ops::mul (hVisible, Ops::load (&s.dense[o])));

            for (int slot = 0; slot < D; ++slot)
            {
                Ops::store (&s.cellDelay[slot][o], Ops::load (&s.cellDelay[slot + 1][o]));
                Ops::store (&s.hiddenDelay[slot][o], Ops::load (&s.hiddenDelay[slot + 1][o]));
            }
        }
        // h is read by the recurrent product above, so it is replaced only once all vectors are done.
        std::memcpy (s.h, s.nextH, sizeof (s.h));
        return Ops::sum (yAcc) + s.denseBias;
    }

    struct alignas (32) State
    {
        alignas (32) float h[H];
        alignas (32) float nextH[H];
        alignas (32) float c[H];
        alignas (32) float kernel[numGates][numInputs][H];
        alignas (32) float recurrent[numGates][H][H];
        alignas (32) float bias[numGates][H];
        alignas (32) float dense[H];
        alignas (32) float cellDelay[maxDelaySamples + 1][H];
        alignas (32) float hiddenDelay[maxDelaySamples + 1][H];
        float denseBias;
        float a;
        float oneMinusA;
        int delay;
    } s;
};
