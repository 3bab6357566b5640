// Tab-strip arithmetic: margins by position, fitting, scrolling, navigate buttons, ellipsis.
#include "toolkit/docking/XTPTabGeometry.h"

#include <algorithm>
#include <vector>

namespace {

// Computes where the parts of a tab strip lie and what text fits in them, for a strip on any of
// the four sides. The functions keep no state: callers pass rectangles, lengths and offsets in and
// store the results themselves. Positions other than left, bottom and right are treated as top by
// the band and margin functions. Scroll offsets are zero or negative, and the arrow tests read
// them the same way as the functions that correct them. Palette markers are indexes into the table
// below, so its order matters.
constexpr COLORREF kTabPalette[kTabPaletteSize] = {
    RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159),
    RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192)};

const char kTabEllipsis[] = "...";

}  // namespace

BOOL IsTabPaletteMarker(COLORREF colour)
{
    // Markers start just above the largest 24-bit RGB value, so an ordinary colour can't be taken
    // for one.
    return colour >= kTabPaletteMarker && colour < kTabPaletteMarker + kTabPaletteSize;
}

COLORREF GetItemPaletteColor(COLORREF colour)
{
    // 0x1000002 gives the third entry, RGB(189, 205, 159).
    return IsTabPaletteMarker(colour) ? kTabPalette[colour - kTabPaletteMarker] : colour;
}

void InflateRectByPosition(RECT& rect, const RECT& m, int position)
{
    switch (position) {
    // The margins turn with the strip: margins of left 1, top 2, right 3 and bottom 4 move the
    // left edge by 2, the top by 1, the right by 4 and the bottom by 3.
    case kTabPositionLeft:
        rect.left -= m.top;
        rect.top -= m.left;
        rect.right += m.bottom;
        rect.bottom += m.right;
        break;
    // Only the tab side and the far side swap here; the leading end is still on the left.
    case kTabPositionBottom:
        rect.left -= m.left;
        rect.top -= m.bottom;
        rect.right += m.right;
        rect.bottom += m.top;
        break;
    case kTabPositionRight:
        rect.left -= m.bottom;
        rect.top -= m.left;
        rect.right += m.top;
        rect.bottom += m.right;
        break;
    default:
        rect.left -= m.left;
        rect.top -= m.top;
        rect.right += m.right;
        rect.bottom += m.bottom;
        break;
    }
}

void DeflateRectByPosition(RECT& rect, const RECT& m, int position)
{
    // Negating the margins reuses the side mapping above, so the two functions stay exact
    // inverses.
    const RECT negated{-m.left, -m.top, -m.right, -m.bottom};
    InflateRectByPosition(rect, negated, position);
}

int TabLengthAlong(const RECT& rect, int position)
{
    return IsHorizontalTabPosition(position) ? rect.right - rect.left : rect.bottom - rect.top;
}

int TabLeadingEdge(const RECT& rect, int position)
{
    return IsHorizontalTabPosition(position) ? rect.left : rect.top;
}

int TabTrailingEdge(const RECT& rect, int position)
{
    return IsHorizontalTabPosition(position) ? rect.right : rect.bottom;
}

void SetTabLeadingEdge(RECT& rect, int position, int value)
{
    (IsHorizontalTabPosition(position) ? rect.left : rect.top) = value;
}

void SetTabTrailingEdge(RECT& rect, int position, int value)
{
    (IsHorizontalTabPosition(position) ? rect.right : rect.bottom) = value;
}

RECT TabHeaderBand(RECT rect, int position, int extent)
{
    switch (position) {
    case kTabPositionLeft: rect.right = rect.left + extent; break;
    case kTabPositionBottom: rect.top = rect.bottom - extent; break;
    case kTabPositionRight: rect.left = rect.right - extent; break;
    default: rect.bottom = rect.top + extent; break;
    }
    return rect;
}

// Right and bottom edges are exclusive, so one pixel of overlap makes both bands share a line: a
// top header ending at 25 covers row 24, and the client starts at 24.
RECT TabClientBand(RECT rect, const RECT& header, int position)
{
    switch (position) {
    case kTabPositionLeft: rect.left = header.right - 1; break;
    case kTabPositionBottom: rect.bottom = header.top + 1; break;
    case kTabPositionRight: rect.right = header.left + 1; break;
    default: rect.top = header.bottom - 1; break;
    }
    return rect;
}

