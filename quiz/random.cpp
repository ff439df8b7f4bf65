/*
 * Draws integers from a seeded Mersenne Twister and derives seeds from the clock.
 */
#include "random.h"

#include <chrono>

namespace quiz {

int MersenneRandom::uniform(int maxInclusive)
{
    std::uniform_int_distribution<int> distribution(0, maxInclusive);
    return distribution(engine_);
}

std::uint32_t clockSeed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // Keeps the fast-changing low 32 bits.
    return static_cast<std::uint32_t>(ticks);
}

} // namespace quiz
