#pragma once

// The LSTM arithmetic, written once over one set of vector operations for the recurrent
// product and the unit-wise part (the gates, the cell and the delay lines). Included only by
// the build sources, each of which defines its operations in an unnamed namespace first, so
// every instantiation is local to the file that is compiled for its instruction set and none
// can leak into another.

#include "vornax/engine/RnnEngine.h"

#include <cmath>
#include <cstring>

// The gate curves over a build's vector operations, the same polynomials in every width. Each
// takes several vectors at once and works through them a stage at a time: one vector's curve
// is a chain of dependent operations, and the processor can only overlap the chains it sees
// side by side.
template <class Ops>
struct GateCurves
{
    using V = typename Ops::V;

    // What a sigmoid gate's weights are multiplied by when loaded: its input then comes out of
    // the product as the exponent of two the curve needs, with no multiply of its own.
    static constexpr double exponentScale = -1.4426950408889634; // -log2(e)

    // 1 / (1 + 2^t) for t = -z log2(e), with the power of two from the exponent bits and a
    // polynomial. Clamped so that the power of two stays a normal float.
    template <int N>
    static void sigmoid (V* z) noexcept
    {
        V n[(size_t) N], f[(size_t) N];
#pragma GCC unroll 16
        for (int j = 0; j < N; ++j)
        {
            const V t = Ops::min (Ops::set1 (126.0f), Ops::max (Ops::set1 (-126.0f), z[j]));
            n[j] = Ops::floorOf (t);
            f[j] = Ops::sub (t, n[j]);
        }
#pragma GCC unroll 16
        for (int j = 0; j < N; ++j)
        {
            const V f2 = Ops::mul (f[j], f[j]);
            const V inner = Ops::add (Ops::set1 (0.008998386f), Ops::mul (f[j], Ops::set1 (0.0018872349f)));
            const V mid = Ops::add (Ops::add (Ops::set1 (0.24018413f), Ops::mul (f[j], Ops::set1 (0.055783067f))), Ops::mul (f2, inner));
            const V q = Ops::add (Ops::add (Ops::set1 (1.0f), Ops::mul (f[j], Ops::set1 (0.6931472f))), Ops::mul (f2, mid));
            z[j] = Ops::add (Ops::set1 (1.0f), Ops::timesPow2 (q, n[j]));
        }
#pragma GCC unroll 16
        for (int j = 0; j < N; ++j)
            z[j] = Ops::reciprocal (z[j]);
    }

    // sinh-like polynomial over the square root of 1 + its square. Beyond |z| = 20 the result
    // is 1 to float precision; the clamp keeps 1 + s² finite.
    template <int N>
    static void tanh (V* z) noexcept
    {
        V sh[(size_t) N], x[(size_t) N];
#pragma GCC unroll 16
        for (int j = 0; j < N; ++j)
        {
            const V c = Ops::min (Ops::set1 (20.0f), Ops::max (Ops::set1 (-20.0f), z[j]));
            const V z2 = Ops::mul (c, c);
            const V poly = Ops::add (Ops::set1 (0.16676994f), Ops::mul (z2, Ops::add (Ops::set1 (0.008181999f), Ops::mul (z2, Ops::set1 (0.00024315329f)))));
            sh[j] = Ops::mul (c, Ops::add (Ops::set1 (1.0f), Ops::mul (z2, poly)));
            x[j] = Ops::add (Ops::set1 (1.0f), Ops::mul (sh[j], sh[j]));
        }
#pragma GCC unroll 16
        for (int j = 0; j < N; ++j)
        {
            const V r0 = Ops::rsqrtEstimate (x[j]);
            const V r = Ops::mul (Ops::mul (r0, Ops::set1 (-0.5f)), Ops::sub (Ops::mul (x[j], Ops::mul (r0, r0)), Ops::set1 (3.0f)));
            z[j] = Ops::mul (sh[j], r);
        }
    }

    static V sigmoid (V z) noexcept
    {
        sigmoid<1> (&z);
        return z;
    }

    static V tanh (V z) noexcept
    {
        tanh<1> (&z);
        return z;
    }
};

template <class Ops, int Inputs>
class RnnEngineBuild final : public RnnEngine
{
    using V = typename Ops::V;
    using Curves = GateCurves<Ops>;

