#pragma once

#include <cstdint>
#include <random>

namespace quiz {

// Where the draw gets its numbers, so that a test can fix them.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A value uniform over 0 to maxInclusive.
    virtual int uniform(int maxInclusive) = 0;
};

class MersenneRandom final : public RandomSource
{
public:
    explicit MersenneRandom(std::uint32_t seed) : engine_(seed) {}
    int uniform(int maxInclusive) override;

private:
    std::mt19937 engine_;
};

// A seed taken from the high-resolution clock, for the program itself.
std::uint32_t clockSeed();

} // namespace quiz
