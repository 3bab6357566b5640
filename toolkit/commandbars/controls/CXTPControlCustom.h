// A child window of the application (a slider, any control window) hosted on a bar: kept inside
// the control's rectangle minus a border, shown, hidden and enabled with the control; without a
// visible window the control is a plain button.
#pragma once

#include "toolkit/commandbars/controls/CXTPControlButton.h"
#include "toolkit/common/CXTPHookManager.h"

class CWnd;

class CXTPControlCustom : public CXTPControlButton, public CXTPHookManagerHookAble {
    DECLARE_DYNCREATE(CXTPControlCustom)

public:
    // Behaviour in vertical bars.
    static constexpr int kVerticalHide = 0;
    static constexpr int kVerticalKeep = 1;
    static constexpr int kVerticalButton = 2;

    CXTPControlCustom();
    ~CXTPControlCustom() override;

    // Hosts the window (not owned) and sees its mouse moves; its size becomes the control's.
    void SetControl(CWnd* window);
    void SetControl(HWND window);
    HWND GetControlWindow() const { return m_controlWnd; }
    void SetBorders(int left, int top, int right, int bottom)
    {
        m_borders = CRect(left, top, right, bottom);
    }
    const CRect& GetBorders() const { return m_borders; }
    void SetSize(CSize size) { m_controlSize = size; }
    CSize GetControlSize() const { return m_controlSize; }
    void SetVerticalPositionOption(int option) { m_verticalOptions = option; }
    int GetVerticalPositionOption() const { return m_verticalOptions; }
    void SetControlId(int id) { m_controlId = id; }
    int GetControlId() const { return m_controlId; }
    BOOL IsWindowShown() const { return m_windowShown; }
    // Finds the hosted window by ControlId: the site frame's direct children, then each bar's.
    HWND FindControlWindow(HWND siteFrame, const HWND* bars, int barCount) const;

    CSize GetSize(CDC* dc) override;
    void SetRect(const CRect& rect) override;
    void SetEnabled(BOOL enabled) override;
    void SetHideFlags(int hideFlags) override;
    void OnCalcDynamicSize(DWORD mode) override;
    void Draw(CDC* dc) override;
    void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
    void Copy(CXTPControl* source, BOOL recursive = FALSE) override;
    void DoPropExchange(CXTPPropExchange* px) override;

    int OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                      LRESULT& result) override;

private:
    BOOL HasLiveWindow() const { return m_controlWnd && ::IsWindow(m_controlWnd); }
    BOOL IsWindowVisibleNow() const;
    void ShowHosted();

    HWND m_controlWnd = nullptr;  // not owned
    CRect m_borders{0, 0, 0, 0};
    BOOL m_windowShown = TRUE;
    CSize m_controlSize{0, 0};
    int m_verticalOptions = kVerticalHide;
    int m_controlId = 0;
};
