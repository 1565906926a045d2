// The random generator: O'Neill's PCG32 to the bit, so the sequence is the
// same with every compiler and in the browser; randomFloat never reaches hi,
// whatever the rounding; randomInt reaches both ends and favours no number.
// The expected numbers come from an implementation apart from this one (a few
// lines of Python beside the reference C code), not from running this code.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include <quorvane/draw/random.h>

#include "draw/random_state.h"
#include "shell/reset.h"

using namespace quorvane;

namespace {

class Random : public ::testing::Test {
protected:
    void SetUp() override { saved_ = detail::randomGenerator; }
    void TearDown() override { detail::randomGenerator = saved_; }

private:
    detail::RandomState saved_{};
};

// The reference implementation's demo, pcg32_srandom_r(&rng, 42, 54), prints these.
const std::uint32_t ReferenceDemo[6] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};

TEST_F(Random, TheGeneratorIsPcg32AsItsReferenceDemoPrints) {
    detail::RandomState g = detail::seededRandom(42, 54);
    for (std::uint32_t want : ReferenceDemo) EXPECT_EQ(detail::nextRandomBits(g), want);
}

// The generator as a global's constructor finds it, before main: already
// seeded, as it is constant-initialized; and no test has drawn from it yet.
const detail::RandomState AtStart = detail::randomGenerator;

// A program starts where seedRandom(DefaultRandomSeed) starts: the demo's sequence.
TEST_F(Random, AProgramStartsWithTheDefaultSeed) {
    seedRandom(DefaultRandomSeed);
    EXPECT_EQ(AtStart.state, detail::randomGenerator.state);
    EXPECT_EQ(AtStart.increment, detail::randomGenerator.increment);
    EXPECT_EQ(detail::nextRandomBits(detail::randomGenerator), ReferenceDemo[0]);
}

// The tests' reset of the whole viewer puts the generator back where a program starts.
TEST_F(Random, ResettingTheViewerStartsTheSequenceAgain) {
    seedRandom(99);
    randomInt(0, 10);
    detail::resetViewer();
    EXPECT_EQ(detail::nextRandomBits(detail::randomGenerator), ReferenceDemo[0]);
}

