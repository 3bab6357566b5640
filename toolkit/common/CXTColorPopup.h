// The colour selector as a drop-down window below a button: it holds the mouse capture, reports
// to its owner and closes itself after a pick, an outside click, Escape or deactivation.
#pragma once

#include "toolkit/common/CXTColorSelectorCtrl.h"

class CXTColorPopup : public CXTColorSelectorCtrl {
public:
    explicit CXTColorPopup(BOOL autoDelete = FALSE, LPARAM callerValue = 0);

    BOOL Create(const RECT& rect, CWnd* owner, DWORD style, COLORREF current,
                COLORREF defaultColour) override;
    void EndSelection(int index) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL m_autoDelete;
    BOOL m_shadow = TRUE;
    CRect m_exclude;
    LPARAM m_callerValue;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    LPARAM CallerValue() const override { return m_callerValue; }

private:
    void SendToOwner(UINT msg);
    // One pick per opening: Escape reaches both the pre-translation and the key handling.
    BOOL m_ended = FALSE;
};
