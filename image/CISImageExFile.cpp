// CISImageEx: loading and saving files, type codes and detection, resolution, EXIF camera text
// and bias, RAW thumbnails.
#include "image/CISImageEx.h"

#include "image/names/IsRawFileName.h"
#include "image/CJpegOrientation.h"
#include "platform/base/SaveTarget.h"
#include "platform/base/TempFiles.h"
#include "platform/base/WriteProgress.h"
#include "image/raw/RawBridge.h"

#include "platform/base/ScopedGuards.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

namespace {

struct SourceCloser {
    void operator()(HIS6SOURCE s) const { _is6_CloseSource(s); }
};
using ScopedSource = ScopedResource<HIS6SOURCE, SourceCloser>;

// Extensions are stored without the dot, and several spellings may share one code.
struct ExtensionType {
    const char* extension;
    int type;
};
// Gives the general code of each format, not a depth variant: "png" means kFileTypePng even for an
// 8-bit file. DetectFileType() refines the code from the file's header.
const ExtensionType kExtensions[] = {
    {"jpg", kFileTypeJpeg}, {"jpeg", kFileTypeJpeg}, {"bmp", kFileTypeBmp},
    {"wbmp", kFileTypeWbmp}, {"wbm", kFileTypeWbmp}, {"tga", kFileTypeTga},
    {"tif", kFileTypeTiff}, {"tiff", kFileTypeTiff}, {"pcx", kFileTypePcx},
    {"gif", kFileTypeGif}, {"png", kFileTypePng}, {"wmf", kFileTypeWmf},
    {"emf", kFileTypeEmf}, {"psd", kFileTypePsd}};

// Answers of the library's type guess, as file-type codes.
int GuessToFileType(UINT guess)
{
    // An unknown guess gives -1 so that DetectFileType() can tell it from a real code and fall
    // back on the name.
    switch (guess) {
    case kIs6GuessBmp: return kFileTypeBmp;
    case kIs6GuessGif: return kFileTypeGif;
    case kIs6GuessJpeg: return kFileTypeJpeg;
    case kIs6GuessPng: return kFileTypePng;
    case kIs6GuessPcx: return kFileTypePcx;
    case kIs6GuessTiff: return kFileTypeTiff;
    case kIs6GuessWmf: return kFileTypeWmf;
    case kIs6GuessEmf: return kFileTypeEmf;
    case kIs6GuessPsd: return kFileTypePsd;
    case kIs6GuessWbmp: return kFileTypeWbmp;
    case kIs6GuessTga: return kFileTypeTga;
    case kIs6GuessPcd: return kFileTypePcd;
    default: return -1;
    }
}

// These helpers group the depth variants of a format, so the resolution code handles each format
// once. A new variant code must be added to its group.
bool IsJpegType(int t) { return t == kFileTypeJpeg || t == kFileTypeJpegGrey; }
bool IsBmpType(int t) { return t == kFileTypeBmp || t == kFileTypeBmp8 || t == kFileTypeBmp1; }
bool IsPngType(int t)
{
    return t == kFileTypePng || t == kFileTypePng32 || t == kFileTypePng8 || t == kFileTypePng1;
}
bool IsTiffType(int t)
{
    return t == kFileTypeTiff || t == kFileTypeTiff8 || t == kFileTypeTiff32 || t == kFileTypeTiff1;
}

// An EXIF rational "n/d" as a number: 0 without a "/" after at least one character or d <= 0.
double ParseBias(const char* text)
{
    // strtol stops at the first character that is no digit, so "-2/3" gives n = -2 and d = 3, or
    // about -0.67, while "0.33" has no slash and gives 0.
    const char* slash = std::strchr(text, '/');
    if (!slash || slash == text)
        return 0.0;
    const long n = std::strtol(text, nullptr, 10);
    const long d = std::strtol(slash + 1, nullptr, 10);
    return d > 0 ? double(n) / double(d) : 0.0;
}

}  // namespace

