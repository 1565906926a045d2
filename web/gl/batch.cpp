// The batch to WebGL: one vertex buffer and one index buffer, filled in one
// upload each per flush, and one draw per run of triangles, lines or points.
// The shaders do what fixed-function GL does: the vertex shader the
// model-view matrix of the run, the projection, the point size and the
// lighting equation of OpenGL 1.x for the lights that are on; the fragment
// shader fog, the alpha test and the clip planes. Each combination in use
// gets a program of its own, made when first needed, so a scene lit by one
// directional light runs a shader with one light in it.
#include <GL/gl.h>
#include <emscripten.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "web/checks.h"
#include "web/gl/layer.h"
#include "web/gl/state.h"
#include "web/gl/webgl.h"

namespace quorvane_web {

// Scene data reaches WebGL here in one direction: gl.batch collects vertices, indices, runs and
// spaces, and flush uploads them, turns the state of that moment into program keys, draws the runs
// and empties the batch. Because flush reads the state when it draws, state that queued runs
// depend on has to be flushed before it changes, as uniformsChanging does. A key selects the
// shader text, while use gives a program the values that differ from those it last received. Draws
// from a scene's own buffers share the programs through useForRetained and hand the attributes
// back through pointAtBatch.
State gl;

namespace {

// The values are attribute locations, bound by these numbers in every program. buffers.cpp has the
// same enum, and the two must keep the same order.
enum Attribute : GLuint { PositionAttribute, NormalAttribute, ColorAttribute, TexCoordAttribute };

// What a program does: bit 0 lighting, then for each light 3 bits (on, at a
// point, a spot), a local viewer (25), normalizing (26), the colour material
// mode (27-29: 1 + its place in ColorMaterialModes), a specular material
// (30); then for lit and unlit alike the fog mode (32-33: linear, exp,
// exp2), the alpha test (34-37: 1 + the function's place after GL_NEVER),
// the clip planes on (38-43) and texturing (44-45, textures.cpp).
constexpr ProgramKey UnlitKey = 0;
// The order is part of the key: litKey stores the place plus 1 and vertexShader switches on that
// number, so GL_DIFFUSE at place 1 is stored as 2. A new mode needs a new case there and a longer
// loop in litKey.
constexpr GLenum ColorMaterialModes[] = {GL_AMBIENT, GL_DIFFUSE, GL_AMBIENT_AND_DIFFUSE, GL_SPECULAR, GL_EMISSION};
// These shifts reach past 32 bits, so a value is cast to ProgramKey before it is shifted; shifting
// a plain int that far is undefined.
constexpr int FogShift = 32, AlphaShift = 34, ClipShift = 38, TextureShift = 44;

// Only what changes the shader's text goes into the key; colours and positions stay uniforms, so
// moving a light makes no new program.
ProgramKey litKey() {
    const Lighting& l = gl.lighting;
    ProgramKey key = 1;
    for (int i = 0; i < MaxLights; ++i) {
        const Light& light = l.lights[i];
        if (!light.on) continue;
        // Position w of 0 means a directional light, and a cutoff of 180 means no cone. Light 0
        // directional gives kind 1 and a key of 1 | 1 << 1 = 3; as a spot at a point it gives kind
        // 7 and a key of 15.
        const unsigned kind = 1 | (light.position[3] != 0 ? 2 : 0) | (light.spotCutoff != 180 ? 4 : 0);
        key |= ProgramKey(kind) << (1 + 3 * i);
    }
    if (l.localViewer) key |= ProgramKey(1) << 25;
    // Rescaling shares the bit of normalizing: both get the shader line that brings the normal to
    // length 1.
    if (l.normalize || l.rescaleNormal) key |= ProgramKey(1) << 26;
    unsigned colorMaterial = 0;
    // Colour material set for back faces alone leaves the mode at 0, so the front material's
    // uniforms are used.
    if (l.colorMaterial && l.colorMaterialFace != GL_BACK) {
        for (unsigned m = 0; m < 5; ++m)
            if (ColorMaterialModes[m] == l.colorMaterialMode) colorMaterial = m + 1;
    }
    key |= ProgramKey(colorMaterial) << 27;
    const GLfloat* specular = l.materials[0].specular;
    // A black specular material adds nothing, so its code is left out. With mode 4 the specular
    // colour comes from the vertices, and the material's own value cannot rule it out.
    if (specular[0] != 0 || specular[1] != 0 || specular[2] != 0 || colorMaterial == 4) key |= ProgramKey(1) << 30;
    return key;
}

// These bits apply to lit and unlit runs alike, so flush adds them to both keys.
ProgramKey featuresKey() {
    ProgramKey key = 0;
    if (keptCapability(GL_FOG)) key |= ProgramKey(gl.fogMode == GL_LINEAR ? 1 : gl.fogMode == GL_EXP ? 2 : 3) << FogShift;
    // GL_ALWAYS passes every fragment and is treated as no test. GL_GREATER is four after GL_NEVER
    // and is stored as 5; 0 is left to mean that there is no test.
    if (keptCapability(GL_ALPHA_TEST) && gl.alphaFunc != GL_ALWAYS)
        key |= ProgramKey(gl.alphaFunc - GL_NEVER + 1) << AlphaShift;
    for (int i = 0; i < 6; ++i)
        if (keptCapability(GL_CLIP_PLANE0 + i)) key |= ProgramKey(1) << (ClipShift + i);
    return key;
}

// GLSL ES gives floats no default precision in a fragment shader, so this has to stand before the
// first varying.
const char* Precision = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// The varyings and uniforms of the fog, the clip planes and the texture a key uses.
std::string featureDeclarations(ProgramKey key) {
    // Both shaders of a program begin with these declarations, because linking needs each varying
    // to have the same type on both sides.
    std::string s = "varying vec4 v_color;\n";
    if ((key >> TextureShift) & 1) s += "varying vec2 v_texCoord;\nuniform sampler2D u_texture;\n";
    if ((key >> FogShift) & 3) s += "varying float v_fog;\nuniform vec4 u_fog, u_fogColor;\n";
    if ((key >> AlphaShift) & 15) s += "uniform float u_alphaRef;\n";
    for (int i = 0; i < 6; ++i) {
        if ((key >> (ClipShift + i)) & 1) {
            const std::string n = std::to_string(i);
            s += "varying float v_clip" + n + ";\nuniform vec4 u_clip" + n + ";\n";
        }
    }
    return s;
}

// Fog (blended per fragment from the eye distance, as Mesa does), the alpha
// test and the clip planes of a key.
std::string fragmentShader(ProgramKey key) {
    std::string s = std::string(Precision) + featureDeclarations(key) + "void main() {\n";
    // The plane's value is interpolated over the primitive, so the cut runs through a triangle and
    // not along its edges.
    for (int i = 0; i < 6; ++i)
        if ((key >> (ClipShift + i)) & 1) s += "    if (v_clip" + std::to_string(i) + " < 0.0) discard;\n";
    s += "    vec4 color = v_color;\n";
    // Texturing comes before the alpha test and the fog, as in GL.
    if ((key >> TextureShift) & 1)
        s += (key >> (TextureShift + 1)) & 1 ? "    color = texture2D(u_texture, v_texCoord);\n"
                                             : "    color *= texture2D(u_texture, v_texCoord);\n";
    const unsigned alpha = (key >> AlphaShift) & 15;
    if (alpha != 0) {
        // GL_NEVER ... GL_ALWAYS in their order.
        static const char* const tests[] = {"false",
                                            "color.a < u_alphaRef",
                                            "color.a == u_alphaRef",
                                            "color.a <= u_alphaRef",
                                            "color.a > u_alphaRef",
                                            "color.a != u_alphaRef",
                                            "color.a >= u_alphaRef",
                                            "true"};
        // The stored number is one more than the place in the table: 5 picks tests[4], the
        // greater-than test. The condition is negated because a fragment that fails is discarded.
        s += std::string("    if (!(") + tests[alpha - 1] + ")) discard;\n";
    }
    // f is the share of the fragment's own colour that is left. Linear fog from 10 to 20 gives (20
    // - 15) / (20 - 10) = 0.5 at distance 15; the clamp below handles distances outside that
    // range.
    switch ((key >> FogShift) & 3) {
    case 1: s += "    float f = (u_fog.y - v_fog) / (u_fog.y - u_fog.x);\n"; break;
    case 2: s += "    float f = exp(-u_fog.z * v_fog);\n"; break;
    case 3: s += "    float f = exp(-(u_fog.z * v_fog) * (u_fog.z * v_fog));\n"; break;
    default: break;
    }
    // Only rgb is mixed, so fog leaves the alpha used for blending as it was.
    if ((key >> FogShift) & 3) s += "    color.rgb = mix(u_fogColor.rgb, color.rgb, clamp(f, 0.0, 1.0));\n";
    return s + "    gl_FragColor = color;\n}\n";
}

// The vertex shader: the lights in use are written into it.
std::string vertexShader(ProgramKey key) {
    // These are declared for every key. Those a program does not use are dropped when it is linked
    // and their location is -1, which the code that sets optional uniforms tests for.
    std::string s = featureDeclarations(key) + R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection, u_modelView;
uniform mat3 u_normalMatrix;
uniform float u_pointSize;
)";
    // This text ends either form of main, so both have to define eye4 before it.
    std::string features;  // the end of main: the fog's distance, the clip planes', the texture coordinate
    // Eye space looks down the negative z axis, so abs turns z into a distance.
    if ((key >> FogShift) & 3) features += "    v_fog = abs(eye4.z / eye4.w);\n";
    if ((key >> TextureShift) & 1) features += "    v_texCoord = a_texCoord;\n";
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        if ((key >> (ClipShift + i)) & 1) features += "    v_clip" + n + " = dot(u_clip" + n + ", eye4);\n";
    }
    // Without lighting the vertex colour passes straight through, and none of the light or
    // material uniforms below exist in the program.
    if (!(key & 1)) {
        return s + R"(
void main() {
    vec4 eye4 = u_modelView * vec4(a_position, 1.0);
    gl_Position = u_projection * eye4;
    gl_PointSize = u_pointSize;
    v_color = a_color;
)" + features + "}\n";
    }
    // The helper returns a zero vector unchanged, where dividing by its length would give
    // undefined values.
    s += R"(
