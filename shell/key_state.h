// Internal to the libraries (tests include it): the key latch's state.
#pragma once

namespace quorvane::detail {

struct KeyState {
    int lastKey = -1;  // the latched key code 0-255, or -1 when none is waiting
};

}  // namespace quorvane::detail
