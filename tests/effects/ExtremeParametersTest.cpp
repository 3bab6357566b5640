// Every built-in effect layer, with each parameter at its minimum and at its maximum, renders a
// whole picture of valid levels, from one pixel to strips as long as a large frame. Run under
// the sanitizers, this is where a radius, a size or a level cast out of an int's range shows.
#include "tests/effects/LayerTestSupport.h"
#include "tests/params/ExtremeParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The stack's result over a warm ramp: the picture's size, every level within 0..255.99.
void ExpectRendersWhole(int type, int position, bool maximum, PictureSize size)
{
    CQuickBitmap toneMapped;
    MakeBitmap(toneMapped, size.width, size.height, [&](int x, int y) {
        const double v = 255.0 * (x + y) / (size.width + size.height);
        return Rgb{v, v * 0.8, 255 - v};
    });
    std::vector<BYTE> input(size_t(size.width) * size.height * 3);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = BYTE(i * 7);

    CLayerMaster stack;
    stack.InitMainLayer();
    CLayer* layer = stack.AddLayer(type, -1, nullptr);
    ASSERT_NE(nullptr, layer);
    SetParametersToExtreme(layer->GetParameters(), position, maximum);
    layer->OnParametersChanged();
    CQuickBitmap output;
    output.EnableFraction(TRUE);
    output.Create(size.width, size.height);
    stack.Render(toneMapped, input.data(), size.width, size.height, output, 1.0, 0, nullptr);
    ASSERT_EQ(size.width, output.GetWidth());
    ASSERT_EQ(size.height, output.GetHeight());
    EXPECT_EQ(0, LevelsOutsideRange(output)) << "levels outside 0..255.99";
}

}  // namespace

TEST(ExtremeParametersTest, EachParameterAtItsEndsOnSmallPictures)
{
    const PictureSize sizes[] = {{1, 1}, {2, 1}, {1, 3}, {17, 11}};
    for (int type = 0; type < kLayerBuiltInCount; ++type) {
        CLayerMaster probe;
        std::unique_ptr<CLayer> layer(probe.CreateLayer(type));
        ASSERT_NE(nullptr, layer);
        const int count = layer->GetParameters().GetCount();
        for (int position = 0; position < count; ++position)
            for (bool maximum : {false, true})
                for (const PictureSize& size : sizes) {
                    SCOPED_TRACE(testing::Message()
                                 << static_cast<const char*>(layer->Name) << " entry " << position
                                 << (maximum ? " at max " : " at min ") << size.width << " x "
                                 << size.height);
                    ExpectRendersWhole(type, position, maximum, size);
                }
    }
}

// Strips as long as a 20-megapixel frame's sides: every radius, size and position that grows
// with the picture is that frame's, at a cost the sanitizers allow for every layer (a whole
// 2-megapixel picture per layer and setting takes minutes under them).
TEST(ExtremeParametersTest, AllParametersAtTheirEndsOnFrameLongStrips)
{
    const PictureSize strips[] = {{5472, 2}, {3, 3648}};
    for (int type = 0; type < kLayerBuiltInCount; ++type)
        for (bool maximum : {false, true})
            for (const PictureSize& size : strips) {
                SCOPED_TRACE(testing::Message() << "type " << type << (maximum ? " max " : " min ")
                                                << size.width << " x " << size.height);
                ExpectRendersWhole(type, -1, maximum, size);
            }
}
