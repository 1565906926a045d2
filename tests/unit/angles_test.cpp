// Pi and the turn between degrees and radians, to the bit.
#include <gtest/gtest.h>

#include <quorvane/geom/angles.h>

using namespace quorvane;

namespace {

TEST(Angles, PiIsTheFloatNearestPi) {
    EXPECT_EQ(Pi, 0x1.921fb6p+1f);
    // The cast rounds the double to the nearest float, which must be the bits spelled out above.
    EXPECT_EQ(Pi, static_cast<float>(3.14159265358979323846));
}

TEST(Angles, WholeTurnsComeOutExact) {
    struct Case {
        float degrees, radians;
    };
    // Halving or doubling Pi changes only its exponent, so those are exact; 30 and 1 degrees
    // round, so their bits are written out.
    for (const Case c : {Case{0, 0}, Case{180, Pi}, Case{90, Pi / 2}, Case{-90, -Pi / 2}, Case{360, 2 * Pi},
                         Case{45, Pi / 4}, Case{30, 0x1.0c1524p-1f}, Case{1, 0x1.1df46ap-6f}}) {
        EXPECT_EQ(radians(c.degrees), c.radians) << c.degrees << " degrees";
        // The rounded radians must still give back whole degrees.
        EXPECT_EQ(degrees(c.radians), c.degrees) << c.radians << " radians";
    }
}

}  // namespace
