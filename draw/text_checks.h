// Internal to the toolkit: the friendly checks of drawText and textWidth (see
// draw/checks.h). Compiled in only with QUORVANE_CHECKS.
#pragma once

#if QUORVANE_CHECKS

#include "draw/checks.h"

namespace quorvane::detail {

// Reports a null text, and a NaN or infinite x, y or height, given to
// drawText (whose operation scope is `operation`). A position or height
// reported here is not reported again for the vertices drawn from it.
void checkDrawText(const CheckedOperation& operation, float x, float y, float height, const char* text);
// Reports a null text, and a NaN or infinite height, given to textWidth.
void checkTextWidth(float height, const char* text);

}  // namespace quorvane::detail

#endif
