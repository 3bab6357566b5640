// CPluginManager: the scan of the "Plugins" folder, probing DLLs and their pictures.
#include "effects/CPluginManager.h"

#include "platform/userdata/CUserData.h"
#include "effects/CLayer.h"
#include "effects/PluginAbi.h"
#include "effects/PluginModule.h"
#include "image/CISImageEx.h"

#include <cstring>

namespace {

// Keeps the list of usable plug-in DLLs. ScanPlugins loads each library it finds through
// ProbePlugin and records those that give a name and an ID, after which GetDllPath turns an ID
// into a path. The picture functions work from a path alone and do not need the list. The registry
// pointer is not owned here: whoever installs it also manages its lifetime.
CPluginManager* g_registry = nullptr;
constexpr BYTE kMissingThumbnailGrey = 64;

CString Lowered(const char* text)
{
    CString lower = text ? text : "";
    lower.MakeLower();
    return lower;
}

}  // namespace

CPluginManager* GetAppPluginManager() { return g_registry; }

void SetAppPluginManager(CPluginManager* registry) { g_registry = registry; }

CString PluginPicturePath(const char* dllPath)
{
    const CString path = dllPath ? dllPath : "";
    const int dot = path.ReverseFind('.');
    // A null path or one without an extension goes straight to the generic picture.
    if (dot > 0) {
        CString picture = path.Left(dot);
        picture += ".png";
        if (FileExists(picture))
            return picture;
    }
    CString generic = ProgramFolderItem("Modules");
    generic += kPathSeparator;
    generic += "plugin.png";
    return generic;
}

CPluginManager::CPluginManager() = default;

CPluginManager::~CPluginManager() { RemoveAll(); }

void CPluginManager::RemoveAll() { m_plugins.clear(); }

// The registry owns the result, which is valid until RemoveAll. A further scan may grow the vector
// but does not move the records, as they are held by pointer.
const PluginInfo* CPluginManager::GetInfo(int index) const
{
    return index >= 0 && index < GetCount() ? m_plugins[size_t(index)].get() : nullptr;
}

// Appends to the list, so call RemoveAll before scanning afresh.
void CPluginManager::ScanPlugins()
{
    for (const CString& path : PluginOs::FindLibraries(ProgramFolderItem("Plugins"))) {
        CString name, id;
        int category = 0;
        ProbePlugin(path, name, id, category);
        // The probe's return value is not used: a DLL without a category export is still listed,
        // under category 0.
        if (name.IsEmpty() || id.IsEmpty())
            continue;
        auto info = std::make_unique<PluginInfo>();
        info->path = path;
        info->name = name;
        info->category = category;
        info->id = id;
        m_plugins.push_back(std::move(info));
    }
}

int CPluginManager::ProbePlugin(const char* path, CString& name, CString& id, int& category)
{
    category = 0;
    // The module is unloaded on return, so its texts are copied into the caller's strings while it
    // is still loaded.
    std::unique_ptr<PluginModule> module = PluginOs::Load(path);
    if (!module)
        return 0;
    auto getName = reinterpret_cast<PluginTextExport>(module->Find("GetPluginName"));
    auto getId = reinterpret_cast<PluginTextExport>(module->Find("GetPluginID"));
    auto getCategory = reinterpret_cast<PluginCategoryExport>(module->Find("GetCategory"));
    if (getCategory)
        category = getCategory();
    if (getId)
        id = Lowered(getId());
    if (getName)
        name = getName();
    return getName && getId && getCategory ? 1 : 0;
}

CString CPluginManager::GetDllPath(const char* id) const
{
    // Stored IDs are lower case, so the wanted one is lowered too. The first match wins, and an
    // unknown ID gives an empty string.
    const CString wanted = Lowered(id);
    for (const auto& info : m_plugins)
        if (info->id == wanted)
            return info->path;
    return CString();
}

void CPluginManager::GetThumbnail(const char* path, BYTE* rgb, int width, int height)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    // The caller's buffer must hold this much: 32 by 32 needs 3072 bytes.
    const size_t bytes = size_t(width) * size_t(height) * 3;
    CISImageEx picture;
    // Order matters: the picture is brought to 24 bits before resizing, and its final size is
    // checked before the copy relies on it. Any failed step leads to the grey fill.
    if (picture.LoadFile(PluginPicturePath(path), kFileTypeNone, 0) == kImageOk &&
        !picture.IsEmpty() && (picture.BitsPerPixel == 24 || picture.ConvertTo24Bit() == kImageOk) &&
        picture.Resize(SIZE{LONG(width), LONG(height)}, kResampleTwoPass, 0) == kImageOk &&
        int(picture.Width) == width && int(picture.Height) == height) {
        std::memcpy(rgb, picture.GetPixels(), bytes);
        return;
    }
    std::memset(rgb, kMissingThumbnailGrey, bytes);
}
