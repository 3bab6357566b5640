// The browser's listing filter on file names.
#include "image/names/AcceptedImageName.h"
#include "image/names/IsRawFileName.h"

#include <cstring>

BOOL IsAcceptedImageName(CString path)
{
    CString lower = path;
    for (int i = 0; i < lower.GetLength(); ++i)
        if (lower[i] >= 'A' && lower[i] <= 'Z')
            lower.SetAt(i, char(lower[i] - 'A' + 'a'));
    // The last four characters, not the extension: "x.jpeg" passes and "x.tiff" does not.
    const CString tail = lower.GetLength() > 4 ? lower.Right(4) : lower;
    for (const char* suffix : {".jpg", "jpeg", ".png", ".bmp"})
        if (std::strcmp(tail.GetString(), suffix) == 0)
            return TRUE;
    if (IsRawFileName(path))
        return TRUE;
    return std::strcmp(tail.GetString(), ".psd") == 0 || std::strcmp(tail.GetString(), ".tif") == 0;
}
