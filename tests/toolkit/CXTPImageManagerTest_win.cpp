// The icon store under Wine: generated pictures, drawing, the store's loading and lookup rules
// and its archive form, checked through real bitmaps and drawn pixels.
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/common/CXTPColorManager.h"

#include "platform/base/CMemFile.h"
#include "tests/toolkit/ResourceReaderScope.h"
#include "tests/ui/WindowTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
// These tests build small solid-colour icons and bitmaps in memory, hand them to an icon object or
// to a whole store, and judge the result by reading single pixels back. The icon cases cover
// derived pictures, fallbacks and drawing. The store cases cover bulk loading, lookup by command
// and width, and the archive. Icon pictures are drawn over a fixed background, so a clear pixel
// shows that background; alpha pictures are read straight from their section memory. The archive
// tests share a save and a load helper and patch saved bytes at computed offsets, so a change of
// layout must be followed there too.
constexpr COLORREF kBack = RGB(10, 20, 30);

// An icon of width x height in one colour; pixel (0, 0) is transparent when asked, and with
// leftClear the whole left half is.
HICON MakeIcon(int width, int height, COLORREF colour, bool cornerClear = true,
               bool leftClear = false)
{
    // Rows of a bitmap made by CreateBitmap are padded to 16 bits: width 16 gives 31 / 16 * 2 = 2
    // bytes, width 24 gives 4.
    const int stride = (width + 15) / 16 * 2;
    Bytes maskBits(static_cast<size_t>(stride) * height, 0);
    auto isClear = [&](int x, int y) {
        return (cornerClear && x == 0 && y == 0) || (leftClear && x < width / 2);
    };
    // Clear pixels are black in the colour bitmap, as the system's icons have them.
    Bytes colourBits(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The colour rows run bottom-up while the mask rows run top-down, so only the colour
            // row is flipped; with height 15, y = 0 lands in row 14. The fourth byte stays zero
            // throughout, so the system takes transparency from the mask instead of from alpha.
            BYTE* p = colourBits.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
            if (isClear(x, y)) {
                // Mask bits run from the high bit down: x = 0 sets 0x80 in the first byte, x = 9
                // sets 0x40 in the second. A set bit means transparent.
                maskBits[y * stride + x / 8] |= BYTE(0x80 >> (x % 8));
                continue;
            }
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    HBITMAP colourBitmap = XTPCreateSection32(width, height, colourBits.data());
    HBITMAP mask = ::CreateBitmap(width, height, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, colourBitmap};
    // CreateIconIndirect copies both bitmaps, so they are deleted here and the caller owns only
    // the icon.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(colourBitmap);
    ::DeleteObject(mask);
    return icon;
}

// A 32-bit alpha picture (bottom-up) in one colour and alpha.
HBITMAP MakeAlpha(int width, int height, COLORREF colour, BYTE alpha)
{
    Bytes bits(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < bits.size(); i += 4) {
        bits[i] = GetBValue(colour);
        bits[i + 1] = GetGValue(colour);
        bits[i + 2] = GetRValue(colour);
        bits[i + 3] = alpha;
    }
    return XTPCreateSection32(width, height, bits.data());
}

// The bytes (blue, green, red, alpha) of a 32-bit section's pixel, counted from the top.
Bytes SectionPixel(HBITMAP bitmap, int x, int y)
{
    DIBSECTION ds{};
    // GetObject fills a whole DIBSECTION only for a section. For a device-dependent bitmap it
    // returns a smaller size, and the empty result then fails the caller's comparison instead of
    // reading through a null pointer.
    if (!bitmap || ::GetObject(bitmap, sizeof(ds), &ds) != sizeof(ds) || !ds.dsBm.bmBits)
        return {};
    // A positive header height means bottom-up rows: in a picture 15 high, y = 4 is row 15 - 1 - 4
    // = 10.
    const int row = ds.dsBmih.biHeight > 0 ? ds.dsBm.bmHeight - 1 - y : y;
    const BYTE* p = static_cast<const BYTE*>(ds.dsBm.bmBits) + row * ds.dsBm.bmWidthBytes + x * 4;
    return Bytes(p, p + 4);
}

// The colour an icon picture draws at (x, y) over the background colour.
COLORREF DrawnPixel(HICON icon, int x, int y)
{
    // The icon is drawn at its own size from the top left corner, so a pixel beyond its edge reads
    // as background, the same as a transparent one.
    DibSurface s(64, 64);
    s.dc.FillSolidRect(CRect(0, 0, 64, 64), kBack);
    ::DrawIconEx(s.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return s.Pixel(x, y);
}

COLORREF Grey(BYTE g)
{
    return RGB(g, g, g);
}

// Attaching hands the icon handle to the image, so callers pass a fresh handle and never destroy
// it themselves.
CXTPIconImage OwnedIcon(HICON icon)
{
    CXTPIconImage image;
    image.AttachIcon(icon);
    return image;
}

// As with icons, the bitmap belongs to the image from here on and the caller must not delete it.
CXTPIconImage OwnedAlpha(HBITMAP bitmap)
{
    CXTPIconImage image;
    image.AttachBitmap(bitmap);
    return image;
}

}  // namespace

TEST(CXTPImageManagerIconTest, GeneratedPicturesOfIconsAndAlphaPictures)
{
    struct Case {
        COLORREF colour;
        COLORREF faded;
        BYTE grey;
    };
    // Fading lifts a channel of 0 to 76 and leaves 255 alone, so red becomes (255, 76, 76). The
    // grey is no plain average: pure red, green and blue give 139, 195 and 86.
    const Case cases[] = {
        {RGB(255, 255, 255), RGB(255, 255, 255), 255}, {RGB(0, 0, 0), RGB(76, 76, 76), 0},
        {RGB(255, 0, 0), RGB(255, 76, 76), 139},       {RGB(0, 255, 0), RGB(76, 255, 76), 195},
        {RGB(0, 0, 255), RGB(76, 76, 255), 86},
    };
    // The shadow doesn't depend on the picture's colours: all five cases expect colour 31 with
    // each channel cut to three quarters in integer arithmetic, so a channel of 160 would give
    // 120.
    const COLORREF c31 = GetXtremeColor(31);
    const COLORREF shadow =
        RGB(GetRValue(c31) * 3 / 4, GetGValue(c31) * 3 / 4, GetBValue(c31) * 3 / 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        CXTPImageManagerIcon icon(1, 16, 15);
        CXTPIconImage normal = OwnedIcon(MakeIcon(16, 15, c.colour));
        icon.SetNormalIcon(normal);
        // The setter takes the picture out of its argument, which is why each call needs an image
        // of its own.
        EXPECT_TRUE(normal.IsEmpty());  // consumed
        EXPECT_EQ(icon.GetWidth(), 16);
        EXPECT_EQ(icon.GetHeight(), 15);
        EXPECT_EQ(DrawnPixel(icon.GetFadedIcon().GetIconHandle(), 5, 5), c.faded);
        EXPECT_EQ(DrawnPixel(icon.GetDisabledIcon().GetIconHandle(), 5, 5), Grey(c.grey));
        EXPECT_EQ(DrawnPixel(icon.GetShadowIcon().GetIconHandle(), 5, 5), shadow);
        // The transparent pixel stays transparent in every generated picture.
        EXPECT_EQ(DrawnPixel(icon.GetDisabledIcon().GetIconHandle(), 0, 0), kBack);

        CXTPImageManagerIcon alpha(2, 16, 15);
        CXTPIconImage picture = OwnedAlpha(MakeAlpha(16, 15, c.colour, 200));
        alpha.SetNormalIcon(picture);
        ASSERT_TRUE(alpha.IsAlpha());
        // The alpha path must give the same colours as the icon path and keep alpha at 200. The
        // colour bytes are stored as they are, not multiplied by alpha.
        const Bytes faded = SectionPixel(alpha.GetFadedIcon().GetBitmapHandle(), 3, 4);
        EXPECT_EQ(faded, (Bytes{GetBValue(c.faded), GetGValue(c.faded), GetRValue(c.faded), 200}));
        EXPECT_EQ(SectionPixel(alpha.GetDisabledIcon().GetBitmapHandle(), 3, 4),
                  (Bytes{c.grey, c.grey, c.grey, 200}));
        EXPECT_EQ(SectionPixel(alpha.GetShadowIcon().GetBitmapHandle(), 3, 4),
                  (Bytes{GetBValue(shadow), GetGValue(shadow), GetRValue(shadow), 200}));
    }
}

TEST(CXTPImageManagerIconTest, SuppliedPicturesAndFallbacks)
{
    CXTPImageManagerIcon icon(1, 16, 15);
    CXTPIconImage normal = OwnedIcon(MakeIcon(16, 15, RGB(255, 0, 0)));
    icon.SetNormalIcon(normal);
    // Checked falls back to hot, hot to normal.
    EXPECT_EQ(icon.GetCheckedIcon().GetIconHandle(), icon.GetIcon().GetIconHandle());
    EXPECT_EQ(icon.GetHotIcon().GetIconHandle(), icon.GetIcon().GetIconHandle());
    // Asking for the shadow and the faded picture here makes sure both have been generated before
    // the hot picture arrives, so the checks below would notice a stale one.
    EXPECT_NE(DrawnPixel(icon.GetShadowIcon().GetIconHandle(), 2, 2), kBack);
    const HICON fadedBefore = icon.GetFadedIcon().GetIconHandle();
    ASSERT_NE(fadedBefore, nullptr);

    // A hot picture whose left half is clear: the generated pictures are dropped and the
    // shadow is made again, now with the hot picture's outline.
    CXTPIconImage hot = OwnedIcon(MakeIcon(16, 15, RGB(0, 255, 0), false, true));
    icon.SetHotIcon(hot);
    EXPECT_EQ(icon.GetCheckedIcon().GetIconHandle(), icon.GetHotIcon().GetIconHandle());
    EXPECT_NE(icon.GetHotIcon().GetIconHandle(), icon.GetIcon().GetIconHandle());
    // With width 16 the clear half is x < 8, so (2, 2) now shows background while (12, 2) still
    // carries shadow.
    EXPECT_EQ(DrawnPixel(icon.GetShadowIcon().GetIconHandle(), 2, 2), kBack);
    EXPECT_NE(DrawnPixel(icon.GetShadowIcon().GetIconHandle(), 12, 2), kBack);
    // The faded picture is still derived from the red normal picture; from the green hot one it
    // would be (76, 255, 76).
    EXPECT_EQ(DrawnPixel(icon.GetFadedIcon().GetIconHandle(), 5, 5), RGB(255, 76, 76));

    CXTPIconImage checked = OwnedIcon(MakeIcon(16, 15, RGB(0, 0, 255)));
    icon.SetCheckedIcon(checked);
    EXPECT_EQ(DrawnPixel(icon.GetCheckedIcon().GetIconHandle(), 5, 5), RGB(0, 0, 255));
    // A supplied disabled picture wins over the generated one.
    CXTPIconImage disabled = OwnedIcon(MakeIcon(16, 15, RGB(1, 2, 3)));
    icon.SetDisabledIcon(disabled);
    EXPECT_EQ(DrawnPixel(icon.GetDisabledIcon().GetIconHandle(), 5, 5), RGB(1, 2, 3));
    // Clear(FALSE) keeps the normal picture but drops the supplied disabled one, so the next
    // request generates grey 139 from red again.
    icon.Clear(FALSE);
    EXPECT_FALSE(icon.GetIcon().IsEmpty());
    EXPECT_EQ(DrawnPixel(icon.GetDisabledIcon().GetIconHandle(), 5, 5), Grey(139));
}

TEST(CXTPImageManagerIconTest, DrawScalesIconsAndBlendsAlphaPictures)
{
    CXTPImageManagerIcon icon(1, 16, 15);
    CXTPIconImage normal = OwnedIcon(MakeIcon(16, 15, RGB(255, 0, 0), false));
    icon.SetNormalIcon(normal);
    DibSurface s(48, 48);
    s.dc.FillSolidRect(CRect(0, 0, 48, 48), kBack);
    // A zero height is derived from the width in proportion: 16 x 15 drawn at width 32 becomes 32
    // * 15 / 16 = 30 high. Pixel (31, 29) is therefore the last one painted, and column 32 and row
    // 30 stay background. The icon has no clear corner, so (0, 0) can be checked as well.
    icon.Draw(&s.dc, POINT{0, 0}, icon.GetIcon(), SIZE{32, 0});
    EXPECT_EQ(s.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(31, 29), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(32, 10), kBack);
    EXPECT_EQ(s.Pixel(10, 30), kBack);

    CXTPImageManagerIcon alpha(2, 16, 15);
    CXTPIconImage picture = OwnedAlpha(MakeAlpha(16, 15, RGB(255, 0, 0), 128));
    alpha.SetNormalIcon(picture);
    // Alpha pictures are not scaled; the store's lookup test below depends on this when it gets a
    // 16-pixel picture for width 24.
    EXPECT_EQ(alpha.CreateScaledCopy(32), nullptr);
    DibSurface t(32, 32);
    t.dc.FillSolidRect(CRect(0, 0, 32, 32), RGB(255, 255, 255));
    alpha.Draw(&t.dc, POINT{2, 2}, alpha.GetIcon());
    const COLORREF blended = t.Pixel(5, 5);
    // Red at alpha 128 over white keeps red at 255 and leaves green at 255 * 127 / 255 = 127. The
    // tolerance of 2 allows for rounding in the blend.
    EXPECT_EQ(GetRValue(blended), 255);
    EXPECT_NEAR(GetGValue(blended), 127, 2);
    EXPECT_EQ(t.Pixel(1, 1), RGB(255, 255, 255));
    // Without the system's blend function nothing is drawn.
    CXTPImageManager* global = XTPImageManager();
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->IsAlphaBlendAvailable());
    // The blend function is held by the global manager, and swapping it there affects an icon that
    // belongs to no store. It is put back right after the draw, because the manager is shared with
    // whatever runs later in the process.
    XTPAlphaBlendProc old = global->SetAlphaBlendProc(nullptr);
    t.dc.FillSolidRect(CRect(0, 0, 32, 32), RGB(255, 255, 255));
    alpha.Draw(&t.dc, POINT{2, 2}, alpha.GetIcon());
    global->SetAlphaBlendProc(old);
    EXPECT_EQ(t.Pixel(5, 5), RGB(255, 255, 255));
    // An empty picture draws nothing; a silhouette takes the colour.
    CXTPIconImage empty;
    icon.Draw(&t.dc, POINT{0, 0}, empty);
    EXPECT_EQ(t.Pixel(5, 5), RGB(255, 255, 255));
    // Only the shape of the picture matters here: the red icon comes out entirely in the blue that
    // is passed in.
    icon.DrawMono(&t.dc, POINT{0, 0}, icon.GetIcon(), RGB(0, 0, 255));
    EXPECT_EQ(t.Pixel(5, 5), RGB(0, 0, 255));
}

