// A Cancel at the fusion's own box during the full-size tone map: the work it serves stops as at
// its own Cancel, nothing of the run stays behind, and the next run makes the picture.
#include "tests/app/DocFakes.h"

#include "hdr/tonemap/CExposureFusion.h"
#include "image/SourceImage.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

std::vector<BYTE> Bytes(const CQuickBitmap& bitmap)
{
    if (!bitmap.IsValid())
        return {};
    return std::vector<BYTE>(bitmap.GetBits(),
                             bitmap.GetBits() + size_t(bitmap.GetWidth()) * bitmap.GetHeight() * 4);
}

// A box that is looked at and never cancelled: the save's, under which the tone map runs.
class QuietBox : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int) override { return 0; }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override { return FALSE; }
};

class FusionCancel : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        doc = MakeDoc();
        ASSERT_TRUE(doc->HDRImage.Create(kWidth, kHeight));
        for (int i = 0; i < 3; ++i) {
            SourceImage* rec = AddTestImage(*doc, kWidth, kHeight, 0, float(i - 1), i == 1);
            const std::vector<BYTE> rgb = SceneRgb(kWidth, kHeight, 0.5 + 0.75 * i);
            std::memcpy(rec->Rgb8, rgb.data(), rgb.size());
            rec->AlignedWidth = kWidth;
            rec->AlignedHeight = kHeight;
            rec->AlignedRgb8 = new BYTE[rgb.size()];
            std::memcpy(rec->AlignedRgb8, rgb.data(), rgb.size());
        }
        doc->NeedNewHDR = 0;
        doc->ToneMapper.SourceImages = &doc->SourceImages;
        doc->ToneMapper.PreviewWidth = doc->ToneMapper.PreviewHeight = 100;
        doc->ToneMapper.SetMethod(kMethodFusion);
        ASSERT_NE(doc->ToneMapper.Fusion, nullptr);
        // The Tone-Mapping step's picture and the run it was made by.
        doc->Step = kStepToneMap;
        doc->DisplayPreview.Create(64, 48);
        std::memset(doc->DisplayPreview.GetBits(), 0x5a, size_t(64) * 48 * 4);
        doc->ToneMapRunMode = kTargetPreview;
        doc->NeedToneMap = 1;
        // Looked at at every split of rows, and on one thread so that every run looks as often.
        doc->ToneMapper.Fusion->BoxLookInterval = std::chrono::milliseconds(0);
        threads = ParallelThreadCount();
        SetParallelThreadCount(1);
    }
    void TearDown() override
    {
        SetParallelThreadCount(threads);
        DocFixture::TearDown();
    }

    // The looks at the fusion's box in a run that is not cancelled, and its picture.
    int LooksOfARun(IProgressSink* given, std::vector<BYTE>& picture)
    {
        progress.boxes.looks = 0;
        progress.boxes.cancelAtLook = 0;
        doc->NeedToneMap = 1;
        EXPECT_TRUE(doc->ToneMapFullImage(given));
        picture = Bytes(doc->ToneMapper.ToneMappedResult);
        doc->ToneMapRunMode = kTargetPreview;
        return progress.boxes.looks;
    }

    std::unique_ptr<CZELIMDoc> doc;
    int threads = 0;
};

}  // namespace

