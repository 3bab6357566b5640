// The docking windows on a frame: the manager's layout pass and idle update, containers under
// posted mouse messages, toggling, splitter bars, floating frames and the drag-and-dock loop.
#include "tests/toolkit/DockingFrameSite.h"
#include "tests/toolkit/ScreenshotSupport.h"

#include "platform/fw/CWinApp.h"
#include "platform/fw/MessagePump.h"
#include "toolkit/common/CXTPDrawHelpers.h"
#include "toolkit/docking/CXTPDockingPaneAutoHidePanel.h"
#include "toolkit/docking/CXTPDockingPaneContext.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPanePaintManager.h"
#include "toolkit/docking/CXTPDockingPaneThemes.h"
#include "toolkit/docking/CXTPTabManagerItem.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const CRect kSitePaneRect(0, 0, 160, 120);

// Runs every message already queued for this thread.
void PumpQueued()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

LPARAM PackPoint(CPoint p)
{
    return MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y));
}

// A screen point as a client point of window.
CPoint ClientOf(HWND window, CPoint screen)
{
    ::ScreenToClient(window, &screen);
    return screen;
}

CPoint TabCentre(CXTPDockingPaneTabbedContainer* container, int index)
{
    return container->GetItem(index)->GetRect().CenterPoint();
}

CXTPDockingPaneMiniWnd* FrameOf(CXTPDockingPane* pane)
{
    CXTPDockingPaneBase* container = pane ? pane->GetContainer() : nullptr;
    return container ? dynamic_cast<CXTPDockingPaneMiniWnd*>(container->GetDockingSite()) : nullptr;
}

std::vector<CXTPDockingPaneSplitterWnd*> BarsOf(HWND site)
{
    std::vector<CXTPDockingPaneSplitterWnd*> bars;
    for (HWND child = ::GetWindow(site, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (auto* bar = dynamic_cast<CXTPDockingPaneSplitterWnd*>(CWnd::FromHandlePermanent(child)))
            bars.push_back(bar);
    return bars;
}

// Three panes: 253 left with 255 as a second tab, 254 right.
struct ThreePanes {
    explicit ThreePanes(DockingFrameSite& site)
    {
        left = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
        right = site.manager.CreatePane(254, kSitePaneRect, kDockRight);
        second = site.manager.CreatePane(255, kSitePaneRect, kDockLeft);
        site.manager.AttachToContainer(second, left);
        site.manager.ShowPane(left);
        site.Idle();
    }
    CXTPDockingPane* left;
    CXTPDockingPane* right;
    CXTPDockingPane* second;
};

// Six watch ticks away from the frame, then the collapse animation to its end.
void CollapseFully(HWND frame)
{
    for (int tick = 0; tick < 6; ++tick)
        ::SendMessageA(frame, WM_TIMER, CXTPDockingPaneMiniWnd::kTimerCollapseWatch, 0);
    for (int step = 0; step < 9; ++step)
        ::SendMessageA(frame, WM_TIMER, CXTPDockingPaneMiniWnd::kTimerCollapseStep, 0);
}

}  // namespace

TEST(CXTPDockingPaneWindowsTest, SiteLayoutThroughTheSizeParentRecord)
{
    DockingFrameSite site;
    ThreePanes panes(site);
    const CRect rest = site.RecalcLayout();
    CRect view;
    ::GetWindowRect(site.view, &view);
    site.ScreenToClient(&view);
    EXPECT_EQ(view, rest);
    EXPECT_EQ(view, site.manager.GetCurrentLayout()->GetClient()->GetWindowRectInSite());
    EXPECT_EQ(view.top, TabbedOf(panes.left)->GetWindowRectInSite().top);
    EXPECT_GT(view.left, TabbedOf(panes.left)->GetWindowRectInSite().right);
    EXPECT_LT(view.right, TabbedOf(panes.right)->GetWindowRectInSite().left);

    // A query pass answers the same rectangle and moves no window.
    CRect before;
    TabbedOf(panes.right)->CWnd::GetWindowRect(&before);
    TabbedOf(panes.right)->m_dockingSize.cx = 260;
    EXPECT_EQ(site.RecalcLayout(true).right, view.right - 100);
    CRect after;
    TabbedOf(panes.right)->CWnd::GetWindowRect(&after);
    EXPECT_EQ(after, before);
    ::GetWindowRect(site.view, &after);
    site.ScreenToClient(&after);
    EXPECT_EQ(after, view);

    // Three arrangement changes before idle time cost one layout pass.
    site.Idle();
    const int passes = site.layoutPasses;
    site.manager.ClosePane(panes.right);
    site.manager.ShowPane(panes.right);
    TabbedOf(panes.left)->SelectPane(panes.second, FALSE);
    EXPECT_EQ(site.layoutPasses, passes);
    site.Idle();
    EXPECT_EQ(site.layoutPasses, passes + 1);
    site.Idle();
    EXPECT_EQ(site.layoutPasses, passes + 1);
}

// A resize moves the right-hand container in the same deferred batch that places the panes'
// contents: each content must land where its pane was laid out, not offset by the container's
// old place.
TEST(CXTPDockingPaneWindowsTest, ContentsFollowTheirContainersWhenTheSiteResizes)
{
    DockingFrameSite site;
    ThreePanes panes(site);
    site.RecalcLayout();
    const int widths[] = {500, 720, 600};
    for (int width : widths) {
        site.SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        site.RecalcLayout();
        for (CXTPDockingPane* pane : {panes.left, panes.right}) {
            ASSERT_TRUE(::IsWindow(pane->GetHwnd()));
            CRect content;
            ::GetWindowRect(pane->GetHwnd(), &content);
            site.ScreenToClient(&content);
            EXPECT_EQ(content, pane->GetWindowRectInSite()) << "pane " << pane->GetID() << ", width " << width;
        }
    }
}

TEST(CXTPDockingPaneWindowsTest, ManagerWindowAnswersIdleAndSettingMessages)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    ::SetForegroundWindow(site.GetSafeHwnd());
    panes.right->SetFocus();
    EXPECT_EQ(::SendMessageA(site.manager.GetSafeHwnd(), kXTPMessageIdleUpdate, TRUE, 0), 0);
    EXPECT_TRUE(TabbedOf(panes.right)->IsActive());
    EXPECT_FALSE(TabbedOf(panes.left)->IsActive());

    // Colour and setting changes ask for one delayed layout.
    for (UINT msg : {WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}) {
        SCOPED_TRACE(msg);
        site.layoutPending = false;
        ::SendMessageA(site.manager.GetSafeHwnd(), msg, 0, 0);
        EXPECT_TRUE(site.layoutPending);
    }
}

TEST(CXTPDockingPaneWindowsTest, FirstLayoutShowsTheSelectedPaneAfterAsking)
{
    DockingFrameSite site;
    CXTPDockingPane* one = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    site.notes.clear();
    site.Idle();
    ASSERT_EQ(site.attached, std::vector<int>{253});
    ASSERT_FALSE(site.shownBeforeVisible.empty());
    EXPECT_TRUE(site.shownBeforeVisible[0]);
    EXPECT_TRUE(::IsWindowVisible(one->GetHwnd()) || !::IsWindowVisible(site.GetSafeHwnd()));
    EXPECT_TRUE(::GetWindowLongPtrA(one->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(TabbedOf(one)->IsTabsVisible());

    CXTPDockingPane* two = site.manager.CreatePane(254, kSitePaneRect, kDockLeft);
    site.manager.AttachToContainer(two, one);
    site.Idle();
    EXPECT_TRUE(TabbedOf(one)->IsTabsVisible());
    // Only the selected pane asked and shows; the other is hidden.
    EXPECT_EQ(TabbedOf(one)->GetSelected(), two);
    EXPECT_FALSE(::GetWindowLongPtrA(one->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
}

TEST(CXTPDockingPaneWindowsTest, TabDragSwapsAndLeavingTheTabsStartsAPaneDrag)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    ASSERT_EQ(tabs->GetItemCount(), 2);
    const HWND hwnd = tabs->GetSafeHwnd();
    CXTPDockingPane* first = tabs->GetPaneAt(0);

    ::PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(TabCentre(tabs, 0)));
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(TabCentre(tabs, 1)));
    PumpQueued();
    EXPECT_EQ(tabs->GetPaneAt(1), first);
    EXPECT_EQ(::GetCapture(), hwnd);
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(TabCentre(tabs, 1)));
    PumpQueued();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(tabs->GetTrackingPane(), nullptr);

    // Off every tab: the capture goes and the context drags the pane; the drop far from any
    // edge floats it.
    CXTPDockingPane* dragged = tabs->GetPaneAt(0);
    CRect client;
    tabs->GetClientRect(&client);
    const CPoint body(client.CenterPoint());
    CPoint screenBody = body;
    tabs->ClientToScreen(&screenBody);
    const CPoint farAway(screenBody.x + 300, screenBody.y + 260);
    site.notes.clear();
    ::PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(TabCentre(tabs, 0)));
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(body));
    ::PostMessageA(site.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON,
                   PackPoint(ClientOf(site.GetSafeHwnd(), farAway)));
    ::PostMessageA(site.GetSafeHwnd(), WM_LBUTTONUP, 0, PackPoint(ClientOf(site.GetSafeHwnd(), farAway)));
    PumpQueued();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(FrameOf(dragged));
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionFloating, kActionFloated}));
    EXPECT_FALSE(site.manager.GetDockingContext()->IsDesktopHeld());
}

