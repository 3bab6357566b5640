// The portable half of the framework's document: title, path name, modified flag and archive
// form. The window half (views, templates, the file commands) builds on it.
#pragma once

#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CArchive;

class CDocumentState : public CObject {
public:
    CDocumentState() = default;
    ~CDocumentState() override = default;

    const CString& GetTitle() const { return m_title; }
    virtual void SetTitle(const char* title) { m_title = title; }
    const CString& GetPathName() const { return m_pathName; }
    virtual void SetPathName(const char* path) { m_pathName = path; }
    virtual BOOL IsModified() { return m_modified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified; }

    // The framework's new-document handling: contents dropped, path emptied, title "Untitled".
    virtual BOOL OnNewDocument();
    virtual void DeleteContents() {}
    void Serialize(CArchive& ar) override;

private:
    CString m_title;
    CString m_pathName;
    BOOL m_modified = FALSE;
};
