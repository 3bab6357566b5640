// Every tone-mapping method, with each parameter of its set and the gamma at their minimum and
// maximum, gives a whole picture of valid levels, from one pixel to strips as long as a large
// frame. Under the sanitizers this is where a radius or a level cast out of an int's range shows.
#include "tests/hdr/tonemap/ToneMapSceneSupport.h"
#include "tests/params/ExtremeParameters.h"

#include "image/SourceImage.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CQuickBitmap.h"
#include "platform/base/CPtrArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A warm ramp over eight stops, with black and very bright pixels when there is room.
void Colour(int x, int y, int width, int height, float rgb[3])
{
    const float t = float(x + y) / float(std::max(1, width + height - 2));
    const float v = 8 * std::exp2(12.0f * t - 10);
    rgb[0] = v;
    rgb[1] = v * 0.8f;
    rgb[2] = v * 0.5f;
    if ((x * 7 + y * 3) % 11 == 0)
        rgb[0] = rgb[1] = rgb[2] = 0;
}

// Three 8-bit exposures (-2, 0, +2 EV) for the fusion method.
struct Bracket {
    std::vector<BYTE> pixels[3];
    SourceImage records[3];
    CPtrArray list;

    Bracket(int w, int h)
    {
        for (int k = 0; k < 3; ++k) {
            pixels[k].resize(size_t(w) * h * 3);
            for (size_t i = 0; i < pixels[k].size(); ++i)
                pixels[k][i] = BYTE(std::min<size_t>(255, (i * 13 + 40) % 256 * (k + 1) / 2));
            SourceImage& r = records[k];
            r.Reset();
            r.AlignedRgb8 = pixels[k].data();
            r.AlignedWidth = w;
            r.AlignedHeight = h;
            r.ExposureValue = 2.0 * (k - 1);
            r.ExposureFactor = std::exp2(r.ExposureValue);
            r.IsReference = k == 1;
            list.Add(&r);
        }
    }
};

// position -1: every entry of the set.
void ExpectMapsWhole(int method, int position, bool maximum, PictureSize size,
                     int previewBox = 64)
{
    CHDRIFIle hdr;
    MakeHdr(hdr, size.width, size.height, [&](int x, int y, float rgb[3]) {
        Colour(x, y, size.width, size.height, rgb);
    });
    Bracket bracket(size.width, size.height);
    CQuickBitmap view, live;
    CToneMappingProc proc;
    proc.HDRImage = &hdr;
    proc.SourceImages = &bracket.list;
    proc.PreviewTarget = &view;
    proc.LivePreviewTarget = &live;
    proc.PreviewWidth = proc.PreviewHeight = previewBox;
    proc.SetMethod(method);
    proc.Gamma = maximum ? 2.6 : 0.4;
    SetParametersToExtreme(*proc.GetMethodParameters(), position, maximum);
    proc.Process(kTargetFull);
    const CQuickBitmap& out = proc.ToneMappedResult;
    ASSERT_EQ(size.width, out.GetWidth());
    ASSERT_EQ(size.height, out.GetHeight());
    EXPECT_EQ(0, LevelsOutsideRange(out)) << "levels outside 0..255.99";
}

}  // namespace

TEST(ToneMapExtremeParametersTest, EachParameterAtItsEndsOnSmallPictures)
{
    const PictureSize sizes[] = {{1, 1}, {3, 2}, {1, 5}, {23, 17}};
    for (int method = 0; method < kMethodCount; ++method) {
        CToneMappingProc probe;
        probe.SetMethod(method);
        const int count = probe.GetMethodParameters()->GetCount();
        for (int position = 0; position < count; ++position)
            for (bool maximum : {false, true})
                for (const PictureSize& size : sizes) {
                    SCOPED_TRACE(testing::Message()
                                 << "method " << method << " entry " << position
                                 << (maximum ? " at max " : " at min ") << size.width << " x "
                                 << size.height);
                    ExpectMapsWhole(method, position, maximum, size);
                }
    }
}

// Strips as long as a 20-megapixel frame's sides: every radius that grows with the picture is
// that frame's, at a cost the sanitizers allow for every method (a whole 2-megapixel picture
// per method and setting takes minutes under them).
TEST(ToneMapExtremeParametersTest, AllParametersAtTheirEndsOnFrameLongStrips)
{
    // Fusion works on a preview of at least 2 x 2 pixels: the strips are thick enough for one.
    const PictureSize strips[] = {{5472, 12}, {12, 3648}};
    for (int method = 0; method < kMethodCount; ++method)
        for (bool maximum : {false, true})
            for (const PictureSize& size : strips) {
                SCOPED_TRACE(testing::Message() << "method " << method
                                                << (maximum ? " max " : " min ") << size.width
                                                << " x " << size.height);
                ExpectMapsWhole(method, -1, maximum, size, 1024);
            }
}
