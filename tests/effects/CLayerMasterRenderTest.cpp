/*
 * Renders small layer stacks over a 5 x 3 image and compares the output, pixel by pixel, with
 * blends worked out in the tests themselves. A test builds a Rendered, adds layers from the bottom
 * up, renders and reads the output back. Tests with solid test layers create a TestLayerTypeScope
 * before their stack; locals are destroyed in reverse order, so the scope outlives the layers made
 * under it. The later tests also check what a render reports to its progress sink.
 */
#include "effects/CLayerMaster.h"

#include "tests/effects/LayerTestSupport.h"
#include "platform/base/IProgressSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kW = 5, kH = 3;

// A tone-mapped image with hundredths, different in every pixel.
void ToneMapped(CQuickBitmap& bitmap)
{
    // Pixel (2, 1) is 91.37, 138.5, 110.99. Over the 5 x 3 pixels red runs from 10.37 to 172.37,
    // green from 76.5 to 200.5 and blue from 60.99 to 160.99, so nothing is cut off at 0 or 255.
    MakeBitmap(bitmap, kW, kH, [](int x, int y) {
        return Rgb{10.0 + x * 40 + y + 0.37, 200.0 - x * 30 - y * 2 + 0.5, 60.0 + y * 50 + 0.99};
    });
}

struct Rendered {
    CLayerMaster stack;
    CQuickBitmap toneMapped, output;
    // The main layer sits at position 0 from the start, so the first layer a test adds gets
    // position 1.
    Rendered()
    {
        ToneMapped(toneMapped);
        stack.InitMainLayer();
    }
    void Render(const BYTE* input = nullptr, int makePreviews = 0, IProgressSink* progress = nullptr)
    {
        // The output carries hundredths; without them the blends could not be checked to 0.0101.
        output.EnableFraction(TRUE);
        output.Create(kW, kH);
        stack.Render(toneMapped, input, kW, kH, output, 0.5, makePreviews, progress);
    }
};

TEST(LayerRender, MainLayerAloneIsAnExactCopyAndHiddenGivesBlack)
{
    Rendered r;
    r.Render();
    EXPECT_TRUE(SamePixels(r.output, r.toneMapped));
    // Byte 3 of the first four-byte pixel is its alpha: the copy comes out opaque.
    EXPECT_EQ(r.output.GetBits()[3], 255);
    r.stack.GetLayer(0)->Visible = 0;
    r.Render();
    for (int x = 0; x < kW; ++x) {
        const Rgb p = PixelAt(r.output, x, 1);
        // Channels cannot be negative, so a sum of zero means that all three are zero.
        EXPECT_EQ(p.r + p.g + p.b, 0);
    }
}

TEST(LayerRender, OpacityZeroAndFifty)
{
    TestLayerTypeScope scope;
    const struct {
        int opacity;
        bool changed;
    } cases[] = {{0, false}, {50, true}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        Rendered r;
        AddSolid(r.stack, RGB(250, 0, 100), kBlendNormal, c.opacity);
        r.Render();
        // Opacity 0 must leave the exact pixels, so this case is compared for equality and not
        // within a tolerance.
        if (!c.changed) {
            EXPECT_TRUE(SamePixels(r.output, r.toneMapped));
            continue;
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb d = PixelAt(r.toneMapped, x, y), o = PixelAt(r.output, x, y);
                const double k = c.opacity / 100.0;
                // At 50 %, red at (0, 0) is 250 * 0.5 + 10.37 * 0.5 = 130.185. The tolerance
                // allows one hundredth of rounding.
                EXPECT_NEAR(o.r, 250 * k + d.r * (1 - k), 0.0101);
                EXPECT_NEAR(o.g, 0 * k + d.g * (1 - k), 0.0101);
                EXPECT_NEAR(o.b, 100 * k + d.b * (1 - k), 0.0101);
            }
    }
}

