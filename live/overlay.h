// What quorvane-live draws over a frame: the last good picture, kept when a
// scene failed, and a message, both in window pixels with the GL state
// saved and restored around them.
#pragma once

#include <string>
#include <vector>

namespace quorvane::live {

struct Message {
    std::string headline;  // "scene.cpp:12: expected ';' before '}' token"
    std::string hint;      // what happens next
};

struct Still {
    bool valid = false;
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // RGB, bottom row first
};

// The picture on screen now (the front buffer: the last frame shown).
void captureStill(Still& still, int width, int height);
void drawStill(const Still& still);
// A box along the top of the window with the headline and the hint, wrapped to its width.
void drawMessage(const Message& message, int width, int height);

}  // namespace quorvane::live
