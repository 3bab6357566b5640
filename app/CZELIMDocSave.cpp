// The two save commands: the final image in one of four kinds, and the HDR image with its
// thumbnail.
#include "app/CZELIMDoc.h"

#include "app/CPSDWrite4.h"
#include "app/LayeredPsdExport.h"
#include "platform/userdata/CUserData.h"
#include "app/DocInternal.h"
#include "app/JpegExifWriter.h"
#include "app/OutputNames.h"
#include "app/OutputServices.h"
#include "app/Tiff16Writer.h"
#include "image/SourceImage.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IMessageSink.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/ProgressShare.h"
#include "platform/base/WriteProgress.h"
#include "platform/fw/CFileDialog.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kSaveProblem = "Error\nProblem saving the file.";
constexpr const char* kJpegWriteProblem =
    "Error\nProblem saving the file.\nIt may be in use or you have no writing access";
constexpr int kHDRThumbWidth = 200;
constexpr int kHDRThumbHeight = 150;

// The values are stored in the profile under "Type" and exchanged with the options dialog, so
// renumbering them would change the meaning of saved settings.
enum FinalFileType : int { kFinalJpeg = 0, kFinalOther = 1, kFinalTiff16 = 2, kFinalPsd = 3 };

// Describes one save dialog. FinalImageRequest or SaveHDR fills it in and AskSavePath reads it.
struct SaveFileRequest {
    CString Title;
    CString DefaultExtension;
    CString Filter;
    CString InitialName;
    CString InitialFolder;
    // The writer takes its format from the chosen name's extension, whatever it is.
    bool AnyExtension = false;
};

