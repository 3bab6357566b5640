// Drawing of image objects and display bitmaps into a memory DC over a DIB section.
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A white 32-bit top-down DIB section selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height) : m_width(width)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the section top-down, so row 0 lies first in m_bits and At can
        // index by y without flipping.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits),
                                    nullptr, 0);
        // The previous bitmap is kept because GDI does not delete a bitmap that is still selected;
        // the destructor selects it back before DeleteObject.
        m_old = SelectObject(m_dc, m_bitmap);
        // Rows of 32-bit pixels need no padding, so width * height * 4 bytes cover the whole
        // section.
        std::memset(m_bits, 0xFF, size_t(width) * height * 4);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    // GDI may batch its drawing, hence the flush before the bits are read. A pixel lies as B, G,
    // R, unused, so the bytes are swapped for RGB(). On an 8 wide canvas At(3, 4) reads from byte
    // (4 * 8 + 3) * 4 = 140. The coordinates are not checked and must lie on the canvas.
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const BYTE* p = m_bits + (size_t(y) * m_width + x) * 4;
        return RGB(p[2], p[1], p[0]);
    }

private:
    int m_width;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    // Points into memory that belongs to m_bitmap; it goes with DeleteObject and is not freed
    // separately.
    BYTE* m_bits = nullptr;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Image bytes run R, G, B with no padding between rows, the reverse of the channel order in a DIB.
// A failed ASSERT leaves this helper only; the calling test goes on.
void SolidRgb(CISImageEx& img, UINT w, UINT h, BYTE r, BYTE g, BYTE b)
{
    ASSERT_EQ(img.Create(w, h, 24), kImageOk);
    for (UINT i = 0; i < w * h; ++i) {
        BYTE* p = img.GetPixels() + i * 3;
        p[0] = r, p[1] = g, p[2] = b;
    }
}

TEST(CISImageExDraw, DrawPlacesPixelsByDepth)
{
    Canvas canvas(8, 8);
    CISImageEx rgb;
    SolidRgb(rgb, 2, 2, 200, 10, 20);
    EXPECT_EQ(rgb.Draw(canvas.dc(), POINT{3, 4}, 0), kImageOk);
    EXPECT_EQ(canvas.At(3, 4), RGB(200, 10, 20));
    EXPECT_EQ(canvas.At(4, 5), RGB(200, 10, 20));
    // The 2 x 2 image at (3, 4) covers columns 3 and 4, so column 5 is the first that must stay
    // white.
    EXPECT_EQ(canvas.At(5, 5), kWhite);

    CISImageEx pal;
    ASSERT_EQ(pal.Create(3, 1, 8), kImageOk);
    // RGBQUAD lists blue first, so this entry is RGB(10, 20, 30).
    pal.Palette[5] = RGBQUAD{30, 20, 10, 0};
    std::memset(pal.GetPixels(), 5, 3);
    EXPECT_EQ(pal.Draw(canvas.dc(), POINT{0, 0}, 0), kImageOk);
    EXPECT_EQ(canvas.At(2, 0), RGB(10, 20, 30));

    CISImageEx bw;
    ASSERT_EQ(bw.Create(9, 1, 1), kImageOk);
    bw.Palette[0] = RGBQUAD{0, 0, 0, 0};
    bw.Palette[1] = RGBQUAD{0, 255, 0, 0};
    // Nine pixels take two bytes, highest bit first: 0x80 sets pixel 0 in the first byte and pixel
    // 8 in the second. Pixel 8 would land at x = 8, past the canvas edge, and is clipped.
    bw.GetPixels()[0] = 0x80;
    bw.GetPixels()[1] = 0x80;
    EXPECT_EQ(bw.Draw(canvas.dc(), POINT{0, 7}, 0), kImageOk);
    EXPECT_EQ(canvas.At(0, 7), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(1, 7), RGB(0, 0, 0));

    CISImageEx rgba;
    ASSERT_EQ(rgba.Create(2, 1, 32), kImageOk);
    const BYTE px[8] = {0, 0, 255, 255, 0, 0, 255, 0};
    std::memcpy(rgba.GetPixels(), px, 8);
    EXPECT_EQ(rgba.Draw(canvas.dc(), POINT{6, 0}, 0), kImageOk);
    EXPECT_EQ(canvas.At(6, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(7, 0), kWhite);  // transparent pixel leaves the background

    CISImageEx empty;
    EXPECT_EQ(empty.Draw(canvas.dc(), POINT{0, 0}, 0), kImageEmpty);
}

TEST(CISImageExDraw, StretchDrawRestoresTheModeAndRefusesThirtyTwoBits)
{
    Canvas canvas(8, 8);
    // HALFTONE is not the default mode of a DC, so finding it again after the call shows that the
    // mode was put back.
    SetStretchBltMode(canvas.dc(), HALFTONE);
    CISImageEx rgb;
    ASSERT_EQ(rgb.Create(2, 1, 24), kImageOk);
    const BYTE px[6] = {255, 0, 0, 0, 0, 255};
    std::memcpy(rgb.GetPixels(), px, 6);
    // Doubling 2 x 1 to 4 x 2 gives each source pixel a 2 x 2 block: columns 0 and 1 red, 2 and 3
    // blue.
    EXPECT_EQ(rgb.StretchDraw(canvas.dc(), RECT{0, 0, 4, 2}), kImageOk);
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(4, 0), kWhite);
    EXPECT_EQ(GetStretchBltMode(canvas.dc()), HALFTONE);

    CISImageEx rgba;
    ASSERT_EQ(rgba.Create(2, 2, 32), kImageOk);
    // Zero bytes would show as black if they were copied without regard to alpha, so a white (5,
    // 5) proves that nothing was drawn.
    std::memset(rgba.GetPixels(), 0, 16);
    EXPECT_EQ(rgba.StretchDraw(canvas.dc(), RECT{4, 4, 8, 8}), kImageUnsupportedDepth);
    EXPECT_EQ(canvas.At(5, 5), kWhite);
    EXPECT_EQ(GetStretchBltMode(canvas.dc()), HALFTONE);
}

