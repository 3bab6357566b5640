// Plug-in libraries on Windows: LoadLibraryA, GetProcAddress and the file finder.
#include "effects/PluginModule.h"

#include "platform/base/ScopedGuards.h"

#include <windows.h>

namespace {

// Ties a DLL's load count to an object: Load pairs one LoadLibraryA with the FreeLibrary in the
// destructor. Addresses from Find are therefore usable only while the module object, or another
// load of the same DLL, keeps the library in memory. FindLibraries only lists paths and loads
// nothing, and the two registration functions do nothing here.
class DllModule : public PluginModule {
public:
    explicit DllModule(HMODULE module) : m_module(module) {}
    ~DllModule() override { FreeLibrary(m_module); }
    void* Find(const char* name) const override
    {
        return reinterpret_cast<void*>(GetProcAddress(m_module, name));
    }

private:
    HMODULE m_module;
};

struct FindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};

}  // namespace

namespace PluginOs {

std::unique_ptr<PluginModule> Load(const char* path)
{
    HMODULE module = LoadLibraryA(path);
    if (!module)
        return nullptr;
    return std::make_unique<DllModule>(module);
}

std::vector<CString> FindLibraries(const char* folder)
{
    std::vector<CString> paths;
    CString pattern = folder;
    pattern += "\\*.dll";
    WIN32_FIND_DATAA found;
    HANDLE handle = FindFirstFileA(pattern, &found);
    if (handle == INVALID_HANDLE_VALUE)
        return paths;
    // Takes the handle only after the validity test, and closes it however the function is left.
    ScopedResource<HANDLE, FindCloser> find(handle);
    // FindFirstFileA has already filled in the first match, so the body must run before the next
    // one is fetched.
    do {
        const CString name = found.cFileName;
        if (name.IsEmpty() || name == "." || name == ".." ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        CString path = folder;
        path += "\\";
        path += name;
        paths.push_back(path);
    } while (FindNextFileA(find.get(), &found));
    return paths;
}

void RegisterNativeModule(const char*, std::map<std::string, void*>) {}

void UnregisterNativeModules() {}

}  // namespace PluginOs
