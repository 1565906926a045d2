// loadImage's decoding on any bytes as a file's (PNG and JPEG through libpng
// and libjpeg), then the upload of what it decoded. A picture is given only
// with the size it claims, within ImageMaxPixels, and every refusal says
// why; libFuzzer's memory limits (fuzz/run.sh) catch a claim that is not
// checked before its pixels are allocated. What decodes is drawn through the
// stand-in with a small largest texture, on a context of OpenGL 2.1 or 1.1
// (by the input's last byte), so resizing and every mipmap level are made.
#include <cstddef>
#include <cstdint>
#include <string>

#include <quorvane/draw/image.h>

#include "draw/content_state.h"
#include "draw/image_files.h"
#include "fail.h"
#include "shell/reset.h"
#include "standin/standin.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    detail::Pixels pixels;
    std::string why;
    if (!detail::decodePicture(data, size, pixels, why)) {
        if (why.empty()) fuzzFail("a picture refused without saying why");
        if (!pixels.rgba.empty()) fuzzFail("a refused picture kept its pixels");
        return 0;
    }
    if (pixels.width < 1 || pixels.height < 1 || static_cast<long long>(pixels.width) * pixels.height > ImageMaxPixels)
        fuzzFail("a picture of a size that should have been refused");
    if (pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        fuzzFail("pixels of another size than the picture's");

    detail::resetViewer();
    resetStandIn(GlMode::Count);
    glState.maxTextureSize = 16;
    if (size > 0 && data[size - 1] % 2 == 1) glState.version = "1.1 stand-in";
    Image image;
    detail::ImageSlot* slot = detail::takeSlot(detail::content.images, image.id);
    image.width = pixels.width;
    image.height = pixels.height;
    slot->pixels = std::move(pixels);
    drawImage(image, -1, 1, 1, -1);
    if (glState.inPrimitive) fuzzFail("drawImage left a primitive open");
    if (glState.boundTexture != 0) fuzzFail("drawImage left its texture bound");
    return 0;
}
