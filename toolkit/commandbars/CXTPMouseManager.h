// Per-thread mouse routing: a mouse hook for the thread's life that closes tracked bars on
// outside clicks, the list of tracked bars, the watch for the mouse leaving a bar and the drag
// lock.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/ProcessLocal.h"

class CXTPCommandBar;

class CXTPMouseManager : public CNoTrackObject {
public:
    using CTrackArray = CArray<CXTPCommandBar*, CXTPCommandBar*>;
    using CTrustedArray = CArray<HWND, HWND>;

    CXTPMouseManager();
    ~CXTPMouseManager() override;
    CXTPMouseManager(const CXTPMouseManager&) = delete;
    CXTPMouseManager& operator=(const CXTPMouseManager&) = delete;

    // The current thread's manager.
    static CXTPMouseManager* Instance();

    void SetTrack(CXTPCommandBar* bar);
    void RemoveTrack(CXTPCommandBar* bar);
    void SendTrackLost();
    BOOL IsTracked(CXTPCommandBar* bar) const;
    const CTrackArray& GetTrackArray() const { return m_trackedBars; }
    BOOL IsTrackedEmpty() const;
    // The window is told by WM_MOUSELEAVE when the pointer leaves it; a window watched before
    // is told at once.
    void TrackMouseLeave(HWND window);
    // The watched window's WM_MOUSELEAVE arrived: the next move into it is watched again.
    void OnMouseLeft(HWND window);
    // The watched window is told now (the program lost the front with the pointer on a bar).
    void EndMouseLeaveWatch();
    HWND GetMouseLeaveWindow() const { return m_mouseLeaveWindow; }
    static BOOL IsTopParentActive(HWND window);

    void LockMouseMove() { ++m_dragLock; }
    void UnlockMouseMove() { --m_dragLock; }
    int GetDragLock() const { return m_dragLock; }
    CXTPCommandBar* GetHotBar() const { return m_hotBar; }
    void SetHotBar(CXTPCommandBar* bar) { m_hotBar = bar; }
    BOOL GetExpandedPeriod() const { return m_expandedPeriod; }
    void SetExpandedPeriod(BOOL expanded) { m_expandedPeriod = expanded; }
    void SetIgnoreNextButtonUp(BOOL ignore) { m_ignoreButtonUp = ignore; }
    BOOL GetIgnoreNextButtonUp() const { return m_ignoreButtonUp; }
    CTrustedArray& GetTrustedWindows() { return m_trusted; }

    // The hook's work on one mouse message at a screen point; TRUE swallows it.
    BOOL OnMouseHookMessage(UINT message, POINT point);

    static LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);

private:
    void PreviewMouse(UINT message, POINT point);

    int m_dragLock = 0;
    CTrackArray m_trackedBars;
    HHOOK m_mouseHook = nullptr;
    CXTPCommandBar* m_hotBar = nullptr;
    HWND m_mouseLeaveWindow = nullptr;
    BOOL m_expandedPeriod = FALSE;
    CTrustedArray m_trusted;
    BOOL m_ignoreButtonUp = FALSE;
};

CXTPMouseManager* XTPMouseManager();
