// CISImageEx: lifetime, buffers, ownership, palettes and attributes.
#include "image/CISImageEx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Buffer size of a packed image, in 64 bits; false when it cannot be addressed.
bool ImageBytes(UINT width, UINT height, UINT bits, size_t& bytes)
{
    // A 1-bit row rounds up to whole bytes, so 10 pixels take 2; rows have no other padding.
    const uint64_t row = bits == 1 ? (uint64_t(width) + 7) / 8 : uint64_t(width) * (bits / 8);
    if (row && height > UINT64_MAX / row)
        return false;
    const uint64_t total = row * height;
    if (total > uint64_t(PTRDIFF_MAX))
        return false;
    bytes = size_t(total);
    return true;
}

}  // namespace

CISImageEx::CISImageEx() = default;

CISImageEx::~CISImageEx()
{
    // Not virtual dispatch: a derived part is already gone here.
    CISImageEx::Free();
}

// Each block goes back to the allocator it came from. Clearing both pointers makes GetPixels null
// whatever OwnedByLibrary says, and a second call releases nothing.
void CISImageEx::Free()
{
    if (LibraryPixels)
        GlobalFree(LibraryPixels);
    delete[] OwnPixels;
    LibraryPixels = nullptr;
    OwnPixels = nullptr;
    Width = Height = BitsPerPixel = ColorCount = 0;
}

// Frees first, so a failed call leaves the image empty. The new pixels are uninitialised, and the
// palette and attributes keep their old values.
int CISImageEx::Create(UINT width, UINT height, UINT bitsPerPixel)
{
    Free();
    size_t bytes = 0;
    if (!ImageBytes(width, height, bitsPerPixel, bytes))
        return kImageOutOfMemory;
    // A zero-sized image still gets one byte, so IsEmpty is false for it.
    OwnPixels = new (std::nothrow) BYTE[bytes ? bytes : 1];
    if (!OwnPixels)
        return kImageOutOfMemory;
    OwnedByLibrary = 0;
    Width = width;
    Height = height;
    BitsPerPixel = bitsPerPixel;
    // 2 for 1 bit, 256 for 8 bits, and 0 for depths without a palette.
    ColorCount = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
    return kImageOk;
}

int CISImageEx::CreateSize(const SIZE& size, UINT bitsPerPixel)
{
    return Create(UINT(size.cx), UINT(size.cy), bitsPerPixel);
}

int CISImageEx::CreateRGB24(const SIZE& size) { return CreateSize(size, 24); }

// Ownership passes to this image, and Free later hands the block to GlobalFree. The current block
// is released first, so pixels must not point to it.
void CISImageEx::AttachLibraryPixels(BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel)
{
    Free();
    LibraryPixels = pixels;
    OwnedByLibrary = 1;
    Width = width;
    Height = height;
    BitsPerPixel = bitsPerPixel;
    ColorCount = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
}

// Moves the buffer without copying pixels; an empty source leaves this image empty. FileName and
// ReadIndex are not taken over, so this image keeps its own.
int CISImageEx::TakeOver(CISImageEx& other)
{
    Free();
    if (&other == this || other.IsEmpty())
        return kImageEmpty;
    if (other.OwnedByLibrary) {
        LibraryPixels = other.LibraryPixels;
        OwnedByLibrary = 1;
        // Without this, both images would free the same block.
        other.LibraryPixels = nullptr;
        other.OwnedByLibrary = 0;
    } else {
        OwnPixels = other.OwnPixels;
        OwnedByLibrary = 0;
        other.OwnPixels = nullptr;
    }
    Width = other.Width;
    Height = other.Height;
    BitsPerPixel = other.BitsPerPixel;
    ColorCount = other.ColorCount;
    std::copy(other.Palette, other.Palette + std::min(ColorCount, 256u), Palette);
    FileType = other.FileType;
    ResolutionX = other.ResolutionX;
    ResolutionY = other.ResolutionY;
    ResolutionUnit = other.ResolutionUnit;
    other.Width = other.Height = other.BitsPerPixel = other.ColorCount = 0;
    return kImageOk;
}

int CISImageEx::Copy(const CISImageEx& src)
{
    // Must come before Free, which would release the very pixels to be copied.
    if (&src == this)
        return IsEmpty() ? kImageEmptySource : kImageOk;
    Free();
    if (src.Width == 0 || src.Height == 0 || src.IsEmpty())
        return kImageEmptySource;
    const int status = Create(src.Width, src.Height, src.BitsPerPixel);
    if (status != kImageOk)
        return status;
    std::memcpy(GetPixels(), src.GetPixels(), size_t(GetRowBytes()) * Height);
    CopyPaletteAndAttributes(src);
    return kImageOk;
}

UINT CISImageEx::GetRowBytes() const
{
    switch (BitsPerPixel) {
    case 1: return (Width + 7) / 8;
    case 8: return Width;
    case 24: return Width * 3;
    case 32: return Width * 4;
    default: return 0;
    }
}

void CISImageEx::SetGreyPalette()
{
    for (int i = 0; i < 256; ++i)
        Palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    ColorCount = 256;
}

bool CISImageEx::IsGreyPalette() const
{
    // The reserved byte of a palette entry is not compared below.
    if (IsEmpty() || BitsPerPixel != 8 || ColorCount != 256)
        return false;
    for (int i = 0; i < 256; ++i)
        if (Palette[i].rgbBlue != i || Palette[i].rgbGreen != i || Palette[i].rgbRed != i)
            return false;
    return true;
}

void CISImageEx::CopyAttributes(const CISImageEx& other)
{
    ResolutionX = other.ResolutionX;
    ResolutionY = other.ResolutionY;
    ResolutionUnit = other.ResolutionUnit;
    FileName = other.FileName;
    ReadIndex = other.ReadIndex;
    FileType = other.FileType;
}

// Sets the depth without touching the buffer, so the pixels must already be laid out as in other.
// Copy ensures this by first creating the buffer at the source's size and depth.
void CISImageEx::CopyPaletteAndAttributes(const CISImageEx& other)
{
    std::copy(other.Palette, other.Palette + std::min(other.ColorCount, 256u), Palette);
    ColorCount = other.ColorCount;
    BitsPerPixel = other.BitsPerPixel;
    CopyAttributes(other);
}

// Index 0 is black and 1 is white. ToTwoColour8 uses this on 8-bit images too, so ColorCount can
// be 2 at that depth.
void CISImageEx::SetBlackWhitePalette()
{
    Palette[0] = RGBQUAD{0, 0, 0, 0};
    Palette[1] = RGBQUAD{255, 255, 255, 255};
    ColorCount = 2;
}

// The library's status after a call that failed; never 0 for a failure.
int CISImageEx::LibraryStatus() const
{
    const UINT code = _is6_GetLastError();
    return code ? int(code) : int(kIs6ErrBadArgument);
}
