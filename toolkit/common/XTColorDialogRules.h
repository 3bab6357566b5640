// The colour dialog's rules without windows: the hexagon chart of the Standard page (cells,
// colours, neighbours, shapes, hit test, markers), the colour-model conversions of the Custom
// page and the rearrangement of the sheet's controls.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"

#include <vector>

// Messages of the colour controls to themselves and their page.
constexpr UINT WM_XTCOLOR_INITSTATIC = 0x0DDD;
constexpr UINT WM_XTCOLOR_PICKED = 0x0DDE;

constexpr int kXTHexCells = 144;

struct XTHexCell {
    int left = -1, up = -1, right = -1, down = -1;  // list positions, -1 none
    int small = 1;  // 1 small, 0 large
    POINT origin{};
    COLORREF colour = 0;
    std::vector<POINT> points;  // every pixel in drawing order; the first is the origin
};

// The chart colours in list order.
extern const COLORREF kXTHexColors[kXTHexCells];
BOOL XTIsChartColor(COLORREF colour);

// The 144 cells for a chart of client width w.
std::vector<XTHexCell> XTBuildHexChart(int clientWidth);

struct XTHexSelection {
    POINT origin{};
    int small = 1;
};
// The colour of the cell whose pixels hold the point (the selection then moves there); -1
// (0xFFFFFFFF) when none does.
COLORREF XTHexHitTest(const std::vector<XTHexCell>& cells, POINT pt, XTHexSelection& selection);
// The first cell of the colour; white below y 176 picks the large white cell. -1 when none.
int XTHexFindCell(const std::vector<XTHexCell>& cells, COLORREF colour, int selectionY);

struct XTMarkerPixel {
    POINT pt;
    BOOL white;
};
// The marker's pixels around a cell origin.
std::vector<XTMarkerPixel> XTHexMarker(BOOL small, POINT origin);

// Hue, saturation and luminance in 0..1.
void ColorRefToHsl(COLORREF colour, double& hue, double& saturation, double& luminance);
void ColorRefToHslInt(COLORREF colour, int& hue, int& saturation, int& luminance);
COLORREF HslToColorRef(double hue, double saturation, double luminance);

// The luminance bar's image row y of a bar h rows high (rows beyond h - 4 are black).
COLORREF XTLuminanceRowColour(int y, int h, double hue, double saturation);

// The sheet rearranged: OK and Cancel in a column right of the tab control, the hex field below.
struct XTColorDialogLayout {
    CRect tab, ok, cancel, hex;
    CRect window;  // screen
};
XTColorDialogLayout XTRepositionColorDialog(const RECT& tab, int tabHeaderHeight, const RECT& ok,
                                            const RECT& cancel, const RECT& window,
                                            POINT clientOrigin);