// The framework's save-file dialog, without a parent; false when cancelled.
bool AskSavePath(const SaveFileRequest& request, CString& path)
{
    // The overwrite prompt makes the dialog itself ask before an existing file is chosen, so the
    // callers don't ask again.
    CFileDialog dialog(FALSE, request.DefaultExtension, request.InitialName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, request.Filter, nullptr);
    // The dialog structure stores bare pointers into the request's strings, so the request must
    // stay alive and unchanged until DoModal returns.
    dialog.m_ofn.lpstrTitle = request.Title;
    dialog.m_anyExtension = request.AnyExtension;
    // A null folder leaves the choice of starting folder to the system.
    dialog.m_ofn.lpstrInitialDir =
        request.InitialFolder.IsEmpty() ? nullptr : request.InitialFolder.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

// Counts the messages shown while it lives, passing them on: a writer that reported its own
// failure gets no second message.
class SaveMessageCounter : public IMessageSink {
public:
    // Puts itself in place of the global message sink and restores the former one on destruction.
    // Nested counters must therefore end in reverse order, which local variables do by themselves.
    SaveMessageCounter() : m_inner(Services().messages) { Services().messages = this; }
    ~SaveMessageCounter() override { Services().messages = m_inner; }
    SaveMessageCounter(const SaveMessageCounter&) = delete;
    SaveMessageCounter& operator=(const SaveMessageCounter&) = delete;
    int ShowMessage(const char* text, UINT type) override
    {
        // Counted even when there is no inner sink to show the message; the caller then gets IDOK.
        ++m_count;
        return m_inner ? m_inner->ShowMessage(text, type) : IDOK;
    }
    int Count() const { return m_count; }

private:
    IMessageSink* m_inner;
    int m_count = 0;
};

void PlayDoneSound()
{
    const CString path = OutputProgramFolder() + kPathSeparator + "done.wav";
    if (OutputOs::FileExists(path))
        PlaySoundOrBeep(path, 0);
}

// Builds the dialog request for one kind of file. Filters are label and pattern pairs split by
// bars and closed by a double bar.
SaveFileRequest FinalImageRequest(int fileType, const CString& proposal)
{
    SaveFileRequest request;
    request.Title = "Save Final Image";
    request.InitialName = proposal;
    request.InitialFolder = OutputProfileString("Document", "outPath", "");
    switch (fileType) {
    case kFinalOther:
        // Only this kind covers several formats, so the extension the user types has to decide,
        // not the default one.
        request.AnyExtension = true;
        request.DefaultExtension = "*.png";
        request.Filter = "Portable Graphics (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|"
                         "Simple Adobe Photoshop (*.psd)|*.psd|8-bit Tif File (*.tif)|*.tif|"
                         "Targa File (*.tga)|*.tga||";
        break;
    case kFinalTiff16:
        request.DefaultExtension = "*.tif";
        request.Filter = "16-bit Tif File (*.tif)|*.tif||";
        break;
    case kFinalPsd:
        request.DefaultExtension = "*.psd";
        request.Filter = "Adobe Photoshop Layered (*.psd)|*.psd||";
        break;
    default:
        request.DefaultExtension = "*.jpg";
        request.Filter = "JPG File (*.jpg)|*.jpg||";
        break;
    }
    return request;
}

// The format the name's extension says, at the resolution the JPEG kind writes.
bool WriteOtherType(const CQuickBitmap& result, const CString& path, int dpi,
                    WriteProgress& progress)
{
    CISImageEx image;
    // The bar is divided between the copy and the file writing, so it runs on through both steps
    // instead of starting again.
    progress.SetPart(0, WriteProgress::kCopySteps);
    if (image.CopyFromDIB32(result.GetBits(), UINT(result.GetWidth()), UINT(result.GetHeight()),
                            &progress) != kImageOk)
        return false;
    progress.SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
    // Must be set before SaveFile, which writes the image with it.
    image.WriteResolution = LibraryResolution{double(dpi), double(dpi), kResolutionInch};
    return image.SaveFile(path, OtherTypeFormat(path), &progress) == kImageOk;
}

// Exports the picture to a temporary buffer of 16-bit RGB samples and writes that as a TIFF. False
// covers a failed allocation, export or write, and also a stop by the user, which the caller tells
// apart through WriteProgress.
bool WriteTiff16Result(const CQuickBitmap& result, const char* path, WriteProgress& progress)
{
    const size_t count = size_t(result.GetWidth()) * size_t(result.GetHeight()) * 3;
    // The buffer is large: 6000 x 4000 pixels need 72 million samples, or 144 MB. Running out of
    // memory is therefore an expected failure, reported as false and not thrown.
    std::unique_ptr<WORD[]> samples(new (std::nothrow) WORD[count]);
    if (!samples)
        return false;
    progress.SetPart(0, WriteProgress::kCopySteps);
    if (!result.ExportRGB16(samples.get(), result.GetWidth(), result.GetHeight(), &progress))
        return false;
    progress.SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
    return WriteTiff16(path, samples.get(), result.GetWidth(), result.GetHeight(), &progress) == 1;
}

}  // namespace

// Maps a step's own progress onto the stretch of the box between from and to. Without a box it
// returns null, so callers can pass the result on without a check.
std::unique_ptr<ProgressShare> ShareOf(IProgressSink* box, int from, int to)
{
    return box ? std::make_unique<ProgressShare>(*box, from, to) : nullptr;
}

// Returns null when no dialog factory is registered, and saving then goes on without a box.
std::unique_ptr<IProgressSink> OpenSaveBox(const CString& path)
{
    IProgressDialogFactory* factory = Services().progressDialogs;
    std::unique_ptr<IProgressSink> box = factory ? factory->Open(kFullImageCaption, nullptr) : nullptr;
    if (box) {
        box->SetRange(0, kSaveBarSteps);
        box->SetFileName(kSavingLabel);
        box->SetStatus(FileNameOfPath(path));
    }
    return box;
}