namespace {

// Image i of a strip takes colour i, so a strip can have at most four images.
const COLORREF kStrip[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

// A packed 24-bit bitmap resource of n images of cx x cy in the strip's colours.
Bytes PackedStrip(int n, int cx, int cy)
{
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = n * cx;
    h.biHeight = cy;
    h.biPlanes = 1;
    h.biBitCount = 24;
    // Rows of a packed bitmap are padded to 4 bytes: two images of 24 pixels need 48 * 3 = 144,
    // which is already a multiple, while 50 bytes would become 52.
    const int stride = (n * cx * 3 + 3) / 4 * 4;
    Bytes bytes(40 + static_cast<size_t>(stride) * cy);
    std::memcpy(bytes.data(), &h, 40);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < n * cx; ++x) {
            // Pixels start straight after the 40-byte header, as 24-bit data has no colour table.
            // Every row is the same, so the bottom-up order makes no difference.
            BYTE* p = bytes.data() + 40 + y * stride + x * 3;
            const COLORREF c = kStrip[x / cx];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return bytes;
}

// A screen bitmap of n images of cx x cy; pixel (0, 0) is the mask colour.
HBITMAP Strip(int n, int cx, int cy)
{
    DibSurface s(n * cx, cy);
    for (int i = 0; i < n; ++i)
        s.dc.FillSolidRect(CRect(i * cx, 0, (i + 1) * cx, cy), kStrip[i]);
    // Magenta is not among the strip's colours, so using it as the mask clears this one pixel and
    // nothing else.
    s.dc.SetPixel(0, 0, RGB(255, 0, 255));
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, n * cx, cy);
    HDC mem = ::CreateCompatibleDC(screen);
    // The bitmap has to be selected out again before it is returned, since one that is still
    // selected into a device context can't be selected into another. The caller deletes it.
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::BitBlt(mem, 0, 0, n * cx, cy, s.dc, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

COLORREF IconColour(CXTPImageManager& store, UINT id, int width)
{
    CXTPImageManagerIcon* icon = store.GetImage(id, width);
    // A missing icon gives CLR_INVALID, which equals no strip colour, so the comparison fails
    // cleanly instead of following a null pointer.
    return icon ? DrawnPixel(icon->GetIcon().GetIconHandle(), 5, 5) : CLR_INVALID;
}

std::vector<int> Widths(CXTPImageManagerIconSet* set)
{
    std::vector<int> widths;
    for (POSITION pos = set->GetIcons().GetStartPosition(); pos;) {
        UINT w = 0;
        CXTPImageManagerIcon* icon = nullptr;
        set->GetIcons().GetNextAssoc(pos, w, icon);
        widths.push_back(static_cast<int>(w));
    }
    // The map enumerates in no fixed order, so the widths are sorted to compare with a literal
    // list.
    std::sort(widths.begin(), widths.end());
    return widths;
}

}  // namespace

TEST(CXTPImageManagerTest, LoadingRules)
{
    ResourceReaderScope resources;
    // The layout under type 241 has two commands with a separator between them, and declares
    // images of 16 x 15. The bitmap under type 2 holds two images of 24, which lets one case check
    // that the bitmap's width overrules the layout.
    resources.Resources()[{241, 500}] = ResourceReaderScope::ToolBarLayout({100, 0, 101}, 16, 15);
    resources.Resources()[{2, 600}] = PackedStrip(2, 24, 15);

    struct Case {
        const char* name;
        std::function<BOOL(CXTPImageManager&)> load;
        BOOL result;
        std::function<void(CXTPImageManager&)> check;
    };
    const Case cases[] = {
        {"separator takes no image, the third image serves nobody",
         [](CXTPImageManager& m) {
             HBITMAP strip = Strip(3, 16, 15);
             // The number 500 picks the toolbar layout that supplies the command IDs. The
             // separator uses up no image, so red goes to 100, green to 101, and blue is left
             // over.
             const BOOL ok = m.SetIconsFromBitmap(500, strip, xtpImageNormal);
             ::DeleteObject(strip);
             return ok;
         },
         TRUE,
         [](CXTPImageManager& m) {
             EXPECT_EQ(IconColour(m, 100, 16), RGB(255, 0, 0));
             EXPECT_EQ(IconColour(m, 101, 16), RGB(0, 255, 0));
             EXPECT_EQ(m.GetSets().GetCount(), 2);
             // The mask colour came from pixel (0, 0).
             EXPECT_EQ(DrawnPixel(m.GetImage(100, 16)->GetIcon().GetIconHandle(), 0, 0), kBack);
         }},
        {"toolbar over a 48-pixel bitmap resource: width 24",
         [](CXTPImageManager& m) { return m.SetIconsFromToolBarResource(500, 600); }, TRUE,
         [](CXTPImageManager& m) {
             ASSERT_NE(m.GetIconSet(100), nullptr);
             // 48 pixels shared by two commands give 24 each, not the 16 the layout declares.
             EXPECT_EQ(Widths(m.GetIconSet(100)), std::vector<int>{24});
             EXPECT_EQ(IconColour(m, 101, 24), RGB(0, 255, 0));
         }},
        {"an exact ID list maps a zero entry to command 0",
         [](CXTPImageManager& m) {
             HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 3, 1);
             for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}) {
                 HICON icon = MakeIcon(16, 15, c);
                 // The index -1 appends, and the list keeps its own copy of the image, so the icon
                 // can be destroyed at once.
                 ImageList_ReplaceIcon(list, -1, icon);
                 ::DestroyIcon(icon);
             }
             // An explicit list pairs by position, with no separators: image 0 goes to 7, image 1
             // to command 0 and image 2 to 9.
             const UINT ids[] = {7, 0, 9};
             const BOOL ok = m.SetIconsFromImageList(list, ids, 3, SIZE{0, 0});
             ImageList_Destroy(list);
             return ok;
         },
         TRUE,
         [](CXTPImageManager& m) {
             EXPECT_EQ(IconColour(m, 0, 16), RGB(0, 255, 0));
             EXPECT_EQ(IconColour(m, 9, 16), RGB(0, 0, 255));
         }},
        {"a 32-bit strip not a multiple of the width adds nothing",
         [](CXTPImageManager& m) {
             // 40 / 16 leaves half an image over. The whole strip is refused, even though the two
             // images the IDs ask for would fit.
             HBITMAP strip = MakeAlpha(40, 16, RGB(1, 2, 3), 255);
             const UINT ids[] = {1, 2};
             const BOOL ok = m.AddBitmapImages(strip, ids, 2, SIZE{16, 16}, 0, TRUE);
             ::DeleteObject(strip);
             return ok;
         },
         FALSE, [](CXTPImageManager& m) { EXPECT_EQ(m.GetSets().GetCount(), 0); }},
        {"a 32-bit strip keeps its alpha per section",
         [](CXTPImageManager& m) {
             HBITMAP strip = MakeAlpha(32, 16, RGB(1, 2, 3), 99);
             const UINT ids[] = {1, 2};
             const BOOL ok = m.AddBitmapImages(strip, ids, 2, SIZE{16, 16}, 0, TRUE);
             ::DeleteObject(strip);
             return ok;
         },
         TRUE,
         [](CXTPImageManager& m) {
             ASSERT_NE(m.GetImage(2, 16), nullptr);
             EXPECT_TRUE(m.GetImage(2, 16)->IsAlpha());
             // The colour bytes come back as 3, 2, 1 with alpha 99, so splitting the strip neither
             // multiplies them by alpha nor fills alpha in.
             EXPECT_EQ(SectionPixel(m.GetImage(2, 16)->GetIcon().GetBitmapHandle(), 1, 1),
                       (Bytes{3, 2, 1, 99}));
         }},
        {"a hot picture never creates a command",
         [](CXTPImageManager& m) {
             CXTPIconImage hot = OwnedIcon(MakeIcon(16, 15, RGB(0, 0, 0)));
             const BOOL ok = m.SetIcon(hot, 42, SIZE{0, 0}, xtpImageHot);
             // The picture is taken over even when the call returns FALSE, so a caller can't reuse
             // it after a failure.
             EXPECT_TRUE(hot.IsEmpty());
             return ok;
         },
         FALSE, [](CXTPImageManager& m) { EXPECT_EQ(m.GetIconSet(42), nullptr); }},
        {"a missing toolbar resource", [](CXTPImageManager& m) { return m.SetIcons(501); },
         FALSE, [](CXTPImageManager&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty store, so the counts checked hold only what that case loaded.
        CXTPImageManager store;
        EXPECT_EQ(c.load(store), c.result);
        c.check(store);
    }
}

TEST(CXTPImageManagerTest, LookupScalesTheNearestIconAndKeepsOneCopy)
{
    CXTPImageManager store;
    CXTPIconImage a = OwnedIcon(MakeIcon(16, 16, RGB(255, 0, 0)));
    CXTPIconImage b = OwnedIcon(MakeIcon(32, 32, RGB(255, 0, 0)));
    ASSERT_TRUE(store.SetIcon(a, 5, SIZE{0, 0}));
    ASSERT_TRUE(store.SetIcon(b, 5, SIZE{0, 0}));
    EXPECT_EQ(store.GetImage(6, 16), nullptr);
    // 24 lies exactly between 16 and 32. Both sources are the same red, so the test doesn't depend
    // on which one is scaled.
    CXTPImageManagerIcon* copy = store.GetImage(5, 24);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsScaled());
    EXPECT_EQ(copy->GetExtent(), CSize(24, 24));
    EXPECT_EQ(Widths(store.GetIconSet(5)), (std::vector<int>{16, 24, 32}));
    // Making the copy for 40 removes the one for 24, so the earlier pointer is not used past this
    // point. Code that holds an icon from GetImage must expect a request for another width to drop
    // it.
    CXTPImageManagerIcon* forty = store.GetImage(5, 40);
    ASSERT_NE(forty, nullptr);
    EXPECT_EQ(forty->GetExtent(), CSize(40, 40));
    EXPECT_EQ(Widths(store.GetIconSet(5)), (std::vector<int>{16, 32, 40}));
    // With FALSE the set only looks for an exact width and makes no copy, so this check doesn't
    // change the set.
    EXPECT_EQ(store.GetIconSet(5)->GetIcon(24, FALSE), nullptr);

