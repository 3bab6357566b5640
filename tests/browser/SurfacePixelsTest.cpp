// Shadow and tints on pixel rows, against a pixel-at-a-time reference of the same formulas.
#include "browser/SurfacePixels.h"

#include "tests/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A small four-byte-per-pixel picture that owns its bytes. The views only point into px, so the
// Surface has to outlive them.
struct Surface {
    int w, h;
    std::vector<uint8_t> px;
    Surface(int width, int height) : w(width), h(height), px(size_t(width) * height * 4)
    {
        // The bytes run through 200, 207 and so on up to 249 and then repeat. They are bright
        // enough for any darkening to show, and they differ between channels, so mixed-up bytes
        // show too.
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = uint8_t(200 + (i * 7) % 56);
    }
    ImageView View() { return ImageView{px.data(), w, h, ptrdiff_t(w) * 4, 4}; }
    // A bottom-up view of the same rows, as a DIB keeps them.
    ImageView BottomUp()
    {
        // The view starts at the last row in memory and walks back with a negative stride, so its
        // row y is memory row h - 1 - y.
        return ImageView{px.data() + size_t(h - 1) * w * 4, w, h, -ptrdiff_t(w) * 4, 4};
    }
};

// One pixel at a time, as a device context would be read and written.
void ReferenceShadow(Surface& s, const RECT& r, int n)
{
    // The factor climbs from 102, about 40 % of 256, towards 255 over n pixels. For n = 5, k is
    // 30.6, so the five steps give 102, 132, 163, 193 and 224.
    const double k = 255.0 / n * 0.6;
    auto darken = [&](int x, int y, int f) {
        // Clipping is done per pixel here, so parts of the shadow outside the surface simply drop
        // out and the factors of the rest are not shifted.
        if (x < 0 || y < 0 || x >= s.w || y >= s.h)
            return;
        uint8_t* p = &s.px[(size_t(y) * s.w + x) * 4];
        for (int c = 0; c < 3; ++c)
            p[c] = uint8_t((p[c] * f) >> 8);
    };
    // The shadow has a strip below, a strip to the right and three corner squares. The strips
    // start n pixels in from the left and the top, which leaves those ends to the corners.
    for (int x = r.left + n; x <= r.right - 1; ++x)
        for (int j = 0; j < n; ++j)
            darken(x, r.bottom + j, int(j * k) + 102);
    for (int i = 0; i < n; ++i)
        for (int y = r.top + n; y <= r.bottom - 1; ++y)
            darken(r.right + i, y, int(i * k) + 102);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Corners fade with the distance from the corner point. For n = 5 and i = j = 4 the
            // sum is 173 + 102 = 275, which is capped at 255 so that the product still fits in a
            // byte.
            const int f = std::min(255, int(std::sqrt(double(i * i + j * j)) * k) + 102);
            darken(r.right + i, r.bottom + j, f);
            // When the rectangle is narrower than n, this square overlaps the bottom right one and
            // pixels there are darkened twice. Each step rounds down, so the order of the steps
            // can change the result.
            darken(r.left + n - i - 1, r.bottom + j, f);
            darken(r.right + i, r.top + n - j - 1, f);
        }
}

}  // namespace

