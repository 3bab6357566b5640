// The processor's fusion method: when the engine lives, and where a full run's result goes.
#include "hdr/tonemap/CToneMappingProc.h"

#include "image/SourceImage.h"
#include "hdr/tonemap/CExposureFusion.h"
#include "image/CQuickBitmap.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IProgressSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<BYTE> Bits(const CQuickBitmap& b)
{
    if (!b.IsValid())
        return {};
    return std::vector<BYTE>(b.GetBits(), b.GetBits() + size_t(b.GetWidth()) * b.GetHeight() * 4);
}

// Two aligned 8-bit exposures of a gradient, a stop apart.
struct TwoExposures {
    std::vector<BYTE> dark, bright;
    SourceImage recDark, recBright;
    CPtrArray list;

    TwoExposures(int w, int h)
    {
        dark.resize(size_t(w) * h * 3);
        bright.resize(dark.size());
        for (size_t i = 0; i < dark.size(); ++i) {
            dark[i] = BYTE((i * 7) % 128);
            bright[i] = BYTE(dark[i] * 2);
        }
        Fill(recDark, dark, w, h, -1.0f);
        Fill(recBright, bright, w, h, 1.0f);
        list.Add(&recDark);
        list.Add(&recBright);
    }
    static void Fill(SourceImage& rec, std::vector<BYTE>& rgb, int w, int h, float ev)
    {
        rec.AlignedWidth = w;
        rec.AlignedHeight = h;
        rec.ExposureValue = ev;
        rec.ExposureFactor = ev < 0 ? 0.5f : 2.0f;
        rec.AlignedRgb8 = rgb.data();
    }
};

class FusionProcessor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_hdr.Create(80, 60));
        m_proc.HDRImage = &m_hdr;
        m_proc.SourceImages = &m_inputs.list;
        m_proc.PreviewTarget = &m_preview;
        m_proc.LivePreviewTarget = &m_live;
        m_proc.PreviewWidth = m_proc.PreviewHeight = 40;
    }

    TwoExposures m_inputs{80, 60};
    CHDRIFIle m_hdr;
    CQuickBitmap m_preview, m_live;
    CToneMappingProc m_proc;
};

TEST_F(FusionProcessor, EngineLivesOnlyWhileFusionIsTheMethod)
{
    EXPECT_EQ(m_proc.Fusion, nullptr);
    m_proc.SetMethod(kMethodEyeCatching);
    m_proc.SetMethod(kMethodEnhancer);
    EXPECT_EQ(m_proc.Fusion, nullptr);  // two other methods never make one

    m_proc.SetMethod(kMethodFusion);
    ASSERT_NE(m_proc.Fusion, nullptr);
    EXPECT_EQ(m_proc.Fusion->Sources, &m_inputs.list);
    CExposureFusion* engine = m_proc.Fusion;
    m_proc.SetMethod(kMethodFusion);
    EXPECT_EQ(m_proc.Fusion, engine);  // kept, with its pyramids

    m_proc.SetMethod(kMethodHelix);
    EXPECT_EQ(m_proc.Fusion, nullptr);

    m_proc.SetMethod(kMethodFusion);
    ASSERT_NE(m_proc.Fusion, nullptr);
    m_proc.FreeBuffers();
    EXPECT_EQ(m_proc.Fusion, nullptr);
}

TEST_F(FusionProcessor, LoadingFusionMakesNoEngineTheFirstRunDoes)
{
    CToneMappingProc stored;
    stored.SetMethod(kMethodFusion);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    m_proc.Serialize(ar);
    EXPECT_EQ(m_proc.Method, kMethodFusion);
    EXPECT_EQ(m_proc.Fusion, nullptr);

    m_proc.Process(kTargetPreview);
    ASSERT_NE(m_proc.Fusion, nullptr);
    EXPECT_TRUE(m_preview.IsValid());
    EXPECT_EQ(m_preview.GetWidth(), 40);
    EXPECT_EQ(m_preview.GetHeight(), 30);
}

TEST_F(FusionProcessor, FullRunMovesTheResultAtEightBitPrecision)
{
    m_proc.SetMethod(kMethodFusion);
    m_proc.Process(kTargetPreview);
    ASSERT_TRUE(m_preview.IsValid());
    const std::vector<BYTE> preview = Bits(m_preview);
    m_proc.Process(kTargetFull);
    EXPECT_EQ(Bits(m_preview), preview) << "the full run went through the display preview";
    ASSERT_EQ(m_proc.ToneMappedResult.GetWidth(), 80);
    ASSERT_EQ(m_proc.ToneMappedResult.GetHeight(), 60);
    const BYTE* bits = m_proc.ToneMappedResult.GetBits();
    const size_t bytes = size_t(80) * 60 * 4;
    EXPECT_NE(std::count(bits, bits + bytes, 0), (long)bytes);  // something was fused
    // One hundredth per colour channel.
    const BYTE* hundredths = m_proc.ToneMappedResult.GetFraction();
    ASSERT_NE(hundredths, nullptr);
    const size_t planeBytes = size_t(80) * 60 * 3;
    EXPECT_EQ(std::count(hundredths, hundredths + planeBytes, 0), (long)planeBytes);
}

// A progress dialog whose Cancel button was pressed: the full run stops at its first look.
class CancelledSink : public IProgressSink {
public:
    void SetRange(int, int) override {}
    int SetPos(int) override { return 0; }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override { return TRUE; }
};

class CancellingFactory : public IProgressDialogFactory {
public:
    std::unique_ptr<IProgressSink> Open(const char*, HWND) override
    {
        return std::make_unique<CancelledSink>();
    }
};

// Cancel on the full run's dialog: the caller is told (it is no failure and no result), no
// picture stands as the result, not even the one made before, and the display preview is left as
// it was. The next run makes the picture an uncancelled run makes.
TEST_F(FusionProcessor, CancelledFullRunIsToldAndLeavesNoResult)
{
    m_proc.SetMethod(kMethodFusion);
    m_proc.Process(kTargetFull);
    ASSERT_TRUE(m_proc.ToneMappedResult.IsValid());
    const std::vector<BYTE> full = Bits(m_proc.ToneMappedResult);
    m_proc.Process(kTargetPreview);
    ASSERT_TRUE(m_preview.IsValid());
    const std::vector<BYTE> preview = Bits(m_preview);

    CancellingFactory factory;
    Services().progressDialogs = &factory;
    EXPECT_THROW(m_proc.Process(kTargetFull), RunCancelled);
    Services().progressDialogs = nullptr;
    EXPECT_FALSE(m_proc.ToneMappedResult.IsValid());
    EXPECT_EQ(Bits(m_preview), preview);

    m_proc.Process(kTargetFull);  // not cancelled: the result comes
    ASSERT_TRUE(m_proc.ToneMappedResult.IsValid());
    EXPECT_EQ(Bits(m_proc.ToneMappedResult), full);
    m_proc.Process(kTargetPreview);
    EXPECT_EQ(Bits(m_preview), preview);
}

}  // namespace
