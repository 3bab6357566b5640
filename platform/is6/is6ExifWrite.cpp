// EXIF writer over libexif: tags copied from a reader or added, a JPEG thumbnail, and the APP1
// segment built from them.
#include "platform/is6/is6ExifInternal.h"
#include "platform/is6/is6FilesInternal.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

using namespace is6;

// Collects EXIF tags and a thumbnail with libexif and turns them into a ready APP1 segment. A
// writer holds one ExifData and the ExifMem it was built on; entries, thumbnail and saved payload
// are allocated and freed through that same allocator. Copied and added tags both pass through
// PutEntry, so the last value given for a tag in a directory stands. The thumbnail may be set
// before or after the tags, because the tags describing it are completed only when the segment is
// written. Writing leaves the writer usable, and destroying it releases everything it holds.
struct Is6ExifWriter {
    ExifMem* mem = nullptr;
    ExifData* data = nullptr;
};

namespace {

// ToWriterOrder leaves values alone for an Intel-order writer and reverses them otherwise, which
// holds only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "tag values arrive little-endian");

// APP1 marker and length field ahead of the EXIF payload.
constexpr UINT kSegmentHead = 4;
// The largest number the segment's two-byte length field can hold; it also caps a single added
// tag.
constexpr UINT kMaxSegmentLength = 65535;

bool DirectoryOk(UINT directory) { return directory < EXIF_IFD_COUNT; }

// The directory must have passed DirectoryOk, because the table is indexed without a check.
ExifIfd IfdOf(UINT directory)
{
    static const ExifIfd kIfds[] = {EXIF_IFD_0, EXIF_IFD_1, EXIF_IFD_EXIF, EXIF_IFD_GPS,
                                    EXIF_IFD_INTEROPERABILITY};
    return kIfds[directory];
}

// The thumbnail's place is written from the thumbnail itself, never copied.
bool IsThumbnailPointer(ExifTag tag)
{
    return tag == EXIF_TAG_JPEG_INTERCHANGE_FORMAT ||
           tag == EXIF_TAG_JPEG_INTERCHANGE_FORMAT_LENGTH;
}

// Stores a copy of the bytes as the directory's entry for tag, replacing one standing there.
bool PutEntry(Is6ExifWriter& w, ExifIfd ifd, ExifTag tag, ExifFormat format,
              unsigned long components, const BYTE* bytes, unsigned int size)
{
    ExifContent* content = w.data->ifd[ifd];
    // libexif refuses a second entry with the same tag in a directory, so the old one must go
    // first or its value would stay.
    if (ExifEntry* old = exif_content_get_entry(content, tag))
        exif_content_remove_entry(content, old);
    ExifEntry* entry = exif_entry_new_mem(w.mem);
    if (!entry)
        return false;
    // The bytes must come from the writer's allocator because the entry frees them through it. An
    // empty value is stored with null data.
    entry->data = size ? static_cast<unsigned char*>(exif_mem_alloc(w.mem, size)) : nullptr;
    if (size && !entry->data) {
        exif_entry_unref(entry);
        return false;
    }
    if (size)
        std::memcpy(entry->data, bytes, size);
    entry->tag = tag;
    entry->format = format;
    entry->components = components;
    entry->size = size;
    exif_content_add_entry(content, entry);
    // The directory took its own reference when the entry was added. This gives up the local one,
    // leaving the directory as holder.
    exif_entry_unref(entry);
    return true;
}

// Numbers of an added tag turned into the writer's byte order (rationals are two numbers).
void ToWriterOrder(BYTE* bytes, unsigned int size, ExifFormat format, ExifByteOrder order)
{
    if (order == EXIF_BYTE_ORDER_INTEL)
        return;
    // A rational is 8 bytes but two separate numbers; reversing all 8 would swap numerator and
    // denominator. 72/1 as 48 00 00 00 01 00 00 00 becomes 00 00 00 48 00 00 00 01.
    const unsigned unit = format == EXIF_FORMAT_RATIONAL || format == EXIF_FORMAT_SRATIONAL
                              ? 4
                              : exif_format_get_size(format);
    // Single bytes have no order. The test also keeps a unit of 0 out of the loop, which would
    // never advance.
    if (unit < 2)
        return;
    for (unsigned int i = 0; i + unit <= size; i += unit)
        std::reverse(bytes + i, bytes + i + unit);
}

// The tags a thumbnail directory must carry, where the copied tags did not bring them.
bool DescribeThumbnail(Is6ExifWriter& w)
{
    ExifContent* ifd1 = w.data->ifd[EXIF_IFD_1];
    const ExifByteOrder order = exif_data_get_byte_order(w.data);
    BYTE value[8];
    // Keeps an entry that is already there and otherwise stores the current content of value, so
    // value has to be set before each call.
    auto put = [&](ExifTag tag, ExifFormat format, unsigned int size) {
        return exif_content_get_entry(ifd1, tag) ||
               PutEntry(w, EXIF_IFD_1, tag, format, 1, value, size);
    };
    exif_set_short(value, order, 6);   // JPEG
    if (!put(EXIF_TAG_COMPRESSION, EXIF_FORMAT_SHORT, 2))
        return false;
    exif_set_rational(value, order, ExifRational{72, 1});
    if (!put(EXIF_TAG_X_RESOLUTION, EXIF_FORMAT_RATIONAL, 8) ||
        !put(EXIF_TAG_Y_RESOLUTION, EXIF_FORMAT_RATIONAL, 8))
        return false;
    exif_set_short(value, order, 2);   // inch
    return put(EXIF_TAG_RESOLUTION_UNIT, EXIF_FORMAT_SHORT, 2);
}

}  // namespace