TEST(LayerRender, MaskLetsTheNextLayerThroughByItsGrey)
{
    TestLayerTypeScope scope;
    // The share let through is the mask's grey / 255 times its opacity: grey 128 gives 0.502,
    // white at 40 % gives 0.4.
    const struct {
        COLORREF mask;
        int maskOpacity;
        double through;
    } cases[] = {{RGB(255, 255, 255), 100, 1.0},
                 {RGB(0, 0, 0), 100, 0.0},
                 {RGB(128, 128, 128), 100, 128.0 / 255},
                 {RGB(255, 255, 255), 40, 0.4},
                 {RGB(200, 100, 0), 100, 100.0 / 255}};  // integer grey (0 + 100 + 200) / 3
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << std::dec << " at " << c.maskOpacity);
        Rendered r;
        // The mask goes in first because it acts on the layer above it; its own colour does not
        // reach the output.
        TestSolidLayer* mask = AddSolid(r.stack, c.mask, kBlendMaskLayer, c.maskOpacity);
        AddSolid(r.stack, RGB(255, 0, 0));
        r.Render();
        EXPECT_EQ(mask->Opacity, c.maskOpacity);  // restored after the step
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb d = PixelAt(r.toneMapped, x, y), o = PixelAt(r.output, x, y);
                // With 0.4 let through, red at (0, 0) is 10.37 * 0.6 + 255 * 0.4 = 108.222.
                EXPECT_NEAR(o.r, d.r * (1 - c.through) + 255 * c.through, 0.0101);
                EXPECT_NEAR(o.g, d.g * (1 - c.through), 0.0101);
            }
    }
}

TEST(LayerRender, MaskAtTheTopChangesNothing)
{
    TestLayerTypeScope scope;
    Rendered r;
    // With no layer above it there is nothing for the mask to let through, and white must not be
    // painted itself.
    AddSolid(r.stack, RGB(255, 255, 255), kBlendMaskLayer);
    r.Render();
    EXPECT_TRUE(SamePixels(r.output, r.toneMapped));
}

TEST(LayerRender, ClippedLayerAboveAMaskUsesItUp)
{
    TestLayerTypeScope scope;
    // The two runs differ in one layer, so a changed result can come only from the clipped green
    // layer between the mask and the blue one.
    for (bool withClipped : {false, true}) {
        SCOPED_TRACE(withClipped);
        Rendered r;
        AddSolid(r.stack, RGB(0, 0, 0), kBlendMaskLayer);  // blocks the next layer
        if (withClipped)
            AddSolid(r.stack, RGB(0, 255, 0))->Clip = 1;
        AddSolid(r.stack, RGB(0, 0, 255));
        r.Render();
        if (!withClipped) {
            EXPECT_TRUE(SamePixels(r.output, r.toneMapped));
            continue;
        }
        // The clipped layer took the mask without changing the image; the next is unmasked.
        for (int x = 0; x < kW; ++x) {
            const Rgb o = PixelAt(r.output, x, 2);
            EXPECT_EQ(o.r, 0);
            EXPECT_EQ(o.g, 0);
            EXPECT_EQ(o.b, 255);
        }
    }
}

TEST(LayerRender, ClippedLayersActOnTheSourceLayerTheyClipTo)
{
    TestLayerTypeScope scope;
    // Three bytes per pixel, red first, in rows of 15 bytes with no padding. The pattern starts 0,
    // 7, 14, 21 and wraps at 256.
    std::vector<BYTE> input(size_t(kW) * kH * 3);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = BYTE(i * 7);
    Rendered r;
    CLayer* zeroEv = r.stack.AddLayer(kLayerInputFile, -1, "");
    // Clipped to the input layer, this blends into that layer's image before the result goes onto
    // the stack.
    TestSolidLayer* clipped = AddSolid(r.stack, RGB(0, 0, 200), kBlendNormal, 50);
    clipped->Clip = 1;
    TestSolidLayer* hidden = AddSolid(r.stack, RGB(255, 255, 255));
    hidden->Clip = 1;
    hidden->Visible = 0;
    // At full opacity the input image covers the tone-mapped one, so the expected values below
    // need no share of it.
    zeroEv->Opacity = 100;
    r.Render(input.data());
    EXPECT_EQ(clipped->applied, 1);  // once, by the layer it clips to
    EXPECT_EQ(hidden->applied, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BYTE* rgb = &input[(size_t(y) * kW + x) * 3];
            const Rgb o = PixelAt(r.output, x, y);
            // The 0 EV image has no hundredths plane: the clipped blend keeps whole levels.
            EXPECT_EQ(o.r, std::floor(rgb[0] * 0.5));
            // Pixel (1, 0) has the bytes 21, 28, 35: red becomes floor(10.5) = 10 and blue
            // floor(17.5 + 100) = 117.
            EXPECT_EQ(o.b, std::floor(rgb[2] * 0.5 + 100));
        }

    // Without the 0 EV buffer the input layer and its clipped layer contribute nothing.
    r.Render(nullptr);
    for (int x = 0; x < kW; ++x) {
        const Rgb o = PixelAt(r.output, x, 1), d = PixelAt(r.toneMapped, x, 1);
        EXPECT_EQ(o.r, d.r);
        EXPECT_EQ(o.b, d.b);
    }
}