uniform vec4 u_sceneAmbient;
uniform vec4 u_ambient, u_diffuse, u_specular, u_emission;
uniform float u_shininess;
vec3 normalized(vec3 v) {
    float length = length(v);
    return length > 0.0 ? v / length : v;
}
)";
    // Six vec4 for each light that is on; the program's LightUniforms and giveLighting fill them
    // in the order listed further down.
    for (int i = 0; i < MaxLights; ++i) {
        if ((key >> (1 + 3 * i)) & 1) {
            const std::string n = std::to_string(i);
            s += "uniform vec4 u_light" + n + "[6];\n";
        }
    }
    const unsigned colorMaterial = (key >> 27) & 7;
    const bool specular = (key >> 30) & 1;
    s += R"(
void main() {
    vec4 eye4 = u_modelView * vec4(a_position, 1.0);
    gl_Position = u_projection * eye4;
    vec3 eye = eye4.xyz / eye4.w;
    gl_PointSize = u_pointSize;
    vec4 ambient = u_ambient, diffuse = u_diffuse, specular = u_specular, emission = u_emission;
)";
    // The vertex colour takes the place of the material's uniform. In modes 2 and 3 that includes
    // the diffuse alpha, which becomes the vertex's alpha at the end.
    switch (colorMaterial) {
    case 1: s += "    ambient = a_color;\n"; break;
    case 2: s += "    diffuse = a_color;\n"; break;
    case 3: s += "    ambient = a_color; diffuse = a_color;\n"; break;
    case 4: s += "    specular = a_color;\n"; break;
    case 5: s += "    emission = a_color;\n"; break;
    default: break;
    }
    // Without the normalizing bit a scaling model-view matrix changes the normal's length and so
    // the brightness, as in fixed-function GL.
    s += (key >> 26) & 1 ? "    vec3 n = normalized(u_normalMatrix * a_normal);\n" : "    vec3 n = u_normalMatrix * a_normal;\n";
    // Without a local viewer the direction to the eye is the same for every vertex, straight along
    // z.
    s += (key >> 25) & 1 ? "    vec3 toEye = normalized(-eye);\n" : "    vec3 toEye = vec3(0.0, 0.0, 1.0);\n";
    s += "    vec3 sum = emission.rgb + ambient.rgb * u_sceneAmbient.rgb;\n";
    for (int i = 0; i < MaxLights; ++i) {
        const unsigned kind = (key >> (1 + 3 * i)) & 7;
        if (!(kind & 1)) continue;
        const std::string l = "u_light" + std::to_string(i);
        // [0] ambient, [1] diffuse, [2] specular, [3] position, [4] spot
        // direction and cosine of the cutoff, [5] attenuation and spot exponent.
        s += "    {\n        float factor = 1.0;\n";
        // The distance must be taken before toLight is normalized. With attenuation 1, 0, 0.25 and
        // a distance of 2 the divisor is 1 + 0 + 0.25 * 4 = 2, so the light counts half.
        if (kind & 2) {
            s += "        vec3 toLight = " + l + "[3].xyz / " + l + "[3].w - eye;\n";
            s += "        float d = length(toLight);\n";
            s += "        float divisor = " + l + "[5].x + " + l + "[5].y * d + " + l + "[5].z * d * d;\n";
            s += "        factor = divisor != 0.0 ? 1.0 / divisor : 0.0;\n";
            s += "        toLight = normalized(toLight);\n";
        } else {
            // For a directional light xyz is already the direction towards it, and factor stays 1
            // because there is no distance to attenuate by.
            s += "        vec3 toLight = normalized(" + l + "[3].xyz);\n";
        }
        if (kind & 4) {
            // A larger cosine is nearer the cone's axis, so the cutoff is a lower bound. The max
            // keeps pow away from a negative base, for which it is undefined.
            s += "        float cosine = dot(-toLight, " + l + "[4].xyz);\n";
            s += "        factor *= cosine >= " + l + "[4].w ? pow(max(cosine, 0.0), " + l + "[5].w) : 0.0;\n";
        }
        s += "        float nDotL = max(dot(n, toLight), 0.0);\n";
        s += "        vec3 light = ambient.rgb * " + l + "[0].rgb + nDotL * diffuse.rgb * " + l + "[1].rgb;\n";
        if (specular) {
            // A side turned away from the light gets no highlight, even where the half vector
            // would give one.
            s += "        if (nDotL > 0.0) {\n";
            s += "            float nDotH = dot(n, normalized(toLight + toEye));\n";
            s += "            if (nDotH > 0.0) light += pow(nDotH, u_shininess) * specular.rgb * " + l + "[2].rgb;\n";
            s += "        }\n";
        }
        // The factor covers the light's ambient part too, so outside a spot's cone this light adds
        // nothing at all.
        s += "        sum += factor * light;\n    }\n";
    }
    // Alpha comes from the diffuse colour alone; lights do not change it.
    s += "    v_color = vec4(clamp(sum, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));\n";
    return s + features + "}\n";
}

