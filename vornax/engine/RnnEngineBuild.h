#pragma once

// The LSTM arithmetic, written once over two sets of vector operations: ProductOps for the
// recurrent product (as wide as the build allows) and Ops for the unit-wise part (the gates,
// the cell and the delay lines). Included only by the build sources, each of which defines its
// operations in an unnamed namespace first, so every instantiation is local to the file that
// is compiled for its instruction set and none can leak into another.

#include "vornax/engine/RnnEngine.h"

#include <cmath>
#include <cstring>

template <class Ops, class ProductOps, int Inputs>
class RnnEngineBuild final : public RnnEngine
{
    using V = typename Ops::V;
    using P = typename ProductOps::V;

    static constexpr int H = ModelDocument::hiddenSize, G = 4 * H;
    static constexpr int Lanes = Ops::lanes, ProductLanes = ProductOps::lanes;
    // The unit-wise vectors cover the units rounded up to whole vectors; lanes past the last
    // unit are kept at zero in the state and never reach the product or the output.
    static constexpr int NV = (H + Lanes - 1) / Lanes, Hp = NV * Lanes, partial = H % Lanes;
    static constexpr int NP = G / ProductLanes;
    static constexpr size_t paddedUnits = (size_t) Hp, paddedRows = (size_t) (G + Lanes);
    // Vectors of gate rows accumulated per pass, two accumulators each, so that they stay in
    // registers (16 vector registers below AVX-512, 32 with it).
    static constexpr int maxChunk = ProductLanes >= 16 ? 10 : 5;
    static constexpr int chunk = NP < maxChunk ? NP : maxChunk;
    static constexpr size_t numInputs = (size_t) Inputs;
    static_assert (G % ProductLanes == 0 && NP % chunk == 0 && H % 2 == 0, "vectors must fill the rows");

    // Storage order of the gates, each a block of H rows.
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
                const int row = g * H + j;
                for (int k = 0; k < Inputs; ++k)
                    s.kernel[k][row] = m.kernel[(size_t) k][(size_t) (base + j)];
                for (int k = 0; k < H; ++k)
                    s.recurrent[k][row] = m.recurrent[(size_t) (base + j)][(size_t) k];
                s.bias[row] = m.bias[(size_t) (base + j)];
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
        if (s.delay == 1 && s.a == 0.0f)
            run<true> (signal, condition, numSamples);
        else
            run<false> (signal, condition, numSamples);
    }

