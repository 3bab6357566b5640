// The colour picker window: cells from the layout rules, classic and flat painting, mouse and
// keyboard, and the pick messages.
#include "toolkit/common/CXTColorSelectorCtrl.h"

#include "toolkit/common/CXTAuxData.h"
#include "toolkit/common/CXTColorDialog.h"
#include "toolkit/common/CXTMemDC.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPResourceManager.h"
#include "toolkit/common/XTPGlobals.h"
#include "toolkit/common/XTPWindowClass.h"

#include "platform/fw/CDC.h"

#include <commctrl.h>

#include <cstring>

// The constructor names this factory to the theme host through RUNTIME_CLASS, which needs the
// runtime information defined here.
IMPLEMENT_DYNCREATE(CXTColorSelectorCtrlThemeFactory, CXTThemeManagerStyleFactory)

namespace {

CString LoadText(UINT id)
{
    CString text;
    CXTPResourceManager::Instance()->LoadString(&text, id);
    return text;
}

}  // namespace

std::vector<COLORREF>& CXTColorSelectorCtrl::RecentColors()
{
    return *XTPGetGlobals().recentColors;
}

CXTColorSelectorCtrl::CXTColorSelectorCtrl()
    : CXTThemeManagerStyleHost(RUNTIME_CLASS(CXTColorSelectorCtrlThemeFactory)),
      m_margins(0, 0, 0, 0)
{
}

