// The Files pane's document work: files in, exposure guess, single-HDR rule, batch sets.
#include "frame/FilesPaneModel.h"

#include "image/names/FileEndings.h"
#include "platform/userdata/CUserData.h"
#include "image/names/IsRawFileName.h"
#include "platform/base/EngineServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace {

constexpr double kGuessBrightnessScale = 0.00130718954248366;  // 1 / 765: (R + G + B) / 3 / 255
constexpr int kGuessResizeFilter = 0;
constexpr UINT kInputThumbFilter = 18;
constexpr int kBatchPictureSharpen = 15;
// The side of a cell in the batch canvas when the set's first file has no thumbnail.
constexpr int kBatchNoThumbnailSide = 10;
constexpr int kFilesUserDataVersion = 100;
// The even counts for which GuessReferenceBrightness weighs both middle values. Other even counts,
// such as 14, take the lower one.
constexpr int kAlsoComparedCounts[] = {2, 4, 6, 8, 10, 12};

// The picture a file is listed with when nothing better can be read for it.
void FillBlackInputThumbnail(CISImageEx& thumb)
{
    thumb.CreateSize(SIZE{kInputThumbWidth, kInputThumbHeight}, 24);
    thumb.Fill(RGB(0, 0, 0));
}

// A loaded picture as a 200 x 150 thumbnail (shrunk keeping its aspect, or copied).
void ThumbnailFromLoad(const CISImageEx& load, CISImageEx& thumb)
{
    if ((int)load.Width > kInputThumbWidth || (int)load.Height > kInputThumbHeight) {
        // The factors are 1/200 and 1/150, and the larger ratio wins so that both sides fit: 6000
        // x 4000 gives 30 and 26.7, hence 200 x 133. The lower limit of 1 below keeps very long,
        // thin pictures from losing a side.
        const float s = std::max((float)load.Width * 0.005f, (float)load.Height * 0.006666667f);
        const int w = std::max(1, (int)((float)load.Width / s));
        const int h = std::max(1, (int)((float)load.Height / s));
        thumb.CreateResized(SIZE{w, h}, load, kInputThumbFilter);
    } else {
        thumb.Copy(load);
    }
}

bool AddOrdinaryFile(CZELIMDoc& doc, const CString& path)
{
    CString info;
    const double ev = doc.ReadExposureInfo(path, info);
    CISImageEx thumb;
    FillBlackInputThumbnail(thumb);
    CISImageEx load;
    // The hint must be set before loading, since it is the decode that makes use of it.
    load.SetDecodeSizeHint(kInputThumbWidth, kInputThumbHeight);
    const int dot = path.ReverseFind('.');
    // Without a dot the whole path is passed as the extension.
    const int type = CISImageEx::GetFileTypeFromExtension(dot >= 0 ? path.Mid(dot) : path);
    int result = kImageEmpty;
    // A type that is not recognised is tried as a raw file, for its embedded thumbnail only, and
    // the document's working size is left alone.
    if (type == kFileTypeNone) {
        if (!path.IsEmpty())
            result = load.LoadRawThumbnail(path);
    } else {
        result = load.LoadFile(path, type, 0);
        // The reduced-scale decode gives a smaller picture; the working size is the file's.
        const bool reduced = load.FullWidth > 0 && load.FullHeight > 0;
        // Each image file that comes through here replaces the working size, so the last one
        // loaded decides it.
        doc.WorkWidth = reduced ? load.FullWidth : (int)load.Width;
        doc.WorkHeight = reduced ? load.FullHeight : (int)load.Height;
    }
    // A raw file whose thumbnail cannot be read is still added, with the black picture made above;
    // only recognised image types are refused.
    const bool read = result == kImageOk && !load.IsEmpty();
    // An image file that does not read is no exposure: listing it would only lose it later.
    if (!read && type != kFileTypeNone)
        return false;
    if (read) {
        CISImageEx made;
        ThumbnailFromLoad(load, made);
        if (!made.IsEmpty())
            thumb.TakeOver(made);
    }
    doc.AddInputFile(&thumb, path, ev, info);
    return true;
}

