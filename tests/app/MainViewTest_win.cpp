// The main view through real messages: zoom keys, scroll bars and hand drags, clicks in the
// effects step, notices, the browser command, hosted windows, drops and printing.
#include "tests/app/MainViewTestSupport_win.h"

#include "tests/align/AlignTestSupport.h"
#include "align/windows/CAntiGhostDlg.h"
#include "align/GhostEditorState.h"
#include "resources/resource.h"

#include <string>
#include <vector>

class MainView : public MainViewFixture {
protected:
    // Two exposures, -1 and +1 EV, as the document's sources; the records stay with the test.
    std::vector<aligntest::Record> AddTwoExposures(int width, int height)
    {
        std::vector<aligntest::Record> shots;
        for (float ev : {-1.0f, 1.0f}) {
            shots.emplace_back(width, height, ev);
            shots.back().Make8();
            doc->SourceImages.Add(shots.back().rec.release());  // the document frees it
        }
        return shots;
    }
};

TEST_F(MainView, ZoomKeysActInTheEffectsStepAndOnTheGhostEditorOnly)
{
    doc->ToneMapper.ToneMappedResult.Create(3000, 2000);
    doc->Step = kStepFiles;
    view->ResetZoom();
    EXPECT_FALSE(frame->IsCommandEnabled(ID_VIEW_ZOOM_IN));
    PressKey(WM_CHAR, '=', false);
    PressKey(WM_KEYDOWN, '0', true);
    EXPECT_DOUBLE_EQ(view->Zoom, 1.0);

    doc->Step = kStepEffects;
    EXPECT_TRUE(frame->IsCommandEnabled(ID_VIEW_ZOOM_IN));
    EXPECT_TRUE(PressKey(WM_CHAR, '=', false));
    EXPECT_DOUBLE_EQ(view->Zoom, 1.5);
    EXPECT_TRUE(PressKey(WM_CHAR, '-', false));
    EXPECT_DOUBLE_EQ(view->Zoom, 1.0);
    EXPECT_TRUE(PressKey(WM_CHAR, '-', false));
    EXPECT_DOUBLE_EQ(view->Zoom, 2.0 / 3.0);
    EXPECT_TRUE(PressKey(WM_KEYDOWN, '1', true));
    EXPECT_DOUBLE_EQ(view->Zoom, 1.0);
    EXPECT_TRUE(PressKey(WM_KEYDOWN, '0', true));
    // Fitted into the area that the bars over the right and bottom edges leave.
    const SIZE client = view->GetClientSize();
    EXPECT_DOUBLE_EQ(view->Zoom, std::min((client.cx - 13) / 3000.0, (client.cy - 13) / 2000.0));

    // Step 2: the keys go to the ghost-mask editor, the view's zoom stays.
    doc->Step = kStepHDR;
    const double before = view->Zoom;
    PressKey(WM_CHAR, '=', false);
    EXPECT_DOUBLE_EQ(view->Zoom, before);
    // Two exposures far larger than the view: the editor opens fitted, several picture pixels
    // to a screen pixel (its zoom counts picture pixels per display pixel).
    const auto shots = AddTwoExposures(2400, 1800);
    doc->OpenGhostEditor();
    ASSERT_NE(view->GhostWindow, nullptr);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_VIEW_ZOOM_IN));
    CPreviewGhostWnd& preview = view->GhostWindow->Preview();
    ASSERT_NE(preview.m_hWnd, nullptr);
    const double fit = preview.GetZoom();
    ASSERT_GT(fit, 1.5);
    EXPECT_TRUE(PressKey(WM_CHAR, '=', false));
    EXPECT_DOUBLE_EQ(preview.GetZoom(), fit - 0.5);
    EXPECT_TRUE(PressKey(WM_CHAR, '-', false));
    EXPECT_DOUBLE_EQ(preview.GetZoom(), fit);
    EXPECT_TRUE(PressKey(WM_KEYDOWN, '1', true));
    EXPECT_DOUBLE_EQ(preview.GetZoom(), 1.0);
    EXPECT_TRUE(PressKey(WM_KEYDOWN, '0', true));
    EXPECT_DOUBLE_EQ(preview.GetZoom(), fit);
    EXPECT_DOUBLE_EQ(view->Zoom, before);
    // No bars under a hosted window; they come back when it closes.
    EXPECT_FALSE(view->HorzBar.IsWindowVisible());
    doc->CloseHostedWindows();
    EXPECT_EQ(view->GhostWindow, nullptr);
    EXPECT_EQ(doc->GhostDialog, nullptr);
    EXPECT_TRUE(view->HorzBar.IsWindowVisible());
}

