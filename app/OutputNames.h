// The names the save commands propose and the batch writes, and the EXIF thumbnail they share.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <functional>
#include <vector>

class CQuickBitmap;

// The text after the last path separator when that stands after the first character; else the
// whole text.
CString FileNameOfPath(const CString& path);
// The file name without its extension: cut at the last point when that stands after the first
// character of the name.
CString BaseNameOfPath(const CString& path);
// The folder of a path: the text before its last separator, empty without one.
CString FolderOfPath(const CString& path);

// Save Final Image: the reference input's base name and "_zelim".
CString FinalImageProposal(const CString& referencePath);
// Save HDR: the name of the project's file, with ".hdr" for an extension of another type;
// without a file, its title cut at the first of " #%;/\" with ".hdr".
CString HDRProposal(const CString& pathName, const CString& title);
// True when the proposal ends in ".qvh" exactly: the compressed format is offered first.
bool HDRProposalCompressed(const CString& proposal);
// The thumbnail beside a saved HDR file: its last character turned into "p". Empty when that is
// the HDR file itself (a name already ending in "p").
CString HDRThumbnailPath(const CString& chosenPath);

// The batch output of one set. overwrite may be switched off for the rest of the run (an
// unnamed set); exists answers whether a file stands at a path. Overwriting replaces a file from
// before the run, never one of the run's own outputs (written): two sets of the same name would
// leave one file.
CString BatchOutputPath(const CString& referencePath, const CString& folder, const CString& suffix,
                        int format, int& overwrite,
                        const std::function<bool(const char*)>& exists,
                        const std::vector<CString>& written);

// The file type "Other file types" writes under a chosen name: the one its extension names,
// another spelling of an extension ("jpe", "tiff") counted as the usual one; kFileTypeNone for
// an extension of no format the writer knows.
int OtherTypeFormat(const CString& path);

// The EXIF thumbnail box: 160 x 120 for a picture wider than high, else 120 x 160.
SIZE ExifThumbnailBox(int width, int height);
// The display preview fitted into that box (bilinear, aspect kept), or a blank 120 x 80 without
// one; sharpened with strength 10.
void MakeExifThumbnail(const CQuickBitmap& preview, CQuickBitmap& thumbnail);

// A picture of width x height fitted into box: the box width and the height from the aspect,
// or the box height and the width from the aspect when that is too high. False when a side
// comes out below 1 (the preview is then skipped).
bool FitIntoBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight);