void AddHdrFile(CZELIMDoc& doc, const CString& path)
{
    CISImageEx thumb;
    CString preview = path;
    // The preview lies beside the file under the same name with the last letter changed, so
    // "room.hdr" looks for "room.hdp", which is read as PNG.
    if (!preview.IsEmpty())
        preview.SetAt(preview.GetLength() - 1, 'p');
    // Three sources are tried in turn: the preview, the program folder's general HDR picture and
    // plain black. The file is therefore listed in any case.
    if (thumb.LoadFile(preview, kFileTypePng, 0) != kImageOk || thumb.IsEmpty()) {
        CUserData data("ZELIM6", kFilesUserDataVersion);
        const CString fallback = data.GetProgramFolderPath("hdrfile.jpg");
        if (thumb.LoadFile(fallback, kFileTypeNone, 0) != kImageOk || thumb.IsEmpty())
            FillBlackInputThumbnail(thumb);
    }
    doc.AddInputFile(&thumb, path, 0.0, "HDR Radiance");
}

bool SamePathText(const CString& a, const char* b)
{
    // A null path matches nothing.
    return b && a == b;
}

}  // namespace

// Sets all four stages to run again, for when the inputs have been replaced as a whole.
void MarkAllOutdated(CZELIMDoc& doc)
{
    doc.NeedReload = 1;
    doc.NeedRealign = 1;
    doc.NeedNewHDR = 1;
    doc.NeedToneMap = 1;
}

CString RepairRootPath(const CString& path)
{
    // Removes one backslash when two follow the drive's colon, as when a file name is joined to a
    // root folder that already ends in one. The first three characters are kept and the fourth is
    // skipped.
    if (path.GetLength() > 4 && path.Find(":\\\\") == 1)
        return path.Left(3) + path.Mid(4);
    return path;
}

bool IsDroppableImageName(const char* path)
{
    return PathEndsWith(path, {".jpg", ".png", ".bmp", ".tif", ".tga", ".pcx", ".psd"});
}

CString InputFileTitle(const CString& path)
{
    // Without a backslash ReverseFind gives -1, so the cut starts at 0 and the whole text is the
    // name. "C:\pics\beach.jpg" becomes "Beach.jpg".
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    if (!name.IsEmpty())
        name.SetAt(0, (char)std::toupper((unsigned char)name[0]));
    return name;
}

CString InputItemCaption(double ev, bool handEdited)
{
    CString text;
    text.Format(handEdited ? "%.2f EV *" : "%.2f EV", ev);
    return text;
}

CString InputItemSubtitle(const InputFileEntry& entry)
{
    CString text;
    text.Format("%s\n%s", entry.Info.GetString(), InputFileTitle(entry.Path).GetString());
    return text;
}

// Gives the mean brightness from 0 to 255, measured on a small copy so that the thumbnail itself
// is not changed. Whenever no measurement is possible, the previous value is returned.
int MeasureThumbnailBrightness(const CISImageEx& thumbnail, int previous)
{
    CISImageEx sample;
    if (thumbnail.IsEmpty() || sample.Copy(thumbnail) != kImageOk)
        return previous;
    sample.Resize(SIZE{kGuessSampleSize, kGuessSampleSize}, kGuessResizeFilter, 0);
    if (sample.IsEmpty() || sample.BitsPerPixel != 24)
        return previous;
    const int w = (int)sample.Width, h = (int)sample.Height;
    // Rows are stepped by their stored length, which can be longer than width * 3.
    const UINT stride = sample.GetRowBytes();
    double sum = 0.0;
    for (int y = 0; y < h; ++y) {
        const BYTE* row = sample.GetPixels() + (size_t)y * stride;
        // The three channels weigh the same, so their order in memory does not matter. A pixel of
        // 100, 150 and 200 adds 450 / 765, about 0.588, which stands for level 150.
        for (int x = 0; x < w * 3; x += 3)
            sum += ((double)row[x] + row[x + 1] + row[x + 2]) * kGuessBrightnessScale;
    }
    const double count = (double)w * h;
    return count > 0 ? (int)(sum / count * 255.0) : previous;
}

