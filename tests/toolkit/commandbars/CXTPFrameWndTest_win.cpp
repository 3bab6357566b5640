// The toolkit frame: its layout pass over the bars, the delayed layout at idle time, the
// keys and commands a focused toolbar edit keeps, context help, the docking panes hosted by
// the frame, and the bars' tool tips.
#include "tests/toolkit/commandbars/CommandFrameTestSupport.h"

#include "platform/base/CDocumentState.h"
#include "platform/base/WorkOnStack.h"
#include "platform/fw/CDocTemplate.h"
#include "platform/fw/CView.h"
#include "platform/fw/MessagePump.h"
#include "platform/fw/CWinApp.h"
#include "platform/fw/FrameState.h"
#include "toolkit/commandbars/CXTPCustomizeDragSource.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/XTPEditFocus.h"
#include "toolkit/commandbars/controls/CXTPEdit.h"
#include "toolkit/docking/CXTPDockingPane.h"
#include "toolkit/docking/CXTPDockingPaneManager.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A child that takes a strip of the given height at the bottom of the layout.
class BottomStrip : public CWnd {
public:
    BottomStrip(CWnd* parent, int height, UINT id = 77) : m_height(height)
    {
        CreateEx(0, DefaultClassName(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, id);
    }
    int passes = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_SIZEPARENT)
            return CWnd::WindowProc(msg, wParam, lParam);
        ++passes;
        auto* params = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        params->rect.bottom -= m_height;
        if (params->hDWP)
            params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, params->rect.left,
                                            params->rect.bottom,
                                            params->rect.right - params->rect.left, m_height,
                                            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }

private:
    int m_height;
};

CRect ChildRect(CWnd* parent, HWND child)
{
    CRect rc;
    ::GetWindowRect(child, &rc);
    parent->ScreenToClient(&rc);
    return rc;
}

CWnd* g_focusedEdit = nullptr;
CWnd* FindTestEdit()
{
    return g_focusedEdit;
}

// An edit box of a bar that takes every command offered to it.
class CommandTakingEdit : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        taken.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<WORD> taken;
};

struct EditFocusScope {
    explicit EditFocusScope(CWnd* edit)
    {
        g_focusedEdit = edit;
        previous = XTPSetFocusedEditFinder(FindTestEdit);
    }
    ~EditFocusScope()
    {
        XTPSetFocusedEditFinder(previous);
        g_focusedEdit = nullptr;
    }
    XTPFocusedEditFinder previous;
};

}  // namespace

TEST(CXTPFrameWndTest, BarsTakeTheirStripsAndTheRestIsLeft)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    BottomStrip strip(f.frame, 20);
    f.frame->RecalcLayout();
    CRect client;
    f.frame->GetClientRect(&client);
    const CRect top = ChildRect(f.frame, f.host->GetDockBar(0)->m_hWnd);
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(top.Width(), client.Width());
    EXPECT_GE(top.Height(), 20) << "the menu bar and the toolbar";
    const CRect stripRect = ChildRect(f.frame, strip.m_hWnd);
    EXPECT_EQ(stripRect.bottom, client.bottom);
    EXPECT_EQ(stripRect.Height(), 20);
    CRect left;
    f.frame->RepositionBars(left, TRUE);
    EXPECT_GE(left.top, top.bottom);
    EXPECT_LE(left.bottom, stripRect.top);
    // A query pass moves nothing.
    const int passes = strip.passes;
    f.frame->MoveWindow(40, 40, 500, 400);
    EXPECT_GT(strip.passes, passes) << "resizing lays the bars out";
}

namespace {

// A view that paints one colour; it deletes itself with its window.
class PlainView : public CView {
public:
    void OnDraw(CDC* dc) override
    {
        RECT rc;
        GetClientRect(&rc);
        dc->FillSolidRect(rc, RGB(200, 40, 40));
    }
};

bool Shown(HWND hwnd)
{
    return ::IsWindow(hwnd) && ::IsWindowVisible(hwnd);
}

}  // namespace

