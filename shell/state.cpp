#include "shell/state.h"

namespace quorvane::detail {

ViewerState viewer;

}  // namespace quorvane::detail
