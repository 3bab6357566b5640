// Counts how often each thread of the real program woke, as the host system's scheduler counts
// it: a thread with nothing to do sleeps in its wait and is never switched in. The program runs
// under Wine as a host process, so its threads are read from the host's /proc through drive Z:,
// found by a tag the test put in the program's environment (ThreadWakes::Tag).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace programtest {

class ThreadWakes {
public:
    // The environment line that marks the program this test started; pass it to Program among
    // the extra environment. Unique per test process and per program start.
    static std::string Tag()
    {
        static LONG starts = 0;
        return "ZELIM_WAKE_TAG=" + std::to_string(::GetCurrentProcessId()) + "-" +
               std::to_string(::GetTickCount()) + "-" +
               std::to_string(::InterlockedIncrement(&starts));
    }

    explicit ThreadWakes(const std::string& tag) : m_tag(tag) { m_pid = FindHostProcess(); }

    bool Found() const { return m_pid != 0; }

    // Host thread id to the number of times it has been switched in since it started.
    using Counts = std::map<long, long long>;
    Counts Read() const
    {
        Counts counts;
        if (!m_pid)
            return counts;
        const std::string task = "Z:\\proc\\" + std::to_string(m_pid) + "\\task\\";
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA((task + "*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE)
            return counts;
        do {
            const long tid = std::atol(found.cFileName);
            if (tid <= 0)
                continue;
            const std::string status = ReadText(task + found.cFileName + "\\status");
            const long long woke = Field(status, "voluntary_ctxt_switches:") +
                                   Field(status, "nonvoluntary_ctxt_switches:");
            if (woke >= 0)
                counts[tid] = woke;
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
        return counts;
    }

    // The threads that woke more than `limit` times between two readings, as "thread TID woke
    // N times" lines; empty when every thread slept. The first thread is the interface thread.
    std::string Restless(const Counts& before, const Counts& after, long long limit) const
    {
        std::string text;
        for (const auto& [tid, woke] : after) {
            const auto was = before.find(tid);
            const long long n = woke - (was == before.end() ? 0 : was->second);
            if (n > limit)
                text += " thread " + std::to_string(tid) +
                        (tid == m_pid ? " (interface)" : "") + " woke " + std::to_string(n) +
                        " times;";
        }
        return text;
    }

    // Waits `ms` with the program left alone and says which threads woke more than `limit`
    // times meanwhile (empty: all slept).
    std::string RestlessOver(DWORD ms, long long limit) const
    {
        const Counts before = Read();
        ::Sleep(ms);
        return Restless(before, Read(), limit);
    }

private:
    static std::string ReadText(const std::string& path)
    {
        std::string text;
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return text;
        // /proc files tell no size: read to the end.
        char chunk[4096];
        DWORD got = 0;
        while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
            text.append(chunk, got);
        ::CloseHandle(file);
        return text;
    }

    static long long Field(const std::string& status, const char* name)
    {
        // "nonvoluntary_..." holds "voluntary_...": match at a line's start only.
        const std::string key = std::string("\n") + name;
        const size_t at = ("\n" + status).find(key);
        if (at == std::string::npos)
            return -1;
        return std::atoll(status.c_str() + at + key.size() - 1);
    }

    long FindHostProcess() const
    {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA("Z:\\proc\\*", &found);
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        long pid = 0;
        do {
            const long candidate = std::atol(found.cFileName);
            if (candidate <= 0)
                continue;
            std::string environ =
                ReadText("Z:\\proc\\" + std::string(found.cFileName) + "\\environ");
            environ.insert(environ.begin(), '\0');
            environ.push_back('\0');
            if (environ.find('\0' + m_tag + '\0') != std::string::npos)
                pid = candidate;
        } while (!pid && ::FindNextFileA(find, &found));
        ::FindClose(find);
        return pid;
    }

    std::string m_tag;
    long m_pid = 0;
};

}  // namespace programtest
