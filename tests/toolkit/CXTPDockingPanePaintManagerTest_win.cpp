// The pane paint manager and its themes: colour table, caption and tab strip metrics, caption
// button places, the click tracking loop, default-theme pixels and the Office caption colours.
#include "tests/toolkit/DockingTestSite.h"

#include "tests/toolkit/ScreenshotSupport.h"
#include "toolkit/common/CXTPColorManager.h"
#include "toolkit/common/CXTPImageManager.h"
#include "toolkit/docking/CXTPDockingPaneMiniWnd.h"
#include "toolkit/docking/CXTPDockingPaneThemes.h"
#include "toolkit/docking/CXTPTabPaintManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using XTPDockingPanePaintThemes::CXTPDockingPaneDefaultTheme;
using XTPDockingPanePaintThemes::CXTPDockingPaneOfficeTheme;

// A caption font of the given pixel height.
LOGFONTA FontOfHeight(int height)
{
    LOGFONTA font{};
    // A negative lfHeight asks GDI for a character height, not a cell height. The measured text
    // height can therefore exceed the number passed in, which is why the tests measure the font
    // instead of trusting the argument.
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    lstrcpyA(font.lfFaceName, "Tahoma");
    return font;
}

// Measures the font through the desktop window's DC. GDI reports the font's line height as the
// vertical extent, so a single space is enough. The previous font is selected back before the
// CFont goes out of scope, because a GDI object should not be deleted while a DC still holds it.
int SpaceHeight(const LOGFONTA& lf)
{
    CFont font;
    font.CreateFontIndirect(&lf);
    HDC dc = ::GetDC(::GetDesktopWindow());
    HGDIOBJ old = ::SelectObject(dc, font.m_hObject);
    SIZE s{};
    ::GetTextExtentPoint32A(dc, " ", 1, &s);
    ::SelectObject(dc, old);
    ::ReleaseDC(::GetDesktopWindow(), dc);
    return s.cy;
}

// One docked pane whose container is laid out, so its caption buttons have their places.
struct OnePane {
    // The tabbed container is already there once CreatePane returns, but the caption buttons get
    // their places only from the layout, so LayOut comes last. Tests that place buttons by hand do
    // it after this constructor has run.
    OnePane()
    {
        pane = site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
        pane->SetTitle("Images");
        container = TabbedOf(pane);
        site.LayOut();
    }
    DockingTestSite site;
    CXTPDockingPane* pane;
    CXTPDockingPaneTabbedContainer* container;
};

}  // namespace

// GetColor takes either a colour index or a plain colour. The checks pin the border: 57 is looked
// up in the table, while 58 and 0x123456 come back unchanged.
TEST(CXTPDockingPanePaintManagerTest, ColourTable)
{
    // The theme is given up through InternalRelease instead of delete, so the pointer carries its
    // own deleter. The lambda captures nothing and so converts to the plain function pointer type
    // named in the template argument.
    std::unique_ptr<CXTPDockingPanePaintManager, void (*)(CXTPDockingPanePaintManager*)> theme(
        new CXTPDockingPaneDefaultTheme, [](CXTPDockingPanePaintManager* p) { p->InternalRelease(); });
    EXPECT_EQ(theme->GetColor(58), 58u);
    EXPECT_EQ(theme->GetColor(0x123456), 0x123456u);
    EXPECT_EQ(theme->GetColor(57), CXTPColorManager::Instance()->GetColor(57));
    EXPECT_EQ(theme->GetColor(15), CXTPColorManager::Instance()->GetColor(15));
    const int indices[] = {15, 57};
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    // A count of zero must leave the table alone even though both arrays are filled. The same
    // arrays with a count of 2 then replace entries 15 and 57.
    theme->SetColors(0, indices, colours);
    EXPECT_NE(theme->GetColor(15), RGB(1, 2, 3));
    theme->SetColors(2, indices, colours);
    EXPECT_EQ(theme->GetColor(15), RGB(1, 2, 3));
    EXPECT_EQ(theme->GetColor(57), RGB(4, 5, 6));
    theme->RefreshMetrics();  // the table is copied again from the colour manager
    EXPECT_EQ(theme->GetColor(15), CXTPColorManager::Instance()->GetColor(15));
}