HIS6EXIFWRITER _is6_EXIFCreateWriter(UINT flags)
{
    auto* w = new (std::nothrow) Is6ExifWriter;
    if (!w)
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    w->mem = exif_mem_new_default();
    w->data = w->mem ? exif_data_new_mem(w->mem) : nullptr;
    if (!w->data) {
        // Copes with a half-built writer, so whichever of the two allocations failed, the rest is
        // released.
        _is6_EXIFDestroyWriter(w, 0);
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    }
    // Little-endian is the starting order, so added values go in unchanged until tags are copied
    // from a reader of the other order.
    exif_data_set_byte_order(w->data, EXIF_BYTE_ORDER_INTEL);
    Succeed();
    return w;
}

void _is6_EXIFDestroyWriter(HIS6EXIFWRITER writer, UINT flags)
{
    if (!writer)
        return;
    // Releasing the data also frees its entries and the thumbnail bytes.
    if (writer->data)
        exif_data_unref(writer->data);
    if (writer->mem)
        exif_mem_unref(writer->mem);
    delete writer;
}

BOOL _is6_EXIFCopyTagsToWriter(HIS6EXIFWRITER writer, HIS6EXIFREADER reader, UINT flags)
{
    if (!writer || !reader || !reader->data)
        return Fail(kIs6ErrBadArgument);
    // Raw values copy unchanged only between equal byte orders.
    exif_data_set_byte_order(writer->data, exif_data_get_byte_order(reader->data));
    // Each tag goes to the directory it came from and replaces one already in the writer. If
    // memory runs out midway, the tags copied so far remain. The reader's thumbnail bytes are not
    // taken along.
    for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd) {
        const ExifContent* content = reader->data->ifd[ifd];
        for (unsigned int i = 0; content && i < content->count; ++i) {
            const ExifEntry* e = content->entries[i];
            if (IsThumbnailPointer(e->tag))
                continue;
            if (!PutEntry(*writer, ExifIfd(ifd), e->tag, e->format, e->components, e->data,
                          e->size))
                return Fail(kIs6ErrOutOfMemory);
        }
    }
    return Succeed();
}

