/*
 * Keeps a document's path, title and modified flag in step when a path is set or a new document
 * begins.
 */
#include "platform/base/CDocumentState.h"

#include <algorithm>

void CDocumentState::SetPathName(const char* path)
{
    m_pathName = path ? path : "";
    if (m_pathName.IsEmpty())
        return;
    // With no separator both searches give -1, so Mid(0) keeps the whole name.
    const int slash = std::max(m_pathName.ReverseFind('\\'), m_pathName.ReverseFind('/'));
    SetTitle(m_pathName.Mid(slash + 1));
}

BOOL CDocumentState::OnNewDocument()
{
    DeleteContents();
    m_pathName.Empty();
    SetTitle("Untitled");
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocumentState::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