// The caption height is the text height, raised to at least 13, plus 5. A font measuring 12 or
// less gives 18, and one measuring 36 would give 41. The theme is used without a manager, so the
// test releases it itself.
TEST(CXTPDockingPanePaintManagerTest, CaptionAndTabStripHeights)
{
    CXTPDockingPaneDefaultTheme* theme = new CXTPDockingPaneDefaultTheme;
    const LOGFONTA small = FontOfHeight(8);
    // The font mapper decides what the machine really supplies, so the test first makes sure that
    // the small font falls under the minimum. Without this the expected 18 would not follow.
    ASSERT_LE(SpaceHeight(small), 12);
    theme->SetCaptionFont(&small);
    EXPECT_EQ(theme->GetCaptionHeight(), 13 + 5);
    const LOGFONTA large = FontOfHeight(30);
    const int measured = SpaceHeight(large);
    ASSERT_GT(measured, 12);
    theme->SetCaptionFont(&large);
    EXPECT_EQ(theme->GetCaptionHeight(), measured + 5);

    EXPECT_GE(theme->GetTabsHeight(), 24);
    // The tab font belongs to the tab paint manager, so its description is read back from the GDI
    // handle and measured the same way as the caption fonts.
    const int tabText = [&] {
        LOGFONTA lf{};
        ::GetObjectA(theme->GetTabPaintManager()->GetFont()->m_hObject, sizeof(lf), &lf);
        return SpaceHeight(lf);
    }();
    // The strip is the text height plus 10, but at least 24. Text of 14 or less gives 24, and text
    // of 16 gives 26.
    EXPECT_EQ(theme->GetTabsHeight(), std::max(tabText + 10, 24));
    theme->InternalRelease();
}

TEST(CXTPDockingPanePaintManagerTest, CaptionAndClientRectangles)
{
    OnePane one;
    CXTPDockingPanePaintManager* paint = one.site.manager.GetPaintManager();
    // The caption takes three pixels more than its own height from the top of the pane. With a
    // caption height of 18 the content starts at row 21.
    const int band = paint->GetCaptionHeight() + 3;
    CRect r(0, 0, 200, 300);
    paint->AdjustCaptionRect(one.container, r);
    EXPECT_EQ(r, CRect(0, band, 200, 300));

    r = CRect(0, 0, 200, 300);
    paint->AdjustClientRect(one.container, r, TRUE);
    EXPECT_EQ(r, CRect(0, band, 200, 300));  // one pane: no tab strip

    // The flag is read when the rectangle is adjusted, so no new layout is needed before the next
    // check. It is set back because the later checks count on the caption band again.
    paint->m_showCaption = FALSE;
    r = CRect(0, 0, 200, 300);
    paint->AdjustCaptionRect(one.container, r);
    EXPECT_EQ(r.top, 0);
    paint->m_showCaption = TRUE;

    // A second pane brings the tab strip, which takes room at the bottom.
    CXTPDockingPane* second = one.site.manager.CreatePane(254, CRect(0, 0, 200, 150), kDockLeft);
    one.site.manager.AttachToContainer(second, one.container);
    EXPECT_TRUE(one.container->IsTabsVisible());
    r = CRect(0, 0, 200, 300);
    paint->AdjustClientRect(one.container, r, TRUE);
    EXPECT_EQ(r.top, band);
    EXPECT_LT(r.bottom, 300);
    // The strip may overlap its surroundings by a few pixels, so the test sets a lower bound on
    // the room taken and not an exact figure. For a 24 pixel strip at least 20 rows must go.
    EXPECT_GE(300 - r.bottom, paint->GetTabsHeight() - 4);
    // With one pane and always-show-tabs the strip stays.
    one.site.manager.ClosePane(second);
    EXPECT_FALSE(one.container->IsTabsVisible());
    // Visibility of the tabs is worked out when asked for. Setting the flag changes the answer for
    // a container with a single pane at once, with no layout in between.
    paint->m_alwaysShowTabs = TRUE;
    EXPECT_TRUE(one.container->IsTabsVisible());
}

