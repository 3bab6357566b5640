// The status bar drawn by the paint manager, its font and its pane windows.
#include "toolkit/commandbars/CXTPStatusBar.h"

#include "toolkit/commandbars/XTPToolBarHost.h"
#include "platform/fw/CDC.h"
#include "toolkit/common/XTPDCGuards.h"

#include <commctrl.h>

// Draws the status bar through a paint manager when theming is on, leaves drawing to the base
// window otherwise, and keeps child windows laid over chosen panes. Painting and erasing both ask
// GetPaintManager anew, so SetThemed needs just the flag and a repaint to switch between the two.
// AddControl stores a record in m_controls, and PositionControls moves the recorded windows onto
// their panes, both then and after a size change. Panes have to be set up before AddControl,
// because it looks the pane up by its id.
IMPLEMENT_DYNAMIC(CXTPStatusBar, CStatusBar)

namespace {

// The status-bar font of the system's non-client metrics, as the older structure holds it.
constexpr UINT kNonClientMetricsSize = 340;

}  // namespace

BEGIN_MESSAGE_MAP(CXTPStatusBar, CStatusBar)
    ON_MESSAGE(WM_PAINT, OnPaintStatus)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseStatus)
    ON_MESSAGE(WM_SIZE, OnSizeStatus)
END_MESSAGE_MAP()

CXTPStatusBar::CXTPStatusBar()
{
    NONCLIENTMETRICSA metrics{};
    // The size stops short of the field that newer headers append to the structure. lfStatusFont
    // lies before that field, so it is still filled in. If the call fails, m_font stays without a
    // handle and SetIndicators sends no font.
    metrics.cbSize = kNonClientMetricsSize;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
        m_font.CreateFontIndirect(&metrics.lfStatusFont);
}

CXTPStatusBar::~CXTPStatusBar()
{
    // The record is deleted in either case, but its window only when it was added with
    // autoDestroy; other windows stay with whoever created them.
    for (INT_PTR i = 0; i < m_controls.GetSize(); ++i) {
        XTP_STATUSPANE_CTRL* record = m_controls[i];
        if (record->bAutoDestroy && record->pWnd) {
            if (record->pWnd->GetSafeHwnd())
                record->pWnd->DestroyWindow();
            delete record->pWnd;
            record->pWnd = nullptr;
        }
        delete record;
    }
    m_controls.RemoveAll();
    if (GetSafeHwnd())
        DestroyWindow();
    // The font goes last because WM_SETFONT hands the control the handle itself, not a copy, so
    // the window must be gone first.
    m_font.DeleteObject();
}

BOOL CXTPStatusBar::SetIndicators(const UINT* ids, int count)
{
    // The font is sent before the base sets the panes up, so that work runs with the new font in
    // place.
    if (GetSafeHwnd() && m_font.GetSafeHandle())
        SendMessage(WM_SETFONT, (WPARAM)m_font.GetSafeHandle(), FALSE);
    if (!CStatusBar::SetIndicators(ids, count))
        return FALSE;
    if (GetSafeHwnd())
        SendMessage(SB_SETMINHEIGHT, kMinHeight, 0);
    return TRUE;
}