// Takes what follows the last dot, in any letter case: "a.b.JPG" gives the JPEG code. A dot in a
// folder name does no harm, since "a.b\file" yields "b\file", which matches nothing.
int CISImageEx::GetFileTypeFromExtension(const char* path)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return kFileTypeNone;
    CString ext(dot + 1);
    for (const ExtensionType& e : kExtensions)
        if (ext.CompareNoCase(e.extension) == 0)
            return e.type;
    return kFileTypeNone;
}

// Takes effect at the next JPEG read. A value below 1 in either direction means full size.
void CISImageEx::SetDecodeSizeHint(int width, int height)
{
    DecodeHintWidth = width;
    DecodeHintHeight = height;
}

// Chooses the strongest reduction that still leaves both sides larger than the hint. For 4000 x
// 3000 and a hint of 800 x 600, 1/8 gives 500 x 375, too small, and 1/4 gives 1000 x 750, so 4 is
// returned. The comparison is strict: 3200 x 2400 would give exactly 800 x 600 at 1/4 and so uses
// 1/2.
int CISImageEx::SetJpegDecodeScale(int fullWidth, int fullHeight) const
{
    int denominator = 1;
    if (DecodeHintWidth >= 1 && DecodeHintHeight >= 1) {
        for (int d : {8, 4, 2})
            if (fullWidth / d > DecodeHintWidth && fullHeight / d > DecodeHintHeight) {
                denominator = d;
                break;
            }
    }
    // Set even for 1, because the library keeps the factor and a scale from an earlier read would
    // otherwise apply.
    _is6_SetJPGDCTScaleFactors(1, UINT(denominator));
    return denominator;
}

// The content decides first, then the extension, and a source without a name is taken for a JPEG.
// The header is then read to choose the depth variant, which later fixes the depth ReadByType()
// asks for. If the header query fails, the general code stands.
int CISImageEx::DetectFileType(HIS6SOURCE src, const char* name) const
{
    int type = GuessToFileType(_is6_GuessFileType(src, name));
    if (type < 0)
        type = name ? GetFileTypeFromExtension(name) : kFileTypeJpeg;
    // The guess may have moved the position, and the header queries read from the start.
    _is6_Seek(src, 0, 0);
    UINT w = 0, h = 0, bits = 0, extra = 0;
    switch (type) {
    case kFileTypeJpeg:
        if (_is6_GetJPGDims(src, &w, &h, &bits, nullptr) && bits <= 8)
            return kFileTypeJpegGrey;
        return type;
    case kFileTypeBmp:
        if (_is6_GetBMPDims(src, &w, &h, &bits, nullptr) && bits <= 8)
            return bits == 1 ? kFileTypeBmp1 : kFileTypeBmp8;
        return type;
    case kFileTypePcx:
        if (_is6_GetPCXDims(src, &w, &h, &bits, nullptr) && bits <= 8)
            return kFileTypePcx8;
        return type;
    case kFileTypePng: {
        if (!_is6_GetPNGDims(src, &w, &h, &bits, &extra, nullptr))
            return type;
        // Transparency of any kind (grey with alpha, a palette or colour with a tRNS chunk, 16-bit
        // alpha) reads as the alpha variant, so a 32-bit load keeps it.
        BOOL transparent = FALSE;
        _is6_Seek(src, 0, 0);
        if (_is6_GetPNGTransparency(src, &transparent) && transparent)
            return kFileTypePng32;
        // Reached only when no transparency was found, so a 1-bit or palette PNG with transparent
        // entries has already become the 32-bit variant.
        if (bits == 1)
            return kFileTypePng1;
        if (bits > 8)
            return kFileTypePng;
        if (bits == 8 && extra == kPngRgba)
            return kFileTypePng32;
        // Palette and grey files of 2 or 4 bits also count as 8-bit here; an opaque RGB file gets
        // the 24-bit code.
        return extra == kPngPalette || extra == kPngGrey ? int(kFileTypePng8) : int(kFileTypePng);
    }
    case kFileTypeTiff:
        if (!_is6_GetTIFFDims(src, 0, &w, &h, &bits, nullptr))
            return type;
        if (bits == 32)
            return kFileTypeTiff32;
        if (bits == 1)
            return kFileTypeTiff1;
        // A 4-bit TIFF is read as 8-bit; depths such as 24 or 48 use the 24-bit code.
        return bits >= 2 && bits <= 8 ? int(kFileTypeTiff8) : int(kFileTypeTiff);
    case kFileTypeTga:
        if (!_is6_GetTGADims(src, &w, &h, &bits))
            return type;
        return bits == 32 ? int(kFileTypeTga32) : bits <= 8 ? int(kFileTypeTga8) : int(kFileTypeTga);
    case kFileTypePsd:
        if (_is6_GetPSDDims(src, &w, &h, &bits, &extra) && extra <= 2)
            return kFileTypePsd8;
        return type;
    case kFileTypeWbmp:
        _is6_GetWBMPDims(src, &w, &h);
        return type;
    default:
        return type;
    }
}

