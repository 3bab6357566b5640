// The automatic searches: the axis and angle searches, Quick and Precise Align on crops, the
// all-images drivers with their progress, and the full-size apply.
#include "align/AlignSearch.h"

#include "tests/align/AlignTestSupport.h"
#include "tests/align/GhostPairSupport.h"
#include "align/AlignApply.h"
#include "align/AlignTransform.h"
#include "align/GhostDetect.h"
#include "align/GhostMasks.h"
#include "platform/base/EngineServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace aligntest;

namespace {

// Crops of w x h: the reference shows the scene, the current crop the scene as the offset
// (dx, dy) and the turn of `angle` degrees about the crop centre bring it onto the reference.
void SceneCrops(AlignEditorState& s, int w, int h, int dx, int dy, double angle = 0.0,
                double gain = 0.5)
{
    const Scene scene(11);
    s.AllocateCrops(w, h);
    // The angle is negated because the loop works out where in the scene a current pixel samples,
    // not where that pixel ends up after the turn.
    const double a = -angle * kAlignPi * kOneOver180;
    const double c = std::cos(a), sn = std::sin(a);
    // Integer halves, so an odd size puts the centre on a whole pixel: 101 gives 50, not 50.5.
    const double cx = w / 2, cy = h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* r = &s.ReferenceCrop[(size_t(y) * w + x) * 3];
            r[0] = r[1] = r[2] = Expose(scene.At(x, y), 1.0);
            const double ux = cx + c * (x - cx) + sn * (y - cy);
            const double uy = cy - sn * (x - cx) + c * (y - cy);
            BYTE* q = &s.CurrentCrop[(size_t(y) * w + x) * 3];
            // With dx = 12 and no turn, current pixel x = 100 shows the scene at 112. The
            // reference shows that same spot at x = 112, so adding the offset 12 to the current
            // position makes them meet.
            q[0] = q[1] = q[2] = Expose(scene.At(ux + dx, uy + dy), gain);
        }
}

// Records what the window would be asked to do.
struct Recorder : IAlignEditorHooks {
    std::vector<int> positions;
    std::vector<std::string> statuses;
    std::string caption;
    // A range of -1 means that ProgressBegin was not called; a real run overwrites it with its
    // number of steps.
    int range = -1, selects = 0, searches = 0, ends = 0;
    void SelectImage(AlignEditorState& s) override
    {
        ++selects;
        // The call is counted and then passed on, because the drivers and the tests rely on the
        // selection really happening: s.Current and the crops have to be in place afterwards.
        IAlignEditorHooks::SelectImage(s);
    }
    void SearchDone(AlignEditorState&) override { ++searches; }
    void ProgressBegin(const char* c, int r) override { caption = c, range = r; }
    bool ProgressPosition(int p) override
    {
        positions.push_back(p);
        // True lets the run go on; ClosingRecorder below returns false to stop it.
        return true;
    }
    void ProgressStatus(const char* t) override { statuses.push_back(t); }
    void ProgressEnd() override { ++ends; }
};

// A 320 x 240 record that the offset (dx, dy) brings onto the scene, at `gain`.
Record SceneRecord(int dx, int dy, double gain, float ev, const char* name, bool raw = false)
{
    const Scene scene(11);
    Record r(320, 240, ev, name);
    // One of the two buffers is made and the other pointer stays null, so the loop must choose by
    // the same raw flag.
    BYTE* p8 = raw ? nullptr : r.Make8();
    WORD* p16 = raw ? r.Make16() : nullptr;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            for (int c = 0; c < 3; ++c) {
                // The gain grows by a tenth per channel (1.0, 1.1, 1.2 times), so the three
                // channels are exposed differently and the record is not plain grey.
                const BYTE v = Expose(scene.At(x + dx, y + dy), gain * (1.0 + 0.1 * c));
                const size_t i = (size_t(y) * 320 + x) * 3 + c;
                // Multiplying by 257 repeats the byte in both halves of the word: 255 becomes
                // 65535, and the high byte is v again.
                if (raw)
                    p16[i] = WORD(v * 257);
                else
                    p8[i] = v;
            }
    return r;
}

}  // namespace

