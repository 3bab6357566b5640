// The row layout of a bar's controls over their measured sizes.
#include "toolkit/commandbars/ControlRowLayout.h"

#include <algorithm>

namespace {

// Turns measured control sizes into rows, or into columns for a vertical bar. LayoutControlRows
// picks a wrapping strategy by mode, WrapControls marks breaks and hidden items, and PlaceControls
// turns those marks into rectangles starting at 0. FitWidth and FitHeight repeat these two steps
// while they search for a width. On commit the rectangles are moved inside the borders and
// centred, then right-aligned, then stretched, each pass building on the one before.
constexpr int kEmptyBarWidth = 23;
constexpr int kEmptyBarHeight = 22;
constexpr int kWidestWrap = 0x7FFF;
// The height search halves its interval; more rounds than bits in an int mean no progress.
constexpr int kMaxSearchRounds = 64;

int MainLength(const ControlLayoutItem& item, BOOL vertical)
{
    return vertical ? item.size.cy : item.size.cx;
}

BOOL Placed(const ControlLayoutItem& item)
{
    return item.visible && !item.hidden;
}

// The nearest visible group start at or before i, stopping at an earlier break.
int FindBreak(const std::vector<ControlLayoutItem>& items, int i)
{
    for (int j = i; j >= 0; --j) {
        // Tested before the group: this item already starts the current row, and breaking there
        // again would repeat the same wrap without end, so the break falls at i.
        if (items[j].wrap)
            return i;
        if (items[j].visible && items[j].group)
            return j;
    }
    return i;
}

// Takes flags by value, so the stretch bit that WrapControls may set at a trial width does not
// reach the caller.
int CountRowsAt(std::vector<ControlLayoutItem>& items, int width, DWORD flags)
{
    return WrapControls(items, width, flags);
}

// Finds the least width that still gives as many rows as length does. The search keeps lo at a
// width with a different count and hi at one with the same count. Three controls 20 wide and a
// length of 50 make two rows, and the search narrows down to 40.
void FitWidth(std::vector<ControlLayoutItem>& items, int length, DWORD flags)
{
    const BOOL vertical = (flags & kLayoutVertical) != 0;
    const int rows = CountRowsAt(items, length, flags);
    if (CountRowsAt(items, 0, flags) != rows && length > 0) {
        int lo = 0, hi = length;
        do {
            const int mid = (lo + hi) / 2;
            if (CountRowsAt(items, mid, flags) == rows) {
                hi = mid;
            } else if (lo == mid) {
                // The last trial was at mid, so the marks have to be made again for hi.
                CountRowsAt(items, hi, flags);
                break;
            } else {
                lo = mid;
            }
        } while (lo < hi);
    }
    const CSize size = PlaceControls(items, vertical);
    CountRowsAt(items, size.cx, flags);
}

// Searches for the wrap width whose layout is as tall as length, between the narrowest layout and
// the one-row layout. Three 20 by 20 controls and a length of 40 start from widths 20 and 60; the
// trial at 40 gives two rows of height 40 together and stops.
void FitHeight(std::vector<ControlLayoutItem>& items, int length, DWORD flags)
{
    const BOOL vertical = (flags & kLayoutVertical) != 0;
    CountRowsAt(items, 0, flags);
    CSize tall = PlaceControls(items, vertical);
    CountRowsAt(items, kWidestWrap, flags);
    CSize wide = PlaceControls(items, vertical);
    for (int round = 0; tall.cx < wide.cx && round < kMaxSearchRounds; ++round) {
        const int mid = (tall.cx + wide.cx) / 2;
        CountRowsAt(items, mid, flags);
        const CSize size = PlaceControls(items, vertical);
        if (length < size.cy) {
            // The trial gave the same layout as before, so halving makes no more progress, and the
            // nearest wider layout found is taken.
            if (size == tall) {
                CountRowsAt(items, wide.cx, flags);
                break;
            }
            tall = size;
        } else if (length > size.cy) {
            wide = size;
        } else {
            break;
        }
    }
}

// The rows as index lists of placed items, split before each Wrap (a Wrap on the first placed
// item starts no new row).
std::vector<std::vector<int>> Rows(const std::vector<ControlLayoutItem>& items)
{
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < (int)items.size(); ++i) {
        if (!Placed(items[i]))
            continue;
        if (rows.empty() || items[i].wrap)
            rows.emplace_back();
        rows.back().push_back(i);
    }
    std::erase_if(rows, [](const std::vector<int>& row) { return row.empty(); });
    return rows;
}

