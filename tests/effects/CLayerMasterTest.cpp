/*
 * Checks the layer stack as a data structure: ids and positions, moving, clip permission, the
 * archive format and undo. Positions count from 0 at the bottom and change as layers move, while
 * an id stays with its layer, and NextId holds the id the next added layer will get. Most tests
 * start with InitMainLayer, which puts the main layer with id 0 at the bottom, and then add input
 * file layers as plain filler. The archive tests patch stored bytes and check that a refused load
 * leaves the stack as it was.
 */
#include "effects/CLayerMaster.h"

#include "tests/support/ArchiveBytes.h"
#include "tests/effects/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// The ids from bottom to top, so one comparison checks both which layers are there and their
// order.
std::vector<int> Ids(const CLayerMaster& stack)
{
    std::vector<int> ids;
    for (int i = 0; i < stack.GetCount(); ++i)
        ids.push_back(stack.GetLayer(i)->Id);
    return ids;
}

TEST(CLayerMaster, MainLayerAndFactory)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    ASSERT_EQ(stack.GetCount(), 1);
    const CLayer* main = stack.GetLayer(0);
    EXPECT_EQ(main->Id, 0);
    EXPECT_EQ(main->Type, kLayerToneMapped);
    EXPECT_EQ(main->MainFlag, 1);
    EXPECT_EQ(main->SourceFlag, 1);
    EXPECT_STREQ(main->Name, "Tone-Mapped (Main)");
    EXPECT_STREQ(main->Key, "tonemap");
    EXPECT_EQ(stack.NextId, 1);
    // InitMainLayer has already taken a snapshot, the state that undo can go back to.
    EXPECT_EQ(stack.GetUndoCount(), 1);
    // The main layer cannot be deleted: the call returns 0 and the count stays at 1.
    EXPECT_EQ(stack.DeleteLayer(0), 0);
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(stack.GetLayerTypeCount(), 28);

    const struct {
        int type;
        const char* name;
        const char* key;
        int source, frame;
    } types[] = {{kLayerToneMapped, "Tone-Mapped Image", "tonemap", 1, 0},
                 {kLayerInputFile, "Input File (0EV)", "0ev", 1, 0},
                 {kLayerPlugin, "Quorrel Plug-in", "plugin", 0, 1}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        // CreateLayer hands the new layer to the caller and does not put it into the stack, so the
        // test owns it and must free it.
        std::unique_ptr<CLayer> layer(stack.CreateLayer(t.type));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Type, t.type);
        // The layer carries the id it would get if added, although NextId does not move.
        EXPECT_EQ(layer->Id, 1);
        EXPECT_STREQ(layer->Name, t.name);
        EXPECT_STREQ(layer->Key, t.key);
        EXPECT_EQ(layer->SourceFlag, t.source);
        EXPECT_EQ(layer->FramePreview, t.frame);
    }
    EXPECT_EQ(stack.NextId, 1);  // creating alone takes no id
    // With 28 types the valid numbers are 0 to 27, so -1 and 28 lie just outside either end.
    for (int type : {-1, 28, 0xFFFFFE})
        EXPECT_EQ(stack.CreateLayer(type), nullptr) << type;
    // An unknown type fails before anything is inserted, so the count below is still 1.
    EXPECT_EQ(stack.AddLayer(99, -1, ""), nullptr);
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_FALSE(RegisterLayerClass(kLayerInputFile, nullptr));
    EXPECT_FALSE(RegisterLayerClass(28, nullptr));

    // Room for a 2 x 2 picture at three bytes per pixel.
    BYTE rgb[2 * 2 * 3];
    CString name;
    EXPECT_EQ(stack.GetLayerTypeInfo(kLayerInputFile, rgb, 2, 2, name), 1);
    EXPECT_STREQ(name, "Input File (0EV)");
    EXPECT_EQ(stack.GetLayerTypeInfo(40, rgb, 2, 2, name), 0);
}

