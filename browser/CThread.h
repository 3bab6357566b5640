// Base of an object that owns one worker thread: start, stop through a flag, wait while the
// user interface stays alive.
#pragma once

#include "WinTypes.h"

#include <atomic>

// Plays one tone of the system beeper; tests put their own in place.
using ThreadBeeper = void (*)(DWORD frequency, DWORD milliseconds);

// Waits until *handle becomes null (FALSE) or the time runs out (TRUE), dispatching the calling
// thread's messages meanwhile. A thread that ended without clearing the variable also ends the
// wait. A WM_QUIT taken from the queue is posted again and pumping stops; the wait goes on.
BOOL WaitWithMessagePump(std::atomic<HANDLE>* handle, DWORD timeoutMs);

class CThread {
public:
    CThread();
    // Derived classes must stop their thread in their own destructor: Run is theirs.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    virtual BOOL Start();
    virtual BOOL Stop();        // 3000 ms
    virtual BOOL StopQuick();   // 1000 ms
    virtual void Run() = 0;

    // Waits without a limit until the last started thread has ended; then nothing it used is
    // touched any more. Quiet; TRUE when no thread was started.
    BOOL WaitUntilEnded();
    BOOL IsRunning() const { return m_thread.load() != nullptr; }
    BOOL StopRequested() const { return m_stop.load(std::memory_order_relaxed) != 0; }
    void RequestStop() { m_stop.store(1, std::memory_order_relaxed); }

    static void SetBeeper(ThreadBeeper beeper);

protected:
    // Set when the thread is created, emptied by the thread procedure when Run returns.
    std::atomic<HANDLE> m_thread{nullptr};
    DWORD m_threadId = 0;
    std::atomic<BYTE> m_stop{0};

private:
    BOOL StopWithin(DWORD timeoutMs);
    static void ThreadProcBody(CThread* self);
    // The per-build halves: create the thread (suspended until the handle is recorded), wait
    // for it without limit, and close the owner's handle.
    BOOL CreateWorker();
    void JoinWorker();
    void CloseWorker();

    // The owner's own handle of the last thread: still valid after the worker cleared m_thread.
    HANDLE m_owned = nullptr;

    friend struct CThreadAccess;
};
