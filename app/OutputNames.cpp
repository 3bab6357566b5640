/*
 * Turns input paths and titles into output names, and fits pictures into preview and thumbnail
 * boxes. The name functions split at the last separator and the last point; the final-image and
 * batch names both build on BaseNameOfPath, which itself starts from FileNameOfPath.
 * BatchOutputPath then tries numbered candidates until one is free. Nothing is kept between calls:
 * results go back as return values or through reference parameters.
 */
#include "app/OutputNames.h"

#include "platform/userdata/CUserData.h"
#include "platform/base/ExtensionSpellings.h"
#include "app/OutputServices.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr int kThumbLong = 160;
constexpr int kThumbShort = 120;
constexpr int kBlankThumbWidth = 120;
constexpr int kBlankThumbHeight = 80;
constexpr int kThumbSharpen = 10;
constexpr const char* kProposalSuffix = "_zelim";
constexpr const char* kTitleStops = " #%;/\\";

}  // namespace

CString FileNameOfPath(const CString& path)
{
    // ReverseFind gives -1 without a separator, so one test covers both that case and a separator
    // at index 0. A longer path that ends in its separator gives an empty name.
    const int slash = path.ReverseFind(kPathSeparator);
    return slash > 0 ? path.Mid(slash + 1) : path;
}

CString BaseNameOfPath(const CString& path)
{
    const CString name = FileNameOfPath(path);
    // "a.b.jpg" gives "a.b", while ".jpg" stays whole, so a leading point never leaves an empty
    // base.
    const int point = name.ReverseFind('.');
    return point > 0 ? name.Left(point) : name;
}

CString FolderOfPath(const CString& path)
{
    // Unlike in FileNameOfPath, a separator at index 0 counts here; the text before it is empty,
    // the same result as for no separator.
    const int slash = path.ReverseFind(kPathSeparator);
    return slash >= 0 ? path.Left(slash) : CString();
}

CString FinalImageProposal(const CString& referencePath)
{
    return BaseNameOfPath(referencePath) + kProposalSuffix;
}

CString HDRProposal(const CString& pathName, const CString& title)
{
    if (pathName.IsEmpty()) {
        // The title "Set1 #2" is cut at the space and proposes "Set1.hdr"; a title that begins
        // with a stop character leaves just ".hdr".
        const int stop = title.FindOneOf(kTitleStops);
        CString proposal = (stop >= 0 ? title.Left(stop) : title) + ".hdr";
        const int slash = proposal.ReverseFind(kPathSeparator);
        return slash >= 0 ? proposal.Mid(slash + 1) : proposal;
    }
    // A project's own name would be the file replaced by the HDR image: its name goes with the
    // HDR type.
    const int slash = pathName.ReverseFind(kPathSeparator);
    const CString name = slash >= 0 ? pathName.Mid(slash + 1) : pathName;
    const int point = name.ReverseFind('.');
    // "scene.abc" becomes "scene.hdr", while "scene.HDR" and "scene.qvh" are kept as they are,
    // since case is ignored. A name whose only point comes first has no extension here and gets
    // ".hdr" appended.
    const CString extension = point > 0 ? name.Mid(point + 1) : CString();
    if (extension.CompareNoCase("hdr") == 0 || extension.CompareNoCase("qvh") == 0)
        return name;
    return (point > 0 ? name.Left(point) : name) + ".hdr";
}

bool HDRProposalCompressed(const CString& proposal)
{
    return proposal.GetLength() >= 4 && proposal.Right(4) == ".qvh";
}

CString HDRThumbnailPath(const CString& chosenPath)
{
    const int length = chosenPath.GetLength();
    // "scene.hdr" gives "scene.hdp", but "scene.BMP" gives an empty path because the final P is
    // matched in either case. The cast keeps characters above 127 from reaching tolower as
    // negative values, which it does not accept.
    if (length == 0 || std::tolower((unsigned char)chosenPath[length - 1]) == 'p')
        return CString();
    return chosenPath.Left(length - 1) + "p";
}

