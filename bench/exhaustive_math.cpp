// Compares the library's portable sine and cosine with glibc's, and checks
// its square root, exhaustively: a benchmark-sized run, not a test
// (bench/exhaustive_math.sh runs it across the cores).
//
//   exhaustive_math floats [THREADS]        every one of the 2^32 floats a:
//       portableFloatSin(a) and portableFloatCos(a) against glibc's
//       float(sin(double(a))) and float(cos(double(a))), bit for bit (NaNs
//       too); floatSqrt(a) against the correctly rounded square root; and
//       every a where glibc's float(sin(double(a))) or float(cos(double(a)))
//       is not the correctly rounded float of the exact sine or cosine (by
//       libquadmath's 113-bit sinq and cosq), with what the library gives there.
//   exhaustive_math ellipse COUNTS [THREADS]  every angle i * 2 pi / count,
//       i < count, for count 1 .. COUNTS, as makeEllipsePoints computes them:
//       portableSin and portableCos against glibc's sin and cos (where they
//       differ, which is the nearest double), and the points of the face's
//       and the examples' ellipses at each angle with either, bit for bit.
//   exhaustive_math expected FILE            writes the hashes the tests
//       compare with over their fixed sample (tests/unit/fmath_sample.h):
//       glibc's float results, the nearest doubles of the ellipse angles'
//       sines and cosines, and glibc's ellipse points.
#include <quadmath.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <quorvane/geom/fmath.h>

#include "tests/unit/fmath_sample.h"

#if !defined(__GLIBC__)
#error "the comparison is against glibc"
#endif

using namespace quorvane;

