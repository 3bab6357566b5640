// Short-lived editors the parameter control opens over an item: a dark edit field for text and
// whole numbers and a dark drop-down choice list. Each reports to its parent when it loses the
// focus, closes itself and deletes its own object.
#pragma once

#include "platform/base/CStringArray.h"
#include "platform/fw/CComboBox.h"
#include "platform/fw/CEdit.h"
#include "platform/fw/CGdiObject.h"

constexpr UINT UWM_INPLACE_EDIT_DONE = 0x7F4;
constexpr UINT UWM_INPLACE_COMBO_DONE = 0x7F5;

class CInplaceEdit : public CEdit {
public:
    CInplaceEdit();
    BOOL Create(const RECT& rect, CWnd* parent, const char* text);
    BOOL CreateMultiLine(const RECT& rect, CWnd* parent, const char* text);
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL m_numeric = 1;
    BOOL m_selectAll = 1;
    CString m_initialText;
    int m_itemIndex = 0;
    int m_maximum = 255;
    int m_minimum = 0;
    int m_textLimit = 0;
    COLORREF m_backgroundColor = RGB(203, 207, 218);

protected:
    void PostNcDestroy() override { delete this; }
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    // Every key, and still an edit box: its Ctrl+Z is its own undo. Tab in a single-line field
    // is the dialog's: it moves the focus on, and the field reports as it loses it. A
    // multi-line field keeps it.
    LRESULT OnGetDlgCode(WPARAM, LPARAM lParam);
    LRESULT OnRButtonDown(WPARAM, LPARAM);
    void OnChangeReflect();
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateStyled(const RECT& rect, CWnd* parent, const char* text, DWORD style, BOOL multiLine);
    // Enter and Escape; TRUE when the key was taken.
    BOOL EndingKey(UINT key);

    CFont m_font;
    BOOL m_updating = 0;
    CBrush m_backgroundBrush;
    BOOL m_multiLine = 0;
    BOOL m_cancelled = 0;
};

class CInPlaceComboBox : public CComboBox {
public:
    // Creates the dropped-down list over rect (the closed field) with the choices, the choice
    // whose index equals value selected (none when no index does).
    CInPlaceComboBox(CWnd* parent, const RECT& rect, const CStringArray& choices, int value);
    BOOL IsCreated() const { return m_hWnd != nullptr; }

    virtual void AutoSize();
    virtual int PassThrough(int value) { return value; }
    virtual void DrawFrame(CDC* dc, int state);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override { delete this; }
    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCTA cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnCloseUpReflect();
    void OnDropDownReflect();
    DECLARE_MESSAGE_MAP()

private:
    BOOL EndingKey(UINT key);

    BOOL m_cancelled = 0;
    CBrush m_backgroundBrush;
    COLORREF m_backgroundColor = RGB(203, 207, 218);
    int m_buttonWidth;
    CFont m_font;
    CString m_text;
    CString m_longest;
};
