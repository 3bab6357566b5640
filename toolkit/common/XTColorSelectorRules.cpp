// The colour selector's tables, layout, keyboard and notification rules.
#include "toolkit/common/XTColorSelectorRules.h"

#include <algorithm>
#include <cstdio>

// Grid position i shows entry i, eight to a row, so the order here is the order on screen, and the
// cell's index is i + 1.
const XTColorEntry kXTColors16[16] = {
    {RGB(0, 0, 0), 9051},       {RGB(128, 128, 128), 9091}, {RGB(128, 0, 0), 9092},
    {RGB(128, 128, 0), 9093},   {RGB(0, 128, 0), 9062},     {RGB(0, 128, 128), 9063},
    {RGB(0, 0, 128), 9094},     {RGB(128, 0, 128), 9095},   {RGB(255, 255, 255), 9090},
    {RGB(192, 192, 192), 9096}, {RGB(255, 0, 0), 9067},     {RGB(255, 255, 0), 9077},
    {RGB(0, 255, 0), 9069},     {RGB(0, 255, 255), 9071},   {RGB(0, 0, 255), 9064},
    {RGB(255, 0, 255), 9097},
};

// Five rows of eight, laid out by the same loop as the 16. A colour found in both tables may carry
// a different tip, such as 9091 there and 9066 here for RGB(128, 128, 128).
const XTColorEntry kXTColors40[40] = {
    {RGB(0, 0, 0), 9051},       {RGB(153, 51, 0), 9052},    {RGB(51, 51, 0), 9053},
    {RGB(0, 51, 0), 9054},      {RGB(0, 51, 102), 9055},    {RGB(0, 0, 128), 9056},
    {RGB(51, 51, 153), 9057},   {RGB(51, 51, 51), 9058},    {RGB(128, 0, 0), 9059},
    {RGB(255, 102, 0), 9060},   {RGB(128, 128, 0), 9061},   {RGB(0, 128, 0), 9062},
    {RGB(0, 128, 128), 9063},   {RGB(0, 0, 255), 9064},     {RGB(102, 102, 153), 9065},
    {RGB(128, 128, 128), 9066}, {RGB(255, 0, 0), 9067},     {RGB(255, 153, 0), 9068},
    {RGB(153, 204, 0), 9069},   {RGB(51, 153, 102), 9070},  {RGB(51, 204, 204), 9071},
    {RGB(51, 102, 255), 9072},  {RGB(128, 0, 128), 9073},   {RGB(153, 153, 153), 9074},
    {RGB(255, 0, 255), 9075},   {RGB(255, 204, 0), 9076},   {RGB(255, 255, 0), 9077},
    {RGB(0, 255, 0), 9078},     {RGB(0, 255, 255), 9079},   {RGB(0, 204, 255), 9080},
    {RGB(153, 51, 102), 9081},  {RGB(192, 192, 192), 9082}, {RGB(255, 153, 204), 9083},
    {RGB(255, 204, 153), 9084}, {RGB(255, 255, 153), 9085}, {RGB(204, 255, 204), 9086},
    {RGB(204, 255, 255), 9087}, {RGB(153, 204, 255), 9088}, {RGB(204, 153, 255), 9089},
    {RGB(255, 255, 255), 9090},
};

// COLORREF keeps red in its lowest byte, so the channels are taken out one by one; printing the
// value whole would swap red and blue. RGB(255, 153, 0) gives "Hex=FF9900".
CString XTColorHexText(COLORREF colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "Hex=%02X%02X%02X", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return CString(text);
}

