// The window process of quorvane-live: builds the scene, loads each build as
// a library, takes the scene function and options from its main (startViewer
// hands them over instead of opening a window) and swaps them into the one
// window, which keeps its size, camera, clock and frame count. A build that
// fails, a scene that throws and a scene that crashes in its own code are
// shown over the last good picture; the window waits for the next save.
#include <GL/glut.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <setjmp.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <cstring>
#include <fstream>
#include <sstream>

#include <quorvane/draw/draw.h>
#include <quorvane/gl.h>
#include <quorvane/shell/viewer.h>

#include "draw/checks.h"
#include "draw/overlay_state.h"
#include "draw/random_state.h"
#include "live/live.h"
#include "live/overlay.h"
#include "scene/bounce_state.h"
#include "shell/platform.h"
#include "shell/scene_guard.h"
#include "shell/state.h"

#if defined(__GNUC__) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace quorvane::live {

namespace {

using detail::platform;
using detail::viewer;

constexpr int TickMs = 10;  // how often the window looks for saves and finished builds

// One build, loaded.
struct Library {
    void* handle = nullptr;
    std::string path;
    void (*scene)() = nullptr;
};

// What the build's main handed to startViewer.
struct Handed {
    bool called = false;
    void (*scene)() = nullptr;
    bool withOptions = false;
    ViewerOptions options;
    std::string title;
};

enum class Mode { Running, Waiting };

struct Window {
    const Request* request = nullptr;
    Carry* carry = nullptr;
    Watcher watcher;
    Build build;
    bool building = false;
    bool pending = false;     // a save not built yet
    bool settling = false;    // saved in this tick: built in the next, once the editor is done writing
    long long savedNs = 0;    // when the save that the build in progress came from was seen
    bool lastFailed = false;  // the last build failed: a save of any source beside it rebuilds
    Library current;
    Mode mode = Mode::Running;
    Message message;
    Still still;
    bool open = false;        // the window exists
    bool baseSaved = false;   // the GL state every build starts from is on the attribute stack
    bool firstFrame = false;  // the next frame is a new build's first
    long long swappedSaveNs = 0;
    std::string title;
    bool warnedKept = false;
    std::vector<std::string> inputs;
    int timings = -1;  // QUORVANE_LIVE_TIMINGS: the file the benchmark reads
};
Window window;

// ---- thread_local destructors of the builds

// A thread_local with a destructor registers it through
// __cxa_thread_atexit, and the C library then keeps the library loaded until
// the thread ends: the window's thread never does. The host takes the
// registrations of its builds itself and runs them when it unloads the build,
// so the build is really unloaded; any other library's go on to the C++ runtime.
struct ThreadExit {
    void (*destructor)(void*);
    void* object;
    void* dso;
};
std::vector<ThreadExit> threadExits;

bool inBuild(void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
    const std::string name = info.dli_fname;
    return name.rfind(window.request->work + "/scene-", 0) == 0;
}

void runThreadExits(const std::string& path) {
    Dl_info info{};
    for (auto it = threadExits.rbegin(); it != threadExits.rend(); ++it) {
        if (it->destructor == nullptr) continue;
        if (dladdr(it->dso, &info) == 0 || info.dli_fname == nullptr || path != info.dli_fname) continue;
        it->destructor(it->object);
        it->destructor = nullptr;
    }
    std::vector<ThreadExit> left;
    for (const ThreadExit& e : threadExits)
        if (e.destructor != nullptr) left.push_back(e);
    threadExits.swap(left);
}

// ---- crashes in the scene's own code

sigjmp_buf faultJump;
volatile sig_atomic_t armed = 0;  // the scene's code is running: a fault jumps back to the host
struct Fault {
    int signal = 0;
    void* address = nullptr;
    void* pc = nullptr;
    void* frames[48] = {};
    int depth = 0;
} fault;
// SIGABRT too: an assert that failed in the scene, or std::terminate. (An
// abort of the C library finding the heap broken may leave a lock held: then
// the window stops drawing and the supervisor says so.)
constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
alignas(16) char faultStack[256 * 1024];  // a stack of its own, for a scene that overflowed its own

void onFault(int signal, siginfo_t* info, void* context) {
    if (!armed) {
        // Not in the scene: the process ends as it would have, and the
        // supervisor tells what it can.
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    armed = 0;
    fault.signal = signal;
    fault.address = info->si_addr;
    fault.pc = nullptr;
#if defined(__x86_64__)
    fault.pc = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    fault.pc = reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    static_cast<void>(context);
#endif
    fault.depth = backtrace(fault.frames, 48);
    siglongjmp(faultJump, 1);
}

void armFaultHandlers() {
    stack_t stack{};
    stack.ss_sp = faultStack;
    stack.ss_size = sizeof faultStack;
    sigaltstack(&stack, nullptr);
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder now, not inside the handler
    for (int signal : FaultSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// After a jump out of the handler, which ran with its signal blocked.
void unblockFaults() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : FaultSignals) sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "a segmentation fault (SIGSEGV)";
    case SIGBUS: return "a bus error (SIGBUS)";
    case SIGFPE: return "an arithmetic fault (SIGFPE: an integer divided by zero?)";
    case SIGILL: return "an illegal instruction (SIGILL)";
    case SIGABRT: return "an abort (SIGABRT: an assert that failed, or std::terminate)";
    default: return "a fault";
    }
}

std::string hex(const void* address) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
    return text;
}

