// Command states of a bar's controls through the framework's update queries.
#include "toolkit/commandbars/CXTPCommandBarCmdUI.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/controls/CXTPControl.h"

namespace {

// Offered to the bar's own routing before each control's id.
constexpr int kPreUpdateCode = (int)0xBD11FFFF;

// Buttons that keep their own state are never disabled for lack of a handler.
BOOL XTPKeepsOwnState(HWND child)
{
    // A group box answers as a static, so the class tells buttons apart.
    char name[8] = {};
    if (!::GetClassNameA(child, name, (int)sizeof(name)) || ::lstrcmpiA(name, "Button") != 0)
        return FALSE;
    const LONG type = ::GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON ||
           type == BS_GROUPBOX;
}

// The dialog-control update: each child window with an id is asked about like a command.
void XTPUpdateChildWindows(CWnd* parent, CCmdTarget* target, BOOL disableIfNoHandler)
{
    for (HWND child = ::GetWindow(parent->m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id == 0)
            continue;
        CCmdUI state;
        state.m_pOther = CWnd::FromHandle(child);
        state.m_nID = (UINT)id;
        state.DoUpdate(target, disableIfNoHandler && !XTPKeepsOwnState(child));
    }
}

}  // namespace

CXTPControl* CXTPCommandBar::CXTPCommandBarCmdUI::GetControl() const
{
    auto* bar = static_cast<CXTPCommandBar*>(m_pOther);
    return bar ? bar->GetControl((int)m_nIndex) : nullptr;
}

void CXTPCommandBar::CXTPCommandBarCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    if (CXTPControl* control = GetControl())
        control->SetEnabled(on);
}

void CXTPCommandBar::CXTPCommandBarCmdUI::SetCheck(int check)
{
    CXTPControl* control = GetControl();
    if (!control || control->GetChecked() == check)
        return;
    control->SetChecked(check);
    control->RedrawParent();
}

void CXTPCommandBar::CXTPCommandBarCmdUI::SetText(const char* text)
{
    if (CXTPControl* control = GetControl())
        control->SetCaption(text ? text : "");
}

void CXTPCommandBar::UpdateDocTemplateControls()
{
    // The active document template comes from the host; host-less bars have none.
}

void CXTPCommandBar::OnUpdateCmdUI(BOOL disableIfNoHandler)
{
    if (!GetSafeHwnd() || !(GetStyle() & WS_VISIBLE))
        return;
    UpdateDocTemplateControls();
    if (!GetTopLevelBar()->m_noUpdates) {
        CWnd* target = GetCommandWindow();
        for (int i = 0; i < GetControlCount(); ++i) {
            CXTPControl* control = GetControl(i);
            if (control->m_pressed == 2) {
                // Executed since the last pass.
                control->m_pressed = 0;
                m_pending |= kPendingRedraw;
            }
            if (control->GetFlags() & kFlagNoUpdate)
                continue;
            CXTPCommandBarCmdUI state;
            state.m_pOther = this;
            state.m_nIndex = (UINT)i;
            state.m_nIndexMax = (UINT)GetControlCount();
            state.m_nID = (UINT)control->GetID();
            if (OnCmdMsg(0, kPreUpdateCode, &state, nullptr) ||
                OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
                continue;
            if (IsCustomizeMode())
                state.Enable(TRUE);
            else if (target)
                state.DoUpdate(target, disableIfNoHandler);
        }
    }
    if (m_pending & kPendingRedraw)
        Invalidate(FALSE);
    if (m_pending & kPendingLayout)
        OnRecalcLayout();
    m_pending = 0;
    if (CWnd* target = GetCommandWindow())
        XTPUpdateChildWindows(this, target, disableIfNoHandler);
}
