/*
 * Shows the ghost view and turns the mouse, Alt and Shift, and the scroll bars into panning and
 * mask strokes. m_view holds the images, zoom and scroll position and composes pixels into
 * m_display, which OnPaint copies to the window, so a change shows up only after ComposeView and a
 * repaint. CreateOver must come first, because OnSize sizes the display only once both scroll bars
 * exist. Edits to the mask raise m_view.Changed and, when one is attached, the flag behind
 * m_changedFlag.
 */
#include "align/windows/CPreviewGhostWnd.h"

#include "align/windows/EditorWindows.h"
#include "align/GhostDetect.h"
#include "align/GhostMasks.h"
#include "platform/fw/CDC.h"
#include "resources/resource.h"
#include "ui/controls/CMemDC.h"

#include <algorithm>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CPreviewGhostWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    FW_MSG_ENTRY(WM_RBUTTONDOWN, self->OnRButtonDown((UINT)wParam, FW_POINT(lParam)); *r = 0)
    FW_MSG_ENTRY(WM_RBUTTONUP, self->OnRButtonUp((UINT)wParam, FW_POINT(lParam)); *r = 0)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CPreviewGhostWnd::CPreviewGhostWnd()
    : m_panCursor(LoadOwnCursor(IDC_PAN_HAND)),
      m_paintCursor(LoadOwnCursor(IDC_MASK_BRUSH)),
      m_eraseCursor(LoadOwnCursor(IDC_MASK_ERASER))
{
}

CPreviewGhostWnd::~CPreviewGhostWnd()
{
    // LoadOwnCursor gives up ownership of what it loads, and a failed load leaves a null that is
    // skipped.
    for (HCURSOR cursor : {m_panCursor, m_paintCursor, m_eraseCursor})
        if (cursor)
            ::DestroyCursor(cursor);
    // The handle test lets an object be destroyed whose CreateOver never ran or failed.
    if (m_hBar.m_hWnd)
        m_hBar.DestroyWindow();
    if (m_vBar.m_hWnd)
        m_vBar.DestroyWindow();
}

BOOL CPreviewGhostWnd::CreateOver(CWnd* parent, CWnd* placeholder)
{
    const CRect rect = RectOverPlaceholder(parent, placeholder);
    // A WM_SIZE arriving during this call finds no scroll bars yet, and OnSize then leaves the
    // display alone.
    if (!CreateEx(0, DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                  kGhostPreviewId))
        return FALSE;
    // Both bars start with an empty rectangle; LayoutScrollBars gives them their place.
    m_hBar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, 0);
    m_vBar.CreateEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 0);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPreviewGhostWnd::SizeDisplay()
{
    CRect client;
    GetClientRect(&client);
    // Create answers 0 for success and is tried only with a positive size, so a collapsed window
    // takes the branch that frees the display.
    if (client.Width() > 0 && client.Height() > 0 &&
        m_display.Create(client.Width(), client.Height(), 24) == 0) {
        m_view.DisplayWidth = client.Width();
        m_view.DisplayHeight = client.Height();
    } else {
        m_display.Free();
        m_view.DisplayWidth = m_view.DisplayHeight = 0;  // shows nothing, keeps the zoom
    }
    // UpdateBars copies RangeH and RangeV into the bars, so the view has to recompute them first.
    LayoutScrollBars();
    m_view.UpdateScrollRanges();
    UpdateBars();
}

void CPreviewGhostWnd::ComposeView(int left, int top, int right, int bottom)
{
    if (!m_display.IsEmpty())
        m_view.Compose(m_display.GetPixels(), CRect(left, top, right, bottom));
}

void CPreviewGhostWnd::LayoutScrollBars()
{
    if (!m_hBar.m_hWnd || !m_vBar.m_hWnd)
        return;
    CRect c;
    GetClientRect(&c);
    // The horizontal bar takes the full width and the vertical one stops above it, so the corner
    // belongs to the horizontal bar.
    m_vBar.MoveWindow(c.right - kGhostBarThickness, c.top, kGhostBarThickness,
                      c.bottom - kGhostBarThickness - c.top);
    m_hBar.MoveWindow(0, c.bottom - kGhostBarThickness, c.right, kGhostBarThickness);
}

