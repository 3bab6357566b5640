/*
 * Gives ProfileCurveModel a window: the model holds the points, the table and the pixels, and this
 * code supplies mouse input, painting and notifications. Mouse handlers pass the position on, post
 * a nonzero result code to the parent and invalidate the window. OnPaint copies the model's
 * pixels, then draws the point markers over them when the editor is enabled, interactive and in
 * view mode 0. Option setters must go through RedrawOptions, because a changed flag does not show
 * until the model has rebuilt its pixels.
 */
#include "ui/controls/CBlackProfile.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/DarkColors.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CBlackProfile, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
END_MESSAGE_MAP()

BOOL CBlackProfile::CreateInPlace(CWnd* parentDialog, CWnd* placeholder)
{
    return Create(RectInClientOf(*parentDialog, *placeholder), parentDialog);
}

BOOL CBlackProfile::Create(const RECT& rect, CWnd* parent)
{
    if (!CWnd::Create(DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                      kRuntimeControlId))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The model takes the client size, not the requested rectangle, since its pixels are copied
    // one to one into the client area.
    m_model.SetSize(client.Width(), client.Height());
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CBlackProfile::GetPoint(int index, double& x, double& y) const
{
    // An index out of range leaves x and y untouched, so the caller should give them values
    // beforehand.
    if (index < 0 || index >= m_model.GetPointCount())
        return;
    x = m_model.Points[index].x;
    y = m_model.Points[index].y;
}

void CBlackProfile::RedrawOptions()
{
    // The model is redrawn even without a window, so options may be set before Create.
    m_model.Redraw();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBlackProfile::SetDrawOptions(BOOL tintBelow, BOOL tintAbove, BOOL backdropOn, BOOL backdropFollowsCurve)
{
    m_model.TintBelow = tintBelow;
    m_model.TintAbove = tintAbove;
    m_model.BackdropOn = backdropOn;
    m_model.BackdropFollowsCurve = backdropFollowsCurve;
    RedrawOptions();
}

void CBlackProfile::SetViewMode(int mode)
{
    m_model.ViewMode = mode;
    RedrawOptions();
}

void CBlackProfile::EnableEditor(BOOL enable)
{
    // The enabled state changes before the redraw because OnPaint reads it to decide whether
    // markers are drawn.
    EnableWindow(enable);
    RedrawOptions();
}

BOOL CBlackProfile::PreTranslateMessage(MSG* msg)
{
    // TRUE ends the Delete key here, so neither this window nor its parents get to act on it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE)
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CBlackProfile::OnSize(UINT, int cx, int cy)
{
    m_model.SetSize(cx, cy);
}

void CBlackProfile::Post(int code)
{
    // Imitates a slider: the code goes in wParam and the window handle in lParam. The message is
    // posted, so the parent's handler runs after the mouse handler has returned and reads the
    // model as it is by then.
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageA(parent, WM_HSCROLL, code, (LPARAM)m_hWnd);
}

void CBlackProfile::OnLButtonDown(UINT, CPoint point)
{
    if (!m_model.AcceptsMouse())
        return;
    // The capture keeps a drag going outside the window. A press alone posts nothing; codes come
    // from the move, the release or the right button.
    SetCapture();
    m_model.ButtonDown(point.x, point.y);
    Invalidate(TRUE);
}

void CBlackProfile::OnMouseMove(UINT, CPoint point)
{
    if (!m_model.AcceptsMouse())
        return;
    const ProfileCurveModel::MouseResult r = m_model.MouseMove(point.x, point.y);
    // The immediate repaint comes before the post, so the window already shows the new curve when
    // the parent hears of it. A code of 0 means there is nothing to report.
    if (r.redrawNow)
        RedrawNow();
    if (r.code)
        Post(r.code);
    Invalidate(TRUE);
}

void CBlackProfile::OnLButtonUp(UINT, CPoint)
{
    if (!m_model.AcceptsMouse())
        return;
    ::ReleaseCapture();
    const ProfileCurveModel::MouseResult r = m_model.ButtonUp();
    Invalidate(TRUE);
    if (r.code)
        Post(r.code);
}

LRESULT CBlackProfile::OnRButtonDown(WPARAM, LPARAM)
{
    if (!m_model.AcceptsMouse())
        return 0;
    // The click position is not passed on: the model acts on the state it already holds.
    const ProfileCurveModel::MouseResult r = m_model.RightButtonDown();
    if (r.code) {
        Invalidate(TRUE);
        Post(r.code);
    }
    return 0;
}

void CBlackProfile::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client);
    const int W = m_model.Width, H = m_model.Height;
    if (W > 0 && H > 0 && !m_model.Pixels.empty()) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = W;
        // A positive height makes this a bottom-up bitmap: the first row in Pixels is the lowest
        // on screen. At 32 bits a row needs no padding and there is no colour table, so the bare
        // header can stand in for a BITMAPINFO.
        header.biHeight = H;
        header.biPlanes = 1;
        header.biBitCount = 32;
        ::SetDIBitsToDevice(dc.m_hDC, 0, 0, W, H, 0, 0, 0, H, m_model.Pixels.data(),
                            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    }
    dc.FrameSolidRect(client, kBlack);
    if (IsWindowEnabled() && m_model.ViewMode == 0 && m_model.Interactive)
        DrawMarkers(dc);
    // Framed a second time because markers at the edges may have painted over the border.
    dc.FrameSolidRect(client, kBlack);
}

void CBlackProfile::DrawEndMarker(CDC& dc, int x, int y, int s, COLORREF color)
{
    CRect client;
    GetClientRect(&client);
    // Within 5 pixels of the top or bottom the triangle would be cut off, so a 6 by 6 box with a
    // red core replaces it. With bottom 200 and y 197 the box covers rows 193 to 198.
    if (y > client.bottom - 5 || y < client.top + 5) {
        const int X = x > client.right - 2 ? client.right - 1 : client.left + 1;
        CRect bar(X, y > client.bottom - 5 ? client.bottom - 7 : client.top + 1, X + 6 * s,
                  y > client.bottom - 5 ? client.bottom - 1 : client.top + 7);
        bar.NormalizeRect();
        dc.FillSolidRect(bar, color);
        bar.DeflateRect(1, 1);
        dc.FillSolidRect(bar, RGB(255, 0, 0));
        return;
    }
    // Four columns of 1, 3, 5 and 7 pixels form a triangle with its tip at the point, widening in
    // the direction of s. For s -1 left and right come out swapped, hence NormalizeRect.
    for (int k = 0; k < 4; ++k) {
        CRect r(x + k * s, y - k, x + (k + 1) * s, y + k + 1);
        r.NormalizeRect();
        dc.FillSolidRect(r, color);
    }
}

void CBlackProfile::DrawMarkers(CDC& dc)
{
    const ProfileCurveModel& m = m_model;
    const int W = m.Width, H = m.Height, n = m.GetPointCount();
    // Points after the first are shifted one pixel right: with W 256, x 0.5 lands on 129, while a
    // first point at 0 stays on 0. The next helper flips y, so 0 maps to H and 1 to 0.
    auto sx = [&](int i) { return i == 0 ? int(m.Points[i].x * W) : 1 + int(m.Points[i].x * W); };
    auto sy = [&](int i) { return H - int(m.Points[i].y * H); };
    // Dotted guides where consecutive points share a level or a column.
    HPEN dotted = ::CreatePen(PS_DOT, 1, RGB(128, 128, 128));
    // The old pen has to be selected back before the dotted one is deleted, since GDI does not
    // free a pen in use.
    HGDIOBJ oldPen = ::SelectObject(dc.m_hDC, dotted);
    ::SetBkColor(dc.m_hDC, RGB(64, 64, 64));
    ::SetBkMode(dc.m_hDC, OPAQUE);
    for (int i = 0; i + 1 < n; ++i) {
        // Levels count as equal when they fall in the same 1/256 step: 0.500 and 0.503 both give
        // 128.
        if (int(m.Points[i].y * 256) == int(m.Points[i + 1].y * 256)) {
            ::MoveToEx(dc.m_hDC, 0, sy(i), nullptr);
            ::LineTo(dc.m_hDC, W, sy(i));
        }
        if (int(m.Points[i].x * 256) == int(m.Points[i + 1].x * 256)) {
            ::MoveToEx(dc.m_hDC, sx(i), 0, nullptr);
            ::LineTo(dc.m_hDC, sx(i), H);
        }
    }
    ::SelectObject(dc.m_hDC, oldPen);
    ::DeleteObject(dotted);

    for (int i = 0; i < n; ++i) {
        const int x = sx(i), y = sy(i);
        if (i == m.HoverIndex && !m.Dragging) {
            if (i == 0 || i == n - 1) {
                DrawEndMarker(dc, i == 0 ? x + 1 : x - 1, y, i == 0 ? 1 : -1, RGB(192, 192, 180));
            } else {
                dc.FillSolidRect(CRect(x - 4, y - 4, x + 4, y + 4), kWhite);
                dc.FillSolidRect(CRect(x - 3, y - 3, x + 3, y + 3), RGB(255, 0, 0));
            }
        } else if (i == m.DraggedIndex) {
            dc.FillSolidRect(CRect(x - 1, y - 1, x + 1, y + 1), kBlack);
        } else {
            // Keeps the 4-pixel box in view at the sides. With W 256 a point at x 1.0 sits on 257,
            // and its box moves from 255 back to 252.
            const int left = std::clamp(x - 2, -1, W - 4);
            dc.FillSolidRect(CRect(left, y - 2, left + 4, y + 2), kWhite);
            dc.FillSolidRect(CRect(left + 1, y - 1, left + 3, y + 1), kBlack);
        }
    }
    // Drawn after the loop so that the dragged point lies on top of its neighbours. The range test
    // guards the access to Points.
    if (m.Dragging && m.DraggedIndex >= 0 && m.DraggedIndex < n) {
        const int i = m.DraggedIndex;
        const int x = int(m.Points[i].x * W), y = sy(i);
        if (i == 0 || i == n - 1) {
            DrawEndMarker(dc, i == 0 ? x + 1 : x - 1, y, i == 0 ? 1 : -1, RGB(255, 176, 87));
        } else {
            dc.FillSolidRect(CRect(x - 1, y - 2, x + 2, y + 1), RGB(164, 82, 0));
            dc.FillSolidRect(CRect(x, y - 1, x + 1, y), RGB(255, 233, 210));
            // A red cross replaces the four ticks while the dragged point is the merge candidate.
            if (i == m.MergeCandidate) {
                HPEN red = ::CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
                HGDIOBJ old = ::SelectObject(dc.m_hDC, red);
                ::MoveToEx(dc.m_hDC, x - 5, y - 5, nullptr);
                ::LineTo(dc.m_hDC, x + 5, y + 5);
                ::MoveToEx(dc.m_hDC, x + 5, y - 5, nullptr);
                ::LineTo(dc.m_hDC, x - 5, y + 5);
                ::SelectObject(dc.m_hDC, old);
                ::DeleteObject(red);
            } else {
                const COLORREF tick = RGB(255, 176, 87);
                dc.FillSolidRect(CRect(x, y - 8, x + 1, y - 3), tick);
                dc.FillSolidRect(CRect(x, y + 2, x + 1, y + 7), tick);
                dc.FillSolidRect(CRect(x - 7, y - 1, x - 2, y), tick);
                dc.FillSolidRect(CRect(x + 3, y - 1, x + 8, y), tick);
            }
        }
    } else if (!m.Dragging && m.HoverIndex == -1 && W > 0) {
        const int mx = m.LastMouse.x;
        // Finds the curve under the pointer. With W 256 and H 200, mouse x 128 gives index 127; a
        // table value of 127 is 99 pixels up, so the dot sits at 101. The clamp covers a mouse
        // position outside the window.
        const int ix = std::clamp(mx * 255 / W, 0, 255);
        const int cy = H - std::min(255, m.Table[ix] * H / 255);
        dc.FillSolidRect(CRect(mx - 1, cy - 1, mx + 1, cy + 1), RGB(192, 192, 192));
    }
}