// The log is printed whenever it holds text, which may be a warning, and the shader's name is
// returned either way.
GLuint compile(GLenum type, const std::string& source) {
    const GLuint shader = emscripten_glCreateShader(type);
    const char* text = source.c_str();
    emscripten_glShaderSource(shader, 1, &text, nullptr);
    emscripten_glCompileShader(shader);
    char log[1024] = "";
    emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (log[0] != 0) std::fprintf(stderr, "quorvane: the web layer's shader: %s\n", log);
    return shader;
}

// Gives an index and not a pointer, since adding a program can move the others in memory. The
// search is linear over the combinations used so far.
std::size_t program(ProgramKey key) {
    for (std::size_t i = 0; i < gl.webgl.programs.size(); ++i)
        if (gl.webgl.programs[i].key == key) return i;
    Program p{};
    p.key = key;
    p.id = emscripten_glCreateProgram();
    emscripten_glAttachShader(p.id, compile(GL_VERTEX_SHADER, vertexShader(key)));
    emscripten_glAttachShader(p.id, compile(GL_FRAGMENT_SHADER, fragmentShader(key)));
    // Locations take effect at linking, so they are bound before it. Being the same in every
    // program, they let the attribute pointers stay as they are when the program changes.
    emscripten_glBindAttribLocation(p.id, PositionAttribute, "a_position");
    emscripten_glBindAttribLocation(p.id, NormalAttribute, "a_normal");
    emscripten_glBindAttribLocation(p.id, ColorAttribute, "a_color");
    emscripten_glBindAttribLocation(p.id, TexCoordAttribute, "a_texCoord");
    emscripten_glLinkProgram(p.id);
    auto at = [&p](const std::string& name) { return emscripten_glGetUniformLocation(p.id, name.c_str()); };
    p.projectionAt = at("u_projection");
    // Given at the first draw.
    p.projection.m[0] = NAN;
    // NAN is unequal to everything, itself included, so the first comparison in use fails and the
    // value is sent. The projection's first element works the same way.
    p.pointSize = NAN;
    p.modelView = at("u_modelView");
    p.normalMatrix = at("u_normalMatrix");
    p.pointSizeAt = at("u_pointSize");
    p.sceneAmbient = at("u_sceneAmbient");
    p.ambient = at("u_ambient");
    p.diffuse = at("u_diffuse");
    p.specular = at("u_specular");
    p.emission = at("u_emission");
    p.shininess = at("u_shininess");
    p.fog = at("u_fog");
    p.fogColor = at("u_fogColor");
    p.alphaRef = at("u_alphaRef");
    for (int i = 0; i < 6; ++i) p.clipPlanes[i] = at("u_clip" + std::to_string(i));
    for (int i = 0; i < MaxLights; ++i) {
        const std::string l = "u_light" + std::to_string(i);
        p.lights[i] = LightUniforms{at(l + "[0]"), at(l + "[1]"), at(l + "[2]"),
                                    at(l + "[3]"), at(l + "[4]"), at(l + "[5]")};
    }
    gl.webgl.programs.push_back(p);
    return gl.webgl.programs.size() - 1;
}

