// What the effect and tone-mapping preset lists share: the preset files of a folder in list order,
// their display names and picture paths, the names a preset may be saved under, the size of an
// effect preset's picture, and removing their files.
#pragma once

#include "platform/base/CString.h"

#include <vector>

// Full paths of the folder's files whose names end in "prs" (any case), ordered by their
// lower-cased paths.
std::vector<CString> ListPresetFiles(const char* folder);
// Orders paths by their lower-cased forms, byte by byte.
void SortPresetPaths(std::vector<CString>& paths);
// The text after the last backslash (or slash) and before the last point, first letter upper-cased.
CString PresetDisplayName(const char* path);
// The preset's picture: the path with its last three characters replaced by "png".
CString PresetPicturePath(const char* presetPath);
// A name that stays inside the preset folder: not empty, no \ / or :, not only blanks and points.
bool IsValidPresetName(const char* name);
// The effect preset picture for a displayed image of width x height: the image's aspect fitted
// into 106 x 68. False, and no size, when the image is empty.
bool EffectPresetPictureSize(int width, int height, int& pictureWidth, int& pictureHeight);
// Removes the file; a file that cannot be removed (missing, locked) is left without a word.
void RemoveFileQuietly(const char* path);
