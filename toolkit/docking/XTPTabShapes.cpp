// Shaped tabs, stacked bars and frame-wide gradients.
#include "toolkit/docking/XTPTabShapes.h"

#include "toolkit/docking/XTPTabGeometry.h"

#include <algorithm>

// Works out where shaped tabs, stacked bars and frame-wide gradients lie, as plain arithmetic with
// no shared state. Outlines are built from a length and a depth as if the tab sat on a top strip,
// and TabTurnPoint then places each point in the item's real rectangle, while TurnTabPixels does
// the same for a finished image. On bottom and right strips across counts back from the last
// pixel: with item.bottom 20, across 0 is row 19. The two stacked-bar functions repeat the same
// sums, so a change to one needs the matching change in the other.
POINT TabTurnPoint(const RECT& item, int position, int along, int across)
{
    switch (position) {
    case kTabPositionLeft: return POINT{item.left + across, item.top + along};
    case kTabPositionBottom: return POINT{item.left + along, item.bottom - 1 - across};
    case kTabPositionRight: return POINT{item.right - 1 - across, item.top + along};
    default: return POINT{item.left + along, item.top + across};
    }
}

int TabItemLengthAlong(const RECT& item, int position)
{
    return IsHorizontalTabPosition(position) ? item.right - item.left : item.bottom - item.top;
}

int TabItemDepth(const RECT& item, int position)
{
    return IsHorizontalTabPosition(position) ? item.bottom - item.top : item.right - item.left;
}

TabSlantedShape TabSlantedOutline(int length, int depth)
{
    const int L = 0, T = 0, R = length, B = depth;
    // The slant runs at 45 degrees and its foot falls before the leading edge: depth 20 gives H =
    // 19, so the face ends at along 7 - 19 = -12.
    const int H = (B - 1) - T;
    TabSlantedShape s;
    s.face = {{R - 1, B - 1}, {R - 1, T + 2}, {L + 4, T + 2}, {L + 7 - H, B - 2}};
    s.outline = {{R, B - 2},     {R, T + 2},         {R - 2, T},        {L + 7, T},
                 {L + 2, T + 2}, {L + 5 - H, B - 2}, {L + 3 - H, B - 2}};
    s.light = {{R - 1, B - 1}, {R - 1, T + 2}, {R - 3, T}};
    s.innerLight = {{R - 2, T + 1}, {L + 7, T + 1}, {L + 3, T + 3}, {L + 6 - H, B - 2}};
    s.joinFrom = {L + 6 - H, B - 1};
    s.joinTo = {R, B - 1};
    return s;
}

TabTrapezoidShape TabTrapezoid(int length, int depth)
{
    TabTrapezoidShape s{};
    // Depth 21 gives base 20, slant 10 and left 5: the sides rise from 5 to 15, and the trailing
    // foot ends 5 past the item's length.
    s.base = depth - 1;
    s.slant = s.base / 2;
    s.left = s.slant / 2;
    s.right = length - s.slant / 2;
    const int h = s.slant, b = s.base;
    s.face[0] = {s.left, b};
    s.face[1] = {s.left + h, b - 2 * h};
    s.face[2] = {s.right, b - 2 * h};
    s.face[3] = {s.right + h, b};
    return s;
}

std::vector<RECT> TabStackedBarPlaces(RECT area, int height, int count, int selected,
                                      BOOL frameNone)
{
    std::vector<RECT> bars;
    const int left = frameNone ? area.left : area.left + 1;
    const int right = frameNone ? area.right : area.right - 1;
    int y = area.top + 1;
    for (int i = 0; i < count; ++i) {
        // At the first follower bars already holds the selected bar, so back() is valid. For an
        // area from 0 to 200 with height 20, count 5 and selected 1, the selected bar ends at 41
        // and the followers start at max(200 - 60, 61) = 140.
        if (selected >= 0 && i == selected + 1) {
            const int selectedBottom = bars.back().bottom;
            int start = std::max<int>(area.bottom - (count - selected - 1) * height,
                                 selectedBottom + height);
            start = std::min<int>(start, area.bottom - 1);
            // In an area too short for all bars the followers simply go on below the selected one,
            // never over it.
            if (start >= selectedBottom)
                y = start;
        }
        bars.push_back(RECT{left, y, right, y + height});
        y += height;
    }
    return bars;
}

RECT TabStackedClientRect(RECT area, int height, int count, int selected, BOOL frameNone)
{
    RECT r = area;
    if (selected >= 0 && selected < count) {
        r.top = area.top + height * (selected + 1) + 1;
        // Keeps at least one bar height for the client, the same minimum that TabStackedBarPlaces
        // leaves before the followers.
        r.bottom = std::max<int>(area.bottom - height * (count - selected - 1), r.top + height);
        if (selected == count - 1 && !frameNone)
            r.bottom -= 1;
    }
    if (!frameNone) {
        r.left += 1;
        r.right -= 1;
    }
    return r;
}

TabFrameGradientEnds TabFrameGradientWeights(int barLeft, int barRight, int frameLeft,
                                              int frameWidth, int screenWidth)
{
    // A narrow frame shows only part of the gradient: 800 wide on a 1920 screen, the span is 960
    // and a full-width bar ends at about 0.83.
    const int span = frameWidth > screenWidth / 2 ? frameWidth : screenWidth / 2;
    if (span <= 0)
        return {0.0f, 0.0f};
    return {static_cast<float>(barLeft - frameLeft) / static_cast<float>(span),
            static_cast<float>(barRight - frameLeft) / static_cast<float>(span)};
}

void TurnTabPixels(const unsigned* pixels, int width, int height, int position, unsigned* out)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The turned rows are height pixels long for left and right. As pixels move to other
            // places, out must not overlap the source.
            const unsigned p = pixels[y * width + x];
            switch (position) {
            case kTabPositionLeft: out[x * height + y] = p; break;
            case kTabPositionRight: out[x * height + (height - 1 - y)] = p; break;
            case kTabPositionBottom: out[(height - 1 - y) * width + x] = p; break;
            default: out[y * width + x] = p; break;
            }
        }
}

void TabUnturnedSize(int turnedWidth, int turnedHeight, int position, int* width, int* height)
{
    const bool across = position == kTabPositionLeft || position == kTabPositionRight;
    *width = across ? turnedHeight : turnedWidth;
    *height = across ? turnedWidth : turnedHeight;
}
