/*
 * Judges a picture against its reference and puts the judgement into words and colours. compare
 * goes from cheap to costly: sizes, exact equality, then a mask of the pixels the tolerance does
 * not forgive, counted against the budget. Beyond the budget it looks for a shift that explains
 * the difference, which just informs the reader, and repeats the mask with the wider reviewBand to
 * choose between Review and Fail. describe expects the tolerance compare was given;
 * differencePicture works out the mask anew.
 */
#include "offscreen/record/compare.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorvane::record {

namespace {

// Bounds the cost of matchedNear, which at this shift may look at 33 x 33 = 1089 places for a
// single pixel.
constexpr int MaxShift = 16;
// How far a whole difference is looked for as one picture moved.
constexpr int ShiftSearch = 8;

// Asking for a digit first refuses the signs and leading spaces strtol would accept, and the end
// test refuses "12x". value may be written even when the answer is false.
bool wholeNumber(const std::string& text, long low, long high, long& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// Rows lie end to end, three bytes a pixel: at width 100, (2, 1) starts at byte 306. There is no
// range check, so callers keep x and y inside the picture.
const std::uint8_t* at(const Image& image, int x, int y) {
    return image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
}

// The largest difference of the three channels, not their sum: (10, 20, 30) against (12, 15, 30)
// gives 5.
int difference(const std::uint8_t* a, const std::uint8_t* b) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(a[c] - b[c]));
    return most;
}

// Whether a pixel of `other` within shift of (x, y) is within channel of p.
bool matchedNear(const std::uint8_t* p, const Image& other, int x, int y, int channel, int shift) {
    if (difference(p, at(other, x, y)) <= channel) return true;
    // The window is clipped at the picture's edges: with x = 0 and shift 1 it covers columns 0 and
    // 1.
    const int x0 = std::max(0, x - shift), x1 = std::min(other.width - 1, x + shift);
    const int y0 = std::max(0, y - shift), y1 = std::min(other.height - 1, y + shift);
    for (int v = y0; v <= y1; ++v)
        for (int u = x0; u <= x1; ++u)
            if (difference(p, at(other, u, v)) <= channel) return true;
    return false;
}

// Pixels of the two pictures (of one size) that the tolerance does not
// forgive, either way: 1 in the mask.
std::vector<std::uint8_t> unmatchedMask(const Image& a, const Image& b, int channel, int shift) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(a.width) * a.height, 0);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* pa = at(a, x, y);
            const std::uint8_t* pb = at(b, x, y);
            if (pa[0] == pb[0] && pa[1] == pb[1] && pa[2] == pb[2]) continue;
            // Both directions are needed. Where a lone dot is in a but not in b, b's background
            // finds background beside the dot and matches; just the dot, looked for in b, shows
            // the loss.
            if (!matchedNear(pa, b, x, y, channel, shift) || !matchedNear(pb, a, x, y, channel, shift))
                mask[static_cast<std::size_t>(y) * a.width + x] = 1;
        }
    }
    return mask;
}

long count(const std::vector<std::uint8_t>& mask) { return static_cast<long>(std::count(mask.begin(), mask.end(), 1)); }

// How many unmatched pixels actual being expected moved by (dx, dy) leaves
// unexplained (more than `enough`: enough + 1): explained, actual there is
// like expected dx, dy back, and expected there like actual dx, dy on, within
// the channel difference at exactly that place (with the position allowance
// the shifts next to the right one would explain it as well).
long unexplained(const Image& expected, const Image& actual, const std::vector<std::uint8_t>& mask, int dx, int dy,
                 const Tolerance& t, long enough) {
    long missed = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (!mask[static_cast<std::size_t>(y) * actual.width + x]) continue;
            // With dx = 3, actual at x = 10 is held against expected at 7, and expected at 10
            // against actual at 13. If either place falls outside the picture, the pixel counts as
            // unexplained.
            const int bx = x - dx, by = y - dy, fx = x + dx, fy = y + dy;
            const bool explained = bx >= 0 && by >= 0 && bx < expected.width && by < expected.height && fx >= 0 &&
                                   fy >= 0 && fx < actual.width && fy < actual.height &&
                                   difference(at(actual, x, y), at(expected, bx, by)) <= t.channel &&
                                   difference(at(expected, x, y), at(actual, fx, fy)) <= t.channel;
            if (!explained && ++missed > enough) return missed;
        }
    }
    return missed;
}

