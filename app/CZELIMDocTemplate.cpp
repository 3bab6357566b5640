// Project templates: the document's archive form (curves, tone mapping, effect layers), opening
// and saving it, and the template commands' file dialogs.
#include "app/CZELIMDoc.h"

#include "app/DocInternal.h"
#include "align/AlignEditorState.h"
#include "align/GhostEditorState.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/EngineServices.h"
#include "platform/fw/CFileDialog.h"

#include <vector>

namespace {

// "ZELIM6" and two blanks, read and written as two little-endian 32-bit values.
constexpr int32_t kTemplateMagicLow = 0x494C455A;   // "ZELI"
constexpr int32_t kTemplateMagicHigh = 0x2020364D;  // "M6  "
constexpr int kCustomWeightingPreset = 3;
constexpr int kCustomResponseMode = 2;
constexpr const char* kTemplateProfileSection = "Document";

// The rest of the archive's file, read in chunks (the file length is not trusted).
std::vector<BYTE> ReadRemainingBytes(CArchive& ar)
{
    std::vector<BYTE> bytes;
    BYTE chunk[4096];
    for (;;) {
        const UINT got = ar.Read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk)
            return bytes;
    }
}

// The template's body after the magic, in both directions. The tone mapper and the layer stack
// start a fresh undo history from what they read.
struct TemplateBody {
    int& weightingPreset;
    CSplineCurve& weightingCurve;
    int& responseMode;
    CSplineCurve& responseCurve;
    CToneMappingProc& toneMapper;
    CLayerMaster& layers;

    void Load(CArchive& ar)
    {
        int32_t separator = 0;
        ar >> weightingPreset;
        if (weightingPreset == kCustomWeightingPreset)
            weightingCurve.Serialize(ar);
        ar >> responseMode;
        if (responseMode == kCustomResponseMode)
            responseCurve.Serialize(ar);
        ar >> separator;
        toneMapper.ClearRedoList();
        toneMapper.ClearUndoList();
        toneMapper.Serialize(ar);
        toneMapper.SaveSnapshot();
        ar >> separator;
        layers.ClearUndoList();
        layers.ClearRedoList();
        layers.Serialize(ar);
        layers.SaveSnapshot();
        ar >> separator;
    }
};

void LoadTemplateBody(TemplateBody body, std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    body.Load(ar);
    ar.Close();
}

// The text before the last backslash, or empty.
CString TemplateFolderOf(const CString& path)
{
    const int cut = path.ReverseFind('\\');
    return cut >= 0 ? path.Left(cut) : CString();
}

CString TemplateProfileText(const char* key)
{
    IDocShell* shell = GetDocWindows().shell;
    return shell ? shell->GetProfileString(kTemplateProfileSection, key, "") : CString();
}

void WriteTemplateProfileText(const char* key, const char* value)
{
    if (IDocShell* shell = GetDocWindows().shell)
        shell->WriteProfileString(kTemplateProfileSection, key, value);
}

// The name the save dialog proposes: no folder, no extension.
CString ProposedTemplateName(const CString& pathName, const CString& title, BOOL replace)
{
    CString name = pathName;
    if (name.IsEmpty() && replace) {
        name = title;
        const int cut = name.FindOneOf(" #%;/\\");
        if (cut >= 0)
            name = name.Left(cut);
        name += ".flow";
    }
    name = name.Mid(name.ReverseFind('\\') + 1);
    const int point = name.ReverseFind('.');
    if (point >= 0)
        name = name.Left(point);
    return name;
}

}  // namespace

void CZELIMDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kTemplateMagicLow << kTemplateMagicHigh;
        ar << int32_t(WeightingPreset);
        if (WeightingPreset == kCustomWeightingPreset)
            WeightingCurve.Serialize(ar);
        ar << int32_t(ResponseMode);
        if (ResponseMode == kCustomResponseMode)
            ResponseCurve.Serialize(ar);
        ar << int32_t(0);
        ToneMapper.Serialize(ar);
        ar << int32_t(0);
        Layers.Serialize(ar);
        ar << int32_t(0);
        return;
    }
    ScopedWaitCursor wait;
    int32_t low = 0, high = 0;
    ar >> low >> high;
    if (low != kTemplateMagicLow || high != kTemplateMagicHigh) {
        ShowEngineMessage("Error opening file\nThis isn't ZELIM6 Project file");
        m_notATemplate = true;
        return;
    }
    // A damaged record must not leave the document half replaced: the body is read into
    // temporaries first, and only a complete read is read again into the document.
    std::vector<BYTE> body = ReadRemainingBytes(ar);
    {
        int preset = 0, mode = 0;
        CSplineCurve weighting, response;
        CToneMappingProc toneMapper;
        CLayerMaster layers;
        LoadTemplateBody({preset, weighting, mode, response, toneMapper, layers}, body);
    }
    NeedReload = NeedRealign = NeedNewHDR = NeedToneMap = 1;
    LoadTemplateBody({WeightingPreset, WeightingCurve, ResponseMode, ResponseCurve, ToneMapper, Layers},
                     body);
}

