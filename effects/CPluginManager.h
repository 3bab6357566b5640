// The registry of effect plug-in DLLs found in the program's "Plugins" folder.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

struct PluginInfo {
    CString path;
    CString name;
    int category = 0;
    CString id;  // lower-cased
};

class CPluginManager {
public:
    CPluginManager();
    virtual ~CPluginManager();
    CPluginManager(const CPluginManager&) = delete;
    CPluginManager& operator=(const CPluginManager&) = delete;

    void ScanPlugins();
    // 1 only when the DLL exports its name, its id and its category.
    int ProbePlugin(const char* path, CString& name, CString& id, int& category);
    CString GetDllPath(const char* id) const;
    void GetThumbnail(const char* path, BYTE* rgb, int width, int height);
    void RemoveAll();

    int GetCount() const { return (int)m_plugins.size(); }
    const PluginInfo* GetInfo(int index) const;

private:
    std::vector<std::unique_ptr<PluginInfo>> m_plugins;
};

// The application's registry; null until the application object installs one.
CPluginManager* GetAppPluginManager();
void SetAppPluginManager(CPluginManager* registry);

// The picture shown for a plug-in: its DLL path with ".png" instead of the extension, else the
// program's generic "Modules" picture.
CString PluginPicturePath(const char* dllPath);