// Location -1 marks a uniform that this program does not use.
void uniform4(GLint location, const GLfloat* v) {
    if (location >= 0) emscripten_glUniform4fv(location, 1, v);
}

// Uniform calls act on the program in use, so p must be made current first, as use does.
void giveLighting(Program& p) {
    p.uniformsVersion = gl.uniformsVersion;
    uniform4(p.fog, gl.fog);
    uniform4(p.fogColor, gl.fogColor);
    if (p.alphaRef >= 0) emscripten_glUniform1f(p.alphaRef, gl.alphaRef);
    for (int i = 0; i < 6; ++i) uniform4(p.clipPlanes[i], gl.clipPlanes[i]);
    // An unlit program has only the feature uniforms above.
    if (!(p.key & 1)) return;
    const Lighting& l = gl.lighting;
    const Material& m = l.materials[0];
    uniform4(p.sceneAmbient, l.modelAmbient);
    uniform4(p.ambient, m.ambient);
    uniform4(p.diffuse, m.diffuse);
    uniform4(p.specular, m.specular);
    uniform4(p.emission, m.emission);
    if (p.shininess >= 0) emscripten_glUniform1f(p.shininess, m.shininess);
    for (int i = 0; i < MaxLights; ++i) {
        const Light& light = l.lights[i];
        if (!light.on) continue;
        // The shader's dot product is a cosine only for a direction of length 1. A zero direction
        // is left as it is, to avoid dividing by zero.
        GLfloat spot[4] = {light.direction[0], light.direction[1], light.direction[2], 0};
        const GLfloat length = std::sqrt(spot[0] * spot[0] + spot[1] * spot[1] + spot[2] * spot[2]);
        if (length > 0)
            for (int k = 0; k < 3; ++k) spot[k] /= length;
        // The cosine is worked out once here so that the shader needs no arc cosine: a cutoff of
        // 60 degrees becomes 0.5.
        spot[3] = static_cast<GLfloat>(std::cos(light.spotCutoff * 3.14159265358979323846 / 180));
        // The spot exponent travels in the fourth component, which the shader reads as [5].w.
        const GLfloat attenuation[4] = {light.attenuation[0], light.attenuation[1], light.attenuation[2],
                                        light.spotExponent};
        const LightUniforms& u = p.lights[i];
        uniform4(u.ambient, light.ambient);
        uniform4(u.diffuse, light.diffuse);
        uniform4(u.specular, light.specular);
        uniform4(u.position, light.position);
        uniform4(u.spot, spot);
        uniform4(u.attenuation, attenuation);
    }
}

