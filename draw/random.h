// Random numbers that come out the same on every compiler and platform, the
// browser included: the library's own generator, not the C++ library's
// distributions (whose results differ from one standard library to another).
//
// The generator is PCG32 (the 64-bit linear congruential state and the XSH-RR
// output of O'Neill's reference pcg32_random_r) on the stream 54: seedRandom(s)
// starts the sequence pcg32_srandom_r(&rng, s, 54) starts, and a program starts
// as if it had called seedRandom(DefaultRandomSeed). One generator serves the
// whole program; each call takes one or more of its 32-bit outputs.
#pragma once

namespace quorvane {

// The seed a program starts with: its first numbers are those of seedRandom(42).
constexpr unsigned DefaultRandomSeed = 42;

// Starts the sequence again from seed: the same seed gives the same numbers.
void seedRandom(unsigned seed);

// A float in [lo, hi): lo may come, hi never does, whatever the rounding. It is
// lo + u * (hi - lo) in double, u the next output's top 24 bits over 2^24, then
// rounded down to a float. hi below lo draws from [hi, lo) instead; lo == hi gives lo.
float randomFloat(float lo, float hi);

// A whole number from lo to hi, both included, every one equally likely (outputs
// that would favour some are skipped, as pcg32_boundedrand_r skips them).
// hi below lo draws from hi to lo.
int randomInt(int lo, int hi);

}  // namespace quorvane
