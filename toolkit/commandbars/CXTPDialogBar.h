// A toolbar that hosts one child window below a caption. Its size is free: the docking
// context resizes it within a minimum size, and it keeps one size docked and one floating.
#pragma once

#include "toolkit/commandbars/CXTPPopupBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"

// The caption's control: the bar's text, a drop-down when the caption popup bar has controls.
constexpr UINT XTP_ID_DIALOGBAR_CAPTION = 9399;

class CXTPDialogBar : public CXTPToolBar {
    DECLARE_DYNCREATE(CXTPDialogBar)

public:
    class CXTPControlCaptionPopup;
    class CXTPCaptionPopupBar;
    class CXTPControlButtonHide;

    CXTPDialogBar();
    ~CXTPDialogBar() override;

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
    const CString& GetCaption() const { return m_caption; }
    // The caption's drop-down: shown when this flag is on and the popup has controls.
    void SetCaptionPopup(BOOL popup) { m_captionPopup = popup; }
    CXTPCaptionPopupBar* GetCaptionPopupBar() const { return m_captionPopupBar; }
    // The caption control; null before the first layout with a caption.
    CXTPControlCaptionPopup* GetCaptionControl() const;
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
    CXTPCaptionPopupBar* m_captionPopupBar = nullptr;  // one reference
};

class CXTPDialogBar::CXTPControlCaptionPopup : public CXTPControlPopup {
public:
    CXTPControlCaptionPopup();
    // TRUE when the caption opens the caption popup bar.
    BOOL HasDropDown() const;
    BOOL OnSetPopup(BOOL popup) override;
    void AdjustExcludeRect(CRect& rect) override;
    void Draw(CDC* dc) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};

// The caption's close button: the state background and the close glyph.
class CXTPDialogBar::CXTPControlButtonHide : public CXTPToolBar::CXTPControlButtonHide {
public:
    void Draw(CDC* dc) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
};

class CXTPDialogBar::CXTPCaptionPopupBar : public CXTPPopupBar {
public:
    CXTPCaptionPopupBar();
    BOOL Popup(CXTPControlPopup* control, BOOL keyboard = FALSE) override;
    void UpdateDirection() override;
};