    static constexpr int H = ModelDocument::hiddenSize, G = 4 * H;
    static constexpr int Lanes = Ops::lanes;
    // The unit-wise vectors cover the units rounded up to whole vectors; lanes past the last
    // unit are kept at zero in the state and never reach the product or the output.
    static constexpr int NV = (H + Lanes - 1) / Lanes, Hp = NV * Lanes, partial = H % Lanes;
    static constexpr int NR = G / Lanes; // vectors of gate rows
    static constexpr size_t paddedUnits = (size_t) Hp;
    // Vectors of gate rows accumulated per pass, each with one or two accumulators, so that
    // they stay in registers (16 vector registers below AVX-512, 32 with it). Every pass
    // broadcasts each hidden value once, and the broadcasts are loads, which the fused product
    // runs short of before it runs short of multipliers: there, ten rows with one accumulator
    // each (ten chains of dependent multiply-adds keep both multipliers busy) beat five with two.
    // The unfused builds round every product and keep two sets: one long sum drifts further on
    // a model whose weights cancel each other.
    static constexpr int accumulatorSets = (Lanes >= 16 || ! Ops::fusedMultiplyAdd) ? 2 : 1;
    static constexpr int maxChunk = (Lanes >= 16 || accumulatorSets == 1) ? 10 : 5;
    static constexpr int chunk = NR < maxChunk ? NR : maxChunk;
    static constexpr size_t numInputs = (size_t) Inputs;
    static_assert (G % Lanes == 0 && NR % chunk == 0 && H % accumulatorSets == 0, "vectors must fill the rows");
    static_assert (partial == 0 || 2 * partial == Lanes, "a part vector's gates fill two row vectors");

    static constexpr int forgetGate = 0, inputGate = 1, outputGate = 2, cellGate = 3, numGates = 4;

    // Each unit vector's four gates are stored together, one row vector per gate, so that the
    // product leaves every gate the unit-wise part needs in a vector of its own. The units of a
    // part vector have half a row vector per gate: forget and input share one, output and
    // cell candidate the next.
    static constexpr int rowOf (int gate, int unit)
    {
        const int v = unit / Lanes, lane = unit % Lanes;
        const int width = (partial != 0 && v == NV - 1) ? partial : Lanes;
        return v * numGates * Lanes + gate * width + lane;
    }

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
            const double scale = g == cellGate ? 1.0 : Curves::exponentScale;
            for (int j = 0; j < H; ++j)
            {
                const int row = rowOf (g, j);
                for (int k = 0; k < Inputs; ++k)
                    s.kernel[k][row] = (float) (scale * m.kernel[(size_t) k][(size_t) (base + j)]);
                for (int k = 0; k < H; ++k)
                    s.recurrent[k][row] = (float) (scale * m.recurrent[(size_t) (base + j)][(size_t) k]);
                s.bias[row] = (float) (scale * m.bias[(size_t) (base + j)]);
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
        s.newest = 0;
    }

    void process (float* signal, const float* condition, int numSamples) noexcept override
    {
        // A denormal operand costs a hundredfold in the product; whatever the caller has set,
        // the model runs with them flushed, so every host renders it alike.
        const unsigned int callerCsr = _mm_getcsr();
        _mm_setcsr (callerCsr | 0x8040u);
        if (s.delay == 1 && s.a == 0.0f)
            run<direct> (signal, condition, numSamples);
        else if (s.delay == 1)
            run<blendNewest> (signal, condition, numSamples);
        else
            run<fromEarlierSteps> (signal, condition, numSamples);
        _mm_setcsr (callerCsr);
    }

private:
    // How the state a step leaves visible to the next one is made. direct: a delay of exactly
    // one sample (the model's own rate and below), where the next step sees the state just
    // computed; the delay lines are then left alone (only prepare() changes the delay, and it
    // clears them). blendNewest: a delay between one and two samples, which blends the state
    // just computed with the one before. fromEarlierSteps: two samples or more, where the next
    // step's state is known before this step's curves, and is stored before them so that the
    // next step's product need not wait for them.
    enum Visible
    {
        direct,
        blendNewest,
        fromEarlierSteps
    };