TEST(CISImageExDraw, DrawFrameClampsTheIndex)
{
    Canvas canvas(8, 8);
    CISImageEx strip;
    ASSERT_EQ(strip.Create(8, 2, 24), kImageOk);
    for (UINT y = 0; y < 2; ++y)
        for (UINT x = 0; x < 8; ++x) {
            BYTE* p = strip.GetPixels() + (y * 8 + x) * 3;
            // Red marks the frame: each two columns share a value, giving 0, 60, 120 and 180 for
            // frames 0 to 3.
            p[0] = BYTE(x / 2 * 60), p[1] = 1, p[2] = 2;
        }
    // Index 7 is past the four frames and falls back to the last one, whose red is 3 * 60 = 180.
    EXPECT_EQ(strip.DrawFrame(canvas.dc(), POINT{0, 0}, 7, 4), kImageOk);
    EXPECT_EQ(canvas.At(0, 0), RGB(180, 1, 2));
    EXPECT_EQ(canvas.At(1, 1), RGB(180, 1, 2));
    EXPECT_EQ(canvas.At(2, 0), kWhite);
}

TEST(CISImageExDraw, ToBitmapBlendsThirtyTwoBitsOverTheBackground)
{
    CISImageEx rgba;
    ASSERT_EQ(rgba.Create(2, 1, 32), kImageOk);
    // Both pixels are red, the first opaque and the second fully transparent, so the second must
    // turn into the green background.
    const BYTE px[8] = {255, 0, 0, 255, 255, 0, 0, 0};
    std::memcpy(rgba.GetPixels(), px, 8);
    HBITMAP bmp = nullptr;
    ASSERT_EQ(rgba.ToBitmap(bmp, nullptr, RGB(0, 255, 0)), kImageOk);
    ASSERT_NE(bmp, nullptr);
    CISImageEx back;
    ASSERT_EQ(back.FromHBITMAP(bmp), kImageOk);
    ASSERT_EQ(back.Width, 2u);
    const BYTE expected[6] = {255, 0, 0, 0, 255, 0};
    EXPECT_EQ(std::memcmp(back.GetPixels(), expected, 6), 0);

    // A second call replaces the bitmap in the slot.
    CISImageEx pal;
    ASSERT_EQ(pal.Create(2, 2, 8), kImageOk);
    pal.SetGreyPalette();
    std::memset(pal.GetPixels(), 77, 4);
    ASSERT_EQ(pal.ToBitmap(bmp, nullptr, 0), kImageOk);
    ASSERT_EQ(back.FromHBITMAP(bmp), kImageOk);
    EXPECT_EQ(back.Height, 2u);
    EXPECT_EQ(back.GetPixels()[0], 77);
    DeleteObject(bmp);
    // A handle whose size cannot be had (deleted): 0, and the image is left empty.
    EXPECT_EQ(back.FromHBITMAP(bmp), kImageOk);
    EXPECT_TRUE(back.IsEmpty());
    // A null handle is reported as kImageEmpty, unlike the deleted handle above.
    EXPECT_EQ(back.FromHBITMAP(nullptr), kImageEmpty);
}

