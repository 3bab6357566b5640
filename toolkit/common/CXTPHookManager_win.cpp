// Subclassing for hooked objects, their dispatch and clean-up.
#include "toolkit/common/CXTPHookManager.h"

#include "platform/base/CException.h"
#include "platform/base/ParallelRows.h"
#include "platform/fw/ThreadState.h"
#include "platform/fw/WindowProcErrors.h"

#include <new>
#include <vector>

// Puts HookWndProc in front of a window's own procedure and shares that one subclass among the
// hooked objects. HookWndProc finds the window's sink through the process-wide manager, offers the
// message to the sink's objects and passes what they leave unhandled to the saved procedure.
// m_dispatching counts the dispatches running on a sink, nested ones included; while it is above
// zero, removals only empty slots and the sink is kept. The manager's removal methods all end in
// ReleaseIfEmpty, which closes emptied slots and frees a sink that has no objects left.
CXTPHookManager::CHookSink::CHookSink(HWND window) : m_hWnd(window)
{
    m_oldProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
    ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookWndProc));
}

CXTPHookManager::CHookSink::~CHookSink()
{
    // Another subclasser may have put its procedure on top, and writing m_oldProc then would cut
    // it out of the chain. For a destroyed window the query gives 0, so nothing is written.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC)) == HookWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
}

int CXTPHookManager::CHookSink::Find(CXTPHookManagerHookAble* object) const
{
    for (INT_PTR i = 0; i < m_hooks.GetSize(); ++i)
        if (m_hooks[i] == object)
            return static_cast<int>(i);
    return -1;
}

int CXTPHookManager::CHookSink::GetLiveCount() const
{
    int live = 0;
    for (INT_PTR i = 0; i < m_hooks.GetSize(); ++i)
        live += m_hooks[i] != nullptr;
    return live;
}

void CXTPHookManager::CHookSink::RemoveHook(CXTPHookManagerHookAble* object)
{
    int i = Find(object);
    if (i < 0)
        return;
    // OnHookMessage may be walking the array by index. With A, B, C hooked and C removing A from
    // its own call, closing the gap would move C to slot 1 and offer it the same message again.
    if (m_dispatching)
        m_hooks[i] = nullptr;
    else
        m_hooks.RemoveAt(i);
}

BOOL CXTPHookManager::CHookSink::OnHookMessage(HWND window, UINT message, WPARAM& wParam,
                                               LPARAM& lParam, LRESULT& result)
{
    // Objects added meanwhile wait for the next message; removed ones leave a null slot.
    for (INT_PTR i = m_hooks.GetSize() - 1; i >= 0; --i) {
        CXTPHookManagerHookAble* object = m_hooks[i];
        if (!object)
            continue;
        int answer = object->OnHookMessage(window, message, wParam, lParam, result);
        if (answer == 1)
            return TRUE;
        if (answer == 2)
            return FALSE;
    }
    return FALSE;
}

CXTPHookManager::CXTPHookManager()
{
    m_sinks.InitHashTable(17);
}

CXTPHookManager::~CXTPHookManager()
{
    for (POSITION pos = m_sinks.GetStartPosition(); pos;) {
        HWND window;
        CHookSink* sink;
        m_sinks.GetNextAssoc(pos, window, sink);
        delete sink;
    }
    m_sinks.RemoveAll();
}

CXTPHookManager::CHookSink* CXTPHookManager::Find(HWND window)
{
    CHookSink* sink = nullptr;
    m_sinks.Lookup(window, sink);
    return sink;
}

CXTPHookManager::CHookSink* CXTPHookManager::Lookup(HWND window)
{
    CHookSink* sink = Find(window);
    return sink && sink->GetLiveCount() > 0 ? sink : nullptr;
}

void CXTPHookManager::SetHook(HWND window, CXTPHookManagerHookAble* object)
{
    if (CHookSink* sink = Find(window)) {
        // A pass-through sink is still in the window's chain: it simply serves again.
        if (sink->Find(object) < 0)
            sink->m_hooks.Add(object);
        return;
    }
    auto* sink = new CHookSink(window);
    sink->m_hooks.Add(object);
    m_sinks.SetAt(window, sink);
}

