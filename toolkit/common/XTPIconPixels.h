// The pixel rules of the icon store, over memory: generated pictures (faded, shadow, disabled,
// premultiplied), strip cutting, which image serves which command, the nearest stored width,
// the toolbar resource layout and the archive's bitmap record.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArchive.h"

#include <cstddef>
#include <utility>
#include <vector>

// Each channel c becomes trunc(c x (1 - f) + 255 f).
COLORREF LightenColor(COLORREF colour, double f);
// trunc(255 x ((0.587 green + 0.299 red + 0.114 blue) / 255) ^ 0.5).
BYTE XTPDisabledGrey(BYTE red, BYTE green, BYTE blue);
// The shadow of a picture: each channel of the colour x 0.75, truncated.
COLORREF XTPShadowColor(COLORREF colour);

// Pixels are 4 bytes each: blue, green, red, alpha. The alpha-picture rules keep alpha.
void XTPFadeAlphaPixels(BYTE* pixels, size_t count);
void XTPShadowAlphaPixels(BYTE* pixels, size_t count, COLORREF shadow);
void XTPDisableAlphaPixels(BYTE* pixels, size_t count);
void XTPPremultiplyPixels(BYTE* pixels, size_t count);
// The icon rules: only pixels whose mask pixel (same layout) is black change.
void XTPFadeIconPixels(BYTE* colour, const BYTE* mask, size_t count);
void XTPShadowIconPixels(BYTE* colour, const BYTE* mask, size_t count, COLORREF shadow);
void XTPDisableIconPixels(BYTE* colour, const BYTE* mask, size_t count);

// Cuts a 32-bit strip of rows x (sections x cx) pixels: run k of each row goes to section k.
std::vector<std::vector<BYTE>> XTPSplitStrip(const BYTE* pixels, int width, int rows, int cx);

// Which image serves which command: (command ID, image index) in entry order.
std::vector<std::pair<UINT, int>> XTPAssignImages(int images, const UINT* ids, int count);

// Index of the width nearest to wanted (the first of equals); -1 for none.
int XTPNearestWidth(const int* widths, int count, int wanted);

// A toolbar resource: version, image width, image height, item count, then the IDs.
struct XTPToolBarInfo {
    std::vector<UINT> ids;  // separators left out
    int cx = 0;
    int cy = 0;
};
BOOL XTPParseToolBarResource(const void* data, size_t size, XTPToolBarInfo& info);

// One bitmap of the archive: a 52-byte header (40-byte information header and 12 bytes of
// masks or colours) and its pixels. Empty when it has no header.
struct XTPBitmapRecord {
    alignas(4) BYTE header[52] = {};
    std::vector<BYTE> pixels;
    bool empty = true;

    const BITMAPINFOHEADER& Info() const;
    // Bytes the header's rows need.
    size_t NeededBytes() const;
};
void XTPWriteBitmapRecord(CArchive& ar, const XTPBitmapRecord& record);
// Raises the archive exception for a header the system could not build a picture from and for
// more pixels than the header needs; the end-of-file exception when the archive runs out.
XTPBitmapRecord XTPReadBitmapRecord(CArchive& ar);
