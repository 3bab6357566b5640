// The folder picker: the system's folder browser with an edit box for typing a folder, and the
// checks that create a typed folder that does not exist yet.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

#include <memory>

class CPathDialogSub;
struct PathDialogBrowse;

// Answers of CheckFolder and CreateFolderPath.
enum : int {
    kFolderOk = 0,
    kFolderDeclined = -1,
    kFolderInvalid = 1,
    kFolderCannotCreate = 2,
};

constexpr int kPathDialogMaxPath = 260;
// Control ids in the shell's dialog.
constexpr int kPathDialogTreeId = 14145;
constexpr int kPathDialogStatusId = 14147;
constexpr int kPathDialogEditId = 14148;

class CPathDialog {
public:
    CPathDialog(const char* caption, const char* title, const char* initialFolder,
                HWND parent = nullptr);
    virtual ~CPathDialog();
    CPathDialog(const CPathDialog&) = delete;
    CPathDialog& operator=(const CPathDialog&) = delete;

    // IDOK when the user confirmed a folder that passed the check; -1 otherwise.
    virtual INT_PTR DoModal();
    CString GetPathName() const { return CString(m_path); }

    // 0 when the folder exists or was made; 1 invalid, 2 cannot be created (both shown).
    static int EnsureFolderExists(CString path);
    // ask 1 asks before creating; -1 when the user declines.
    static int CheckFolder(const char* path, int ask);
    static int IsValidFolderName(const char* name);
    static int CreateFolderPath(const char* path, int checkOnly);

    // The shell dialog's events and the subclass's commands (Windows half).
    void OnBrowseInitialised(HWND dialog);
    void OnBrowseSelectionChanged(const void* itemList);
    void OnEditChanged();
    bool OnConfirm();

    // The edit box's whole text; the path buffer takes it only when it fits.
    CString ReadTypedPath() const;
    void CopyPath(const CString& path);

    const char* m_caption = nullptr;
    const char* m_initialFolder = nullptr;
    char m_path[kPathDialogMaxPath] = {};
    std::unique_ptr<PathDialogBrowse> m_browse;  // title, flags, callback, display name
    HWND m_dialog = nullptr;
    HWND m_edit = nullptr;  // the added edit box (the shell's template may reuse its id)
    HWND m_owner = nullptr;
    int m_confirmed = 0;
    std::unique_ptr<CPathDialogSub> m_subclass;
};

// What the checks need of the file system; one implementation per build.
namespace PathDialogOs {
bool FolderExists(const char* path);
// True when the folder exists afterwards (made now or already there).
bool CreateFolder(const char* path);
}  // namespace PathDialogOs
