// JPEG with EXIF: the tag block is built first (from an input's tags or from nothing), then the
// picture is coded into a temporary beside the target that replaces it only when complete.
#include "app/JpegExifWriter.h"

#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/base/ScopedGuards.h"
#include "platform/base/TempFiles.h"
#include "platform/base/WriteProgress.h"
#include "platform/is6/is6Files.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kJpegQuality = 95;
constexpr int kThumbnailQuality = 80;
constexpr UINT kThumbnailLong = 160;
constexpr UINT kThumbnailShort = 120;
// Headers and tables of a JPEG take about 600 bytes, more than a tiny picture's pixels.
constexpr size_t kThumbnailHeadroom = 4096;
constexpr int kResolutionPerInch = 1;
constexpr UINT kApp1 = 225;
constexpr UINT kSegmentHead = 4;   // APP1 marker and length, which the coder writes itself

constexpr UINT kTagXResolution = 282;
constexpr UINT kTagYResolution = 283;
constexpr UINT kTagResolutionUnit = 296;
constexpr UINT kTagDocumentName = 269;
constexpr UINT kTagImageDescription = 270;
constexpr UINT kTagCopyright = 33432;
constexpr UINT kTagUserComment = 37510;
constexpr UINT kTypeAscii = 2;
constexpr UINT kTypeShort = 3;
constexpr UINT kTypeRational = 5;
constexpr UINT kTypeUndefined = 7;
constexpr WORD kExifUnitInch = 2;  // the JFIF header counts per inch as 1
// The largest density a JFIF header holds.
constexpr int kMaxDensity = 65535;

constexpr char kAsciiCode[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};

struct ExifTexts {
    CString userComment;
    CString documentName;
    CString copyright;
    CString description;
};

// What became of one way of writing: not tried (go on to the next way), written, or failed.
enum class Attempt { NotWritten, Written, Failed };

struct SourceCloser {
    void operator()(HIS6SOURCE s) const { _is6_CloseSource(s); }
};
struct ReaderDestroyer {
    void operator()(HIS6EXIFREADER r) const { _is6_EXIFDestroyReader(r); }
};
struct WriterDestroyer {
    void operator()(HIS6EXIFWRITER w) const { _is6_EXIFDestroyWriter(w, 0); }
};
using ScopedSource = ScopedResource<HIS6SOURCE, SourceCloser>;
using ScopedReader = ScopedResource<HIS6EXIFREADER, ReaderDestroyer>;
using ScopedWriter = ScopedResource<HIS6EXIFWRITER, WriterDestroyer>;

UINT LastError()
{
    const UINT code = _is6_GetLastError();
    return code ? code : UINT(kIs6ErrWrite);
}

// The thumbnail coded as a JPEG; empty when there is no picture or the coding failed.
std::vector<BYTE> EncodeThumbnail(const CQuickBitmap& picture)
{
    if (!picture.IsValid())
        return {};
    const bool wide = picture.GetWidth() > picture.GetHeight();
    CISImageEx small;
    if (small.FitFromDIB32(picture.GetBits(), UINT(picture.GetWidth()), UINT(picture.GetHeight()),
                           wide ? kThumbnailLong : kThumbnailShort,
                           wide ? kThumbnailShort : kThumbnailLong) != kImageOk)
        return {};
    std::vector<BYTE> jpeg(std::max(size_t(small.Width) * small.Height * 3, kThumbnailHeadroom));
    HIS6DEST dest = _is6_OpenMemoryDest(jpeg.data(), jpeg.size(), 1);
    if (!dest)
        return {};
    _is6_ClearJPGOutputMarkers();
    _is6_ClearJPGOutputText();
    const SIZE_T length = _is6_WriteJPG(dest, small.GetPixels(), small.Width, small.Height, 24,
                                        small.Width * 3, kThumbnailQuality, nullptr,
                                        kIs6JpegNoJfif);
    _is6_CloseDest(dest);
    jpeg.resize(length);
    return jpeg;
}

bool AddAscii(HIS6EXIFWRITER writer, UINT tag, const CString& text)
{
    return _is6_EXIFWriterAddTag(writer, tag, kTypeAscii, UINT(text.GetLength()),
                                 text.GetString(), kIs6ExifMain, 0);
}

bool AddResolution(HIS6EXIFWRITER writer, int dpi, UINT directory)
{
    const UINT density[2] = {UINT(std::min(dpi, kMaxDensity)), 1};
    return _is6_EXIFWriterAddTag(writer, kTagXResolution, kTypeRational, 1, density, directory,
                                 0) &&
           _is6_EXIFWriterAddTag(writer, kTagYResolution, kTypeRational, 1, density, directory,
                                 0) &&
           _is6_EXIFWriterAddTag(writer, kTagResolutionUnit, kTypeShort, 1, &kExifUnitInch,
                                 directory, 0);
}

