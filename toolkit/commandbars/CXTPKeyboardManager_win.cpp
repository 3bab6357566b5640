// The per-thread keyboard manager: hooks installed while bars are hooked, keys offered to
// the newest bar first.
#include "toolkit/commandbars/CXTPKeyboardManager.h"

#include "toolkit/commandbars/CXTPMouseManager.h"
#include "toolkit/common/CXTPHookManager.h"
#include "toolkit/commandbars/XTPCommandBarsGlobals.h"

namespace {

// Routes a thread's key presses to the hooked bars and ends tracking when the application is
// deactivated. HookKeyboard installs the two Windows hooks, and UnhookKeyboard removes them once
// no object is left; KeyboardProc filters each key and passes it to DispatchKeyboardHooks, where
// the objects' answers decide whether it is swallowed. Work that must wait until the key is gone
// goes through RunAfterHook into a queue, which a message to a message-only window empties.
constexpr LPARAM kKeyUpBit = 0x80000000;
constexpr LPARAM kAltContextBit = 0x20000000;
constexpr LPARAM kRepeatBit = 0x40000000;
constexpr UINT kRunPostedWork = WM_USER + 1;
constexpr const char* kWorkWindowClass = "XTPKeyboardPostedWork";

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
    if (m_workWindow && ::IsWindow(m_workWindow))
        ::DestroyWindow(m_workWindow);
}

void CXTPKeyboardManager::RunAfterHook(std::function<void()> work)
{
    // Made on first use, and again if the window has been destroyed. It only receives the message
    // that starts RunPostedWork; the work itself waits in m_posted.
    if (!m_workWindow || !::IsWindow(m_workWindow)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PostedWorkProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = kWorkWindowClass;
        ::RegisterClassA(&wc);  // fails harmlessly once registered
        m_workWindow = ::CreateWindowExA(0, kWorkWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, wc.hInstance, nullptr);
    }
    // With no window there is no later message to wait for, so the work runs at once rather than
    // being lost.
    if (!m_workWindow) {
        work();
        return;
    }
    m_posted.push_back(std::move(work));
    ::PostMessageA(m_workWindow, kRunPostedWork, 0, 0);
}

void CXTPKeyboardManager::RunPostedWork()
{
    // Work may post more work, or start a loop that runs the next message's share.
    while (!m_posted.empty()) {
        // Taken out of the queue before it runs, because work may re-enter this loop and must not
        // find itself still in front. When three items are waiting, one message runs all three and
        // the other two messages find the queue empty.
        std::function<void()> work = std::move(m_posted.front());
        m_posted.erase(m_posted.begin());
        work();
    }
}

LRESULT CALLBACK CXTPKeyboardManager::PostedWorkProc(HWND hwnd, UINT message, WPARAM wParam,
                                                     LPARAM lParam)
{
    if (message == kRunPostedWork) {
        Instance()->RunPostedWork();
        return 0;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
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
    // Only the pointer is kept, so an object has to unhook itself before it is destroyed.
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
        // With three objects, if the handler at index 2 unhooks two, one is left: index 1 is
        // skipped here and index 0 is still asked.
        if (i >= m_hooked.GetSize())
            continue;
        WPARAM w = wParam;
        LPARAM l = lParam;
        LRESULT result = 0;
        // An answer of 1 swallows the key, 2 lets it through without asking older objects, and any
        // other value moves on to the next older one.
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
        // Alt held with another key is offered to the bars unless a drag lock is held. Alt by
        // itself ends tracking on its first press and is swallowed; its repeats go on to the next
        // hook.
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
        if (dispatch) {
            // A counter rather than a flag, so that if a handler's message loop enters this hook
            // again, the outer key stays marked until its own handler returns.
            ++manager->m_hookDepth;
            const BOOL swallowed = manager->DispatchKeyboardHooks(WM_KEYDOWN, wParam, 0);
            --manager->m_hookDepth;
            if (swallowed)
                return 1;
        }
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
