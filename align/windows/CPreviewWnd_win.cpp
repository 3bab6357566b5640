/*
 * Keeps its own copy of a picture in m_display, scaled or at its own size, and paints it centred
 * with a two-pixel frame while hovered or pressed. CreateOver must run before a scaled SetImage,
 * because it measures the box the picture is fitted into. Mouse events change the hover and
 * pressed flags, queue a repaint or redraw at once, and post a code to the parent.
 */
#include "align/windows/CPreviewWnd.h"

#include "align/windows/EditorWindows.h"
#include "align/PreviewFit.h"
#include "image/C2PassScale.h"
#include "platform/fw/CDC.h"
#include "ui/controls/CMemDC.h"

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CPreviewWnd::~CPreviewWnd()
{
    m_display.Free();
}

BOOL CPreviewWnd::CreateOver(CWnd* parent, CWnd* placeholder)
{
    const CRect rect = RectOverPlaceholder(parent, placeholder);
    if (!CreateEx(0, DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                  kPreviewWndId))
        return FALSE;
    // SetImage fits into this box, one pixel smaller each way than the placeholder: 200 by 150
    // gives 199 by 149.
    m_innerWidth = rect.Width() - 1;
    m_innerHeight = rect.Height() - 1;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPreviewWnd::SetImage(const CQuickBitmap* bitmap, BOOL bilinear)
{
    int width = 0;
    int height = 0;
    if (!bitmap || !bitmap->IsValid()) {
        m_display.Free();
    } else if (!bilinear) {
        m_display.Copy(*bitmap);  // larger sources are clipped by the window
    } else if (FitPreviewSize(bitmap->GetWidth(), bitmap->GetHeight(), m_innerWidth,
                              m_innerHeight, width, height)) {
        m_display.Create(width, height);
        C2PassScale<CDataRGBA_UBYTE> scaler;
        // A failed scaling drops the display, so no partly written picture is painted.
        if (!scaler.Scale(bitmap->GetBits(), bitmap->GetWidth(), bitmap->GetHeight(),
                          m_display.GetBits(), width, height))
            m_display.Free();
    } else {
        m_display.Free();  // nothing fits an empty box
    }
    // A picture may be set before the window exists; the first paint then shows it.
    if (m_hWnd && ::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

void CPreviewWnd::SetImageFromBuffer(const BYTE* rgb, int width, int height, BOOL bilinear)
{
    CQuickBitmap temp;
    if (rgb && width > 0 && height > 0)
        temp.FromRGB(rgb, width, height);
    // With unusable input temp stays empty, and SetImage clears the display.
    SetImage(&temp, bilinear);
}

void CPreviewWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client);
    dc.FillSolidRect(client, kPreviewBackground);
    if (m_display.IsValid()) {
        m_display.Draw(dc.m_hDC, client.Width() / 2 - m_display.GetWidth() / 2,
                       client.Height() / 2 - m_display.GetHeight() / 2);
        dc.FrameSolidRect(client, kPreviewBackground);
    }
    if (m_hover || m_pressed) {
        // Hover takes precedence, which is why OnLButtonDown clears m_hover to get the pressed
        // colour.
        const COLORREF frame = m_hover ? kPreviewHoverFrame : kPreviewPressedFrame;
        CRect edge = client;
        dc.FrameSolidRect(edge, frame);
        edge.DeflateRect(1, 1);
        dc.FrameSolidRect(edge, frame);
    }
}

void CPreviewWnd::Notify(int code)
{
    CWnd* parent = GetParent();
    // Posted like a scroll bar's message, with the code in wParam and this window in lParam, so
    // the parent handles it after the current handler is done.
    if (parent)
        parent->PostMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(m_hWnd));
}

void CPreviewWnd::OnMouseMove(UINT flags, CPoint pt)
{
    if (!m_hover) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        m_hover = TRUE;
        Notify(kPreviewEnterLeave);
        Invalidate(FALSE);
    }
    Default();
}

void CPreviewWnd::OnMouseLeave()
{
    if (m_hover)
        Invalidate(FALSE);
    // The message is only queued here, so a parent asking IsHovering on its arrival already gets
    // FALSE.
    Notify(kPreviewEnterLeave);
    m_hover = FALSE;
}

void CPreviewWnd::OnLButtonDown(UINT flags, CPoint pt)
{
    m_pressed = TRUE;
    m_hover = FALSE;
    SetCapture();
    RedrawNow();
    Notify(kPreviewClicked);
    Default();
}

void CPreviewWnd::OnLButtonUp(UINT flags, CPoint pt)
{
    ::ReleaseCapture();
    m_pressed = FALSE;
    Invalidate(FALSE);
    Default();
}
