// Dark edit field, usually the numeric buddy of a dark slider.
#pragma once

#include "platform/fw/CDC.h"
#include "platform/fw/CEdit.h"

class CBlackSlider;

class CBlackEdit : public CEdit {
public:
    CBlackEdit();
    void SetBuddySlider(CBlackSlider* slider, double factor, int offset);
    void SetBuddySliderFractional(CBlackSlider* slider, double factor, int offset);
    void UpdateBuddySlider();
    int OnWheel(UINT flags, short delta, CPoint screenPoint);
    // Ends a typed entry: the box shows the number its slider took, held in the slider's range,
    // or, when the text holds no number, the text it had before. Nothing when nothing was typed.
    void FinishEntry();

protected:
    void PreSubclassWindow() override;
    // Enter ends the entry, Escape takes a typed one back; Ctrl+A selects the whole text.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnKillFocus(CWnd* next);
    LRESULT OnSetText(WPARAM, LPARAM text);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

    CBrush m_backgroundBrush;
    COLORREF m_backgroundColor;
    BOOL m_readOnly = 0;
    CBlackSlider* m_buddySlider = nullptr;  // not owned
    BOOL m_fractional = 0;
    double m_factor = 1.0;
    int m_offset = 0;
    CString m_shownText;  // the text last set from outside or by an ended entry
};