TEST(CXTPDockingPaneWindowsTest, CloseButtonSelectionAndCloseGroup)
{
    DockingFrameSite site;
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    CXTPDockingPane* b = site.manager.CreatePane(254, kSitePaneRect, kDockLeft);
    CXTPDockingPane* c = site.manager.CreatePane(255, kSitePaneRect, kDockLeft);
    site.manager.AttachToContainer(b, a);
    site.manager.AttachToContainer(c, a);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(a);
    tabs->SelectPane(b, FALSE);
    CXTPDockingPaneCaptionButton* close = tabs->GetCaptionButtons().FindButton(kCaptionButtonClose);
    tabs->OnCaptionButtonClick(close);
    EXPECT_TRUE(b->IsClosed());
    EXPECT_EQ(tabs->GetSelected(), c);  // the last of the list
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionClosing, kActionClosed}));

    // Close group: option 1 and a vetoed closing keep their panes; the rest close, last first.
    site.manager.ShowPane(b);
    site.manager.SetCloseGroup(TRUE);
    a->SetOptions(kPaneNoCloseable);
    site.notes.clear();
    site.cancelActions[kActionClosing] = 1;
    tabs->OnCaptionButtonClick(close);
    EXPECT_FALSE(b->IsClosed());
    EXPECT_FALSE(c->IsClosed());
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionClosing, kActionClosing}));
    site.cancelActions.clear();
    site.notes.clear();
    tabs->OnCaptionButtonClick(close);
    EXPECT_FALSE(a->IsClosed());
    EXPECT_TRUE(b->IsClosed());
    EXPECT_TRUE(c->IsClosed());
    ASSERT_EQ(site.notes.size(), 6u);  // closing, close-pane, closed per pane
    EXPECT_EQ(site.notes[0].action.pane, b);  // b was shown last, so it is last in the list
    EXPECT_EQ(site.Actions(),
              (std::vector<int>{kActionClosing, kActionClosed, kActionClosing, kActionClosed}));
}

TEST(CXTPDockingPaneWindowsTest, NoCaptionOptionAndRightClick)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    const CPoint captionPoint(20, 5);
    EXPECT_EQ(tabs->HitTest(captionPoint), -2);
    tabs->GetSelected()->SetOptions(kPaneNoCaption);
    site.RecalcLayout();
    EXPECT_FALSE(tabs->IsCaptionVisible());
    EXPECT_NE(tabs->HitTest(captionPoint), -2);
    // A press there starts no drag: nothing is asked and nothing floats.
    site.notes.clear();
    ::SendMessageA(tabs->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(captionPoint));
    ::SendMessageA(tabs->GetSafeHwnd(), WM_LBUTTONUP, 0, PackPoint(captionPoint));
    EXPECT_TRUE(site.Actions().empty());
    EXPECT_FALSE(FrameOf(panes.left));

    // A right click on the other tab selects it, then tells the site.
    CXTPDockingPane* other = tabs->GetPaneAt(0) == tabs->GetSelected() ? tabs->GetPaneAt(1)
                                                                       : tabs->GetPaneAt(0);
    const int index = tabs->GetPaneAt(0) == other ? 0 : 1;
    site.notes.clear();
    ::SendMessageA(tabs->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, PackPoint(TabCentre(tabs, index)));
    EXPECT_EQ(tabs->GetSelected(), other);
    ASSERT_FALSE(site.notes.empty());
    const auto& last = site.notes.back();
    EXPECT_EQ(last.code, static_cast<WPARAM>(DockingNotifyRightClick));
    EXPECT_EQ(reinterpret_cast<CXTPDockingPaneBase*>(last.lParam),
              static_cast<CXTPDockingPaneBase*>(tabs));
}

TEST(CXTPDockingPaneWindowsTest, OleDragOverSelectsTheTabAndRefusesTheDrop)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    ASSERT_TRUE(tabs->GetDropTarget());
    CXTPDockingPane* other = tabs->GetSelected() == tabs->GetPaneAt(0) ? tabs->GetPaneAt(1)
                                                                       : tabs->GetPaneAt(0);
    CPoint point = TabCentre(tabs, tabs->GetPaneAt(0) == other ? 0 : 1);
    tabs->ClientToScreen(&point);
    const int passes = site.layoutPasses;
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    IDropTarget* target = tabs->GetDropTarget()->GetInterface();
    EXPECT_EQ(target->DragOver(0, POINTL{point.x, point.y}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(tabs->GetSelected(), other);
    EXPECT_EQ(site.layoutPasses, passes + 1);  // laid out at once
    target->DragLeave();
}

TEST(CXTPDockingPaneWindowsTest, CaptionButtonTooltips)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.right);
    struct {
        int id;
        const char* text;
    } cases[] = {{kCaptionButtonAutoHide, "AutoHide"}, {kCaptionButtonClose, "Close"}};
    int x = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CXTPDockingPaneCaptionButton* button = tabs->GetCaptionButtons().FindButton(c.id);
        button->SetRect(CRect(x, 2, x + 14, 16));
        CRect tool;
        int id = 0;
        EXPECT_STREQ(tabs->GetCaptionButtonTip(CPoint(x + 7, 9), &tool, &id).GetString(), c.text);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(tool, CRect(x, 2, x + 14, 16));
        x += 20;
    }
    EXPECT_TRUE(tabs->GetCaptionButtonTip(CPoint(5, 60)).IsEmpty());
}

namespace {

HWND ThreadTipWindow()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) -> BOOL {
            char name[64] = {};
            ::GetClassNameA(hwnd, name, sizeof name);
            if (::lstrcmpiA(name, TOOLTIPS_CLASSA) != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(out) = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Moves the pointer over a client point of the window the way the user does: the pointer
// goes there and the move arrives through the program's message loop, which feeds the tips.
void HoverThroughTheLoop(CWnd* window, CPoint client)
{
    CPoint screen = client;
    window->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    ::PostMessageA(window->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        FwDispatchStep(&msg);
}

// The text of the tip window's one tool; empty when it has none.
std::string CurrentTipText(HWND tip)
{
    if (!tip || ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0) != 1)
        return {};
    char text[256] = {};
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    ::SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool));
    return text;
}

}  // namespace

// The pointer resting on a tab or a caption button of a container shows a tip: the pane's
// title over its tab, the button's name over the button.
TEST(CXTPDockingPaneWindowsTest, TipsShowOverTabsAndCaptionButtons)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    panes.left->SetTitle("Left");
    panes.second->SetTitle("Second");
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    ASSERT_TRUE(tabs->IsTabsVisible());
    tabs->RefreshTabs();
    // The frame's layout pass puts the selected pane's content above the tab strip.
    site.RecalcLayout();
    tabs->UpdateWindow();
    struct Hover {
        const char* what;
        CPoint point;
        std::string text;
    };
    std::vector<Hover> hovers;
    for (int i = 0; i < 2; ++i)
        hovers.push_back({"tab", TabCentre(tabs, i), tabs->GetPaneAt(i)->GetTitle().GetString()});
    for (int id : {kCaptionButtonClose, kCaptionButtonAutoHide}) {
        const CRect button = tabs->GetCaptionButtons().FindButton(id)->GetRect();
        ASSERT_FALSE(button.IsRectEmpty()) << id;
        hovers.push_back({"button", button.CenterPoint(),
                          id == kCaptionButtonClose ? "Close" : "AutoHide"});
    }
    for (const Hover& h : hovers) {
        SCOPED_TRACE(h.text);
        HoverThroughTheLoop(tabs, h.point);
        const HWND tip = ThreadTipWindow();
        ASSERT_NE(tip, nullptr) << h.what;
        EXPECT_EQ(CurrentTipText(tip), h.text) << h.what;
    }

    // Resting there, the tip comes up.
    const HWND tip = ThreadTipWindow();
    const DWORD until = ::GetTickCount() + 3000;
    while (!::IsWindowVisible(tip) && ::GetTickCount() < until) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            FwDispatchStep(&msg);
        ::Sleep(20);
    }
    EXPECT_TRUE(::IsWindowVisible(tip));
    HoverThroughTheLoop(tabs, CPoint(-50, -50));
}

