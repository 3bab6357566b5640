// The hosted child window control.
#include "toolkit/commandbars/controls/CXTPControlCustom.h"

#include "toolkit/common/CXTPPropExchange.h"
#include "toolkit/commandbars/CXTPCommandBar.h"
#include "toolkit/commandbars/ControlRowLayout.h"

// Hosts a foreign child window inside a bar control and behaves as a button whenever that window
// is absent or not shown. SetControl stores the handle, takes the size from the window and hooks
// its messages; GetSize then reports that size plus the borders, and SetRect moves the window into
// the rectangle it is given. m_hideFlags and m_windowShown together decide visibility, so code
// that changes either must call ShowHosted to apply it. Persistence stores the window's id rather
// than its handle, and loading looks the window up again.
IMPLEMENT_RUNTIMECLASS(CXTPControlCustom, CXTPControlButton, VERSIONABLE_SCHEMA | 8,
                       &CXTPControlCustom::CreateObject)
CObject* CXTPControlCustom::CreateObject()
{
    return new CXTPControlCustom;
}

CXTPControlCustom::CXTPControlCustom()
{
    m_flags = kFlagNoMouseSelect;
}

// The hosted window is not destroyed here, as it is not owned; only the hooks registered for this
// object go.
CXTPControlCustom::~CXTPControlCustom()
{
    XTPHookManager()->RemoveAll(this);
}

void CXTPControlCustom::SetControl(HWND window)
{
    if (m_controlWnd && m_controlWnd != window)
        XTPHookManager()->RemoveHook(m_controlWnd, this);
    // A handle that is null or no longer a window is stored too, but it gets no hook and leaves
    // m_controlSize as it was.
    m_controlWnd = window;
    if (window && ::IsWindow(window)) {
        CRect rc;
        ::GetWindowRect(window, &rc);
        m_controlSize = rc.Size();
        XTPHookManager()->SetHook(window, this);
    }
}

void CXTPControlCustom::SetControl(CWnd* window)
{
    SetControl(window ? window->GetSafeHwnd() : nullptr);
}

// Reads the window's own style bit. IsWindowVisible would also require visible ancestors and so
// report FALSE whenever the bar itself is hidden.
BOOL CXTPControlCustom::IsWindowVisibleNow() const
{
    return HasLiveWindow() && (::GetWindowLongA(m_controlWnd, GWL_STYLE) & WS_VISIBLE);
}

