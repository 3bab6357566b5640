// The save options dialog's edit-guard overlays: the PNG files of the program's overlay folder
// and their blend into the EXIF thumbnail.
#pragma once

#include "platform/base/CString.h"

#include <vector>

class CQuickBitmap;

// The program folder's "EXIFoverlay" sub-folder, with a final separator.
CString OverlayFolderPath();
// Full paths of the folder's files ending in ".png" (any letter case), sorted by name without
// that ending, compared in lower case.
std::vector<CString> ListOverlayFiles(const CString& folder);
// thumbnail becomes original with the overlay file blended in; without a readable overlay it is
// original alone. False when the overlay could not be read.
bool ApplyThumbnailOverlay(CQuickBitmap& thumbnail, const CQuickBitmap& original, const char* path);
