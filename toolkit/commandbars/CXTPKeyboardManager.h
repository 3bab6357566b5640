// Per-thread keyboard routing while bars track: a keyboard hook and a call-window-procedure
// hook, installed only while some bar is hooked; keys go to the newest hooked bar first.
#pragma once

#include "WinTypes.h"
#include "platform/base/CArray.h"
#include "platform/base/ProcessLocal.h"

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

    static LRESULT CALLBACK KeyboardProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam);

private:
    void SetHooks(BOOL set);

    HHOOK m_keyboardHook = nullptr;
    HHOOK m_callWndHook = nullptr;
    CArray<CXTPHookManagerHookAble*, CXTPHookManagerHookAble*> m_hooked;  // oldest first
};

CXTPKeyboardManager* XTPKeyboardManager();