// The one tip window serves the container's content window, its tabs and its buttons. The
// content window's id (0) equals the first tab's index: going straight from one to the other
// still changes the tool.
TEST(CXTPDockingPaneWindowsTest, TipFollowsFromTheContentWindowStraightOntoATab)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    panes.left->SetTitle("Left");
    panes.second->SetTitle("Second");
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    ASSERT_TRUE(tabs->IsTabsVisible());
    tabs->RefreshTabs();
    site.RecalcLayout();
    tabs->UpdateWindow();
    const HWND content = tabs->GetSelected()->GetHwnd();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(::GetParent(content), tabs->GetSafeHwnd());
    ASSERT_EQ(::GetDlgCtrlID(content), 0);
    CRect contentRect;
    ::GetWindowRect(content, &contentRect);
    tabs->ScreenToClient(&contentRect);
    const CRect button = tabs->GetCaptionButtons().FindButton(kCaptionButtonClose)->GetRect();
    ASSERT_FALSE(button.IsRectEmpty());

    // The one tool the tip window holds.
    auto currentTool = [](HWND tip, std::string* text) {
        TOOLINFOA tool{};
        tool.cbSize = sizeof tool;
        char buffer[256] = {};
        tool.lpszText = buffer;
        if (!tip || ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0) != 1 ||
            !::SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)))
            return TOOLINFOA{};
        if (text)
            *text = tool.lpszText == LPSTR_TEXTCALLBACKA ? std::string() : std::string(buffer);
        return tool;
    };
    struct Hover {
        const char* what;
        CPoint point;
        UINT_PTR id;  // the tool's id
        bool windowTool;  // the id is a window
        std::string text;
    };
    const std::string title0 = tabs->GetPaneAt(0)->GetTitle().GetString();
    const std::string title1 = tabs->GetPaneAt(1)->GetTitle().GetString();
    ASSERT_FALSE(title0.empty());
    ASSERT_FALSE(title1.empty());
    const Hover hovers[] = {
        {"content window", contentRect.CenterPoint(), reinterpret_cast<UINT_PTR>(content), true,
         ""},
        {"first tab", TabCentre(tabs, 0), 0, false, title0},
        {"content window again", contentRect.CenterPoint(), reinterpret_cast<UINT_PTR>(content),
         true, ""},
        {"close button", button.CenterPoint(), static_cast<UINT_PTR>(kCaptionButtonClose), false,
         "Close"},
        {"second tab", TabCentre(tabs, 1), 1, false, title1},
        {"first tab after the second", TabCentre(tabs, 0), 0, false, title0},
    };
    for (const Hover& h : hovers) {
        SCOPED_TRACE(h.what);
        HoverThroughTheLoop(tabs, h.point);
        const HWND tip = ThreadTipWindow();
        ASSERT_NE(tip, nullptr);
        std::string text;
        const TOOLINFOA tool = currentTool(tip, &text);
        EXPECT_EQ(tool.hwnd, tabs->GetSafeHwnd());
        EXPECT_EQ(tool.uId, h.id);
        EXPECT_EQ((tool.uFlags & TTF_IDISHWND) != 0, h.windowTool);
        if (!h.windowTool)
            EXPECT_EQ(text, h.text);
    }
    HoverThroughTheLoop(tabs, CPoint(-50, -50));
}

// A tip watches the pointer while it shows, and no longer once it is gone: its time ran out
// with the pointer still on the tool, a click hid it, or the pointer left the tools.
// The tip window then gets no timer, and the tip shows again on the next rest.
TEST(CXTPDockingPaneWindowsTest, ATipStopsWatchingThePointerOnceItIsGone)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    panes.left->SetTitle("Left");
    panes.second->SetTitle("Second");
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    ASSERT_TRUE(tabs->IsTabsVisible());
    tabs->RefreshTabs();
    site.RecalcLayout();
    tabs->UpdateWindow();
    // Pumps as the program's loop does for ms or until the condition holds; the timers the tip
    // window took meanwhile.
    auto pump = [](HWND tip, int ms, const std::function<bool()>& until) {
        int timers = 0;
        const DWORD start = ::GetTickCount();
        while (int(::GetTickCount() - start) < ms && !until()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                timers += msg.message == WM_TIMER && msg.hwnd == tip;
                FwDispatchStep(&msg);
            }
        }
        return timers;
    };
    struct Case {
        const char* name;
        std::function<void(HWND tip)> end;
    } cases[] = {
        {"its time ran out", [](HWND) {}},
        {"a click", [&](HWND) {
             const CPoint at = TabCentre(tabs, 0);
             ::PostMessageA(tabs->GetSafeHwnd(), WM_LBUTTONUP, 0, PackPoint(at));
         }},
        {"the pointer left the tools", [&](HWND) { HoverThroughTheLoop(tabs, CPoint(-50, -50)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoverThroughTheLoop(tabs, CPoint(-50, -50));
        HoverThroughTheLoop(tabs, TabCentre(tabs, 0));
        const HWND tip = ThreadTipWindow();
        ASSERT_NE(tip, nullptr);
        ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 600);
        pump(tip, 5000, [&] { return ::IsWindowVisible(tip) != FALSE; });
        ASSERT_TRUE(::IsWindowVisible(tip)) << "no tip on a rest";
        c.end(tip);
        pump(tip, 5000, [&] { return !::IsWindowVisible(tip); });
        ASSERT_FALSE(::IsWindowVisible(tip));
        pump(tip, 200, [] { return false; });
        EXPECT_EQ(pump(tip, 500, [] { return false; }), 0) << "the tip still watches the pointer";
    }
    // The next rest shows a tip again.
    HoverThroughTheLoop(tabs, CPoint(-50, -50));
    HoverThroughTheLoop(tabs, TabCentre(tabs, 0));
    const HWND tip = ThreadTipWindow();
    pump(tip, 5000, [&] { return ::IsWindowVisible(tip) != FALSE; });
    EXPECT_TRUE(::IsWindowVisible(tip));
    HoverThroughTheLoop(tabs, CPoint(-50, -50));
}

TEST(CXTPDockingPaneWindowsTest, DoubleClicksToggleDocking)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    CXTPDockingPaneTabbedContainer* tabs = TabbedOf(panes.left);
    CXTPDockingPane* onTab = tabs->GetPaneAt(0);
    CXTPDockingPane* stays = tabs->GetPaneAt(1);
    ::SendMessageA(tabs->GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, PackPoint(TabCentre(tabs, 0)));
    EXPECT_TRUE(FrameOf(onTab));
    EXPECT_FALSE(FrameOf(stays));
    site.Idle();  // the frame's layout records the floating holder

    // On the caption the whole container floats: the first pane returns to its floating
    // holder and the second, without one, follows it there.
    site.manager.ToggleDocking(onTab);  // back home
    ASSERT_FALSE(FrameOf(onTab));
    site.Idle();
    tabs = TabbedOf(onTab);
    tabs->SwapPanes(onTab, stays);  // the pane with a floating holder first
    const HWND emptied = tabs->GetSafeHwnd();
    // Both panes leave: the container's window goes inside its own handler.
    ::SendMessageA(emptied, WM_LBUTTONDBLCLK, MK_LBUTTON, PackPoint(CPoint(20, 5)));
    EXPECT_FALSE(::IsWindow(emptied));
    ASSERT_TRUE(FrameOf(onTab));
    ASSERT_TRUE(FrameOf(stays));
    EXPECT_EQ(FrameOf(onTab), FrameOf(stays));

    // A right pane without holders: a container of two floats into two frames.
    CXTPDockingPane* extra = site.manager.CreatePane(256, kSitePaneRect, kDockRight);
    site.manager.AttachToContainer(extra, panes.right);
    site.Idle();
    site.manager.ToggleDocking(TabbedOf(panes.right));
    ASSERT_TRUE(FrameOf(panes.right));
    ASSERT_TRUE(FrameOf(extra));
    EXPECT_NE(FrameOf(panes.right), FrameOf(extra));

    // Vetoed floating or docking: nothing changes and nothing is reported.
    CXTPDockingPane* docked = site.manager.CreatePane(257, kSitePaneRect, kDockTop);
    site.Idle();
    for (int veto : {kActionFloating, kActionDocking}) {
        SCOPED_TRACE(veto);
        CXTPDockingPane* pane = veto == kActionFloating ? docked : panes.right;
        CXTPDockingPaneBase* before = pane->GetContainer();
        site.cancelActions = {{veto, 1}};
        site.notes.clear();
        EXPECT_FALSE(site.manager.TogglePaneDocking(pane, site.manager.GetPaneHolder(pane, veto != kActionFloating)));
        EXPECT_EQ(pane->GetContainer(), before);
        EXPECT_EQ(site.Actions(), std::vector<int>{veto});
    }
    site.cancelActions.clear();

    // Option 4 keeps a docked pane docked, but a floating one still docks.
    docked->SetOptions(kPaneNoFloatable);
    EXPECT_FALSE(site.manager.TogglePaneDocking(docked, nullptr));
    panes.right->SetOptions(kPaneNoFloatable);
    EXPECT_TRUE(site.manager.TogglePaneDocking(panes.right, site.manager.GetPaneHolder(panes.right, FALSE)));
    EXPECT_FALSE(FrameOf(panes.right));
}

