// The small framed picture control: one display bitmap centred on a dark background, fitted
// into its box when asked; tells its parent when the mouse enters or leaves and when clicked.
#pragma once

#include "image/CQuickBitmap.h"
#include "platform/fw/CWnd.h"

constexpr UINT kPreviewWndId = 1234567;
constexpr COLORREF kPreviewBackground = RGB(16, 16, 16);
constexpr COLORREF kPreviewHoverFrame = RGB(178, 115, 117);
constexpr COLORREF kPreviewPressedFrame = RGB(208, 145, 147);
constexpr int kPreviewEnterLeave = 0;  // WM_HSCROLL codes posted to the parent
constexpr int kPreviewClicked = 8;

class CPreviewWnd : public CWnd {
public:
    CPreviewWnd() = default;
    ~CPreviewWnd() override;

    // Over the placeholder's rectangle, as control kPreviewWndId; the caller hides the placeholder.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder);
    // A copy of the bitmap, scaled bilinearly into the inner box or copied at its own size.
    void SetImage(const CQuickBitmap* bitmap, BOOL bilinear);
    // The same for a top-down interleaved RGB buffer.
    void SetImageFromBuffer(const BYTE* rgb, int width, int height, BOOL bilinear);

    const CQuickBitmap& Display() const { return m_display; }
    int InnerWidth() const { return m_innerWidth; }
    int InnerHeight() const { return m_innerHeight; }
    BOOL IsPressed() const { return m_pressed; }
    BOOL IsHovering() const { return m_hover; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint pt);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    void Notify(int code);

    CQuickBitmap m_display;
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    BOOL m_pressed = FALSE;
    BOOL m_hover = FALSE;
};
