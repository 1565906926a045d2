// Pictures in the browser: a picture file packed with the page
// (quorvane_web_page, scripts/web.sh) was decoded by the browser itself while
// the page loaded (Emscripten's preload plugins: --use-preload-plugins), so
// loadImage takes its pixels from there, with no PNG or JPEG decoder in the
// page. The browser gives the rows from the top down, as 4 bytes a pixel; the
// toolkit keeps them from the bottom up.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/image_files.h"

namespace quorvane::detail {

bool readPicture(const char* path, Pixels& pixels, std::string& why) {
    if (path == nullptr || *path == '\0') {
        why = "no path was given";
        return false;
    }
    int width = 0, height = 0;
    char* rgba = emscripten_get_preloaded_image_data(path, &width, &height);
    if (rgba == nullptr) {
        struct stat status;
        if (stat(path, &status) != 0)
            why = "there is no such file in the page (the files a page loads are packed with it: beside the "
                  "scene's source for scripts/web.sh, or named by quorvane_web_page)";
        else if (S_ISDIR(status.st_mode))
            why = "it is a folder";
        else
            why = "the browser could not decode it as a picture (in the browser a picture's name must end in "
                  ".png, .jpg or .jpeg)";
        return false;
    }
    const long long pixelCount = static_cast<long long>(width) * height;
    if (width < 1 || height < 1 || pixelCount > ImageMaxPixels) {
        std::free(rgba);
        why = "its picture is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
              std::to_string(ImageMaxPixels) + " (8192 x 8192) a picture may have: scale it down";
        return false;
    }
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(pixelCount) * 4);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row, rgba + y * row, row);
    std::free(rgba);
    return true;
}

}  // namespace quorvane::detail
