// CLayerMaster: the layer factory, stack editing and the stack's archive form.
#include "effects/CLayerMaster.h"

#include "effects/BuiltInLayers.h"
#include "effects/CLayerPlugin.h"
#include "effects/CPluginManager.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <utility>

namespace {

// Lower type numbers have no entry of their own in the creator table.
constexpr int kFirstRegisteredType = 2;
constexpr int kNoteKind = kParamNote;

// The table is filled on first use, so a class that registers during static initialisation still
// finds the built-in creators in place and can replace one.
std::array<LayerCreator, kLayerBuiltInCount>& Creators()
{
    static std::array<LayerCreator, kLayerBuiltInCount> creators = [] {
        std::array<LayerCreator, kLayerBuiltInCount> builtIn{};
        for (int type = 0; type < kLayerBuiltInCount; ++type)
            builtIn[size_t(type)] = BuiltInLayerCreator(type);
        return builtIn;
    }();
    return creators;
}

bool IsRegistrableType(int type) { return type >= kFirstRegisteredType && type < kLayerBuiltInCount; }

// Shared by the code that builds the main layer and the load that restores its name, so the two
// cannot drift apart.
constexpr const char* kMainLayerName = "Tone-Mapped (Main)";

// The caller owns the result and CreateLayer fills in Type and Id. MainFlag is not set here, which
// tells this layer from the main one of the same type.
CLayer* NewToneMappedLayer()
{
    auto* layer = new CLayer;
    layer->Name = "Tone-Mapped Image";
    layer->Key = "tonemap";
    layer->SourceFlag = 1;
    layer->AddParameter(0, "Tone-mapped image Layer", 0, 0, 0, kNoteKind, 0);
    return layer;
}

CLayer* NewInputFileLayer()
{
    auto* layer = new CLayer;
    layer->Name = "Input File (0EV)";
    layer->Key = "0ev";
    layer->SourceFlag = 1;
    layer->Description =
        "The 0EV input source image. You can use it to blend it with the tone-mapped image to "
        "lessen the effect or use it as a mask with Mask Layer blending mode for special effects";
    layer->AddParameter(0, "Input image file with 0EV - no parameters", 0, 0, 0, kNoteKind, 0);
    return layer;
}

// The DLL path of a plug-in id, or an empty path when there is no registry.
CString PluginDllPath(const CString& pluginId)
{
    CPluginManager* registry = GetAppPluginManager();
    return registry ? registry->GetDllPath(pluginId) : CString();
}

constexpr const char* kBlendModeNames[kBlendModeCount] = {
    "Normal", "Multiply", "Screen", "Overlay", "Darken", "Lighten", "Soft Light", "Hard Light",
    "Difference", "Color Dodge", "Color Burn", "Linear Dodge", "Linear Burn", "Linear Light",
    "Vivid Light", "Pin Light", "Reflect", "Glow", "Hue", "Saturation", "Color", "Luminosity",
    "Negation", "Exclusion", "Add", "Subtract", "Mask Layer"};

}  // namespace

// Replaces whatever creator the type had. A null creator is accepted and leaves the type without a
// class, as UnregisterLayerClass does.
bool RegisterLayerClass(int type, LayerCreator create)
{
    if (!IsRegistrableType(type))
        return false;
    Creators()[size_t(type)] = create;
    return true;
}

LayerCreator RegisteredLayerClass(int type)
{
    return IsRegistrableType(type) ? Creators()[size_t(type)] : nullptr;
}

// The built-in creator does not come back: CreateLayer returns null for the type until another
// class is registered.
void UnregisterLayerClass(int type)
{
    if (IsRegistrableType(type))
        Creators()[size_t(type)] = nullptr;
}

const char* BlendModeName(int mode)
{
    return mode >= 0 && mode < kBlendModeCount ? kBlendModeNames[mode] : "";
}

CLayerMaster::CLayerMaster() = default;

CLayerMaster::~CLayerMaster() { RemoveAll(); }

// The snapshot comes after the clearing, so it holds the stack with just the main layer.
void CLayerMaster::InitMainLayer()
{
    ClearToMainLayer();
    SaveSnapshot();
}

// The main layer has id 0, which DeleteLayer refuses, and ids for added layers start again at 1.
void CLayerMaster::ClearToMainLayer()
{
    RemoveAll();
    auto layer = std::make_unique<CLayer>();
    layer->Type = kLayerToneMapped;
    layer->Id = 0;
    layer->SourceFlag = 1;
    layer->Key = "tonemap";
    layer->Name = kMainLayerName;
    layer->MainFlag = 1;
    layer->AddParameter(0,
                        "Main tone-mapped image\nYou can add effects by dragging them from the "
                        "Effect Library into the Layers window.",
                        0, 0, 0, kNoteKind, 0);
    m_layers.push_back(std::move(layer));
    NextId = 1;
}