// Asks for the options and then the path, brings the picture up to date and writes it in the
// chosen kind. Source 1 renders the full effects into a temporary bitmap; source 0 uses the
// tone-mapped result, mapping it again first if NeedToneMap is set.
void CZELIMDoc::SaveFinalImage(int source)
{
    IOutputDialogs* dialogs = GetOutputServices().dialogs;
    if (!dialogs)
        return;
    const CString reference = GetReferenceFileName();
    const CString proposal = FinalImageProposal(reference);

    CQuickBitmap thumbnail;
    // Made from the preview on display, not from the full picture. The options dialog gets a
    // pointer to it and the JPEG writer embeds it later, so it has to live through the whole
    // function.
    MakeExifThumbnail(DisplayPreview, thumbnail);
    SaveFinalOptions options;
    options.Description = OutputProfileString("EXIF", "Description", "HDR Tone-Mapped with ZELIM6");
    options.UserComment = OutputProfileString("EXIF", "Comment", "");
    options.Copyright = OutputProfileString("EXIF", "Copyright", "Me Copyright 2015");
    options.Dpi = OutputProfileInt("EXIF", "DPI", 72);
    options.InputName = FileNameOfPath(reference);
    options.Thumbnail = &thumbnail;
    options.FileType = OutputProfileInt("EXIF", "Type", kFinalJpeg);
    // A stored kind the dialog has no button for starts at the JPEG kind.
    if (options.FileType < 0 || options.FileType >= kSaveFinalTypeCount)
        options.FileType = kFinalJpeg;
    if (dialogs->RunSaveFinalOptions(options) != IDOK)
        return;

    // Stored as soon as the options are accepted, so they are remembered even if the path dialog
    // is cancelled next.
    WriteOutputProfileInt("EXIF", "DPI", options.Dpi);
    WriteOutputProfileString("EXIF", "Copyright", options.Copyright);
    WriteOutputProfileString("EXIF", "Comment", options.UserComment);
    WriteOutputProfileString("EXIF", "Description", options.Description);
    WriteOutputProfileInt("EXIF", "Type", options.FileType);

    CString chosen;
    if (AskSavePath(FinalImageRequest(options.FileType, proposal), chosen)) {
        WriteOutputProfileString("Document", "outPath", FolderOfPath(chosen));
        // Declared outside the branch that fills it, because result may point to it until writing
        // ends.
        CQuickBitmap rendered;
        const CQuickBitmap* result = &ToneMapper.ToneMappedResult;
        // The full-size tone map or effect render, then coding and writing, run for seconds on a
        // large bracket: one box from the first of them to the last byte written.
        const bool toneMap = source == 0 && NeedToneMap;
        std::unique_ptr<IProgressSink> box = OpenSaveBox(chosen);
        // Where the writing starts on the bar. With nothing to render it is 0 and the writing gets
        // the whole bar.
        const int writeFrom = source == 1 || toneMap ? kRenderShare : 0;
        // A Cancel pressed while the picture was tone-mapped stops it at once, with no file.
        if (toneMap && !ToneMapFullImage(ShareOf(box.get(), 0, writeFrom).get()))
            return;
        if (source == 1) {
            RenderFullEffects(rendered, ShareOf(box.get(), 0, writeFrom).get());
            result = &rendered;
        }
        if (box && writeFrom > 0) {
            // A Cancel pressed while the picture was made stops the save before any file.
            if (box->CheckCancelButton())
                return;
            // Sets the labels for the writing stage again, since the rendering stage used the same
            // box.
            box->SetFileName(kSavingLabel);
            box->SetStatus(FileNameOfPath(chosen));
        }
        const auto writing = ShareOf(box.get(), writeFrom, kSaveBarSteps);
        WriteProgress progress(writing.get());
        // Starts only after rendering, so that just the writer's own messages are counted.
        SaveMessageCounter messages;
        bool written = false;
        // An invalid picture skips all writers and leaves written false, which ends in the error
        // message below.
        if (result->IsValid()) {
            switch (options.FileType) {
            case kFinalOther:
                written = WriteOtherType(*result, chosen, options.Dpi, progress);
                break;
            case kFinalTiff16: written = WriteTiff16Result(*result, chosen, progress); break;
            case kFinalPsd: {
                // This writer takes the bar share directly and reports a cancel through its return
                // code, so that case is handled here and not by the Stopped test below.
                const int psd = WriteLayeredPsd(SourceImages, *result, chosen, writing.get());
                // Stopped by the user: no file, and nothing to tell.
                if (psd == kPsdCancelled)
                    return;
                written = psd == kPsdWritten;
                break;
            }
            default:
                // Success is 0 here, while WriteTiff16 returns 1; keep the comparisons apart when
                // changing either.
                written = WriteJpegWithExif(reference, chosen, thumbnail, *result,
                                            options.EnhancedSampling, options.Dpi,
                                            options.UserComment, options.InputName,
                                            options.Copyright, options.Description,
                                            options.CopyExifTags, &progress) == 0;
                break;
            }
        }
        // The box is closed before any error message appears.
        box.reset();
        // Must come before the failure test: a stopped write also counts as not written, but the
        // user needs no error for it.
        if (progress.Stopped())
            return;
        if (!written) {
            if (messages.Count() == 0)
                ShowEngineMessage(options.FileType == kFinalJpeg ? kJpegWriteProblem : kSaveProblem);
            return;
        }
    }
    PlayDoneSound();
}