private:
    template <bool Direct>
    void run (float* signal, const float* condition, int numSamples) noexcept
    {
        for (int n = 0; n < numSamples; ++n)
        {
            const float x = signal[n];
            const float p = Inputs > 1 ? condition[n] : 0.0f;
            signal[n] = x + step<Direct> (x, p);
        }
    }

    // All 4H gate inputs at once: bias and inputs first, then one broadcast hidden value per
    // row of the k-major recurrent matrix, multiplied and added into accumulators. The hidden
    // values are taken in two halves with accumulators of their own, so each chain of dependent
    // multiply-adds is 20 long instead of 40.
    void gateInputs (float x, float p) noexcept
    {
        constexpr int half = H / 2;
        const P u0 = ProductOps::set1 (x), u1 = ProductOps::set1 (p);
        for (int c0 = 0; c0 < NP; c0 += chunk)
        {
            P first[(size_t) chunk], second[(size_t) chunk];
            for (int b = 0; b < chunk; ++b)
            {
                const int o = (c0 + b) * ProductLanes;
                first[b] = ProductOps::fma (u0, ProductOps::load (&s.kernel[0][o]), ProductOps::load (&s.bias[o]));
                if constexpr (Inputs > 1)
                    first[b] = ProductOps::fma (u1, ProductOps::load (&s.kernel[Inputs - 1][o]), first[b]);
                second[b] = ProductOps::zero();
            }
            for (int k = 0; k < half; ++k)
            {
                const P h0 = ProductOps::set1 (s.h[k]), h1 = ProductOps::set1 (s.h[k + half]);
                for (int b = 0; b < chunk; ++b)
                {
                    const int o = (c0 + b) * ProductLanes;
                    first[b] = ProductOps::fma (h0, ProductOps::load (&s.recurrent[k][o]), first[b]);
                    second[b] = ProductOps::fma (h1, ProductOps::load (&s.recurrent[k + half][o]), second[b]);
                }
            }
            for (int b = 0; b < chunk; ++b)
                ProductOps::store (&s.z[(c0 + b) * ProductLanes], ProductOps::add (first[b], second[b]));
        }
    }

    // Direct: a delay of exactly one sample (the model's own rate and below), where the next
    // step sees the state just computed. The delay lines are then left alone: only prepare()
    // changes the delay, and it clears them.
    template <bool Direct>
    float step (float x, float p) noexcept
    {
        gateInputs (x, p);

        const V delayed = Ops::set1 (s.oneMinusA), recent = Ops::set1 (s.a);
        const int D = s.delay;

        V yAcc = Ops::zero();
        for (int v = 0; v < NV; ++v)
        {
            const int o = v * Lanes;
            const V f = Ops::fastSigmoid (Ops::loadu (&s.z[forgetGate * H + o]));
            const V i = Ops::fastSigmoid (Ops::loadu (&s.z[inputGate * H + o]));
            const V out = Ops::fastSigmoid (Ops::loadu (&s.z[outputGate * H + o]));
            const V cand = Ops::fastTanh (Ops::loadu (&s.z[cellGate * H + o]));

            V cNew = Ops::fma (f, Ops::load (&s.c[o]), Ops::mul (i, cand));
            V hNew = Ops::mul (out, Ops::fastTanh (cNew));
            if constexpr (partial != 0)
            {
                if (v == NV - 1)
                {
                    cNew = Ops::keepFirst (cNew, partial);
                    hNew = Ops::keepFirst (hNew, partial);
                }
            }
            if constexpr (Direct)
            {
                Ops::store (&s.c[o], cNew);
                Ops::store (&s.h[o], hNew);
                yAcc = Ops::fma (hNew, Ops::load (&s.dense[o]), yAcc);
                continue;
            }
            Ops::store (&s.cellDelay[D][o], cNew);
            Ops::store (&s.hiddenDelay[D][o], hNew);

            // The state the next step sees blends those computed D and D + 1 samples ago.
            const V cVisible = Ops::fma (delayed, Ops::load (&s.cellDelay[1][o]), Ops::mul (recent, Ops::load (&s.cellDelay[0][o])));
            const V hVisible = Ops::fma (delayed, Ops::load (&s.hiddenDelay[1][o]), Ops::mul (recent, Ops::load (&s.hiddenDelay[0][o])));
            Ops::store (&s.c[o], cVisible);
            Ops::store (&s.h[o], hVisible); // the product above has read every h already
            yAcc = Ops::fma (hVisible, Ops::load (&s.dense[o]), yAcc);

            for (int slot = 0; slot < D; ++slot)
            {
                Ops::store (&s.cellDelay[slot][o], Ops::load (&s.cellDelay[slot + 1][o]));
                Ops::store (&s.hiddenDelay[slot][o], Ops::load (&s.hiddenDelay[slot + 1][o]));
            }
        }
        return Ops::sum (yAcc) + s.denseBias;
    }

    struct alignas (64) State
    {
        alignas (64) float h[paddedUnits];
        alignas (64) float c[paddedUnits];
        alignas (64) float z[paddedRows]; // the last unit-wise vector reads past the cell gates
        alignas (64) float kernel[numInputs][G];
        alignas (64) float bias[G];
        alignas (64) float recurrent[H][G]; // [hidden value][gate row]
        alignas (64) float dense[paddedUnits];
        alignas (64) float cellDelay[maxDelaySamples + 1][paddedUnits];
        alignas (64) float hiddenDelay[maxDelaySamples + 1][paddedUnits];
        float denseBias;
        float a;
        float oneMinusA;
        int delay;
    } s;
};
