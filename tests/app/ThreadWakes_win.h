// Counts how often each thread of the real program woke, as the host system's scheduler counts
// it: a thread with nothing to do sleeps in its wait and is never switched in. The program runs
// under Wine as a host process, so its threads are read from the host's /proc through drive Z:,
// found by a tag the test put on the program's command line (ThreadWakes::Tag).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace programtest {

class ThreadWakes {
public:
    // How often a look finds a thread woken, at most, in two seconds of a program at rest.
    // Looks come every kLookMs, so a thread that a timer or a polling loop wakes every 100 ms
    // or faster is found woken in 20 looks or more. A quiet program, with the pointer resting
    // anywhere, shows at most 12: Wine tells a window that the pointer left it (the hover looks
    // of buttons, lists and bars ask for that) by looking at the pointer every 400 ms for as long
    // as it rests there, five times in two seconds, and a look can see one of those wakes twice
    // when it falls on a look's edge. Every other thread sleeps: none woke in a look.
    static constexpr int kWokenLooksAtRest = 15;
    static constexpr DWORD kLookMs = 20;

    // A flag for the program's command line that marks the program this test started; pass it
    // to Program as its arguments. The program passes over flags it does not know. Wine shows
    // a process's command line as the host's /proc/PID/cmdline; the environment there is the
    // host's own, not the one given at the start. Unique per test process and per start.
    static std::string Tag()
    {
        static LONG starts = 0;
        return "/zelim-wake-tag-" + std::to_string(::GetCurrentProcessId()) + "-" +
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

    // The threads switched in more than `limit` times between two readings, as "thread TID
    // woke N times" lines; empty when none was. The first thread is the interface thread.
    std::string Restless(const Counts& before, const Counts& after, long long limit) const
    {
        std::string text;
        for (const auto& [tid, woke] : after) {
            const auto was = before.find(tid);
            const long long n = woke - (was == before.end() ? 0 : was->second);
            if (n > limit)
                text += Line(tid, n, "times");
        }
        return text;
    }

    // Watches the program left alone for `ms`, looking at its threads every kLookMs, and says
    // which threads were found woken in more than `limit` looks (empty: none). A look counts a
    // wake, not what the wake cost: Wine's work behind one message takes a few dozen switches.
    std::string RestlessOver(DWORD ms, long long limit = kWokenLooksAtRest) const
    {
        std::map<long, long long> woken;
        Counts last = Read();
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < ms) {
            ::Sleep(kLookMs);
            const Counts now = Read();
            for (const auto& [tid, switches] : now) {
                const auto was = last.find(tid);
                if (was == last.end() || was->second != switches)
                    ++woken[tid];
            }
            last = now;
        }
        std::string text;
        for (const auto& [tid, looks] : woken)
            if (looks > limit)
                text += Line(tid, looks, "looks of " + std::to_string(ms / kLookMs));
        return text;
    }

private:
    std::string Line(long tid, long long n, const std::string& unit) const
    {
        return " thread " + std::to_string(tid) + (tid == m_pid ? " (interface)" : "") +
               " woke in " + std::to_string(n) + " " + unit + ";";
    }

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

    // The host process whose command line holds the tag, as one of its words (the words of a
    // command line are separated by NULs there).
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
            std::string line =
                ReadText("Z:\\proc\\" + std::string(found.cFileName) + "\\cmdline");
            for (char& c : line)
                if (c == '\0' || c == ' ')
                    c = '\n';
            if (("\n" + line + "\n").find("\n" + m_tag + "\n") != std::string::npos)
                pid = candidate;
        } while (!pid && ::FindNextFileA(find, &found));
        ::FindClose(find);
        return pid;
    }

    std::string m_tag;
    long m_pid = 0;
};

}  // namespace programtest
