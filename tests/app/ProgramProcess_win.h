// The real program as a process of its own: its path beside the test programs, the profile key it
// writes, its visible windows, and a start with extra environment that the test ends; and the
// host's tools that read what it wrote or showed.
//
// Every wait names what it waits for: a top-level window by its class and its caption or a
// control it holds (WindowMatch), a control by its id, class or text (ControlMatch), or the program
// idle, which is no busy window (the progress box, the start-up picture) and the interface thread
// answering. Deadlines are generous for a loaded machine: a wait returns as soon as its
// condition holds.
#pragma once

#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"

#include "ui/controls/KitFonts.h"
#include "ui/controls/KitLayoutModel.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace programtest {

constexpr const char* kProfileKey = "Software\\Kestrelvane\\ZELIM6";
constexpr DWORD kStartTimeoutMs = 90000;
constexpr DWORD kPollTimeoutMs = 60000;
// A step of the program's work on the tests' small images.
constexpr DWORD kStepTimeoutMs = 180000;

inline bool Poll(const std::function<bool()>& done, DWORD timeoutMs = kPollTimeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(50);
    }
    return true;
}

inline bool UnderWine()
{
    HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A path on drive Z: as the host names it; a host path stays. Under Wine, drive Z: is the Unix
// root: the host's tools read the same files.
inline std::string UnixPath(const std::string& windowsPath)
{
    std::string path = windowsPath.size() > 1 && windowsPath[1] == ':' ? windowsPath.substr(2)
                                                                       : windowsPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Runs a shell command of the host system from a folder on drive Z:; its output and exit status,
// or false when it did not finish within the timeout. Wine starts Unix programs but does not
// report their end, so the command leaves its status in a file last.
inline bool RunNative(const std::string& folder, const std::string& command, std::string& output,
                      int& status)
{
    static int runs = 0;
    const std::string base = folder + "\\native" + std::to_string(++runs);
    const std::string out = UnixPath(base + ".out"), rc = UnixPath(base + ".rc");
    std::string line = "/bin/sh -c \"(" + command + ") >" + out + " 2>&1; echo $? >" + rc +
                       ".tmp; mv " + rc + ".tmp " + rc + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    if (!Poll([&] { return std::filesystem::exists(base + ".rc"); }, 20000))
        return false;
    std::ifstream o(base + ".out"), r(base + ".rc");
    output.assign(std::istreambuf_iterator<char>(o), {});
    r >> status;
    return true;
}

// The host command that saves the X display's screen as a PNG, as scripts/run saves it. It reads
// the screen itself: xwd composes the picture from each window's own contents when windows use a
// colormap other than the root's, as Wine's do, and leaves a popup that lies wholly over its
// owner black.
inline std::string ScreenCaptureCommand(const std::string& unixPng)
{
    return "import -silent -window root png:" + unixPng;
}

// A folder on drive Z: (the host's /tmp) for files the host's tools read, named for this run
// alone: Wine numbers the processes of each prefix alike, so a process id is shared by the runs
// of other prefixes on the same machine.
inline std::string HostRunFolder(const char* name)
{
    char folder[96];
    std::snprintf(folder, sizeof folder, "Z:\\tmp\\zelim-%s-%lu-%lu", name,
                  ::GetCurrentProcessId(), ::GetTickCount());
    return folder;
}

inline std::string ModuleFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\'));
}

inline std::string ProgramPath()
{
    char full[MAX_PATH] = {};
    ::GetFullPathNameA((ModuleFolder() + "\\..\\program\\ZELIM6.exe").c_str(), MAX_PATH, full,
                       nullptr);
    return full;
}

// The program built with a profile that refuses every write, beside the test programs.
inline std::string ReadOnlyProfileProgramPath()
{
    return ModuleFolder() + "\\ZELIM6ReadOnlyProfile.exe";
}

// The program built for a system that refuses it the front while it is in the background, beside
// the test programs.
inline std::string FrontRefusedProgramPath()
{
    return ModuleFolder() + "\\ZELIM6FrontRefused.exe";
}

// Every value under a key, by "subkey\\name", as type and bytes.
using RegistryValues = std::map<std::string, std::pair<DWORD, std::string>>;

inline void ReadTree(HKEY root, const std::string& path, RegistryValues& out)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    char name[512];
    std::vector<BYTE> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = sizeof name, type = 0, size = DWORD(data.size());
        if (::RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        out[path + "\\" + name] = {type, std::string(reinterpret_cast<char*>(data.data()), size)};
    }
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = sizeof name;
        if (::RegEnumKeyExA(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name);
    }
    ::RegCloseKey(key);
    for (const std::string& sub : subkeys)
        ReadTree(root, path + "\\" + sub, out);
}