// The framework's print preview in the toolkit frame: the preview takes the view's place, the
// bars hide while it runs and come back after, and it ends by Escape or the frame's close.
TEST(CXTPFrameWndTest, PrintPreviewTakesTheViewsPlaceWhileTheBarsHide)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    ASSERT_NE(f.menuBar, nullptr);
    CXTPToolBar* hiddenBar = f.host->Add("Hidden", kBarTop);
    ASSERT_NE(hiddenBar, nullptr);
    hiddenBar->LoadToolBar(IDR_TEST_FRAME);
    hiddenBar->SetVisible(FALSE);
    BottomStrip status(f.frame, 20, 0xE801);  // the status bar's id: it stays
    auto* view = new PlainView;
    ASSERT_TRUE(view->CreateView(f.frame, AFX_IDW_PANE_FIRST, nullptr));
    f.frame->SetActiveView(view);
    f.frame->RecalcLayout();
    PumpPending();
    const CRect viewRect = ChildRect(f.frame, view->m_hWnd);
    const HWND bars[] = {f.menuBar->m_hWnd, f.toolBar->m_hWnd, f.host->GetDockBar(0)->m_hWnd};

    CRect client;
    f.frame->GetClientRect(&client);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "ended by Escape" : "ended by closing the frame");
        // The command reaches the view through the frame; a second one opens no other.
        f.frame->SendMessage(WM_COMMAND, kPrintPreviewCommand, 0);
        CWnd* preview = f.frame->GetPrintPreview();
        ASSERT_NE(preview, nullptr);
        const HWND previewWnd = preview->m_hWnd;
        f.frame->SendMessage(WM_COMMAND, kPrintPreviewCommand, 0);
        EXPECT_EQ(f.frame->GetPrintPreview(), preview);
        int previews = 0;
        for (HWND c = ::GetWindow(f.frame->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            char text[32] = "";
            ::GetWindowTextA(c, text, sizeof text);
            previews += std::string(text) == "Print Preview";
        }
        EXPECT_EQ(previews, 1);
        PumpPending();

        EXPECT_EQ(::GetParent(previewWnd), f.frame->m_hWnd) << "inside the frame";
        EXPECT_TRUE(Shown(previewWnd));
        EXPECT_EQ(ChildRect(f.frame, previewWnd),
                  CRect(0, 0, client.right, client.bottom - 20)) << "all but the status bar";
        EXPECT_FALSE(Shown(view->m_hWnd));
        for (HWND bar : bars)
            EXPECT_FALSE(Shown(bar));
        EXPECT_FALSE(f.menuBar->IsVisible());
        EXPECT_FALSE(f.toolBar->IsVisible());
        EXPECT_TRUE(Shown(status.m_hWnd));
        // The hidden menu bar opens nothing: the keys are the preview's.
        MSG alt = KeyMessage(previewWnd, WM_SYSKEYDOWN, 'F', true);
        EXPECT_FALSE(f.frame->PreTranslateMessage(&alt));
        EXPECT_FALSE(f.menuBar->IsTrackingMode());

        if (round == 0) {
            MSG escape = KeyMessage(previewWnd, WM_KEYDOWN, VK_ESCAPE, false);
            EXPECT_TRUE(f.frame->PreTranslateMessage(&escape));
        } else {
            f.frame->SendMessage(WM_CLOSE);
            ASSERT_TRUE(::IsWindow(f.frame->m_hWnd)) << "only the preview closes";
        }
        PumpPending();
        EXPECT_FALSE(f.frame->IsInPrintPreview());
        EXPECT_FALSE(::IsWindow(previewWnd));
        EXPECT_TRUE(Shown(view->m_hWnd));
        EXPECT_EQ(ChildRect(f.frame, view->m_hWnd), viewRect);
        for (HWND bar : bars)
            EXPECT_TRUE(Shown(bar));
        EXPECT_TRUE(f.menuBar->IsVisible());
        EXPECT_FALSE(hiddenBar->IsVisible()) << "a bar hidden before stays hidden";
        EXPECT_FALSE(Shown(hiddenBar->m_hWnd));
    }
}

TEST(CXTPFrameWndTest, DelayedLayoutRunsOnceAtIdleTime)
{
    FrameFixture f({.toolbar = false});
    BottomStrip strip(f.frame, 10);
    f.host->RecalcFrameLayout(TRUE);
    EXPECT_NE(AfxGetIdleFlags(f.frame->m_hWnd) & kIdleLayout, 0u);
    const int before = strip.passes;
    AfxSendIdleUpdate(f.frame->m_hWnd);
    EXPECT_GT(strip.passes, before);
    EXPECT_EQ(AfxGetIdleFlags(f.frame->m_hWnd) & kIdleLayout, 0u);
    const int after = strip.passes;
    AfxSendIdleUpdate(f.frame->m_hWnd);
    EXPECT_EQ(strip.passes, after) << "nothing pending, no pass";
    // A locked host asks for nothing.
    f.host->LockRecalcLayout();
    f.host->RecalcFrameLayout(TRUE);
    EXPECT_EQ(AfxGetIdleFlags(f.frame->m_hWnd) & kIdleLayout, 0u);
    f.host->UnlockRecalcLayout();
}