// "drawMyScene at scene.cpp:14" for an address in a build, through addr2line
// (binutils), or "" if it cannot be told.
std::string placeOf(void* address, bool returnAddress) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "";
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) -
                        (returnAddress ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(offset));
    const std::string log = window.request->work + "/addr2line.txt";
    if (runTool({"addr2line", "-f", "-C", "-s", "-e", info.dli_fname, text}, log) != 0) return "";
    std::ifstream in(log);
    std::string function, where;
    std::getline(in, function);
    std::getline(in, where);
    unlink(log.c_str());
    if (function.empty() || function == "??") return "";
    const std::size_t discriminator = where.find(" (discriminator");
    if (discriminator != std::string::npos) where.resize(discriminator);
    if (where.empty() || where.rfind("??", 0) == 0) return function;
    return function + " at " + where;
}

std::string describeFault() {
    std::string text = std::string(fault.signal == SIGABRT ? "ended" : "crashed") + " with " + signalName(fault.signal);
    if (fault.signal == SIGSEGV || fault.signal == SIGBUS) text += " at address " + hex(fault.address);
    // The first place in the build: where the fault was, or the build's call
    // that led to it (into the toolkit or the C library).
    std::string place;
    if (fault.pc != nullptr && inBuild(fault.pc)) place = placeOf(fault.pc, false);
    for (int i = 0; place.empty() && i < fault.depth; ++i)
        if (fault.frames[i] != fault.pc && inBuild(fault.frames[i])) place = placeOf(fault.frames[i], true);
    if (!place.empty()) text += ", in " + place;
    return text;
}

// ---- the GL state a build starts from, and its repair after a failure

// The viewport follows the window, whatever build shows in it.
constexpr GLbitfield BaseAttributes = GL_ALL_ATTRIB_BITS & ~GL_VIEWPORT_BIT;

void restoreBase() {
    if (!window.baseSaved) return;
    GLint depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > 1; --depth) glPopAttrib();
    glPopAttrib();
    glPushAttrib(BaseAttributes);
    glDisable(GL_DEPTH_TEST);  // the frame turns it on for a scene that asks
}

// A scene stopped by a throw or a fault may be inside glBegin, with matrices
// pushed: the frame goes on from the state the viewer left it in.
void repairAfterFailure() {
    GLint mode = -1;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    if (mode == -1) glEnd();  // every query fails inside glBegin ... glEnd
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint depth = 0;
    glMatrixMode(GL_PROJECTION);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    for (; depth > 1; --depth) glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    for (; depth > 2; --depth) glPopMatrix();  // the frame's own push stays, for its pop
    GLint attributes = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributes);
    for (; attributes > 1; --attributes) glPopAttrib();
    glPopAttrib();
    glPushAttrib(BaseAttributes);
    if (viewer.view.depthTest) glEnable(GL_DEPTH_TEST);
    // An overlay the scene was drawing is over: its matrices went with the
    // stacks above, so the frame must not end it again.
    detail::drawingInOverlay = false;
}

