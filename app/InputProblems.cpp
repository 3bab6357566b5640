// The messages after loading: unreadable inputs and exposures of different sizes.
#include "app/InputProblems.h"

#include "image/SourceImage.h"
#include "image/names/FileEndings.h"

#include <algorithm>

namespace {

CString FileNameOf(const CString& path)
{
    // ReverseFind gives -1 for a missing separator, so the larger value is the last separator of
    // either kind. With neither, the cut is at 0 and the whole path is the name.
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(cut + 1);
}

}  // namespace

CString UnreadableInputsText(const std::vector<CString>& paths)
{
    if (paths.empty())
        return CString();
    CString text = "Files not loaded\nThese files could not be read as images and are left out "
                   "of the project:";
    for (const CString& path : paths)
        text += "\n" + FileNameOf(path);
    return text;
}

CString DifferentSizesText(const CPtrArray& sourceImages)
{
    std::vector<const SourceImage*> exposures;
    bool differ = false;
    for (INT_PTR i = 0; i < sourceImages.GetSize(); ++i) {
        const auto* rec = static_cast<const SourceImage*>(sourceImages.GetAt(i));
        // An HDR input has no pixel buffer of its own here.
        if (!rec || IsHDRFileName(rec->FileName))
            continue;
        // Comparing with the first exposure is enough: if all equal it, they equal each other.
        // Sizes 600 x 400, 600 x 400 and 400 x 600 set the flag at the third, and all three are
        // still collected because the message lists every exposure.
        if (!exposures.empty() &&
            (rec->Width != exposures[0]->Width || rec->Height != exposures[0]->Height))
            differ = true;
        exposures.push_back(rec);
    }
    if (!differ)
        return CString();
    CString text = "Exposures differ in size\nThe exposures are not all the same size. They are "
                   "merged centred on each other, so their pictures will not line up:";
    for (const SourceImage* rec : exposures) {
        // The temporary name lives until the Format statement ends, so its pointer stays valid
        // during the call.
        CString line;
        line.Format("\n%s: %d x %d", FileNameOf(rec->FileName).GetString(), rec->Width,
                    rec->Height);
        text += line;
    }
    return text;
}
