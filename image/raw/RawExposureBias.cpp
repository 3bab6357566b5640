// Walks the TIFF directories (with the EXIF directory and a Canon maker note) or the CIFF heap
// tables of a RAW file in file order and applies the exposure-bias rules as entries are met.
#include "image/raw/RawExposureBias.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t kOrderIntel = 0x4949;     // "II"
constexpr uint16_t kOrderMotorola = 0x4D4D;  // "MM"
constexpr char kCiffSignature[] = "HEAPCCDR";
constexpr uint64_t kCiffSignatureAt = 6;

constexpr uint16_t kTagMake = 0x010F;
constexpr uint16_t kTagSubIfds = 0x014A;
constexpr uint16_t kTagExifIfd = 0x8769;
constexpr uint16_t kTagExposureBias = 0x9204;
constexpr uint16_t kTagMakerNote = 0x927C;

// Canon shot information: an array of 16-bit words whose word 17 is the bias in 1/32 EV.
constexpr uint16_t kCanonTagShotInfo = 4;
constexpr uint32_t kShotInfoMinCount = 27;
constexpr uint32_t kShotInfoMaxCount = 34;
constexpr uint64_t kShotInfoBiasWord = 17;
constexpr double kCanonBiasStep = 0.03125;
constexpr uint32_t kCanonNegative = 0x8000;

constexpr uint16_t kCiffExposureRecord = 0x5814;
constexpr unsigned kCiffSubTableKinds[] = {0x28, 0x30};  // record type >> 8
constexpr uint16_t kCiffMaxRecords = 127;
constexpr int kCiffMaxDepth = 127;

// Bounds against hostile files: directories may point at themselves or at each other.
constexpr uint16_t kMaxIfdEntries = 512;
constexpr int kMaxIfds = 64;
constexpr int kMaxIfdDepth = 8;
constexpr int kMaxCiffRecordsPerFile = 1 << 16;

constexpr size_t kTiffEntrySize = 12;
constexpr size_t kCiffRecordSize = 10;
constexpr size_t kMakeChars = 63;

// Bytes per value of each TIFF field type; unknown types count as bytes.
uint64_t TiffTypeSize(uint16_t type)
{
    static const uint8_t sizes[] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof sizes ? sizes[type] : 1;
}

bool EqualsNoCase(const char* text, const char* upper)
{
    for (; *text && *upper; ++text, ++upper) {
        char c = *text;
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != *upper)
            return false;
    }
    return *text == *upper;
}

class BiasWalker {
public:
    explicit BiasWalker(RawByteSource& source) : m_source(source) {}
    float Run();

private:
    struct Entry {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        uint32_t value = 0;     // the value field read as a 32-bit number
        uint64_t valueAt = 0;   // where the value lies: in the entry or at base + value
    };

    bool U16(uint64_t at, uint16_t& v);
    bool U32(uint64_t at, uint32_t& v);
    bool ReadEntry(uint64_t base, uint64_t at, Entry& e);
    bool WalkIfd(uint64_t base, uint64_t at, int depth, bool exif, uint64_t* next);
    void WalkSubIfds(uint64_t base, const Entry& e, int depth);
    void WalkCanonNote(uint64_t base, const Entry& note);
    void WalkCiff(uint64_t offset, uint64_t length, int depth);
    void TakeMake(const Entry& e);
    void TakeExifBias(const Entry& e);

    RawByteSource& m_source;
    bool m_bigEndian = false;
    float m_bias = 0;
    char m_make[kMakeChars + 1] = {};
    int m_ifds = 0;
    int m_ciffRecords = 0;
};

bool BiasWalker::U16(uint64_t at, uint16_t& v)
{
    uint8_t b[2];
    if (!m_source.ReadAt(at, b, 2))
        return false;
    v = m_bigEndian ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
    return true;
}

bool BiasWalker::U32(uint64_t at, uint32_t& v)
{
    uint8_t b[4];
    if (!m_source.ReadAt(at, b, 4))
        return false;
    v = m_bigEndian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                    : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
    return true;
}

bool BiasWalker::ReadEntry(uint64_t base, uint64_t at, Entry& e)
{
    if (!U16(at, e.tag) || !U16(at + 2, e.type) || !U32(at + 4, e.count) || !U32(at + 8, e.value))
        return false;
    // Values of more than 4 bytes lie elsewhere, as the declared type and count say.
    e.valueAt = uint64_t(e.count) * TiffTypeSize(e.type) > 4 ? base + e.value : at + 8;
    return true;
}

float BiasWalker::Run()
{
    uint8_t head[14];
    if (!m_source.ReadAt(0, head, 2))
        return 0;
    const uint16_t order = uint16_t(head[0] << 8 | head[1]);
    if (order != kOrderIntel && order != kOrderMotorola)
        return 0;
    m_bigEndian = order == kOrderMotorola;

    if (m_source.ReadAt(0, head, sizeof head) &&
        std::memcmp(head + kCiffSignatureAt, kCiffSignature, 8) == 0) {
        uint32_t headerLength = 0;
        if (U32(2, headerLength) && headerLength <= m_source.Size())
            WalkCiff(headerLength, m_source.Size() - headerLength, 0);
        return m_bias;
    }

    // The magic number is not checked: several RAW formats put their own there.
    uint32_t first = 0;
    if (!U32(4, first))
        return 0;
    for (uint64_t at = first; at != 0;) {
        if (!WalkIfd(0, at, 0, false, &at))
            break;
    }
    return m_bias;
}

