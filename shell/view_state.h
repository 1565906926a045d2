// Internal to the libraries (tests include it): the window and the frame as
// ViewerOptions set them. Without options these keep the fixed values of the
// 640 x 480 viewer and nothing changes them.
#pragma once

namespace quorvane::detail {

struct ViewState {
    bool withOptions = false;  // started with ViewerOptions: the window's size is followed
    bool axes = true, depthTest = false, orbit = true;
    int width = 640, height = 480;        // the window's size now
    double aspect = 1.3333333333333333;   // of the projection: 4:3, or the window's with options
    // The perspective and the orbit's distance from the origin; the wheel
    // zooms only with options (zoom is false without them).
    float fieldOfView = 40, nearPlane = 100, farPlane = 1300, distance = 700;
    bool zoom = false;
};

// Reshape callback, wired only with options: the viewport follows the
// window and the projection takes its aspect, so the picture is not stretched.
void onReshape(int width, int height);

// The window's size in pixels now: followed by onReshape with options, asked
// of the platform without (the viewer then wires no reshape callback); before
// the window opens, the size it opens with.
void windowSize(int& width, int& height);

}  // namespace quorvane::detail
