// The icon store through a property exchange or an archive. Generated pictures and scaled
// copies are never stored.
#include "toolkit/common/CXTPImageManager.h"

#include "toolkit/common/CXTPPropExchange.h"

#include <commctrl.h>

#include <memory>
#include <vector>

namespace {

// Stores the icon sets as sections, each with an id, a fixed marker text and one section per icon
// width, and reads them back in the same order. DoPropExchange walks the sets, ExchangeIconSet the
// icons of one set, and an icon's Serialize handles its height, a version and its pictures through
// SerializeImage. Both directions run through the same methods, so their steps must stay in
// matching order. Loading replaces what is there: the store, or the single set, is emptied before
// icons are added.
constexpr const char* kMarker = "CXTPImageManagerIcons";

}  // namespace

void CXTPImageManager::Serialize(CArchive& ar)
{
    CXTPPropExchangeArchive px(ar);
    DoPropExchange(&px);
}

void CXTPImageManager::DoPropExchange(CXTPPropExchange* px)
{
    std::unique_ptr<CXTPPropExchangeEnumerator> sets(px->GetEnumerator("IconSet"));
    if (px->IsStoring()) {
        // The ids are listed first because GetPosition is given their number before the first
        // section is asked for.
        std::vector<UINT> ids;
        for (POSITION pos = m_sets.GetStartPosition(); pos;) {
            UINT id = 0;
            CXTPImageManagerIconSet* set = nullptr;
            m_sets.GetNextAssoc(pos, id, set);
            ids.push_back(id);
        }
        POSITION pos = sets->GetPosition(static_cast<DWORD>(ids.size()));
        for (UINT id : ids) {
            if (!pos)
                break;
            std::unique_ptr<CXTPPropExchange> section(sets->GetNext(pos));
            int value = static_cast<int>(id);
            ExchangeInt(section.get(), "Id", &value);
            ExchangeIconSet(id, section.get());
        }
        return;
    }
    RemoveAll();
    POSITION pos = sets->GetPosition(0);
    while (pos) {
        std::unique_ptr<CXTPPropExchange> section(sets->GetNext(pos));
        int id = 0;
        ExchangeInt(section.get(), "Id", &id);
        ExchangeIconSet(static_cast<UINT>(id), section.get());
    }
}

void CXTPImageManager::ExchangeIconSet(UINT id, CXTPPropExchange* px)
{
    // Runs when loading as well, so loaded ids count: with 68266 as the highest so far, id 70000
    // raises it and id 100 leaves it.
    if (id > m_highestId)
        m_highestId = id;
    // CheckSum holds this fixed text, not a sum over the icons; after loading, check is compared
    // with it below.
    CString check = kMarker;
    ExchangeStringDefault(px, "CheckSum", &check, kMarker);
    std::unique_ptr<CXTPPropExchangeEnumerator> icons(px->GetEnumerator("Icon"));
    CXTPImageManagerIconSet* set = GetIconSet(id);
    if (px->IsStoring()) {
        if (!set) {
            // A missing set is treated like one with nothing to store: a count of 0 and no icon
            // sections.
            icons->GetPosition(0);
            return;
        }
        std::vector<std::pair<UINT, CXTPImageManagerIcon*>> unscaled;
        for (POSITION pos = set->GetIcons().GetStartPosition(); pos;) {
            UINT width = 0;
            CXTPImageManagerIcon* icon = nullptr;
            set->GetIcons().GetNextAssoc(pos, width, icon);
            if (!icon->IsScaled())
                unscaled.emplace_back(width, icon);
        }
        POSITION pos = icons->GetPosition(static_cast<DWORD>(unscaled.size()));
        for (const auto& [width, icon] : unscaled) {
            if (!pos)
                break;
            std::unique_ptr<CXTPPropExchange> section(icons->GetNext(pos));
            int value = static_cast<int>(width);
            ExchangeInt(section.get(), "Width", &value);
            section->ExchangeObject("Data", icon);
        }
        return;
    }
    if (set) {
        set->RemoveAll();
    } else {
        set = new CXTPImageManagerIconSet(id, this);
        m_sets.SetAt(id, set);
    }
    if (check != kMarker)
        AfxThrowArchiveException(CArchiveException::badClass);
    POSITION pos = icons->GetPosition(0);
    while (pos) {
        std::unique_ptr<CXTPPropExchange> section(icons->GetNext(pos));
        int width = 16;
        ExchangeIntDefault(section.get(), "Width", &width, 16);
        // 15 is only a starting height, which the icon's Serialize overwrites with the stored one.
        // The width is not part of the icon's data and comes from the section.
        auto* icon = new CXTPImageManagerIcon(id, width, 15, set);
        // An icon whose data cannot be read is left out; the next one is read all the same.
        if (!section->ExchangeObject("Data", icon)) {
            icon->InternalRelease();
            continue;
        }
        // When two sections carry the same width the later one wins. The map holds bare pointers,
        // so the earlier icon's reference must be released here.
        CXTPImageManagerIcon* earlier = nullptr;
        if (set->GetIcons().Lookup(static_cast<UINT>(width), earlier))
            earlier->InternalRelease();
        set->GetIcons().SetAt(static_cast<UINT>(width), icon);
    }
}

