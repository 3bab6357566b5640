// Feeds arbitrary bytes to both HDR file readers: Radiance (.hdr) and PNG-wrapped RGBE (.qvh).
#include "hdr/CHDRIFIle.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// The readers take a path: one scratch file per process.
const std::string& ScratchPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/zelim_hdr_fuzz_" +
               std::to_string(getpid());
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = ScratchPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    CHDRIFIle image;
    if (image.ReadRadiance(path.c_str()) == 0) {
        // A picture that was accepted must be whole.
        volatile BYTE sink = 0;
        const size_t bytes = size_t(image.GetWidth()) * image.GetHeight() * 4;
        for (size_t i = 0; i < bytes; i += 4096)
            sink = sink ^ image.GetData()[i];
    }
    if (image.ReadRGBEPng(path.c_str()) == kQvhOk && image.GetWidth() * image.GetHeight() > 0)
        std::memset(image.GetData(), 0, size_t(image.GetWidth()) * image.GetHeight() * 4);
    return 0;
}
