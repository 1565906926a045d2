/*
 * One slot in the shared viewer state holds the newest key press until a poll empties it.
 */
#include <quorvane/shell/keys.h>

#include "shell/input_record.h"
#include "shell/state.h"

namespace quorvane {

using detail::viewer;

void onKeyboard(unsigned char key, int, int) {
    detail::recordedKey(key, false, true);
    viewer.keys.lastKey = key;
    detail::recordKeyDown(key);
}

int pollKey() {
    const int key = viewer.keys.lastKey;
    // Without this, later polls would repeat the same press.
    viewer.keys.lastKey = -1;
    return key;
}

}  // namespace quorvane