TEST(AlignSearchTest, AxisSearchWorkedExample)
{
    std::vector<int> scored;
    int x = 0;
    // Each try scores one step up and one step down; a better score moves x and keeps the step, a
    // miss halves it. From 0 (score 12) the search moves to 16 (score 4), misses at 16 and 8,
    // moves to 12 at step 4, then misses at 4, 2 and 1. Position 8 also scores 4 but does not beat
    // 16, so an equal score does not move x.
    const int tries = AxisSearch(x, [&](int p) {
        scored.push_back(p);
        return std::abs(p - 12);
    });
    EXPECT_EQ(x, 12);
    EXPECT_EQ(tries, 7);
    // Start, then plus and minus per try: steps 16, 16, 8, 4, 4, 2, 1.
    EXPECT_EQ(scored,
              (std::vector<int>{0, 16, -16, 32, 0, 24, 8, 20, 12, 16, 8, 14, 10, 13, 11}));

    // Ties go to minus; a flat score never moves.
    x = 5;
    // Five misses in a row: steps 16, 8, 4, 2 and 1.
    EXPECT_EQ(AxisSearch(x, [](int) { return 1.0; }), 5);
    EXPECT_EQ(x, 5);

    int angleTries = 0;
    std::vector<double> angles;
    const double a = AngleSearch(
        [&](double v) {
            angles.push_back(v);
            return 1.0;
        },
        &angleTries);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(angleTries, 7);
    // Seven tries without a move end on a step of 5 / 64 = 0.078125 degrees, with minus scored
    // last. This bounds how finely an angle can be found.
    EXPECT_DOUBLE_EQ(angles.back(), -0.078125);
}

TEST(AlignSearchTest, QuickAlignFindsShiftsAndRotation)
{
    const struct {
        int dx, dy;
        double angle;
        int rotation;
    } cases[] = {
        {0, 0, 0.0, 0}, {12, -5, 0.0, 0}, {-23, 9, 0.0, 0}, {0, 0, 2.0, 1}, {0, 0, -1.3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " " << c.angle);
        AlignEditorState s;
        SceneCrops(s, 480, 400, c.dx, c.dy, c.angle, 1.0);  // the difference needs equal brightness
        // A case searches either the turn or the shift, so a wrong offset cannot be made up for by
        // an angle, or the other way round.
        s.SearchRotation = c.rotation;
        s.SearchMovement = !c.rotation;
        // Starts at 1 so that the reset to 0 by a successful search can be seen.
        int needRealign = 1;
        Recorder hooks;
        ASSERT_TRUE(AutoAlignDifference(s, hooks, &needRealign));
        EXPECT_EQ(s.OffsetX, c.dx);
        EXPECT_EQ(s.OffsetY, c.dy);
        // The tolerance is just above the last angle step of 0.078125; the offsets are whole
        // pixels and must match exactly.
        EXPECT_NEAR(s.RotationAngle, c.angle, 0.08);
        EXPECT_EQ(s.AlignmentChanged, 1);
        EXPECT_EQ(needRealign, 0);
        EXPECT_EQ(hooks.searches, 1);
    }
}

TEST(AlignSearchTest, QuickAlignDiscardsOffsetsOutOfRange)
{
    // A ramp: the score grows with the distance from the true shift of 85.
    AlignEditorState s;
    s.AllocateCrops(420, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 420; ++x) {
            // The grey rises by one every two pixels and ends at 419 / 2 = 209, which fits a byte.
            // The current crop is the same ramp read 85 pixels further on, held at 209 where it
            // would run past the end.
            std::memset(&s.ReferenceCrop[(size_t(y) * 420 + x) * 3], x / 2, 3);
            std::memset(&s.CurrentCrop[(size_t(y) * 420 + x) * 3], std::min(209, (x + 85) / 2), 3);
        }
    // A value the search would not produce by itself, so keeping it can be told from resetting to
    // 0.
    s.OffsetX = 7;
    int x = 0;
    AxisSearch(x, [&](int p) { return AlignDifferenceScore(s, p, 0, 0.0f); });
    EXPECT_EQ(x, 85);  // the search reaches it ...
    Recorder hooks;
    // The return value is still true: the search ran, and its result was then dropped. A caller
    // cannot tell from it that the offset moved.
    ASSERT_TRUE(AutoAlignDifference(s, hooks, nullptr));
    EXPECT_EQ(s.OffsetX, 7);  // ... but the editor keeps its offset
    EXPECT_EQ(s.OffsetY, 0);
}

