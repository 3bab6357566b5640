// Dark message box.
#include "ui/controls/CBlackMessageBox.h"

#include "platform/fw/CWinApp.h"
#include "resources/resource.h"

namespace {
CString LoadText(UINT id)
{
    char buffer[64] = {};
    ::LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    return CString(buffer);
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