TEST(CLayerMaster, AddLayerPlacesByListRow)
{
    // Rows count from the top of the list, positions from the bottom. With three layers present
    // the position is 3 - row: row 1 gives 2, and row 3 gives 0, below the main layer. Row -1 and
    // rows past the end put the layer on top.
    const struct {
        int row;
        int position;
    } cases[] = {{0, 3}, {1, 2}, {3, 0}, {7, 3}, {-1, 3}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CLayerMaster stack;
        stack.InitMainLayer();
        stack.AddLayer(kLayerInputFile, -1, "");
        stack.AddLayer(kLayerInputFile, -1, "");
        ASSERT_EQ(stack.GetCount(), 3);
        CLayer* added = stack.AddLayer(kLayerInputFile, c.row, "");
        ASSERT_NE(added, nullptr);
        // The id follows the order of adding, whatever the row: 0, 1 and 2 are taken.
        EXPECT_EQ(added->Id, 3);
        EXPECT_EQ(stack.GetLayer(c.position), added);
        EXPECT_EQ(stack.NextId, 4);
        EXPECT_EQ(stack.FindLayer(3), added);
    }
}

TEST(CLayerMaster, AddLayerOnAFreshStackSkipsIdZero)
{
    // There is no InitMainLayer here. Id 0 belongs to the main layer, so the first layer added
    // still gets 1.
    CLayerMaster stack;
    CLayer* layer = stack.AddLayer(kLayerInputFile, -1, "");
    EXPECT_EQ(layer->Id, 1);
    EXPECT_EQ(stack.NextId, 2);
    EXPECT_STREQ(layer->PluginId, "");
}

TEST(CLayerMaster, MovesAndDeletes)
{
    // The target is counted before the layer is taken out, and the layer goes in front of the one
    // that stood there. Moving 1 to 3 puts id 1 just below id 3: 0, 2, 1, 3. Reaching the top
    // therefore takes a target past the last position, as in 0 to 9. A negative target or a source
    // outside the stack changes nothing.
    const struct {
        int from, to;
        std::vector<int> ids;
    } moves[] = {{1, 3, {0, 2, 1, 3}}, {3, 0, {3, 0, 1, 2}}, {0, 9, {1, 2, 3, 0}},
                 {2, 2, {0, 1, 2, 3}}, {-1, 2, {0, 1, 2, 3}}, {4, 0, {0, 1, 2, 3}},
                 {1, -1, {0, 1, 2, 3}}, {2, 1, {0, 2, 1, 3}}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.from << " -> " << m.to);
        CLayerMaster stack;
        stack.InitMainLayer();
        for (int i = 0; i < 3; ++i)
            stack.AddLayer(kLayerInputFile, -1, "");
        stack.MoveLayer(m.from, m.to);
        EXPECT_EQ(Ids(stack), m.ids);
    }

    CLayerMaster stack;
    stack.InitMainLayer();
    stack.AddLayer(kLayerInputFile, -1, "");
    stack.AddLayer(kLayerInputFile, -1, "");
    stack.MoveLayerUp(2);  // top: nothing
    stack.MoveLayerDown(0);  // bottom: nothing
    stack.MoveLayerUp(77);
    EXPECT_EQ(Ids(stack), (std::vector<int>{0, 1, 2}));
    stack.MoveLayerUp(0);
    EXPECT_EQ(Ids(stack), (std::vector<int>{1, 0, 2}));
    stack.MoveLayerDown(2);
    EXPECT_EQ(Ids(stack), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(stack.DeleteLayer(77), 0);
    // The argument is an id: in 1, 2, 0 position 2 holds the main layer, but the layer with id 2
    // goes.
    EXPECT_EQ(stack.DeleteLayer(2), 1);
    EXPECT_EQ(Ids(stack), (std::vector<int>{1, 0}));
    // Two layers are left, so position 2 is now past the end and gives null.
    EXPECT_EQ(stack.GetLayer(2), nullptr);
    EXPECT_EQ(stack.GetLayer(-1), nullptr);
}

