// EXIF of a JPEG's APP1 segment over libexif, and its tags as text.
#include "platform/is6/is6ExifInternal.h"
#include "platform/is6/is6FilesInternal.h"
#include "platform/is6/is6JpegSegments.h"

#include <cstring>
#include <new>
#include <string>

using namespace is6;

namespace {

// The payload of the first APP1 segment starting with "Exif\0\0", searched before the scan.
bool FindExifSegment(Is6Source* src, std::vector<BYTE>& payload)
{
    std::vector<JpegSegment> segments;
    ReadJpegSegments(src, segments);   // a damaged stream still gives the segments before it
    // Other data such as XMP also travels in APP1, so the marker alone does not decide. The size
    // test keeps the comparison inside short payloads.
    for (JpegSegment& s : segments)
        if (s.marker == 0xE1 && s.payload.size() >= 6 &&
            std::memcmp(s.payload.data(), "Exif\0\0", 6) == 0) {
            // The six-byte prefix stays in the payload because libexif looks for it when loading.
            // Moving is fine here, as the segment list ends with this call.
            payload = std::move(s.payload);
            return true;
        }
    return false;
}

// Text and undefined data are passed on as raw bytes; numbers are written in decimal with one
// space between components. The byte order must be that of the data the entry came from.
std::string FormatValue(const ExifEntry* e, ExifByteOrder order)
{
    std::string s;
    const size_t size = exif_format_get_size(e->format);
    if (e->format == EXIF_FORMAT_ASCII || e->format == EXIF_FORMAT_UNDEFINED) {
        s.assign(reinterpret_cast<const char*>(e->data), e->size);
        // Drops the terminator and any padding zeros, but keeps zeros inside the value.
        while (!s.empty() && s.back() == '\0')
            s.pop_back();
        return s;
    }
    if (!size || !e->data)
        return s;
    // Bounded by the component count and by the bytes present: three SHORTs claimed in a 4-byte
    // entry give two numbers.
    for (unsigned long i = 0; i < e->components && (i + 1) * size <= e->size; ++i) {
        const BYTE* p = e->data + i * size;
        if (!s.empty())
            s += ' ';
        switch (e->format) {
        // Fractions are not reduced or divided, so 72/1 stays "72/1" and a zero denominator does
        // no harm.
        case EXIF_FORMAT_RATIONAL: {
            const ExifRational r = exif_get_rational(p, order);
            s += std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
            break;
        }
        case EXIF_FORMAT_SRATIONAL: {
            const ExifSRational r = exif_get_srational(p, order);
            s += std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
            break;
        }
        case EXIF_FORMAT_BYTE: s += std::to_string(p[0]); break;
        // The cast restores the sign: byte 0xFF prints as -1.
        case EXIF_FORMAT_SBYTE: s += std::to_string(int8_t(p[0])); break;
        case EXIF_FORMAT_SHORT: s += std::to_string(exif_get_short(p, order)); break;
        case EXIF_FORMAT_SSHORT: s += std::to_string(exif_get_sshort(p, order)); break;
        case EXIF_FORMAT_LONG: s += std::to_string(exif_get_long(p, order)); break;
        case EXIF_FORMAT_SLONG: s += std::to_string(exif_get_slong(p, order)); break;
        // Formats without a case, such as floats, give an empty string for the whole entry.
        default: return std::string();
        }
    }
    return s;
}

}  // namespace

// The reader keeps only the parsed tags, not the source. The caller owns it and ends it with
// _is6_EXIFDestroyReader.
HIS6EXIFREADER _is6_EXIFCreateReader(HIS6SOURCE src, UINT flags, UINT options)
{
    if (!src)
        return (Fail(kIs6ErrBadArgument), nullptr);
    std::vector<BYTE> payload;
    if (!FindExifSegment(src, payload))
        return (Fail(kIs6ErrNotFound), nullptr);
    ExifData* data = exif_data_new();
    if (!data)
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    // Read the tags as stored: no repairs, no mandatory tags added.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Keep tags this library has no name for, so a copy of the tags loses none.
    exif_data_unset_option(data, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    // Both options have to be set before this call, since loading acts on them. No result comes
    // back, so a damaged payload can still lead to a reader with few or no tags.
    exif_data_load_data(data, payload.data(), unsigned(payload.size()));
    auto* reader = new (std::nothrow) Is6ExifReader;
    if (!reader) {
        exif_data_unref(data);
        return (Fail(kIs6ErrOutOfMemory), nullptr);
    }
    reader->data = data;
    Succeed();
    return reader;
}

void _is6_EXIFDestroyReader(HIS6EXIFREADER reader)
{
    if (!reader)
        return;
    exif_data_unref(reader->data);
    delete reader;
}

// maxLength counts characters without the terminator: "sunset" cut at 3 becomes "sun" in a 4-byte
// block. The block comes from GlobalAlloc and passes to the caller, and *text is null after any
// failure.
BOOL _is6_EXIFGetString(HIS6EXIFREADER reader, UINT tag, UINT maxLength, char** text)
{
    if (text)
        *text = nullptr;
    if (!reader || !text)
        return Fail(kIs6ErrBadArgument);
    // Searches the directories in libexif's order and takes the first hit, so a tag of the main
    // image wins over the same tag of the thumbnail.
    ExifEntry* entry = exif_data_get_entry(reader->data, ExifTag(tag));
    if (!entry)
        return Fail(kIs6ErrNotFound);
    std::string value = FormatValue(entry, exif_data_get_byte_order(reader->data));
    if (value.size() > maxLength)
        value.resize(maxLength);
    auto* block = static_cast<char*>(GlobalAlloc(GMEM_FIXED, value.size() + 1));
    if (!block)
        return Fail(kIs6ErrOutOfMemory);
    std::memcpy(block, value.c_str(), value.size() + 1);
    *text = block;
    return Succeed();
}
