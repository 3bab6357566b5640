// The five list placeholders: each replaces its generated entries at every layout.
#include "toolkit/commandbars/controls/CXTPControlOleItems.h"
#include "toolkit/commandbars/controls/CXTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/CXTPControlToolbars.h"
#include "toolkit/commandbars/controls/CXTPControlWindowList.h"
#include "toolkit/commandbars/controls/CXTPControlWorkspaceActions.h"
#include "toolkit/commandbars/controls/XTPControlListInternal.h"
#include "toolkit/commandbars/controls/XTPControlListRules.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/CXTPTabClientWnd.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"

// Expands list placeholders in a menu into real entries while the bar is being laid out.
// OnCalcDynamicSize removes the entries of the previous layout, recognised by command id or
// parameter string, then shows or hides the placeholder and inserts new entries behind it; the OLE
// list stops before inserting. Removal has to come first, or repeated layouts would pile entries
// up. The window list and the recent files also depend on file-level state that outlives a single
// control: the first MDI child id and the source given to SetSource.
#define XTP_IMPLEMENT_CONTROL(name, base)                                                      \
    IMPLEMENT_RUNTIMECLASS(name, base, VERSIONABLE_SCHEMA | 8, &name::CreateObject)            \
    CObject* name::CreateObject() { return new name; }                                         \
    CXTPControl* name::Clone(BOOL recursive) { return CXTPControl::Clone(recursive); }         \
    BOOL name::IsCustomizeDropAllowed(CXTPCommandBar* target, CPoint, DWORD& dropEffect)       \
    {                                                                                          \
        return XTPListDropAllowed(target, dropEffect);                                         \
    }

namespace {

constexpr int kMaxWindowEntries = 9;
// Both ends belong to the range, hence the + 1. The cap keeps generated ids at or below
// kIdLastRecentFile, where the removal test still finds them.
constexpr int kMaxRecentFiles = kIdLastRecentFile - kIdFirstRecentFile + 1;
// The layout recognises its old entries by this inclusive range, so a command added to the list
// needs an id from 9420 to 9423, or it would be left behind and doubled.
constexpr UINT kIdFirstWorkspaceAction = 9420;
constexpr UINT kIdLastWorkspaceAction = 9423;
constexpr int kWindowTextChars = 256;

// Shared by the window lists: it is both the id where the search for children starts and the lower
// bound by which old entries are found.
UINT g_firstMdiChildId = kIdFirstMdiChild;
CXTPControlRecentFileList::CSource* g_recentFiles = nullptr;

// List placeholders go only into popups.
BOOL XTPListDropAllowed(CXTPCommandBar* target, DWORD& dropEffect)
{
    if (target && target->GetType() == kBarTypePopup)
        return TRUE;
    dropEffect = 0;
    return FALSE;
}

// The MDI client of the bar's site, or null for other frames.
HWND FindMdiClient(CXTPControl* control)
{
    CWnd* site = control->GetParent() ? control->GetParent()->GetSite() : nullptr;
    if (!site || !site->GetSafeHwnd())
        return nullptr;
    return ::FindWindowExA(site->GetSafeHwnd(), nullptr, "MDICLIENT", nullptr);
}

}  // namespace

// Inserts a button right behind the position "after". Null means nothing was inserted and ends the
// caller's loop; otherwise the caller uses the new entry's index as the next "after", which keeps
// the entries in order.
CXTPControl* XTPAddListEntry(CXTPControl* placeholder, int after, int id, const CString& caption,
                             int flags)
{
    CXTPControl* entry =
        placeholder->GetControls()->Add(kControlButton, id, CString(), after + 1, TRUE);
    if (!entry)
        return nullptr;
    entry->SetCaption(caption);
    entry->SetFlags(flags);
    return entry;
}

XTP_IMPLEMENT_CONTROL(CXTPControlWindowList, CXTPControlButton)