// Crops of 100 pixels or less cannot be scored: Quick Align keeps the user's offsets and angle.
TEST(AlignSearchTest, UnscorableCropsLeaveTheAlignment)
{
    // The width alone is too small here, as the height is 300; one short side is enough to stop
    // the scoring.
    for (int side : {100, 60}) {
        SCOPED_TRACE(side);
        AlignEditorState s;
        SceneCrops(s, side, 300, 3, 3);
        s.OffsetX = 4, s.OffsetY = -2, s.RotationAngle = 2.5;
        s.SearchRotation = 1;
        int needRealign = 1;
        Recorder hooks;
        // Zero is also the score of identical crops, so the number cannot show that nothing was
        // compared. The two searches have to report that through their return value.
        EXPECT_EQ(AlignDifferenceScore(s, 0, 0, 0.0f), 0.0);
        EXPECT_FALSE(AutoAlignDifference(s, hooks, &needRealign));
        EXPECT_FALSE(AutoRotateSearch(s));
        EXPECT_EQ(s.OffsetX, 4);
        EXPECT_EQ(s.OffsetY, -2);
        EXPECT_EQ(s.RotationAngle, 2.5);
        // A refused search must leave both flags as they were, or the caller would take the old
        // alignment for a new one.
        EXPECT_EQ(s.AlignmentChanged, 0);
        EXPECT_EQ(needRealign, 1);
    }
}

TEST(AlignSearchTest, ScoreIsTheMeanThirdOfChannelDifferences)
{
    AlignEditorState s;
    // A border of 50 pixels on each side is left out of the score, so 104 x 102 leaves 4 x 2 = 8
    // compared pixels. That is the 8 in the expected value.
    s.AllocateCrops(104, 102);
    std::fill(s.ReferenceCrop.begin(), s.ReferenceCrop.end(), BYTE(10));
    std::fill(s.CurrentCrop.begin(), s.CurrentCrop.end(), BYTE(10));
    // One compared pixel differs by (4, 1, 0): a third of 5 is 1.
    BYTE* p = &s.CurrentCrop[(size_t(50) * 104 + 50) * 3];
    p[0] = 14, p[1] = 11;
    EXPECT_DOUBLE_EQ(AlignDifferenceScore(s, 0, 0, 0.0f), 1.0 / 8);
    // Outside the border it does not count.
    p[0] = 10, p[1] = 10;
    // Inside the border this would add (200 - 10) / 3 = 63 to the sum, so a score of 0 shows that
    // the corner is skipped.
    s.CurrentCrop[0] = 200;
    EXPECT_DOUBLE_EQ(AlignDifferenceScore(s, 0, 0, 0.0f), 0.0);
}

TEST(AlignSearchTest, PreciseAlignOnCrops)
{
    Record ref = SceneRecord(0, 0, 1.0, 0, "C:\\r.jpg");
    // At gain 0.3 against 1.0 the two images differ clearly in brightness, which Precise Align has
    // to cope with where the difference score needs equal brightness.
    Record cur = SceneRecord(-12, 8, 0.3, -2, "C:\\c.jpg");
    CPtrArray list;
    AlignEditorState s;
    OpenEditor(s, list, {&ref, &cur}, 240, 200);
    Recorder hooks;
    // Selecting comes before the search: it sets Current and cuts the crops that PreciseAlign
    // compares.
    hooks.SelectImage(s);
    int needRealign = 1;
    ASSERT_TRUE(PreciseAlign(s, hooks, &needRealign));
    EXPECT_EQ(s.OffsetX, -12);
    EXPECT_EQ(s.OffsetY, 8);
    EXPECT_EQ(needRealign, 0);
    EXPECT_EQ(s.AlignmentChanged, 1);
    EXPECT_EQ(s.AutoBrightness, 0);

    // A state without images is refused.
    AlignEditorState none;
    EXPECT_FALSE(PreciseAlign(none, hooks, &needRealign));
}

