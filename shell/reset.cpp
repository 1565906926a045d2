// Kept apart from startViewer: only tests and fuzz targets link it.
#include "shell/reset.h"

#include "draw/checks.h"
#include "scene/bounce_state.h"
#include "shell/camera_state.h"
#include "shell/clock_state.h"
#include "shell/frame_state.h"
#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/key_state.h"
#include "shell/view_state.h"

namespace quorvane::detail {

void resetViewer() {
    camera = CameraState{};
    keys = KeyState{};
    input = InputState{};
    if (inputRecording.file != nullptr) std::fclose(inputRecording.file);
    inputRecording = InputRecording{};
    clock = ClockState{};
    view = ViewState{};
    frameLoop = FrameLoopState{};
    bounce = BounceState{};
    TOOLKIT_CHECK(resetMistakes());
}

}  // namespace quorvane::detail