    // The nearest icon is itself a scaled copy: it survives until its own copy is made.
    CXTPImageManager single;
    CXTPIconImage c = OwnedIcon(MakeIcon(16, 16, RGB(0, 255, 0)));
    single.SetIcon(c, 8, SIZE{0, 0});
    ASSERT_NE(single.GetImage(8, 30), nullptr);
    // The copy of width 30 is nearer to 31 than the original 16, so it is the source of the new
    // copy and must not be deleted first.
    CXTPImageManagerIcon* again = single.GetImage(8, 31);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetExtent(), CSize(31, 31));
    EXPECT_EQ(DrawnPixel(again->GetIcon().GetIconHandle(), 20, 20), RGB(0, 255, 0));
    EXPECT_EQ(Widths(single.GetIconSet(8)), (std::vector<int>{16, 31}));

    // Only an alpha picture: served unscaled.
    CXTPImageManager alpha;
    CXTPIconImage d = OwnedAlpha(MakeAlpha(16, 16, RGB(1, 2, 3), 255));
    alpha.SetIcon(d, 9, SIZE{0, 0});
    CXTPImageManagerIcon* sixteen = alpha.GetImage(9, 24);
    ASSERT_NE(sixteen, nullptr);
    // An alpha picture has no scaled copy, so lookup falls back to the nearest original and the
    // caller has to accept a width other than the one it asked for.
    EXPECT_EQ(sixteen->GetWidth(), 16);
    // A refresh drops scaled copies.
    store.RefreshAll();
    // The copy at 40 goes, while both supplied widths stay.
    EXPECT_EQ(Widths(store.GetIconSet(5)), (std::vector<int>{16, 32}));
}