// Chooses a path, merges if the HDR image is missing or out of date, writes it in the format the
// extension names and adds a small PNG preview.
void CZELIMDoc::SaveHDR()
{
    if (InputFiles.empty()) {
        ShowEngineMessage("No HDR file\nYou didn't even load input images yet...");
        ReturnToFilesStep();
        return;
    }
    const CString proposal = HDRProposal(GetPathName(), GetTitle());
    SaveFileRequest request;
    // The proposed name decides which of the two formats is listed first and which extension is
    // the default.
    if (HDRProposalCompressed(proposal)) {
        request.DefaultExtension = "*.qvh";
        request.Filter = "ZELIM Compresed file (*.qvh)|*.qvh|Radiance HDR file (*.hdr)|*.hdr||";
    } else {
        request.DefaultExtension = "*.hdr";
        request.Filter = "Radiance HDR RGBe file (*.hdr)|*.hdr|ZELIM Compresed file (*.qvh)|*.qvh||";
    }
    request.InitialName = proposal;
    request.Title = "Save HDR image";
    request.InitialFolder = OutputProfileString("Document", "outPath", "");
    CString chosen;
    if (!AskSavePath(request, chosen))
        return;
    // A name without a folder part leaves the remembered folder as it was.
    if (chosen.ReverseFind(kPathSeparator) >= 0)
        WriteOutputProfileString("Document", "outPath", FolderOfPath(chosen));
    // Checked before the merge, so the user doesn't wait for a long calculation that can't be
    // saved.
    if (OutputOs::IsReadOnlyFile(chosen)) {
        ShowEngineMessage("Read-Only file!\nThe existing file is read only and it can't be "
                          "overwritten.");
        return;
    }
    if (NeedNewHDR || !HDRImage.HasData())
        MergeFullHDR();

    // Compares the last three characters in lower case, so "photo.QVH" gives "qvh". Any other
    // ending is written as Radiance. A shorter name is used whole.
    CString extension = chosen.GetLength() >= 3 ? chosen.Right(3) : chosen;
    extension.MakeLower();
    SaveMessageCounter messages;
    bool written = false;
    // If the merge left no data, no box opens, written stays false and the save ends with the
    // error message.
    std::unique_ptr<IProgressSink> box = HDRImage.HasData() ? OpenSaveBox(chosen) : nullptr;
    WriteProgress progress(box.get());
    // The two writers signal success differently: WriteRGBEPng with 1, WriteRadiance with 0.
    if (HDRImage.HasData())
        written = extension == "qvh" ? HDRImage.WriteRGBEPng(chosen, &progress) == 1
                                     : HDRImage.WriteRadiance(chosen, &progress) == 0;
    box.reset();
    if (progress.Stopped())
        return;
    if (!written) {
        if (messages.Count() == 0)
            ShowEngineMessage(kSaveProblem);
        return;
    }
    // The thumbnail is an extra made only once the HDR file is written. It is skipped without a
    // valid preview or path, and a failure to save it isn't reported.
    const CString thumbPath = HDRThumbnailPath(chosen);
    if (DisplayPreview.IsValid() && !thumbPath.IsEmpty()) {
        CISImageEx thumb;
        thumb.FitFromDIB32(DisplayPreview.GetBits(), UINT(DisplayPreview.GetWidth()),
                           UINT(DisplayPreview.GetHeight()), kHDRThumbWidth, kHDRThumbHeight);
        if (!thumb.IsEmpty())
            thumb.SaveFile(thumbPath, kFileTypePng);
    }
}
