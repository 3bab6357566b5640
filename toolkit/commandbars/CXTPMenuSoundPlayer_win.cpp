// The menu-sound thread: sleeps until a request wakes it and plays the system's aliases.
#include "toolkit/commandbars/CXTPMenuSoundPlayer.h"

#include <mmsystem.h>

namespace {

constexpr int kSoundIdle = 0;
constexpr int kSoundQuit = 3;
constexpr DWORD kSoundFlags = SND_ALIAS | SND_NOWAIT | SND_NODEFAULT;  // 0x12002
constexpr DWORD kStopWaitMs = 100;

BOOL PlaySystemSound(const char* alias, DWORD flags)
{
    return ::PlaySoundA(alias, nullptr, flags);
}

std::atomic<CXTPMenuSoundPlayer::SoundProc> g_soundProc{PlaySystemSound};

}  // namespace

CXTPMenuSoundPlayer::SoundProc CXTPMenuSoundPlayer::SetSoundProc(SoundProc proc)
{
    return g_soundProc.exchange(proc ? proc : PlaySystemSound);
}

CXTPMenuSoundPlayer::ThreadState::ThreadState() : wake(::CreateEventA(nullptr, FALSE, FALSE, nullptr))
{
}

CXTPMenuSoundPlayer::ThreadState::~ThreadState()
{
    if (wake)
        ::CloseHandle(wake);
}

CXTPMenuSoundPlayer::CXTPMenuSoundPlayer() = default;

CXTPMenuSoundPlayer::~CXTPMenuSoundPlayer()
{
    Stop();
}

void CXTPMenuSoundPlayer::Play(int sound)
{
    if (!m_enabled)
        return;
    if (!m_thread)
        Start();
    if (m_state) {
        m_state->request.store(sound);
        ::SetEvent(m_state->wake);
    }
}

void CXTPMenuSoundPlayer::Start()
{
    // A fresh state per thread: a thread that outlived its stop keeps its own quit flag, and a
    // restart cannot clear it.
    auto state = std::make_shared<ThreadState>();
    if (!state->wake)
        return;
    auto* param = new std::shared_ptr<ThreadState>(state);
    HANDLE thread = ::CreateThread(nullptr, 0, ThreadProc, param, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        delete param;
        return;
    }
    ::SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    m_state = std::move(state);
    m_thread = thread;
    ::ResumeThread(thread);
}

void CXTPMenuSoundPlayer::Stop()
{
    if (!m_thread)
        return;
    m_state->quit.store(true);
    m_state->request.store(kSoundQuit);
    ::SetEvent(m_state->wake);
    ::WaitForSingleObject(m_thread, kStopWaitMs);
    ::CloseHandle(m_thread);
    m_thread = nullptr;
    m_state.reset();
}

DWORD WINAPI CXTPMenuSoundPlayer::ThreadProc(LPVOID param)
{
    std::unique_ptr<std::shared_ptr<ThreadState>> owned(
        static_cast<std::shared_ptr<ThreadState>*>(param));
    ThreadState& state = **owned;
    // Each request sets the event; one that came while a sound played finds the word cleared
    // and costs one look.
    while (::WaitForSingleObject(state.wake, INFINITE) == WAIT_OBJECT_0 && !state.quit.load()) {
        const int request = state.request.load();
        if (request == xtpSoundMenuCommand || request == xtpSoundMenuPopup) {
            g_soundProc.load()(request == xtpSoundMenuCommand ? "MenuCommand" : "MenuPopup",
                               kSoundFlags);
            // Requests made while it played are dropped; quitting has its own flag.
            state.request.store(kSoundIdle);
        }
    }
    g_soundProc.load()(nullptr, SND_PURGE);
    return 0;
}
