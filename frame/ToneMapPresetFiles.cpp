// Preset names, listing, and the careful reads and writes of the preset files.
#include "frame/ToneMapPresetFiles.h"

#include "platform/userdata/CUserData.h"
#include "effects/CLayer.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CISImageEx.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/CMemFile.h"
#include "ui/controls/ProfileCurveModel.h"

#include <cctype>
#include <cstring>
#include <functional>

namespace {

// Moves tone-mapper and profile-curve state between objects and files, and makes the thumbnails
// that go with presets. The two savers pass TmWriteCarefully a lambda that serializes into the
// file it has opened, while the thumbnail writer repeats the same steps itself. Loading parses
// into a temporary object and touches the caller's only after the file has been read to its
// trailer. Exceptions stay inside and come out as PresetFileResult values.
constexpr int kTmArchiveBuffer = 4096;
constexpr int kTmThumbnailSize = 100;
constexpr int kTmThumbnailResizeMethod = 17;
constexpr const char* kTmPartSuffix = ".part";

bool TmFileExists(const char* path)
{
    CFile probe;
    return probe.Open(path, CFile::modeRead) != FALSE;
}

// Writes through a ".part" file and puts it in place only when every write succeeded.
PresetFileResult TmWriteCarefully(const char* path, const std::function<void(CFile&)>& write)
{
    const CString part = CString(path) + kTmPartSuffix;
    {
        CFile file;
        if (!file.Open(part, CFile::modeCreate | CFile::modeWrite))
            return PresetFileResult::kCannotCreate;
        // Buffered data may reach the disk only when the lambda closes its archive or the file
        // closes, so both must happen inside this try.
        try {
            write(file);
            file.Close();
        } catch (CException* e) {
            e->Delete();
            // The file has to be closed before it can be deleted, and Abort closes it without
            // raising a second exception.
            file.Abort();
            RemoveFileQuietly(part);
            return PresetFileResult::kWriteFailed;
        }
    }
    try {
        if (TmFileExists(path))
            CFile::Remove(path);
        CFile::Rename(part, path);
    } catch (CException* e) {
        e->Delete();
        RemoveFileQuietly(part);
        return PresetFileResult::kWriteFailed;
    }
    return PresetFileResult::kOk;
}

}  // namespace

CString PresetThumbnailSource(const char* programFolder, int method)
{
    CString specific;
    // Names count from 1: method 0 looks for "_default1_.png".
    specific.Format("%s%c_default%d_.png", programFolder, kPathSeparator, method + 1);
    if (FileExists(specific))
        return specific;
    CString fallback;
    fallback.Format("%s%c_default_.png", programFolder, kPathSeparator);
    // Returned without a check that it exists; WritePresetThumbnail reports kCannotOpen if it
    // cannot be loaded.
    return fallback;
}

PresetFileResult LoadToneMapPreset(const char* path, CToneMappingProc& target)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return PresetFileResult::kCannotOpen;
    CToneMappingProc fresh;
    try {
        CArchive ar(&file, CArchive::load, kTmArchiveBuffer);
        fresh.Serialize(ar);
        int trailer = 0;
        // A file that ends before this int raises an exception and so counts as damaged.
        ar >> trailer;
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return PresetFileResult::kDamaged;
    }
    // The whole preset was read: hand it over through memory, which cannot be short.
    try {
        CMemFile memory;
        {
            CArchive out(&memory, CArchive::store);
            fresh.Serialize(out);
            out.Close();
        }
        // The storing archive is already closed here, so all its bytes are in memory before
        // reading starts from the front.
        memory.SeekToBegin();
        CArchive in(&memory, CArchive::load);
        target.Serialize(in);
        in.Close();
    } catch (CException* e) {
        e->Delete();
        return PresetFileResult::kDamaged;
    }
    return PresetFileResult::kOk;
}

PresetFileResult SaveToneMapPreset(const char* path, CToneMappingProc& source)
{
    return TmWriteCarefully(path, [&](CFile& file) {
        CArchive ar(&file, CArchive::store, kTmArchiveBuffer);
        source.Serialize(ar);
        // Must match the int that LoadToneMapPreset reads after the state; without it a saved
        // preset would be refused.
        ar << int(0);
        ar.Close();
    });
}

PresetFileResult WritePresetThumbnail(const char* sourcePng, const char* destination)
{
    CISImageEx picture;
    if (picture.LoadFile(sourcePng, kFileTypePng, 0) != kImageOk || picture.IsEmpty())
        return PresetFileResult::kCannotOpen;
    // Nothing has been written up to here, so the early returns have nothing to clean up.
    if (picture.Resize(SIZE{kTmThumbnailSize, kTmThumbnailSize}, kTmThumbnailResizeMethod, 0) !=
        kImageOk)
        return PresetFileResult::kWriteFailed;
    const CString part = CString(destination) + kTmPartSuffix;
    // SaveFile takes a path rather than an open CFile, so TmWriteCarefully cannot be used here.
    if (picture.SaveFile(part, kFileTypeJpeg) != kImageOk) {
        RemoveFileQuietly(part);
        return PresetFileResult::kWriteFailed;
    }
    try {
        if (TmFileExists(destination))
            CFile::Remove(destination);
        CFile::Rename(part, destination);
    } catch (CException* e) {
        e->Delete();
        RemoveFileQuietly(part);
        return PresetFileResult::kWriteFailed;
    }
    return PresetFileResult::kOk;
}

PresetFileResult SaveProfileFile(ProfileCurveModel& curve, const char* path)
{
    return TmWriteCarefully(path, [&](CFile& file) {
        CArchive ar(&file, CArchive::store, kTmArchiveBuffer);
        curve.Serialize(ar);
        ar.Close();
    });
}