TEST(AlignSearchTest, AllImagesDriversReportAndRestoreTheSelection)
{
    Record a = SceneRecord(6, -4, 0.25, -2, "C:\\s\\a.jpg");
    Record b = SceneRecord(0, 0, 1.0, 0, "C:\\s\\b.jpg");
    Record c = SceneRecord(-5, 5, 4.0, 2, "C:\\s\\c.tif", true);  // RAW: no 8-bit buffer
    Record d = SceneRecord(3, -6, 2.0, 1, "C:\\s\\d.jpg");
    c->RotationAngle = 0.5f;
    CPtrArray list;
    AlignEditorState s;
    OpenEditor(s, list, {&a, &b, &c, &d}, 200, 180);
    // The reference b has no pair of its own, so the pairs are a, c, d and index 1 is c.
    s.SelectedPair = 1;
    Recorder hooks;
    hooks.SelectImage(s);

    int needRealign = 1;
    PreciseAlignAll(s, hooks, &needRealign);
    EXPECT_EQ(hooks.caption, "Auto-Aligning MTB...");
    // Three steps for four records, since the reference is not aligned to itself.
    EXPECT_EQ(hooks.range, 3);
    EXPECT_EQ(hooks.positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hooks.statuses, (std::vector<std::string>{"a.jpg", "c.tif", "d.jpg"}));
    EXPECT_EQ(hooks.ends, 1);
    EXPECT_EQ(needRealign, 0);
    // The run walks through the pairs by changing the selection, so the user's choice has to be
    // put back at the end, along with Current.
    EXPECT_EQ(s.SelectedPair, 1);
    EXPECT_EQ(s.Current, c.rec.get());
    const struct {
        Record* r;
        int x, y;
    } want[] = {{&a, 6, -4}, {&c, -5, 5}, {&d, 3, -6}};
    for (const auto& w : want) {
        SCOPED_TRACE(w.r->rec->FileName);
        EXPECT_EQ(w.r->rec->OffsetX, w.x);
        EXPECT_EQ(w.r->rec->OffsetY, w.y);
    }
    EXPECT_FLOAT_EQ(c->RotationAngle, 0.5f);  // written back unchanged
    // The editor must show the offset just found for c, not the 0 it held before the run; storing
    // that old value later would undo the result.
    EXPECT_EQ(s.OffsetX, -5);

    Recorder quick;
    // The index is changed without a SelectImage call; after the run Current has to follow it to
    // d.
    s.SelectedPair = 2;
    QuickAlignAll(s, quick, &needRealign);
    EXPECT_EQ(quick.caption, "Auto-Aligning images...");
    EXPECT_EQ(quick.positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.SelectedPair, 2);
    EXPECT_EQ(s.Current, d.rec.get());
    // One SearchDone per pair. The offsets are not compared for this run, because the gains here
    // go from 0.25 to 4.
    EXPECT_EQ(quick.searches, 3);
}

// The window's editor closed while its box answered messages at the second position: the run
// stops there, with no further call and no touch of the editor state, which is gone; the pair it
// had not reached keeps its alignment.
TEST(AlignSearchTest, AllImagesDriversStopAtOnceWhenTheEditorClosesUnderThem)
{
    using Driver = void (*)(AlignEditorState&, IAlignEditorHooks&, int*);
    struct ClosingRecorder : Recorder {
        // The recorder owns the state the driver works on through a reference. Resetting the
        // pointer destroys that object in the middle of the run, as closing the window would.
        std::unique_ptr<AlignEditorState> state;
        int callsAfter = 0;
        bool ProgressPosition(int p) override
        {
            // With the state gone, a call is counted and not passed on, here and in the overrides
            // below; forwarding SelectImage would use the dead object.
            if (!state)
                return ++callsAfter, false;
            Recorder::ProgressPosition(p);
            if (p < 2)
                return true;
            // The state dies before false is returned, so the driver has to leave on the return
            // value alone, without looking at its AlignEditorState again.
            state.reset();
            return false;
        }
        void SelectImage(AlignEditorState& s) override
        {
            if (state)
                Recorder::SelectImage(s);
            else
                ++callsAfter;
        }
        void SearchDone(AlignEditorState& s) override { state ? Recorder::SearchDone(s) : void(++callsAfter); }
        void ProgressStatus(const char* t) override { state ? Recorder::ProgressStatus(t) : void(++callsAfter); }
        void ProgressEnd() override { state ? Recorder::ProgressEnd() : void(++callsAfter); }
    };
    const struct {
        const char* name;
        Driver run;
    } drivers[] = {{"Precise Align All", &PreciseAlignAll}, {"Quick Align All", &QuickAlignAll}};
    for (const auto& driver : drivers) {
        SCOPED_TRACE(driver.name);
        Record a = SceneRecord(6, -4, 0.25, -2, "C:\\s\\a.jpg");
        Record b = SceneRecord(0, 0, 1.0, 0, "C:\\s\\b.jpg");
        Record c = SceneRecord(-5, 5, 4.0, 2, "C:\\s\\c.jpg");
        CPtrArray list;
        ClosingRecorder hooks;
        // A fresh recorder and state for each driver, as the run destroys the state.
        hooks.state = std::make_unique<AlignEditorState>();
        OpenEditor(*hooks.state, list, {&a, &b, &c}, 200, 180);
        hooks.SelectImage(*hooks.state);
        int needRealign = 1;
        driver.run(*hooks.state, hooks, &needRealign);
        EXPECT_EQ(hooks.state, nullptr);
        EXPECT_EQ(hooks.positions, (std::vector<int>{1, 2}));
        // The position comes before the status of the same pair, so closing at position 2 leaves
        // a.jpg as the one name reported.
        EXPECT_EQ(hooks.statuses, (std::vector<std::string>{"a.jpg"}));
        EXPECT_EQ(hooks.callsAfter, 0) << "the run went on after its editor closed";
        // ProgressEnd is not called either, since the box went away with the editor.
        EXPECT_EQ(hooks.ends, 0);
        // The first pair's result was stored in its record before position 2, and the record
        // outlives the editor state.
        EXPECT_NE(a->OffsetX, 0);
        EXPECT_EQ(c->OffsetX, 0);
        EXPECT_EQ(c->OffsetY, 0);
    }
}

