// Routing a message through the message maps: window messages, commands and reflection.
#include "platform/fw/CWnd.h"

#include "platform/fw/CDC.h"

namespace {

// Notifications whose lParam names the child control they are about.
HWND ReflectTarget(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DRAWITEM:
        // For a menu item hwndItem holds a menu handle, not a window, so there is no child to
        // offer the message to.
        return reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU
                   ? nullptr
                   : reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // This message carries only the control's id, so its window is looked up among the
        // parent's children; an unknown id gives null and nothing is reflected.
        return mis->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(parent, mis->CtlID);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Null when the scroll comes from the window's own scroll bar, which then stays with the
        // window.
        return reinterpret_cast<HWND>(lParam);
    default:
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<HWND>(lParam);
        return nullptr;
    }
}

}  // namespace

// The root of every chain: the entry with a null fn ends the table and the null baseMap ends the
// climb, so a search that gets here finds nothing.
const MessageMap* CWnd::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{MessageEntryKind::Message, 0, 0, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

// Searches the most derived table first, then each base, so a derived entry hides a base entry for
// the same message. Only the first match is returned: if its handler declines, no later entry is
// tried.
const MessageMapEntry* CWnd::FindEntry(const MessageMap* map, MessageEntryKind kind, UINT msg,
                                       UINT code, UINT id)
{
    for (; map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->fn; ++e) {
            if (e->kind != kind || msg < e->messageFirst || msg > e->messageLast)
                continue;
            // The id range includes both ends: an entry for 100 to 109 takes 109 and passes over
            // 110.
            if (kind == MessageEntryKind::Command && (e->code != code || id < e->idFirst || id > e->idLast))
                continue;
            if (kind == MessageEntryKind::Reflected && msg == WM_COMMAND && e->code != code)
                continue;
            return e;
        }
    }
    return nullptr;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(msg, wParam, lParam, &result))
        result = DefWindowProc(msg, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Commands leave here, so a Message entry for WM_COMMAND is never looked up. An unhandled one
    // goes on to DefWindowProc.
    if (msg == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (const MessageMapEntry* e = FindEntry(GetMessageMap(), MessageEntryKind::Message, msg, 0, 0)) {
        if (e->fn(this, msg, wParam, lParam, result))
            return TRUE;
    }
    // Asked to draw into a given device context (a print of the window): the window's own paint
    // handler draws there.
    if (msg == WM_PRINTCLIENT && wParam) {
        if (const MessageMapEntry* e =
                FindEntry(GetMessageMap(), MessageEntryKind::Message, WM_PAINT, 0, 0)) {
            const ScopedPaintInto into(m_hWnd, reinterpret_cast<HDC>(wParam));
            LRESULT ignored = 0;
            e->fn(this, WM_PAINT, 0, 0, &ignored);
            *result = 0;
            return TRUE;
        }
    }
    // The child gets only what this window's own handlers left, whereas OnCommand asks the child
    // first.
    if (HWND child = ReflectTarget(m_hWnd, msg, wParam, lParam))
        return ReflectToChild(child, msg, wParam, lParam, result);
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control) {
        LRESULT ignored = 0;
        if (ReflectToChild(control, WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    } else {
        // A menu sends 0 in the high word and an accelerator 1; one code lets the same entry serve
        // both.
        code = CN_COMMAND;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    // The whole code is compared here, but the wParam built below keeps its low 16 bits: a code of
    // -1 reaches the handler as 0xFFFF.
    const MessageMapEntry* e =
        FindEntry(GetMessageMap(), MessageEntryKind::Command, WM_COMMAND, (UINT)code, id);
    if (!e)
        return FALSE;
    if (handlerInfo)
        return TRUE;  // a query: the handler exists
    LRESULT ignored = 0;
    // Update handlers get their CCmdUI as lParam; commands get their id in wParam.
    return e->fn(this, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(extra), &ignored);
}

BOOL CWnd::ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A control without an attached object counts as not handling the message, so the parent
    // carries on with it.
    CWnd* wnd = FromHandlePermanent(child);
    return wnd && wnd->OnChildNotify(msg, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(msg, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    UINT code = msg == WM_COMMAND ? HIWORD(wParam) : 0;
    // The id is passed as 0 because FindEntry compares ids only for commands.
    const MessageMapEntry* e = FindEntry(GetMessageMap(), MessageEntryKind::Reflected, msg, code, 0);
    return e && e->fn(this, msg, wParam, lParam, result);
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    LRESULT result = 0;
    // Rebuilds the message from the control type: 6, a static, gives 0x132 + 6 = 0x138,
    // WM_CTLCOLORSTATIC. A parent's own color handler runs before OnWndMsg reflects, so calling
    // this base version is what gives the control its turn.
    if (wnd && ReflectToChild(wnd->m_hWnd, WM_CTLCOLORMSGBOX + ctlColor,
                              reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                              reinterpret_cast<LPARAM>(wnd->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}
