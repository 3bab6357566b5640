/*
 * Draws the tabs and turns presses into commands. Each paint measures the labels and stores the
 * tab borders in m_edges, which OnLButtonDown and GetCurTabRect read, so a tab added since the
 * last paint is not known to them yet. A press selects its tab at once, and the release posts the
 * command. StartBlink starts timer 2, whose ticks flip the phase that DoPaint and DrawTab turn
 * into colours, until the count runs out or SetCurSel stops it.
 */
#include "ui/controls/CTabBar.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/KitFonts.h"
#include "ui/controls/KitLayoutModel.h"
#include "ui/controls/SharedDrawing.h"
#include "platform/fw/CWinApp.h"

BEGIN_MESSAGE_MAP(CTabBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_MESSAGE(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
    ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChange)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kBlinkOn = RGB(194, 123, 120);
// Tabs are drawn this far to the right of their edges: edges 0 and 80 give a tab from 20 to 100.
// GetCurTabRect returns the edges without the shift.
constexpr int kTabOffset = 20;

const char* TabBarClass()
{
    // The initialiser runs on the first call only, so the window class is registered once.
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = "ZelimStepBar";
        ::RegisterClassA(&wc);
        return "ZelimStepBar";
    }();
    return name;
}

// Gradient top to bottom, solid on displays of 8 bits or fewer.
void Gradient(CDC& dc, const CRect& rc, COLORREF top, COLORREF bottom)
{
    if (top == bottom || ::GetDeviceCaps(dc.m_hDC, BITSPIXEL) <= 8)
        dc.FillSolidRect(rc, top);
    else
        FillGradientRect(nullptr, &dc, rc, top, bottom, FALSE);
}

void Polyline(CDC& dc, COLORREF color, std::initializer_list<POINT> points)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, color);
    // The old pen goes back before the new one is deleted, as GDI does not delete a pen that is
    // still selected.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, pen);
    ::Polyline(dc.m_hDC, points.begin(), static_cast<int>(points.size()));
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(pen);
}

}  // namespace

COLORREF CTabBar::PaletteColor(int index) { return TagPaletteColor(index); }

BOOL CTabBar::Create(CWnd* parent, DWORD barStyle, UINT id)
{
    m_dwStyle = barStyle;
    return CWnd::Create(TabBarClass(), "", barStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                        parent, id);
}

// The third argument is ignored. Nothing is redrawn here; the tab gets its edges at the next
// paint.
void CTabBar::AddTab(const char* label, UINT command, int, int value)
{
    m_labels.emplace_back(label);
    m_commands.push_back(command);
    m_values.push_back(value);
    m_enabled.push_back(1);
}

CSize CTabBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CControlBar::CalcFixedLayout(stretch, horizontal);
    // With 2 pixels left free above and below, a bar 25 high has tabs 21 high.
    size.cy = 25;
    return size;
}

// Ends a running blink and posts no command. It also works before the window exists. The index is
// stored unchecked; DoPaint and GetCurTabRect test its range, so -1 shows no tab as selected.
void CTabBar::SetCurSel(int index)
{
    if (m_hWnd)
        KillTimer(2);
    m_blinking = 0;
    m_blinkPhase = 0;
    m_blinkCounter = 0;
    m_selected = index;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CTabBar::StartBlink()
{
    // Needs the window, which owns the timer. Ten ticks of 200 ms make about two seconds, and a
    // second call starts the count again.
    m_blinking = 1;
    m_blinkPhase = 1;
    m_blinkCounter = 10;
    SetTimer(2, 200);
}

void CTabBar::GetCurTabRect(RECT* rect) const
{
    *rect = CRect(0, 0, 0, 0);
    // Tab i also needs edge i + 1: with four edges index 2 passes (3 < 4) and index 3 does not.
    if (m_selected < 0 || m_selected + 1 >= static_cast<int>(m_edges.size()))
        return;
    CRect client;
    GetClientRect(&client);
    client.left = m_edges[m_selected];
    client.right = m_edges[m_selected + 1];
    *rect = client;
}

void CTabBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CTabBar::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    CMemDC dc(target, &client);
    dc.FillSolidRect(client, RGB(132, 137, 150));
    Gradient(dc, client, RGB(80, 85, 100), RGB(132, 137, 150));
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    LOGFONTA lf = MenuLogFont(-14, FW_NORMAL);
    CFont normal, bold;
    normal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&lf);
    ::IntersectClipRect(dc.m_hDC, client.left, client.top, client.right, client.bottom);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, normal);

    // Measured in the normal font for the selected tab too, so a selection does not shift the
    // tabs; a bold label that needs more room ends in an ellipsis.
    std::vector<int> widths;
    for (const CString& label : m_labels) {
        SIZE s{};
        ::GetTextExtentPoint32A(dc.m_hDC, label, label.GetLength(), &s);
        widths.push_back(s.cx);
    }
    m_edges = TabEdges(widths, m_enabled);
    const int H = client.Height();
    auto tabRect = [&](int j) { return CRect(m_edges[j] + kTabOffset, 2, m_edges[j + 1] + kTabOffset, H - 2); };
    // From right to left, because the slanted side of a tab reaches over its left neighbour, which
    // then covers it. The selected tab is drawn again afterwards and lies over both neighbours.
    for (int j = GetTabCount() - 1; j >= 0; --j)
        DrawTab(dc, j, tabRect(j));
    if (m_selected >= 0 && m_selected < GetTabCount()) {
        // The line across the top of the bar takes the selected tab's colour and blinks along with
        // it.
        const COLORREF line = m_blinking && m_blinkPhase ? kBlinkOn : PaletteColor(m_selected);
        dc.FillSolidRect(CRect(0, 0, client.right, 2), line);
        ::SelectObject(dc.m_hDC, bold);
        DrawTab(dc, m_selected, tabRect(m_selected));
    }
    ::SelectObject(dc.m_hDC, oldFont);
}

