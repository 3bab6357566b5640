// 16-bit TIFF: the header is one fixed layout; only the size fields change between files.
#include "app/Tiff16Writer.h"

#include "platform/base/EngineServices.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/TempFiles.h"
#include "platform/base/WriteBehindFile.h"
#include "platform/base/WriteProgress.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as they lie");

enum : WORD { kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

// Where the values live. BitsPerSample sits in the spare bytes after the first directory, so
// the EXIF directory ends with a zero next-directory offset, as every reader expects.
constexpr int kFirstDirectory = 10;
constexpr int kBitsPerSample = 268;
constexpr int kExifDirectory = 282;
constexpr int kExposureTime = 340;
constexpr int kFNumber = 348;
constexpr int kFocalLength = 356;
constexpr int kXResolution = 364;
constexpr int kYResolution = 372;
constexpr int kDescription = 380;
constexpr int kMake = 892;
constexpr int kModel = 956;
constexpr int kSoftware = 1020;
constexpr int kDateTime = 1052;
constexpr int kArtist = 1072;

constexpr size_t kBytesPerPixel = 6;
// Rows are handed to the file, and reported, in runs of about this many bytes.
constexpr size_t kWriteChunk = size_t(1) << 20;

void PutLe16(BYTE* p, unsigned v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

void PutLe32(BYTE* p, unsigned long v)
{
    PutLe16(p, unsigned(v & 0xFFFF));
    PutLe16(p + 2, unsigned(v >> 16));
}

// Writes directory entries one after another; a single SHORT value lands in the first two
// bytes of the value field.
class DirectoryBuilder {
public:
    DirectoryBuilder(BYTE* header, int at) : m_header(header), m_count(at), m_next(at + 2) {}
    void Entry(WORD tag, WORD type, unsigned long count, unsigned long value)
    {
        BYTE* e = m_header + m_next;
        PutLe16(e, tag);
        PutLe16(e + 2, type);
        PutLe32(e + 4, count);
        PutLe32(e + 8, value);
        m_next += 12;
        PutLe16(m_header + m_count, unsigned((m_next - m_count - 2) / 12));
    }

private:
    BYTE* m_header;
    int m_count;
    int m_next;
};

void PutRational(BYTE* header, int at, unsigned long numerator, unsigned long denominator)
{
    PutLe32(header + at, numerator);
    PutLe32(header + at + 4, denominator);
}

void PutText(BYTE* header, int at, const char* text)
{
    std::memcpy(header + at, text, std::strlen(text));
}

// The bytes go to the disk from a thread of their own, so a disk that stalls leaves the box
// answering, and its Cancel heard.
bool WriteRows(WriteBehindFile& out, const BYTE* header, const WORD* samples, int width,
               int height, WriteProgress* progress)
{
    if (!out.Write(header, kTiff16HeaderSize))
        return false;
    const size_t rowBytes = size_t(width) * kBytesPerPixel;
    const size_t rowsPerChunk = std::max<size_t>(1, kWriteChunk / rowBytes);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(samples);
    for (size_t y = 0; y < size_t(height); y += rowsPerChunk) {
        const size_t rows = std::min(rowsPerChunk, size_t(height) - y);
        if (!out.Write(bytes + y * rowBytes, rows * rowBytes))
            return false;
        if (progress && !progress->Report(y + rows, size_t(height)))
            return false;
    }
    return out.Drain();
}

bool WriteFile(const char* path, const BYTE* header, const WORD* samples, int width, int height,
               WriteProgress* progress)
{
    ScopedFile file(std::fopen(path, "wb"));
    if (!file)
        return false;
    bool written = false;
    try {
        WriteBehindFile out(file.get(), [progress] { return !progress || progress->Look(); },
                            WriteProgress::kLookInterval);
        written = WriteRows(out, header, samples, width, height, progress);
    } catch (const std::exception&) {  // no memory for its blocks, or no thread
    }
    return written && std::fclose(file.release()) == 0;
}

}  // namespace

void BuildTiff16Header(BYTE* header, int width, int height)
{
    std::memset(header, 0, kTiff16HeaderSize);
    header[0] = 'I';
    header[1] = 'I';
    PutLe16(header + 2, 42);
    PutLe32(header + 4, kFirstDirectory);
    const unsigned long w = unsigned(width), h = unsigned(height);
    DirectoryBuilder main(header, kFirstDirectory);
    main.Entry(254, kLong, 1, 0);                           // NewSubfileType
    main.Entry(256, kLong, 1, w);                           // ImageWidth
    main.Entry(257, kLong, 1, h);                           // ImageLength
    main.Entry(258, kShort, 3, kBitsPerSample);             // BitsPerSample
    main.Entry(259, kShort, 1, 1);                          // Compression: none
    main.Entry(262, kShort, 1, 2);                          // Photometric: RGB
    main.Entry(270, kAscii, 512, kDescription);             // ImageDescription
    main.Entry(271, kAscii, 64, kMake);                     // Make
    main.Entry(272, kAscii, 64, kModel);                    // Model
    main.Entry(273, kLong, 1, kTiff16HeaderSize);           // StripOffsets
    main.Entry(277, kShort, 1, 3);                          // SamplesPerPixel
    main.Entry(278, kLong, 1, h);                           // RowsPerStrip
    main.Entry(279, kLong, 1, (w * h * kBytesPerPixel) & 0xFFFFFFFFul);  // StripByteCounts
    main.Entry(282, kRational, 1, kXResolution);            // XResolution
    main.Entry(283, kRational, 1, kYResolution);            // YResolution
    main.Entry(284, kShort, 1, 1);                          // PlanarConfiguration: interleaved
    main.Entry(296, kShort, 1, 2);                          // ResolutionUnit: inch
    main.Entry(305, kAscii, 32, kSoftware);                 // Software
    main.Entry(306, kAscii, 20, kDateTime);                 // DateTime
    main.Entry(315, kAscii, 64, kArtist);                   // Artist
    main.Entry(34665, kLong, 1, kExifDirectory);            // EXIF directory
    DirectoryBuilder exif(header, kExifDirectory);
    exif.Entry(33434, kRational, 1, kExposureTime);         // ExposureTime
    exif.Entry(33437, kRational, 1, kFNumber);              // FNumber
    exif.Entry(34855, kShort, 1, 100);                      // ISOSpeedRatings
    exif.Entry(37386, kRational, 1, kFocalLength);          // FocalLength
    for (int i = 0; i < 3; ++i)
        PutLe16(header + kBitsPerSample + 2 * i, 16);
    PutRational(header, kExposureTime, 1000000, 1000000);
    PutRational(header, kFNumber, 1000000, 1000000);
    PutRational(header, kFocalLength, 1000000, 1000000);
    PutRational(header, kXResolution, 300, 1);
    PutRational(header, kYResolution, 300, 1);
    PutText(header, kDescription, "HDR tonemapped");
    PutText(header, kMake, "Kestrelvane");
    PutText(header, kSoftware, "Zelimar 6");
}

int WriteTiff16(const char* path, const WORD* samples, int width, int height,
                WriteProgress* progress)
{
    if (!samples || width <= 0 || height <= 0)
        return 0;
    ScopedEngineWait wait;
    if (static_cast<unsigned long long>(width) * unsigned(height) > kTiff16MaxPixels) {
        ShowEngineMessage("Error\nThe image is too large for a 16-bit TIFF file.");
        return 0;
    }
    BYTE header[kTiff16HeaderSize];
    BuildTiff16Header(header, width, height);
    ReplacingFile out(path);
    if (out.TempPath().IsEmpty() || !WriteFile(out.TempPath(), header, samples, width, height, progress))
        return 0;
    return out.Commit() ? 1 : 0;
}
