#include "CDocumentState.h"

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
