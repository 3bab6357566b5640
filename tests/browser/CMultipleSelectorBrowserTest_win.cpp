// The thumbnail browser as a window: real messages, thumbnails from its loader thread, pixels.
#include "tests/browser/BrowserWinSupport.h"
#include "browser/windows/CMultipleSelectorBrowser.h"
#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A browser over a placeholder filling a recording parent, in check-box mode.
struct BrowserFixture {
    explicit BrowserFixture(int width = 760, int height = 420) : parent(width, height)
    {
        placeholder.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, width, height), &parent, 1);
        browser.m_model.m_checkBoxMode = 1;
        browser.m_favourites.SetFile("");   // the machine's favourites stay untouched
        while (browser.m_favourites.Count() > 0) {   // and none of them shows here
            browser.m_favourites.m_removeTab = 0;
            browser.m_favourites.m_removeCountdown = 0;
            browser.m_favourites.Tick();
        }
        browser.CreateInPlace(&parent, &placeholder, 0);
        browser.PrepareLayout();
    }
    bool AllLoaded()
    {
        for (int i = 0; i < browser.m_cache.SlotCount(); ++i) {
            const auto s = browser.m_cache.State(i);
            if (!s.path.IsEmpty() && s.wanted && !s.loaded)
                return false;
        }
        return true;
    }
    void RightClickAt(int x, int y)
    {
        ::SendMessageA(browser.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        ::SendMessageA(browser.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        PumpPending();
    }
    void ClickAt(int x, int y)
    {
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        PumpPending();
    }
    void Click(int index)
    {
        const CRect cell(browser.m_model.CellRect(index, Client().Width()));
        const LPARAM at = MAKELPARAM(cell.left + 20, cell.top + 20);
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(browser.m_hWnd, WM_LBUTTONUP, 0, at);
    }
    CRect Client() const
    {
        CRect rc;
        browser.GetClientRect(&rc);
        return rc;
    }
    NotificationRecorder parent;
    CWnd placeholder;
    CMultipleSelectorBrowser browser;
};

int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

}  // namespace

TEST(CMultipleSelectorBrowserWinTest, LoadsThumbnailsInTheBackgroundAndChecksFilesByClicks)
{
    PictureFolder pictures;
    pictures.Folder("sub");
    pictures.Jpeg("a.jpg", 320, 200, 1);
    pictures.Jpeg("b.jpg", 200, 320, 2);
    pictures.File("c.CR2", "not a camera file");
    BrowserFixture f;
    f.browser.Navigate(pictures.Path(), FALSE);
    // .., sub, a.jpg, b.jpg, c.CR2
    ASSERT_EQ(5u, f.browser.m_model.Items().size());
    f.browser.RedrawNow();
    ASSERT_TRUE(PumpUntil([&] { f.browser.RedrawNow(); return f.AllLoaded(); }));
    const auto a = f.browser.m_cache.State(0);
    EXPECT_LE(int(a.width), f.browser.ThumbnailWidth());

    // A click on a file checks it and tells the parent (code 8, its index); a folder only tells.
    f.parent.notes.clear();
    f.Click(2);
    f.Click(1);
    PumpPending();
    const auto codes = f.parent.Codes(WM_HSCROLL);
    ASSERT_EQ(2u, codes.size());
    EXPECT_EQ(8, codes[0]);
    EXPECT_EQ(2, f.parent.notes[0].Value());
    EXPECT_EQ(1, f.parent.notes[1].Value());
    EXPECT_EQ(1, f.browser.m_model.Items()[2].checked);
    EXPECT_EQ(0, f.browser.m_model.Items()[1].checked);

    // A press that drags more than 4 pixels scrolls and tells nothing.
    f.parent.notes.clear();
    ::SendMessageA(f.browser.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 60));
    ::SendMessageA(f.browser.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 70));
    ::SendMessageA(f.browser.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 70));
    PumpPending();
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());
}