TEST(CLayerMaster, ClipPermission)
{
    TestLayerTypeScope scope;
    CLayerMaster stack;
    stack.InitMainLayer();                                      // 0 source
    CLayer* a = stack.AddLayer(kTestSolidType, -1, "");         // 1 above a source
    CLayer* b = stack.AddLayer(kTestSolidType, -1, "");         // 2 above an unclipped effect
    CLayer* c = stack.AddLayer(kTestSolidType, -1, "");         // 3 above a clipped effect
    CLayer* d = stack.AddLayer(kLayerInputFile, -1, "");        // 4
    CLayer* e = stack.AddLayer(kTestSolidType, -1, "");         // 5 mask above a source
    // The field is set directly, although the query answers 0 for this layer; what matters here is
    // that it makes c's lower neighbour a clipped one.
    b->Clip = 1;
    e->Blend = kBlendMaskLayer;
    d->Visible = 0;  // visibility plays no part
    // A layer may clip when it is neither a source nor a mask and the layer below is a source or
    // itself clipped. The bottom layer and an unknown id get 0.
    const struct {
        int id;
        int may;
    } cases[] = {{0, 0}, {a->Id, 1}, {b->Id, 0}, {c->Id, 1}, {d->Id, 0}, {e->Id, 0}, {99, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        EXPECT_EQ(stack.CanClipToLayerBelow(k.id), k.may);
    }
    // The mask blend was the one thing against e: as a normal layer above the source d, it may
    // clip.
    e->Blend = kBlendNormal;
    EXPECT_EQ(stack.CanClipToLayerBelow(e->Id), 1);
    EXPECT_EQ(stack.IsSourceLayer(0), 1);
    EXPECT_EQ(stack.IsSourceLayer(a->Id), 0);
    EXPECT_EQ(stack.IsSourceLayer(99), 0);
}

TEST(CLayerMaster, EditedLayerQueries)
{
    TestLayerTypeScope scope;
    CLayerMaster stack;
    stack.InitMainLayer();
    // With no layer being edited, the queries answer 0 instead of failing.
    EXPECT_EQ(stack.GetEditedPreviewKind(), 0);
    EXPECT_EQ(stack.IsEditedMaskLayer(), 0);
    EXPECT_EQ(stack.GetEditedFramePreview(), 0);
    TestSolidLayer* solid = AddSolid(stack, RGB(1, 2, 3), kBlendMaskLayer);
    solid->PreviewKind = 2;
    solid->FramePreview = 1;
    stack.EditedLayerId = solid->Id;
    EXPECT_EQ(stack.GetEditedPreviewKind(), 2);
    EXPECT_EQ(stack.IsEditedMaskLayer(), 1);
    EXPECT_EQ(stack.GetEditedFramePreview(), 1);

    CQuickBitmap bitmap;
    MakeBitmap(bitmap, 3, 2, [](int, int) { return Rgb{9, 9, 9}; });
    stack.ApplyEditedLayer(bitmap, 2.5);
    // The scale of 2.5 passed in reaches the layer as 1.0.
    EXPECT_EQ(solid->lastScale, 1.0);
    EXPECT_EQ(PixelAt(bitmap, 2, 1).b, 3);
    // No layer has id 42, so the call does nothing and the count of applications stays at 1.
    stack.EditedLayerId = 42;
    stack.ApplyEditedLayer(bitmap, 0.5);
    EXPECT_EQ(solid->applied, 1);
}

TEST(CLayerMaster, ArchiveSizeAndIdsAfterLoading)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    stack.AddLayer(kLayerInputFile, -1, "");
    const std::vector<BYTE> bytes = StoreToBytes(stack);
    // Storing the layers alone gives their record sizes, so the sum below tests just the words the
    // stack adds: one in front, type and id before a record, one after it, and one at the end.
    const size_t record0 = StoreToBytes(*stack.GetLayer(0)).size();
    const size_t record1 = StoreToBytes(*stack.GetLayer(1)).size();
    EXPECT_EQ(bytes.size(), 4 + (8 + record0 + 4) + (8 + record1 + 4) + 4);

    // Ids 0, 5 and 2: next id one above the highest.
    stack.GetLayer(1)->Id = 5;
    stack.AddLayer(kLayerInputFile, -1, "")->Id = 2;
    CLayerMaster loaded;
    loaded.EditedLayerId = 7;
    ASSERT_TRUE(LoadFromBytes(loaded, StoreToBytes(stack)));
    EXPECT_EQ(Ids(loaded), (std::vector<int>{0, 5, 2}));
    // The highest id counts, not the last one: 5 + 1, although the top layer has id 2.
    EXPECT_EQ(loaded.NextId, 6);
    EXPECT_EQ(loaded.AddLayer(kLayerInputFile, -1, "")->Id, 6);
    EXPECT_EQ(loaded.EditedLayerId, 7);  // not part of the archive
    EXPECT_STREQ(loaded.GetLayer(0)->Name, "Tone-Mapped (Main)");
    EXPECT_EQ(loaded.GetLayer(0)->MainFlag, 1);

    CLayerMaster empty;
    // Loading replaces the contents, so an empty archive clears the filled stack and NextId starts
    // again at 1.
    ASSERT_TRUE(LoadFromBytes(loaded, StoreToBytes(empty)));
    EXPECT_EQ(loaded.GetCount(), 0);
    EXPECT_EQ(loaded.NextId, 1);
}

