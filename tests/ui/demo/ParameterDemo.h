// Three windows with the parameter control holding every kind of item: one from the top of the
// list, one at its pads and one scrolled to its end (the last two side by side in rest).
#pragma once

#include <windows.h>

// Creates the windows at the screen rectangles; they live until the program ends.
bool CreateParameterDemo(const RECT& top, const RECT& rest);