TEST(CXTPDockingPaneWindowsTest, BarsCursorsAndDrags)
{
    DockingFrameSite site(true);
    CXTPDockingPane* a = site.manager.CreatePane(253, CRect(0, 0, 100, 150), kDockLeft);
    CXTPDockingPane* b = site.manager.CreatePane(254, CRect(0, 0, 300, 150), kDockRight, a);
    site.Idle();
    // Two panes beside each other and the client: the top row holds client and one splitter.
    std::vector<CXTPDockingPaneSplitterWnd*> bars = BarsOf(site.GetSafeHwnd());
    CXTPDockingPaneSplitterWnd* bar = nullptr;
    for (CXTPDockingPaneSplitterWnd* candidate : bars)
        if (candidate->GetFirst() == TabbedOf(a))
            bar = candidate;
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetSecond(), TabbedOf(b));
    // A closed pane leaves an empty container: no bar next to it.
    const size_t withAll = bars.size();
    site.manager.ClosePane(b);
    site.Idle();
    EXPECT_EQ(BarsOf(site.GetSafeHwnd()).size(), withAll - 1);
    site.manager.ShowPane(b);
    site.Idle();
    bars = BarsOf(site.GetSafeHwnd());
    bar = nullptr;
    for (CXTPDockingPaneSplitterWnd* candidate : bars)
        if (candidate->GetFirst() == TabbedOf(a))
            bar = candidate;
    ASSERT_TRUE(bar);

    // Cursors: the resize cursor while the bar can move, the arrow when locked.
    HCURSOR resize = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9970));
    ASSERT_TRUE(resize);
    EXPECT_EQ(bar->GetCursor(), resize);
    ::SetCursor(nullptr);
    EXPECT_TRUE(::SendMessageA(bar->GetSafeHwnd(), WM_SETCURSOR, (WPARAM)bar->GetSafeHwnd(),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), resize);
    site.manager.LockSplitters(TRUE);
    ::SendMessageA(bar->GetSafeHwnd(), WM_SETCURSOR, (WPARAM)bar->GetSafeHwnd(),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), resize);
    // Locked: a press does nothing.
    const CSize locked = TabbedOf(a)->GetDockingSize();
    ::PostMessageA(bar->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, PackPoint(CPoint(40, 5)));
    ::SendMessageA(bar->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(CPoint(1, 5)));
    EXPECT_EQ(TabbedOf(a)->GetDockingSize(), locked);
    PumpQueued();
    site.manager.LockSplitters(FALSE);

    // Tracked: the released position applies, laid out at idle time.
    CRect barRect;
    ::GetWindowRect(bar->GetSafeHwnd(), &barRect);
    const int firstBefore = TabbedOf(a)->GetWindowRect().Width();
    ::PostMessageA(bar->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, PackPoint(CPoint(31, 5)));
    ::PostMessageA(bar->GetSafeHwnd(), WM_LBUTTONUP, 0, PackPoint(CPoint(31, 5)));
    ::SendMessageA(bar->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(CPoint(1, 5)));
    site.Idle();
    EXPECT_EQ(TabbedOf(a)->GetWindowRect().Width(), firstBefore + 30);

    // Live: every move lays out at once.
    site.manager.UseSplitterTracker(FALSE);
    bars = BarsOf(site.GetSafeHwnd());
    for (CXTPDockingPaneSplitterWnd* candidate : bars)
        if (candidate->GetFirst() == TabbedOf(a))
            bar = candidate;
    const int passes = site.layoutPasses;
    const int width = TabbedOf(a)->GetWindowRect().Width();
    // Client points are taken where the bar is when they arrive, and it moves with each.
    ::PostMessageA(bar->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, PackPoint(CPoint(-9, 5)));
    ::PostMessageA(bar->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, PackPoint(CPoint(-9, 5)));
    ::PostMessageA(bar->GetSafeHwnd(), WM_LBUTTONUP, 0, PackPoint(CPoint(1, 5)));
    ::SendMessageA(bar->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(CPoint(1, 5)));
    EXPECT_EQ(site.layoutPasses, passes + 2);
    EXPECT_EQ(TabbedOf(a)->GetWindowRect().Width(), width - 20);
    EXPECT_EQ(::GetCapture(), nullptr);
    // A quit ends the loop, keeps the bar where it is and is posted again.
    ::PostQuitMessage(7);
    ::SendMessageA(bar->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(CPoint(1, 5)));
    EXPECT_EQ(TabbedOf(a)->GetWindowRect().Width(), width - 20);
    EXPECT_EQ(::GetCapture(), nullptr);
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

// A pane floated in a running program is laid out by the application's own idle pass, as the
// main frame is: its content must show inside the new frame, not only after a later resize.
TEST(CXTPDockingPaneWindowsTest, AFloatedPaneShowsItsContentAfterTheApplicationsIdlePass)
{
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    constexpr COLORREF kContent = RGB(200, 40, 160);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = ::CreateSolidBrush(kContent);
    wc.lpszClassName = "ZelimTestSolidContent";
    ::RegisterClassA(&wc);

    DockingFrameSite site(true);
    CXTPDockingPane* pane = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    HWND content = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 10, 10,
                                     site.GetSafeHwnd(), nullptr, nullptr, nullptr);
    site.contents.push_back(content);
    pane->Attach(content);
    site.RecalcLayout();
    ASSERT_TRUE(::IsWindowVisible(content));

    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    site.manager.FloatPane(pane, CRect(work.left + 700, work.top + 100, work.left + 900,
                                       work.top + 400));
    CXTPDockingPaneMiniWnd* frame = FrameOf(pane);
    ASSERT_TRUE(frame && frame->GetSafeHwnd());
    CWnd* mainBefore = app->m_pMainWnd;
    app->m_pMainWnd = &site;
    app->OnIdle(0);
    app->m_pMainWnd = mainBefore;

    EXPECT_TRUE(::IsWindowVisible(content));
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    // Middle and near the corners of the client area below the pane's caption.
    const CPoint points[] = {client.CenterPoint(), {client.left + 6, client.bottom - 6},
                             {client.right - 6, client.bottom - 6}};
    HDC screen = ::GetDC(nullptr);
    auto allContent = [&] {
        for (const CPoint& p : points)
            if (::GetPixel(screen, p.x, p.y) != kContent)
                return false;
        return true;
    };
    // A new top-level window reaches the screen a moment after it is shown: the display server
    // maps it in its own time, and no idle pass runs while the test waits.
    for (const DWORD start = ::GetTickCount(); !allContent() && ::GetTickCount() - start < 5000;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::Sleep(50);
    }
    for (const CPoint& p : points)
        EXPECT_EQ(::GetPixel(screen, p.x, p.y), kContent) << "at " << p.x << "," << p.y;
    ::ReleaseDC(nullptr, screen);
}

