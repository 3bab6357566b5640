// Native stand-ins for the per-user paths: /proc/self/exe as the program, $HOME as the
// documents folder, and the "Sync" values in a table that lives as long as the process.
#include "app/CUserData.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace {

// Serves the path and file requests with the standard library and keeps the sync versions in a
// map. ReadSyncValue and WriteSyncValue both hold this mutex while they use the map, as SyncValues
// takes no lock itself.
std::mutex g_syncLock;
std::map<std::string, int>& SyncValues()
{
    static std::map<std::string, int> values;
    return values;
}

}  // namespace

namespace UserDataOs {

CString ProgramFilePath()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? CString() : CString(exe.string().c_str());
}

CString DocumentsFolder()
{
    const char* home = std::getenv("HOME");
    // An unset and an empty HOME both give the root.
    return CString(home && *home ? home : "/");
}

int ReadSyncValue(const char* name)
{
    std::lock_guard<std::mutex> lock(g_syncLock);
    auto it = SyncValues().find(name);
    // Looking up with find adds no entry; an unknown name reads as 0, below any positive version.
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
    // Creates the last level only, so the parent must exist; a failure is not reported.
    std::filesystem::create_directory(path, error);
}

void CopyFolderFiles(const char* source, const char* destination)
{
    std::error_code error;
    // A source that cannot be opened gives an end iterator, so nothing is copied.
    for (const auto& entry : std::filesystem::directory_iterator(source, error)) {
        // A separate code for each file lets the loop go on after one fails.
        std::error_code fileError;
        if (!entry.is_regular_file(fileError))
            continue;
        std::filesystem::copy_file(entry.path(), std::filesystem::path(destination) / entry.path().filename(),
                                   std::filesystem::copy_options::skip_existing, fileError);
    }
}

}  // namespace UserDataOs
