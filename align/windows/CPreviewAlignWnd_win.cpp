/*
 * Shows the rendered alignment picture and turns mouse drags into crop positions. A rendering
 * fills Display and passes its figures through SetPreviewInfo; OnPaint draws from these alone. A
 * drag starts from the crop in Owner, updates DragCrop on each move and posts a scroll code to the
 * parent, which reads the result and renders again. Left button up, right button up and loss of
 * capture all finish through EndDrag.
 */
#include "align/windows/CPreviewAlignWnd.h"

#include "align/windows/EditorWindows.h"
#include "align/AlignPreviewLayout.h"
#include "platform/fw/CDC.h"
#include "resources/resource.h"
#include "ui/controls/CMemDC.h"

BEGIN_MESSAGE_MAP(CPreviewAlignWnd, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    FW_MSG_ENTRY(WM_RBUTTONDOWN, self->OnRButtonDown((UINT)wParam, FW_POINT(lParam)); *r = 0)
    FW_MSG_ENTRY(WM_RBUTTONUP, self->OnRButtonUp((UINT)wParam, FW_POINT(lParam)); *r = 0)
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    FW_MSG_ENTRY(WM_DROPFILES, self->OnDropFiles(wParam); *r = 0)
END_MESSAGE_MAP()


CPreviewAlignWnd::CPreviewAlignWnd()
    : m_panCursor(LoadOwnCursor(IDC_PAN_HAND)),
      m_eraseCursor(LoadOwnCursor(IDC_MASK_ERASER)),
      m_brushCursor(LoadOwnCursor(IDC_MASK_BRUSH))
{
}

// The window owns its three cursors and destroys them here; a cursor that failed to load is null
// and is skipped.
CPreviewAlignWnd::~CPreviewAlignWnd()
{
    for (HCURSOR cursor : {m_panCursor, m_eraseCursor, m_brushCursor})
        if (cursor)
            ::DestroyCursor(cursor);
    Display.Free();
}

BOOL CPreviewAlignWnd::CreateOver(CWnd* parent, CWnd* placeholder)
{
    const CRect rect = RectOverPlaceholder(parent, placeholder);
    if (!CreateEx(0, DefaultClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent,
                  kAlignPreviewId))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPreviewAlignWnd::CreateDisplay()
{
    CRect client;
    GetClientRect(&client);
    // An empty client area, as in a minimised window, frees the display, and OnPaint then draws
    // with a picture size of zero.
    if (client.Width() <= 0 || client.Height() <= 0)
        Display.Free();
    else
        Display.Create(client.Width(), client.Height(), 24);
}

void CPreviewAlignWnd::SetPreviewInfo(const AlignPreviewInfo& info)
{
    ShownCrop = CPoint(info.cropX, info.cropY);
    ReferenceSize = CSize(info.referenceWidth, info.referenceHeight);
    MarkerPos = CPoint(info.markerX, info.markerY);
    MeanDifference = info.meanDifference;
}

void CPreviewAlignWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client);
    dc.FillSolidRect(client, RGB(0, 0, 0));
    int wd = 0;
    int hd = 0;
    if (!Display.IsEmpty()) {
        wd = static_cast<int>(Display.Width);
        hd = static_cast<int>(Display.Height);
        // Centres the picture, which may differ in size from the window: a display 600 wide in a
        // client of 800 starts at x = 100, and a wider one starts at a negative x and is cut on
        // both sides.
        Display.Draw(dc.m_hDC, CPoint((client.Width() - wd) / 2, (client.Height() - hd) / 2), 0);
        dc.FrameSolidRect(client, RGB(0, 0, 0));
    }
    // Uses the crop of the rendering on display, not DragCrop, so frame and bands match the
    // visible picture while a newer crop is still waiting to be rendered.
    CRect extent = ReferenceExtent(wd, hd, ShownCrop.x, ShownCrop.y, ReferenceSize.cx,
                                   ReferenceSize.cy);
    for (const CRect& band : OutsideBands(extent, client.Width(), client.Height()))
        dc.FillSolidRect(band, RGB(0, 0, 0));
    dc.FrameSolidRect(extent, RGB(0, 0, 0));
    // Growing the rectangle by one pixel puts the light frame directly around the black one.
    extent.InflateRect(1, 1);
    dc.FrameSolidRect(extent, kReferenceFrame);
    if (!Resizing) {
        CRect vertical, horizontal;
        MarkerCross(wd, hd, MarkerPos.x, MarkerPos.y, ShownCrop.x, ShownCrop.y, vertical,
                    horizontal);
        dc.FillSolidRect(vertical, RGB(255, 255, 255));
        dc.FillSolidRect(horizontal, RGB(255, 255, 255));
    }
    const CString text = MeanDifferenceText(MeanDifference);
    if (!text.IsEmpty()) {
        dc.SetTextColor(RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        CRect area = client;
        dc.DrawText(text, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CPreviewAlignWnd::Post(int code)
{
    CWnd* parent = GetParent();
    // Posted rather than sent, so the mouse handler returns without waiting for the parent to
    // render.
    if (parent)
        parent->PostMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(m_hWnd));
}

// Shift takes precedence over a drag unless the right button is down. False means no cursor of its
// own applies, and OnSetCursor then falls back to the default handling.
bool CPreviewAlignWnd::UpdateCursor()
{
    HCURSOR cursor = nullptr;
    if (IsKeyDown(VK_SHIFT) && !RightButtonDown)
        cursor = m_eraseCursor;
    else if (Dragging)
        cursor = m_panCursor;
    if (!cursor)
        return false;
    ::SetCursor(cursor);
    return true;
}

BOOL CPreviewAlignWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (UpdateCursor())
        return TRUE;
    return (BOOL)Default();
}

void CPreviewAlignWnd::OnLButtonDown(UINT flags, CPoint pt)
{
    // The editor nudges the image on the arrow keys of its own windows, and nothing else puts the
    // keyboard there: the click on the picture does.
    SetFocus();
    RightButtonDown = 0;
    if (Owner && ToolMode == -1) {
        Dragging = 1;
        SetCapture();
        DragStartPoint = pt;
        UpdateCursor();
        // Both start equal, so the first post reports an unmoved crop.
        DragStartCrop = DragCrop = CPoint(Owner->CropX, Owner->CropY);
        Post(kPanTracking);
    }
    Default();
}

void CPreviewAlignWnd::OnMouseMove(UINT flags, CPoint pt)
{
    if (Dragging && Owner) {
        // Computed from the fixed start of the drag, not from the previous move, so errors cannot
        // add up over many moves.
        DragCrop = DragCropFor(DragStartCrop, DragStartPoint, pt);
        Post(kPanTracking);
    }
    Default();
}

// Clearing Dragging first makes a second call return at once, so the parent gets one end code per
// drag however many events finish it.
void CPreviewAlignWnd::EndDrag()
{
    if (!Dragging)
        return;
    Dragging = 0;
    UpdateCursor();
    if (Owner)
        Post(kPanEnded);
}

void CPreviewAlignWnd::OnLButtonUp(UINT flags, CPoint pt)
{
    RightButtonDown = 0;
    // Takes the release point into the crop before the end is posted, as the last move may have
    // been elsewhere.
    if (Dragging && Owner)
        DragCrop = DragCropFor(DragStartCrop, DragStartPoint, pt);
    EndDrag();  // before the release, whose capture change would end it a second time
    ::ReleaseCapture();
    Default();
}

void CPreviewAlignWnd::OnRButtonDown(UINT flags, CPoint pt)
{
    RightButtonDown = 1;
    Default();
}

void CPreviewAlignWnd::OnRButtonUp(UINT flags, CPoint pt)
{
    RightButtonDown = 0;
    EndDrag();
    ::ReleaseCapture();
    Default();
}

void CPreviewAlignWnd::OnCaptureChanged(CWnd* wnd)
{
    EndDrag();
    Default();
}

void CPreviewAlignWnd::OnDropFiles(WPARAM drop)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_DROPFILES, drop);
    Default();
}