// ---- the builds' main and scene

Handed handed;

void takeHandedScene(void (*scene)(), const ViewerOptions* options) {
    handed.called = true;
    handed.scene = scene;
    handed.withOptions = options != nullptr;
    if (options != nullptr) {
        handed.options = *options;
        // The text lives in the build, which may be unloaded while the window shows it.
        handed.title = options->title != nullptr ? options->title : "";
    }
}

// An argv of its own for each main called, never freed: a build may keep
// argv's pointers (GLUT keeps the window's), and its destructors may use them
// after the next build's main has run.
std::vector<char*> argvOf(const std::vector<std::string>& arguments) {
    static std::deque<std::vector<std::string>> made;
    made.push_back(arguments);
    std::vector<char*> argv;
    for (std::string& a : made.back()) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return argv;
}

// Runs the build's main, guarded; "" if it handed a scene over, else what went wrong.
std::string runMain(int (*entry)(int, char**)) {
    std::vector<char*> argv = argvOf(window.request->arguments);
    handed = Handed{};
    viewer.host.takeScene = takeHandedScene;
    std::string failure;
    if (sigsetjmp(faultJump, 1) != 0) {
        viewer.host.takeScene = nullptr;
        return "main " + describeFault();
    }
    armed = 1;
    try {
        entry(static_cast<int>(argv.size()) - 1, argv.data());
    } catch (...) {
        armed = 0;
        failure = "main threw " + detail::describeCurrentException();
    }
    armed = 0;
    viewer.host.takeScene = nullptr;
    if (!failure.empty()) return failure;
    if (!handed.called) return "main returned without calling startViewer";
    if (handed.scene == nullptr) return "main gave startViewer no scene (drawScene is null)";
    return "";
}

std::string demangledDlerror() {
    const char* error = dlerror();
    std::string text = error != nullptr ? error : "unknown error";
    // "...: undefined symbol: _Z9drawThingv" reads better as drawThing()
    const std::string marker = "undefined symbol: ";
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) {
        const std::string symbol = text.substr(at + marker.size());
#if defined(__GNUC__) && __has_include(<cxxabi.h>)
        int status = 0;
        char* readable = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
        const std::string name = status == 0 && readable != nullptr ? readable : symbol;
        std::free(readable);
#else
        const std::string name = symbol;
#endif
        return "undefined symbol " + name + " (declared but defined nowhere?)";
    }
    return text;
}

// What of the viewer a scene changes as it runs, beside the GL state: put
// back as a program of its own starts with it before a build's main runs,
// and back to the last good scene's if the build cannot replace it.
struct SceneSide {
    int framePeriodMs;
    detail::RandomState random;
    detail::BounceState bounce;
    bool sceneView;  // setCamera's view in place of the orbit
    detail::View sceneCamera;
};

SceneSide sceneSide() {
    return {viewer.frameLoop.framePeriodMs, detail::randomGenerator, detail::bounce, viewer.camera.sceneView,
            viewer.camera.scene};
}

void putBack(const SceneSide& side) {
    viewer.frameLoop.framePeriodMs = side.framePeriodMs;
    detail::randomGenerator = side.random;
    detail::bounce = side.bounce;
    viewer.camera.sceneView = side.sceneView;
    viewer.camera.scene = side.sceneCamera;
}

// What a build's scene starts from: the frame period, the toolkit's random
// generator, the face's bounce and the orbit camera as at start-up, the
// mistakes not yet reported, the GL state the window first had.
void startAfresh() {
    const detail::CameraState camera;
    putBack({detail::FrameLoopState{}.framePeriodMs, detail::DefaultRandomState, detail::BounceState{}, false,
             camera.scene});
    TOOLKIT_CHECK(detail::resetMistakes());
    if (window.open) restoreBase();
}

bool stillMapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) return true;
    return false;
}

