// Several objects see the messages of one window they do not own: the window is subclassed
// once and its messages are offered to the hooked objects, newest first, before its procedure.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/CMap.h"

class CXTPHookManagerHookAble {
public:
    virtual ~CXTPHookManagerHookAble() = default;
    // 0 not handled (offer it on), 1 handled (result answers), 2 stop offering but let the
    // window's procedure run. wParam and lParam may be changed for those after.
    virtual int OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                              LRESULT& result) = 0;
};

class CXTPHookManager {
public:
    class CHookSink {
    public:
        // Subclasses the window.
        explicit CHookSink(HWND window);
        // Puts the replaced procedure back while the window's procedure is still ours.
        ~CHookSink();
        CHookSink(const CHookSink&) = delete;
        CHookSink& operator=(const CHookSink&) = delete;

        BOOL OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                           LRESULT& result);
        // Removes the first occurrence; during a dispatch the slot is emptied, not closed up.
        void RemoveHook(CXTPHookManagerHookAble* object);
        int Find(CXTPHookManagerHookAble* object) const;
        // Objects still hooked.
        int GetLiveCount() const;

        CArray<CXTPHookManagerHookAble*, CXTPHookManagerHookAble*> m_hooks;
        HWND m_hWnd;
        WNDPROC m_oldProc;
        int m_dispatching = 0;
    };

    CXTPHookManager();
    ~CXTPHookManager();
    CXTPHookManager(const CXTPHookManager&) = delete;
    CXTPHookManager& operator=(const CXTPHookManager&) = delete;

    void SetHook(HWND window, CXTPHookManagerHookAble* object);
    void RemoveHook(HWND window, CXTPHookManagerHookAble* object);
    void RemoveAll(CXTPHookManagerHookAble* object);
    void RemoveAllHooks(HWND window);
    // The window's sink, or null (also for a window left as a pass-through).
    CHookSink* Lookup(HWND window);

    static LRESULT CALLBACK HookWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Drops an emptied sink once no dispatch walks it: restores the procedure when it is
    // still ours; otherwise a later subclasser calls us, so the sink stays as a pass-through.
    void ReleaseIfEmpty(CHookSink* sink);
    CHookSink* Find(HWND window);

    CMap<HWND, HWND, CHookSink*, CHookSink*> m_sinks;
};

// The process's hook manager (built with the toolkit's globals).
CXTPHookManager* XTPHookManager();
