// The font list and the texture file list: which files are listed and in what order, the path
// an item shows, the thumbnail cache's file names and the thumbnails themselves.
#include "ui/controls/MultiControlModel.h"

#include "image/CISImageEx.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A path with no backslash, or with its only one at the very start, gives an empty string and not
// the path itself.
CString McAfterLastBackslash(const CString& path)
{
    const int slash = path.ReverseFind('\\');
    return slash > 0 ? path.Mid(slash + 1) : CString();
}

CString McLower(CString text)
{
    text.MakeLower();
    return text;
}

// Expects the last four characters already in lower case. A longer extension such as ".jpeg"
// arrives as "jpeg" and is not listed.
bool McIsListedExtension(const CString& lowerTail)
{
    static const char* const kTails[] = {".jpg", ".bmp", ".png", ".gif", ".tga",
                                         ".tif", ".pcx", ".pn1", ".pt1", ".pn0"};
    for (const char* tail : kTails)
        if (lowerTail.Compare(tail) == 0)
            return true;
    return false;
}

// The sort key of a listed file: its path less the four-character extension, lower-cased.
CString McTextureSortKey(const CString& path)
{
    // The extension takes no part in the order, so "a.bmp" and "a.png" have equal keys. The lower
    // bound of 0 covers names shorter than an extension.
    return McLower(path.Left(std::max(0, path.GetLength() - 4)));
}

}  // namespace

std::vector<FolderEntry> CMultiControlModel::HostListFolder(const CString& pattern) const
{
    // Portable stand-in: the folder part of "folder\*.*".
    std::vector<FolderEntry> entries;
    const int slash = pattern.ReverseFind('\\');
    // A pattern without a folder part lists the current directory.
    const std::string folder = slash >= 0 ? std::string(pattern.Left(slash)) : std::string(".");
    std::error_code error;
    // With the error_code forms a missing or unreadable folder ends the loop instead of throwing
    // from the iterator, and the list comes back empty.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(FolderEntry{it->path().filename().string().c_str(), it->is_directory(error)});
    return entries;
}

bool CMultiControlModel::HostFileExists(const CString& path) const
{
    std::error_code error;
    // A folder or a failed query counts as no file.
    return !path.IsEmpty() && std::filesystem::is_regular_file(std::string(path), error);
}

void CMultiControlModel::HostDeleteFile(const CString& path) const
{
    // The outcome is dropped: callers are not told when the file was absent or could not be
    // removed.
    std::error_code error;
    std::filesystem::remove(std::string(path), error);
}

// Refills m_fileList and returns the text an item should show: the path if it exists, else the
// file of the same name in the texture folder, else "Missing: " and the name. The list is rebuilt
// in every case, so row numbers taken from an earlier list may no longer fit.
CString CMultiControlModel::BuildTextureList(const CString& path)
{
    // Lower-cased for the comparison below, which makes the match ignore case; the "Missing: "
    // text shows this form too.
    const CString name = McLower(McAfterLastBackslash(path));
    CString result = HostFileExists(path) ? path : CString();

    m_fileList.clear();
    std::vector<CString> work;
    CString match;
    for (const FolderEntry& entry : HostListFolder(m_textureFolder + "\\*.*")) {
        if (entry.name.IsEmpty() || entry.directory || entry.name.Compare(".") == 0 ||
            entry.name.Compare("..") == 0)
            continue;
        if (!McIsListedExtension(McLower(entry.name.Right(4))))
            continue;
        const CString full = m_textureFolder + "\\" + entry.name;
        work.push_back(full);
        if (McLower(entry.name).Compare(name) == 0)
            match = full;
    }
    // Equal keys keep their enumeration order.
    std::stable_sort(work.begin(), work.end(), [](const CString& a, const CString& b) {
        // Compares bytes and not numbers, so "tex10" comes before "tex2". The folder part is the
        // same in every key and does not affect the order.
        return std::strcmp(McTextureSortKey(a), McTextureSortKey(b)) < 0;
    });
    m_fileList = std::move(work);

    if (result.IsEmpty() && !match.IsEmpty())
        result = match;
    // The name is empty when the path had no usable backslash; the result then stays empty.
    if (result.IsEmpty() && !name.IsEmpty())
        result = "Missing: " + name;
    return result;
}

// For texture folder "C:\My Tex" and thumbnail folder "D:\Cache", the file "C:\My Tex\wood.bmp"
// maps to "D:\Cache\TMB_My_Tex_wood.bmp.tmb". The prefix comes from the current texture folder and
// not from the path, so that folder must be set before the call.
CString CMultiControlModel::GetThumbnailPath(const CString& path) const
{
    CString result = path;
    CString prefix;
    if (!m_textureFolder.IsEmpty()) {
        const int slash = m_textureFolder.ReverseFind('\\');
        prefix = (slash > 0 ? m_textureFolder.Mid(slash + 1) : m_textureFolder) + "\\";
        prefix.TrimLeft();
        prefix.Replace('\\', '_');
        prefix.Replace(' ', '_');
    }
    // Without a thumbnail folder, or without a folder in the path, the cache name is the path
    // itself plus ".tmb".
    if (path.ReverseFind('\\') > 0 && !m_thumbnailFolder.IsEmpty())
        result = m_thumbnailFolder + "\\TMB_" + prefix + McAfterLastBackslash(path);
    return result + ".tmb";
}