// Returns false when the directory cannot be read or a bound is hit; *next gets the chained one.
bool BiasWalker::WalkIfd(uint64_t base, uint64_t at, int depth, bool exif, uint64_t* next)
{
    if (++m_ifds > kMaxIfds || depth > kMaxIfdDepth)
        return false;
    uint16_t entries = 0;
    if (!U16(at, entries) || entries > kMaxIfdEntries)
        return false;
    for (uint16_t i = 0; i < entries; ++i) {
        Entry e;
        if (!ReadEntry(base, at + 2 + i * kTiffEntrySize, e))
            return false;
        switch (e.tag) {
        case kTagMake:
            TakeMake(e);
            break;
        case kTagExposureBias:
            TakeExifBias(e);
            break;
        case kTagExifIfd:
            WalkIfd(base, base + e.value, depth + 1, true, nullptr);
            break;
        case kTagSubIfds:
            WalkSubIfds(base, e, depth);
            break;
        case kTagMakerNote:
            if (exif)
                WalkCanonNote(base, e);
            break;
        default:
            break;
        }
    }
    if (next) {
        uint32_t offset = 0;
        if (!U32(at + 2 + entries * kTiffEntrySize, offset))
            return false;
        *next = offset ? base + offset : 0;
    }
    return true;
}

void BiasWalker::WalkSubIfds(uint64_t base, const Entry& e, int depth)
{
    for (uint32_t i = 0; i < e.count; ++i) {
        uint32_t offset = 0;
        if (!U32(e.valueAt + uint64_t(i) * 4, offset) ||
            !WalkIfd(base, base + offset, depth + 1, false, nullptr))
            return;
    }
}

// Only a Canon maker note is read: it is a bare directory whose offsets count from the TIFF
// header, like the EXIF directory's.
void BiasWalker::WalkCanonNote(uint64_t base, const Entry& note)
{
    if (!EqualsNoCase(m_make, "CANON") || ++m_ifds > kMaxIfds)
        return;
    uint16_t entries = 0;
    if (!U16(note.valueAt, entries) || entries > kMaxIfdEntries)
        return;
    for (uint16_t i = 0; i < entries; ++i) {
        Entry e;
        if (!ReadEntry(base, note.valueAt + 2 + i * kTiffEntrySize, e))
            return;
        if (e.tag != kCanonTagShotInfo || e.count < kShotInfoMinCount ||
            e.count > kShotInfoMaxCount || m_bias != 0)
            continue;
        uint16_t v = 0;
        if (!U16(e.valueAt + kShotInfoBiasWord * 2, v))
            continue;
        if (v > kCanonNegative)
            m_bias = float(-((0x10000 - v) * kCanonBiasStep));
        else if (v != 0)
            m_bias = float(v * kCanonBiasStep);
    }
}

void BiasWalker::WalkCiff(uint64_t offset, uint64_t length, int depth)
{
    if (depth > kCiffMaxDepth || length < 4)
        return;
    uint32_t tableOffset = 0;
    uint16_t records = 0;
    if (!U32(offset + length - 4, tableOffset) || !U16(offset + tableOffset, records) ||
        records > kCiffMaxRecords)
        return;
    const uint64_t table = offset + tableOffset + 2;
    for (uint16_t i = 0; i < records; ++i) {
        if (++m_ciffRecords > kMaxCiffRecordsPerFile)
            return;
        const uint64_t at = table + i * kCiffRecordSize;
        uint16_t type = 0;
        uint32_t size = 0, dataOffset = 0;
        if (!U16(at, type) || !U32(at + 2, size) || !U32(at + 6, dataOffset))
            return;
        for (unsigned kind : kCiffSubTableKinds) {
            if ((type >> 8) == kind)
                WalkCiff(offset + dataOffset, size, depth + 1);
        }
        if (type == kCiffExposureRecord) {
            // The record holds the value itself: the 32 bits after the type are a float.
            float value;
            std::memcpy(&value, &size, sizeof value);
            if (std::isfinite(value))
                m_bias = value;
        }
    }
}

void BiasWalker::TakeMake(const Entry& e)
{
    const size_t n = e.count < kMakeChars ? e.count : kMakeChars;
    char text[kMakeChars + 1] = {};
    if (n && !m_source.ReadAt(e.valueAt, text, n))
        return;
    std::memcpy(m_make, text, sizeof m_make);
}

// Read as two signed 32-bit numbers whatever type the entry declares; a zero denominator
// gives no value rather than an infinite one.
void BiasWalker::TakeExifBias(const Entry& e)
{
    uint32_t num = 0, den = 0;
    if (!U32(e.valueAt, num) || !U32(e.valueAt + 4, den) || den == 0)
        return;
    m_bias = float(double(int32_t(num)) / double(int32_t(den)));
}

}  // namespace

bool RawMemorySource::ReadAt(uint64_t offset, void* dst, size_t size)
{
    if (offset > m_size || size > m_size - offset)
        return false;
    std::memcpy(dst, m_data + offset, size);
    return true;
}

RawFileSource::RawFileSource(FILE* file) : m_file(file)
{
    if (std::fseek(m_file, 0, SEEK_END) == 0) {
        const long end = std::ftell(m_file);
        if (end > 0)
            m_size = uint64_t(end);
    }
}

bool RawFileSource::ReadAt(uint64_t offset, void* dst, size_t size)
{
    if (offset > m_size || size > m_size - offset || offset > uint64_t(LONG_MAX))
        return false;
    return std::fseek(m_file, long(offset), SEEK_SET) == 0 &&
           std::fread(dst, 1, size, m_file) == size;
}

float RawExposureBias(RawByteSource& source)
{
    return BiasWalker(source).Run();
}

float RawExposureBias(const uint8_t* data, size_t size)
{
    RawMemorySource source(data, size);
    return RawExposureBias(source);
}