// Buttons are placed from the right edge of the caption towards the left, and the caption
// rectangle is cut down to what is left for the title. DrawCaptionButtons does both, so the places
// are read after drawing.
TEST(CXTPDockingPanePaintManagerTest, CaptionButtonPlaces)
{
    OnePane one;
    CXTPDockingPanePaintManager* paint = one.site.manager.GetPaintManager();
    CXTPDockingPaneCaptionButtons& buttons = one.container->GetCaptionButtons();
    CXTPDockingPaneCaptionButton* close = buttons.FindButton(kCaptionButtonClose);
    CXTPDockingPaneCaptionButton* pin = buttons.FindButton(kCaptionButtonAutoHide);
    DibSurface surface(200, 40);
    ASSERT_EQ(pin->GetState(), kCaptionButtonStateAutoHide);  // set by the docked layout

    CRect caption(0, 0, 198, 20);
    // The button size is 12 and the gap 2. In a caption 20 high the top is (20 - 12) / 2 = 4.
    // Close spans 186 to 198, the gap puts the right edge of the pin at 184 and its left edge at
    // 172, and the title ends one more gap further left at 170.
    paint->DrawCaptionButtons(&surface.dc, buttons, caption, 0, 12, 2);
    EXPECT_EQ(close->GetRect(), CRect(186, 4, 198, 16));
    EXPECT_EQ(pin->GetRect(), CRect(172, 4, 184, 16));
    EXPECT_EQ(caption.right, 172 - 2);

    one.pane->SetOptions(kPaneNoCloseable);
    // The previous call shortened the rectangle to 170, so it has to be reset before every
    // drawing. Otherwise the buttons would be placed from the shortened edge.
    caption = CRect(0, 0, 198, 20);
    paint->DrawCaptionButtons(&surface.dc, buttons, caption, 0, 12, 2);
    // A hidden button gets an empty rectangle instead of keeping its old one, so a hit test on it
    // cannot succeed at a place where nothing is drawn.
    EXPECT_TRUE(close->GetRect().IsRectEmpty());
    EXPECT_EQ(pin->GetRect(), CRect(186, 4, 198, 16));  // the pin takes the rightmost place

    one.pane->SetOptions(kPaneNoCloseable | kPaneNoHideable);
    caption = CRect(0, 0, 198, 20);
    paint->DrawCaptionButtons(&surface.dc, buttons, caption, 0, 12, 2);
    EXPECT_EQ(caption, CRect(0, 0, 198, 20));  // no visible button: unchanged
    EXPECT_TRUE(pin->GetRect().IsRectEmpty());
}

