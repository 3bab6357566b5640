// The hexagon chart, the colour-model conversions and the sheet's rearrangement.
#include "toolkit/common/XTColorDialogRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Computes what a colour dialog needs, without drawing or keeping state. XTBuildHexChart places
// the cells, links them to their neighbours and lists their pixels; hit testing and searching work
// on that result, and the marker is placed by a cell's origin. A cell's index ties it to the
// colour table, so the order of table, rows and links must agree. The HSL functions use fractions
// from 0 to 1, and the luminance bar is built on them. The last function moves the dialog's
// buttons to the right of the tab.
constexpr COLORREF Hex(DWORD rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Adds up to 127, so the coloured cells are 0 to 126 and the greys start at 127.
constexpr int kRowCounts[13] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};
// Extra pixels above and below each column of a small cell. Columns seven apart add up to 3 (0 and
// 3, 1 and 2), so rows set 12 pixels apart and shifted by 7 fit without gap or overlap: a column
// ends at 8 + d, and the one below starts at 12 - (3 - d), which is 9 + d.
constexpr int kSmallDepth[14] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 2, 2, 1, 1, 0};
constexpr int kLargeDepth[29] = {0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7,
                                 7, 6, 6, 5, 5, 4, 4, 3, 2, 2, 1, 1, 0, 0};
// Walks the grey cells from left to right: the large 142, then by turns the upper row from 127 and
// the lower from 135, then the large 143.
constexpr int kChain[17] = {142, 127, 135, 128, 136, 129, 137, 130, 138,
                            131, 139, 132, 140, 133, 141, 134, 143};

const char* const kSmallMarker[19] = {
    ".......BBBBB.......", ".....BBWWWWWBB.....", "...BBWWWWWWWWWBB...",
    ".BBWWWWWBBBWWWWWBB.", "BWWWWWBB...BBWWWWWB", "BWWWBB.......BBWWWB",
    "BWWB...........BWWB", "BWWB...........BWWB", "BWWB...........BWWB",
    "BWWB...........BWWB", "BWWB...........BWWB", "BWWB...........BWWB",
    "BWWB...........BWWB", "BWWWBB.......BBWWWB", "BWWWWWBB...BBWWWWWB",
    ".BBWWWWWBBBWWWWWBB.", "...BBWWWWWWWWWBB...", ".....BBWWWWWBB.....",
    ".......BBBBB.......",
};

const char* const kLargeMarker[33] = {
    "..............BBBBB..............", "............BBWWWWWBB............",
    "..........BBWWWWWWWWWBB..........", "........BBWWWWWBBBWWWWWBB........",
    "......BBWWWWWBB...BBWWWWWBB......", "....BBWWWWWBB.......BBWWWWWBB....",
    "..BBWWWWWBB...........BBWWWWWBB..", ".BWWWWWBB...............BBWWWWWB.",
    "BWWWWBB...................BBWWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWB.......................BWWWB", "BWWWB.......................BWWWB",
    "BWWWWBB...................BBWWWWB", ".BWWWWWBB...............BBWWWWWB.",
    "..BBWWWWWBB...........BBWWWWWBB..", "....BBWWWWWBB.......BBWWWWWBB....",
    "......BBWWWWWBB...BBWWWWWBB......", "........BBWWWWWBBBWWWWWBB........",
    "..........BBWWWWWWWWWBB..........", "............BBWWWWWBB............",
    "..............BBBBB..............",
};

void Shape(XTHexCell& cell)
{
    // A column has tall + 1 + 2 * depth pixels, both ends counted: 9 at a small cell's edge and 15
    // in its middle. Points are appended, so a cell may be shaped only once.
    const int* depth = cell.small ? kSmallDepth : kLargeDepth;
    const int columns = cell.small ? 14 : 29;
    const int tall = cell.small ? 8 : 16;
    for (int c = 0; c < columns; ++c)
        for (int y = cell.origin.y - depth[c]; y <= cell.origin.y + tall + depth[c]; ++y)
            cell.points.push_back(POINT{cell.origin.x + c, y});
}

}  // namespace