TEST_F(MainView, DarkBarsAndHandDragsMoveTheOffsets)
{
    doc->Step = kStepToneMap;
    doc->DisplayPreview.Create(3000, 2500);
    view->ResetZoom();
    // The picture scrolls in the area the bars leave: 13 pixels less each way.
    const SIZE client = view->GetClientSize();
    const int slackX = (3000 - (client.cx - 13)) / 2;
    int lo = 0, hi = 0;
    ::GetScrollRange(view->HorzBar.m_hWnd, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, -slackX);
    EXPECT_EQ(hi, slackX);

    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)view->HorzBar.m_hWnd);
    EXPECT_EQ(view->ScrollX, 5);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), (LPARAM)view->VertBar.m_hWnd);
    EXPECT_EQ(view->ScrollY, -20);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30000), (LPARAM)view->HorzBar.m_hWnd);
    EXPECT_EQ(view->ScrollX, slackX);
    EXPECT_EQ(view->HorzBar.GetScrollPos(), slackX);

    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), (LPARAM)view->HorzBar.m_hWnd);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
    EXPECT_EQ(view->Dragging, 1);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(190, 170));
    EXPECT_EQ(view->ScrollX, 10);
    EXPECT_EQ(view->ScrollY, 10);
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5000, -5000));
    EXPECT_EQ(view->ScrollX, slackX);
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(view->Dragging, 0);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(view->ScrollX, slackX);
}

TEST_F(MainView, AClickInTheEffectsStepRendersOnce)
{
    doc->ToneMapper.ToneMappedResult.Create(400, 300);
    doc->Step = kStepEffects;
    view->ResetZoom();
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(recorder.Count(kPaneEffects, 11, 0), 1);
    EXPECT_EQ(view->Dragging, 0);
}

TEST_F(MainView, ASecondNoticeWithinTwoSecondsStaysTwoSeconds)
{
    view->ShowNotice("first");
    const DWORD first = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - first >= 1200; }, 3000);
    view->ShowNotice("second");
    const DWORD second = ::GetTickCount();
    // Past the first notice's end, the second is still shown.
    PumpUntil([&] { return ::GetTickCount() - first >= 2300; }, 3000);
    EXPECT_STREQ(view->Notice, "second");
    EXPECT_TRUE(PumpUntil([&] { return view->Notice.IsEmpty(); }, 3000));
    EXPECT_GE(::GetTickCount() - second, 1900u);
    view->ShowNotice("third");
    view->ShowNotice("");
    EXPECT_TRUE(view->Notice.IsEmpty());
}

TEST_F(MainView, BrowserCommandReturnsToStepZeroThenOpens)
{
    doc->Step = kStepToneMap;
    SendCommand(ID_FILE_OPEN_BROWSER);
    EXPECT_EQ(doc->Step, kStepFiles);
    ASSERT_TRUE(view->IsBrowserOpen());
    EXPECT_EQ(recorder.Count(kPaneFilesLeft, 2, 0), 1);
    EXPECT_FALSE(view->HorzBar.IsWindowVisible());
    EXPECT_FALSE(view->VertBar.IsWindowVisible());
    // In step 0 with the browser shown it only closes it.
    const int closedBefore = recorder.Count(kPaneFilesLeft, 3, 0);
    const size_t notesBefore = recorder.notes.size();
    SendCommand(ID_FILE_OPEN_BROWSER);
    EXPECT_FALSE(view->IsBrowserOpen());
    EXPECT_EQ(recorder.Count(kPaneFilesLeft, 3, 0), closedBefore + 1);
    EXPECT_EQ(recorder.notes.size(), notesBefore + 1);
    EXPECT_EQ(doc->Step, kStepFiles);
    EXPECT_TRUE(view->HorzBar.IsWindowVisible());
}

TEST_F(MainView, DropsTakeAcceptedPathsAndItemDropsAddEffectsInStepFour)
{
    const std::string longPath = "C:\\" + std::string(300, 'd') + "\\long.png";
    doc->Step = kStepFiles;
    view->SendMessage(WM_DROPFILES,
                      (WPARAM)MakeDropFiles({"C:\\shots\\A.JPG", "C:\\shots\\b.jpeg", longPath}), 0);
    ASSERT_EQ(doc->PendingFiles.GetSize(), 2);
    EXPECT_STREQ(doc->PendingFiles[0], "C:\\shots\\A.JPG");
    EXPECT_EQ(std::string(doc->PendingFiles[1]), longPath);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(recorder.Count(kPaneFilesLeft, 18, 0), 1);

    doc->Step = kStepHDR;
    view->SendMessage(WM_DROPFILES, (WPARAM)MakeDropFiles({"C:\\x.png"}), 0);
    EXPECT_EQ(recorder.Count(kPaneFilesLeft, 18, 0), 1);
    EXPECT_EQ(doc->PendingFiles.GetSize(), 1);

    for (int step = kStepFiles; step <= kStepEffects; ++step) {
        doc->Step = step;
        EXPECT_EQ(view->SendMessage(kItemDroppedMessage, 3, 0), 1);
    }
    EXPECT_EQ(recorder.Count(kPaneEffects, 17, 0), 1);
}