void CTabBar::DrawTab(CDC& dc, int i, const CRect& rc)
{
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, h = B - T;
    const bool selected = i == m_selected;
    const COLORREF palette = PaletteColor(i);
    const COLORREF outline = selected ? palette : RGB(159, 163, 176);
    COLORREF top = TabShade(palette, 2), bottom = TabShade(palette, 3);
    if (selected && m_blinking && m_blinkPhase) {
        top = RGB(210, 160, 161);
        bottom = kBlinkOn;
    } else if (selected) {
        top = palette;
        bottom = TabShade(palette, 1);
    }
    // The left side leans to the left going up: with L = 20, T = 2 and B = 23, h is 21 and the
    // side runs from (24, 22) to (6, 3).
    const POINT body[] = {{R - 1, T}, {R - 1, B - 1}, {L + 4, B - 1}, {L + 7 - h, T + 1}};
    HRGN region = ::CreatePolygonRgn(body, 4, WINDING);
    ::SaveDC(dc.m_hDC);
    ::ExtSelectClipRgn(dc.m_hDC, region, RGN_AND);
    CRect box;
    ::GetRgnBox(region, &box);
    // Fills the region's bounding box; the clip keeps the gradient inside the slanted shape until
    // RestoreDC lifts it.
    Gradient(dc, box, top, bottom);
    ::RestoreDC(dc.m_hDC, -1);
    ::DeleteObject(region);

    // A dark outer contour first, then the tab's own outline just inside it.
    Polyline(dc, RGB(30, 31, 32),
             {{R, T + 1}, {R, B - 2}, {R - 2, B}, {L + 7, B}, {L + 2, B - 2}, {L + 5 - h, T + 1}, {L + 3 - h, T + 1}});
    Polyline(dc, outline, {{R - 1, T + 1}, {R - 1, B - 2}, {R - 3, B}});
    Polyline(dc, outline, {{R - 3, B - 1}, {L + 6, B - 1}, {L + 1, B - 4}, {L + 5 - h, T}});
    // Outside the blink phase this row has the colour of the line above, so the tab and the line
    // run together.
    if (selected)
        dc.FillSolidRect(CRect(L + 4 - h, T, R, T + 1), top);
    // A tab too narrow for the label's left margin of 10 gets no text.
    if (L + 10 < R) {
        ::SetTextColor(dc.m_hDC, selected ? RGB(0, 0, 0) : RGB(32, 32, 46));
        CRect text(L + 10, T + 1, R - 6, B - 1);
        ::DrawTextA(dc.m_hDC, m_labels[i], -1, &text,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void CTabBar::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressPoint = point;
    m_pressed = TRUE;
    // Brings the release here even when the mouse has left the bar by then.
    SetCapture();
    m_hot = -1;
    const int tab = TabAt(m_edges, point.x);
    if (tab >= 0) {
        // Set directly and not through SetCurSel, so a running blink goes on at the new tab.
        m_selected = m_hot = tab;
    }
    Invalidate(TRUE);
    CControlBar::OnLButtonDown(flags, CPoint(point.x - kTabOffset, point.y));
}

void CTabBar::OnLButtonUp(UINT, CPoint)
{
    // Where the button is released does not matter. Nothing is posted after a press beside the
    // tabs (m_hot is -1), after the selection moved to another tab meanwhile, or for a tab with
    // command 0.
    if (m_pressed && m_selected == m_hot && m_selected >= 0 && m_selected < GetTabCount() &&
        m_commands[m_selected] != 0) {
        // The command is posted, not sent, so it runs after this handler has cleared the press and
        // released the capture.
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->PostMessage(WM_COMMAND, m_commands[m_selected], 0);
    }
    m_pressed = FALSE;
    m_hot = -1;
    ::ReleaseCapture();
    Invalidate(TRUE);
    Default();
}

void CTabBar::OnTimer(UINT_PTR id)
{
    if (id != 2) {
        Default();
        return;
    }
    --m_blinkCounter;
    m_blinkPhase = !m_blinkPhase;
    // Ten flips from 1 end at 1 again, so the phase is cleared by hand and the last redraw shows
    // the plain colours.
    if (m_blinkCounter <= 0) {
        m_blinkCounter = 0;
        m_blinking = 0;
        m_blinkPhase = 0;
        KillTimer(2);
    }
    RedrawNow();
}

LRESULT CTabBar::OnWindowPosChanging(WPARAM wParam, LPARAM lParam)
{
    CRect before;
    // Read before the default handling, while the bar still has its old size.
    GetClientRect(&before);
    const LRESULT result = Default();
    const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    (void)wParam;
    if (!(pos->flags & SWP_NOSIZE)) {
        const int H = before.Height();
        // Redraws the lower right corner at the old and the new width: from 800 to 900 these are
        // the strips 798 to 800 and 898 to 900.
        for (int w : {std::min<int>(before.Width(), pos->cx), std::max<int>(before.Width(), pos->cx)})
            InvalidateRect(CRect(w - 2, H - 6, w, H), TRUE);
    }
    return result;
}

LRESULT CTabBar::OnSysColorChange(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    Invalidate(TRUE);
    return result;
}