// Picks the level that counts as 0 EV: the middle one of the sorted list, or for the listed even
// counts the one of the two middle ones nearer to 128. The list is taken by value, so sorting it
// does not disturb the caller's order.
int GuessReferenceBrightness(std::vector<int> b)
{
    const int n = (int)b.size();
    if (n == 0)
        return 0;
    // Bubble passes as the exposure list has always done them: equal values keep their order.
    for (int pass = 0; pass < n - 1; ++pass)
        for (int i = 0; i < n - 1; ++i)
            if (b[(size_t)i] > b[(size_t)i + 1])
                std::swap(b[(size_t)i], b[(size_t)i + 1]);
    // The 0.1 makes even counts land on the lower middle: 3 gives 1, 4 gives 1 and 5 gives 2.
    const int m = (int)(n * 0.5 - 0.1);
    if (std::find(std::begin(kAlsoComparedCounts), std::end(kAlsoComparedCounts), n) !=
        std::end(kAlsoComparedCounts)) {
        // For 40, 90, 150 and 220 the middle pair is 90 and 150; 150 is 22 away from 128 and 90 is
        // 38 away, so 150 is the reference. On a tie the higher one is taken.
        const int low = b[(size_t)m], high = b[(size_t)m + 1];
        return std::abs(low - 128) < std::abs(high - 128) ? low : high;
    }
    return b[(size_t)m];
}

double GuessedExposureValue(int brightness, int reference)
{
    const float f = (float)((double)(brightness - reference) * kEVPerLevel);
    // The cast cuts towards zero after two decimals, so 1.239 and -1.239 become 1.23 and -1.23. A
    // picture at the reference level gets exactly 0.
    return (double)(int)(f * 100.0f) * 0.01;
}

// Works in two passes, because the reference can only be chosen once every input has been
// measured. Inputs that already have an exposure count towards the reference but keep their own
// value.
void GuessExposureValues(CZELIMDoc& doc)
{
    // A single picture has nothing to be compared with.
    if (doc.InputFiles.size() < 2)
        return;
    std::vector<int> levels;
    for (auto& entry : doc.InputFiles) {
        entry->Brightness = MeasureThumbnailBrightness(entry->Thumbnail, entry->Brightness);
        levels.push_back(entry->Brightness);
    }
    const int reference = GuessReferenceBrightness(levels);
    for (auto& entry : doc.InputFiles) {
        // Zero stands for "not known". The input that serves as the reference also stays at zero.
        if (entry->ExposureValue != 0.0)
            continue;
        entry->ExposureValue = GuessedExposureValue(entry->Brightness, reference);
        // The document is marked as modified only when a guess really changed a value.
        if (entry->ExposureValue != 0.0)
            doc.SetModifiedFlag(TRUE);
    }
}

bool AddImageFile(CZELIMDoc& doc, const CString& chosen, CString& hdrPath)
{
    const CString path = RepairRootPath(chosen);
    if (!IsHDRFileName(path))
        return AddOrdinaryFile(doc, path);
    // Set for HDR files only; for other files the caller's string keeps its old content. An HDR
    // file is reported as added even when no picture could be found for it.
    hdrPath = path;
    AddHdrFile(doc, path);
    return true;
}

CString NotAddedText(const std::vector<CString>& paths)
{
    if (paths.empty())
        return CString();
    CString text = "Files not added\nThese files could not be read as images:";
    // The later of the two separators is used, so names are cut correctly with either kind of
    // slash, and a bare name stays whole.
    for (const CString& path : paths)
        text += "\n" + path.Mid(std::max(path.ReverseFind('\\'), path.ReverseFind('/')) + 1);
    return text;
}

CString ImportFolderOfPath(const CString& path)
{
    const int cut = path.ReverseFind('\\');
    // The separator is not part of the result: "C:\pics\a.jpg" gives "C:\pics", and a bare name
    // gives an empty string.
    return cut >= 0 ? path.Left(cut) : CString();
}