// A command held under a drag is carried out after the release, where the drag left its new sizes
// to the idle pass: the command (and a box it opens) comes over the layout the drag made.
TEST(CXTPFrameWndTest, AHeldRequestComesAfterTheDelayedLayout)
{
    FrameFixture f({.toolbar = false});
    BottomStrip strip(f.frame, 10);
    PumpPending();
    AfxSendIdleUpdate(f.frame->m_hWnd);
    f.host->RecalcFrameLayout(TRUE);  // as a splitter's drag ends
    ASSERT_NE(AfxGetIdleFlags(f.frame->m_hWnd) & kIdleLayout, 0u);
    struct Witness : CWnd {
        BottomStrip* strip = nullptr;
        int passesSeen = -1;
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg != WM_APP + 7)
                return CWnd::WindowProc(msg, wParam, lParam);
            passesSeen = strip->passes;
            return 0;
        }
    } witness;
    witness.strip = &strip;
    ASSERT_TRUE(witness.CreateEx(0, witness.DefaultClassName(), "", WS_CHILD, CRect(0, 0, 5, 5),
                                 f.frame, 78));
    const int before = strip.passes;
    HoldUntilWorkEnds({witness.m_hWnd, WM_APP + 7, 0, 0});
    FwCarryOutHeldRequests();
    EXPECT_GT(witness.passesSeen, before) << "the request came before the pending layout";
    EXPECT_EQ(AfxGetIdleFlags(f.frame->m_hWnd) & kIdleLayout, 0u);
    witness.DestroyWindow();
}

// A close held under a drag asks its question over the layout the drag left to the idle pass;
// with nothing to ask it goes at once, the frame not laid out for nothing first.
TEST(CXTPFrameWndTest, AHeldCloseLaysTheFrameOutOnlyToAsk)
{
    // Records where the layout stood when the close asked; keeps the frame.
    struct Document : CDocumentState {
        BottomStrip* strip = nullptr;
        int passesAtQuestion = -1;
        BOOL SaveModified() override
        {
            passesAtQuestion = strip->passes;
            return FALSE;
        }
    };
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified ? "something to save" : "nothing to save");
        FrameFixture f({.toolbar = false});
        BottomStrip strip(f.frame, 10);
        Document doc;
        doc.strip = &strip;
        doc.SetModifiedFlag(modified);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        auto* view = new PlainView;
        ASSERT_TRUE(view->CreateView(f.frame, AFX_IDW_PANE_FIRST, &context));
        f.frame->SetActiveView(view);
        PumpPending();
        AfxSendIdleUpdate(f.frame->m_hWnd);
        f.host->RecalcFrameLayout(TRUE);  // as a splitter's drag ends
        const int before = strip.passes;
        HoldUntilWorkEnds({f.frame->m_hWnd, WM_CLOSE, 0, 0});
        FwCarryOutHeldRequests();
        ASSERT_NE(doc.passesAtQuestion, -1) << "the held close was not carried out";
        if (modified)
            EXPECT_GT(doc.passesAtQuestion, before) << "asked over the layout before the drag";
        else
            EXPECT_EQ(doc.passesAtQuestion, before) << "laid out before a close with nothing to ask";
        f.frame->SetActiveView(nullptr);
    }
}

