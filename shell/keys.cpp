#include <quorvane/shell/keys.h>

#include "shell/state.h"

namespace quorvane {

using detail::viewer;

void onKeyboard(unsigned char key, int, int) {
    viewer.keys.lastKey = key;
    detail::recordKeyDown(key);
}

int pollKey() {
    const int key = viewer.keys.lastKey;
    viewer.keys.lastKey = -1;
    return key;
}

}  // namespace quorvane