// The picture's density in the main directory and in the thumbnail's, which would otherwise
// keep an input's or the library's fixed one: the file states one density everywhere.
bool AddResolutions(HIS6EXIFWRITER writer, int dpi, bool thumbnail)
{
    if (dpi < 1)
        return true;  // no density asked for: the coder writes none either
    return AddResolution(writer, dpi, kIs6ExifMain) &&
           (!thumbnail || AddResolution(writer, dpi, kIs6ExifThumbnail));
}

// The thumbnail, the program's four tags in their fixed order, then the resolution.
bool AddProgramTags(HIS6EXIFWRITER writer, const std::vector<BYTE>& thumbnail,
                    const ExifTexts& texts, int dpi)
{
    if (!thumbnail.empty() &&
        !_is6_EXIFSetThumbnailInWriter(writer, thumbnail.data(), UINT(thumbnail.size()), 0))
        return false;
    if (!AddAscii(writer, kTagImageDescription, texts.description) ||
        !AddAscii(writer, kTagDocumentName, texts.documentName))
        return false;
    if (!texts.copyright.IsEmpty() && !AddAscii(writer, kTagCopyright, texts.copyright))
        return false;
    UINT length = 0;
    const auto comment = MakeExifAsciiComment(texts.userComment, length);
    return _is6_EXIFWriterAddTag(writer, kTagUserComment, kTypeUndefined, length, comment.get(),
                                 kIs6ExifSub, 0) &&
           AddResolutions(writer, dpi, !thumbnail.empty());
}

// The APP1 segment of the writer's tags; empty with error set on failure.
ScopedGlobal BuildBlock(HIS6EXIFWRITER writer, UINT& length, UINT& error)
{
    BYTE* block = nullptr;
    if (!_is6_EXIFWriteTags(writer, &block, &length, 0) || !block) {
        error = LastError();
        return ScopedGlobal();
    }
    return ScopedGlobal(block);
}

