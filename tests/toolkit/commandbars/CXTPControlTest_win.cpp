// The control base: texts, ids, comparison, executing through the site and the press loop.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "toolkit/commandbars/controls/CXTPControlButton.h"

#include <gtest/gtest.h>

namespace {

// A button on a laid-out bar of a visible site.
struct ButtonOnBar : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 300, 30)));
        button = bar.GetControls()->Add(kControlButton, 4001);
        bar.GetControls()->Add(kControlButton, 4002);
        bar.Layout();
        // An empty rectangle would give Centre a point that is not on the button, so the fixture
        // stops here instead of letting mouse tests fail later.
        ASSERT_FALSE(button->GetRect().IsRectEmpty());
    }
    void TearDown() override { bar.DestroyWindow(); }
    CPoint Centre() const { return button->GetRect().CenterPoint(); }
    // Queues a mouse message instead of sending it, so that it waits until the press loop or a
    // pump takes it out. The point is in the bar's client coordinates.
    void Post(UINT msg, CPoint point)
    {
        ::PostMessageA(bar.GetSafeHwnd(), msg, 0, MAKELPARAM(point.x, point.y));
    }

    // Members are destroyed in reverse order, so the site declared first outlives the bar that was
    // created on it.
    CommandSite site;
    TestBar bar;
    CXTPControl* button = nullptr;
};

}  // namespace

TEST(CXTPControl, PromptCaptionAndId)
{
    CXTPControl control;
    // The part before the line break becomes the description, and the part after it becomes both
    // tooltip and caption.
    control.SetPrompt("Opens a picture\nOpen");
    EXPECT_STREQ(control.GetTooltip(), "Open");
    EXPECT_STREQ(control.GetDescription(), "Opens a picture");
    EXPECT_STREQ(control.GetCaption(), "Open");
    // Without a line break the one text serves as all three, and it replaces the caption that was
    // already there.
    control.SetPrompt("Only one");
    EXPECT_STREQ(control.GetTooltip(), "Only one");
    EXPECT_STREQ(control.GetDescription(), "Only one");
    EXPECT_STREQ(control.GetCaption(), "Only one");
    control.SetPrompt("");
    EXPECT_STREQ(control.GetCaption(), "Only one") << "an empty prompt changes nothing";

    // A tab separates the caption from the shortcut text, while the ampersand stays in the
    // caption.
    control.SetCaption("&Save\tCtrl+S");
    EXPECT_STREQ(control.GetCaption(), "&Save");
    EXPECT_STREQ(control.GetShortcutText(), "Ctrl+S");
    control.SetShortcutText("F2");
    EXPECT_STREQ(control.GetShortcutText(), "F2") << "an explicit text wins";
    control.SetCustomCaption("Keep");
    EXPECT_STREQ(control.GetCaption(), "Keep");

    // An empty caption is filled from the string resource of the id.
    CXTPControl named;
    named.SetID(9051);
    EXPECT_STREQ(named.GetCaption(), "Black");
    EXPECT_STREQ(named.GetTooltip(), "Black");
    EXPECT_STREQ(named.GetDescription(), "Black");
    // A control with a caption keeps it; an id without a string keeps the texts.
    named.SetID(9052);
    EXPECT_STREQ(named.GetCaption(), "Black");
    CXTPControl unnamed;
    // No string belongs to this id, so the caption stays empty while the id itself is still taken
    // over.
    unnamed.SetID(54321);
    EXPECT_TRUE(unnamed.GetCaption().IsEmpty());
    EXPECT_EQ(unnamed.GetID(), 54321);
}

TEST(CXTPControl, SameIdAgainDoesNothingAndSameCaptionMarksNoLayout)
{
    EnsurePaintManager();
    CommandSite site;
    TestBar bar;
    ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 200, 30)));
    CXTPControl* control = bar.GetControls()->Add(kControlButton, 54321);
    bar.Layout();
    // With the same id, no string lookup happens even though the caption is empty.
    control->SetID(54321);
    // Layout has just cleared the flag, so a set flag here could only come from the repeated
    // SetID.
    EXPECT_EQ(bar.GetPendingFlags() & CXTPCommandBar::kPendingLayout, 0u);
    control->SetCaption("Text\tF4");
    EXPECT_NE(bar.GetPendingFlags() & CXTPCommandBar::kPendingLayout, 0u);
    bar.Layout();
    // An unchanged caption, shortcut part included, must not ask for another layout; only the
    // first call with this text did.
    control->SetCaption("Text\tF4");
    EXPECT_EQ(bar.GetPendingFlags() & CXTPCommandBar::kPendingLayout, 0u);
    bar.DestroyWindow();
}

