/*
 * Drives the tone mapping processor through its public fields and checks what each run leaves
 * behind. The method picks one parameter set, and Process reads HDRImage, builds reduced copies
 * for the two preview targets and fills the bitmaps, or fills ToneMappedResult for a full run. The
 * tests compare those copies, sizes and mode fields with fixed expectations. State that outlives a
 * run is covered too: when copies are reused, what an archive stores and loads, and how snapshots
 * step back and forth. HDRImage has to be set before Process has any effect.
 */
#include "hdr/tonemap/CToneMappingProc.h"

#include "tests/support/ArchiveBytes.h"
#include "platform/base/IProgressStrip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(CToneMappingProc, NineSetsEachEndingWithReset)
{
    CToneMappingProc proc;
    // Indexed by method number, and the reset row is counted: 11 for method 0 means entries 0 to 9
    // are settings and entry 10 is the reset.
    const int sizes[kMethodCount] = {11, 10, 12, 8, 6, 4, 7, 6, 8};
    for (int m = 0; m < kMethodCount; ++m) {
        SCOPED_TRACE(m);
        const CGraphParameter& set = proc.Parameters[m];
        ASSERT_EQ(set.GetCount(), sizes[m]);
        EXPECT_STREQ(set.GetName(sizes[m] - 1), "Reset to Default");
        EXPECT_EQ(set.GetEntry(sizes[m] - 1)->kind, kParamButtonRow);
        EXPECT_EQ(set.GetEntry(sizes[m] - 1)->max, 1);
    }
    // One entry holds all its choices in its name, split by bars, so adding a choice changes this
    // string and not the set's count.
    EXPECT_STREQ(proc.Parameters[0].GetName(9), "Softer|Medium|Hyper");
    EXPECT_EQ(proc.Parameters[0].GetExtra(9), 52);
    EXPECT_STREQ(proc.Parameters[6].GetName(5), "Silky Smooth|Slightly Textured");
    EXPECT_EQ(proc.Parameters[6].GetEntry(5)->kind, kParamOptionList);
    EXPECT_EQ((int)proc.Parameters[3].GetValue(0), 8);  // "Iterations" 8.3 acts as 8
}

TEST(CToneMappingProc, ResetRestoresOnlyTheCurrentMethod)
{
    CToneMappingProc proc;
    proc.SetMethod(kMethodEnhancer);
    proc.Parameters[kMethodEnhancer].SetValue(0, 0.1);
    proc.Parameters[kMethodHelix].SetValue(0, 5);
    proc.ResetMethodParameters();
    EXPECT_EQ(proc.Parameters[kMethodEnhancer].GetValue(0), 0.8);
    EXPECT_EQ(proc.Parameters[kMethodHelix].GetValue(0), 5);
    EXPECT_EQ(proc.GetMethodParameters(), &proc.Parameters[kMethodEnhancer]);
    // Written straight to the field, past SetMethod, to get a number one beyond the last set. The
    // lookup has to answer null rather than index past the array.
    proc.Method = 9;
    EXPECT_EQ(proc.GetMethodParameters(), nullptr);
}

// The box is the square limit given as both PreviewWidth and PreviewHeight; the pairs are width,
// then height.
struct SizeCase {
    int width, height, box, preview[2], live[2];
};

