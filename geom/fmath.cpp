// The portable sine and cosine (geom/fmath.h): glibc's bits without glibc.
//
// glibc's sin and cos round the exact result to the nearest double in all but
// very rare cases, so this computes the exact result to about 100 bits
// (double-double arithmetic: a value is an unevaluated sum hi + lo of two
// doubles) and rounds it once. The float forms first try a plain double
// evaluation, good to about 1.5 units in the last place, and keep it when no
// float rounding boundary lies near it: then it rounds to the same float as
// the exact value's nearest double. Whether the results are glibc's was
// checked for every float and every angle the ellipses use, not proven from
// error bounds (bench/exhaustive_math.cpp, docs/performance.md).
//
// Everything here needs double arithmetic that rounds each operation once:
// no fused multiply-adds (the build turns contraction off) and no x87
// extended precision.
#include <quorvane/geom/fmath.h>

#include <cfloat>
#include <cstdint>
#include <cstring>

#if FLT_EVAL_METHOD != 0
#error "the portable sine and cosine need double arithmetic rounded per operation (x86-64, ARM64, WebAssembly; on 32-bit x86, -msse2 -mfpmath=sse)"
#endif
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

namespace quorvane::detail {

namespace {

// ---- double-double arithmetic ----

struct DD {
    double hi, lo;
};

// a + b exactly, for any a and b.
inline DD twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return DD{s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly, for |a| >= |b| (or a == 0).
inline DD fastTwoSum(double a, double b) {
    const double s = a + b;
    return DD{s, b - (s - a)};
}

// a * b exactly (Dekker), for |a|, |b| well below 2^996.
inline DD twoProduct(double a, double b) {
    constexpr double splitter = 134217729.0;  // 2^27 + 1
    const double ca = splitter * a, cb = splitter * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    const double p = a * b;
    return DD{p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline DD add(DD a, DD b) {
    DD s = twoSum(a.hi, b.hi);
    const DD t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

inline DD add(DD a, double b) {
    const DD s = twoSum(a.hi, b);
    return fastTwoSum(s.hi, s.lo + a.lo);
}

inline DD multiply(DD a, DD b) {
    const DD p = twoProduct(a.hi, b.hi);
    return fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DD negate(DD a) { return DD{-a.hi, -a.lo}; }

// ---- argument reduction: x = k * pi/2 + r, |r| <= pi/4 (a little more where k is rounded) ----

struct Reduced {
    DD r;
    int quadrant;  // k mod 4
};

constexpr double quarterPi = 0x1.921fb54442d18p-1;  // below pi/4
constexpr double twoOverPi = 0x1.45f306dc9c883p-1;
constexpr DD halfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// pi/2 in five parts: four of 30 bits, so k * part is exact for k < 2^23, and
// one of 53 bits; together 173 bits of pi/2.
constexpr double halfPiPart[5] = {0x1.921fb548p+0, -0x1.de973dc8p-31, -0x1.9d9cceb8p-62, -0x1.1fc8f8c8p-93,
                                  -0x1.dadfb63eeeb3p-124};

// The fraction bits of 2/pi, 32 at a time: enough for the largest double.
constexpr std::uint32_t twoOverPiBits[40] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D};

// The 64 bits of the little-endian 32-bit limbs from bit position at (>= 0) up;
// limbs past the end are 0.
std::uint64_t bitsOf(const std::uint32_t* limbs, int limbCount, int at) {
    const auto limb = [limbs, limbCount](int i) -> std::uint64_t { return i < limbCount ? limbs[i] : 0u; };
    const int first = at >> 5, shift = at & 31;
    const std::uint64_t low = limb(first) | limb(first + 1) << 32;
    return shift == 0 ? low : low >> shift | limb(first + 2) << (64 - shift);
}

// Adds value << (32 * limb) to the limbs, carrying upward.
void addAt(std::uint32_t* limbs, int limb, std::uint64_t value) {
    std::uint64_t carry = value;
    for (int i = limb; carry != 0; ++i) {
        const std::uint64_t sum = static_cast<std::uint64_t>(limbs[i]) + (carry & 0xFFFFFFFFu);
        limbs[i] = static_cast<std::uint32_t>(sum);
        carry = (carry >> 32) + (sum >> 32);
    }
}

// Any finite ax >= pi/4 (Payne and Hanek): ax * 2/pi with the words of 2/pi
// that reach the last two integer bits and 223 or more fraction bits.
Reduced reduceExactly(double ax) {
    std::uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = biased - 1075;  // ax = m * 2^e
    // Word j of 2/pi weighs 2^-(32(j+1)); in m * 2^e * word, words before j0
    // give multiples of 4, which change no quadrant.
    const int j0 = e >= 2 ? (e - 2) / 32 : 0;
    constexpr int words = 8, limbCount = words + 2;
    std::uint32_t product[limbCount] = {};
    const std::uint64_t mLow = m & 0xFFFFFFFFu, mHigh = m >> 32;
    for (int t = 0; t < words; ++t) {
        const std::uint64_t w = twoOverPiBits[j0 + words - 1 - t];
        addAt(product, t, mLow * w);
        addAt(product, t + 1, mHigh * w);
    }
    const int point = 32 * (j0 + words) - e;  // fraction bits of the product
    int quadrant = static_cast<int>(bitsOf(product, limbCount, point) & 3);
    std::uint64_t f[3] = {bitsOf(product, limbCount, point - 64), bitsOf(product, limbCount, point - 128),
                          bitsOf(product, limbCount, point - 192)};
    bool negative = false;
    if ((f[0] >> 63) != 0) {  // a fraction of 1/2 or more: the next quadrant, from below
        quadrant += 1;
        negative = true;
        f[0] = ~f[0], f[1] = ~f[1], f[2] = ~f[2];
        if (++f[2] == 0 && ++f[1] == 0) ++f[0];
    }
    // The fraction as a double-double from its six 32-bit pieces, smallest first.
    DD fraction{0.0, 0.0};
    double weight = 0x1p-192;
    for (int i = 2; i >= 0; --i) {
        fraction = add(fraction, static_cast<double>(f[i] & 0xFFFFFFFFu) * weight);
        fraction = add(fraction, static_cast<double>(f[i] >> 32) * (weight * 0x1p32));
        weight *= 0x1p64;
    }
    const DD r = multiply(fraction, halfPi);
    return Reduced{negative ? negate(r) : r, quadrant & 3};
}

// Any finite ax >= 0: three to five exact steps of k * pi/2 below 2^20 (unless
// that leaves too few bits of r), the exact reduction above.
Reduced reduce(double ax) {
    if (ax <= quarterPi) return Reduced{DD{ax, 0.0}, 0};
    if (ax < 0x1p20) {
        const double k = static_cast<double>(static_cast<std::int32_t>(ax * twoOverPi + 0.5));
        // ax - k * part0 is exact (the two are within a factor of 2), and so
        // is each k * part.
        DD r = twoSum(ax - k * halfPiPart[0], -k * halfPiPart[1]);
        r = add(r, -k * halfPiPart[2]);
        r = add(r, -k * halfPiPart[3]);
        r = fastTwoSum(r.hi, r.lo - k * halfPiPart[4]);
        if (std::fabs(r.hi) >= 0x1p-40) return Reduced{r, static_cast<int>(static_cast<std::int32_t>(k) & 3)};
    }
    return reduceExactly(ax);
}

// ---- sin r and cos r for |r| <= 0.8 ----

// 1/n! for odd and even n, Taylor coefficients with alternating signs.
constexpr double sinCoefficient[8] = {-0x1.5555555555555p-3,  0x1.1111111111111p-7,  -0x1.a01a01a01a01ap-13,
                                      0x1.71de3a556c734p-19,  -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
                                      -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49};  // 1/3! .. 1/17!
constexpr double cosCoefficient[8] = {0x1.5555555555555p-5,   -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
                                      -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29,  -0x1.93974a8c07c9dp-37,
                                      0x1.ae7f3e733b81fp-45,  -0x1.6827863b97d97p-53};  // 1/4! .. 1/18!

// In double, about 1.5 units in the last place: r.hi + r.lo + r^3 * P(r^2).
double sinFast(DD r) {
    const double z = r.hi * r.hi;
    double p = sinCoefficient[7];
    for (int i = 6; i >= 0; --i) p = p * z + sinCoefficient[i];
    return r.hi + (r.lo * (1.0 - 0.5 * z) + r.hi * z * p);
}

// 1 - r^2/2 + r^4 * Q(r^2), keeping the rounding error of 1 - r^2/2.
double cosFast(DD r) {
    const double z = r.hi * r.hi;
    double q = cosCoefficient[7];
    for (int i = 6; i >= 0; --i) q = q * z + cosCoefficient[i];
    const double halfZ = 0.5 * z;
    const double w = 1.0 - halfZ;
    return w + (((1.0 - w) - halfZ) + (z * z * q - r.hi * r.lo));
}

// Taylor coefficients as double-doubles: (-1)^k / (2k+1)! and (-1)^k / (2k)!, k = 0..8.
constexpr DD sinTerm[9] = {{0x1p+0, 0.0},
                           {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
                           {0x1.1111111111111p-7, 0x1.1111111111111p-63},
                           {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
                           {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
                           {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
                           {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
                           {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
                           {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103}};
constexpr DD cosTerm[9] = {{0x1p+0, 0.0},
                           {-0x1p-1, 0.0},
                           {0x1.5555555555555p-5, 0x1.5555555555555p-59},
                           {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
                           {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
                           {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
                           {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
                           {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
                           {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101}};
// The terms beyond, small enough for plain doubles: k = 9..13 and 9..14.
constexpr double sinTail[5] = {-0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66, -0x1.761b41316381ap-75,
                               0x1.3f3ccdd165fa9p-84, -0x1.d1ab1c2dccea3p-94};  // 1/19! .. 1/27!
constexpr double cosTail[6] = {-0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62, -0x1.0ce396db7f853p-70,
                               0x1.f2cf01972f578p-80,  -0x1.88e85fc6a4e5ap-89, 0x1.0a18a2635085dp-98};  // 1/18! .. 1/28!

// sum over k of term[k] * z^k, the first nine in double-double.
template <int tailCount>
DD series(const DD (&term)[9], const double (&tail)[tailCount], DD z) {
    double t = tail[tailCount - 1];
    for (int i = tailCount - 2; i >= 0; --i) t = t * z.hi + tail[i];
    DD sum{t, 0.0};
    for (int k = 8; k >= 0; --k) sum = add(multiply(sum, z), term[k]);
    return sum;
}

DD sinAccurate(DD r) { return multiply(series(sinTerm, sinTail, multiply(r, r)), r); }
DD cosAccurate(DD r) { return series(cosTerm, cosTail, multiply(r, r)); }

// sin x (cosine false) or cos x for x >= 0 reduced to red: the quadrant picks
// +-sin r or +-cos r, the cosine being the sine a quadrant on.
DD accurate(const Reduced& red, bool cosine) {
    const int n = (red.quadrant + (cosine ? 1 : 0)) & 3;
    const DD v = (n & 1) != 0 ? cosAccurate(red.r) : sinAccurate(red.r);
    return n >= 2 ? negate(v) : v;
}

double fast(const Reduced& red, bool cosine) {
    const int n = (red.quadrant + (cosine ? 1 : 0)) & 3;
    const double v = (n & 1) != 0 ? cosFast(red.r) : sinFast(red.r);
    return n >= 2 ? -v : v;
}

// Whether a float rounding boundary (halfway between two floats) lies within
// 8 units in the last place of y, a double in float's normal range: then y
// and the exact value's nearest double might round to different floats.
bool nearFloatBoundary(double y) {
    std::uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    const std::int64_t below = static_cast<std::int64_t>(bits & 0x1FFFFFFFu);  // the 29 bits a float drops
    const std::int64_t fromHalf = below - 0x10000000;
    return fromHalf >= -8 && fromHalf <= 8;
}

// The sine (cosine false) or cosine of x rounded to double, for finite x.
double sinOrCos(double x, bool cosine) {
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return cosine ? 1.0 : x;  // within half a unit of x, or of 1
    const double v = accurate(reduce(ax), cosine).hi;
    return !cosine && x < 0 ? -v : v;
}

float floatSinOrCos(float a, bool cosine) {
    const double x = a;
    const double ax = std::fabs(x);
    if (ax < 0x1p-27) return cosine ? 1.0f : a;
    const Reduced red = reduce(ax);
    double v = fast(red, cosine);
    if (nearFloatBoundary(v)) v = accurate(red, cosine).hi;
    return static_cast<float>(!cosine && x < 0 ? -v : v);
}

}  // namespace

// Infinities and NaN give x / x, as glibc's do: a NaN, the same bits on the
// same processor.
double portableSin(double a) { return std::fabs(a) <= DBL_MAX ? sinOrCos(a, false) : a / a; }
double portableCos(double a) { return std::fabs(a) <= DBL_MAX ? sinOrCos(a, true) : a / a; }

float portableFloatSin(float a) {
    return std::fabs(a) <= FLT_MAX ? floatSinOrCos(a, false) : static_cast<float>(double{a} / double{a});
}
float portableFloatCos(float a) {
    return std::fabs(a) <= FLT_MAX ? floatSinOrCos(a, true) : static_cast<float>(double{a} / double{a});
}

}  // namespace quorvane::detail