TEST(CXTPDockingPaneWindowsTest, FloatingFrameWindows)
{
    DockingFrameSite site;
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    CXTPDockingPane* b = site.manager.CreatePane(254, kSitePaneRect, kDockLeft);
    a->SetTitle("Alpha");
    b->SetTitle("Beta");
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    // Wholly left of the work area: moved right onto its edge.
    site.manager.FloatPane(a, CRect(work.left - 400, work.top + 50, work.left - 200, work.top + 250));
    CXTPDockingPaneMiniWnd* frame = FrameOf(a);
    ASSERT_TRUE(frame && frame->GetSafeHwnd());
    CRect rect;
    frame->CWnd::GetWindowRect(&rect);
    EXPECT_EQ(rect.left, work.left);
    EXPECT_EQ(rect.Width(), 200);
    EXPECT_EQ(::GetWindowLongPtrA(frame->GetSafeHwnd(), GWL_STYLE) & 0x80CC0000, 0x80CC0000);

    // One container: the pane's title and no container caption.
    char text[64] = {};
    ::GetWindowTextA(frame->GetSafeHwnd(), text, sizeof(text));
    EXPECT_STREQ(text, "Alpha");
    EXPECT_FALSE(TabbedOf(a)->GetShowCaption());
    // Two containers: both captions and the floating caption.
    site.manager.SetFloatingFrameCaption("Panes");
    CXTPDockingPaneBase* holder = TabbedOf(a);
    site.manager.RedockPane(b, kDockBottom, holder);
    ASSERT_EQ(FrameOf(b), frame);
    ::GetWindowTextA(frame->GetSafeHwnd(), text, sizeof(text));
    EXPECT_STREQ(text, "Panes");
    EXPECT_TRUE(TabbedOf(a)->GetShowCaption());
    EXPECT_TRUE(TabbedOf(b)->GetShowCaption());

    // All panes with option 1: Close greyed; WM_CLOSE keeps the window.
    a->SetOptions(kPaneNoCloseable);
    b->SetOptions(kPaneNoCloseable);
    frame->UpdateCaption();
    EXPECT_FALSE(frame->IsCloseEnabled());
    HMENU menu = ::GetSystemMenu(frame->GetSafeHwnd(), FALSE);
    EXPECT_TRUE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    char item[32] = {};
    ::GetMenuStringA(menu, SC_CLOSE, item, sizeof(item), MF_BYCOMMAND);
    EXPECT_STREQ(item, "&Hide");
    EXPECT_EQ(::GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    site.notes.clear();
    ::SendMessageA(frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(site.Actions().empty());
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
    b->SetOptions(0);
    ::SendMessageA(frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(b->IsClosed());
    EXPECT_FALSE(a->IsClosed());
    EXPECT_TRUE(::IsWindow(frame->GetSafeHwnd()));
}

TEST(CXTPDockingPaneWindowsTest, CollapsedFrameStepsByItsTimers)
{
    DockingFrameSite site;
    site.manager.SetThemedFloatingFrames(TRUE);
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    site.manager.FloatPane(a, CRect(work.left + 40, work.top + 40, work.left + 240, work.top + 300));
    CXTPDockingPaneMiniWnd* frame = FrameOf(a);
    ASSERT_TRUE(frame && frame->GetSafeHwnd());
    const HWND hwnd = frame->GetSafeHwnd();
    ::SetCursorPos(work.right - 2, work.bottom - 2);
    ::SetFocus(nullptr);
    auto height = [&] {
        CRect r;
        ::GetWindowRect(hwnd, &r);
        return r.Height();
    };
    const int full = height();
    // Caption height + 8, unless the system's smallest sizable window is taller: a collapsed
    // frame keeps its sizing border, and the default minimum still applies to it.
    const int smallest = std::max(site.manager.GetPaintManager()->GetCaptionHeight() + 8,
                                  ::GetSystemMetrics(SM_CYMINTRACK));
    frame->ToggleCollapse();
    ASSERT_TRUE(frame->IsCollapsed());
    for (int tick = 1; tick <= 5; ++tick) {
        ::SendMessageA(hwnd, WM_TIMER, CXTPDockingPaneMiniWnd::kTimerCollapseWatch, 0);
        EXPECT_FALSE(frame->IsAnimating()) << tick;
    }
    ::SendMessageA(hwnd, WM_TIMER, CXTPDockingPaneMiniWnd::kTimerCollapseWatch, 0);
    ASSERT_TRUE(frame->IsAnimating());
    for (int step = 7; step >= 0; --step) {
        ::SendMessageA(hwnd, WM_TIMER, CXTPDockingPaneMiniWnd::kTimerCollapseStep, 0);
        EXPECT_EQ(height(), std::max(step * full / 8, smallest)) << step;
    }
    ::SendMessageA(hwnd, WM_TIMER, CXTPDockingPaneMiniWnd::kTimerCollapseStep, 0);
    EXPECT_FALSE(frame->IsAnimating());
    EXPECT_EQ(height(), smallest);

    // Touching the caption grows it back at once; 8 ticks away then start the collapse.
    frame->ExpandOnHover();
    EXPECT_EQ(height(), full);
    EXPECT_EQ(frame->GetCountdown(), 8);

    // Themed frames off: full height again and out of collapsed mode.
    frame->ToggleCollapse();
    frame->ToggleCollapse();
    CollapseFully(hwnd);
    ASSERT_EQ(height(), smallest);
    site.manager.SetThemedFloatingFrames(FALSE);
    EXPECT_FALSE(frame->IsCollapsed());
    EXPECT_EQ(height(), full);
}

// A collapsed frame in use (the focus in it, or the pointer over it) has nothing to count down:
// its watch stops instead of ticking until the frame is left, and goes on when the idle pass
// after the user's leaving finds it left; then the frame collapses.
TEST(CXTPDockingPaneWindowsTest, ACollapsedFrameInUseWaitsToBeLeftWithoutTicking)
{
    struct Case {
        const char* name;
        bool focusIn;
        bool pointerIn;
    } cases[] = {{"the focus in it", true, false}, {"the pointer over it", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockingFrameSite site(true);
        site.manager.SetThemedFloatingFrames(TRUE);
        CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
        const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
        site.manager.FloatPane(a, CRect(work.left + 760, work.top + 100, work.left + 960, work.top + 400));
        site.Idle();
        CXTPDockingPaneMiniWnd* frame = FrameOf(a);
        ASSERT_TRUE(frame && frame->GetSafeHwnd());
        const HWND hwnd = frame->GetSafeHwnd();
        CRect window;
        ::GetWindowRect(hwnd, &window);
        const CPoint away(work.left + 5, work.bottom - 5);
        const CPoint inside = window.CenterPoint();
        ::SetCursorPos(c.pointerIn ? inside.x : away.x, c.pointerIn ? inside.y : away.y);
        ::SetForegroundWindow(hwnd);
        ::SetFocus(c.focusIn ? hwnd : site.GetSafeHwnd());
        // The program's loop: the frame's timers, and an idle pass after any other message.
        int timers = 0;
        auto pump = [&](int ms, const std::function<bool()>& until) {
            const DWORD start = ::GetTickCount();
            while (int(::GetTickCount() - start) < ms && !until()) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                MSG msg;
                bool idleEnds = false;
                while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    timers += msg.message == WM_TIMER && msg.hwnd == hwnd;
                    idleEnds |= msg.message != WM_TIMER && msg.message != WM_PAINT &&
                                msg.message != 0x0118;
                    FwDispatchStep(&msg);
                }
                if (idleEnds)
                    site.Idle();
            }
        };
        frame->ToggleCollapse();
        ASSERT_TRUE(frame->IsCollapsed());
        pump(3000, [&] { return frame->IsWatchWaiting() != FALSE; });
        ASSERT_TRUE(frame->IsWatchWaiting()) << "the watch went on with the frame in use";
        timers = 0;
        pump(600, [] { return false; });
        EXPECT_EQ(timers, 0) << "the watch ticks with nothing to count";
        EXPECT_EQ(frame->GetCurrentStep(), 8);

        // The user leaves: the focus goes to the site, the pointer goes away.
        ::SetFocus(site.GetSafeHwnd());
        ::SetCursorPos(away.x, away.y);
        if (c.focusIn)
            ::PostMessageA(site.GetSafeHwnd(), WM_NULL, 0, 0);  // the click that moved it
        pump(8000, [&] { return frame->GetCurrentStep() < 0; });
        EXPECT_LT(frame->GetCurrentStep(), 0) << "the frame did not collapse once left";
    }
}

TEST(CXTPDockingPaneWindowsTest, DragAndDockDrops)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    site.RecalcLayout();
    const HWND hwnd = site.GetSafeHwnd();
    CXTPDockingPaneContext* context = site.manager.GetDockingContext();
    CRect clientRect = site.manager.GetCurrentLayout()->GetClient()->GetWindowRect();

    // A press that moves 4 pixels or less changes nothing.
    CPoint start = TabbedOf(panes.right)->GetWindowRect().CenterPoint();
    CXTPDockingPaneBase* before = panes.right->GetContainer();
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, start + CPoint(4, -4))));
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, start + CPoint(4, -4))));
    site.notes.clear();
    context->Drag(panes.right, start);
    EXPECT_EQ(panes.right->GetContainer(), before);
    EXPECT_EQ(site.Actions(), std::vector<int>{kActionFloating});
    EXPECT_FALSE(context->IsDesktopHeld());

    // Near the client's top edge: docks at the top, after asking.
    const CPoint nearTop(clientRect.CenterPoint().x, clientRect.top + 5);
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, nearTop)));
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, nearTop)));
    site.notes.clear();
    context->Drag(panes.right, start);
    EXPECT_FALSE(FrameOf(panes.right));
    const std::vector<int> docked = site.Actions();
    ASSERT_FALSE(docked.empty());
    EXPECT_EQ(docked.back(), kActionDocked);
    ASSERT_GE(site.notes.size(), 2u);
    EXPECT_EQ(site.notes[site.notes.size() - 2].action.direction, kDockTop);
    site.Idle();
    EXPECT_EQ(TabbedOf(panes.right)->GetWindowRectInSite().bottom + site.manager.GetPaintManager()->GetSplitterSize(),
              site.manager.GetCurrentLayout()->GetClient()->GetWindowRectInSite().top);

    // Above the screen: floats with its top at 0.
    start = TabbedOf(panes.right)->GetWindowRect().CenterPoint();
    const CPoint high(start.x + 200, -30);
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, high)));
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, high)));
    context->Drag(panes.right, start);
    ASSERT_TRUE(FrameOf(panes.right));
    CRect frameRect;
    FrameOf(panes.right)->CWnd::GetWindowRect(&frameRect);
    EXPECT_EQ(frameRect.top, 0);

    // Another window holding the capture: no drag, and the desktop is let go.
    HWND holder = site.view;
    ::SetCapture(holder);
    site.notes.clear();
    context->Drag(panes.left, TabbedOf(panes.left)->GetWindowRect().CenterPoint());
    EXPECT_FALSE(context->IsDesktopHeld());
    EXPECT_EQ(::GetCapture(), holder);
    ::ReleaseCapture();
    EXPECT_FALSE(FrameOf(panes.left));
}

