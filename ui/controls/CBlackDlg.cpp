// Dark dialog base: attaching, control replacement and layout, operations by control ID.
#include "ui/controls/CBlackDlg.h"

#include "ui/controls/CBlackButton.h"
#include "ui/controls/CBlackEdit.h"
#include "ui/controls/CBlackSlider.h"
#include "ui/controls/DarkColors.h"
#include "params/NumberText.h"
#include "platform/base/CException.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>
#include <cmath>

// Gives a dialog its dark look by subclassing its standard buttons, edits and trackbars with dark
// control objects and making room for a caption band drawn in the client area. Attaching strips
// the system frame, then OnInitDialog replaces the controls and, unless the dialog is a child
// window, moves them to their final places. The replacements live in m_darkControls, which owns
// them until the window is destroyed or the dialog object goes. Operations by control ID search
// that list on each call, so they find no dark control before OnInitDialog has filled it.
BEGIN_MESSAGE_MAP(CBlackDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBlackDlg::CBlackDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_backgroundBrush(kPaneBackground)
{
    // Zeroed first, so that a failed query still leaves CreateFontIndirect a valid request for a
    // default font.
    LOGFONTA lf{};
    ::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0);
    lf.lfWeight = FW_NORMAL;
    m_captionFont.CreateFontIndirect(&lf);
}

CBlackDlg::~CBlackDlg()
{
    DeleteDarkControls();
}

// Runs from both OnDestroy and the destructor; the emptied list makes the second call harmless.
// Each window still alive is unsubclassed before its object is deleted, so that no later message
// is routed to a freed object.
void CBlackDlg::DeleteDarkControls()
{
    for (CWnd* wnd : m_darkControls) {
        if (wnd->m_hWnd)
            wnd->UnsubclassWindow();
        delete wnd;
    }
    m_darkControls.clear();
}

void CBlackDlg::PreSubclassWindow()
{
    // The template's outer size becomes all client area: the caption band replaces the caption.
    GetWindowRect(&m_attachRect);
    // A child dialog has no footer zone, and OnInitDialog leaves its controls where the template
    // put them.
    if (GetStyle() & WS_CHILD) {
        m_child = 1;
        m_footer = 0;
    }
    ModifyStyle(WS_CAPTION | DS_MODALFRAME, 0);
    ModifyStyleEx(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, 0);
    if (!m_child && !m_attachRect.IsRectEmpty())
        MoveWindow(m_attachRect, TRUE);
}

BOOL CBlackDlg::OnInitDialog()
{
    // Wine sizes the window and sets its extended styles only after the creation hook, so the
    // modal frame comes back: take it off again, keeping the outer rectangle as client area.
    if (GetExStyle() & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE)) {
        if (m_attachRect.IsRectEmpty())
            GetWindowRect(&m_attachRect);
        ModifyStyleEx(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, 0);
        // Removing frame styles does not change the client area until SWP_FRAMECHANGED makes the
        // system work it out again. ReplaceControls and LayoutControls measure that area next.
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Must come before LayoutControls: the footer test for buttons compares template positions,
    // which the layout then changes.
    ReplaceControls();
    CDialog::OnInitDialog();
    // Meant to run once per window, since each run would lower the controls by another
    // kCaptionHeight.
    if (!m_child)
        LayoutControls();
    return TRUE;
}

// Walks the direct children and subclasses those it has a dark class for. The others stay plain
// system controls, which FindBlackControl does not find and GetControl reaches through GetDlgItem.
void CBlackDlg::ReplaceControls()
{
    CRect client;
    GetClientRect(&client);
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[65] = {};
        ::GetClassNameA(child, className, 64);
        DWORD style = (DWORD)GetWindowLongPtrA(child, GWL_STYLE);
        DWORD exStyle = (DWORD)GetWindowLongPtrA(child, GWL_EXSTYLE);
        CWnd* dark = nullptr;
        if (!_stricmp(className, "Button")) {
            // The low four bits hold one button kind as a number, not separate flags, hence the
            // comparisons by value.
            DWORD type = style & 0xF;
            if (type == BS_GROUPBOX || type == BS_OWNERDRAW || type == 15 || (style & BS_FLAT))
                continue;
            auto* button = new CBlackButton;
            if (!m_child && m_footer && type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON && type != 12) {
                const CRect rc = RectInClientOf(*this, child);
                // A button counts as a footer button once its bottom edge passes into the zone;
                // one ending exactly on the boundary does not.
                button->m_footer = rc.bottom > client.Height() - kFooterZone;
            }
            dark = button;
        } else if (!_stricmp(className, "Edit")) {
            HWND parent = ::GetParent(child);
            char parentClass[65] = {};
            ::GetClassNameA(parent, parentClass, 64);
            bool simpleCombo = !_stricmp(parentClass, "ComboBox") && (GetWindowLongPtrA(parent, GWL_STYLE) & 3) == 1;
            // An edit without the sunken client edge keeps its system look.
            if (!(exStyle & WS_EX_CLIENTEDGE) || simpleCombo)
                continue;
            dark = new CBlackEdit;
        } else if (!_stricmp(className, "msctls_trackbar32")) {
            dark = new CBlackSlider;
        } else {
            continue;
        }
        dark->SubclassWindow(child);
        // From here the list owns the object, and DeleteDarkControls frees it.
        m_darkControls.push_back(dark);
    }
}

