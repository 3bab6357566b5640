// The resolution a JPEG is written with, put into a JFIF header or an EXIF block that was
// carried over from another file, which would otherwise give the new file the old resolution.
#pragma once

#include "platform/is6/is6.h"

#include <vector>

namespace is6 {

// Sets the density of a JFIF APP0 payload, or the main directory's resolution tags of an EXIF
// APP1 payload (those present; none is added), to res. Any other payload is left as it is.
void SetSegmentResolution(UINT marker, std::vector<BYTE>& payload, const LibraryResolution& res);

}  // namespace is6
