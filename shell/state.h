// Internal to the libraries (tests include it): everything the viewer keeps,
// in one root. resetViewer() (reset.h) puts it back with one assignment; the
// layers below keep their own (the face's bounce, the checks' counts).
#pragma once

#include <string>
#include <vector>

#include <quorvane/scene/bouncing_face.h>

#include "shell/camera_state.h"
#include "shell/clock_state.h"
#include "shell/frame_state.h"
#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/key_state.h"
#include "shell/overlay_state.h"
#include "shell/view_state.h"

namespace quorvane::detail {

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
};
extern ViewerState viewer;

}  // namespace quorvane::detail