// Builds an archive by hand from 32-bit words in the machine's own byte order.
std::vector<BYTE> Int32s(std::initializer_list<int32_t> values)
{
    std::vector<BYTE> bytes(values.size() * 4);
    size_t i = 0;
    for (int32_t v : values)
        std::memcpy(bytes.data() + 4 * i++, &v, 4);
    return bytes;
}

TEST(CLayerMaster, EmptySlotsAreSkippedAndBadArchivesKeepTheStack)
{
    CLayerMaster stack;
    // One empty slot (type -1, id -1, reserved 0), then the end.
    ASSERT_TRUE(LoadFromBytes(stack, Int32s({1, -1, -1, 0, 0})));
    EXPECT_EQ(stack.GetCount(), 0);
    // The empty slot's id of -1 does not count towards the next id.
    EXPECT_EQ(stack.NextId, 1);

    stack.InitMainLayer();
    stack.AddLayer(kLayerInputFile, -1, "");
    CLayerMaster other;
    other.InitMainLayer();
    for (int i = 0; i < 3; ++i)
        other.AddLayer(kLayerInputFile, -1, "");
    const std::vector<BYTE> good = StoreToBytes(other);

    std::vector<BYTE> unknownType = good;
    // Skips the leading word and the whole first slot: type and id, the record, and the reserved
    // word.
    const size_t secondSlot = 4 + 8 + StoreToBytes(*other.GetLayer(0)).size() + 4;
    const int32_t bogus = 1234;
    std::memcpy(unknownType.data() + secondSlot, &bogus, 4);
    // Ten bytes take away the closing word, the reserved word and the last two bytes of the top
    // layer's record, so reading fails after three layers have been read.
    std::vector<BYTE> cutShort(good.begin(), good.end() - 10);
    for (const auto* bad : {&unknownType, &cutShort}) {
        EXPECT_FALSE(LoadFromBytes(stack, *bad));
        // Both archives begin with a readable layer. The old ids survive only if loading changes
        // the stack after the whole archive has proved readable.
        EXPECT_EQ(Ids(stack), (std::vector<int>{0, 1}));
        EXPECT_EQ(stack.NextId, 2);
    }
    EXPECT_FALSE(LoadFromBytes(stack, Int32s({-3})));
    EXPECT_EQ(stack.GetCount(), 2);
    // The undamaged bytes load into the same stack, so it was the damage that caused the refusals
    // and the stack is still usable.
    ASSERT_TRUE(LoadFromBytes(stack, good));
    EXPECT_EQ(stack.GetCount(), 4);
}

