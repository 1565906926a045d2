// What the rest of the web layer calls of the browser's GL (web/gl/).
#pragma once

namespace quorvane_web {

// Everything drawn so far reaches WebGL, so the canvas shows it (a screenshot).
void finishDrawing();

// The frame is complete (glutSwapBuffers): finishDrawing, and the friendly
// checks count the frame.
void endFrame();

}  // namespace quorvane_web