inline void WriteTree(const RegistryValues& values)
{
    for (const auto& [where, value] : values) {
        const size_t slash = where.find_last_of('\\');
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, where.substr(0, slash).c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            continue;
        ::RegSetValueExA(key, where.substr(slash + 1).c_str(), 0, value.first,
                         reinterpret_cast<const BYTE*>(value.second.data()),
                         DWORD(value.second.size()));
        ::RegCloseKey(key);
    }
}

inline void SetProfileString(const char* section, const char* name, const std::string& value)
{
    WriteTree({{std::string(kProfileKey) + "\\" + section + "\\" + name,
                {REG_SZ, value + std::string(1, '\0')}}});
}

inline std::string ProfileString(const char* section, const char* name)
{
    RegistryValues values;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, values);
    auto it = values.find(std::string(kProfileKey) + "\\" + section + "\\" + name);
    return it == values.end() ? std::string() : std::string(it->second.second.c_str());
}

struct ProcessWindows {
    DWORD pid;
    std::vector<HWND> visible;
};

inline BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM param)
{
    auto* windows = reinterpret_cast<ProcessWindows*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == windows->pid && ::IsWindowVisible(hwnd))
        windows->visible.push_back(hwnd);
    return TRUE;
}

inline std::string Title(HWND hwnd)
{
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

inline std::string ClassOf(HWND hwnd)
{
    char name[128] = {};
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

// A window's text as the window itself answers it (a control of another process keeps its own).
inline std::string TextOf(HWND hwnd)
{
    char text[1024] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 5000,
                          &copied);
    return text;
}

// A control below a window: what is left 0 or empty matches any.
struct ControlMatch {
    int id = 0;
    std::string className;
    std::string text;
};

inline bool Matches(HWND hwnd, const ControlMatch& want)
{
    return ::IsWindowVisible(hwnd) && (want.id == 0 || ::GetDlgCtrlID(hwnd) == want.id) &&
           (want.className.empty() || _stricmp(ClassOf(hwnd).c_str(), want.className.c_str()) == 0) &&
           (want.text.empty() || TextOf(hwnd) == want.text);
}

// The first visible control anywhere below root that matches; null when none does.
inline HWND FindChild(HWND root, const ControlMatch& want)
{
    struct Query {
        const ControlMatch* want;
        HWND found;
    } q{&want, nullptr};
    ::EnumChildWindows(
        root,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* q = reinterpret_cast<Query*>(param);
            if (!Matches(hwnd, *q->want))
                return TRUE;
            q->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// A visible control with this id (and text) anywhere below root.
inline HWND FindControl(HWND root, int id, const std::string& text = {})
{
    return FindChild(root, {id, {}, text});
}

inline HWND WaitForChild(HWND root, const ControlMatch& want, DWORD timeoutMs = kPollTimeoutMs)
{
    HWND found = nullptr;
    Poll([&] { return (found = FindChild(root, want)) != nullptr; }, timeoutMs);
    return found;
}

// The class of the system's dialogs, which the program's dialogs and message boxes are too.
constexpr const char* kDialogClass = "#32770";
constexpr const char* kMainClass = "ZelimFrame";

// A top-level window of the program: its class, its caption (empty: any) and a control it holds
// (none when that control's id, class and text are all empty).
struct WindowMatch {
    std::string className;
    std::string caption;
    ControlMatch holds;
    std::string What() const
    {
        std::string what = className + " \"" + caption + "\"";
        if (holds.id || !holds.className.empty() || !holds.text.empty())
            what += " holding " + std::to_string(holds.id) + " " + holds.className + " \"" +
                    holds.text + "\"";
        return what;
    }
};

inline bool Matches(HWND hwnd, const WindowMatch& want)
{
    if (!::IsWindowVisible(hwnd) || _stricmp(ClassOf(hwnd).c_str(), want.className.c_str()) != 0)
        return false;
    if (!want.caption.empty() && Title(hwnd) != want.caption)
        return false;
    const ControlMatch& c = want.holds;
    return (c.id == 0 && c.className.empty() && c.text.empty()) || FindChild(hwnd, c);
}

// A dialog by its caption, and one that also holds this control.
inline WindowMatch Dialog(const std::string& caption, ControlMatch holds = {})
{
    return {kDialogClass, caption, std::move(holds)};
}

// The program's message box with this heading, its first line.
inline WindowMatch MessageBoxWindow(const std::string& heading)
{
    return {kDialogClass, "", {IDC_MESSAGE_HEADING, {}, heading}};
}

// The progress box a step of work shows while it runs (any caption: "Loading files",
// "Processing" ...), or the one with this caption.
inline WindowMatch ProgressBoxWindow(const std::string& caption = {})
{
    return {kDialogClass, caption, {IDC_PROGRESS_BAR, "msctls_progress32", {}}};
}

// The start-up picture: an untitled popup over the main window for a moment.
inline WindowMatch SplashWindow()
{
    return {"ZelimWnd", "", {}};
}

// The system's file dialog with this title: it holds a file-name box, the option dialogs that
// share a title do not.
inline WindowMatch FileDialogWindow(const std::string& title)
{
    return {kDialogClass, title, {IDOK, "Button", {}}};
}

// The program under test: started with a command line and extra environment, ended by the test.
class Program {
public:
    Program(const std::string& arguments, const std::vector<std::string>& extraEnvironment,
            const std::string& program = ProgramPath())
    {
        std::string environment;
        char* inherited = ::GetEnvironmentStringsA();
        for (const char* p = inherited; p && *p; p += strlen(p) + 1) {
            environment += p;
            environment += '\0';
        }
        // Freed once the walk is over: the walk's last step reads the block's end.
        if (inherited)
            ::FreeEnvironmentStringsA(inherited);
        for (const std::string& e : extraEnvironment)
            environment += e + '\0';
        environment += '\0';
        std::string line = "\"" + program + "\" " + arguments;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        // Wine on a loaded machine now and then fails a start before the program's first
        // instruction; the program is only at fault when the start fails every time.
        for (int attempt = 0; attempt < 3 && !started; ++attempt) {
            if (attempt > 0)
                ::Sleep(500);
            started = ::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                                       environment.data(), nullptr, &si, &info) != FALSE;
            if (!started) {
                startError = ::GetLastError();
                fprintf(stderr, "[ start    ] %s did not start (error %lu)\n", program.c_str(),
                        startError);
            }
        }
    }
    ~Program()
    {
        if (!started)
            return;
        if (::WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(info.hProcess, 99);
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Running() const { return ::WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }

    // The program's visible top-level windows.
    std::vector<HWND> Windows()
    {
        ProcessWindows windows{info.dwProcessId, {}};
        ::EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
        return windows.visible;
    }
    // The visible top-level windows by class and caption, for a failure's message.
    std::string Shown()
    {
        std::string shown;
        for (HWND hwnd : Windows()) {
            shown += "\n  " + ClassOf(hwnd) + " \"" + Title(hwnd) + "\"";
            if (HWND heading = ::GetDlgItem(hwnd, IDC_MESSAGE_HEADING))
                shown += " heading \"" + TextOf(heading) + "\" body \"" +
                         TextOf(::GetDlgItem(hwnd, IDC_MESSAGE_BODY)) + "\"";
        }
        return shown.empty() ? " none" : shown;
    }

    HWND Find(const WindowMatch& want)
    {
        for (HWND hwnd : Windows())
            if (Matches(hwnd, want))
                return hwnd;
        return nullptr;
    }
    // The window, waited for; null after the timeout or when the program ended.
    HWND WaitFor(const WindowMatch& want, DWORD timeoutMs = kStartTimeoutMs)
    {
        const DWORD start = ::GetTickCount();
        for (;;) {
            if (HWND hwnd = Find(want))
                return hwnd;
            if (::GetTickCount() - start >= timeoutMs || !Running())
                return nullptr;
            ::Sleep(50);
        }
    }

    // The main window, untitled as the program starts, waited for; null after the timeout.
    HWND WaitForMainWindow(DWORD timeoutMs = kStartTimeoutMs)
    {
        return WaitFor({kMainClass, "Untitled - ZELIM", {}}, timeoutMs);
    }

    // A busy window shows: the progress box of a step's work or the start-up picture.
    HWND BusyWindow()
    {
        for (HWND hwnd : Windows())
            if (Matches(hwnd, ProgressBoxWindow()) || Matches(hwnd, SplashWindow()))
                return hwnd;
        return nullptr;
    }
    // No busy window shows and the interface thread answers.
    bool Idle(HWND main)
    {
        if (BusyWindow())
            return false;
        DWORD_PTR result = 0;
        return ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result) != 0;
    }
    // Idle at ten looks in a row, half a second or more: a step's work pumps messages between
    // its parts and before it starts, and its progress box comes and goes; a command posted
    // into a pump of that work would run inside it. A posted message stands in for the input
    // that follows a user's action: its idle pass updates the command states. False after the
    // timeout.
    bool WaitIdle(HWND main, DWORD timeoutMs = kStepTimeoutMs)
    {
        ::PostMessageA(main, WM_NULL, 0, 0);
        int calm = 0;
        // A program that ended is never idle: the wait ends with it.
        Poll([&] { return !Running() || (calm = Idle(main) ? calm + 1 : 0) >= 10; }, timeoutMs);
        return calm >= 10 && Running();
    }
    // How the program ended, for a failure's message; empty while it runs.
    std::string Ending() const
    {
        DWORD code = 0;
        if (Running() || !::GetExitCodeProcess(info.hProcess, &code))
            return {};
        char text[64];
        std::snprintf(text, sizeof text, "the program ended with code %lu (0x%08lX)", code, code);
        return text;
    }

    // The exit code after WM_CLOSE, or -1 when it does not end in time.
    long CloseAndWait(HWND main, DWORD timeoutMs = kStartTimeoutMs)
    {
        ::PostMessageA(main, WM_CLOSE, 0, 0);
        return WaitForExit(timeoutMs);
    }
    // The exit code after WM_CLOSE with the project let go unsaved: No to the save-changes
    // question when it comes; -1 when the program does not end in time. The close waits for
    // the program to be idle, as a user's would. Work that starts by itself after a look found
    // the program idle (the alignment editor's first run) refuses a close that meets it: the
    // close is asked again once the program is idle, as a user would click again.
    long CloseUnsaved(HWND main, DWORD timeoutMs = kStartTimeoutMs)
    {
        const DWORD start = ::GetTickCount();
        HWND question = nullptr;
        auto answered = [&] {
            return !Running() || (question = Find(MessageBoxWindow("Save changes"))) != nullptr;
        };
        do {
            WaitIdle(main);
            ::PostMessageA(main, WM_CLOSE, 0, 0);
        } while (!Poll(answered, 10000) && ::GetTickCount() - start < timeoutMs);
        if (HWND no = question ? ::GetDlgItem(question, IDNO) : nullptr)
            ::PostMessageA(no, BM_CLICK, 0, 0);
        return WaitForExit(timeoutMs);
    }
    // The exit code once the program ended by itself, -1 when it still runs after the timeout.
    long WaitForExit(DWORD timeoutMs = kStartTimeoutMs)
    {
        if (::WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(info.hProcess, &code);
        return long(code);
    }

    // Waits for the main window, checks it stands alone once the start-up picture is gone,
    // closes it; the exit code.
    long RunToClose()
    {
        HWND main = WaitForMainWindow();
        EXPECT_NE(main, nullptr) << "no main window; shown:" << Shown();
        if (!main)
            return -1;
        EXPECT_TRUE(WaitIdle(main)) << "the program stays busy; shown:" << Shown();
        for (HWND other : Windows())
            EXPECT_EQ(other, main) << "another window: " << ClassOf(other) << " \""
                                   << Title(other) << "\"";
        return CloseAndWait(main);
    }

    bool started = false;
    DWORD startError = 0;  // the system's error of the last start that failed
    PROCESS_INFORMATION info{};
};

// A tip of the program shows: it watches the pointer itself, ten times a second, until it goes
// by itself some seconds later.
inline bool ToolTipShows(Program& program)
{
    for (HWND hwnd : program.Windows())
        if (ClassOf(hwnd) == "tooltips_class32")
            return true;
    return false;
}

// The middle of the window, on the screen.
inline POINT CentreOf(HWND hwnd)
{
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// A file's last write time and size, read without opening it: a reader while the program saves
// could make the program find the file taken and ask for another name.
using FileStamp = std::pair<ULONGLONG, ULONGLONG>;
inline FileStamp StampOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return {};
    return {(ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
            (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

// The middle of the step bar's tab for this step, in the bar's client coordinates, where the
// bar draws it from its labels' widths in its font; {-1, -1} when the bar has no such tab.
inline POINT StepTabPoint(HWND bar, int step)
{
    static const char* const labels[] = {"1. Load Files", "2. Align", "3. HDR Tuning",
                                         "4. Tone-Mapping", "5. Effects"};
    HDC dc = ::GetDC(bar);
    LOGFONTA lf = MenuLogFont(-14, FW_NORMAL);
    HFONT font = ::CreateFontIndirectA(&lf);
    HGDIOBJ old = ::SelectObject(dc, font);
    std::vector<int> widths, enabled(5, 1);
    for (const char* label : labels) {
        SIZE size{};
        ::GetTextExtentPoint32A(dc, label, int(std::strlen(label)), &size);
        widths.push_back(size.cx);
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    ::ReleaseDC(bar, dc);
    const std::vector<int> edges = TabEdges(widths, enabled);
    if (step < 0 || edges.size() <= size_t(step + 1))
        return {-1, -1};
    const int x = (edges[step] + edges[step + 1]) / 2 + 20;
    if (TabAt(edges, x) != step)
        return {-1, -1};
    RECT rc;
    ::GetClientRect(bar, &rc);
    return {x, rc.bottom / 2};
}

// A real click on the step bar's tab of the step, where the bar draws it.
inline void ClickStepTab(HWND main, int step)
{
    HWND bar = FindChild(main, {0, "ZelimStepBar", {}});
    ASSERT_NE(bar, nullptr);
    POINT p = StepTabPoint(bar, step);
    ASSERT_GE(p.x, 0) << "no tab for step " << step;
    ::ClientToScreen(bar, &p);
    SendLeftClick(p);
}

// A point on the caption of the docked pane that holds the control: the band of the pane's
// window, a child of the main window, above the page inside it.
inline bool PaneCaptionPoint(HWND main, HWND control, POINT& at)
{
    HWND page = control;
    while (page && ::GetParent(page) && ::GetParent(::GetParent(page)) != main)
        page = ::GetParent(page);
    if (!page || !::GetParent(page))
        return false;
    RECT pane, inner;
    ::GetWindowRect(::GetParent(page), &pane);
    ::GetWindowRect(page, &inner);
    if (inner.top - pane.top < 8)
        return false;
    at = {inner.left + 60, (pane.top + inner.top) / 2};
    return true;
}

// Sent: returns once the program has handled it, work and all.
inline bool Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(hwnd, message, wParam, lParam, 0, kStepTimeoutMs, &result) != 0;
}

// Whether the button shows as checked, as the program answers it.
inline bool Checked(HWND button)
{
    DWORD_PTR state = 0;
    return ::SendMessageTimeoutA(button, BM_GETCHECK, 0, 0, 0, kStepTimeoutMs, &state) &&
           state == BST_CHECKED;
}
inline bool Checked(HWND dialog, int id) { return Checked(::GetDlgItem(dialog, id)); }

// The save dialog's kind (its four radios from the JPEG with EXIF on) is the only one checked.
inline bool OnlyKind(HWND dialog, int id)
{
    constexpr int kFirstKind = 178, kKindCount = 4;
    for (int kind = kFirstKind; kind < kFirstKind + kKindCount; ++kind)
        if (Checked(dialog, kind) != (kind == id))
            return false;
    return true;
}

inline void Click(HWND button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Send(button, BM_CLICK)) << "the click was not handled in time";
}

// A press and release inside the window's client area at (x, y).
inline void ClickAt(HWND hwnd, int x, int y)
{
    Send(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Send(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Send(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Ctrl and the key, pressed and released.
inline void Ctrl(WORD key)
{
    SendKeys({{VK_CONTROL, true}, {key, true}, {key, false}, {VK_CONTROL, false}});
}

// A point on the main window's caption that no other window covers.
inline bool FreeCaptionPoint(HWND main, POINT& at)
{
    RECT r{};
    ::GetWindowRect(main, &r);
    for (LONG x = r.left + 40; x < r.right - 120; x += 40)
        for (LONG y = r.top + 2; y < r.top + 40; y += 4) {
            const POINT p{x, y};
            DWORD_PTR hit = 0;
            if (::WindowFromPoint(p) == main &&
                ::SendMessageTimeoutA(main, WM_NCHITTEST, 0, MAKELPARAM(x, y), 0, kPollTimeoutMs, &hit) &&
                hit == HTCAPTION) {
                at = p;
                return true;
            }
        }
    return false;
}

// A point of the main window's close box on the screen, as its hit test answers.
inline POINT CloseBoxPoint(HWND main)
{
    RECT rc;
    ::GetWindowRect(main, &rc);
    for (int y = rc.top; y < rc.top + 48; ++y)
        for (int x = rc.right - 1; x > rc.right - 120; --x) {
            DWORD_PTR hit = 0;
            ::SendMessageTimeoutA(main, WM_NCHITTEST, 0, MAKELPARAM(x, y), 0, kPollTimeoutMs, &hit);
            if (hit == HTCLOSE)
                return {x - 3, y + 3};
        }
    ADD_FAILURE() << "the main window has no close box";
    return {rc.right - 10, rc.top + 10};
}

// Waits until a window of the program is on the screen and has drawn itself: nothing of it is
// left to paint. What another program does from then on is done at the window it sees.
inline bool WaitDrawn(HWND window, DWORD timeoutMs = kPollTimeoutMs)
{
    return Poll([&] { return ::IsWindowVisible(window) && !::GetUpdateRect(window, nullptr, FALSE); },
                timeoutMs);
}

// Real mouse input at a screen point: a move, and once the pointer is there the button or the
// wheel.
inline void Mouse(POINT screen, DWORD flags = 0, DWORD data = 0)
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN) - 1, h = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input[2] = {};
    for (INPUT& i : input)
        i.type = INPUT_MOUSE;
    input[0].mi.dx = (screen.x * 65535 + w / 2) / w;
    input[0].mi.dy = (screen.y * 65535 + h / 2) / h;
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = flags;
    input[1].mi.mouseData = data;
    ::SendInput(1, &input[0], sizeof(INPUT));
    if (!flags)
        return;
    Poll(
        [&] {
            POINT at{};
            ::GetCursorPos(&at);
            return at.x == screen.x && at.y == screen.y;
        },
        5000);
    ::SendInput(1, &input[1], sizeof(INPUT));
}

// Brings the window's top-level window to the front, where keys and clicks go; false when it
// does not come.
inline bool Foreground(HWND hwnd, DWORD timeoutMs = 10000)
{
    HWND top = ::GetAncestor(hwnd, GA_ROOT);
    if (::GetForegroundWindow() != top)
        ::SetForegroundWindow(top);
    return Poll([&] { return ::GetForegroundWindow() == top; }, timeoutMs);
}

// The control with the keyboard focus in the thread of this window.
inline HWND FocusOf(HWND hwnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetWindowThreadProcessId(hwnd, nullptr), &info) ? info.hwndFocus
                                                                                : nullptr;
}

// An address of a system library's function as the program sees it: the library's place in the
// program plus the function's offset in this process's copy. Null when the program has no such
// library loaded.
inline FARPROC RemoteProcAddress(HANDLE process, const char* library, const char* function)
{
    HMODULE local = ::GetModuleHandleA(library);
    FARPROC proc = local ? ::GetProcAddress(local, function) : nullptr;
    if (!proc)
        return nullptr;
    char localPath[MAX_PATH] = {};
    ::GetModuleFileNameA(local, localPath, MAX_PATH);
    HMODULE modules[1024];
    DWORD needed = 0;
    if (!::EnumProcessModules(process, modules, sizeof modules, &needed))
        return nullptr;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < std::size(modules); ++i) {
        char path[MAX_PATH] = {};
        if (::GetModuleFileNameExA(process, modules[i], path, MAX_PATH) &&
            _stricmp(path, localPath) == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<const char*>(modules[i]) +
                                             (reinterpret_cast<const char*>(proc) -
                                              reinterpret_cast<const char*>(local)));
    }
    return nullptr;
}

// A block of the program's own global memory (GlobalAlloc with GPTR, so the handle is its
// address), as the system gives a drop's receiver: a thread started in the program calls
// GlobalAlloc and leaves the handle beside its code. Null when it could not be made in time.
inline HGLOBAL RemoteGlobalAlloc(HANDLE process, SIZE_T bytes, DWORD timeoutMs)
{
#if !defined(__x86_64__) && !defined(_M_X64)
#error "RemoteGlobalAlloc's thread code is x86-64"
#endif
    const FARPROC globalAlloc = RemoteProcAddress(process, "kernel32.dll", "GlobalAlloc");
    if (!globalAlloc)
        return nullptr;
    // sub rsp,40 / mov ecx,flags / mov rdx,bytes / mov rax,GlobalAlloc / call rax /
    // mov rcx,slot / mov [rcx],rax / xor eax,eax / add rsp,40 / ret; the slot follows the code.
    std::vector<unsigned char> code = {0x48, 0x83, 0xEC, 0x28, 0xB9};
    auto append = [&code](const void* value, size_t size) {
        const auto* b = static_cast<const unsigned char*>(value);
        code.insert(code.end(), b, b + size);
    };
    const UINT flags = GPTR;
    append(&flags, sizeof flags);
    code.insert(code.end(), {0x48, 0xBA});
    const ULONGLONG size = bytes;
    append(&size, sizeof size);
    code.insert(code.end(), {0x48, 0xB8});
    const ULONGLONG function = reinterpret_cast<ULONGLONG>(globalAlloc);
    append(&function, sizeof function);
    code.insert(code.end(), {0xFF, 0xD0, 0x48, 0xB9});
    const size_t slotAddressAt = code.size();
    code.resize(code.size() + sizeof(ULONGLONG));
    code.insert(code.end(), {0x48, 0x89, 0x01, 0x31, 0xC0, 0x48, 0x83, 0xC4, 0x28, 0xC3});
    const size_t slotAt = code.size();
    code.resize(code.size() + sizeof(ULONGLONG));

    auto* remote = static_cast<unsigned char*>(::VirtualAllocEx(
        process, nullptr, code.size(), MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!remote)
        return nullptr;
    const ULONGLONG slot = reinterpret_cast<ULONGLONG>(remote + slotAt);
    std::memcpy(code.data() + slotAddressAt, &slot, sizeof slot);
    HANDLE thread = nullptr;
    if (::WriteProcessMemory(process, remote, code.data(), code.size(), nullptr) &&
        ::FlushInstructionCache(process, remote, code.size()))
        thread = ::CreateRemoteThread(process, nullptr, 0,
                                      reinterpret_cast<LPTHREAD_START_ROUTINE>(remote), nullptr,
                                      0, nullptr);
    if (!thread) {
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
        return nullptr;
    }
    const bool ended = ::WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
    ::CloseHandle(thread);
    if (!ended)
        return nullptr;  // the code stays: the thread may still run it
    ULONGLONG handle = 0;
    const bool read = ::ReadProcessMemory(process, remote + slotAt, &handle, sizeof handle, nullptr);
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return read ? reinterpret_cast<HGLOBAL>(handle) : nullptr;
}

// Files dropped on a window of the program as the shell drops them: the list in a block of the
// program's global memory, which the program's DragFinish frees. False when the drop could not
// be made or was not handled within the timeout.
inline bool DropFiles(Program& program, HWND target, const std::vector<std::string>& paths,
                      DWORD timeoutMs = kPollTimeoutMs)
{
    std::string names;
    for (const std::string& p : paths)
        names += p + '\0';
    names += '\0';
    std::vector<unsigned char> drop(sizeof(DROPFILES) + names.size());
    DROPFILES header{sizeof(DROPFILES), {20, 20}, FALSE, FALSE};
    std::memcpy(drop.data(), &header, sizeof header);
    std::memcpy(drop.data() + sizeof header, names.data(), names.size());
    HGLOBAL remote = RemoteGlobalAlloc(program.info.hProcess, drop.size(), timeoutMs);
    if (!remote ||
        !::WriteProcessMemory(program.info.hProcess, remote, drop.data(), drop.size(), nullptr))
        return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(target, WM_DROPFILES, (WPARAM)remote, 0, 0, timeoutMs,
                                 &result) != 0;
}

// A dialog of the program with this caption, waited for; null after the timeout.
inline HWND WaitForWindow(Program& program, const std::string& caption,
                          DWORD timeoutMs = kStartTimeoutMs)
{
    return program.WaitFor(Dialog(caption), timeoutMs);
}

// Waits until the window is gone; false after the timeout.
inline bool WaitUntilGone(HWND hwnd, DWORD timeoutMs = kStartTimeoutMs)
{
    return Poll([&] { return !::IsWindow(hwnd) || !::IsWindowVisible(hwnd); }, timeoutMs);
}

// The file-name box of a system file dialog: its one visible edit.
inline HWND FileNameBox(HWND dialog)
{
    return FindChild(dialog, {0, "Edit", {}});
}

// The program's message box with this heading, waited for; null after the timeout.
inline HWND WaitForMessageBox(Program& program, const std::string& heading,
                              DWORD timeoutMs = kStartTimeoutMs)
{
    return program.WaitFor(MessageBoxWindow(heading), timeoutMs);
}

// Every text a window and its controls show, its caption first.
inline std::string AllText(HWND window)
{
    std::string all = Title(window) + "\n";
    ::EnumChildWindows(
        window,
        [](HWND hwnd, LPARAM param) -> BOOL {
            *reinterpret_cast<std::string*>(param) += TextOf(hwnd) + "\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// The texts of the program's dialogs and message boxes on the screen.
inline std::vector<std::string> DialogTexts(Program& program)
{
    std::vector<std::string> shown;
    for (HWND hwnd : program.Windows())
        if (ClassOf(hwnd) == kDialogClass)
            shown.push_back(AllText(hwnd));
    return shown;
}

// Presses the dialog's button with this id as a click would, and waits for the dialog to go.
inline bool Answer(HWND dialog, int button, DWORD timeoutMs = kStartTimeoutMs)
{
    HWND control = ::GetDlgItem(dialog, button);
    if (!control || !::IsWindowVisible(control))
        return false;
    ::PostMessageA(control, BM_CLICK, 0, 0);
    return WaitUntilGone(dialog, timeoutMs);
}

// The screen's pixels inside the rectangle (screen coordinates), as 0x00RRGGBB; empty for an
// empty rectangle.
inline std::vector<DWORD> ScreenPixels(const RECT& rc)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<DWORD> pixels;
    if (w <= 0 || h <= 0)
        return pixels;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    if (bits) {
        const auto* px = static_cast<const DWORD*>(bits);
        pixels.assign(px, px + size_t(w) * h);
        for (DWORD& pixel : pixels)
            pixel &= 0xFFFFFF;
    }
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// Types the path into the file dialog's name box and confirms it; false when the dialog stays.
inline bool AnswerFileDialog(HWND dialog, const std::string& path,
                             DWORD timeoutMs = kStartTimeoutMs)
{
    HWND name = FileNameBox(dialog);
    if (!name)
        return false;
    // A dialog still starting may put its own proposal into the box after the typed name: the
    // name is typed again until it has held through a few round trips to the dialog.
    const DWORD start = ::GetTickCount();
    for (int held = 0; held < 5; ::Sleep(20)) {
        if (TextOf(name) == path) {
            ++held;
        } else {
            ::SendMessageA(name, WM_SETTEXT, 0, (LPARAM)path.c_str());
            held = 0;
        }
        DWORD_PTR result = 0;
        if (!::SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) ||
            ::GetTickCount() - start > timeoutMs)
            return false;
    }
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   (LPARAM)::GetDlgItem(dialog, IDOK));
    return WaitUntilGone(dialog, timeoutMs);
}

}  // namespace programtest
