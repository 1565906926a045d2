// The geometry math against GLM doing the same arithmetic on the same inputs.
// Each side maps a batch of inputs to a batch of outputs that is kept, and the
// two sides' outputs are compared before anything is timed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <quorvane/geom/types.h>

#include "pairs.h"

using namespace quorvane;

namespace {

constexpr int Batch = 256;

// GLM is column-major: element (row i, column j) is g[j][i].
glm::mat4 toGlm(const Matrix4& m) {
    glm::mat4 g;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) g[j][i] = m.m[i][j];
    return g;
}

Matrix4 fromGlm(const glm::mat4& g) {
    Matrix4 m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = g[j][i];
    return m;
}

// A batch of Batch values that starts at the same place within a 4 KiB page
// for its role (0: first input, 1: second input, 2: output) on both sides, so
// where loads and stores fall relative to each other (4K aliasing) is the
// same for the project and for GLM. Never freed.
template <class T>
T* placed(int role) {
    const std::size_t offset = 1024 * static_cast<std::size_t>(role);
    void* base = std::aligned_alloc(4096, (offset + Batch * sizeof(T) + 4095) / 4096 * 4096);
    T* p = reinterpret_cast<T*>(static_cast<char*>(base) + offset);
    for (int n = 0; n < Batch; ++n) new (p + n) T{};
    return p;
}

struct Inputs {
    Matrix4 *a = placed<Matrix4>(0), *b = placed<Matrix4>(1);
    glm::mat4 *ga = placed<glm::mat4>(0), *gb = placed<glm::mat4>(1);
    Vector4 *u = placed<Vector4>(0), *v = placed<Vector4>(1);
    glm::vec4 *gu4 = placed<glm::vec4>(0), *gv4 = placed<glm::vec4>(1);
    glm::vec3 *gu = placed<glm::vec3>(0), *gv = placed<glm::vec3>(1);
    Point3 *p = placed<Point3>(0), *q = placed<Point3>(1);
    float* angles = placed<float>(0);
};

Inputs makeInputs() {
    Inputs in;
    const auto f = randomFloats(Batch * 32, 1u, -2, 2);
    const auto w = randomFloats(Batch * 8, 2u, -100, 100);
    const auto angles = randomFloats(Batch, 3u, -3.2f, 3.2f);
    for (int n = 0; n < Batch; ++n) {
        std::memcpy(in.a[n].m, &f[n * 32], sizeof in.a[n].m);
        std::memcpy(in.b[n].m, &f[n * 32 + 16], sizeof in.b[n].m);
        in.ga[n] = toGlm(in.a[n]);
        in.gb[n] = toGlm(in.b[n]);
        const float* x = &w[n * 8];
        in.u[n] = Vector4{x[0], x[1], x[2], x[3]};
        in.v[n] = Vector4{x[4], x[5], x[6], x[7]};
        in.gu4[n] = glm::vec4(x[0], x[1], x[2], x[3]);
        in.gv4[n] = glm::vec4(x[4], x[5], x[6], x[7]);
        in.gu[n] = glm::vec3(x[0], x[1], x[2]);
        in.gv[n] = glm::vec3(x[4], x[5], x[6]);
        in.p[n] = Point3{x[0], x[1], x[2]};
        in.q[n] = Point3{x[4], x[5], x[6]};
        in.angles[n] = angles[n];
    }
    return in;
}

const Inputs inputs = makeInputs();

// Output batches; one per type, shared by both sides.
Matrix4* const outM = placed<Matrix4>(2);
glm::mat4* const outGM = placed<glm::mat4>(2);
Vector4* const outV = placed<Vector4>(2);
glm::vec4* const outGV4 = placed<glm::vec4>(2);
glm::vec3* const outGV = placed<glm::vec3>(2);
float* const outF = placed<float>(2);
Point3* const outP = placed<Point3>(2);

// The optimiser may not assume anything about the inputs between batches, nor
// drop the stores of the outputs.
template <class T>
T* fresh(T* p) {
    benchmark::DoNotOptimize(p);
    return p;
}
template <class T>
T* kept(T* p) {
    benchmark::DoNotOptimize(p);
    return p;
}
void done() { benchmark::ClobberMemory(); }

