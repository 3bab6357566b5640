// The main window until the docking frame takes over: the menu bar, the keys, the view and the
// quick-help pane at its right. It answers the document's frame calls plainly.
#pragma once

#include "app/CHelpPaneDlg.h"
#include "app/CZELIMApp.h"
#include "app/IDocWindows.h"
#include "platform/fw/CFrameWnd.h"

class CStandInFrame : public CFrameWnd, public IDocFrame, public IMainFrameKeys {
    DECLARE_DYNCREATE(CStandInFrame)

public:
    CStandInFrame();
    ~CStandInFrame() override;

    // IDocFrame.
    CZELIMDoc* GetActiveDocument() override;
    int NotifyPanes(int target, int code, int argument) override { return 0; }
    void ShowStep(int step) override {}
    void SetContinueText(const char* text) override {}
    void ShowHelpPage(const char* page, const char* title, const char* text, int flag) override;
    void BlinkStepBar() override {}
    RECT GetCurrentStepRect() override { return RECT{0, 0, 0, 0}; }

    // IMainFrameKeys.
    int OnAppKeyDown(UINT key) override { return 0; }
    HMENU ReloadMenuBar(UINT menuId) override { return nullptr; }

    void RecalcLayout(BOOL notify = TRUE) override;
    CHelpPaneDlg HelpPane;

    static constexpr int kHelpPaneWidth = 260;

protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
