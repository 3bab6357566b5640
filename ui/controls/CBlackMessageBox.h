// Dark message box over template 134: a heading, a body and the standard button sets.
#pragma once

#include "ui/controls/CBlackDlg.h"
#include "platform/base/IMessageSink.h"
#include "platform/fw/CStatic.h"

class CBlackMessageBox : public CBlackDlg {
public:
    CBlackMessageBox(CWnd* parent, const char* text, const char* caption, UINT type, UINT helpContext);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Heading and body: split at the first line break found at position 1 or later.
    static void SplitText(const CString& text, const CString& caption, CString& heading, CString& body);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    // The box is as tall as its body text needs (never below the template's size).
    void FitBodyToText();
    // The type's buttons, texts and ids; the default one first in the tab order.
    void ArrangeButtons();
    // What Enter answers: the focused button's id, or the default button's answer.
    int EnterAnswer() const;

    CStatic m_body;
    CStatic m_heading;
    CString m_text;
    CString m_caption;
    UINT m_type;
    UINT m_helpContext;
    HWND m_defaultButton = nullptr;
    int m_enterAnswer = IDOK;
};

// Engine messages shown in the dark message box, owned by the active window.
class CBlackMessageSink : public IMessageSink {
public:
    int ShowMessage(const char* text, UINT type) override;
};
