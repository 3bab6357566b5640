// The send-to list: its file, its entries and the manager's end.
#include "app/SendToList.h"

#include "platform/base/ArchiveFile.h"
#include "platform/userdata/CUserData.h"
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "platform/base/CArchive.h"
#include "platform/base/EngineServices.h"
#include "platform/base/TempFiles.h"

SendToList::SendToList() : RunDialog(RunSendToManagerDialog) {}

CString SendToList::GetFilePath() const
{
    if (!m_path.IsEmpty())
        return m_path;
    CString path = CUserData("ZELIM6", 100).GetProgramFolderPath("");
    path += "sendto.lib";
    return path;
}

BOOL SendToList::LoadOrSave(int flag)
{
    // A menu load must not bring back the file the last failed save left behind.
    if (flag && m_unsaved)
        return FALSE;
    const CString path = GetFilePath();
    CFile file;
    auto serialize = [this](CArchive& ar) { Serialize(ar); };
    if (flag)
        return file.Open(path, CFile::modeRead | CFile::shareDenyWrite) &&
               ArchiveFile(file, CArchive::load, serialize);
    // Written beside the old list and moved over it once whole: a failed write keeps it.
    ReplacingFile target(path);
    return !target.TempPath().IsEmpty() &&
           file.Open(target.TempPath(), CFile::modeCreate | CFile::modeWrite) &&
           ArchiveFile(file, CArchive::store, serialize) && target.Commit();
}

void SendToList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << int32_t(ProgramPaths.GetSize());
        for (INT_PTR i = 0; i < ProgramPaths.GetSize(); ++i)
            ar << ProgramPaths[i] << (i < MenuLabels.GetSize() ? MenuLabels[i] : CString());
        ar << int32_t(-1);
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CStringArray paths, labels;
    for (int32_t i = 0; i < count; ++i) {
        CString path, label;
        ar >> path >> label;
        paths.Add(path);
        labels.Add(label);
    }
    int32_t end = 0;
    ar >> end;
    ProgramPaths.RemoveAll();
    MenuLabels.RemoveAll();
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        ProgramPaths.Add(paths[i]);
        MenuLabels.Add(labels[i]);
    }
}

CString SendToList::GetProgramPath(int index) const
{
    if (index < 0 || index >= ProgramPaths.GetSize())
        return CString();
    return ProgramPaths[index];
}

BOOL SendToList::RunManager()
{
    if (!RunDialog)
        return FALSE;
    // The dialog edits the arrays in place; any end but Close puts them back as they were, so
    // the entries keep matching the submenu's commands and the file.
    CStringArray paths, labels;
    paths.Copy(ProgramPaths);
    labels.Copy(MenuLabels);
    if (RunDialog(*this) != IDOK) {
        ProgramPaths.Copy(paths);
        MenuLabels.Copy(labels);
        return FALSE;
    }
    for (INT_PTR i = ProgramPaths.GetSize() - 1; i >= 0; --i) {
        if (ProgramPaths[i] != kSendToPlaceholder)
            continue;
        ProgramPaths.RemoveAt(i);
        if (i < MenuLabels.GetSize())
            MenuLabels.RemoveAt(i);
    }
    m_unsaved = false;
    if (!LoadOrSave(0)) {
        m_unsaved = true;
        CString text = "Error\nThe send-to list could not be saved to\n";
        text += GetFilePath();
        text += "\nThe changes are kept until the program ends.";
        ShowEngineMessage(text, MB_OK | MB_ICONWARNING);
    }
    if (IDocShell* shell = GetDocWindows().shell)
        shell->ReloadMenuBar(kSendToMenuResource);
    return TRUE;
}

void InstallSendToHooks(DocWindows& windows, SendToList& list)
{
    windows.sendTo = &list;
    windows.hooks.SendTo = [](CZELIMDoc& doc, int entry) {
        doc.SendToProgram(kSendToFirstCommand + entry);
    };
    windows.hooks.SendToCompanion = [](CZELIMDoc& doc) { doc.SendToQuorrelix(); };
    windows.hooks.ManageSendTo = [&list](CZELIMDoc&) { list.RunManager(); };
}