void CXTPImageManagerIcon::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // 8 is the format version: loading reads the checked picture only for versions above 7.
        // Another picture needs a higher number and a test of its own, or older data would be read
        // out of step.
        ar << static_cast<LONG>(m_height) << static_cast<LONG>(8);
        SerializeImage(m_normal, ar);
        SerializeImage(m_disabled, ar);
        SerializeImage(m_hot, ar);
        SerializeImage(m_checked, ar);
        return;
    }
    LONG height = 0, version = 0;
    ar >> height >> version;
    m_height = height;
    Clear(TRUE);
    SerializeImage(m_normal, ar);
    SerializeImage(m_disabled, ar);
    SerializeImage(m_hot, ar);
    if (version > 7)
        SerializeImage(m_checked, ar);
}

void CXTPImageManagerIcon::SerializeImage(CXTPIconImage& image, CArchive& ar)
{
    if (ar.IsStoring()) {
        // An alpha picture fills only the first record, an icon puts its colours in the first and
        // its mask in the second, and an empty picture leaves both empty. Loading tells the kinds
        // apart by this.
        XTPBitmapRecord first, second;
        if (image.IsAlpha()) {
            XTPBitmapToRecord(image.GetBitmapHandle(), first);
        } else if (!image.IsEmpty()) {
            ICONINFO info{};
            if (::GetIconInfo(image.GetIconHandle(), &info)) {
                // Colours without a mask would load as an alpha picture, so if either half is
                // missing both records are emptied.
                if (!info.hbmColor || !XTPBitmapToRecord(info.hbmColor, first) ||
                    !XTPBitmapToRecord(info.hbmMask, second))
                    first = second = XTPBitmapRecord{};
                if (info.hbmColor)
                    ::DeleteObject(info.hbmColor);
                if (info.hbmMask)
                    ::DeleteObject(info.hbmMask);
            }
        }
        XTPWriteBitmapRecord(ar, first);
        XTPWriteBitmapRecord(ar, second);
        return;
    }
    image.Release();
    // Both records are read before any return, so the archive stands at the next picture whatever
    // this one holds.
    const XTPBitmapRecord first = XTPReadBitmapRecord(ar);
    const XTPBitmapRecord second = XTPReadBitmapRecord(ar);
    if (first.empty)
        return;
    HBITMAP colour = XTPRecordToBitmap(first);
    if (second.empty) {
        image.AttachBitmap(colour);
        return;
    }
    HBITMAP mask = XTPRecordToBitmap(second);
    const BITMAPINFOHEADER& h = first.Info();
    HIMAGELIST list = ImageList_Create(h.biWidth, h.biHeight, ILC_COLOR24 | ILC_MASK, 0, 1);
    // ImageList_Add copies the pixels and ImageList_GetIcon makes a new icon, so the list and both
    // bitmaps can be deleted afterwards. If a step fails, image stays empty.
    if (list && colour && mask && ImageList_Add(list, colour, mask) >= 0)
        image.AttachIcon(ImageList_GetIcon(list, 0, ILD_NORMAL));
    if (list)
        ImageList_Destroy(list);
    if (colour)
        ::DeleteObject(colour);
    if (mask)
        ::DeleteObject(mask);
}
