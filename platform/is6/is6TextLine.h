// One line of text measured and drawn antialiased through a LOGFONT (Windows build only).
#pragma once

#include "WinTypes.h"

// Width and height in pixels of text laid out in bounds with the DrawText format flags.
BOOL _is6_GetTextLineSize2(const char* text, const LOGFONTA* font, const RECT* bounds,
                           UINT format, UINT reserved, int* width, int* height);
// Opacity 0..1 of the text drawn by _is6_DrawSmoothTextOnRGB2 (1.0 at start).
BOOL _is6_SetTextTransparency(double opacity);
// Draws text in colour over a 24-bit R, G, B buffer, the glyph edges blended at `smoothing`
// (2: antialiased), laid out in rect with the DrawText format flags. background is the colour
// the caller filled the buffer with; the text is blended over the pixels themselves.
BOOL _is6_DrawSmoothTextOnRGB2(BYTE* rgb, UINT width, UINT height, UINT rowBytes,
                               const char* text, const LOGFONTA* font, UINT smoothing,
                               const RECT* rect, UINT format, COLORREF background,
                               COLORREF colour);
