#include "shell/scene_checks.h"

#if QUORVANE_CHECKS

#include <quorvane/gl.h>

#include <string>

#include "draw/checks.h"
#include "shell/state.h"

namespace quorvane::detail {

namespace {

// What glGetIntegerv leaves in a variable it did not write. Inside glBegin ...
// glEnd every query is itself an error that OpenGL ignores, so a value still
// equal to this tells that a primitive is open.
constexpr GLint NotWritten = -1;

struct SceneEntry {
    bool known;  // false when a primitive was already open before the scene
    GLint modelViewDepth, projectionDepth;
};

GLint queried(GLenum what) {
    GLint value = NotWritten;
    glGetIntegerv(what, &value);
    return value;
}

// Errors raised outside the scene follow from a mistake reported before them
// (the viewer's own calls raise none); they are dropped, not blamed on the scene.
void dropPendingErrors() {
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

const char* errorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "an unknown error";
    }
}

std::string matrixModeName(GLint mode) {
    switch (mode) {
    case GL_PROJECTION: return "GL_PROJECTION";
    case GL_TEXTURE: return "GL_TEXTURE";
    default: return std::to_string(mode);
    }
}

void checkDepth(const char* stack, GLint before, GLint after) {
    if (after == before) return;
    const int change = after - before;
    const bool deeper = change > 0;
    const int by = deeper ? change : -change;
    const std::string kind = std::string("the ") + stack + " matrix stack " + (deeper ? "deeper" : "shallower") +
                             " after the scene";
    reportMistake(kind,
                  std::string("your scene returned with the ") + stack + " matrix stack " + std::to_string(by) +
                      (deeper ? " deeper" : " shallower") + " than it found it (" +
                      (deeper ? "a glPushMatrix without its glPopMatrix" : "a glPopMatrix without its glPushMatrix") +
                      ")",
                  "Pair every glPushMatrix with one glPopMatrix, in the same matrix mode, before your scene "
                  "returns.",
                  "matrix-stack-deeper-or-shallower-after-the-scene");
}

struct Capability {
    GLenum cap;
    const char* name;
    const char* symptom;
};

// The capabilities a scene typically turns on that change how the viewer's
// axes, drawn after it, look.
constexpr Capability AxesChangers[] = {
    {GL_LIGHTING, "GL_LIGHTING", "the axes drawn after it are lit too and come out black"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST", "it stays on for the viewer's axes and the next frames"},
    {GL_CULL_FACE, "GL_CULL_FACE", "filled shapes drawn clockwise vanish from then on, in the next frames too"},
    {GL_TEXTURE_2D, "GL_TEXTURE_2D", "the axes are drawn with your texture"},
    {GL_BLEND, "GL_BLEND", "the axes are blended with what lies under them"},
};

void checkCapabilities() {
    for (const Capability& c : AxesChangers) {
        // With the depthTest option the viewer turns the depth test on around the scene itself.
        if (c.cap == GL_DEPTH_TEST && viewer.view.depthTest) continue;
        if (glIsEnabled(c.cap) != GL_TRUE) continue;
        reportMistake(std::string(c.name) + " left enabled after the scene",
                      std::string("your scene left ") + c.name + " enabled, so " + c.symptom,
                      c.cap == GL_LIGHTING
                          ? std::string("Call lightsOff() (or glDisable(GL_LIGHTING)) before your scene returns.")
                          : std::string("Call glDisable(") + c.name + ") before your scene returns.",
                      "a-capability-left-enabled");
    }
}

SceneEntry beforeScene() {
    ++checkedFrame;
    const GLint mode = queried(GL_MATRIX_MODE);
    if (mode == NotWritten) return SceneEntry{false, 0, 0};
    dropPendingErrors();
    return SceneEntry{true, queried(GL_MODELVIEW_STACK_DEPTH), queried(GL_PROJECTION_STACK_DEPTH)};
}

void afterScene(const SceneEntry& entry) {
    const GLint mode = queried(GL_MATRIX_MODE);
    if (mode == NotWritten) {
        // Every other query would fail too: this is all that can be told.
        reportMistake("a glBegin without glEnd in the scene",
                      "your scene returned inside a glBegin without its glEnd, so OpenGL ignores the viewer's "
                      "calls after it and the frame is not finished",
                      "End every glBegin with glEnd before your scene returns; the toolkit's calls may not be "
                      "made between the two.",
                      "glbegin-without-glend");
        return;
    }
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        reportMistake(std::string("OpenGL error ") + errorName(error) + " in the scene",
                      std::string("OpenGL reported ") + errorName(error) + " during your scene",
                      "One of your scene's OpenGL calls was refused and did nothing: look up that error under "
                      "the calls your scene makes.",
                      "an-opengl-error");
    }
    if (entry.known) {
        checkDepth("model-view", entry.modelViewDepth, queried(GL_MODELVIEW_STACK_DEPTH));
        checkDepth("projection", entry.projectionDepth, queried(GL_PROJECTION_STACK_DEPTH));
    }
    if (mode != GL_MODELVIEW) {
        reportMistake("the matrix mode not back to GL_MODELVIEW after the scene",
                      "your scene returned with the matrix mode set to " + matrixModeName(mode) +
                          ", so the viewer pops and draws its axes with the wrong matrix",
                      "Call glMatrixMode(GL_MODELVIEW) before your scene returns.",
                      "matrix-mode-not-back-to-model-view");
    }
    checkCapabilities();
}

}  // namespace

void runScene(void (*drawScene)()) {
    const SceneEntry entry = beforeScene();
    drawScene();
    afterScene(entry);
}

}  // namespace quorvane::detail

#endif
