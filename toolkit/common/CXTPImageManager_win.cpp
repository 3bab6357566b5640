// The icon store and its sets: pictures in from strips, image lists and resources, lookup by
// width with scaling.
#include "toolkit/common/CXTPImageManager.h"

#include "toolkit/common/XTPGlobals.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// Turns bitmaps, image lists and toolbar resources into icons, kept first by command id and then
// by width. The manager's loaders all end in its SetIcon, which finds or creates the set for an id
// and passes the image on by state. Lookups go through GetImage to the set's GetIcon, which may
// make and store a scaled copy of the nearest width. RefreshAll drops those copies again and keeps
// the icons that were supplied. Sets and icons are reference counted, and each map owns one
// reference to what it holds. Resource reads share one replaceable reader, held in g_reader.
constexpr UINT kHashSize = 17;
const LPCSTR kToolBarType = MAKEINTRESOURCEA(241);

XTPResourceDataReader g_reader = nullptr;

// Empties a map of reference-counted objects, releasing each after the map no longer holds it.
template <class Value>
void ReleaseEvery(CMap<UINT, UINT, Value*, Value*>& map)
{
    // The pointers are gathered first because the map must be empty before the releases start: a
    // destructor that reaches back into it then finds no entry for a dying object.
    std::vector<CCmdTarget*> held;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        UINT key = 0;
        Value* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        held.push_back(value);
    }
    map.RemoveAll();
    // MFC accepts a new table size only while the map is empty, so this has to follow RemoveAll.
    map.InitHashTable(kHashSize);
    for (CCmdTarget* object : held)
        object->InternalRelease();
}

// Looks in the executable's own module. The data pointer refers to memory that belongs to the
// module, so callers read it and do not free it.
BOOL ReadModuleResource(UINT id, LPCSTR type, const void** data, DWORD* size)
{
    HINSTANCE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    *data = loaded ? ::LockResource(loaded) : nullptr;
    *size = found ? ::SizeofResource(module, found) : 0;
    return *data != nullptr;
}

// Clears both outputs before calling the reader, so one that fails without touching them still
// leaves null and zero. An installed g_reader replaces the module lookup entirely; there is no
// second try in the module when it fails.
BOOL ReadResource(UINT id, LPCSTR type, const void** data, DWORD* size)
{
    *data = nullptr;
    *size = 0;
    return (g_reader ? g_reader : ReadModuleResource)(id, type, data, size);
}

