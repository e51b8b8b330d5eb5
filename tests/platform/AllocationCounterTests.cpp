#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <thread>
#include <vector>

TEST (AllocationCounter, CountsOnlyThisThreadInsideTheScope)
{
    auto* outside = new int (1);
    testsupport::ScopedAllocationCounter counter;
    EXPECT_EQ (counter.allocations(), 0u);

    std::vector<int> v;
    v.reserve (100);
    auto* one = new int (2);
    EXPECT_EQ (counter.allocations(), 2u);

    std::thread other ([] { std::vector<double> w (1000); (void) w; });
    other.join();
    const auto afterThread = counter.allocations();
    EXPECT_GE (afterThread, 2u); // starting the thread may allocate here, the thread's own vector does not count
    EXPECT_LE (afterThread, 4u);

    delete one;
    delete outside;
}
