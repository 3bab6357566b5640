// CQuickBitmap: lifetime, storage and per-pixel access.
#include "image/CQuickBitmap.h"

#include "image/QuickBitmapLevels.h"
#include "image/CIntImage.h"
#include "platform/base/CException.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace quick_levels;

namespace {

BYTE* AllocateBytes(size_t bytes)
{
    BYTE* p = new (std::nothrow) BYTE[bytes ? bytes : 1];
    if (!p)
        AfxThrowMemoryException();
    return p;
}

// Zeroes height rows of rowBytes over the cores: a fresh buffer's pages are then first touched
// on several threads instead of one.
void ZeroRows(BYTE* p, int height, size_t rowBytes)
{
    ParallelRows(height, [&](int y0, int y1) {
        std::memset(p + size_t(y0) * rowBytes, 0, size_t(y1 - y0) * rowBytes);
    }, int(rowBytes));
}

BITMAPINFOHEADER* NewHeader(int width, int height)
{
    auto* h = new (std::nothrow) BITMAPINFOHEADER;
    if (!h)
        AfxThrowMemoryException();
    std::memset(h, 0, sizeof *h);
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = height;  // positive: bottom-up rows
    h->biPlanes = 1;
    h->biBitCount = 32;
    h->biCompression = BI_RGB;
    return h;
}

}  // namespace

CQuickBitmap::CQuickBitmap() = default;

CQuickBitmap::~CQuickBitmap() { ReleaseAll(); }

void CQuickBitmap::ReleaseAll()
{
    delete Header;
    delete[] Bits;
    delete[] Fraction;
    Header = nullptr;
    Bits = nullptr;
    Fraction = nullptr;
}

void CQuickBitmap::AllocateFraction()
{
    delete[] Fraction;
    Fraction = nullptr;
    const size_t bytes = PixelCount() * 3;
    Fraction = AllocateBytes(bytes);
    ZeroRows(Fraction, Height, size_t(Width) * 3);
}

void CQuickBitmap::Create(int width, int height)
{
    RoundMasked = FALSE;
    if (Bits && width == Width && height == Height) {
        delete[] Fraction;
        Fraction = nullptr;
        if (FractionEnabled)
            AllocateFraction();
        Clear();
        return;
    }
    ReleaseAll();
    Width = Height = 0;
    if (width <= 0 || height <= 0)
        return;
    Header = NewHeader(width, height);
    const size_t bytes = size_t(width) * size_t(height) * 4;
    Bits = AllocateBytes(bytes);
    CIntImage::AdviseLargeBuffer(Bits, bytes);
    ZeroRows(Bits, height, size_t(width) * 4);
    Width = width;
    Height = height;
    BitCount = 32;
    if (FractionEnabled)
        AllocateFraction();
}

void CQuickBitmap::Free()
{
    ReleaseAll();
    Width = Height = 0;
}

void CQuickBitmap::Clear()
{
    if (!Bits)
        return;
    ZeroRows(Bits, Height, size_t(Width) * 4);
    ClearFraction();
}

void CQuickBitmap::ClearFraction()
{
    if (Fraction)
        ZeroRows(Fraction, Height, size_t(Width) * 3);
}

void CQuickBitmap::EnableFraction(BOOL enable)
{
    FractionEnabled = enable ? TRUE : FALSE;
    delete[] Fraction;
    Fraction = nullptr;
    if (FractionEnabled && Bits)
        AllocateFraction();
}

void CQuickBitmap::AttachBits(BYTE* bits, int width, int height)
{
    BITMAPINFOHEADER* header = NewHeader(width, height);
    delete Header;
    delete[] Bits;
    Header = header;
    Bits = bits;
    Width = width;
    Height = height;
    BitCount = 32;
}

UINT CQuickBitmap::GetMemorySize() const
{
    return UINT(Width) * UINT(Height) * (Fraction ? 7u : 4u);
}

CString CQuickBitmap::GetMemoryText() const
{
    const UINT size = GetMemorySize();
    CString text;
    text.Format("%.2fMB %s", double(size) / 1048576.0, Fraction ? "(48 bit)" : "");
    if (size == 0)
        text += "n/a";
    return text;
}

void CQuickBitmap::SetPixelAt(size_t index, double red, double green, double blue)
{
    if (!Bits)
        return;
    BYTE* p = Bits + index * 4;
    BYTE h[3];
    Split(blue, p[0], h[0]);
    Split(green, p[1], h[1]);
    Split(red, p[2], h[2]);
    if (Fraction)
        std::memcpy(Fraction + index * 3, h, 3);
}