TEST(CToneMappingProc, PreviewAndLiveSizes)
{
    // The longer side fills the box, the other follows the aspect ratio, and both go down to an
    // even number. For 4000x3000 in 900, the height is 900 * 3000 / 4000 = 675, which becomes 674;
    // a box of 301 gives 300. The live copy is exactly half of that, 450x337, and may be odd.
    const SizeCase cases[] = {
        {4000, 3000, 900, {900, 674}, {450, 337}},
        {3000, 4000, 900, {674, 900}, {337, 450}},
        {1000, 1000, 301, {300, 300}, {150, 150}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        CHDRIFIle hdr;
        ASSERT_TRUE(hdr.Create(c.width, c.height));
        CQuickBitmap preview, live;
        CToneMappingProc proc;
        proc.HDRImage = &hdr;
        proc.PreviewTarget = &preview;
        proc.LivePreviewTarget = &live;
        proc.PreviewWidth = proc.PreviewHeight = c.box;
        // A single preview run has to build both copies and fill both bitmaps; no live run follows
        // before the sizes are read.
        EXPECT_FALSE(proc.Process(kTargetPreview));
        EXPECT_EQ(proc.HDRPreview.GetWidth(), c.preview[0]);
        EXPECT_EQ(proc.HDRPreview.GetHeight(), c.preview[1]);
        EXPECT_EQ(proc.HDRLivePreview.GetWidth(), c.live[0]);
        EXPECT_EQ(proc.HDRLivePreview.GetHeight(), c.live[1]);
        EXPECT_EQ(preview.GetWidth(), c.preview[0]);
        EXPECT_EQ(preview.GetHeight(), c.preview[1]);
        EXPECT_EQ(live.GetWidth(), c.live[0]);
        EXPECT_EQ(live.GetHeight(), c.live[1]);
    }
}

class ProcessorWithImage : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_hdr.Create(400, 300));
        m_proc.HDRImage = &m_hdr;
        m_proc.PreviewWidth = m_proc.PreviewHeight = 200;
    }
    // A byte of each copy marks whether the copies were built again.
    void Mark()
    {
        m_proc.HDRPreview.GetData()[0] = 77;
        m_proc.HDRLivePreview.GetData()[0] = 77;
    }
    bool Marked() const
    {
        return m_proc.HDRPreview.GetData()[0] == 77 && m_proc.HDRLivePreview.GetData()[0] == 77;
    }

    // Declared before the processor, which keeps a pointer to it, so the image is destroyed after
    // its user.
    CHDRIFIle m_hdr;
    CToneMappingProc m_proc;
};

TEST_F(ProcessorWithImage, SameBoxKeepsTheCopiesOnePixelMoreRebuilds)
{
    m_proc.Process(kTargetPreview);
    Mark();
    m_proc.Process(kTargetPreview);
    m_proc.Process(kTargetLivePreview);
    EXPECT_TRUE(Marked());
    // The box itself is compared, not the size it yields: 201 rounds down to the same 200 pixel
    // width for this image, yet the copies are built again and 201 is recorded.
    m_proc.PreviewWidth = 201;
    m_proc.Process(kTargetPreview);
    EXPECT_FALSE(m_proc.HDRPreview.GetData()[0] == 77);
    EXPECT_FALSE(m_proc.HDRLivePreview.GetData()[0] == 77);
    EXPECT_EQ(m_proc.BuiltPreviewWidth, 201);
}

TEST_F(ProcessorWithImage, FusionLeavesThePreviewsAndFreeBuffersForcesARebuild)
{
    m_proc.Process(kTargetPreview);
    Mark();
    m_proc.SetMethod(kMethodFusion);
    // A changed box would make another method rebuild, so surviving marks and a recorded width
    // still at 200 show that fusion does not touch the copies.
    m_proc.PreviewWidth = 150;
    m_proc.Process(kTargetPreview);
    m_proc.Process(kTargetLivePreview);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(m_proc.BuiltPreviewWidth, 200);

    m_proc.SetMethod(kMethodEyeCatching);
    m_proc.FreeBuffers();
    EXPECT_FALSE(m_proc.HDRPreview.HasData());
    // Back to the box of the last build, so a size comparison alone would see no change. The
    // rebuild has to come from the freed buffers.
    m_proc.PreviewWidth = 200;
    m_proc.Process(kTargetPreview);
    EXPECT_TRUE(m_proc.HDRPreview.HasData());
}