void CXTPStatusBar::SetThemed(BOOL themed)
{
    m_themed = themed;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

CXTPPaintManager* CXTPStatusBar::GetPaintManager() const
{
    // Null tells OnPaintStatus and OnEraseStatus to fall back to default handling.
    if (!m_themed)
        return nullptr;
    return XTPHostPaintManager(m_commandBars);
}

BOOL CXTPStatusBar::HasGripper() const
{
    // The grip needs a sizable parent that is not maximized and a bar created with the grip style.
    // A bar without a window or parent has none.
    HWND parent = GetSafeHwnd() ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return FALSE;
    const LONG_PTR parentStyle = ::GetWindowLongPtrA(parent, GWL_STYLE);
    return (parentStyle & WS_THICKFRAME) && (GetStyle() & SBARS_SIZEGRIP) &&
           !(parentStyle & WS_MAXIMIZE);
}

BOOL CXTPStatusBar::GetPaneForPaint(int index, XTPStatusPaneInfo& pane) const
{
    // Valid indexes run from 0 to GetCount() - 1; for others the caller's structure is left
    // untouched.
    if (index < 0 || index >= GetCount())
        return FALSE;
    UINT id = 0, style = 0;
    int width = 0;
    GetPaneInfo(index, id, style, width);
    CRect rect;
    GetItemRect(index, &rect);
    pane.rect = rect;
    pane.id = id;
    pane.style = style;
    pane.width = width;
    pane.text = GetPaneText(index);
    return TRUE;
}

LRESULT CXTPStatusBar::OnPaintStatus(WPARAM, LPARAM)
{
    CXTPPaintManager* paint = GetPaintManager();
    // This test must come before CPaintDC: its BeginPaint validates the update region, and default
    // painting would then find nothing to draw.
    if (!paint)
        return Default();
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    // Declared after paintDc, so it is destroyed first, while the paint DC is still open.
    CXTPBufferDC dc(paintDc.GetSafeHdc(), client);
    paint->FillStatusBar(&dc, this);
    HFONT font = GetFontHandle();
    // Panes are drawn with the bar's font selected. A null font selects nothing, and then nothing
    // is restored below.
    HGDIOBJ old = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    for (int i = 0; i < GetCount(); ++i)
        paint->DrawStatusBarPane(&dc, this, i);
    if (HasGripper())
        paint->DrawStatusBarGripper(&dc, client);
    if (old)
        ::SelectObject(dc.GetSafeHdc(), old);
    return 0;
}

LRESULT CXTPStatusBar::OnEraseStatus(WPARAM, LPARAM)
{
    // Reports the background as erased without touching it, since OnPaintStatus fills the whole
    // client area itself; erasing here as well would cause flicker.
    if (GetPaintManager())
        return TRUE;
    return Default();
}

BOOL CXTPStatusBar::AddControl(CWnd* window, UINT paneId, BOOL autoDestroy)
{
    // On failure no record is made, so the window remains the caller's even if autoDestroy was
    // set.
    if (CommandToIndex(paneId) < 0)
        return FALSE;
    auto* record = new XTP_STATUSPANE_CTRL;
    record->pWnd = window;
    record->nID = paneId;
    record->bAutoDestroy = autoDestroy;
    m_controls.Add(record);
    PositionControls();
    return TRUE;
}

void CXTPStatusBar::PositionControls()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    for (INT_PTR i = 0; i < m_controls.GetSize(); ++i) {
        XTP_STATUSPANE_CTRL* record = m_controls[i];
        const int index = CommandToIndex(record->nID);
        // A window whose pane id is not in the current set keeps its old place.
        if (index < 0)
            continue;
        UINT id = 0, style = 0;
        int width = 0;
        GetPaneInfo(index, id, style, width);
        CRect rect;
        GetItemRect(index, &rect);
        // The last pane's right edge is worked out here instead of being taken from GetItemRect.
        if (index == GetCount() - 1) {
            // A stretched last pane runs to the client's right edge, less room for the grip. With
            // a client right of 400, an edge of 2 and a small icon width of 16, it ends at 400 -
            // 18 = 382, and at 380 once the border is taken off.
            if (style & SBPS_STRETCH) {
                rect.right = client.right;
                if (GetStyle() & SBARS_SIZEGRIP)
                    rect.right -= edge + ::GetSystemMetrics(SM_CXSMICON);
            } else {
                // With left 100, width 50 and edge 2 the pane ends at 156, and its window at 154
                // after the deflation below.
                rect.right = rect.left + width + 3 * edge;
            }
        }
        if (!(style & SBPS_NOBORDERS))
            rect.DeflateRect(edge, edge);
        if (record->pWnd && record->pWnd->GetSafeHwnd()) {
            // Moves without repainting at once; the Invalidate that follows leaves the drawing to
            // the next paint message.
            record->pWnd->MoveWindow(rect, FALSE);
            record->pWnd->Invalidate(FALSE);
        }
    }
}

LRESULT CXTPStatusBar::OnSizeStatus(WPARAM wParam, LPARAM lParam)
{
    // The base handles the new size first, so PositionControls reads the pane rectangles that
    // result from it.
    const LRESULT result = CStatusBar::OnSizeBar(wParam, lParam);
    PositionControls();
    Invalidate(FALSE);
    return result;
}
