// Dark owner-drawn push button, check box and radio button.
#pragma once

#include "platform/fw/CButton.h"
#include "platform/fw/CDC.h"

#include <commctrl.h>

class CBlackButton : public CButton {
public:
    CBlackButton() = default;
    ~CBlackButton() override;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    virtual void DrawCaptionText(CDC* dc, const char* text, const CRect& itemRect, CRect textRect,
                                 BOOL pressed, BOOL disabled, BOOL underline);

    void SetImageIndex(int index);
    void LoadImageList(UINT bitmapId, int imageWidth, COLORREF mask);
    void SetBlink(BOOL on);
    void SetCheckState(BOOL checked, BOOL repaint);
    void SetDropDownMenu(UINT menuId)
    {
        m_dropDownZone = 1;
        m_dropDownMenu = menuId;
    }
    int GetClickResult() const { return m_clickResult; }
    void ResetClickResult() { m_clickResult = -1; }

    int m_checkStyle = 0;
    int m_radioStyle = 0;
    int m_checked = 0;
    int m_defaultButton = 0;
    int m_pressed = 0;
    int m_focused = 0;
    int m_disabled = 0;
    int m_hover = 0;
    int m_stickyPress = 0;
    int m_accentStyle = 0;  // 0 blue-grey, 1 red, 2 green
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_footer = 0;
    int m_segmented = 0;
    int m_pressedSegment = -1;
    int m_clickResult = -1;
    int m_hoverPart = -1;
    int m_segmentCount = 1;
    int m_segmentWidth = 10;
    int m_dropDownZone = 0;
    UINT m_dropDownMenu = 0;
    int m_lit = 0;
    int m_hasArrow = 0;
    int m_arrowCaption = 0;
    HIMAGELIST m_imageList = nullptr;
    int m_imageIndex = -1;
    bool m_focusLostToDisable = false;

private:
    // The press of a left button down or of a double-click's second down; false when the button
    // took it itself (its drop-down zone) and the system's button must not see it.
    bool Press(CPoint pt);
    void BlinkTick();
    // The style's button type as made, before the button became owner-drawn.
    DWORD m_madeType = BS_PUSHBUTTON;
    int m_blinkTicksLeft = 0;

protected:
    void PreSubclassWindow() override;
    void ResetHover();
    void DrawPushButton(CDC& dc, const CRect& item);
    void DrawCheckOrRadio(CDC& dc, const CRect& item);
    void DrawSegmented(CDC& dc, const CRect& item);
    void DrawFocusMark(CDC& dc, const char* caption, const CRect& text);
    // The push-button face in the given state; returns the inner rectangle.
    CRect DrawFace(CDC& dc, CRect face, int state, int accent);
    void DrawArrow(CDC& dc, int x0, int y0, COLORREF color);

    UINT OnGetDlgCode();
    LRESULT OnGetCheck(WPARAM, LPARAM);
    LRESULT OnSetCheck(WPARAM, LPARAM);
    LRESULT OnSetStyle(WPARAM, LPARAM);
    BOOL OnClicked();
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint pt);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonDblClk(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
    void OnTimer(UINT_PTR id);
    void OnCancelMode();
    void OnKillFocus(CWnd* newWnd);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnEnable(BOOL enable);
    DECLARE_MESSAGE_MAP()
};

// Face states of a push button, first that applies.
enum class ButtonFace { Disabled, Pressed, Hover, Focused, Normal };
