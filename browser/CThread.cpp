// The thread base's portable logic: start, stop with its allowance and the three tones.
#include "browser/CThread.h"
#include "browser/CThreadInternal.h"

namespace {

constexpr DWORD kStopAllowanceMs = 3000;
constexpr DWORD kQuickStopAllowanceMs = 1000;

std::atomic<ThreadBeeper> g_beeper{nullptr};

}  // namespace

void CThreadAccess::Body(CThread* self) { CThread::ThreadProcBody(self); }

CThread::CThread() = default;

CThread::~CThread()
{
    Stop();
    // Whatever Stop reported, the thread must be gone before the object is.
    WaitUntilEnded();
    CloseWorker();
}

void CThread::SetBeeper(ThreadBeeper beeper) { g_beeper.store(beeper); }

void CThread::ThreadProcBody(CThread* self)
{
    self->Run();
    // The last touch of the object: the owner may release it as soon as it sees null.
    self->m_thread.store(nullptr);
}

BOOL CThread::Start()
{
    if (m_thread.load() != nullptr)
        Stop();
    if (m_thread.load() != nullptr)
        return FALSE;   // the old thread still runs; a second one would share its state
    CloseWorker();
    m_stop.store(0, std::memory_order_relaxed);
    return CreateWorker();
}

BOOL CThread::Stop() { return StopWithin(kStopAllowanceMs); }

BOOL CThread::StopQuick() { return StopWithin(kQuickStopAllowanceMs); }

BOOL CThread::StopWithin(DWORD timeoutMs)
{
    RequestStop();
    if (!WaitWithMessagePump(&m_thread, timeoutMs))
        return TRUE;
    ThreadBeeper beeper = g_beeper.load();
    if (!beeper)
        beeper = SystemBeep;
    beeper(392, 200);
    beeper(262, 200);
    beeper(196, 250);
    return FALSE;
}

BOOL CThread::WaitUntilEnded()
{
    if (!m_owned)
        return TRUE;
    JoinWorker();
    return TRUE;
}
