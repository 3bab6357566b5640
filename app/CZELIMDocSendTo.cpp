// Sending the result to other programs: the send-to entries, the Quorrelix exchange file and
// the Corvanel sibling's files.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "platform/base/ArchiveFile.h"
#include "app/CShellReg.h"
#include "app/HandOff.h"
#include "app/OutputNames.h"
#include "app/SendToList.h"
#include "effects/CLayer.h"
#include "platform/base/CArchive.h"
#include "platform/base/EngineServices.h"
#include "platform/base/WriteProgress.h"

namespace {

// Hands the current picture to another program as a bitmap with a fixed name, so each send
// replaces the files of the one before. Every route runs PrepareSend first, to reach the
// tone-mapping or effects step, and then WriteSendImage; only a Written result lets it go on to a
// companion file or a program start. SendToProgram and SendToQuorrelix open something through the
// shell, while SendToCorvanel just writes its two files and leaves the start to its caller. Failed
// writes show a message, but a cancelled one ends the send silently.
constexpr const char* kSendToImageName = "zelimoutput.bmp";
constexpr const char* kQuorrelixImageName = "zelimoutp.bmp";
constexpr const char* kQuorrelixExchangeName = "qrlxoutput.quorrel";
constexpr const char* kCorvanelArchiveName = "crvltemp.000";
constexpr const char* kCorvanelImageName = "crvltemp.001";
constexpr const char* kCorvanelProgram = "corvanel.exe";

void ShowSendNotWritten(const char* path)
{
    CString text = "Error\nThe image for the other program could not be written to\n";
    text += path;
    ShowEngineMessage(text, MB_OK | MB_ICONWARNING);
}

// The sibling's archive: the image's path and the reference input's, nothing else.
bool WriteSiblingArchive(const char* path, const CString& imagePath, const CString& reference)
{
    CFile file;
    if (!RemoveOldOutput(path) || !file.Open(path, CFile::modeCreate | CFile::modeWrite) ||
        !ArchiveFile(file, CArchive::store, [&](CArchive& ar) { ar << imagePath << reference; })) {
        ShowSendNotWritten(path);
        return false;
    }
    return true;
}

}  // namespace

// Moves an earlier step straight to the effects step, after the loading or alignment work that
// leaving it requires. The tone-mapping and effects steps fall to the default and stay put, so a
// send from tone mapping carries the picture without effects.
bool CZELIMDoc::PrepareSend()
{
    switch (Step) {
    case kStepFiles:
        if (!LoadForStepChange())
            return false;
        EnterEffectsStep();
        break;
    case kStepAlign:
        ApplyChangedAlignment();
        EnterEffectsStep();
        break;
    case kStepHDR:
        EnterEffectsStep();
        break;
    default:
        return true;
    }
    // A Cancel while the result was made leaves the step, and the send, where they were.
    return Step == kStepEffects;
}

// The full-size tone map or effect render, the copy and the coder run for seconds on a large
// bracket: all under the save's box. Old output goes before the write, so a failed write never
// hands over the previous send's file.
CZELIMDoc::SendWrite CZELIMDoc::WriteSendImage(const char* path)
{
    std::unique_ptr<IProgressSink> box = OpenSaveBox(path);
    const bool toneMapStep = Step == kStepToneMap;
    // Making the picture takes the bar up to kRenderShare and writing takes the rest. A tone map
    // that is still current needs no making, so writing then starts at 0 and has the whole bar.
    const int writeFrom = !toneMapStep || NeedToneMap ? kRenderShare : 0;
    // Declared at function level because result may point to it until the file is saved.
    CQuickBitmap rendered;
    const CQuickBitmap* result = &ToneMapper.ToneMappedResult;
    if (!toneMapStep) {
        RenderFullEffects(rendered, ShareOf(box.get(), 0, writeFrom).get());
        result = &rendered;
    } else if (NeedToneMap && !ToneMapFullImage(ShareOf(box.get(), 0, writeFrom).get())) {
        return SendWrite::Cancelled;
    }
    if (box && writeFrom > 0) {
        // A Cancel pressed while the picture was made stops the send before any file.
        if (box->CheckCancelButton())
            return SendWrite::Cancelled;
        box->SetFileName(kSavingLabel);
        box->SetStatus(FileNameOfPath(path));
    }
    const auto writing = ShareOf(box.get(), writeFrom, kSaveBarSteps);
    WriteProgress progress(writing.get());
    bool written = false;
    // An invalid picture also ends as Failed, with the old file already gone.
    if (RemoveOldOutput(path) && result->IsValid()) {
        CISImageEx image;
        progress.SetPart(0, WriteProgress::kCopySteps);
        if (image.CopyFromDIB32(result->GetBits(), UINT(result->GetWidth()),
                                UINT(result->GetHeight()), &progress) == kImageOk) {
            progress.SetPart(WriteProgress::kCopySteps, WriteProgress::kSteps);
            written = image.SaveFile(path, kFileTypeBmp, &progress) == kImageOk;
        }
    }
    // The box closes before a message can open. Stopped is tested ahead of written, because a
    // cancelled copy or save can also leave written false and must not be reported as a failure.
    box.reset();
    if (progress.Stopped())
        return SendWrite::Cancelled;
    if (!written) {
        ShowSendNotWritten(path);
        return SendWrite::Failed;
    }
    return SendWrite::Written;
}

