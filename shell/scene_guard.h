// Internal to the libraries: the scene call of each frame, guarded. A scene
// that throws ends the program with a message naming the frame and what was
// thrown, and a plain failure status, instead of an abort.
#pragma once

#include <string>

namespace quorvane::detail {

// What the exception being handled is, for a message: "std::runtime_error:
// out of lives", or what can be told of a value that is no std::exception.
// Only inside a catch block.
std::string describeCurrentException();

// Calls drawScene (through the checks, if built with them); frame is the
// frame's number, for the message.
void drawGuardedScene(void (*drawScene)(), long frame);

}  // namespace quorvane::detail
