// The crash path: the fault in words, a thread made at start-up that shows them, and the end of
// the process with the fault's code whether or not the box could come up.
#include "platform/fw/CrashReports.h"

#include "platform/fw/CWinApp.h"

#include <cstdint>

namespace {

// A C++ exception that no handler took reaches the system as this code.
constexpr DWORD kUncaughtCppException = 0x20474343;
// What std::abort ends a process with; an exception that reaches std::terminate ends with it.
constexpr DWORD kTerminateExitCode = 3;
// How long the box may take to come up. A crash that holds a lock the box needs (the heap's,
// the loader's) would keep it from ever coming up.
constexpr DWORD kBoxLimitMs = 5000;

// A text built in place, without the heap or the C runtime, whose locks the crash may hold.
class FixedText {
public:
    void Add(const char* s)
    {
        while (s && *s && m_length + 1 < sizeof m_text)
            m_text[m_length++] = *s++;
        m_text[m_length] = '\0';
    }
    void AddHex(uint64_t value, int digits)
    {
        char hex[17] = {};
        for (int i = digits - 1; i >= 0; --i, value >>= 4)
            hex[i] = "0123456789ABCDEF"[value & 0xF];
        Add(hex);
    }
    const char* Get() const { return m_text; }
    DWORD Length() const { return m_length; }
    void Clear()
    {
        m_length = 0;
        m_text[0] = '\0';
    }

private:
    char m_text[400] = {};
    DWORD m_length = 0;
};

// Everything the crash path uses, made at start-up.
struct CrashReporter {
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HANDLE request = nullptr;   // a crash to tell, or the end of the reports
    HANDLE shown = nullptr;     // the box is up
    HANDLE answered = nullptr;  // the box is gone
    volatile LONG stopping = 0;
    volatile LONG claimed = 0;  // by the first crash; a later one waits for the end it brings
    DWORD exitCode = 0;
    FixedText cause;
    FixedText text;
};
CrashReporter g_crash;

LRESULT CALLBACK NoteBoxShown(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
        ::SetEvent(g_crash.shown);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The box's thread: it waits from start-up to the first crash, tells it and returns.
DWORD WINAPI TellCrash(void*)
{
    ::WaitForSingleObject(g_crash.request, INFINITE);
    if (g_crash.stopping)
        return 0;
    FixedText& text = g_crash.text;
    text.Add(AfxGetAppName());
    text.Add(" stopped after an internal error (");
    text.Add(g_crash.cause.Get());
    text.Add(").\nChanges that were not saved are lost.");
    // The error output first: it keeps the words when the box cannot come up.
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    if (err && err != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(err, text.Get(), text.Length(), &written, nullptr);
        ::WriteFile(err, "\n", 1, &written, nullptr);
    }
    // The system's own box, which needs nothing of the program's resources.
    const HHOOK hook = ::SetWindowsHookExA(WH_CBT, NoteBoxShown, nullptr, ::GetCurrentThreadId());
    ::MessageBoxA(nullptr, text.Get(), AfxGetAppName(),
                  MB_OK | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND);
    if (hook)
        ::UnhookWindowsHookEx(hook);
    ::SetEvent(g_crash.answered);
    return 0;
}

// Tells the crash through the box's thread, then ends the process with exitCode: when the user
// answers, or at once when the box does not come up in time.
[[noreturn]] void EndAfterCrash(DWORD exitCode, const EXCEPTION_RECORD* record)
{
    if (::InterlockedCompareExchange(&g_crash.claimed, 1, 0) != 0) {
        // The first crash's thread ends the process; the box's own thread would wait on itself.
        if (::GetCurrentThreadId() == g_crash.threadId)
            ::TerminateProcess(::GetCurrentProcess(), g_crash.exitCode);
        for (;;)
            ::Sleep(INFINITE);
    }
    g_crash.exitCode = exitCode;
    FixedText& cause = g_crash.cause;
    cause.Clear();
    if (!record || record->ExceptionCode == kUncaughtCppException) {
        cause.Add("an exception nothing handled");
    } else {
        cause.Add("exception 0x");
        cause.AddHex(record->ExceptionCode, 8);
        cause.Add(" at ");
        cause.AddHex(reinterpret_cast<uintptr_t>(record->ExceptionAddress),
                     int(2 * sizeof(void*)));
    }
    if (g_crash.thread && ::GetCurrentThreadId() != g_crash.threadId) {
        ::SetEvent(g_crash.request);
        const HANDLE upOrOver[] = {g_crash.shown, g_crash.answered, g_crash.thread};
        if (::WaitForMultipleObjects(3, upOrOver, FALSE, kBoxLimitMs) == WAIT_OBJECT_0) {
            const HANDLE over[] = {g_crash.answered, g_crash.thread};
            ::WaitForMultipleObjects(2, over, FALSE, INFINITE);
        }
    }
    ::TerminateProcess(::GetCurrentProcess(), exitCode);
    for (;;)
        ::Sleep(INFINITE);
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info ? info->ExceptionRecord : nullptr;
    EndAfterCrash(record ? record->ExceptionCode : 0, record);
}

[[noreturn]] void ReportUnhandledException()
{
    EndAfterCrash(kTerminateExitCode, nullptr);
}

void CloseEvent(HANDLE& event)
{
    if (event)
        ::CloseHandle(event);
    event = nullptr;
}

}  // namespace

ScopedCrashReports::ScopedCrashReports()
{
    g_crash.stopping = 0;
    g_crash.claimed = 0;
    g_crash.request = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_crash.shown = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_crash.answered = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Without its thread a crash still ends the process with its code, only without the box.
    if (g_crash.request && g_crash.shown && g_crash.answered)
        g_crash.thread = ::CreateThread(nullptr, 0, TellCrash, nullptr, 0, &g_crash.threadId);
    m_filter = ::SetUnhandledExceptionFilter(ReportCrash);
    m_terminate = std::set_terminate(ReportUnhandledException);
}

ScopedCrashReports::~ScopedCrashReports()
{
    ::SetUnhandledExceptionFilter(m_filter);
    std::set_terminate(m_terminate);
    if (g_crash.thread) {
        ::InterlockedExchange(&g_crash.stopping, 1);
        ::SetEvent(g_crash.request);
        ::WaitForSingleObject(g_crash.thread, INFINITE);
        ::CloseHandle(g_crash.thread);
        g_crash.thread = nullptr;
        g_crash.threadId = 0;
    }
    CloseEvent(g_crash.request);
    CloseEvent(g_crash.shown);
    CloseEvent(g_crash.answered);
}
