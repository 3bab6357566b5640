// The icon store's pixel and layout rules.
#include "toolkit/common/XTPIconPixels.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Products such as 255 x 0.7 land a hair below their true value in binary; the nudge keeps
// trunc() at the exact result.
constexpr double kNudge = 1e-9;

// Moves a channel towards 255 by the share f, which must lie in 0-1 for the result to fit a byte.
// With f = 0.3, 0 gives 76 (from 76.5) and 100 gives 146 (from 146.5).
BYTE Lighten(BYTE c, double f)
{
    return static_cast<BYTE>(std::trunc(c * (1.0 - f) + 255.0 * f + kNudge));
}

// trunc(c x 0.7 + 76.5), exactly.
BYTE Fade(BYTE c)
{
    // Both terms are scaled by ten to stay in integers: 100 gives 1465 / 10 = 146, and 255 gives
    // 2550 / 10 = 255, so the result cannot overflow.
    return static_cast<BYTE>((c * 7 + 765) / 10);
}

// A black mask pixel marks a place where the icon's own colour shows. The fourth byte is ignored.
bool Opaque(const BYTE* mask)
{
    return mask[0] == 0 && mask[1] == 0 && mask[2] == 0;
}

// The largest picture a record may describe: a toolbar picture is tiny, a strip a few
// thousand pixels wide.
constexpr LONG kMaxSide = 16384;
// 64 MiB. The side limit alone would still let through 16384 x 16384 pixels at 32 bits, which is 1
// GiB.
constexpr size_t kMaxBytes = size_t{64} << 20;

}  // namespace

COLORREF LightenColor(COLORREF colour, double f)
{
    return RGB(Lighten(GetRValue(colour), f), Lighten(GetGValue(colour), f),
               Lighten(GetBValue(colour), f));
}

// The square root lifts the middle tones and keeps the ends: black stays 0, white stays 255, and
// an even grey of 64 becomes 127 (from 127.75). The cap only guards against rounding above 255.
BYTE XTPDisabledGrey(BYTE red, BYTE green, BYTE blue)
{
    const double sum = 0.587 * green + 0.299 * red + 0.114 * blue;
    const double g = std::trunc(255.0 * std::pow(sum / 255.0, 0.5) + kNudge);
    return static_cast<BYTE>(g > 255.0 ? 255.0 : g);
}

COLORREF XTPShadowColor(COLORREF colour)
{
    // Multiplying before dividing keeps the precision: 255 gives 765 / 4 = 191.
    return RGB(GetRValue(colour) * 3 / 4, GetGValue(colour) * 3 / 4, GetBValue(colour) * 3 / 4);
}

void XTPFadeAlphaPixels(BYTE* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4)
        for (int c = 0; c < 3; ++c)
            pixels[c] = Fade(pixels[c]);
}

void XTPShadowAlphaPixels(BYTE* pixels, size_t count, COLORREF shadow)
{
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        // A COLORREF has red in its low byte while the pixels start with blue, so the channels are
        // placed one by one.
        pixels[0] = GetBValue(shadow);
        pixels[1] = GetGValue(shadow);
        pixels[2] = GetRValue(shadow);
    }
}

void XTPDisableAlphaPixels(BYTE* pixels, size_t count)
{
    // The grey is computed from all three channels before any of them is overwritten; the
    // arguments run backwards because memory holds blue first.
    for (size_t i = 0; i < count; ++i, pixels += 4)
        pixels[0] = pixels[1] = pixels[2] = XTPDisabledGrey(pixels[2], pixels[1], pixels[0]);
}

// Scales each colour by its alpha, as AlphaBlend expects of its source. It works in place and must
// run once per picture: 200 at alpha 128 becomes 100, and a second pass would make it 50.
void XTPPremultiplyPixels(BYTE* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4)
        for (int c = 0; c < 3; ++c)
            pixels[c] = static_cast<BYTE>(pixels[c] * pixels[3] / 255);
}

void XTPFadeIconPixels(BYTE* colour, const BYTE* mask, size_t count)
{
    // Colour and mask advance together in the loop header, so a skipped pixel keeps them in step.
    for (size_t i = 0; i < count; ++i, colour += 4, mask += 4) {
        if (!Opaque(mask))
            continue;
        // The same 0.3 as in Fade, so icons and alpha pictures fade alike.
        const COLORREF c = LightenColor(RGB(colour[2], colour[1], colour[0]), 0.3);
        colour[0] = GetBValue(c);
        colour[1] = GetGValue(c);
        colour[2] = GetRValue(c);
    }
}

void XTPShadowIconPixels(BYTE* colour, const BYTE* mask, size_t count, COLORREF shadow)
{
    for (size_t i = 0; i < count; ++i, colour += 4, mask += 4) {
        if (!Opaque(mask))
            continue;
        colour[0] = GetBValue(shadow);
        colour[1] = GetGValue(shadow);
        colour[2] = GetRValue(shadow);
    }
}

void XTPDisableIconPixels(BYTE* colour, const BYTE* mask, size_t count)
{
    for (size_t i = 0; i < count; ++i, colour += 4, mask += 4)
        if (Opaque(mask))
            colour[0] = colour[1] = colour[2] = XTPDisabledGrey(colour[2], colour[1], colour[0]);
}

