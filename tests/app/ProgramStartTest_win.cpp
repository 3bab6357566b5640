// The real program started by this test: command-line arguments open nothing, the program folder
// is noted in the profile, and with a profile that refuses writes and a file where the user-data
// folder goes the main window still comes, alone, closes with 0 and changes nothing.
#include "support/TempPaths.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kProfileKey = "Software\\Kestrelvane\\ZELIM6";
constexpr DWORD kStartTimeoutMs = 20000;

std::string ModuleFolder()
{
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of('\\'));
}

std::string ProgramPath()
{
    char full[MAX_PATH] = {};
    ::GetFullPathNameA((ModuleFolder() + "\\..\\program\\ZELIM6.exe").c_str(), MAX_PATH, full,
                       nullptr);
    return full;
}

// Every value under a key, by "subkey\\name", as type and bytes.
using RegistryValues = std::map<std::string, std::pair<DWORD, std::string>>;

void ReadTree(HKEY root, const std::string& path, RegistryValues& out)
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

void WriteTree(const RegistryValues& values)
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

void SetProfileString(const char* section, const char* name, const std::string& value)
{
    WriteTree({{std::string(kProfileKey) + "\\" + section + "\\" + name,
                {REG_SZ, value + std::string(1, '\0')}}});
}

std::string ProfileString(const char* section, const char* name)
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

BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM param)
{
    auto* windows = reinterpret_cast<ProcessWindows*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid == windows->pid && ::IsWindowVisible(hwnd))
        windows->visible.push_back(hwnd);
    return TRUE;
}

std::string Title(HWND hwnd)
{
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// The program under test: started with a command line and extra environment, ended by the test.
class Program {
public:
    Program(const std::string& arguments, const std::vector<std::string>& extraEnvironment)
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
        std::string line = "\"" + ProgramPath() + "\" " + arguments;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started = ::CreateProcessA(ProgramPath().c_str(), line.data(), nullptr, nullptr, FALSE, 0,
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

std::string DocumentsFolder()
{
    char path[MAX_PATH] = {};
    ::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
    return path;
}

class ProgramStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES)
            << ProgramPath();
        ReadTree(HKEY_CURRENT_USER, kProfileKey, saved);
    }
    void TearDown() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        WriteTree(saved);
    }
    RegistryValues saved;
};

}  // namespace

TEST_F(ProgramStart, CommandLineOpensNothingAndTheProgramFolderIsNoted)
{
    const auto file = testsupport::ProcessTempPath("start") / "scene.wqb";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "not a project";
    SetProfileString("Settings", "path", "C:\\elsewhere");

    Program program("\"" + file.string() + "\" /p", {});
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.RunToClose(), 0);

    const std::string programFolder = ProgramPath().substr(0, ProgramPath().find_last_of('\\'));
    EXPECT_EQ(_stricmp(ProfileString("Settings", "path").c_str(), programFolder.c_str()), 0)
        << ProfileString("Settings", "path") << " vs " << programFolder;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a project");
}

TEST_F(ProgramStart, RefusedProfileAndBlockedUserFolderChangeNothing)
{
    // Values from before: a recent file, an odd-typed value the program reads, and a setting.
    SetProfileString("Settings", "path", "C:\\elsewhere");
    SetProfileString("Recent File List", "File1", "C:\\old\\one.zelim");
    WriteTree({{std::string(kProfileKey) + "\\Settings\\LiveUpdate", {REG_SZ, std::string("x\0", 2)}},
               {std::string(kProfileKey) + "\\Settings\\RawProc2", {REG_DWORD, std::string("\2\0\0\0", 4)}}});
    RegistryValues before;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, before);

    // A file where the user-data folder goes, when no such folder exists already.
    const std::string userFolder = DocumentsFolder() + "\\ZELIM6";
    bool placedFile = false;
    if (::GetFileAttributesA(userFolder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::ofstream(userFolder, std::ios::binary) << "user file";
        placedFile = true;
    }

    Program program("", {"ZELIM_PROFILE_READ_ONLY=1"});
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.RunToClose(), 0);

    RegistryValues after;
    ReadTree(HKEY_CURRENT_USER, kProfileKey, after);
    EXPECT_EQ(after, before);
    if (placedFile) {
        std::ifstream in(userFolder, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "user file");
        in.close();
        ::DeleteFileA(userFolder.c_str());
    }
}

namespace {

// A visible window of the program with this title, waited for; null after the timeout.
HWND WaitForWindow(Program& program, const std::string& title, DWORD timeoutMs)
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
bool WaitUntilGone(HWND hwnd, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) {
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        ::Sleep(100);
    }
    return true;
}

BOOL CALLBACK FindVisibleEdit(HWND hwnd, LPARAM param)
{
    char className[32] = {};
    ::GetClassNameA(hwnd, className, sizeof className);
    if (_stricmp(className, "Edit") != 0 || !::IsWindowVisible(hwnd))
        return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

// The file-name box of a system file dialog: its one visible edit.
HWND FileNameBox(HWND dialog)
{
    HWND edit = nullptr;
    ::EnumChildWindows(dialog, FindVisibleEdit, reinterpret_cast<LPARAM>(&edit));
    return edit;
}

}  // namespace

TEST_F(ProgramStart, MenuCommandsReachTheirDialogs)
{
    // The template commands of the application's and the document's command maps, and the
    // send-to manager the start-up hooks up; each dialog is cancelled, which writes nothing.
    struct Case {
        UINT command;
        const char* dialogTitle;
    } cases[] = {
        {57601, "Load Project file"},
        {57603, "Save Template"},  // an untitled project has no file yet
        {57604, "Save Template"},
        {32942, "Send to..."},
    };
    Program program("", {});
    ASSERT_TRUE(program.started);
    HWND main = program.WaitForMainWindow(kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ::PostMessageA(main, WM_COMMAND, c.command, 0);
        HWND dialog = WaitForWindow(program, c.dialogTitle, kStartTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "no \"" << c.dialogTitle << "\" window";
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitUntilGone(dialog, kStartTimeoutMs));
    }
    EXPECT_EQ(program.CloseAndWait(main), 0);
}

TEST_F(ProgramStart, SavedTemplateIsRememberedAsRecentFile)
{
    const auto folder = testsupport::ProcessTempPath("start-save");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "look.zelim").string();

    Program program("", {});
    ASSERT_TRUE(program.started);
    HWND main = program.WaitForMainWindow(kStartTimeoutMs);
    ASSERT_NE(main, nullptr);
    ::PostMessageA(main, WM_COMMAND, 57604, 0);
    HWND dialog = WaitForWindow(program, "Save Template", kStartTimeoutMs);
    ASSERT_NE(dialog, nullptr);
    HWND name = FileNameBox(dialog);
    ASSERT_NE(name, nullptr);
    ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(target.c_str()));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    ASSERT_TRUE(WaitUntilGone(dialog, kStartTimeoutMs));
    EXPECT_EQ(program.CloseAndWait(main), 0);

    std::ifstream in(target, std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, "ZELIM6  ");
    // The recent-file list is written at exit with the saved file first.
    EXPECT_EQ(_stricmp(ProfileString("Recent File List", "File1").c_str(), target.c_str()), 0)
        << ProfileString("Recent File List", "File1");
    EXPECT_EQ(_stricmp(ProfileString("Document", "outPath").c_str(), folder.string().c_str()), 0)
        << ProfileString("Document", "outPath");
    in.close();
    std::filesystem::remove_all(folder);
}