TEST(CMultipleSelectorBrowserWinTest, CheckedFileIsLiftedWithShadowAndTintAndRawBadgeTurnsRed)
{
    PictureFolder pictures;
    pictures.Jpeg("a.jpg", 64, 48, 3);   // smaller than its cell: drawn unscaled, so tinted
    pictures.File("b.nef", "not a camera file");
    BrowserFixture f;
    f.browser.Navigate(pictures.Path(), FALSE);
    ASSERT_TRUE(PumpUntil([&] { f.browser.RedrawNow(); return f.AllLoaded(); }));
    f.browser.m_model.m_hotIndex = -1;
    const int w = f.Client().Width();
    const CRect fileCell(f.browser.m_model.CellRect(1, w));
    const CRect rawCell(f.browser.m_model.CellRect(2, w));
    auto before = CaptureClient(f.browser.m_hWnd);
    // Unchecked in check-box mode: the RAW badge is pale.
    EXPECT_EQ(RGB(208, 149, 150), before->Pixel(rawCell.right - 33, rawCell.top + 7));

    f.Click(1);
    f.Click(2);
    f.browser.m_model.m_hotIndex = -1;
    auto after = CaptureClient(f.browser.m_hWnd);
    // Lifted: grown by 2 pixels, framed dark, filled in the checked colour.
    EXPECT_EQ(RGB(64, 64, 64), after->Pixel(fileCell.left - 2, fileCell.top + 30));
    EXPECT_EQ(RGB(39, 102, 175), after->Pixel(fileCell.left - 1, fileCell.top + 30));
    // The shadow darkens what lies right of and below the lifted cell.
    const CPoint shade(fileCell.left + 40, fileCell.bottom + 2 + 1);
    EXPECT_LT(Brightness(after->Pixel(shade.x, shade.y)), Brightness(before->Pixel(shade.x, shade.y)) * 6 / 10);
    // The thumbnail's middle is tinted towards the check colour.
    const CPoint mid((fileCell.left + fileCell.right) / 2, (fileCell.top + fileCell.bottom) / 2 - 4);
    EXPECT_NE(before->Pixel(mid.x, mid.y), after->Pixel(mid.x, mid.y));
    EXPECT_GT(GetBValue(after->Pixel(mid.x, mid.y)), GetRValue(after->Pixel(mid.x, mid.y)));
    // The checked RAW file's badge is red, on its cell grown by 2 and 8 below its top.
    EXPECT_EQ(RGB(223, 0, 0), after->Pixel(rawCell.right + 2 - 33, rawCell.top - 2 + 9));
}

TEST(CMultipleSelectorBrowserWinTest, HomeOvershootsAndSpringsBackByTimer)
{
    PictureFolder pictures;
    for (int i = 0; i < 24; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.jpg", i);
        pictures.Jpeg(name, 40, 30, i);
    }
    BrowserFixture f(640, 300);
    f.browser.Navigate(pictures.Path(), FALSE);
    f.browser.RedrawNow();
    f.browser.ScrollHome();
    EXPECT_GT(f.browser.m_model.m_scrollOffset, 0);
    EXPECT_TRUE(PumpUntil([&] { return f.browser.m_model.m_scrollOffset == 0; }, 3000));
    f.browser.ScrollEnd();
    const int minimum = f.browser.m_model.m_minScroll;
    ASSERT_LT(minimum, 0);
    EXPECT_LT(f.browser.m_model.m_scrollOffset, minimum);
    EXPECT_TRUE(PumpUntil([&] { return f.browser.m_model.m_scrollOffset == minimum; }, 3000));
}

TEST(CMultipleSelectorBrowserWinTest, DestroyWhileLoadingStopsTheLoaderFirst)
{
    PictureFolder pictures;
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "big%02d.jpg", i);
        pictures.Jpeg(name, 1200, 900, i);
    }
    for (int round = 0; round < 3; ++round) {
        BrowserFixture f;
        f.browser.Navigate(pictures.Path(), FALSE);
        f.browser.RedrawNow();
        ASSERT_TRUE(f.browser.IsRunning());
        f.browser.DestroyWindow();
        EXPECT_FALSE(f.browser.IsRunning());
    }
}

