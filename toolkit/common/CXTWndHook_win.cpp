// Chains of classic hooks per window, with removal that is safe inside a dispatch.
#include "toolkit/common/CXTWndHook.h"

#include "platform/base/CException.h"
#include "platform/base/ParallelRows.h"
#include "toolkit/common/CXTWindowMap.h"
#include "toolkit/common/XTPGlobals.h"
#include "platform/fw/CWnd.h"
#include "platform/fw/ThreadState.h"
#include "platform/fw/WindowProcErrors.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(CXTWndHook, CObject)

namespace {

// Windows left subclassed by us under a later subclasser: their procedure to pass on to.
std::unordered_map<HWND, WNDPROC> g_passThrough;
// Dispatches running per window, and hooks whose fields wait for their end.
std::unordered_map<HWND, int> g_dispatching;
std::vector<CXTWndHook*> g_pendingClear;

CXTWindowMap& Map()
{
    return *XTPGetGlobals().windowMap;
}

CXTWndHook* Head(HWND window)
{
    void* head = nullptr;
    Map().Lookup(window, head);
    return static_cast<CXTWndHook*>(head);
}

bool ProcIsOurs(HWND window)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC)) == XTHookWndProc;
}

// The chain is empty: the procedure goes back while it is ours, else we stay a pass-through.
void ReleaseWindow(HWND window, WNDPROC saved)
{
    Map().RemoveKey(window);
    if (!::IsWindow(window) || ProcIsOurs(window)) {
        if (::IsWindow(window))
            ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        g_passThrough.erase(window);
    } else {
        g_passThrough[window] = saved;
    }
}

void Unlink(CXTWndHook* hook)
{
    HWND window = hook->m_hWnd;
    CXTWndHook* head = Head(window);
    if (head == hook) {
        if (hook->m_next)
            Map().SetAt(window, hook->m_next);
        else if (g_dispatching[window] == 0)
            ReleaseWindow(window, hook->m_oldProc);
        else
            Map().SetAt(window, nullptr);  // released when the dispatch ends
    } else {
        for (CXTWndHook* h = head; h; h = h->m_next) {
            if (h->m_next == hook) {
                h->m_next = hook->m_next;
                break;
            }
        }
    }
}

void EndDispatch(HWND window)
{
    if (--g_dispatching[window] > 0)
        return;
    g_dispatching.erase(window);
    void* head = nullptr;
    if (Map().Lookup(window, head) && !head) {
        // Every hook left during the dispatch: the first one's saved procedure goes back.
        WNDPROC saved = nullptr;
        for (CXTWndHook* h : g_pendingClear)
            if (h->m_hWnd == window && h->m_oldProc)
                saved = h->m_oldProc;
        ReleaseWindow(window, saved);
    }
    for (auto it = g_pendingClear.begin(); it != g_pendingClear.end();) {
        if ((*it)->m_hWnd == window) {
            (*it)->m_next = nullptr;
            (*it)->m_oldProc = nullptr;
            (*it)->m_hWnd = nullptr;
            it = g_pendingClear.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

CXTWndHook::~CXTWndHook()
{
    g_pendingClear.erase(std::remove(g_pendingClear.begin(), g_pendingClear.end(), this),
                         g_pendingClear.end());
    if (m_hWnd && ::IsWindow(m_hWnd))
        HookWindow(static_cast<HWND>(nullptr));
}

BOOL CXTWndHook::IsWindowHooked()
{
    return m_hWnd && ::IsWindow(m_hWnd);
}

BOOL CXTWndHook::HookWindow(HWND window)
{
    if (window) {
        CXTWndHook* head = Head(window);
        m_next = head;
        if (head) {
            m_oldProc = head->m_oldProc;
        } else if (auto it = g_passThrough.find(window); it != g_passThrough.end()) {
            // Still in the window's chain below a later subclasser: serve again from there.
            m_oldProc = it->second;
            g_passThrough.erase(it);
        } else {
            m_oldProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
            ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(XTHookWndProc));
        }
        Map().SetAt(window, this);
    } else if (m_hWnd) {
        Unlink(this);
        auto it = g_dispatching.find(m_hWnd);
        if (it != g_dispatching.end() && it->second > 0) {
            // A dispatch may still walk through this hook: it keeps its links until then.
            g_pendingClear.push_back(this);
            return TRUE;
        }
        m_next = nullptr;
        m_oldProc = nullptr;
    }
    m_hWnd = window;
    return TRUE;
}

BOOL CXTWndHook::HookWindow(CWnd* window)
{
    return HookWindow(window ? window->GetSafeHwnd() : static_cast<HWND>(nullptr));
}

LRESULT CXTWndHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_next)
        return m_next->WindowProc(message, wParam, lParam);
    if (m_oldProc)
        return ::CallWindowProcA(m_oldProc, m_hWnd, message, wParam, lParam);
    return 0;
}

LRESULT CALLBACK XTHookWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ScopedCurrentMessage current(window, message, wParam, lParam);
    const HiddenRowLooks hidden;  // as in the framework's window procedure
    CXTWndHook* head = Head(window);
    if (!head) {
        auto it = g_passThrough.find(window);
        if (it != g_passThrough.end()) {
            WNDPROC next = it->second;
            if (message == WM_NCDESTROY)
                g_passThrough.erase(it);
            return ::CallWindowProcA(next, window, message, wParam, lParam);
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        WNDPROC saved = head->m_oldProc;
        while (CXTWndHook* h = Head(window))
            h->HookWindow(static_cast<HWND>(nullptr));
        Map().RemoveKey(window);
        g_passThrough.erase(window);
        return ::CallWindowProcA(saved, window, message, wParam, lParam);
    }
    ++g_dispatching[window];
    LRESULT result = 0;
    // Nothing may unwind through the system's window code: a failure is reported as the
    // framework's window procedure reports it.
    try {
        result = head->WindowProc(message, wParam, lParam);
    } catch (CException* e) {
        result = ReportWindowProcException(e, window, message);
    } catch (const std::bad_alloc&) {
        result = ReportWindowProcFailure(window, message, true);
    } catch (...) {
        result = ReportWindowProcFailure(window, message, false);
    }
    EndDispatch(window);
    return result;
}
