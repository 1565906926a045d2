#include <quorvane/draw/text.h>

#include <cstdint>

#include "draw/checks.h"
#include "draw/emit.h"
#include "draw/font/font.h"
#include "draw/text_checks.h"

namespace quorvane {

namespace {

using detail::FontPoint;

// Font units from one line's baseline down to the next one's: the font's full
// height, from the top of a bracket to the bottom of a descender.
constexpr int LineSpacing = 32;
// Tab stops: every four spaces (a space is 16 units wide) from the line's start.
constexpr int TabStop = 64;

// What a character the font lacks draws: a box a capital high, as wide as a digit.
constexpr int BoxAdvance = 20;
constexpr FontPoint BoxOutline[5] = {{4, 0}, {16, 0}, {16, 21}, {4, 21}, {4, 0}};

bool continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// How many bytes from s, which is no printable ASCII, '\n' or '\t', one box
// stands for: a whole UTF-8 character, or the longest start of one that s
// holds (one box per "maximal subpart", as browsers replace broken UTF-8);
// any other byte alone. Stops at the terminating 0, which is no continuation.
int boxBytes(const unsigned char* s) {
    const unsigned char c = s[0];
    int length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;   // no overlong forms
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 1;
    }
    if (s[1] < low || s[1] > high) return 1;
    int n = 2;
    while (n < length && continuation(s[n])) ++n;
    return n;
}

// Walks text as drawText lays it out, in font units from where it starts:
// glyph(g, pen, line) for each glyph of the font, box(pen, line) for each box,
// with pen the distance along the line and line the distance down to its
// baseline. Returns the widest line's advance.
template <class Glyph, class Box>
std::int64_t layOut(const char* text, Glyph glyph, Box box) {
    std::int64_t pen = 0, line = 0, widest = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0) {
        const unsigned index = *s - static_cast<unsigned>(detail::FontFirstCharacter);
        if (index < static_cast<unsigned>(detail::FontGlyphCount)) {
            glyph(static_cast<int>(index), pen, line);
            pen += detail::fontGlyphs[index].advance;
            ++s;
        } else if (*s == '\n') {
            if (pen > widest) widest = pen;
            pen = 0;
            line += LineSpacing;
            ++s;
        } else if (*s == '\t') {
            pen = (pen / TabStop + 1) * TabStop;
            ++s;
        } else {
            box(pen, line);
            pen += BoxAdvance;
            s += boxBytes(s);
        }
    }
    return pen > widest ? pen : widest;
}

// Where the text goes: world units per font unit, and its start.
struct Placement {
    float x, y, scale;
};

// One stroke as one line strip, the calls drawPolyline makes for its points,
// each passed as it is computed: x + (pen + px) * scale, y + (py - line) *
// scale, in float, the sum in font units made first (exact). No list and no
// call per stroke, and one point per pass: strokes are short (6 points on
// average), see docs/performance.md.
void drawStroke(const Placement& at, std::int64_t pen, std::int64_t line, const FontPoint* stroke, int count) {
    emitPrimitiveAround(GL_LINE_STRIP, [&] {
        for (int i = 0; i < count; ++i) {
            emitVertex(Point3{at.x + static_cast<float>(pen + stroke[i].x) * at.scale,
                              at.y + static_cast<float>(stroke[i].y - line) * at.scale, 0.0f});
        }
    });
}

}  // namespace

void drawText(float x, float y, float height, const char* text) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(detail::checkDrawText(checkedOperation, x, y, height, text));
    if (text == nullptr) return;
    const Placement at{x, y, height / static_cast<float>(detail::FontCapHeight)};
    layOut(
        text,
        [&at](int g, std::int64_t pen, std::int64_t line) {
            const int end = detail::fontGlyphs[g + 1].firstStroke;
            for (int s = detail::fontGlyphs[g].firstStroke; s < end; ++s) {
                const int first = detail::fontStrokes[s];
                drawStroke(at, pen, line, detail::fontPoints + first, detail::fontStrokes[s + 1] - first);
            }
        },
        [&at](std::int64_t pen, std::int64_t line) { drawStroke(at, pen, line, BoxOutline, 5); });
}

float textWidth(float height, const char* text) {
    TOOLKIT_OPERATION();
    TOOLKIT_CHECK(detail::checkTextWidth(height, text));
    if (text == nullptr) return 0.0f;
    const std::int64_t widest = layOut(text, [](int, std::int64_t, std::int64_t) {}, [](std::int64_t, std::int64_t) {});
    return static_cast<float>(widest) * (height / static_cast<float>(detail::FontCapHeight));
}

}  // namespace quorvane
