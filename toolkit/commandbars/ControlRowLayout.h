// The row layout of a bar's controls over measured sizes: wrapping to a length, the width
// search, placing, centring, right alignment and stretching. Pure: no window, no drawing.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"

#include <vector>

// Layout mode bits.
constexpr DWORD kLayoutStretch = 0x001;
constexpr DWORD kLayoutMruWidth = 0x004;
constexpr DWORD kLayoutHorzDock = 0x008;
constexpr DWORD kLayoutVertical = 0x010;
constexpr DWORD kLayoutLengthIsHeight = 0x020;
constexpr DWORD kLayoutCommit = 0x040;
constexpr DWORD kLayoutNoWrap = 0x080;
constexpr DWORD kLayoutWrapTwice = 0x100;

constexpr int kGroupGap = 6;

struct ControlLayoutItem {
    // Inputs.
    CSize size;
    BOOL visible = TRUE;  // hide flags 0 or only the wrapped-out flag
    BOOL group = FALSE;
    BOOL rightAlign = FALSE;
    BOOL stretched = FALSE;
    // Results.
    CRect rect;
    CRect rowRect;
    BOOL wrap = FALSE;
    BOOL hidden = FALSE;
};

// Wraps at width w; returns the number of rows. Bit 0x001 of flags is set when a break was
// made (or items were hidden).
int WrapControls(std::vector<ControlLayoutItem>& items, int width, DWORD& flags);
// Places the visible items into rows (columns when vertical); the size they take.
CSize PlaceControls(std::vector<ControlLayoutItem>& items, BOOL vertical);
// The whole layout after measuring: wrap or fit, place, minimum and stretch, centre and
// borders, then right alignment and stretching when committing. mruWidth serves 0x004/0x100.
CSize LayoutControlRows(std::vector<ControlLayoutItem>& items, int length, DWORD mode,
                        const CRect& borders, int minLength, int mruWidth);
// The size of a bar with no visible control.
CSize EmptyBarSize(DWORD mode, const CRect& borders, int minLength);