// ---- each operation over one batch, on each side ----

BENCHED void ourMultiply() {
    const Matrix4 *a = fresh(inputs.a), *b = fresh(inputs.b);
    Matrix4* r = kept(outM);
    for (int n = 0; n < Batch; ++n) r[n] = multiply(a[n], b[n]);
    done();
}
BENCHED void glmMultiply() {
    const glm::mat4 *a = fresh(inputs.ga), *b = fresh(inputs.gb);
    glm::mat4* r = kept(outGM);
    for (int n = 0; n < Batch; ++n) r[n] = a[n] * b[n];
    done();
}

// The common use: one matrix applied to a list of points.
// The same as glmMultiply, kept a separate function for a control row.
BENCHED void glmMultiplyCopy() {
    const glm::mat4 *a = fresh(inputs.ga), *b = fresh(inputs.gb);
    glm::mat4* r = kept(outGM);
    for (int n = 0; n < Batch; ++n) r[n] = a[n] * b[n];
    done();
}

BENCHED void ourTransform() {
    const Matrix4 m = *fresh(inputs.a);
    const Vector4* v = fresh(inputs.u);
    Vector4* r = kept(outV);
    for (int n = 0; n < Batch; ++n) r[n] = transform(m, v[n]);
    done();
}
BENCHED void glmTransform() {
    const glm::mat4 m = *fresh(inputs.ga);
    const glm::vec4* v = fresh(inputs.gu4);
    glm::vec4* r = kept(outGV4);
    for (int n = 0; n < Batch; ++n) r[n] = m * v[n];
    done();
}

// Each vector with a matrix of its own.
BENCHED void ourTransformEach() {
    const Matrix4* m = fresh(inputs.a);
    const Vector4* v = fresh(inputs.u);
    Vector4* r = kept(outV);
    for (int n = 0; n < Batch; ++n) r[n] = transform(m[n], v[n]);
    done();
}
BENCHED void glmTransformEach() {
    const glm::mat4* m = fresh(inputs.ga);
    const glm::vec4* v = fresh(inputs.gu4);
    glm::vec4* r = kept(outGV4);
    for (int n = 0; n < Batch; ++n) r[n] = m[n] * v[n];
    done();
}

BENCHED void ourNormalize() {
    const Vector4* v = fresh(inputs.u);
    Vector4* r = kept(outV);
    for (int n = 0; n < Batch; ++n) r[n] = normalize(v[n]);
    done();
}
BENCHED void glmNormalize() {
    const glm::vec4* v = fresh(inputs.gu4);
    glm::vec4* r = kept(outGV4);
    for (int n = 0; n < Batch; ++n) r[n] = glm::vec4(glm::normalize(glm::vec3(v[n])), 1.0f);
    done();
}
BENCHED void glmNormalize3() {
    const glm::vec3* v = fresh(inputs.gu);
    glm::vec3* r = kept(outGV);
    for (int n = 0; n < Batch; ++n) r[n] = glm::normalize(v[n]);
    done();
}

BENCHED void ourCross() {
    const Vector4 *u = fresh(inputs.u), *v = fresh(inputs.v);
    Vector4* r = kept(outV);
    for (int n = 0; n < Batch; ++n) r[n] = cross(u[n], v[n]);
    done();
}
BENCHED void glmCross() {
    const glm::vec4 *u = fresh(inputs.gu4), *v = fresh(inputs.gv4);
    glm::vec4* r = kept(outGV4);
    for (int n = 0; n < Batch; ++n) r[n] = glm::vec4(glm::cross(glm::vec3(u[n]), glm::vec3(v[n])), 1.0f);
    done();
}
BENCHED void glmCross3() {
    const glm::vec3 *u = fresh(inputs.gu), *v = fresh(inputs.gv);
    glm::vec3* r = kept(outGV);
    for (int n = 0; n < Batch; ++n) r[n] = glm::cross(u[n], v[n]);
    done();
}

