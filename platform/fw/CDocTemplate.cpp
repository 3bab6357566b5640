// Creation of the one document, frame and view, and their orderly end.
#include "platform/fw/CDocTemplate.h"

#include "platform/base/CDocumentState.h"
#include "platform/fw/CFrameWnd.h"
#include "platform/fw/CWinApp.h"

#include <new>

CDocTemplate::CDocTemplate(UINT resourceId, DocumentFactory newDocument,
                           CRuntimeClass* frameClass, CRuntimeClass* viewClass)
    : m_resourceId(resourceId), m_newDocument(newDocument), m_frameClass(frameClass),
      m_viewClass(viewClass)
{
    char buffer[1024] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), resourceId, buffer, sizeof buffer) > 0)
        m_strings = buffer;
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    const char* s = m_strings.GetString();
    for (int i = 0; i < int(index); ++i) {
        s = strchr(s, '\n');
        if (!s) {
            text.Empty();
            return FALSE;
        }
        ++s;
    }
    const char* end = strchr(s, '\n');
    text = end ? CString(s, int(end - s)) : CString(s);
    return TRUE;
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAllDocuments();
}

CDocumentState* CSingleDocTemplate::OpenDocumentFile(const char* path)
{
    if (path && *path)
        return nullptr;  // the program opens no file through the template
    if (m_document) {
        if (!m_document->SaveModified() || !m_document->OnNewDocument())
            return nullptr;
        if (m_frame)
            m_frame->OnUpdateFrameTitle(TRUE);
        return m_document;
    }
    // Each step notes its own failure; one that throws is noted too and leaves nothing made
    // behind it.
    const char* step = "The document could not be made";
    try {
        return OpenFirstDocument(step);
    } catch (const std::bad_alloc&) {
        AfxNoteStartupFailure(step, ERROR_NOT_ENOUGH_MEMORY);
        CloseAllDocuments();
        throw;
    } catch (...) {
        AfxNoteStartupFailure(step, 0);
        CloseAllDocuments();
        throw;
    }
}

CDocumentState* CSingleDocTemplate::OpenFirstDocument(const char*& step)
{
    m_document = m_newDocument ? m_newDocument() : nullptr;
    if (!m_document) {
        AfxNoteStartupFailure(step, 0);
        return nullptr;
    }
    step = "The main window could not be made";
    CObject* object = m_frameClass ? m_frameClass->CreateObject() : nullptr;
    m_frame = dynamic_cast<CFrameWnd*>(object);
    if (!m_frame) {
        AfxNoteStartupFailure(step, 0);
        delete object;
        CloseAllDocuments();
        return nullptr;
    }
    m_frame->m_pTemplate = this;
    CCreateContext context;
    context.m_pNewViewClass = m_viewClass;
    context.m_pCurrentDoc = m_document;
    context.m_pNewDocTemplate = this;
    CWndDestroyWatch watch(m_frame);
    step = "The main window could not be created";
    ::SetLastError(0);
    if (!m_frame->LoadFrame(m_resourceId, WS_OVERLAPPEDWINDOW, nullptr,
                            &context)) {
        AfxNoteStartupFailure(step, ::GetLastError());
        // A frame whose window was never made is still ours to delete; one whose window was
        // made and destroyed again deleted itself.
        if (!watch.Destroyed())
            delete m_frame;
        m_frame = nullptr;
        CloseAllDocuments();
        return nullptr;
    }
    CWinApp* app = AfxGetApp();
    if (app && !app->m_pMainWnd)
        app->m_pMainWnd = m_frame;
    step = "The new project could not be set up";
    if (!m_document->OnNewDocument()) {
        AfxNoteStartupFailure(step, 0);
        // Destroys the frame, which deletes itself, before the document goes.
        CloseAllDocuments();
        return nullptr;
    }
    m_frame->InitialUpdateFrame(m_document, FALSE);
    return m_document;
}

void CSingleDocTemplate::CloseAllDocuments()
{
    if (m_frame) {
        CFrameWnd* frame = m_frame;
        m_frame = nullptr;
        frame->m_pTemplate = nullptr;
        if (frame->m_hWnd)
            frame->DestroyWindow();  // deletes the frame
        else
            delete frame;  // made, but its window never was
    }
    delete m_document;
    m_document = nullptr;
}