    template <Visible Mode>
    void run (float* signal, const float* condition, int numSamples) noexcept
    {
        for (int n = 0; n < numSamples; ++n)
        {
            const float x = signal[n];
            const float p = Inputs > 1 ? condition[n] : 0.0f;
            if constexpr (stepInLoop)
                signal[n] = x + stepBody<Mode> (x, p);
            else
                signal[n] = x + step<Mode> (x, p);
        }
    }

    // The AVX2 build with FMA runs faster with the step inside the sample loop, clear of a
    // call's stack frame and its clearing of the upper vector halves each sample; the other
    // builds measured faster with it called.
    static constexpr bool stepInLoop = Lanes == 8 && Ops::fusedMultiplyAdd;

    // All 4H gate inputs at once: bias and inputs first, then one broadcast hidden value per
    // row of the k-major recurrent matrix, multiplied and added into accumulators. With two
    // accumulator sets the hidden values are taken in two halves, each set summing one, so each
    // chain of dependent multiply-adds is 20 long instead of 40. With all rows in registers
    // (AVX-512) the gate inputs never go through memory.
    void gateInputs (float x, float p, V* z) noexcept
    {
        constexpr int sets = accumulatorSets, part = H / sets;
        const V u0 = Ops::set1 (x), u1 = Ops::set1 (p);
        for (int c0 = 0; c0 < NR; c0 += chunk)
        {
            V acc[(size_t) sets][(size_t) chunk];
            for (int b = 0; b < chunk; ++b)
            {
                const int o = (c0 + b) * Lanes;
                acc[0][b] = Ops::fma (u0, Ops::load (&s.kernel[0][o]), Ops::load (&s.bias[o]));
                if constexpr (Inputs > 1)
                    acc[0][b] = Ops::fma (u1, Ops::load (&s.kernel[Inputs - 1][o]), acc[0][b]);
                for (int set = 1; set < sets; ++set)
                    acc[set][b] = Ops::zero();
            }
            for (int k = 0; k < part; ++k)
            {
                V hk[(size_t) sets];
                for (int set = 0; set < sets; ++set)
                    hk[set] = Ops::set1 (s.h[k + set * part]);
                for (int b = 0; b < chunk; ++b)
                {
                    const int o = (c0 + b) * Lanes;
                    for (int set = 0; set < sets; ++set)
                        acc[set][b] = Ops::fma (hk[set], Ops::load (&s.recurrent[k + set * part][o]), acc[set][b]);
                }
            }
            for (int b = 0; b < chunk; ++b)
            {
                z[c0 + b] = acc[0][b];
                for (int set = 1; set < sets; ++set)
                    z[c0 + b] = Ops::add (z[c0 + b], acc[set][b]);
            }
        }
    }

    static constexpr int unitsSideBySide = 3;

    // Whole unit vectors from First on, Count at a time.
    template <int First, int Count>
    void unitGroups (const V* z, V* cNew, V* hNew) noexcept
    {
        constexpr int NF = H / Lanes, left = NF - First, n = left < Count ? left : Count;
        if constexpr (n > 0)
        {
            wholeUnits<First, n> (z, cNew, hNew);
            unitGroups<First + n, Count> (z, cNew, hNew);
        }
    }

    // The cell and hidden values of Count whole unit vectors from First on, their gate curves
    // side by side.
    template <int First, int Count>
    void wholeUnits (const V* z, V* cNew, V* hNew) noexcept
    {
        V f[(size_t) Count], in[(size_t) Count], out[(size_t) Count], cell[(size_t) Count];
#pragma GCC unroll 16
        for (int j = 0; j < Count; ++j)
        {
            const int v = First + j;
            f[j] = z[v * numGates + forgetGate];
            in[j] = z[v * numGates + inputGate];
            out[j] = z[v * numGates + outputGate];
            cell[j] = z[v * numGates + cellGate];
        }
        Curves::template sigmoid<Count> (f);
        Curves::template sigmoid<Count> (in);
        Curves::template tanh<Count> (cell);
#pragma GCC unroll 16
        for (int j = 0; j < Count; ++j)
            cNew[First + j] = Ops::fma (f[j], Ops::load (&s.c[(First + j) * Lanes]), Ops::mul (in[j], cell[j]));
        Curves::template sigmoid<Count> (out);
#pragma GCC unroll 16
        for (int j = 0; j < Count; ++j)
            cell[j] = cNew[First + j];
        Curves::template tanh<Count> (cell);
#pragma GCC unroll 16
        for (int j = 0; j < Count; ++j)
            hNew[First + j] = Ops::mul (out[j], cell[j]);
    }