BENCHED void ourDot() {
    const Vector4 *u = fresh(inputs.u), *v = fresh(inputs.v);
    float* r = kept(outF);
    for (int n = 0; n < Batch; ++n) r[n] = dot(u[n], v[n]);
    done();
}
BENCHED void glmDot() {
    const glm::vec4 *u = fresh(inputs.gu4), *v = fresh(inputs.gv4);
    float* r = kept(outF);
    for (int n = 0; n < Batch; ++n) r[n] = glm::dot(glm::vec3(u[n]), glm::vec3(v[n]));
    done();
}
BENCHED void glmDot3() {
    const glm::vec3 *u = fresh(inputs.gu), *v = fresh(inputs.gv);
    float* r = kept(outF);
    for (int n = 0; n < Batch; ++n) r[n] = glm::dot(u[n], v[n]);
    done();
}

// Vector addition: GLM adds the x, y and z of its vec4 data and sets w = 1, as
// the project does.
BENCHED void ourAdd() {
    const Vector4 *u = fresh(inputs.u), *v = fresh(inputs.v);
    Vector4* r = kept(outV);
    for (int n = 0; n < Batch; ++n) r[n] = add(u[n], v[n]);
    done();
}
BENCHED void glmAdd() {
    const glm::vec4 *u = fresh(inputs.gu4), *v = fresh(inputs.gv4);
    glm::vec4* r = kept(outGV4);
    for (int n = 0; n < Batch; ++n) r[n] = glm::vec4(glm::vec3(u[n]) + glm::vec3(v[n]), 1.0f);
    done();
}

// A point (12 bytes, a glm::vec3 in GLM) moved by a vector.
BENCHED void ourAddPoint() {
    const Point3* p = fresh(inputs.p);
    const Vector4* v = fresh(inputs.v);
    Point3* r = kept(outP);
    for (int n = 0; n < Batch; ++n) r[n] = add(p[n], v[n]);
    done();
}
BENCHED void glmAddPoint() {
    const glm::vec3* p = fresh(inputs.gu);
    const glm::vec4* v = fresh(inputs.gv4);
    glm::vec3* r = kept(outGV);
    for (int n = 0; n < Batch; ++n) r[n] = p[n] + glm::vec3(v[n]);
    done();
}

// The vector between two points.
BENCHED void ourSubtractPoints() {
    const Point3 *p = fresh(inputs.p), *q = fresh(inputs.q);
    Vector4* r = kept(outV);
    for (int n = 0; n < Batch; ++n) r[n] = subtract(p[n], q[n]);
    done();
}
BENCHED void glmSubtractPoints() {
    const glm::vec3 *p = fresh(inputs.gu), *q = fresh(inputs.gv);
    glm::vec4* r = kept(outGV4);
    for (int n = 0; n < Batch; ++n) r[n] = glm::vec4(p[n] - q[n], 1.0f);
    done();
}

// GLM building the rotation the project builds: identity, then c and s in the
// same four places. Trig in double rounded to float, like the project...
struct DoubleTrig {
    static void cs(float a, float& c, float& s) {
        c = static_cast<float>(std::cos(static_cast<double>(a)));
        s = static_cast<float>(std::sin(static_cast<double>(a)));
    }
};
// ... or GLM's own float trigonometry (for information: not the same bits).
struct FloatTrig {
    static void cs(float a, float& c, float& s) {
        c = glm::cos(a);
        s = glm::sin(a);
    }
};

// The rotation about axis (0 = X, 1 = Y, 2 = Z), built in GLM.
template <int Axis, class Trig>
glm::mat4 glmRotation(float angle) {
    float c, s;
    Trig::cs(angle, c, s);
    glm::mat4 r(1.0f);
    constexpr int p = Axis == 0 ? 1 : 0;  // the two rows/columns that turn
    constexpr int q = Axis == 2 ? 1 : 2;
    r[p][p] = c;
    r[q][q] = c;
    if (Axis == 1) {  // m[0][2] = s, m[2][0] = -s
        r[q][p] = s;
        r[p][q] = -s;
    } else {  // m[p][q] = -s, m[q][p] = s
        r[q][p] = -s;
        r[p][q] = s;
    }
    return r;
}

