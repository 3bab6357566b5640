// Per-thread keyboard routing while bars track: a keyboard hook and a call-window-procedure
// hook, installed only while some bar is hooked; keys go to the newest hooked bar first.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/ProcessLocal.h"

#include <functional>
#include <vector>

class CXTPHookManagerHookAble;

class CXTPKeyboardManager : public CNoTrackObject {
public:
    CXTPKeyboardManager() = default;
    ~CXTPKeyboardManager() override;
    CXTPKeyboardManager(const CXTPKeyboardManager&) = delete;
    CXTPKeyboardManager& operator=(const CXTPKeyboardManager&) = delete;

    // The current thread's manager.
    static CXTPKeyboardManager* Instance();

    void HookKeyboard(CXTPHookManagerHookAble* object);
    void UnhookKeyboard(CXTPHookManagerHookAble* object);
    // Offers a message to the hooked objects, newest first; TRUE swallows it.
    BOOL DispatchKeyboardHooks(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL IsKeyboardHooked() const { return m_keyboardHook != nullptr; }
    int GetHookedCount() const { return (int)m_hooked.GetSize(); }

    // A key is being handled inside the keyboard hook: the system still holds that key and
    // gives it again to any message loop started before the hook returns.
    BOOL IsInKeyboardHook() const { return m_hookDepth > 0; }
    // Work posted to run once the current message has been handled: a command chosen by a
    // key that may start a modal loop runs so, after the key is gone.
    void RunAfterHook(std::function<void()> work);
    // Runs the posted work now, in order (the posted message does this).
    void RunPostedWork();

    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);

private:
    void SetHooks(BOOL set);

    static LRESULT CALLBACK PostedWorkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HHOOK m_keyboardHook = nullptr;
    HHOOK m_callWndHook = nullptr;
    CArray<CXTPHookManagerHookAble*, CXTPHookManagerHookAble*> m_hooked;  // oldest first
    int m_hookDepth = 0;
    HWND m_workWindow = nullptr;  // message-only, made on first use
    std::vector<std::function<void()>> m_posted;
};

CXTPKeyboardManager* XTPKeyboardManager();