class RecordingProgress : public IProgressSink {
public:
    void SetRange(int, int) override {}
    // Records the position for the tests. Neither this 0 nor the FALSE from CheckCancelButton
    // stops the render, so it runs to its end.
    int SetPos(int position) override
    {
        positions.push_back(position);
        return 0;
    }
    // The text is copied into a string, so the record does not depend on how long the caller keeps
    // its buffer.
    void SetStatus(const char* text) override { statuses.push_back(text); }
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override { return FALSE; }
    std::vector<int> positions;
    std::vector<std::string> statuses;
};

TEST(LayerRender, ProgressNamesEachVisibleLayerAndPreviewsAreKept)
{
    TestLayerTypeScope scope;
    Rendered r;
    // The hidden layer takes position 1, which is why the positions below jump from 0 to 2.
    AddSolid(r.stack, RGB(1, 2, 3))->Visible = 0;
    AddSolid(r.stack, RGB(4, 5, 6));
    RecordingProgress progress;
    r.Render(nullptr, 1, &progress);
    // Each visible layer's position, given again between its steps: the box answers meanwhile
    // (and, on a slow machine, while the steps' rows run).
    std::vector<int> distinct = progress.positions;
    // std::unique joins neighbouring repeats only: 0, 0, 2, 2 becomes 0, 2, while a return to an
    // earlier position would stay in the list and fail the check.
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, (std::vector<int>{0, 2}));
    EXPECT_GE(std::count(progress.positions.begin(), progress.positions.end(), 0), 2);
    EXPECT_GE(std::count(progress.positions.begin(), progress.positions.end(), 2), 2);
    EXPECT_EQ(progress.statuses, (std::vector<std::string>{"Tone-Mapped (Main)", "Test Solid"}));
    // Visible layers keep their input fitted into 500 x 500; hidden ones are skipped.
    EXPECT_EQ(r.stack.GetLayer(2)->GetPreview().GetWidth(), 500);
    // 5 x 3 grows by 100, where the width reaches its limit, so the height is 300 and the
    // proportions hold.
    EXPECT_EQ(r.stack.GetLayer(2)->GetPreview().GetHeight(), 300);
    EXPECT_EQ(r.stack.GetLayer(1)->GetPreview().GetWidth(), 0);
}

// A layer whose rows take long (three rows of 200 ms): the box is given the layer's position
// again while they run, on one thread between the rows, on more while they run, and the render
// is the same.
TEST(LayerRender, ALongLayerStepGivesItsPositionAgainWhileItsRowsRun)
{
    TestLayerTypeScope scope;
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        SetParallelThreadCount(threads);
        Rendered r;
        AddSolid(r.stack, RGB(4, 5, 6))->slowRow = std::chrono::milliseconds(200);
        RecordingProgress progress;
        r.Render(nullptr, 0, &progress);
        // The thread count is shared by the whole process, so it goes back to 0 before the checks
        // and does not carry over to later tests.
        SetParallelThreadCount(0);
        // Four is more than the two looks that the test above demands of a quick layer; the rest
        // must come from the slow rows.
        EXPECT_GE(std::count(progress.positions.begin(), progress.positions.end(), 1), 4)
            << "no look while the rows ran";
        EXPECT_EQ(PixelAt(r.output, 2, 1).g, 5);
    }
}

}  // namespace