// Asks only when there are at least two inputs and one of them is HDR. Yes reduces the list to one
// HDR file, by preference the one at path. Any other answer removes just the file at path, or
// nothing when no path is given.
void ApplySingleHdrRule(CZELIMDoc& doc, const char* path)
{
    auto& inputs = doc.InputFiles;
    const bool anyHdr = std::any_of(inputs.begin(), inputs.end(),
                                    [](const auto& e) { return IsHDRFileName(e->Path); });
    if (inputs.size() < 2 || !anyHdr)
        return;
    const int answer = ShowEngineMessage(
        "HDR File loaded\nYou can use only a single HDR file as input.\nRemove all other files?",
        MB_YESNOCANCEL);
    const bool givenPath = path && *path;
    if (answer == IDYES) {
        InputFileEntry* keep = nullptr;
        for (const auto& e : inputs)
            if (IsHDRFileName(e->Path) && (!givenPath || SamePathText(e->Path, path))) {
                keep = e.get();
                break;
            }
        // A path that names no HDR input keeps the first one rather than none.
        for (size_t i = 0; !keep && i < inputs.size(); ++i)
            if (IsHDRFileName(inputs[i]->Path))
                keep = inputs[i].get();
        // The thumbnail and values are copied out first, because keep points into the list that
        // ClearInputFiles empties. It cannot be null here, since an HDR input was found above.
        CISImageEx thumb;
        if (!keep->Thumbnail.IsEmpty())
            thumb.Copy(keep->Thumbnail);
        const CString keptPath = keep->Path, keptInfo = keep->Info;
        const double keptEV = keep->ExposureValue;
        doc.ClearInputFiles();
        doc.AddInputFile(thumb.IsEmpty() ? nullptr : &thumb, keptPath, keptEV, keptInfo);
        return;
    }
    if (!givenPath)
        return;
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        if (SamePathText((*it)->Path, path)) {
            // Erasing invalidates the iterator, so the loop must end here. Only the first entry
            // with this path goes.
            inputs.erase(it);
            return;
        }
}

// Rebuilds the input list from the browser's picks while files that were already listed keep their
// exposure values.
void ReloadInputsFromBrowserPicks(CZELIMDoc& doc)
{
    struct Remembered {
        CString path;
        double ev;
    };
    // Collected before the list is cleared, since paths and values are gone afterwards.
    std::vector<Remembered> before;
    for (const auto& e : doc.InputFiles)
        before.push_back({e->Path, e->ExposureValue});
    doc.ClearInputFiles();
    for (int i = 0; i < (int)doc.BrowserPicks.size(); ++i) {
        CISImageEx image;
        CString name;
        doc.GetBrowserPick(i, image, name);
        CString info;
        double ev = doc.ReadExposureInfo(name, info);
        // A remembered value replaces the one read from the file, even when it is 0. If a path was
        // listed twice, the later entry wins.
        for (const Remembered& r : before)
            if (r.path == name)
                ev = r.ev;
        doc.AddInputFile(image.IsEmpty() ? nullptr : &image, name, ev, info);
    }
}

// Later entries move down by one, so an index held by the caller may then mean another file.
// NeedRealign is left as it is.
bool RemoveInputAt(CZELIMDoc& doc, int index)
{
    if (index < 0 || index >= (int)doc.InputFiles.size())
        return false;
    doc.InputFiles.erase(doc.InputFiles.begin() + index);
    doc.SetModifiedFlag(TRUE);
    doc.NeedReload = 1;
    doc.NeedNewHDR = 1;
    doc.NeedToneMap = 1;
    // The working size may have come from the removed file, so it is cleared.
    doc.WorkWidth = 0;
    doc.WorkHeight = 0;
    return true;
}

int BatchPictureGap(int thumbnailHeight)
{
    // The integer division comes first, so the gap grows in steps of 2: a height of 150 gives 5 *
    // 2 + 2 = 12.
    return thumbnailHeight / 28 * 2 + 2;
}