namespace {

// Copies the object's bytes, so comparing two results tells +0 from -0 and finds equal NaNs equal,
// neither of which == on floats would do.
std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
std::uint64_t bitsOf(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// The float widens to double exactly, so the result is rounded twice: once to double inside
// std::sin and once to float here. The second rounding can land on the wrong neighbour when the
// double lies next to a halfway point, which floatsChunk looks for.
float glibcSin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float glibcCos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// The float nearest the exact value, from a 113-bit one; "undecided" if that
// lies too near a rounding boundary to tell.
struct Rounded {
    float value;
    bool decided;
};
// Splits the distance from f to its two neighbours in half and checks that the exact value is
// clear of both halfway points. The two gaps are worked out separately because they differ at
// powers of two: for f = 1 the upper half gap is 2^-24 and the lower 2^-25. Sines and cosines stay
// within -1 .. 1, so stepping towards 2 and -2 goes up and down.
Rounded nearestFloat(__float128 exact) {
    const float f = static_cast<float>(exact);  // one correct rounding
    const float up = std::nextafter(f, 2.0f), down = std::nextafter(f, -2.0f);
    const __float128 toUp = ((__float128)up - (__float128)f) / 2, toDown = ((__float128)f - (__float128)down) / 2;
    const __float128 offset = exact - (__float128)f;
    // Allows for the error of the 113-bit value itself: 2^-105 of its size is 256 times 2^-113. An
    // offset closer than this to a halfway point leaves the result undecided.
    const __float128 margin = fabsq(exact) * static_cast<__float128>(0x1p-105);
    return Rounded{f, fabsq(offset - toUp) > margin && fabsq(offset + toDown) > margin};
}

// Whether y lies within 2 units in the last place of a float rounding boundary.
bool nearBoundary(double y) {
    // A double's fraction has 29 bits more than a float's (52 against 23), and halfway between two
    // floats those bits read 0x10000000. Low bits of 0x0FFFFFFE give -2 and count as near;
    // 0x10000003 gives 3 and does not.
    const std::int64_t below = static_cast<std::int64_t>(bitsOf(y) & 0x1FFFFFFFu) - 0x10000000;
    return below >= -2 && below <= 2;
}

// Keyed by the input's bit pattern rather than its value, so that NaN inputs can be sorted and
// printed like the others.
struct Finding {
    std::uint32_t input;
    std::string what;
};

// Shared by all the workers of runFloats. The counters are atomic and need no lock; the list of
// findings may be appended to only under the lock, through note().
struct Totals {
    std::atomic<std::uint64_t> sinDiffer{0}, cosDiffer{0}, sqrtWrong{0}, nanBitsDiffer{0};
    std::mutex lock;
    std::vector<Finding> findings;
    void note(std::uint32_t input, std::string what) {
        std::lock_guard<std::mutex> hold(lock);
        findings.push_back(Finding{input, std::move(what)});
    }
};

// The correctly rounded float square root of a >= 0, checked by squaring the
// neighbouring rounding boundaries exactly in double (25-bit values).
bool sqrtCorrect(float a, float r) {
    // Written as a negated comparison so that NaN is caught too, since a >= 0 is false for it. -0
    // passes on to the next line.
    if (!(a >= 0) || std::isinf(a)) return true;  // NaN and infinity pass through as the operation defines
    // Zero must be settled here: for r = 0 the lower boundary is 0, and the strict comparison
    // below would reject a correct root. The sign is compared as well because the root of -0 is
    // -0.
    if (a == 0) return r == a && std::signbit(r) == std::signbit(a);
    // For a = 4 and r = 2 the boundaries are 2 - 2^-24 and 2 + 2^-23, whose squares enclose 4.
    // Squaring a 25-bit value takes at most 50 bits, so a double holds it exactly. A NaN r fails
    // both comparisons.
    const double lo = (static_cast<double>(r) + std::nextafter(r, 0.0f)) / 2;
    const double hi = (static_cast<double>(r) + std::nextafter(r, HUGE_VALF)) / 2;
    const double x = a;
    return lo * lo < x && x < hi * hi;
}

// Checks the bit patterns from first up to but not including last. The counter has 64 bits because
// the final chunk ends at 2^32, which a 32-bit counter would wrap round before reaching.
void floatsChunk(std::uint64_t first, std::uint64_t last, Totals& totals) {
    for (std::uint64_t bits = first; bits < last; ++bits) {
        const float a = fmath_sample::fromBits(static_cast<std::uint32_t>(bits));
        for (int cosine = 0; cosine < 2; ++cosine) {
            const float ours = cosine ? detail::portableFloatCos(a) : detail::portableFloatSin(a);
            const float theirs = cosine ? glibcCos(a) : glibcSin(a);
            if (bitsOf(ours) != bitsOf(theirs)) {
                // A value unequal to itself is NaN. Two NaNs that get here differ only in sign or
                // payload and are counted apart; a NaN against a number counts as a sine or cosine
                // difference.
                if (ours != ours && theirs != theirs) {
                    ++totals.nanBitsDiffer;
                } else {
                    ++(cosine ? totals.cosDiffer : totals.sinDiffer);
                }
                char line[160];
                std::snprintf(line, sizeof line, "%s differs: library %a (0x%08" PRIx32 "), glibc %a (0x%08" PRIx32 ")",
                              cosine ? "cos" : "sin", ours, bitsOf(ours), theirs, bitsOf(theirs));
                totals.note(static_cast<std::uint32_t>(bits), line);
            }
            // Where glibc's double lies near a float boundary, is its float the nearest?
            const double y = cosine ? std::cos(static_cast<double>(a)) : std::sin(static_cast<double>(a));
            // The slow 113-bit functions run only near a boundary: elsewhere an error of up to 2
            // units in the double's last place cannot change the float it rounds to. Infinities
            // and NaNs have no exact value to round.
            if (std::isfinite(a) && nearBoundary(y)) {
                const __float128 exact = cosine ? cosq((__float128)a) : sinq((__float128)a);
                const Rounded nearest = nearestFloat(exact);
                // Judges glibc's float, not the library's. An undecided case is listed too, so
                // that it does not pass unnoticed. These findings raise no counter and so leave
                // the exit status alone.
                if (!nearest.decided || bitsOf(nearest.value) != bitsOf(theirs)) {
                    char text[128];
                    quadmath_snprintf(text, sizeof text, "%.36Qa", exact);
                    char line[400];
                    std::snprintf(line, sizeof line,
                                  "glibc's %s not correctly rounded%s: exact %s, nearest float %a, glibc %a (its "
                                  "double %a), library %a",
                                  cosine ? "cos" : "sin", nearest.decided ? "" : " (undecided)", text,
                                  nearest.value, theirs, y, ours);
                    totals.note(static_cast<std::uint32_t>(bits), line);
                }
            }
        }
        // Done once per input, outside the loop over sine and cosine.
        if (!sqrtCorrect(a, floatSqrt(a))) {
            ++totals.sqrtWrong;
            char line[100];
            std::snprintf(line, sizeof line, "floatSqrt not correctly rounded: %a", floatSqrt(a));
            totals.note(static_cast<std::uint32_t>(bits), line);
        }
    }
}

int runFloats(unsigned threads) {
    Totals totals;
    // 2^32 inputs in chunks of 2^22 make 1024 chunks. The total is a multiple of the chunk, so no
    // chunk runs past the end.
    constexpr std::uint64_t total = std::uint64_t{1} << 32, chunk = std::uint64_t{1} << 22;
    std::atomic<std::uint64_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // fetch_add gives each chunk to exactly one thread. Every thread overshoots the total
            // once before it stops, which the 64-bit counter has room for.
            for (std::uint64_t first; (first = next.fetch_add(chunk)) < total;) floatsChunk(first, first + chunk, totals);
        });
    // The counters and findings are read below without the lock, which is sound only once every
    // worker has ended.
    for (auto& t : pool) t.join();
    std::printf("floats: all %" PRIu64 " inputs\n", total);
    std::printf("  sine: %" PRIu64 " differ from glibc's\n", totals.sinDiffer.load());
    std::printf("  cosine: %" PRIu64 " differ from glibc's\n", totals.cosDiffer.load());
    std::printf("  NaN results with other NaN bits: %" PRIu64 "\n", totals.nanBitsDiffer.load());
    std::printf("  square root: %" PRIu64 " not correctly rounded\n", totals.sqrtWrong.load());
    // Threads append in no fixed order, so sorting makes the listing follow the inputs. By bit
    // pattern, the floats with a clear sign bit come before the negative ones.
    std::sort(totals.findings.begin(), totals.findings.end(),
              [](const Finding& x, const Finding& y) { return x.input < y.input; });
    for (const auto& f : totals.findings)
        std::printf("  input %a (0x%08" PRIx32 "): %s\n", fmath_sample::fromBits(f.input), f.input, f.what.c_str());
    // Only the library's own differences make the run fail; places where glibc is not correctly
    // rounded are merely listed.
    return totals.sinDiffer || totals.cosDiffer || totals.sqrtWrong || totals.nanBitsDiffer ? 1 : 0;
}

