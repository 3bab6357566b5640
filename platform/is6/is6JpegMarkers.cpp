// The application and comment segments of an input JPEG, carried over to the next JPEG written.
#include "is6FilesInternal.h"

#include <cstring>
#include <utility>

using namespace is6;

namespace {

constexpr BYTE kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kApp0 = 0xE0, kApp15 = 0xEF, kCom = 0xFE;

thread_local std::vector<std::pair<UINT, std::vector<BYTE>>> t_inputMarkers;
thread_local int t_debugLevel = 0;

bool IsJfifHeader(UINT marker, const std::vector<BYTE>& payload)
{
    return marker == kApp0 && payload.size() >= 5 && std::memcmp(payload.data(), "JFIF\0", 5) == 0;
}

// Segments from the start of image to the first scan; false on a damaged stream.
bool ReadSegments(Is6Source* src, std::vector<std::pair<UINT, std::vector<BYTE>>>& out)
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
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (!src->ReadAll(b, 2))
            return false;
        const UINT length = Be16(b);
        if (length < 2)
            return false;
        if ((marker >= kApp0 && marker <= kApp15) || marker == kCom) {
            std::vector<BYTE> payload(length - 2);
            if (!src->ReadAll(payload.data(), payload.size()))
                return false;
            out.emplace_back(marker, std::move(payload));
        } else if (!src->Seek(int64_t(length) - 2, 1)) {
            return false;
        }
    }
}

}  // namespace

BOOL _is6_ReadJPGMarkers(HIS6SOURCE src, UINT flags)
{
    t_inputMarkers.clear();
    if (!src)
        return Fail(kIs6ErrBadArgument);
    std::vector<std::pair<UINT, std::vector<BYTE>>> markers;
    if (!ReadSegments(src, markers))
        return Fail(kIs6ErrFormat);
    t_inputMarkers = std::move(markers);
    return Succeed();
}

BOOL _is6_CopyJPGInputMetadataToOutputMetadata()
{
    _is6_ClearJPGOutputMarkers();
    for (const auto& [marker, payload] : t_inputMarkers) {
        if (IsJfifHeader(marker, payload))
            continue;
        if (!_is6_AddJPGOutputMarker(marker, payload.data(), UINT(payload.size())))
            return FALSE;
    }
    return Succeed();
}

void _is6_SetDebugMessageLevel(int level)
{
    t_debugLevel = level;
    Succeed();
}
