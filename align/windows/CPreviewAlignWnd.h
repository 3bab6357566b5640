// The alignment editor's picture: the composed display, black bands and a frame around the
// reference, the rotation-centre cross, the mean difference; panning by dragging is reported
// to the parent window, which moves its crops and renders again.
#pragma once

#include "align/AlignEditorState.h"
#include "image/CISImageEx.h"
#include "platform/fw/CStatic.h"

constexpr UINT kAlignPreviewId = 123456;
constexpr int kPanTracking = 5;  // WM_HSCROLL codes posted to the parent
constexpr int kPanEnded = 8;
constexpr COLORREF kReferenceFrame = RGB(192, 192, 192);

class CPreviewAlignWnd : public CStatic {
public:
    CPreviewAlignWnd();
    ~CPreviewAlignWnd() override;

    // A visible child over the placeholder's rectangle, control kAlignPreviewId.
    BOOL CreateOver(CWnd* parent, CWnd* placeholder);
    // Display at the client size, 24 bits per pixel; empty for an empty client area.
    void CreateDisplay();
    // What a rendering hands over: crop position, reference size, marker, mean difference.
    void SetPreviewInfo(const AlignPreviewInfo& info);

    CISImageEx Display;
    int ToolMode = -1;  // -1 pan
    int Resizing = 0;
    int Dragging = 0;
    CPoint DragStartPoint{0, 0};
    int RightButtonDown = 0;
    const AlignEditorState* Owner = nullptr;  // the editor's state: its crop position
    CPoint DragStartCrop{0, 0};
    CPoint DragCrop{0, 0};
    CPoint ShownCrop{0, 0};
    CSize ReferenceSize{0, 0};
    CPoint MarkerPos{0, 0};
    float MeanDifference = 0.0f;

    HCURSOR PanCursor() const { return m_panCursor; }
    HCURSOR EraseCursor() const { return m_eraseCursor; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnRButtonDown(UINT flags, CPoint pt);
    void OnRButtonUp(UINT flags, CPoint pt);
    void OnCaptureChanged(CWnd* wnd);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnDropFiles(WPARAM drop);
    DECLARE_MESSAGE_MAP()

private:
    void Post(int code);
    // Every end of a drag tells the parent, so it replaces the fast crops by full ones.
    void EndDrag();
    bool UpdateCursor();

    HCURSOR m_panCursor = nullptr;
    HCURSOR m_eraseCursor = nullptr;
    HCURSOR m_brushCursor = nullptr;
};
