// Internal to the libraries: the platform's calls made through GLUT, for the
// tables of the platforms that have a GLUT (desktop_platform.cpp, and
// web/platform.cpp with the page's mends around them). See platform.h.
#pragma once

#include "shell/platform.h"

namespace quorvane::detail::glut {

void openWindow(int* argc, char** argv, const WindowRequest& window);
void listen(const Callbacks& callbacks);
void setTimer(unsigned milliseconds, void (*callback)(int value), int value);
void redisplay();
void run();
int now();
void present();
void windowSize(int* width, int* height);

}  // namespace quorvane::detail::glut