// Memory missing anywhere in a read (the library's working buffers included) gives 1 and an
// empty image.
int CISImageEx::LoadFile(const char* path, int fileType, int readIndex)
{
    try {
        return LoadFileUnguarded(path, fileType, readIndex);
    } catch (const std::bad_alloc&) {
        // An exception may leave a partly filled image behind, so it is emptied before the code is
        // returned.
        Free();
        return kImageOutOfMemory;
    }
}

// Detects the type when none is given, then takes one of two ways: metafiles are read by path,
// everything else goes through a source to ReadByType(). The old image is freed first, so any
// failure loses it.
int CISImageEx::LoadFileUnguarded(const char* path, int fileType, int readIndex)
{
    Free();
    if (!path || !*path)
        return kImageEmptyPath;
    if (fileType == kFileTypeNone) {
        // This source serves detection only and closes with the block; the read below opens the
        // file afresh from its start.
        ScopedSource src(_is6_OpenFileSource(path));
        if (!src)
            return kImageEmpty;
        fileType = DetectFileType(src.get(), path);
    }
    if (fileType == kFileTypeWmf || fileType == kFileTypeEmf) {
        UINT w = 0, h = 0;
        BYTE* px = _is6_ReadMetafile(path, &w, &h, 100, 100, 0, 0);
        const int status = int(_is6_GetLastError());
        if (px) {
            AttachLibraryPixels(px, w, h, 24);
            FileType = fileType;
            FileName = path;
            ReadIndex = 0;
        }
        // Missing pixels with a zero status must not pass for success, so LibraryStatus() then
        // supplies the code.
        return px ? status : (status ? status : LibraryStatus());
    }
    if (fileType == kFileTypeNone)
        return kImageEmpty;
    int status;
    {
        ScopedSource src(_is6_OpenFileSource(path));
        if (!src)
            return LibraryStatus();
        status = ReadByType(src.get(), fileType, readIndex);
        FileName = path;
    }
    // The source was closed at the end of the block above, as the orientation reader opens the
    // path itself. Values 3, 6 and 8 are the plain turns; others, the mirrored ones included,
    // leave the pixels as read.
    if (AutoRotate && fileType == kFileTypeJpeg && status == kImageOk) {
        CJpegOrientation orientation;
        switch (orientation.ReadOrientation(path)) {
        case 3: Rotate(180); break;
        case 6: Rotate(90); break;
        case 8: Rotate(270); break;
        default: break;
        }
    }
    return status;
}