template <int Axis>
Matrix4 ourRotation(float angle) {
    if (Axis == 0) return rotationX(angle);
    if (Axis == 1) return rotationY(angle);
    return rotationZ(angle);
}

template <int Axis>
BENCHED void ourRotate() {
    const float* a = fresh(inputs.angles);
    Matrix4* r = kept(outM);
    for (int n = 0; n < Batch; ++n) r[n] = ourRotation<Axis>(a[n]);
    done();
}
template <int Axis, class Trig>
BENCHED void glmRotate() {
    const float* a = fresh(inputs.angles);
    glm::mat4* r = kept(outGM);
    for (int n = 0; n < Batch; ++n) r[n] = glmRotation<Axis, Trig>(a[n]);
    done();
}
BENCHED void glmRotateAxisAngle() {
    const float* a = fresh(inputs.angles);
    glm::mat4* r = kept(outGM);
    for (int n = 0; n < Batch; ++n) r[n] = glm::rotate(glm::mat4(1.0f), a[n], glm::vec3(1, 0, 0));
    done();
}

// ---- agreement ----

bool allAgree = true;

void fail(const char* row, int n, const char* what) {
    std::fprintf(stderr, "%s: results differ at input %d (%s)\n", row, n, what);
    allAgree = false;
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool near(float a, float b, float scale) { return std::fabs(a - b) <= scale * 4e-7f; }

// Runs both sides once and compares what they left in the output batches.
void checkAgreement() {
    ourMultiply();
    glmMultiply();
    for (int n = 0; n < Batch; ++n)
        if (!sameBits(outM[n], fromGlm(outGM[n]))) fail("multiply", n, "bits");

    // GLM sums the four products of a row pairwise, the project from left to
    // right, so the last bits may differ; within a few ulps of the terms is required.
    const auto transforms = [](const char* row, void (*ours)(), void (*theirs)(), bool each) {
        ours();
        theirs();
        for (int n = 0; n < Batch; ++n) {
            const Matrix4& m = inputs.a[each ? n : 0];
            const Vector4& v = inputs.u[n];
            const float in[4] = {v.x, v.y, v.z, v.w};
            const float ours4[4] = {outV[n].x, outV[n].y, outV[n].z, outV[n].w};
            for (int i = 0; i < 4; ++i) {
                float magnitude = 0;
                for (int j = 0; j < 4; ++j) magnitude += std::fabs(m.m[i][j] * in[j]);
                if (!near(ours4[i], outGV4[n][i], magnitude)) fail(row, n, "beyond rounding");
            }
        }
    };
    transforms("transform", ourTransform, glmTransform, false);
    transforms("transform(each)", ourTransformEach, glmTransformEach, true);

    // The vec4 forms must give every bit of the project's result, w = 1
    // included; the vec3 forms x, y and z.
    const auto vectors = [](const char* row, void (*ours)(), void (*theirs)(), void (*theirs3)()) {
        ours();
        theirs();
        theirs3();
        for (int n = 0; n < Batch; ++n) {
            const glm::vec4& g = outGV4[n];
            if (!sameBits(outV[n], Vector4{g.x, g.y, g.z, g.w})) fail(row, n, "bits");
            if (!sameBits(outV[n].x, outGV[n].x) || !sameBits(outV[n].y, outGV[n].y) || !sameBits(outV[n].z, outGV[n].z))
                fail(row, n, "bits (vec3)");
        }
    };
    vectors("normalize", ourNormalize, glmNormalize, glmNormalize3);
    vectors("cross", ourCross, glmCross, glmCross3);

    ourDot();
    const std::vector<float> ourDots(outF, outF + Batch);
    for (auto theirs : {glmDot, glmDot3}) {
        theirs();
        for (int n = 0; n < Batch; ++n)
            if (!sameBits(ourDots[n], outF[n])) fail("dot", n, "bits");
    }

    const auto vector4s = [](const char* row, void (*ours)(), void (*theirs)()) {
        ours();
        theirs();
        for (int n = 0; n < Batch; ++n) {
            const glm::vec4& g = outGV4[n];
            if (!sameBits(outV[n], Vector4{g.x, g.y, g.z, g.w})) fail(row, n, "bits");
        }
    };
    vector4s("add", ourAdd, glmAdd);
    vector4s("subtract(point, point)", ourSubtractPoints, glmSubtractPoints);
    ourAddPoint();
    glmAddPoint();
    for (int n = 0; n < Batch; ++n)
        if (!sameBits(outP[n], Point3{outGV[n].x, outGV[n].y, outGV[n].z})) fail("add(point, vector)", n, "bits");

    const auto rotations = [](const char* row, void (*ours)(), void (*theirs)(), bool exact) {
        ours();
        theirs();
        for (int n = 0; n < Batch; ++n) {
            const Matrix4 g = fromGlm(outGM[n]);
            if (exact ? !sameBits(outM[n], g) : [&] {
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 4; ++j)
                            if (!near(outM[n].m[i][j], g.m[i][j], 1)) return true;
                    return false;
                }())
                fail(row, n, exact ? "bits" : "beyond rounding");
        }
    };
    rotations("rotationX", ourRotate<0>, glmRotate<0, DoubleTrig>, true);
    rotations("rotationY", ourRotate<1>, glmRotate<1, DoubleTrig>, true);
    rotations("rotationZ", ourRotate<2>, glmRotate<2, DoubleTrig>, true);
    rotations("rotationX(float trig)", ourRotate<0>, glmRotate<0, FloatTrig>, false);
    rotations("rotationY(float trig)", ourRotate<1>, glmRotate<1, FloatTrig>, false);
    rotations("rotationZ(float trig)", ourRotate<2>, glmRotate<2, FloatTrig>, false);
    rotations("rotationX(glm::rotate)", ourRotate<0>, glmRotateAxisAngle, false);
}

