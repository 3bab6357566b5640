// The toolbar strips as the program carries them and their tinted copies.
#include "frame/FrameIcons.h"

#include "tests/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return c;
}

}  // namespace

TEST(FrameIconsTest, ToolbarStripsAreFourBitWithALayout)
{
    struct Case {
        UINT id;
        int width, buttons;
    } cases[] = {{128, 208, 13}, {243, 64, 4}, {306, 80, 5}};
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(c.id), MAKEINTRESOURCEA(2));
        ASSERT_NE(found, nullptr);
        const auto* header =
            static_cast<const BITMAPINFOHEADER*>(::LockResource(::LoadResource(instance, found)));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(4, header->biBitCount);
        EXPECT_EQ(c.width, header->biWidth);
        EXPECT_EQ(15, header->biHeight);
        // The layout names one command per picture (separators take none).
        HRSRC layout = ::FindResourceA(instance, MAKEINTRESOURCEA(c.id), MAKEINTRESOURCEA(241));
        ASSERT_NE(layout, nullptr);
        const auto* words =
            static_cast<const WORD*>(::LockResource(::LoadResource(instance, layout)));
        int commands = 0;
        for (int i = 0; i < words[3]; ++i)
            commands += words[4 + i] != 0;
        EXPECT_EQ(c.buttons, commands);
    }
}

TEST(FrameIconsTest, RecolouredStripKeepsTheMask)
{
    // The Save picture (third) is a navy disk with a silver shutter on magenta.
    HBITMAP tinted = LoadRecolouredToolbarBitmap(128, RGB(255, 0, 255));
    ASSERT_NE(tinted, nullptr);
    BITMAP bm{};
    ::GetObject(tinted, sizeof(bm), &bm);
    EXPECT_EQ(208, bm.bmWidth);
    EXPECT_EQ(15, bm.bmHeight);
    EXPECT_EQ(RGB(255, 0, 255), BitmapPixel(tinted, 32, 0));
    EXPECT_EQ(RGB(1, 81, 205), BitmapPixel(tinted, 35, 9));
    EXPECT_EQ(RGB(205, 198, 187), BitmapPixel(tinted, 39, 12));
    ::DeleteObject(tinted);

    // The mask colour is spared even when it is one of the tinted colours.
    HBITMAP silverMask = LoadRecolouredToolbarBitmap(128, RGB(192, 192, 192));
    ASSERT_NE(silverMask, nullptr);
    EXPECT_EQ(RGB(192, 192, 192), BitmapPixel(silverMask, 39, 12));
    EXPECT_EQ(RGB(1, 81, 205), BitmapPixel(silverMask, 35, 9));
    ::DeleteObject(silverMask);

    EXPECT_EQ(nullptr, LoadRecolouredToolbarBitmap(4321, RGB(255, 0, 255)));  // missing
    EXPECT_EQ(nullptr, LoadRecolouredToolbarBitmap(357, RGB(255, 0, 255)));   // not 4-bit
    EXPECT_TRUE(LoadToolbarIcons(306));
    EXPECT_FALSE(LoadToolbarIcons(4321));
}
