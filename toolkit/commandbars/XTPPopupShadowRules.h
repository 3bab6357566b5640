// The popup shadows without windows: where a strip goes, how it joins a strip of the other
// orientation, and the alpha ramp of a layered strip.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"

// Strip thickness: 4 with layered windows, else 2.
int XTPPopupShadowThickness(BOOL alpha);
// The bottom (horizontal) or right strip of a bar's screen rectangle.
CRect XTPPopupShadowStrip(BOOL horizontal, const CRect& bar, int thickness);
// A new strip extended to meet an existing strip of the other orientation; unchanged when they
// do not meet.
CRect XTPPopupShadowJoin(BOOL horizontal, const CRect& strip, const CRect& other);
// One pixel of a layered strip of cx x cy: alpha in the top byte, the colour scaled below it.
// x counts from the strip's left, yTop from its top.
DWORD XTPPopupShadowPixel(BOOL horizontal, BOOL theme, int x, int yTop, int cx, int cy,
                          COLORREF colour);
