// The "Send to..." dialog: adds, edits and removes the send-to list's entries in place.
#pragma once

#include "ui/controls/CBlackDlg.h"
#include "ui/controls/CBlackListBox.h"

// Edits a SendToList in place through pointers to its two arrays, so the list must outlive the
// dialog. A picked row is copied to the text members, and DoDataExchange moves them to and from
// the fields.
class SendToList;
class CStringArray;

constexpr UINT kSendToManagerTemplate = 361;
constexpr int kSendToListBox = 1078;
constexpr int kSendToLabelEdit = 1017;
constexpr int kSendToPathEdit = 149;
constexpr int kSendToBrowseButton = 1015;
constexpr int kSendToAddButton = 1029;
constexpr int kSendToRemoveButton = 1031;
constexpr int kSendToApplyButton = 140;

class CSendToManagerDlg : public CBlackDlg {
public:
    explicit CSendToManagerDlg(SendToList& list, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void FillList();
    void OnSelectEntry();
    void OnAddNewItem();
    void OnRemove();
    void OnApply();
    void OnBrowseProgram();

    // An entry is the same index in both arrays, so an insertion or removal has to touch both.
    CStringArray* ProgramPaths;  // the list's arrays, not owned
    CStringArray* MenuLabels;
    CString MenuLabel;
    CString ProgramPath;
    CBlackListBox m_list;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()
};