// Only the two edges across the strip move; the edges along it are kept. For a bottom strip ending
// at 100 with a margin of 2 and a height of 20, the band runs from 78 to 98.
RECT TabItemBand(const RECT& rect, int position, int marginTabSide, int height)
{
    RECT band = rect;
    switch (position) {
    case kTabPositionLeft:
        band.left = rect.left + marginTabSide;
        band.right = band.left + height;
        break;
    case kTabPositionBottom:
        band.bottom = rect.bottom - marginTabSide;
        band.top = band.bottom - height;
        break;
    case kTabPositionRight:
        band.right = rect.right - marginTabSide;
        band.left = band.right - height;
        break;
    default:
        band.top = rect.top + marginTabSide;
        band.bottom = band.top + height;
        break;
    }
    return band;
}

int ClampTabItemLength(int length, int marginLeft, int marginRight, int minimum, int maximum)
{
    length += marginLeft + marginRight;
    if (minimum > 0 && length < minimum)
        length = minimum;
    // The maximum is tested last and so wins over a larger minimum. Both limits include the
    // margins added above.
    if (maximum > 0 && length > maximum)
        length = maximum;
    return length;
}

// Cuts the longest items first: a group of equal longest items comes down to the next
// length, then grows by the items of that length, until the excess is spent.
void ShrinkTabLengths(int* lengths, int count, int available)
{
    if (count <= 0)
        return;
    long long total = 0;
    for (int i = 0; i < count; ++i)
        total += lengths[i];
    if (total <= available)
        return;
    if (count == 1) {
        lengths[0] = available;
        return;
    }
    // Sorting indexes instead of lengths keeps the caller's array in tab order.
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [lengths](int a, int b) { return lengths[a] > lengths[b]; });

    long long excess = total - available;
    int group = 1;
    int groupLength = lengths[order[0]];
    // For 100, 60 and 30 in 130 the excess is 60. Bringing 100 down to 60 spends 40, then the
    // group of two gives up 10 each, which leaves 50, 50 and 30.
    for (;;) {
        while (group < count && lengths[order[group]] == groupLength)
            ++group;
        // All items are equally long by now, so they share the space evenly; the division may
        // leave a few pixels unused, as 100 among three gives 33 each.
        if (group == count) {
            for (int i = 0; i < count; ++i)
                lengths[i] = available / count;
            return;
        }
        const int next = lengths[order[group]];
        const long long step = static_cast<long long>(groupLength - next) * group;
        if (excess <= step) {
            const int cut = static_cast<int>(excess / group);
            for (int i = 0; i < group; ++i)
                lengths[order[i]] = groupLength - cut;
            return;
        }
        // Levelling the group with the next length guarantees that it grows in the next round, so
        // the loop ends.
        excess -= step;
        groupLength = next;
        for (int i = 0; i < group; ++i)
            lengths[order[i]] = next;
    }
}

int PullBackScrollOffset(int offset, int itemsLength, int areaLength)
{
    if (offset >= 0 || itemsLength + offset >= areaLength)
        return offset;
    // Lines the items' end up with the area's end, but never scrolls past the start: 300 of items
    // in 200 at -150 goes to -100, while 120 of items in 200 goes to 0.
    return std::min(areaLength - itemsLength, 0);
}

int EnsureVisibleScrollOffset(int offset, int headerLead, int headerTrail, int itemLead,
                              int itemTrail, int marginLeft)
{
    // The leading edge is tested first, so an item longer than the header shows its start. An item
    // at -30 with the header at 0, a margin of 2 and an offset of -50 gives -18.
    if (itemLead < headerLead)
        return offset + (headerLead - itemLead) + marginLeft;
    if (itemTrail > headerTrail)
        return offset - (itemTrail - headerTrail);
    return offset;
}

