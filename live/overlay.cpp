#include "live/overlay.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <quorvane/gl.h>

#include <quorvane/draw/draw.h>

namespace quorvane::live {

namespace {

constexpr float TextHeight = 12;             // of a capital, in pixels
constexpr float LineStep = TextHeight * 32 / 21;  // drawText's line spacing
constexpr float Margin = 8;

// Window pixels, origin at the bottom left, with nothing of the scene's state.
void beginWindowPixels(int width, int height) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    for (GLenum cap : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_CULL_FACE, GL_BLEND, GL_FOG, GL_ALPHA_TEST,
                       GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_COLOR_MATERIAL})
        glDisable(cap);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1);
}

void endWindowPixels() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// The stroke font has ASCII only: the compiler's typographic quotes become plain ones.
std::string plain(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto k = static_cast<unsigned char>(text[i + 2]);
            if (k == 0x98 || k == 0x99) {
                out += '\'';
                i += 2;
                continue;
            }
            if (k == 0x9C || k == 0x9D) {
                out += '"';
                i += 2;
                continue;
            }
        }
        out += text[i] == '\t' ? ' ' : text[i];
    }
    return out;
}

// Breaks text into lines no wider than width, at spaces where it can.
std::vector<std::string> wrapped(const std::string& text, float width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (textWidth(TextHeight, joined.c_str()) <= width || line.empty()) {
            line = joined;
        } else {
            lines.push_back(line);
            line = word;
        }
        // A word wider than the line on its own is cut.
        while (textWidth(TextHeight, line.c_str()) > width && line.size() > 1) {
            std::size_t keep = line.size() - 1;
            while (keep > 1 && textWidth(TextHeight, line.substr(0, keep).c_str()) > width) --keep;
            lines.push_back(line.substr(0, keep));
            line = line.substr(keep);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

namespace {

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// A channel of an X pixel as 8 bits, from its mask.
unsigned char channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long value = (pixel & mask) >> shift, most = mask >> shift;
    return static_cast<unsigned char>(value * 255 / most);
}

}  // namespace

void captureStill(Still& still, int width, int height) {
    still.valid = false;
    still.width = width;
    still.height = height;
    still.pixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
    // The window's pixels as X shows them: OpenGL's front buffer of a
    // double-buffered window cannot be read back everywhere (Mesa under
    // Xvfb gives black). An error (the window partly off the screen) is
    // ignored, and the picture is then left out.
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return;
    XSync(display, False);
    auto* previous = XSetErrorHandler(ignoreXError);
    XImage* image = XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr) return;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = &still.pixels[static_cast<std::size_t>(height - 1 - y) * width * 3];
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            row[3 * x] = channel(pixel, image->red_mask);
            row[3 * x + 1] = channel(pixel, image->green_mask);
            row[3 * x + 2] = channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    still.valid = true;
}

void drawStill(const Still& still) {
    beginWindowPixels(still.width, still.height);
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(still.width, still.height, GL_RGB, GL_UNSIGNED_BYTE, still.pixels.data());
    endWindowPixels();
}

void drawMessage(const Message& message, int width, int height) {
    const float textWidthMax = static_cast<float>(width) - 2 * Margin;
    std::vector<std::string> lines = wrapped(plain(message.headline), textWidthMax);
    const std::size_t headlines = lines.size();
    for (const std::string& line : wrapped(plain(message.hint), textWidthMax)) lines.push_back(line);
    beginWindowPixels(width, height);
    const float top = static_cast<float>(height);
    const float bottom = top - 2 * Margin - static_cast<float>(lines.size()) * LineStep + (LineStep - TextHeight);
    fillRectangle(0, top, static_cast<float>(width), bottom, makeColor3(0.55f, 0.08f, 0.08f));
    float y = top - Margin - TextHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i < headlines)
            setColor(1.0f, 1.0f, 1.0f);
        else
            setColor(1.0f, 0.85f, 0.45f);
        drawText(Margin, y, TextHeight, lines[i].c_str());
        y -= LineStep;
    }
    endWindowPixels();
}

}  // namespace quorvane::live
