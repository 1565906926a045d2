#include <quorvane/gl.h>

#include "shell/state.h"

namespace quorvane::detail {

void onReshape(int width, int height) {
    ViewState& view = viewer.view;
    glViewport(0, 0, width, height);
    view.width = width;
    view.height = height;
    if (width > 0 && height > 0) view.aspect = static_cast<double>(width) / height;
}

}  // namespace quorvane::detail
