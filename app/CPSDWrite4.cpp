// Layered PSD: header, one image resource, the layer records and their channels, then the
// merged image, written into a temporary beside the target that replaces it only when complete.
#include "app/CPSDWrite4.h"

#include "image/CISImageEx.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/WriteProgress.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/TempFiles.h"
#include "platform/base/WriteBehindFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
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
constexpr unsigned long long kMaxLength = 0xFFFFFFFFull;
constexpr const char* kMergedStatus = "Merged Image";

const char* const kBlendKeys[31] = {
    "norm", "mul ", "scrn", "over", "dark", "lite", "sLit", "hLit", "diff", "div ", "idiv",
    "lddg", "lbrn", "lLit", "vLit", "pLit", "lLit", "over", "hue ", "sat ", "colr", "lum ",
    "smud", "smud", "div ", "fsub", "dkCl", "lgCl", "fdiv", "diss", "hMix"};

// A packed row never passes 4/3 of its length (a one-byte literal before each two-byte run),
// plus the count bytes at its ends.
size_t PackedRoom(int n) { return size_t(n) + size_t(n) / 3 + 4; }

// Rows of a plane of this width handled between two looks at the progress box.
int BandRows(int width) { return std::max(1, kPsdProgressPixels / std::max(1, width)); }

}  // namespace

// Big-endian writes that remember the first failure. The bytes go to the disk from a thread of
// their own: a disk that stalls the write does not stall the box.
class CPSDWrite4::Output {
public:
    Output(FILE* file, std::function<bool()> look)
        : m_file(file, std::move(look), WriteProgress::kLookInterval)
    {
    }
    void Bytes(const void* data, size_t n)
    {
        if (m_ok && n && !m_file.Write(data, n))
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
    long long Tell() { return m_ok ? (long long)m_file.Tell() : -1; }
    // A length field written earlier; lengths past 32 bits do not fit the format.
    void Patch(long long at, unsigned long long value)
    {
        const long long end = Tell();
        if (!m_ok || value > kMaxLength || !m_file.Seek(at, SEEK_SET)) {
            m_ok = false;
            return;
        }
        Be32(value);
        if (m_ok && !m_file.Seek(end, SEEK_SET))
            m_ok = false;
    }
    // Every byte in the file, before it is closed.
    bool Finish()
    {
        m_ok = m_ok && m_file.Drain();
        return m_ok;
    }
    bool Ok() const { return m_ok; }

private:
    WriteBehindFile m_file;
    bool m_ok = true;
};

// One channel of an image, rows top to bottom, with every row packed beside it.
struct CPSDWrite4::Plane {
    std::vector<BYTE> bytes;
    std::vector<BYTE> packed;      // a slot of PackedRoom(width) bytes a row
    std::vector<WORD> rowLengths;  // packed bytes of each row
    long long total = 0;           // packed bytes + 2 x height + 2
    int width = 0;
    int height = 0;

