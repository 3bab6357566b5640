// The single-document template: makes the one document, its main frame and the frame's view,
// and answers the strings of its resource ("title\ndoc\nnew\nfilter\n.ext\nTypeId\nType name").
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CDocumentState;
class CFrameWnd;
class CWnd;
struct CRuntimeClass;

using DocumentFactory = CDocumentState* (*)();

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocumentState* m_pCurrentDoc = nullptr;
    class CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CDocTemplate {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(UINT resourceId, DocumentFactory newDocument, CRuntimeClass* frameClass,
                 CRuntimeClass* viewClass);
    virtual ~CDocTemplate() = default;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    UINT GetResourceId() const { return m_resourceId; }
    BOOL GetDocString(CString& text, DocStringIndex index) const;
    // Null path: a new document (the one document reset when it exists, after its save-changes
    // prompt). Null on failure or when the prompt is cancelled.
    virtual CDocumentState* OpenDocumentFile(const char* path) = 0;
    // Destroys the frame (with its view) and then the document.
    virtual void CloseAllDocuments() = 0;
    virtual CDocumentState* GetDocument() const = 0;

    // The document's command map, offered commands after the view; not owned.
    CWnd* m_pDocCommands = nullptr;

protected:
    UINT m_resourceId;
    DocumentFactory m_newDocument;
    CRuntimeClass* m_frameClass;
    CRuntimeClass* m_viewClass;
    CString m_strings;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocumentState* OpenDocumentFile(const char* path) override;
    void CloseAllDocuments() override;
    CDocumentState* GetDocument() const override { return m_document; }
    CFrameWnd* GetFrame() const { return m_frame; }

private:
    // The document, its frame and view, made for the first time; step names the one under way.
    CDocumentState* OpenFirstDocument(const char*& step);

    CDocumentState* m_document = nullptr;  // owned
    CFrameWnd* m_frame = nullptr;          // deletes itself when its window goes
    friend class CFrameWnd;
};