void CXTPControlWindowList::OnCalcDynamicSize(DWORD)
{
    // Has to run before g_firstMdiChildId changes below: the old entries were numbered from the
    // old base, and a higher one would miss some of them.
    XTPRemoveFollowing(this, [](CXTPControl* c) { return (UINT)c->GetID() >= g_firstMdiChildId; });
    const HWND client = FindMdiClient(this);
    if (IsCustomizeMode() || !client) {
        XTPShowPlaceholder(this, TRUE);
        return;
    }
    XTPShowPlaceholder(this, FALSE);
    const HWND active = (HWND)::SendMessageA(client, WM_MDIGETACTIVE, 0, 0);
    if (active)
        g_firstMdiChildId = XTPFirstMdiChildId((UINT)::GetDlgCtrlID(active), g_firstMdiChildId);
    int count = 0, after = m_index;
    // Walks the child ids upwards until one has no window. Hidden children use up no number: if
    // the second of three is hidden, the entries are numbered 1 and 2 but carry the ids base and
    // base + 2.
    for (UINT id = g_firstMdiChildId; count < kMaxWindowEntries; ++id) {
        const HWND child = ::GetDlgItem(client, (int)id);
        if (!child)
            break;
        if (!::IsWindowVisible(child))
            continue;
        char text[kWindowTextChars + 1] = {};
        ::GetWindowTextA(child, text, sizeof(text));
        CXTPControl* entry =
            XTPAddListEntry(this, after, (int)id, XTPWindowListCaption(count + 1, text), kFlagNoUpdate);
        if (!entry)
            break;
        entry->SetBeginGroup(count == 0);
        entry->SetChecked(child == active);
        after = entry->GetIndex();
        ++count;
    }
}

XTP_IMPLEMENT_CONTROL(CXTPControlToolbars, CXTPControlButton)
// A nested class: its run-time record is written out (the macro pastes plain names).
CRuntimeClass CXTPControlToolbars::CXTPControlToolbar::classCXTPControlToolbar = {
    "CXTPControlToolbars::CXTPControlToolbar", sizeof(CXTPControlToolbar), VERSIONABLE_SCHEMA | 8,
    &CXTPControlToolbar::CreateObject, RUNTIME_CLASS(CXTPControlButton), nullptr};
CRuntimeClass* CXTPControlToolbars::CXTPControlToolbar::GetRuntimeClass() const
{
    return &classCXTPControlToolbar;
}
CObject* CXTPControlToolbars::CXTPControlToolbar::CreateObject()
{
    return new CXTPControlToolbar;
}

void CXTPControlToolbars::CXTPControlToolbar::OnExecute()
{
    // Toggling a toolbar is the host's; the entry plays no sound and sends no command.
    CXTPCommandBars* host = m_parent ? m_parent->GetCommandBars() : nullptr;
    // Host and index are copied into locals because this object may be gone after SendTrackLost;
    // nothing after that call may touch a member.
    const int index = static_cast<int>(m_tag);
    // Ending the tracking may release the popup that holds this entry.
    XTPMouseManager()->SendTrackLost();
    if (host)
        host->ToggleVisible(index);
}

void CXTPControlToolbars::OnCalcDynamicSize(DWORD)
{
    // The entries carry the placeholder's own id, so the parameter string is what tells them
    // apart.
    XTPRemoveFollowing(this,
                       [](CXTPControl* c) { return c->GetParameter() == "CXTPControlToolbar"; });
    XTPShowPlaceholder(this, IsCustomizeMode());
    CXTPCommandBars* host = m_parent ? m_parent->GetCommandBars() : nullptr;
    if (IsCustomizeMode() || !host)
        return;
    int after = m_index;
    for (int i = 0; i < host->GetCount(); ++i) {
        CXTPToolBar* bar = host->GetAt(i);
        if (bar->GetType() != kBarTypeNormal || !bar->GetContextMenuPresent() ||
            !bar->GetCloseable())
            continue;
        CXTPControl* entry = m_controls->AddControl(new CXTPControlToolbar, m_id,
                                                    "CXTPControlToolbar", after + 1, TRUE);
        if (!entry)
            break;
        // The tag is the bar's position in the host, not in this list: if bars 0 and 2 pass the
        // test, the entries get the tags 0 and 2, which OnExecute hands to ToggleVisible.
        entry->SetTag(static_cast<ULONG_PTR>(i));
        entry->SetCaption(bar->GetTitle());
        entry->SetFlags(kFlagNoUpdate);
        entry->SetChecked(bar->IsVisible());
        after = entry->GetIndex();
    }
}

