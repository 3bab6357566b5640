// The resolution a JPEG is written with: its density as the JFIF header and the EXIF tags hold
// it, and that density put into a JFIF header or an EXIF block carried over from another file,
// which would otherwise give the new file the old resolution.
#pragma once

#include "platform/is6/is6.h"

#include <vector>

namespace is6 {

// The density as written: unit 0 none, 1 per inch, 2 per centimetre; whole numbers 1..65535.
struct JpegDensity {
    bool given = false;  // false: no resolution asked for, written as 1 by 1 with no unit
    UINT unit = 0;
    UINT x = 1, y = 1;
};

// The one rule from a resolution record (null allowed) to the density every header gets: each
// value rounded to the nearest whole number and held to 65535; a record with a value under 1
// gives none.
JpegDensity WrittenDensity(const LibraryResolution* res);

// Sets the density of a JFIF APP0 payload, or the main directory's resolution tags of an EXIF
// APP1 payload (those present; none is added), to the one of res. Any other payload, and a block
// whose directory does not lie within it, is left as it is.
void SetSegmentResolution(UINT marker, std::vector<BYTE>& payload, const LibraryResolution& res);

}  // namespace is6
