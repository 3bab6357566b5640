// Reference counting of command targets.
#include "platform/base/CCmdTarget.h"

#include <cassert>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

DWORD CCmdTarget::InternalRelease()
{
    assert(m_dwRef > 0);
    if (m_dwRef == 0)
        return 0;
    // Kept in a local because OnFinalRelease by default deletes the object, m_dwRef included.
    DWORD left = --m_dwRef;
    if (left == 0)
        OnFinalRelease();
    return left;
}