XTP_IMPLEMENT_CONTROL(CXTPControlOleItems, CXTPControlButton)

void CXTPControlOleItems::OnCalcDynamicSize(DWORD)
{
    XTPRemoveFollowing(this, [](CXTPControl* c) { return c->GetParameter() == "OLEMENUPOPUP"; });
    // This framework has no OLE documents, so there is never a selected OLE item to list.
    XTPShowPlaceholder(this, IsCustomizeMode());
}

XTP_IMPLEMENT_CONTROL(CXTPControlRecentFileList, CXTPControlButton)

CXTPControlRecentFileList::CSource* CXTPControlRecentFileList::SetSource(CSource* source)
{
    // Only the pointer is swapped and nothing here deletes a source. It must stay alive while it
    // is set, since the next layout reads it.
    CSource* old = g_recentFiles;
    g_recentFiles = source;
    return old;
}

void CXTPControlRecentFileList::OnCalcDynamicSize(DWORD)
{
    const CSource* source = g_recentFiles;
    if (!source)
        return;
    XTPRemoveFollowing(this, [](CXTPControl* c) {
        return (UINT)c->GetID() >= kIdFirstRecentFile && (UINT)c->GetID() <= kIdLastRecentFile;
    });
    if (IsCustomizeMode()) {
        XTPShowPlaceholder(this, TRUE);
        // Undoes the disabling that an earlier layout with an empty list may have left.
        SetEnabled(TRUE);
        return;
    }
    // An empty first entry means an empty list; the placeholder then stands in as a disabled item.
    if (source->GetEntry(0).IsEmpty()) {
        XTPShowPlaceholder(this, TRUE);
        SetEnabled(FALSE);
        return;
    }
    XTPShowPlaceholder(this, FALSE);
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    const CString base = CString(folder) + "\\";
    int after = m_index;
    CString name;
    // Ids run on from kIdFirstRecentFile without gaps, so an entry's id minus kIdFirstRecentFile
    // is its position in the source.
    for (int i = 0; i < kMaxRecentFiles && source->GetDisplayName(i, base, name); ++i) {
        CXTPControl* entry =
            XTPAddListEntry(this, after, (int)kIdFirstRecentFile + i,
                            XTPRecentFileCaption(name, source->GetStartNumber(), i), kFlagNoUpdate);
        if (!entry)
            break;
        // No separator when the placeholder is the bar's first control: as it is hidden, the line
        // would sit at the very top.
        entry->SetBeginGroup(i == 0 && m_index != 0);
        after = entry->GetIndex();
    }
}

XTP_IMPLEMENT_CONTROL(CXTPControlWorkspaceActions, CXTPControlButton)

void CXTPControlWorkspaceActions::OnCalcDynamicSize(DWORD)
{
    if (!m_parent)
        return;
    XTPRemoveFollowing(this, [](CXTPControl* c) {
        return (UINT)c->GetID() >= kIdFirstWorkspaceAction &&
               (UINT)c->GetID() <= kIdLastWorkspaceAction;
    });
    CWnd* site = m_parent->GetSite();
    CXTPTabClientWnd* client = site ? CXTPTabClientWnd::FromFrame(site->GetSafeHwnd()) : nullptr;
    if (!client)
        return;
    XTPShowPlaceholder(this, FALSE);
    int after = m_index;
    CXTPControl* first = nullptr;
    for (UINT id : {kIdTabGroupNewHorizontal, kIdTabGroupNewVertical, kIdTabGroupPrevious,
                    kIdTabGroupNext}) {
        // Commands that cannot run now are left out rather than shown disabled.
        if (!client->IsGroupCommandEnabled(id))
            continue;
        // The caption comes from the command's string.
        CXTPControl* entry = GetControls()->Add(kControlButton, (int)id, CString(), after + 1, TRUE);
        if (!entry)
            break;
        if (!first)
            first = entry;
        after = entry->GetIndex();
    }
    // The hidden placeholder's separator setting moves to whichever entry came first, for instance
    // the third command when the first two are not available.
    if (first)
        first->SetBeginGroup(GetBeginGroup());
}