void CXTPControlCustom::ShowHosted()
{
    if (!HasLiveWindow())
        return;
    const BOOL show = m_windowShown && m_hideFlags == 0;
    ::SetWindowPos(m_controlWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                       (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

CSize CXTPControlCustom::GetSize(CDC* dc)
{
    // A 100x20 window with borders 2, 1, 2, 1 asks for 104x22; SetRect takes the same borders off
    // again, so the window gets its 100x20 back.
    if (HasLiveWindow() && m_windowShown)
        return CSize(m_controlSize.cx + m_borders.left + m_borders.right,
                     m_controlSize.cy + m_borders.top + m_borders.bottom);
    return CXTPControlButton::GetSize(dc);
}

void CXTPControlCustom::SetRect(const CRect& rect)
{
    HWND barWindow = m_parent ? m_parent->GetSafeHwnd() : nullptr;
    // An equal rectangle alone is no reason to stop: the window must also still be a child of this
    // bar, or it has to be reparented and placed again.
    if (rect == m_controlRect && (!HasLiveWindow() || ::GetParent(m_controlWnd) == barWindow))
        return;
    m_controlRect = rect;
    if (!HasLiveWindow())
        return;
    if (barWindow)
        ::SetParent(m_controlWnd, barWindow);
    ::MoveWindow(m_controlWnd, rect.left + m_borders.left, rect.top + m_borders.top,
                 rect.Width() - m_borders.left - m_borders.right,
                 rect.Height() - m_borders.top - m_borders.bottom, TRUE);
    ShowHosted();
}

void CXTPControlCustom::SetEnabled(BOOL enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (HasLiveWindow())
        ::EnableWindow(m_controlWnd, enabled);
    RedrawParent();
}

void CXTPControlCustom::SetHideFlags(int hideFlags)
{
    if (hideFlags == m_hideFlags)
        return;
    m_hideFlags = hideFlags;
    ShowHosted();
    DelayLayoutParent();
}

// Adapts the control to the bar's direction: kVerticalHide toggles one hide flag, kVerticalButton
// swaps the window for the button, and kVerticalKeep changes nothing.
void CXTPControlCustom::OnCalcDynamicSize(DWORD mode)
{
    const BOOL vertical = (mode & kLayoutVertical) != 0;
    if (m_verticalOptions == kVerticalHide) {
        const int before = m_hideFlags;
        // The flag is written directly because SetHideFlags would also request another layout of
        // the parent.
        if (vertical)
            m_hideFlags |= kHideDockingPosition;
        else
            m_hideFlags &= ~kHideDockingPosition;
        if (m_hideFlags != before)
            ShowHosted();
    } else if (m_verticalOptions == kVerticalButton) {
        m_windowShown = !vertical;
        ShowHosted();
    }
}

void CXTPControlCustom::Draw(CDC* dc)
{
    if (IsWindowVisibleNow())
        return;
    CXTPControlButton::Draw(dc);
}

void CXTPControlCustom::OnClick(BOOL keyboard, CPoint point)
{
    if (!IsWindowVisibleNow() || IsCustomizeMode())
        CXTPControlButton::OnClick(keyboard, point);
}

void CXTPControlCustom::Copy(CXTPControl* source, BOOL recursive)
{
    if (auto* custom = dynamic_cast<CXTPControlCustom*>(source); custom && custom != this) {
        m_borders = custom->m_borders;
        m_verticalOptions = custom->m_verticalOptions;
        m_controlSize = custom->m_controlSize;
        if (custom->m_controlWnd != m_controlWnd) {
            if (m_controlWnd)
                XTPHookManager()->RemoveHook(m_controlWnd, this);
            // Assigned without SetControl, which would replace the size just copied with the
            // window's present one. Source and copy now refer to the same window, each with its
            // own hook.
            m_controlWnd = custom->m_controlWnd;
            if (HasLiveWindow())
                XTPHookManager()->SetHook(m_controlWnd, this);
        }
        m_controlId = custom->m_controlId;
    }
    CXTPControlButton::Copy(source, recursive);
}

HWND CXTPControlCustom::FindControlWindow(HWND siteFrame, const HWND* bars, int barCount) const
{
    // Zero means no id. GetDlgCtrlID also returns 0 for a child without an id, so a search for 0
    // could match an unrelated window.
    if (m_controlId == 0)
        return nullptr;
    auto directChild = [this](HWND parent) -> HWND {
        for (HWND child = parent ? ::GetWindow(parent, GW_CHILD) : nullptr; child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgCtrlID(child) == m_controlId)
                return child;
        return nullptr;
    };
    if (HWND found = directChild(siteFrame))
        return found;
    for (int i = 0; i < barCount; ++i)
        if (HWND found = directChild(bars[i]))
            return found;
    return nullptr;
}

void CXTPControlCustom::DoPropExchange(CXTPPropExchange* px)
{
    CXTPControlButton::DoPropExchange(px);
    const RECT noBorders{0, 0, 0, 0};
    ExchangeRect(px, "Borders", &m_borders, &noBorders);
    ExchangeSize(px, "ControlSize", &m_controlSize, CSize(0, 0));
    ExchangeIntDefault(px, "VerticalOptions", &m_verticalOptions, 0);
    if (px->m_schema > 5)
        ExchangeIntDefault(px, "ControlId", &m_controlId, 0);
    if (px->IsLoading() && m_controlId != 0) {
        // Until the host lists its bars here, the bar being loaded stands for them.
        CWnd* site = m_parent ? m_parent->GetSite() : nullptr;
        HWND bar = m_parent ? m_parent->GetSafeHwnd() : nullptr;
        // If nothing is found this passes null, which drops the earlier window and its hook but
        // keeps the loaded size. A live window found here overrides that size with its own.
        SetControl(FindControlWindow(site ? site->GetSafeHwnd() : nullptr, &bar, bar ? 1 : 0));
    }
}

int CXTPControlCustom::OnHookMessage(HWND window, UINT message, WPARAM& wParam, LPARAM& lParam,
                                     LRESULT&)
{
    if (message == WM_MOUSEMOVE && m_parent && m_parent->GetSafeHwnd()) {
        // The casts keep the sign, as captured mouse moves can have negative coordinates: a low
        // word of 0xFFFB is -5, not 65531.
        POINT point{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ::MapWindowPoints(window, m_parent->GetSafeHwnd(), &point, 1);
        m_parent->SendMessage(WM_MOUSEMOVE, wParam, MAKELPARAM(point.x, point.y));
    }
    return 0;
}