// Pressed early, midway or as the box goes, whether the tone map runs under a box of its own
// work (a save, a send) or under none (the Effects step's entry): the tone map is not done and
// says so, it is still to do, no result stands, and the Tone-Mapping step keeps its picture. The
// next run makes the picture an uncancelled one makes.
TEST_F(FusionCancel, ACancelAtTheFusionsBoxLeavesTheToneMapToDo)
{
    QuietBox saveBox;
    for (IProgressSink* given : {static_cast<IProgressSink*>(&saveBox), (IProgressSink*)nullptr}) {
        std::vector<BYTE> expected;
        const int looks = LooksOfARun(given, expected);
        ASSERT_FALSE(expected.empty());
        ASSERT_GT(looks, 4);
        const std::vector<BYTE> picture = Bytes(doc->DisplayPreview);
        for (const int at : {1, looks / 2, looks}) {
            SCOPED_TRACE(testing::Message() << (given ? "under the save's box" : "under no box")
                                            << ", Cancel at look " << at << " of " << looks);
            progress.log.clear();
            progress.boxes.looks = 0;
            progress.boxes.cancelAtLook = at;
            doc->NeedToneMap = 1;
            EXPECT_FALSE(doc->ToneMapFullImage(given));
            EXPECT_EQ(progress.log.front(), "open Calculating Full Fusion");
            EXPECT_EQ(progress.boxes.open, 0);
            EXPECT_EQ(doc->NeedToneMap, 1);
            EXPECT_FALSE(doc->ToneMapper.ToneMappedResult.IsValid());
            EXPECT_EQ(doc->ToneMapRunMode, kTargetPreview);
            EXPECT_EQ(doc->PreparingEffects, 0);
            EXPECT_TRUE(Bytes(doc->DisplayPreview) == picture) << "the step's picture changed";
            EXPECT_TRUE(questions.texts.empty());

            progress.boxes.cancelAtLook = 0;
            EXPECT_TRUE(doc->ToneMapFullImage(given));
            EXPECT_EQ(doc->NeedToneMap, 0);
            EXPECT_TRUE(Bytes(doc->ToneMapper.ToneMappedResult) == expected);
            EXPECT_TRUE(Bytes(doc->DisplayPreview) == picture);
            doc->ToneMapRunMode = kTargetPreview;
        }
    }
}

// The Effects step's entry cancelled at the fusion's box stays at the step it came from, with its
// picture; a send from an earlier step, which enters the Effects step first, stops there. Entered
// again without a Cancel, the step comes with the full-size result.
TEST_F(FusionCancel, ACancelledEffectsEntryStaysWhereItWas)
{
    std::vector<BYTE> expected;
    const int looks = LooksOfARun(nullptr, expected);
    ASSERT_GT(looks, 4);
    doc->ToneMapper.ToneMappedResult.Free();
    doc->NeedToneMap = 1;
    const std::vector<BYTE> picture = Bytes(doc->DisplayPreview);
    for (const int at : {1, looks}) {
        SCOPED_TRACE(testing::Message() << "Cancel at look " << at << " of " << looks);
        frame.steps.clear();
        frame.notifications.clear();
        progress.boxes.looks = 0;
        progress.boxes.cancelAtLook = at;
        doc->GoToStep(kStepEffects);
        EXPECT_EQ(doc->Step, kStepToneMap);
        ASSERT_FALSE(frame.steps.empty());
        EXPECT_EQ(frame.steps.back(), kStepToneMap);
        EXPECT_FALSE(Notified(kPaneEffects, 5, 0)) << "the Effects pane was filled";
        EXPECT_EQ(doc->NeedToneMap, 1);
        EXPECT_TRUE(Bytes(doc->DisplayPreview) == picture) << "the step's picture changed";
        EXPECT_TRUE(questions.texts.empty());
    }

    // A send from the HDR step: it writes nothing and says nothing.
    doc->Step = kStepHDR;
    progress.log.clear();
    progress.boxes.looks = 0;
    progress.boxes.cancelAtLook = 1;
    doc->SendToQuorrelix();
    EXPECT_EQ(progress.log.front(), "open Calculating Full Fusion");
    EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(), "open Processing Full Image"), 0)
        << "the send went on to write";
    EXPECT_EQ(doc->Step, kStepHDR);
    EXPECT_EQ(doc->NeedToneMap, 1);
    EXPECT_TRUE(questions.texts.empty());

    doc->Step = kStepToneMap;
    progress.boxes.cancelAtLook = 0;
    doc->GoToStep(kStepEffects);
    EXPECT_EQ(doc->Step, kStepEffects);
    EXPECT_EQ(doc->NeedToneMap, 0);
    EXPECT_TRUE(Bytes(doc->ToneMapper.ToneMappedResult) == expected);
}