// A comma goes in where the digits left are a multiple of three: 1234567 gets one with six left
// and one with three, giving 1,234,567.
std::string withCommas(long n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

// Takes "8,1,50", or "50" as short for 0,0,50; two parts, an empty part or a value out of range
// are refused. tolerance is changed on success and error on failure, not both.
bool parseTolerance(const std::string& text, Tolerance& tolerance, std::string& error) {
    const std::string needs =
        "a tolerance is C,S,N (channel difference 0-255, position allowance 0-16 pixels, pixel budget 0 or "
        "more), or N pixels alone, not '" + text.substr(0, 40) + "'";
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    long c = 0, s = 0, n = 0;
    const bool ok = parts.size() == 1 ? wholeNumber(parts[0], 0, 1L << 40, n)
                    : parts.size() == 3 && wholeNumber(parts[0], 0, 255, c) && wholeNumber(parts[1], 0, MaxShift, s) &&
                          wholeNumber(parts[2], 0, 1L << 40, n);
    if (!ok) {
        error = needs;
        return false;
    }
    tolerance = Tolerance{static_cast<int>(c), static_cast<int>(s), n};
    return true;
}

std::string toText(const Tolerance& t) {
    return std::to_string(t.channel) + "," + std::to_string(t.shift) + "," + std::to_string(t.budget);
}

// The wider tolerance that separates Review from Fail. Channel 2 becomes 10 (2 + 8 beats 4 x 2), 8
// becomes 32, and 100 stops at 255. The budget grows by a thousandth of the frame, rounded up: 308
// for 640 x 480.
Tolerance reviewBand(const Tolerance& t, long framePixels) {
    return Tolerance{std::min(255, std::max(4 * t.channel, t.channel + 8)), std::min(MaxShift, t.shift + 1),
                     t.budget + (framePixels + 999) / 1000};
}

Comparison compare(const Image& expected, const Image& actual, const Tolerance& tolerance) {
    Comparison r;
    r.width = actual.width;
    r.height = actual.height;
    r.expectedWidth = expected.width;
    r.expectedHeight = expected.height;
    if (actual.width != expected.width || actual.height != expected.height) {
        r.match = Match::Size;
        return r;
    }
    // Relies on equal sizes, checked above, as one index runs through both pictures.
    for (std::size_t p = 0; p < actual.rgb.size(); p += 3)
        if (actual.rgb[p] != expected.rgb[p] || actual.rgb[p + 1] != expected.rgb[p + 1] ||
            actual.rgb[p + 2] != expected.rgb[p + 2])
            ++r.differing;
    if (r.differing == 0) return r;

    const std::vector<std::uint8_t> mask = unmatchedMask(expected, actual, tolerance.channel, tolerance.shift);
    r.unmatched = count(mask);
    // Starts beyond the last column and row so that the first unmatched pixel sets the real edge.
    r.left = actual.width;
    r.top = actual.height;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (!mask[static_cast<std::size_t>(y) * actual.width + x]) continue;
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
            // Measured at the same place in both pictures, even when the tolerance has a position
            // allowance. The strict comparison keeps the first such pixel in reading order.
            const int d = difference(at(expected, x, y), at(actual, x, y));
            if (d > r.largest) {
                r.largest = d;
                r.largestX = x;
                r.largestY = y;
            }
        }
    }
    if (r.unmatched <= tolerance.budget) {
        r.match = Match::Pass;
        return r;
    }
    // The shift that explains the difference best, if it explains nine
    // tenths of it: a tenth may be what the moved shapes covered and
    // uncovered of what stayed (an axis behind them).
    long best = r.unmatched / 10;
    for (int dy = -ShiftSearch; dy <= ShiftSearch; ++dy) {
        for (int dx = -ShiftSearch; dx <= ShiftSearch; ++dx) {
            if (dx == 0 && dy == 0) continue;
            // best is also the limit: with 1,000 unmatched pixels it starts at 100, and
            // unexplained gives up at 101. Each better shift lowers it, so later candidates are
            // dropped sooner.
            const long missed = unexplained(expected, actual, mask, dx, dy, tolerance, best);
            // Among equally good shifts the one with the smaller longest side wins, so (3, 1)
            // replaces (-4, 0).
            const bool nearer = std::max(std::abs(dx), std::abs(dy)) < std::max(std::abs(r.dx), std::abs(r.dy));
            if (missed < best || (missed == best && (!r.shifted || nearer))) {
                best = missed;
                r.shifted = true;
                r.dx = dx;
                r.dy = dy;
            }
        }
    }
    // The verdict comes from a fresh count under the band; a shift found above does not soften it.
    const Tolerance band = reviewBand(tolerance, static_cast<long>(actual.width) * actual.height);
    r.match = count(unmatchedMask(expected, actual, band.channel, band.shift)) <= band.budget ? Match::Review
                                                                                               : Match::Fail;
    return r;
}

