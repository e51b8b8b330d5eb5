#include "nebulor/engine/ZIRKPhaseRuns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

// The AVX2 build of the closed-form phases writes the plain build's phases to the bit: for any
// number of slots, runs that end inside a vector or fill whole ones, and runs that go on from an
// earlier call (j0); nothing past the run's end is written.
TEST (PhaseRuns, VectorBuildWritesThePlainPhasesToTheBit)
{
    if (! __builtin_cpu_supports ("avx2"))
        GTEST_SKIP() << "no AVX2 on this machine";
    constexpr int maxLength = 40, guard = 9;
    constexpr float sentinel = -7.0f;
    std::mt19937 random (11);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int count : { 1, 2, 4, 5, zirkphases::maxRuns })
        for (int n : { 0, 1, 7, 8, 9, 15, 16, 23, 37 })
            for (int j0 : { 0, 3, 1000 })
            {
                SCOPED_TRACE (testing::Message() << "slots " << count << " n " << n << " j0 " << j0);
                std::vector<float> offsets ((size_t) maxLength);
                for (auto& o : offsets)
                    o = 0.5f * unit (random);
                std::vector<std::vector<float>> vector ((size_t) count, std::vector<float> ((size_t) (n + guard), sentinel));
                auto plain = vector;
                zirkphases::ClosedRuns a, b;
                for (int k = 0; k < count; ++k)
                {
                    const float base = unit (random), step = 0.02f * unit (random);
                    a.add (vector[(size_t) k].data(), base, step);
                    b.add (plain[(size_t) k].data(), base, step);
                }
                zirkphases::closedFormPhasesAvx2 (a, offsets.data(), n, j0);
                zirkphases::closedFormPhasesScalar (b, offsets.data(), n, j0);
                for (int k = 0; k < count; ++k)
                {
                    for (int j = 0; j < n; ++j)
                    {
                        const float v = vector[(size_t) k][(size_t) j];
                        ASSERT_EQ (std::memcmp (&v, &plain[(size_t) k][(size_t) j], sizeof v), 0) << "slot " << k << " sample " << j;
                        ASSERT_GE (v, 0.0f);
                        ASSERT_LT (v, 1.0f);
                    }
                    for (int j = n; j < n + guard; ++j)
                        ASSERT_EQ (vector[(size_t) k][(size_t) j], sentinel) << "slot " << k << " sample " << j;
                }
            }
}
