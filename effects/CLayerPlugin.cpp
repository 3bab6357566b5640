// CLayerPlugin: loads a plug-in DLL, mirrors its parameter records and lets it process pixels.
#include "effects/CLayerPlugin.h"

#include "platform/userdata/CUserData.h"
#include "effects/CPluginManager.h"
#include "effects/PluginModule.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs a plug-in DLL's effect as a layer. LoadPlugin loads the module, creates its object, reads
// name, description and flags through the object's slots, and turns the records the plug-in fills
// in into layer parameters. From then on the layer's parameters lead: SyncParameters writes them
// back into the shared block before Apply or OnParametersChanged hands that block over. The
// object's code lives in the module, so the object has to be released while the module is still
// loaded.
constexpr BYTE kMissingIconBlack = 0;
constexpr int kMissingIconSize = 10;

// A text the plug-in wrote into a fixed field, which it may have left unterminated: at most
// the field's capacity of characters.
CString FieldText(const char* field, size_t size)
{
    // The last byte is left out of the search, so an unterminated field of 8 gives 7 characters.
    // The size must be at least 1, or the subtraction wraps.
    const void* end = std::memchr(field, 0, size - 1);
    const size_t length = end ? size_t(static_cast<const char*>(end) - field) : size - 1;
    return CString(field, int(length));
}

// Copies at most the field's capacity and always terminates.
void CopyToField(char* field, size_t size, const char* text)
{
    // Null text counts as empty. Twelve characters for a field of 8 are cut to 7, which leaves
    // index 7 for the terminator.
    const size_t length = text ? std::min(std::strlen(text), size - 1) : 0;
    if (length)
        std::memcpy(field, text, length);
    field[length] = 0;
}

CString FileNameAfterSeparator(const CString& path)
{
    // Either separator may come last: "C:\a/b.dll" is cut at index 4 and gives "b.dll". A bare
    // file name gives -1 and is returned whole.
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return cut > 0 ? path.Mid(cut + 1) : path;
}

}  // namespace

CLayerPlugin::CLayerPlugin()
{
    Name = "Quorrel Plug-in";
    Key = "plugin";
    FramePreview = 1;
    // Allocated at full size once, since the plug-in gets a bare pointer to it and reports its
    // count afterwards.
    m_block = std::make_unique<PluginParameter[]>(kPluginMaxParameters);
    for (int i = 0; i < kPluginMaxParameters; ++i) {
        PluginParameter& p = m_block[i];
        std::memset(&p, 0, sizeof p);
        CopyToField(p.name, sizeof p.name, "empty");
    }
}

CLayerPlugin::~CLayerPlugin()
{
    // Must come before the module is dropped, because m_release points into the DLL.
    if (m_release && m_object)
        m_release(m_object);
    m_object = nullptr;
    m_module.reset();
}

void CLayerPlugin::SerializeExtra(CArchive&) {}

int CLayerPlugin::OnParameterButton(int, int) { return 1; }

