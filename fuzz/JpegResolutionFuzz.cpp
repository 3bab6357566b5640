// The resolution put into a JFIF header or EXIF block carried over from the user's file, over
// arbitrary bytes: no bad read or write, the size and the block's header kept, and the bytes
// written the same whatever an earlier write left there (a write into the directory would move
// the next one).
//   input: a control byte (bit 0: EXIF rather than JFIF; bits 1-2: the unit), X and Y as 16-bit
//   eighths, then the payload.
#include "platform/is6/is6JpegResolution.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void Require(bool ok)
{
    if (!ok)
        __builtin_trap();
}

Bytes Set(Bytes payload, UINT marker, const LibraryResolution& res)
{
    is6::SetSegmentResolution(marker, payload, res);
    return payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kControl = 5;
    if (size < kControl)
        return 0;
    const UINT marker = data[0] & 1 ? 0xE1 : 0xE0;
    const LibraryResolution res{(data[1] << 8 | data[2]) / 8.0, (data[3] << 8 | data[4]) / 8.0,
                                (data[0] >> 1) & 3};
    const LibraryResolution other{res.y + 17.0, res.x + 3.0, res.unit ^ 1};
    const Bytes input(data + kControl, data + size);

    const Bytes once = Set(input, marker, res);
    Require(once.size() == input.size());
    Require(Set(input, 0xE2, res) == input);
    if (!is6::WrittenDensity(&res).given) {
        Require(once == input);
        return 0;
    }
    // The signature and the TIFF header (byte order, directory offset) are never written; of a
    // JFIF header, only the unit and the density.
    const auto same = [&](size_t from, size_t to) {
        to = std::min(to, input.size());
        return from >= to ||
               std::equal(once.begin() + from, once.begin() + to, input.begin() + from);
    };
    Require(same(0, marker == 0xE1 ? 14 : 7));
    if (marker == 0xE0)
        Require(same(12, input.size()));
    Require(Set(once, marker, res) == once);
    Require(Set(Set(once, marker, other), marker, res) == once);
    return 0;
}