void CZELIMDoc::SendToProgram(int commandId)
{
    if (!PrepareSend())
        return;
    const SendToList* list = GetDocWindows().sendTo;
    // Entries are numbered from the first command: kSendToFirstCommand + 2 asks for entry 2.
    const CString program = list ? list->GetProgramPath(commandId - kSendToFirstCommand) : CString();
    if (!FileExists(program)) {
        CString text = "Error\nThe destination EXE file doesn't exist\n";
        text += program;
        ShowEngineMessage(text);
        return;
    }
    CString lower = program;
    lower.MakeLower();
    CString argument;
    // The path was lowered first, so the match ignores case. On this branch argument stays empty,
    // since the picture travels in the sibling's own files.
    if (lower.Find(kCorvanelProgram) > 0) {
        if (!SendToCorvanel())
            return;
    } else {
        argument = MakeTempFilePath(kSendToImageName);
        if (WriteSendImage(argument) != SendWrite::Written)
            return;
    }
    ShellRequest start;
    start.verb = "open";
    start.file = program;
    start.parameters = "\"" + argument + "\"";
    start.show = kShowNormal;
    const INT_PTR answer = ShellOpen(start);
    // The shell's convention: values above 32 mean success, so 33 passes and 2 shows an error
    // text.
    if (answer <= 32) {
        CString text = "Error\n";
        text += ShellErrorText(answer);
        ShowEngineMessage(text);
    }
}

void CZELIMDoc::SendToQuorrelix()
{
    if (!PrepareSend())
        return;
    const CString imagePath = MakeTempFilePath(kQuorrelixImageName);
    const CString exchangePath = MakeTempFilePath(kQuorrelixExchangeName);
    if (WriteSendImage(imagePath) != SendWrite::Written)
        return;
    CShellReg exchange;
    // Input and output name the same bitmap.
    exchange.AddPair("input", imagePath);
    exchange.AddPair("output", imagePath);
    exchange.AddPair("host", "ZELIM 6");
    exchange.AddPair("oneway", "yes");
    if (!RemoveOldOutput(exchangePath) || !exchange.Save(exchangePath)) {
        ShowSendNotWritten(exchangePath);
        return;
    }
    ShellRequest open;
    if (IDocShell* shell = GetDocWindows().shell)
        open.owner = shell->GetMainWindow();
    open.verb = "open";
    // The exchange file itself is opened, so the shell picks the program by its extension.
    open.file = "\"" + exchangePath + "\"";
    open.show = kShowWindow;
    const INT_PTR answer = ShellOpen(open);
    if (answer == kShellNoAssociation || answer == kShellAssociationIncomplete)
        ShowEngineMessage("Cannot Connect!\nThere is no application associated with the Quorrel "
                          "filename extension.\nYou need to install Quorrelix from kestrelvane "
                          "and run it at least once.");
}

bool CZELIMDoc::SendToCorvanel()
{
    // After SendToProgram's own call this returns true at once, as the step is already reached.
    if (!PrepareSend())
        return false;
    const CString archivePath = MakeTempFilePath(kCorvanelArchiveName);
    const CString imagePath = MakeTempFilePath(kCorvanelImageName);
    if (WriteSendImage(imagePath) != SendWrite::Written)
        return false;
    // Written last, so the archive never names an image that failed to be written.
    return WriteSiblingArchive(archivePath, imagePath, GetReferenceFileName());
}
