// The framework's open and save file dialogs, and the script that answers them in tests.
#pragma once

#include "WinTypes.h"
#include "platform/base/CList.h"
#include "platform/base/CString.h"

#include <functional>
#include <vector>

class CWnd;

// The flags of the system's file dialogs, spelt as the system's header spells them.
#ifndef OFN_READONLY
#define OFN_READONLY 0x1
#define OFN_OVERWRITEPROMPT 0x2
#define OFN_HIDEREADONLY 0x4
#define OFN_NOCHANGEDIR 0x8
#define OFN_ALLOWMULTISELECT 0x200
#define OFN_PATHMUSTEXIST 0x800
#define OFN_FILEMUSTEXIST 0x1000
#define OFN_EXPLORER 0x80000
#endif

// The fields a caller may set before DoModal, named as in the system's dialog record.
struct FileDialogFields {
    HWND hwndOwner = nullptr;
    const char* lpstrFilter = nullptr;      // pairs ending in two zeros; set by the constructor
    char* lpstrFile = nullptr;              // the dialog's own buffer unless the caller gives one
    DWORD nMaxFile = 0;
    const char* lpstrInitialDir = nullptr;  // null: the system's choice
    const char* lpstrTitle = nullptr;       // null: "Open" or "Save As"
    DWORD Flags = 0;
    const char* lpstrDefExt = nullptr;      // without "*." or "."
    DWORD nFilterIndex = 1;                 // the type shown first; after DoModal, the one chosen
};

class CFileDialog {
public:
    // filter: "Text (*.txt)|*.txt|All (*.*)|*.*||". defaultExt may be given as "*.ext".
    // fileName fills the name box (at most 259 characters).
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr,
                const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const char* filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK or IDCANCEL. Natively, without a script, always IDCANCEL.
    // A save dialog with a filter answers a name of one of its types: a chosen name whose
    // extension is none of them, nor another spelling of one (jpeg or jpe for jpg, tiff for tif),
    // gets the chosen type's extension put on, so that what is written under the name is what
    // the name says. When that name is a file already there, a question asks whether to
    // replace it; No shows the dialog again with that name.
    virtual INT_PTR DoModal();

    // The chosen file's full path; with several files chosen, the first.
    CString GetPathName() const;
    CString GetFileName() const;  // the part after the last backslash
    // Walks the chosen files (several with OFN_ALLOWMULTISELECT); null when none.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    BOOL IsOpenDialog() const { return m_open; }
    // The filter as given, with "|" separators.
    const CString& GetFilterText() const { return m_filterText; }
    // After a DoModal that failed because the chosen files did not fit lpstrFile: the buffer
    // size they need (the system's figure may be a lower bound); else 0.
    DWORD GetNeededBufferSize() const { return m_neededBuffer; }

    FileDialogFields m_ofn;
    // The caller writes whatever format the typed extension names: a save dialog then keeps
    // every name as chosen.
    BOOL m_anyExtension = FALSE;

protected:
    // The system's dialog; false on cancel or error.
    bool RunSystemDialog();
    static bool ChosenFileExists(const char* path);

private:
    INT_PTR AskOnce();
    // After a save dialog's IDOK: IDOK with the name of a type in lpstrFile, IDRETRY to ask
    // again, IDCANCEL.
    INT_PTR PutTypeOnName();
    // Writes the answer into lpstrFile in the system's form; false when it does not fit.
    bool StoreAnswer(const std::vector<CString>& paths);

    BOOL m_open;
    CString m_filterText;
    std::vector<char> m_filter;
    CString m_defExt;
    char m_fileBuffer[260] = {};
    DWORD m_neededBuffer = 0;
};

// What a file dialog was asked, as a script sees it.
struct FileDialogRequest {
    BOOL open = TRUE;
    CString title;
    CString filter;  // with "|" separators
    CString defaultExt;
    CString fileName;  // the name box's text when the dialog opened
    CString initialFolder;
    DWORD flags = 0;
    HWND owner = nullptr;
    DWORD bufferSize = 0;
};

struct FileDialogAnswer {
    INT_PTR result = IDCANCEL;
    std::vector<CString> paths;  // full paths; several only for multi-select
    DWORD filterIndex = 0;       // the type chosen in the list, from 1; 0 leaves the one shown

    static FileDialogAnswer Ok(const char* path) { return {IDOK, {CString(path)}}; }
    static FileDialogAnswer Cancel() { return {}; }
};

// While it lives, every CFileDialog::DoModal of the process takes its answer from the script
// instead of the system. Requests are recorded. Answers that do not fit the caller's buffer
// fail as the system does (IDCANCEL).
class FileDialogScript {
public:
    using Responder = std::function<FileDialogAnswer(const FileDialogRequest&)>;
    // Answers in order; once they run out every dialog is cancelled.
    explicit FileDialogScript(std::vector<FileDialogAnswer> answers = {});
    explicit FileDialogScript(Responder responder);
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void Add(FileDialogAnswer answer) { m_answers.push_back(std::move(answer)); }
    FileDialogAnswer Answer(const FileDialogRequest& request);

    std::vector<FileDialogRequest> requests;

    static FileDialogScript* Current();

private:
    std::vector<FileDialogAnswer> m_answers;
    size_t m_next = 0;
    Responder m_responder;
    FileDialogScript* m_previous;
};
