// Plug-in libraries in the native build: modules registered in-process stand in for DLLs, so
// the host's logic runs without a Windows loader; the folder scan lists real files.
#include "effects/PluginModule.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace {

// Serves plug-in modules from a process-wide table. RegisterNativeModule files an export map under
// the lower-cased file name; Load drops the folder from its path, lowers the name the same way and
// returns a module owning a copy of that map, so unregistering leaves loaded modules working.
// FindLibraries reads the real folder and ignores the table, so a listed file loads only if its
// name is registered.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::mutex g_lock;
// Built on first use, so it does not depend on the order of static initialisation. Callers hold
// g_lock while they use the reference.
std::map<std::string, std::map<std::string, void*>>& Modules()
{
    static std::map<std::string, std::map<std::string, void*>> modules;
    return modules;
}

class TableModule : public PluginModule {
public:
    explicit TableModule(std::map<std::string, void*> exports) : m_exports(std::move(exports)) {}
    void* Find(const char* name) const override
    {
        auto it = m_exports.find(name);
        return it == m_exports.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, void*> m_exports;
};

}  // namespace

namespace PluginOs {

std::unique_ptr<PluginModule> Load(const char* path)
{
    const std::string file = Lower(std::filesystem::path(path).filename().string());
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = Modules().find(file);
    if (file.empty() || it == Modules().end())
        return nullptr;
    return std::make_unique<TableModule>(it->second);
}

std::vector<CString> FindLibraries(const char* folder)
{
    std::vector<CString> paths;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code fileError;
        if (entry.is_directory(fileError) || Lower(entry.path().extension().string()) != ".dll")
            continue;
        paths.push_back(CString(entry.path().string().c_str()));
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end(),
              [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return paths;
}

void RegisterNativeModule(const char* fileName, std::map<std::string, void*> exports)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // Registering the same name again replaces the earlier exports.
    Modules()[Lower(fileName)] = std::move(exports);
}

void UnregisterNativeModules()
{
    std::lock_guard<std::mutex> lock(g_lock);
    Modules().clear();
}

}  // namespace PluginOs
