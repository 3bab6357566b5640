// A small top-level tool window with its own delayed layout: a layout request is remembered
// and carried out once at the next idle update (0x0363).
#pragma once

#include "platform/fw/CWnd.h"

class CMiniFrameWnd : public CWnd {
public:
    static constexpr UINT kIdleUpdateMessage = 0x0363;
    // Activation follows the owner's; the system menu does not open on a caption click.
    static constexpr DWORD kSyncActive = 0x1000;
    static constexpr DWORD kBlockSysMenu = 0x0100;

    CMiniFrameWnd() = default;
    ~CMiniFrameWnd() override;

    static const char* MiniFrameClassName();
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                CWnd* owner = nullptr, UINT id = 0) override;
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName,
                          DWORD style, const RECT& rect, CWnd* owner = nullptr, UINT id = 0,
                          void* param = nullptr);

    virtual void RecalcLayout() {}
    void DelayRecalcLayout() { m_layoutPending = TRUE; }
    BOOL IsLayoutPending() const { return m_layoutPending; }
    BOOL IsActive() const { return m_active; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The idle update: the pending layout runs once.
    virtual void OnIdleUpdate();

    BOOL m_layoutPending = FALSE;
    BOOL m_active = FALSE;
};
