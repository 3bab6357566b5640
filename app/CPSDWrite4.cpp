// Layered PSD: header, one image resource, the layer records and their channels, then the
// merged image, written into a temporary beside the target that replaces it only when complete.
#include "app/CPSDWrite4.h"

#include "image/CISImageEx.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/TempFiles.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kLayerChannels = 4;
constexpr short kChannelIds[kLayerChannels] = {-1, 0, 1, 2};   // transparency, red, green, blue
constexpr int kBlankSide = 100;
constexpr WORD kRaw = 0;
constexpr WORD kPackBits = 1;
constexpr WORD kLayerStateResource = 0x0400;
constexpr BYTE kHiddenFlag = 2;
constexpr int kNameMultiple = 4;
constexpr size_t kFileBuffer = size_t(1) << 20;
constexpr unsigned long long kMaxLength = 0xFFFFFFFFull;

const char* const kBlendKeys[31] = {
    "norm", "mul ", "scrn", "over", "dark", "lite", "sLit", "hLit", "diff", "div ", "idiv",
    "lddg", "lbrn", "lLit", "vLit", "pLit", "lLit", "over", "hue ", "sat ", "colr", "lum ",
    "smud", "smud", "div ", "fsub", "dkCl", "lgCl", "fdiv", "diss", "hMix"};

// A packed row never passes 4/3 of its length (a one-byte literal before each two-byte run),
// plus the count bytes at its ends.
size_t PackedRoom(int n) { return size_t(n) + size_t(n) / 3 + 4; }

}  // namespace

// Big-endian writes through stdio that remember the first failure.
class CPSDWrite4::Output {
public:
    explicit Output(FILE* file) : m_file(file)
    {
        std::setvbuf(m_file, nullptr, _IOFBF, kFileBuffer);
    }
    void Bytes(const void* data, size_t n)
    {
        if (m_ok && n && std::fwrite(data, 1, n, m_file) != n)
            m_ok = false;
    }
    void Be16(unsigned v)
    {
        const BYTE b[2] = {BYTE(v >> 8), BYTE(v)};
        Bytes(b, 2);
    }
    void Be32(unsigned long long v)
    {
        const BYTE b[4] = {BYTE(v >> 24), BYTE(v >> 16), BYTE(v >> 8), BYTE(v)};
        Bytes(b, 4);
    }
    long long Tell()
    {
        const long long at = m_ok ? ftello64(m_file) : -1;
        if (at < 0)
            m_ok = false;
        return at;
    }
    // A length field written earlier; lengths past 32 bits do not fit the format.
    void Patch(long long at, unsigned long long value)
    {
        const long long end = Tell();
        if (!m_ok || value > kMaxLength || fseeko64(m_file, at, SEEK_SET) != 0) {
            m_ok = false;
            return;
        }
        Be32(value);
        if (m_ok && fseeko64(m_file, end, SEEK_SET) != 0)
            m_ok = false;
    }
    bool Ok() const { return m_ok; }

private:
    FILE* m_file;
    bool m_ok = true;
};

// One channel of an image, rows top to bottom.
struct CPSDWrite4::Plane {
    std::vector<BYTE> bytes;
    int width = 0;
    int height = 0;

    // Byte `offset` of every pixel of step bytes; fill is used instead when offset is -1.
    void Take(const BYTE* pixels, int w, int h, int step, int offset, BYTE fill)
    {
        width = w;
        height = h;
        bytes.resize(size_t(w) * h);
        ParallelRows(h, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                BYTE* d = bytes.data() + size_t(y) * w;
                if (offset < 0) {
                    std::memset(d, fill, size_t(w));
                    continue;
                }
                const BYTE* s = pixels + size_t(y) * w * step + offset;
                for (int x = 0; x < w; ++x, s += step)
                    d[x] = *s;
            }
        }, w);
    }
    const BYTE* Row(int y) const { return bytes.data() + size_t(y) * width; }
};

const char* PsdBlendKey(int blendIndex)
{
    return blendIndex >= 0 && blendIndex < 31 ? kBlendKeys[blendIndex] : kBlendKeys[0];
}

CPSDWrite4::CPSDWrite4() { std::fill(std::begin(OpacityTable), std::end(OpacityTable), 255); }

CPSDWrite4::~CPSDWrite4() = default;

const char* CPSDWrite4::GetBlendKey(int layerIndex) const
{
    const PSDLayer* layer = layerIndex >= 0 && layerIndex < int(Layers.size())
                                ? Layers[size_t(layerIndex)]
                                : nullptr;
    return PsdBlendKey(layer ? layer->blendIndex : 0);
}