    template <Visible Mode>
    float step (float x, float p) noexcept
    {
        return stepBody<Mode> (x, p);
    }

    template <Visible Mode>
    __attribute__ ((always_inline)) inline float stepBody (float x, float p) noexcept
    {
        V z[(size_t) NR];
        constexpr int NF = H / Lanes;
        V cNew[(size_t) NV], hNew[(size_t) NV];
        gateInputs (x, p, z);

        const V delayed = Ops::set1 (s.oneMinusA), recent = Ops::set1 (s.a);
        // The delay lines are rings: this step's state goes in the slot after the last one, and
        // the visible state blends those D - 1 and D slots back, so no slot is ever moved.
        constexpr int slots = maxDelaySamples + 1;
        const int newest = s.newest == slots - 1 ? 0 : s.newest + 1;
        const int back1 = newest - s.delay + 1, back2 = newest - s.delay;
        const int olderSlot = back1 < 0 ? back1 + slots : back1, oldestSlot = back2 < 0 ? back2 + slots : back2;
        if constexpr (Mode != direct)
            s.newest = newest;
        const auto visible = [&] (const float (&line)[slots][paddedUnits], int o)
        { return Ops::fma (delayed, Ops::load (&line[olderSlot][o]), Ops::mul (recent, Ops::load (&line[oldestSlot][o]))); };

        V yAcc = Ops::zero();
        if constexpr (Mode == fromEarlierSteps)
        {
#pragma GCC unroll 16
            for (int v = 0; v < NV; ++v)
            {
                const V hVisible = visible (s.hiddenDelay, v * Lanes);
                Ops::store (&s.h[v * Lanes], hVisible); // the product above has read every h already
                yAcc = Ops::fma (hVisible, Ops::load (&s.dense[v * Lanes]), yAcc);
            }
        }

        // The whole unit vectors go through the gate curves a few side by side: each curve is a
        // chain of dependent operations, and the processor overlaps only the chains it sees
        // together, but five or more at once (and their constants) no longer fit in the
        // registers. A part vector (AVX-512) follows on its own.
        constexpr int group = NF < unitsSideBySide ? NF : unitsSideBySide;
        unitGroups<0, group> (z, cNew, hNew);
        if constexpr (partial != 0)
        {
            // Forget | input and output | candidate: the input times the candidate lands in
            // the upper half and is swapped down to its units.
            constexpr int v = NV - 1;
            const V* gates = &z[v * numGates];
            const V forgetInput = Curves::sigmoid (gates[0]);
            const V inputTimesCandidate = Ops::mul (forgetInput, Curves::tanh (gates[1]));
            cNew[v] = Ops::keepFirst (Ops::fma (forgetInput, Ops::load (&s.c[v * Lanes]), Ops::swapHalves (inputTimesCandidate)), partial);
            hNew[v] = Ops::keepFirst (Ops::mul (Curves::sigmoid (gates[1]), Curves::tanh (cNew[v])), partial);
        }

#pragma GCC unroll 16
        for (int v = 0; v < NV; ++v)
        {
            const int o = v * Lanes;
            if constexpr (Mode == direct)
            {
                Ops::store (&s.c[o], cNew[v]);
                Ops::store (&s.h[o], hNew[v]);
                yAcc = Ops::fma (hNew[v], Ops::load (&s.dense[o]), yAcc);
                continue;
            }
            Ops::store (&s.cellDelay[newest][o], cNew[v]);
            Ops::store (&s.hiddenDelay[newest][o], hNew[v]);

            // The state the next step sees blends those computed D and D + 1 samples ago.
            Ops::store (&s.c[o], visible (s.cellDelay, o));
            if constexpr (Mode == blendNewest)
            {
                const V hVisible = visible (s.hiddenDelay, o);
                Ops::store (&s.h[o], hVisible); // the product above has read every h already
                yAcc = Ops::fma (hVisible, Ops::load (&s.dense[o]), yAcc);
            }
        }
        return Ops::sum (yAcc) + s.denseBias;
    }

    struct alignas (64) State
    {
        alignas (64) float h[paddedUnits];
        alignas (64) float c[paddedUnits];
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
        int newest; // the delay lines' slot written last
    } s;
};
