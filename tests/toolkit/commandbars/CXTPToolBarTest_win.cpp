// The toolbar: loading a toolbar resource, the floating layout's caption buttons, print
// preview, the options popup's check list and the reset.
#include "tests/toolkit/commandbars/CommandBarsTestSupport.h"

#include "platform/fw/CWinApp.h"
#include "toolkit/commandbars/CXTPDockBar.h"
#include "toolkit/commandbars/CXTPToolBar.h"
#include "tests/toolkit/ResourceReaderScope.h"
#include "toolkit/common/CXTPImageManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Toolbar resources of the test, read through the icon store's reader.
struct ToolBarResourceScope : ResourceReaderScope {
    void ToolBar(UINT id, std::vector<WORD> ids, WORD cx, WORD cy)
    {
        Resources()[{241, id}] = ToolBarLayout(std::move(ids), cx, cy);
    }
    // A packed 24-bit strip of n grey images.
    void Bitmap(UINT id, int n, int cx, int cy)
    {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = n * cx;
        h.biHeight = cy;
        h.biPlanes = 1;
        h.biBitCount = 24;
        const int stride = (n * cx * 3 + 3) / 4 * 4;
        Bytes bytes(40 + static_cast<size_t>(stride) * cy, 0x80);
        std::memcpy(bytes.data(), &h, 40);
        Resources()[{2, id}] = bytes;
    }
};

std::string Ids(CXTPCommandBar* bar)
{
    std::string out;
    for (int i = 0; i < bar->GetControlCount(); ++i) {
        CXTPControl* c = bar->GetControl(i);
        out += (c->GetBeginGroup() ? "|" : " ") + std::to_string(c->GetID());
    }
    return out;
}

// Answers every framework message box with a chosen button and counts them.
class AnsweringApp : public CWinApp {
public:
    AnsweringApp() : CWinApp("ZELIM test") {}
    int DoMessageBox(const char* text, UINT type, UINT) override
    {
        asked.push_back(text);
        types.push_back(type);
        return answer;
    }
    int answer = IDCANCEL;
    std::vector<std::string> asked;
    std::vector<UINT> types;
};

// A toolbar with buttons 101-104 whose original set is kept, as after a resource load.
struct ToolBarFixture : ::testing::Test {
    void SetUp() override
    {
        EnsurePaintManager();
        ::SetCursorPos(1270, 1010);
        resources.ToolBar(300, {101, 102, 0, 103, 104}, 16, 15);
        bar.SetTitle("Standard");
        ASSERT_TRUE(bar.LoadToolBar(300, FALSE));
    }
    std::string Checks(CXTPCommandBar* popup)
    {
        std::string out;
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* item = popup->GetControl(i);
            out += (i ? " " : "") + std::to_string(item->GetID());
            out += !item->GetEnabled() ? "-" : item->GetChecked() ? "v" : "x";
        }
        return out;
    }
    CXTPCommandBar* NewPopup()
    {
        popups.push_back(CXTPPopupBar::CreatePopupBar(nullptr));
        return popups.back();
    }
    void TearDown() override
    {
        for (CXTPCommandBar* p : popups)
            p->InternalRelease();
    }

    ToolBarResourceScope resources;
    CXTPToolBar bar;
    std::vector<CXTPCommandBar*> popups;
};

}  // namespace

TEST_F(ToolBarFixture, ResourceItemsBecomeControlsWithGroups)
{
    resources.ToolBar(301, {1, 0, 2}, 16, 15);
    CXTPToolBar other;
    ASSERT_TRUE(other.LoadToolBar(301, FALSE));
    EXPECT_EQ(Ids(&other), " 1|2");
    EXPECT_EQ(other.GetBarID(), 301u);
    ASSERT_NE(other.GetControls()->GetOriginalControls(), nullptr);
    EXPECT_EQ(other.GetControls()->GetOriginalControls()->GetCount(), 2);
    // A trailing separator starts no group; a missing resource fails with no controls.
    resources.ToolBar(302, {1, 2, 0}, 16, 15);
    ASSERT_TRUE(other.LoadToolBar(302, FALSE));
    EXPECT_EQ(Ids(&other), " 1 2");
    EXPECT_FALSE(other.LoadToolBar(399, FALSE));
    EXPECT_EQ(other.GetControlCount(), 0);
}

