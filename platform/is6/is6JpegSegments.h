// The segments of a JPEG stream ahead of its first scan, read by the marker and EXIF readers.
#pragma once

#include "platform/is6/is6FilesInternal.h"

namespace is6 {

struct JpegSegment {
    UINT marker = 0;
    std::vector<BYTE> payload;   // the bytes after the length field
};

// Appends the application (APP0-APP15) and comment segments from the source's position, which
// must be the start of image, up to the first scan. False when the stream is no JPEG or is
// damaged before the scan; the segments read until then stay in out.
bool ReadJpegSegments(Is6Source* src, std::vector<JpegSegment>& out);

}  // namespace is6
