// The system values the colour table and the drawing helpers read: system colours and the
// display depth. Tests may put a depth provider in place.
#pragma once

#include "WinTypes.h"

// The system colour of an index 1-27 (GetSysColor; a classic fixed set natively).
COLORREF XTPSystemColor(int index);

// Bits per pixel of a device context (of the desktop window for null); 0 when none is had.
using XTPDisplayDepthProvider = int (*)(HDC dc);
int XTPDisplayBitsPerPixel(HDC dc);
// Returns the provider it replaces; null puts the system's back.
XTPDisplayDepthProvider XTPSetDisplayDepthProvider(XTPDisplayDepthProvider provider);
// The system's own answer (GetDeviceCaps; 32 natively).
int XTPSystemDisplayBitsPerPixel(HDC dc);
