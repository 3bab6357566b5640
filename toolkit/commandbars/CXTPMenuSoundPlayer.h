// Plays the system's menu sounds on a worker thread of its own, so the interface never waits:
// the interface thread only stores a request.
#pragma once

#include "WinTypes.h"

#include <atomic>
#include <memory>

enum XTPMenuSound { xtpSoundNone = 0, xtpSoundMenuCommand = 1, xtpSoundMenuPopup = 2 };

class CXTPMenuSoundPlayer {
public:
    // Plays one alias synchronously (PlaySoundA); tests put a recorder in place.
    using SoundProc = BOOL (*)(const char* alias, DWORD flags);

    CXTPMenuSoundPlayer();
    ~CXTPMenuSoundPlayer();
    CXTPMenuSoundPlayer(const CXTPMenuSoundPlayer&) = delete;
    CXTPMenuSoundPlayer& operator=(const CXTPMenuSoundPlayer&) = delete;

    void Play(int sound);
    void Start();
    void Stop();

    BOOL m_enabled = TRUE;
    HANDLE GetThread() const { return m_thread; }
    static SoundProc SetSoundProc(SoundProc proc);

private:
    // What one thread shares with the interface: the request word, its own quit flag and the
    // event that wakes it (automatic reset), kept alive by both until the later of them lets go.
    struct ThreadState {
        ThreadState();
        ~ThreadState();
        ThreadState(const ThreadState&) = delete;
        ThreadState& operator=(const ThreadState&) = delete;
        std::atomic<int> request{0};
        std::atomic<bool> quit{false};
        HANDLE wake;
    };
    static DWORD WINAPI ThreadProc(LPVOID param);

    std::shared_ptr<ThreadState> m_state;
    HANDLE m_thread = nullptr;
};

// The process's player (a row of the toolkit's globals).
CXTPMenuSoundPlayer* XTPMenuSoundPlayer();
