// Feeds arbitrary bytes to the icon store's archive layout: the set enumeration, the marker,
// the icon enumeration and each icon's height, version and bitmap records.
#include "platform/base/CMemFile.h"
#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/common/XTPIconPixels.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void ReadIcon(CArchive& ar)
{
    LONG height = 0, version = 0;
    ar >> height >> version;
    const int pictures = version > 7 ? 4 : 3;
    for (int i = 0; i < 2 * pictures; ++i) {
        const XTPBitmapRecord record = XTPReadBitmapRecord(ar);
        if (!record.empty && record.pixels.size() > record.NeededBytes())
            std::abort();
    }
}

void ReadStore(CXTPPropExchange& px)
{
    std::unique_ptr<CXTPPropExchangeEnumerator> sets(px.GetEnumerator("IconSet"));
    // A real store has a handful of sets and icons; the cap keeps a forged count from spinning.
    int budget = 64;
    for (POSITION pos = sets->GetPosition(0); pos && budget-- > 0;) {
        std::unique_ptr<CXTPPropExchange> set(sets->GetNext(pos));
        int id = 0;
        ExchangeInt(set.get(), "Id", &id);
        CString check;
        ExchangeStringDefault(set.get(), "CheckSum", &check, "CXTPImageManagerIcons");
        if (check != "CXTPImageManagerIcons")
            return;
        std::unique_ptr<CXTPPropExchangeEnumerator> icons(set->GetEnumerator("Icon"));
        for (POSITION at = icons->GetPosition(0); at && budget-- > 0;) {
            std::unique_ptr<CXTPPropExchange> icon(icons->GetNext(at));
            int width = 16;
            ExchangeIntDefault(icon.get(), "Width", &width, 16);
            CArchive* ar = icon->GetArchive("Data");
            try {
                ReadIcon(*ar);
            } catch (CArchiveException* e) {
                e->Delete();
            }
            icon->ReleaseArchive("Data", ar);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CXTPPropExchangeArchive px(ar);
    try {
        ReadStore(px);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
