/*
 * Passes OLE's drag callbacks on to overridable handlers. Register gives OLE the embedded
 * m_target, whose methods turn the screen point into client coordinates, call the owner's handler
 * with the registered window and write the answer to the effect. OLE supplies the data object only
 * in DragEnter and Drop, so the target remembers it in between for DragOver.
 */
#include "platform/fw/COleDropTarget.h"

#include "platform/fw/CWnd.h"

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

BOOL COleDropTarget::Register(CWnd* window)
{
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    // OLE must already be initialized on this thread, and it refuses a window that is registered
    // already.
    if (FAILED(::RegisterDragDrop(window->GetSafeHwnd(), &m_target)))
        return FALSE;
    m_window = window;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // If the window is already destroyed there is no registration to revoke by handle, and only
    // the pointer is cleared.
    if (m_window && ::IsWindow(m_window->GetSafeHwnd()))
        ::RevokeDragDrop(m_window->GetSafeHwnd());
    m_window = nullptr;
}

DWORD COleDropTarget::OnDragEnter(CWnd* window, IDataObject* data, DWORD keyState, POINT point)
{
    // Entering is answered like a move, so overriding OnDragOver alone covers both.
    return OnDragOver(window, data, keyState, point);
}

DWORD COleDropTarget::OnDragOver(CWnd*, IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

HRESULT COleDropTarget::Target::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // No reference is added for the caller, because AddRef and Release keep no count.
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        *out = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

POINT COleDropTarget::Target::ToClient(POINTL point) const
{
    POINT p = {point.x, point.y};
    if (m_owner->m_window)
        ::ScreenToClient(m_owner->m_window->GetSafeHwnd(), &p);
    return p;
}

HRESULT COleDropTarget::Target::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                          DWORD* effect)
{
    // Held without AddRef, so it may be used only until DragLeave or Drop clears it.
    m_data = data;
    const DWORD answer = m_owner->OnDragEnter(m_owner->m_window, data, keyState, ToClient(point));
    if (effect)
        *effect = answer;
    return S_OK;
}

HRESULT COleDropTarget::Target::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    const DWORD answer = m_owner->OnDragOver(m_owner->m_window, m_data, keyState, ToClient(point));
    if (effect)
        *effect = answer;
    return S_OK;
}

HRESULT COleDropTarget::Target::DragLeave()
{
    m_owner->OnDragLeave(m_owner->m_window);
    m_data = nullptr;
    return S_OK;
}

HRESULT COleDropTarget::Target::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect)
{
    // OnDrop gets the effect by value and answers yes or no; a refusal is reported as
    // DROPEFFECT_NONE.
    const BOOL dropped = m_owner->OnDrop(m_owner->m_window, data, effect ? *effect : 0,
                                         ToClient(point));
    if (effect && !dropped)
        *effect = DROPEFFECT_NONE;
    m_data = nullptr;
    return S_OK;
}
