// Fixtures of the painter tests: a one-colour icon, a surface filled with a sentinel colour and
// a scope that puts the global paint manager back to none.
#pragma once

#include "toolkit/commandbars/XTPCommandBarDefs.h"
#include "toolkit/commandbars/paint/CXTPPaintManager.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPImageManager.h"

#include "tests/ui/WindowTestSupport.h"

#include <memory>
#include <vector>

// No theme paints this.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

inline std::unique_ptr<DibSurface> SentinelSurface(int w, int h)
{
    auto surface = std::make_unique<DibSurface>(w, h);
    surface->dc.FillSolidRect(CRect(0, 0, w, h), kSentinel);
    return surface;
}

// An opaque square icon of one colour.
inline HICON MakeSolidIcon(int size, COLORREF colour)
{
    std::vector<BYTE> colourBits(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < colourBits.size(); i += 4) {
        colourBits[i] = GetBValue(colour);
        colourBits[i + 1] = GetGValue(colour);
        colourBits[i + 2] = GetRValue(colour);
    }
    const int stride = (size + 15) / 16 * 2;
    std::vector<BYTE> maskBits(static_cast<size_t>(stride) * size, 0);
    HBITMAP colourBitmap = XTPCreateSection32(size, size, colourBits.data());
    HBITMAP mask = ::CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, colourBitmap};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(colourBitmap);
    ::DeleteObject(mask);
    return icon;
}

// A stand-alone icon of the store's kind holding a solid picture.
inline std::unique_ptr<CXTPImageManagerIcon> MakeStoreIcon(int size, COLORREF colour)
{
    auto icon = std::make_unique<CXTPImageManagerIcon>(1, size, size);
    CXTPIconImage image;
    image.AttachIcon(MakeSolidIcon(size, colour));
    icon->SetNormalIcon(image);
    return icon;
}

// Leaves no global paint manager behind.
struct PaintManagerScope {
    PaintManagerScope() { CXTPPaintManager::ReleaseInstance(); }
    ~PaintManagerScope() { CXTPPaintManager::ReleaseInstance(); }
};