    const BYTE* Row(int y) const { return bytes.data() + size_t(y) * width; }
    const BYTE* PackedRow(int y) const { return packed.data() + PackedRoom(width) * y; }
};

// The work counted in rows: every plane's rows once split and packed, once written. Tells the
// caller's box after each band of rows and hears its Cancel, so the box answers the system and
// the user all through a write of hundreds of megabytes.
class CPSDWrite4::Steps {
public:
    Steps(IProgressSink* sink, long long totalRows)
        : m_sink(sink), m_scale(totalRows / kMaxPosition + 1), m_total(totalRows),
          m_interval(WriteProgress::LookInterval())
    {
        if (m_sink)
            m_sink->SetRange(0, int(totalRows / m_scale));
    }
    bool Status(const char* text)
    {
        if (m_sink)
            m_sink->SetStatus(text);
        return Go();
    }
    // A look at the box repaints it: rows done sooner than the look interval after the last
    // look pass it over, the last rows never.
    bool Rows(int n)
    {
        m_done += n;
        if (m_sink && m_looked && m_done < m_total &&
            std::chrono::steady_clock::now() - m_lastLook < m_interval)
            return !m_cancelled;
        if (m_sink)
            m_sink->SetPos(int(m_done / m_scale));
        return Go();
    }
    // A look with no rows done: as the disk is waited for, and between the file's close and its
    // move over the target. Once cancelled, the box goes on answering while the disk gives the
    // file back, and says it is cancelling.
    bool Look()
    {
        if (!m_cancelled)
            return Go();
        if (m_sink) {
            if (!m_saidCancelling)
                m_sink->SetStatus(kCancellingStatus);
            m_saidCancelling = true;
            m_sink->CheckCancelButton();
        }
        return false;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    static constexpr long long kMaxPosition = 1 << 30;

    bool Go()
    {
        m_looked = true;
        m_lastLook = std::chrono::steady_clock::now();
        if (m_sink && !m_cancelled && m_sink->CheckCancelButton())
            m_cancelled = true;
        return !m_cancelled;
    }

    IProgressSink* m_sink;
    long long m_scale;
    long long m_total;
    long long m_done = 0;
    std::chrono::steady_clock::duration m_interval;
    std::chrono::steady_clock::time_point m_lastLook;
    bool m_looked = false;
    bool m_cancelled = false;
    bool m_saidCancelling = false;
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

// Takes byte `offset` of every pixel of step bytes (fill where offset is -1) into the plane,
// sized by the caller, and packs each row into its own slot, a band of rows at a time.
bool CPSDWrite4::PackPlane(Plane& plane, const BYTE* pixels, int step, int offset, BYTE fill,
                           Steps& steps)
{
    const int w = plane.width;
    const int h = plane.height;
    const size_t slot = PackedRoom(w);
    plane.bytes.resize(size_t(w) * h);
    plane.packed.resize(slot * size_t(h));
    plane.rowLengths.resize(size_t(h));
    const int band = BandRows(w);
    for (int top = 0; top < h; top += band) {
        const int rows = std::min(band, h - top);
        ParallelRows(rows, [&](int y0, int y1) {
            for (int y = top + y0; y < top + y1; ++y) {
                BYTE* d = plane.bytes.data() + size_t(y) * w;
                if (offset < 0) {
                    std::memset(d, fill, size_t(w));
                } else {
                    const BYTE* s = pixels + size_t(y) * w * step + offset;
                    for (int x = 0; x < w; ++x, s += step)
                        d[x] = *s;
                }
                plane.rowLengths[size_t(y)] = PackBitsRow(d, w, plane.packed.data() + slot * y);
            }
        }, w);
        if (!steps.Rows(rows))
            return false;
    }
    plane.total = 2ll * h + 2;
    for (WORD n : plane.rowLengths)
        plane.total += n;
    return true;
}

// The plane's rows, packed or raw, a band at a time.
bool CPSDWrite4::WriteRows(Output& out, const Plane& plane, bool packed, Steps& steps)
{
    const int band = BandRows(plane.width);
    for (int top = 0; top < plane.height && out.Ok(); top += band) {
        const int rows = std::min(band, plane.height - top);
        if (packed) {
            for (int y = top; y < top + rows; ++y)
                out.Bytes(plane.PackedRow(y), plane.rowLengths[size_t(y)]);
        } else {
            out.Bytes(plane.Row(top), size_t(plane.width) * rows);
        }
        if (!steps.Rows(rows))
            return false;
    }
    return out.Ok();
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

bool CPSDWrite4::WriteChannelData(Output& out, const Plane& plane, long long lengthField,
                                  Steps& steps)
{
    const long long raw = (long long)plane.width * plane.height + 2;
    const bool packed = plane.total < raw;
    out.Be16(packed ? kPackBits : kRaw);
    if (packed)
        for (WORD n : plane.rowLengths)
            out.Be16(n);
    if (!WriteRows(out, plane, packed, steps))
        return false;
    if (packed)
        out.Patch(lengthField, (unsigned long long)plane.total);
    return out.Ok();
}

bool CPSDWrite4::WriteLayerAndMaskInfo(Output& out, Steps& steps)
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
        if (!steps.Status(Layers[size_t(i)]->name))
            return false;
        for (int c = 0; c < kLayerChannels; ++c) {
            Plane plane;
            plane.width = rect[2];
            plane.height = rect[3];
            const int offset = kChannelIds[c] < 0 ? (step == 4 ? 3 : -1) : kChannelIds[c];
            if (!PackPlane(plane, pixels, step, offset, 255, steps) ||
                !WriteChannelData(out, plane, lengthFields[size_t(i)][size_t(c)], steps))
                return false;
        }
    }
    const long long end = out.Tell();
    out.Patch(layerInfoField, (unsigned long long)(end - layerInfoField - 4));
    out.Patch(sectionField, (unsigned long long)(end - sectionField - 4));
    return out.Ok();
}

bool CPSDWrite4::WriteMergedImage(Output& out, const BYTE* pixels, int width, int height,
                                  int bytesPerPixel, Steps& steps)
{
    if (!steps.Status(kMergedStatus))
        return false;
    Plane planes[3];
    long long totals = 0;
    for (int c = 0; c < 3; ++c) {
        planes[c].width = width;
        planes[c].height = height;
        if (!PackPlane(planes[c], pixels, bytesPerPixel, c, 0, steps))
            return false;
        totals += planes[c].total;
    }
    const bool packed = totals < 3ll * width * height;
    out.Be16(packed ? kPackBits : kRaw);
    if (packed)
        for (const Plane& p : planes)
            for (WORD n : p.rowLengths)
                out.Be16(n);
    for (const Plane& p : planes)
        if (!WriteRows(out, p, packed, steps))
            return false;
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

// Every plane's rows, counted once split and packed and once written.
long long CPSDWrite4::TotalRows(int height) const
{
    long long rows = 3ll * height;
    for (const PSDLayer* layer : Layers) {
        const bool empty = !layer->image || layer->image->IsEmpty();
        rows += (long long)kLayerChannels * (empty ? kBlankSide : int(layer->image->Height));
    }
    return 2 * rows;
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
        Steps steps(Progress, TotalRows(height));
        Output out(file.get(), [&steps] { return steps.Look(); });
        const bool written = WriteHeader(out) && WriteImageResources(out) &&
                             WriteLayerAndMaskInfo(out, steps) &&
                             WriteMergedImage(out, merged, width, height, bytesPerPixel, steps) &&
                             out.Finish();
        if (steps.Cancelled())
            return kPsdCancelled;
        if (!written || std::fclose(file.release()) != 0)
            return kPsdFailed;
        // The close and the move each take a moment on a file of hundreds of megabytes; a Cancel
        // still leaves the earlier file as it was.
        if (!steps.Look())
            return kPsdCancelled;
        return target.Commit() ? kPsdWritten : kPsdFailed;
    } catch (const std::exception&) {  // no memory, or no thread for the disk
        return kPsdFailed;
    }
}
