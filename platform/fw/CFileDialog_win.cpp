// The system's open and save dialogs.
#include "platform/fw/CFileDialog.h"
#include "platform/fw/CDialog.h"
#include "platform/fw/CWnd.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include <cstring>

namespace {

// The system places its dialog where it likes; ours stands over the window that owns it.
UINT_PTR CALLBACK CentreOverOwner(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE) {
        HWND dialog = ::GetParent(child);
        CentreWindowOver(dialog, ::GetWindow(dialog, GW_OWNER));
    }
    return 0;
}

}  // namespace

bool CFileDialog::RunSystemDialog()
{
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    // Without an owner of its own the dialog belongs to the window the user works in, as every
    // modal dialog of the program does: it opens over that window and keeps it disabled.
    ofn.hwndOwner = m_ofn.hwndOwner ? m_ofn.hwndOwner : CWnd::GetSafeOwner(nullptr);
    ofn.lpstrFilter = m_ofn.lpstrFilter;
    ofn.nFilterIndex = m_ofn.nFilterIndex;
    ofn.lpstrFile = m_ofn.lpstrFile;
    ofn.nMaxFile = m_ofn.nMaxFile;
    ofn.lpstrInitialDir = m_ofn.lpstrInitialDir;
    ofn.lpstrTitle = m_ofn.lpstrTitle;
    // Explorer style: several files come back zero-separated.
    ofn.Flags = m_ofn.Flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn.lpfnHook = CentreOverOwner;
    ofn.lpstrDefExt = m_ofn.lpstrDefExt;
    const BOOL chosen = IsOpenDialog() ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
    if (chosen)
        m_ofn.nFilterIndex = ofn.nFilterIndex;
    if (!chosen && CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
        // The first two bytes then hold the size the choice needs.
        WORD needed = 0;
        std::memcpy(&needed, m_ofn.lpstrFile, sizeof needed);
        m_neededBuffer = needed > m_ofn.nMaxFile ? needed : m_ofn.nMaxFile * 2;
    }
    return chosen != FALSE;
}

bool CFileDialog::ChosenFileExists(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