int CLayerMaster::ResetLayers(ResetSnapshot snapshot)
{
    if (snapshot == ResetSnapshot::Take)
        InitMainLayer();
    else
        ClearToMainLayer();
    return 1;
}

// Makes a layer outside the stack, owned by the caller, or returns null for a type without a
// creator. It stamps NextId without advancing it, so a layer made just to be looked at uses up no
// id.
CLayer* CLayerMaster::CreateLayer(int type)
{
    CLayer* layer = nullptr;
    if (type == kLayerToneMapped)
        layer = NewToneMappedLayer();
    else if (type == kLayerInputFile)
        layer = NewInputFileLayer();
    else if (type == kLayerPlugin)
        layer = new CLayerPlugin;
    else if (IsRegistrableType(type) && Creators()[size_t(type)])
        layer = Creators()[size_t(type)]();
    if (!layer)
        return nullptr;
    layer->Type = type;
    layer->Id = NextId;
    return layer;
}

CLayer* CLayerMaster::AddLayer(int type, int listRow, const char* pluginId)
{
    // Id 0 belongs to the main layer, so an added layer must not get it.
    if (NextId == 0)
        NextId = 1;
    // Held by a smart pointer until it joins the stack, so an exception while the plug-in loads
    // does not leak it.
    std::unique_ptr<CLayer> layer(CreateLayer(type));
    if (!layer)
        return nullptr;
    if (pluginId && *pluginId) {
        layer->PluginId = pluginId;
        if (GetAppPluginManager())
            layer->LoadPlugin(PluginDllPath(layer->PluginId));
    } else {
        layer->PluginId.Empty();
    }
    CLayer* added = layer.get();
    const int count = GetCount();
    // List rows count from the top while the stack is stored bottom first. With 4 layers, row 1
    // gives position 3, just below the top layer. Row 0 gives 4, which is past the last index, so
    // the layer is appended on top, as it is for -1 and for rows beyond the list.
    const int position = count - listRow;
    if (listRow == -1 || position > count - 1 || position < 0)
        m_layers.push_back(std::move(layer));
    else
        m_layers.insert(m_layers.begin() + position, std::move(layer));
    // The id counts as used once the layer is in the stack; the early return above leaves NextId
    // alone.
    ++NextId;
    return added;
}

// Returns 0 for the main layer's id and for an unknown id, 1 after a removal. Pointers to the
// removed layer become invalid.
int CLayerMaster::DeleteLayer(int id)
{
    if (id == 0)
        return 0;
    const int position = PositionOf(id);
    if (position < 0)
        return 0;
    m_layers.erase(m_layers.begin() + position);
    return 1;
}

void CLayerMaster::RemoveAll() { m_layers.clear(); }

int CLayerMaster::PositionOf(int id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_layers[size_t(i)] && m_layers[size_t(i)]->Id == id)
            return i;
    return -1;
}

// The stack keeps ownership; the pointer lasts until the layer is deleted or the stack is cleared
// or reloaded.
CLayer* CLayerMaster::FindLayer(int id) const
{
    const int position = PositionOf(id);
    return position < 0 ? nullptr : m_layers[size_t(position)].get();
}

CLayer* CLayerMaster::GetLayer(int position) const
{
    return position >= 0 && position < GetCount() ? m_layers[size_t(position)].get() : nullptr;
}

// Builds a temporary layer to ask for its icon and name. For a type that cannot be created it
// returns 0 and leaves rgb and name untouched.
int CLayerMaster::GetLayerTypeInfo(int type, BYTE* rgb, int width, int height, CString& name)
{
    std::unique_ptr<CLayer> layer(CreateLayer(type));
    if (!layer)
        return 0;
    layer->GetIcon(rgb, width, height);
    name = layer->Name;
    return 1;
}

// Up means towards the end of the vector; the top layer and an unknown id stay as they are.
void CLayerMaster::MoveLayerUp(int id)
{
    const int position = PositionOf(id);
    if (position >= 0 && position + 1 < GetCount())
        std::swap(m_layers[size_t(position)], m_layers[size_t(position) + 1]);
}

void CLayerMaster::MoveLayerDown(int id)
{
    const int position = PositionOf(id);
    if (position > 0)
        std::swap(m_layers[size_t(position)], m_layers[size_t(position) - 1]);
}

// to is an insertion point counted before the layer is taken out. In a stack A B C D E, moving 1
// to 4 gives A C D B E: B lands just below E, which was at 4. A to beyond the end appends.
void CLayerMaster::MoveLayer(int from, int to)
{
    const int count = GetCount();
    if (from < 0 || from >= count || to < 0 || from == to)
        return;
    std::unique_ptr<CLayer> layer = std::move(m_layers[size_t(from)]);
    m_layers.erase(m_layers.begin() + from);
    // Taking the layer out shifts those above it down by one, so a target above it shifts too.
    if (from < to)
        to = std::max(to - 1, 0);
    if (to < count)
        m_layers.insert(m_layers.begin() + to, std::move(layer));
    else
        m_layers.push_back(std::move(layer));
}

