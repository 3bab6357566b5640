// The full-size tone map under a box: the box is looked at while each method runs, a Cancel seen
// there stops the method and leaves no result, and without one the bytes are those made without
// a box.
#include "tests/app/DocFakes.h"

#include "image/SourceImage.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// A box whose Cancel is found pressed at its given check (0: never); it counts the checks, the
// splits of rows begun since the press, and the times it was looked at.
class CancelAtBox : public IProgressSink {
public:
    explicit CancelAtBox(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    void SetRange(int, int) override {}
    int SetPos(int) override { return 0; }
    void SetStatus(const char* text) override { statuses.push_back(text); }
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        looks.push_back(Clock::now());
        if (++checks != m_cancelAt)
            return FALSE;
        splitsAtCancel = ParallelSplitCount();
        return TRUE;
    }
    std::vector<Clock::time_point> looks;
    std::vector<std::string> statuses;
    int checks = 0;
    long long splitsAtCancel = -1;

private:
    int m_cancelAt;
};

std::vector<BYTE> ResultBytes(const CQuickBitmap& bitmap)
{
    if (!bitmap.IsValid())
        return {};
    const size_t pixels = size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight());
    std::vector<BYTE> bytes(bitmap.GetBits(), bitmap.GetBits() + pixels * 4);
    if (bitmap.GetFraction())
        bytes.insert(bytes.end(), bitmap.GetFraction(), bitmap.GetFraction() + pixels * 3);
    return bytes;
}

class ToneMapUnderABox : public DocFixture {
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        // The fusion's own box is not the one under test.
        Services().progressDialogs = nullptr;
        doc = MakeDoc();
        ASSERT_TRUE(doc->HDRImage.Create(kWidth, kHeight));
        BYTE* p = doc->HDRImage.GetData();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, p += 4) {
                p[0] = BYTE(40 + x / 2);
                p[1] = BYTE(60 + (x + y) / 3);
                p[2] = BYTE(200 - y / 2);
                p[3] = BYTE(124 + 6 * x / kWidth);
            }
        // The exposures the fusion blends.
        for (int i = 0; i < 2; ++i) {
            SourceImage* rec = AddTestImage(*doc, kWidth, kHeight, 0, i ? 1.0f : -1.0f, i == 0);
            const std::vector<BYTE> rgb = SceneRgb(kWidth, kHeight, i ? 2.0 : 0.5);
            std::memcpy(rec->Rgb8, rgb.data(), rgb.size());
            rec->AlignedWidth = kWidth;
            rec->AlignedHeight = kHeight;
            rec->AlignedRgb8 = new BYTE[rgb.size()];
            std::memcpy(rec->AlignedRgb8, rgb.data(), rgb.size());
        }
    }
    // The method's full-size result, as made without a box.
    std::vector<BYTE> Unboxed(int method)
    {
        doc->ToneMapper.SetMethod(method);
        doc->NeedToneMap = 1;
        EXPECT_TRUE(doc->ToneMapFullImage());
        return ResultBytes(doc->ToneMapper.ToneMappedResult);
    }
    bool Boxed(int method, CancelAtBox& box)
    {
        doc->ToneMapper.SetMethod(method);
        doc->NeedToneMap = 1;
        return doc->ToneMapFullImage(&box);
    }

    std::unique_ptr<CZELIMDoc> doc;
};

}  // namespace

// Looked at whenever it can be, the box changes nothing of the picture, whichever method.
TEST_F(ToneMapUnderABox, WithoutACancelTheBytesAreThoseMadeWithoutABox)
{
    doc->BoxLookInterval = std::chrono::milliseconds(0);
    for (int method = 0; method < kMethodCount; ++method) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        const std::vector<BYTE> expected = Unboxed(method);
        ASSERT_FALSE(expected.empty());
        CancelAtBox box;
        EXPECT_TRUE(Boxed(method, box));
        EXPECT_GE(box.checks, 4) << "the box was not looked at";
        EXPECT_EQ(doc->NeedToneMap, 0);
        EXPECT_TRUE(ResultBytes(doc->ToneMapper.ToneMappedResult) == expected);
    }
}

// A Cancel found at a look, early, midway or late in each method: the method begins no other
// split of rows, no result is left and the tone map is still to do; the box says it is
// cancelling meanwhile. The next run makes the same picture as ever.
TEST_F(ToneMapUnderABox, ACancelAtALookStopsTheMethodAndLeavesNoResult)
{
    doc->BoxLookInterval = std::chrono::milliseconds(0);
    for (int method = 0; method < kMethodCount; ++method) {
        const std::vector<BYTE> expected = Unboxed(method);
        // Each split of rows ends with a look (more come while the workers run).
        const long long before = ParallelSplitCount();
        CancelAtBox counting;
        ASSERT_TRUE(Boxed(method, counting));
        const int splits = int(ParallelSplitCount() - before);
        ASSERT_GE(splits, 4);
        for (const int at : {1, splits / 2, splits}) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", Cancel at look " << at
                                            << " of " << splits << " splits");
            CancelAtBox box(at);
            EXPECT_FALSE(Boxed(method, box));
            ASSERT_GE(box.splitsAtCancel, 0);
            EXPECT_EQ(ParallelSplitCount(), box.splitsAtCancel) << "rows were split after it";
            EXPECT_FALSE(doc->ToneMapper.ToneMappedResult.IsValid());
            EXPECT_EQ(doc->NeedToneMap, 1);
            EXPECT_EQ(doc->PreparingEffects, 0);
            EXPECT_EQ(box.statuses, std::vector<std::string>{"Cancelling..."});
            CancelAtBox again;
            EXPECT_TRUE(Boxed(method, again));
            EXPECT_TRUE(ResultBytes(doc->ToneMapper.ToneMappedResult) == expected);
        }
    }
}

// At the interval given, the box is looked at all along a long method: never more often, and
// not much less (what runs between the splits of rows is short).
TEST_F(ToneMapUnderABox, TheBoxIsLookedAtAtItsIntervalAllAlongALongMethod)
{
    // An interval that the run spans some twenty times on this machine, however fast it is.
    const Clock::time_point first = Clock::now();
    Unboxed(kMethodSmoothCompressor);
    const auto kInterval = std::max(std::chrono::milliseconds(1),
                                    std::chrono::duration_cast<std::chrono::milliseconds>(
                                        (Clock::now() - first) / 20));
    doc->BoxLookInterval = kInterval;
    CancelAtBox box;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(Boxed(kMethodSmoothCompressor, box));
    const auto took = Clock::now() - start;
    ASSERT_GE(took, 10 * kInterval) << "too short a run to count its looks";
    const long long intervals = took / kInterval;
    EXPECT_LE(box.checks, intervals + 1);
    EXPECT_GE(box.checks, intervals / 4);
}
