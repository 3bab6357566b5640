// The portable half of the framework's document: title, path name, modified flag and archive
// form. The window half (views, templates, the file commands) builds on it.
#pragma once

#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CArchive;
class CException;

class CDocumentState : public CObject {
public:
    CDocumentState() = default;
    ~CDocumentState() override = default;

    const CString& GetTitle() const { return m_title; }
    virtual void SetTitle(const char* title) { m_title = title; }
    const CString& GetPathName() const { return m_pathName; }
    // A path also names the document: its title becomes the file's name.
    virtual void SetPathName(const char* path);
    virtual BOOL IsModified() { return m_modified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified; }

    // The framework's new-document handling: contents dropped, path emptied, title "Untitled".
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    void Serialize(CArchive& ar) override;

    // The framework's file operations (CDocumentStateFile.cpp); failures are reported through
    // the engine's message sink.
    // Stores the archive form into path; a failed write leaves a file already there untouched.
    virtual BOOL OnSaveDocument(const char* path);
    // Saves to path; with an empty path the portable half has no dialog to ask and fails.
    virtual BOOL DoSave(const char* path, BOOL replace = TRUE);
    // The Save command: a new, missing or read-only file goes through DoSave without a path.
    BOOL DoFileSave();
    // The save-changes prompt before the document is replaced or closed; FALSE: keep it.
    virtual BOOL SaveModified();

protected:
    static void ReportOpenFailed(const char* path, CException* error);
    static void ReportSaveFailed(const char* path, CException* error);
    static void ReportInvalidName(const char* path);

public:

private:
    CString m_title;
    CString m_pathName;
    BOOL m_modified = FALSE;
};
