// A loaded plug-in library: one implementation per build (DLLs on Windows, a table of
// in-process modules in the native build).
#pragma once

#include "platform/base/CString.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PluginModule {
public:
    virtual ~PluginModule() = default;
    // The export of that name, or null.
    virtual void* Find(const char* name) const = 0;
};

namespace PluginOs {

// Null when the library cannot be loaded.
std::unique_ptr<PluginModule> Load(const char* path);
// Full paths of the files (not folders) matching folder + separator + "*.dll".
std::vector<CString> FindLibraries(const char* folder);

// Native build only: a module that Load gives for any path ending in fileName (compared
// without case), with its exports by name.
void RegisterNativeModule(const char* fileName, std::map<std::string, void*> exports);
void UnregisterNativeModules();

}  // namespace PluginOs