TEST(CXTPControl, ComparisonIgnoresStateButNotIdentity)
{
    struct Case {
        const char* name;
        void (*change)(CXTPControl&);
        bool equal;
    };
    // State such as enabled, checked, rectangle and the wrap flag is left out of the comparison.
    // Hide flags are not ignored as a whole: kHideCustomize makes two controls differ, and
    // captions are compared with regard to case.
    const Case cases[] = {
        {"enabled", [](CXTPControl& c) { c.SetEnabled(FALSE); }, true},
        {"checked", [](CXTPControl& c) { c.SetChecked(TRUE); }, true},
        {"rectangle", [](CXTPControl& c) { c.SetRect(CRect(1, 2, 3, 4)); }, true},
        {"wrapped-out flag", [](CXTPControl& c) { c.SetHideFlags(kHideWrap); }, true},
        {"hidden by the user", [](CXTPControl& c) { c.SetHideFlags(kHideCustomize); }, false},
        {"id", [](CXTPControl& c) { c.SetID(99); }, false},
        {"caption case", [](CXTPControl& c) { c.SetCaption("open"); }, false},
        {"group", [](CXTPControl& c) { c.SetBeginGroup(TRUE); }, false},
        {"icon id", [](CXTPControl& c) { c.SetIconId(7); }, false},
        {"custom style", [](CXTPControl& c) { c.SetCustomStyle(kButtonCaption); }, false},
        {"parameter", [](CXTPControl& c) { c.SetParameter("x"); }, false},
        {"description", [](CXTPControl& c) { c.SetDescription("d"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new pair that starts out equal, so the single change made to b decides
        // the result alone.
        CXTPControl a, b;
        a.SetID(5);
        b.SetID(5);
        a.SetCaption("Open");
        b.SetCaption("Open");
        c.change(b);
        EXPECT_EQ(a.IsEqual(&b) != FALSE, c.equal);
    }
}

TEST(CXTPControl, CopyAndClone)
{
    CXTPControlButton source;
    source.SetID(12);
    source.SetCaption("A&b\tF3");
    source.SetChecked(TRUE);
    source.SetTemporary(TRUE);
    source.SetCloseSubMenuOnClick(FALSE);
    // A value in the template map is set so that the copy can be checked for the map's contents as
    // well as for plain fields.
    source.GetDocTemplatesAssigned()[3] = TRUE;
    CXTPControl* clone = source.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CXTPControlButton)));
    EXPECT_TRUE(clone->IsEqual(&source));
    EXPECT_STREQ(clone->GetShortcutText(), "F3");
    EXPECT_TRUE(clone->GetChecked());
    EXPECT_TRUE(clone->IsTemporary());
    EXPECT_FALSE(clone->GetCloseSubMenuOnClick());
    BOOL value = FALSE;
    EXPECT_TRUE(clone->GetDocTemplatesAssigned().Lookup(3, value));
    // A clone belongs to no bar until it is added to one, so the test has to release it itself.
    EXPECT_EQ(clone->GetParent(), nullptr);
    clone->InternalRelease();
}

TEST_F(ButtonOnBar, ExecuteSendsTheNotificationThenTheCommandUnlessAnswered)
{
    button->OnExecute();
    ASSERT_EQ(site.Executes(), std::vector<WPARAM>{4001});
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{4001});
    // The value 2 marks a control that has executed. It stays until the next update pass of the
    // bar.
    EXPECT_EQ(button->GetPressed(), 2);

    site.sent.clear();
    // A nonzero answer to the notification means that the site dealt with it, and the command that
    // would follow is dropped.
    site.executeAnswer = 1;
    button->OnExecute();
    EXPECT_EQ(site.Executes(), std::vector<WPARAM>{4001});
    EXPECT_TRUE(site.Commands().empty()) << "an answered notification sends no command";

    site.sent.clear();
    button->SetID(0);
    button->OnExecute();
    EXPECT_TRUE(site.Executes().empty()) << "id 0 sends nothing";

    // The next update pass clears the executed mark.
    bar.OnUpdateCmdUI(FALSE);
    EXPECT_EQ(button->GetPressed(), 0);
}

