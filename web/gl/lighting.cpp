// Lighting as OpenGL 1.x defines it: the state set by glLight*, glLightModel*,
// glMaterial*, glColorMaterial and glEnable of GL_LIGHTING, GL_LIGHT0..7,
// GL_NORMALIZE, GL_RESCALE_NORMAL and GL_COLOR_MATERIAL, kept here and handed
// to the vertex shader as uniforms (batch.cpp), which lights every vertex.
// A flat-shaded lit primitive is lit here instead, per vertex on the CPU, by
// the same equation (lightOnCpu), and drawn unlit in its provoking vertex's
// colour.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "web/gl/state.h"

namespace quorvane_web {

namespace {

void copy4(GLfloat* to, const GLfloat* from) {
    for (int i = 0; i < 4; ++i) to[i] = from[i];
}

// Which materials a face names: bit 0 the front, bit 1 the back.
int faceBits(GLenum face) {
    if (face == GL_FRONT) return 1;
    if (face == GL_BACK) return 2;
    return 3;
}

void setMaterialProperty(Material& m, GLenum pname, const GLfloat* value) {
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

void setMaterial(GLenum face, GLenum pname, const GLfloat* value) {
    const int faces = faceBits(face);
    for (int side = 0; side < 2; ++side)
        if (faces & (1 << side)) setMaterialProperty(gl.lighting.materials[side], pname, value);
}

// The material takes the current colour. The batch is not drawn first: while
// GL_COLOR_MATERIAL is on the shader takes that property from each vertex's
// colour, not from the uniform; the programs get the new value when it counts.
void applyColorMaterial() {
    const Lighting& l = gl.lighting;
    if (!l.colorMaterial) return;
    const Material before = l.materials[0];
    setMaterial(l.colorMaterialFace, l.colorMaterialMode, gl.color);
    const Material& after = l.materials[0];
    if (!std::equal(before.ambient, before.ambient + 4, after.ambient) ||
        !std::equal(before.diffuse, before.diffuse + 4, after.diffuse) ||
        !std::equal(before.specular, before.specular + 4, after.specular) ||
        !std::equal(before.emission, before.emission + 4, after.emission))
        ++gl.uniformsVersion;
}

Light* lightNamed(GLenum light) {
    if (light < GL_LIGHT0 || light >= GL_LIGHT0 + MaxLights) return nullptr;
    return &gl.lighting.lights[light - GL_LIGHT0];
}

// Sets n values of the lighting state, drawing the batch first if they change.
void update(GLfloat* to, const GLfloat* from, int n) {
    for (int i = 0; i < n; ++i) {
        if (to[i] != from[i]) {
            uniformsChanging();
            std::copy(from, from + n, to);
            return;
        }
    }
}

void setLight(GLenum which, GLenum pname, const GLfloat* value) {
    if (insidePrimitive()) return;
    Light* light = lightNamed(which);
    if (light == nullptr) {
        setError(GL_INVALID_ENUM);
        return;
    }
    const GLfloat* m = modelViewMatrix().m;
    switch (pname) {
    case GL_AMBIENT: update(light->ambient, value, 4); break;
    case GL_DIFFUSE: update(light->diffuse, value, 4); break;
    case GL_SPECULAR: update(light->specular, value, 4); break;
    case GL_POSITION: {
        // Kept in eye coordinates: moved by the model-view matrix current now.
        GLfloat eye[4];
        transform(m, value, eye);
        update(light->position, eye, 4);
        break;
    }
    case GL_SPOT_DIRECTION: {
        const GLfloat direction[4] = {value[0], value[1], value[2], 0};
        GLfloat eye[4];
        transform(m, direction, eye);
        update(light->direction, eye, 3);
        break;
    }
    case GL_SPOT_EXPONENT: update(&light->spotExponent, value, 1); break;
    case GL_SPOT_CUTOFF: update(&light->spotCutoff, value, 1); break;
    case GL_CONSTANT_ATTENUATION: update(&light->attenuation[0], value, 1); break;
    case GL_LINEAR_ATTENUATION: update(&light->attenuation[1], value, 1); break;
    case GL_QUADRATIC_ATTENUATION: update(&light->attenuation[2], value, 1); break;
    default: setError(GL_INVALID_ENUM); break;
    }
}

void setLightModel(GLenum pname, const GLfloat* value) {
    if (insidePrimitive()) return;
    if (pname == GL_LIGHT_MODEL_AMBIENT) update(gl.lighting.modelAmbient, value, 4);
    if (pname == GL_LIGHT_MODEL_LOCAL_VIEWER && gl.lighting.localViewer != (value[0] != 0)) {
        uniformsChanging();
        gl.lighting.localViewer = value[0] != 0;
    }
    // GL_LIGHT_MODEL_TWO_SIDE is not kept: faces are lit one-sided (web/README.md).
}

void materialCall(GLenum face, GLenum pname, const GLfloat* value) {
    // The front material is what the shader lights with.
    Material front = gl.lighting.materials[0];
    setMaterialProperty(front, pname, value);
    const Material& now = gl.lighting.materials[0];
    const bool same = std::equal(front.ambient, front.ambient + 4, now.ambient) &&
                      std::equal(front.diffuse, front.diffuse + 4, now.diffuse) &&
                      std::equal(front.specular, front.specular + 4, now.specular) &&
                      std::equal(front.emission, front.emission + 4, now.emission) && front.shininess == now.shininess;
    // glMaterial is allowed inside glBegin ... glEnd, but then changes what
    // the whole batch is lit with: the vertices before it are drawn first
    // only between primitives.
    if (!same && !gl.primitive.open && (faceBits(face) & 1)) uniformsChanging();
    setMaterial(face, pname, value);
}

double dot3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void normalize3(double v[3]) {
    const double length = std::sqrt(dot3(v, v));
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

GLubyte toByte(double c) { return static_cast<GLubyte>(std::lround(std::fmin(std::fmax(c, 0.0), 1.0) * 255)); }

}  // namespace

void lightOnCpu(Vertex& v, const GLfloat color[4]) {
    const Lighting& state = gl.lighting;
    Material material = state.materials[0];
    if (state.colorMaterial && (faceBits(state.colorMaterialFace) & 1)) {
        // The vertex's own colour stands for the material property it tracks.
        setMaterialProperty(material, state.colorMaterialMode, color);
    }
    const double eye[3] = {v.position[0], v.position[1], v.position[2]};
    double n[3] = {v.normal[0], v.normal[1], v.normal[2]};
    // GL_RESCALE_NORMAL undoes a uniform scale, which is what normalizing does then.
    if (state.normalize || state.rescaleNormal) normalize3(n);

    double sum[3];
    for (int k = 0; k < 3; ++k)
        sum[k] = double(material.emission[k]) + double(material.ambient[k]) * state.modelAmbient[k];

    for (const Light& light : state.lights) {
        if (!light.on) continue;
        double toLight[3];
        double attenuation = 1;
        if (light.position[3] != 0) {
            for (int k = 0; k < 3; ++k) toLight[k] = light.position[k] / double(light.position[3]) - eye[k];
            const double distance = std::sqrt(dot3(toLight, toLight));
            const double divisor =
                light.attenuation[0] + light.attenuation[1] * distance + light.attenuation[2] * distance * distance;
            attenuation = divisor != 0 ? 1 / divisor : 0;
        } else {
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
            spot = cosine >= std::cos(light.spotCutoff * pi / 180)
                       ? std::pow(static_cast<float>(std::fmax(cosine, 0)), light.spotExponent)
                       : 0;
        }
        const double factor = attenuation * spot;
        if (factor == 0) continue;

        const double diffuse = std::fmax(dot3(n, toLight), 0);
        double specular = 0;
        if (diffuse > 0) {
            double half[3];
            if (state.localViewer) {
                double toEye[3] = {-eye[0], -eye[1], -eye[2]};
                normalize3(toEye);
                for (int k = 0; k < 3; ++k) half[k] = toLight[k] + toEye[k];
            } else {
                half[0] = toLight[0];
                half[1] = toLight[1];
                half[2] = toLight[2] + 1;
            }
            normalize3(half);
            const double facing = dot3(n, half);
            if (facing > 0) specular = std::pow(static_cast<float>(facing), material.shininess);
        }
        for (int k = 0; k < 3; ++k) {
            sum[k] += factor * (double(material.ambient[k]) * light.ambient[k] +
                                diffuse * double(material.diffuse[k]) * light.diffuse[k] +
                                specular * double(material.specular[k]) * light.specular[k]);
        }
    }
    for (int k = 0; k < 3; ++k) v.color[k] = toByte(sum[k]);
    v.color[3] = toByte(material.diffuse[3]);
}

void trackCurrentColor() { applyColorMaterial(); }

bool setLightingCapability(GLenum cap, bool on) {
    Lighting& l = gl.lighting;
    bool* flag = nullptr;
    if (Light* light = lightNamed(cap)) {
        flag = &light->on;
    } else if (cap == GL_LIGHTING) {
        flag = &l.on;
    } else if (cap == GL_NORMALIZE) {
        flag = &l.normalize;
    } else if (cap == GL_RESCALE_NORMAL) {
        flag = &l.rescaleNormal;
    } else if (cap == GL_COLOR_MATERIAL) {
        flag = &l.colorMaterial;
    } else {
        return false;
    }
    if (*flag != on) {
        // Another program draws from now on; the uniforms' values stay.
        flush();
        *flag = on;
        // The current colour is taken at once, as in GL.
        if (cap == GL_COLOR_MATERIAL) applyColorMaterial();
    }
    return true;
}

int lightingCapability(GLenum cap) {
    const Lighting& l = gl.lighting;
    if (const Light* light = lightNamed(cap)) return light->on ? 1 : 0;
    switch (cap) {
    case GL_LIGHTING: return l.on ? 1 : 0;
    case GL_NORMALIZE: return l.normalize ? 1 : 0;
    case GL_RESCALE_NORMAL: return l.rescaleNormal ? 1 : 0;
    case GL_COLOR_MATERIAL: return l.colorMaterial ? 1 : 0;
    default: return -1;
    }
}

}  // namespace quorvane_web

using namespace quorvane_web;

extern "C" {

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) { setLight(light, pname, params); }
void glLightf(GLenum light, GLenum pname, GLfloat param) { setLight(light, pname, &param); }
void glLighti(GLenum light, GLenum pname, GLint param) {
    const GLfloat value = static_cast<GLfloat>(param);
    setLight(light, pname, &value);
}
void glLightModelfv(GLenum pname, const GLfloat* params) { setLightModel(pname, params); }
void glLightModelf(GLenum pname, GLfloat param) { setLightModel(pname, &param); }
void glLightModeli(GLenum pname, GLint param) {
    const GLfloat value = static_cast<GLfloat>(param);
    setLightModel(pname, &value);
}
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) { materialCall(face, pname, params); }
void glMaterialf(GLenum face, GLenum pname, GLfloat param) { materialCall(face, pname, &param); }
void glMateriali(GLenum face, GLenum pname, GLint param) {
    const GLfloat value = static_cast<GLfloat>(param);
    materialCall(face, pname, &value);
}
void glColorMaterial(GLenum face, GLenum mode) {
    if (insidePrimitive()) return;
    if (face == gl.lighting.colorMaterialFace && mode == gl.lighting.colorMaterialMode) return;
    uniformsChanging();
    gl.lighting.colorMaterialFace = face;
    gl.lighting.colorMaterialMode = mode;
    applyColorMaterial();
}

}  // extern "C"
