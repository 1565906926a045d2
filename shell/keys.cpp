#include "shell/keys.h"

int lastKey = -1;

void onKeyboard(unsigned char key, int, int) { lastKey = key; }

int pollKey() {
    const int key = lastKey;
    lastKey = -1;
    return key;
}