TEST_F(ButtonOnBar, PressLoopCases)
{
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, CPoint>> input;
        bool executes;
    };
    const CPoint in = Centre();
    // The bar is 30 high, so y = 200 lies well below the button whatever its width.
    const CPoint out(in.x, 200);
    const Case cases[] = {
        {"release without a move", {{WM_LBUTTONUP, in}}, true},
        {"release outside after moving out", {{WM_MOUSEMOVE, out}, {WM_LBUTTONUP, out}}, false},
        {"moved out and back in", {{WM_MOUSEMOVE, out}, {WM_MOUSEMOVE, in}, {WM_LBUTTONUP, in}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site.sent.clear();
        // The whole input is queued beforehand, because TrackButtonPress runs its own message loop
        // and returns only when the press has ended.
        for (const auto& [msg, point] : c.input)
            Post(msg, point);
        EXPECT_EQ(button->TrackButtonPress() != FALSE, c.executes);
        EXPECT_EQ(!site.Commands().empty(), c.executes);
        // A cancelled press leaves 0 and an executed one leaves the mark 2. The update pass at the
        // end of the loop body clears that mark for the next case.
        EXPECT_EQ(button->GetPressed(), c.executes ? 2 : 0);
        EXPECT_EQ(button->GetSelected(), 0);
        EXPECT_EQ(::GetCapture(), nullptr);
        bar.OnUpdateCmdUI(FALSE);
    }
}

TEST_F(ButtonOnBar, PressLoopEndsWhenCaptureIsLost)
{
    constexpr UINT kSteal = WM_APP + 3;
    struct Stealer : CWnd {
        LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            // This is the same number as kSteal. The capture is taken while the message is being
            // dispatched, which happens inside the press loop.
            if (msg == WM_APP + 3)
                ::SetCapture(m_hWnd);
            return CWnd::WindowProc(msg, wParam, lParam);
        }
    } stealer;
    ASSERT_TRUE(stealer.CreateEx(0, CWnd::DefaultClassName(), "", WS_POPUP, CRect(0, 0, 5, 5),
                                 nullptr, 0));
    // Posted ahead of the button release, so the capture is lost first. Otherwise the release over
    // the button would count as a click.
    stealer.PostMessage(kSteal);
    Post(WM_LBUTTONUP, Centre());
    EXPECT_FALSE(button->TrackButtonPress());
    EXPECT_TRUE(site.Commands().empty());
    // The loop must leave the capture with its new owner when it ends, and not release it on the
    // way out.
    EXPECT_EQ(::GetCapture(), stealer.GetSafeHwnd());
    ::ReleaseCapture();
    // The button release may still be in the queue, so it is handled here while the windows exist.
    PumpPending();
    stealer.DestroyWindow();
}

TEST_F(ButtonOnBar, PressLoopPassesQuitOn)
{
    ::PostQuitMessage(7);
    // WM_QUIT ends the press without executing the button.
    EXPECT_FALSE(button->TrackButtonPress());
    EXPECT_TRUE(site.Commands().empty());
    MSG msg;
    // The loop has to put the quit message back with its exit code of 7, so that an outer message
    // loop ends too. Taking it out here also keeps it away from the tests that follow.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ButtonOnBar, ClickOnAToolbarButtonRunsThePressLoop)
{
    // The release is queued first because SendMessage does not return until the press loop has
    // finished; posted afterwards, it would come too late.
    Post(WM_LBUTTONUP, Centre());
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Centre().x, Centre().y));
    EXPECT_EQ(site.Commands(), std::vector<WPARAM>{4001});
    // A disabled button ignores the click.
    site.sent.clear();
    button->SetEnabled(FALSE);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Centre().x, Centre().y));
    PumpPending();
    EXPECT_TRUE(site.Commands().empty());
}