// Footer controls are centred on a line kFooterCentre above the bottom, so one 24 high gets its
// top 12 above that line; the rest move down by the caption height. Moving a window leaves the Z
// order alone, so the walk through the siblings stays valid.
void CBlackDlg::LayoutControls()
{
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const CRect rc = RectInClientOf(*this, child);
        int top = rc.top + kCaptionHeight;
        if (m_footer && rc.bottom > h - kFooterZone)
            top = h - kFooterCentre - rc.Height() / 2;
        ::MoveWindow(child, rc.left, top, rc.Width(), rc.Height(), TRUE);
    }
}

void CBlackDlg::OnDestroy()
{
    // WM_DESTROY reaches the dialog before its children are destroyed, so their windows still
    // exist and can be unsubclassed here.
    DeleteDarkControls();
    CDialog::OnDestroy();
}

// Reads the ID from the window each time, so a control renumbered by SetControlId is found under
// its new ID at once. With duplicate IDs the first one in the list wins.
CWnd* CBlackDlg::FindBlackControl(int id) const
{
    for (CWnd* wnd : m_darkControls)
        if (wnd->m_hWnd && wnd->GetDlgCtrlID() == id)
            return wnd;
    return nullptr;
}

CBlackSlider* CBlackDlg::FindSlider(int id) const
{
    // Null both for an unknown ID and for a dark control of another kind.
    return dynamic_cast<CBlackSlider*>(FindBlackControl(id));
}

CWnd* CBlackDlg::GetControl(int id) const
{
    if (CWnd* wnd = FindBlackControl(id))
        return wnd;
    return GetDlgItem(id);
}

int CBlackDlg::GetControlIdFromHwnd(HWND hwnd) const
{
    if (!hwnd)
        return 0;
    for (CWnd* wnd : m_darkControls)
        if (wnd->m_hWnd == hwnd)
            return wnd->GetDlgCtrlID();
    return ::IsWindow(hwnd) ? ::GetDlgCtrlID(hwnd) : 0;
}

void CBlackDlg::SetControlText(int id, const char* text)
{
    CWnd* wnd = GetControl(id);
    // Unlike the other operations here, which ignore an unknown ID or report it by their result,
    // this one throws.
    if (!wnd)
        AfxThrowInvalidArgException();
    wnd->SetWindowText(text);
}

void CBlackDlg::ShowControl(int id, int showCommand)
{
    if (CWnd* wnd = GetControl(id))
        wnd->ShowWindow(showCommand);
}

BOOL CBlackDlg::EnableControl(int id, BOOL enable)
{
    CWnd* wnd = FindBlackControl(id);
    if (!wnd)
        return 0;
    // Taken before the disabling, which may clear the focus. IsChild covers focus held by a window
    // inside the control.
    const HWND focus = ::GetFocus();
    const bool hadFocus = focus && (focus == wnd->m_hWnd || ::IsChild(wnd->m_hWnd, focus));
    wnd->EnableWindow(enable);
    // The system drops the focus of a control it disables: the keys would go nowhere.
    if (!enable && hadFocus && !::GetFocus()) {
        const HWND next = ::GetNextDlgTabItem(m_hWnd, wnd->m_hWnd, FALSE);
        ::SetFocus(next && next != wnd->m_hWnd ? next : m_hWnd);
    }
    return wnd->RedrawNow();
}

void CBlackDlg::SetControlId(int id, int newId)
{
    if (CWnd* wnd = FindBlackControl(id))
        wnd->SetDlgCtrlID(newId);
}