// The point of the ellipse in box at an angle with this cosine and sine, as
// makeEllipsePoints computes it.
void ellipsePoint(const fmath_sample::Box& box, double cosine, double sine, float* xy) {
    // The casts make the sums and differences double before halving. A box (-120, -40, 120, -150)
    // has its centre at (0, -95) and radii 120 and 55, so cosine 1 and sine 0 give the point (120,
    // -95). Taking the absolute value lets the corners come in either order.
    const double cx = (static_cast<double>(box.x1) + box.x2) * 0.5, cy = (static_cast<double>(box.y1) + box.y2) * 0.5;
    const double rx = std::fabs((static_cast<double>(box.x1) - box.x2) * 0.5);
    const double ry = std::fabs((static_cast<double>(box.y1) - box.y2) * 0.5);
    xy[0] = static_cast<float>(cosine * rx + cx);
    xy[1] = static_cast<float>(sine * ry + cy);
}

// Compares at two levels: the doubles themselves, which may differ from glibc's, and the float
// points made from them, which may not.
int runEllipse(int counts, unsigned threads) {
    std::atomic<int> next{1};
    std::atomic<std::uint64_t> angles{0}, differ{0}, libraryNotNearest{0}, glibcNearest{0}, pointsDiffer{0};
    std::mutex lock;
    std::vector<std::string> examples, pointFindings;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // Each thread takes one count at a time. The work grows with the count, so fixed equal
            // ranges would leave the threads with low counts idle early. COUNTS of 100 makes 5050
            // angles in all.
            for (int count; (count = next.fetch_add(1)) <= counts;) {
                for (int i = 0; i < count; ++i) {
                    const double theta = fmath_sample::ellipseAngle(i, count);
                    for (int cosine = 0; cosine < 2; ++cosine) {
                        const double ours = cosine ? detail::portableCos(theta) : detail::portableSin(theta);
                        const double theirs = cosine ? std::cos(theta) : std::sin(theta);
                        // Most of the cost is saved here for equal results: the 113-bit value is
                        // needed only to say which of two different doubles is nearer the truth.
                        if (bitsOf(ours) == bitsOf(theirs)) continue;
                        ++differ;
                        const double nearest =
                            static_cast<double>(cosine ? cosq((__float128)theta) : sinq((__float128)theta));
                        // Two separate tests, because it is possible that neither double is the
                        // nearest one.
                        if (bitsOf(nearest) != bitsOf(ours)) ++libraryNotNearest;
                        if (bitsOf(nearest) == bitsOf(theirs)) ++glibcNearest;
                        // Held for both the size test and the append, so the list cannot grow past
                        // ten. Which ten are kept depends on how the threads run.
                        std::lock_guard<std::mutex> hold(lock);
                        if (examples.size() < 10) {
                            char line[200];
                            std::snprintf(line, sizeof line, "count %d, i %d, theta %a: %s library %a, glibc %a, nearest %a",
                                          count, i, theta, cosine ? "cos" : "sin", ours, theirs, nearest);
                            examples.push_back(line);
                        }
                    }
                    const double c = detail::portableCos(theta), s = detail::portableSin(theta);
                    for (const auto& box : fmath_sample::EllipseBoxes) {
                        float ours[2], theirs[2];
                        ellipsePoint(box, c, s, ours);
                        ellipsePoint(box, std::cos(theta), std::sin(theta), theirs);
                        // Compares bytes, so zeros of opposite sign count as different points.
                        if (std::memcmp(ours, theirs, sizeof ours) == 0) continue;
                        ++pointsDiffer;
                        char line[200];
                        std::snprintf(line, sizeof line, "box (%g, %g, %g, %g), count %d, i %d: library (%a, %a), glibc (%a, %a)",
                                      box.x1, box.y1, box.x2, box.y2, count, i, ours[0], ours[1], theirs[0], theirs[1]);
                        std::lock_guard<std::mutex> hold(lock);
                        // Unlike the examples above, every differing point is kept, since each one
                        // makes the run fail.
                        pointFindings.push_back(line);
                    }
                }
                angles += static_cast<std::uint64_t>(count);
            }
        });
    for (auto& t : pool) t.join();
    const std::size_t boxes = sizeof fmath_sample::EllipseBoxes / sizeof fmath_sample::EllipseBoxes[0];
    std::printf("ellipse angles: counts 1 .. %d, %" PRIu64 " angles\n", counts, angles.load());
    std::printf("  %" PRIu64 " sines and cosines where the library's double differs from glibc's;\n", differ.load());
    std::printf("    of those, the library's is not the nearest double (libquadmath's, rounded) in %" PRIu64
                ", glibc's is in %" PRIu64 "\n", libraryNotNearest.load(), glibcNearest.load());
    for (const auto& e : examples) std::printf("    e.g. %s\n", e.c_str());
    std::printf("  points of the %zu boxes of the face's and the examples' ellipses at every angle: %" PRIu64
                " differ\n", boxes, pointsDiffer.load());
    for (const auto& f : pointFindings) std::printf("    %s\n", f.c_str());
    // A double that differs from glibc's is accepted as long as it is the nearest one and no point
    // changes.
    return pointsDiffer || libraryNotNearest ? 1 : 0;
}