TEST(CXTPDockingPaneWindowsTest, CtrlFloatsAndLeavingEveryWorkAreaStopsFollowing)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    site.RecalcLayout();
    const HWND hwnd = site.GetSafeHwnd();
    CXTPDockingPaneContext* context = site.manager.GetDockingContext();
    const CRect clientRect = site.manager.GetCurrentLayout()->GetClient()->GetWindowRect();
    const CPoint start = TabbedOf(panes.right)->GetWindowRect().CenterPoint();
    const CPoint nearTop(clientRect.CenterPoint().x, clientRect.top + 5);

    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, nearTop)));
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, nearTop)));
    context->Drag(panes.right, start);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(FrameOf(panes.right));

    // Far outside every work area the floating rectangle stays where it last was.
    const CPoint from = TabbedOf(panes.left)->GetWindowRect().CenterPoint();
    const CPoint away(from.x + 60, from.y + 40);
    const CPoint gone(-30000, -30000);
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, away)));
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, gone)));
    ::PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    const CRect original = panes.left->GetWindowRect();
    context->Drag(panes.left, from);
    CRect expected = original;
    CXTPDockingPaneContext::AdjustRectangle(expected, from);
    expected.OffsetRect(60, 40);
    EXPECT_EQ(context->GetFloatingRect(), expected);
    EXPECT_FALSE(FrameOf(panes.left));  // Escape cancelled
}

TEST(CXTPDockingPaneWindowsTest, Screenshot)
{
    DockingFrameSite site(true, CRect(20, 20, 700, 500));
    ThreePanes panes(site);
    panes.left->SetTitle("Left");
    panes.second->SetTitle("Second");
    panes.right->SetTitle("Right");
    CXTPDockingPane* bottom = site.manager.CreatePane(259, CRect(0, 0, 200, 100), kDockBottom, panes.right);
    bottom->SetTitle("Help");
    site.manager.SetThemedFloatingFrames(TRUE);
    CXTPDockingPane* open = site.manager.CreatePane(260, kSitePaneRect, kDockLeft);
    open->SetTitle("Open frame");
    CXTPDockingPane* collapsed = site.manager.CreatePane(261, kSitePaneRect, kDockLeft);
    collapsed->SetTitle("Collapsed frame");
    site.manager.FloatPane(open, CRect(740, 60, 960, 300));
    site.manager.FloatPane(collapsed, CRect(740, 340, 960, 560));
    site.Idle();
    FrameOf(collapsed)->ToggleCollapse();
    ::SetCursorPos(1270, 1010);
    const HWND frame = FrameOf(collapsed)->GetSafeHwnd();
    CollapseFully(frame);
    CXTPDockingPane* hiddenPane = site.manager.CreatePane(262, CRect(0, 0, 170, 120), kDockBottom);
    hiddenPane->SetTitle("Auto-hidden");
    site.Idle();
    site.manager.ToggleAutoHide(hiddenPane);
    site.Idle();
    CXTPDockingPaneAutoHidePanel* panel = site.manager.GetCurrentLayout()->GetAutoHidePanel(kDockBottom);
    ASSERT_TRUE(panel);
    panel->ShowPane(hiddenPane, FALSE);
    CXTPDockingPaneAutoHideWnd* out = panel->GetActiveWindow();
    ASSERT_TRUE(out);
    for (int tick = 0; tick < 8; ++tick)
        ::SendMessageA(out->GetSafeHwnd(), WM_TIMER, CXTPDockingPaneAutoHideWnd::kTimerSlideOut, 0);
    // The cursor over the slid-out pane keeps it out while the screen is taken.
    CRect outRect;
    out->CWnd::GetWindowRect(&outRect);
    ::SetCursorPos(outRect.CenterPoint().x, outRect.CenterPoint().y);
    PumpQueued();
    for (HWND h : {site.GetSafeHwnd(), FrameOf(open)->GetSafeHwnd(), frame})
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpQueued();
    SaveScreenshot(::GetDesktopWindow(), "docking-windows");
    EXPECT_TRUE(FrameOf(collapsed)->IsCollapsed());
    EXPECT_EQ(panel->GetActiveWindow(), out);

    // What the screen shows: each docked container as its theme draws it (caption, buttons
    // and tabs, around the content window), with a title written in it.
    const CRect screenRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    DibSurface screen(screenRect.Width(), screenRect.Height());
    HDC desktop = ::GetDC(nullptr);
    ::BitBlt(screen.dc, 0, 0, screenRect.Width(), screenRect.Height(), desktop, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, desktop);
    for (CXTPDockingPane* pane : {panes.left, panes.right, bottom}) {
        SCOPED_TRACE(pane->GetTitle().GetString());
        CXTPDockingPaneTabbedContainer* container = TabbedOf(pane);
        ASSERT_TRUE(container && container->GetSafeHwnd());
        CRect client;
        container->GetClientRect(&client);
        ASSERT_FALSE(client.IsRectEmpty());
        DibSurface direct(client.Width(), client.Height());
        site.manager.GetPaintManager()->DrawPane(&direct.dc, container, client);
        CRect content;
        ::GetWindowRect(container->GetSelected()->GetHwnd(), &content);
        container->ScreenToClient(&content);
        CPoint origin(0, 0);
        container->ClientToScreen(&origin);
        int compared = 0, differ = 0;
        std::vector<COLORREF> colours;
        for (int y = 0; y < client.Height(); ++y) {
            for (int x = 0; x < client.Width(); ++x) {
                const CPoint at = origin + CPoint(x, y);
                if (content.PtInRect(CPoint(x, y)) || !screenRect.PtInRect(at) ||
                    ::WindowFromPoint(at) != container->GetSafeHwnd())
                    continue;
                ++compared;
                const COLORREF shown = screen.Pixel(at.x, at.y);
                differ += shown != direct.Pixel(x, y);
                if (std::find(colours.begin(), colours.end(), shown) == colours.end())
                    colours.push_back(shown);
            }
        }
        EXPECT_GT(compared, client.Width() * 10) << "the container's own parts are on the screen";
        EXPECT_EQ(differ, 0) << "of " << compared;
        EXPECT_GT(colours.size(), 3u) << "caption, text and frame";
        EXPECT_FALSE(content.IsRectEmpty());
        EXPECT_TRUE(::IsWindowVisible(container->GetSelected()->GetHwnd()));
    }
    // The slid-out pane lies over the site; the open frame shows, the collapsed one keeps only
    // its caption.
    const CPoint outCentre = outRect.CenterPoint();
    const HWND top = ::WindowFromPoint(outCentre);
    EXPECT_TRUE(top == out->GetSafeHwnd() || ::IsChild(out->GetSafeHwnd(), top));
    CRect openRect, collapsedRect;
    FrameOf(open)->GetWindowRect(&openRect);
    ::GetWindowRect(frame, &collapsedRect);
    EXPECT_TRUE(FrameOf(open)->IsWindowVisible());
    EXPECT_GT(openRect.Height(), 150);
    EXPECT_LT(collapsedRect.Height(), 60);
    EXPECT_EQ(collapsedRect.Width(), openRect.Width());
}