void unload(Library& library) {
    if (library.handle == nullptr) return;
    runThreadExits(library.path);
    dlclose(library.handle);  // runs its static destructors and atexit handlers
    if (stillMapped(library.path) && !window.warnedKept) {
        window.warnedKept = true;
        say("the build before is still loaded after it was unloaded (" + library.path +
            "): something in it keeps it, so every reload keeps its memory");
    }
    unlink(library.path.c_str());
    library = Library{};
}

void applyOptions() {
    const ViewerOptions options = handed.withOptions ? handed.options : ViewerOptions{};
    viewer.view.axes = options.axes;
    viewer.view.depthTest = options.depthTest;
    viewer.view.orbit = options.orbit;
    // The lens and the orbit's distance as the build asks; the wheel's zoom
    // goes on, as the angles do, while they stay as they were.
    detail::ViewState& view = viewer.view;
    const bool zoom = handed.withOptions && options.zoom;  // without options the wheel does nothing
    if (view.fieldOfView != options.fieldOfView || view.nearPlane != options.nearPlane ||
        view.farPlane != options.farPlane || view.distance != options.distance || (view.zoom && !zoom)) {
        view.fieldOfView = options.fieldOfView;
        view.nearPlane = options.nearPlane;
        view.farPlane = options.farPlane;
        view.distance = options.distance;
        detail::startZoom();
    }
    view.zoom = zoom;
    glClearColor(options.background.r, options.background.g, options.background.b, 0.0f);
    const std::string title = handed.withOptions && options.title != nullptr ? handed.title : ViewerTitle;
    if (title != window.title) {
        window.title = title;
        glutSetWindowTitle(window.title.c_str());
    }
}

// Loads a build and runs its main; the scene it hands over is in handed.
// False, with the reason, if the build cannot take the place of the last.
bool load(const std::string& path, Library& loaded, std::string& why) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        why = demangledDlerror();
        unlink(path.c_str());
        return false;
    }
    auto entry = reinterpret_cast<int (*)(int, char**)>(dlsym(handle, "main"));
    if (entry == nullptr) {
        why = "no main (a scene needs one that calls startViewer)";
        dlclose(handle);
        unlink(path.c_str());
        return false;
    }
    const SceneSide running = sceneSide();
    startAfresh();
    why = runMain(entry);
    if (why.empty() && handed.withOptions) why = detail::cameraOptionsProblem(handed.options);
    if (!why.empty()) {
        Library failed{handle, path, nullptr};
        unload(failed);
        putBack(running);  // the last good scene runs on as it was (but for the GL state)
        return false;
    }
    loaded = Library{handle, path, handed.scene};
    return true;
}

void showFailure(const std::string& headline, const std::string& hint, bool still) {
    window.message = Message{headline, hint};
    if (still && !window.still.valid) captureStill(window.still, viewer.view.width, viewer.view.height);
    say(headline + "; " + hint);
}

void failed(const std::string& what) {
    window.mode = Mode::Waiting;
    showFailure("frame " + std::to_string(viewer.clock.frames) + ": your scene " + what,
                "waiting for the next save", true);
}

// ---- the frame

void drawLiveScene() {
    if (!window.baseSaved) {
        // The first frame of the window: what every build's GL state starts from.
        window.baseSaved = true;
        if (viewer.view.depthTest) glDisable(GL_DEPTH_TEST);
        glPushAttrib(BaseAttributes);
        if (viewer.view.depthTest) glEnable(GL_DEPTH_TEST);
        const Carry& carry = *window.carry;
        if (carry.valid) {
            // A window started again after the last one's process died: its clock and frames go on.
            viewer.clock.frames = carry.frameNumber + 1;
            viewer.clock.firstMs = viewer.clock.currentMs - carry.elapsedMs;
            viewer.clock.previousMs = viewer.clock.currentMs;
            // The wheel's zoom too, if the build counts it from the same options.
            const detail::ViewState& view = viewer.view;
            if (view.zoom && view.nearPlane == carry.nearPlane && view.farPlane == carry.farPlane &&
                view.distance == carry.distance) {
                viewer.camera.zoomLevel = carry.zoomLevel;
                viewer.camera.distance = carry.zoomedDistance;
            }
        }
    }
    if (window.mode != Mode::Running || window.current.scene == nullptr) return;
    if (sigsetjmp(faultJump, 0) != 0) {
        unblockFaults();
        repairAfterFailure();
        failed(describeFault());
        return;
    }
    armed = 1;
    try {
        window.current.scene();
    } catch (...) {
        armed = 0;
        repairAfterFailure();
        failed("threw " + detail::describeCurrentException());
        return;
    }
    armed = 0;
}

