// Radiance RGBE picture files: header, run-length coded scanlines, reading and writing.
#include "hdr/CHDRIFIle.h"

#include "hdr/RadianceReader.h"
#include "platform/base/SaveTarget.h"
#include "platform/base/EngineServices.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/TempFiles.h"
#include "platform/base/WriteBehindFile.h"
#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

namespace {

// Widths from 8 to 32767 are run-length coded; for others both the reader and the writer use plain
// four-byte pixels. The upper limit keeps the high byte of the width below 128, which the scanline
// marker relies on.
constexpr int kMinRleWidth = 8;
constexpr int kMaxRleWidth = 0x7FFF;
constexpr int kMinRun = 4;
// A run is stored as the count byte 128 + length, so 127 gives 255, the largest value a byte
// holds. Counts up to 128 mean literals, which is why a literal block may be one longer than a
// run.
constexpr int kMaxRun = 127;
constexpr int kMaxLiteral = 128;
constexpr size_t kMaxHeaderLine = 65536;
constexpr int kMaxSide = 1 << 20;
constexpr int64_t kMaxPixels = int64_t(1) << 30;
constexpr int kWriteBatchRows = 64;
// Plain pixels handed to the file between two reports.
constexpr size_t kFlatPieceBytes = size_t(1) << 20;

bool StartsWith(const std::string& s, const char* prefix)
{
    // A line shorter than the prefix compares unequal, so no length check is needed first.
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

void SkipSpaces(const char*& p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
}

// A decimal int as "%d" reads it; false when there is none or it does not fit.
bool ParseInt(const char*& p, int& value)
{
    SkipSpaces(p);
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Demands at least one digit, so a lone sign or an empty string is refused and does not pass
    // as 0.
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // Testing after each digit stops v long before it could overflow 64 bits. The test comes
        // before the sign is applied, so -2147483648 is refused too.
        if (v > INT32_MAX)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// "-Y <height> +X <width>": the only orientation the picture may have.
bool ParseResolution(const std::string& line, int& height, int& width)
{
    // "-Y 768 +X 1024" gives height 768 and width 1024. Text after the width, such as the line
    // end, is ignored. Zero and negative sizes pass here; ReadRadianceFile refuses them.
    const char* p = line.c_str();
    if (std::strncmp(p, "-Y", 2) != 0)
        return false;
    p += 2;
    if (!ParseInt(p, height))
        return false;
    SkipSpaces(p);
    if (std::strncmp(p, "+X", 2) != 0)
        return false;
    p += 2;
    return ParseInt(p, width);
}

// Fewest bytes any valid coding of the picture takes: every component row needs at least one
// two-byte run per 127 values, every scanline its four-byte marker.
uint64_t MinimumPixelBytes(int width, int height)
{
    if (width < kMinRleWidth || width > kMaxRleWidth)
        return static_cast<uint64_t>(width) * height * 4;
    // Rounds up: a width of 1024 needs (1024 + 126) / 127 = 9 runs per component, so a scanline
    // takes at least 4 + 4 * 2 * 9 = 76 bytes, and 768 of them 58368.
    const uint64_t runs = (static_cast<uint64_t>(width) + kMaxRun - 1) / kMaxRun;
    return static_cast<uint64_t>(height) * (4 + 4 * 2 * runs);
}

}  // namespace

int CHDRIFIle::ReadRadianceHeader(RadianceHeader& header, RadianceReader& stream)
{
    std::string line;
    if (!stream.ReadLine(line, kMaxHeaderLine))
        return kRadianceFailed;
    // The first line may be any "#?" line. If it is something else, the second line gets one
    // chance, but must then begin with "#?RADIANCE".
    if (!StartsWith(line, "#?")) {
        if (!stream.ReadLine(line, kMaxHeaderLine))
            return kRadianceFailed;
        if (!StartsWith(line, "#?RADIANCE"))
            return kRadianceNoMagic;
    }
    bool ended = false;
    while (stream.ReadLine(line, kMaxHeaderLine)) {
        // The FORMAT value is skipped unread, so it has no say in how the pixels are decoded.
        if (StartsWith(line, "#") || StartsWith(line, "FORMAT=") || StartsWith(line, "SOFTWARE="))
            continue;
        float value = 0.0f;
        // sscanf returns 1 only when a number follows the name, and the flag is set only then;
        // without it ReadRadianceFile uses its own default. When a setting is repeated, the last
        // one wins.
        if (std::sscanf(line.c_str(), "GAMMA=%g", &value) == 1) {
            header.gamma = value;
            header.flags |= kRadianceHasGamma;
        } else if (std::sscanf(line.c_str(), "EXPOSURE=%g", &value) == 1) {
            header.exposure = value;
            header.flags |= kRadianceHasExposure;
        } else if (line == "\n") {
            // The empty line closes the header, and the resolution line must come directly after
            // it. Running out of lines leaves ended false.
            ended = true;
            break;
        } else if (StartsWith(line, "\r\n")) {
            break;
        }
    }
    if (!ended) {
        std::printf("\"%s\"", line.c_str());
        return kRadianceHeaderUnended;
    }
    if (!stream.ReadLine(line, kMaxHeaderLine))
        return kRadianceNoResolution;
    if (!ParseResolution(line, header.height, header.width))
        return kRadianceBadResolution;
    return kRadianceOk;
}

int CHDRIFIle::ReadRadianceScanlines(RadianceReader& stream, BYTE* buffer, int width, int height)
{
    const size_t lineBytes = static_cast<size_t>(width) * 4;
    // Must test the same width range as WriteRadianceScanlines, since a plain picture carries no
    // marker that would tell the two forms apart.
    if (width < kMinRleWidth || width > kMaxRleWidth) {
        const size_t total = lineBytes * static_cast<size_t>(height);
        return stream.Read(buffer, total) == total ? 0 : -1;
    }
    // Holds one decoded scanline as four planes, all R bytes, then G, B and E, because the file
    // codes each component separately.
    std::unique_ptr<BYTE[]> components(new BYTE[lineBytes]);
    for (int y = 0; y < height; ++y) {
        BYTE* out = buffer + static_cast<size_t>(y) * lineBytes;
        BYTE marker[4];
        if (stream.Read(marker, 4) != 4)
            return -1;
        // A coded scanline starts with 2, 2 and a high width byte below 128. This is checked on
        // every row, so a file may switch from coded to plain rows partway, but not back.
        if (marker[0] != 2 || marker[1] != 2 || marker[2] >= 128) {
            // The rest of the file holds plain pixels, starting with these four bytes.
            std::memcpy(out, marker, 4);
            // Counts from the current row to the end of the picture, less the four bytes already
            // copied from the marker.
            const size_t rest = lineBytes * static_cast<size_t>(height - y) - 4;
            return stream.Read(out + 4, rest) == rest ? 0 : -2;
        }
        // The width is stored high byte first: 1024 is 4, 0. A different width would make the runs
        // below fill the wrong number of pixels.
        if (((marker[2] << 8) | marker[3]) != width)
            return -3;
        for (int c = 0; c < 4; ++c) {
            BYTE* row = components.get() + static_cast<size_t>(c) * width;
            int pos = 0;
            while (pos < width) {
                const int count = stream.GetByte();
                const int value = stream.GetByte();
                // Testing the second byte is enough for both: once the file has ended at the
                // count, the value read after it is negative as well.
                if (value < 0)
                    return -4;
                if (count > 128) {
                    const int run = count - 128;
                    // A run may not cross the end of its component row; without this test a
                    // damaged file would write past the plane, and for the last one past the
                    // buffer.
                    if (run > width - pos)
                        return -5;
                    std::memset(row + pos, value, run);
                    pos += run;
                } else {
                    // A zero count must be refused: count - 1 below would turn into a huge size,
                    // and pos would never advance.
                    if (count == 0 || count > width - pos)
                        return -6;
                    // The byte already read as value is the first literal, so only count - 1 more
                    // are fetched. For a count of 1 that is a read of nothing.
                    row[pos] = static_cast<BYTE>(value);
                    if (stream.Read(row + pos + 1, count - 1) != static_cast<size_t>(count - 1))
                        return -7;
                    pos += count;
                }
            }
        }
        // Weaves the four planes back into RGBE pixels, the layout in which the image keeps its
        // data.
        const BYTE* r = components.get();
        const BYTE* g = r + width;
        const BYTE* b = g + width;
        const BYTE* e = b + width;
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = r[x];
            out[1] = g[x];
            out[2] = b[x];
            out[3] = e[x];
        }
    }
    return 0;
}

// Memory missing for the reader's own buffers is reported as for the pixels.
int CHDRIFIle::ReadRadiance(const char* path)
{
    try {
        return ReadRadianceFile(path);
    } catch (const std::bad_alloc&) {
        ShowEngineMessage("Not enough memory");
        return -1;
    }
}

int CHDRIFIle::ReadRadianceFile(const char* path)
{
    ScopedFile file(std::fopen(path, "rb"));
    if (!file) {
        std::string message = std::string("Can't open file:\n") + path;
        ShowEngineMessage(message.c_str());
        return -1;
    }
    RadianceReader stream(file.get());
    RadianceHeader header;
    if (ReadRadianceHeader(header, stream) != kRadianceOk)
        return -1;
    const int width = header.width;
    const int height = header.height;
    // The product is taken in 64 bits because two sides of 1 << 20 give 1 << 40, far beyond an
    // int. The limits are tested before any size is computed from the header's numbers.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<int64_t>(width) * height > kMaxPixels)
        return -1;

    // A file too short for any coding of the picture is broken before a byte is allocated.
    std::error_code error;
    const uint64_t fileSize = std::filesystem::file_size(path, error);
    // The sizes are unsigned, so the min keeps the difference at 0 instead of wrapping to a huge
    // value. If the file size cannot be had, the test is skipped and a short file fails while its
    // scanlines are read.
    if (!error && fileSize - std::min(fileSize, stream.Consumed()) <
                      MinimumPixelBytes(width, height)) {
        ShowEngineMessage("HDRI reading error");
        return -1;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[bytes]);
    if (!pixels) {
        ShowEngineMessage("Not enough memory");
        return -1;
    }
    int result;
    try {
        result = ReadRadianceScanlines(stream, pixels.get(), width, height);
    } catch (const std::bad_alloc&) {
        result = -1;
    }
    if (result != 0) {
        ShowEngineMessage("HDRI reading error");
        return -1;
    }
    // The image takes over the buffer only after every scanline was decoded, so a failed read
    // leaves the present pixels, exposure and gamma as they were.
    Adopt(pixels.release(), width, height);
    Exposure = (header.flags & kRadianceHasExposure) ? header.exposure : 1.0f;
    Gamma = (header.flags & kRadianceHasGamma) ? header.gamma : 2.2f;
    return 0;
}

// Codes one component row as runs and literal blocks, appended to out. Each pass finds the next
// run of 4 or more, writes what lies before it, then the run. For A A B B B B B it writes 130 A,
// 133 B.
int CHDRIFIle::WriteRleComponent(std::vector<BYTE>& out, const BYTE* bytes, int length)
{
    int cur = 0;
    while (cur < length) {
        int begin = cur, run = 0, previous = 0;
        // Steps from one group of equal bytes to the next until one reaches 4. If none does, begin
        // ends at length with run at 1, so all the remaining bytes are written as literals and no
        // run follows.
        while (run < kMinRun && begin < length) {
            begin += run;
            previous = run;
            run = 1;
            // Stops at 127 equal bytes, so 300 of them become runs of 127, 127 and 46 over three
            // passes.
            while (begin + run < length && run < kMaxRun && bytes[begin + run] == bytes[begin])
                ++run;
        }
        // A short run of 2 or 3 right before the long one goes out as a run of its own.
        if (previous > 1 && previous == begin - cur) {
            out.push_back(static_cast<BYTE>(128 + previous));
            out.push_back(bytes[cur]);
            cur = begin;
        }
        while (cur < begin) {
            // Longer stretches are split: 300 literals go out as blocks of 128, 128 and 44, each
            // behind its own count byte.
            const int k = std::min(begin - cur, kMaxLiteral);
            out.push_back(static_cast<BYTE>(k));
            out.insert(out.end(), bytes + cur, bytes + cur + k);
            cur += k;
        }
        if (run >= kMinRun) {
            out.push_back(static_cast<BYTE>(128 + run));
            out.push_back(bytes[begin]);
            // Here cur has caught up with begin, so adding run moves it just past the run written.
            cur += run;
        }
    }
    return 0;
}

int CHDRIFIle::WriteRadianceScanlines(WriteBehindFile& stream, const BYTE* pixels, int width,
                                      int height, WriteProgress* progress)
{
    const size_t lineBytes = static_cast<size_t>(width) * 4;
    if (width < kMinRleWidth || width > kMaxRleWidth) {
        // Plain pixels, in pieces with a report between them.
        const int rows = int(std::max<size_t>(1, kFlatPieceBytes / lineBytes));
        // A width of 40000 makes 160000 bytes a row, so a piece is 6 rows. Rows larger than a
        // piece go out one at a time.
        for (int y0 = 0; y0 < height; y0 += rows) {
            const int n = std::min(rows, height - y0);
            if (!stream.Write(pixels + static_cast<size_t>(y0) * lineBytes, lineBytes * n))
                return progress && progress->Stopped() ? kWriteStopped : -1;
            if (progress && !progress->Report(y0 + n, height))
                return kWriteStopped;
        }
        return 0;
    }
    // Scanlines are coded in parallel batches, then written in order.
    const int batch = std::min(height, kWriteBatchRows);
    // One buffer per row of a batch, kept for the whole picture so that later batches reuse the
    // memory. A band touches only the buffers of its own rows, so no lock is needed.
    std::vector<std::vector<BYTE>> coded(batch);
    std::atomic<bool> noMemory{false};
    for (int y0 = 0; y0 < height; y0 += batch) {
        const int rows = std::min(batch, height - y0);
        ParallelRows(
            rows,
            [&](int a, int b) {
                // A band runs on a worker thread: its allocation failure must not leave it.
                try {
                    std::vector<BYTE> component(width);
                    for (int r = a; r < b; ++r) {
                        const BYTE* line = pixels + static_cast<size_t>(y0 + r) * lineBytes;
                        std::vector<BYTE>& out = coded[r];
                        out.clear();
                        // Room for a scanline with no runs at all: its bytes, one count per
                        // started 128 in each component, and the marker. For a width of 1000 that
                        // is 4000 + 32 + 4 = 4036.
                        out.reserve(lineBytes + 4 * (width / kMaxLiteral + 1) + 4);
                        out.push_back(2);
                        out.push_back(2);
                        out.push_back(static_cast<BYTE>(width >> 8));
                        out.push_back(static_cast<BYTE>(width & 0xFF));
                        for (int c = 0; c < 4; ++c) {
                            // Gathers every fourth byte, since runs are sought within one
                            // component and not across the pixel.
                            for (int x = 0; x < width; ++x)
                                component[x] = line[static_cast<size_t>(x) * 4 + c];
                            WriteRleComponent(out, component.data(), width);
                        }
                    }
                } catch (const std::bad_alloc&) {
                    noMemory = true;
                }
            },
            width, 8192);
        // Checked before anything of this batch is written, as some of its rows may be incomplete.
        if (noMemory)
            return -1;
        for (int r = 0; r < rows; ++r) {
            if (!stream.Write(coded[r].data(), coded[r].size()))
                return progress && progress->Stopped() ? kWriteStopped : -1;
        }
        if (progress && !progress->Report(y0 + rows, height))
            return kWriteStopped;
    }
    return 0;
}

namespace {

// The file through a temporary beside the target, which replaces it only after every byte went
// out and the file closed cleanly: a failed save (a full disk) leaves an existing file untouched.
bool WriteRadianceFile(const CHDRIFIle& image, const char* path, WriteProgress* progress)
{
    if (!path || !IsReplaceableTarget(path))
        return false;
    ReplacingFile out(path);
    ScopedFile file(out.TempPath().IsEmpty() ? nullptr : std::fopen(out.TempPath(), "wb"));
    if (!file)
        return false;
    bool ok;
    {
        // The disk is written from a thread of its own: a stall leaves the box answering. Its
        // end waits, still looking, for a stalled disk to give the file back.
        WriteBehindFile stream(file.get(), [progress] { return !progress || progress->Look(); },
                               WriteProgress::kLookInterval);
        char header[256];
        const int length = std::snprintf(header, sizeof header,
                                         "#?RADIANCE\n# %s\nHDRMAP-KESTRELVANE\n"
                                         "FORMAT=32-bit_rle_rgbe\n\n-Y %d +X %d\n",
                                         "RLE compressed", image.GetHeight(), image.GetWidth());
        // snprintf returns the length it wanted to write, so a value of 256 or more means the text
        // was cut off and the save fails.
        ok = length > 0 && size_t(length) < sizeof header && stream.Write(header, size_t(length));
        if (ok && image.HasData())
            ok = CHDRIFIle::WriteRadianceScanlines(stream, image.GetData(), image.GetWidth(),
                                                   image.GetHeight(), progress) == 0;
        ok = ok && stream.Drain();
    }
    // The inner block has ended the write-behind stream by now, so its thread no longer needs the
    // file. fclose stands first in the expression so that the file is closed even after a failure,
    // and its result counts because buffered bytes may only go out here.
    ok = std::fclose(file.release()) == 0 && ok;
    return ok && out.Commit();
}

}  // namespace

int CHDRIFIle::WriteRadiance(const char* path, WriteProgress* progress)
{
    bool ok = false;
    try {
        ok = WriteRadianceFile(*this, path, progress);
    } catch (const std::exception&) {  // no memory, or no thread for the disk
    }
    // A save the user stopped returns its own code and shows no message.
    if (!ok && progress && progress->Stopped())
        return kWriteStopped;
    if (!ok) {
        ShowEngineMessage("Can't save the file");
        return -1;
    }
    return 0;
}