TEST(CMultipleSelectorBrowserWinTest, RightClickPreviewsAFileAndAnyPressClosesIt)
{
    PictureFolder pictures;
    pictures.Jpeg("a.jpg", 100, 80, 4);
    pictures.Jpeg("b.jpg", 1600, 1200, 5);
    BrowserFixture f;   // 760 x 420
    f.browser.Navigate(pictures.Path(), FALSE);   // .., a.jpg, b.jpg
    ASSERT_TRUE(PumpUntil([&] { f.browser.RedrawNow(); return f.AllLoaded(); }));
    f.browser.m_model.m_hotIndex = -1;
    const int w = f.Client().Width();
    const CRect a(f.browser.m_model.CellRect(1, w)), b(f.browser.m_model.CellRect(2, w));
    auto grid = CaptureClient(f.browser.m_hWnd);

    f.RightClickAt(a.left + 20, a.top + 20);
    ASSERT_FALSE(f.browser.PreviewImage().IsEmpty());
    EXPECT_EQ(100u, f.browser.PreviewImage().Width);   // small enough: shown at its own size
    EXPECT_EQ(80u, f.browser.PreviewImage().Height);
    EXPECT_EQ(pictures.Path("a.jpg") + " (100x80)", f.browser.PreviewCaption());
    auto shown = CaptureClient(f.browser.m_hWnd);
    // Centred over the client less its bottom 10 px: the picture at (330, 165), its box 10 px
    // larger (18 at the bottom), framed dark, with a soft shadow right of it.
    EXPECT_EQ(RGB(80, 85, 100), shown->Pixel(325, 200));
    EXPECT_EQ(RGB(16, 16, 16), shown->Pixel(320, 200));
    EXPECT_EQ(RGB(16, 16, 16), shown->Pixel(380, 262));
    EXPECT_LT(Brightness(shown->Pixel(443, 200)), Brightness(grid->Pixel(443, 200)));
    EXPECT_NE(RGB(80, 85, 100), shown->Pixel(380, 205));   // the picture itself

    // A right click anywhere closes it; so does a left press, which then does nothing else.
    f.RightClickAt(700, 300);
    EXPECT_TRUE(f.browser.PreviewImage().IsEmpty());
    f.RightClickAt(b.left + 20, b.top + 20);
    ASSERT_FALSE(f.browser.PreviewImage().IsEmpty());
    // Larger than the client less 60 px a side (640 x 300): scaled into it, full size in the caption.
    EXPECT_EQ(400u, f.browser.PreviewImage().Width);
    EXPECT_EQ(300u, f.browser.PreviewImage().Height);
    EXPECT_EQ(pictures.Path("b.jpg") + " (1600x1200)", f.browser.PreviewCaption());
    f.parent.notes.clear();
    f.ClickAt(a.left + 20, a.top + 20);
    EXPECT_TRUE(f.browser.PreviewImage().IsEmpty());
    EXPECT_EQ(0, f.browser.m_model.Items()[1].checked);
    EXPECT_TRUE(f.parent.Codes(WM_HSCROLL).empty());
    auto closed = CaptureClient(f.browser.m_hWnd);
    EXPECT_EQ(grid->Pixel(325, 200), closed->Pixel(325, 200));

    // A folder cell is not previewed; TogglePreview serves the dialog's button the same way.
    f.RightClickAt(f.browser.m_model.CellRect(0, w).left + 20, f.browser.m_model.CellRect(0, w).top + 20);
    EXPECT_TRUE(f.browser.PreviewImage().IsEmpty());
    f.browser.TogglePreview(1);
    EXPECT_FALSE(f.browser.PreviewImage().IsEmpty());
    f.browser.TogglePreview(1);
    EXPECT_TRUE(f.browser.PreviewImage().IsEmpty());
}