// Index 0 is the default button, 1 to colours the grid, then come the recent cells and, at last,
// "More Colors". The window is placed in the coordinates of `at`, while the cell rectangles count
// from the window's own top left corner.
XTColorSelectorPlan XTPlanColorSelector(const RECT& at, const RECT& margins, DWORD style,
                                        COLORREF current, COLORREF defaultColour,
                                        const std::vector<COLORREF>& recent)
{
    XTColorSelectorPlan plan;
    const bool extended = (style & kXTColorExtended) != 0;
    const bool more = (style & kXTColorMoreColors) != 0;
    CRect& w = plan.window;
    w.left = at.left;
    // 144 is eight columns of 18 pixels, so the grid fills the space between the margins exactly.
    w.right = w.left + margins.left + margins.right + 144;
    w.top = at.bottom;
    w.bottom = w.top + margins.top + margins.bottom + 110;
    plan.colours = extended ? 40 : 16;
    if (extended)
        w.bottom += 34;
    plan.rows = plan.colours / kXTColorColumns;
    plan.last = plan.colours + 1;
    // Without the "More Colors" flag the recent list is ignored as well: plan.recent stays 0 and
    // no row is added for it.
    if (!more) {
        w.bottom -= 28;
    } else if (!recent.empty()) {
        plan.recent = static_cast<int>(recent.size());
        w.bottom += kXTColorCell + 8;
        // With 40 colours and 3 recent ones, the recent cells take 41 to 43 and last becomes 44.
        plan.last += plan.recent;
    }
    const int width = w.Width();

    XTColorCellPlan button;
    button.index = 0;
    button.captionId = (style & kXTColorNoFill) ? kXTIdsNoFill : kXTIdsAutomatic;
    button.tipId = (style & kXTColorNoFill) ? kXTIdsNoColor : kXTIdsAutomaticColor;
    button.rect = CRect(margins.left, margins.top, width - margins.right, margins.top + 23);
    button.style = style;
    button.colour = defaultColour;
    // A "no fill" button stands for no colour, so it is not checked even when current equals the
    // default colour.
    button.checked = !(style & kXTColorNoFill) && current == defaultColour;
    plan.cells.push_back(button);
    bool anyChecked = button.checked;

    const XTColorEntry* table = extended ? kXTColors40 : kXTColors16;
    const int gridTop = margins.top + (extended ? 27 : 46);
    // Starting from the button's state keeps the grid unchecked when the default button already
    // shows the current colour; otherwise the first match alone is checked.
    bool gridChecked = button.checked;
    for (int i = 0; i < plan.colours; ++i) {
        XTColorCellPlan cell;
        cell.index = i + 1;
        cell.tipId = table[i].tipId;
        cell.colour = table[i].colour;
        cell.style = kXTCellColour;
        const int x = margins.left + (i % kXTColorColumns) * kXTColorCell;
        const int y = gridTop + (i / kXTColorColumns) * kXTColorCell;
        cell.rect = CRect(x, y, x + kXTColorCell, y + kXTColorCell);
        if (!gridChecked && cell.colour == current)
            cell.checked = gridChecked = true;
        anyChecked = anyChecked || cell.checked;
        plan.cells.push_back(cell);
    }

    if (more && plan.recent > 0) {
        // The recent row starts 4 pixels below the grid and does not wrap, so only eight entries
        // fit the window's width.
        const int y = gridTop + plan.rows * kXTColorCell + 4;
        for (int i = 0; i < plan.recent; ++i) {
            XTColorCellPlan cell;
            cell.index = plan.colours + 1 + i;
            cell.colour = recent[i];
            cell.tip = XTColorHexText(recent[i]);
            cell.style = kXTCellColour;
            const int x = margins.left + i * kXTColorCell;
            cell.rect = CRect(x, y, x + kXTColorCell, y + kXTColorCell);
            // Recent cells are compared independently of gridChecked, so one can be checked along
            // with the default button or a grid cell.
            cell.checked = cell.colour == current;
            anyChecked = anyChecked || cell.checked;
            plan.cells.push_back(cell);
        }
    }

    if (more) {
        XTColorCellPlan cell;
        cell.index = plan.last;
        cell.captionId = kXTIdsMoreColors;
        cell.tipId = kXTIdsMoreColorsTip;
        cell.style = kXTCellMore;
        cell.colour = current;
        // The offsets follow the grid's height: 94 is five rows of 18 plus 4, 44 is two rows plus
        // 8. A recent row pushes the button down by its 18 pixels and a gap of 4.
        const int top = gridTop + (extended ? 94 : 44) + (plan.recent > 0 ? 22 : 0);
        cell.rect = CRect(margins.left, top, width - margins.right, top + (extended ? 23 : 22));
        // Checked for a custom colour, one that no other cell shows. kXTColorNone is not a colour
        // and must not count as custom.
        cell.checked = current != kXTColorNone && !anyChecked;
        plan.cells.push_back(cell);
    }
    return plan;
}

