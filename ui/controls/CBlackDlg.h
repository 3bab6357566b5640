// Base of the dark dialogs and panes: frameless, dark controls, painted caption band.
#pragma once

#include "platform/fw/CDialog.h"
#include "platform/fw/CDC.h"

#include <vector>

// Base window of the dark dialogs: it draws its own frame, title and close box in the client area
// and handles the mouse on them. Derived dialogs reach their controls by id through the helper
// methods. m_child splits the behaviour: a pane gets one flat fill and a delayed repaint after
// resizing, a top-level dialog gets the caption, panel and close box. Painting records the size it
// drew, and the next resize is measured against that.
class CBlackSlider;

class CBlackDlg : public CDialog {
public:
    CBlackDlg(UINT templateId, CWnd* parent = nullptr);
    ~CBlackDlg() override;

    virtual BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) { return 0; }
    virtual BOOL CreatePane(UINT templateId, CWnd* parent) { return CDialog::Create(templateId, parent); }

    CWnd* FindBlackControl(int id) const;
    CWnd* GetControl(int id) const;
    int GetControlIdFromHwnd(HWND hwnd) const;
    void SetControlText(int id, const char* text);
    void ShowControl(int id, int showCommand);
    BOOL EnableControl(int id, BOOL enable);
    void SetControlId(int id, int newId);
    BOOL SetSliderRange(int id, int minimum, int maximum, int position, int displayMode);
    BOOL SetSliderPos(int id, int position);
    int GetSliderPos(int id) const;
    BOOL SetSliderDragMode(int id, BOOL relative, BOOL unbounded, float sensitivity);
    BOOL SetSliderActive(int id, BOOL active);
    void AddSliderTick(int id, int position, BOOL marked);
    BOOL LinkSliderEdit(int sliderId, int editId, double factor, int offset);
    BOOL LinkSliderEditInverse(int sliderId, int editId, double divisor, int offset);
    void ForwardWheelToSlider(int id, UINT flags, short delta, CPoint screenPoint);
    void ForwardWheelToEdit(int id, UINT flags, short delta, CPoint screenPoint);
    BOOL SetButtonHighlight(int id, int accentStyle, BOOL lit, BOOL blink);
    int GetContentHeight() const;
    static BOOL StringToDouble(const char* text, double& value);

    BOOL OnInitDialog() override;

    // Geometry of the painted frame (client coordinates).
    static constexpr int kCaptionHeight = 30;
    // The close box is inset 4 pixels above and below, so it spans y 4 to 16. Dragging works
    // further down, to kCaptionHeight.
    static constexpr int kTitleHeight = 20;
    static constexpr int kFooterZone = 68;
    static constexpr int kFooterCentre = 19;
    // The content panel of a top-level dialog ends this far above the bottom edge.
    static constexpr int kFooterBand = 38;

protected:
    void PreSubclassWindow() override;
    CBlackSlider* FindSlider(int id) const;
    void PaintBackground(CDC& dc, int w, int h);
    CRect CloseBoxRect() const;

    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnMouseLeave();
    void SetCloseHover(BOOL hover);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::vector<CWnd*> m_darkControls;  // owned
    CBrush m_backgroundBrush;
    CFont m_captionFont;
    // Picks the panel's bottom margin: kFooterBand when set, 8 pixels when clear.
    BOOL m_footer = 1;
    BOOL m_child = 0;
    CRect m_attachRect;
    // Used for drawing the cross; hit tests call CloseBoxRect instead, so both must keep the same
    // numbers.
    CRect m_closeBox;
    BOOL m_closeHover = 0;
    // Size of the last painted background, zero before the first paint.
    int m_lastWidth = 0;
    int m_lastHeight = 0;

private:
    void ReplaceControls();
    void LayoutControls();
    void DeleteDarkControls();
};
