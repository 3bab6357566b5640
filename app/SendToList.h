// The programs the result can be sent to: the list, its file "sendto.lib" in the program folder,
// the Edit menu's submenu and the manager dialog's run.
#pragma once

#include "WinTypes.h"
#include "platform/base/CStringArray.h"

#include <functional>

class CArchive;
struct DocWindows;

constexpr int kSendToFirstCommand = 32898;
constexpr int kSendToLastCommand = 32909;  // the document serves the first twelve entries
constexpr int kSendToManageCommand = 32942;
constexpr int kSendToMenuResource = 128;
constexpr const char* kSendToPlaceholder = "<empty>";

class SendToList {
public:
    SendToList();

    // flag 1 reads the file, 0 writes it; FALSE when the file could not be opened (or, reading,
    // was not a whole list, or unsaved edits are kept; writing, was not wholly written, the old
    // file then kept). The arrays stay as they were then.
    BOOL LoadOrSave(int flag);
    // Loading reads into temporaries; a short or broken archive leaves the arrays as they were.
    void Serialize(CArchive& ar);
    // Appends the entries to the submenu of the popup's last "Send Output to..." item, after its
    // "Manage..." item (the Windows half). Entries past the twelfth show disabled.
    void FillMenu(HMENU popup) const;
    // The path of entry index, or empty.
    CString GetProgramPath(int index) const;
    // The manager dialog; on Close placeholders go, the list is written and the menu reloaded.
    // Any other end puts the list back as it was when the dialog opened.
    BOOL RunManager();

    CString GetFilePath() const;
    // Tests keep the list elsewhere than in the program folder.
    void SetFilePath(const char* path) { m_path = path; }
    // Edits the last save could not write: kept until the program ends.
    bool HasUnsavedEdits() const { return m_unsaved; }

    CStringArray ProgramPaths;
    CStringArray MenuLabels;
    // Marks the submenu as built; stays 0, as the submenu is rebuilt at every menu-bar load.
    int Filled = 0;
    // Runs the manager dialog modally; the Windows build's dialog unless replaced.
    std::function<INT_PTR(SendToList&)> RunDialog;

private:
    CString m_path;
    bool m_unsaved = false;
};

// The manager dialog over the list (Windows); natively there is none and it answers IDCANCEL.
INT_PTR RunSendToManagerDialog(SendToList& list);

// Fills the document's send-to, companion and manager hooks with this list's commands.
void InstallSendToHooks(DocWindows& windows, SendToList& list);