void CentreRows(std::vector<ControlLayoutItem>& items, CSize size, const CRect& borders,
                BOOL vertical)
{
    for (ControlLayoutItem& item : items) {
        if (!Placed(item))
            continue;
        // Columns were placed leftwards from 0, so adding the width brings them to positive
        // coordinates. The size is still without borders here; the later passes get it with
        // borders.
        item.rect.OffsetRect(borders.left + (vertical ? size.cx : 0), borders.top);
    }
    const auto rows = Rows(items);
    for (const auto& row : rows) {
        int thickness = 0;
        for (int i : row)
            thickness = std::max<int>(thickness, vertical ? items[i].size.cx : items[i].size.cy);
        // A single row takes the full thickness of the bar, so its controls stay centred when
        // minLength makes the bar thicker.
        if (rows.size() == 1)
            thickness = vertical ? size.cx : size.cy;
        for (int i : row) {
            ControlLayoutItem& item = items[i];
            if (vertical) {
                // Columns share their right edge and grow to the left.
                const int right = item.rect.right;
                item.rowRect = CRect(right - thickness, borders.top, right, borders.top + size.cy);
                item.rect.OffsetRect(-(thickness - item.rect.Width()) / 2, 0);
            } else {
                const int top = item.rect.top;
                item.rowRect = CRect(borders.left, top, borders.left + size.cx, top + thickness);
                item.rect.OffsetRect(0, (thickness - item.rect.Height()) / 2);
            }
        }
    }
}

// Pushes the right-aligned tail of the last row to the far edge; returns the far edge left
// for the last row (the leading edge of that block).
int AlignRight(std::vector<ControlLayoutItem>& items, CSize size, const CRect& borders,
               BOOL vertical)
{
    // With a size.cx of 200 and a right border of 2, a right-aligned control 30 wide moves to 168
    // to 198, and 168 becomes the edge for the next one.
    int edge = vertical ? size.cy - borders.bottom : size.cx - borders.right;
    const int leading = vertical ? borders.top : borders.left;
    for (int i = (int)items.size() - 1; i >= 0; --i) {
        ControlLayoutItem& item = items[i];
        if (!Placed(item))
            continue;
        if (!item.rightAlign)
            break;
        const int extent = vertical ? item.rect.Height() : item.rect.Width();
        if (edge - extent < leading)
            break;
        if (vertical)
            item.rect.OffsetRect(0, edge - extent - item.rect.top);
        else
            item.rect.OffsetRect(edge - extent - item.rect.left, 0);
        edge -= extent;
        if (item.wrap)
            break;
    }
    return edge;
}

void StretchRows(std::vector<ControlLayoutItem>& items, CSize size, const CRect& borders,
                 BOOL vertical, int lastRowEdge)
{
    const auto rows = Rows(items);
    for (int r = (int)rows.size() - 1; r >= 0; --r) {
        const auto& row = rows[r];
        const BOOL lastRow = r == (int)rows.size() - 1;
        const int farEdge = lastRow ? lastRowEdge
                                : (vertical ? size.cy - borders.bottom : size.cx - borders.right);
        int trailing = vertical ? borders.top : borders.left;
        int stretched = 0;
        for (int i : row) {
            if (lastRow && items[i].rightAlign)
                continue;
            trailing = vertical ? items[i].rect.bottom : items[i].rect.right;
            if (items[i].stretched)
                ++stretched;
        }
        int free = farEdge - trailing;
        if (stretched == 0 || free <= 0)
            continue;
        int handed = 0;
        for (int i : row) {
            ControlLayoutItem& item = items[i];
            if (lastRow && item.rightAlign)
                continue;
            if (vertical)
                item.rect.OffsetRect(0, handed);
            else
                item.rect.OffsetRect(handed, 0);
            if (!item.stretched)
                continue;
            // Dividing by the number of controls still to grow hands out the remainder too: 10
            // spare pixels for three controls go out as 3, 3 and 4.
            const int grow = free / stretched;
            (vertical ? item.rect.bottom : item.rect.right) += grow;
            handed += grow;
            free -= grow;
            --stretched;
        }
    }
}

}  // namespace

// Marks where rows break and returns the number of breaks plus one. A first control wider than
// width is a break too, so the result serves to compare wraps, as in FitWidth, rather than to
// count the rows seen.
int WrapControls(std::vector<ControlLayoutItem>& items, int width, DWORD& flags)
{
    const BOOL vertical = (flags & kLayoutVertical) != 0;
    const BOOL noWrap = (flags & kLayoutNoWrap) != 0;
    for (ControlLayoutItem& item : items)
        item.wrap = item.hidden = FALSE;
    int position = 0, rows = 0;
    BOOL first = TRUE;
    for (int i = 0; i < (int)items.size(); ++i) {
        ControlLayoutItem& item = items[i];
        if (!item.visible)
            continue;
        position += MainLength(item, vertical) + (item.group && !first ? kGroupGap : 0);
        if (position > width) {
            // Without wrapping, everything from the first misfit on is hidden, even a later
            // control that would fit; the first visible control stays.
            if (noWrap && !first) {
                for (int k = i; k < (int)items.size(); ++k)
                    items[k].hidden = TRUE;
                flags |= kLayoutStretch;
                return rows;
            }
            const int at = FindBreak(items, i);
            items[at].wrap = TRUE;
            // Going back to the break measures the controls after it again in the new row. With
            // three controls 40 wide, a width of 100 and a group starting at the second, the third
            // overflows, and the second and third share the new row.
            i = at;
            position = MainLength(items[at], vertical);
            ++rows;
            if (!noWrap)
                flags |= kLayoutStretch;
        }
        first = FALSE;
    }
    return rows + 1;
}