// A hot index of -1 means no cell is hot: left and up then enter at last, right and down at 0.
// Left and right step through all indexes and wrap at both ends.
int XTColorSelectorMove(XTColorKey key, int hot, int last, int rows, int recent, int cols)
{
    switch (key) {
    case XTColorKey::left: return hot != -1 && hot - 1 >= 0 ? hot - 1 : last;
    case XTColorKey::right: return hot != -1 && hot + 1 <= last ? hot + 1 : 0;
    case XTColorKey::up:
        if (hot == -1 || hot == 0)
            return last;
        if (hot == last)
            return cols * ((recent + cols - 1) / cols + rows - 1) + 1;
        // Up from the first grid row, indexes 1 to 8, lands on the default button.
        return hot - cols < 1 ? 0 : hot - cols;
    case XTColorKey::down:
        if (hot == -1 || hot == last)
            return 0;
        if (hot == 0)
            return 1;
        // A step past the end stops at last: with last 44, down from 38 would give 46 and goes to
        // 44.
        return std::min(hot + cols, last);
    }
    return hot;
}

// The answer depends on the style: RGB(153, 51, 0) is in the 40 colours but not in the 16, so
// without kXTColorExtended it is known only through the recent list.
BOOL XTIsKnownColor(COLORREF colour, DWORD style, const std::vector<COLORREF>& recent)
{
    if (std::find(recent.begin(), recent.end(), colour) != recent.end())
        return TRUE;
    const bool extended = (style & kXTColorExtended) != 0;
    const XTColorEntry* table = extended ? kXTColors40 : kXTColors16;
    const int n = extended ? 40 : 16;
    for (int i = 0; i < n; ++i)
        if (table[i].colour == colour)
            return TRUE;
    return FALSE;
}

XTColorPick XTColorPickResult(int index, DWORD style, COLORREF current, COLORREF defaultColour,
                              COLORREF cellColour)
{
    // Cancelling hands back the current colour, so the message carries an unchanged value.
    if (index == -1)
        return {WM_XTCOLOR_CANCEL, current};
    // This must come before the default colour is taken, as index 0 means "no fill" under this
    // flag. It is reported even when current already is kXTColorNone.
    if (index == 0 && (style & kXTColorNoFill))
        return {WM_XTCOLOR_NOFILL, kXTColorNone};
    const COLORREF colour = index == 0 ? defaultColour : cellColour;
    return {colour == current ? WM_XTCOLOR_SELSAME : WM_XTCOLOR_SELCHANGE, colour};
}

XTColorPick XTColorDialogResult(BOOL ok, COLORREF chosen, COLORREF current, DWORD style,
                                std::vector<COLORREF>& recent, int cols)
{
    // A cancelled dialog leaves the recent list untouched.
    if (!ok)
        return {WM_XTCOLOR_CANCEL, current};
    const XTColorPick pick{chosen == current ? WM_XTCOLOR_SELSAME : WM_XTCOLOR_SELCHANGE, chosen};
    // New colours are added at the back, so the front entry is the oldest and goes first.
    if (static_cast<int>(recent.size()) >= cols)
        recent.erase(recent.begin());
    // A colour the shown table or the list already offers gets no second cell.
    if (!XTIsKnownColor(chosen, style, recent))
        recent.push_back(chosen);
    return pick;
}