TEST_F(ProcessorWithImage, FullTargetSizesTheResult)
{
    m_proc.Process(kTargetFull);
    EXPECT_EQ(m_proc.ToneMappedResult.GetWidth(), 400);
    EXPECT_EQ(m_proc.ToneMappedResult.GetHeight(), 300);
    EXPECT_NE(m_proc.ToneMappedResult.GetFraction(), nullptr);
    // A full run works at the image's own size and does not build the preview copies on the way.
    EXPECT_FALSE(m_proc.HDRPreview.HasData());
}

TEST(CToneMappingProc, NoHdrImageDoesNothing)
{
    CToneMappingProc proc;
    CQuickBitmap preview;
    proc.PreviewTarget = &preview;
    // False is also what a preview run that did its work returns, so the untouched bitmap is the
    // real evidence here.
    EXPECT_FALSE(proc.Process(kTargetPreview));
    EXPECT_FALSE(preview.IsValid());
}

// Keeps only the latest text, so a test has to clear it before checking that a later run reports
// nothing.
struct RecordingStrip : IProgressStrip {
    std::string status;
    int percent = -1;
    void SetPercent(int p) override { percent = p; }
    void SetStatusText(const char* text) override { status = text; }
};

TEST_F(ProcessorWithImage, FusionRefusesHdrFileInput)
{
    RecordingStrip strip;
    m_proc.Progress = &strip;
    m_proc.HDRFileInput = 1;
    m_proc.SetMethod(kMethodFusion);
    m_proc.Process(kTargetPreview);
    EXPECT_EQ(strip.status, "Not available with your input file");
    EXPECT_FALSE(m_proc.HDRPreview.HasData());

    strip.status.clear();
    m_proc.HDRFileInput = 0;
    m_proc.Process(kTargetPreview);
    EXPECT_EQ(strip.status, "");
}

