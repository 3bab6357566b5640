// Builders of the RAW test files.
#include "tests/image/raw/RawFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <jpeglib.h>

namespace {

// Produces the bytes of the test files and holds the helpers that write them to disk and read
// JPEGs back. TiffBuilder collects directories, entries and blobs under plain indices, and Build
// turns those indices into file offsets at the end, so a directory can be referred to before it is
// filled. MakeDng puts a whole raw file together on top of it, with EncodeJpeg supplying the
// thumbnail. CIFF files take a separate path: MakeCrw writes the header and CiffHeap the nested
// tables, in little-endian order throughout.
constexpr size_t kEntrySize = 12;

// Rounds up to the next even number, 5 to 6 while 6 stays, because TIFF wants values to begin on a
// word boundary.
size_t Even(size_t n)
{
    return (n + 1) & ~size_t(1);
}

// The two arguments must be different vectors, as insert may not take its range from the vector it
// grows.
void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Shifting fixes the order whatever the host's own is: 0x300A becomes 0A 30.
void PutLE16(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutLE32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// A heap: the records' data first, then the table, then the table's offset in its last 4 bytes.
Bytes CiffHeap(const std::vector<CiffRecord>& records)
{
    // Offsets count from the start of the heap they are in. A sub-table is a complete heap with
    // its own table and trailer, so it can be copied into its parent without adjusting anything
    // inside it.
    Bytes heap;
    std::vector<std::pair<uint32_t, uint32_t>> placed(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].isSubTable)
            continue;
        const Bytes sub = CiffHeap(records[i].subTable);
        // The offset is the heap's size before the sub-table is appended, so this line has to come
        // before Append.
        placed[i] = {uint32_t(sub.size()), uint32_t(heap.size())};
        Append(heap, sub);
    }
    // Taken before the record count is written, since the table starts with that count. One plain
    // record gives table offset 0 and 2 + 10 + 4 = 16 bytes in all.
    const uint32_t table = uint32_t(heap.size());
    PutLE16(heap, uint16_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        PutLE16(heap, records[i].type);
        // A plain record's words go out unchanged, which lets a test write a size and offset of
        // its own choosing.
        PutLE32(heap, records[i].isSubTable ? placed[i].first : records[i].word0);
        PutLE32(heap, records[i].isSubTable ? placed[i].second : records[i].word1);
    }
    PutLE32(heap, table);
    return heap;
}

}  // namespace

// Hands out an index, since a pointer into m_ifds could dangle once the vector grows. The first
// directory gets 0, the one the header points to.
int TiffBuilder::NewIfd()
{
    m_ifds.emplace_back();
    return int(m_ifds.size()) - 1;
}

void TiffBuilder::Chain(int ifd, int next)
{
    m_ifds[size_t(ifd)].next = next;
}

// The count is written as given and not compared with the data, and the data must already be in
// the file's byte order, as Encode16 and Encode32 return it.
void TiffBuilder::Raw(int ifd, uint16_t tag, uint16_t type, uint32_t count, const Bytes& data)
{
    m_ifds[size_t(ifd)].entries.push_back({tag, type, count, Kind::Data, data, {}});
}

void TiffBuilder::Shorts(int ifd, uint16_t tag, const std::vector<uint16_t>& values)
{
    Bytes data;
    for (uint16_t v : values)
        Append(data, Encode16(v));
    Raw(ifd, tag, kTiffShort, uint32_t(values.size()), data);
}

void TiffBuilder::Longs(int ifd, uint16_t tag, const std::vector<uint32_t>& values)
{
    Bytes data;
    for (uint32_t v : values)
        Append(data, Encode32(v));
    Raw(ifd, tag, kTiffLong, uint32_t(values.size()), data);
}

void TiffBuilder::Ascii(int ifd, uint16_t tag, const std::string& text)
{
    Bytes data(text.begin(), text.end());
    // The closing zero is part of the count, so "Canon" has count 6 and is stored outside its
    // entry.
    data.push_back(0);
    Raw(ifd, tag, kTiffAscii, uint32_t(data.size()), data);
}

void TiffBuilder::ByteValues(int ifd, uint16_t tag, const Bytes& values)
{
    Raw(ifd, tag, kTiffByte, uint32_t(values.size()), values);
}

void TiffBuilder::Rationals(int ifd, uint16_t tag, uint16_t type,
                            const std::vector<std::pair<int64_t, int64_t>>& values)
{
    Bytes data;
    for (const auto& [num, den] : values) {
        // Only the low 32 bits are kept, so -3 is written as 0xFFFFFFFD and the entry's type says
        // whether it is signed. The count is the number of pairs, not of 32-bit words.
        Append(data, Encode32(uint32_t(num)));
        Append(data, Encode32(uint32_t(den)));
    }
    Raw(ifd, tag, type, uint32_t(values.size()), data);
}

