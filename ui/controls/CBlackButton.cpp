// Dark button: attaching, state, mouse and keyboard.
#include "ui/controls/CBlackButton.h"

#include "platform/fw/CMenu.h"
#include "toolkit/commandbars/CXTPCommandBars.h"

BEGIN_MESSAGE_MAP(CBlackButton, CButton)
    ON_WM_GETDLGCODE()
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_BN_CLICKED_REFLECT_EX(OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kBlinkTimer = 0;
constexpr UINT kBlinkPeriodMs = 500;
// Five flashes draw the eye; an even count ends on the look the button had before.
constexpr int kBlinkTicks = 10;
constexpr int kDropDownZoneWidth = 16;

// A dark button's window style says owner-drawn whatever it was made as, so a dark check box
// would look like a radio by its style: the button says what it is through its dialog code.
bool IsRadioButton(HWND button)
{
    return (::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}
}  // namespace

CBlackButton::~CBlackButton()
{
    if (m_imageList)
        ImageList_Destroy(m_imageList);
}

void CBlackButton::PreSubclassWindow()
{
    DWORD style = GetStyle() & 0xFFFF;
    DWORD type = style & 0x1F;
    m_madeType = type;
    m_checkStyle = (style & 0x2) ? 1 : 0;
    m_defaultButton = type == BS_DEFPUSHBUTTON;
    m_radioStyle = ((style & 9) == 9 || (style & 0x4)) ? 1 : 0;
    SetWindowLongPtrA(m_hWnd, GWL_STYLE, (GetStyle() & ~0x1FUL) | BS_OWNERDRAW);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CBlackButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBlackButton::LoadImageList(UINT bitmapId, int imageWidth, COLORREF mask)
{
    if (m_imageList)
        ImageList_Destroy(m_imageList);
    m_imageList = ImageList_LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId), imageWidth, 0,
                                       mask, IMAGE_BITMAP, 0);
    if (m_imageList)
        ImageList_SetBkColor(m_imageList, mask);
}

// A blink that went on would wake the program twice a second for as long as the button lives,
// hidden with its page too: it ends by itself after a few flashes.
void CBlackButton::SetBlink(BOOL on)
{
    if (!m_hWnd)
        return;
    m_blinkTicksLeft = on ? kBlinkTicks : 0;
    if (on)
        SetTimer(kBlinkTimer, kBlinkPeriodMs);
    else
        KillTimer(kBlinkTimer);
}

void CBlackButton::BlinkTick()
{
    // Unseen, the flashes draw no eye: the button keeps the look it had before them.
    if (!IsWindowVisible()) {
        if (m_blinkTicksLeft % 2)
            m_lit = !m_lit;
        m_blinkTicksLeft = 0;
    } else {
        m_lit = !m_lit;
        --m_blinkTicksLeft;
        Invalidate(TRUE);
    }
    if (m_blinkTicksLeft <= 0)
        KillTimer(kBlinkTimer);
}

void CBlackButton::SetCheckState(BOOL checked, BOOL repaint)
{
    if (!m_checkStyle && !m_radioStyle)
        return;
    m_checked = checked != 0;
    if (repaint)
        Invalidate(TRUE);
}

void CBlackButton::ResetHover()
{
    m_hover = 0;
    m_hoverPart = -1;
    m_pressedSegment = -1;
    Invalidate(TRUE);
}

UINT CBlackButton::OnGetDlgCode()
{
    UINT code = CButton::OnGetDlgCode();
    if (m_radioStyle)
        return code | DLGC_RADIOBUTTON;
    return code | (m_defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CBlackButton::OnGetCheck(WPARAM, LPARAM)
{
    return m_checked;
}

LRESULT CBlackButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    if (!m_checkStyle && !m_radioStyle)
        return 0;
    m_checked = (wParam == 1 || wParam == 2) ? 1 : 0;
    Invalidate(TRUE);
    return 0;
}

LRESULT CBlackButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    UINT type = wParam & 0x1F;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        m_defaultButton = type == BS_DEFPUSHBUTTON;
    // The platform button must stay owner-drawn whatever the dialog manager asks for.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~0x14) | BS_OWNERDRAW, lParam);
}

BOOL CBlackButton::OnClicked()
{
    if (m_arrowCaption)
        return FALSE;
    if (m_radioStyle) {
        SendMessage(BM_SETCHECK, 1);
        CWnd* parent = GetParent();
        auto uncheck = [&](BOOL previous) {
            HWND self = m_hWnd;
            HWND sibling = ::GetNextDlgGroupItem(parent->m_hWnd, self, previous);
            while (sibling && sibling != self) {
                if (!IsRadioButton(sibling))
                    break;
                const DWORD style = (DWORD)GetWindowLongPtrA(sibling, GWL_STYLE);
                ::SendMessageA(sibling, BM_SETCHECK, 0, 0);
                if (style & WS_GROUP)
                    break;
                sibling = ::GetNextDlgGroupItem(parent->m_hWnd, sibling, previous);
            }
        };
        if (parent) {
            uncheck(FALSE);
            if (!(GetStyle() & WS_GROUP))
                uncheck(TRUE);
        }
    }
    // A click that reaches the button while another program is in front (a command sent to it)
    // leaves the focus alone: taking it would activate the window, and the program would come
    // over that program with the boxes its command opens.
    if (IsForegroundProcess())
        SetFocus();
    if (m_checkStyle) {
        m_checked = !m_checked;
        Invalidate(TRUE);
    }
    if (m_hover)
        ResetHover();
    return FALSE;
}

