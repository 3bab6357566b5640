// The quick-help pane: HTML help pages of the program's help folder, message pages with a title
// and a text, and the special links that run program commands.
#pragma once

#include "ui/controls/CBlackPaneDlg.h"

struct HtmlLinkNotify;

// The HTML display control's window object.
class CQhtmWnd : public CWnd {};

class CHelpPaneDlg : public CBlackPaneDlg {
public:
    explicit CHelpPaneDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void LoadPage(const char* page, const char* title, const char* text, int flag);
    void OnLinkClicked(HtmlLinkNotify* note);

    CQhtmWnd Html;
    CString StartPage = "index.htm";
    CString ShownPage;
    // The folder whose "help" folder holds the pages: the program's.
    CString HelpRoot;

protected:
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnNotifyMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadFileOnce(const CString& file);
};