TEST_F(ToolBarFixture, ImageWidthSetsTheIconSizeUnlessSixteen)
{
    resources.ToolBar(310, {1, 2}, 24, 24);
    resources.Bitmap(310, 2, 24, 24);
    resources.ToolBar(311, {1, 2}, 16, 15);
    resources.Bitmap(311, 2, 16, 15);
    CXTPImageManager* images = new CXTPImageManager;
    CXTPToolBar large, small;
    large.SetImageManager(images);
    ASSERT_TRUE(large.LoadToolBar(310, TRUE));
    EXPECT_EQ(large.GetIconSize(), CSize(24, 24));
    EXPECT_NE(images->GetImage(1, 24), nullptr);
    small.SetImageManager(new CXTPImageManager);
    ASSERT_TRUE(small.LoadToolBar(311, TRUE));
    EXPECT_EQ(small.GetIconSize(), CSize(16, 16));  // not set: the default
    // Icons that cannot load fail the load; the buttons built before stay.
    resources.ToolBar(312, {1, 2}, 16, 15);
    EXPECT_FALSE(small.LoadToolBar(312, TRUE));
    EXPECT_EQ(Ids(&small), " 1 2");
}

TEST_F(ToolBarFixture, FloatingCloseableBarHasCloseThenExpandInItsCaption)
{
    CommandSite site;
    bar.EnableDocking(0x3F);
    ASSERT_TRUE(bar.SetDockingState(&site, TRUE));
    const CSize size = bar.CalcDynamicLayout(-1, XTP_LM_HORZ | XTP_LM_MRUWIDTH | XTP_LM_COMMIT);
    CXTPControl* hide = bar.FindSpecialControl(XTP_ID_TOOLBAR_HIDE);
    CXTPControl* expand = bar.FindSpecialControl(XTP_ID_TOOLBAR_EXPAND);
    ASSERT_NE(hide, nullptr);
    ASSERT_NE(expand, nullptr);
    EXPECT_TRUE(hide->IsTemporary());
    const CRect close = hide->GetRect();
    EXPECT_EQ(close.right, size.cx - 3);
    EXPECT_EQ(close.top, 3);
    EXPECT_EQ(close.Width(), close.Height());
    const CRect options = expand->GetRect();
    EXPECT_EQ(options.right, close.left);
    EXPECT_EQ(options.top, 3);
    EXPECT_TRUE(expand->GetWrap());
    EXPECT_TRUE(hide->IsVisible());
    // Every button lies below the caption.
    for (int i = 0; i < bar.GetControlCount(); ++i) {
        if (!bar.GetControl(i)->IsTemporary()) {
            EXPECT_GE(bar.GetControl(i)->GetRect().top, close.bottom);
        }
    }
    // Executing the close button hides the bar.
    hide->OnExecute();
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(bar.IsWindowVisible());

    // A bar that cannot be closed gets the expand button only; the menu bar neither.
    CXTPToolBar fixed;
    fixed.SetCloseable(FALSE);
    fixed.LoadToolBar(300, FALSE);
    fixed.CalcDynamicLayout(-1, XTP_LM_HORZ | XTP_LM_COMMIT);
    EXPECT_EQ(fixed.FindSpecialControl(XTP_ID_TOOLBAR_HIDE), nullptr);
    EXPECT_NE(fixed.FindSpecialControl(XTP_ID_TOOLBAR_EXPAND), nullptr);
    struct MenuToolBar : CXTPToolBar {
        MenuToolBar() { m_barType = kBarTypeMenuBar; }
    } menu;
    menu.LoadToolBar(300, FALSE);
    menu.CalcDynamicLayout(-1, XTP_LM_HORZ | XTP_LM_COMMIT);
    EXPECT_EQ(menu.FindSpecialControl(XTP_ID_TOOLBAR_HIDE), nullptr);
    EXPECT_EQ(menu.FindSpecialControl(XTP_ID_TOOLBAR_EXPAND), nullptr);
    bar.DestroyWindow();
}

TEST_F(ToolBarFixture, PrintPreviewHidesAndRestoresOnlyVisibleBars)
{
    CommandSite site;
    CXTPToolBar hidden;
    hidden.LoadToolBar(300, FALSE);
    ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 200, 26)));
    ASSERT_TRUE(hidden.Create(&site, CRect(0, 30, 200, 56)));
    hidden.SetVisible(FALSE);
    for (CXTPToolBar* b : {&bar, &hidden})
        b->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(bar.IsWindowVisible());
    // Entering twice changes nothing: leaving still restores.
    bar.OnSetPreviewMode(TRUE);
    for (CXTPToolBar* b : {&bar, &hidden})
        b->OnSetPreviewMode(FALSE);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_FALSE(hidden.IsWindowVisible());
    bar.DestroyWindow();
    hidden.DestroyWindow();
}