TEST(CISImageExDraw, FromDcCapturesARectangle)
{
    Canvas canvas(6, 6);
    CISImageEx rgb;
    SolidRgb(rgb, 2, 2, 9, 99, 199);
    ASSERT_EQ(rgb.Draw(canvas.dc(), POINT{1, 1}, 0), kImageOk);
    CISImageEx grab;
    // The 3 x 3 rectangle holds the 2 x 2 block in its top left corner; its last pixel, at byte (2
    // * 3 + 2) * 3 = 24, is untouched canvas.
    grab.FromDC(canvas.dc(), RECT{1, 1, 4, 4});
    ASSERT_EQ(grab.Width, 3u);
    EXPECT_EQ(grab.GetPixels()[0], 9);
    EXPECT_EQ(grab.GetPixels()[2], 199);
    EXPECT_EQ(grab.GetPixels()[(2 * 3 + 2) * 3], 255);
}

TEST(CISImageExDraw, DrawTextMarksPixels)
{
    CISImageEx img;
    SolidRgb(img, 60, 30, 255, 255, 255);
    EXPECT_EQ(img.DrawText("Hi", "Arial", 20, 2, 2, RGB(0, 0, 0)), kImageOk);
    int dark = 0;
    for (UINT i = 0; i < 60 * 30; ++i)
        dark += img.GetPixels()[i * 3] < 128;
    // The exact number of dark pixels depends on the font rendering, so just a low minimum is
    // asked for.
    EXPECT_GT(dark, 10);
    EXPECT_EQ(img.DrawText(nullptr, "Arial", 20, 0, 0, 0), kImageOk);
}

TEST(CQuickBitmapDraw, DrawStretchAndFit)
{
    Canvas canvas(8, 8);
    CQuickBitmap bmp;
    bmp.Create(2, 1);
    bmp.SetPixel(0, 0, 255, 0, 0);
    bmp.SetPixel(1, 0, 0, 0, 255);
    bmp.Draw(canvas.dc(), 1, 1);
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 0, 255));

    SetStretchBltMode(canvas.dc(), HALFTONE);
    bmp.StretchDraw(canvas.dc(), RECT{0, 4, 4, 6});
    EXPECT_EQ(canvas.At(1, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(3, 4), RGB(0, 0, 255));
    EXPECT_EQ(GetStretchBltMode(canvas.dc()), HALFTONE);

    // A 2 x 1 bitmap fitted into 8 x 8 lands in rows 2..5.
    Canvas fit(8, 8);
    RECT rc{0, 0, 8, 8};
    // The rectangle is changed in place to the area drawn: 8 wide at 2:1 is 4 high, and (8 - 4) /
    // 2 = 2 rows stay free above and below.
    bmp.DrawFit(fit.dc(), rc);
    EXPECT_EQ(rc.top, 2);
    EXPECT_EQ(rc.bottom, 6);
    EXPECT_EQ(fit.At(0, 2), RGB(255, 0, 0));
    EXPECT_EQ(fit.At(7, 5), RGB(0, 0, 255));
    EXPECT_EQ(fit.At(0, 1), kWhite);
}

}  // namespace
