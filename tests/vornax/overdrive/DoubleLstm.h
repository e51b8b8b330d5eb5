#pragma once

#include "vornax/engine/ModelDocument.h"

#include <cmath>
#include <vector>

namespace overdrivetest
{
// A model document run as a plain LSTM in double precision with exact sigmoid and tanh (gate
// blocks input, forget, cell, output, as the document stores them), its recurrence stretched
// over d = D + a samples: each step sees (1 - a) x state[n - D] + a x state[n - D - 1]. The
// output is the input plus the dense output, as the engine gives it.
inline std::vector<double> doubleLstm (const ModelDocument& m, const std::vector<float>& x,
                                       const std::vector<float>& condition, double delay)
{
    constexpr int H = ModelDocument::hiddenSize, G = ModelDocument::gateRows;
    const int D = (int) std::floor (delay);
    const double a = delay - D;
    auto sigmoid = [] (double z) { return 1.0 / (1.0 + std::exp (-z)); };

    // k-major, so that the product is a sum of scaled rows
    std::vector<double> recurrent ((size_t) (H * G)), kernel0 ((size_t) G), kernel1 ((size_t) G), bias ((size_t) G);
    for (int r = 0; r < G; ++r)
    {
        for (int k = 0; k < H; ++k)
            recurrent[(size_t) (k * G + r)] = m.recurrent[(size_t) r][(size_t) k];
        kernel0[(size_t) r] = m.kernel[0][(size_t) r];
        kernel1[(size_t) r] = m.inputSize > 1 ? m.kernel[1][(size_t) r] : 0.0f;
        bias[(size_t) r] = m.bias[(size_t) r];
    }

    // ring of the states computed at the last D + 1 steps, zero before the first
    const int slots = D + 2;
    std::vector<double> hs ((size_t) (slots * H)), cs ((size_t) (slots * H));
    std::vector<double> h ((size_t) H), c ((size_t) H), z ((size_t) G), out (x.size());
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double u0 = x[n], u1 = m.inputSize > 1 ? (double) condition[n] : 0.0;
        for (int r = 0; r < G; ++r)
            z[(size_t) r] = bias[(size_t) r] + kernel0[(size_t) r] * u0 + kernel1[(size_t) r] * u1;
        for (int k = 0; k < H; ++k)
        {
            const double hk = h[(size_t) k];
            const double* row = &recurrent[(size_t) (k * G)];
            for (int r = 0; r < G; ++r)
                z[(size_t) r] += row[r] * hk;
        }
        double* hNew = &hs[(n % (size_t) slots) * H];
        double* cNew = &cs[(n % (size_t) slots) * H];
        for (int j = 0; j < H; ++j)
        {
            const double i = sigmoid (z[(size_t) j]), f = sigmoid (z[(size_t) (H + j)]);
            const double g = std::tanh (z[(size_t) (2 * H + j)]), o = sigmoid (z[(size_t) (3 * H + j)]);
            cNew[j] = f * c[(size_t) j] + i * g;
            hNew[j] = o * std::tanh (cNew[j]);
        }
        const long newest = (long) n - D + 1, older = (long) n - D;
        auto at = [&] (const std::vector<double>& s, long step, int j)
        { return step >= 0 ? s[((size_t) step % (size_t) slots) * H + (size_t) j] : 0.0; };
        double y = m.denseBias;
        for (int j = 0; j < H; ++j)
        {
            h[(size_t) j] = (1.0 - a) * at (hs, newest, j) + a * at (hs, older, j);
            c[(size_t) j] = (1.0 - a) * at (cs, newest, j) + a * at (cs, older, j);
            y += (double) m.denseWeights[(size_t) j] * h[(size_t) j];
        }
        out[n] = (double) x[n] + y;
    }
    return out;
}
} // namespace overdrivetest