HBRUSH CBlackButton::CtlColor(CDC*, UINT)
{
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CBlackButton::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

void CBlackButton::OnMouseMove(UINT flags, CPoint pt)
{
    CButton::OnMouseMove(flags, pt);
    POINT screen = pt;
    ClientToScreen(&screen);
    HWND under = ::WindowFromPoint(screen);
    if ((flags & MK_LBUTTON) && !m_hover)
        return;
    if (under == m_hWnd) {
        CRect client;
        GetClientRect(&client);
        if (m_dropDownZone) {
            int part = pt.x > client.right - kDropDownZoneWidth ? 1 : -1;
            if (part != m_hoverPart) {
                m_hoverPart = part;
                Invalidate(TRUE);
            }
        }
        if (m_segmented) {
            m_hover = 1;
            if (m_segmentWidth == 0)
                m_segmentWidth = 1;
            int part = pt.x / m_segmentWidth;
            if (part == m_hoverPart)
                return;
            m_hoverPart = part;
        } else {
            if (m_hover)
                return;
            m_hover = 1;
        }
        Invalidate(TRUE);
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        _TrackMouseEvent(&tme);
    } else if (m_hover) {
        ResetHover();
    }
}

void CBlackButton::OnMouseLeave()
{
    if (m_hover)
        ResetHover();
}

bool CBlackButton::Press(CPoint pt)
{
    CRect client;
    GetClientRect(&client);
    if (m_dropDownZone && pt.x > client.right - kDropDownZoneWidth) {
        m_clickResult = -1;
        if (m_dropDownMenu) {
            CMenu menu;
            CRect window;
            GetWindowRect(&window);
            if (menu.LoadMenu(m_dropDownMenu)) {
                // The toolkit's popup, so the menu has the program's dark look.
                CMenu choices;
                choices.Attach(menu.GetSubMenu(0));
                // The menu's loop runs messages: the button may go with its dialog meanwhile.
                const CWndDestroyWatch watch(this);
                const int chosen = CXTPCommandBars::TrackPopupMenu(
                    &choices, TPM_RETURNCMD | TPM_NONOTIFY, window.right - kDropDownZoneWidth,
                    window.bottom, this);
                choices.Detach();  // the loaded menu owns it
                if (watch.Destroyed())
                    return false;
                m_clickResult = chosen;
            }
        } else {
            m_clickResult = 1;
        }
        if (m_clickResult > 0 && GetParent())
            GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), (LPARAM)m_hWnd);
        return false;
    }
    if (m_hasArrow)
        Invalidate(TRUE);
    m_clickResult = -1;
    if (m_segmented) {
        m_clickResult = m_pressedSegment = pt.x / (m_segmentWidth ? m_segmentWidth : 1);
        Invalidate(TRUE);
    }
    if (m_arrowCaption) {
        m_stickyPress = 1;
        Invalidate(TRUE);
    }
    return true;
}

void CBlackButton::OnLButtonDown(UINT flags, CPoint pt)
{
    if (Press(pt))
        CButton::OnLButtonDown(flags, pt);
}

// The system's button answers a quick second click of an owner-drawn one with a double-click
// notice alone, and every dark button is owner-drawn: a check box would miss the second toggle,
// a push button the second click. As made, the second down is a press, as the system's push
// buttons, check boxes and automatic radio buttons take it; those made to tell double-clicks
// (BS_NOTIFY, a plain radio button, an owner-drawn one) still tell them.
void CBlackButton::OnLButtonDblClk(UINT flags, CPoint pt)
{
    const bool tellsDoubleClicks = (GetStyle() & BS_NOTIFY) || m_madeType == BS_RADIOBUTTON ||
                                   m_madeType == BS_USERBUTTON || m_madeType == BS_OWNERDRAW;
    if (tellsDoubleClicks) {
        Default();
        return;
    }
    if (Press(pt))
        DefWindowProc(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
}

void CBlackButton::OnLButtonUp(UINT flags, CPoint pt)
{
    if (m_segmented) {
        m_pressedSegment = -1;
        Invalidate(TRUE);
    }
    CButton::OnLButtonUp(flags, pt);
}

void CBlackButton::OnTimer(UINT_PTR id)
{
    if (id == kBlinkTimer && m_hWnd) {
        BlinkTick();
        return;
    }
    CButton::OnTimer(id);
}

void CBlackButton::OnCancelMode()
{
    CButton::OnCancelMode();
    if (m_hover)
        ResetHover();
}

void CBlackButton::OnKillFocus(CWnd* newWnd)
{
    CButton::OnKillFocus(newWnd);
    // The system takes the focus from a window it disables, before WM_ENABLE tells it.
    m_focusLostToDisable = !newWnd && !IsWindowEnabled();
    if (m_hover)
        ResetHover();
}

void CBlackButton::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CButton::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE && m_hover)
        ResetHover();
}

void CBlackButton::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    const bool hadFocus = m_focusLostToDisable || ::GetFocus() == m_hWnd;
    m_focusLostToDisable = false;
    if (enable)
        return;
    // A disabled button cannot keep the keyboard focus: pass it on in tab order. Only the focus
    // it had: taking it from another control would leave it wherever a chain of disablings ends.
    CWnd* parent = GetParent();
    if (parent && hadFocus) {
        HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE);
        ::SetFocus(next && next != m_hWnd ? next : parent->m_hWnd);
    }
    ResetHover();
}
