// The Effects step's layer rules: badges, row moves and drops, clip markers, the visibility walk.
#include "frame/EffectLayerRules.h"

#include "effects/CLayerMaster.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kInvert = 3;
constexpr int kBlur = 5;

// Ids of the stack from bottom to top.
std::vector<int> StackIds(const CLayerMaster& stack)
{
    std::vector<int> ids;
    for (int i = 0; i < stack.GetCount(); ++i)
        ids.push_back(stack.GetLayer(i)->Id);
    return ids;
}

}  // namespace

TEST(EffectLayerRules, BadgeTextsOfEveryBlendMode)
{
    const char* expected[] = {"",      "1.MLT",  "2.SCR",  "3.OVR",  "4.DRK",  "5.LGH",  "6.SFT",
                              "7.HRD", "8.DFF",  "9.CLR",  "10.CLR", "11.LNR", "12.LNR", "13.LNR",
                              "14.VVD", "15.PN ", "16.RFL", "17.GLW", "18.HUE", "19.STR", "20.CLR",
                              "21.LMN", "22.NGT", "23.EXC", "24.ADD", "25.SBT", "26.MSK"};
    for (int b = 0; b <= 26; ++b)
        EXPECT_EQ(std::string(LayerBadgeText(b)), expected[b]) << "mode " << b;
    EXPECT_EQ(std::string(LayerBadgeText(27)), "");
    EXPECT_EQ(std::string(LayerBadgeText(-1)), "");
}

TEST(EffectLayerRules, DraggedRowsMoveTheStackAsTheListShowsIt)
{
    struct Case {
        int source, insertion;
        int from, to;
        std::vector<int> ids;  // bottom to top afterwards; the stack starts 0, 1, 2
    };
    const Case cases[] = {
        {0, 3, 2, 0, {2, 0, 1}},  // the top row below the last: the bottom of the stack
        {2, 0, 0, 3, {1, 2, 0}},  // the bottom row to the top boundary: the top
        {1, 1, 1, 2, {0, 1, 2}},  // onto its own boundary: no change
    };
    for (const Case& c : cases) {
        CLayerMaster stack;
        stack.InitMainLayer();
        stack.AddLayer(kInvert, -1, "");
        stack.AddLayer(kBlur, -1, "");
        const LayerMove move = DraggedRowMove(3, c.source, c.insertion);
        EXPECT_EQ(move.from, c.from);
        EXPECT_EQ(move.to, c.to);
        stack.MoveLayer(move.from, move.to);
        EXPECT_EQ(StackIds(stack), c.ids) << c.source << " to " << c.insertion;
    }
}

TEST(EffectLayerRules, ADropOnRowRGoesAboveTheLayerShownThere)
{
    // Rows of three: 0 shows stack index 2. AddLayer takes the drop row as its position.
    for (int row = 0; row <= 3; ++row) {
        CLayerMaster stack;
        stack.InitMainLayer();
        stack.AddLayer(kInvert, -1, "");
        stack.AddLayer(kBlur, -1, "");
        CLayer* added = stack.AddLayer(kInvert, row, "");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(stack.GetLayer(3 - row), added) << "row " << row;
    }
    EXPECT_EQ(StackIndexOfRow(3, 0), 2);
    EXPECT_EQ(StackIndexOfRow(3, 2), 0);
}

TEST(EffectLayerRules, VisibilityWalksOverClippedLayersOnly)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    CLayer* base = stack.AddLayer(kInvert, -1, "");
    CLayer* clipped1 = stack.AddLayer(kBlur, -1, "");
    CLayer* clipped2 = stack.AddLayer(kInvert, -1, "");
    CLayer* free = stack.AddLayer(kBlur, -1, "");
    CLayer* clippedAboveFree = stack.AddLayer(kInvert, -1, "");
    clipped1->Clip = clipped2->Clip = clippedAboveFree->Clip = 1;

    SetVisibleWithClippedAbove(stack, 1, 0);
    EXPECT_EQ(base->Visible, 0);
    EXPECT_EQ(clipped1->Visible, 0);
    EXPECT_EQ(clipped2->Visible, 0);
    EXPECT_EQ(free->Visible, 1);
    EXPECT_EQ(clippedAboveFree->Visible, 1);
    EXPECT_EQ(stack.GetLayer(0)->Visible, 1);

    SetVisibleWithClippedAbove(stack, 1, 1);
    EXPECT_EQ(clipped2->Visible, 1);
    // The top layer: nothing above to walk.
    SetVisibleWithClippedAbove(stack, 5, 0);
    EXPECT_EQ(clippedAboveFree->Visible, 0);
    EXPECT_EQ(free->Visible, 1);
}

TEST(EffectLayerRules, ClipMarkersClearFlagsTheStackNoLongerAllows)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    CLayer* clipped = stack.AddLayer(kBlur, -1, "");
    CLayer* effect = stack.AddLayer(kInvert, -1, "");
    clipped->Clip = 1;
    EXPECT_EQ(UpdateClipMarker(stack, *clipped), 20);  // over the main layer, a source
    EXPECT_EQ(clipped->Clip, 1);
    // Over an effect that is not clipped itself: not allowed.
    effect->Clip = 1;
    EXPECT_EQ(UpdateClipMarker(stack, *effect), 20);  // over the clipped blur
    stack.MoveLayer(1, 0);  // the blur to the bottom: nothing below it
    EXPECT_EQ(UpdateClipMarker(stack, *clipped), 0);
    EXPECT_EQ(clipped->Clip, 0);
    stack.MoveLayer(0, 3);  // back to the top, over the effect
    clipped->Clip = 1;
    effect->Clip = 0;
    EXPECT_EQ(UpdateClipMarker(stack, *clipped), 0);
    EXPECT_EQ(clipped->Clip, 0);
    // A mask layer never keeps a clip flag; its marker tells a source layer from an effect.
    effect->Blend = kBlendMaskLayer;
    effect->Clip = 1;
    EXPECT_EQ(UpdateClipMarker(stack, *effect), 2);
    EXPECT_EQ(effect->Clip, 0);
    CLayer* main = stack.FindLayer(0);
    main->Blend = kBlendMaskLayer;
    EXPECT_EQ(UpdateClipMarker(stack, *main), 1);

    EXPECT_FALSE(LayerTypeCanClip(kLayerToneMapped));
    EXPECT_FALSE(LayerTypeCanClip(kLayerInputFile));
    EXPECT_FALSE(LayerTypeCanClip(kLayerTextureFile));
    EXPECT_TRUE(LayerTypeCanClip(kBlur));
}
