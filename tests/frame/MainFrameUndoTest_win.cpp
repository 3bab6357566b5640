// Edit > Undo and the toolbar's Undo button of the real main frame, over the real document and
// view, follow the step: the document's undo is offered in the Tone-Mapping and Effects steps
// alone, whichever step came before.
#include "frame/CMainFrame.h"

#include "app/CZELIMDoc.h"
#include "app/CZELIMDocCommands.h"
#include "app/CZELIMView.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CWinApp.h"
#include "resources/resource.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/commandbars/CXTPCommandBars.h"
#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/CXTPMenuBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "toolkit/commandbars/controls/CXTPControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kProfile = "ZELIM6-frame-undo-tests";
constexpr const char* kProfileKey = "Software\\Kestrelvane\\ZELIM6-frame-undo-tests";

class MainFrameUndo : public testing::Test {
protected:
    void SetUp() override
    {
        app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        savedProfile = app->m_pszProfileName;
        app->m_pszProfileName = kProfile;
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        docTemplate = std::make_unique<CSingleDocTemplate>(
            IDR_MAINFRAME, []() -> CDocumentState* { return new CZELIMDoc; },
            RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CZELIMView));
        docTemplate->m_pDocCommands = &docCommands;
        doc = dynamic_cast<CZELIMDoc*>(docTemplate->OpenDocumentFile(nullptr));
        ASSERT_NE(doc, nullptr);
        frame = dynamic_cast<CMainFrame*>(docTemplate->GetFrame());
        ASSERT_NE(frame, nullptr);
        // The test program's end must not come with this frame's.
        if (app->m_pMainWnd == frame)
            app->m_pMainWnd = nullptr;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        PumpPending();
    }
    void TearDown() override
    {
        docTemplate.reset();
        GetDocWindows() = DocWindows{};
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
        app->m_pszProfileName = savedProfile;
    }

    // The control of the command in the first toolbar that has one.
    CXTPControl* ToolbarControl(int id)
    {
        CXTPCommandBars* bars = frame->GetCommandBars();
        for (int i = 0; bars && i < bars->GetCount(); ++i)
            if (CXTPControl* control = bars->GetAt(i)->GetControls()->FindControl(id))
                return control;
        return nullptr;
    }
    // Opens the menu bar's "&Edit" menu as a click would and reads the item's enabled state;
    // -1 when there is no such item.
    int EditMenuItemEnabled(int id)
    {
        CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
        CXTPControls* titles = menuBar ? menuBar->GetControls() : nullptr;
        for (int i = 0; titles && i < titles->GetCount(); ++i) {
            if (titles->GetAt(i)->GetCaption() != "&Edit")
                continue;
            menuBar->SetTrackingMode(kTrackingOn, TRUE, FALSE);
            menuBar->SetPopuped(i);
            CXTPCommandBar* popup = titles->GetAt(i)->GetCommandBar();
            CXTPControl* item = popup ? popup->GetControls()->FindControl(id) : nullptr;
            const int enabled = item ? item->GetEnabled() != FALSE : -1;
            menuBar->SetTrackingMode(kTrackingOff);
            return enabled;
        }
        return -1;
    }

    CWinApp* app = nullptr;
    CString savedProfile;
    CZELIMDocCommands docCommands;
    std::unique_ptr<CSingleDocTemplate> docTemplate;
    CZELIMDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
};

TEST_F(MainFrameUndo, MenuItemAndToolbarButtonOfferUndoInTheToneMappingAndEffectsStepsOnly)
{
    // An edit that can be undone in both steps that have undo.
    doc->ToneMapper.SaveSnapshot();
    doc->Layers.SaveSnapshot();
    ASSERT_GE(doc->ToneMapper.GetUndoCount(), 2);
    ASSERT_GE(doc->Layers.GetUndoCount(), 2);
    CXTPControl* button = ToolbarControl(ID_EDIT_UNDO);
    ASSERT_NE(button, nullptr);
    // Into every step from one with undo and from one without.
    const int steps[] = {kStepToneMap, kStepAlign, kStepEffects, kStepFiles, kStepToneMap,
                         kStepHDR,     kStepEffects, kStepAlign, kStepFiles, kStepHDR,
                         kStepToneMap, kStepEffects};
    for (int step : steps) {
        SCOPED_TRACE("step " + std::to_string(step));
        doc->SetStep(step);
        // What the message loop does once the step change's messages are handled.
        AfxSendIdleUpdate(frame->m_hWnd);
        const bool offered = step == kStepToneMap || step == kStepEffects;
        EXPECT_EQ(button->GetEnabled() != FALSE, offered) << "the toolbar button";
        EXPECT_EQ(EditMenuItemEnabled(ID_EDIT_UNDO), offered ? 1 : 0) << "Edit > Undo";
    }
}

}  // namespace
