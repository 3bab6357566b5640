/*
 * Finds the PNG overlays in a folder and blends a chosen one into a thumbnail. A path from
 * ListOverlayFiles can go straight to ApplyThumbnailOverlay, which loads the file, fits it to the
 * thumbnail's size and mixes it in pixel by pixel. Each blend starts from a fresh copy of the
 * original, so trying several overlays in turn does not pile them up.
 */
#include "app/ThumbnailOverlay.h"

#include "platform/userdata/CUserData.h"
#include "app/OutputServices.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

// Drops the last four characters, the ".png" of a listed file, so "A-b.png" sorts by "a-b" and the
// ending plays no part. Paths shorter than that share the empty key.
CString OverlaySortKey(const CString& path)
{
    CString key = path.GetLength() >= 4 ? path.Left(path.GetLength() - 4) : CString();
    key.MakeLower();
    return key;
}

}  // namespace

CString OverlayFolderPath()
{
    return OutputProgramFolder() + kPathSeparator + "EXIFoverlay" + kPathSeparator;
}

std::vector<CString> ListOverlayFiles(const CString& folder)
{
    std::vector<CString> paths;
    std::error_code error;
    namespace fs = std::filesystem;
    // The error_code forms report failure without throwing: a folder that cannot be opened gives
    // an empty list.
    for (fs::directory_iterator it(std::string(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name == "." || name == ".." || it->is_directory(error))
            continue;
        // The name is appended as it is, so folder must already end with a separator.
        const CString full = folder + name.c_str();
        CString tail = full.GetLength() >= 4 ? full.Right(4) : CString();
        tail.MakeLower();
        if (tail == ".png")
            paths.push_back(full);
    }
    // Count - 1 passes over neighbouring pairs, as the list has always been ordered.
    for (size_t pass = 1; pass < paths.size(); ++pass)
        for (size_t i = 0; i + 1 < paths.size(); ++i)
            if (OverlaySortKey(paths[i]).Compare(OverlaySortKey(paths[i + 1])) > 0)
                std::swap(paths[i], paths[i + 1]);
    return paths;
}

bool ApplyThumbnailOverlay(CQuickBitmap& thumbnail, const CQuickBitmap& original, const char* path)
{
    if (!original.IsValid())
        return false;
    CISImageEx overlay;
    overlay.AutoRotate = FALSE;
    overlay.LoadAs24Bit = 0;
    const bool loaded = overlay.LoadFile(path, kFileTypeNone, 0) == kImageOk && !overlay.IsEmpty();
    // The copy stands before the test of loaded, so a failed load still leaves the plain original
    // in thumbnail.
    thumbnail.Copy(original);
    if (!loaded)
        return false;
    // Palette and grey files are read as RGB: the blend takes 3 or 4 bytes a pixel.
    if (overlay.BitsPerPixel != 24 && overlay.BitsPerPixel != 32 &&
        overlay.ConvertTo24Bit() != kImageOk)
        return false;
    const int width = thumbnail.GetWidth();
    const int height = thumbnail.GetHeight();
    // Only a landscape overlay on a portrait thumbnail is turned; in the opposite case it is just
    // stretched to the size.
    if (overlay.Width > overlay.Height && height > width)
        overlay.Rotate(90);
    if (overlay.Resize(SIZE{width, height}, kResampleTwoPass, 0) != kImageOk ||
        int(overlay.Width) != width || int(overlay.Height) != height)
        return false;
    const int step = int(overlay.BitsPerPixel / 8);
    const BYTE* src = overlay.GetPixels();
    for (int y = 0; y < height; ++y) {
        // Overlay row 0 goes to the thumbnail's last stored row: with height 120, y = 0 writes row
        // 119.
        BYTE* dst = thumbnail.GetBits() + size_t(height - 1 - y) * width * 4;
        const BYTE* row = src + size_t(y) * width * step;
        for (int x = 0; x < width; ++x, dst += 4, row += step) {
            for (int k = 0; k < 3; ++k) {
                const int over = row[k];
                BYTE& under = dst[2 - k];  // thumbnail B, G, R against overlay R, G, B
                if (step == 4) {
                    const int a = row[3];
                    // With over 200, under 100 and a 128, (25600 + 12700) >> 8 gives 149. The sum
                    // is at most 255 * 255, so the result fits a byte.
                    under = BYTE((over * a + under * (255 - a)) >> 8);
                } else {
                    // Without alpha the overlay is added: black changes nothing, and 200 over 100
                    // stops at 255.
                    under = BYTE(std::min(255, over + under));
                }
            }
        }
    }
    return true;
}
