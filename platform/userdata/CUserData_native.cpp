// Native stand-ins for the per-user paths: /proc/self/exe as the program, $HOME as the
// documents folder, and the "Sync" values in a table that lives as long as the process.
#include "platform/userdata/CUserData.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

namespace {

std::mutex g_syncLock;
std::map<std::string, int>& SyncValues()
{
    static std::map<std::string, int> values;
    return values;
}

// "*.<extension>" as the system's search matches it: without regard to case.
bool MatchesExtension(const std::string& name, const char* extension)
{
    if (std::strcmp(extension, "*") == 0)
        return true;
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension) == 0;
}

}  // namespace

namespace UserDataOs {

CString ProgramFilePath()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? CString() : CString(exe.string().c_str());
}

// The home folder plays the documents folder of the first library; the second has none.
bool ShellFolderPath(const char* library, int, CString& path)
{
    const char* home = std::getenv("HOME");
    if (std::strcmp(library, "SHFOLDER.DLL") != 0 || !home || !*home)
        return false;
    path = home;
    return true;
}

int ReadSyncValue(const char* name)
{
    std::lock_guard<std::mutex> lock(g_syncLock);
    auto it = SyncValues().find(name);
    return it == SyncValues().end() ? 0 : it->second;
}

void WriteSyncValue(const char* name, int value)
{
    std::lock_guard<std::mutex> lock(g_syncLock);
    SyncValues()[name] = value;
}

bool PathExists(const char* path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void CreateFolder(const char* path)
{
    std::error_code error;
    std::filesystem::create_directory(path, error);
}

std::vector<FolderEntry> FindEntries(const char* folder, const char* extension)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!MatchesExtension(name, extension))
            continue;
        std::error_code typeError;
        entries.push_back({CString(name.c_str()), entry.is_directory(typeError)});
    }
    return entries;
}

bool CopyOneFile(const char* from, const char* to, bool replace)
{
    std::error_code error;
    const auto options = replace ? std::filesystem::copy_options::overwrite_existing
                                 : std::filesystem::copy_options::none;
    return std::filesystem::copy_file(from, to, options, error) && !error;
}

}  // namespace UserDataOs
