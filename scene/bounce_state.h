// Internal to the libraries (tests include it): the bounce state of the face.
#pragma once

namespace quorvane::detail {

// Lives for the whole process: the change of height applied in the next
// step, and the face centre's height on Y (world units).
struct BounceState {
    int bounceVelocity = 10;
    int bouncePosition = 0;
};
extern BounceState bounce;

// One bounce step in integers: gravity of one unit per frame per frame, and a
// reflection about the floor at -100. drawBouncingFace() takes exactly one.
void advanceBounce();

}  // namespace quorvane::detail
