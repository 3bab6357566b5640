// Dark message box.
#include "ui/controls/CBlackMessageBox.h"

#include "ui/controls/ControlPlacement.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"

#include <algorithm>

namespace {
CString LoadText(UINT id)
{
    char buffer[64] = {};
    ::LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    return CString(buffer);
}

// The height the static's text takes when the static wraps it at width: its own font and the
// format it paints a left-aligned text with.
int WrappedStaticTextHeight(CWnd& label, int width, int& lineHeight)
{
    CClientDC dc(&label);
    ScopedSelect font(dc.m_hDC, label.GetFontHandle());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.m_hDC, &metrics);
    lineHeight = std::max<int>(1, metrics.tmHeight);
    UINT format = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK;
    if (label.GetStyle() & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    const CString text = label.GetWindowText();
    RECT rc{0, 0, width, 0};
    ::DrawTextA(dc.m_hDC, text, -1, &rc, format);
    return rc.bottom - rc.top;
}
}  // namespace

CBlackMessageBox::CBlackMessageBox(CWnd* parent, const char* text, const char* caption, UINT type, UINT helpContext)
    : CBlackDlg(IDD_MESSAGEBOX, parent), m_text(text), m_caption(caption), m_type(type), m_helpContext(helpContext)
{
    if (m_caption.IsEmpty() && parent)
        m_caption = AfxGetAppName();
}

void CBlackMessageBox::DoDataExchange(CDataExchange* dx)
{
    CBlackDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_MESSAGE_BODY, m_body);
    DDX_Control(dx, IDC_MESSAGE_HEADING, m_heading);
}

void CBlackMessageBox::SplitText(const CString& text, const CString& caption, CString& heading, CString& body)
{
    int br = text.Find('\n');
    if (br >= 1) {
        heading = text.Left(br);
        body = text.Mid(br + 1);
    } else {
        heading = caption;
        body = text;
    }
}

BOOL CBlackMessageBox::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    SetWindowText(m_caption);
    CString heading, body;
    SplitText(m_text, m_caption, heading, body);
    m_heading.SetWindowText(heading);
    m_body.SetWindowText(body);
    FitBodyToText();
    SetHelpID(m_helpContext);
    ::MessageBeep(m_type & 0xF0);
    struct Button {
        UINT textId;  // 0: keep the template text
        int id;
    };
    auto set = [&](int templateId, Button b) {
        if (b.textId)
            SetControlText(templateId, LoadText(b.textId));
        SetControlId(templateId, b.id);
    };
    switch (m_type & 0xF) {
    case MB_OKCANCEL:
        ShowControl(IDC_MESSAGE_LEFT, SW_HIDE);
        set(IDCANCEL, {IDS_CANCEL, IDCANCEL});
        set(IDOK, {IDS_OK, IDOK});
        break;
    case MB_ABORTRETRYIGNORE:
        ShowControl(IDC_MESSAGE_LEFT, SW_SHOW);
        set(IDC_MESSAGE_LEFT, {IDS_RETRY, IDRETRY});
        set(IDCANCEL, {IDS_ABORT, IDABORT});
        set(IDOK, {IDS_IGNORE, IDIGNORE});
        break;
    case MB_YESNOCANCEL:
        ShowControl(IDC_MESSAGE_LEFT, SW_SHOW);
        set(IDCANCEL, {IDS_NO, IDNO});
        set(IDOK, {IDS_YES, IDYES});
        set(IDC_MESSAGE_LEFT, {IDS_CANCEL, IDCANCEL});
        break;
    case MB_YESNO:
        ShowControl(IDC_MESSAGE_LEFT, SW_HIDE);
        set(IDCANCEL, {IDS_NO, IDNO});
        set(IDOK, {IDS_YES, IDYES});
        break;
    case MB_RETRYCANCEL:
        ShowControl(IDC_MESSAGE_LEFT, SW_HIDE);
        set(IDCANCEL, {IDS_CANCEL, IDCANCEL});
        set(IDOK, {IDS_RETRY, IDRETRY});
        break;
    default:
        ShowControl(IDC_MESSAGE_LEFT, SW_HIDE);
        ShowControl(IDCANCEL, SW_HIDE);
        break;
    }
    return TRUE;
}

void CBlackMessageBox::FitBodyToText()
{
    // The body's text has to end clear of the content panel's frame lines; the template leaves
    // room for a few lines only above the footer.
    constexpr int kPanelInset = 5;
    CRect client;
    GetClientRect(&client);
    const CRect body = RectInClientOf(*this, m_body);
    const int room = client.Height() - kFooterBand - kPanelInset - body.top;
    int lineHeight = 1;
    const int needed = WrappedStaticTextHeight(m_body, body.Width(), lineHeight);
    int grow = needed - room;
    if (grow <= 0)
        return;
    // A body taller than the work area takes what room there is, in whole lines.
    CRect box;
    GetWindowRect(&box);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work(monitor.rcWork);
    const int spare = std::max<int>(0, work.Height() - box.Height());
    if (grow > spare)
        grow = spare - (room + spare) % lineHeight;
    if (grow <= 0)
        return;
    // The body ends at the panel's new inner edge; the footer's buttons move down with the box's
    // bottom edge. The icon and the heading stand above the body and stay.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect rc = RectInClientOf(*this, child);
        if (child == m_body.m_hWnd)
            rc.bottom = rc.top + room + grow;
        else if (rc.top > body.top)
            rc.OffsetRect(0, grow);
        else
            continue;
        ::MoveWindow(child, rc.left, rc.top, rc.Width(), rc.Height(), FALSE);
    }
    const int top = std::max<int>(work.top, std::min<int>(box.top, work.bottom - box.Height() - grow));
    SetWindowPos(nullptr, box.left, top, box.Width(), box.Height() + grow, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CBlackMessageBox::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo)
{
    if (code == CN_COMMAND && id != 0xFFFF) {
        if (handlerInfo)
            return TRUE;  // a query: answer without ending
        EndDialog(static_cast<int>(id));
        return TRUE;
    }
    return CBlackDlg::OnCmdMsg(id, code, extra, handlerInfo);
}

int CBlackMessageSink::ShowMessage(const char* text, UINT type)
{
    HWND active = ::GetActiveWindow();
    CBlackMessageBox box(CWnd::FromHandle(active), text, "", type, 0);
    return static_cast<int>(box.DoModal());
}