// Returns 0 on success and 2 if the file cannot be opened or closed. An existing file is
// overwritten.
int writeExpected(const char* path) {
    namespace s = fmath_sample;
    FILE* out = std::fopen(path, "w");
    if (out == nullptr) return 2;
    const auto floatSinGlibc = [](float a) { return glibcSin(a); };
    const auto floatCosGlibc = [](float a) { return glibcCos(a); };
    const auto floatSqrtAny = [](float a) { return floatSqrt(a); };
    // The double tables take the rounded 113-bit value as their truth, while the float tables
    // above take glibc's results.
    const auto sinNearest = [](double a) { return static_cast<double>(sinq((__float128)a)); };
    const auto cosNearest = [](double a) { return static_cast<double>(cosq((__float128)a)); };
    // Writes three floats a point, x, y and a z of 0, so points must have room for 3 * count
    // floats.
    const auto glibcPoints = [](const fmath_sample::Box& box, int count, float* points) {
        for (int i = 0; i < count; ++i) {
            const double theta = fmath_sample::ellipseAngle(i, count);
            ellipsePoint(box, std::cos(theta), std::sin(theta), points + 3 * i);
            points[3 * i + 2] = 0.0f;
        }
    };
    std::fprintf(out,
                 "// The expected results over the fixed sample of fmath_sample.h, as hashes per block.\n"
                 "// Written by bench/exhaustive_math (its \"expected\" mode); not edited by hand.\n"
                 "#pragma once\n\n#include <cstdint>\n\nnamespace fmath_expected {\n\n");
    // Prints four hashes to a row: the first of a row gets the indent and the fourth the line
    // break. With 6 blocks the second row stops after two, and the line after the loop adds the
    // missing break.
    const auto table = [out](const char* name, int blocks, auto hashOf) {
        std::fprintf(out, "constexpr std::uint64_t %s[%d] = {\n", name, blocks);
        for (int b = 0; b < blocks; ++b)
            std::fprintf(out, "%s0x%016" PRIx64 "u,%s", b % 4 == 0 ? "    " : " ", hashOf(b), b % 4 == 3 ? "\n" : "");
        std::fprintf(out, "%s};\n\n", blocks % 4 != 0 ? "\n" : "");
    };
    table("patternSin", s::PatternBlocks, [&](int b) { return s::patternBlock(floatSinGlibc, b); });
    table("patternCos", s::PatternBlocks, [&](int b) { return s::patternBlock(floatCosGlibc, b); });
    // These hashes come from the library's own square root, not from glibc; the floats mode is
    // what checks it for correct rounding.
    table("patternSqrt", s::PatternBlocks, [&](int b) { return s::patternBlock(floatSqrtAny, b); });
    table("angleSin", s::AngleBlocks, [&](int b) { return s::angleBlock(floatSinGlibc, b); });
    table("angleCos", s::AngleBlocks, [&](int b) { return s::angleBlock(floatCosGlibc, b); });
    table("ellipseSinNearest", s::EllipseBlocks, [&](int b) { return s::ellipseBlock(sinNearest, b); });
    table("ellipseCosNearest", s::EllipseBlocks, [&](int b) { return s::ellipseBlock(cosNearest, b); });
    table("ellipsePoints", s::EllipseBlocks, [&](int b) { return s::ellipsePointsBlock(glibcPoints, b); });
    std::fprintf(out, "}  // namespace fmath_expected\n");
    // fclose writes out what is still buffered, so a full disk may show up only here.
    return std::fclose(out) == 0 ? 0 : 2;
}

}  // namespace

// Exits with 0 when the checks pass, 1 when they find differences and 2 for wrong usage or a file
// that could not be written.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto threadsAt = [&](int i) {
        const unsigned n = argc > i ? static_cast<unsigned>(std::atoi(argv[i])) : std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when the number is not known, and atoi gives 0 for
        // text that is no number; both become one thread, as a pool of none would check nothing.
        return n > 0 ? n : 1u;
    };
    const auto start = std::chrono::steady_clock::now();
    int status;
    if (mode == "floats") {
        status = runFloats(threadsAt(2));
    } else if (mode == "ellipse" && argc > 2) {
        status = runEllipse(std::atoi(argv[2]), threadsAt(3));
    } else if (mode == "expected" && argc > 2) {
        // Returns at once, so this mode prints no running time.
        return writeExpected(argv[2]);
    } else {
        // Also reached when ellipse or expected is given without its argument.
        std::fprintf(stderr, "usage: %s floats [THREADS] | ellipse COUNTS [THREADS] | expected FILE\n", argv[0]);
        return 2;
    }
    std::printf("(%.1f s)\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return status;
}