// Click runs its own message loop and returns once the click is decided. The input therefore has
// to be in the queue before the call. TRUE means that the button was released over the button's
// rectangle.
TEST(CXTPDockingPanePaintManagerTest, ClickTracking)
{
    OnePane one;
    CXTPDockingPaneCaptionButton* close =
        one.container->GetCaptionButtons().FindButton(kCaptionButtonClose);
    // A fixed rectangle makes the posted coordinates independent of the layout: 15,15 and 12,20
    // fall inside, 60,60 outside.
    close->SetRect(CRect(10, 10, 22, 22));
    const HWND hwnd = one.container->GetSafeHwnd();
    const CPoint inside(15, 15);
    const LPARAM outside = MAKELPARAM(60, 60);
    struct Posted {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each list ends with a message that settles the click. A new case needs one too, or Click
    // would go on waiting for input.
    struct Case {
        const char* name;
        std::vector<Posted> posted;
        BOOL result;
    } cases[] = {
        {"release over the button", {{hwnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 15)}}, TRUE},
        {"release outside",
         {{hwnd, WM_MOUSEMOVE, MK_LBUTTON, outside}, {hwnd, WM_LBUTTONUP, 0, outside}}, FALSE},
        {"back inside before release",
         {{hwnd, WM_MOUSEMOVE, MK_LBUTTON, outside},
          {hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 20)},
          {hwnd, WM_LBUTTONUP, 0, MAKELPARAM(12, 20)}},
         TRUE},
        {"Escape first", {{hwnd, WM_KEYDOWN, VK_ESCAPE, 0}, {hwnd, WM_LBUTTONUP, 0, 0}}, FALSE},
        {"other keys are swallowed",
         {{hwnd, WM_KEYDOWN, 'A', 0}, {hwnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 15)}}, TRUE},
        {"right button", {{hwnd, WM_RBUTTONDOWN, 0, 0}}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the queue before the case posts its own messages. Some cases end early and leave
        // a message behind, such as the release after Escape, which would otherwise be read by the
        // next case. Pumping after the posts would use up the input that Click is meant to read.
        PumpPending();
        for (const Posted& m : c.posted)
            ::PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
        EXPECT_EQ(close->Click(one.container, inside), c.result);
        // The pressed state and the mouse capture must be gone however the click ended, whether by
        // release, Escape or the right button.
        EXPECT_FALSE(close->IsPressed());
        EXPECT_EQ(::GetCapture(), nullptr);
    }

    // A quit taken inside the loop ends it and is posted again with its code.
    PumpPending();
    ::PostQuitMessage(7);
    EXPECT_FALSE(close->Click(one.container, inside));
    // Taking WM_QUIT out of the queue proves that Click posted it again, and also keeps it from
    // ending the message loops of later tests. The exit code travels in wParam.
    MSG quit{};
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);

    // Someone else holding the capture: no tracking at all.
    ::SetCapture(one.site.GetSafeHwnd());
    ::PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    // The queue holds a release over the button, which would give TRUE if tracking had started.
    // FALSE shows that the call gave up before reading it.
    EXPECT_FALSE(close->Click(one.container, inside));
    ::ReleaseCapture();
    // Clears the release that Click left in the queue.
    PumpPending();
}

// CheckForMouseOver reports whether the hot state changed, not whether the mouse is over a button.
// A second point inside the same button therefore gives FALSE while the button stays hot.
TEST(CXTPDockingPanePaintManagerTest, HotTracking)
{
    OnePane one;
    CXTPDockingPaneCaptionButtons& buttons = one.container->GetCaptionButtons();
    CXTPDockingPaneCaptionButton* close = buttons.FindButton(kCaptionButtonClose);
    close->SetRect(CRect(10, 10, 22, 22));
    EXPECT_TRUE(buttons.CheckForMouseOver(CPoint(15, 15)));
    EXPECT_TRUE(close->IsHot());
    EXPECT_FALSE(buttons.CheckForMouseOver(CPoint(16, 16)));  // still hot: no change
    // A point outside the button's rectangle serves as "mouse has left" and clears the hot state.
    buttons.CheckForMouseOver(CPoint(-1, -1));
    EXPECT_FALSE(close->IsHot());
}