std::string describe(const Comparison& r, const Tolerance& t) {
    switch (r.match) {
    case Match::Same: return "the same picture, pixel for pixel";
    case Match::Size:
        return "the frame is " + std::to_string(r.width) + " x " + std::to_string(r.height) + " pixels, the reference " +
               std::to_string(r.expectedWidth) + " x " + std::to_string(r.expectedHeight);
    case Match::Pass:
        // With 1,200 differing pixels, 40 of them unmatched, this reads "1,200 pixels differ, all
        // but 40 within the tolerance 8,1,50".
        return withCommas(r.differing) + " pixels differ, " +
               (r.unmatched == 0 ? std::string("all") : "all but " + withCommas(r.unmatched)) +
               " within the tolerance " + toText(t);
    case Match::Review:
    case Match::Fail: break;
    }
    std::string text = withCommas(r.unmatched) + " pixels differ beyond the tolerance " + toText(t) +
                       (t.budget > 0 ? " (" + withCommas(t.budget) + " allowed)" : "") + ", by up to " +
                       std::to_string(r.largest) + " of 255 (at " + std::to_string(r.largestX) + ", " +
                       std::to_string(r.largestY) + "), in x " + std::to_string(r.left) + "-" + std::to_string(r.right) +
                       ", y " + std::to_string(r.top) + "-" + std::to_string(r.bottom);
    if (r.shifted) text += ": shifted by (" + std::to_string(r.dx) + ", " + std::to_string(r.dy) + ")";
    if (r.match == Match::Review) text += "; within the review band, so a person should look";
    return text;
}

// Paints unforgiven pixels red and forgiven differences amber over a pale copy of the reference.
// Pictures of different sizes have no common grid, so actual is returned as it is.
Image differencePicture(const Image& expected, const Image& actual, const Tolerance& t) {
    if (actual.width != expected.width || actual.height != expected.height) return actual;
    const std::vector<std::uint8_t> mask = unmatchedMask(expected, actual, t.channel, t.shift);
    Image out = expected;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        std::uint8_t* p = out.rgb.data() + i * 3;
        const std::uint8_t* a = actual.rgb.data() + i * 3;
        // Compared before p is painted over, since out still holds the reference's pixel at this
        // point.
        const bool same = p[0] == a[0] && p[1] == a[1] && p[2] == a[2];
        if (mask[i]) {
            p[0] = 255, p[1] = 0, p[2] = 0;
        } else if (!same) {
            p[0] = 255, p[1] = 200, p[2] = 0;
        } else {
            // Squeezes 0-255 into 192-255, so 0 becomes 192 and 255 stays 255: the shapes remain
            // visible but pale beside the marks.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(192 + p[c] / 4);
        }
    }
    return out;
}

const char* verdictWord(Match match) {
    switch (match) {
    case Match::Same:
    case Match::Pass: return "pass";
    case Match::Review: return "review";
    case Match::Fail:
    case Match::Size: return "fail";
    }
    // Reached by a value outside the enumerators, which counts as a failure rather than a pass.
    return "fail";
}

}  // namespace quorvane::record