TEST_F(ToolBarFixture, CheckListHidesAndRestoresButtonsInPlace)
{
    CXTPCommandBar* list = NewPopup();
    bar.FillCustomizePopup(list);
    // Every button checked, then "Reset" (the bar is built-in and has an original set).
    EXPECT_EQ(Checks(list), "101v 102v 103v 104v 0x");
    CXTPControl* reset = list->GetControl(4);
    EXPECT_EQ(std::string(reset->GetCaption()), "Reset");
    EXPECT_TRUE(reset->GetBeginGroup());

    // Unchecking 102 hides it on the bar and keeps it in the list.
    list->GetControl(1)->OnExecute();
    EXPECT_EQ(bar.GetControl(1)->GetHideFlags() & kHideCustomize, kHideCustomize);
    EXPECT_FALSE(list->GetControl(1)->GetChecked());
    CXTPCommandBar* again = NewPopup();
    bar.FillCustomizePopup(again);
    EXPECT_EQ(Checks(again), "101v 102x 103v 104v 0x");
    EXPECT_EQ(Ids(&bar), " 101 102|103 104");
    // Checking it again shows it at its place.
    again->GetControl(1)->OnExecute();
    EXPECT_TRUE(bar.GetControl(1)->IsVisible());
    EXPECT_EQ(bar.GetControl(1)->GetID(), 102);
}

TEST_F(ToolBarFixture, RemovedButtonsReturnHiddenAndAddedOnesAreDisabled)
{
    bar.GetControls()->RemoveAt(2);  // 103, removed by customisation
    bar.GetControls()->Add(kControlButton, 900);  // added by customisation
    CXTPCommandBar* list = NewPopup();
    bar.FillCustomizePopup(list);
    EXPECT_EQ(Checks(list), "101v 102v 103x 104v 900- 0x");
    // 103 is back on the bar in its place, hidden by the user.
    EXPECT_EQ(Ids(&bar), " 101 102|103 104 900");
    EXPECT_EQ(bar.GetControl(2)->GetHideFlags(), kHideCustomize);

    // A tear-off bar or one without original set offers no reset.
    CXTPToolBar loose;
    loose.GetControls()->Add(kControlButton, 5);
    CXTPCommandBar* looseList = NewPopup();
    loose.FillCustomizePopup(looseList);
    EXPECT_EQ(Checks(looseList), "5-");
}

TEST_F(ToolBarFixture, ResetAsksFirstAndCancelChangesNothing)
{
    AnsweringApp app;
    bar.GetControls()->RemoveAt(0);
    // Without a bar id nothing is asked and nothing changes.
    bar.SetBarID(0);
    bar.ResetToolBar();
    EXPECT_TRUE(app.asked.empty());
    EXPECT_EQ(Ids(&bar), " 102|103 104");
    bar.SetBarID(300);
    app.answer = IDCANCEL;
    bar.ResetToolBar();
    ASSERT_EQ(app.asked.size(), 1u);
    EXPECT_EQ(app.asked[0], "Are you sure you want to reset the changes made to the 'Standard' toolbar?");
    EXPECT_EQ(app.types[0], (UINT)(MB_OKCANCEL | MB_ICONEXCLAMATION));
    EXPECT_EQ(Ids(&bar), " 102|103 104");
    app.answer = IDOK;
    bar.ResetToolBar();
    EXPECT_EQ(Ids(&bar), " 101 102|103 104");
    // A bar the user made is never reset.
    bar.SetBuiltIn(FALSE);
    bar.GetControls()->RemoveAt(0);
    bar.ResetToolBar();
    EXPECT_EQ(app.asked.size(), 2u);
}