int CISImageEx::SaveFile(const char* path, int fileType, WriteProgress* progress) const
{
    if (IsEmpty())
        return kImageEmpty;
    if (fileType == kFileTypeNone)
        fileType = GetFileTypeFromExtension(path);
    // Codes without a writer are refused before the file is touched.
    static const int kWritable[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18,
                                    19, 20, 21, 22, 23, 24, 26};
    // The list goes by number, so a new code needs an entry here as well as a case in
    // WriteByType() before it can be saved.
    if (!path || !*path || std::find(std::begin(kWritable), std::end(kWritable), fileType) ==
                               std::end(kWritable))
        return kImageEmpty;
    // The bytes go to a temporary beside the file and replace it only once written and closed
    // without fault, so a failed save (a full disk) leaves the old file as it was.
    if (!IsReplaceableTarget(path))
        return kIs6ErrOpen;
    try {
        // Declared before `dest`, so on an early exit the destination closes before this object is
        // destroyed.
        ReplacingFile out(path);
        if (out.TempPath().IsEmpty())
            return kIs6ErrOpen;
        ScopedDest dest(_is6_OpenFileDest(out.TempPath(), 0));
        if (!dest)
            return LibraryStatus();
        // The destination holds this pointer until it is closed, so `progress` must live as long
        // as the call.
        if (progress) {
            _is6_SetDestReport(dest.get(), WriteProgress::Thunk, progress);
            _is6_SetDestWait(dest.get(), WriteProgress::WaitThunk);
        }
        int status;
        // Running out of memory is caught here, inside the outer try, so that the destination is
        // still closed and the commit skipped in the normal way.
        try {
            status = WriteByType(dest.get(), fileType);
        } catch (const std::bad_alloc&) {
            status = kImageOutOfMemory;
        }
        // Closing can fail too, for instance when the last buffered bytes do not fit on the disk,
        // so its result counts; an earlier write error is kept in preference. release() gives up
        // ownership, which prevents a second close.
        if (_is6_CloseDest(dest.release()) == 0 && status == kImageOk)
            status = LibraryStatus();
        if (status == kImageOk && !out.Commit())
            status = kIs6ErrOpen;
        return status;
    } catch (const std::bad_alloc&) {
        return kImageOutOfMemory;
    }
}

// Reads the resolution from the header and brings it to per inch or per centimetre. For TIFF it
// asks for page ReadIndex, so that field must be set before the call.
void CISImageEx::ReadResolution(HIS6SOURCE src, int fileType)
{
    _is6_Seek(src, 0, 0);
    LibraryResolution res;
    bool known = true;
    if (IsJpegType(fileType))
        known = _is6_GetJPGDims(src, nullptr, nullptr, nullptr, &res);
    else if (IsBmpType(fileType))
        known = _is6_GetBMPDims(src, nullptr, nullptr, nullptr, &res);
    else if (IsPngType(fileType))
        known = _is6_GetPNGDims(src, nullptr, nullptr, nullptr, nullptr, &res);
    else if (IsTiffType(fileType))
        known = _is6_GetTIFFDims(src, UINT(ReadIndex), nullptr, nullptr, nullptr, &res);
    else
        known = false;
    ResolutionX = res.x;
    ResolutionY = res.y;
    ResolutionUnit = kResolutionNone;
    // Formats outside these four get 300 x 300 without a unit. A failed query for one of the four
    // keeps whatever `res` holds.
    if (!known && !IsJpegType(fileType) && !IsBmpType(fileType) && !IsPngType(fileType) &&
        !IsTiffType(fileType)) {
        ResolutionX = ResolutionY = 300.0;
        return;
    }
    if (IsJpegType(fileType)) {
        ResolutionUnit = res.unit == 1 ? kResolutionInch : res.unit == 2 ? kResolutionCentimetre
                                                                          : kResolutionNone;
    } else if (IsBmpType(fileType) && res.unit == 2) {
        // BMP and PNG count per metre: 2835 becomes 28.35 per centimetre, or about 72 per inch.
        ResolutionUnit = kResolutionCentimetre;
        ResolutionX *= 0.01;
        ResolutionY *= 0.01;
    } else if (IsPngType(fileType) && res.unit == 1) {
        ResolutionUnit = kResolutionCentimetre;
        ResolutionX *= 0.01;
        ResolutionY *= 0.01;
    } else if (IsTiffType(fileType) && (res.unit == 2 || res.unit == 3)) {
        // TIFF's own unit numbers, 2 for inch and 3 for centimetre, are stored as they are, and
        // MakeWriteResolution() hands them back unchanged.
        ResolutionUnit = res.unit;
    }
}