BOOL CZELIMDoc::OnOpenDocument(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    // A refused file changes nothing, so it must not leave the project asking to be saved.
    const BOOL wasModified = CDocumentState::IsModified();
    SetModifiedFlag(TRUE);
    m_notATemplate = false;
    try {
        if (file.GetLength() > 0) {
            CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete,
                        CArchive::kDefaultBufferSize);
            Serialize(ar);
            ar.Close();
        }
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportOpenFailed(path, e);
        e->Delete();
        SetModifiedFlag(wasModified);
        return FALSE;
    }
    if (m_notATemplate) {
        SetModifiedFlag(wasModified);
        return FALSE;
    }
    SetModifiedFlag(TRUE);
    SetPathName(path);
    ReturnToFilesStep();
    ShowViewMessage("Project Template Loaded");
    return TRUE;
}

BOOL CZELIMDoc::OnSaveDocument(const char* path)
{
    ScopedWaitCursor wait;
    if (!CDocumentState::OnSaveDocument(path))
        return FALSE;
    SettleEditorEditsAsSaved();
    RememberSavedSettings();
    return TRUE;
}

std::vector<BYTE> CZELIMDoc::SettingsArchive()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

void CZELIMDoc::RememberSavedSettings()
{
    m_savedSettings = SettingsArchive();
}

// The panes report every finished interaction, also a click on what is already chosen or a
// value typed and taken back; only a difference from the saved settings is a change.
void CZELIMDoc::MarkIfSettingsChanged()
{
    if (!CDocumentState::IsModified() && SettingsArchive() != m_savedSettings)
        SetModifiedFlag(TRUE);
}

// The open editors' edits so far are saved with the project, but still reach the images when
// the editor closes or the step ends; an edit after this counts as a change again.
void CZELIMDoc::SettleEditorEditsAsSaved()
{
    if (AlignDialog && AlignDialog->AlignmentChanged) {
        AlignDialog->AlignmentChanged = 0;
        m_savedAlignmentToApply = true;
    }
    if (GhostDialog && GhostDialog->Changed) {
        GhostDialog->Changed = 0;
        m_savedMasksToHandOver = true;
    }
}

BOOL CZELIMDoc::DoSave(const char* path, BOOL replace)
{
    CString target = path;
    if (target.IsEmpty()) {
        CFileDialog dlg(FALSE, "*.zelim", ProposedTemplateName(GetPathName(), GetTitle(), replace),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "ZELIM6 Template (*.zelim)|*.zelim||");
        dlg.m_ofn.lpstrTitle = "Save Template";
        const CString start = TemplateProfileText("outPath");
        dlg.m_ofn.lpstrInitialDir = start;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        target = dlg.GetPathName();
        WriteTemplateProfileText("outPath", TemplateFolderOf(target));
    }
    {
        ScopedWaitCursor wait;
        if (!OnSaveDocument(target))
            return FALSE;
    }
    SetPathName(target);
    if (IDocShell* shell = GetDocWindows().shell)
        shell->AddToRecentFileList(target);
    return TRUE;
}

void CZELIMDoc::OnOpenProjectTemplate()
{
    CFileDialog dlg(TRUE, "*.zelim", "*.zelim",
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                    "ZELIM6 Template Project (*.zelim)|*.zelim||");
    dlg.m_ofn.lpstrTitle = "Load Project file";
    const CString start = TemplateProfileText("Path");
    dlg.m_ofn.lpstrInitialDir = start;
    if (dlg.DoModal() != IDOK)
        return;
    const CString chosen = dlg.GetPathName();
    if (IDocShell* shell = GetDocWindows().shell)
        shell->OpenDocumentFile(chosen);
    else if (SaveModified())
        OnOpenDocument(chosen);
    WriteTemplateProfileText("Path", TemplateFolderOf(chosen));
}

// The shell's defaults: no profile strings, no recent-file list, no menu bar.
CString IDocShell::GetProfileString(const char*, const char*, const char* defaultValue)
{
    return CString(defaultValue);
}

void IDocShell::WriteProfileString(const char*, const char*, const char*) {}

void IDocShell::AddToRecentFileList(const char*) {}

void IDocShell::ReloadMenuBar(int) {}

HWND IDocShell::GetMainWindow()
{
    return nullptr;
}

void IDocShell::UpdateFrameTitle() {}

void CZELIMDoc::SetTitle(const char* title)
{
    CDocumentState::SetTitle(title);
    if (IDocShell* shell = GetDocWindows().shell)
        shell->UpdateFrameTitle();
}

BOOL IDocShell::OpenDocumentFile(const char* path)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || !doc->SaveModified() || !doc->OnOpenDocument(path))
        return FALSE;
    AddToRecentFileList(path);
    return TRUE;
}