// Codes the picture into path with the pending markers.
Attempt EncodeFile(const char* path, const CQuickBitmap& image, int enhancedSampling, int dpi,
                   WriteProgress* progress, UINT& error)
{
    _is6_SetDebugMessageLevel(-1);
    ScopedDest dest(_is6_OpenFileDest(path, 0));
    if (!dest) {
        error = LastError();
        return Attempt::NotWritten;
    }
    if (progress) {
        _is6_SetDestReport(dest.get(), WriteProgress::Thunk, progress);
        _is6_SetDestWait(dest.get(), WriteProgress::WaitThunk);
    }
    static const int kFullSampling[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    if (enhancedSampling == 1)
        _is6_SetJPGDownsampleFactors(kFullSampling, kFullSampling);
    else
        _is6_SetJPGDownsampleFactors(nullptr, nullptr);
    const LibraryResolution res{double(dpi), double(dpi), kResolutionPerInch};
    // The display bitmap goes to the coder as it lies, without a full-size copy.
    const SIZE_T written =
        _is6_WriteJPG(dest.get(), image.GetBits(), UINT(image.GetWidth()),
                      UINT(image.GetHeight()), 32, UINT(image.GetWidth()) * 4, kJpegQuality, &res,
                      kIs6JpegDisplayBitmap);
    const UINT writeError = LastError();
    const SIZE_T closed = _is6_CloseDest(dest.release());
    _is6_SetJPGDownsampleFactors(nullptr, nullptr);
    if (!written || !closed) {
        error = written ? LastError() : writeError;
        return Attempt::Failed;
    }
    return Attempt::Written;
}

// The program's tags, over every tag of reader when one is given; with a reference source, its
// markers go into the file too.
Attempt WriteTagged(HIS6SOURCE src, HIS6EXIFREADER reader, const char* path,
                    const CQuickBitmap& image, const std::vector<BYTE>& thumbnail,
                    const ExifTexts& texts, int enhancedSampling, int dpi,
                    WriteProgress* progress, UINT& error)
{
    ScopedWriter writer(_is6_EXIFCreateWriter(0));
    if (!writer || (reader && !_is6_EXIFCopyTagsToWriter(writer.get(), reader, 0)) ||
        !AddProgramTags(writer.get(), thumbnail, texts, dpi)) {
        error = LastError();
        return Attempt::NotWritten;
    }
    UINT length = 0;
    const ScopedGlobal block = BuildBlock(writer.get(), length, error);
    if (!block)
        return Attempt::NotWritten;
    _is6_ClearJPGOutputMarkers();
    // A reference whose markers cannot be read still gives its tags.
    if (src && _is6_Seek(src, 0, 0) && _is6_ReadJPGMarkers(src, 0))
        _is6_CopyJPGInputMetadataToOutputMetadata();
    const BYTE* segment = static_cast<const BYTE*>(block.get());
    if (!_is6_ReplaceJPGOutputMarker(kApp1, segment + kSegmentHead, length - kSegmentHead, 0)) {
        error = LastError();
        return Attempt::NotWritten;
    }
    return EncodeFile(path, image, enhancedSampling, dpi, progress, error);
}

// Every tag and marker of the reference JPEG, then the program's tags over them.
Attempt WriteCopyingTags(const CString& referencePath, const char* path, const CQuickBitmap& image,
                         const std::vector<BYTE>& thumbnail, const ExifTexts& texts,
                         int enhancedSampling, int dpi, WriteProgress* progress, UINT& error)
{
    ScopedSource src(referencePath.IsEmpty() ? nullptr : _is6_OpenFileSource(referencePath));
    ScopedReader reader(src ? _is6_EXIFCreateReader(src.get(), 0, 1) : nullptr);
    if (!reader) {
        error = LastError();
        return Attempt::NotWritten;
    }
    return WriteTagged(src.get(), reader.get(), path, image, thumbnail, texts, enhancedSampling,
                       dpi, progress, error);
}

// The image model's own JPEG, without EXIF.
Attempt WriteWithoutExif(const char* path, const CQuickBitmap& image, WriteProgress* progress,
                         UINT& error)
{
    CISImageEx rgb;
    if (progress)
        progress->SetPart(0, WriteProgress::kCopySteps);
    int status = rgb.CopyFromDIB32(image.GetBits(), UINT(image.GetWidth()),
                                   UINT(image.GetHeight()), progress);
    if (progress)
        progress->SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
    if (status == kImageOk)
        status = rgb.SaveFile(path, kFileTypeJpeg, progress);
    if (status != kImageOk) {
        error = UINT(status);
        return Attempt::Failed;
    }
    return Attempt::Written;
}

int WriteAll(const CString& referencePath, const CString& outputPath,
             const CQuickBitmap& thumbnail, const CQuickBitmap& image, int enhancedSampling,
             int dpi, const ExifTexts& texts, int copyTags, WriteProgress* progress)
{
    if (!image.IsValid())
        return kIs6ErrBadArgument;
    const std::vector<BYTE> thumb = EncodeThumbnail(thumbnail);
    ReplacingFile out(outputPath);
    if (out.TempPath().IsEmpty())
        return kIs6ErrOpen;
    UINT error = 0;
    Attempt attempt = Attempt::NotWritten;
    if (copyTags)
        attempt = WriteCopyingTags(referencePath, out.TempPath(), image, thumb, texts,
                                   enhancedSampling, dpi, progress, error);
    if (attempt == Attempt::NotWritten)
        attempt = WriteTagged(nullptr, nullptr, out.TempPath(), image, thumb, texts,
                              enhancedSampling, dpi, progress, error);
    // Nothing pending may reach the fallback or a later JPEG of this thread.
    _is6_ClearJPGOutputMarkers();
    _is6_ClearJPGOutputText();
    if (attempt == Attempt::NotWritten)
        attempt = WriteWithoutExif(out.TempPath(), image, progress, error);
    if (attempt != Attempt::Written)
        return int(error ? error : UINT(kIs6ErrWrite));
    return out.Commit() ? 0 : int(kIs6ErrOpen);
}

}  // namespace

std::unique_ptr<BYTE[]> MakeExifAsciiComment(const char* text, UINT& length)
{
    const size_t size = text ? std::strlen(text) : 0;
    std::unique_ptr<BYTE[]> buffer(new BYTE[size + sizeof(kAsciiCode)]);
    std::memcpy(buffer.get(), kAsciiCode, sizeof(kAsciiCode));
    if (size)
        std::memcpy(buffer.get() + sizeof(kAsciiCode), text, size);
    length = UINT(size + sizeof(kAsciiCode));
    return buffer;
}

int WriteJpegWithExif(const CString& referencePath, const CString& outputPath,
                      const CQuickBitmap& thumbnail, const CQuickBitmap& image,
                      int enhancedSampling, int dpi, CString userComment, CString documentName,
                      CString copyright, CString description, int copyTags,
                      WriteProgress* progress)
{
    try {
        const ExifTexts texts{"ZELIM v.6, " + userComment, "ZELIM6:" + documentName, copyright,
                              description.IsEmpty() ? CString("Tone-Mapped Image") : description};
        return WriteAll(referencePath, outputPath, thumbnail, image, enhancedSampling, dpi, texts,
                        copyTags, progress);
    } catch (const std::bad_alloc&) {
        return kIs6ErrOutOfMemory;
    }
}
