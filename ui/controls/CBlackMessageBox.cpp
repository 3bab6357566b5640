// Dark message box.
#include "ui/controls/CBlackMessageBox.h"

#include "ui/controls/ControlPlacement.h"
#include "platform/fw/CDC.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"

#include <algorithm>
#include <iterator>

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
    ArrangeButtons();
    return TRUE;
}

namespace {
// The footer's three buttons by their template ids, left to right.
constexpr int kSlotIds[3] = {IDC_MESSAGE_LEFT, IDCANCEL, IDOK};

struct SlotButton {
    UINT textId;  // 0: the template's text
    int id;       // 0: hidden
};

// A type's buttons and the one Enter presses, drawn as the default: never the answer that
// throws work away or carries out what the question warns of.
struct ButtonSet {
    SlotButton slots[3];
    int defaultSlot;
    int enterAnswer;  // 0: the default button's own id
};

const ButtonSet& ButtonSetOf(UINT type)
{
    static const ButtonSet ok{{{0, 0}, {0, 0}, {0, IDOK}}, 2, 0};
    static const ButtonSet sets[] = {
        ok,
        {{{0, 0}, {IDS_CANCEL, IDCANCEL}, {IDS_OK, IDOK}}, 2, 0},
        {{{IDS_RETRY, IDRETRY}, {IDS_ABORT, IDABORT}, {IDS_IGNORE, IDIGNORE}}, 0, 0},
        {{{IDS_CANCEL, IDCANCEL}, {IDS_NO, IDNO}, {IDS_YES, IDYES}}, 0, 0},
        // Every Yes/No question reads an answer other than Yes as No; Enter has always
        // answered it with IDOK.
        {{{0, 0}, {IDS_NO, IDNO}, {IDS_YES, IDYES}}, 1, IDOK},
        {{{0, 0}, {IDS_CANCEL, IDCANCEL}, {IDS_RETRY, IDRETRY}}, 2, 0},
    };
    const UINT set = type & 0xF;
    return set < std::size(sets) ? sets[set] : ok;
}
}  // namespace

void CBlackMessageBox::ArrangeButtons()
{
    const ButtonSet& set = ButtonSetOf(m_type);
    // Taken before any is renumbered: a new id may be another button's template id.
    CWnd* buttons[3];
    for (int i = 0; i < 3; ++i)
        buttons[i] = FindBlackControl(kSlotIds[i]);
    for (int i = 0; i < 3; ++i) {
        CWnd* button = buttons[i];
        const SlotButton& slot = set.slots[i];
        if (!button)
            continue;
        button->ShowWindow(slot.id ? SW_SHOW : SW_HIDE);
        if (!slot.id)
            continue;
        if (slot.textId)
            button->SetWindowText(LoadText(slot.textId));
        button->SetDlgCtrlID(slot.id);
        button->SendMessage(BM_SETSTYLE, i == set.defaultSlot ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, FALSE);
    }
    CWnd* defaultButton = buttons[set.defaultSlot];
    m_defaultButton = defaultButton ? defaultButton->m_hWnd : nullptr;
    m_enterAnswer = set.enterAnswer ? set.enterAnswer : set.slots[set.defaultSlot].id;
    SendMessage(DM_SETDEFID, set.slots[set.defaultSlot].id);
    // The tab order starts at the default button, which so takes the first focus, and goes
    // on to the right, round to the left.
    for (int n = 2; n >= 0; --n)
        if (CWnd* button = buttons[(set.defaultSlot + n) % 3])
            ::SetWindowPos(button->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int CBlackMessageBox::EnterAnswer() const
{
    const HWND focus = ::GetFocus();
    if (focus && focus != m_defaultButton && ::GetParent(focus) == m_hWnd && ::IsWindowVisible(focus) &&
        (::SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return ::GetDlgCtrlID(focus);
    return m_enterAnswer;
}

BOOL CBlackMessageBox::PreTranslateMessage(MSG* msg)
{
    // Enter presses the button with the focus, the one drawn as the default.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        EndDialog(EnterAnswer());
        return TRUE;
    }
    return CBlackDlg::PreTranslateMessage(msg);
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
