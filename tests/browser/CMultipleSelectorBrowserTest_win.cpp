// The thumbnail browser as a window: real messages, thumbnails from its loader thread, pixels.
#include "BrowserWinSupport.h"
#include "browser/windows/CMultipleSelectorBrowser.h"
#include "ui/WindowTestSupport.h"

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