namespace {

Bytes StoreBytes(CXTPImageManager& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store.Serialize(ar);
        // Closing flushes the archive's buffer into the file; before that the length taken below
        // could be too short.
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// The archive exception's cause, or -1 when the store loads.
int LoadBytes(CXTPImageManager& store, Bytes bytes)
{
    // The file reads directly from the vector's memory without owning it. Taking the bytes by
    // value keeps that memory alive until the archive and the file are gone, and leaves the
    // caller's bytes untouched for the next variant.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        store.Serialize(ar);
    } catch (CArchiveException* e) {
        // The cause is read before Delete, which frees the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

void Append(Bytes& bytes, std::initializer_list<int> values)
{
    for (int v : values)
        bytes.push_back(static_cast<BYTE>(v));
}

void AppendInt(Bytes& bytes, DWORD value)
{
    // Low byte first: 77 becomes 4D 00 00 00.
    Append(bytes, {int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF),
                   int(value >> 24)});
}

}  // namespace

TEST(CXTPImageManagerArchiveTest, OneAlphaIconByteForByte)
{
    CXTPImageManager store;
    HBITMAP bitmap = MakeAlpha(16, 15, RGB(200, 100, 50), 180);
    CXTPIconImage picture = OwnedAlpha(bitmap);
    ASSERT_TRUE(store.SetIcon(picture, 77, SIZE{0, 0}));
    const Bytes bytes = StoreBytes(store);

    Bytes expected;
    Append(expected, {1, 0});
    AppendInt(expected, 77);
    // The marker is stored as one length byte, 21, followed by its characters without a
    // terminator, 22 bytes in all. The later offsets count on that.
    expected.push_back(21);
    for (const char* p = "CXTPImageManagerIcons"; *p; ++p)
        expected.push_back(static_cast<BYTE>(*p));
    Append(expected, {1, 0});
    AppendInt(expected, 16);
    AppendInt(expected, 15);
    AppendInt(expected, 8);
    // The record opens with a 16-bit size, 52, covering the 40-byte header and the 12 zero bytes
    // appended after it.
    Append(expected, {52, 0});
    const size_t headerAt = expected.size();
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 16;
    h.biHeight = 15;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biSizeImage = 16 * 15 * 4;
    expected.insert(expected.end(), reinterpret_cast<BYTE*>(&h), reinterpret_cast<BYTE*>(&h) + 40);
    expected.insert(expected.end(), 12, 0);
    // 16 * 15 * 4 = 960 = 0x03C0, written low byte first.
    Append(expected, {0xC0, 0x03});  // 960 pixel bytes
    for (int i = 0; i < 16 * 15; ++i)
        Append(expected, {50, 100, 200, 180});
    for (int i = 0; i < 7; ++i)  // the normal picture's empty second record and three pictures
        Append(expected, {0, 0});
    ASSERT_EQ(bytes.size(), expected.size());
    // The header is the system's own description: compare what the layout fixes.
    BITMAPINFOHEADER got;
    std::memcpy(&got, bytes.data() + headerAt, 40);
    EXPECT_EQ(got.biSize, 40u);
    EXPECT_EQ(got.biWidth, 16);
    EXPECT_EQ(got.biHeight, 15);
    EXPECT_EQ(got.biBitCount, 32);
    Bytes masked = bytes;
    // The 52 header bytes are overwritten with the expected ones, since fields such as the image
    // size may be filled in differently. Everything before and after them must still match
    // exactly.
    std::memcpy(masked.data() + headerAt, expected.data() + headerAt, 52);
    EXPECT_EQ(masked, expected);

    // And back: a 32-bit section with the same pixels.
    CXTPImageManager loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes), -1);
    CXTPImageManagerIcon* icon = loaded.GetImage(77, 16);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsAlpha());
    EXPECT_EQ(SectionPixel(icon->GetIcon().GetBitmapHandle(), 7, 9), (Bytes{50, 100, 200, 180}));
    // The highest ID is reported as 68266 although 77 is the only command loaded; an ID above that
    // does raise it, as 70000 shows in the next test.
    EXPECT_EQ(loaded.GetHighestId(), 68266u);
}