// Keeps indices, not offsets, so a child may be filled later and may even be the directory itself.
void TiffBuilder::IfdPointers(int ifd, uint16_t tag, const std::vector<int>& children)
{
    m_ifds[size_t(ifd)].entries.push_back(
        {tag, kTiffLong, uint32_t(children.size()), Kind::IfdPointers, {}, children});
}

void TiffBuilder::IfdValue(int ifd, uint16_t tag, int child)
{
    // The count of 0 is a placeholder that Build replaces with the size of the child's table.
    m_ifds[size_t(ifd)].entries.push_back({tag, kTiffUndefined, 0, Kind::IfdValue, {}, {child}});
}

int TiffBuilder::AddBlob(const Bytes& data)
{
    m_blobs.push_back(data);
    return int(m_blobs.size()) - 1;
}

void TiffBuilder::BlobPointer(int ifd, uint16_t tag, int blob)
{
    m_ifds[size_t(ifd)].entries.push_back({tag, kTiffLong, 1, Kind::BlobPointer, {}, {blob}});
}

Bytes TiffBuilder::Encode16(uint16_t v) const
{
    return m_bigEndian ? Bytes{uint8_t(v >> 8), uint8_t(v)} : Bytes{uint8_t(v), uint8_t(v >> 8)};
}

Bytes TiffBuilder::Encode32(uint32_t v) const
{
    Bytes b(4);
    // For i = 0 the shift is 24 in big-endian order and 0 in little-endian, so the first byte is
    // the highest or the lowest one.
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = uint8_t(v >> (m_bigEndian ? 24 - 8 * i : 8 * i));
    return b;
}

