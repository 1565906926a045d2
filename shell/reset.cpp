// Kept apart from startViewer: only tests and fuzz targets link it.
#include "shell/reset.h"

#include "draw/checks.h"
#include "draw/content_state.h"
#include "draw/overlay_state.h"
#include "draw/random_state.h"
#include "scene/bounce_state.h"
#include "shell/state.h"

namespace quorvane::detail {

void resetViewer() {
    if (viewer.inputRecording.file != nullptr) std::fclose(viewer.inputRecording.file);
    viewer = ViewerState{};
    bounce = BounceState{};
    randomGenerator = DefaultRandomState;
    content = ContentState{};
    drawingInOverlay = false;
    TOOLKIT_CHECK(resetMistakes());
}

}  // namespace quorvane::detail