// Indexed like the cells. White stands at 63 in row 6 and again at 142, which XTHexFindCell has to
// tell apart.
const COLORREF kXTHexColors[kXTHexCells] = {
    // Row 0
    Hex(0x003366), Hex(0x336699), Hex(0x3366CC), Hex(0x003399), Hex(0x000099), Hex(0x0000CC),
    Hex(0x000066),
    // Row 1
    Hex(0x006666), Hex(0x006699), Hex(0x0099CC), Hex(0x0066CC), Hex(0x0033CC), Hex(0x0000FF),
    Hex(0x3333FF), Hex(0x333399),
    // Row 2
    Hex(0x008080), Hex(0x009999), Hex(0x33CCCC), Hex(0x00CCFF), Hex(0x0099FF), Hex(0x0066FF),
    Hex(0x3366FF), Hex(0x3333CC), Hex(0x666699),
    // Row 3
    Hex(0x339966), Hex(0x00CC99), Hex(0x00FFCC), Hex(0x00FFFF), Hex(0x33CCFF), Hex(0x3399FF),
    Hex(0x6699FF), Hex(0x6666FF), Hex(0x6600FF), Hex(0x6600CC),
    // Row 4
    Hex(0x339933), Hex(0x00CC66), Hex(0x00FF99), Hex(0x66FFCC), Hex(0x66FFFF), Hex(0x66CCFF),
    Hex(0x99CCFF), Hex(0x9999FF), Hex(0x9966FF), Hex(0x9933FF), Hex(0x9900FF),
    // Row 5
    Hex(0x006600), Hex(0x00CC00), Hex(0x00FF00), Hex(0x66FF99), Hex(0x99FFCC), Hex(0xCCFFFF),
    Hex(0xCCECFF), Hex(0xCCCCFF), Hex(0xCC99FF), Hex(0xCC66FF), Hex(0xCC00FF), Hex(0x9900CC),
    // Row 6
    Hex(0x003300), Hex(0x008000), Hex(0x33CC33), Hex(0x66FF66), Hex(0x99FF99), Hex(0xCCFFCC),
    Hex(0xFFFFFF), Hex(0xFFCCFF), Hex(0xFF99FF), Hex(0xFF66FF), Hex(0xFF00FF), Hex(0xCC00CC),
    Hex(0x660066),
    // Row 7
    Hex(0x336600), Hex(0x009900), Hex(0x66FF33), Hex(0x99FF66), Hex(0xCCFF99), Hex(0xFFFFCC),
    Hex(0xFFCCCC), Hex(0xFF99CC), Hex(0xFF66CC), Hex(0xFF33CC), Hex(0xCC0099), Hex(0x800080),
    // Row 8
    Hex(0x333300), Hex(0x669900), Hex(0x99FF33), Hex(0xCCFF66), Hex(0xFFFF99), Hex(0xFFCC99),
    Hex(0xFF9999), Hex(0xFF6699), Hex(0xFF3399), Hex(0xCC3399), Hex(0x990099),
    // Row 9
    Hex(0x666633), Hex(0x99CC00), Hex(0xCCFF33), Hex(0xFFFF66), Hex(0xFFCC66), Hex(0xFF9966),
    Hex(0xFF7C80), Hex(0xFF0066), Hex(0xD60093), Hex(0x993366),
    // Row 10
    Hex(0x808000), Hex(0xCCCC00), Hex(0xFFFF00), Hex(0xFFCC00), Hex(0xFF9933), Hex(0xFF6600),
    Hex(0xFF5050), Hex(0xCC0066), Hex(0x660033),
    // Row 11
    Hex(0x996633), Hex(0xCC9900), Hex(0xFF9900), Hex(0xCC6600), Hex(0xFF3300), Hex(0xFF0000),
    Hex(0xCC0000), Hex(0x990033),
    // Row 12
    Hex(0x663300), Hex(0x996600), Hex(0xCC3300), Hex(0x993300), Hex(0x990000), Hex(0x800000),
    Hex(0xA50021),
    // Grey rows
    Hex(0xF8F8F8), Hex(0xDDDDDD), Hex(0xB2B2B2), Hex(0x808080), Hex(0x5F5F5F), Hex(0x333333),
    Hex(0x1C1C1C), Hex(0x080808), Hex(0xEAEAEA), Hex(0xC0C0C0), Hex(0x969696), Hex(0x777777),
    Hex(0x4D4D4D), Hex(0x292929), Hex(0x111111),
    // Large cells
    Hex(0xFFFFFF), Hex(0x000000),
};

