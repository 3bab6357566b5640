// The per-thread keyboard manager: hooks installed while bars are hooked, keys offered to
// the newest bar first.
#include "toolkit/commandbars/CXTPKeyboardManager.h"

#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/common/CXTPHookManager.h"
#include "toolkit/commandbars/XTPCommandBarsGlobals.h"

namespace {

constexpr LPARAM kKeyUpBit = 0x80000000;
constexpr LPARAM kAltContextBit = 0x20000000;
constexpr LPARAM kRepeatBit = 0x40000000;

}  // namespace

CXTPKeyboardManager* CXTPKeyboardManager::Instance()
{
    return XTPKeyboardState();
}

CXTPKeyboardManager* XTPKeyboardManager()
{
    return CXTPKeyboardManager::Instance();
}

CXTPKeyboardManager::~CXTPKeyboardManager()
{
    SetHooks(FALSE);
}

void CXTPKeyboardManager::SetHooks(BOOL set)
{
    if (set) {
        const DWORD thread = ::GetCurrentThreadId();
        if (!m_keyboardHook)
            m_keyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardProc, nullptr, thread);
        if (!m_callWndHook)
            m_callWndHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, thread);
        return;
    }
    if (m_keyboardHook)
        ::UnhookWindowsHookEx(m_keyboardHook);
    if (m_callWndHook)
        ::UnhookWindowsHookEx(m_callWndHook);
    m_keyboardHook = m_callWndHook = nullptr;
}

void CXTPKeyboardManager::HookKeyboard(CXTPHookManagerHookAble* object)
{
    SetHooks(TRUE);
    for (INT_PTR i = 0; i < m_hooked.GetSize(); ++i)
        if (m_hooked[i] == object)
            return;
    m_hooked.Add(object);
}

void CXTPKeyboardManager::UnhookKeyboard(CXTPHookManagerHookAble* object)
{
    for (INT_PTR i = 0; i < m_hooked.GetSize(); ++i) {
        if (m_hooked[i] == object) {
            m_hooked.RemoveAt(i);
            break;
        }
    }
    if (m_hooked.IsEmpty())
        SetHooks(FALSE);
}

BOOL CXTPKeyboardManager::DispatchKeyboardHooks(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may unhook bars (Escape ends tracking): the index is checked on every step.
    for (INT_PTR i = m_hooked.GetSize() - 1; i >= 0; --i) {
        if (i >= m_hooked.GetSize())
            continue;
        WPARAM w = wParam;
        LPARAM l = lParam;
        LRESULT result = 0;
        const int answer = m_hooked[i]->OnHookMessage(nullptr, message, w, l, result);
        if (answer == 1)
            return TRUE;
        if (answer == 2)
            return FALSE;
    }
    // While a bar tracks, keys no bar passes on are swallowed.
    return TRUE;
}

LRESULT CALLBACK CXTPKeyboardManager::KeyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    CXTPKeyboardManager* manager = Instance();
    if (code == HC_ACTION && !manager->m_hooked.IsEmpty() && !(lParam & kKeyUpBit)) {
        BOOL dispatch = TRUE;
        if (lParam & kAltContextBit) {
            if (XTPMouseManager()->GetDragLock() > 0) {
                dispatch = FALSE;
            } else if (wParam == VK_MENU) {
                dispatch = FALSE;
                if (!(lParam & kRepeatBit)) {
                    XTPMouseManager()->SendTrackLost();
                    return 1;
                }
            }
        }
        if (dispatch && manager->DispatchKeyboardHooks(WM_KEYDOWN, wParam, 0))
            return 1;
    }
    return ::CallNextHookEx(manager->m_keyboardHook, code, wParam, lParam);
}

LRESULT CALLBACK CXTPKeyboardManager::CallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    CXTPKeyboardManager* manager = Instance();
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == WM_ACTIVATEAPP && !call->wParam)
            XTPMouseManager()->SendTrackLost();
    }
    return ::CallNextHookEx(manager->m_callWndHook, code, wParam, lParam);
}
