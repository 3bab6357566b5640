// Feeds arbitrary bytes to the image-file readers through CISImageEx::LoadFile: detection by
// content, every reader, scaled JPEG decoding, resolution and the EXIF camera text.
#include "image/CISImageEx.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

// The first byte picks the name's extension (TGA and WBMP are known by name only) and the
// reading options; the rest is the file.
const char* const kExtensions[] = {"jpg", "png", "tif", "bmp", "gif", "pcx", "psd",
                                   "tga", "wbmp", "dat"};

std::string ScratchPath(const char* extension)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/zelim_image_fuzz_" +
           std::to_string(getpid()) + "." + extension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    const std::string path = ScratchPath(kExtensions[(options & 15) % 10]);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    CISImageEx img;
    if (options & 16)
        img.SetDecodeSizeHint(40, 30);
    img.LoadAs32Bit = (options & 32) ? 1 : 0;
    img.AutoRotate = (options & 64) ? TRUE : FALSE;
    if (img.LoadFile(path.c_str(), kFileTypeNone, 0) == kImageOk) {
        // An image that was accepted must be whole.
        volatile BYTE sink = 0;
        const size_t bytes = size_t(img.GetRowBytes()) * img.Height;
        for (size_t i = 0; i < bytes; i += 61)
            sink = BYTE(sink + img.GetPixels()[i]);
        if (img.IsEmpty() || (img.BitsPerPixel != 24 && img.BitsPerPixel != 32))
            std::abort();
    } else if (!img.IsEmpty()) {
        std::abort();
    }
    if (options & 128) {
        CString model;
        img.ReadCameraInfo(path.c_str(), model);
    }
    std::remove(path.c_str());
    return 0;
}
