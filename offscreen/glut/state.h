// The off-screen platform's state: one window drawn into an EGL pbuffer,
// timers on a virtual clock, and the input script turned into the callbacks X
// events would give, as freeglut's loop gives them. Both the viewer's table
// (viewer_table.cpp) and the GLUT calls of other programs (adapter.cpp) run on it.
// Private to the library.
#pragma once

#include <GL/freeglut.h>

#include <cstdint>
#include <string>
#include <vector>

#include "offscreen/channel.h"
#include "offscreen/script.h"
#include "shell/callbacks.h"

namespace quorvane::offscreen {

using detail::Callbacks;

// Work a window has pending, done in the work step of a loop pass, as freeglut
// keeps it.
enum Work : unsigned {
    InitWork = 1,
    SizeWork = 2,
    PositionWork = 4,
    VisibilityWork = 8,
    DisplayWork = 16,
};

// What the window system would have queued for the program: freeglut's own
// configure event at window creation, the visibility change and the exposure
// when the window is mapped, the configure events of later moves and resizes,
// and the pointer's move after a glutWarpPointer.
struct WindowEvent {
    enum Kind { Configure, Visibility, Expose, Warp } kind;
    int x = 0, y = 0, width = 0, height = 0;
    int status = GLUT_FULLY_RETAINED;
};

struct Window {
    int id = 0;  // 0: no window
    std::string title;
    // What the program sees: set by the configure events, 0 until the first.
    int x = 0, y = 0, width = 0, height = 0;
    // The size of the drawing surface and where the window lies.
    int surfaceWidth = 0, surfaceHeight = 0, placedX = 0, placedY = 0;
    int desiredWidth = 0, desiredHeight = 0, desiredX = 0, desiredY = 0;
    bool visible = false;
    bool desiredVisible = true;
    bool ignoreKeyRepeat = false;
    unsigned work = 0;
    Callbacks callbacks;                // the window's, in the viewer's one table
    void (*visibility)(int) = nullptr;  // a GLUT program's, called through windowStatus as freeglut does
    void* data = nullptr;
};

struct Timer {
    std::int64_t due;
    std::uint64_t order;  // timers due at once fire in the order they were set
    void (*callback)(int);
    int value;
};

struct Pointer {
    int x = 0, y = 0;     // last position in window pixels
    bool inside = false;  // starts outside the window
    unsigned buttons = 0; // bit per GLUT button held
};

struct Glut {
    bool initialised = false;
    std::string programName;
    unsigned displayMode = GLUT_RGBA | GLUT_SINGLE | GLUT_DEPTH;
    int initX = -1, initY = -1, initWidth = 300, initHeight = 300;
    bool initPositionSet = false, initSizeSet = false;
    int contextMajor = 1, contextMinor = 0, contextFlags = 0, contextProfile = 0;
    int actionOnClose = GLUT_ACTION_EXIT;
    int keyRepeat = GLUT_KEY_REPEAT_DEFAULT;
    bool skipStaleMotion = false;

    std::int64_t now = 0;  // the virtual clock, ms since glutInit
    std::vector<Timer> timers;
    std::uint64_t timersSet = 0;
    void (*idle)() = nullptr;

    Window window;
    std::vector<WindowEvent> windowEvents;
    bool running = false;
    int modifiers = -1;  // -1: outside an input callback

    Script script;
    std::size_t nextEvent = 0;
    // The script's frame times ("k time MS"), in frame order, and the next
    // one not yet reached.
    std::vector<ScriptEvent> frameTimes;
    std::size_t nextFrameTime = 0;
    Pointer pointer;

    std::int64_t framesDrawn = 0;
};

extern Glut glut;

// The recording asked for by the recorder (from the environment).
struct Recording {
    int fd = -1;  // the channel's write end
    std::int64_t frames = 0;
    int width = 0, height = 0;  // 0: the program's own size
    bool allPixels = false;
    std::vector<std::int64_t> pixelFrames;  // sorted
    std::vector<std::uint8_t> pixels;       // the last frame read back, its memory used again
};

extern Recording recording;

// link.cpp: the channel to the recorder.
void readRecording();
void sendWindow(int width, int height);
// Frame k shown: its record, with its pixels read back when the recorder keeps them.
void sendFrame(std::int64_t frame, std::int64_t time, int width, int height);
void sendDone(std::int64_t nextTimer);
// Tells the recorder what went wrong and ends the program.
[[noreturn]] void problem(const std::string& message);
// Ends the program at once, its standard streams flushed, with status.
[[noreturn]] void endProgram(int status);

// context.cpp: the EGL context and its pbuffer.
void createContext(int width, int height);
void resizeSurface(int width, int height);
void readPixels(int width, int height, std::uint8_t* rgb);  // width x height x 3 bytes, rows bottom-up
void finishFrame();

// window.cpp: the platform's calls, made by the viewer's table and the GLUT
// adapter alike. A call the program makes out of order (before the window
// system or the window exists) stops it with a problem naming the call.
void requireInit(const char* call);
Window& currentWindow(const char* call);
void initialise(int* argc, char** argv);  // glutInit: the recording, the clock at 0, the X options taken out
void setInitialPosition(int x, int y);
void setInitialSize(int width, int height);
void createWindow(const char* title);     // the one window, as glut.displayMode and the initial values say
void listen(const Callbacks& callbacks);  // each callback the table has, for the window
void postRedisplay();
void present();                           // a buffer swap
void warning(const std::string& message); // on stderr; the program goes on

// loop.cpp
void setTimer(unsigned milliseconds, void (*callback)(int), int value);
void runLoop();       // passes until the program leaves the loop or closes its window
void runOnePass();    // one pass, for a program that runs its own loop
void frameShown();    // a buffer swap, or the end of a single-buffered display
void postWindowEvent(const WindowEvent& event);

}  // namespace quorvane::offscreen