void CXTPHookManager::ReleaseIfEmpty(CHookSink* sink)
{
    if (sink->m_dispatching)
        return;
    // Walks down so that RemoveAt shifts only slots already checked.
    for (INT_PTR i = sink->m_hooks.GetSize() - 1; i >= 0; --i)
        if (!sink->m_hooks[i])
            sink->m_hooks.RemoveAt(i);
    if (!sink->m_hooks.IsEmpty())
        return;
    // A destroyed window has no procedure left to restore, so its sink may go too.
    const bool ours =
        !::IsWindow(sink->m_hWnd) ||
        reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(sink->m_hWnd, GWLP_WNDPROC)) == HookWndProc;
    if (!ours)
        return;
    m_sinks.RemoveKey(sink->m_hWnd);
    delete sink;
}

void CXTPHookManager::RemoveHook(HWND window, CXTPHookManagerHookAble* object)
{
    if (CHookSink* sink = Find(window)) {
        sink->RemoveHook(object);
        ReleaseIfEmpty(sink);
    }
}

void CXTPHookManager::RemoveAll(CXTPHookManagerHookAble* object)
{
    // The sinks are listed first because ReleaseIfEmpty takes entries out of m_sinks, which must
    // not happen during a walk over the map.
    std::vector<CHookSink*> sinks;
    for (POSITION pos = m_sinks.GetStartPosition(); pos;) {
        HWND window;
        CHookSink* sink;
        m_sinks.GetNextAssoc(pos, window, sink);
        sinks.push_back(sink);
    }
    for (CHookSink* sink : sinks) {
        while (sink->Find(object) >= 0)
            sink->RemoveHook(object);
        ReleaseIfEmpty(sink);
    }
}

void CXTPHookManager::RemoveAllHooks(HWND window)
{
    if (CHookSink* sink = Find(window)) {
        for (INT_PTR i = 0; i < sink->m_hooks.GetSize(); ++i)
            sink->m_hooks[i] = nullptr;
        ReleaseIfEmpty(sink);
    }
}

LRESULT CALLBACK CXTPHookManager::HookWndProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam)
{
    ScopedCurrentMessage current(window, message, wParam, lParam);
    const HiddenRowLooks hidden;  // as in the framework's window procedure
    CXTPHookManager* manager = XTPHookManager();
    CHookSink* sink = manager->Find(window);
    if (!sink)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // Saved now because ReleaseIfEmpty may delete the sink before the message is passed on.
    const WNDPROC next = sink->m_oldProc;
    // Hooked objects are not offered this message; it goes straight to the saved procedure.
    if (message == WM_NCDESTROY) {
        // The window is going: its sink goes whether or not the procedure is still ours.
        manager->RemoveAllHooks(window);
        // The sink is still here when a later subclasser sits on top or a dispatch is running. A
        // running dispatch still needs it and frees it through its own ReleaseIfEmpty once the
        // window is gone.
        if (manager->Find(window) == sink && !sink->m_dispatching) {
            manager->m_sinks.RemoveKey(window);
            delete sink;
        }
        return ::CallWindowProcA(next, window, message, wParam, lParam);
    }
    LRESULT result = 0;
    BOOL handled = FALSE;
    ++sink->m_dispatching;
    // Nothing may unwind through the system's window code: a failure is reported as the
    // framework's window procedure reports it, and the half-handled message ends here.
    try {
        // wParam and lParam are this call's own copies, passed by reference, so an object's
        // changes reach the older objects and the procedure called below.
        handled = sink->OnHookMessage(window, message, wParam, lParam, result);
    } catch (CException* e) {
        result = ReportWindowProcException(e, window, message);
        handled = TRUE;
    } catch (const std::bad_alloc&) {
        result = ReportWindowProcFailure(window, message, true);
        handled = TRUE;
    } catch (...) {
        result = ReportWindowProcFailure(window, message, false);
        handled = TRUE;
    }
    // Reached after a failure too, since the handlers above fall through to it. A count left too
    // high would keep the sink from being freed.
    --sink->m_dispatching;
    manager->ReleaseIfEmpty(sink);
    if (handled)
        return result;
    return ::CallWindowProcA(next, window, message, wParam, lParam);
}