TEST_F(ToolBarFixture, OptionsPopupOfABarWhoseButtonsFit)
{
    CommandSite site;
    bar.EnableDocking(0x3F);
    ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 400, 30)));
    bar.CalcDockingLayout(400, XTP_LM_HORZ | XTP_LM_HORZDOCK | XTP_LM_HIDEWRAP | XTP_LM_COMMIT);
    auto* expand = dynamic_cast<CXTPToolBar::CXTPControlExpandButton*>(
        bar.FindSpecialControl(XTP_ID_TOOLBAR_EXPAND));
    ASSERT_NE(expand, nullptr);
    EXPECT_FALSE(expand->GetHasHiddenControls());
    ASSERT_TRUE(expand->OnSetPopup(TRUE));
    CXTPCommandBar* popup = expand->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetControlCount(), 1);
    EXPECT_EQ(std::string(popup->GetControl(0)->GetCaption()), "&Add or Remove Buttons");
    EXPECT_FALSE(popup->GetControl(0)->GetBeginGroup());
    EXPECT_FALSE(popup->IsCustomizable());
    expand->OnSetPopup(FALSE);
    bar.DestroyWindow();
}

// The window's kind follows the docking state: a popup owned by the site while floating, a
// child when docked; the style bit 0x100 a window gets when it floats stays with it.
TEST(CXTPToolBarDockingState, FloatingAndDockedWindowStyles)
{
    EnsurePaintManager();
    CommandSite site;
    CXTPToolBar bar;
    bar.EnableDocking(0x3F);
    struct Step {
        const char* name;
        BOOL floating;
    };
    const Step steps[] = {{"created docked", FALSE}, {"floated", TRUE}, {"docked again", FALSE},
                          {"floated again", TRUE}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(bar.SetDockingState(&site, step.floating));
        const DWORD style = bar.GetStyle();
        EXPECT_EQ((style & WS_POPUP) != 0, step.floating != FALSE);
        EXPECT_EQ((style & WS_CHILD) != 0, step.floating == FALSE);
        EXPECT_TRUE(style & XTP_FLOATING_STYLE_BIT);
        EXPECT_TRUE(style & WS_CLIPSIBLINGS);
        if (step.floating)
            EXPECT_EQ(::GetWindow(bar.m_hWnd, GW_OWNER), site.GetSafeHwnd());
    }
    bar.DestroyWindow();
}

// A bar given the keyboard focus tracks by keyboard and remembers the window that lost the
// focus; Escape ends tracking and the focus goes on to the parent's next tab item.
TEST(CXTPToolBarFocus, EscapeMovesTheFocusToTheNextTabItem)
{
    EnsurePaintManager();
    CommandSite site;
    CWnd before, next;
    ASSERT_TRUE(before.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 220),
                                &site, 77));
    ASSERT_TRUE(next.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                              CRect(10, 240, 100, 260), &site, 78));
    CXTPToolBar bar;
    ASSERT_TRUE(bar.Create(&site, CRect(0, 0, 200, 26)));
    bar.GetControls()->Add(kControlButton, 4001);
    bar.GetControls()->Add(kControlButton, 4002);
    ::SetForegroundWindow(site.GetSafeHwnd());
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_ESCAPE;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;

    // From a window without a tab stop, and from the tab item itself.
    for (CWnd* from : {&before, &next}) {
        SCOPED_TRACE(from == &before ? "from the first edit" : "from the tab item");
        from->SetFocus();
        PumpPending();
        ASSERT_EQ(::GetFocus(), from->GetSafeHwnd());
        bar.SetFocus();
        ASSERT_TRUE(bar.IsTrackingMode()) << "a bar without docking tracks by keyboard";
        EXPECT_EQ(bar.GetSelectedIndex(), 0);
        EXPECT_EQ(bar.GetRememberedFocus(), from->GetSafeHwnd());
        ::SendInput(2, keys, sizeof(INPUT));
        EXPECT_TRUE(PumpUntil([&] { return !bar.IsTrackingMode(); }));
        EXPECT_EQ(::GetFocus(), next.GetSafeHwnd()) << "the parent's next tab item";
        EXPECT_EQ(bar.GetRememberedFocus(), nullptr) << "forgotten when tracking ends";
    }

    // A window already remembered stays remembered.
    before.SetFocus();
    bar.SetRememberedFocus(site.GetSafeHwnd());
    bar.SetFocus();
    ASSERT_TRUE(bar.IsTrackingMode());
    EXPECT_EQ(bar.GetRememberedFocus(), site.GetSafeHwnd());
    bar.SetTrackingMode(kTrackingOff);
    EXPECT_EQ(::GetFocus(), next.GetSafeHwnd());
    bar.DestroyWindow();
}