TEST(SurfacePixelsTest, SoftShadowMatchesThePixelByPixelFormula)
{
    struct Case {
        const char* name;
        RECT rect;
        int n;
    } cases[] = {
        {"pop-out 3", {10, 10, 40, 30}, 3},
        {"pop-out 5", {10, 10, 40, 30}, 5},
        {"checked cell 15", {5, 4, 50, 44}, 15},
        {"clipped at the right and bottom", {30, 30, 58, 47}, 10},
        {"clipped at the left and top", {-8, -6, 20, 12}, 10},
        {"narrower than n", {10, 10, 14, 13}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface fast(60, 50), ref(60, 50), flipped(60, 50);
        DrawSoftShadowPixels(fast.View(), c.rect, c.n);
        ReferenceShadow(ref, c.rect, c.n);
        EXPECT_EQ(ref.px, fast.px);
        // A bottom-up surface: row y of the view is the same picture row.
        Surface flippedRef(60, 50);
        DrawSoftShadowPixels(flipped.BottomUp(), c.rect, c.n);
        std::vector<uint8_t> unflipped(flipped.px.size());
        for (int y = 0; y < 50; ++y)
            std::copy_n(&flipped.px[size_t(49 - y) * 240], 240, &unflipped[size_t(y) * 240]);
        // The unchanged pattern is turned upside down first, because that is the picture a
        // bottom-up view shows before the shadow is drawn. The reference then works on the same
        // starting rows.
        Surface plain(60, 50);
        for (int y = 0; y < 50; ++y)
            std::copy_n(&plain.px[size_t(49 - y) * 240], 240, &flippedRef.px[size_t(y) * 240]);
        ReferenceShadow(flippedRef, c.rect, c.n);
        EXPECT_EQ(flippedRef.px, unflipped);
    }
    // 40 % at the edge, untouched n pixels out.
    Surface s(40, 40);
    std::fill(s.px.begin(), s.px.end(), uint8_t(200));
    DrawSoftShadowPixels(s.View(), RECT{5, 5, 20, 20}, 5);
    // Row 20 is the first row below the rectangle and column 12 lies in the straight strip, so the
    // factor is 102: 200 * 102 >> 8 = 79. Row 25 is n rows further down and keeps its 200.
    EXPECT_EQ((200 * 102) >> 8, s.px[(size_t(20) * 40 + 12) * 4]);
    EXPECT_EQ(200, s.px[(size_t(25) * 40 + 12) * 4]);
    EXPECT_EQ(200, s.px[(size_t(12) * 40 + 12) * 4 + 3]);   // the fourth byte is not touched
}

TEST(SurfacePixelsTest, CheckedTintBlendsTowardsTheCheckColourByTheOverlay)
{
    CISImageEx thumb, overlay;
    MakePattern(thumb, 6, 5);
    MakePattern(overlay, 4, 7, 50);   // overlaps 4 x 5
    CISImageEx before;
    before.Copy(thumb);
    TintChecked(thumb, overlay);
    for (UINT y = 0; y < 5; ++y)
        for (UINT x = 0; x < 6; ++x) {
            const BYTE* t = thumb.GetPixels() + y * thumb.GetRowBytes() + x * 3;
            const BYTE* b = before.GetPixels() + y * before.GetRowBytes() + x * 3;
            // Columns 4 and 5 have no overlay pixel above them and must keep their bytes. The
            // overlay's extra rows 5 and 6 are likewise ignored.
            if (x >= 4) {
                EXPECT_EQ(0, std::memcmp(t, b, 3)) << x << "," << y;
                continue;
            }
            // One overlay byte, the first of the pixel, is the weight for all three channels.
            const int m = overlay.GetPixels()[y * overlay.GetRowBytes() + x * 3];
            const int c[3] = {38, 96, 153};
            // The pixel is first lifted towards grey and then mixed with the check colour by
            // weight m, with both steps rounded down by the shift. The test repeats the integer
            // steps in this order because another order would round differently.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ((((((b[i] * 128 + 32385) >> 8) * (255 - m)) + m * c[i]) >> 8), t[i]);
        }
    // Overlay 0 only lifts towards mid-grey; overlay 255 gives nearly the check colour.
    CISImageEx black, zero, full;
    black.CreateSize(SIZE{1, 1}, 24);
    black.Fill(RGB(0, 0, 0));
    zero.CreateSize(SIZE{1, 1}, 24);
    zero.Fill(RGB(0, 0, 0));
    TintChecked(black, zero);
    EXPECT_EQ(125, black.GetPixels()[0]);
    full.CreateSize(SIZE{1, 1}, 24);
    full.Fill(RGB(255, 255, 255));
    // This tints the result of the first call again, yet the old value drops out: at m = 255 its
    // weight is 0, which leaves 255 * 38 >> 8 = 37, and likewise 95 and 152.
    TintChecked(black, full);
    EXPECT_EQ(37, black.GetPixels()[0]);
    EXPECT_EQ(95, black.GetPixels()[1]);
    EXPECT_EQ(152, black.GetPixels()[2]);
}

// Each tint averages a grey value with a fixed colour. In the List tint black gives 128 >> 1 = 64
// in red and white gives (255 + 128) >> 1 = 191; the coloured case uses grey 60, the mean of 30,
// 60 and 91.
TEST(SurfacePixelsTest, GreyTintsRunFromTheirDarkToTheirLightEnd)
{
    struct Case {
        GreyTint tint;
        COLORREF in;
        int r, g, b;
    } cases[] = {
        {GreyTint::List, RGB(0, 0, 0), 64, 69, 82},
        {GreyTint::List, RGB(255, 255, 255), 191, 196, 209},
        {GreyTint::List, RGB(30, 60, 91), (60 + 128) >> 1, (60 + 138) >> 1, (60 + 164) >> 1},
        {GreyTint::Layers, RGB(0, 0, 0), 96, 101, 113},
        {GreyTint::Layers, RGB(255, 255, 255), 181, 186, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tint));
        CISImageEx in, out;
        in.CreateSize(SIZE{3, 2}, 24);
        in.Fill(c.in);
        ASSERT_TRUE(MakeGreyedThumbnail(in, out, c.tint));
        // Looks at pixel (1, 1), so both the step to the next row and the step to the next pixel
        // have to be right.
        const BYTE* p = out.GetPixels() + out.GetRowBytes() + 3;
        EXPECT_EQ(c.r, p[0]);
        EXPECT_EQ(c.g, p[1]);
        EXPECT_EQ(c.b, p[2]);
    }
    CISImageEx grey, out;
    grey.CreateSize(SIZE{2, 2}, 8);
    // An 8-bit picture is refused with false instead of being read as three bytes per pixel.
    EXPECT_FALSE(MakeGreyedThumbnail(grey, out, GreyTint::List));
}
