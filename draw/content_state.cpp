/*
 * Gives the shared image and model tables their single definition.
 */
#include "draw/content_state.h"

namespace quorvane::detail {

// Both tables start empty: slotOf returns null until takeSlot adds a slot.
ContentState content;

}  // namespace quorvane::detail