void CPreviewGhostWnd::UpdateBars()
{
    if (!m_hBar.m_hWnd || !m_vBar.m_hWnd)
        return;
    m_hBar.SetScrollRange(0, m_view.RangeH, FALSE);
    // The view's position may be negative; the bar then shows 0 while the view keeps its own
    // value.
    m_hBar.SetScrollPos(std::max(0, m_view.ScrollX));
    m_hBar.ShowWindow(m_view.RangeH > 0 ? SW_SHOW : SW_HIDE);
    m_vBar.SetScrollRange(0, m_view.RangeV, FALSE);
    m_vBar.SetScrollPos(std::max(0, m_view.ScrollY));
    m_vBar.ShowWindow(m_view.RangeV > 0 ? SW_SHOW : SW_HIDE);
}

// Moves the view, then brings bars and pixels in line with it. With force the window is redrawn
// before returning, as dragging needs; otherwise a paint is queued.
void CPreviewGhostWnd::SetScrollPosition(int x, int y, BOOL force)
{
    m_view.SetScrollPosition(x, y);
    UpdateBars();
    ComposeView();
    if (force)
        RedrawNow();
    else
        Invalidate(FALSE);
}

void CPreviewGhostWnd::SetZoom(double zoom)
{
    // A zoom the view does not take leaves bars, pixels and window untouched.
    if (!m_view.SetZoom(zoom))
        return;
    UpdateBars();
    SetScrollPosition(m_view.ScrollX, m_view.ScrollY, FALSE);
}

void CPreviewGhostWnd::ZoomToFit()
{
    SetZoom(m_view.FitZoom());
}

void CPreviewGhostWnd::SetTool(int tool)
{
    m_tool = tool;
    UpdateCursor();
}

// Applies one piece of a stroke and recomposes just the part it touched. OnLButtonDown passes cont
// as false to begin a stroke, OnMouseMove passes true to carry it on; both redraw afterwards.
void CPreviewGhostWnd::PaintStroke(int x, int y, bool paint, bool cont)
{
    const CRect touched = m_view.PaintStroke(x, y, paint, cont);
    if (m_view.Changed)
        MarkChanged();
    // The touched rectangle includes its last column and row, while ComposeView takes exclusive
    // ends: columns 10 to 14 are passed as 10 and 15.
    if (!touched.IsRectNull())
        ComposeView(touched.left, touched.top, touched.right + 1, touched.bottom + 1);
}

BOOL CPreviewGhostWnd::DetectGhosts(int scope, int maskShape, int threshold)
{
    if (!m_view.ImageA || !m_view.ImageB)
        return FALSE;
    MarkChanged();
    // The leading :: picks the free function; without it the name would find this method.
    return ::DetectGhosts(m_view.ImageA, m_view.ImageB, scope, maskShape, threshold) ? TRUE : FALSE;
}

void CPreviewGhostWnd::ClearMask()
{
    if (!m_view.ImageB)
        return;
    ::ClearMask(m_view.ImageB);
    MarkChanged();
    ComposeView();
    RedrawNow();
}

void CPreviewGhostWnd::FeatherMask()
{
    if (!m_view.ImageB)
        return;
    ::FeatherMask(m_view.ImageB);
    MarkChanged();
    ComposeView();
    RedrawNow();
}

// Raises both the view's own flag and the optional outside one, so every mask edit made here has
// to pass through it.
void CPreviewGhostWnd::MarkChanged()
{
    m_view.Changed = 1;
    if (m_changedFlag)
        *m_changedFlag = 1;
}

// Stores the outline for the next paint without requesting one. A size of 0 makes DrawBrushOutline
// fall back to the view's brush size.
void CPreviewGhostWnd::ShowBrushAt(bool on, CPoint point, int size)
{
    m_hover = on;
    m_hoverPoint = point;
    m_outlineSize = on ? size : 0;
}

void CPreviewGhostWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client);
    dc.FillSolidRect(client, RGB(0, 0, 0));
    if (!m_display.IsEmpty())
        m_display.Draw(dc.m_hDC,
                       CPoint((client.Width() - int(m_display.Width)) / 2,
                              (client.Height() - int(m_display.Height)) / 2),
                       0);
    dc.FrameSolidRect(client, RGB(0, 0, 0));
    // The outline goes on last, over the finished picture, and stays away while the left button is
    // held.
    if (!m_leftDown && m_hover)
        DrawBrushOutline(dc);
}

void CPreviewGhostWnd::DrawBrushOutline(CDC& dc)
{
    const int size = m_outlineSize > 0 ? m_outlineSize : m_view.BrushSize;
    // The size is divided by the zoom and then halved: size 40 at Zoom 2 gives r = 10, while size
    // 10 gives r = 2, too small to draw.
    const int r = static_cast<int>(size / m_view.Zoom) / 2;
    if (r <= 2)
        return;
    const CRect square(m_hoverPoint.x - r, m_hoverPoint.y - r, m_hoverPoint.x + r,
                       m_hoverPoint.y + r);
    // Takes the pixels already drawn in dc, so the picture must be there before this runs; they
    // are tinted and drawn back at the same place.
    m_outline.FromDC(dc.m_hDC, square);
    if (m_outline.IsEmpty())
        return;
    const int channel = m_tool == kToolErase ? 2 : 0;  // blue for erasing, else red
    // Halving before doubling rounds an odd square down: r = 10 gives 100, but r = 3 gives 8,
    // which keeps the offset (2, 2) out of the disc.
    const int q = 2 * (r * r / 2);
    for (int j = 0; j < 2 * r; ++j)
        for (int i = 0; i < 2 * r; ++i)
            if ((i - r) * (i - r) + (j - r) * (j - r) < q) {
                // Rows are packed, 2 * r pixels of three bytes each with no padding.
                BYTE& c = m_outline.GetPixels()[(size_t(j) * 2 * r + i) * 3 + channel];
                // Moves the channel halfway to 255, so 100 becomes 177 and the picture still shows
                // through.
                c = BYTE((c + 255) / 2);
            }
    m_outline.Draw(dc.m_hDC, CPoint(square.left, square.top), 0);
}

void CPreviewGhostWnd::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (m_hWnd && m_hBar.m_hWnd && m_vBar.m_hWnd) {
        SizeDisplay();
        ComposeView();
        Invalidate(FALSE);
        m_hBar.Invalidate(FALSE);
        m_vBar.Invalidate(FALSE);
    }
}

// Shared by both bars; position refers to the view's ScrollX or ScrollY, so assigning it moves the
// view itself.
void CPreviewGhostWnd::Scrolled(CBlackScrollBar& bar, UINT code, UINT thumb, int& position,
                                int range)
{
    if (range <= 0)
        return;  // a centred picture has nothing to scroll
    // Works on a copy, so a code that ScrollStep turns down leaves the view where it was.
    int next = position;
    if (!GhostView::ScrollStep(static_cast<int>(code), static_cast<int>(thumb), range, next))
        return;
    position = next;
    bar.SetScrollPos(next);
    ComposeView();
    RedrawNow();
}

void CPreviewGhostWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Scrolled(m_hBar, code, pos, m_view.ScrollX, m_view.RangeH);
}

void CPreviewGhostWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    Scrolled(m_vBar, code, pos, m_view.ScrollY, m_view.RangeV);
}