void use(ProgramKey key, std::uint32_t space) {
    // The program is looked up, and made if need be, before the reference is taken, because making
    // one can move the vector's elements.
    const std::size_t index = program(key);
    Program& p = gl.webgl.programs[index];
    if (gl.webgl.current != index) {
        emscripten_glUseProgram(p.id);
        gl.webgl.current = index;
    }
    // The version says whether fog, material or light values changed since this program last got
    // them; each program catches up when it is next used.
    if (p.uniformsVersion != gl.uniformsVersion) giveLighting(p);
    const Matrix& projection = projectionMatrix();
    // The projection is compared by value, so setting the same matrix again sends nothing.
    if (!std::equal(projection.m, projection.m + 16, p.projection.m)) {
        p.projection = projection;
        emscripten_glUniformMatrix4fv(p.projectionAt, 1, GL_FALSE, projection.m);
    }
    if (p.pointSize != gl.pointSize) {
        p.pointSize = gl.pointSize;
        emscripten_glUniform1f(p.pointSizeAt, gl.pointSize);
    }
    // Runs that share a space, drawn one after another with the same program, send the matrices
    // once.
    if (p.space != space) {
        const Space& s = gl.batch.spaces[space];
        p.space = space;
        emscripten_glUniformMatrix4fv(p.modelView, 1, GL_FALSE, s.modelView.m);
        // An unlit program never reads the normal matrix, so its location is -1.
        if (p.normalMatrix >= 0) emscripten_glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, s.normalMatrix);
    }
}

