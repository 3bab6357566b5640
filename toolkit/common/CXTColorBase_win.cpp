/*
 * Draws two colour pickers and turns mouse and keyboard input into colours by reading pixels back
 * from an off-screen image. Input ends in PickPoint, which samples m_image, stores the colour and
 * point and, if asked, sends WM_XTCOLOR_PICKED to the parent. SetColor is the opposite path: the
 * page pushes a colour in and no message goes back. The images are made in Paint, so before the
 * first paint a pick moves the marker but yields no colour. Both controls share FocusedControl,
 * which decides the marker's look and who handles the keys.
 */
#include "toolkit/common/CXTColorBase.h"

#include "toolkit/common/CXTColorDialog.h"
#include "toolkit/common/CXTMemDC.h"

#include <algorithm>

namespace {

// GetPixel returns this for a point outside the image, so it doubles as the "no colour" result
// when there is no image yet.
constexpr COLORREF kInvalid = CLR_INVALID;

// The casts to short keep the sign: with the mouse captured, a drag left of the control gives
// negative coordinates, and a low word of 0xFFFB must become -5, not 65531.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

CXTColorBase::~CXTColorBase()
{
    // GDI does not delete a bitmap that is still selected into a context, so the original one goes
    // back in before the context and then m_bitmap are destroyed.
    if (m_oldBitmap)
        m_image.SelectObject(m_oldBitmap);
    m_image.DeleteDC();
}

int& CXTColorBase::FocusedControl()
{
    static int focused = 0;
    return focused;
}

void CXTColorStatic::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Posted rather than sent, so the style change waits until the subclassing is complete. A
    // window that gets WM_CREATE here has already handled the message by then, and m_initStatic
    // turns the second arrival into a no-op.
    PostMessage(WM_XTCOLOR_INITSTATIC);
}

LRESULT CXTColorStatic::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        const LRESULT result = CStatic::WindowProc(msg, wParam, lParam);
        SendMessage(WM_XTCOLOR_INITSTATIC);
        return result;
    }
    case WM_XTCOLOR_INITSTATIC:
        if (m_initStatic) {
            m_initStatic = FALSE;
            // Without SS_NOTIFY a static control is transparent to hit testing and would receive
            // no mouse messages.
            ModifyStyle(0, SS_NOTIFY);
        }
        return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_GETDLGCODE: return CStatic::WindowProc(msg, wParam, lParam) | DLGC_WANTARROWS;
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(&dc);
        return 0;
    }
    default: return CStatic::WindowProc(msg, wParam, lParam);
    }
}

// Takes a colour from outside without telling the parent, which keeps the page's updates from
// looping back. A colour of -1 changes nothing. The derived two-argument versions call this first
// because they place their markers from the hue, saturation and luminance computed here.
void CXTColorBase::SetColor(COLORREF colour)
{
    if (colour == static_cast<COLORREF>(-1))
        return;
    m_colour = colour;
    ColorRefToHsl(colour, m_hue, m_saturation, m_luminance);
    if (m_hWnd)
        Invalidate(TRUE);
}

// Leaves hue, saturation and luminance as they were; only the colour and the point change. The
// parent is notified synchronously, after m_colour is set, so a handler calling GetColor already
// sees the new colour, while m_point still holds the previous position. A point outside the image
// keeps the old colour and sends nothing.
void CXTColorBase::PickPoint(POINT pt, BOOL notify)
{
    const COLORREF colour = m_image.GetSafeHdc() ? ::GetPixel(m_image.GetSafeHdc(), pt.x, pt.y)
                                                 : kInvalid;
    if (colour != kInvalid) {
        m_colour = colour;
        if (notify)
            if (CWnd* page = GetParent())
                page->SendMessage(WM_XTCOLOR_PICKED, colour);
    }
    m_point = pt;
}

// Prefers the sheet object's own EndDialog. If no sheet is found, the control's grandparent window
// is ended as a plain dialog, since the control sits on a page and the page on the dialog.
void XTEndColorSheet(CWnd* control, int result)
{
    if (CPropertySheet* sheet = FindPropertySheet(control))
        sheet->EndDialog(result);
    else if (CWnd* page = control->GetParent(); page && page->GetParent())
        ::EndDialog(page->GetParent()->m_hWnd, result);
}

void CXTColorBase::EndSheet(int result)
{
    XTEndColorSheet(this, result);
}

void CXTColorBase::FillBackground(CDC* dc, const RECT& rect)
{
    // Asking the page to paint makes the area around the bar match the page's themed background;
    // another kind of parent gets the plain button face.
    if (auto* page = dynamic_cast<CXTColorPageCustom*>(GetParent()))
        page->FillBackground(dc, rect);
    else
        dc->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
}

