// CQuickBitmap: conversions to and from other buffers, resizing, copies and pasting.
#include "image/CQuickBitmap.h"

#include "image/QuickBitmapLevels.h"
#include "platform/base/CException.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/WriteProgress.h"
#include "platform/is6/is6.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

using namespace quick_levels;

namespace {

// Moves pixels between the bitmap and packed buffers, and scales, crops and tiles bitmaps. Bits
// holds blue, green, red, alpha bytes with the bottom row first; Fraction, when present, holds
// three bytes of hundredths per pixel in the same channel and row order. The RGB fits scale into a
// scratch block and finish through FromRGB, while Resize builds new blocks and then swaps them in.
// PasteTile combines Copy, Resize and Paste to build a sheet one tile at a time.
constexpr UINT kFitResizeFilter = kIs6ResizeBilinear;   // FromRGBToWidth, FromRGBFit
constexpr UINT kPlaneResizeFilter = kIs6ResizeBicubic;  // Resize, FromRGBAFit

// A scratch buffer; out of memory raises the framework's memory exception, as the bitmap's own
// buffers do.
std::unique_ptr<BYTE[]> Scratch(size_t bytes)
{
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[bytes]);
    if (!block)
        AfxThrowMemoryException();
    return block;
}

// Box fit keeping width / height: full box width unless that is too tall.
void FitInBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight)
{
    // A 400 x 200 image in a 100 x 100 box has aspect 2 and gives 100 x 50; a 200 x 400 image
    // first gives height 200, which is too tall, and ends as 50 x 100. Both results are truncated,
    // so a 1000 x 1 image gets height 0, which the FromRGB fits must test for.
    const double aspect = double(width) / double(height);
    fitHeight = int(boxWidth / aspect);
    fitWidth = boxWidth;
    if (boxHeight < fitHeight) {
        fitHeight = boxHeight;
        fitWidth = int(aspect * boxHeight);
    }
}

// Clamped source rectangle of CopyRect, at least 10 x 10.
void ClampCopyRect(int srcWidth, int srcHeight, int& left, int& top, int& right, int& bottom,
                   int& width, int& height)
{
    // The upper bounds need a source of at least 1 x 1, which CopyRect checks first. left stops
    // one short of srcWidth so that it names a real column, while right is exclusive and may equal
    // it.
    left = std::clamp(std::max(left, 0), 0, srcWidth - 1);
    top = std::clamp(std::max(top, 0), 0, srcHeight - 1);
    right = std::clamp(std::max(right, 0), 0, srcWidth);
    bottom = std::clamp(std::max(bottom, 0), 0, srcHeight);
    // With srcWidth 100, left 95 and right 200, right becomes 100 and the width is raised from 5
    // to 10. The result can thus reach past the source, so the caller has to bound its reads
    // itself.
    width = std::max(right - left, 10);
    height = std::max(bottom - top, 10);
}

}  // namespace

void CQuickBitmap::FromRGB(const BYTE* rgb, int width, int height)
{
    if (!rgb)
        return;
    Create(width, height);
    if (!IsValid())
        return;
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = rgb + size_t(y) * width * 3;
            // Input rows run top-down and stored rows bottom-up: with height 4, input row 0 lands
            // in stored row 3. Each worker writes only the rows of its own range, so no locking is
            // needed.
            BYTE* d = Bits + size_t(height - 1 - y) * width * 4;
            for (int x = 0; x < width; ++x, s += 3, d += 4) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = 255;
            }
        }
    }, width);
}

// Undoes FromRGB's row flip and channel swap and drops alpha. The arguments serve as the stride
// and the flip origin, so they must be the bitmap's own Width and Height.
void CQuickBitmap::ToRGB(BYTE* rgb, int width, int height) const
{
    if (!Bits || !rgb)
        return;
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* s = Bits + size_t(height - 1 - y) * width * 4;
            BYTE* d = rgb + size_t(y) * width * 3;
            for (int x = 0; x < width; ++x, s += 4, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }, width);
}

void CQuickBitmap::FromRGBToWidth(const BYTE* rgb, int width, int height, int newWidth)
{
    if (!rgb || width <= 0 || height <= 0 || newWidth <= 0)
        return;
    // A 300 x 200 image at newWidth 150 gets int(150 / 1.5) = 100 rows. A very wide image can
    // truncate to 0 rows and is then ignored.
    const int newHeight = int(newWidth / (double(width) / double(height)));
    if (newHeight <= 0)
        return;
    // Scaling goes to scratch first, so a failed resize returns before FromRGB calls Create and
    // the old picture stays.
    const std::unique_ptr<BYTE[]> temp = Scratch(size_t(newWidth) * newHeight * 3);
    if (!_is6_ResizeImage(rgb, width, height, width * 3, temp.get(), newWidth, newHeight,
                          newWidth * 3, 3, kFitResizeFilter, 0))
        return;
    FromRGB(temp.get(), newWidth, newHeight);
}

