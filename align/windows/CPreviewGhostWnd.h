// The ghost-mask editor's picture: the current pair blended with the reference and tinted by
// its mask, zoomed and scrolled, on which the user paints and erases the mask with a round brush.
#pragma once

#include "align/GhostView.h"
#include "image/CISImageEx.h"
#include "platform/fw/CWnd.h"
#include "ui/controls/CBlackScrollBar.h"

constexpr UINT kGhostPreviewId = 123456;
constexpr int kToolPaint = 1;
constexpr int kToolErase = 2;
constexpr int kToolPan = -1;

class CPreviewGhostWnd : public CWnd {
public:
    CPreviewGhostWnd();
    ~CPreviewGhostWnd() override;

    BOOL CreateOver(CWnd* parent, CWnd* placeholder);
    void SizeDisplay();
    // All of the display for four zeros, else that display rectangle.
    void ComposeView(int left = 0, int top = 0, int right = 0, int bottom = 0);
    void SetZoom(double zoom);
    void ZoomToFit();
    double GetZoom() const { return m_view.Zoom; }
    void SetScrollPosition(int x, int y, BOOL force);
    void SetTool(int tool);
    int GetTool() const { return m_tool; }
    void SetBrushSize(int n) { m_view.SetBrushSize(n); }
    int GetBrushSize() const { return m_view.BrushSize; }
    void PaintStroke(int x, int y, bool paint, bool cont);
    // Mask commands on the current pair; each marks the masks changed.
    BOOL DetectGhosts(int scope, int maskShape, int threshold);
    void ClearMask();
    void FeatherMask();

    void SetImageA(CISImageEx* image) { m_view.ImageA = image; }
    void SetImageB(CISImageEx* image) { m_view.ImageB = image; }
    CISImageEx* GetImageA() const { return m_view.ImageA; }
    CISImageEx* GetImageB() const { return m_view.ImageB; }
    // The outline of a brush of `size` shown at a point without the mouse (the brush slider's
    // preview, before the disc itself is rebuilt); off again with on = false.
    void ShowBrushAt(bool on, CPoint point, int size = 0);
    bool IsRightPanning() const { return m_rightPanning; }
    // The editor state's changed flag, set with the view's own whenever a mask changes.
    void SetChangedFlag(int* flag) { m_changedFlag = flag; }

    const GhostView& View() const { return m_view; }
    GhostView& View() { return m_view; }
    const CISImageEx& Display() const { return m_display; }
    CBlackScrollBar& HorizontalBar() { return m_hBar; }
    CBlackScrollBar& VerticalBar() { return m_vBar; }
    HCURSOR PanCursor() const { return m_panCursor; }
    HCURSOR PaintCursor() const { return m_paintCursor; }
    HCURSOR EraseCursor() const { return m_eraseCursor; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnRButtonDown(UINT flags, CPoint pt);
    void OnRButtonUp(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    bool UpdateCursor();
    void LayoutScrollBars();
    void UpdateBars();
    void InvalidateHover(CPoint point);
    void DrawBrushOutline(CDC& dc);
    void MarkChanged();
    void Scrolled(CBlackScrollBar& bar, UINT code, UINT thumb, int& position, int range);

    GhostView m_view;
    CISImageEx m_display;
    CISImageEx m_outline;
    CBlackScrollBar m_hBar;
    CBlackScrollBar m_vBar;
    int m_tool = kToolPaint;
    bool m_leftDown = false;
    bool m_rightPanning = false;
    CPoint m_lastPoint{0, 0};
    bool m_hover = false;
    CPoint m_hoverPoint{-1, -1};
    int m_outlineSize = 0;  // 0: the brush's own size
    int* m_changedFlag = nullptr;
    HCURSOR m_panCursor = nullptr;
    HCURSOR m_paintCursor = nullptr;
    HCURSOR m_eraseCursor = nullptr;
};