// Uploads data into buffer, made larger (twice what is needed) when too small.
void upload(GLenum target, GLuint buffer, long& capacity, const void* data, long bytes) {
    // The buffer stays bound afterwards, and flush relies on that when it points the texture
    // coordinates at it.
    emscripten_glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Doubling keeps a slowly growing scene from reallocating at each flush: 1000 bytes make
        // room for 2000, so 1500 bytes next time fit.
        capacity = 2 * bytes;
        emscripten_glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    emscripten_glBufferSubData(target, 0, bytes, data);
}

void pointAttributes() {
    // An attribute pointer remembers the buffer bound at the time of the call, so the binding
    // comes first.
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, gl.webgl.vertexBuffer);
    const GLsizei stride = sizeof(Vertex);
    emscripten_glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offsetof(Vertex, position)));
    emscripten_glVertexAttribPointer(NormalAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                                     reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    // Colours are four bytes, normalized so that 255 reaches the shader as 1.0.
    emscripten_glVertexAttribPointer(ColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                     reinterpret_cast<const void*>(offsetof(Vertex, color)));

    // Texture coordinates are missing here because they have a buffer of their own, switched on or
    // off at each flush.
    for (GLuint a : {PositionAttribute, NormalAttribute, ColorAttribute})
        emscripten_glEnableVertexAttribArray(a);
}

// Runs once: a vertexBuffer other than 0 tells the callers that it is done. The buffers must exist
// before the attributes can point at them.
void setUp() {
    emscripten_glGenBuffers(1, &gl.webgl.vertexBuffer);
    emscripten_glGenBuffers(1, &gl.webgl.indexBuffer);
    emscripten_glGenBuffers(1, &gl.webgl.texCoordBuffer);
    pointAttributes();
    const char* extensions = reinterpret_cast<const char*>(emscripten_glGetString(GL_EXTENSIONS));
    // The batch's indices have 32 bits, which WebGL 1 draws only with this extension.
    if (extensions == nullptr || std::strstr(extensions, "OES_element_index_uint") == nullptr)
        std::fprintf(stderr, "quorvane: this browser's WebGL lacks OES_element_index_uint: nothing is drawn\n");
}

}  // namespace