void CXTColorBase::SetImage(CDC* target, int width, int height)
{
    if (!m_image.GetSafeHdc())
        m_image.CreateCompatibleDC(target);
    // The old bitmap must leave the context before DeleteObject can free it. On the first call
    // m_oldBitmap is null and there is nothing to put back.
    if (m_oldBitmap)
        m_image.SelectObject(m_oldBitmap);
    m_bitmap.DeleteObject();
    // Made compatible with the target, not with m_image: a fresh memory context holds a monochrome
    // bitmap, and one modelled on it would lose the colours.
    m_bitmap.CreateCompatibleBitmap(target->GetSafeHdc(), width, height);
    m_oldBitmap = m_image.SelectObject(m_bitmap.m_hObject);
}

LRESULT CXTColorBase::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        // Capture keeps the drag coming here when the mouse leaves the control; the button's
        // release ends it.
        SetCapture();
        PickPoint(PointOf(lParam), TRUE);
        if (::GetFocus() != m_hWnd)
            SetFocus();
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) {
            PickPoint(PointOf(lParam), TRUE);
            if (::GetFocus() != m_hWnd)
                SetFocus();
        }
        return 0;
    case WM_LBUTTONUP: ::ReleaseCapture(); return 0;
    case WM_LBUTTONDBLCLK:
        // The pick is reported before the sheet ends, so the dialog already has the colour when it
        // closes with IDOK.
        PickPoint(PointOf(lParam), TRUE);
        EndSheet(IDOK);
        return 0;
    default: break;
    }
    return CXTColorStatic::WindowProc(msg, wParam, lParam);
}

// With moveMarker the crosshair goes to the colour's place, hue across and saturation upward: in a
// 200 by 180 client, hue 0.25 and saturation 0.5 give (50, 90). Pass FALSE to keep the crosshair
// where the user put it.
void CXTColorWnd::SetColor(COLORREF colour, BOOL moveMarker)
{
    CXTColorBase::SetColor(colour);
    if (moveMarker && colour != static_cast<COLORREF>(-1) && m_hWnd) {
        CRect client;
        GetClientRect(&client);
        m_point.x = static_cast<int>(client.Width() * m_hue);
        m_point.y = client.Height() - static_cast<int>(client.Height() * m_saturation);
    }
}

void CXTColorWnd::PickPoint(POINT pt, BOOL notify)
{
    CXTColorBase::PickPoint(pt, notify);
    if (m_image.GetSafeHdc()) {
        // Painted at once instead of invalidated, so the crosshair keeps up with a drag.
        CClientDC dc(this);
        Paint(&dc);
    }
}

// Draws four arms, each 3 pixels wide and covering distances 5 to 9 from the point, so the picked
// spot stays visible in the middle. For (50, 90) the right arm covers x 55 to 59 and y 89 to 91.
void CXTColorWnd::DrawCrosshair(CDC* dc)
{
    const COLORREF ink = FocusedControl() == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const int x = m_point.x, y = m_point.y;
    for (int d = -1; d <= 1; ++d)
        for (int k = 5; k < 10; ++k) {
            dc->SetPixelV(x - k, y + d, ink);
            dc->SetPixelV(x + k, y + d, ink);
            dc->SetPixelV(x + d, y - k, ink);
            dc->SetPixelV(x + d, y + k, ink);
        }
}

void CXTColorWnd::Paint(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    // A pixel's colour depends on its position alone, so this slow loop runs only on the first
    // paint. With w 200, column 50 has hue 0.25; the bottom row has saturation 0.
    if (!m_image.GetSafeHdc()) {
        SetImage(target, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_image.SetPixelV(x, y,
                                  HslToColorRef(static_cast<double>(x) / w,
                                                static_cast<double>(h - 1 - y) / h, 0.5));
    }
    CXTMemDC mem(target, client, ::GetSysColor(COLOR_BTNFACE));
    mem.BitBlt(0, 0, w, h, &m_image, 0, 0, SRCCOPY);
    // The crosshair is drawn on the buffer and must stay out of m_image, or PickPoint would return
    // the crosshair's own black or white.
    DrawCrosshair(&mem);
}

BOOL CXTColorWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && FocusedControl() == 1) {
        CRect client;
        GetClientRect(&client);
        POINT pt = m_point;
        switch (msg->wParam) {
        case VK_RETURN:
        case VK_SPACE: EndSheet(IDOK); break;
        case VK_LEFT: pt.x = std::max(0L, pt.x - 1); PickPoint(pt, TRUE); return TRUE;
        case VK_UP: pt.y = std::max(0L, pt.y - 1); PickPoint(pt, TRUE); return TRUE;
        case VK_RIGHT: pt.x = std::min(client.right, pt.x + 1); PickPoint(pt, TRUE); return TRUE;
        case VK_DOWN: pt.y = std::min(client.bottom, pt.y + 1); PickPoint(pt, TRUE); return TRUE;
        default: break;
        }
    }
    return CXTColorBase::PreTranslateMessage(msg);
}