// Panning wins over erasing and erasing over painting, so Alt or a right drag shows the hand with
// any tool. False means no cursor was set, and OnSetCursor then leaves the choice to the default
// handling.
bool CPreviewGhostWnd::UpdateCursor()
{
    HCURSOR cursor = nullptr;
    if (m_tool == kToolPan || m_rightPanning || IsKeyDown(VK_MENU))
        cursor = m_panCursor;
    else if (m_tool == kToolErase || IsKeyDown(VK_SHIFT))
        cursor = m_eraseCursor;
    else if (m_tool == kToolPaint)
        cursor = m_paintCursor;
    if (!cursor)
        return false;
    ::SetCursor(cursor);
    return true;
}

BOOL CPreviewGhostWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (UpdateCursor())
        return TRUE;
    return (BOOL)Default();
}

void CPreviewGhostWnd::OnLButtonDown(UINT flags, CPoint pt)
{
    m_lastPoint = pt;
    m_rightPanning = false;
    if (m_tool == kToolPan || IsKeyDown(VK_MENU)) {
        m_leftDown = true;
        // Capture keeps the moves and the release coming here when the drag leaves the window.
        SetCapture();
        UpdateCursor();
    } else if (m_tool == kToolPaint || m_tool == kToolErase) {
        SetCapture();
        m_leftDown = true;
        PaintStroke(pt.x, pt.y, !(m_tool == kToolErase || IsKeyDown(VK_SHIFT)), false);
        RedrawNow();
    }
    Default();
}

void CPreviewGhostWnd::InvalidateHover(CPoint point)
{
    // Same halving as the outline plus a margin of 5: brush 40 at Zoom 2 gives 15 pixels to each
    // side.
    const int half = static_cast<int>(m_view.BrushSize / m_view.Zoom) / 2 + 5;
    CRect rc(point.x - half, point.y - half, point.x + half, point.y + half);
    InvalidateRect(&rc, FALSE);
}

void CPreviewGhostWnd::OnMouseMove(UINT flags, CPoint pt)
{
    const bool alt = IsKeyDown(VK_MENU);
    if (!m_leftDown && !m_rightPanning) {
        if (!alt) {
            // Leave tracking ends once its message has been sent, so it is armed again at each new
            // entry; OnMouseLeave clears m_hover for that.
            if (!m_hover) {
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&tme);
            }
            const CPoint previous = m_hoverPoint;
            m_hoverPoint = pt;
            m_outlineSize = 0;
            m_hover = true;
            // The old place needs repainting to remove the outline, the new one to draw it.
            InvalidateHover(previous);
            InvalidateHover(pt);
        }
    } else if (m_tool == kToolPan || alt || m_rightPanning) {
        // The picture follows the pointer: with ScrollX at 100, a move from x = 50 to 40 scrolls
        // to 110. The point is then stored, so the next move counts from here.
        SetScrollPosition(m_view.ScrollX + m_lastPoint.x - pt.x,
                          m_view.ScrollY + m_lastPoint.y - pt.y, TRUE);
        m_lastPoint = pt;
        m_hoverPoint = pt;
    } else if (m_tool == kToolPaint || m_tool == kToolErase) {
        PaintStroke(pt.x, pt.y, !(m_tool == kToolErase || IsKeyDown(VK_SHIFT)), true);
        RedrawNow();
    }
    Default();
}

void CPreviewGhostWnd::OnLButtonUp(UINT flags, CPoint pt)
{
    ::ReleaseCapture();
    if (m_leftDown) {
        m_leftDown = false;
        if (m_tool == kToolPan)
            UpdateCursor();
    }
    Default();
}

void CPreviewGhostWnd::OnRButtonDown(UINT flags, CPoint pt)
{
    m_rightPanning = true;
    SetCapture();
    m_lastPoint = pt;
    UpdateCursor();
    Default();
}

void CPreviewGhostWnd::OnRButtonUp(UINT flags, CPoint pt)
{
    m_rightPanning = false;
    ::ReleaseCapture();
    UpdateCursor();
    Default();
}

void CPreviewGhostWnd::OnMouseLeave()
{
    if (m_hover) {
        // This only queues the paint, which runs after m_hover is cleared and so draws no outline.
        Invalidate(FALSE);
        m_hover = false;
    }
}
