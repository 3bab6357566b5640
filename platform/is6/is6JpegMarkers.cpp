// The application and comment segments of an input JPEG, carried over to the next JPEG written.
#include "platform/is6/is6JpegSegments.h"

#include "platform/base/ThreadOwned.h"

#include <cstring>
#include <utility>

using namespace is6;

namespace {

// Collects the application and comment segments that precede the first scan of a JPEG and queues
// them as markers for the thread's next write. Reading stores them in a per-thread list, and a
// separate copy step hands that list to the JPEG writer, so the read must come first. The list
// survives the copy and can be used for several writes.
constexpr BYTE kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kApp0 = 0xE0, kApp15 = 0xEF, kCom = 0xFE;

struct InputMarkers {
    std::vector<JpegSegment> items;
};
std::vector<JpegSegment>& KeptMarkers()
{
    return ThreadOwned<InputMarkers>().items;
}
thread_local int t_debugLevel = 0;

bool IsJfifHeader(const JpegSegment& s)
{
    // The zero byte is part of the comparison, so APP0 segments of other kinds are carried over.
    return s.marker == kApp0 && s.payload.size() >= 5 &&
           std::memcmp(s.payload.data(), "JFIF\0", 5) == 0;
}

}  // namespace

bool is6::ReadJpegSegments(Is6Source* src, std::vector<JpegSegment>& out)
{
    BYTE b[2];
    if (!src->ReadAll(b, 2) || b[0] != 0xFF || b[1] != kSoi)
        return false;
    for (;;) {
        if (!src->ReadAll(b, 2) || b[0] != 0xFF)
            return false;
        BYTE marker = b[1];
        while (marker == 0xFF)   // fill bytes before a marker
            if (!src->ReadAll(&marker, 1))
                return false;
        if (marker == kSos || marker == kEoi)
            return true;
        // Restart markers and 0x01 have no length field, so nothing follows to be skipped.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (!src->ReadAll(b, 2))
            return false;
        // The length counts its own two bytes: 16 means a payload of 14, and less than 2 is
        // malformed.
        const UINT length = Be16(b);
        if (length < 2)
            return false;
        if ((marker >= kApp0 && marker <= kApp15) || marker == kCom) {
            JpegSegment segment{marker, std::vector<BYTE>(length - 2)};
            if (!src->ReadAll(segment.payload.data(), segment.payload.size()))
                return false;
            out.push_back(std::move(segment));
        } else if (!src->Seek(int64_t(length) - 2, 1)) {
            return false;
        }
    }
}

BOOL _is6_ReadJPGMarkers(HIS6SOURCE src, UINT flags)
{
    KeptMarkers().clear();
    if (!src)
        return Fail(kIs6ErrBadArgument);
    // A local list, because a failed read leaves partial segments in it; the kept list then stays
    // empty.
    std::vector<JpegSegment> markers;
    if (!ReadJpegSegments(src, markers))
        return Fail(kIs6ErrFormat);
    KeptMarkers() = std::move(markers);
    return Succeed();
}

BOOL _is6_CopyJPGInputMetadataToOutputMetadata()
{
    _is6_ClearJPGOutputMarkers();
    for (const JpegSegment& s : KeptMarkers()) {
        // Left out so that the writer makes its own JFIF header.
        if (IsJfifHeader(s))
            continue;
        if (!_is6_AddJPGOutputMarker(s.marker, s.payload.data(), UINT(s.payload.size())))
            return FALSE;
    }
    return Succeed();
}

void _is6_SetDebugMessageLevel(int level)
{
    t_debugLevel = level;
    Succeed();
}
