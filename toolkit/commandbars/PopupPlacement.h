// Pure rules of where a popup bar goes: its direction and origin from the opening control,
// its position on the work area (flipping and scrolling), and the scrolled layout.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"

#include <vector>

// Direction bits of a popup bar.
constexpr int kPopupLeft = 1;
constexpr int kPopupDown = 2;

constexpr int kScrollAreaHeight = 16;
constexpr int kWorkAreaBottomGap = 5;

struct PopupPlacement {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int direction = 0;
    BOOL scrolling = FALSE;
};

// Places a popup of size (cx, cy) whose origin is (x, y) given its direction and exclusion
// rectangle (screen coordinates) on the work area.
PopupPlacement AdjustPopupPosition(int x, int y, int cx, int cy, int direction,
                                   const CRect& exclude, const CRect& workArea);

// One control of a scrolled popup: its height and whether a separator goes before it.
struct ScrollItem {
    int height = 0;
    BOOL group = FALSE;
    BOOL visible = TRUE;  // hide flags other than scrolled-out are 0
    // Results.
    int top = 0;
    BOOL scrolledOut = FALSE;
};

struct ScrollLayout {
    int first = 0;
    int end = 0;
    CRect scrollUp;
    CRect scrollDown;
};

// Lays out items from the first visible position (top) or up to the end position (from the
// bottom) in a client of the given size with the margins.
ScrollLayout LayoutScrolledItems(std::vector<ScrollItem>& items, int first, int end,
                                 BOOL fromBottom, CSize client, const CRect& margins,
                                 int separatorHeight);

// The animation kind (2 slide, 3 unfold, 4 fade, 5 none) for an "Animation" option: 0 follows
// the system's menu animation and fade settings, 1 picks by random (0-2), 2-5 stay.
int PopupAnimationType(int option, int random, BOOL systemAnimation, BOOL systemFade);