TEST(CXTPImageManagerArchiveTest, IconsRoundTripWithoutScaledCopies)
{
    CXTPImageManager store;
    CXTPIconImage normal = OwnedIcon(MakeIcon(16, 15, RGB(255, 0, 0)));
    CXTPIconImage hot = OwnedIcon(MakeIcon(16, 15, RGB(0, 255, 0)));
    CXTPIconImage checked = OwnedIcon(MakeIcon(16, 15, RGB(0, 0, 255)));
    // The normal picture has to come first, because a hot picture can't create the command.
    store.SetIcon(normal, 70000, SIZE{0, 0});
    store.SetIcon(hot, 70000, SIZE{0, 0}, xtpImageHot);
    store.SetIcon(checked, 70000, SIZE{0, 0}, xtpImageChecked);
    const HICON before = store.GetImage(70000, 16)->GetIcon().GetIconHandle();
    ASSERT_NE(store.GetImage(70000, 24), nullptr);  // a scaled copy
    const Bytes bytes = StoreBytes(store);

    CXTPImageManager loaded;
    ASSERT_EQ(LoadBytes(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetHighestId(), 70000u);
    ASSERT_NE(loaded.GetIconSet(70000), nullptr);
    EXPECT_EQ(Widths(loaded.GetIconSet(70000)), std::vector<int>{16});
    CXTPImageManagerIcon* icon = loaded.GetIconSet(70000)->GetIcon(16, FALSE);
    ASSERT_NE(icon, nullptr);
    // The first store is still alive and holds its handle, so a different value proves that
    // loading made a new icon.
    EXPECT_NE(icon->GetIcon().GetIconHandle(), before);
    EXPECT_EQ(DrawnPixel(icon->GetIcon().GetIconHandle(), 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(DrawnPixel(icon->GetIcon().GetIconHandle(), 0, 0), kBack);
    EXPECT_EQ(DrawnPixel(icon->GetHotIcon().GetIconHandle(), 5, 5), RGB(0, 255, 0));
    EXPECT_EQ(DrawnPixel(icon->GetCheckedIcon().GetIconHandle(), 5, 5), RGB(0, 0, 255));

    // Version 7: no checked picture (its two empty records gone from the end).
    Bytes old = bytes;
    // Set count, command ID, marker with its length byte, icon count, width and height add up to
    // 38. The offset holds only for the first icon of the first set, and the assertion below
    // guards it against a change of layout.
    const size_t versionAt = 2 + 4 + 22 + 2 + 4 + 4;
    ASSERT_EQ(old[versionAt], 8);
    old[versionAt] = 7;
    old.resize(old.size() - 4);
    CXTPImageManager seven;
    ASSERT_EQ(LoadBytes(seven, old), -1);
    icon = seven.GetImage(70000, 16);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(DrawnPixel(icon->GetIcon().GetIconHandle(), 5, 5), RGB(255, 0, 0));
    // With no checked picture of its own the icon falls back to the hot one, so green is expected,
    // not the blue that was saved.
    EXPECT_EQ(DrawnPixel(icon->GetCheckedIcon().GetIconHandle(), 5, 5), RGB(0, 255, 0));

    // A wrong marker: the bad-class exception, the set already made.
    Bytes wrong = bytes;
    // Offset 7 is the marker's first letter, after the count, the ID and the length byte. The
    // length stays right, so the marker is read in full and fails only on comparison.
    wrong[2 + 4 + 1] = 'X';
    CXTPImageManager marked;
    EXPECT_EQ(LoadBytes(marked, wrong), CArchiveException::badClass);
    ASSERT_NE(marked.GetIconSet(70000), nullptr);
    // The set is created once its ID has been read, before the marker is checked, so a failed load
    // leaves it behind empty. Loading doesn't roll back.
    EXPECT_EQ(marked.GetIconSet(70000)->GetIcons().GetCount(), 0);

    // A truncated archive: end of file.
    Bytes cut(bytes.begin(), bytes.begin() + 20);
    CXTPImageManager truncated;
    EXPECT_EQ(LoadBytes(truncated, cut), CArchiveException::endOfFile);
}

TEST(CXTPImageManagerArchiveTest, AnUntrustworthyBitmapRecordSkipsOnlyItsIcon)
{
    CXTPImageManager store;
    CXTPIconImage normal = OwnedIcon(MakeIcon(16, 15, RGB(255, 0, 0)));
    store.SetIcon(normal, 3, SIZE{0, 0});
    Bytes bytes = StoreBytes(store);
    // The colour record's header size, then its width.
    const size_t recordAt = 2 + 4 + 22 + 2 + 4 + 4 + 4;
    ASSERT_EQ(bytes[recordAt], 52);
    Bytes wide = bytes;
    const DWORD huge = 0x7FFFFFFF;
    // The width follows the 2-byte record size and the header's 4-byte size field. At four bytes a
    // pixel, 0x7FFFFFFF pixels no longer fit in a 32-bit row size.
    std::memcpy(wide.data() + recordAt + 2 + 4, &huge, 4);
    CXTPImageManager loaded;
    // The load must finish without an exception: the icon is left out, but its set is still there.
    EXPECT_EQ(LoadBytes(loaded, wide), -1);
    ASSERT_NE(loaded.GetIconSet(3), nullptr);
    EXPECT_EQ(loaded.GetIconSet(3)->GetIcons().GetCount(), 0);
}