TEST(CXTPFrameWndTest, DockingPanesLayOutInTheRealFrame)
{
    FrameFixture f({.toolbar = false});
    CXTPDockingPaneManager manager;
    ASSERT_TRUE(manager.InstallDockingPanes(f.frame));
    manager.CreatePane(253, CRect(0, 0, 150, 120), kDockLeft, nullptr);
    PumpPending();
    AfxClearIdleFlags(f.frame->m_hWnd, kIdleLayout | kIdleNotify);
    manager.DelayRecalcSite();
    EXPECT_NE(AfxGetIdleFlags(f.frame->m_hWnd) & kIdleLayout, 0u);
    AfxSendIdleUpdate(f.frame->m_hWnd);
    CXTPDockingPane* pane = manager.FindPane(253);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetContainer(), nullptr);
    HWND container = pane->GetContainer()->GetPaneHwnd();
    ASSERT_NE(container, nullptr);
    const CRect rc = ChildRect(f.frame, container);
    const CRect menuRow = ChildRect(f.frame, f.host->GetDockBar(0)->m_hWnd);
    EXPECT_EQ(rc.left, 0);
    EXPECT_GE(rc.top, menuRow.bottom) << "the panes lie below the menu bar";
}

TEST(CXTPFrameWndTest, FocusedEditKeepsTypingKeysAndCommands)
{
    FrameFixture f({.toolbar = false});
    // Ctrl+S is the frame's accelerator while no edit has the focus.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    MSG save = KeyMessage(f.frame->m_hWnd, WM_KEYDOWN, 'S', false);
    EXPECT_TRUE(f.frame->PreTranslateMessage(&save));
    {
        CommandTakingEdit edit;
        EditFocusScope scope(&edit);
        EXPECT_FALSE(f.frame->PreTranslateMessage(&save)) << "the edit gets the key";
        MSG alt = KeyMessage(f.frame->m_hWnd, WM_SYSKEYDOWN, 'F', true);
        EXPECT_FALSE(f.frame->PreTranslateMessage(&alt));
        EXPECT_FALSE(f.menuBar->IsTrackingMode());
        MSG escape = KeyMessage(f.frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, false);
        EXPECT_FALSE(CXTPFrameWndHooks::IsKeyForFocusedEdit(&escape));
        MSG tab = KeyMessage(f.frame->m_hWnd, WM_CHAR, '\t', false);
        EXPECT_FALSE(CXTPFrameWndHooks::IsKeyForFocusedEdit(&tab));
        LRESULT result = 0;
        EXPECT_TRUE(f.host->OnFrameWndMsg(WM_COMMAND, 57634, 0, &result));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(edit.taken, std::vector<WORD>{57634});
    }
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    LRESULT result = 0;
    EXPECT_FALSE(f.host->OnFrameWndMsg(WM_COMMAND, 57634, 0, &result));
}

// Without a test finder: a real bar edit box with the focus keeps typing keys from the bars and
// takes Copy before the frame; Escape still goes to the frame.
TEST(CXTPFrameWndTest, RealBarEditTakesKeysAndCopy)
{
    FrameFixture f({.toolbar = false});
    CXTPEdit edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                              CRect(10, 60, 150, 80), f.frame, 4711));
    edit.SetWindowText("harbour");
    edit.SetSel(0, 3);
    edit.SetFocus();
    ASSERT_EQ(::GetFocus(), edit.m_hWnd);
    MSG typed = KeyMessage(f.frame->m_hWnd, WM_KEYDOWN, 'A', false);
    EXPECT_TRUE(CXTPFrameWndHooks::IsKeyForFocusedEdit(&typed));
    EXPECT_TRUE(CXTPEdit::KeepsKeyFromBars(&typed));
    MSG escape = KeyMessage(f.frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, false);
    EXPECT_FALSE(CXTPFrameWndHooks::IsKeyForFocusedEdit(&escape));
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    LRESULT result = 0;
    EXPECT_TRUE(f.host->OnFrameWndMsg(WM_COMMAND, kIdEditCopy, 0, &result));
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    const std::string copied = data ? static_cast<const char*>(::GlobalLock(data)) : "";
    if (data)
        ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ(copied, "har");
    f.frame->SetFocus();
    EXPECT_FALSE(CXTPFrameWndHooks::IsKeyForFocusedEdit(&typed));
    EXPECT_FALSE(f.host->OnFrameWndMsg(WM_COMMAND, kIdEditCopy, 0, &result));
    edit.DestroyWindow();
}