CString BatchOutputPath(const CString& referencePath, const CString& folder, const CString& suffix,
                        int format, int& overwrite,
                        const std::function<bool(const char*)>& exists,
                        const std::vector<CString>& written)
{
    CString base = referencePath;
    // taken reads overwrite by reference, so switching it off here already governs the search for
    // this set's name.
    if (base.IsEmpty()) {
        base = "Unnamed";
        overwrite = 0;
    }
    // The extension is cut before the suffix is added, so a point inside the suffix survives.
    base = BaseNameOfPath(base) + suffix;
    CString dir = folder;
    if (dir.IsEmpty() || dir[dir.GetLength() - 1] != kPathSeparator)
        dir += kPathSeparator;
    const char* extension = format == kBatchFormatPng ? ".png" : ".jpg";
    CString path = dir + base + extension;
    // The run's own outputs are compared first, without regard to case and whatever overwrite
    // says; the disk is asked only when overwriting is off.
    auto taken = [&](const CString& candidate) {
        return std::any_of(written.begin(), written.end(),
                           [&](const CString& w) { return w.CompareNoCase(candidate) == 0; }) ||
               (!overwrite && exists(candidate));
    };
    // Each number is put on the plain base: "a_zelim.jpg", then "a_zelim_1.jpg", then
    // "a_zelim_2.jpg". The loop ends only when a candidate is free.
    for (int n = 1; taken(path); ++n) {
        CString numbered;
        numbered.Format("_%d", n);
        path = dir + base + numbered + extension;
    }
    return path;
}

int OtherTypeFormat(const CString& path)
{
    const CString name = FileNameOfPath(path);
    const int point = name.ReverseFind('.');
    // A name such as ".png" counts as having an extension here, unlike in BaseNameOfPath. The text
    // passed to UsualExtension has no point, so it is put back for the lookup.
    if (point < 0)
        return kFileTypeNone;
    return CISImageEx::GetFileTypeFromExtension("." + UsualExtension(name.Mid(point + 1)));
}

SIZE ExifThumbnailBox(int width, int height)
{
    return width > height ? SIZE{kThumbLong, kThumbShort} : SIZE{kThumbShort, kThumbLong};
}

void MakeExifThumbnail(const CQuickBitmap& preview, CQuickBitmap& thumbnail)
{
    CISImageEx image;
    if (preview.IsValid()) {
        const SIZE box = ExifThumbnailBox(preview.GetWidth(), preview.GetHeight());
        image.FitFromDIB32(preview.GetBits(), UINT(preview.GetWidth()), UINT(preview.GetHeight()),
                           UINT(box.cx), UINT(box.cy));
    }
    // Catches both a missing preview and a fit that left no picture, since the status of the fit
    // is not looked at.
    if (image.IsEmpty()) {
        image.Create(kBlankThumbWidth, kBlankThumbHeight, 24);
        image.Fill(RGB(0, 0, 0));
    }
    image.Sharpen(kThumbSharpen);
    thumbnail.FromRGB(image.GetPixels(), int(image.Width), int(image.Height));
}

bool FitIntoBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight)
{
    fitWidth = fitHeight = 0;
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return false;
    // In floating point: an integer aspect is 0 for a portrait picture.
    const double aspect = double(width) / double(height);
    // 3000 x 2000 into 160 x 120 has aspect 1.5 and gives 160 x 106, fractions dropped. 1000 x
    // 2000 would need a height of 320, so the height becomes 120 and the width 60.
    fitWidth = boxWidth;
    fitHeight = int(boxWidth / aspect);
    if (fitHeight > boxHeight) {
        fitHeight = boxHeight;
        fitWidth = int(boxHeight * aspect);
    }
    // 5000 x 10 into 160 x 120 comes out 160 x 0 and is refused; the outputs then keep those
    // values, whereas bad arguments leave both at 0.
    return fitWidth >= 1 && fitHeight >= 1;
}
