// Dark combo boxes: the platform combo box's behaviour with a flat dark frame, a dark drop-down
// button and dark owner-drawn items. The layer box tags each item with its blend colour.
#pragma once

#include "platform/fw/CComboBox.h"
#include "platform/fw/CGdiObject.h"

class CDC;

class CBlackComboBox : public CComboBox {
public:
    CBlackComboBox();
    ~CBlackComboBox() override;

    virtual void EnableAutoComplete(BOOL enable) { m_autoComplete = enable; }
    virtual BOOL IsCursorOver() const;
    virtual BOOL HasFocus() const { return m_hasFocus; }
    virtual void DrawFrame(CDC* dc, int state);
    virtual void DrawOverlay(CDC* dc);
    virtual void GetTextArea(RECT* rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    int GetLastFrameState() const { return m_lastFrameState; }
    BOOL IsHovering() const { return m_hovering; }
    BOOL IsDeleteKeyDown() const { return m_deleteKeyDown; }

    COLORREF m_backgroundColor = RGB(203, 207, 218);
    BOOL m_flatLook = 1;

protected:
    void PreSubclassWindow() override {}
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCTA cs);
    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnMouseLeave();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnSetFocusReflect();
    void OnKillFocusReflect();
    void OnCloseUpReflect();
    void OnEditUpdateReflect();
    BOOL OnDropDownReflect();
    BOOL OnSelChangeReflect();
    BOOL OnSelEndOkReflect();
    BOOL OnSelEndCancelReflect();
    LRESULT OnSyncFace(WPARAM, LPARAM);
    LRESULT OnSetCurSel(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The fill of the whole client before the frame.
    virtual COLORREF OverlayBackground() const { return m_backgroundColor; }
    // Disabled frame and button of this kind; button becomes the rectangle the arrow centres on.
    virtual void DrawDisabledFrame(CDC* dc, const RECT& client, const RECT& inner, CRect& button,
                                   int state);
    void DrawStateButton(CDC* dc, const RECT& inner, CRect& button, int state);
    virtual COLORREF DisabledArrowColor() const { return RGB(190, 192, 199); }
    int CurrentState() const;
    void OnPointerLeft();

    CBrush m_backgroundBrush;
    BOOL m_autoComplete = 0;
    BOOL m_deleteKeyDown = 0;
    int m_buttonWidth;
    int m_lastFrameState = -1;
    BOOL m_hovering = 0;  // the pointer is over the control, as last told
    BOOL m_hasFocus = 0;
    // The entry the parent last took: the selection when the list dropped, the last one it was
    // told of by CBN_SELCHANGE, or the one it set itself.
    int m_appliedSel = CB_ERR;
    BOOL m_closedOk = 0;
};

class CBlackComboLayerBox : public CBlackComboBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = m_itemHeight; }
    // Fill and text colour of an item in the given state.
    static void ItemColors(int item, BOOL disabled, BOOL selected, COLORREF& fill, COLORREF& text);

    int m_itemHeight = 15;

protected:
    COLORREF OverlayBackground() const override;
    void DrawDisabledFrame(CDC* dc, const RECT& client, const RECT& inner, CRect& button,
                           int state) override;
    COLORREF DisabledArrowColor() const override { return RGB(153, 160, 170); }
};

// The combos' answer to their own and their children's colour requests: black text on the
// background colour, the background brush. FALSE for other kinds.
BOOL AnswerComboColor(UINT msg, HDC dc, COLORREF background, HBRUSH brush, LRESULT* result);

// Frame, button and arrow shared with the in-place choice list.
void DrawComboButton(CDC* dc, const RECT& inner, int buttonWidth, COLORREF fill, BOOL line, BOOL deflate);
void DrawComboArrow(CDC* dc, const RECT& button, COLORREF color);
// Called as a combo's list is about to drop: floating windows of the main window that a focus
// change in it left under it on the screen go back over it first, since no raise gets past a list
// on top (Wine raises the window holding the new focus over everything).
void KeepFloatingWindowsOverBeforeTheList(HWND combo);
