// Proves that real windows and device contexts work where the interface tests run.
#include "WinTypes.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kPaneBackground = RGB(132, 137, 150);

LRESULT CALLBACK PlainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(SmokeTest, WindowAndMemoryDcPaintThePaneBackground)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZelimSmokeWindow";
    ATOM atom = RegisterClassA(&wc);
    // A failed assertion leaves the test at once, so the steps below can rely on the class, the
    // window and the handles they use.
    ASSERT_NE(atom, 0) << "RegisterClass failed: " << GetLastError();

    HWND hwnd = CreateWindowExA(0, "ZelimSmokeWindow", "smoke", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                10, 10, 200, 120, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr) << "no window: is the X display (Xvfb) there?";
    EXPECT_TRUE(IsWindow(hwnd));
    RECT rc{};
    ASSERT_TRUE(GetClientRect(hwnd, &rc));
    EXPECT_GT(rc.right, 0);
    EXPECT_GT(rc.bottom, 0);

    HDC screen = GetDC(hwnd);
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(GetDeviceCaps(screen, BITSPIXEL), 0);

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 16;
    bi.bmiHeader.biHeight = -16;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HDC mem = CreateCompatibleDC(screen);
    ASSERT_NE(mem, nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    HBRUSH brush = CreateSolidBrush(kPaneBackground);
    // FillRect leaves out the right and bottom edges, so 16 covers columns and rows 0 to 15.
    RECT fill{0, 0, 16, 16};
    FillRect(mem, &fill, brush);
    // GDI may batch its drawing; the flush makes sure the fill has reached the bitmap's memory
    // before it is read directly.
    GdiFlush();

    // Column 7 of row 5 lies at byte (5 * 16 + 7) * 4 = 348. This holds because the rows run
    // top-down and 16 pixels of 4 bytes need no padding.
    const auto* px = static_cast<const BYTE*>(bits) + (5 * 16 + 7) * 4;  // BGRA
    EXPECT_EQ(px[2], 132);
    EXPECT_EQ(px[1], 137);
    EXPECT_EQ(px[0], 150);
    EXPECT_EQ(GetPixel(mem, 7, 5), kPaneBackground);

    // The window DC accepts the copy too (fails when the display driver is missing).
    EXPECT_TRUE(BitBlt(screen, 0, 0, 16, 16, mem, 0, 0, SRCCOPY));

    DeleteObject(brush);
    // The bitmap has to leave the memory DC before it can be deleted.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    ReleaseDC(hwnd, screen);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    // A class can be unregistered once no window of it is left, hence after DestroyWindow.
    UnregisterClassA("ZelimSmokeWindow", wc.hInstance);
}

}  // namespace
