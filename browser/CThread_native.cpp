// The thread base's native stand-in over std::thread; the wait polls, there are no messages.
#include "browser/CThread.h"
#include "browser/CThreadInternal.h"

#include <chrono>
#include <thread>

namespace {

struct NativeWorker {
    std::thread thread;
};

}  // namespace

void SystemBeep(DWORD, DWORD) {}

BOOL CThread::CreateWorker()
{
    auto* worker = new NativeWorker;
    m_owned = worker;
    m_thread.store(worker);   // recorded before the thread can clear it
    try {
        worker->thread = std::thread([this] { CThreadAccess::Body(this); });
    } catch (...) {
        m_thread.store(nullptr);
        delete worker;
        m_owned = nullptr;
        return FALSE;
    }
    return TRUE;
}

void CThread::JoinWorker()
{
    auto* worker = static_cast<NativeWorker*>(m_owned);
    if (worker && worker->thread.joinable())
        worker->thread.join();
}

void CThread::CloseWorker()
{
    auto* worker = static_cast<NativeWorker*>(m_owned);
    if (!worker)
        return;
    if (worker->thread.joinable()) {
        if (m_thread.load() == nullptr)
            worker->thread.join();   // it has left Run; only its last steps remain
        else
            worker->thread.detach();
    }
    delete worker;
    m_owned = nullptr;
}

BOOL WaitWithMessagePump(std::atomic<HANDLE>* handle, DWORD timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (!handle->load())
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return handle->load() ? TRUE : FALSE;
}
