// The real program as a process of its own: its path beside the test programs, the profile key it
// writes, its visible windows, and a start with extra environment that the test ends; and the
// host's tools that read what it wrote or showed.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace programtest {

constexpr const char* kProfileKey = "Software\\Kestrelvane\\ZELIM6";
constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kPollTimeoutMs = 30000;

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

// The program under test: started with a command line and extra environment, ended by the test.
class Program {
public:
    Program(const std::string& arguments, const std::vector<std::string>& extraEnvironment,
            const std::string& program = ProgramPath())
    {
        std::string environment;
        for (char* e = ::GetEnvironmentStringsA(), *p = e; *p; p += strlen(p) + 1) {
            environment += p;
            environment += '\0';
            if (!p[strlen(p) + 1])
                ::FreeEnvironmentStringsA(e);
        }
        for (const std::string& e : extraEnvironment)
            environment += e + '\0';
        environment += '\0';
        std::string line = "\"" + program + "\" " + arguments;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started = ::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                                   environment.data(), nullptr, &si, &info) != FALSE;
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
    // The main window, waited for; null after the timeout.
    HWND WaitForMainWindow(DWORD timeoutMs)
    {
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < timeoutMs) {
            for (HWND hwnd : Windows())
                if (Title(hwnd) == "Untitled - ZELIM")
                    return hwnd;
            if (::WaitForSingleObject(info.hProcess, 100) != WAIT_TIMEOUT)
                return nullptr;
        }
        return nullptr;
    }
    std::vector<HWND> Windows()
    {
        ProcessWindows windows{info.dwProcessId, {}};
        ::EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(&windows));
        return windows.visible;
    }
    // The exit code after WM_CLOSE, or -1 when it does not end in time.
    long CloseAndWait(HWND main)
    {
        ::PostMessageA(main, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(info.hProcess, kStartTimeoutMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(info.hProcess, &code);
        return long(code);
    }

    // Waits for the main window, checks it stands alone once the splash is gone, closes it; the
    // exit code.
    long RunToClose()
    {
        HWND main = WaitForMainWindow(kStartTimeoutMs);
        EXPECT_NE(main, nullptr) << "no main window within 20 s";
        if (!main)
            return -1;
        // The start-up picture stands over the frame for 1.5 s; nothing else may stay.
        const DWORD start = ::GetTickCount();
        while (Windows().size() > 1 && ::GetTickCount() - start < 4000)
            ::Sleep(100);
        for (HWND other : Windows())
            EXPECT_EQ(other, main) << "another window: " << Title(other);
        return CloseAndWait(main);
    }

    bool started = false;
    PROCESS_INFORMATION info{};
};

// Real input through the system's queue, to the window under the point or with the focus.
inline void SendClick(POINT screen)
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN) - 1, h = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input[3] = {};
    for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        i.mi.dx = screen.x * 65535 / w;
        i.mi.dy = screen.y * 65535 / h;
    }
    input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(3, input, sizeof(INPUT));
}

// Key strokes in order: each a virtual key and whether it goes down.
inline void SendKeys(std::initializer_list<std::pair<WORD, bool>> strokes)
{
    std::vector<INPUT> input;
    for (const auto& [key, down] : strokes) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = key;
        i.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        input.push_back(i);
    }
    ::SendInput(UINT(input.size()), input.data(), sizeof(INPUT));
}

// Files dropped on a window of the program as the shell drops them; false when the drop could not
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
    // The handle a drop carries is the receiver's memory.
    void* remote = ::VirtualAllocEx(program.info.hProcess, nullptr, drop.size(),
                                    MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote ||
        !::WriteProcessMemory(program.info.hProcess, remote, drop.data(), drop.size(), nullptr))
        return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(target, WM_DROPFILES, (WPARAM)remote, 0, 0, timeoutMs,
                                 &result) != 0;
}

// A visible window of the program with this title, waited for; null after the timeout.
inline HWND WaitForWindow(Program& program, const std::string& title, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < timeoutMs) {
        for (HWND hwnd : program.Windows())
            if (Title(hwnd) == title)
                return hwnd;
        ::Sleep(100);
    }
    return nullptr;
}

// Waits until the window is gone; false after the timeout.
inline bool WaitUntilGone(HWND hwnd, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(100);
    }
    return true;
}

inline BOOL CALLBACK FindVisibleEdit(HWND hwnd, LPARAM param)
{
    char className[32] = {};
    ::GetClassNameA(hwnd, className, sizeof className);
    if (_stricmp(className, "Edit") != 0 || !::IsWindowVisible(hwnd))
        return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

// The file-name box of a system file dialog: its one visible edit.
inline HWND FileNameBox(HWND dialog)
{
    HWND edit = nullptr;
    ::EnumChildWindows(dialog, FindVisibleEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

}  // namespace programtest