TEST(CXTPDockingPaneWindowsTest, FloatingFrameMinMaxInfoBoundsItsSize)
{
    DockingFrameSite site;
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    a->SetMinTrackSize(CSize(180, 140));
    a->SetMaxTrackSize(CSize(260, 220));
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    site.manager.FloatPane(a, CRect(work.left + 40, work.top + 40, work.left + 260, work.top + 240));
    CXTPDockingPaneMiniWnd* frame = FrameOf(a);
    ASSERT_TRUE(frame && frame->GetSafeHwnd() && frame->GetTopContainer());
    const HWND hwnd = frame->GetSafeHwnd();
    auto extra = [&] {
        CRect window, client;
        ::GetWindowRect(hwnd, &window);
        ::GetClientRect(hwnd, &client);
        return CSize(window.Width() - client.Width(), window.Height() - client.Height());
    };
    XTPMinMax limits;
    frame->GetTopContainer()->GetMinMaxInfo(limits);
    ASSERT_GE(limits.minTrack.x, 180);
    ASSERT_LE(limits.maxTrack.y, 32000);
    const CSize e = extra();
    EXPECT_GT(e.cy, 0);

    struct {
        const char* name;
        POINT minGiven, maxGiven, minWanted, maxWanted;
    } cases[] = {
        {"the sums", {1, 1}, {5000, 5000},
         {limits.minTrack.x + e.cx, limits.minTrack.y + e.cy}, {limits.maxTrack.x + e.cx, limits.maxTrack.y + e.cy}},
        {"larger minimum and smaller maximum given", {1000, 900}, {100, 90}, {1000, 900}, {100, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MINMAXINFO info{};
        info.ptMinTrackSize = c.minGiven;
        info.ptMaxTrackSize = c.maxGiven;
        ::SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, c.minWanted.x);
        EXPECT_EQ(info.ptMinTrackSize.y, c.minWanted.y);
        EXPECT_EQ(info.ptMaxTrackSize.x, c.maxWanted.x);
        EXPECT_EQ(info.ptMaxTrackSize.y, c.maxWanted.y);
    }

    // The system keeps a resized frame within them.
    auto sizeTo = [&](int cx, int cy) {
        ::SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect r;
        ::GetWindowRect(hwnd, &r);
        return r.Size();
    };
    EXPECT_EQ(sizeTo(20, 20), CSize(limits.minTrack.x + e.cx, limits.minTrack.y + e.cy));
    EXPECT_EQ(sizeTo(2000, 2000), CSize(limits.maxTrack.x + e.cx, limits.maxTrack.y + e.cy));

    // Collapsed: the given values stand.
    site.manager.SetThemedFloatingFrames(TRUE);
    frame->ToggleCollapse();
    ASSERT_TRUE(frame->IsCollapsed());
    MINMAXINFO info{};
    info.ptMinTrackSize = POINT{1, 1};
    info.ptMaxTrackSize = POINT{5000, 5000};
    ::SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 1);
    EXPECT_EQ(info.ptMaxTrackSize.y, 5000);
}

// A themed floating frame looks active while the focus is inside it, as its idle update finds,
// whichever window the system made active.
TEST(CXTPDockingPaneWindowsTest, ThemedFrameCaptionFollowsTheFocusFoundAtIdle)
{
    DockingFrameSite site(true);
    site.manager.SetThemedFloatingFrames(TRUE);
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    site.manager.FloatPane(a, CRect(work.left + 760, work.top + 100, work.left + 960, work.top + 300));
    site.Idle();
    CXTPDockingPaneMiniWnd* frame = FrameOf(a);
    ASSERT_TRUE(frame && frame->GetSafeHwnd());
    const HWND hwnd = frame->GetSafeHwnd();
    const HWND content = a->GetHwnd();
    ASSERT_TRUE(content && ::IsChild(hwnd, content));
    CXTPDockingPanePaintManager* paint = site.manager.GetPaintManager();
    const COLORREF activeColour = paint->GetColor(COLOR_ACTIVECAPTION);
    const COLORREF inactiveColour = paint->GetColor(COLOR_INACTIVECAPTION);
    ASSERT_NE(activeColour, inactiveColour);
    // The default look's caption face, just inside its frames, left of the title.
    using XTPDockingPanePaintThemes::CXTPDockingPaneDefaultTheme;
    ASSERT_NE(dynamic_cast<CXTPDockingPaneDefaultTheme*>(paint), nullptr);
    auto captionFace = [&] {
        DibSurface sheet(200, 60);
        paint->DrawFloatingFrame(&sheet.dc, frame, CRect(0, 0, 200, 200));
        return sheet.Pixel(5, 3 + paint->GetCaptionHeight() / 2);
    };

    struct Step {
        const char* what;
        HWND focus;
        COLORREF face;
    } steps[] = {
        {"focus in the pane", content, activeColour},
        {"the frame stays active, the focus is gone", nullptr, inactiveColour},
        {"focus back in the pane", content, activeColour},
    };
    ::SetActiveWindow(hwnd);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ::SetFocus(s.focus);
        ASSERT_EQ(::GetActiveWindow(), hwnd);
        ::SendMessageA(hwnd, CMiniFrameWnd::kIdleUpdateMessage, TRUE, 0);
        EXPECT_EQ(captionFace(), s.face);
    }
}

TEST(CXTPDockingPaneWindowsTest, ThemedFrameCaptionHitTestButtonsAndDrag)
{
    DockingFrameSite site(true);
    site.manager.SetThemedFloatingFrames(TRUE);
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    // Well away from the site, so no docking target is near.
    site.manager.FloatPane(a, CRect(work.left + 760, work.top + 100, work.left + 960, work.top + 300));
    site.Idle();
    CXTPDockingPaneMiniWnd* frame = FrameOf(a);
    ASSERT_TRUE(frame && frame->GetSafeHwnd());
    const HWND hwnd = frame->GetSafeHwnd();
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpQueued();
    CRect window;
    ::GetWindowRect(hwnd, &window);
    const int caption = site.manager.GetPaintManager()->GetCaptionHeight();

    // The themed caption band answers as caption, the client as client.
    const CPoint inCaption(window.left + 12, window.top + caption + 2);
    EXPECT_EQ(::SendMessageA(hwnd, WM_NCHITTEST, 0, PackPoint(inCaption)), HTCAPTION);
    CRect client;
    ::GetClientRect(hwnd, &client);
    CPoint centre = client.CenterPoint();
    ::ClientToScreen(hwnd, &centre);
    EXPECT_EQ(::SendMessageA(hwnd, WM_NCHITTEST, 0, PackPoint(centre)), HTCLIENT);

    // Caption buttons: a press tracks the button until the release.
    CXTPDockingPaneCaptionButton* close = frame->GetCaptionButtons().FindButton(kCaptionButtonClose);
    CXTPDockingPaneCaptionButton* pin = frame->GetCaptionButtons().FindButton(kCaptionButtonAutoHide);
    ASSERT_TRUE(close && pin);
    ASSERT_FALSE(close->GetRect().IsRectEmpty());
    ASSERT_FALSE(pin->GetRect().IsRectEmpty());
    auto press = [&](CXTPDockingPaneCaptionButton* button, bool releaseOnIt) {
        const CPoint on = window.TopLeft() + button->GetRect().CenterPoint();
        if (!releaseOnIt)
            ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, centre)));
        ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, releaseOnIt ? on : centre)));
        ::SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, PackPoint(on));
        EXPECT_NE(::GetCapture(), hwnd);
    };
    press(close, false);
    EXPECT_FALSE(a->IsClosed());
    press(pin, true);
    EXPECT_TRUE(frame->IsCollapsed());
    press(pin, true);
    EXPECT_FALSE(frame->IsCollapsed());

    // A press on the caption activates the frame and drags its content; here it floats
    // 60, 40 further on.
    const CPoint from(window.left + 12, window.top + caption / 2 + 1);
    const CPoint to = from + CPoint(60, 40);
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, to)));
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, to)));
    site.notes.clear();
    ::SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, PackPoint(from));
    EXPECT_EQ(site.Actions(), (std::vector<int>{kActionFloating, kActionFloated}));
    CRect moved;
    ::GetWindowRect(hwnd, &moved);
    EXPECT_EQ(moved, CRect(window.left + 60, window.top + 40, window.right + 60, window.bottom + 40));
    EXPECT_EQ(::GetActiveWindow(), hwnd);
    EXPECT_EQ(FrameOf(a), frame);

    // Released on the close button: the pane closes.
    ::GetWindowRect(hwnd, &window);
    press(close, true);
    EXPECT_TRUE(a->IsClosed());
}

