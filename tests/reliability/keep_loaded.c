/* Preloaded into the sanitizer build of the viewer by sanitized_viewer.py:
 * makes dlclose() keep every library mapped. Mesa unloads its driver when
 * the display closes, before LeakSanitizer looks at the heap at exit; once
 * unloaded, the driver's own globals are no longer scanned and its stack
 * frames name no module, so its records could be neither found reachable nor
 * told apart from the viewer's. Nothing is unloaded for good at exit anyway.
 * With QUORVANE_LEAK_ON_PURPOSE set it also leaks one block at start: the
 * test's control that a leak outside Mesa is reported through the
 * suppressions (Mesa's own leaks come and go with timing). */
#include <dlfcn.h>
#include <stdlib.h>

static void* volatile held;

__attribute__((constructor)) static void leakOnPurpose(void) {
    if (getenv("QUORVANE_LEAK_ON_PURPOSE")) {
        held = malloc(4321);
        held = NULL;
    }
}

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
