#include <quorvane/gl.h>

#include "shell/view_state.h"

namespace quorvane::detail {

ViewState view;

void onReshape(int width, int height) {
    glViewport(0, 0, width, height);
    view.width = width;
    view.height = height;
    if (width > 0 && height > 0) view.aspect = static_cast<double>(width) / height;
}

}  // namespace quorvane::detail
