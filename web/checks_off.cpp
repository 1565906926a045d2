// Without the friendly checks: nothing is reported (checks_on.cpp replaces this).
#include "checks.h"

namespace quorvane_web {

void noteEnable(GLenum, bool) {}

}  // namespace quorvane_web
