// Pictures, the icon with its state variants, and the bitmap helpers.
#include "toolkit/common/CXTPImageManager.h"

#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "platform/fw/CDC.h"

#include <commctrl.h>

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// Holds pictures as icons or 32-bit alpha bitmaps, derives state variants from them and draws
// them. Supplied pictures are copied in by the setters; disabled, faded and shadow pictures are
// generated on first request, kept, and dropped by ClearGenerated when a supplied one changes.
// Generating and copying alpha pictures read pixels with ReadPixels32 and build the result with
// XTPCreateSection32, both using 32-bit bottom-up rows. Draw sends icons to DrawIconEx or an image
// list, and alpha pictures, premultiplied first, to the store's blend function. SetNormalIcon must
// come before the other setters, because it clears their pictures.
struct ScreenDC {
    HDC dc = ::GetDC(nullptr);
    ~ScreenDC() { ::ReleaseDC(nullptr, dc); }
};

// The positive height is what makes the rows bottom-up. Reading and creating share this header, so
// pixels can pass from one to the other without reordering.
BITMAPINFOHEADER Header32(int width, int height)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(h);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    return h;
}

// A bitmap's pixels as 32-bit bottom-up rows (masks come out black and white).
bool ReadPixels32(HBITMAP bitmap, int& width, int& height, std::vector<BYTE>& pixels)
{
    BITMAP bm{};
    if (!bitmap || !::GetObject(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    width = bm.bmWidth;
    height = bm.bmHeight;
    try {
        // Four bytes a pixel with no row padding: a 16 x 16 bitmap needs 1024 bytes. Running out
        // of memory counts as an unreadable bitmap.
        pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header = Header32(width, height);
    ScreenDC screen;
    // GetDIBits returns the number of rows copied, so a partial read also counts as failure.
    return ::GetDIBits(screen.dc, bitmap, 0, height, pixels.data(),
                       reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == height;
}

enum class Generate { fade, shadow, disable };

// A new picture made from source by one of the generators; empty when it cannot be read.
void GeneratePicture(const CXTPIconImage& source, CXTPIconImage& target, Generate kind,
                     COLORREF shadow)
{
    // Emptied first, so any failure below leaves target empty and the getter that asked tries
    // again at its next call.
    target.Release();
    if (source.IsEmpty())
        return;
    int width = 0, height = 0;
    std::vector<BYTE> colour;
    if (source.IsAlpha()) {
        if (!ReadPixels32(source.GetBitmapHandle(), width, height, colour))
            return;
        const size_t n = colour.size() / 4;
        if (kind == Generate::fade)
            XTPFadeAlphaPixels(colour.data(), n);
        else if (kind == Generate::shadow)
            XTPShadowAlphaPixels(colour.data(), n, shadow);
        else
            XTPDisableAlphaPixels(colour.data(), n);
        if (HBITMAP made = XTPCreateSection32(width, height, colour.data()))
            target.AttachBitmap(made);
        return;
    }
    // In this case the faded picture is a plain copy of the icon, with no pixel work.
    if (kind == Generate::fade && IsLowColor(nullptr)) {
        target.AttachIcon(::CopyIcon(source.GetIconHandle()));
        return;
    }
    ICONINFO info{};
    if (!::GetIconInfo(source.GetIconHandle(), &info))
        return;
    std::vector<BYTE> mask;
    int mw = 0, mh = 0;
    // The generators pair each colour pixel with its mask pixel, so both bitmaps must be readable
    // and equal in size. An icon without a colour bitmap gets no generated picture.
    if (info.hbmColor && ReadPixels32(info.hbmColor, width, height, colour) &&
        ReadPixels32(info.hbmMask, mw, mh, mask) && mw == width && mh == height) {
        const size_t n = colour.size() / 4;
        if (kind == Generate::fade)
            XTPFadeIconPixels(colour.data(), mask.data(), n);
        else if (kind == Generate::shadow)
            XTPShadowIconPixels(colour.data(), mask.data(), n, shadow);
        else
            XTPDisableIconPixels(colour.data(), mask.data(), n);
        if (HBITMAP made = XTPCreateSection32(width, height, colour.data())) {
            // The new icon takes over the source's mask. CreateIconIndirect copies both bitmaps,
            // so they are still ours to delete.
            ICONINFO out{TRUE, 0, 0, info.hbmMask, made};
            target.AttachIcon(::CreateIconIndirect(&out));
            ::DeleteObject(made);
        }
    }
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
}

// Gives a new icon of width w that the caller owns, or null. The height follows the proportions of
// extent: 32 x 30 scaled to width 16 gives MulDiv(30, 16, 32) = 15.
HICON ScaleIcon(HICON icon, CSize extent, int w)
{
    if (!icon || w == 0 || extent.cx == 0 || extent.cy == 0)
        return nullptr;
    if (w == extent.cx)
        return ::CopyIcon(icon);
    HIMAGELIST list =
        ImageList_Create(w, ::MulDiv(extent.cy, w, extent.cx), ILC_COLOR32 | ILC_MASK, 1, 1);
    if (!list)
        return nullptr;
    HICON scaled = nullptr;
    // The image list does the scaling: an icon added to it is fitted to the list's image size.
    if (ImageList_ReplaceIcon(list, -1, icon) >= 0)
        scaled = ImageList_GetIcon(list, 0, ILD_NORMAL);
    ImageList_Destroy(list);
    return scaled;
}

}  // namespace

// ---- bitmap helpers

CSize GetIconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return CSize(0, 0);
    BITMAP bm{};
    ::GetObject(info.hbmMask, sizeof(bm), &bm);
    // An icon without a colour bitmap keeps its two masks stacked in one bitmap, so a 32 x 64 mask
    // means a 32 x 32 icon.
    CSize size(bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return size;
}

// Gives a bitmap the caller must delete, or null. When given, pixels must hold width * height * 4
// bytes, and both sizes must be positive.
HBITMAP XTPCreateSection32(int width, int height, const BYTE* pixels)
{
    BITMAPINFO info{};
    info.bmiHeader = Header32(width, height);
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits && pixels)
        std::memcpy(bits, pixels, static_cast<size_t>(width) * height * 4);
    return section;
}

BOOL XTPBitmapToRecord(HBITMAP bitmap, XTPBitmapRecord& record)
{
    // Reset first, so a caller that ignores the result still finds an empty record after a
    // failure.
    record = XTPBitmapRecord{};
    BITMAP bm{};
    if (!bitmap || !::GetObject(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return FALSE;
    // GetDIBits writes the colour table or masks right behind the header. 256 entries is the most
    // it needs, for an 8-bit bitmap.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    // biBitCount stays 0: that, with a null buffer, makes GetDIBits fill in the header instead of
    // converting pixels.
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    ScreenDC screen;
    // The first call describes the bitmap in its own depth, the second fills masks or colours.
    if (!::GetDIBits(screen.dc, bitmap, 0, bm.bmHeight, nullptr,
                     reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return FALSE;
    record.empty = false;
    std::memcpy(record.header, &info.header, sizeof(info.header));
    try {
        // The system may leave biSizeImage at 0. The size is then taken as four bytes a pixel, so
        // 16 x 16 gives 1024.
        const size_t size = info.header.biSizeImage
                                ? info.header.biSizeImage
                                : static_cast<size_t>(bm.bmWidth) * 4 * bm.bmHeight;
        // The buffer is made large enough for both size figures while GetDIBits writes to it, and
        // cut back to size afterwards.
        record.pixels.assign(std::max(size, record.NeededBytes()), 0);
        if (::GetDIBits(screen.dc, bitmap, 0, bm.bmHeight, record.pixels.data(),
                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != bm.bmHeight) {
            record = XTPBitmapRecord{};
            return FALSE;
        }
        record.pixels.resize(size);
    } catch (const std::bad_alloc&) {
        record = XTPBitmapRecord{};
        return FALSE;
    }
    // Copied after the second call because only then is the table filled. 12 bytes are three
    // 4-byte entries, enough for the three colour masks of a 16- or 32-bit bitmap.
    std::memcpy(record.header + sizeof(BITMAPINFOHEADER), info.colours, 12);
    return TRUE;
}

HBITMAP XTPRecordToBitmap(const XTPBitmapRecord& record)
{
    if (record.empty)
        return nullptr;
    // Room for a full colour table: the record keeps only its first 12 bytes.
    struct {
        BYTE header[sizeof(BITMAPINFOHEADER)];
        RGBQUAD colours[256];
    } info{};
    std::memcpy(&info, record.header, sizeof(record.header));
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                         DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && bits) {
        DIBSECTION ds{};
        ::GetObject(section, sizeof(ds), &ds);
        // bmWidthBytes includes row padding, so room is the section's true size. The smaller
        // figure wins: with room for 1024 bytes and 512 in the record, 512 are copied and the rest
        // stays zero.
        const size_t room = static_cast<size_t>(ds.dsBm.bmWidthBytes) * ds.dsBm.bmHeight;
        std::memcpy(bits, record.pixels.data(), std::min(room, record.pixels.size()));
    }
    return section;
}

BOOL GetBitmapBits32(HDC, HBITMAP bitmap, XTPBitmapRecord& record)
{
    if (!XTPBitmapToRecord(bitmap, record))
        return FALSE;
    // The record was already filled in the bitmap's own depth, so it is emptied again before
    // refusing.
    if (record.Info().biBitCount != 32) {
        record = XTPBitmapRecord{};
        return FALSE;
    }
    return TRUE;
}

HBITMAP CopyAlphaBitmap(HBITMAP bitmap)
{
    int width = 0, height = 0;
    std::vector<BYTE> pixels;
    if (!ReadPixels32(bitmap, width, height, pixels))
        return nullptr;
    return XTPCreateSection32(width, height, pixels.data());
}

// AlphaBlend expects colours already multiplied by their alpha. The source bitmap is left as it
// is, so it can still be copied, stored or used to generate variants.
HBITMAP CreatePremultipliedBitmap(HBITMAP bitmap)
{
    int width = 0, height = 0;
    std::vector<BYTE> pixels;
    if (!ReadPixels32(bitmap, width, height, pixels))
        return nullptr;
    XTPPremultiplyPixels(pixels.data(), pixels.size() / 4);
    return XTPCreateSection32(width, height, pixels.data());
}

// ---- CXTPIconImage

CXTPIconImage::CXTPIconImage(CXTPIconImage&& other) noexcept
    : m_icon(std::exchange(other.m_icon, nullptr)),
      m_bitmap(std::exchange(other.m_bitmap, nullptr)),
      m_premultiplied(std::exchange(other.m_premultiplied, nullptr)),
      m_owned(std::exchange(other.m_owned, TRUE))
{
}

// Takes the handles and the ownership flag together and leaves other empty. Without the self test,
// Release would destroy the very handles about to be moved.
CXTPIconImage& CXTPIconImage::operator=(CXTPIconImage&& other) noexcept
{
    if (this != &other) {
        Release();
        m_icon = std::exchange(other.m_icon, nullptr);
        m_bitmap = std::exchange(other.m_bitmap, nullptr);
        m_premultiplied = std::exchange(other.m_premultiplied, nullptr);
        m_owned = std::exchange(other.m_owned, TRUE);
    }
    return *this;
}

// The image only borrows the handle: Release forgets it without destroying it, so the caller must
// keep the icon alive while the image is in use.
CXTPIconImage CXTPIconImage::WrapIcon(HICON icon)
{
    CXTPIconImage image;
    image.m_icon = icon;
    image.m_owned = FALSE;
    return image;
}

CXTPIconImage CXTPIconImage::WrapBitmap(HBITMAP bitmap)
{
    CXTPIconImage image;
    image.m_bitmap = bitmap;
    image.m_owned = FALSE;
    return image;
}

// Borrows both handles but not the premultiplied bitmap. A wrapper makes its own when needed and
// frees it itself, so two images never delete the same one.
CXTPIconImage CXTPIconImage::WrapShared(const CXTPIconImage& other)
{
    CXTPIconImage image;
    image.m_icon = other.m_icon;
    image.m_bitmap = other.m_bitmap;
    image.m_owned = FALSE;
    return image;
}

// Takes ownership, because Release sets m_owned back to TRUE. Do not pass the handle already held
// here: an owned one would be destroyed first.
void CXTPIconImage::AttachIcon(HICON icon)
{
    Release();
    m_icon = icon;
}

void CXTPIconImage::AttachBitmap(HBITMAP bitmap)
{
    Release();
    m_bitmap = bitmap;
}

// Makes copies that this image owns, even when other only borrows its handles. The premultiplied
// bitmap is not copied; EnsurePremultiplied builds it again on demand.
void CXTPIconImage::CopyFrom(const CXTPIconImage& other)
{
    if (&other == this)
        return;
    Release();
    if (other.m_icon)
        m_icon = ::CopyIcon(other.m_icon);
    if (other.m_bitmap)
        m_bitmap = CopyAlphaBitmap(other.m_bitmap);
}

void CXTPIconImage::Release()
{
    if (m_owned) {
        if (m_icon)
            ::DestroyIcon(m_icon);
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
    }
    // Outside the ownership test because this bitmap is made by the image itself, even in a
    // wrapper around borrowed handles.
    if (m_premultiplied)
        ::DeleteObject(m_premultiplied);
    m_icon = nullptr;
    m_bitmap = nullptr;
    m_premultiplied = nullptr;
    m_owned = TRUE;
}

CSize CXTPIconImage::GetExtent() const
{
    if (m_icon)
        return GetIconSize(m_icon);
    BITMAP bm{};
    if (m_bitmap && ::GetObject(m_bitmap, sizeof(bm), &bm))
        return CSize(bm.bmWidth, bm.bmHeight);
    return CSize(0, 0);
}

// Builds the bitmap once and keeps it until Release. An icon qualifies only if its colour bitmap
// is 32-bit; otherwise the answer is FALSE.
BOOL CXTPIconImage::EnsurePremultiplied()
{
    if (m_premultiplied)
        return TRUE;
    if (m_bitmap) {
        m_premultiplied = CreatePremultipliedBitmap(m_bitmap);
    } else if (m_icon) {
        ICONINFO info{};
        if (::GetIconInfo(m_icon, &info)) {
            BITMAP bm{};
            if (info.hbmColor && ::GetObject(info.hbmColor, sizeof(bm), &bm) &&
                bm.bmBitsPixel == 32)
                m_premultiplied = CreatePremultipliedBitmap(info.hbmColor);
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
        }
    }
    return m_premultiplied != nullptr;
}

// ---- CXTPImageManagerIcon

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT id, int width, int height,
                                           CXTPImageManagerIconSet* set)
    : m_id(id), m_width(width), m_height(height), m_set(set)
{
}

CXTPImageManagerIcon::~CXTPImageManagerIcon()
{
    Clear(TRUE);
}

// A supplied disabled picture wins. Otherwise one is generated from the normal picture and kept
// apart from m_disabled, so that Serialize never stores it.
CXTPIconImage& CXTPImageManagerIcon::GetDisabledIcon()
{
    if (!m_disabled.IsEmpty())
        return m_disabled;
    if (m_disabledGenerated.IsEmpty())
        GeneratePicture(m_normal, m_disabledGenerated, Generate::disable, 0);
    return m_disabledGenerated;
}

CXTPIconImage& CXTPImageManagerIcon::GetFadedIcon()
{
    if (m_faded.IsEmpty())
        GeneratePicture(m_normal, m_faded, Generate::fade, 0);
    return m_faded;
}

// Made from the hot picture, or the normal one when there is none. The colour is fixed when the
// shadow is made, so a later colour change shows only after ClearGenerated.
CXTPIconImage& CXTPImageManagerIcon::GetShadowIcon()
{
    if (m_shadow.IsEmpty())
        GeneratePicture(GetHotIcon(), m_shadow, Generate::shadow,
                        XTPShadowColor(GetXtremeColor(31)));
    return m_shadow;
}

// Copies image and then empties it; if it was a wrapper, the caller's handle survives. It must not
// be one of this icon's own pictures, since Clear runs before the copy. The icon's size is taken
// from the picture itself.
void CXTPImageManagerIcon::SetNormalIcon(CXTPIconImage& image)
{
    Clear(TRUE);
    m_normal.CopyFrom(image);
    image.Release();
    const CSize extent = m_normal.GetExtent();
    m_width = extent.cx;
    m_height = extent.cy;
    // Cleared before the set is refreshed, because the refresh may drop scaled copies.
    m_scaled = FALSE;
    if (m_set)
        m_set->RefreshAll();
}

void CXTPImageManagerIcon::SetSupplied(CXTPIconImage& target, CXTPIconImage& image)
{
    // A generated picture may come from the one being replaced, as the shadow does from the hot
    // picture, so all of them are dropped and made again on demand.
    ClearGenerated();
    target.CopyFrom(image);
    image.Release();
}

void CXTPImageManagerIcon::SetHotIcon(CXTPIconImage& image)
{
    SetSupplied(m_hot, image);
}

void CXTPImageManagerIcon::SetCheckedIcon(CXTPIconImage& image)
{
    SetSupplied(m_checked, image);
}

void CXTPImageManagerIcon::SetDisabledIcon(CXTPIconImage& image)
{
    SetSupplied(m_disabled, image);
}

// With all FALSE the normal picture stays, and the generated ones can be rebuilt from it.
void CXTPImageManagerIcon::Clear(BOOL all)
{
    ClearGenerated();
    m_hot.Release();
    m_checked.Release();
    m_disabled.Release();
    if (all)
        m_normal.Release();
}

void CXTPImageManagerIcon::ClearGenerated()
{
    m_faded.Release();
    m_shadow.Release();
    m_disabledGenerated.Release();
}

CXTPImageManagerIcon* CXTPImageManagerIcon::CreateScaledCopy(int width)
{
    if (m_normal.IsEmpty() || m_normal.IsAlpha())
        return nullptr;
    const CSize extent = m_normal.GetExtent();
    if (extent.cx == 0 || extent.cy == 0 || width == 0)
        return nullptr;
    // Every picture is scaled before the copy joins the set: its normal picture refreshes the
    // set, which may drop this icon when it is itself a scaled copy.
    auto scaled = [&](const CXTPIconImage& from) {
        // Stays empty for a missing or alpha variant, which the copy then does without.
        // Proportions come from the normal picture's extent for each variant.
        CXTPIconImage to;
        if (!from.IsEmpty() && !from.IsAlpha())
            to.AttachIcon(ScaleIcon(from.GetIconHandle(), extent, width));
        return to;
    };
    CXTPIconImage normal = scaled(m_normal);
    if (normal.IsEmpty())
        return nullptr;
    CXTPIconImage disabled = scaled(m_disabled);
    CXTPIconImage hot = scaled(m_hot);
    CXTPIconImage checked = scaled(m_checked);
    auto* copy =
        new CXTPImageManagerIcon(m_id, width, ::MulDiv(extent.cy, width, extent.cx), m_set);
    // The normal picture goes in first because SetNormalIcon clears the other variants.
    copy->SetNormalIcon(normal);
    if (!disabled.IsEmpty())
        copy->SetDisabledIcon(disabled);
    if (!hot.IsEmpty())
        copy->SetHotIcon(hot);
    if (!checked.IsEmpty())
        copy->SetCheckedIcon(checked);
    // The copy is not yet marked as scaled. Its caller has to call SetScaled, or ExchangeIconSet
    // would store it like a supplied icon.
    return copy;
}

// An icon without a set, or whose set has no manager, uses the process-wide store.
CXTPImageManager* CXTPImageManagerIcon::GetImageManager() const
{
    CXTPImageManager* manager = m_set ? m_set->GetImageManager() : nullptr;
    return manager ? manager : XTPImageManager();
}

void CXTPImageManagerIcon::Draw(CDC* dc, POINT pt, CXTPIconImage& image, SIZE size)
{
    if (image.IsEmpty() || !dc)
        return;
    int cx = size.cx ? size.cx : m_width;
    // A missing height follows the icon's proportions: a 16 x 15 icon drawn with size 32 x 0
    // becomes 32 x 30. The test on m_width avoids dividing by zero.
    int cy = size.cy ? size.cy : (m_width ? cx * m_height / m_width : 0);
    int x = pt.x;
    if (!image.IsAlpha()) {
        CXTPImageManager* manager = GetImageManager();
        if (manager && manager->IsMirrored()) {
            // DrawIconEx flips the icon when the width is negative and draws leftwards from x.
            // With x 10 and cx 16 it gets 26 and -16, which still covers 10 to 26.
            x += cx;
            cx = -cx;
        }
        if (::GetDeviceCaps(dc->GetSafeHdc(), TECHNOLOGY) == DT_RASPRINTER) {
            HIMAGELIST list = ImageList_Create(cx < 0 ? -cx : cx, cy, ILC_COLOR24 | ILC_MASK, 1, 1);
            if (list) {
                ImageList_ReplaceIcon(list, -1, image.GetIconHandle());
                ImageList_Draw(list, 0, dc->GetSafeHdc(), x, pt.y, ILD_NORMAL);
                ImageList_Destroy(list);
            }
            return;
        }
        ::DrawIconEx(dc->GetSafeHdc(), x, pt.y, image.GetIconHandle(), cx, cy, 0, nullptr,
                     DI_NORMAL);
        return;
    }
    if (!image.EnsurePremultiplied())
        return;
    CXTPImageManager* global = XTPImageManager();
    XTPAlphaBlendProc blend = global ? global->GetAlphaBlendProc() : nullptr;
    // Without a blend function, alpha pictures are not drawn at all.
    if (!blend)
        return;
    const CSize extent = image.GetExtent();
    HDC source = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The previous bitmap is selected back before the DC goes, because Release could not delete a
    // bitmap still selected into a DC.
    HGDIOBJ old = ::SelectObject(source, image.GetPremultiplied());
    // 255 leaves the overall opacity full, so only each pixel's own alpha decides.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    blend(dc->GetSafeHdc(), x, pt.y, cx, cy, source, 0, 0, extent.cx, extent.cy, bf);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

void CXTPImageManagerIcon::DrawMono(CDC* dc, POINT pt, CXTPIconImage& image, COLORREF colour)
{
    if (image.IsAlpha() || image.IsEmpty() || !dc)
        return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    CXTPImageManager* manager = GetImageManager();
    if (!manager || !manager->IsMirrored()) {
        ::DrawStateA(dc->GetSafeHdc(), brush, nullptr,
                     reinterpret_cast<LPARAM>(image.GetIconHandle()), 0, pt.x, pt.y, 0, 0,
                     DST_ICON | DSS_MONO);
    } else {
        // The icon is first drawn flipped onto a white bitmap, and that bitmap is then drawn in
        // mono, since DrawStateA is given no negative width to flip with.
        const int w = m_width, h = m_height;
        HDC mem = ::CreateCompatibleDC(dc->GetSafeHdc());
        // Made from the target DC, not from mem: a new memory DC holds a monochrome bitmap, and
        // one compatible with it would lose the colours.
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc->GetSafeHdc(), w, h);
        // Selected back out before DrawStateA uses the bitmap, as a bitmap can be selected into
        // only one DC at a time.
        HGDIOBJ old = ::SelectObject(mem, bitmap);
        RECT all{0, 0, w, h};
        ::FillRect(mem, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::DrawIconEx(mem, w, 0, image.GetIconHandle(), -w, h, 0, nullptr, DI_NORMAL);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
        ::DrawStateA(dc->GetSafeHdc(), brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, pt.x,
                     pt.y, w, h, DST_BITMAP | DSS_MONO);
        ::DeleteObject(bitmap);
    }
    ::DeleteObject(brush);
}