void registerAll() {
    registerPair("math/multiply", "glm", ourMultiply, glmMultiply);
    registerPair("math/transform", "glm", ourTransform, glmTransform);
    registerPair("math/normalize", "glm", ourNormalize, glmNormalize);
    registerPair("math/cross", "glm", ourCross, glmCross);
    registerPair("math/dot", "glm", ourDot, glmDot);
    registerPair("math/add", "glm", ourAdd, glmAdd);
    registerPair("math/add(point, vector)", "glm", ourAddPoint, glmAddPoint);
    registerPair("math/subtract(point, point)", "glm", ourSubtractPoints, glmSubtractPoints);
    registerPair("math/rotationX", "glm", ourRotate<0>, glmRotate<0, DoubleTrig>);
    registerPair("math/rotationY", "glm", ourRotate<1>, glmRotate<1, DoubleTrig>);
    registerPair("math/rotationZ", "glm", ourRotate<2>, glmRotate<2, DoubleTrig>);
    // Control: GLM's multiply against an identical copy of itself.
    registerPair("control/glm multiply (A/A)", "copy", glmMultiply, glmMultiplyCopy);
    // For information only: other data layouts and other arithmetic.
    registerPair("info/normalize(glm vec3 data)", "glm", ourNormalize, glmNormalize3);
    registerPair("info/cross(glm vec3 data)", "glm", ourCross, glmCross3);
    registerPair("info/dot(glm vec3 data)", "glm", ourDot, glmDot3);
    registerPair("info/transform(matrix per vector)", "glm", ourTransformEach, glmTransformEach);
    registerPair("info/rotationX(glm float trig)", "glm", ourRotate<0>, glmRotate<0, FloatTrig>);
    registerPair("info/rotationY(glm float trig)", "glm", ourRotate<1>, glmRotate<1, FloatTrig>);
    registerPair("info/rotationZ(glm float trig)", "glm", ourRotate<2>, glmRotate<2, FloatTrig>);
    registerPair("info/rotationX(glm::rotate)", "glm", ourRotate<0>, glmRotateAxisAngle);
}

}  // namespace

int main(int argc, char** argv) {
    checkAgreement();
    if (!allAgree) return 1;
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