// Returns nothing unless the width is a whole number of sections. The source must hold width x
// rows pixels without padding between rows.
std::vector<std::vector<BYTE>> XTPSplitStrip(const BYTE* pixels, int width, int rows, int cx)
{
    std::vector<std::vector<BYTE>> sections;
    if (cx <= 0 || width <= 0 || rows <= 0 || width % cx != 0)
        return sections;
    const int n = width / cx;
    const size_t run = static_cast<size_t>(cx) * 4;
    sections.assign(n, std::vector<BYTE>(run * rows));
    // For a strip 48 wide with cx 16, row 2 of section 1 is read from byte (2 x 48 + 16) x 4 = 448
    // and written at byte 128 of that section.
    for (int y = 0; y < rows; ++y)
        for (int k = 0; k < n; ++k)
            std::memcpy(sections[k].data() + run * y,
                        pixels + (static_cast<size_t>(y) * width + static_cast<size_t>(k) * cx) * 4,
                        run);
    return sections;
}

std::vector<std::pair<UINT, int>> XTPAssignImages(int images, const UINT* ids, int count)
{
    std::vector<std::pair<UINT, int>> served;
    // Without IDs each image serves the command equal to its own index, and count is not used.
    if (!ids) {
        for (int i = 0; i < images; ++i)
            served.emplace_back(static_cast<UINT>(i), i);
        return served;
    }
    int next = 0;
    for (int i = 0; i < count && next < images; ++i) {
        // A zero ID is a separator and takes no image, unless there are as many entries as images.
        // IDs {100, 0, 101} with two images give (100, 0) and (101, 1); with three images the zero
        // gets image 1 and 101 gets image 2.
        if (count != images && ids[i] == 0)
            continue;
        served.emplace_back(ids[i], next++);
    }
    return served;
}

int XTPNearestWidth(const int* widths, int count, int wanted)
{
    int best = -1;
    // The strict comparison keeps the earlier index on a tie: for widths 16 and 32, a wanted 24
    // picks 16.
    for (int i = 0; i < count; ++i)
        if (best < 0 || std::abs(widths[i] - wanted) < std::abs(widths[best] - wanted))
            best = i;
    return best;
}

BOOL XTPParseToolBarResource(const void* data, size_t size, XTPToolBarInfo& info)
{
    // Cleared first, so a failed parse leaves no IDs or sizes from an earlier one.
    info = XTPToolBarInfo{};
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Words are put together from single bytes, low byte first, so the data needs no alignment.
    auto word = [bytes](size_t i) { return static_cast<WORD>(bytes[2 * i] | bytes[2 * i + 1] << 8); };
    if (!bytes || size < 8)
        return FALSE;
    const size_t items = word(3);
    // Four header words and one word per item: three items need 14 bytes. Nothing past the header
    // is read before this check.
    if (size < 8 + 2 * items)
        return FALSE;
    info.cx = word(1);
    info.cy = word(2);
    for (size_t i = 0; i < items; ++i)
        if (const WORD id = word(4 + i))
            info.ids.push_back(id);
    return TRUE;
}

const BITMAPINFOHEADER& XTPBitmapRecord::Info() const
{
    // The reference points into this record and is good only while the record lives.
    return *reinterpret_cast<const BITMAPINFOHEADER*>(header);
}

size_t XTPBitmapRecord::NeededBytes() const
{
    const BITMAPINFOHEADER& h = Info();
    // Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, rounded up to 8
    // units or 32 bytes. Width and height must be positive, which the reader checks before calling
    // this.
    const size_t stride = (static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    return stride * static_cast<size_t>(h.biHeight);
}

// Writes a count and the header, then a count and the pixels; an empty record is a single zero
// count. XTPReadBitmapRecord depends on this exact order.
void XTPWriteBitmapRecord(CArchive& ar, const XTPBitmapRecord& record)
{
    if (record.empty) {
        ar.WriteCount(0);
        return;
    }
    ar.WriteCount(sizeof(record.header));
    ar.Write(record.header, sizeof(record.header));
    ar.WriteCount(record.pixels.size());
    if (!record.pixels.empty())
        ar.Write(record.pixels.data(), static_cast<UINT>(record.pixels.size()));
}

XTPBitmapRecord XTPReadBitmapRecord(CArchive& ar)
{
    XTPBitmapRecord record;
    const ULONGLONG headerSize = ar.ReadCount();
    if (headerSize == 0)
        return record;
    if (headerSize != sizeof(record.header))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (ar.Read(record.header, sizeof(record.header)) != sizeof(record.header))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    const BITMAPINFOHEADER& h = record.Info();
    const WORD bits = h.biBitCount;
    const bool depthKnown = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
                            bits == 32;
    const bool compressionKnown =
        h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32));
    // The order matters: the sign and side tests come before NeededBytes, so its arithmetic only
    // sees small positive sides.
    if (h.biSize != 40 || h.biPlanes != 1 || !depthKnown || !compressionKnown ||
        h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxSide || h.biHeight > kMaxSide ||
        h.biClrUsed > 256 || record.NeededBytes() > kMaxBytes)
        AfxThrowArchiveException(CArchiveException::badIndex);
    const ULONGLONG pixelSize = ar.ReadCount();
    // The count is checked before the resize, so a damaged one cannot ask for a huge buffer. Fewer
    // bytes than needed are accepted, so users must go by pixels.size().
    if (pixelSize > record.NeededBytes())
        AfxThrowArchiveException(CArchiveException::badIndex);
    record.pixels.resize(static_cast<size_t>(pixelSize));
    if (pixelSize &&
        ar.Read(record.pixels.data(), static_cast<UINT>(pixelSize)) != pixelSize)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    record.empty = false;
    return record;
}
