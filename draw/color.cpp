/*
 * Both forms end in emitColor, which hands the components to glColor3f unchanged.
 */
#include <quorvane/draw/color.h>

#include "draw/emit.h"

namespace quorvane {

void setColor(float r, float g, float b) { emitColor(Color3{r, g, b}); }

void setColor(Color3 color) { emitColor(color); }

}  // namespace quorvane