TEST(AlignSearchTest, ApplyRendersEveryRecordButTheReference)
{
    Record ref = SceneRecord(0, 0, 1.0, 0, "C:\\r.jpg");
    Record a = SceneRecord(2, 1, 0.5, -1, "C:\\a.jpg");
    Record raw = SceneRecord(-3, 0, 2.0, 1, "C:\\raw.nef", true);
    raw.Make8();  // a RAW record with both buffers
    a->OffsetX = -2, a->OffsetY = -1, a->RotationAngle = 2.0f, a->RotationCentreX = 100;
    CPtrArray list;
    AlignEditorState s;
    OpenEditor(s, list, {&ref, &a, &raw}, 100, 80);
    // Pair 0 is a and pair 1 is raw, so the editor holds raw's alignment while a carries the
    // rotation.
    s.SelectedPair = 1;  // the last selection is another image
    Recorder hooks;
    hooks.SelectImage(s);
    // This edit lives in the editor and not yet in the record; the apply has to store it before it
    // transforms anything.
    s.OffsetX = 3;

    int needNewHDR = 0;
    ApplyAlignmentToAll(s, hooks, &needNewHDR);
    EXPECT_EQ(needNewHDR, 1);
    EXPECT_EQ(hooks.caption, "Processing");
    // The range counts all three records including the reference, though a status is shown for
    // just the two that are rendered.
    EXPECT_EQ(hooks.range, 3);
    EXPECT_TRUE(hooks.positions.empty());
    // These are full paths, unlike the bare file names the align drivers show.
    EXPECT_EQ(hooks.statuses, (std::vector<std::string>{"C:\\a.jpg", "C:\\raw.nef"}));
    EXPECT_EQ(ref->AlignedRgb8, nullptr);
    EXPECT_EQ(ref->AlignedRgb16, nullptr);
    // With both source buffers present, both aligned buffers have to be filled.
    ASSERT_NE(raw->AlignedRgb16, nullptr);
    ASSERT_NE(raw->AlignedRgb8, nullptr);
    EXPECT_EQ(raw->OffsetX, 3);  // the editor's last edit was stored first
    ASSERT_NE(a->AlignedRgb8, nullptr);

    // The rotated record equals its own transform, whatever was selected last.
    std::vector<BYTE> applied(a->AlignedRgb8, a->AlignedRgb8 + a.Samples());
    // The transform is given the reference and the record but no editor state. Equal bytes
    // therefore mean that the apply used a's own angle and centre, not those of the selected raw.
    ASSERT_EQ(TransformImage8(*ref.rec, a.rec.get()), 1);
    EXPECT_EQ(std::memcmp(applied.data(), a->AlignedRgb8, applied.size()), 0);
    EXPECT_EQ(a->AlignedWidth, 320);
}

