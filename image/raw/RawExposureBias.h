// Exposure compensation of a camera RAW file, read from its TIFF/EXIF, maker-note and CIFF data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Random-access reads over a file or a buffer; a read that does not fit fails as a whole.
class RawByteSource {
public:
    virtual ~RawByteSource() = default;
    virtual bool ReadAt(uint64_t offset, void* dst, size_t size) = 0;
    virtual uint64_t Size() const = 0;
};

class RawMemorySource : public RawByteSource {
public:
    RawMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool ReadAt(uint64_t offset, void* dst, size_t size) override;
    uint64_t Size() const override { return m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
};

// Reads through stdio; the file stays the caller's.
class RawFileSource : public RawByteSource {
public:
    explicit RawFileSource(FILE* file);
    bool ReadAt(uint64_t offset, void* dst, size_t size) override;
    uint64_t Size() const override { return m_size; }

private:
    FILE* m_file;
    uint64_t m_size = 0;
};

// Exposure bias in EV (positive: brighter than metered), 0 when the metadata give none.
// The metadata are visited in file order; each call starts from 0.
float RawExposureBias(RawByteSource& source);
float RawExposureBias(const uint8_t* data, size_t size);
