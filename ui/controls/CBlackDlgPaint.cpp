// Dark dialog base: background, caption band and close box, mouse and resizing.
#include "ui/controls/CBlackDlg.h"

#include "ui/controls/CMemDC.h"
#include "ui/controls/CSmartPen.h"
#include "ui/controls/DarkColors.h"
#include "ui/controls/SharedDrawing.h"

namespace {
// Paints the dialog's background and frame, and turns mouse input on them into closing, dragging
// and hover changes. Drawing is done during the erase, through PaintBackground; the other handlers
// only invalidate. OnSize relies on the size stored by the last paint, and a child pane also
// starts a timer that repaints it whole. The hover flag goes from the mouse handlers through
// SetCloseHover to the colour of the cross at the next erase.
constexpr UINT_PTR kRepaintTimer = 100;
constexpr UINT kRepaintDelayMs = 100;
constexpr COLORREF kCloseBoxColor = RGB(217, 220, 226);
}  // namespace

// Worked out from the current client width, so hit tests are right even before a resized dialog
// has been repainted.
CRect CBlackDlg::CloseBoxRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(client.Width() - 20, 4, client.Width() - 5, kTitleHeight - 4);
}

HBRUSH CBlackDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Windows also asks with this type for read-only and disabled edits, not just for labels.
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetBkColor(kPaneBackground);
        return m_backgroundBrush;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CBlackDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CMemDC mem(dc, &client);
    PaintBackground(mem, client.Width(), client.Height());
    return 0;
}

void CBlackDlg::OnPaint()
{
    // The background is all painted on erase: beginning the paint asks for it, ending it validates.
    CPaintDC dc(this);
}

void CBlackDlg::PaintBackground(CDC& dc, int w, int h)
{
    // Stored before the early return for panes, because OnSize needs the painted size in both
    // modes.
    m_lastWidth = w;
    m_lastHeight = h;
    dc.FillSolidRect(CRect(0, 0, w, h), kFooterBackground);
    if (m_child) {
        dc.FillSolidRect(CRect(0, 0, w, h), kPaneBackground);
        return;
    }
    // A 400 x 300 dialog gets a panel from x 8 to 392 and y 30 to 262, or down to 292 without a
    // footer.
    CRect panel(8, kCaptionHeight, w - 8, m_footer ? h - kFooterBand : h - 8);
    {
        ScopedSaveDC saved(dc.m_hDC);
        // The four corner pixels are clipped out, so the panel looks slightly rounded. The clip
        // must end with this block, or later drawing would skip them too.
        dc.ExcludeClipRect(panel.left, panel.top, panel.left + 1, panel.top + 1);
        dc.ExcludeClipRect(panel.right - 1, panel.top, panel.right, panel.top + 1);
        dc.ExcludeClipRect(panel.left, panel.bottom - 1, panel.left + 1, panel.bottom);
        dc.ExcludeClipRect(panel.right - 1, panel.bottom - 1, panel.right, panel.bottom);
        dc.FillSolidRect(panel, kPaneBackground);
        CRect ring = panel;
        ring.DeflateRect(2, 2);
        dc.FrameSolidRect(ring, RGB(120, 126, 136));
        ring.InflateRect(1, 1);
        dc.FrameSolidRect(ring, RGB(92, 97, 105));
        dc.FrameSolidRect(panel, kBlack);
    }
    // A fade 7 pixels high, ending in the colour already filled below it, so no edge shows.
    FillGradientRect(this, &dc, CRect(0, kTitleHeight, w, 27), RGB(53, 59, 73), kFooterBackground, FALSE);
    dc.FrameSolidRect(CRect(0, 0, w, kTitleHeight), kBlack);
    dc.FrameSolidRect(CRect(0, 0, w, h), kBlack);
    {
        ScopedSelect font(dc, m_captionFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kWhite);
        CRect title(0, 0, w, kTitleHeight);
        dc.DrawText(GetWindowText(), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    m_closeBox = CRect(w - 20, 4, w - 5, kTitleHeight - 4);
    // For w = 400 the box runs from x 380 to 395 and y 4 to 16, so the centre is (387, 10). Each
    // stroke is two lines a pixel apart.
    const int cx = (m_closeBox.left + m_closeBox.right) / 2;
    const int cy = (m_closeBox.top + m_closeBox.bottom) / 2;
    const COLORREF color = m_closeHover ? kWhite : kCloseBoxColor;
    DrawPenLine(&dc, cx - 4, cy - 3, cx + 3, cy + 4, color);
    DrawPenLine(&dc, cx - 3, cy - 3, cx + 4, cy + 4, color);
    DrawPenLine(&dc, cx - 4, cy + 3, cx + 3, cy - 4, color);
    DrawPenLine(&dc, cx - 3, cy + 3, cx + 4, cy - 4, color);
}

void CBlackDlg::OnSize(UINT type, int cx, int cy)
{
    if (cx > m_lastWidth || cy > m_lastHeight) {
        CRect right(m_lastWidth - 30, 0, cx + 1, cy);
        CRect bottom(0, m_lastHeight - 40, cx, cy + 1);
        // When one side grows and the other shrinks, a strip can come out reversed: from width 400
        // to 200, left is 370 and right 201. UnionRect would ignore it as empty.
        right.NormalizeRect();
        bottom.NormalizeRect();
        CRect both;
        both.UnionRect(&right, &bottom);
        InvalidateRect(&both, TRUE);
    } else if (m_footer) {
        CRect band(0, cy - 25, cx + 1, cy);
        InvalidateRect(&band, TRUE);
    }
    CDialog::OnSize(type, cx, cy);
    // Another resize restarts the same timer, so a burst of them ends in one full repaint 100 ms
    // after the last.
    if (m_child)
        SetTimer(kRepaintTimer, kRepaintDelayMs);
}

void CBlackDlg::OnTimer(UINT_PTR id)
{
    // Makes the timer fire once. It applies to any timer id that reaches this handler.
    KillTimer(id);
    Invalidate(TRUE);
    CDialog::OnTimer(id);
}

void CBlackDlg::OnLButtonDown(UINT flags, CPoint pt)
{
    CDialog::OnLButtonDown(flags, pt);
    if (m_child)
        return;
    // Tested first, because the box lies inside the caption band, where a press would start a
    // move.
    if (CloseBoxRect().PtInRect(pt)) {
        OnCancel();
    } else if (pt.y < kCaptionHeight) {
        // The system moves the window as if its caption were dragged from this screen point.
        CPoint screen = pt;
        ClientToScreen(&screen);
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    }
}

void CBlackDlg::OnMouseMove(UINT flags, CPoint pt)
{
    if (!m_child)
        SetCloseHover(CloseBoxRect().PtInRect(pt));
    CDialog::OnMouseMove(flags, pt);
}

void CBlackDlg::OnMouseLeave()
{
    // The pointer left the dialog from the close box (it lies 5 pixels from the right edge).
    SetCloseHover(FALSE);
    CDialog::OnMouseLeave();
}

void CBlackDlg::SetCloseHover(BOOL hover)
{
    if (hover == m_closeHover)
        return;
    m_closeHover = hover;
    CRect box = CloseBoxRect();
    InvalidateRect(&box, TRUE);
    // Windows drops the tracking once it has reported a leave, so it is requested at each entry.
    // Without it, a pointer going straight out of the window would leave the cross lit.
    if (hover) {
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
    }
}