// A packed bitmap resource's header, when it holds one.
const BITMAPINFOHEADER* BitmapResourceHeader(UINT id, DWORD* size)
{
    const void* data = nullptr;
    // The size test comes before the cast so that callers can read every header field once they
    // have a non-null pointer.
    if (!ReadResource(id, MAKEINTRESOURCEA(2), &data, size) || *size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    return static_cast<const BITMAPINFOHEADER*>(data);
}

// A bitmap resource of any depth as a bitmap of the screen's.
HBITMAP LoadBitmapResource(UINT id)
{
    DWORD size = 0;
    const BITMAPINFOHEADER* h = BitmapResourceHeader(id, &size);
    // The older core header is shorter and lays out its fields differently, so it is refused here.
    if (!h || h->biSize < sizeof(BITMAPINFOHEADER))
        return nullptr;
    // Counts the four-byte entries between header and pixels. A zero biClrUsed means a full
    // palette at 8 bits or fewer: 4 bits give 1 << 4 = 16 entries.
    DWORD colours = h->biClrUsed;
    if (!colours && h->biBitCount <= 8)
        colours = 1u << h->biBitCount;
    // With bit fields, three colour masks stand where the palette would be.
    if (h->biCompression == BI_BITFIELDS)
        colours = 3;
    // For a 40-byte header and 16 palette entries the pixels start at 40 + 16 * 4 = 104.
    const DWORD offset = h->biSize + colours * 4;
    // A negative height marks rows stored top down; only the row count matters for the size check.
    const LONG height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    // Rows are padded to four bytes: 17 pixels of 4 bits are 68 bits, and (68 + 31) / 32 * 4 gives
    // 12 bytes. The 64-bit type keeps a large width from overflowing the product.
    const ULONGLONG stride = (static_cast<ULONGLONG>(h->biWidth) * h->biBitCount + 31) / 32 * 4;
    // GDI is given no buffer length, so the size is checked first. The 17-pixel example with 16
    // rows needs 104 + 12 * 16 = 296 bytes.
    if (h->biWidth <= 0 || colours > 256 || offset + stride * height > size)
        return nullptr;
    HDC screen = ::GetDC(nullptr);
    // The new bitmap belongs to the caller, who deletes it with DeleteObject.
    HBITMAP bitmap = ::CreateDIBitmap(screen, h, CBM_INIT,
                                      reinterpret_cast<const BYTE*>(h) + offset,
                                      reinterpret_cast<const BITMAPINFO*>(h), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

BOOL XTPReadResourceData(UINT id, LPCSTR type, const void** data, DWORD* size)
{
    return ReadResource(id, type, data, size);
}

// Returns the previous reader so that a caller can put it back; passing null restores the module
// lookup.
XTPResourceDataReader XTPSetResourceDataReader(XTPResourceDataReader reader)
{
    XTPResourceDataReader old = g_reader;
    g_reader = reader;
    return old;
}

BOOL LoadToolBarResource(UINT id, XTPToolBarInfo& info)
{
    const void* data = nullptr;
    DWORD size = 0;
    if (!ReadResource(id, kToolBarType, &data, &size))
        return FALSE;
    return XTPParseToolBarResource(data, size, info);
}

// Goes by the header's bit depth alone and does not look at the alpha values themselves.
BOOL IsAlphaBitmapResource(UINT id)
{
    DWORD size = 0;
    const BITMAPINFOHEADER* h = BitmapResourceHeader(id, &size);
    return h && h->biBitCount == 32;
}

HBITMAP LoadAlphaBitmapResource(UINT id)
{
    DWORD size = 0;
    const BITMAPINFOHEADER* h = BitmapResourceHeader(id, &size);
    // Accepts bottom-up images only; a negative height is refused here, unlike in
    // LoadBitmapResource.
    if (!h || h->biBitCount != 32 || h->biWidth <= 0 || h->biHeight <= 0)
        return nullptr;
    // A 16 by 16 image needs 40 + 16 * 4 * 16 = 1064 bytes.
    const ULONGLONG needed = 40 + static_cast<ULONGLONG>(h->biWidth) * 4 * h->biHeight;
    if (size < needed)
        return nullptr;
    return XTPCreateSection32(h->biWidth, h->biHeight,
                              reinterpret_cast<const BYTE*>(h) + 40);
}

COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    // GDI lets a bitmap be selected into only one device context at a time, so the caller must not
    // have it selected elsewhere. The old object goes back in before the context is deleted, which
    // leaves the bitmap free again.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF colour = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return colour;
}

// ---- CXTPImageManagerIconSet

CXTPImageManagerIconSet::CXTPImageManagerIconSet(UINT id, CXTPImageManager* manager)
    : m_id(id), m_manager(manager)
{
    m_icons.InitHashTable(kHashSize);
}

CXTPImageManagerIconSet::~CXTPImageManagerIconSet()
{
    RemoveAll();
}

// A new icon goes into the map with the reference it was created with; RemoveAll gives that
// reference up. The returned pointer carries no extra one.
CXTPImageManagerIcon* CXTPImageManagerIconSet::GetOrCreateIcon(int width)
{
    CXTPImageManagerIcon* icon = nullptr;
    if (m_icons.Lookup(static_cast<UINT>(width), icon))
        return icon;
    icon = new CXTPImageManagerIcon(m_id, width, 15, this);
    m_icons.SetAt(static_cast<UINT>(width), icon);
    return icon;
}

// Takes over the caller's image: a shared wrapper goes to the icon first and the caller's image is
// released last, so it must not be used afterwards. The three setters below follow the same order
// for their states.
void CXTPImageManagerIconSet::SetIcon(CXTPIconImage& image, int width)
{
    CXTPIconImage shared = CXTPIconImage::WrapShared(image);
    GetOrCreateIcon(width)->SetNormalIcon(shared);
    image.Release();
}

void CXTPImageManagerIconSet::SetDisabledIcon(CXTPIconImage& image, int width)
{
    CXTPIconImage shared = CXTPIconImage::WrapShared(image);
    GetOrCreateIcon(width)->SetDisabledIcon(shared);
    image.Release();
}

void CXTPImageManagerIconSet::SetHotIcon(CXTPIconImage& image, int width)
{
    CXTPIconImage shared = CXTPIconImage::WrapShared(image);
    GetOrCreateIcon(width)->SetHotIcon(shared);
    image.Release();
}

void CXTPImageManagerIconSet::SetCheckedIcon(CXTPIconImage& image, int width)
{
    CXTPIconImage shared = CXTPIconImage::WrapShared(image);
    GetOrCreateIcon(width)->SetCheckedIcon(shared);
    image.Release();
}

// An exact width wins. Otherwise, if scaling is allowed and the set is not empty, the nearest
// width is the source for a copy.
CXTPImageManagerIcon* CXTPImageManagerIconSet::GetIcon(int width, BOOL scale)
{
    CXTPImageManagerIcon* icon = nullptr;
    if (m_icons.Lookup(static_cast<UINT>(width), icon))
        return icon;
    if (!scale || m_icons.GetCount() == 0)
        return nullptr;
    // The two vectors run in parallel, so the index found among the widths also picks the icon.
    std::vector<int> widths;
    std::vector<CXTPImageManagerIcon*> icons;
    for (POSITION pos = m_icons.GetStartPosition(); pos;) {
        UINT key = 0;
        m_icons.GetNextAssoc(pos, key, icon);
        widths.push_back(static_cast<int>(key));
        icons.push_back(icon);
    }
    CXTPImageManagerIcon* nearest =
        icons[XTPNearestWidth(widths.data(), static_cast<int>(widths.size()), width)];
    // Alpha icons are handed back unscaled, so the result can have another width than the one
    // asked for.
    if (nearest->IsAlpha() || width == 0)
        return nearest;
    // Making the copy refreshes the set, which releases earlier scaled copies: the nearest one
    // may be such a copy, so it is held until the copy is made.
    nearest->InternalAddRef();
    CXTPImageManagerIcon* copy = nearest->CreateScaledCopy(width);
    // A count of zero means the refresh had already removed this icon from the set and the hold
    // above was the last reference. It can then no longer serve as the fallback when the copy
    // fails.
    const bool dropped = nearest->InternalRelease() == 0;
    if (!copy)
        return dropped ? nullptr : nearest;
    // The mark is what lets RefreshAll tell this copy from a supplied icon. It is stored only now,
    // after the refresh that came with making it, so that refresh cannot remove it.
    copy->SetScaled(TRUE);
    m_icons.SetAt(static_cast<UINT>(width), copy);
    return copy;
}

// Supplied icons stay and lose only what was generated from them, while scaled copies are
// released. Their keys are collected first so that the map does not change during the walk.
void CXTPImageManagerIconSet::RefreshAll()
{
    std::vector<UINT> scaled;
    for (POSITION pos = m_icons.GetStartPosition(); pos;) {
        UINT key = 0;
        CXTPImageManagerIcon* icon = nullptr;
        m_icons.GetNextAssoc(pos, key, icon);
        if (icon->IsScaled())
            scaled.push_back(key);
        else
            icon->ClearGenerated();
    }
    for (UINT key : scaled) {
        CXTPImageManagerIcon* icon = nullptr;
        m_icons.Lookup(key, icon);
        // The entry goes before the release, so the map never holds a pointer to a destroyed icon.
        m_icons.RemoveKey(key);
        icon->InternalRelease();
    }
}

void CXTPImageManagerIconSet::RemoveAll()
{
    ReleaseEvery(m_icons);
}

// ---- CXTPImageManager

CXTPImageManager::CXTPImageManager()
{
    m_sets.InitHashTable(kHashSize);
    // AlphaBlend is looked up at run time, and the library stays loaded until the destructor
    // because m_alphaBlend may point into it.
    m_module = ::LoadLibraryA("msimg32.dll");
    if (m_module)
        m_alphaBlend = reinterpret_cast<XTPAlphaBlendProc>(
            reinterpret_cast<void*>(::GetProcAddress(m_module, "AlphaBlend")));
}

CXTPImageManager::~CXTPImageManager()
{
    // The sets are released while the library is still loaded.
    RemoveAll();
    if (m_module)
        ::FreeLibrary(m_module);
}

XTPAlphaBlendProc CXTPImageManager::SetAlphaBlendProc(XTPAlphaBlendProc proc)
{
    XTPAlphaBlendProc old = m_alphaBlend;
    m_alphaBlend = proc;
    return old;
}

// Consumes a non-empty image on success and failure alike: the failing branches release it here,
// the others leave that to the set's setters.
BOOL CXTPImageManager::SetIcon(CXTPIconImage& image, UINT id, SIZE size, int state)
{
    if (image.IsEmpty())
        return FALSE;
    // A zero size stands for the image's own extent.
    if (size.cx == 0 && size.cy == 0)
        size = image.GetExtent();
    if (size.cx == 0 && size.cy == 0) {
        image.Release();
        return FALSE;
    }
    CXTPImageManagerIconSet* set = GetIconSet(id);
    if (!set) {
        // Only a normal image may start a set; a disabled, hot or checked one needs an id that
        // already has one.
        if (state != xtpImageNormal) {
            image.Release();
            return FALSE;
        }
        set = new CXTPImageManagerIconSet(id, this);
        m_sets.SetAt(id, set);
    }
    // Only the width is passed on as the key, so images of equal width and different height share
    // an entry.
    switch (state) {
    case xtpImageDisabled: set->SetDisabledIcon(image, size.cx); break;
    case xtpImageHot: set->SetHotIcon(image, size.cx); break;
    case xtpImageChecked: set->SetCheckedIcon(image, size.cx); break;
    default: set->SetIcon(image, size.cx); break;
    }
    return TRUE;
}

BOOL CXTPImageManager::SetIconsFromImageList(HIMAGELIST list, const UINT* ids, int count,
                                             SIZE size, int state)
{
    if (!list)
        return FALSE;
    const int images = ImageList_GetImageCount(list);
    // With neither ids nor a count, the whole list is taken.
    if (!ids && count == 0)
        count = images;
    // The first image's rectangle supplies the size for all of them.
    if (size.cx == 0 && size.cy == 0 && count > 0) {
        IMAGEINFO info{};
        if (ImageList_GetImageInfo(list, 0, &info))
            size = SIZE{info.rcImage.right - info.rcImage.left,
                        info.rcImage.bottom - info.rcImage.top};
    }
    for (const auto& [id, index] : XTPAssignImages(images, ids, count)) {
        HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
        // Stops at the first failure, and icons stored by earlier rounds stay in their sets.
        if (!icon)
            return FALSE;
        CXTPIconImage image = CXTPIconImage::WrapIcon(icon);
        // The result is not checked, so an id without a set is skipped for the hot, disabled and
        // checked states while the loop goes on. ImageList_GetIcon creates a new icon each time,
        // which is why it is destroyed here.
        SetIcon(image, id, size, state);
        ::DestroyIcon(icon);
    }
    return TRUE;
}

BOOL CXTPImageManager::AddBitmapImages(HBITMAP bitmap, const UINT* ids, int count, SIZE size,
                                       int state, BOOL alpha)
{
    if (size.cx == 0 || !bitmap)
        return FALSE;
    // Bitmaps without alpha pass through a temporary masked image list, which cuts the strip into
    // tiles of size.cx and makes one colour transparent.
    if (!alpha) {
        HIMAGELIST list = ImageList_Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, 0, 1);
        if (!list)
            return FALSE;
        // A mask colour of -1 means that the strip's top left pixel supplies it.
        const COLORREF mask =
            m_maskColor == static_cast<COLORREF>(-1) ? GetBitmapPixel(bitmap, 0, 0) : m_maskColor;
        ImageList_AddMasked(list, bitmap, mask);
        const BOOL ok = SetIconsFromImageList(list, ids, count, size, state);
        ImageList_Destroy(list);
        return ok;
    }
    XTPBitmapRecord record;
    if (!GetBitmapBits32(nullptr, bitmap, record))
        return FALSE;
    const BITMAPINFOHEADER& h = record.Info();
    // The strip must divide evenly: 64 pixels at width 16 make 4 sections, while 70 leave 6 over
    // and are refused.
    if (h.biWidth % size.cx != 0)
        return FALSE;
    // XTPSplitStrip gets a bare pointer without a length, so the buffer is brought to the size the
    // record calls for first.
    record.pixels.resize(record.NeededBytes());
    const auto sections = XTPSplitStrip(record.pixels.data(), h.biWidth, h.biHeight, size.cx);
    for (const auto& [id, index] :
         XTPAssignImages(static_cast<int>(sections.size()), ids, count)) {
        // Sections take the full height of the strip; size.cy plays no part on the alpha path.
        HBITMAP section = XTPCreateSection32(size.cx, h.biHeight, sections[index].data());
        if (!section)
            return FALSE;
        CXTPIconImage image = CXTPIconImage::WrapBitmap(section);
        SetIcon(image, id, SIZE{size.cx, h.biHeight}, state);
        ::DeleteObject(section);
    }
    return TRUE;
}

BOOL CXTPImageManager::SetIconsFromBitmapResource(UINT bitmapId, const UINT* ids, int count,
                                                  SIZE size, int state)
{
    const BOOL alpha = IsAlphaBitmapResource(bitmapId);
    HBITMAP bitmap = alpha ? LoadAlphaBitmapResource(bitmapId) : LoadBitmapResource(bitmapId);
    if (!bitmap)
        return FALSE;
    BITMAP bm{};
    ::GetObject(bitmap, sizeof(bm), &bm);
    // Size and count can each be derived from the other: a strip 96 wide with 6 images gives a
    // width of 16, and with width 16 a count of 6. If both are zero the width stays zero and
    // AddBitmapImages refuses.
    if (size.cx == 0 && size.cy == 0 && count > 0)
        size = SIZE{bm.bmWidth / count, bm.bmHeight};
    if (count == 0 && size.cx > 0)
        count = bm.bmWidth / size.cx;
    const BOOL ok = AddBitmapImages(bitmap, ids, count, size, state, alpha);
    ::DeleteObject(bitmap);
    return ok;
}

// Uses the toolbar resource for ids and tile size. The bitmap stays the caller's and takes the
// masked path whatever its depth.
BOOL CXTPImageManager::SetIconsFromBitmap(UINT toolBarId, HBITMAP bitmap, int state)
{
    XTPToolBarInfo info;
    if (!LoadToolBarResource(toolBarId, info))
        return FALSE;
    return AddBitmapImages(bitmap, info.ids.data(), static_cast<int>(info.ids.size()),
                           SIZE{info.cx, info.cy}, state, FALSE);
}

BOOL CXTPImageManager::SetIconsFromToolBarResource(UINT toolBarId, UINT bitmapId, int state)
{
    XTPToolBarInfo info;
    if (!LoadToolBarResource(toolBarId, info))
        return FALSE;
    // The zero size makes the tile width come from the bitmap divided by the number of ids, not
    // from the toolbar's own cx.
    return SetIconsFromBitmapResource(bitmapId, info.ids.data(),
                                      static_cast<int>(info.ids.size()), SIZE{0, 0}, state);
}

// Relies on the toolbar and its bitmap having the same resource id.
BOOL CXTPImageManager::SetIcons(UINT toolBarId, int state)
{
    return SetIconsFromToolBarResource(toolBarId, toolBarId, state);
}

CXTPImageManagerIconSet* CXTPImageManager::GetIconSet(UINT id) const
{
    CXTPImageManagerIconSet* set = nullptr;
    return m_sets.Lookup(id, set) ? set : nullptr;
}

// Returns null when the id has no set or the set is empty. No reference is added, and a scaled
// copy is released by the next refresh, so callers should fetch the icon again and not keep the
// pointer.
CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT id, int width)
{
    CXTPImageManagerIconSet* set = GetIconSet(id);
    return set ? set->GetIcon(width, TRUE) : nullptr;
}

void CXTPImageManager::RefreshAll()
{
    for (POSITION pos = m_sets.GetStartPosition(); pos;) {
        UINT id = 0;
        CXTPImageManagerIconSet* set = nullptr;
        m_sets.GetNextAssoc(pos, id, set);
        set->RefreshAll();
    }
}

void CXTPImageManager::RemoveAll()
{
    ReleaseEvery(m_sets);
}

CXTPImageManager* XTPImageManager()
{
    return XTPGetGlobals().imageManager;
}