// A caption button of a floated frame lights while the pointer is over it and goes dark when
// the system tells the pointer left the caption, straight onto the frame's content or away from
// the frame. Nothing looks for the pointer meanwhile: the frame gets no timer.
TEST(CXTPDockingPaneWindowsTest, FloatedCaptionButtonsGoDarkWhenThePointerLeaves)
{
    DockingFrameSite site(true);
    site.manager.SetThemedFloatingFrames(TRUE);
    CXTPDockingPane* a = site.manager.CreatePane(253, kSitePaneRect, kDockLeft);
    const CRect work = CXTPDrawHelpers::GetWorkAreaOfRect(CRect(0, 0, 10, 10));
    site.manager.FloatPane(a, CRect(work.left + 760, work.top + 100, work.left + 960, work.top + 300));
    site.Idle();
    CXTPDockingPaneMiniWnd* frame = FrameOf(a);
    ASSERT_TRUE(frame && frame->GetSafeHwnd());
    const HWND hwnd = frame->GetSafeHwnd();
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpQueued();
    CXTPDockingPaneCaptionButton* pin = frame->GetCaptionButtons().FindButton(kCaptionButtonAutoHide);
    ASSERT_TRUE(pin && !pin->GetRect().IsRectEmpty());
    CRect client;
    ::GetClientRect(hwnd, &client);
    CPoint content = client.CenterPoint();
    ::ClientToScreen(hwnd, &content);
    struct Case {
        const char* name;
        CPoint to;
    } cases[] = {{"onto the content", content}, {"away from the frame", CPoint(5, work.bottom - 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect window;
        ::GetWindowRect(hwnd, &window);
        const CPoint on = window.TopLeft() + pin->GetRect().CenterPoint();
        ::SetCursorPos(on.x, on.y);
        ::SendMessageA(hwnd, WM_NCMOUSEMOVE, HTCAPTION, PackPoint(on));
        ASSERT_TRUE(pin->IsHot());
        int timers = 0;
        auto pump = [&](int ms, const std::function<bool()>& until) {
            const DWORD start = ::GetTickCount();
            while (int(::GetTickCount() - start) < ms && !until()) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                MSG msg;
                while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    timers += msg.message == WM_TIMER && msg.hwnd == hwnd;
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            }
        };
        pump(400, [] { return false; });
        EXPECT_EQ(timers, 0) << "a timer looks for the pointer";
        EXPECT_TRUE(pin->IsHot());
        ::SetCursorPos(c.to.x, c.to.y);
        pump(5000, [&] { return !pin->IsHot(); });
        EXPECT_FALSE(pin->IsHot()) << "the leave was not told";
        EXPECT_EQ(timers, 0);
    }
}

namespace {

// A window that runs a test's action when it receives WM_APP, so an action can run from
// inside a modal loop that dispatches the messages queued before it.
struct ProbeWindow {
    ProbeWindow()
    {
        hwnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbeWindow::Proc)));
    }
    ~ProbeWindow() { ::DestroyWindow(hwnd); }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        auto* self = reinterpret_cast<ProbeWindow*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        if (msg == WM_APP && self && self->action) {
            self->action();
            return 0;
        }
        return ::CallWindowProcA(self->previous, h, msg, w, l);
    }
    HWND hwnd;
    WNDPROC previous;
    std::function<void()> action;
};

// The whole screen as it shows now, read through a desktop context that may draw while the
// desktop's updates are locked.
std::unique_ptr<DibSurface> CaptureScreen()
{
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    auto surface = std::make_unique<DibSurface>(w, h);
    HWND desktop = ::GetDesktopWindow();
    HDC screen = ::GetDCEx(desktop, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    ::BitBlt(surface->dc.GetSafeHdc(), 0, 0, w, h, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(desktop, screen);
    return surface;
}

// Pixels of area that differ between two captures.
int Changed(const DibSurface& a, const DibSurface& b, CRect area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

}  // namespace

TEST(CXTPDockingPaneWindowsTest, DragFramesAreInvertedOnTheScreenAndAttachDrops)
{
    DockingFrameSite site(true);
    ThreePanes panes(site);
    site.RecalcLayout();
    const HWND hwnd = site.GetSafeHwnd();
    CXTPDockingPaneContext* context = site.manager.GetDockingContext();
    ProbeWindow probe;
    std::unique_ptr<DibSurface> during;
    CRect shown;
    BOOL shownAttach = FALSE;
    probe.action = [&] {
        during = CaptureScreen();
        shown = context->GetTargetRect();
        shownAttach = context->IsAttach();
    };
    auto settle = [&] {
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpQueued();
    };
    const CPoint start = TabbedOf(panes.right)->GetWindowRect().CenterPoint();

    // Near the client's top edge: a plain 4-pixel frame of the docking rectangle, erased on
    // Escape.
    const CRect clientRect = site.manager.GetCurrentLayout()->GetClient()->GetWindowRect();
    const CPoint nearTop(clientRect.CenterPoint().x, clientRect.top + 5);
    settle();
    const auto before = CaptureScreen();
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, nearTop)));
    ::PostMessageA(probe.hwnd, WM_APP, 0, 0);
    ::PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    context->Drag(panes.right, start);
    ASSERT_TRUE(during);
    ASSERT_FALSE(shownAttach);
    ASSERT_GT(shown.Width(), 20);
    ASSERT_GT(shown.Height(), 20);
    const auto afterEscape = CaptureScreen();
    {
        const CRect r = shown;
        // Every edge of the frame is half inverted (the halftone pattern); the inside is not.
        const CRect edges[] = {CRect(r.left, r.top + 10, r.left + 4, r.top + 14),
                               CRect(r.right - 4, r.top + 10, r.right, r.top + 14),
                               CRect(r.left + 10, r.top, r.left + 14, r.top + 4),
                               CRect(r.left + 10, r.bottom - 4, r.left + 14, r.bottom)};
        for (const CRect& edge : edges) {
            SCOPED_TRACE(testing::Message() << edge.left << "," << edge.top);
            EXPECT_EQ(Changed(*before, *during, edge), 8);
            EXPECT_EQ(Changed(*before, *afterEscape, edge), 0);
        }
        CRect inside = r;
        inside.DeflateRect(4, 4);
        EXPECT_EQ(Changed(*before, *during, inside), 0);
        CRect around = r;
        around.InflateRect(6, 6);
        EXPECT_EQ(Changed(*before, *afterEscape, around), 0);
    }
    EXPECT_EQ(panes.right->GetContainer(), TabbedOf(panes.right));
    EXPECT_FALSE(FrameOf(panes.right));

    // Over the left container's caption: the tab-shaped frame, and the release attaches.
    CXTPDockingPaneTabbedContainer* leftTabs = TabbedOf(panes.left);
    const CRect target = leftTabs->CXTPDockingPaneBase::GetWindowRect();
    const CPoint onCaption(target.left + 30, target.top + 4);
    during.reset();
    settle();
    const auto beforeAttach = CaptureScreen();
    ::PostMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PackPoint(ClientOf(hwnd, onCaption)));
    ::PostMessageA(probe.hwnd, WM_APP, 0, 0);
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, PackPoint(ClientOf(hwnd, onCaption)));
    site.notes.clear();
    context->Drag(panes.right, start);
    ASSERT_TRUE(during);
    EXPECT_TRUE(shownAttach);
    EXPECT_EQ(shown, target);
    {
        const int e = std::min(target.Height() / 2, 20);
        const int mainBottom = target.bottom - e;
        const int tabLeft = target.left + 5;
        const int tabRight = tabLeft + std::min(target.Width() - 5, 50);
        const int y = mainBottom + e / 2;
        // The tab's own sides below the main frame.
        EXPECT_EQ(Changed(*beforeAttach, *during, CRect(tabLeft, y, tabLeft + 4, y + 2)), 4);
        EXPECT_EQ(Changed(*beforeAttach, *during, CRect(tabRight - 4, y, tabRight, y + 2)), 4);
        // The main frame ends above the tab's height, beside the tab nothing is drawn.
        EXPECT_EQ(Changed(*beforeAttach, *during, CRect(tabRight + 6, y, tabRight + 16, y + 2)), 0);
        // Where tab and main frame meet, the frame is open.
        EXPECT_EQ(Changed(*beforeAttach, *during,
                          CRect(tabLeft + 8, mainBottom - 4, tabRight - 8, mainBottom)), 0);
        // The main frame's bottom beyond the tab is drawn.
        EXPECT_EQ(Changed(*beforeAttach, *during, CRect(tabRight + 6, mainBottom - 4, tabRight + 10, mainBottom)),
                  8);
    }
    EXPECT_EQ(TabbedOf(panes.right), leftTabs);
    EXPECT_EQ(leftTabs->GetItemCount(), 3);
    const std::vector<int> actions = site.Actions();
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back(), kActionAttached);
    EXPECT_NE(std::find(actions.begin(), actions.end(), kActionAttaching), actions.end());
    EXPECT_FALSE(context->IsDesktopHeld());
}
