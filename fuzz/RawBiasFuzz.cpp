// The exposure-bias walker over arbitrary bytes: no bad read, no endless walk, a finite value.
#include "image/raw/RawExposureBias.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!std::isfinite(RawExposureBias(data, size)))
        __builtin_trap();
    return 0;
}