void CLayerPlugin::LoadPlugin(const char* dllPath)
{
    // Plug-ins always load from the program's own plug-in folder.
    CString path = ProgramFolderItem("plugins");
    path += kPathSeparator;
    path += FileNameAfterSeparator(dllPath ? dllPath : "");
    std::unique_ptr<PluginModule> module = PluginOs::Load(path);
    // A failed load returns before anything is replaced, so a plug-in loaded earlier keeps
    // working.
    if (!module)
        return;
    // The old object goes first: the assignment to m_module below gives up the DLL that holds its
    // release function.
    if (m_release && m_object)
        m_release(m_object);
    m_object = nullptr;
    m_module = std::move(module);
    auto getId = reinterpret_cast<PluginTextExport>(m_module->Find("GetPluginID"));
    m_create = reinterpret_cast<PluginCreateExport>(m_module->Find("Create_Plugin"));
    m_release = reinterpret_cast<PluginReleaseExport>(m_module->Find("Release_Plugin"));
    // Leaves m_object null, and Apply then returns the pixels as they came.
    if (!m_create || !m_release)
        return;
    LoadIcon(path);
    // The case of the ID does not matter for a later lookup, as CPluginManager::GetDllPath lowers
    // what it is given.
    if (getId)
        Key = getId();
    m_object = m_create();
    if (!m_object)
        return;

    const char* name = PluginSlotOf<PluginGetTextSlot>(m_object, kSlotGetName)(m_object);
    Name = name ? name : "";
    Name += " (Plug-in)";
    const char* description =
        PluginSlotOf<PluginGetTextSlot>(m_object, kSlotGetDescription)(m_object);
    Description = description ? description : "";
    const int flags = PluginSlotOf<PluginGetFlagsSlot>(m_object, kSlotGetFlags)(m_object);
    m_notifyChanges = (flags & kPluginFlagNotifyChanges) ? 1 : 0;
    PluginSlotOf<PluginVoidSlot>(m_object, kSlotPrepare)(m_object);
    PluginSlotOf<PluginVoidSlot>(m_object, kSlotPrepareMore)(m_object);

    const int reported =
        PluginSlotOf<PluginGetParametersSlot>(m_object, kSlotGetParameters)(m_object, m_block.get());
    // The block holds 30 records whatever the plug-in claims.
    m_parameterCount = std::clamp(reported, 0, kPluginMaxParameters);

    CGraphParameter& list = GetParameters();
    CGraphParameter stored;
    // Parameters already in the list are set aside while it is rebuilt with the plug-in's own
    // captions and ranges, and their values are put back at the end.
    const bool keepStored = list.GetCount() > 0;
    if (keepStored) {
        stored.Copy(list);
        list.RemoveAll();
    }
    for (int i = 0; i < m_parameterCount; ++i) {
        const PluginParameter& p = m_block[i];
        const CString caption = FieldText(p.name, sizeof p.name);
        AddParameter(i, caption, p.value, p.min, p.max, p.kind, p.extra);
    }
    if (keepStored)
        list.CopyValues(stored);
}

void CLayerPlugin::SyncParameters()
{
    for (int i = 0; i < m_parameterCount; ++i) {
        PluginParameter& p = m_block[i];
        p.value = GetParamValue(i);
        // For text kinds the name field carries the user's text to the plug-in. The range and kind
        // stay as the plug-in wrote them.
        if (IsTextParameterKind(p.kind))
            CopyToField(p.name, sizeof p.name, GetParamName(i));
        if (IsExtraParameterKind(p.kind))
            p.extra = GetParamExtra(i);
    }
}

int CLayerPlugin::Apply(CQuickBitmap& bitmap, double)
{
    if (!bitmap.IsValid())
        return 1;
    // The plug-in gets separate destination and source pixels, so it can read the unchanged
    // picture while it writes. Without this copy it would read its own output.
    CQuickBitmap source;
    source.CopyPixels(&bitmap);
    SyncParameters();
    if (m_object) {
        const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
        PluginSlotOf<PluginSetImageInfoSlot>(m_object, kSlotSetImageInfo)(m_object, w, h, w, h, 0.0,
                                                                          0.0, 1.0, 1.0, 1.0);
        PluginSlotOf<PluginProcessSlot>(m_object, kSlotProcess)(m_object, bitmap.GetBits(),
                                                                source.GetBits(), w, h, m_block.get());
    }
    return 1;
}

int CLayerPlugin::OnParametersChanged()
{
    // Plug-ins that did not set the notify flag at load time are not called. Otherwise the
    // plug-in's own result is returned.
    if (!m_notifyChanges || !m_object)
        return 0;
    SyncParameters();
    return PluginSlotOf<PluginParametersChangedSlot>(m_object, kSlotParametersChanged)(
        m_object, m_block.get(), -1);
}

void CLayerPlugin::LoadIcon(const char* dllPath)
{
    m_icon.Free();
    if (m_icon.LoadFile(PluginPicturePath(dllPath), kFileTypeNone, 0) == kImageOk && !m_icon.IsEmpty())
        return;
    // Clears whatever the failed attempt left before a small black 24-bit square takes its place.
    m_icon.Free();
    if (m_icon.Create(kMissingIconSize, kMissingIconSize, 24) == kImageOk)
        std::memset(m_icon.GetPixels(), kMissingIconBlack, m_icon.GetRowBytes() * m_icon.Height);
}
