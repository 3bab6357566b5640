// Tabbed dialogs: a modal sheet with a tab control, OK and Cancel, hosting page dialogs made
// from the program's templates when first shown. No Help and no Apply button.
#pragma once

#include "platform/fw/CDialog.h"

#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    // The caption is the string captionId, or the template's caption when 0.
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive();
    // Takes the fields' values; FALSE keeps the page shown.
    virtual BOOL OnKillActive();
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }  // the sheet does it

    CPropertySheet* GetSheet() const { return m_sheet; }
    UINT GetTemplateId() const { return m_templateId; }
    CString GetCaption() const;
    // The template's size in dialog units.
    SIZE GetTemplateSize() const;

    BOOL m_hasHelp = TRUE;

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    UINT m_captionId = 0;
};

class CPropertySheet : public CWnd {
public:
    CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const { return m_pages[index]; }
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Leaves the active page (it may refuse) and shows the page, creating it when needed.
    BOOL SetActivePage(int index);
    HWND GetTabControl() const { return m_tab; }

    virtual INT_PTR DoModal();
    void EndDialog(int result);
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL m_hasHelp = TRUE;  // the Help button is never made; pages follow the sheet's switch

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    CString m_caption;
    CWnd* m_pParentWnd = nullptr;
    UINT m_startPage = 0;

private:
    void Layout();
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    HWND m_tab = nullptr;
    BOOL m_modalDone = FALSE;
    INT_PTR m_modalResult = -1;
    ModalOwner m_modalOwner;
};

// The sheet holding a window of a page, or null.
CPropertySheet* FindPropertySheet(CWnd* pageChild);