void flush() {
    Batch& b = gl.batch;
    if (!b.runs.empty()) {
        if (gl.webgl.vertexBuffer == 0) setUp();
        upload(GL_ARRAY_BUFFER, gl.webgl.vertexBuffer, gl.webgl.vertexBufferBytes, b.vertices.data(),
               static_cast<long>(b.vertices.size() * sizeof(Vertex)));
        upload(GL_ELEMENT_ARRAY_BUFFER, gl.webgl.indexBuffer, gl.webgl.indexBufferBytes, b.indices.data(),
               static_cast<long>(b.indices.size() * sizeof(std::uint32_t)));
        // Texture coordinates count only when there is one for each vertex; otherwise the batch is
        // drawn untextured.
        const bool textured = b.texCoords.size() == b.vertices.size() && gl.textures.active();
        if (textured) {
            upload(GL_ARRAY_BUFFER, gl.webgl.texCoordBuffer, gl.webgl.texCoordBufferBytes, b.texCoords.data(),
                   static_cast<long>(b.texCoords.size() * sizeof(TexCoord)));
            emscripten_glVertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(TexCoord), nullptr);
            emscripten_glEnableVertexAttribArray(TexCoordAttribute);
        } else {
            emscripten_glDisableVertexAttribArray(TexCoordAttribute);
        }
        const ProgramKey features = featuresKey() | (textured ? textureKey() : 0);
        // A run not marked as lit keeps the features key even while lighting is on, so one flush
        // may use two programs.
        const ProgramKey lit = (gl.lighting.on ? litKey() : UnlitKey) | features;
        // Space numbers start again with each batch, so number 1 of the last flush could pass for
        // number 1 of this one and keep an old matrix. UINT32_MAX matches no run's space.
        for (Program& p : gl.webgl.programs) p.space = UINT32_MAX;
        for (const Run& run : b.runs) {
            use(run.lit ? lit : features, run.space);
            // With an index buffer bound the last argument is a byte offset, not an address:
            // firstIndex 6 becomes 24, at 4 bytes an index.
            emscripten_glDrawElements(run.mode, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                                      reinterpret_cast<const void*>(std::uintptr_t(run.firstIndex) * 4));
        }
    }
    // The batch is emptied even when it had no runs, so every flush leaves the same starting
    // state, with space 0 still in place.
    b.vertices.clear();
    b.texCoords.clear();
    b.indices.clear();
    b.runs.clear();
    b.spaces.resize(1);
    b.baseVersion = 0;
    b.candidateVersion = 0;
}

// Makes the program for a draw from the scene's own buffers current. The caller must have flushed
// the batch and added the space to gl.batch.spaces, as drawFromBuffers does. The whole draw is lit
// whenever lighting is on, as it has no runs to say otherwise.
std::size_t useForRetained(std::uint32_t space) {
    const ProgramKey features = featuresKey() | (gl.textures.active() ? textureKey() : 0);
    const ProgramKey key = (gl.lighting.on ? litKey() : UnlitKey) | features;
    for (Program& p : gl.webgl.programs) p.space = UINT32_MAX;
    use(key, space);
    return gl.webgl.current;
}

// Undoes the attribute pointers that a draw from the scene's buffers left behind; without it the
// next flush would read vertices from the wrong buffer. Such a draw may come before any batch,
// hence the setup.
void pointAtBatch() {
    if (gl.webgl.vertexBuffer == 0) setUp();
    pointAttributes();
    emscripten_glDisableVertexAttribArray(TexCoordAttribute);
}

// To be called before the values change, not after: the flush draws what is queued with the old
// values, and the new version then makes each program fetch the new ones.
void uniformsChanging() {
    flush();
    ++gl.uniformsVersion;
}

// A microtask runs once the current task (a timer, an event) has returned,
// before the browser renders.
EM_JS(void, quorvaneQueueDraw, (), { Promise.resolve().then(function() { _quorvaneDrawQueued(); }); });

void drawSoon() {
    // However many calls a task makes, one microtask is queued; quorvaneDrawQueued clears the flag
    // so that the next task can queue another.
    if (gl.webgl.drawQueued) return;
    gl.webgl.drawQueued = true;
    quorvaneQueueDraw();
}

void finishDrawing() { flush(); }

// Called only from JavaScript, so without EMSCRIPTEN_KEEPALIVE the linker could drop it.
extern "C" EMSCRIPTEN_KEEPALIVE void quorvaneDrawQueued() {
    gl.webgl.drawQueued = false;
    // While a primitive is still open its vertices are incomplete, so the batch is left for a
    // later flush.
    if (!gl.primitive.open) flush();
}

void endFrame() {
    flush();
    noteFrame();
}

}  // namespace quorvane_web
