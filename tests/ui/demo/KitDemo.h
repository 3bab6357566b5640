// A second dark window with the rest of the kit: step bar, histograms, curve editors, pads,
// connector, headers, combo boxes (one dropped down), an in-place field and the side panels.
#pragma once

#include "platform/fw/CWnd.h"

// Creates the window at the screen rectangle; it lives until the program ends.
HWND CreateKitDemo(const RECT& rect);