CXTColorSelectorCtrl::~CXTColorSelectorCtrl()
{
    for (COLOR_CELL* cell : m_cells)
        delete cell;
    // DestroyWindow still sends messages to WindowProc, so the list is emptied first and no
    // handler can walk over freed cells.
    m_cells.clear();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CXTColorSelectorCtrl::IsFlat()
{
    // The cast relies on the factory, which creates this one theme type. Without a theme the
    // picker takes the classic look.
    auto* theme = static_cast<CXTColorSelectorCtrlTheme*>(GetSafeTheme());
    return theme && theme->m_number != 0;
}

BOOL CXTColorSelectorCtrl::Create(const RECT& rect, CWnd* owner, DWORD style, COLORREF current,
                                  COLORREF defaultColour)
{
    // These members must be set before CreateEx, because WM_CREATE arrives inside that call and
    // BuildCells plans the cells from them.
    m_owner = owner;
    // A null owner adds a null handle, which the IsWindow test in NotifySelection skips.
    AddListener(owner ? owner->GetSafeHwnd() : nullptr);
    m_style = style;
    m_current = current;
    m_default = defaultColour;
    const XTColorSelectorPlan plan =
        XTPlanColorSelector(rect, m_margins, style, current, defaultColour, RecentColors());
    m_windowRect = plan.window;
    m_rows = plan.rows;
    m_last = plan.last;
    const char* className = XTPRegisterPlainClass("XTColorSelector");
    // The conversion works on a copy, so m_windowRect keeps the planned rectangle.
    RECT r = m_windowRect;
    if (!(style & kXTColorPopup) && owner && owner->GetSafeHwnd()) {
        // A child window's rectangle is in its parent's client coordinates.
        ::MapWindowPoints(nullptr, owner->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    }
    const DWORD windowStyle = (style & kXTColorPopup) ? WS_POPUP : WS_CHILD;
    if (!CreateEx(0, className, "", windowStyle, r, owner, 0))
        return FALSE;
    // Shown without being activated, so opening the picker does not take the activation from the
    // owner's window.
    ShowWindow(SW_SHOWNA);
    ::SendMessageA(m_hWnd, WM_SETFONT,
                   reinterpret_cast<WPARAM>(static_cast<HFONT>(CXTAuxData::Instance().m_fontNormal)),
                   TRUE);
    return TRUE;
}

void CXTColorSelectorCtrl::BuildCells()
{
    m_toolTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd,
                                  nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (m_toolTip)
        ::SendMessageA(m_toolTip, TTM_ACTIVATE, TRUE, 0);
    // Cells depend on the margins alone, not on where the window is.
    const XTColorSelectorPlan plan = XTPlanColorSelector(CRect(0, 0, 0, 0), m_margins, m_style,
                                                         m_current, m_default, RecentColors());
    // FindCell looks cells up by position, while m_hot and m_pressed hold the cell's index. The
    // plan must therefore list the cells so that index and position agree.
    for (const XTColorCellPlan& p : plan.cells) {
        auto* cell = new COLOR_CELL;
        cell->tipId = p.tipId;
        cell->index = p.index;
        cell->checked = p.checked;
        cell->rect = p.rect;
        cell->style = p.style;
        cell->colour = p.colour;
        if (p.captionId) {
            const CString caption = LoadText(p.captionId);
            // At most 255 characters are copied, and the zeroed array supplies the terminator for
            // a caption that was cut.
            std::strncpy(cell->caption, caption.GetString(), sizeof(cell->caption) - 1);
        }
        m_cells.push_back(cell);
        if (m_toolTip) {
            CString tip = p.tipId ? LoadText(p.tipId) : p.tip;
            TTTOOLINFOA info{};
            info.cbSize = sizeof(info);
            info.hwnd = m_hWnd;
            info.uId = 1;
            info.rect = p.rect;
            info.lpszText = const_cast<char*>(tip.GetString());
            ::SendMessageA(m_toolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        }
    }
    m_hot = -1;
}

CXTColorSelectorCtrl::COLOR_CELL* CXTColorSelectorCtrl::FindCell(int index) const
{
    return index >= 0 && index < static_cast<int>(m_cells.size()) ? m_cells[index] : nullptr;
}

void CXTColorSelectorCtrl::SetHotCell(COLOR_CELL* cell)
{
    // Null clears the highlight. The whole window is redrawn because the old and the new hot cell
    // both change.
    m_hot = cell ? cell->index : -1;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CXTColorSelectorCtrl::IsKnownColor(COLORREF colour) const
{
    return XTIsKnownColor(colour, m_style, RecentColors());
}

BOOL CXTColorSelectorCtrl::IsColorDialogOpen() const
{
    // Both tests are needed: m_dialog is set before DoModal creates the window, and the dialog
    // object outlives its window for a moment afterwards.
    return m_dialog && ::IsWindow(m_dialog->GetSafeHwnd());
}

BOOL CXTColorSelectorCtrl::PreTranslateMessage(MSG* msg)
{
    // The tools are added without TTF_SUBCLASS, so the tooltip learns of mouse movement only
    // through the messages relayed here.
    if (m_toolTip)
        ::SendMessageA(m_toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    return CWnd::PreTranslateMessage(msg);
}

void CXTColorSelectorCtrl::EndSelection(int index)
{
    NotifySelection(index, 0);
}

BOOL CXTColorSelectorCtrl::RunColorDialog(COLORREF current, COLORREF& chosen)
{
    // A popup uses its owner as the dialog's parent, a child picker the window that contains it.
    CWnd* parent = (GetStyle() & WS_POPUP) ? m_owner : GetParent();
    CXTColorDialog dialog(current, current,
                          m_style & (CPS_XT_SHOWHEXVALUE | CPS_XT_SHOW3DSELECTION), parent);
    m_dialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    // m_dialog points at a local object, so it must be null again before this method returns.
    // Until then the picker's handlers hold back input.
    m_dialog = nullptr;
    if (result != IDOK)
        return FALSE;
    chosen = dialog.GetNewColor();
    return TRUE;
}

void CXTColorSelectorCtrl::NotifySelection(int index, LPARAM callerValue)
{
    // A listener may change the list or close the picker while it handles the message. The loop
    // therefore runs over a copy, and the pick is complete before the first send.
    const std::vector<HWND> listeners = m_listeners;
    XTColorPick pick{};
    // The dialog runs only if the last index really has a cell. Without that button the keyboard
    // can still reach the index, and it then takes the ordinary branch with colour 0.
    if (index == m_last && FindCell(index)) {
        COLORREF chosen = m_current;
        const BOOL ok = RunColorDialog(m_current, chosen);
        pick = XTColorDialogResult(ok, chosen, m_current, m_style, RecentColors(), m_columns);
    } else {
        const COLOR_CELL* cell = FindCell(index);
        pick = XTColorPickResult(index, m_style, m_current, m_default, cell ? cell->colour : 0);
    }
    // Each handle is tested just before its send, since an earlier listener may have destroyed a
    // later one.
    for (HWND listener : listeners)
        if (::IsWindow(listener))
            ::SendMessageA(listener, pick.message, pick.colour, callerValue);
}

void CXTColorSelectorCtrl::OnKeyDown(UINT key)
{
    XTColorKey move;
    switch (key) {
    case VK_RETURN:
    // With no hot cell m_hot is -1, so Enter and Space then end the selection just as Escape does.
    case VK_SPACE: EndSelection(m_hot); return;
    case VK_ESCAPE: EndSelection(-1); return;
    case VK_LEFT: move = XTColorKey::left; break;
    case VK_RIGHT: move = XTColorKey::right; break;
    case VK_UP: move = XTColorKey::up; break;
    case VK_DOWN: move = XTColorKey::down; break;
    default: return;
    }
    // The count of recent colours is what remains after the default button at index 0 and the
    // standard cells. With 5 rows of 8 columns and m_last at 44, that is 44 - 40 - 1 = 3.
    const int recent = m_last - (m_rows * m_columns) - 1;
    const int hot = XTColorSelectorMove(move, m_hot, m_last, m_rows, recent, m_columns);
    COLOR_CELL* cell = FindCell(hot);
    if (cell) {
        SetHotCell(cell);
    } else {
        m_hot = hot;  // the "More Colors" place without its button
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

LRESULT CXTColorSelectorCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
        BuildCells();
        return result;
    }
    // Reports the background as erased. Paint fills the whole client area in the memory DC, and a
    // separate erase would only flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        CDC* target = CDC::FromHandle(hdc);
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        {
            // The inner block ends the memory DC's life before EndPaint releases the DC it was
            // made from.
            CXTMemDC mem(target, client);
            Paint(mem);
        }
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (IsColorDialogOpen())
            return 0;
        const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // Windows can send a move without any change of position. Ignoring it keeps a highlight
        // set by the arrow keys from jumping back to the cell under the pointer.
        if (pt.x == m_lastMouse.x && pt.y == m_lastMouse.y)
            return 0;
        m_lastMouse = pt;
        for (COLOR_CELL* cell : m_cells)
            if (::PtInRect(&cell->rect, pt)) {
                SetHotCell(cell);
                // A leave request is used up once WM_MOUSELEAVE has been sent, so it is made again
                // whenever the pointer moves over a cell.
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&tme);
                return 0;
            }
        SetHotCell(nullptr);
        return 0;
    }
    case WM_MOUSELEAVE:
        if (IsColorDialogOpen())
            return 0;
        m_hot = m_pressed = -1;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
        if (IsColorDialogOpen())
            return result;
        const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        CRect client;
        ::GetClientRect(m_hWnd, &client);
        if (client.PtInRect(pt)) {
            // The pressed cell is taken from the highlight, not from a new hit test, and is -1
            // when nothing is hot.
            m_pressed = m_hot;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return result;
    }
    case WM_LBUTTONUP: {
        const LRESULT result = CWnd::WindowProc(msg, wParam, lParam);
        if (IsColorDialogOpen())
            return result;
        // A pick needs press and release on the same cell: pressing 5 and releasing over 6 picks
        // nothing. The second test rejects a press and release on empty space, where both values
        // are -1.
        if (m_hot == m_pressed && m_hot != -1)
            EndSelection(m_hot);
        if (::IsWindow(m_hWnd)) {
            m_hot = m_pressed = -1;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return result;
    }
    case WM_NCHITTEST:
        // The hit test precedes the mouse messages, so the tooltip is already on top when it has
        // to appear. SWP_NOACTIVATE matters, as a popup closes when it loses the activation.
        if (m_toolTip && ::IsWindow(m_toolTip) && !IsColorDialogOpen())
            ::SetWindowPos(m_toolTip, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        break;
    case WM_SETFOCUS:
        // While the dialog is open, focus that comes back to the picker is passed on to it.
        if (IsColorDialogOpen()) {
            ::SetFocus(m_dialog->GetSafeHwnd());
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (!IsColorDialogOpen())
            OnKeyDown(static_cast<UINT>(wParam));
        break;
    default: break;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CXTColorSelectorCtrl::Paint(CDC& dc)
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    COLORREF back = IsFlat() ? GetXtremeColor(41) : GetXtremeColor(COLOR_BTNFACE);
    if (!(GetStyle() & WS_POPUP) && ::GetParent(m_hWnd)) {
        // A child picker asks its parent for colours as a static control does. A nonzero answer
        // means the parent handled the message, and the colour is then read from the DC, not from
        // the returned brush.
        if (::SendMessageA(::GetParent(m_hWnd), WM_CTLCOLORSTATIC,
                           reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                           reinterpret_cast<LPARAM>(m_hWnd)))
            back = ::GetBkColor(dc.GetSafeHdc());
    }
    dc.FillSolidRect(client, back);
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = dc.SelectObject(CXTAuxData::Instance().m_fontNormal.m_hObject);
    if (!(m_style & kXTColorExtended)) {
        const CString caption = LoadText(kXTIdsStandardColors);
        ::TextOutA(dc.GetSafeHdc(), 6, 31, caption.GetString(), caption.GetLength());
    }
    for (const COLOR_CELL* cell : m_cells)
        DrawCell(dc, *cell);
    dc.SelectObject(oldFont);
}

void CXTColorSelectorCtrl::DrawCell(CDC& dc, const COLOR_CELL& cell)
{
    // While a button is held, the highlight stays with the pressed cell. With 5 pressed and the
    // pointer over 6, cell 5 is highlighted but not pushed and cell 6 is plain; back over 5 it is
    // pushed again.
    const bool highlighted = (cell.index == m_hot && m_pressed == -1) || cell.index == m_pressed;
    const bool pushed = cell.index == m_pressed && cell.index == m_hot;
    CRect r = cell.rect;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (IsFlat()) {
        if (pushed || highlighted || cell.checked) {
            // Pushed comes before highlighted and highlighted before checked, so a checked cell
            // under the pointer takes colour 31, not 36.
            const int index = pushed ? 33 : highlighted ? 31 : 36;
            dc.FillSolidRect(r, GetXtremeColor(index));
            dc.Draw3dRect(r, ::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHT));
        }
    } else if (pushed || cell.checked) {
        // Only a checked cell at rest gets the pattern. Under the pointer or pressed it loses the
        // pattern but keeps the sunken edge drawn below.
        if (cell.checked && !highlighted && !pushed) {
            const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
            HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
            HBRUSH brush = ::CreatePatternBrush(pattern);
            // A monochrome pattern brush takes its two colours from the DC's text and background
            // colours, so both are set before PatBlt and restored afterwards.
            const COLORREF oldBack = dc.SetBkColor(::GetSysColor(COLOR_BTNFACE));
            const COLORREF oldText = dc.SetTextColor(light);
            HGDIOBJ old = dc.SelectObject(brush);
            ::PatBlt(dc.GetSafeHdc(), r.left, r.top, r.Width(), r.Height(), PATCOPY);
            // The brush must leave the DC before it is deleted.
            dc.SelectObject(old);
            dc.SetBkColor(oldBack);
            dc.SetTextColor(oldText);
            ::DeleteObject(brush);
            ::DeleteObject(pattern);
        }
        dc.Draw3dRect(r, shadow, light);
    } else if (highlighted) {
        // Shadow and light trade places compared with the sunken edge above, which makes the cell
        // look raised.
        dc.Draw3dRect(r, light, shadow);
    }
    if (cell.caption[0]) {
        dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        CRect text = r;
        dc.DrawText(cell.caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (cell.index != 0 && cell.style == kXTCellMore) {
        if (cell.checked) {
            CRect swatch = r;
            // The swatch sits at the right end of the button. A cell 150 by 22 shrinks to x 5 to
            // 145 and y 6 to 16, the left edge moves to 133, and the fill inside the frame is 10
            // by 8.
            swatch.DeflateRect(5, 6);
            swatch.left = swatch.right - 12;
            dc.Draw3dRect(swatch, shadow, shadow);
            swatch.DeflateRect(1, 1);
            dc.FillSolidRect(swatch, cell.colour);
        }
        // Leaves before the inner frame, which belongs to the colour cells and the default button.
        return;
    }
    CRect inner = r;
    // A cell 18 pixels square leaves a frame of 12, and the further pixel taken off below leaves
    // 10 for the colour.
    inner.DeflateRect(3, 3);
    const bool button = cell.index == 0;
    if (!(button && IsFlat()))
        dc.Draw3dRect(inner, shadow, shadow);
    if (!button && cell.style == kXTCellColour) {
        inner.DeflateRect(1, 1);
        dc.FillSolidRect(inner, cell.colour);
    } else if (button && !(m_style & kXTColorNoFill)) {
        // The default button's swatch has a fixed size of 12 by 11 at the left, whatever the
        // button's width, and shows m_default rather than the cell's own colour.
        CRect swatch(r.left + 7, r.top + 6, r.left + 7 + 12, r.top + 6 + 11);
        dc.Draw3dRect(swatch, shadow, shadow);
        swatch.DeflateRect(1, 1);
        dc.FillSolidRect(swatch, m_default);
    }
}
