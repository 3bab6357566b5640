// Where a popup bar goes on the work area, and its scrolled layout.
#include "toolkit/commandbars/PopupPlacement.h"

#include <algorithm>

PopupPlacement AdjustPopupPosition(int x, int y, int cx, int cy, int direction,
                                   const CRect& exclude, const CRect& workArea)
{
    const CRect& w = workArea;
    const int bottom = w.bottom - kWorkAreaBottomGap;
    // An exclusion rectangle without width or height counts as a plain point on that axis, where
    // there is no control to keep clear of.
    const BOOL pointX = exclude.Width() == 0;
    const BOOL pointY = exclude.Height() == 0;
    BOOL scrolling = FALSE;

    // With the exclusion at 300..380 and cx 120, left and down together align the right edges (x =
    // 260), while left alone puts the popup beside it (x = 180).
    if (direction == (kPopupLeft | kPopupDown) && !pointX)
        x = exclude.right - cx;
    else if ((direction & kPopupLeft) && !pointX)
        x = exclude.left - cx;
    else if (direction & kPopupLeft)
        x -= cx;

    if (pointY && y > bottom) {
        y -= cy;
    } else if (y + cy > bottom) {
        if (pointY) {
            // On a work area from 0 to 800 the usable bottom is 795: a popup 500 high opened at y
            // = 350 slides up to 295, while one opened at 600 flips above its point to 100.
            y = y < (bottom - w.top) / 2 ? bottom - cy : y - cy;
        } else if (!(direction & kPopupDown)) {
            y = bottom - cy;
        } else {
            y = exclude.top - cy;
            if (y < w.top) {
                scrolling = TRUE;
                // The popup fits neither below nor above the exclusion, so the exclusion's centre
                // picks the side it is cut to. On a work area of 0..600 with the exclusion at
                // 400..420 it gets y = 0 and cy = 400.
                if ((exclude.top + exclude.bottom) / 2 > (w.top + w.bottom) / 2) {
                    y = w.top;
                    cy = exclude.top - w.top;
                } else {
                    y = exclude.bottom;
                    cy = bottom - exclude.bottom;
                }
            }
        }
        y = std::max<int>(y, w.top);
        if (y + cy > bottom) {
            scrolling = TRUE;
            cy = bottom - y;
        }
    }

    if (x + cx > w.right) {
        if (pointX) {
            x = x > w.right ? x - cx : w.right - cx;
        } else if (!(direction & kPopupDown)) {
            x = exclude.left - cx;
            direction |= kPopupLeft;
        } else {
            x = w.right - cx;
            direction |= kPopupLeft;
        }
    }
    // Runs after the right-edge test, so a side popup that was flipped left and does not fit there
    // returns to the right of the exclusion. The returned direction reports the final side.
    if (x < w.left) {
        if (pointX) {
            if (direction & kPopupLeft) {
                x = 0;
                direction &= ~kPopupLeft;
            }
        } else {
            x = (direction & kPopupDown) ? w.left : exclude.right;
            direction &= ~kPopupLeft;
        }
    }
    return {x, y, cx, cy, direction, scrolling};
}

namespace {

CRect BandAt(CSize client, const CRect& margins, int top)
{
    return CRect(margins.left, top, client.cx - margins.right, top + kScrollAreaHeight);
}

}  // namespace

ScrollLayout LayoutScrolledItems(std::vector<ScrollItem>& items, int first, int end,
                                 BOOL fromBottom, CSize client, const CRect& margins,
                                 int separatorHeight)
{
    const int count = (int)items.size();
    ScrollLayout out;
    for (ScrollItem& item : items) {
        item.scrolledOut = FALSE;
        item.top = 0;
    }
    if (!fromBottom) {
        // A lone first item is shown instead of being replaced by a scroll band.
        if (first == 1)
            first = 0;
        first = std::clamp(first, 0, count);
        int y = margins.top;
        if (first > 0) {
            out.scrollUp = BandAt(client, margins, margins.top);
            y += kScrollAreaHeight;
        }
        for (int i = 0; i < first; ++i)
            items[i].scrolledOut = TRUE;
        out.first = first;
        out.end = count;
        BOOL firstPlaced = TRUE;
        for (int i = first; i < count; ++i) {
            ScrollItem& item = items[i];
            if (!item.visible)
                continue;
            const int top = y + (item.group && !firstPlaced ? separatorHeight : 0);
            // Room for the lower band is held back for every item, the last included. With cy 100,
            // bottom margin 2 and items 20 high starting at y = 2, the fourth ends at 82 and
            // stays, and the fifth is scrolled out.
            if (client.cy - (top + item.height) < margins.bottom + kScrollAreaHeight) {
                out.end = i;
                for (int k = i; k < count; ++k)
                    items[k].scrolledOut = TRUE;
                break;
            }
            item.top = top;
            y = top + item.height;
            firstPlaced = FALSE;
        }
        if (out.end < count)
            out.scrollDown =
                BandAt(client, margins, client.cy - margins.bottom - kScrollAreaHeight);
        return out;
    }

    if (end == count - 1)
        end = count;
    end = std::clamp(end, 0, count);
    int y = client.cy - margins.bottom;
    if (end < count) {
        out.scrollDown = BandAt(client, margins, y - kScrollAreaHeight);
        y -= kScrollAreaHeight;
    }
    for (int k = end; k < count; ++k)
        items[k].scrolledOut = TRUE;
    out.end = end;
    out.first = end;
    BOOL leftOut = FALSE;
    for (int i = end - 1; i >= 0; --i) {
        ScrollItem& item = items[i];
        if (!item.visible)
            continue;
        const int top = y - item.height;
        // Filling upward keeps 16 free for the upper band. With cy 100, bottom margin 2 and six
        // ungrouped items 20 high, the tops are 78, 58, 38 and 18, so first becomes 2.
        if (top < kScrollAreaHeight) {
            for (int k = 0; k <= i; ++k)
                items[k].scrolledOut = TRUE;
            out.first = i + 1;
            leftOut = TRUE;
            break;
        }
        item.top = top;
        y = top - (item.group ? separatorHeight : 0);
        out.first = i;
    }
    if (leftOut)
        out.scrollUp = BandAt(client, margins, margins.top);
    return out;
}

int PopupAnimationType(int option, int random, BOOL systemAnimation, BOOL systemFade)
{
    constexpr int kSlide = 2, kUnfold = 3, kFade = 4, kNone = 5;
    // Options 2 to 5 are the kinds themselves and pass through, and an unknown option means no
    // animation. The fade setting counts only while system animation is on.
    switch (option) {
    case 0:
        if (!systemAnimation)
            return kNone;
        return systemFade ? kFade : kUnfold;
    case 1:
        return random == 0 ? kFade : random == 1 ? kUnfold : kSlide;
    case kSlide:
    case kUnfold:
    case kFade:
    case kNone:
        return option;
    default:
        return kNone;
    }
}
