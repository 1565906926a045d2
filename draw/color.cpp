#include "draw/color.h"

#include "draw/emit.h"

void setColor(float r, float g, float b) { emitColor(Color3{r, g, b}); }

void setColor(Color3 color) { emitColor(color); }