// Lays the thumbnails side by side in cells sized after the first one. Three thumbnails of 200 x
// 150 have a gap of 12 and give 3 * 212 = 636 by 150; the gap also follows the last picture.
void MakeBatchCanvas(const BatchSet& set, CISImageEx& picture)
{
    // Freed first, so that an empty set or a failed creation leaves an empty picture, which
    // MakeBatchPicture tests for.
    picture.Free();
    const int n = (int)set.Entries.size();
    if (n == 0)
        return;
    const CISImageEx& first = set.Entries[0]->Thumbnail;
    const bool hasThumb = !first.IsEmpty();
    const int w = hasThumb ? (int)first.Width : kBatchNoThumbnailSide;
    const int h = hasThumb ? (int)first.Height : kBatchNoThumbnailSide;
    const int g = hasThumb ? BatchPictureGap(h) : 1;
    if (picture.CreateSize(SIZE{n * (w + g), h}, 24) != kImageOk)
        return;
    picture.Fill(kBatchCanvasColor);
    for (int k = 0; k < n; ++k) {
        const CISImageEx& thumb = set.Entries[(size_t)k]->Thumbnail;
        // The cell of a file without a thumbnail keeps the canvas colour, and the others stay in
        // their places.
        if (thumb.IsEmpty())
            continue;
        // The canvas has 24 bits per pixel, so other depths are pasted through a converted copy.
        if (thumb.BitsPerPixel == 24) {
            picture.Paste(k * (w + g), 0, thumb);
        } else {
            CISImageEx rgb;
            if (thumb.To24Bit(rgb) == kImageOk)
                picture.Paste(k * (w + g), 0, rgb);
        }
    }
}

void MakeBatchPicture(const BatchSet& set, CISImageEx& picture)
{
    MakeBatchCanvas(set, picture);
    if (picture.IsEmpty())
        return;
    // The cast to double keeps the aspect ratio from being cut to a whole number before it is
    // scaled.
    const int width = (int)((double)picture.Width / picture.Height * kBatchPictureHeight);
    picture.Resize(SIZE{std::max(1, width), kBatchPictureHeight}, kResampleTwoPass, 0);
    picture.Sharpen(kBatchPictureSharpen);
}

// To be called after the last entry is added, since both the picture and the name are made from
// the entries present at that moment.
void FinishBatchSet(BatchSet& set)
{
    MakeBatchPicture(set, set.Thumbnail);
    set.Name = set.Entries.empty() ? CString() : InputFileTitle(set.Entries[0]->Path);
}

CString BatchItemCaption(const BatchSet& set)
{
    // A set of several files has no caption here, though its Name is still filled from the first
    // file.
    return set.Entries.size() <= 1 ? set.Name : CString();
}

bool AddInputsAsOneSet(CZELIMDoc& doc)
{
    if (doc.InputFiles.empty())
        return false;
    // One input at 0 EV is normal, as it can be the reference. Two or more suggest that exposures
    // are missing, and only then are they guessed.
    const auto atZero = std::count_if(doc.InputFiles.begin(), doc.InputFiles.end(),
                                      [](const auto& e) { return e->ExposureValue == 0.0; });
    if (doc.InputFiles.size() > 1 && atZero > 1)
        GuessExposureValues(doc);
    BatchSet* set = doc.AddBatchSet();
    for (const auto& e : doc.InputFiles)
        doc.AddFileToBatchSet(set, e->Thumbnail.IsEmpty() ? nullptr : &e->Thumbnail, e->Path,
                              e->ExposureValue, e->Info);
    // The set is finished before the inputs are cleared, and clearing comes last because the
    // entries above are read from them.
    FinishBatchSet(*set);
    doc.ClearInputFiles();
    return true;
}

