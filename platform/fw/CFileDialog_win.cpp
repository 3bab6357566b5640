// The system's open and save dialogs.
#include "platform/fw/CFileDialog.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include <cstring>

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
    if (!chosen && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
        // The first two bytes then hold the size the choice needs.
        WORD needed = 0;
        std::memcpy(&needed, m_ofn.lpstrFile, sizeof needed);
        m_neededBuffer = needed > m_ofn.nMaxFile ? needed : m_ofn.nMaxFile * 2;
    }
    return chosen != FALSE;
}
