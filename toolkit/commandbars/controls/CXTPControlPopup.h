// The control that owns and opens a popup bar: a menu title, a submenu item, a drop-down
// button or a split button (button part executes, arrow part opens).
#pragma once

#include "toolkit/commandbars/controls/CXTPControl.h"

class CXTPControlPopup : public CXTPControl {
    DECLARE_DYNCREATE(CXTPControlPopup)

public:
    // The arrow part of a split button, from the right edge.
    static constexpr int kSplitArrowToolBar = 11;
    static constexpr int kSplitArrowPopup = 20;

    CXTPControlPopup();
    ~CXTPControlPopup() override;

    // Releases the current popup bar and keeps a reference on the new one.
    void SetCommandBar(CXTPCommandBar* bar);
    CXTPCommandBar* GetCommandBar() const override { return m_popupBar; }
    BOOL GetPopup() const { return m_popped; }
    BOOL IsContainPopup(CXTPControlPopup* other) const;
    void ExpandPopup();
    UINT GetPendingBarId() const { return m_pendingBarId; }
    void SetPendingBarId(UINT id) { m_pendingBarId = id; }

    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    void OnLButtonUp(CPoint point) override;
    BOOL SetSelected(int selected) override;
    BOOL OnSetPopup(BOOL popup) override;
    void OnMouseHover() override;
    BOOL OnLButtonDblClk(CPoint point) override;
    void OnCustomizeDragOver(CXTPControl* dragged, CPoint point, DWORD& dropEffect) override;
    BOOL IsEqual(CXTPControl* other) const override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    CXTPControl* Clone(BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    // Appended operations.
    virtual void UpdateShadow();
    virtual void AdjustExcludeRect(CRect& rect);

protected:
    BOOL m_popped = FALSE;
    CXTPCommandBar* m_popupBar = nullptr;  // one reference
    UINT m_pendingBarId = 0;
};