TEST(CXTPFrameWndTest, BarsRegisterForDropsAndTips)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    EXPECT_TRUE(f.toolBar->IsToolTipsEnabled());
    EXPECT_TRUE(f.menuBar->IsToolTipsEnabled());
    EXPECT_TRUE(f.host->GetDragSource()->IsTarget(f.toolBar));
    f.menuBar->SetPopuped(0, TRUE);
    CXTPCommandBar* popup = f.menuBar->GetControl(0)->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(popup->IsToolTipsEnabled()) << "popups have no tips of the framework";
    XTPMouseManager()->SendTrackLost();
    f.toolBar->DestroyWindow();
    EXPECT_FALSE(f.host->GetDragSource()->IsTarget(f.toolBar)) << "a destroyed bar takes no drops";
}

namespace {

struct Tip {
    INT_PTR id = -1;
    std::string text;
};

Tip HitTest(CXTPCommandBar* bar, CPoint point)
{
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    Tip tip;
    tip.id = bar->OnToolHitTest(point, &info);
    if (info.lpszText) {
        tip.text = info.lpszText;
        std::free(info.lpszText);
    }
    return tip;
}

}  // namespace

TEST(CXTPFrameWndTest, ToolTipsAndTheirShortcuts)
{
    FrameFixture f;
    ASSERT_NE(f.toolBar, nullptr);
    CXTPControl* undo = f.toolBar->GetControls()->FindControl(ID_TEST_EDIT_UNDO);
    ASSERT_NE(undo, nullptr);
    undo->SetTooltip("Undo");
    const CPoint over = undo->GetRect().CenterPoint();
    CXTPCommandBarsOptions* options = f.host->GetCommandBarsOptions();

    Tip plain = HitTest(f.toolBar, over);
    EXPECT_EQ(plain.id, ID_TEST_EDIT_UNDO);
    EXPECT_EQ(plain.text, "Undo");
    options->toolBarAccelTips = TRUE;
    // The key names are the keyboard layout's ("Ctrl" or "Control").
    const std::string withShortcut = HitTest(f.toolBar, over).text;
    EXPECT_EQ(withShortcut.rfind("Undo (", 0), 0u) << withShortcut;
    EXPECT_EQ(withShortcut.substr(withShortcut.size() - 3), "+Z)") << withShortcut;
    options->toolBarScreenTips = FALSE;
    EXPECT_EQ(HitTest(f.toolBar, over).id, -1);
    options->toolBarScreenTips = TRUE;

    // No tip while a menu is open or a bar is dragged.
    f.menuBar->SetPopuped(0, TRUE);
    EXPECT_EQ(HitTest(f.toolBar, over).id, -1);
    XTPMouseManager()->SendTrackLost();
    XTPMouseManager()->LockMouseMove();
    EXPECT_EQ(HitTest(f.toolBar, over).id, -1);
    XTPMouseManager()->UnlockMouseMove();

    // A control without tip text shows none; one with id 0 reports no tool.
    undo->SetTooltip("");
    EXPECT_EQ(HitTest(f.toolBar, over).id, -1);
    undo->SetTooltip("Nothing");
    undo->SetID(0);
    const Tip zero = HitTest(f.toolBar, over);
    EXPECT_EQ(zero.id, -1);
    EXPECT_EQ(zero.text, "Nothing");
    EXPECT_EQ(HitTest(f.toolBar, CPoint(-5, -5)).id, -1);
}

// An edit box's menu runs the popups' one modal loop: the frame's pre-translation sees what
// arrives meanwhile, so the bars keep Alt's release from the frame while the menu is open.
TEST(CXTPFrameWndTest, AnEditsMenuLoopPreTranslatesForTheFrame)
{
    FrameFixture f({.toolbar = false});
    CXTPEdit edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                              CRect(10, 60, 150, 80), f.frame, 4711));
    f.frame->SetFocus();
    bool tracked = false;
    TimerScript timers(30, {[&] {
                                tracked = XTPMouseManager()->GetTrackArray().GetSize() > 0;
                                MSG alt = KeyMessage(f.frame->m_hWnd, WM_SYSKEYUP, VK_MENU, true);
                                ::PostMessageA(alt.hwnd, alt.message, alt.wParam, alt.lParam);
                            },
                            [] { XTPMouseManager()->SendTrackLost(); }});
    EXPECT_TRUE(edit.ShowContextMenu(CPoint(200, 200), f.host));
    PumpPending();
    EXPECT_TRUE(timers.Done());
    EXPECT_TRUE(tracked) << "the menu was open when the key came";
    EXPECT_TRUE(f.frame->Of(WM_SYSKEYUP).empty());
    edit.DestroyWindow();
}