// Works in two passes because entries may point forward: each offset must be known before the
// first one is written. A lone directory holding just Ascii "Canon" has its table at 8, 2 + 12 + 4
// = 18 bytes long, its text at 26, and the file ends at 32.
Bytes TiffBuilder::Build() const
{
    // Pass 1: where every directory, out-of-line value and blob goes.
    auto tableSize = [](const Ifd& d) { return 2 + kEntrySize * d.entries.size() + 4; };
    auto dataSize = [](const Entry& e) -> size_t {
        if (e.kind == Kind::Data)
            return e.data.size();
        if (e.kind == Kind::IfdPointers)
            return 4 * e.refs.size();
        // A directory value or a blob pointer takes a single offset in the entry; the bytes it
        // refers to get their place elsewhere.
        return 4;
    };
    size_t at = 8;
    std::vector<size_t> ifdAt(m_ifds.size());
    std::vector<std::vector<size_t>> valueAt(m_ifds.size());
    for (size_t i = 0; i < m_ifds.size(); ++i) {
        ifdAt[i] = at;
        at += tableSize(m_ifds[i]);
        for (const Entry& e : m_ifds[i].entries) {
            const size_t n = dataSize(e);
            // 0 marks a value that stays inside its entry. No stored value can start there,
            // because the first 8 bytes are the header. Two shorts fit in the 4 bytes, three do
            // not.
            valueAt[i].push_back(n > 4 ? at : 0);
            if (n > 4)
                at += Even(n);
        }
    }
    std::vector<size_t> blobAt(m_blobs.size());
    for (size_t b = 0; b < m_blobs.size(); ++b) {
        blobAt[b] = at;
        at += Even(m_blobs[b].size());
    }

    // Pass 2: the bytes.
    Bytes out(at, 0);
    // Overwrites without growing, so each position must come from pass 1, which also set the size
    // of out.
    auto put = [&](size_t pos, const Bytes& bytes) {
        std::memcpy(out.data() + pos, bytes.data(), bytes.size());
    };
    put(0, m_bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'});
    put(2, Encode16(42));
    // A builder without directories still gives a header, with 0 as its first offset.
    put(4, Encode32(m_ifds.empty() ? 0 : uint32_t(ifdAt[0])));
    for (size_t i = 0; i < m_ifds.size(); ++i) {
        const Ifd& d = m_ifds[i];
        size_t pos = ifdAt[i];
        put(pos, Encode16(uint16_t(d.entries.size())));
        pos += 2;
        for (size_t j = 0; j < d.entries.size(); ++j, pos += kEntrySize) {
            const Entry& e = d.entries[j];
            Bytes value;
            uint32_t count = e.count;
            switch (e.kind) {
            case Kind::Data:
                value = e.data;
                break;
            case Kind::IfdPointers:
                for (int child : e.refs)
                    Append(value, Encode32(uint32_t(ifdAt[size_t(child)])));
                break;
            case Kind::IfdValue:
                // Covers the child's table but not the values placed after it: two entries give 2
                // + 24 + 4 = 30. Even an empty child has 6, above 4, so by TIFF's rule the field
                // is read as an offset.
                count = uint32_t(tableSize(m_ifds[size_t(e.refs[0])]));
                value = Encode32(uint32_t(ifdAt[size_t(e.refs[0])]));
                break;
            case Kind::BlobPointer:
                value = Encode32(uint32_t(blobAt[size_t(e.refs[0])]));
                break;
            }
            put(pos, Encode16(e.tag));
            put(pos + 2, Encode16(e.type));
            put(pos + 4, Encode32(count));
            if (valueAt[i][j]) {
                put(valueAt[i][j], value);
                put(pos + 8, Encode32(uint32_t(valueAt[i][j])));
            } else {
                // A value shorter than 4 bytes sits at the start of the field, and the rest keeps
                // the zeros out was filled with.
                put(pos + 8, value);
            }
        }
        // pos is now just past the last entry, where the link belongs; 0 ends the chain.
        put(pos, Encode32(d.next >= 0 ? uint32_t(ifdAt[size_t(d.next)]) : 0));
    }
    for (size_t b = 0; b < m_blobs.size(); ++b)
        put(blobAt[b], m_blobs[b]);
    return out;
}

Bytes MakeCrw(const std::vector<CiffRecord>& records)
{
    Bytes out{'I', 'I'};
    // This is where the heap starts and must match the resize below. The fields take 2 + 4 + 8 =
    // 14 bytes and zeros fill the other 12.
    PutLE32(out, 26);
    const char signature[] = "HEAPCCDR";
    // Stops at 8 to leave out the literal's terminating zero.
    out.insert(out.end(), signature, signature + 8);
    out.resize(26, 0);
    Append(out, CiffHeap(records));
    return out;
}

uint32_t FloatBits(float value)
{
    uint32_t bits;
    // Copies the bits instead of converting the number: -1.0f becomes 0xBF800000, where a cast
    // would work on the value.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// rgb must hold width x height x 3 bytes, in rows from the top without padding.
Bytes EncodeJpeg(int width, int height, const Bytes& rgb, int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes libjpeg allocate the output itself. The caller owns that
    // memory, and destroying the compressor does not release it, hence the free at the end.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before, and they reset the quality, so
    // that is set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + size_t(cinfo.next_scanline) * width * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied only now because jpeg_finish_compress flushes the last bytes and stores the final
    // buffer and size.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

bool DecodeJpegFile(const std::string& path, int& width, int& height, Bytes& rgb)
{
    std::ifstream in(path, std::ios::binary);
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Checked before libjpeg sees the data, since its standard error handler ends the process on a
    // fatal error. A file that cannot be opened gives no bytes and returns false here too, with
    // the outputs untouched.
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), (unsigned long)data.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header picks a default output space, so the choice of RGB must come after it and
    // before decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    rgb.assign(size_t(width) * height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + size_t(cinfo.output_scanline) * width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Bayer RGGB samples of a smooth, coloured scene, 12 bits; a thumbnail in IFD 0 with the raw
// image in its sub-directory, or the raw image in IFD 0 when there is no thumbnail.
Bytes MakeDng(const DngLayout& s)
{
    TiffBuilder t;
    Bytes raw;
    const double gains[3] = {0.8, 1.0, 0.6};
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // 0, 1 or 2 picks the gain and is the same layout as the {0, 1, 1, 2} written in
            // addRawTags; the two must change together.
            const int color = (y & 1) + (x & 1);   // R, G, G, B
            // Width and height must be at least 2, as both are divided by after subtracting 1. The
            // scene starts at 150 in the top left and brightens to the right and downwards;
            // pattern adds 4 x 4 blocks of three levels.
            const double scene = 150 + 3600.0 * x / (s.width - 1) * (0.3 + 0.7 * y / (s.height - 1)) +
                                 s.pattern * 40 * ((x / 4 + y / 4) % 3);
            // Clipping comes before the division, so a clipped sample is darkened like the others.
            // The top left red sample is 150 x 0.8 = 120, or 60 with rawScaleDiv 2.
            const int v = std::min(4095, int(scene * gains[color])) / s.rawScaleDiv;
            Append(raw, t.Encode16(uint16_t(v)));
        }

    auto addDngTags = [&](int ifd) {
        t.ByteValues(ifd, 50706, {1, 4, 0, 0});
        t.ByteValues(ifd, 50707, {1, 1, 0, 0});
        t.Ascii(ifd, 50708, s.make + " " + s.model);
        // XYZ to camera: the sRGB primaries, so the camera is an sRGB sensor.
        t.Rationals(ifd, 50721, kTiffSRational,
                    {{32406, 10000}, {-15372, 10000}, {-4986, 10000}, {-9689, 10000},
                     {18758, 10000}, {415, 10000}, {557, 10000}, {-2040, 10000}, {10570, 10000}});
        t.Rationals(ifd, 50728, kTiffRational, {{1, 1}, {1, 1}, {1, 1}});
        t.Shorts(ifd, 50778, {21});
    };
    // withCommon is false when the raw image sits in a sub-directory, because IFD 0 then already
    // carries the make and model.
    auto addRawTags = [&](int ifd, bool withCommon) {
        t.Longs(ifd, 254, {0});
        t.Longs(ifd, 256, {uint32_t(s.width)});
        t.Longs(ifd, 257, {uint32_t(s.height)});
        t.Shorts(ifd, 258, {16});
        t.Shorts(ifd, 259, {1});
        t.Shorts(ifd, 262, {32803});
        if (withCommon) {
            t.Ascii(ifd, 271, s.make);
            t.Ascii(ifd, 272, s.model);
        }
        t.BlobPointer(ifd, 273, t.AddBlob(raw));
        t.Shorts(ifd, 274, {uint16_t(s.orientation)});
        t.Shorts(ifd, 277, {1});
        t.Longs(ifd, 278, {uint32_t(s.height)});
        // The samples form one strip of 2 bytes each, 96 x 64 x 2 = 12288 for the default size.
        t.Longs(ifd, 279, {uint32_t(raw.size())});
        t.Shorts(ifd, 284, {1});
        t.Shorts(ifd, 33421, {2, 2});
        t.ByteValues(ifd, 33422, {0, 1, 1, 2});
        t.Longs(ifd, 50714, {0});
        t.Longs(ifd, 50717, {4095});
    };
    // Without exifBias there is no EXIF directory at all, which is a different file from one with
    // a bias of 0.
    auto addExif = [&](int ifd) {
        if (!s.exifBias)
            return;
        const int exif = t.NewIfd();
        t.IfdPointers(ifd, 34665, {exif});
        t.Rationals(exif, 0x9204, kTiffSRational, {{s.biasNum, s.biasDen}});
    };

    // Has to be the first NewIfd call, so that the header leads here.
    const int ifd0 = t.NewIfd();
    if (s.thumb == DngThumb::None) {
        addRawTags(ifd0, true);
        addExif(ifd0);
        addDngTags(ifd0);
        return t.Build();
    }
    const Bytes thumbRgb(size_t(s.thumbWidth) * s.thumbHeight * 3, s.thumbShade);
    const bool jpeg = s.thumb == DngThumb::Jpeg;
    // A bitmap thumbnail is stored as the plain RGB bytes, 32 x 24 x 3 = 2304 by default, while a
    // JPEG's length is known only after encoding.
    const Bytes thumb = jpeg ? EncodeJpeg(s.thumbWidth, s.thumbHeight, thumbRgb) : thumbRgb;
    const int rawIfd = t.NewIfd();
    t.Longs(ifd0, 254, {1});
    t.Longs(ifd0, 256, {uint32_t(s.thumbWidth)});
    t.Longs(ifd0, 257, {uint32_t(s.thumbHeight)});
    t.Shorts(ifd0, 258, {8, 8, 8});
    t.Shorts(ifd0, 259, {uint16_t(jpeg ? 7 : 1)});
    t.Shorts(ifd0, 262, {uint16_t(jpeg ? 6 : 2)});
    t.Ascii(ifd0, 271, s.make);
    t.Ascii(ifd0, 272, s.model);
    t.BlobPointer(ifd0, 273, t.AddBlob(thumb));
    t.Shorts(ifd0, 274, {uint16_t(s.orientation)});
    t.Shorts(ifd0, 277, {3});
    t.Longs(ifd0, 278, {uint32_t(s.thumbHeight)});
    t.Longs(ifd0, 279, {uint32_t(thumb.size())});
    t.Shorts(ifd0, 284, {1});
    // rawIfd is still empty here and is filled at the end; Build looks up its offset once
    // everything is in place.
    t.IfdPointers(ifd0, 330, {rawIfd});
    addExif(ifd0);
    addDngTags(ifd0);
    addRawTags(rawIfd, false);
    return t.Build();
}

std::string NewTempFolder(const std::string& name)
{
    // Seeded once per process; later calls draw the next number, so the same name leads to a
    // different folder each time.
    static std::mt19937_64 rng(std::random_device{}());
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("zelim-" + name + "-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const Bytes& data)
{
    // trunc replaces an existing file, and binary keeps Windows from expanding line-feed bytes.
    // The folder must already exist, as none is created here.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// Also true for a folder, not just a regular file.
bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}
