/*
 * Hands out one process-wide generator, seeded with 1 on first use.
 */
#include "platform/Random15.h"

namespace platform
{
Random15& Random15::shared() noexcept
{
    static Random15 instance;
    return instance;
}
} // namespace platform