// The reverse of ReadResolution(): turns WriteResolution into the unit numbers and scale of the
// target format. For PNG and BMP, 300 per inch becomes 300 * 39.37 = 11811 per metre, and a
// resolution without a unit is written as zeros.
LibraryResolution CISImageEx::MakeWriteResolution(int fileType) const
{
    const LibraryResolution& w = WriteResolution;
    if (IsJpegType(fileType))
        return {w.x, w.y, w.unit == kResolutionInch ? 1 : w.unit == kResolutionCentimetre ? 2 : 0};
    if (IsBmpType(fileType) || IsPngType(fileType)) {
        const int perMetre = IsPngType(fileType) ? 1 : 0;
        if (w.unit == kResolutionInch)
            return {w.x * 39.37, w.y * 39.37, perMetre};
        if (w.unit == kResolutionCentimetre)
            return {w.x * 100.0, w.y * 100.0, perMetre};
        return {0.0, 0.0, 0};
    }
    if (IsTiffType(fileType))
        return w;
    return {0.0, 0.0, 1};
}

// Returns the exposure bias and fills in the camera model. A file without EXIF data gives 0.0 and
// an empty model, so 0.0 alone does not show that a bias was recorded.
double CISImageEx::ReadCameraInfo(const char* path, CString& model) const
{
    model.Empty();
    HIS6EXIFREADER reader = nullptr;
    {
        // The source is needed only while the reader is created; the queries below run after it
        // has closed.
        ScopedSource src(_is6_OpenFileSource(path));
        if (src)
            reader = _is6_EXIFCreateReader(src.get(), 0, 1);
    }
    if (!reader)
        return 0.0;
    constexpr UINT kTagModel = 272, kTagExposureBias = 37380;
    char* text = nullptr;
    if (_is6_EXIFGetString(reader, kTagModel, 31, &text) && text) {
        model.Format("%s", text);
        model.Trim();
        GlobalFree(text);
    }
    double bias = 0.0;
    // Cleared so that a failed second query cannot leave the pointer to the block just freed.
    text = nullptr;
    if (_is6_EXIFGetString(reader, kTagExposureBias, 15, &text) && text) {
        bias = ParseBias(text);
        GlobalFree(text);
    }
    _is6_EXIFDestroyReader(reader);
    return bias;
}

// Extracts the embedded preview to a temporary file, loads that as a JPEG and deletes it. Each
// failure gives the same code, so callers need only one test. If extraction fails, LoadFile() is
// not reached and the current image stays.
int CISImageEx::LoadRawThumbnail(const char* path)
{
    if (!path || !IsRawFileName(path))
        return kImageNoRawThumbnail;
    CString folder;
    if (!GetTempFolder(folder))
        return kImageNoRawThumbnail;
    // A name of its own per call: the browser thread extracts beside the interface thread.
    const CString target = CreateUniqueTempFile(folder, "thumbnail");
    if (target.IsEmpty())
        return kImageNoRawThumbnail;
    int status = kImageNoRawThumbnail;
    if (RawExtractThumbnail(path, target) == kRawThumbJpegWritten)
        status = LoadFile(target, kFileTypeJpeg, 0) == kImageOk ? kImageOk : kImageNoRawThumbnail;
    // LoadFile() has closed the file by now, which Windows needs before it can be deleted. This
    // runs after failures too, so no temporary is left over.
    std::remove(target);
    return status;
}
