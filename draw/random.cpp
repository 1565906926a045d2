#include <quorvane/draw/random.h>

#include <cmath>
#include <cstdint>

#include "draw/random_state.h"
#include "draw/value_checks.h"

namespace quorvane {

detail::RandomState detail::randomGenerator = detail::DefaultRandomState;

void seedRandom(unsigned seed) { detail::randomGenerator = detail::seededRandom(seed, detail::RandomStream); }

float randomFloat(float lo, float hi) {
    TOOLKIT_CHECK(detail::checkFiniteValues("randomFloat", "bound", {lo, hi}));
    if (hi < lo) {
        const float swap = lo;
        lo = hi;
        hi = swap;
    }
    const double u = static_cast<double>(detail::nextRandomBits(detail::randomGenerator) >> 8) * 0x1p-24;
    // u is at most 1 - 2^-24, so the value lies below hi by a 2^24th of the
    // range at least, far more than double's rounding; rounded down to a float
    // it stays below hi, and at lo or above, as lo is a float.
    const double value = static_cast<double>(lo) + u * (static_cast<double>(hi) - static_cast<double>(lo));
    float result = static_cast<float>(value);
    if (static_cast<double>(result) > value) result = std::nextafter(result, -INFINITY);
    return result;
}

int randomInt(int lo, int hi) {
    if (hi < lo) {
        const int swap = lo;
        lo = hi;
        hi = swap;
    }
    // How many numbers there are to choose from, less one: up to 2^32 - 1.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    std::uint32_t offset;
    if (span == UINT32_MAX) {
        offset = detail::nextRandomBits(detail::randomGenerator);
    } else {
        // The outputs below 2^32 mod count would make the smallest offsets
        // likelier than the rest: they are skipped.
        const std::uint32_t count = span + 1;
        const std::uint32_t skipBelow = (0u - count) % count;
        std::uint32_t bits;
        do {
            bits = detail::nextRandomBits(detail::randomGenerator);
        } while (bits < skipBelow);
        offset = bits % count;
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + offset);
}

}  // namespace quorvane