// Walks from the bottom up, with mayClip telling whether the layer just passed can carry a clipped
// one: it can if it is a source or is itself clipped. A run of clipped layers thus has to start on
// a source. The bottom layer, mask layers and unknown ids give 0.
int CLayerMaster::CanClipToLayerBelow(int id) const
{
    int mayClip = 0;
    for (const auto& layer : m_layers) {
        if (layer->Id == id)
            return layer->IsMaskLayer() ? 0 : mayClip;
        mayClip = layer->SourceFlag == 1 ? 1 : layer->Clip;
    }
    return 0;
}

int CLayerMaster::IsSourceLayer(int id) const
{
    const CLayer* layer = FindLayer(id);
    return layer && layer->SourceFlag == 1 ? 1 : 0;
}

// Null when nothing is being edited, and also when the edited id is no longer in the stack; the
// methods below then return 0 or leave the bitmap as it is.
CLayer* CLayerMaster::EditedLayer() const
{
    return EditedLayerId < 0 ? nullptr : FindLayer(EditedLayerId);
}

int CLayerMaster::GetEditedPreviewKind() const
{
    const CLayer* layer = EditedLayer();
    return layer ? layer->PreviewKind : 0;
}

int CLayerMaster::IsEditedMaskLayer() const
{
    const CLayer* layer = EditedLayer();
    return layer ? layer->IsMaskLayer() : 0;
}

int CLayerMaster::GetEditedFramePreview() const
{
    const CLayer* layer = EditedLayer();
    return layer ? layer->FramePreview : 0;
}

void CLayerMaster::GetEditedLayerPreview(CQuickBitmap& bitmap) const
{
    if (const CLayer* layer = EditedLayer())
        bitmap.Copy(layer->GetPreview());
}

// The scale is capped at 1, so 2.0 is passed on as 1.0 while 0.5 stays.
void CLayerMaster::ApplyEditedLayer(CQuickBitmap& bitmap, double scale)
{
    if (CLayer* layer = EditedLayer())
        layer->Apply(bitmap, std::min(scale, 1.0));
}

// Writes the layer count, then for each layer its type, id, own record and a zero, then a closing
// zero. Loading has to read the same fields in the same order, since nothing marks where a record
// begins.
void CLayerMaster::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int(m_layers.size());
        for (const auto& layer : m_layers) {
            ar << layer->Type << layer->Id;
            layer->Serialize(ar);
            ar << int(0);
        }
        ar << int(0);
        return;
    }
    // A fresh stack: an interrupted load leaves the current one as it was.
    std::vector<std::unique_ptr<CLayer>> loaded;
    // CreateLayer stamps new layers from NextId, so the member is changed during the load and both
    // handlers below restore it.
    const int savedNextId = NextId;
    NextId = 0;
    int highestId = 0;
    try {
        int count = 0;
        ar >> count;
        if (count < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        for (int i = 0; i < count; ++i) {
            int type = 0, id = 0, reserved = 0;
            // The id read here just keeps the stream in step; the checks below use layer->Id as it
            // stands after the layer has read its own record.
            ar >> type >> id;
            // An empty slot has no layer record, just the zero that follows, and adds nothing to
            // the stack.
            if (type == kLayerEmptySlot) {
                ar >> reserved;
                continue;
            }
            std::unique_ptr<CLayer> layer(CreateLayer(type));
            // The record has no length of its own: an unknown type cannot be skipped.
            if (!layer)
                AfxThrowArchiveException(CArchiveException::badClass);
            layer->Serialize(ar);
            // Ids count up from 0 and the next one is the highest + 1, which int must hold.
            if (layer->Id < 0 || layer->Id == INT_MAX)
                AfxThrowArchiveException(CArchiveException::badIndex);
            // Must follow layer->Serialize, because the DLL path is looked up by the layer's
            // PluginId.
            if (type == kLayerPlugin && GetAppPluginManager())
                layer->LoadPlugin(PluginDllPath(layer->PluginId));
            // Names are not in the archive: the main layer would come back from an undo or a
            // template under the plain tone-mapped layer's name.
            if (type == kLayerToneMapped && layer->MainFlag)
                layer->Name = kMainLayerName;
            highestId = std::max(highestId, layer->Id);
            loaded.push_back(std::move(layer));
            ar >> reserved;
        }
        int reserved = 0;
        ar >> reserved;
    } catch (const std::bad_alloc&) {
        // Running out of memory is rethrown as the MFC exception, like the archive errors above.
        NextId = savedNextId;
        AfxThrowMemoryException();
    } catch (...) {
        NextId = savedNextId;
        throw;
    }
    // Nothing can fail from here on. The former layers end up in loaded and are destroyed on
    // return.
    m_layers.swap(loaded);
    // With ids 0, 3 and 5 the next is 6; an empty stack gives 1, which keeps 0 for the main layer.
    NextId = highestId + 1;
}