void PlaceNavigateButton(RECT& area, RECT& button, BOOL shown, int position)
{
    // A hidden button takes nothing from the area. Shown ones shorten it, so buttons placed one
    // after another run inwards from the trailing end, and the order of calls sets their order.
    if (!shown) {
        button = RECT{0, 0, 0, 0};
        return;
    }
    if (IsHorizontalTabPosition(position)) {
        button.right = area.right;
        button.left = area.right - kTabNavigateButtonWidth;
        button.bottom = (area.top + area.bottom) / 2 + kTabNavigateButtonHeight / 2;
        // Deriving the top from the bottom keeps the full height of 15, although half of it rounds
        // down to 7.
        button.top = button.bottom - kTabNavigateButtonHeight;
        area.right -= kTabNavigateButtonWidth;
    } else {
        button.bottom = area.bottom;
        button.top = area.bottom - kTabNavigateButtonHeight;
        button.left = (area.left + area.right) / 2 - kTabNavigateButtonWidth / 2;
        button.right = button.left + kTabNavigateButtonWidth;
        area.bottom -= kTabNavigateButtonHeight;
    }
}

BOOL IsLeftArrowEnabled(int scrollOffset)
{
    return scrollOffset < 0;
}

BOOL IsRightArrowEnabled(int itemsLength, int scrollOffset, int areaLength)
{
    // The items must clear the width of both arrows before scrolling stops: 300 of items in 200
    // keeps the arrow enabled until the offset reaches -128.
    return itemsLength + scrollOffset > areaLength - kTabNavigateArrowsWidth;
}

BOOL IsArrowNeeded(int layout, int itemsLength, int scrollOffset, int marginLeft, int areaLength)
{
    if (layout == kTabLayoutSizeToFit)
        return FALSE;
    // With an area of 200, a margin of 2 and no scrolling, arrows appear from an item length of
    // 204.
    if (itemsLength + scrollOffset - marginLeft - 1 > areaLength)
        return TRUE;
    // A scrolled strip keeps its arrows even when the rest fits, so the user can get back to the
    // start.
    return scrollOffset != 0;
}

int NavigateButtonReserve(int displayMode, int position)
{
    // Automatic buttons reserve nothing here; only those in the always mode do.
    if (displayMode != kTabNavigateAlways)
        return 0;
    return IsHorizontalTabPosition(position) ? kTabNavigateButtonWidth : kTabNavigateButtonHeight;
}

CString StripTabAmpersands(const CString& text)
{
    std::string out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = text.GetAt(i);
        if (c != '&') {
            out += c;
            continue;
        }
        // Skipping the second character of a pair keeps it from starting another: "&&&" gives "&",
        // and "&File" gives "File".
        if (i + 1 < n && text.GetAt(i + 1) == '&') {
            out += '&';
            ++i;
        }
    }
    return CString(out.c_str(), static_cast<int>(out.size()));
}

// First guess proportional to the widths, then single-character steps.
CString EllipsisInMiddle(const CString& text, int room, ITabTextMeasure& measure)
{
    const int width = measure.TextWidth(text);
    if (width <= room)
        return text;
    const CString ellipsis(kTabEllipsis);
    const int ellipsisWidth = measure.TextWidth(ellipsis);
    if (ellipsisWidth >= room)
        return ellipsis;
    const int target = room - ellipsisWidth;
    const int length = text.GetLength();
    const auto pieces = [&](int n) {
        // The front piece gets the extra character when n is odd, so 5 splits into 3 and 2.
        return std::make_pair(text.Left(n - n / 2), text.Right(n / 2));
    };
    const auto piecesWidth = [&](int n) {
        const auto p = pieces(n);
        return measure.TextWidth(p.first) + measure.TextWidth(p.second);
    };
    // With 20 characters 100 wide and a target of 61, the guess is 12 characters.
    int n = width > 0 ? static_cast<int>(static_cast<long long>(target) * length / width) : 0;
    n = std::clamp(n, 0, length);
    while (n < length && piecesWidth(n) < target)
        ++n;
    // The loop above can stop one character too wide, and the guess itself may be too wide, so
    // this one steps back until the pieces fit. At 0 only the ellipsis is left.
    while (n > 0 && piecesWidth(n) > target)
        --n;
    const auto p = pieces(n);
    return p.first + ellipsis + p.second;
}