void CQuickBitmap::FromRGBFit(const BYTE* rgb, int width, int height, int boxWidth,
                              int boxHeight)
{
    if (!rgb || width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return;
    int fitWidth, fitHeight;
    FitInBox(width, height, boxWidth, boxHeight, fitWidth, fitHeight);
    if (fitHeight <= 0 || fitWidth <= 0)
        return;
    const std::unique_ptr<BYTE[]> temp = Scratch(size_t(fitWidth) * fitHeight * 3);
    if (!_is6_ResizeImage(rgb, width, height, width * 3, temp.get(), fitWidth, fitHeight,
                          fitWidth * 3, 3, kFitResizeFilter, 0))
        return;
    FromRGB(temp.get(), fitWidth, fitHeight);
}

// Scales straight into Bits with no flip or channel swap, so the input must already have the
// bitmap's own channel and row order.
void CQuickBitmap::FromRGBAFit(const BYTE* bgra, int width, int height, int boxWidth,
                               int boxHeight)
{
    if (!bgra || width <= 0 || height <= 0)
        return;
    int fitWidth, fitHeight;
    FitInBox(width, height, boxWidth, boxHeight, fitWidth, fitHeight);
    if (fitWidth <= 0 || fitHeight <= 0)
        return;
    // The target must have its final size before the resize, because the scaler writes directly
    // into Bits.
    Create(fitWidth, fitHeight);
    _is6_ResizeImage(bgra, width, height, width * 4, Bits, fitWidth, fitHeight, fitWidth * 4, 4,
                     kPlaneResizeFilter, 0);
}

// Copies in storage order, bottom row first, and only swaps the channels to red, green, blue;
// ExportRGB16 is the variant that also flips the rows. A missing Fraction counts as zero
// hundredths.
void CQuickBitmap::GetRGB16(WORD* dst, int width, int height) const
{
    if (!IsValid() || !dst || width != Width || height != Height)
        return;
    const size_t n = PixelCount();
    const BYTE zero[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
        const BYTE* p = Bits + i * 4;
        const BYTE* h = Fraction ? Fraction + i * 3 : zero;
        // Level 128 with 50 hundredths becomes 128.5 * 255 = 32767.5, truncated to 32767. A plain
        // byte 255 gives 65025, not 65535.
        dst[i * 3 + 0] = To16(p[2], h[2]);
        dst[i * 3 + 1] = To16(p[1], h[1]);
        dst[i * 3 + 2] = To16(p[0], h[0]);
    }
}

// Expects the storage row order that GetRGB16 produces, and leaves alpha as it was. The round trip
// truncates: 32767 / 255 is 128.498, so 128.50 comes back as 128 and 49 hundredths.
void CQuickBitmap::SetRGB16(const WORD* src, int width, int height)
{
    if (!IsValid() || !src || width != Width || height != Height)
        return;
    const size_t n = PixelCount();
    for (size_t i = 0; i < n; ++i) {
        BYTE* p = Bits + i * 4;
        BYTE h[3];
        From16(src[i * 3 + 0], p[2], h[2]);
        From16(src[i * 3 + 1], p[1], h[1]);
        From16(src[i * 3 + 2], p[0], h[0]);
        // Without a Fraction plane the hundredths are dropped and only the whole levels survive.
        if (Fraction)
            std::memcpy(Fraction + i * 3, h, 3);
    }
}

int CQuickBitmap::ExportRGB16(WORD* dst, int width, int height, WriteProgress* progress) const
{
    if (!IsValid() || !dst || width != Width || height != Height)
        return 0;
    const BYTE zero[3] = {0, 0, 0};
    // The result 0 stands both for rejected arguments and for a false return from the reported row
    // loop, so a caller cannot tell them apart.
    return ParallelRowsReported(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const size_t row = size_t(height - 1 - y) * width;
            WORD* d = dst + size_t(y) * width * 3;
            for (int x = 0; x < width; ++x, d += 3) {
                const BYTE* p = Bits + (row + x) * 4;
                const BYTE* h = Fraction ? Fraction + (row + x) * 3 : zero;
                d[0] = To16(p[2], h[2]);
                d[1] = To16(p[1], h[1]);
                d[2] = To16(p[0], h[0]);
            }
        }
    }, width, progress) ? 1 : 0;
}

void CQuickBitmap::Resize(int newWidth, int newHeight)
{
    if (!IsValid() || (newWidth == Width && newHeight == Height) || newWidth <= 0 ||
        newHeight <= 0)
        return;
    const size_t pixels = size_t(newWidth) * size_t(newHeight);
    // The new blocks stay in local owners until they are complete, so running out of memory at
    // either allocation throws with the bitmap unchanged.
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[pixels * 4]);
    if (!bits)
        AfxThrowMemoryException();
    _is6_ResizeImage(Bits, Width, Height, Width * 4, bits.get(), newWidth, newHeight,
                     newWidth * 4, 4, kPlaneResizeFilter, 0);
    // The plane must be scaled before AttachBits takes the new size, because this call still
    // describes the source by the old Width and Height.
    if (Fraction) {
        std::unique_ptr<BYTE[]> plane(new (std::nothrow) BYTE[pixels * 3]);
        if (!plane)
            AfxThrowMemoryException();
        _is6_ResizeImage(Fraction, Width, Height, Width * 3, plane.get(), newWidth, newHeight,
                         newWidth * 3, 3, kPlaneResizeFilter, 0);
        delete[] Fraction;
        Fraction = plane.release();
    }
    AttachBits(bits.release(), newWidth, newHeight);
}

