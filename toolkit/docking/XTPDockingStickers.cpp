/*
 * Works out docking sticker geometry and lookups without touching a window or device context. The
 * lookups and the hit test share kStickerPartOrder, so reordering it changes image entries, region
 * slots and which part wins a hit. Pixels are read through callbacks, which keeps the scan and the
 * hit test independent of any image.
 */
#include "toolkit/docking/XTPDockingStickers.h"

#include "toolkit/common/XTPDockingContextArithmetic.h"

#include <algorithm>

int XTPStickerEntryOf(int part, bool highlighted)
{
    // Highlighted entries follow the five plain ones, so the part at index 2 gives 2 or 7.
    for (int i = 0; i < 5; ++i)
        if (kStickerPartOrder[i] == part)
            return i + (highlighted ? 5 : 0);
    return -1;
}

int XTPStickerRegionSlot(int kind)
{
    // Tested first, because a kind with every cross bit set would not equal a single part below.
    if ((kind & kStickerCross) == kStickerCross)
        return 4;
    for (int i = 0; i < 4; ++i)
        if (kStickerPartOrder[i] == kind)
            return i;
    return -1;
}

int XTPStickerSheetOf(int scheme)
{
    switch (scheme) {
    case 2: return kStickerSheetOlive;
    case 3: return kStickerSheetSilver;
    default: return kStickerSheetBlue;
    }
}

RECT XTPStickerCrossRect(const RECT& target)
{
    const LONG cx = (target.left + target.right) / 2, cy = (target.top + target.bottom) / 2;
    return RECT{cx - 46, cy - 46, cx - 46 + kStickerCrossSize, cy - 46 + kStickerCrossSize};
}

void XTPEdgeStickerRects(const RECT& d, RECT out[4])
{
    const LONG cx = (d.left + d.right) / 2, cy = (d.top + d.bottom) / 2;
    // Each sticker is 43 along its edge and 30 deep, starting 16 inside.
    out[0] = RECT{cx - 21, d.top + 16, cx + 22, d.top + 46};
    out[1] = RECT{d.left + 16, cy - 21, d.left + 46, cy + 22};
    out[2] = RECT{cx - 21, d.bottom - 46, cx + 22, d.bottom - 16};
    out[3] = RECT{d.right - 46, cy - 21, d.right - 16, cy + 22};
}

void XTPTranslucentAttachParts(const RECT& rect, RECT& main, RECT& tab)
{
    const LONG e = XTPAttachTabHeight(rect);
    main = rect;
    main.bottom -= e;
    // The tab is at most 50 wide: a rectangle 30 wide gives 25.
    const LONG width = std::min<LONG>(rect.right - rect.left - 5, 50);
    tab = RECT{rect.left + 5, main.bottom, rect.left + 5 + width, main.bottom + e};
}

// Runs are half-open and ordered by row: set pixels 2 to 4 give start 2, end 5.
std::vector<XTPScanRun> XTPScanLineRuns(int width, int height,
                                        const std::function<bool(int x, int y)>& isSet)
{
    std::vector<XTPScanRun> runs;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && !isSet(x, y))
                ++x;
            const int start = x;
            while (x < width && isSet(x, y))
                ++x;
            if (x > start)
                runs.push_back({y, start, x});
        }
    }
    return runs;
}

int XTPStickerHitPart(int kind, const std::function<bool(int part)>& partHasPixel)
{
    for (int part : kStickerPartOrder)
        if ((kind & part) && partHasPixel(part))
            return part;
    return 0;
}