TEST(CToneMappingProc, WrappersSetTheModeFields)
{
    CHDRIFIle hdr;
    ASSERT_TRUE(hdr.Create(8, 6));
    CToneMappingProc proc;
    proc.HDRImage = &hdr;
    // An entry of -1 means the test sets no parameter for that mode, and the expected value is one
    // the method fixes itself, such as vibrance 1 for the smooth compressor.
    const struct {
        int method, filterEntry, vibranceEntry;
        int filter, vibrance;
    } cases[] = {
        {kMethodEyeCatching, 7, 9, 2, 2},  {kMethodUltraContrast, 6, 8, 1, 0},
        {kMethodEnhancer, -1, 10, 0, 2},   {kMethodHelix, -1, 6, 0, 0},
        {kMethodSmoothCompressor, -1, -1, 0, 1}, {kMethodNegativeFilm, -1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        proc.SetMethod(c.method);
        proc.SelectiveFilter = 0;
        // No row expects 5, so a run that fails to write VibranceMode is caught even where the
        // expected value is 0.
        proc.VibranceMode = 5;
        if (c.filterEntry >= 0)
            proc.Parameters[c.method].SetValue(c.filterEntry, c.filter);
        if (c.vibranceEntry >= 0)
            proc.Parameters[c.method].SetValue(c.vibranceEntry, c.vibrance);
        proc.Process(kTargetPreview);
        EXPECT_EQ(proc.SelectiveFilter, c.filter);
        EXPECT_EQ(proc.VibranceMode, c.vibrance);
    }
}

TEST(CToneMappingProc, SerializeLayoutAndLoadRestoresMethodAndSet)
{
    CToneMappingProc source;
    source.SetMethod(kMethodAutoAdaptive);
    source.Gamma = 1.7;
    source.PseudoHDR = 1;
    source.Parameters[kMethodAutoAdaptive].SetValue(1, 9);
    const std::vector<BYTE> bytes = StoreToBytes(source);
    const std::vector<BYTE> setBytes = StoreToBytes(source.Parameters[kMethodAutoAdaptive]);

    // Method, gamma, the PseudoHDR flag and a flag for the set take 4 + 8 + 4 + 4 = 20 bytes; the
    // current method's set starts at offset 20 and one closing byte ends the record.
    ASSERT_EQ(bytes.size(), 4 + 8 + 4 + 4 + setBytes.size() + 1);
    int method, pseudo, has;
    double gamma;
    std::memcpy(&method, &bytes[0], 4);
    std::memcpy(&gamma, &bytes[4], 8);
    std::memcpy(&pseudo, &bytes[12], 4);
    std::memcpy(&has, &bytes[16], 4);
    EXPECT_EQ(method, kMethodAutoAdaptive);
    EXPECT_EQ(gamma, 1.7);
    EXPECT_EQ(pseudo, 1);
    EXPECT_EQ(has, 1);
    EXPECT_EQ(0, std::memcmp(&bytes[20], setBytes.data(), setBytes.size()));
    EXPECT_EQ(bytes.back(), 255);

    CToneMappingProc target;
    target.SetMethod(kMethodHelix);
    target.Parameters[kMethodHelix].SetValue(0, 4);
    // Only the stored method's set is in the archive, so changed values in the other sets have to
    // survive the load.
    target.Parameters[kMethodEyeCatching].SetValue(0, 25);
    ASSERT_TRUE(LoadFromBytes(target, bytes));
    EXPECT_EQ(target.Method, kMethodAutoAdaptive);
    EXPECT_EQ(target.Gamma, 1.7);
    EXPECT_EQ(target.PseudoHDR, 1);
    EXPECT_EQ(target.Parameters[kMethodAutoAdaptive].GetValue(1), 9);
    EXPECT_EQ(target.Parameters[kMethodHelix].GetValue(0), 4);
    EXPECT_EQ(target.Parameters[kMethodEyeCatching].GetValue(0), 25);
}

TEST(CToneMappingProc, BadMethodOrShortArchiveKeepsTheState)
{
    CToneMappingProc source;
    source.SetMethod(kMethodVividFilm);
    std::vector<BYTE> bytes = StoreToBytes(source);

    CToneMappingProc target;
    target.Gamma = 0.8;
    // Gamma and this value differ from what the archive holds, so anything copied over before a
    // load fails would show.
    target.Parameters[kMethodVividFilm].SetValue(0, 13);

    std::vector<BYTE> badMethod = bytes;
    const int nine = 9;
    std::memcpy(&badMethod[0], &nine, 4);
    EXPECT_FALSE(LoadFromBytes(target, badMethod));

    std::vector<BYTE> cut = bytes;
    // Drops the closing byte and the nine before it. Method and gamma at the front stay readable,
    // so the load has to hold them back until the rest has arrived.
    cut.resize(cut.size() - 10);
    EXPECT_FALSE(LoadFromBytes(target, cut));

    EXPECT_EQ(target.Method, kMethodEyeCatching);
    EXPECT_EQ(target.Gamma, 0.8);
    EXPECT_EQ(target.Parameters[kMethodVividFilm].GetValue(0), 13);
    EXPECT_EQ(target.Parameters[kMethodVividFilm].GetCount(), 6);
}

TEST(CToneMappingProc, UndoRestoresMethodGammaAndSet)
{
    CToneMappingProc proc;
    proc.SaveSnapshot();
    proc.SetMethod(kMethodEnhancer);
    proc.Gamma = 2.0;
    proc.Parameters[kMethodEnhancer].SetValue(2, 0.3);
    proc.SaveSnapshot();
    proc.Parameters[kMethodEnhancer].SetValue(2, 0.9);
    proc.SaveSnapshot();

    // The newest snapshot equals the current state, so the first undo goes to the one before it
    // (0.3) and the second to the initial state. Three snapshots therefore allow two steps back.
    proc.Undo();
    EXPECT_EQ(proc.Parameters[kMethodEnhancer].GetValue(2), 0.3);
    proc.Undo();
    EXPECT_EQ(proc.Method, kMethodEyeCatching);
    EXPECT_EQ(proc.Gamma, 1.0);
    proc.Redo();
    EXPECT_EQ(proc.Method, kMethodEnhancer);
    EXPECT_EQ(proc.Gamma, 2.0);
}

}  // namespace
