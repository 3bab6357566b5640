// The system's open and save dialogs.
#include "platform/fw/CFileDialog.h"

#include <windows.h>
#include <commdlg.h>

bool CFileDialog::RunSystemDialog()
{
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_ofn.hwndOwner;
    ofn.lpstrFilter = m_ofn.lpstrFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = m_ofn.lpstrFile;
    ofn.nMaxFile = m_ofn.nMaxFile;
    ofn.lpstrInitialDir = m_ofn.lpstrInitialDir;
    ofn.lpstrTitle = m_ofn.lpstrTitle;
    ofn.Flags = m_ofn.Flags | OFN_EXPLORER;  // several files come back zero-separated
    ofn.lpstrDefExt = m_ofn.lpstrDefExt;
    const BOOL chosen = IsOpenDialog() ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
    return chosen != FALSE;
}
