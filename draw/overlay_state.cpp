/*
 * Gives the shared overlay flag its single definition.
 */
#include "draw/overlay_state.h"

namespace quorvane::detail {

// False until a beginOverlay sets it.
bool drawingInOverlay = false;

}  // namespace quorvane::detail
