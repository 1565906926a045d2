// Lighting as OpenGL 1.x defines it (the lighting equation of the fixed-function
// pipeline), evaluated per vertex in eye coordinates; see lighting.h for why.
// The calls that set its state are wrapped (the linker's --wrap) and kept
// here; none reaches the emulation.
#include "lighting.h"

#include <cmath>

namespace quorvane_web {
namespace {

// Bounds the range check in lightNamed and the size of State::lights, whose initialiser spells out
// one defaultLight per entry. Raising it without adding entries there leaves the extra lights all
// zero, with a spot cutoff of 0 instead of 180.
constexpr int MaxLights = 8;

// Filled by position in defaultLight, so the order of the members matters. A position with w = 0
// is a direction towards a light infinitely far away; any other w makes it a point in space.
struct Light {
    bool on;
    GLfloat ambient[4];
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat position[4];   // eye coordinates, as transformed when given
    GLfloat direction[3];  // spot direction, eye coordinates
    GLfloat spotExponent;
    // Half-angle of the cone in degrees; exactly 180 means no cone, and then direction and
    // spotExponent are not used.
    GLfloat spotCutoff;
    GLfloat attenuation[3];  // constant, linear, quadratic
};

// The alpha of diffuse is the one alpha that reaches the lit colour.
struct Material {
    GLfloat ambient[4];
    GLfloat diffuse[4];
    GLfloat specular[4];
    GLfloat emission[4];
    GLfloat shininess;
};

// Light 0 starts white and the others black, so enabling GL_LIGHT1 alone adds nothing until it is
// given a colour. The default position shines along the negative z axis of eye space.
Light defaultLight(int index) {
    const GLfloat bright = index == 0 ? 1.0f : 0.0f;
    return Light{false,
                 {0, 0, 0, 1},
                 {bright, bright, bright, 1},
                 {bright, bright, bright, 1},
                 {0, 0, 1, 0},
                 {0, 0, -1},
                 0,
                 180,
                 {1, 0, 0}};
}

// Everything the lighting equation reads besides the vertex itself. The wrapped GL calls change it
// at once, while modelView and normalMatrix are only a snapshot that startLitPrimitive refreshes,
// so they may be stale between primitives.
struct State {
    bool lighting = false;
    bool normalize = false;
    bool rescaleNormal = false;
    bool colorMaterial = false;
    GLenum colorMaterialFace = GL_FRONT_AND_BACK;
    GLenum colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    // Follows the current colour of immediate.cpp, which reports it on a change outside a
    // primitive, or at glEnd if the primitive set a colour.
    GLfloat currentColor[4] = {1, 1, 1, 1};
    GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};
    bool localViewer = false;
    Light lights[MaxLights] = {defaultLight(0), defaultLight(1), defaultLight(2), defaultLight(3),
                               defaultLight(4), defaultLight(5), defaultLight(6), defaultLight(7)};
    // Front and back; with one-sided lighting (the only kind here) the front lights every face.
    Material materials[2] = {{{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0},
                             {{0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0}};
    GLfloat modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The normal matrix of modelView: the transposed inverse of its upper 3 x 3.
    double normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

State state;

void copy4(GLfloat* to, const GLfloat* from) {
    for (int i = 0; i < 4; ++i) to[i] = from[i];
}

// No matrix stack is kept here, so GL is asked for the matrix. The answer holds for the moment of
// the call, which is why lights ask when they are set and primitives when they are drawn.
void currentModelView(GLfloat m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }

// Column-major m times (x, y, z, w).
void transform(const GLfloat m[16], const GLfloat in[4], GLfloat out[4]) {
    // The translation sits in m[12] to m[14] and is scaled by w: with m[14] = -5 the origin with w
    // = 1 moves to z = -5, while a direction with w = 0 is not shifted. Since out is written while
    // in is still being read, the two must not overlap.
    for (int r = 0; r < 4; ++r) out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

// Which materials a face names: bit 0 the front, bit 1 the back.
int faceBits(GLenum face) {
    if (face == GL_FRONT) return 1;
    if (face == GL_BACK) return 2;
    return 3;
}

// Colour properties read four floats from value, shininess just one. An unknown pname changes
// nothing.
void setMaterial(GLenum face, GLenum pname, const GLfloat* value) {
    const int faces = faceBits(face);
    for (int side = 0; side < 2; ++side) {
        if ((faces & (1 << side)) == 0) continue;
        Material& m = state.materials[side];
        switch (pname) {
        case GL_AMBIENT: copy4(m.ambient, value); break;
        case GL_DIFFUSE: copy4(m.diffuse, value); break;
        case GL_AMBIENT_AND_DIFFUSE:
            copy4(m.ambient, value);
            copy4(m.diffuse, value);
            break;
        case GL_SPECULAR: copy4(m.specular, value); break;
        case GL_EMISSION: copy4(m.emission, value); break;
        case GL_SHININESS: m.shininess = value[0]; break;
        default: break;
        }
    }
}

// Overwrites the stored material, so the last tracked colour remains in it after GL_COLOR_MATERIAL
// is disabled.
void applyColorMaterial() {
    if (state.colorMaterial) setMaterial(state.colorMaterialFace, state.colorMaterialMode, state.currentColor);
}

// Null for any enum outside the light range. setLightingCapability and lightingCapability rely on
// that to tell a light's name from another capability.
Light* lightNamed(GLenum light) {
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + MaxLights) return nullptr;
    return &state.lights[light - GL_LIGHT0];
}

void setLight(GLenum which, GLenum pname, const GLfloat* value) {
    Light* light = lightNamed(which);
    if (light == nullptr) return;
    switch (pname) {
    case GL_AMBIENT: copy4(light->ambient, value); break;
    case GL_DIFFUSE: copy4(light->diffuse, value); break;
    case GL_SPECULAR: copy4(light->specular, value); break;
    case GL_POSITION: {
        // Kept in eye coordinates: moved by the model-view matrix current now.
        GLfloat m[16];
        // A light placed before the camera transform therefore stays fixed to the viewer, and one
        // placed after it stays fixed in the scene. Later matrix changes do not move it.
        currentModelView(m);
        transform(m, value, light->position);
        break;
    }
    case GL_SPOT_DIRECTION: {
        GLfloat m[16];
        currentModelView(m);
        // With w = 0 the translation drops out and only the upper 3 x 3 turns the direction.
        const GLfloat direction[4] = {value[0], value[1], value[2], 0};
        GLfloat eye[4];
        transform(m, direction, eye);
        for (int i = 0; i < 3; ++i) light->direction[i] = eye[i];
        break;
    }
    case GL_SPOT_EXPONENT: light->spotExponent = value[0]; break;
    case GL_SPOT_CUTOFF: light->spotCutoff = value[0]; break;
    case GL_CONSTANT_ATTENUATION: light->attenuation[0] = value[0]; break;
    case GL_LINEAR_ATTENUATION: light->attenuation[1] = value[0]; break;
    case GL_QUADRATIC_ATTENUATION: light->attenuation[2] = value[0]; break;
    default: break;
    }
}

void setLightModel(GLenum pname, const GLfloat* value) {
    if (pname == GL_LIGHT_MODEL_AMBIENT) copy4(state.modelAmbient, value);
    if (pname == GL_LIGHT_MODEL_LOCAL_VIEWER) state.localViewer = value[0] != 0;
    // GL_LIGHT_MODEL_TWO_SIDE is not kept: faces are lit one-sided (web/README.md).
}

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A zero vector is left as it is, since dividing by its length would spread NaN into the colour. A
// light exactly at the vertex thus gives zero diffuse.
void normalize3(double v[3]) {
    const double length = std::sqrt(dot3(v, v));
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

// The transposed inverse of m's upper 3 x 3 (its cofactors over its determinant).
void computeNormalMatrix(const GLfloat m[16], double out[9]) {
    // The letters run row by row, though m is stored by column: b, in row 0 and column 1, is m[4].
    const double a = m[0], b = m[4], c = m[8];
    const double d = m[1], e = m[5], f = m[9];
    const double g = m[2], h = m[6], i = m[10];
    const double cofactors[9] = {e * i - f * h, -(d * i - f * g), d * h - e * g,
                                 -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                                 b * f - c * e, -(a * f - c * d), a * e - b * d};
    const double det = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    // A matrix that flattens space, such as a scale of 0 along z, has no inverse; the normals then
    // become zero and only emission and ambient terms remain. A uniform scale of 2 gives cofactors
    // of 4 and a determinant of 8, so normals shrink to 0.5 unless they are normalized.
    const double scale = det != 0 ? 1 / det : 0;
    // Row r of the result is row r of the cofactor matrix.
    for (int k = 0; k < 9; ++k) out[k] = cofactors[k] * scale;
}

}  // namespace

bool lightingOn() { return state.lighting; }

// Must run before the first lightVertex of a primitive. The query and the inverse are done once
// here instead of for every vertex.
void startLitPrimitive() {
    currentModelView(state.modelView);
    computeNormalMatrix(state.modelView, state.normalMatrix);
}

// Moves the vertex and normal to eye space, starts from the light-independent terms, adds each
// enabled light, and clamps at the end. It changes no state, so vertices can be lit in any order.
void lightVertex(const GLfloat position[3], const GLfloat normal[3], const GLfloat color[4], GLfloat out[4]) {
    // A copy, so that one vertex's colour does not leak into the stored material or the next
    // vertex.
    Material material = state.materials[0];
    if (state.colorMaterial) {
        // The vertex's own colour stands for the material property it tracks.
        switch (state.colorMaterialMode) {
        case GL_AMBIENT: copy4(material.ambient, color); break;
        case GL_DIFFUSE: copy4(material.diffuse, color); break;
        case GL_AMBIENT_AND_DIFFUSE:
            copy4(material.ambient, color);
            copy4(material.diffuse, color);
            break;
        case GL_SPECULAR: copy4(material.specular, color); break;
        case GL_EMISSION: copy4(material.emission, color); break;
        default: break;
        }
    }
    const GLfloat* m = state.modelView;
    const GLfloat object[4] = {position[0], position[1], position[2], 1};
    GLfloat eye4[4];
    transform(m, object, eye4);
    // A w of 0 is replaced by 1 to avoid dividing by zero.
    const double w = eye4[3] != 0 ? eye4[3] : 1;
    const double eye[3] = {eye4[0] / w, eye4[1] / w, eye4[2] / w};

    const double* nm = state.normalMatrix;
    double n[3] = {nm[0] * normal[0] + nm[1] * normal[1] + nm[2] * normal[2],
                   nm[3] * normal[0] + nm[4] * normal[1] + nm[5] * normal[2],
                   nm[6] * normal[0] + nm[7] * normal[1] + nm[8] * normal[2]};
    // GL_RESCALE_NORMAL undoes a uniform scale, which is what normalizing does then.
    if (state.normalize || state.rescaleNormal) normalize3(n);

    // What remains with no light on: with the default material and model ambient this is 0.2 * 0.2
    // = 0.04 per channel.
    double sum[3];
    for (int k = 0; k < 3; ++k) sum[k] = double(material.emission[k]) + double(material.ambient[k]) * state.modelAmbient[k];

    for (const Light& light : state.lights) {
        if (!light.on) continue;
        double toLight[3];
        double attenuation = 1;
        if (light.position[3] != 0) {
            for (int k = 0; k < 3; ++k) toLight[k] = light.position[k] / double(light.position[3]) - eye[k];
            const double distance = std::sqrt(dot3(toLight, toLight));
            // For example, factors (1, 0, 0.25) at distance 2 give 1 + 0 + 1 = 2, so the light
            // arrives at half strength. The default (1, 0, 0) does not fade with distance.
            const double divisor =
                light.attenuation[0] + light.attenuation[1] * distance + light.attenuation[2] * distance * distance;
            attenuation = divisor != 0 ? 1 / divisor : 0;
        } else {
            // The direction is the same for every vertex, and attenuation stays 1 because there is
            // no distance to measure.
            for (int k = 0; k < 3; ++k) toLight[k] = light.position[k];
        }
        normalize3(toLight);

        double spot = 1;
        if (light.spotCutoff != 180) {
            double direction[3] = {light.direction[0], light.direction[1], light.direction[2]};
            normalize3(direction);
            const double fromLight[3] = {-toLight[0], -toLight[1], -toLight[2]};
            const double cosine = dot3(fromLight, direction);
            const double pi = 3.14159265358979323846;
            // With a cutoff of 60 degrees the limit is 0.5; a vertex 45 degrees off the axis has
            // cosine 0.707, and exponent 2 dims it to 0.5. An exponent of 0 lights the whole cone
            // evenly.
            spot = cosine >= std::cos(light.spotCutoff * pi / 180) ? std::pow(static_cast<float>(std::fmax(cosine, 0)), light.spotExponent)
                                                                  : 0;
        }
        const double factor = attenuation * spot;
        if (factor == 0) continue;

        const double diffuse = std::fmax(dot3(n, toLight), 0);
        double specular = 0;
        // Without this test a face turned away could still shine: with shininess 0, pow(0, 0) is
        // 1.
        if (diffuse > 0) {
            double half[3];
            if (state.localViewer) {
                double toEye[3] = {-eye[0], -eye[1], -eye[2]};
                normalize3(toEye);
                for (int k = 0; k < 3; ++k) half[k] = toLight[k] + toEye[k];
            } else {
                // The viewer counts as infinitely far along positive z, so the direction to the
                // eye is (0, 0, 1) for every vertex.
                half[0] = toLight[0];
                half[1] = toLight[1];
                half[2] = toLight[2] + 1;
            }
            normalize3(half);
            const double facing = std::fmax(dot3(n, half), 0);
            specular = std::pow(static_cast<float>(facing), material.shininess);
        }
        // The factor scales the light's ambient part too, so a vertex outside the cone gets none
        // of it. With defaults and light 0 facing the surface, each channel becomes 0.04 + 0.8 =
        // 0.84.
        for (int k = 0; k < 3; ++k) {
            sum[k] += factor * (double(material.ambient[k]) * light.ambient[k] +
                                diffuse * double(material.diffuse[k]) * light.diffuse[k] +
                                specular * double(material.specular[k]) * light.specular[k]);
        }
    }
    // Clamped only after all lights are summed, so the order of the lights does not affect where
    // the sum saturates.
    for (int k = 0; k < 3; ++k) out[k] = static_cast<GLfloat>(std::fmin(std::fmax(sum[k], 0.0), 1.0));
    out[3] = std::fmin(std::fmax(material.diffuse[3], 0.0f), 1.0f);
}

// The colour is stored even while GL_COLOR_MATERIAL is off, so that enabling it later finds the
// right one.
void trackCurrentColor(const GLfloat color[4]) {
    copy4(state.currentColor, color);
    applyColorMaterial();
}

// True means the capability is kept here and the caller must not pass it on; false leaves it to
// the emulation.
bool setLightingCapability(GLenum cap, bool on) {
    if (Light* light = lightNamed(cap)) {
        light->on = on;
        return true;
    }
    switch (cap) {
    case GL_LIGHTING: state.lighting = on; return true;
    case GL_NORMALIZE: state.normalize = on; return true;
    case GL_RESCALE_NORMAL: state.rescaleNormal = on; return true;
    case GL_COLOR_MATERIAL:
        state.colorMaterial = on;
        applyColorMaterial();  // the current colour is taken at once, as in GL
        return true;
    default: return false;
    }
}

// Returns -1 for a capability not kept here, distinct from 0 for off, so that glIsEnabled knows
// when to ask the emulation.
int lightingCapability(GLenum cap) {
    if (const Light* light = lightNamed(cap)) return light->on ? 1 : 0;
    switch (cap) {
    case GL_LIGHTING: return state.lighting ? 1 : 0;
    case GL_NORMALIZE: return state.normalize ? 1 : 0;
    case GL_RESCALE_NORMAL: return state.rescaleNormal ? 1 : 0;
    case GL_COLOR_MATERIAL: return state.colorMaterial ? 1 : 0;
    default: return -1;
    }
}

}  // namespace quorvane_web

extern "C" {

void __wrap_glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
    quorvane_web::setLight(light, pname, params);
}
// The address of the parameter is enough, since setLight copies the value before returning.
void __wrap_glLightf(GLenum light, GLenum pname, GLfloat param) { quorvane_web::setLight(light, pname, &param); }
void __wrap_glLighti(GLenum light, GLenum pname, GLint param) {
    // Converted by value, with no mapping to [-1, 1]: a cutoff of 45 stays 45.
    const GLfloat value = static_cast<GLfloat>(param);
    quorvane_web::setLight(light, pname, &value);
}
void __wrap_glLightModelfv(GLenum pname, const GLfloat* params) { quorvane_web::setLightModel(pname, params); }
void __wrap_glLightModelf(GLenum pname, GLfloat param) { quorvane_web::setLightModel(pname, &param); }
void __wrap_glLightModeli(GLenum pname, GLint param) {
    const GLfloat value = static_cast<GLfloat>(param);
    quorvane_web::setLightModel(pname, &value);
}
void __wrap_glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    quorvane_web::setMaterial(face, pname, params);
}
void __wrap_glMaterialf(GLenum face, GLenum pname, GLfloat param) { quorvane_web::setMaterial(face, pname, &param); }
// If tracking is already on, the newly named property takes the current colour at once. Calling
// this before glEnable keeps the default ambient and diffuse tracking from overwriting those two
// first.
void __wrap_glColorMaterial(GLenum face, GLenum mode) {
    quorvane_web::state.colorMaterialFace = face;
    quorvane_web::state.colorMaterialMode = mode;
    quorvane_web::applyColorMaterial();
}

}  // extern "C"
