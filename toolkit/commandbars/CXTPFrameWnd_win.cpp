// The frame base's side of the command-bar host.
#include "toolkit/commandbars/CXTPFrameWnd.h"

#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/XTPEditFocus.h"

// Keeps one counted command-bar host for a frame, from InitCommandBars until ReleaseCommandBars or
// destruction. While the host exists, window messages, keys and preview changes are handed to it;
// without one, those calls report nothing handled or do nothing. The focused-edit test stands
// apart and needs no host.
IMPLEMENT_RUNTIMECLASS(CXTPFrameWnd, CFrameWnd, 0xFFFF, &CXTPFrameWnd::CreateObject)
CObject* CXTPFrameWnd::CreateObject()
{
    return new CXTPFrameWnd;
}

namespace {

// The keyboard messages, key-down to Unicode character.
constexpr UINT kLastKeyMessage = 0x0109;

}  // namespace

CXTPFrameWndHooks::~CXTPFrameWndHooks()
{
    ReleaseCommandBars();
}

BOOL CXTPFrameWndHooks::InitCommandBars(CFrameWnd* frame, CRuntimeClass* hostClass)
{
    // A second call keeps the existing host and ignores hostClass.
    if (m_pCommandBars)
        return TRUE;
    CRuntimeClass* cls = hostClass ? hostClass : RUNTIME_CLASS(CXTPCommandBars);
    CObject* object = cls->CreateObject();
    auto* host = dynamic_cast<CXTPCommandBars*>(object);
    if (!host) {
        delete object;
        return FALSE;
    }
    // Stored before docking is enabled, so that the catch below can let go of the host through
    // ReleaseCommandBars.
    m_pCommandBars = host;
    host->SetSite(frame);
    try {
        host->EnableDocking();
    } catch (CException* e) {
        e->Delete();
        ReleaseCommandBars();
        return FALSE;
    }
    return TRUE;
}

void CXTPFrameWndHooks::ReleaseCommandBars()
{
    if (CXTPCommandBars* host = m_pCommandBars) {
        // Cleared before the release, so a second call, such as the destructor's after
        // PostNcDestroy, does nothing.
        m_pCommandBars = nullptr;
        host->InternalRelease();
    }
}

// Key-down messages carry a virtual key and WM_CHAR a character, but Tab, Enter and Escape are 9,
// 13 and 27 in both, so one test covers both kinds.
BOOL CXTPFrameWndHooks::IsKeyForFocusedEdit(const MSG* msg)
{
    if (msg->message < WM_KEYFIRST || msg->message > kLastKeyMessage)
        return FALSE;
    // Tab, Enter and Escape still move on, confirm and cancel through the frame.
    if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)
        return FALSE;
    return XTPFocusedToolkitEdit() != nullptr;
}

BOOL CXTPFrameWndHooks::PreTranslateBars(MSG* msg)
{
    return m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(msg);
}

BOOL CXTPFrameWndHooks::FilterMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                      LRESULT* result)
{
    return m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, result);
}

void CXTPFrameWndHooks::SetPreviewMode(BOOL preview)
{
    if (!m_pCommandBars)
        return;
    for (int i = 0; i < m_pCommandBars->GetCount(); ++i)
        m_pCommandBars->GetAt(i)->OnSetPreviewMode(preview);
}
