// Counts what wakes the real program's interface thread, through a hook placed on that thread:
// a program with nothing to do sleeps in its wait and takes nothing from its queue.
#pragma once

#include "tests/app/WakeCounts.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace programtest {

// Creates a named shared block, loads the counter DLL and hooks it onto the thread that owns the
// given window, so that the hook's counts can be read from this process. A caller checks Placed,
// calls Reset, lets the program run and then reads the counts.
class WakeWatch {
public:
    explicit WakeWatch(HWND main)
    {
        // Made before the hook is set, so the block already exists under its name when the hook
        // procedure first runs.
        m_mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         sizeof(WakeCounts), WakeCounts::kName);
        if (m_mapping)
            m_counts = static_cast<WakeCounts*>(
                ::MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(WakeCounts)));
        char self[MAX_PATH] = {};
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        const std::string dll =
            (std::filesystem::path(self).parent_path() / "zelim_wake_counter.dll").string();
        m_dll = ::LoadLibraryA(dll.c_str());
        auto proc = m_dll ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                                ::GetProcAddress(m_dll, "WakeCounterProc")))
                          : nullptr;
        const DWORD thread = ::GetWindowThreadProcessId(main, nullptr);
        // A thread id of 0 would ask Windows for a hook on every thread of the desktop, so a
        // window without a thread gets none.
        if (m_counts && proc && thread)
            m_hook = ::SetWindowsHookExA(WH_GETMESSAGE, proc, m_dll, thread);
    }
    ~WakeWatch()
    {
        // The hook goes first, while the DLL and the block it relies on are still held here.
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
        if (m_counts)
            ::UnmapViewOfFile(m_counts);
        if (m_mapping)
            ::CloseHandle(m_mapping);
        if (m_dll)
            ::FreeLibrary(m_dll);
    }
    // A copy would release the same hook and handles a second time.
    WakeWatch(const WakeWatch&) = delete;
    WakeWatch& operator=(const WakeWatch&) = delete;

    bool Placed() const { return m_hook != nullptr; }

    // Counting starts afresh.
    void Reset()
    {
        if (m_counts)
            ::ZeroMemory(m_counts, sizeof(WakeCounts));
    }
    // -1 means there is no block, which keeps it apart from a true count of zero.
    LONG Own() const { return m_counts ? m_counts->own : -1; }
    LONG Input() const { return m_counts ? m_counts->input : -1; }
    LONG System() const { return m_counts ? m_counts->system : -1; }

    // The program's own wakes, for a failure's message.
    std::string Seen() const
    {
        std::string text;
        if (!m_counts)
            return text;
        // The count can pass the kept entries: with 40 wakes, only the first 32 are listed.
        for (LONG i = 0; i < m_counts->own && i < WakeCounts::kKept; ++i) {
            const WakeCounts::Seen& s = m_counts->seen[i];
            char cls[64] = {}, line[160];
            ::GetClassNameA(s.hwnd, cls, sizeof cls);
            std::snprintf(line, sizeof line, " [0x%04X to %s wParam %llu]", s.message, cls,
                          static_cast<unsigned long long>(s.wParam));
            text += line;
        }
        return text;
    }

private:
    HANDLE m_mapping = nullptr;
    WakeCounts* m_counts = nullptr;
    HMODULE m_dll = nullptr;
    HHOOK m_hook = nullptr;
};

}  // namespace programtest