LRESULT CXTColorWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        const LRESULT result = CXTColorBase::WindowProc(msg, wParam, lParam);
        // Set before painting, because DrawCrosshair takes its ink from this flag.
        FocusedControl() = msg == WM_SETFOCUS ? 1 : 0;
        if (m_image.GetSafeHdc()) {
            CClientDC dc(this);
            Paint(&dc);
        }
        CRect inner;
        GetClientRect(&inner);
        // The arms reach 9 pixels from the point, so a crosshair this near an edge does not fit in
        // the client, and the page is repainted too.
        inner.DeflateRect(10, 10);
        if (!inner.PtInRect(m_point))
            if (CWnd* page = GetParent())
                page->Invalidate(TRUE);
        return result;
    }
    return CXTColorBase::WindowProc(msg, wParam, lParam);
}

CRect CXTColorLum::GetBarRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(client.left, client.top + 4, client.left + 14, client.bottom - 4);
}

// Row 0 is full luminance: a bar 92 high with luminance 0.25 puts the pointer at 92 - 23 = row 69.
void CXTColorLum::SetColor(COLORREF colour, BOOL moveMarker)
{
    CXTColorBase::SetColor(colour);
    if (moveMarker && colour != static_cast<COLORREF>(-1) && m_hWnd) {
        const int h = GetBarRect().Height();
        m_pointerRow = h - static_cast<int>(h * m_luminance);
    }
}

void CXTColorLum::PickPoint(POINT pt, BOOL notify)
{
    // Every column of the bar's image is alike, so sampling column 0 lets a drag wander sideways
    // without losing the colour.
    CXTColorBase::PickPoint(POINT{0, pt.y}, notify);
    m_pointerRow = pt.y;
    Invalidate(FALSE);
}

void CXTColorLum::DrawPointer(CDC* dc)
{
    static const char* const kRows[] = {
        ".......BB", ".....BBSB", "...BBSSSB", ".BBSSSSSB", "BBSSSSSSB",
        "..BBSSSSB", "....BBSSB", "......BBB", "........B",
    };
    const CRect bar = GetBarRect();
    // The 4 added is the bar's offset from the client's top, and the limit keeps the tip on the
    // bar. In a client 100 high the bar ends at 96, so row 92 gives 95 rather than 96. The tip is
    // row 4 of the pattern.
    const int tip = std::min(static_cast<int>(bar.bottom) - 1, m_pointerRow + 4);
    const bool focused = FocusedControl() == 2;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; kRows[r][c]; ++c)
            if (kRows[r][c] != '.')
                dc->SetPixelV(17 + c, tip - 4 + r,
                              kRows[r][c] == 'B' || focused ? RGB(0, 0, 0) : shadow);
}

void CXTColorLum::Paint(CDC* target)
{
    CRect client;
    GetClientRect(&client);
    const CRect bar = GetBarRect();
    const int h = bar.Height();
    // Rebuilt on each paint, unlike the field's image, because the colours follow the hue and
    // saturation that SetColor changes.
    SetImage(target, 14, h);
    // Rows past h - 4 hold no luminance; a new bitmap is black there.
    m_image.FillSolidRect(0, 0, 14, h, RGB(0, 0, 0));
    for (int y = 0; y < h - 4; ++y)
        m_image.FillSolidRect(0, y, 14, 1, XTLuminanceRowColour(y, h, m_hue, m_saturation));
    CXTMemDC mem(target, client, ::GetSysColor(COLOR_BTNFACE));
    FillBackground(&mem, client);
    mem.BitBlt(bar.left, bar.top, 14, h, &m_image, 0, 0, SRCCOPY);
    DrawPointer(&mem);
}

BOOL CXTColorLum::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && FocusedControl() == 2) {
        const CRect bar = GetBarRect();
        POINT pt = m_point;
        switch (msg->wParam) {
        case VK_RETURN:
        case VK_SPACE: EndSheet(IDOK); break;
        case VK_UP: pt.y = std::max(0L, pt.y - 1); PickPoint(pt, TRUE); return TRUE;
        case VK_DOWN: pt.y = std::min(bar.bottom, pt.y + 1); PickPoint(pt, TRUE); return TRUE;
        default: break;
        }
    }
    return CXTColorBase::PreTranslateMessage(msg);
}

LRESULT CXTColorLum::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        const LRESULT result = CXTColorBase::WindowProc(msg, wParam, lParam);
        FocusedControl() = msg == WM_SETFOCUS ? 2 : 0;
        Invalidate(FALSE);
        return result;
    }
    return CXTColorBase::WindowProc(msg, wParam, lParam);
}