namespace {

// Counts the wait cursor's begins and ends while installed.
struct WaitRecorder : IWaitCursor {
    // The previous cursor is saved before this one is installed, and the destructor puts it back,
    // so the service never points at a destroyed recorder after the scope ends.
    WaitRecorder() : previous(Services().waitCursor) { Services().waitCursor = this; }
    ~WaitRecorder() override { Services().waitCursor = previous; }
    void BeginWait() override { ++begins, ++depth; }
    void EndWait() override { ++ends, --depth; }
    IWaitCursor* previous;
    int begins = 0, ends = 0, depth = 0;
};

}  // namespace

TEST(AlignSearchTest, LongOperationsShowTheWaitCursorAndEarlyReturnsDoNot)
{
    const struct {
        const char* name;
        std::function<void()> run;
        // The number of begin and end pairs expected, with 0 for calls that return early.
        int waits;
    } cases[] = {
        {"16-bit transform", [] {
             Record ref(40, 30), raw(40, 30);
             raw.Make16();
             EXPECT_EQ(TransformImage16(*ref.rec, raw.rec.get()), 1);
         }, 1},
        {"16-bit transform of no exposure", [] {
             Record ref(40, 30);
             EXPECT_EQ(TransformImage16(*ref.rec, nullptr), 0);
         }, 0},
        {"8-bit transform", [] {
             Record ref(40, 30), rec(40, 30);
             rec.Make8();
             EXPECT_EQ(TransformImage8(*ref.rec, rec.rec.get()), 1);
         }, 0},
        {"quick align", [] {
             AlignEditorState s;
             // Both sides are above 100 pixels, so the crops can be scored and the search gets as
             // far as the wait cursor.
             SceneCrops(s, 240, 200, 3, -2, 0.0, 1.0);
             Recorder hooks;
             EXPECT_TRUE(AutoAlignDifference(s, hooks, nullptr));
         }, 1},
        {"quick align without crops", [] {
             AlignEditorState s;
             Recorder hooks;
             EXPECT_FALSE(AutoAlignDifference(s, hooks, nullptr));
         }, 0},
        {"precise align", [] {
             Record ref = SceneRecord(0, 0, 1.0, 0, "C:\\r.jpg");
             Record cur = SceneRecord(-4, 2, 0.5, -1, "C:\\c.jpg");
             CPtrArray list;
             AlignEditorState s;
             OpenEditor(s, list, {&ref, &cur}, 240, 200);
             Recorder hooks;
             hooks.SelectImage(s);
             EXPECT_TRUE(PreciseAlign(s, hooks, nullptr));
         }, 1},
        {"precise align without images", [] {
             AlignEditorState s;
             Recorder hooks;
             EXPECT_FALSE(PreciseAlign(s, hooks, nullptr));
         }, 0},
        {"apply to an 8-bit exposure", [] {
             Record ref(40, 30), rec(40, 30);
             rec.Make8();
             AlignEditorState s;
             // The 8-bit transform shows no cursor by itself, so the one wait counted here comes
             // from the apply.
             EXPECT_EQ(ApplyAlignment8(s, ref.rec.get(), rec.rec.get()), 1);
         }, 1},
        {"apply to a 16-bit exposure (and its transform)", [] {
             Record ref(40, 30), raw(40, 30);
             raw.Make16();
             AlignEditorState s;
             EXPECT_EQ(ApplyAlignment16(s, ref.rec.get(), raw.rec.get()), 1);
         }, 2},
        {"apply to no exposure", [] {
             AlignEditorState s;
             EXPECT_EQ(ApplyAlignment8(s, nullptr, nullptr), 0);
         }, 0},
        {"ghost detection", [] {
             auto a = SolidPair(64, 48, 100, 100, 100), b = SolidPair(64, 48, 180, 60, 20);
             DetectGhosts(a.get(), b.get(), 100, 100, 150);
         }, 1},
        {"ghost detection without a pair", [] {
             auto a = SolidPair(64, 48, 100, 100, 100);
             EXPECT_FALSE(DetectGhosts(a.get(), nullptr, 100, 100, 150));
         }, 0},
        {"feather", [] {
             auto a = SolidPair(64, 48, 100, 100, 100, 255);
             FeatherMask(a.get());
         }, 1},
        {"feather of nothing", [] { FeatherMask(nullptr); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case: it is installed before the run and removed at the end of the pass,
        // so the counts start at 0 each time.
        WaitRecorder waits;
        c.run();
        EXPECT_EQ(waits.begins, c.waits);
        // Checked as well as the begins, because a begin without its end would leave the wait
        // cursor showing.
        EXPECT_EQ(waits.ends, c.waits);
    }
}
