// The thread base on Win32 threads, and the pumping wait.
#include "browser/CThread.h"
#include "browser/CThreadInternal.h"
#include "platform/base/WorkOnStack.h"

#include <windows.h>

#include <algorithm>

namespace {

constexpr DWORD kAllInput = 0x04FF;
// Wakes for messages already waiting too: after a look at the queue (anybody's) they no longer
// count as new, and a request sent from another thread would wait out the whole timeout.
constexpr DWORD kInputAvailable = MWMO_INPUTAVAILABLE;

DWORD WINAPI ThreadProc(LPVOID parameter)
{
    CThreadAccess::Body(static_cast<CThread*>(parameter));
    return 0;
}

// Dispatches every waiting message; false once a WM_QUIT was taken (it is posted again).
bool PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        try {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } catch (...) {
            return true;   // ends this pass of pumping; the wait goes on
        }
    }
    return true;
}

}  // namespace

void SystemBeep(DWORD frequency, DWORD milliseconds) { Beep(frequency, milliseconds); }

BOOL CThread::CreateWorker()
{
    DWORD id = 0;
    // Suspended until the handle is recorded: a thread that ends at once must not leave a stale
    // handle behind.
    HANDLE thread = CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id);
    if (!thread)
        return FALSE;
    m_owned = thread;
    m_threadId = id;
    m_thread.store(thread);
    ResumeThread(thread);
    return TRUE;
}

void CThread::JoinWorker()
{
    if (m_owned)
        WaitForSingleObject(m_owned, INFINITE);
}

void CThread::CloseWorker()
{
    if (m_owned) {
        CloseHandle(m_owned);
        m_owned = nullptr;
    }
}

BOOL WaitWithMessagePump(std::atomic<HANDLE>* handle, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    HANDLE shared = handle->load();
    if (!shared)
        return FALSE;
    // A private duplicate stays valid whoever closes the shared handle while messages run.
    HANDLE own = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), shared, GetCurrentProcess(), &own, SYNCHRONIZE,
                         FALSE, 0))
        own = nullptr;
    bool pumping = true;
    BOOL result = TRUE;
    // Whoever waits here (the browser closing for a step change, say) goes on after the wait with
    // its windows: a close or a command let through meanwhile waits for the message loop.
    const ScopedWorkOnStack work;
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;   // modulo 2^32: the wrap does no harm
        if (elapsed >= timeoutMs)
            break;
        if (!handle->load()) {
            result = FALSE;
            break;
        }
        const DWORD remaining = timeoutMs - elapsed;
        DWORD woke;
        if (own)
            woke = pumping ? MsgWaitForMultipleObjectsEx(1, &own, remaining, kAllInput, kInputAvailable)
                           : WaitForSingleObject(own, remaining);
        else
            woke = pumping ? MsgWaitForMultipleObjectsEx(0, nullptr, std::min<DWORD>(remaining, 10), kAllInput, kInputAvailable)
                           : (Sleep(std::min<DWORD>(remaining, 10)), WAIT_TIMEOUT);
        if (own && woke == WAIT_OBJECT_0) {
            result = FALSE;   // the thread ended, whatever the variable holds
            break;
        }
        if (woke == WAIT_TIMEOUT) {
            if (own)
                break;
            continue;
        }
        if (woke == WAIT_FAILED) {
            Sleep(1);
            continue;
        }
        if (pumping)
            pumping = PumpMessages();
    }
    if (own)
        CloseHandle(own);
    if (result && !handle->load())
        result = FALSE;
    return result;
}
