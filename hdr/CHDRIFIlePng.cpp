// PNG-wrapped RGBE files (.qvh): the four RGBE bytes of each pixel stored as RGBA, through the
// imaging library's PNG functions.
#include "hdr/CHDRIFIle.h"

#include "platform/base/SaveTarget.h"
#include "platform/base/EngineServices.h"
#include "platform/base/TempFiles.h"
#include "platform/base/WriteProgress.h"
#include "platform/is6/is6Files.h"

#include <cstring>
#include <new>

namespace {

bool WriteRgbePngFile(const BYTE* pixels, int width, int height, const char* path,
                      WriteProgress* progress)
{
    if (!pixels || !path || !IsReplaceableTarget(path))
        return false;
    ReplacingFile out(path);
    if (out.TempPath().IsEmpty())
        return false;
    ScopedDest dest(_is6_OpenFileDest(out.TempPath(), 0));
    if (!dest)
        return false;
    if (progress) {
        _is6_SetDestReport(dest.get(), WriteProgress::Thunk, progress);
        _is6_SetDestWait(dest.get(), WriteProgress::WaitThunk);
    }
    _is6_ClearPNGOutputText();
    bool ok = _is6_AddPNGOutputText("Zelimar", "Software", 0) &&
              _is6_AddPNGOutputText("HDR RGBE PNG", "Description", 0);
    ok = ok && _is6_WritePNG(dest.get(), pixels, UINT(width), UINT(height), UINT(width) * 4, 8, 0,
                             nullptr, kPngRgba, 0.0, nullptr, 0) != 0;
    _is6_ClearPNGOutputText();
    ok = _is6_CloseDest(dest.release()) != 0 && ok;
    return ok && out.Commit();
}

}  // namespace

// 1 once the file is written; 0 when it could not be (nothing opened, a write or close that
// failed, no memory). The bytes go to a temporary beside the target, which replaces it only when
// complete, so a failed save leaves an existing file untouched.
int CHDRIFIle::WriteRGBEPng(const char* path, WriteProgress* progress)
{
    try {
        return WriteRgbePngFile(Pixels, Width, Height, path, progress) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The library's last error (0 and the file's pixels, or the image unchanged); -1 after
// "Not enough memory" when the pixels cannot be copied out of the library's block.
int CHDRIFIle::ReadRGBEPng(const char* path)
{
    HIS6SOURCE src = _is6_OpenFileSource(path);
    if (!src)
        return int(_is6_GetLastError());
    UINT width = 0, height = 0;
    BYTE* block = _is6_ReadPNG(src, &width, &height, 32, nullptr, 0);
    const int status = int(_is6_GetLastError());
    _is6_CloseSource(src);
    if (!block)
        return status ? status : int(kIs6ErrFormat);
    const size_t bytes = size_t(width) * height * 4;
    BYTE* pixels = new (std::nothrow) BYTE[bytes];
    if (pixels)
        std::memcpy(pixels, block, bytes);
    GlobalFree(block);
    if (!pixels) {
        ShowEngineMessage("Not enough memory");
        return kQvhNoMemory;
    }
    Adopt(pixels, int(width), int(height));
    return status;
}
