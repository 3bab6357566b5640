/*
 * Stores a layer stack in an archive file, loads it back, and saves a small picture of the
 * displayed image. Reading and writing both go through the stack's own Serialize, so one routine
 * defines the layout for both directions. Results are returned as enum values or a bool, which
 * lets the caller tell a file that did not open from one that failed part way.
 */
#include "frame/EffectPresetFiles.h"

#include "frame/PresetPictures.h"
#include "platform/base/ArchiveFile.h"
#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"

namespace {

constexpr int kPresetPngType = 6;
constexpr int kPresetPictureResample = 20;
constexpr int kPresetPictureSharpen = 40;

}  // namespace

PresetReadResult ReadEffectPreset(const char* path, CLayerMaster& stack)
{
    CFile file;
    if (!path || !*path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return PresetReadResult::NotOpened;
    // The trailing int32 is not read: a preset ends with the stack.
    const bool read = ArchiveFile(file, CArchive::load, [&](CArchive& ar) { stack.Serialize(ar); });
    return read ? PresetReadResult::Loaded : PresetReadResult::Damaged;
}

PresetWriteResult WriteEffectPreset(const char* path, CLayerMaster& stack)
{
    CFile file;
    if (!path || !*path || !file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return PresetWriteResult::NotCreated;
    // The stack goes first and the zero after it, because the reader starts with the stack and
    // stops where it ends.
    const bool written = ArchiveFile(file, CArchive::store, [&](CArchive& ar) {
        stack.Serialize(ar);
        ar << int(0);
    });
    if (written)
        return PresetWriteResult::Written;
    RemoveFileQuietly(path);
    return PresetWriteResult::WriteFailed;
}

bool WriteEffectPresetPicture(const CQuickBitmap& display, const char* pngPath)
{
    int width = 0, height = 0;
    // The fitted size comes from the display's own size, so an image that is not valid is turned
    // away before it is measured.
    if (!display.IsValid() ||
        !EffectPresetPictureSize(display.GetWidth(), display.GetHeight(), width, height))
        return false;
    CISImageEx picture;
    if (picture.CopyFromDIB32(display.GetBits(), UINT(display.GetWidth()),
                              UINT(display.GetHeight())) != kImageOk)
        return false;
    // Resizing comes before sharpening, so that the sharpening acts on the pixels that are saved.
    // Neither result is looked at; the empty test below covers a picture lost on the way.
    picture.Resize(SIZE{width, height}, kPresetPictureResample, 0);
    picture.Sharpen(kPresetPictureSharpen);
    if (picture.IsEmpty())
        return false;
    if (picture.SaveFile(pngPath, kPresetPngType) == kImageOk)
        return true;
    RemoveFileQuietly(pngPath);
    return false;
}
