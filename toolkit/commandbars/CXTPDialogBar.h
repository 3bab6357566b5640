// A toolbar that hosts one child window below a caption. Its size is free: the docking
// context resizes it within a minimum size, and it keeps one size docked and one floating.
#pragma once

#include "CXTPToolBar.h"

class CXTPDialogBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CXTPDialogBar)

public:
    CXTPDialogBar();

    BOOL IsDialogBar() const override { return TRUE; }
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    int IsPointInBar(CPoint screenPoint) const override;
    CXTPCommandBar* Clone(BOOL recursive = FALSE) override;
    CSize CalcDockingLayout(int length, DWORD mode, int width = 0) override;

    // The child margins with the measured caption added to the top.
    CRect GetClientMargins();
    // From the docking context's free resize; nothing below the minimum size.
    void MoveResize(const CRect& rect, int hitCode);

    void SetChild(HWND child) { m_child = child; }
    HWND GetChild() const { return m_child; }
    void SetCaption(const CString& caption) { m_caption = caption; }
    void SetResizable(BOOL resizable) { m_resizable = resizable; }
    void SetCaptionVisible(BOOL visible) { m_captionVisible = visible; }
    CSize GetDockedSize() const { return m_dockedSize; }
    CSize GetFloatingSize() const { return m_floatingSize; }
    int GetCaptionHeight() const { return m_captionHeight; }

protected:
    LRESULT OnSizeDialogBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTestDialogBar(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CSize Layout(int length, DWORD mode, CSize child);
    CSize MeasureCaption();

    CRect m_margins{3, 3, 3, 3};
    BOOL m_resizable = TRUE;
    CSize m_minimum{50, 50};
    BOOL m_captionVisible = TRUE;
    BOOL m_captionPopup = TRUE;
    int m_captionHeight = 0;
    CSize m_dockedSize{200, 200};
    CSize m_floatingSize{200, 200};
    HWND m_child = nullptr;
    CString m_caption;
};