WORD CPSDWrite4::PackBitsRow(const BYTE* row, int n, BYTE* out)
{
    int i = 0;
    size_t o = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out[o++] = BYTE(1 - run);
            out[o++] = row[i];
            i += run;
            continue;
        }
        // A literal stops before a byte equal to its successor; the row's last byte ends it.
        const int start = i;
        while (i < n && i - start < 128 && (i == n - 1 || row[i] != row[i + 1]))
            ++i;
        const int length = i - start;
        out[o++] = BYTE(length - 1);
        std::memcpy(out + o, row + start, size_t(length));
        o += size_t(length);
    }
    return WORD(o);
}

// Packs every row into its own slot; total = packed bytes + 2 x height + 2.
void CPSDWrite4::PackPlane(const Plane& plane, std::vector<BYTE>& packed,
                           std::vector<WORD>& rows, long long& total)
{
    const size_t slot = PackedRoom(plane.width);
    packed.resize(slot * size_t(plane.height));
    rows.resize(size_t(plane.height));
    ParallelRows(plane.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            rows[size_t(y)] = PackBitsRow(plane.Row(y), plane.width, packed.data() + slot * y);
    }, plane.width);
    total = 2ll * plane.height + 2;
    for (WORD n : rows)
        total += n;
}

bool CPSDWrite4::WriteHeader(Output& out)
{
    out.Bytes("8BPS", 4);
    out.Be16(1);
    const BYTE reserved[6] = {};
    out.Bytes(reserved, sizeof reserved);
    out.Be16(unsigned(Channels));
    out.Be32(unsigned(Height));
    out.Be32(unsigned(Width));
    out.Be16(8);
    out.Be16(3);   // RGB
    out.Be32(0);   // colour mode data
    return out.Ok();
}

bool CPSDWrite4::WriteImageResources(Output& out)
{
    out.Be32(14);
    out.Bytes("8BIM", 4);
    out.Be16(kLayerStateResource);
    out.Be16(0);   // empty name, padded to an even size
    out.Be32(2);
    out.Be16(0);   // target layer
    return out.Ok();
}

void CPSDWrite4::WriteLayerName(Output& out, const CString& name, int multiple)
{
    const int length = std::min(name.GetLength(), 255);
    const BYTE count = BYTE(length);
    out.Bytes(&count, 1);
    out.Bytes(name.GetString(), size_t(length));
    const BYTE zeros[4] = {};
    int used = 1 + length;
    while (used % multiple) {
        out.Bytes(zeros, 1);
        ++used;
    }
}

bool CPSDWrite4::WriteChannelData(Output& out, const Plane& plane, long long lengthField)
{
    std::vector<BYTE> packed;
    std::vector<WORD> rows;
    long long total = 0;
    PackPlane(plane, packed, rows, total);
    const long long raw = (long long)plane.width * plane.height + 2;
    if (total < raw) {
        out.Be16(kPackBits);
        for (WORD n : rows)
            out.Be16(n);
        const size_t slot = PackedRoom(plane.width);
        for (int y = 0; y < plane.height; ++y)
            out.Bytes(packed.data() + slot * y, rows[size_t(y)]);
        out.Patch(lengthField, (unsigned long long)total);
    } else {
        out.Be16(kRaw);
        out.Bytes(plane.bytes.data(), plane.bytes.size());
    }
    return out.Ok();
}

