// The final image as a JPEG with an EXIF block: texts, thumbnail, resolution and, when asked,
// the tags and markers of an input photograph.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <memory>

class CQuickBitmap;
class WriteProgress;

// The EXIF user-comment form of text: "ASCII", three zero bytes, then the text without a
// terminator; length receives the text's length + 8.
std::unique_ptr<BYTE[]> MakeExifAsciiComment(const char* text, UINT& length);

// Writes image (quality 95, resolution dpi per inch, no chroma subsampling when
// enhancedSampling is 1) with the EXIF texts and a thumbnail made from thumbnail; copyTags 1
// first takes every tag and marker of the JPEG at referencePath. The JFIF header and the EXIF
// main and thumbnail directories all state the resolution dpi. Returns 0 when the complete
// file stands at outputPath; otherwise the library's code of the failure, and the file that
// stood at outputPath before is untouched. Shows no message: the caller reports a failure.
// With progress, the coder reports to it between bands of rows and stops when it says so
// (kIs6ErrStopped, no file left).
int WriteJpegWithExif(const CString& referencePath, const CString& outputPath,
                      const CQuickBitmap& thumbnail, const CQuickBitmap& image,
                      int enhancedSampling, int dpi, CString userComment, CString documentName,
                      CString copyright, CString description, int copyTags,
                      WriteProgress* progress = nullptr);