BOOL CBlackDlg::SetSliderRange(int id, int minimum, int maximum, int position, int displayMode)
{
    CBlackSlider* slider = FindSlider(id);
    if (!slider)
        return 0;
    // The range goes first, so that the position is set with the new limits in place.
    slider->SetRange(minimum, maximum, displayMode);
    slider->SetPos(position, FALSE);
    slider->Invalidate(TRUE);
    return 1;
}

BOOL CBlackDlg::SetSliderPos(int id, int position)
{
    CBlackSlider* slider = FindSlider(id);
    if (!slider)
        return 0;
    slider->SetPos(position, FALSE);
    slider->Invalidate(TRUE);
    return 1;
}

int CBlackDlg::GetSliderPos(int id) const
{
    CBlackSlider* slider = FindSlider(id);
    // -1 means no such slider, so a caller whose range reaches below zero cannot use it as a test.
    return slider ? slider->GetPos() : -1;
}

BOOL CBlackDlg::SetSliderDragMode(int id, BOOL relative, BOOL unbounded, float sensitivity)
{
    CBlackSlider* slider = FindSlider(id);
    if (!slider)
        return 0;
    slider->SetDragMode(relative, unbounded, sensitivity);
    slider->Invalidate(TRUE);
    return 1;
}

BOOL CBlackDlg::SetSliderActive(int id, BOOL active)
{
    CBlackSlider* slider = FindSlider(id);
    if (!slider)
        return 0;
    slider->SetActive(active);
    slider->RedrawNow();
    return 1;
}

void CBlackDlg::AddSliderTick(int id, int position, BOOL marked)
{
    if (CBlackSlider* slider = FindSlider(id))
        slider->AddTick(position, marked);
}

BOOL CBlackDlg::LinkSliderEdit(int sliderId, int editId, double factor, int offset)
{
    CBlackSlider* slider = FindSlider(sliderId);
    auto* edit = dynamic_cast<CBlackEdit*>(FindBlackControl(editId));
    // Both must exist before either is touched, so a failed call leaves no one-sided link.
    if (!slider || !edit)
        return 0;
    slider->LinkEdit(edit, factor, offset);
    edit->SetBuddySlider(slider, factor, offset);
    return 1;
}

BOOL CBlackDlg::LinkSliderEditInverse(int sliderId, int editId, double divisor, int offset)
{
    CBlackSlider* slider = FindSlider(sliderId);
    auto* edit = dynamic_cast<CBlackEdit*>(FindBlackControl(editId));
    if (!slider || !edit)
        return 0;
    slider->LinkEditInverse(edit, divisor, offset);
    edit->SetBuddySliderFractional(slider, divisor, offset);
    return 1;
}

void CBlackDlg::ForwardWheelToSlider(int id, UINT flags, short delta, CPoint screenPoint)
{
    if (CBlackSlider* slider = FindSlider(id))
        slider->OnWheel(flags, delta, screenPoint);
}

void CBlackDlg::ForwardWheelToEdit(int id, UINT flags, short delta, CPoint screenPoint)
{
    if (auto* edit = dynamic_cast<CBlackEdit*>(FindBlackControl(id)))
        edit->OnWheel(flags, delta, screenPoint);
}

BOOL CBlackDlg::SetButtonHighlight(int id, int accentStyle, BOOL lit, BOOL blink)
{
    auto* button = dynamic_cast<CBlackButton*>(FindBlackControl(id));
    if (!button)
        return 0;
    button->m_accentStyle = accentStyle;
    button->m_lit = lit;
    button->SetBlink(blink);
    button->Invalidate(TRUE);
    return 1;
}

// Lowest bottom edge of the direct children in client coordinates, hidden ones included; 0 when
// there are none.
int CBlackDlg::GetContentHeight() const
{
    int bottom = 0;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        bottom = std::max<int>(bottom, RectInClientOf(*this, child).bottom);
    }
    return bottom;
}

// Accepts a number followed by nothing but spaces or tabs: "12 " gives 12, while "12x" is refused.
// The value is written even when the result is FALSE, so callers must check the result before
// using it.
BOOL CBlackDlg::StringToDouble(const char* text, double& value)
{
    size_t length = 0;
    value = LeadingDecimal(text, &length);
    if (!length || !std::isfinite(value))
        return FALSE;
    for (const char* p = text + length; *p; ++p)
        if (*p != ' ' && *p != '\t')
            return FALSE;
    if (value != 0)
        return TRUE;
    // Zero counts only when written with a leading digit zero.
    const char* first = text;
    // Skips leading blanks to reach the first written character: "0.0" passes, while "-0" and ".0"
    // are refused.
    while (*first == ' ' || *first == '\t')
        ++first;
    return *first == '0';
}