CSize PlaceControls(std::vector<ControlLayoutItem>& items, BOOL vertical)
{
    int along = 0, across = 0, thickness = 0;
    BOOL first = TRUE;
    CSize size(0, 0);
    for (ControlLayoutItem& item : items) {
        if (!Placed(item))
            continue;
        const int gap = item.group && !first ? kGroupGap : 0;
        // A group that starts a row has its gap put between the rows, otherwise along the row. A
        // wrap on the first placed item adds 0 and moves nothing.
        if (item.wrap) {
            across += thickness + gap;
            along = 0;
            thickness = 0;
        } else {
            along += gap;
        }
        if (vertical) {
            // Columns grow to the left of 0.
            item.rect = CRect(-across - item.size.cx, along, -across, along + item.size.cy);
            along += item.size.cy;
            thickness = std::max<int>(thickness, item.size.cx);
            size.cx = std::max<int>(size.cx, -item.rect.left);
            size.cy = std::max<int>(size.cy, item.rect.bottom);
        } else {
            item.rect = CRect(along, across, along + item.size.cx, across + item.size.cy);
            along += item.size.cx;
            thickness = std::max<int>(thickness, item.size.cy);
            size.cx = std::max<int>(size.cx, item.rect.right);
            size.cy = std::max<int>(size.cy, item.rect.bottom);
        }
        first = FALSE;
    }
    return size;
}

CSize EmptyBarSize(DWORD mode, const CRect& borders, int minLength)
{
    CSize size(kEmptyBarWidth + borders.left + borders.right,
               kEmptyBarHeight + borders.top + borders.bottom);
    if (minLength > 0) {
        // Here minLength includes the borders and acts across a horizontally docked bar, thus on
        // its height.
        if (mode & kLayoutHorzDock)
            size.cy = std::max<int>(size.cy, minLength);
        else
            size.cx = std::max<int>(size.cx, minLength);
    }
    return size;
}

CSize LayoutControlRows(std::vector<ControlLayoutItem>& items, int length, DWORD mode,
                        const CRect& borders, int minLength, int mruWidth)
{
    DWORD flags = mode;
    const BOOL vertical = (flags & kLayoutVertical) != 0;
    if (flags & kLayoutMruWidth)
        length = mruWidth;
    const int horzBorders = borders.left + borders.right;
    const int vertBorders = borders.top + borders.bottom;

    if (flags & kLayoutWrapTwice) {
        // The second wrap uses the width that the rows of the first one really took.
        WrapControls(items, mruWidth, flags);
        const CSize rows = PlaceControls(items, vertical);
        WrapControls(items, rows.cx, flags);
    } else if (flags & kLayoutHorzDock) {
        WrapControls(items, length - horzBorders, flags);
    } else if (flags & kLayoutVertical) {
        WrapControls(items, length - vertBorders, flags);
    } else if (flags & kLayoutLengthIsHeight) {
        FitHeight(items, length - vertBorders, flags);
    } else {
        FitWidth(items, length - horzBorders, flags);
    }

    CSize size = PlaceControls(items, vertical);
    if (minLength > 0) {
        if (flags & kLayoutHorzDock)
            size.cy = std::max<int>(size.cy, minLength - vertBorders);
        else
            size.cx = std::max<int>(size.cx, minLength - horzBorders);
    }
    // WrapControls sets this bit when controls broke into rows or were hidden for lack of room;
    // the bar then fills at least the length offered.
    if (flags & kLayoutStretch) {
        if (vertical)
            size.cy = std::max<int>(size.cy, length - vertBorders);
        else
            size.cx = std::max<int>(size.cx, length - horzBorders);
    }
    // Without commit the items still get new marks and rectangles, but relative to 0 and without
    // the borders.
    if (flags & kLayoutCommit)
        CentreRows(items, size, borders, vertical);
    size.cx += horzBorders;
    size.cy += vertBorders;
    if (flags & kLayoutCommit) {
        // AlignRight goes first because the edge it returns limits how far the last row may
        // stretch.
        const int edge = AlignRight(items, size, borders, vertical);
        StretchRows(items, size, borders, vertical, edge);
    }
    return size;
}