// The pane is drawn into a memory bitmap and single pixels are compared with the theme's own
// colours, so the test does not depend on the colour scheme of the machine.
TEST(CXTPDockingPanePaintManagerTest, DefaultThemeCaptionPixels)
{
    OnePane one;
    CXTPDockingPanePaintManager* paint = one.site.manager.GetPaintManager();
    const LOGFONTA small = FontOfHeight(8);
    // The small font brings the caption down to its minimum height. With h at 18, rows 3 and 18
    // are sampled inside the band and row 20 just below it.
    paint->SetCaptionFont(&small);
    DibSurface surface(200, 60);
    const CRect rect(0, 0, 200, 60);
    paint->DrawPane(&surface.dc, one.container, rect);
    const int h = paint->GetCaptionHeight();
    // Body and the two rows above the band in button face; the band in inactive caption.
    EXPECT_EQ(surface.Pixel(100, 0), paint->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(surface.Pixel(100, 1), paint->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(surface.Pixel(100, 3), paint->GetColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(surface.Pixel(100, h), paint->GetColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(surface.Pixel(100, h + 2), paint->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(surface.Pixel(100, 50), paint->GetColor(COLOR_BTNFACE));
    // Two pixels of band to the right of the close button.
    EXPECT_EQ(surface.Pixel(199, 3 + h / 2), paint->GetColor(COLOR_INACTIVECAPTION));
    CXTPDockingPaneCaptionButton* close =
        one.container->GetCaptionButtons().FindButton(kCaptionButtonClose);
    // The surface is 200 wide, so a right edge of 198 leaves columns 198 and 199 to the band. That
    // is why column 199 was sampled above.
    EXPECT_EQ(close->GetRect().right, 198);
    // The title is written in the inactive caption text colour.
    int textPixels = 0;
    // Glyph shapes and smoothing differ between machines, so the test counts exact matches of the
    // text colour over the start of the title instead of checking fixed pixels. The threshold is
    // kept low for the same reason.
    for (int x = 4; x < 60; ++x)
        for (int y = 2; y < h + 1; ++y)
            textPixels += surface.Pixel(x, y) == paint->GetColor(COLOR_INACTIVECAPTIONTEXT);
    EXPECT_GT(textPixels, 10);

    one.container->SetActive(TRUE);
    paint->DrawPane(&surface.dc, one.container, rect);
    EXPECT_EQ(surface.Pixel(100, 3), paint->GetColor(COLOR_ACTIVECAPTION));
    // The container is still active here. With highlighting off it is nevertheless painted in the
    // inactive colour.
    paint->m_highlightActive = FALSE;
    paint->DrawPane(&surface.dc, one.container, rect);
    EXPECT_EQ(surface.Pixel(100, 3), paint->GetColor(COLOR_INACTIVECAPTION));

    // Without the caption the whole pane is button face.
    one.pane->SetOptions(kPaneNoCaption);
    // Row 3 lay inside the caption band in the drawings before, so button face there shows that
    // the band is gone.
    paint->DrawPane(&surface.dc, one.container, rect);
    EXPECT_EQ(surface.Pixel(100, 3), paint->GetColor(COLOR_BTNFACE));
}

TEST(CXTPDockingPanePaintManagerTest, SplitterBarsFillWithColour51)
{
    DockingTestSite site;
    site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
    site.LayOut();
    CXTPDockingPaneSplitterContainer* top = site.manager.GetCurrentLayout()->GetTopContainer();
    ASSERT_EQ(top->GetSplitterCount(), 1);
    // The bar has no direct accessor here, so it is searched among the child windows of the site.
    // FromHandlePermanent returns only objects already attached to a window, which lets
    // dynamic_cast see their real class. The cast gives null for another class or a null pointer,
    // and the loop then moves on to the next sibling.
    CXTPDockingPaneSplitterWnd* bar = dynamic_cast<CXTPDockingPaneSplitterWnd*>(
        CWnd::FromHandlePermanent(::GetWindow(site.GetSafeHwnd(), GW_CHILD)));
    for (HWND child = ::GetWindow(site.GetSafeHwnd(), GW_CHILD); child && !bar;
         child = ::GetWindow(child, GW_HWNDNEXT))
        bar = dynamic_cast<CXTPDockingPaneSplitterWnd*>(CWnd::FromHandlePermanent(child));
    ASSERT_TRUE(bar);
    CRect r;
    ::GetWindowRect(bar->GetSafeHwnd(), &r);
    EXPECT_EQ(r.Width(), 4);
    DibSurface surface(10, 10);
    site.manager.GetPaintManager()->DrawSplitter(&surface.dc, bar);
    // Column 2 lies within the four pixel width of the bar.
    EXPECT_EQ(surface.Pixel(2, 5), site.manager.GetPaintManager()->GetColor(51));
    CRect bounds, u;
    EXPECT_TRUE(bar->GetTrackBounds(&bounds, &u));
}

// An Office caption has a light and a dark end. The first checks cover the colours set on
// construction, the later ones those after a refresh under a different system version.
TEST(CXTPDockingPanePaintManagerTest, OfficeCaptionColours)
{
    auto* office = new CXTPDockingPaneOfficeTheme;
    EXPECT_EQ(office->m_activeCaption.GetLight(), office->GetColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(office->m_activeCaption.GetDark(), office->GetColor(COLOR_GRADIENTACTIVECAPTION));
    EXPECT_EQ(office->m_inactiveCaption.GetLight(), office->GetColor(COLOR_INACTIVECAPTION));
    // This end is compared with the system colour itself, while the other three are compared with
    // the theme's GetColor.
    EXPECT_EQ(office->m_inactiveCaption.GetDark(), ::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    EXPECT_EQ(office->m_inactiveCaptionText, office->GetColor(COLOR_INACTIVECAPTIONTEXT));
    EXPECT_FALSE(office->m_gradientCaption);
    // The value -1 marks a custom colour that is not set, in which case GetLight gives the
    // standard colour checked above.
    EXPECT_EQ(office->m_activeCaption.customLight, static_cast<COLORREF>(-1));

    // A system reporting version 4.0 gets flat captions.
    BOOL (*saved)() = CXTPDockingPaneOfficeTheme::s_oldVersionProbe;
    // The probe is a static pointer shared by all Office themes, so it is replaced just for the
    // refresh and put back before the checks. The colours are worked out during RefreshMetrics, so
    // restoring the probe does not change them.
    CXTPDockingPaneOfficeTheme::s_oldVersionProbe = [] { return TRUE; };
    office->RefreshMetrics();
    CXTPDockingPaneOfficeTheme::s_oldVersionProbe = saved;
    EXPECT_EQ(office->m_activeCaption.GetLight(), office->m_activeCaption.GetDark());
    EXPECT_EQ(office->m_inactiveCaption.GetLight(), office->m_inactiveCaption.GetDark());
    // Together with the line above this shows which end gives way: both now have the plain
    // inactive caption colour, and the gradient colour is dropped.
    EXPECT_EQ(office->m_inactiveCaption.GetDark(), office->GetColor(COLOR_INACTIVECAPTION));
    office->InternalRelease();
}

TEST(CXTPDockingPanePaintManagerTest, GalleryOfCaptions)
{
    // A visible frame: two panes tabbed on the left (the second selected and active), an
    // auto-hide pin and close on the right pane, a caption-less pane below it.
    DockingTestSite site(true, CRect(40, 40, 640, 400));
    CXTPDockingPaneManager& m = site.manager;
    CXTPDockingPane* images = m.CreatePane(253, CRect(0, 0, 190, 150), kDockLeft);
    CXTPDockingPane* layers = m.CreatePane(260, CRect(0, 0, 190, 150), kDockLeft);
    images->SetTitle("Images");
    layers->SetTitle("Layers of the image\nLayers");
    // Joins the two left panes in one container, which is what brings up the tab strip examined
    // below.
    m.AttachToContainer(layers, images);
    CXTPDockingPane* tuning = m.CreatePane(254, CRect(0, 0, 200, 180), kDockRight);
    tuning->SetTitle("HDR Tuning");
    CXTPDockingPane* help = m.CreatePane(259, CRect(0, 0, 200, 120), kDockBottom, tuning);
    help->SetTitle("Quick Help");
    help->SetOptions(kPaneNoCloseable);
    site.LayOut();
    TabbedOf(layers)->SetActive(TRUE);
    ::RedrawWindow(site.GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Lets messages still waiting be handled before the window is captured, so that the picture
    // shows the finished state.
    PumpPending();
    std::unique_ptr<DibSurface> shot = CaptureClient(site);
    CXTPDockingPanePaintManager* paint = m.GetPaintManager();
    // The rectangles are in site coordinates, the same as those of the captured client area, so
    // they can index the picture directly.
    const CRect leftRect = TabbedOf(layers)->GetWindowRectInSite();
    const CRect rightRect = TabbedOf(tuning)->GetWindowRectInSite();
    // Four rows down is inside the caption band, below the rows of button face at its top.
    EXPECT_EQ(shot->Pixel(leftRect.left + 60, leftRect.top + 4), paint->GetColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(shot->Pixel(rightRect.left + 60, rightRect.top + 4),
              paint->GetColor(COLOR_INACTIVECAPTION));
    EXPECT_TRUE(TabbedOf(layers)->IsTabsVisible());
    // The tab captions are written along the bottom strip.
    int text = 0;
    // Scans the whole strip, measured up from the bottom of the container, and counts pixels in
    // the exact text colour. The positions of the tabs and the glyph shapes then do not matter.
    for (int y = leftRect.bottom - paint->GetTabsHeight(); y < leftRect.bottom; ++y)
        for (int x = leftRect.left; x < leftRect.right; ++x)
            text += shot->Pixel(x, y) == paint->GetColor(COLOR_BTNTEXT);
    EXPECT_GT(text, 20);
    SaveScreenshot(site, "pane-captions");
}

TEST(CXTPDockingPanePaintManagerTest, TabIconsComeFromTheManagersImages)
{
    OnePane one;
    CXTPDockingPane* second = one.site.manager.CreatePane(254, CRect(0, 0, 200, 150), kDockLeft);
    one.site.manager.AttachToContainer(second, one.container);
    ASSERT_EQ(one.container->GetItemCount(), 2);

    // A solid red 16 x 16 icon for id 253.
    std::vector<BYTE> colour(16 * 16 * 4), mask(16 * 16 / 8, 0);
    // A 32-bit bitmap stores blue, green, red and a fourth byte per pixel, so offset 2 is red. The
    // mask bits are all zero, which makes the whole square opaque.
    for (size_t i = 0; i < colour.size(); i += 4)
        colour[i + 2] = 255;
    HBITMAP colourBitmap = ::CreateBitmap(16, 16, 1, 32, colour.data());
    HBITMAP maskBitmap = ::CreateBitmap(16, 16, 1, 1, mask.data());
    ICONINFO info{TRUE, 0, 0, maskBitmap, colourBitmap};
    CXTPIconImage image;
    // CreateIconIndirect copies both bitmaps into the icon, so the originals can be deleted right
    // after.
    image.AttachIcon(::CreateIconIndirect(&info));
    ::DeleteObject(colourBitmap);
    ::DeleteObject(maskBitmap);
    // The image is filed under 253, the id of the first pane. Pane 254 has no image, which the
    // checks below rely on.
    ASSERT_TRUE(one.site.manager.GetImageManager()->SetIcon(image, 253, SIZE{16, 16}));

    CXTPTabManagerItem* withIcon = one.container->GetItem(0);
    CXTPTabManagerItem* without = one.container->GetItem(1);
    ASSERT_EQ(withIcon->GetData(), one.pane);
    CSize size(16, 16);
    // Without a DC nothing is painted and the call just answers whether there is an icon. With no
    // item given the answer is TRUE as long as icons are shown.
    EXPECT_TRUE(one.container->DrawIcon(nullptr, CPoint(), nullptr, FALSE, size));
    EXPECT_TRUE(one.container->DrawIcon(nullptr, CPoint(), withIcon, FALSE, size));
    EXPECT_FALSE(one.container->DrawIcon(nullptr, CPoint(), without, FALSE, size));
    second->SetIconID(253);  // the icon id stands in for the pane id
    EXPECT_TRUE(one.container->DrawIcon(nullptr, CPoint(), without, FALSE, size));

    DibSurface surface(30, 30);
    surface.dc.FillSolidRect(CRect(0, 0, 30, 30), RGB(255, 255, 255));
    EXPECT_TRUE(one.container->DrawIcon(&surface.dc, CPoint(4, 4), withIcon, TRUE, size));
    // The icon covers 4 to 19 in both directions, so 10,10 is inside it and 25,25 is untouched
    // background.
    EXPECT_EQ(surface.Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(surface.Pixel(25, 25), RGB(255, 255, 255));

    // Switching icons off overrides the image: the item that had an icon a moment ago now reports
    // none.
    one.site.manager.GetPaintManager()->GetTabPaintManager()->m_showIcons = FALSE;
    EXPECT_FALSE(one.container->DrawIcon(nullptr, CPoint(), withIcon, FALSE, size));
}

TEST(CXTPDockingPanePaintManagerTest, DefaultThemeFloatingFrame)
{
    DockingTestSite site;
    CXTPDockingPane* pane = site.manager.CreatePane(253, CRect(0, 0, 200, 150), kDockLeft);
    site.manager.FloatPane(pane, CRect(100, 100, 300, 250));
    // Floating moves the container to a mini window, which is then its docking site. The cast
    // confirms this and gives access to the frame.
    auto* frame = dynamic_cast<CXTPDockingPaneMiniWnd*>(TabbedOf(pane)->GetDockingSite());
    ASSERT_TRUE(frame);
    CXTPDockingPanePaintManager* paint = site.manager.GetPaintManager();
    DibSurface surface(200, 150);
    paint->DrawFloatingFrame(&surface.dc, frame, CRect(0, 0, 200, 150));
    // The corners show two nested one pixel edges. The outer one uses columns 0 and 199, the inner
    // one columns 1 and 198, with highlight at the top left and shadow at the bottom right. Button
    // face begins at column 2.
    EXPECT_EQ(surface.Pixel(0, 0), paint->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(surface.Pixel(199, 149), paint->GetColor(0));
    EXPECT_EQ(surface.Pixel(1, 1), paint->GetColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(surface.Pixel(198, 148), paint->GetColor(COLOR_BTNSHADOW));
    EXPECT_EQ(surface.Pixel(2, 50), paint->GetColor(COLOR_BTNFACE));
    // The inner caption, inactive, below a row of button face.
    EXPECT_EQ(surface.Pixel(50, 2), paint->GetColor(COLOR_BTNFACE));
    EXPECT_EQ(surface.Pixel(50, 5), paint->GetColor(COLOR_INACTIVECAPTION));
    // The frame's window can close: close at the right, the pin to its left.
    CXTPDockingPaneCaptionButtons& buttons = frame->GetCaptionButtons();
    const CRect close = buttons.FindButton(kCaptionButtonClose)->GetRect();
    // Counted from the right: 2 for the two edge lines, 1 for the button face next to them and 2
    // for the space beside the button, which gives 195.
    EXPECT_EQ(close.right, 200 - 2 - 1 - 2);
    EXPECT_FALSE(close.IsRectEmpty());
    EXPECT_LE(buttons.FindButton(kCaptionButtonAutoHide)->GetRect().right, close.left);
    // Closing is not offered when no pane may close: only the pin has a place, at the right.
    pane->SetOptions(kPaneNoCloseable);
    // Brings the frame's caption up to date with the changed pane options before it is drawn
    // again.
    frame->UpdateCaption();
    paint->DrawFloatingFrame(&surface.dc, frame, CRect(0, 0, 200, 150));
    EXPECT_TRUE(buttons.FindButton(kCaptionButtonClose)->GetRect().IsRectEmpty());
    // With close gone the pin moves into its place, so its right edge is now the same 195.
    EXPECT_EQ(buttons.FindButton(kCaptionButtonAutoHide)->GetRect().right, 200 - 2 - 1 - 2);
}
