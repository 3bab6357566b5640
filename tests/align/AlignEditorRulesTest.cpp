// The alignment editor's arrow keys, jumps and dragging picture.
#include "tests/align/AlignTestSupport.h"
#include "align/AlignEditorRules.h"

#include <gtest/gtest.h>

using aligntest::Record;

// Each test builds an AlignEditorState on the stack, calls one rule function and reads the result
// back, with no window involved. NudgeAlignment changes the state's offsets and angle in place,
// while JumpCropPosition works on plain numbers and writes two out values. DragFramePicture needs
// the crop cut first, by OpenEditor or, after CropX has changed, by CropImages.
TEST(AlignEditorRulesTest, ArrowKeyTable)
{
    // The last three fields are changes from the starting values set in the loop, not results:
    // Ctrl+Left gives 5 - 10 = -5.
    struct Case {
        NudgeKey key;
        bool shift, ctrl;
        int dx, dy;
        double dAngle;
    } cases[] = {
        {NudgeKey::Left, false, false, -1, 0, 0},   {NudgeKey::Right, false, false, 1, 0, 0},
        {NudgeKey::Up, false, false, 0, -1, 0},     {NudgeKey::Down, false, false, 0, 1, 0},
        {NudgeKey::Left, false, true, -10, 0, 0},   {NudgeKey::Right, false, true, 10, 0, 0},
        {NudgeKey::Up, false, true, 0, -10, 0},     {NudgeKey::Down, false, true, 0, 10, 0},
        {NudgeKey::Left, true, false, 0, 0, -0.1},  {NudgeKey::Right, true, false, 0, 0, 0.1},
        {NudgeKey::Right, true, true, 0, 0, 0.1},   // Shift wins over Ctrl
        {NudgeKey::Up, true, false, 0, -1, 0},      // Shift is ignored on Up and Down
        {NudgeKey::Down, true, true, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.key) << " shift " << c.shift << " ctrl " << c.ctrl);
        Record rec(10, 10);
        AlignEditorState s;
        s.Current = rec.rec.get();
        // Starting away from zero tells a step that is added from one that is assigned.
        s.OffsetX = 5;
        s.OffsetY = -5;
        s.RotationAngle = 1.0;
        EXPECT_TRUE(NudgeAlignment(s, c.key, c.shift, c.ctrl));
        EXPECT_EQ(s.OffsetX, 5 + c.dx);
        EXPECT_EQ(s.OffsetY, -5 + c.dy);
        EXPECT_NEAR(s.RotationAngle, 1.0 + c.dAngle, 1e-12);
        EXPECT_EQ(s.AlignmentChanged, 1);
    }
}

TEST(AlignEditorRulesTest, KeysDoNothingBeforeASelection)
{
    AlignEditorState s;
    EXPECT_FALSE(NudgeAlignment(s, NudgeKey::Right, true, true));
    EXPECT_FALSE(NudgeAlignment(s, NudgeKey::Down, false, false));
    EXPECT_EQ(s.OffsetX, 0);
    EXPECT_EQ(s.OffsetY, 0);
    EXPECT_EQ(s.RotationAngle, 0.0);
    EXPECT_EQ(s.AlignmentChanged, 0);
}

TEST(AlignEditorRulesTest, JumpTable)
{
    // Display 300 x 200, reference 1001 x 601: halves 150, 100, 500, 300.
    struct Case {
        // LeftTop is the display's half minus the reference's half: 150 - 500 = -350 and 100 - 300
        // = -200. Right and bottom turn the sign.
        JumpTarget target;
        int x, y;
    } cases[] = {
        {JumpTarget::Center, 0, 0},          {JumpTarget::LeftTop, -350, -200},
        {JumpTarget::RightTop, 350, -200},   {JumpTarget::LeftBottom, -350, 200},
        {JumpTarget::RightBottom, 350, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.target));
        // Both start at 9, so Center has to write its zeros.
        int x = 9, y = 9;
        JumpCropPosition(c.target, 300, 200, 1001, 601, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(AlignEditorRulesTest, DragPictureIsTheReferenceWithFullMaskPixelsTinted)
{
    Record ref(8, 6, 0, "r.jpg"), cur(8, 6, 1, "c.jpg");
    BYTE* r8 = ref.Make8();
    for (size_t i = 0; i < ref.Samples(); ++i)
        r8[i] = BYTE(40 + i % 3 * 50);  // (40, 90, 140) everywhere
    cur.Make8();
    cur->AlignedWidth = 8;
    cur->AlignedHeight = 6;
    cur->GhostMask = new BYTE[48]();
    cur->GhostMask[2 * 8 + 3] = 255;  // reference pixel (3, 2)
    cur->GhostMask[2 * 8 + 4] = 254;  // not full: untouched
    CPtrArray list;
    AlignEditorState s;
    aligntest::OpenEditor(s, list, {&ref, &cur}, 4, 4);  // crop origin (2, 1)
    s.Current = cur.rec.get();
    std::vector<BYTE> display(4 * 4 * 3, 0);
    DragFramePicture(s, display.data());
    auto at = [&](int x, int y) { return &display[(size_t(y) * 4 + x) * 3]; };
    // Display (1, 1) plus the crop origin (2, 1) is reference (3, 2). The tint averages with pure
    // red: 295 / 2 = 147, 90 / 2 = 45, 140 / 2 = 70.
    EXPECT_EQ(at(1, 1)[0], (40 + 255) / 2);  // reference (3, 2)
    EXPECT_EQ(at(1, 1)[1], 45);
    EXPECT_EQ(at(1, 1)[2], 70);
    EXPECT_EQ(at(2, 1)[0], 40);
    EXPECT_EQ(at(0, 0)[1], 90);
    // Moved so the crop hangs over the reference's edge: no mask read outside it.
    s.CropX = -6;
    // The origin is now -6 + 8 / 2 - 4 / 2 = -4, so the four crop columns lie at reference columns
    // -4 to -1.
    s.CropImages(s.Reference, nullptr, true);
    DragFramePicture(s, display.data());
}