void onTick(int);

void overlayFrame() {
    Carry& carry = *window.carry;
    if (!window.open) {
        window.open = true;
        carry.windowOpen = true;
        platform().setTimer(TickMs, onTick, 0);
    }
    carry.width = viewer.view.width;
    carry.height = viewer.view.height;
    carry.elevation = viewer.camera.elevation;
    carry.azimuth = viewer.camera.azimuth;
    carry.zoomLevel = viewer.camera.zoomLevel;
    carry.zoomedDistance = viewer.camera.distance;
    carry.nearPlane = viewer.view.nearPlane;
    carry.farPlane = viewer.view.farPlane;
    carry.distance = viewer.view.distance;
    carry.frameNumber = viewer.clock.frames;
    carry.elapsedMs = viewer.clock.currentMs - viewer.clock.firstMs;
    carry.valid = true;
    carry.frames.fetch_add(1, std::memory_order_relaxed);
    if (window.mode == Mode::Waiting && window.still.valid) drawStill(window.still);
    if (!window.message.headline.empty()) drawMessage(window.message, viewer.view.width, viewer.view.height);
    if (window.timings >= 0) {
        // For the benchmark: when each frame ended, and when a new build's
        // first frame did, beside the moment its save was seen.
        char line[96];
        const int n = std::snprintf(line, sizeof line, "frame %lld\n", monotonicNs());
        if (n > 0) static_cast<void>(!write(window.timings, line, static_cast<std::size_t>(n)));
    }
    if (window.firstFrame) {
        window.firstFrame = false;
        const long long now = monotonicNs();
        // A build whose first frame failed has said so already: it is not running.
        if (window.swappedSaveNs != 0 && window.mode == Mode::Running) {
            char text[96];
            std::snprintf(text, sizeof text, "running the new build (%.2f s after the save)",
                          static_cast<double>(now - window.swappedSaveNs) / 1e9);
            say(text);
        }
        if (window.timings >= 0) {
            char line[96];
            const int n = std::snprintf(line, sizeof line, "first-frame %lld %lld\n", window.swappedSaveNs, now);
            if (n > 0) static_cast<void>(!write(window.timings, line, static_cast<std::size_t>(n)));
        }
    }
}

// ---- saves and builds

void watchInputs(const std::vector<std::string>& inputs) {
    window.inputs = inputs;
    if (!window.request->projectDir.empty()) {
        if (window.watcher.dirs.empty()) watchTree(window.watcher, window.request->projectDir);
    } else {
        watchFiles(window.watcher, inputs);
    }
    // The supervisor watches the same files while no window process runs.
    std::ofstream list(window.request->work + "/watched");
    for (const std::string& input : inputs) list << input << "\n";
}

void swapIn(Library& loaded) {
    Library old = window.current;
    window.current = loaded;
    window.mode = Mode::Running;
    window.message = Message{};
    window.still.valid = false;
    applyOptions();
    unload(old);
    window.firstFrame = true;
}

void finishBuild(const BuildResult& result) {
    if (!result.inputs.empty() && (result.ok || window.inputs.empty())) watchInputs(result.inputs);
    window.lastFailed = !result.ok;
    window.watcher.anySource = !result.ok;
    if (!result.ok) {
        std::fputs(result.output.c_str(), stderr);
        const bool running = window.mode == Mode::Running;
        showFailure(result.firstError, running ? "the last good scene runs on: save a fix" : "waiting for the next save",
                    false);
        return;
    }
    Library loaded;
    std::string why;
    if (!load(result.library, loaded, why)) {
        const bool running = window.mode == Mode::Running;
        showFailure("the new build: " + why,
                    running ? "the last good scene runs on: save a fix" : "waiting for the next save", false);
        return;
    }
    window.swappedSaveNs = window.savedNs;
    swapIn(loaded);
}