TEST(CMultipleSelectorBrowserWinTest, ANarrowBrowserShowsNoPreview)
{
    PictureFolder pictures;
    pictures.Jpeg("a.jpg", 100, 80, 4);
    BrowserFixture f(290, 300);   // 170 px left between the margins
    f.browser.Navigate(pictures.Path(), FALSE);
    f.browser.RedrawNow();
    f.browser.TogglePreview(1);
    EXPECT_TRUE(f.browser.PreviewImage().IsEmpty());
}

TEST(CMultipleSelectorBrowserWinTest, FavouriteTabsOpenTheirFolderAndTheirStarsRemoveThem)
{
    PictureFolder one, two;
    one.Jpeg("x.jpg", 40, 30, 1);
    two.Folder("inner");
    BrowserFixture f;
    f.browser.Navigate(one.Path(), FALSE);
    f.browser.AddFavourite(one.Path() + "\\", POINT{0, 0});
    f.browser.AddFavourite(two.Path() + "\\", POINT{0, 0});
    ASSERT_EQ(2, f.browser.m_favourites.Count());
    // The new tab flies into place, driven by the paint-armed timer.
    EXPECT_TRUE(PumpUntil([&] { return f.browser.m_favourites.m_newTabCountdown == 0; }, 3000));
    const int bottom = f.Client().bottom;
    const int y = bottom - 8;

    // Hovering tab 0 frames it; tab 1 stays plain.
    ::SendMessageA(f.browser.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, y));
    EXPECT_EQ(0, f.browser.m_favourites.m_hotTab);
    auto hot = CaptureClient(f.browser.m_hWnd);
    EXPECT_EQ(RGB(80, 131, 190), hot->Pixel(1, bottom - 10));
    EXPECT_NE(RGB(80, 131, 190), hot->Pixel(81, bottom - 10));

    // A click on tab 1 opens its folder.
    f.ClickAt(81 + 30, y);
    EXPECT_EQ(2, f.browser.m_favourites.Count());
    bool innerListed = false;
    for (const auto& item : f.browser.m_model.Items())
        innerListed = innerListed || item.path == two.Path("inner");
    EXPECT_TRUE(innerListed) << f.browser.m_model.CurrentFolder();

    // Adding a folder already there adds nothing and blinks its star.
    f.browser.AddFavourite(two.Path() + "\\", POINT{0, 0});
    EXPECT_EQ(2, f.browser.m_favourites.Count());
    EXPECT_EQ(1, f.browser.m_favourites.m_blinkTab);
    EXPECT_TRUE(PumpUntil([&] { return f.browser.m_favourites.m_blinkCountdown == 0; }, 4000));

    // A click on tab 0's star (the 16 px at its right end) removes it after its sinking animation.
    ::SendMessageA(f.browser.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(70, y));
    f.browser.RedrawNow();
    f.ClickAt(70, y);
    EXPECT_EQ(0, f.browser.m_favourites.m_removeTab);
    EXPECT_TRUE(PumpUntil([&] { return f.browser.m_favourites.Count() == 1; }, 3000));
    EXPECT_EQ(two.Path() + "\\", f.browser.m_favourites[0]);

    // A right click on the strip right of the last tab removes nothing; one on the tab removes it.
    f.RightClickAt(81 + 30, y);
    EXPECT_EQ(-1, f.browser.m_favourites.m_removeTab);
    f.RightClickAt(30, y);
    EXPECT_TRUE(PumpUntil([&] { return f.browser.m_favourites.Count() == 0; }, 3000));
    // The strip is gone.
    auto none = CaptureClient(f.browser.m_hWnd);
    EXPECT_NE(hot->Pixel(30, bottom - 4), none->Pixel(30, bottom - 4));
}