void CQuickBitmap::GetPixelAt(size_t index, double& red, double& green, double& blue) const
{
    if (!Bits)
        return;
    const BYTE* p = Bits + index * 4;
    const BYTE zero[3] = {0, 0, 0};
    const BYTE* h = Fraction ? Fraction + index * 3 : zero;
    blue = Level(p[0], h[0]);
    green = Level(p[1], h[1]);
    red = Level(p[2], h[2]);
}

void CQuickBitmap::SetPixelFloat(int x, int y, float red, float green, float blue)
{
    SetPixelAt(StorageIndex(x, y), red, green, blue);
}

void CQuickBitmap::SetPixel(int x, int y, double red, double green, double blue)
{
    SetPixelAt(StorageIndex(x, y), red, green, blue);
}

void CQuickBitmap::GetPixel(int x, int y, double& red, double& green, double& blue) const
{
    GetPixelAt(StorageIndex(x, y), red, green, blue);
}

void CQuickBitmap::Fill(COLORREF color, int alpha)
{
    if (!Bits)
        return;
    const BYTE px[4] = {GetBValue(color), GetGValue(color), GetRValue(color), BYTE(alpha)};
    ParallelRows(Height, [&](int y0, int y1) {
        for (size_t i = size_t(y0) * Width; i < size_t(y1) * Width; ++i)
            std::memcpy(Bits + i * 4, px, 4);
    }, Width);
    ClearFraction();
}

void CQuickBitmap::BlendColor(COLORREF color, int weight, COLORREF offset)
{
    if (!Bits)
        return;
    const int keep = 255 - weight;
    const int col[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    const int off[3] = {GetBValue(offset), GetGValue(offset), GetRValue(offset)};
    const size_t n = PixelCount();
    for (size_t i = 0; i < n; ++i) {
        BYTE* p = Bits + i * 4;
        for (int c = 0; c < 3; ++c)
            p[c] = BYTE(std::min(255, off[c] + ((keep * col[c] + weight * p[c]) >> 8)));
    }
}

void CQuickBitmap::FrameBorder()
{
    RoundMasked = FALSE;
    if (!Bits)
        return;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (x < 3 || x > Width - 4 || y < 3 || y > Height - 4) {
                BYTE* p = Bits + StorageIndex(x, y) * 4;
                p[0] = p[1] = p[2] = 16;
            }
        }
}

void CQuickBitmap::ApplyRoundMask()
{
    if (!IsValid())
        return;
    RoundMasked = TRUE;
    const int d = int(std::min(Width, Height) * .685);
    const int r = std::max(d / 2, 1);
    if (d == 1) {
        Bits[(size_t(Height / 2) * Width + Width / 2) * 4 + 3] = 255;
        return;
    }
    const long long a0 = 2LL * r * r, a1 = 2LL * (r + 1) * (r + 1);
    const long long c1 = 2LL * (r - 3) * (r - 3), c0 = 2LL * (r - 4) * (r - 4);
    const size_t rowBytes = size_t(Width) * 4;
    for (int i = 0; i < Height; ++i) {
        BYTE* row = Bits + size_t(i) * rowBytes;
        if (i < Height / 2)
            std::swap_ranges(row, row + rowBytes, Bits + size_t(Height - 1 - i) * rowBytes);
        const long long dy = i - r - (Height - d) / 2;
        for (int x = 0; x < Width; ++x) {
            BYTE* p = row + size_t(x) * 4;
            const long long dx = x - r - (Width - d) / 2;
            const long long l = dx * dx + dy * dy;
            if (l <= a0)
                p[3] = 255;
            else if (l < a1)
                p[3] = BYTE((1.0 - double(l - a0) / double(a1 - a0)) * 255.0);
            else
                p[3] = 0;
            if (l >= c1) {
                p[0] = p[1] = p[2] = 16;
            } else if (l > c0) {
                const double m = 1.0 - double(l - c0) / double(c1 - c0);
                for (int c = 0; c < 3; ++c)
                    p[c] = BYTE(p[c] * m + (1.0 - m) * 16.0);
            }
            std::swap(p[0], p[2]);
        }
    }
}

void CQuickBitmap::GetFitRect(RECT& rect) const
{
    if (!IsValid())
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const double ratio = double(Height) / double(Width);
    int drawnWidth = w;
    int drawnHeight = int(w * ratio);
    if (h < drawnHeight) {
        drawnWidth = int(h / ratio);
        drawnHeight = h;
    }
    const int left = rect.left + (w - drawnWidth) / 2;
    const int top = rect.top + (h - drawnHeight) / 2;
    rect = RECT{left, top, left + drawnWidth, top + drawnHeight};
}