// Makes one set for each input. Exposure values are handed over as they are, without a guess,
// since files in separate sets are not compared.
bool AddInputsAsIndividualSets(CZELIMDoc& doc)
{
    if (doc.InputFiles.empty())
        return false;
    for (const auto& e : doc.InputFiles) {
        BatchSet* set = doc.AddBatchSet();
        doc.AddFileToBatchSet(set, e->Thumbnail.IsEmpty() ? nullptr : &e->Thumbnail, e->Path,
                              e->ExposureValue, e->Info);
        FinishBatchSet(*set);
    }
    doc.ClearInputFiles();
    return true;
}

// The set stays in the batch list; its entries are added to the inputs in place of whatever was
// there. A bad index is refused before anything is cleared.
bool LoadBatchSetAsInputs(CZELIMDoc& doc, int index)
{
    if (index < 0 || index >= (int)doc.BatchSets.size())
        return false;
    doc.ClearInputFiles();
    for (const auto& e : doc.BatchSets[(size_t)index]->Entries)
        doc.AddInputFile(e->Thumbnail.IsEmpty() ? nullptr : &e->Thumbnail, e->Path,
                         e->ExposureValue, e->Info);
    MarkAllOutdated(doc);
    return true;
}

// Marks the document as modified but sets none of the reload flags, because the current inputs are
// not touched.
bool RemoveBatchSetAt(CZELIMDoc& doc, int index)
{
    if (index < 0 || index >= (int)doc.BatchSets.size())
        return false;
    doc.BatchSets.erase(doc.BatchSets.begin() + index);
    doc.SetModifiedFlag(TRUE);
    return true;
}

// Returns a moved copy of the items and leaves the given ones alone. Left edges are never changed,
// so they come from the incoming rectangles.
std::vector<FilesPaneItem> LayoutFilesPane(const std::vector<FilesPaneItem>& current,
                                           int clientWidth, int clientHeight, int minimumHeight,
                                           bool batchShown)
{
    // Below the minimum height the layout stops shrinking and runs past the window's edge. With a
    // height of 600 and the batch shown, the input list ends at 260 and the batch list goes from
    // 362 to 533; with the batch hidden, the input list ends at 488.
    const int B = std::max(clientHeight, minimumHeight);
    const int M = B / 2;
    const int R = clientWidth - 5;
    std::vector<FilesPaneItem> placed = current;
    for (FilesPaneItem& item : placed) {
        RECT& rc = item.rect;
        // Taken before any edge moves, so topTo shifts an item without changing its height. The
        // two lists set their edges directly and do stretch.
        const int height = rc.bottom - rc.top;
        auto topTo = [&](int top) {
            rc.top = top;
            rc.bottom = top + height;
        };
        auto toR = [&] { rc.right = R; };
        switch (item.id) {
        case kSlotInputList:
            rc.bottom = batchShown ? M - 40 : B - 112;
            toR();
            break;
        case kSlotExposureCaption:
            topTo(batchShown ? M - 38 : B - 110);
            toR();
            break;
        case kSlotExposureEdit:
            topTo(batchShown ? M - 8 : B - 80);
            break;
        case kSlotExposureSlider:
            topTo(batchShown ? M - 8 : B - 80);
            toR();
            break;
        case kSlotBatchCaption:
            topTo(batchShown ? M + 22 : B - 50);
            toR();
            break;
        case kSlotAddSet:
            // While the batch part is hidden its items keep their old rectangles, and only the
            // shown flag changes.
            if (batchShown) {
                topTo(M + 37);
                toR();
            }
            item.shown = batchShown;
            break;
        case kSlotBatchList:
            if (batchShown) {
                rc.top = M + 62;
                rc.bottom = B - 67;
                toR();
            }
            item.shown = batchShown;
            break;
        case kSlotRunBatch:
        case kSlotRemoveSet:
            if (batchShown) {
                topTo(B - 65);
                // The two buttons share a row: Run stretches to the right edge while Remove keeps
                // its width.
                if (item.id == kSlotRunBatch)
                    toR();
            }
            item.shown = batchShown;
            break;
        case kSlotToggleBatch:
            topTo(B - 35);
            toR();
            break;
        // Items with other ids pass through unchanged, including their shown flag.
        default:
            break;
        }
    }
    return placed;
}