// Whatever a stack archive holds, what loads saves and loads back to the same bytes.
TEST(CLayerMaster, WhatLoadsSavesAndLoadsBackTheSame)
{
    constexpr int kBlurType = 5, kCurvesType = 6;
    CLayerMaster stack;
    stack.InitMainLayer();
    stack.AddLayer(kBlurType, -1, "");
    const std::vector<BYTE> good = StoreToBytes(stack);
    // The second slot: its type and id words, then its record, whose type comes first.
    const size_t secondSlot = 4 + 8 + StoreToBytes(*stack.GetLayer(0)).size() + 4;
    const size_t secondRecord = secondSlot + 8;
    struct Case {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        {"record says plug-in", secondRecord, kLayerPlugin},
        {"record says curves", secondRecord, kCurvesType},
        {"record says input file", secondRecord, kLayerInputFile},
        {"slot says curves", secondSlot, kCurvesType},
        {"opacity far out", secondRecord + 40, 1000},
        {"blend mode far out", secondRecord + 44, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        CLayerMaster loaded;
        // Refusing a patched archive is a valid outcome; the round trip is demanded of those that
        // load.
        if (!LoadFromBytes(loaded, bytes))
            continue;
        const std::vector<BYTE> saved = StoreToBytes(loaded);
        CLayerMaster again;
        ASSERT_TRUE(LoadFromBytes(again, saved));
        // The first save, not the patched bytes, is the reference, because loading may correct a
        // value such as the opacity of 1000.
        EXPECT_EQ(StoreToBytes(again), saved);
    }
}

TEST(CLayerMaster, IdsThatLeaveNoNextIdAreRefused)
{
    struct Case {
        int id;
        bool loads;
    };
    // The next id is the highest plus one, which INT_MAX would overflow. INT_MAX - 1 still fits
    // and leaves NextId at INT_MAX. Negative ids are refused in a filled slot, although an empty
    // slot stores -1.
    const Case cases[] = {{INT_MAX, false}, {-1, false}, {INT_MIN, false}, {INT_MAX - 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CLayerMaster stored;
        stored.InitMainLayer();
        stored.AddLayer(kLayerInputFile, -1, "")->Id = c.id;
        CLayerMaster loaded;
        // The main layer is there so that a refused load can be seen to have kept it.
        loaded.InitMainLayer();
        ASSERT_EQ(c.loads, LoadFromBytes(loaded, StoreToBytes(stored)));
        if (c.loads) {
            EXPECT_EQ(loaded.NextId, c.id + 1);
        } else {
            EXPECT_EQ(Ids(loaded), (std::vector<int>{0}));
            EXPECT_EQ(loaded.NextId, 1);
        }
    }
}

TEST(CLayerMaster, UndoAndRedoRestoreTheStack)
{
    CLayerMaster stack;
    stack.InitMainLayer();
    CLayer* layer = stack.AddLayer(kLayerInputFile, -1, "");
    layer->Opacity = 30;
    // The snapshots now hold the main layer alone, then opacity 30, and after the next save
    // opacity 70. Adding a layer takes none by itself, so the second undo goes straight back to
    // the main layer.
    stack.SaveSnapshot();
    stack.GetLayer(1)->Opacity = 70;
    stack.SaveSnapshot();
    stack.Undo();
    ASSERT_EQ(stack.GetCount(), 2);
    EXPECT_EQ(stack.GetLayer(1)->Opacity, 30);
    stack.Undo();
    EXPECT_EQ(stack.GetCount(), 1);
    // The next id is part of the restored state, so an id given out after the snapshot becomes
    // free again.
    EXPECT_EQ(stack.NextId, 1);
    EXPECT_STREQ(stack.GetLayer(0)->Name, "Tone-Mapped (Main)") << "the undo renamed the main layer";
    stack.Redo();
    stack.Redo();
    EXPECT_EQ(stack.GetLayer(1)->Opacity, 70);
    // A reset is a snapshot of its own unless its caller commits it.
    const int undo = stack.GetUndoCount();
    EXPECT_EQ(stack.ResetLayers(), 1);
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(stack.GetUndoCount(), undo + 1);
    stack.AddLayer(kLayerInputFile, -1, "");
    EXPECT_EQ(stack.ResetLayers(CLayerMaster::ResetSnapshot::Leave), 1);
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(stack.NextId, 1);
    // Neither adding the layer nor a reset with Leave added a snapshot, so the count is still that
    // of the first reset.
    EXPECT_EQ(stack.GetUndoCount(), undo + 1);
}

TEST(CLayerMaster, BlendModeNames)
{
    EXPECT_STREQ(BlendModeName(kBlendNormal), "Normal");
    EXPECT_STREQ(BlendModeName(kBlendGlow), "Glow");
    EXPECT_STREQ(BlendModeName(kBlendMaskLayer), "Mask Layer");
    // A number without a mode gives an empty string, not null.
    EXPECT_STREQ(BlendModeName(27), "");
}

}  // namespace
