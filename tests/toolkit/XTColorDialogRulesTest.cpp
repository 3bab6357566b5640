// The colour dialog's chart, conversions and rearrangement.
#include "toolkit/common/XTColorDialogRules.h"
#include "toolkit/common/XTColorSelectorRules.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Checks the colour chart's cells, their neighbour links, hit testing and selection markers, then
// the HSL conversions, the luminance bar, the hex text and the dialog's rearrangement. The chart
// tests share one chart, built on the first call and only read afterwards, and each keeps its own
// selection, so they can run in any order. Expected positions are written as sums from the chart's
// left edge, 4, to show the grid behind them.
const std::vector<XTHexCell>& Chart()
{
    static const std::vector<XTHexCell> cells = XTBuildHexChart(190);  // a = 4
    return cells;
}

}  // namespace

TEST(XTColorDialogRulesTest, ChartLayoutAndShapes)
{
    const auto& cells = Chart();
    ASSERT_EQ(cells.size(), 144u);
    struct Case {
        int index;
        POINT origin;
        COLORREF colour;
        int small;
    };
    // Cells lie 14 pixels apart in a row and rows 12 apart: cell 6 is 6 * 14 = 84 right of cell 0,
    // and cell 57, the first of row 6, is at y 3 + 6 * 12 = 75. Cells 142 and 143 are the two
    // large ones.
    const Case cases[] = {
        {0, {4 + 42, 3}, RGB(0, 0x33, 0x66), 1},     {6, {4 + 42 + 84, 3}, RGB(0, 0, 0x66), 1},
        {57, {4, 75}, RGB(0, 0x33, 0), 1},           {63, {4 + 84, 75}, RGB(255, 255, 255), 1},
        {126, {4 + 42 + 84, 147}, RGB(0xA5, 0, 0x21), 1},
        {127, {4 + 35, 172}, RGB(0xF8, 0xF8, 0xF8), 1}, {141, {4 + 42 + 84, 184}, RGB(0x11, 0x11, 0x11), 1},
        {142, {4, 172}, RGB(255, 255, 255), 0},      {143, {4 + 153, 172}, RGB(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const XTHexCell& cell = cells[c.index];
        EXPECT_EQ(cell.origin.x, c.origin.x);
        EXPECT_EQ(cell.origin.y, c.origin.y);
        EXPECT_EQ(cell.colour, c.colour);
        EXPECT_EQ(cell.small, c.small);
        EXPECT_EQ(cell.points.size(), c.small ? 168u : 691u);
        EXPECT_EQ(cell.points[0].x, cell.origin.x);
        EXPECT_EQ(cell.points[0].y, cell.origin.y);
    }
    for (COLORREF c : kXTHexColors)
        EXPECT_TRUE(XTIsChartColor(c));
    EXPECT_FALSE(XTIsChartColor(RGB(1, 2, 3)));
    // A small cell's column 3 covers rows y - 1 .. y + 9.
    const XTHexCell& first = cells[0];
    // Points are listed column by column. The first two columns take 9 each, so the third is
    // points 18 to 28, 11 pixels from y - 1 to y + 9.
    EXPECT_EQ(first.points[9 + 9 + 11 - 1].y, first.origin.y + 9);
    EXPECT_EQ(first.points[9 + 9].y, first.origin.y - 1);
}

TEST(XTColorDialogRulesTest, Neighbours)
{
    const auto& cells = Chart();
    using N = std::vector<int>;  // left, up, right, down
    auto of = [&](int i) {
        return N{cells[i].left, cells[i].up, cells[i].right, cells[i].down};
    };
    struct Case {
        int index;
        N expected;
    };
    // Links do not stop at the ends of rows: cell 15 starts row 2, yet its left is 14, the last
    // cell of row 1, and its up is 6, the last of row 0. A -1 means there is no neighbour.
    const Case cases[] = {
        {0, {-1, -1, 1, 8}},       {6, {5, -1, 7, 14}},       {15, {14, 6, 16, 25}},
        {81, {80, 68, 82, 93}},    {126, {125, 118, 142, 142}}, {119, {118, 110, 120, 142}},
        {120, {119, 112, 121, 121}}, {57, {56, 44, 58, 70}},   {70, {69, 57, 71, 82}},
        {142, {126, 126, 127, 127}}, {127, {142, 142, 135, 135}}, {135, {127, 127, 128, 128}},
        {134, {141, 141, 143, 143}}, {143, {134, 134, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(of(c.index), c.expected);
    }
    // Walking Right from 126 passes the whole grey chain to the large black cell.
    std::vector<int> walk;
    // The greys form two rows, 127 to 134 above 135 to 141, and Right alternates between them. The
    // loop ends only because 143 has no right neighbour; a cycle in the links would keep it
    // running.
    for (int i = cells[126].right; i != -1; i = cells[i].right)
        walk.push_back(i);
    EXPECT_EQ(walk, (N{142, 127, 135, 128, 136, 129, 137, 130, 138, 131, 139, 132, 140, 133, 141,
                       134, 143}));
}

TEST(XTColorDialogRulesTest, HitTestAndFindCell)
{
    const auto& cells = Chart();
    XTHexSelection sel;
    // No cell starts here, so the checks below prove that the hit test wrote the selection.
    sel.origin = POINT{-1, -1};
    // Inside cell 8 (row 1, k = 1: x = 4 + 35 + 14, y = 15).
    EXPECT_EQ(XTHexHitTest(cells, POINT{4 + 49 + 6, 15 + 4}, sel), RGB(0, 0x66, 0x99));
    // The selection takes the cell's origin, x 53, and not the point that was hit, x 59.
    EXPECT_EQ(sel.origin.x, 4 + 49);
    EXPECT_EQ(sel.small, 1);
    // Above a small cell's first column, between the honeycomb and the greys, and outside the
    // chart: nothing, and the selection stays.
    const POINT before = sel.origin;
    // Cell 0 reaches up to y 2 only further in; its first column starts at y 3, so this point
    // misses.
    EXPECT_EQ(XTHexHitTest(cells, POINT{4 + 42, 2}, sel), 0xFFFFFFFFu);
    EXPECT_EQ(XTHexHitTest(cells, POINT{100, 164}, sel), 0xFFFFFFFFu);
    EXPECT_EQ(XTHexHitTest(cells, POINT{0, 0}, sel), 0xFFFFFFFFu);
    EXPECT_EQ(sel.origin.x, before.x);
    // The large black cell.
    EXPECT_EQ(XTHexHitTest(cells, POINT{4 + 153 + 14, 172 + 8}, sel), RGB(0, 0, 0));
    EXPECT_EQ(sel.small, 0);
    // No two cells share a pixel.
    std::set<std::pair<int, int>> seen;
    size_t total = 0;
    for (const XTHexCell& c : cells)
        for (const POINT& p : c.points) {
            seen.insert({p.x, p.y});
            ++total;
        }
    // The set drops repeats, so equal counts also rule out a pixel listed twice within one cell.
    EXPECT_EQ(seen.size(), total);

    // White is in the chart twice, so the y passed in decides: 75 is the top of cell 63, and 176
    // lies just below the top of cell 142 at 172. Black is found at 143 even from y 0.
    EXPECT_EQ(XTHexFindCell(cells, RGB(255, 255, 255), 75), 63);
    EXPECT_EQ(XTHexFindCell(cells, RGB(255, 255, 255), 176), 142);
    EXPECT_EQ(XTHexFindCell(cells, RGB(0, 0, 0), 0), 143);
    EXPECT_EQ(XTHexFindCell(cells, RGB(1, 2, 3), 0), -1);
}

TEST(XTColorDialogRulesTest, MarkersRingTheCell)
{
    const POINT o{20, 30};
    const auto small = XTHexMarker(TRUE, o);
    const auto large = XTHexMarker(FALSE, o);
    // Reads one marker pixel: W for white, B for black, and a dot where the marker paints nothing.
    auto at = [](const std::vector<XTMarkerPixel>& m, int x, int y) {
        for (const XTMarkerPixel& p : m)
            if (p.pt.x == x && p.pt.y == y)
                return p.white ? 'W' : 'B';
        return '.';
    };
    // Marker columns count from two pixels left of the cell, so column 7 is x 25 here; column 6 on
    // that row is still empty.
    EXPECT_EQ(at(small, o.x - 2 + 7, o.y - 5), 'B');
    EXPECT_EQ(at(small, o.x - 2 + 6, o.y - 5), '.');
    EXPECT_EQ(at(small, o.x - 2 + 1, o.y + 3), 'W');
    EXPECT_EQ(at(small, o.x + 7, o.y + 4), '.');  // the cell's middle stays visible
    EXPECT_EQ(at(large, o.x - 2 + 14, o.y - 8), 'B');
    EXPECT_EQ(at(large, o.x - 2 + 31, o.y + 1), 'W');
    EXPECT_EQ(at(large, o.x - 2 + 16, o.y + 24), 'B');
    EXPECT_EQ(at(large, o.x + 14, o.y + 8), '.');
}

TEST(XTColorDialogRulesTest, HslConversions)
{
    struct Case {
        COLORREF colour;
        int h, s, l;
    };
    // All three values run from 0 to 255 and are truncated: green's hue is a third of the circle,
    // 85, and half luminance is 127. For (128, 64, 64), luminance is 192 / 510 * 255 = 96 and
    // saturation 64 / 192 * 255 = 85.
    const Case cases[] = {
        {RGB(255, 0, 0), 0, 255, 127},   {RGB(0, 255, 0), 85, 255, 127},
        {RGB(0, 0, 255), 170, 255, 127}, {RGB(255, 255, 255), 0, 0, 255},
        {RGB(0, 0, 0), 0, 0, 0},         {RGB(128, 64, 64), 0, 85, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        int h, s, l;
        ColorRefToHslInt(c.colour, h, s, l);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(l, c.l);
        // Round trip through the doubles: each byte within one (the bytes truncate).
        double hd, sd, ld;
        ColorRefToHsl(c.colour, hd, sd, ld);
        const COLORREF back = HslToColorRef(hd, sd, ld);
        EXPECT_NEAR(GetRValue(back), GetRValue(c.colour), 1);
        EXPECT_NEAR(GetGValue(back), GetGValue(c.colour), 1);
        EXPECT_NEAR(GetBValue(back), GetBValue(c.colour), 1);
    }
    // With no saturation the hue has no effect, and 127.5 truncates to 127.
    EXPECT_EQ(HslToColorRef(0.3, 0, 0.5), RGB(127, 127, 127));
    EXPECT_EQ(HslToColorRef(0, 1, 0.5), RGB(255, 0, 0));
    // The luminance bar: row 0 is white whatever the hue, row h - 4 black.
    EXPECT_EQ(XTLuminanceRowColour(0, 100, 0.4, 1.0), RGB(255, 255, 255));
    EXPECT_EQ(XTLuminanceRowColour(96, 100, 0.4, 1.0), RGB(0, 0, 0));
    EXPECT_EQ(XTLuminanceRowColour(50, 100, 0.0, 1.0), RGB(255, 0, 0));
    // Red comes first although it is the low byte of a COLORREF, and each byte takes two digits:
    // 1, 2, 171 gives 01, 02, AB.
    EXPECT_EQ(XTColorHexText(RGB(1, 2, 171)), CString("Hex=0102AB"));
    EXPECT_EQ(XTColorHexText(RGB(255, 255, 255)), CString("Hex=FFFFFF"));
}

TEST(XTColorDialogRulesTest, RepositionRectangles)
{
    const CRect tab(7, 7, 300, 250), ok(150, 260, 225, 283), cancel(235, 260, 310, 283);
    const CRect window(100, 100, 420, 400);
    const XTColorDialogLayout l =
        XTRepositionColorDialog(tab, 20, ok, cancel, window, POINT{103, 125});
    EXPECT_EQ(l.tab, CRect(7, 7, 215, 245));
    // The buttons keep their size of 75 by 23 and form a column 5 pixels right of the tab, with
    // gaps of 5: 215 + 5 = 220, 51 + 5 = 56, 79 + 5 = 84.
    EXPECT_EQ(l.ok, CRect(220, 28, 295, 51));
    EXPECT_EQ(l.cancel, CRect(220, 56, 295, 79));
    EXPECT_EQ(l.hex, CRect(220, 84, 295, 102));
    // The top left corner stays put; the bottom is the passed point's y plus the new tab's bottom
    // plus 10, which is 380.
    EXPECT_EQ(l.window, CRect(100, 100, 405, 125 + 245 + 10));
}
