// Drop shadows of classic popups: two thin top-level windows beside the popup that follow it,
// made and pooled by one process-wide manager.
#pragma once

#include "WinTypes.h"
#include "platform/fw/CWnd.h"
#include "toolkit/common/CXTWndHook.h"

#include <vector>

class CXTShadowWnd;

class CXTShadowHook : public CXTWndHook {
public:
    explicit CXTShadowHook(CXTShadowWnd* shadow) : m_shadow(shadow) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CXTShadowWnd* m_shadow;
};

using XTUpdateLayeredWindowProc = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                                BLENDFUNCTION*, DWORD);

constexpr UINT kXTShadowReposition = 0x05F4;
constexpr UINT kXTShadowRelease = 0x05F5;

class CXTShadowWnd : public CWnd {
public:
    ~CXTShadowWnd() override;
    BOOL Create(BOOL bottom, const RECT& owner);
    void ExcludeRectFromRegion(const RECT& exclude);
    void AdjustToNeighbours(const std::vector<CXTShadowWnd*>& shadows);
    void DropImage();

    BYTE m_depth = 4;
    BOOL m_followsOwner = FALSE;
    BOOL m_bottom = TRUE;
    BOOL m_layered = FALSE;
    BOOL m_screenCopy = FALSE;
    HWND m_owner = nullptr;
    CRect m_exclude;
    HDC m_image = nullptr;
    HBITMAP m_imageBitmap = nullptr;
    CXTShadowHook* m_hook = nullptr;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // Copies the screen under the strip and darkens it by the strip's pattern.
    void CaptureScreen();
    void Reposition();
    void Release();
    void FillLayered(int cx, int cy);
};

class CXTShadowsManager {
public:
    CXTShadowsManager();
    ~CXTShadowsManager();
    CXTShadowsManager(const CXTShadowsManager&) = delete;
    CXTShadowsManager& operator=(const CXTShadowsManager&) = delete;

    void CreatePopupShadows(HWND popup, const RECT& exclude);
    CXTShadowWnd* CreateShadow(BOOL bottom, HWND owner, const RECT& exclude);
    CXTShadowWnd* SetShadow(BOOL bottom, const RECT& ownerRect, const RECT& exclude, HWND owner);

    XTUpdateLayeredWindowProc GetUpdateLayeredWindow() const { return m_updateLayered; }
    // Tests set null to reach the screen-copy or plain shadows.
    XTUpdateLayeredWindowProc SetUpdateLayeredWindow(XTUpdateLayeredWindowProc proc);

    std::vector<CXTShadowWnd*> m_inUse;
    std::vector<CXTShadowWnd*> m_pool;

private:
    XTUpdateLayeredWindowProc m_updateLayered = nullptr;
};

// The process's manager (a row of the toolkit's globals).
CXTShadowsManager* XTShadowsManager();