BOOL XTIsChartColor(COLORREF colour)
{
    for (COLORREF c : kXTHexColors)
        if (c == colour)
            return TRUE;
    return FALSE;
}

std::vector<XTHexCell> XTBuildHexChart(int clientWidth)
{
    // Centres the chart: 182 is 13 cells of 14 pixels, the widest row. A width of 200 gives a
    // margin of 9, and row 0 starts at 9 + 42 = 51.
    const int a = (clientWidth - 182) / 2;
    std::vector<XTHexCell> cells(kXTHexCells);
    int i = 0;
    for (int r = 0; r < 13; ++r) {
        const int n = kRowCounts[r];
        for (int k = 0; k < n; ++k, ++i) {
            XTHexCell& cell = cells[i];
            cell.origin = POINT{a + 7 * std::abs(r - 6) + 14 * k, 3 + 12 * r};
            // Left and right run on by index across row ends; cell 0 gets -1, and 126 leads to the
            // head of the grey chain.
            cell.left = i - 1;
            cell.right = i == 126 ? 142 : i + 1;
            // Up is the upper left cell and down the lower right one. The offsets change at the
            // middle row: from 60, in row 6, up is 60 - 13 = 47 and down is 60 + 13 = 73. Cell 7
            // gets -1.
            if (r >= 1)
                cell.up = r <= 6 ? i - n : i - n - 1;
            // Down from 119 would come out at 127, inside the grey chain, so it is sent to the
            // chain's head 142.
            if (r <= 5)
                cell.down = i + n + 1;
            else if (r <= 11)
                cell.down = i == 119 ? 142 : i + n;
            else
                cell.down = cell.right;
        }
    }
    for (int k = 0; k < 8; ++k)
        cells[127 + k].origin = POINT{a + 35 + 14 * k, 172};
    for (int k = 0; k < 7; ++k)
        cells[135 + k].origin = POINT{a + 42 + 14 * k, 184};
    cells[142].origin = POINT{a, 172};
    cells[142].small = 0;
    cells[143].origin = POINT{a + 153, 172};
    cells[143].small = 0;
    for (int c = 0; c < 17; ++c) {
        XTHexCell& cell = cells[kChain[c]];
        // Cell 127, for example, gets 142 on its left and 135 on its right; the last cell's -1
        // ends the walk.
        cell.left = cell.up = c == 0 ? 126 : kChain[c - 1];
        cell.right = cell.down = c == 16 ? -1 : kChain[c + 1];
    }
    for (int k = 0; k < kXTHexCells; ++k) {
        cells[k].colour = kXTHexColors[k];
        Shape(cells[k]);
    }
    return cells;
}

COLORREF XTHexHitTest(const std::vector<XTHexCell>& cells, POINT pt, XTHexSelection& selection)
{
    // Compares single pixels, so the hexagon's slanted edges count exactly; on a miss selection
    // keeps its old value.
    for (const XTHexCell& cell : cells)
        for (const POINT& p : cell.points)
            if (p.x == pt.x && p.y == pt.y) {
                selection.origin = cell.origin;
                selection.small = cell.small;
                return cell.colour;
            }
    return static_cast<COLORREF>(-1);
}

int XTHexFindCell(const std::vector<XTHexCell>& cells, COLORREF colour, int selectionY)
{
    // With a selection at y 200 white skips cell 63 and finds 142; at y 100 it finds 63.
    bool skipFirstWhite = colour == RGB(255, 255, 255) && selectionY >= 176;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].colour != colour)
            continue;
        if (skipFirstWhite) {
            skipFirstWhite = false;
            continue;
        }
        return static_cast<int>(i);
    }
    return -1;
}

std::vector<XTMarkerPixel> XTHexMarker(BOOL small, POINT origin)
{
    std::vector<XTMarkerPixel> pixels;
    const char* const* rows = small ? kSmallMarker : kLargeMarker;
    const int count = small ? 19 : 33;
    // The small ring reaches from 5 above the origin to 13 below it, around a cell that covers -3
    // to 11.
    const int top = small ? -5 : -8;
    for (int r = 0; r < count; ++r)
        for (int c = 0; rows[r][c]; ++c)
            if (rows[r][c] != '.')
                pixels.push_back({POINT{origin.x - 2 + c, origin.y + top + r}, rows[r][c] == 'W'});
    return pixels;
}