TEST_F(MainView, MenuPopupsTakeTheUpdateHandlersStates)
{
    HMENU bar = ::GetMenu(frame->m_hWnd);
    ASSERT_NE(bar, nullptr);
    auto state = [](HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND); };
    HMENU file = ::GetSubMenu(bar, 0), edit = ::GetSubMenu(bar, 1), viewMenu = ::GetSubMenu(bar, 2);
    doc->Step = kStepFiles;
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)edit, 1);
    EXPECT_TRUE(state(edit, ID_EDIT_UNDO) & MF_GRAYED);
    EXPECT_FALSE(state(edit, ID_EDIT_GUESS_EV) & MF_GRAYED);
    EXPECT_TRUE(state(edit, ID_SEND_COMPANION) & MF_GRAYED);  // no input files
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)viewMenu, 2);
    EXPECT_TRUE(state(viewMenu, ID_VIEW_ZOOM_FIT) & MF_GRAYED);
    EXPECT_TRUE(state(viewMenu, ID_VIEW_TUTORIAL) & MF_GRAYED);  // nothing handles it
    doc->Step = kStepEffects;
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)viewMenu, 2);
    EXPECT_FALSE(state(viewMenu, ID_VIEW_ZOOM_FIT) & MF_GRAYED);
    doc->Step = kStepFiles;
    SendCommand(ID_FILE_OPEN_BROWSER);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)file, 0);
    EXPECT_TRUE(state(file, ID_FILE_OPEN_BROWSER) & MF_CHECKED);
    EXPECT_FALSE(state(file, ID_FILE_NEW_PROJECT) & MF_GRAYED);
    // A disabled command sent from the menu does nothing.
    doc->Step = kStepFiles;
    view->Zoom = 2.0;
    SendCommand(ID_VIEW_ZOOM_ACTUAL);
    EXPECT_DOUBLE_EQ(view->Zoom, 2.0);
}

// The step pages are laid out on the view's size, so a resize must repaint all of it: a view
// that repainted only the strips a larger size uncovers showed the old page beside the new one.
TEST_F(MainView, AResizeRepaintsTheWholeView)
{
    CRect rect;
    view->GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, ::GetParent(view->m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    for (const SIZE grow : {SIZE{-60, -40}, SIZE{60, 40}}) {
        view->UpdateWindow();
        ASSERT_FALSE(::GetUpdateRect(view->m_hWnd, nullptr, FALSE));
        rect.right += grow.cx;
        rect.bottom += grow.cy;
        view->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        view->GetClientRect(&client);
        HRGN update = ::CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(view->m_hWnd, update, FALSE);
        for (const POINT p : {POINT{2, 2}, POINT(client.CenterPoint()), POINT{client.right - 30, client.bottom - 30}})
            EXPECT_TRUE(::PtInRegion(update, p.x, p.y))
                << "(" << p.x << ", " << p.y << ") after a resize by " << grow.cx << " x " << grow.cy;
        ::DeleteObject(update);
    }
}

// A hosted editor that closes gives the keys back to the view only where they went with it:
// with the keys in another window of the program (a floating pane the user clicked), taking them
// would activate the frame on the program's own.
TEST_F(MainView, AClosedEditorTakesTheKeysBackOnlyWhereTheyWentWithIt)
{
    doc->Step = kStepHDR;
    const auto shots = AddTwoExposures(600, 400);
    HWND floating = ::CreateWindowExA(WS_EX_TOOLWINDOW, "EDIT", "pane", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                      20, 20, 200, 80, frame->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(floating, nullptr);
    const struct {
        const char* keysIn;
        bool inFloating;
    } cases[] = {{"the editor", false}, {"a floating window of the program", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keysIn);
        ::SetActiveWindow(frame->m_hWnd);
        doc->OpenGhostEditor();
        ASSERT_NE(view->GhostWindow, nullptr);
        view->GhostWindow->Preview().SetFocus();
        ASSERT_TRUE(::IsChild(view->GhostWindow->m_hWnd, ::GetFocus()));
        if (c.inFloating) {
            ::SetActiveWindow(floating);
            ::SetFocus(floating);
            ASSERT_EQ(::GetFocus(), floating);
        }
        doc->CloseHostedWindows();
        ASSERT_EQ(view->GhostWindow, nullptr);
        PumpPending();
        if (c.inFloating) {
            EXPECT_EQ(::GetFocus(), floating) << "the keys were taken from the floating window";
            EXPECT_EQ(::GetActiveWindow(), floating);
        } else {
            EXPECT_EQ(::GetFocus(), view->m_hWnd) << "the keys did not come back to the view";
        }
    }
    ::DestroyWindow(floating);
}
