#include <quorvane/shell/keys.h>

#include "shell/input_record.h"
#include "shell/input_state.h"
#include "shell/key_state.h"

namespace quorvane {

namespace detail {
KeyState keys;
}  // namespace detail

void onKeyboard(unsigned char key, int, int) {
    detail::recordedKey(key, false, true);
    detail::keys.lastKey = key;
    detail::recordKeyDown(key);
}

int pollKey() {
    const int key = detail::keys.lastKey;
    detail::keys.lastKey = -1;
    return key;
}

}  // namespace quorvane
