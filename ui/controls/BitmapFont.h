// The built-in dot-matrix font that labels images drawn into display buffers.
#pragma once

#include "WinTypes.h"

constexpr int kFontAtlasWidth = 512;
constexpr int kFontAtlasHeight = 66;
constexpr int kFontCellWidth = 16;
constexpr int kFontCellHeight = 22;
// Atlas cell values.
constexpr BYTE kFontBackground = 0;
constexpr BYTE kFontUnlitDot = 1;
constexpr BYTE kFontLitDot = 2;

// The atlas: 512 x 66 bytes, row-major, top row first; three bands of 32 glyph cells for the
// characters 32-63, 64-95 and 96-127.
const BYTE* BitmapFontAtlas();

// Draws text into a 32-bit bottom-up buffer (blue, green, red, a fourth byte left alone) with
// its top-left cell corner at (x, y) counted from the top. colour is a COLORREF. blend 0 first
// clears a black box behind the text; blend 1 darkens the cells and lights the dots over what is
// there. Every pixel is clipped to the buffer.
void DrawBitmapFontText(BYTE* pixels, int width, int height, int x, int y, double scale,
                        const char* text, COLORREF colour, int blend);
