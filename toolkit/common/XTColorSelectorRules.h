// The colour selector's rules without a window: the colour tables, the layout of the cells,
// which cells are checked, keyboard moves, the notification a pick ends in and the recent list.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

#include <vector>

// Messages to the selector's owner: wParam a colour, lParam the caller value.
constexpr UINT WM_XTCOLOR_SELSAME = 0x0DC4;
constexpr UINT WM_XTCOLOR_DROPDOWN = 0x0DC5;
constexpr UINT WM_XTCOLOR_CLOSEUP = 0x0DC6;
constexpr UINT WM_XTCOLOR_SELCHANGE = 0x0DC7;
constexpr UINT WM_XTCOLOR_CANCEL = 0x0DC8;
constexpr UINT WM_XTCOLOR_NOFILL = 0x0DC9;
// The dark kit's name for a changed pick: the same message.
constexpr UINT UWM_COLOR_SELENDOK = WM_XTCOLOR_SELCHANGE;

// Style flags.
constexpr DWORD kXTColorNoFill = 0x01;
constexpr DWORD kXTColorExtended = 0x02;  // 40 colours
constexpr DWORD kXTColorMoreColors = 0x04;
constexpr DWORD kXTColorShowHex = 0x20;
constexpr DWORD kXTColorShow3D = 0x40;
constexpr DWORD kXTColorPopup = 0x80000000;

constexpr COLORREF kXTColorNone = 0xFFFFFFFF;
constexpr COLORREF kXTColorUnset = 0xFF000000;
constexpr int kXTColorColumns = 8;
constexpr int kXTColorCell = 18;

// Cell styles besides the default button's (which carries the control's flags).
constexpr DWORD kXTCellColour = 0x08;
constexpr DWORD kXTCellMore = 0x10;

struct XTColorEntry {
    COLORREF colour;
    UINT tipId;
};
extern const XTColorEntry kXTColors16[16];
extern const XTColorEntry kXTColors40[40];

// String resources of the selector.
constexpr UINT kXTIdsNoFill = 9098;
constexpr UINT kXTIdsNoColor = 9099;
constexpr UINT kXTIdsAutomatic = 9100;
constexpr UINT kXTIdsAutomaticColor = 9101;
constexpr UINT kXTIdsMoreColors = 9102;
constexpr UINT kXTIdsMoreColorsTip = 9103;
constexpr UINT kXTIdsStandardColors = 9104;

struct XTColorCellPlan {
    UINT tipId = 0;
    int index = 0;
    BOOL checked = FALSE;
    CRect rect;
    DWORD style = 0;
    UINT captionId = 0;  // 0: no caption
    CString tip;  // the literal tooltip of a recent cell
    COLORREF colour = 0;
};

struct XTColorSelectorPlan {
    CRect window;  // screen rectangle
    int colours = 0;  // standard cells
    int rows = 0;
    int last = 0;  // index of the "More Colors" place
    int recent = 0;  // recent cells shown
    std::vector<XTColorCellPlan> cells;
};

// The window and its cells for a selector opening below `at` with the given margins
// (left, top, right, bottom in a RECT) over the recent list.
XTColorSelectorPlan XTPlanColorSelector(const RECT& at, const RECT& margins, DWORD style,
                                        COLORREF current, COLORREF defaultColour,
                                        const std::vector<COLORREF>& recent);

// "Hex=" and the colour's red, green and blue as two upper-case hexadecimal digits each.
CString XTColorHexText(COLORREF colour);

enum class XTColorKey { left, right, up, down };
// The hot index after a key; cols columns, rows grid rows, recent the recent count.
int XTColorSelectorMove(XTColorKey key, int hot, int last, int rows, int recent,
                        int cols = kXTColorColumns);

// In the recent list, or in the table the style shows.
BOOL XTIsKnownColor(COLORREF colour, DWORD style, const std::vector<COLORREF>& recent);

struct XTColorPick {
    UINT message;
    COLORREF colour;
};
// The notification of a pick on a cell other than "More Colors" (index -1: cancelled).
XTColorPick XTColorPickResult(int index, DWORD style, COLORREF current, COLORREF defaultColour,
                              COLORREF cellColour);
// The notification after the colour dialog; on OK the recent list learns the colour.
XTColorPick XTColorDialogResult(BOOL ok, COLORREF chosen, COLORREF current, DWORD style,
                                std::vector<COLORREF>& recent, int cols = kXTColorColumns);
