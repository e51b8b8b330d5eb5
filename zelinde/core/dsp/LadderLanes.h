#pragma once

#include "zelinde/core/dsp/AnalogFilter.h"
#include "zelinde/core/dsp/Lanes4.h"

// Four AnalogFilter ladders side by side, for rows that share their coefficients: the same
// steps in the same order, lane by lane, including the skip after 50 silent samples.
class LadderLanes
{
public:
    using Lanes4 = zel::Lanes4;

    struct Coefficients
    {
        Lanes4 p, k, r, res;
    };

    // A null filter is an unused lane: silent, never computed, never written.
    void load (AnalogFilter* const* filters) noexcept
    {
        alignas (16) float v[6][4];
        for (int i = 0; i < 4; ++i)
        {
            const auto* f = filters[i];
            v[0][i] = f != nullptr ? f->y1 : 0.0f;
            v[1][i] = f != nullptr ? f->y2 : 0.0f;
            v[2][i] = f != nullptr ? f->y3 : 0.0f;
            v[3][i] = f != nullptr ? f->y4 : 0.0f;
            v[4][i] = f != nullptr ? f->x_old : 0.0f;
            v[5][i] = f != nullptr ? (float) f->silent_count : 50.0f;
        }
        Lanes4* s[] = { &y1, &y2, &y3, &y4, &x_old, &silent };
        for (int k = 0; k < 6; ++k)
            *s[k] = Lanes4::load (v[k]);
    }

    void store (AnalogFilter* const* filters) const noexcept
    {
        alignas (16) float v[6][4];
        const Lanes4* s[] = { &y1, &y2, &y3, &y4, &x_old, &silent };
        for (int k = 0; k < 6; ++k)
            s[k]->store (v[k]);
        for (int i = 0; i < 4; ++i)
            if (auto* f = filters[i])
            {
                f->y1 = v[0][i];
                f->y2 = v[1][i];
                f->y3 = v[2][i];
                f->y4 = v[3][i];
                f->x_old = v[4][i];
                f->y1_old = v[0][i];
                f->y2_old = v[1][i];
                f->y3_old = v[2][i];
                f->silent_count = (int) v[5][i];
            }
    }

    [[gnu::always_inline]] Lanes4 low_pass (Lanes4 x, const Coefficients& c) noexcept
    {
        namespace ln = zel::lanes;
        x = ln::flush_open (x);
        const Lanes4 skip = count_silence (x);
        if (all (skip))
            return {};
        run (x - c.r * y4, skip, c);
        return and_not (ln::flush_open (ln::soft_clip (ln::soft_sum (y4, y3 * c.res))), skip);
    }

    [[gnu::always_inline]] Lanes4 high_pass (Lanes4 x, const Coefficients& c) noexcept
    {
        namespace ln = zel::lanes;
        x = ln::flush_open (x);
        const Lanes4 skip = count_silence (x);
        if (all (skip))
            return {};
        const Lanes4 u = ln::flush_open (x - c.r * y4);
        run (u, skip, c);
        return and_not (ln::flush_open (ln::clamp (u - y4, -1.0f, 1.0f)), skip);
    }

    // A ladder's y1_old..y3_old always equal its y1..y3 between samples (both are set
    // together, or kept together over silence), so the lanes hold them once.
    Lanes4 y1, y2, y3, y4, x_old;
    Lanes4 silent; // consecutive silent samples, counted up to 50

private:
    // Lanes that have been silent for 50 samples skip the sample and keep their state.
    [[gnu::always_inline]] Lanes4 count_silence (Lanes4 x) noexcept
    {
        const Lanes4 zero;
        const Lanes4 quiet = (x == zero) & (y4 == zero);
        if (! any (quiet))
        {
            silent = zero;
            return zero;
        }
        silent = quiet & min (silent + Lanes4 (1.0f), Lanes4 (50.0f));
        return quiet & (silent >= Lanes4 (50.0f));
    }

    [[gnu::always_inline]] void run (Lanes4 u, Lanes4 skip, const Coefficients& c) noexcept
    {
        const Lanes4 p = c.p, k = c.k;
        const Lanes4 n1 = p * u + p * x_old - k * y1;
        const Lanes4 n2 = p * n1 + p * y1 - k * y2;
        const Lanes4 n3 = p * n2 + p * y2 - k * y3;
        Lanes4 n4 = p * n3 + p * y3 - k * y4;
        n4 = zel::lanes::clamp (n4, -zel::ladder_stage_limit, zel::ladder_stage_limit);
        n4 = zel::lanes::flush_open (n4 - n4 * n4 * n4 / Lanes4 (6.0f));
        if (! any (skip))
        {
            x_old = u;
            y1 = n1;
            y2 = n2;
            y3 = n3;
            y4 = n4;
            return;
        }
        y1 = select (skip, y1, n1);
        y2 = select (skip, y2, n2);
        y3 = select (skip, y3, n3);
        y4 = select (skip, y4, n4);
        x_old = select (skip, x_old, u);
    }
};