void ColorRefToHsl(COLORREF colour, double& hue, double& saturation, double& luminance)
{
    const double r = GetRValue(colour) / 255.0, g = GetGValue(colour) / 255.0,
                 b = GetBValue(colour) / 255.0;
    const double mx = std::max(r, std::max(g, b)), mn = std::min(r, std::min(g, b));
    luminance = (mx + mn) / 2;
    // Greys have no hue; leaving here also avoids dividing by zero below.
    if (mx == mn) {
        hue = saturation = 0;
        return;
    }
    const double d = mx - mn;
    saturation = luminance < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx)
        hue = (g - b) / d;
    else if (g == mx)
        hue = 2 + (b - r) / d;
    else
        hue = 4 + (r - g) / d;
    hue /= 6;
    // Magenta gives (0 - 1) / 1 = -1, then -1/6, and wraps to 5/6.
    if (hue < 0)
        hue += 1;
}

void ColorRefToHslInt(COLORREF colour, int& hue, int& saturation, int& luminance)
{
    double h, s, l;
    ColorRefToHsl(colour, h, s, l);
    hue = static_cast<int>(h * 255);
    saturation = static_cast<int>(s * 255);
    luminance = static_cast<int>(l * 255);
}

namespace {

double Channel(double m1, double m2, double t)
{
    // One step is enough, as a hue from 0 to 1 shifted by a third stays between -1/3 and 4/3.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    // The curve rises from m1 to m2 in the first sixth, stays there up to one half, falls back by
    // two thirds and rests at m1.
    if (6 * t < 1)
        return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1)
        return m2;
    if (3 * t < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return m1;
}

}  // namespace

COLORREF HslToColorRef(double hue, double saturation, double luminance)
{
    if (saturation == 0) {
        const BYTE v = static_cast<BYTE>(static_cast<int>(luminance * 255));
        return RGB(v, v, v);
    }
    // m2 is the largest channel and m1 the smallest. Pure red, with hue 0, saturation 1 and
    // luminance 0.5, gives 1 and 0.
    const double m2 = luminance < 0.5 ? luminance * (1 + saturation)
                                      : luminance + saturation - luminance * saturation;
    const double m1 = 2 * luminance - m2;
    auto byte = [](double v) { return static_cast<BYTE>(static_cast<int>(v * 255)); };
    return RGB(byte(Channel(m1, m2, hue + 1.0 / 3)), byte(Channel(m1, m2, hue)),
               byte(Channel(m1, m2, hue - 1.0 / 3)));
}

COLORREF XTLuminanceRowColour(int y, int h, double hue, double saturation)
{
    // Row h - i holds luminance i / h; i = 0 (the bar's top) is black, rows past h - 4 unset.
    if (y < 0 || y >= h - 4)
        return RGB(0, 0, 0);
    // For h 100, y 0 gives luminance 1, y 25 gives 0.75 and the last coloured row, y 95, gives
    // 0.05. With h of 4 or less the test above has already returned, so h is no zero divisor.
    const int i = h - y;
    return HslToColorRef(hue, saturation, static_cast<double>(i) / h);
}

XTColorDialogLayout XTRepositionColorDialog(const RECT& tab, int tabHeaderHeight, const RECT& ok,
                                            const RECT& cancel, const RECT& window,
                                            POINT clientOrigin)
{
    XTColorDialogLayout out;
    CRect moved = cancel;
    // The moved rectangle sets the button column and the tab's far corner: cancel at (300, 200,
    // 375, 223) makes a column from 285 to 360, and the tab ends at x 280 and y 185.
    moved.OffsetRect(-15, 0);
    out.tab = CRect(tab.left, tab.top, moved.left - 5, moved.top - 15);
    const int height = ok.bottom - ok.top;
    out.ok = CRect(moved.left, tab.top + tabHeaderHeight + 1, moved.right,
                   tab.top + tabHeaderHeight + 1 + height);
    out.cancel = CRect(moved.left, out.ok.bottom + 5, moved.right,
                       out.ok.bottom + 5 + (cancel.bottom - cancel.top));
    out.hex = CRect(moved.left, out.cancel.bottom + 5, moved.right, out.cancel.bottom + 5 + 18);
    // The tab is in client coordinates and the window in screen ones; adding clientOrigin.y
    // converts the new bottom edge.
    out.window = CRect(window.left, window.top, window.right - 15,
                       clientOrigin.y + out.tab.bottom + 10);
    return out;
}
