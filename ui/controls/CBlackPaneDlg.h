// The side panels: pane dialogs that never close on Esc or Enter and answer pane notifications,
// the switch panel that shows one page at a time and scrolls tall pages, the double panel that
// stacks two dialogs, and the footer with the workflow's continue button.
#pragma once

#include "ui/controls/CBlackDlg.h"
#include "ui/controls/KitLayoutModel.h"

#include <vector>

class CBlackPaneDlg : public CBlackDlg {
public:
    CBlackPaneDlg(UINT templateId, CWnd* parent = nullptr) : CBlackDlg(templateId, parent), m_paneTemplate(templateId) {}

    BOOL Create(CWnd* parent) { return CDialog::Create(m_paneTemplate, parent); }
    // -1: not for this pane.
    virtual int OnPaneNotify(int target, int code, int argument) { return -1; }
    BOOL PreTranslateMessage(MSG* msg) override;
    UINT GetPaneTemplate() const { return m_paneTemplate; }

private:
    UINT m_paneTemplate;
};

class CBlackSwitchPanel : public CBlackDlg {
public:
    static constexpr int kMaxPages = 50;

    CBlackSwitchPanel();
    void AddPage(CBlackPaneDlg* page, UINT templateId);
    BOOL Create(CWnd* parent) { return CreatePane(332, parent); }
    BOOL CreatePane(UINT templateId, CWnd* parent) override;
    void ShowPage(int index);
    int NotifyPages(int target, int code, int argument);
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    int GetCurrentPage() const { return m_current; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const SwitchPanelScroll& Scroll() const { return m_scroll; }
    // Content heights, measured when the pages are created (page extent + 15).
    int m_contentHeight[kMaxPages];
    BOOL m_scrollingAllowed = 1;

protected:
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    CBlackPaneDlg* CurrentPage() const;
    void ApplyScrollDecision(int page);
    void MoveCurrentPage();
    void InvalidateStrip();
    void DrawArrow(CDC& dc, int x, int y, BOOL up, COLORREF color);

    std::vector<CBlackPaneDlg*> m_pages;
    std::vector<UINT> m_templates;
    int m_current = 0;
    SwitchPanelScroll m_scroll;
    BOOL m_dragging = 0;
    BOOL m_stripHovered = 0;
    BOOL m_leaveTracking = 0;
    BOOL m_bandPressed = 0;
    BOOL m_bandHovered = 0;
};

class CBlackDoublePanel : public CBlackDlg {
public:
    CBlackDoublePanel() : CBlackDlg(332) {}
    void EnableScrolling(BOOL allowed) { m_scrollingAllowed = allowed; }
    BOOL CreatePanes(CWnd* parent, CBlackDlg* upper, UINT upperTemplate, CBlackDlg* lower, UINT lowerTemplate,
                     int lowerHeight, int layoutMode = 0);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CBlackDlg* m_upper = nullptr;
    CBlackDlg* m_lower = nullptr;
    int m_lowerHeight = 100;
    int m_layoutMode = 0;
    BOOL m_scrollingAllowed = 1;
};

// What the continue button asks of the application: the active document, when there is one,
// goes on to the next workflow step.
class IContinueStepHandler {
public:
    virtual ~IContinueStepHandler() = default;
    virtual void ContinueActiveDocument() = 0;
};
// Installed by the application at start-up; null: the button does nothing.
void SetContinueStepHandler(IContinueStepHandler* handler);
IContinueStepHandler* GetContinueStepHandler();

class CRightPanelApply : public CBlackDlg {
public:
    CRightPanelApply() : CBlackDlg(333) {}
    void SetButtonText(const char* text) { SetControlText(140, text); }
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnContinue();
    DECLARE_MESSAGE_MAP()
};