void CMultiControlModel::BrowseForFile(int mode)
{
    CString path;
    // When no file is chosen the folder, the cache and the items stay as they are.
    if (!HostChooseFile(mode, path))
        return;
    if (mode != 10) {
        // Mode 100 keeps the texture folder; the other modes that get here move it to the chosen
        // file's folder. This must come before GetThumbnailPath, which builds its prefix from it.
        if (mode != 100) {
            const int slash = path.ReverseFind('\\');
            if (slash >= 0)
                m_textureFolder = path.Left(slash);
        }
        const CString cache = GetThumbnailPath(path);
        // Dropping the cached thumbnail makes LoadThumbnail build a new one from the file just
        // chosen.
        if (HostFileExists(cache))
            HostDeleteFile(cache);
    }
    // Both items are set by the click that led here, so ClickItem may clear m_pressedItem and
    // m_browseButtonItem only after this method returns.
    if (m_pressedItem >= 0 && m_pressedItem < kSlotCount)
        Item(m_pressedItem).label = path.GetLength() > kMaxLabelLength ? path.Left(kMaxLabelLength) : path;
    if (m_browseButtonItem >= 0 && m_browseButtonItem < kSlotCount)
        Item(m_browseButtonItem).value = mode == 100 ? -1 : 1;
}

// Ignores case, and on a match replaces the caller's name by the spelling in the list.
bool CMultiControlModel::FindFontName(CString& name) const
{
    for (const CString& face : m_fontList) {
        if (face.CompareNoCase(name) == 0) {
            name = face;
            return true;
        }
    }
    return false;
}

bool CMultiControlModel::AddFontFace(const char* faceName, int fontType)
{
    CString name(faceName);
    // Removed before the lookup, so "@Arial" and "Arial" count as one face.
    name.Remove('@');
    if (FindFontName(name))
        return false;
    // Exactly 2 or 4 is accepted; a sum such as 6 is not.
    if (fontType != 2 && fontType != 4)
        return false;
    m_fontList.push_back(name);
    return true;
}

void CMultiControlModel::FinishFontList()
{
    std::stable_sort(m_fontList.begin(), m_fontList.end(), [](const CString& a, const CString& b) {
        return std::strcmp(a, b) < 0;
    });
    // Inserted after the sort so that "Default" stays at index 0. Call this once, when the last
    // face has been added.
    m_fontList.insert(m_fontList.begin(), CString("Default"));
}

// Tries the cached thumbnail first and falls back to the original, which it scales, crops and
// saves to the cache. On false the image has been freed.
bool CMultiControlModel::LoadThumbnail(const CString& path, CISImageEx& image) const
{
    image.Free();
    if (path.IsEmpty())
        return false;
    const CString cache = GetThumbnailPath(path);
    bool loaded = HostFileExists(cache) && image.LoadFile(cache, kFileTypeBmp, 0) == kImageOk &&
                  !image.IsEmpty() && image.Width > 0 && image.Height > 0;
    if (!loaded) {
        image.Free();
        if (image.LoadFile(path, kFileTypeNone, 0) != kImageOk || image.IsEmpty() ||
            image.Width == 0 || image.Height == 0) {
            image.Free();
            return false;
        }
        // Fits the height first and, if that leaves the width short, fits the width instead, so
        // the picture covers the whole thumbnail and the crop removes the overhang. For a
        // thumbnail of 100 by 50, a 200 by 200 image would first give width 50, then become 100 by
        // 100 and be cropped to 50 high.
        const double ratio = (double)image.Height / image.Width;
        int width = (int)(kThumbnailHeight / ratio);
        int height = kThumbnailHeight;
        if (width < kThumbnailWidth) {
            width = kThumbnailWidth;
            height = std::max(1, (int)(kThumbnailWidth * ratio));
        }
        if (width != (int)image.Width || height != (int)image.Height)
            image.Resize(SIZE{width, height}, 0, 0);
        if ((int)image.Width > kThumbnailWidth || (int)image.Height > kThumbnailHeight)
            image.CropToSize(kThumbnailWidth, kThumbnailHeight, FALSE);
        // The result is not checked: a thumbnail that cannot be cached is still returned, and
        // built again next time.
        image.SaveFile(cache, kFileTypeBmp);
    }
    // Needed for cache files larger than the thumbnail; a picture built above already fits.
    if ((int)image.Width > kThumbnailWidth || (int)image.Height > kThumbnailHeight)
        image.CropToSize(kThumbnailWidth, kThumbnailHeight, FALSE);
    return !image.IsEmpty();
}
