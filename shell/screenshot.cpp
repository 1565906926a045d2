// saveScreenshot: the frame being drawn, saved once it is complete (the front
// axes included) by the platform: as a PNG file, or in the browser as a download.
#include <quorvane/shell/viewer.h>

#include "draw/checks.h"
#include "shell/state.h"

namespace quorvane {

void saveScreenshot(const char* path) {
    if (path == nullptr) {
        TOOLKIT_CHECK(detail::reportMistake("a null screenshot path", "saveScreenshot was given no path (null)",
                                            "Give the name of the PNG file to write, as in saveScreenshot(\"frame.png\").",
                                            "a-null-text-or-path"));
        return;
    }
    detail::viewer.screenshots.emplace_back(path);
}

}  // namespace quorvane