void CQuickBitmap::Copy(const CQuickBitmap& src)
{
    // Copying onto itself is refused because Create would act on the very buffers about to be
    // read.
    if (!src.IsValid() || &src == this)
        return;
    // Set before Create so that the bitmap is created under the source's setting.
    FractionEnabled = src.FractionEnabled;
    Create(src.Width, src.Height);
    ParallelCopy(Bits, src.Bits, PixelCount() * 4);
    if (Fraction && src.Fraction)
        ParallelCopy(Fraction, src.Fraction, PixelCount() * 3);
}

// Unlike Copy, this keeps the bitmap's own FractionEnabled and transfers no hundredths.
void CQuickBitmap::CopyPixels(const CQuickBitmap* src)
{
    if (!src || !src->IsValid() || src == this)
        return;
    Create(src->Width, src->Height);
    ParallelCopy(Bits, src->Bits, PixelCount() * 4);
}

void CQuickBitmap::CopyRect(const CQuickBitmap& src, int left, int top, int right, int bottom,
                            double scale)
{
    if (!src.Bits || src.Width < 1 || src.Height < 1 || &src == this)
        return;
    int width, height;
    ClampCopyRect(src.Width, src.Height, left, top, right, bottom, width, height);
    if (src.Fraction)
        FractionEnabled = TRUE;
    Create(width, height);
    const bool plane = Fraction && src.Fraction;
    // The second tests stop at the source's edge when the 10-pixel minimum made the copy larger
    // than what is left of the source; the pixels beyond are not written here.
    for (int i = 0; i < height && top + i < src.Height; ++i) {
        for (int k = 0; k < width && left + k < src.Width; ++k) {
            const size_t from = src.StorageIndex(left + k, top + i);
            const size_t to = StorageIndex(k, i);
            std::memcpy(Bits + to * 4, src.Bits + from * 4, 4);
            if (plane)
                std::memcpy(Fraction + to * 3, src.Fraction + from * 3, 3);
        }
    }
    // Sizes truncate: 15 x 10 at 0.5 becomes 7 x 5. If either product truncates to 0, Resize
    // returns at once and the copy keeps its unscaled size.
    if (scale != 1.0)
        Resize(int(width * scale), int(height * scale));
}

void CQuickBitmap::Paste(int x, int y, const CQuickBitmap& src)
{
    if (!IsValid() || !src.IsValid())
        return;
    // Clips on all four sides: with x = -3 the source starts at column 3, which lands in column 0.
    // A source wholly outside copies nothing.
    for (int i = std::max(0, -y); i < src.Height && y + i < Height; ++i)
        for (int k = std::max(0, -x); k < src.Width && x + k < Width; ++k)
            std::memcpy(Bits + StorageIndex(x + k, y + i) * 4,
                        src.Bits + src.StorageIndex(k, i) * 4, 3);
}

void CQuickBitmap::PasteTile(const CQuickBitmap& tile, int index, int cellWidth, int cellHeight,
                             int sheetWidth, int sheetHeight, const CQuickBitmap* background,
                             COLORREF sheetColor)
{
    if (!tile.IsValid() || cellWidth < 1 || cellHeight < 1)
        return;
    // The first tile builds the sheet; later calls find it valid and only paste, so sheetColor and
    // background count just once. A negative sheetHeight asks for a square sheet.
    if (!IsValid()) {
        if (sheetHeight < 0)
            sheetHeight = sheetWidth;
        Create(sheetWidth, sheetHeight);
        Fill(sheetColor, 0);
        if (background && background->IsValid()) {
            CQuickBitmap fitted;
            // Scaling a copy leaves the caller's background unchanged; the halved differences
            // below centre it.
            fitted.Copy(*background);
            int fitWidth, fitHeight;
            FitInBox(background->Width, background->Height, sheetWidth, sheetHeight, fitWidth,
                     fitHeight);
            fitted.Resize(fitWidth, fitHeight);
            Paste((sheetWidth - fitWidth) / 2, (sheetHeight - fitHeight) / 2, fitted);
        }
    }
    const int columns = sheetWidth / cellWidth;
    if (columns < 1)
        return;
    int row = index / columns;
    // On a 400 x 300 sheet with 100 x 100 cells, index 13 gives row 3, wrapped to 0, and column 1,
    // so it overwrites the cell at (100, 0). A sheet lower than one cell has no whole row, and
    // skipping the wrap avoids a division by zero.
    if (sheetHeight / cellHeight > 0)
        row %= sheetHeight / cellHeight;
    const int column = index % columns;
    Paste(cellWidth * column, cellHeight * row, tile);
}