void onTick(int) {
    if (saved(window.watcher, 0)) {
        window.pending = true;
        window.settling = true;
        if (!window.building) window.savedNs = monotonicNs();
    } else if (window.settling) {
        window.settling = false;
    }
    if (window.building) {
        BuildResult result;
        if (buildFinished(*window.request, window.build, result, false)) {
            window.building = false;
            if (window.pending) {
                unlink(result.library.c_str());  // of a file saved again meanwhile: built again
                window.savedNs = monotonicNs();
            } else {
                finishBuild(result);
            }
        }
    }
    if (window.pending && !window.settling && !window.building) {
        std::string why;
        window.pending = false;
        if (startBuild(*window.request, window.build, why))
            window.building = true;
        else
            showFailure(why, "save again to retry", false);
        window.carry->builds = window.build.number;
    }
    platform().setTimer(TickMs, onTick, 0);
}

}  // namespace

// The C++ runtime's registration of a thread_local's destructor, taken for the builds.
extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso) noexcept;

void runWindow(const Request& request, Carry& carry) {
    window.request = &request;
    window.carry = &carry;
    std::string why;
    if (!openWatcher(window.watcher, why)) {
        say(why);
        std::exit(EXIT_FAILURE);
    }
    armFaultHandlers();
    if (const char* log = std::getenv("QUORVANE_LIVE_TIMINGS"))
        window.timings = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The first build that loads opens the window; until then, the terminal says what is wrong.
    Library first;
    while (true) {
        const long long started = monotonicNs();
        BuildResult result;
        window.build.number = carry.builds;
        if (!startBuild(request, window.build, why)) {
            say(why);
            std::exit(EXIT_FAILURE);
        }
        carry.builds = window.build.number;
        buildFinished(request, window.build, result, true);
        if (!result.inputs.empty()) watchInputs(result.inputs);
        window.watcher.anySource = !result.ok;
        if (result.ok && load(result.library, first, why)) {
            char text[64];
            std::snprintf(text, sizeof text, " (built and loaded in %.2f s)",
                          static_cast<double>(monotonicNs() - started) / 1e9);
            say("watching " + std::to_string(window.inputs.size()) + " file" + (window.inputs.size() == 1 ? "" : "s") +
                text + "; save to see a change, Ctrl-C to end");
            break;
        }
        if (!result.ok) {
            std::fputs(result.output.c_str(), stderr);
            say(result.firstError + "; waiting for a save that builds");
        } else {
            say("the build: " + why + "; waiting for the next save");
        }
        while (!saved(window.watcher, -1)) {
        }
    }
    window.current = first;
    // The window as the first build asks, or as the last window process left it.
    ViewerOptions options = handed.withOptions ? handed.options : ViewerOptions{};
    if (!handed.withOptions) options.zoom = false;  // as a program without options
    window.title = handed.withOptions && options.title != nullptr ? handed.title : ViewerTitle;
    options.title = window.title.c_str();
    if (carry.valid) {
        options.width = carry.width;
        options.height = carry.height;
        viewer.camera.elevation = viewer.camera.committedElevation = carry.elevation;
        viewer.camera.azimuth = viewer.camera.committedAzimuth = carry.azimuth;
    }
    viewer.host.depthBuffer = true;  // for a later build that asks for depth
    viewer.host.overlay = overlayFrame;
    std::vector<char*> argv = argvOf(request.arguments);
    int argc = static_cast<int>(argv.size()) - 1;
    startViewer(argc, argv.data(), drawLiveScene, options);
    std::exit(EXIT_SUCCESS);
}

}  // namespace quorvane::live

// Taken by the host executable, which exports it, so the builds' calls come
// here (see runThreadExits); everyone else's go on to the C++ runtime's.
extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso) noexcept {
    using quorvane::live::threadExits;
    if (quorvane::live::window.request != nullptr && quorvane::live::inBuild(dso)) {
        threadExits.push_back({destructor, object, dso});
        return 0;
    }
    using Next = int (*)(void (*)(void*), void*, void*);
    static const Next next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "__cxa_thread_atexit"));
    return next != nullptr ? next(destructor, object, dso) : 0;
}