BOOL _is6_EXIFSetThumbnailInWriter(HIS6EXIFWRITER writer, const BYTE* jpeg, UINT length,
                                   UINT flags)
{
    if (!writer || !jpeg || !length)
        return Fail(kIs6ErrBadArgument);
    // The new copy is made before the old thumbnail is freed, so a failed allocation leaves the
    // old one in place. The caller keeps its own buffer.
    auto* copy = static_cast<unsigned char*>(exif_mem_alloc(writer->mem, length));
    if (!copy)
        return Fail(kIs6ErrOutOfMemory);
    std::memcpy(copy, jpeg, length);
    if (writer->data->data)
        exif_mem_free(writer->mem, writer->data->data);
    writer->data->data = copy;
    writer->data->size = length;
    return Succeed();
}

BOOL _is6_EXIFWriterAddTag(HIS6EXIFWRITER writer, UINT tag, UINT type, UINT count,
                           const void* data, UINT directory, UINT flags)
{
    const auto format = ExifFormat(type);
    // type is the EXIF format number; libexif gives size 0 for one it does not know, which the
    // next test rejects.
    const unsigned itemSize = exif_format_get_size(format);
    if (!writer || !DirectoryOk(directory) || !itemSize || tag > 0xFFFF || (count && !data))
        return Fail(kIs6ErrBadArgument);
    // Multiplied in 64 bits: 0x40000000 items of 4 bytes would wrap to 0 in 32 bits and pass the
    // limit.
    const uint64_t size = uint64_t(itemSize) * count;
    if (size > kMaxSegmentLength)
        return Fail(kIs6ErrTooLarge);
    // The byte order is changed in place, so the work is done on a copy and the caller's data
    // stays as it was.
    std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    ToWriterOrder(bytes.data(), unsigned(size), format, exif_data_get_byte_order(writer->data));
    if (!PutEntry(*writer, IfdOf(directory), ExifTag(tag), format, count, bytes.data(),
                  unsigned(size)))
        return Fail(kIs6ErrOutOfMemory);
    return Succeed();
}

// On success the caller owns a GlobalAlloc block holding the marker, the length field and the
// payload. Both outputs are cleared first, so they read as empty after a failure.
BOOL _is6_EXIFWriteTags(HIS6EXIFWRITER writer, BYTE** block, UINT* length, UINT flags)
{
    if (block)
        *block = nullptr;
    if (length)
        *length = 0;
    if (!writer || !block || !length)
        return Fail(kIs6ErrBadArgument);
    // Thumbnail bytes are present only if one was set; without them no thumbnail tags are added.
    if (writer->data->data && !DescribeThumbnail(*writer))
        return Fail(kIs6ErrOutOfMemory);
    unsigned char* payload = nullptr;
    unsigned int payloadSize = 0;
    exif_data_save_data(writer->data, &payload, &payloadSize);
    if (!payload || !payloadSize)
        return Fail(kIs6ErrOutOfMemory);
    const uint64_t total = uint64_t(payloadSize) + kSegmentHead;
    // The length field counts itself and the payload, not the marker.
    if (total - 2 > kMaxSegmentLength) {
        exif_mem_free(writer->mem, payload);
        return Fail(kIs6ErrTooLarge);
    }
    auto* out = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, SIZE_T(total)));
    if (!out) {
        exif_mem_free(writer->mem, payload);
        return Fail(kIs6ErrOutOfMemory);
    }
    out[0] = 0xFF;
    out[1] = 0xE1;
    // The length is stored high byte first whatever order the tags use. A payload of 300 bytes
    // gives total 304 and length 302, written as 01 2E.
    out[2] = BYTE((total - 2) >> 8);
    out[3] = BYTE(total - 2);
    std::memcpy(out + kSegmentHead, payload, payloadSize);
    exif_mem_free(writer->mem, payload);
    *block = out;
    *length = UINT(total);
    return Succeed();
}
