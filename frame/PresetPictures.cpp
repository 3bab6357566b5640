/*
 * Finds the preset files of a folder and works out from a path the name to show and the picture
 * that goes with it. Listing filters the folder's entries by their ending and then sorts the full
 * paths without regard to case. Name checks and picture sizes are plain calculations that touch no
 * file. No state is kept between calls.
 */
#include "frame/PresetPictures.h"

#include "platform/userdata/CUserData.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

CString PresetLowerCopy(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// The point is not required: a file named "myprs" counts too.
bool PresetEndsInPrs(const CString& name)
{
    return name.GetLength() >= 3 && PresetLowerCopy(name.Right(3)) == "prs";
}

}  // namespace

std::vector<CString> ListPresetFiles(const char* folder)
{
    std::vector<CString> paths;
    const CString base = CUserData::RemoveTrailingBackslash(folder);
    for (const UserDataOs::FolderEntry& entry : UserDataOs::FindEntries(base, "*")) {
        if (entry.isFolder || entry.name.IsEmpty() || entry.name == "." || entry.name == "..")
            continue;
        if (!PresetEndsInPrs(entry.name))
            continue;
        CString path = base;
        path += kPathSeparator;
        path += entry.name;
        paths.push_back(path);
    }
    SortPresetPaths(paths);
    return paths;
}

void SortPresetPaths(std::vector<CString>& paths)
{
    // Neighbours exchanged while the first is greater; ties keep their order.
    const size_t n = paths.size();
    // After n - 1 passes the greatest paths have moved to the end. The time grows with the square
    // of the count, which suits short lists.
    for (size_t pass = 1; pass < n; ++pass)
        for (size_t i = 0; i + 1 < n; ++i)
            if (std::strcmp(PresetLowerCopy(paths[i]), PresetLowerCopy(paths[i + 1])) > 0)
                std::swap(paths[i], paths[i + 1]);
}

CString PresetDisplayName(const char* path)
{
    CString name = path;
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    // Without a separator slash is -1, so the whole text is kept.
    name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    // A name such as ".prs" is empty once its ending is cut.
    if (!name.IsEmpty())
        name.SetAt(0, char(std::toupper((unsigned char)name[0])));
    return name;
}

CString PresetPicturePath(const char* presetPath)
{
    const CString path = presetPath;
    if (path.GetLength() < 3)
        return path + "png";
    return path.Left(path.GetLength() - 3) + "png";
}

bool IsValidPresetName(const char* name)
{
    if (!name || !*name)
        return false;
    if (std::strpbrk(name, "\\/:"))
        return false;
    for (const char* p = name; *p; ++p)
        if (*p != ' ' && *p != '.')
            return true;
    return false;
}

bool EffectPresetPictureSize(int width, int height, int& pictureWidth, int& pictureHeight)
{
    pictureWidth = pictureHeight = 0;
    if (width <= 0 || height <= 0)
        return false;
    const double ratio = double(height) / double(width);
    // 1920 x 1080 gives q = 59 and so 106 x 59; a square image gives 106, too tall, and becomes 68
    // x 68.
    const int q = int(ratio * 106.0);
    if (q <= 68) {
        pictureWidth = 106;
        pictureHeight = q;
    } else {
        pictureWidth = int(68.0 / ratio);
        pictureHeight = 68;
    }
    // A very flat image can truncate to height 0, which counts as failure.
    return pictureWidth > 0 && pictureHeight > 0;
}

void RemoveFileQuietly(const char* path)
{
    try {
        CFile::Remove(path);
    } catch (CException* e) {
        // The exception is caught by pointer and has to be released here.
        e->Delete();
    }
}
