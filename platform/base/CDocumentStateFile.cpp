// The framework's document file operations: saving, the Save command and the save-changes prompt.
#include "platform/base/CDocumentState.h"

#include "platform/base/CArchive.h"
#include "platform/base/EngineServices.h"
#include "platform/base/TempFiles.h"

namespace {

// The exception's own description, when it has one.
CString DocumentErrorText(CException* error)
{
    char text[256] = {};
    if (error && error->GetErrorMessage(text, sizeof text))
        return CString(text);
    return CString();
}

void ReportDocumentFault(const char* heading, const char* path, CException* error)
{
    CString text = heading;
    text += "\n";
    text += path;
    const CString reason = DocumentErrorText(error);
    if (!reason.IsEmpty()) {
        text += "\n";
        text += reason;
    }
    ShowEngineMessage(text, MB_OK | MB_ICONWARNING);
}

}  // namespace

void CDocumentState::ReportOpenFailed(const char* path, CException* error)
{
    ReportDocumentFault("Failed to open document", path, error);
}

void CDocumentState::ReportSaveFailed(const char* path, CException* error)
{
    ReportDocumentFault("Failed to save document", path, error);
}

void CDocumentState::ReportInvalidName(const char* path)
{
    ReportDocumentFault("Invalid file name", path, nullptr);
}

// Written beside the target and moved over it once complete, so a failed write never costs the
// file already standing there.
BOOL CDocumentState::OnSaveDocument(const char* path)
{
    ReplacingFile target(path);
    CFile file;
    if (target.TempPath().IsEmpty() ||
        !file.Open(target.TempPath(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive)) {
        ReportInvalidName(path);
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, CArchive::kDefaultBufferSize);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ReportSaveFailed(path, e);
        e->Delete();
        return FALSE;
    }
    if (!target.Commit()) {
        ReportSaveFailed(path, nullptr);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocumentState::DoSave(const char* path, BOOL)
{
    if (!path || !*path || !OnSaveDocument(path))
        return FALSE;
    SetPathName(path);
    return TRUE;
}

BOOL CDocumentState::DoFileSave()
{
    const CString path = GetPathName();
    CFile probe;
    // Opening for writing without creating fails for a missing and a read-only file alike.
    if (path.IsEmpty() || !probe.Open(path, CFile::modeReadWrite | CFile::shareDenyNone))
        return DoSave(nullptr);
    probe.Close();
    return DoSave(path);
}

BOOL CDocumentState::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString text = "Save changes\nSave changes to ";
    text += GetTitle();
    text += "?";
    // Only an explicit No lets the work go; any other answer (a box closed by a key) keeps it.
    switch (ShowEngineMessage(text, MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}