bool CPSDWrite4::WriteLayerAndMaskInfo(Output& out)
{
    const long long sectionField = out.Tell();
    out.Be32(0);
    const long long layerInfoField = out.Tell();
    out.Be32(0);
    out.Be16(unsigned(LayerCount));

    // A layer without pixels is written as a transparent blank.
    const std::vector<BYTE> blank(size_t(kBlankSide) * kBlankSide * 3, 0);
    std::vector<std::array<long long, kLayerChannels>> lengthFields(Layers.size());
    for (int i = 0; i < LayerCount; ++i) {
        const PSDLayer& layer = *Layers[size_t(i)];
        const bool empty = !layer.image || layer.image->IsEmpty();
        const int w = empty ? kBlankSide : int(layer.image->Width);
        const int h = empty ? kBlankSide : int(layer.image->Height);
        LayerRects[size_t(i)] = {layer.left, layer.top, w, h};
        out.Be32(unsigned(layer.top));
        out.Be32(unsigned(layer.left));
        out.Be32(unsigned(layer.top + h));
        out.Be32(unsigned(layer.left + w));
        out.Be16(kLayerChannels);
        for (int c = 0; c < kLayerChannels; ++c) {
            out.Be16(WORD(kChannelIds[c]));
            lengthFields[size_t(i)][size_t(c)] = out.Tell();
            out.Be32((unsigned long long)w * h + 2);
        }
        out.Bytes("8BIM", 4);
        out.Bytes(GetBlendKey(i), 4);
        const BYTE opacity = empty ? 0 : UseOpacityTable && i < 100 ? OpacityTable[i] : 255;
        const bool hidden =
            UseVisibility && size_t(i) < Visibility.size() && !Visibility[size_t(i)];
        const BYTE flags[4] = {opacity, 0, BYTE(hidden ? kHiddenFlag : 0), 0};
        out.Bytes(flags, 4);
        const int nameField = (1 + std::min(layer.name.GetLength(), 255) + kNameMultiple - 1) /
                              kNameMultiple * kNameMultiple;
        out.Be32(unsigned(8 + nameField));
        out.Be32(0);   // no layer mask
        out.Be32(0);   // no blending ranges
        WriteLayerName(out, layer.name, kNameMultiple);
    }
    for (int i = 0; i < LayerCount && out.Ok(); ++i) {
        const CISImageEx* image = Layers[size_t(i)]->image;
        const bool empty = !image || image->IsEmpty();
        const BYTE* pixels = empty ? blank.data() : image->GetPixels();
        const int step = empty ? 3 : int(image->BitsPerPixel / 8);
        const auto& rect = LayerRects[size_t(i)];
        for (int c = 0; c < kLayerChannels; ++c) {
            Plane plane;
            const int offset = kChannelIds[c] < 0 ? (step == 4 ? 3 : -1) : kChannelIds[c];
            plane.Take(pixels, rect[2], rect[3], step, offset, 255);
            if (!WriteChannelData(out, plane, lengthFields[size_t(i)][size_t(c)]))
                return false;
        }
    }
    const long long end = out.Tell();
    out.Patch(layerInfoField, (unsigned long long)(end - layerInfoField - 4));
    out.Patch(sectionField, (unsigned long long)(end - sectionField - 4));
    return out.Ok();
}

bool CPSDWrite4::WriteMergedImage(Output& out, const BYTE* pixels, int width, int height,
                                  int bytesPerPixel)
{
    Plane planes[3];
    std::vector<BYTE> packed[3];
    std::vector<WORD> rows[3];
    long long totals = 0;
    for (int c = 0; c < 3; ++c) {
        planes[c].Take(pixels, width, height, bytesPerPixel, c, 0);
        long long total = 0;
        PackPlane(planes[c], packed[c], rows[c], total);
        totals += total;
    }
    if (totals < 3ll * width * height) {
        out.Be16(kPackBits);
        for (const auto& r : rows)
            for (WORD n : r)
                out.Be16(n);
        const size_t slot = PackedRoom(width);
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < height; ++y)
                out.Bytes(packed[c].data() + slot * y, rows[c][size_t(y)]);
    } else {
        out.Be16(kRaw);
        for (const Plane& p : planes)
            out.Bytes(p.bytes.data(), p.bytes.size());
    }
    return out.Ok();
}

bool CPSDWrite4::SizesFit(int width, int height) const
{
    auto fits = [](long long w, long long h) {
        return w > 0 && h > 0 && w <= kPsdMaxSide && h <= kPsdMaxSide;
    };
    if (!fits(width, height))
        return false;
    for (const PSDLayer* layer : Layers) {
        if (!layer)
            return false;
        const CISImageEx* image = layer->image;
        if (!image || image->IsEmpty())
            continue;
        if (!fits(image->Width, image->Height) ||
            (image->BitsPerPixel != 24 && image->BitsPerPixel != 32))
            return false;
    }
    return true;
}

int CPSDWrite4::Write(const char* path, const BYTE* merged, int width, int height,
                      int bytesPerPixel)
{
    if (!merged || (bytesPerPixel != 3 && bytesPerPixel != 4) || !SizesFit(width, height))
        return kPsdFailed;
    try {
        ReplacingFile target(path);
        ScopedFile file(target.TempPath().IsEmpty() ? nullptr
                                                    : std::fopen(target.TempPath(), "wb"));
        if (!file)
            return kPsdCannotCreate;
        LayerCount = int(Layers.size());
        Height = height;
        Width = width;
        Channels = 3;
        LayerRects.assign(Layers.size(), {});
        Output out(file.get());
        const bool written = WriteHeader(out) && WriteImageResources(out) &&
                             WriteLayerAndMaskInfo(out) &&
                             WriteMergedImage(out, merged, width, height, bytesPerPixel);
        if (!written || std::fclose(file.release()) != 0)
            return kPsdFailed;
        return target.Commit() ? kPsdWritten : kPsdFailed;
    } catch (const std::bad_alloc&) {
        return kPsdFailed;
    }
}
