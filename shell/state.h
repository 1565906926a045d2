// Internal to the libraries (tests include it): everything the viewer keeps,
// in one root. resetViewer() (reset.h) puts it back with one assignment; the
// layers below keep their own (the face's bounce, the checks' counts).
#pragma once

#include <string>
#include <vector>

#include <quorvane/scene/bouncing_face.h>
#include <quorvane/shell/viewer.h>

#include "shell/camera_state.h"
#include "shell/clock_state.h"
#include "shell/frame_state.h"
#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/key_state.h"
#include "shell/overlay_state.h"
#include "shell/view_state.h"

namespace quorvane::detail {

// What a program that loads scenes as libraries and swaps them in a window
// it keeps (quorvane-live) sets; in any other program all stay as they are.
struct SceneHost {
    // Set: startViewer hands the scene and its options here and returns 0,
    // opening no window (options is null for a scene started without).
    void (*takeScene)(void (*drawScene)(), const ViewerOptions* options) = nullptr;
    void (*overlay)() = nullptr;  // drawn last in every frame, over the front axes
    bool depthBuffer = false;     // the window gets a depth buffer whatever the options say
};

// Why the camera's options make no perspective ("startViewer was given ..."),
// or "" if they make one: startViewer ends the process with it, a host
// refuses the build that asked.
std::string cameraOptionsProblem(const ViewerOptions& options);

struct ViewerState {
    // What lasts as long as the window, whichever scene it shows.
    ViewState view;            // the window and the frame as the options set them
    CameraState camera;        // the drag and the angles
    InputState input;          // held keys, presses per frame, the pointer, the buttons
    KeyState keys;             // the key latch
    ClockState clock;          // the frame count and the scene's clock
    FrameLoopState frameLoop;  // the period and the merging of motion frames
    OverlayState overlay;      // what beginOverlay found, for endOverlay
    InputRecording inputRecording;  // a live session's input written as a script (QUORVANE_RECORD_INPUT)

    // The scene each frame draws between the axes (the face until a program
    // installs its own), and what it asked of the frame being drawn.
    void (*scene)() = drawBouncingFace;
    std::vector<std::string> screenshots;  // saveScreenshot's paths, saved once the frame is complete

    SceneHost host;
};
extern ViewerState viewer;

}  // namespace quorvane::detail