TEST_F(Random, TheSameSeedGivesTheSameNumbersAndAnotherSeedOthers) {
    seedRandom(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(randomFloat(0, 1));
    seedRandom(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(randomFloat(0, 1), first[i]);
    seedRandom(8);
    EXPECT_NE(randomFloat(0, 1), first[0]);
}

// The numbers a scene draws after seedRandom(2024), as the Python model gives them.
TEST_F(Random, TheSequenceAfterASeedIsTheModelsToTheBit) {
    seedRandom(2024);
    for (float want : {0x1.5d176ap-1f, 0x1.7767b8p-2f, 0x1.b85852p-1f, 0x1.d8fb7p-4f}) EXPECT_EQ(randomFloat(0, 1), want);
    for (float want : {0x1.ad9d86p+6f, -0x1.1b5a3p+3f, 0x1.179da4p+2f, 0x1.e99152p+5f})
        EXPECT_EQ(randomFloat(-300, 300), want);
    for (int want : {5, 4, 3, 2, 3, 2, 2, 1, 2, 3, 3, 1}) EXPECT_EQ(randomInt(1, 6), want);
    for (int want : {-1701380304, -1842388817, -921659308}) EXPECT_EQ(randomInt(INT_MIN, INT_MAX), want);
}

// A state whose next output is the given 32 bits: the output is the state's
// bits 27 to 58 xor those 18 above, turned right by its top five bits (0 here).
detail::RandomState givingNext(std::uint32_t bits, std::uint64_t increment = 1) {
    std::uint64_t x = 0;
    for (int k = 58; k >= 27; --k) {
        const std::uint64_t above = k + 18 < 64 ? (x >> (k + 18)) & 1 : 0;
        x |= ((((bits >> (k - 27)) & 1u) ^ above) << k);
    }
    return detail::RandomState{x, increment};
}

TEST_F(Random, TheFixtureGivesTheOutputAskedFor) {
    for (std::uint32_t bits : {0u, 1u, 0xffffffffu, 0xffffff00u, 0x12345678u}) {
        detail::RandomState g = givingNext(bits);
        EXPECT_EQ(detail::nextRandomBits(g), bits);
    }
}

// The largest u, 1 - 2^-24: lo + u * (hi - lo) rounded to nearest is hi for
// these ranges (1 + (1 - 2^-24) is halfway between the float below 2 and 2,
// and rounds to the even 2); rounded down it is the float just below hi. In
// the last the largest value is below hi anyway, and is that float too.
TEST_F(Random, RandomFloatNeverGivesHiEvenWhereRoundingWould) {
    struct Case {
        float lo, hi;
    };
    for (const Case c : {Case{1, 2}, Case{-2, -1}, Case{100, 101}, Case{0x1p-140f, 0x1p-139f}, Case{-3, 5}}) {
        SCOPED_TRACE(std::to_string(c.lo) + " to " + std::to_string(c.hi));
        detail::randomGenerator = givingNext(0xffffffff);
        const float got = randomFloat(c.lo, c.hi);
        EXPECT_LT(got, c.hi);
        EXPECT_EQ(got, std::nextafter(c.hi, c.lo));
        detail::randomGenerator = givingNext(0);
        EXPECT_EQ(randomFloat(c.lo, c.hi), c.lo) << "u = 0 gives lo";
    }
}

TEST_F(Random, RandomFloatStaysWithinItsRangeOverManyDraws) {
    seedRandom(1);
    for (int i = 0; i < 200000; ++i) {
        const float a = randomFloat(-1, 1);
        ASSERT_GE(a, -1.0f);
        ASSERT_LT(a, 1.0f);
        const float b = randomFloat(1e6f, std::nextafter(1e6f, 2e6f));  // a range of one float step
        ASSERT_EQ(b, 1e6f);
    }
}

// Bounds of every size and sign, drawn as bit patterns (so tiny, huge and
// denormal ones come as often as ordinary ones), the largest u among them:
// the number is at lo or above and below hi, also where hi - lo overflows float.
TEST_F(Random, RandomFloatStaysWithinBoundsOfEveryMagnitude) {
    detail::RandomState bounds = detail::seededRandom(11, 3);
    const auto anyFloat = [&bounds] {
        for (;;) {
            const std::uint32_t bits = detail::nextRandomBits(bounds);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (std::isfinite(f)) return f;
        }
    };
    for (int i = 0; i < 100000; ++i) {
        float lo = anyFloat(), hi = anyFloat();
        if (hi < lo) std::swap(lo, hi);
        if (lo == hi) continue;
        detail::randomGenerator = i % 2 ? givingNext(0xffffffff) : detail::seededRandom(i, 1);
        const float got = randomFloat(lo, hi);
        ASSERT_TRUE(got >= lo && got < hi) << std::hexfloat << got << " from " << lo << " to " << hi;
    }
}

// Bounds the other way round draw from the same range; equal bounds give that value.
TEST_F(Random, RandomFloatTakesItsBoundsInEitherOrder) {
    seedRandom(3);
    const float forward = randomFloat(2, 5);
    seedRandom(3);
    EXPECT_EQ(randomFloat(5, 2), forward);
    EXPECT_EQ(randomFloat(4, 4), 4.0f);
    EXPECT_TRUE(std::isnan(randomFloat(NAN, 1)));
}

TEST_F(Random, RandomIntReachesBothEndsAndNothingOutside) {
    seedRandom(5);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[randomInt(-2, 3)];
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 3);
    // Even: 1000 each, a binomial's standard deviation about 29.
    for (const auto& [value, times] : seen) EXPECT_NEAR(times, 1000, 130) << value;
    EXPECT_EQ(randomInt(9, 9), 9);
    seedRandom(5);
    const int forward = randomInt(-2, 3);
    seedRandom(5);
    EXPECT_EQ(randomInt(3, -2), forward);
}

// For 3 numbers, 2^32 mod 3 = 1 output (the 0) would favour the first: it is
// skipped, and the next output decides.
TEST_F(Random, RandomIntSkipsTheOutputsThatWouldFavourSomeNumbers) {
    // A stream whose output after the 0 is not a multiple of 3, so that taking
    // the 0 (offset 0) and skipping it give different numbers.
    detail::RandomState g{};
    std::uint32_t next = 0;
    for (std::uint64_t increment = 0x9e3779b97f4a7c15; next % 3 == 0; increment += 2) {
        g = givingNext(0, increment);
        detail::RandomState after = g;
        ASSERT_EQ(detail::nextRandomBits(after), 0u);
        next = detail::nextRandomBits(after);
    }
    detail::randomGenerator = g;
    EXPECT_EQ(randomInt(10, 12), 10 + static_cast<int>(next % 3));
    // The whole range of int takes each output as it is.
    detail::randomGenerator = givingNext(0);
    EXPECT_EQ(randomInt(INT_MIN, INT_MAX), INT_MIN);
    detail::randomGenerator = givingNext(0xffffffff);
    EXPECT_EQ(randomInt(INT_MIN, INT_MAX), INT_MAX);
}

}  // namespace
