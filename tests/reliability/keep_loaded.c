/* Preloaded into the sanitizer build of the viewer by sanitized_viewer.py:
 * makes dlclose() keep every library mapped. Mesa unloads its driver when
 * the display closes, before LeakSanitizer looks at the heap at exit; once
 * unloaded, the driver's own globals are no longer scanned and its stack
 * frames name no module, so its records could be neither found reachable nor
 * told apart from the viewer's. Nothing is unloaded for good at exit anyway. */
#include <dlfcn.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
