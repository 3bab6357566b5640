// Drop shadows of popup bars and of the toolbar control whose popup is open: two top-most strips
// per shadow that follow their bar, alpha-ramped where layered windows exist.
#pragma once

#include "WinTypes.h"
#include "platform/base/CRect.h"
#include "platform/fw/CWnd.h"
#include "toolkit/common/CXTPHookManager.h"

#include <vector>

class CXTPCommandBar;
class CXTPControl;

using XTPUpdateLayeredWindowProc = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                 BLENDFUNCTION*, DWORD);

class CXTPShadowsManager {
public:
    class CShadowWnd : public CWnd, public CXTPHookManagerHookAble {
    public:
        CShadowWnd(CXTPShadowsManager* manager, BOOL horizontal, BOOL theme, CXTPCommandBar* bar);
        ~CShadowWnd() override;

        BOOL Create(BOOL horizontal, const CRect& barRect);
        // Cuts a screen rectangle out of the strip, with every cut made before.
        void ExcludeRect(const CRect& screenRect);
        int OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                          LRESULT& result) override;
        void BuildLayeredImage(int cx, int cy);

        BOOL m_horizontal;
        BOOL m_theme;
        CXTPCommandBar* m_bar;
        HWND m_barWindow = nullptr;

    protected:
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        CXTPShadowsManager* m_manager;
    };
    using CShadowList = std::vector<CShadowWnd*>;

    CXTPShadowsManager();
    ~CXTPShadowsManager();
    CXTPShadowsManager(const CXTPShadowsManager&) = delete;
    CXTPShadowsManager& operator=(const CXTPShadowsManager&) = delete;

    void SetShadow(CXTPCommandBar* bar, const CRect& exclude);
    void SetControlShadow(CXTPControl* control);
    void RemoveShadows(CXTPCommandBar* bar);
    // The strips of a bar (or of the window of one) in list order.
    CShadowList GetShadows(HWND barWindow) const;

    BOOL IsAlphaShadow() const { return m_alpha; }
    // Tests set null to reach a system without layered windows; returns the one replaced.
    XTPUpdateLayeredWindowProc SetUpdateLayeredWindow(XTPUpdateLayeredWindowProc proc);
    XTPUpdateLayeredWindowProc GetUpdateLayeredWindow() const { return m_updateLayered; }

    // The strips of a window rectangle; the bar and its window may be null in tests.
    void CreateShadows(CXTPCommandBar* bar, HWND barWindow, const CRect& barRect,
                       const CRect& exclude);
    void DestroyShadow(CShadowWnd* shadow);

    CShadowList m_shadows;

private:
    void CreateShadow(BOOL horizontal, const CRect& barRect, const CRect& exclude,
                      CXTPCommandBar* bar, HWND barWindow);

    XTPUpdateLayeredWindowProc m_updateLayered = nullptr;
    BOOL m_alpha = FALSE;
};

// The process's manager (a row of the toolkit's globals).
CXTPShadowsManager* XTPShadowsManager();
