// Small RAW-like files made in the tests: TIFF directories byte by byte, a synthetic Bayer DNG
// with a chosen orientation and thumbnail, CIFF heaps, and JPEG streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// TIFF types used here.
constexpr uint16_t kTiffByte = 1;
constexpr uint16_t kTiffAscii = 2;
constexpr uint16_t kTiffShort = 3;
constexpr uint16_t kTiffLong = 4;
constexpr uint16_t kTiffRational = 5;
constexpr uint16_t kTiffUndefined = 7;
constexpr uint16_t kTiffSRational = 10;

// Builds a TIFF stream: directories with entries in the order they are added (not sorted), the
// chain from directory 0, and values of more than 4 bytes placed after each directory.
class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian = false) : m_bigEndian(bigEndian) {}

    int NewIfd();
    void Chain(int ifd, int next);   // next-directory link

    void Raw(int ifd, uint16_t tag, uint16_t type, uint32_t count, const Bytes& data);
    void Shorts(int ifd, uint16_t tag, const std::vector<uint16_t>& values);
    void Longs(int ifd, uint16_t tag, const std::vector<uint32_t>& values);
    void Ascii(int ifd, uint16_t tag, const std::string& text);
    void ByteValues(int ifd, uint16_t tag, const Bytes& values);
    void Rationals(int ifd, uint16_t tag, uint16_t type,
                   const std::vector<std::pair<int64_t, int64_t>>& values);
    // LONG offsets of other directories (EXIF 0x8769, SubIFDs 0x014A).
    void IfdPointers(int ifd, uint16_t tag, const std::vector<int>& children);
    // An UNDEFINED value that is a whole directory (a maker note).
    void IfdValue(int ifd, uint16_t tag, int child);
    // A LONG offset of a data block placed after the directories (strip offsets).
    int AddBlob(const Bytes& data);
    void BlobPointer(int ifd, uint16_t tag, int blob);

    Bytes Encode16(uint16_t v) const;
    Bytes Encode32(uint32_t v) const;
    Bytes Build() const;

private:
    enum class Kind { Data, IfdPointers, IfdValue, BlobPointer };
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        Kind kind;
        Bytes data;
        std::vector<int> refs;
    };
    struct Ifd {
        std::vector<Entry> entries;
        int next = -1;
    };

    bool m_bigEndian;
    std::vector<Ifd> m_ifds;
    std::vector<Bytes> m_blobs;
};

// A CIFF record: the 8 bytes after the type, or a sub-table of records.
struct CiffRecord {
    uint16_t type = 0;
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    std::vector<CiffRecord> subTable;
    bool isSubTable = false;
};
Bytes MakeCrw(const std::vector<CiffRecord>& records);
uint32_t FloatBits(float value);

// Baseline JPEG of an RGB image.
Bytes EncodeJpeg(int width, int height, const Bytes& rgb, int quality = 90);
// Decodes a JPEG file into RGB; false when it is not one.
bool DecodeJpegFile(const std::string& path, int& width, int& height, Bytes& rgb);

enum class DngThumb { None, Jpeg, Bitmap };

struct DngLayout {
    int width = 96;
    int height = 64;
    int orientation = 1;         // TIFF orientation tag
    int rawScaleDiv = 1;         // divides every raw sample: a darker exposure
    int pattern = 0;             // varies the scene between files
    DngThumb thumb = DngThumb::Jpeg;
    int thumbWidth = 32;
    int thumbHeight = 24;
    uint8_t thumbShade = 100;    // grey level of the thumbnail
    bool exifBias = false;
    int32_t biasNum = 0;
    int32_t biasDen = 1;
    std::string make = "Zelim";
    std::string model = "Synthetic One";
};
Bytes MakeDng(const DngLayout& layout);

// A fresh folder under the test temp folder, unique per process and call.
std::string NewTempFolder(const std::string& name);
void WriteFile(const std::string& path, const Bytes& data);
bool FileExists(const std::string& path);
