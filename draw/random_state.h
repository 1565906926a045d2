// Internal to the libraries (tests include it): the state of the one random
// generator (draw/random.h).
#pragma once

#include <cstdint>

#include <quorvane/draw/random.h>

namespace quorvane::detail {

// PCG32: a 64-bit state stepped as state * 6364136223846793005 + increment;
// the increment is odd and picks the stream.
struct RandomState {
    std::uint64_t state;
    std::uint64_t increment;
};

// The next 32-bit output of g (pcg32_random_r: XSH-RR of the state before the
// step), which it advances.
constexpr std::uint32_t nextRandomBits(RandomState& g) {
    const std::uint64_t old = g.state;
    g.state = old * 6364136223846793005u + g.increment;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto turn = static_cast<std::uint32_t>(old >> 59);
    return (shifted >> turn) | (shifted << ((32 - turn) & 31));
}

// The state pcg32_srandom_r(&g, seed, stream) leaves.
constexpr RandomState seededRandom(std::uint64_t seed, std::uint64_t stream) {
    RandomState g{0, (stream << 1) | 1};
    nextRandomBits(g);
    g.state += seed;
    nextRandomBits(g);
    return g;
}

// The stream of the program's generator.
constexpr std::uint64_t RandomStream = 54;
// Where the program's generator starts: seedRandom(DefaultRandomSeed).
constexpr RandomState DefaultRandomState = seededRandom(DefaultRandomSeed, RandomStream);

// The program's generator. Seeded at compile time, so a number drawn in a
// global's constructor comes from the documented sequence too.
extern RandomState randomGenerator;

}  // namespace quorvane::detail
