// The modeless dark dialog over the image view: the path bar on the left, the thumbnail browser
// in check-box mode filling the rest. Every click hands the checked files to the host.
#pragma once

#include "browser/windows/CMultipleSelBrowserPath.h"
#include "browser/windows/CMultipleSelectorBrowser.h"
#include "browser/windows/IBrowserHost.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackDlg.h"

class CBrowserDlg : public CBlackDlg {
public:
    explicit CBrowserDlg(CWnd* parent = nullptr);

    static BOOL CreateOver(CBrowserDlg* dialog, CWnd* parent, CWnd* placeholder);
    void TransferChosenFiles();

    CStatic m_pathPlace;
    CStatic m_browserPlace;
    CMultipleSelectorBrowser m_browser;
    CMultipleSelBrowserPath m_pathBar;
    IBrowserHost* m_host = nullptr;   // the owner view; not owned
    CString m_startFolder;
    CStringArray m_fileList;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnDestroy();
    void OnFolderUp();
    void OnLoadManually();
    void OnPreview();
    void OnAddFavourite();
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void SaveState();
};
