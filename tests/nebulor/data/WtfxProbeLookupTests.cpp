// The effect cache lookup skips groups of eight entries whose amounts all differ from the one
// asked for; it must find exactly the entry a plain newest-first scan finds.
#include "nebulor/engine/CZIRKWaveTablePosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
int plainScan (const CZIRKWaveTablePosition& rec, int count, float inc, int type, float amount)
{
    for (int e = std::min (count, (int) CZIRKWaveTablePosition::maxBands) - 1; e >= 0; --e)
    {
        const auto p = rec.probeOf (e);
        if (p.rangeBottom < inc && inc < p.rangeTop && p.wtfxType == type && p.wtfxValue == amount)
            return e;
    }
    return -1;
}

// Fills the cache the way the renderer does (entries written through noteWtfxEntry, some of them
// rewritten later), with amounts from `amountOf`.
template <typename AmountOf>
void fill (CZIRKWaveTablePosition& rec, int written, AmountOf&& amountOf)
{
    rec.clearWtfxCache();
    for (int e = 0; e < written; ++e)
    {
        auto& entry = rec.nextWtfxCacheSlot();
        entry.rangeBottom = (float) (e % 5) * 0.01f;
        entry.rangeTop = entry.rangeBottom + 0.02f;
        entry.wtfxType = 1 + e % 2;
        entry.wtfxValue = amountOf (e);
        rec.noteWtfxEntry (entry);
    }
}
} // namespace

TEST (WtfxProbeLookup, FindsWhatAPlainScanFinds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        int written;
        std::function<float (int)> amountOf;
    };
    const Case cases[] = {
        { "a sweep, one step of 0.01 per entry", 128, [] (int e) { return 10.0f + 0.01f * (float) e; } },
        { "a sweep of big steps (groups far apart)", 128, [] (int e) { return 0.8f * (float) e; } },
        { "amounts exactly 0.05 apart", 100, [] (int e) { return 0.05f * (float) e; } },
        { "a short cache (tail of a group)", 13, [] (int e) { return 1.0f + 0.03f * (float) e; } },
        { "negative amounts and zeros", 64, [] (int e) { return e % 3 == 0 ? -0.0f : -0.02f * (float) e; } },
        { "a NaN among the amounts", 40, [nan] (int e) { return e == 17 ? nan : 2.0f + 0.04f * (float) e; } },
        { "infinite amounts", 24, [inf] (int e) { return e % 7 == 0 ? (e % 2 == 0 ? inf : -inf) : 0.1f * (float) e; } },
    };
    std::mt19937 random (7);
    std::uniform_real_distribution<float> wobble (-0.06f, 0.06f);
    int found = 0, asked = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CZIRKWaveTablePosition rec;
        fill (rec, c.written, c.amountOf);
        // Asked at every written amount, a float step and a little more off it, and far away.
        std::vector<float> amounts { 0.0f, -0.0f, 1000.0f, -1000.0f, nan, inf, -inf };
        for (int e = 0; e < c.written; ++e)
        {
            const float v = c.amountOf (e);
            for (float d : { 0.0f, 0.049f, -0.049f, wobble (random) })
                amounts.push_back (v + d);
            amounts.push_back (std::nextafter (v, inf));
            amounts.push_back (std::nextafter (v, -inf));
            for (int twice = 0; twice < 2; ++twice)
                amounts.push_back (v);
        }
        for (int count : { c.written, c.written / 2, 1, 0 })
            for (float amount : amounts)
                for (int type : { 1, 2 })
                    for (float inc : { 0.005f, 0.015f, 0.035f })
                    {
                        const int expected = plainScan (rec, count, inc, type, amount);
                        ASSERT_EQ (rec.findWtfxProbe (count, inc, type, amount), expected)
                            << "count " << count << " amount " << amount << " type " << type << " inc " << inc;
                        found += expected >= 0 ? 1 : 0;
                        ++asked;
                    }
    }
    // The cases reach both answers often.
    EXPECT_GT (found, asked / 40); // only the exact amounts can be found
    EXPECT_LT (found, asked - asked / 20);
}

// Entries rewritten after a clear (the cache refills its old records) keep the groups right:
// a group first filled far from the amount and then rewritten near it must not be skipped.
TEST (WtfxProbeLookup, RewrittenEntriesAreFound)
{
    CZIRKWaveTablePosition rec;
    fill (rec, 128, [] (int e) { return 50.0f + (float) e; });
    fill (rec, 20, [] (int e) { return 3.0f + 0.001f * (float) e; });
    for (int e = 0; e < 20; ++e)
    {
        const auto p = rec.probeOf (e);
        const float inc = 0.5f * (p.rangeBottom + p.rangeTop);
        EXPECT_EQ (rec.findWtfxProbe (20, inc, p.wtfxType, p.wtfxValue), plainScan (rec, 20, inc, p.wtfxType, p.wtfxValue));
        EXPECT_GE (rec.findWtfxProbe (20, inc, p.wtfxType, p.wtfxValue), e);
    }
    // The old amounts beyond the count are not found.
    EXPECT_EQ (rec.findWtfxProbe (20, 0.01f, 1, 100.0f), -1);
}
