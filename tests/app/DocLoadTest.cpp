// Loading input files into working images and reading their exposure data.
#include "tests/app/DocFakes.h"

#include "app/ViewInfoPanel.h"
#include "image/CISImageEx.h"
#include "image/SourceImage.h"
#include "tests/image/raw/RawFixtures.h"
#include "platform/is6/is6.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using DocLoad = DocFixture;

// The list holds untyped pointers and the cast checks nothing, so the tests assert the list's size
// before they ask for a record.
SourceImage* Record(CZELIMDoc& doc, int i)
{
    return static_cast<SourceImage*>(doc.SourceImages.GetAt(i));
}

// The gain goes into the scene's pixels, so files of one size can still differ in content. A
// failed write is reported as a test failure but the path is returned all the same. The caller
// removes the file.
std::string WriteJpeg(const std::string& name, int width, int height, double gain = 1.0)
{
    const std::string path = DocTempPath(name);
    EXPECT_TRUE(WriteTestImage(path, width, height, SceneRgb(width, height, gain),
                               kFileTypeJpeg));
    return path;
}

// The image gets a size but no pixel values, so tests built on it can check sizes and flags, not
// colours. The caller removes the file.
std::string WriteHdr(const std::string& name, int width, int height)
{
    const std::string path = DocTempPath(name);
    CHDRIFIle hdr;
    EXPECT_TRUE(hdr.Create(width, height));
    EXPECT_EQ(hdr.WriteRadiance(path.c_str()), 0);
    return path;
}

// The reference is the exposure whose EV lies nearest zero on either side, and on a tie the first
// one added wins. That is why -1, 1 and 1, -1 both give index 0, and 3, -2, 2 gives index 1: -2
// and 2 tie at a distance of 2, and -2 comes first.
TEST_F(DocLoad, ReferenceIsTheSmallestAbsoluteEV)
{
    // One picture serves for all exposures, because the choice rests on the EV handed to
    // AddInputFile and not on the pixels.
    const std::string jpg = WriteJpeg("ref.jpg", 48, 32);
    struct Case {
        std::vector<double> evs;
        int reference;
    } cases[] = {{{-2, 0, 2}, 1}, {{-1, 1}, 0}, {{1, -1}, 0}, {{3, -2, 2}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        auto doc = MakeDoc();
        for (double ev : c.evs)
            doc->AddInputFile(nullptr, jpg.c_str(), ev, "");
        // Cleared by hand so that the ones checked after the load can only have been set by
        // LoadInputs.
        doc->NeedNewHDR = doc->NeedRealign = doc->NeedToneMap = 0;
        doc->LoadInputs();
        ASSERT_EQ(doc->SourceImages.GetSize(), INT_PTR(c.evs.size()));
        for (size_t i = 0; i < c.evs.size(); ++i) {
            const SourceImage* rec = Record(*doc, int(i));
            EXPECT_EQ(rec->IsReference, int(i) == c.reference);
            // The factor is two to the power of the EV: -2 gives 0.25, 0 gives 1 and 3 gives 8.
            EXPECT_FLOAT_EQ(rec->ExposureFactor, std::pow(2.0f, float(c.evs[i])));
            EXPECT_EQ(rec->Width, 48);
            EXPECT_EQ(rec->Is16Bit, 0);
            // An 8-bit file fills only the 8-bit buffer. The 16-bit pointer stays null, so code
            // that reads it has to look at Is16Bit or the pointer first.
            EXPECT_NE(rec->Rgb8, nullptr);
            EXPECT_EQ(rec->Rgb16, nullptr);
        }
        EXPECT_EQ(doc->NeedReload, 0);
        // Fresh pixels make the alignment, the merge and the tone mapping out of date, so a load
        // asks for all three again while it clears its own flag.
        EXPECT_EQ(doc->NeedRealign, 1);
        EXPECT_EQ(doc->NeedNewHDR, 1);
        EXPECT_EQ(doc->NeedToneMap, 1);
        EXPECT_TRUE(Notified(1, 4, 0));
        EXPECT_EQ(progress.log.front(), "open Loading files");
    }
    std::remove(jpg.c_str());
}

TEST_F(DocLoad, TheProgressDialogNamesEachFileBeforeItsPositionShows)
{
    // Setting a position pumps the dialog's repaint and the decoding holds the next one back,
    // so a name set after its position would show only once the file is done.
    std::vector<std::string> paths;
    auto doc = MakeDoc();
    for (const char* name : {"first.jpg", "second.jpg", "third.jpg"}) {
        // Twelve rows are few enough that the decode adds no position calls of its own. A tall
        // picture would put more "pos" entries into the timeline compared below.
        paths.push_back(WriteJpeg(name, 16, 12));
        doc->AddInputFile(nullptr, paths.back().c_str(), 0.0, "");
    }
    doc->LoadInputs();
    // The whole timeline is compared, so one extra, missing or swapped call fails the test.
    EXPECT_EQ(progress.timeline,
              (std::vector<std::string>{"range", "status " + paths[0], "status " + paths[0],
                                        "pos 1", "pos 1", "status " + paths[1], "pos 2", "pos 2",
                                        "status " + paths[2], "pos 3", "pos 3"}))
        << "each file is named before its position; the position is set again once it decoded";
    for (const std::string& p : paths)
        std::remove(p.c_str());
}

TEST_F(DocLoad, UnreadableFilesAreLeftOutAndTheirPathsReported)
{
    const std::string jpg = WriteJpeg("skip.jpg", 20, 10);
    const std::string text = DocTempPath("notes.jpg");
    {
        // This file exists and has an image extension, so it can only fail on its content. The two
        // nonexistent paths cover the other case, a file that cannot be opened.
        std::FILE* f = std::fopen(text.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a picture\n", f);
        std::fclose(f);
    }
    auto doc = MakeDoc();
    // Bad files stand before and after the good one, which shows that the loading carries on past
    // a failure.
    doc->AddInputFile(nullptr, "/nonexistent/x.jpg", 0.0, "");
    doc->AddInputFile(nullptr, jpg.c_str(), 1.0, "");
    doc->AddInputFile(nullptr, "/nonexistent/y.hdr", 0.0, "");
    doc->AddInputFile(nullptr, text.c_str(), 2.0, "");
    std::vector<CString> unreadable;
    doc->LoadInputs(&unreadable);
    ASSERT_EQ(doc->SourceImages.GetSize(), 1);
    // The one file left is the reference although its EV is 1.0 and two of the failed files had
    // 0.0: files that were not loaded take no part in the choice.
    EXPECT_EQ(Record(*doc, 0)->IsReference, 1);
    // The HDR reader names its own failure.
    ASSERT_EQ(unreadable.size(), 2u);
    // Three of the four inputs fail but two are listed, in the order they were added. The missing
    // .hdr is not among them.
    EXPECT_STREQ(unreadable[0], "/nonexistent/x.jpg");
    EXPECT_STREQ(unreadable[1], text.c_str());
    std::remove(jpg.c_str());
    std::remove(text.c_str());
}

// Leaving the Files step loads the inputs and says which could not be read and when the
// exposures differ in size, naming them, before any merge.
TEST_F(DocLoad, TheStepChangeNamesUnreadableInputsAndExposuresOfOtherSizes)
{
    struct Input {
        const char* name;
        int width, height;  // 0: a file that is no image
    };
    // An empty list of messages means that the step change must show nothing.
    struct Case {
        std::vector<Input> inputs;
        std::vector<std::string> messages;
    };
    // In the second case the bad file is left out of the size comparison, so the two equal
    // pictures bring no second message. In the third, one differing size is enough to have all
    // exposures listed with their sizes, including the first.
    const Case cases[] = {
        {{{"a.jpg", 48, 32}, {"b.jpg", 48, 32}}, {}},
        {{{"a.jpg", 48, 32}, {"bad.jpg", 0, 0}, {"b.jpg", 48, 32}},
         {"Files not loaded\nThese files could not be read as images and are left out of the "
          "project:\nbad.jpg"}},
        {{{"a.jpg", 48, 32}, {"b.jpg", 40, 26}, {"c.jpg", 26, 40}},
         {"Exposures differ in size\nThe exposures are not all the same size. They are merged "
          "centred on each other, so their pictures will not line up:\na.jpg: 48 x 32\n"
          "b.jpg: 40 x 26\nc.jpg: 26 x 40"}},
    };
    // The messages name the files, not their folder.
    const std::filesystem::path folder = DocTempPath("load-names");
    // A folder of their own lets the files carry the short names that the messages must show, and
    // lets one call remove them all at the end.
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputs.size());
        // The recorded texts belong to the fixture and outlive each document, so those of the
        // previous case have to go first.
        questions.texts.clear();
        auto doc = MakeDoc();
        std::vector<std::string> paths;
        double ev = -1;
        for (const Input& in : c.inputs) {
            // The cases share file names, and a later case writes over the file of an earlier one:
            // b.jpg is 48 x 32 at first and 40 x 26 in the last case.
            paths.push_back((folder / in.name).string());
            // A width of 0 creates a file of zero length, which can be opened but holds no image.
            if (in.width)
                EXPECT_TRUE(WriteTestImage(paths.back(), in.width, in.height,
                                           SceneRgb(in.width, in.height, 1.0), kFileTypeJpeg));
            else
                std::fclose(std::fopen(paths.back().c_str(), "wb"));
            // The exposures run -1, 0, 1 through the increment, so inputs of one case never share
            // an EV.
            doc->AddInputFile(nullptr, paths.back().c_str(), ev++, "");
        }
        // There is no call to LoadInputs here: the step change has to do the loading, and the
        // messages have to come out of it.
        doc->GoToStep(2);
        EXPECT_EQ(questions.texts, c.messages);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(DocLoad, HDRInputsGoToTheHDRImageAndAreNoReference)
{
    // The upper-case, four-letter extension checks that HDR files are recognised by more than a
    // plain ".hdr".
    const std::string upper = WriteHdr("scene.HDRI", 30, 20);
    const std::string plain = WriteHdr("second.hdr", 16, 12);
    auto doc = MakeDoc();
    doc->AddInputFile(nullptr, upper.c_str(), 0.0, "");
    doc->AddInputFile(nullptr, plain.c_str(), 0.0, "");
    doc->LoadInputs();
    ASSERT_EQ(doc->SourceImages.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        // HDR pixels go to the document's HDRImage, so the record has no 8-bit buffer and cannot
        // be a reference. Its factor is still two to the power of its EV, here 0, which gives 1.
        EXPECT_EQ(Record(*doc, i)->IsReference, 0);
        EXPECT_EQ(Record(*doc, i)->Rgb8, nullptr);
        EXPECT_FLOAT_EQ(Record(*doc, i)->ExposureFactor, 1.0f);
    }
    // The records keep the size of their own file, but HDRImage is shared: the second file
    // replaces the first there and also sets the work size.
    EXPECT_EQ(Record(*doc, 0)->Width, 30);
    EXPECT_EQ(doc->HDRImage.GetWidth(), 16);  // the last one read
    EXPECT_EQ(doc->WorkWidth, 16);
    EXPECT_EQ(doc->ToneMapper.HDRFileInput, 1);
    std::remove(upper.c_str());
    std::remove(plain.c_str());
}

TEST_F(DocLoad, InternalResizeReducesWhileTheWorkSizeStaysDecoded)
{
    const std::string jpg = WriteJpeg("big.jpg", 800, 600);
    // Odd sides show the rounding: half of 101 x 51 is 50.5 x 25.5, which is truncated to 50 x 25.
    const std::string hdr = WriteHdr("big.hdr", 101, 51);
    auto doc = MakeDoc();
    doc->InternalResize = 1;
    doc->ResizeFactor = 0.5;
    // The HDR file goes first and the JPEG last, so the work size checked below is that of the
    // JPEG.
    doc->AddInputFile(nullptr, hdr.c_str(), 0.0, "");
    doc->AddInputFile(nullptr, jpg.c_str(), 0.0, "");
    doc->LoadInputs();
    ASSERT_EQ(doc->SourceImages.GetSize(), 2);
    EXPECT_EQ(Record(*doc, 0)->Width, 50);
    EXPECT_EQ(Record(*doc, 0)->Height, 25);
    EXPECT_EQ(doc->HDRImage.GetWidth(), 50);
    EXPECT_EQ(Record(*doc, 1)->Width, 400);
    EXPECT_EQ(Record(*doc, 1)->Height, 300);
    // The work size stays at the decoded 800 x 600 while the record holds 400 x 300. Code that
    // needs the dimensions of the buffers must take them from the record.
    EXPECT_EQ(doc->WorkWidth, 800);
    EXPECT_EQ(doc->WorkHeight, 600);
    std::remove(jpg.c_str());
    std::remove(hdr.c_str());
}

// Every percent the slider can set, as it sets it: each working image is that percent of each
// side, truncated, and the information panel announces that percent and that size. Hundredths
// such as 0.29, 0.57 and 0.58 lie just under their percent in binary.
TEST_F(DocLoad, InternalResizeLoadsThePercentTheTextsShow)
{
    std::vector<std::string> paths;
    auto doc = MakeDoc();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "resize" + std::to_string(i) + ".jpg";
        // The gains are 0.5, 1.0 and 1.5 and the exposures -2, 0 and 2, which makes the middle
        // file the 0 EV one.
        paths.push_back(WriteJpeg(name, 600, 400, 0.5 + 0.5 * i));
        doc->AddInputFile(nullptr, paths.back().c_str(), 2.0 * (i - 1), "");
    }
    doc->InternalResize = 1;
    for (int percent = 10; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        // Multiplied by 0.01 rather than divided by 100, because the two can differ in the last
        // binary digit and the slider's own value is the one that has to work.
        doc->ResizeFactor = percent * 0.01;
        doc->LoadInputs();
        ASSERT_EQ(doc->SourceImages.GetSize(), 3);
        // One percent is exactly 6 pixels of the width and 4 of the height, so the expected sizes
        // carry no rounding of their own: 29 gives 174 x 116. A result of 173 would mean that the
        // factor was truncated just below its percent.
        const int width = 600 * percent / 100, height = 400 * percent / 100;
        EXPECT_EQ(ResizedLength(doc->ResizeFactor, 600), width);
        EXPECT_EQ(ResizedLength(doc->ResizeFactor, 400), height);
        CString size;
        size.Format("%d x %d", width, height);
        std::vector<std::string> rows;
        // Label and value are joined into one string, so a single search checks that they stand in
        // the same row.
        for (const InfoLine& line : InfoPanelFirstColumn(*doc))
            rows.push_back(std::string(line.label) + " | " + std::string(line.value));
        EXPECT_NE(std::find(rows.begin(), rows.end(),
                            "Internal Resize Set to: | " + std::to_string(percent) + "%"),
                  rows.end());
        for (int i = 0; i < 3; ++i) {
            const SourceImage* rec = Record(*doc, i);
            EXPECT_EQ(rec->Width, width);
            EXPECT_EQ(rec->Height, height);
            // The panel names the file after its last backslash: the whole path on a system
            // whose paths have none.
            const std::string row = std::filesystem::path(paths[i]).filename().string() + " | " +
                                    std::string(size) + "  Exposure: ";
            // Only part of the row is matched, because a path may stand before the file name and
            // the exposure follows after it.
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                    [&](const std::string& r) { return r.find(row) != std::string::npos; }))
                << row << " among " << testing::PrintToString(rows);
        }
        // Checked at each percent: the same document is loaded again and again, and a reduced size
        // must not leak into the decoded one.
        EXPECT_EQ(doc->WorkWidth, 600);
        EXPECT_EQ(doc->WorkHeight, 400);
    }
    for (const std::string& path : paths)
        std::remove(path.c_str());
}

TEST_F(DocLoad, RawModesGiveSixteenAndEightBitBuffersOfOneSize)
{
    const std::string dng = DocTempPath("shot.dng");
    DngLayout layout;
    layout.width = 96;
    layout.height = 64;
    WriteFile(dng, MakeDng(layout));
    // Mode 0 is the one here that gives 8-bit data. Mode 3 is run with the resize on, so its 96 x
    // 64 shot arrives as 48 x 32.
    struct Case {
        int rawMode;
        int resize;
        int width, height, is16;
    } cases[] = {{2, 0, 96, 64, 1}, {1, 0, 96, 64, 1}, {3, 1, 48, 32, 1}, {0, 0, 96, 64, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rawMode);
        auto doc = MakeDoc();
        doc->RawMode = c.rawMode;
        doc->InternalResize = c.resize;
        // Set in all cases but used only where InternalResize is 1. The other cases show that the
        // factor alone changes nothing.
        doc->ResizeFactor = 0.5;
        doc->AddInputFile(nullptr, dng.c_str(), 0.0, "");
        doc->LoadInputs();
        ASSERT_EQ(doc->SourceImages.GetSize(), 1);
        const SourceImage* rec = Record(*doc, 0);
        EXPECT_EQ(rec->Is16Bit, c.is16);
        EXPECT_EQ(rec->Width, c.width);
        EXPECT_EQ(rec->Height, c.height);
        // The 8-bit buffer is there in each mode, also beside 16-bit data, so code that needs only
        // 8 bits can rely on it. The 16-bit buffer comes only with Is16Bit.
        ASSERT_NE(rec->Rgb8, nullptr);
        EXPECT_EQ(rec->Rgb16 != nullptr, c.is16 == 1);
        EXPECT_EQ(doc->WorkWidth, 96);
        EXPECT_GT(shell.waits, 0);
    }
    std::remove(dng.c_str());
}

TEST_F(DocLoad, SixteenBitSamplesResizeWithoutLosingRange)
{
    // The reduction is four to one both ways, so an output pixel stands for a block of 4 x 4
    // source pixels.
    const int w = 64, h = 8, nw = 16, nh = 2;
    std::vector<WORD> src(size_t(w) * h * 3), dst(size_t(nw) * nh * 3, 0);
    // A ramp along the row, the same in all rows, with the channels 7 apart. The largest value is
    // 63 x 1000 + 14 = 63014, which still fits into 16 bits.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                src[(size_t(y) * w + x) * 3 + c] = WORD(1000 * x + 7 * c);
    // Row lengths are given in bytes: three channels of two bytes make 6 per pixel.
    ASSERT_TRUE(_is6_ResizeImage(reinterpret_cast<BYTE*>(src.data()), w, h, w * 6,
                                 reinterpret_cast<BYTE*>(dst.data()), nw, nh, nw * 6, 3, 17,
                                 kIs6Resize16BitSamples));
    for (int x = 0; x < nw; ++x) {
        SCOPED_TRACE(x);
        // Output pixel x covers source pixels 4x .. 4x + 3: their mean is 1000 (4x + 1.5).
        const double expect = 1000.0 * (4 * x + 1.5);
        // The two output pixels at either end (0, 1, 14 and 15) may be off by 400; the twelve
        // between them must lie within 2 of the mean.
        const double tolerance = (x < 2 || x > nw - 3) ? 400.0 : 2.0;
        EXPECT_NEAR(dst[size_t(x) * 3], expect, tolerance);
        // The channel offset of 2 x 7 has to survive exactly, also at the ends of the row. It is
        // smaller than one 8-bit step, which is 257 in 16-bit terms, so a detour through 8 bits
        // would lose it.
        EXPECT_EQ(dst[size_t(x) * 3 + 2] - dst[size_t(x) * 3], 14);
        EXPECT_EQ(dst[(size_t(nw) + x) * 3], dst[size_t(x) * 3]);  // rows alike
    }
    // The byte count of a row is checked against two bytes per sample.
    EXPECT_FALSE(_is6_ResizeImage(reinterpret_cast<BYTE*>(src.data()), w, h, w * 3,
                                  reinterpret_cast<BYTE*>(dst.data()), nw, nh, nw * 6, 3, 17,
                                  kIs6Resize16BitSamples));
}

// Both texts are trimmed, then the make is put in front unless the model already contains it. An
// empty make is contained in any model, so "Solo" stands alone. With an empty model the separating
// space stays, which gives "Maker ".
TEST(DocCameraText, ModelNamingTheMakeStandsAlone)
{
    struct Case {
        const char* make;
        const char* model;
        const char* text;
    } cases[] = {
        {"Zelim", "Synthetic One", "Zelim Synthetic One"},
        {"  Zelim ", "Zelim Synthetic One  ", "Zelim Synthetic One"},
        {"", "Solo", "Solo"},
        {"ZELIM", "Zelim One", "ZELIM Zelim One"},  // case counts
        {"Maker", "", "Maker "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(CameraText(c.make, c.model), c.text);
    }
}

TEST_F(DocLoad, ExposureInfoIsReadOncePerPath)
{
    const std::string dng = DocTempPath("exif.dng");
    DngLayout layout;
    layout.exifBias = true;
    // The bias is stored as a fraction, and -4/3 has no exact binary value, hence the tolerance in
    // the checks below.
    layout.biasNum = -4;
    layout.biasDen = 3;
    WriteFile(dng, MakeDng(layout));
    auto doc = MakeDoc();
    CString camera;
    EXPECT_NEAR(doc->ReadExposureInfo(dng.c_str(), camera), -4.0 / 3.0, 1e-6);
    EXPECT_STREQ(camera, "Zelim Synthetic One");
    // With the file gone, the second reading can only be answered from the cache.
    std::remove(dng.c_str());
    // Emptied so that the text checked next must come from the second call and not be left over
    // from the first.
    camera.Empty();
    EXPECT_NEAR(doc->ReadExposureInfo(dng.c_str(), camera), -4.0 / 3.0, 1e-6);
    EXPECT_STREQ(camera, "Zelim Synthetic One");
    EXPECT_EQ(doc->ExposureCache.size(), 1u);
    // A file that cannot be read gives an exposure of 0 and an empty camera text. The caller's
    // variable is overwritten, not left as it was.
    EXPECT_EQ(doc->ReadExposureInfo("/nonexistent/other.cr2", camera), 0.0);
    EXPECT_STREQ(camera, "");  // an empty make is in every model
}

TEST_F(DocLoad, JpegExposureComesFromExif)
{
    // The tags are written by an outside tool, so without it the test is skipped and does not
    // fail.
    if (std::system("exiftool -ver >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "exiftool is not available";
    const std::string jpg = WriteJpeg("bias.jpeg", 32, 24);
    const std::string cmd = "exiftool -q -overwrite_original -ExposureCompensation=+1.5 "
                            "-Model='Test Cam' '" + jpg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto doc = MakeDoc();
    CString camera;
    EXPECT_NEAR(doc->ReadExposureInfo(jpg.c_str(), camera), 1.5, 1e-6);
    // The command writes a model and no make, so the model appears by itself.
    EXPECT_STREQ(camera, "Test Cam");
    std::remove(jpg.c_str());
}

// A large file takes long to decode: the loading box is handed the position again every few bands
// of rows, so that it looks at its messages (a click that brings it up) within the file, and no
// longer once the load is over.
TEST_F(DocLoad, ALargeFileKeepsTheLoadingBoxAnsweringWhileItDecodes)
{
    // At one look per 64 rows or more often, 1600 rows must bring at least 25 entries of "pos 1".
    constexpr int kRows = 1600;
    const std::string big = WriteJpeg("big.jpg", 1200, kRows);
    auto doc = MakeDoc();
    doc->AddInputFile(nullptr, big.c_str(), 0, "");
    doc->LoadInputs();
    ASSERT_EQ(doc->SourceImages.GetSize(), 1);
    // Counts afresh at each call, because the timeline goes on growing.
    const auto looks = [&] {
        return std::count(progress.timeline.begin(), progress.timeline.end(), "pos 1");
    };
    EXPECT_GE(looks(), kRows / 64) << "the box looks at its messages only between files";
    const auto afterLoad = looks();
    // A decode of the same file outside the document: if the count stays as it was, the load has
    // taken its row callback away again. Left in place, it would call a dialog that is no longer
    // in use.
    CISImageEx again;
    again.LoadFile(big.c_str(), kFileTypeNone, 0);
    EXPECT_FALSE(again.IsEmpty());
    EXPECT_EQ(looks(), afterLoad) << "a decode after the load still calls the loading box";
}

// A type of its own, so the check for the throw accepts only the exception that the look itself
// raised.
struct StopLoading {};

// Under the looks of the work that loads (a batch's), the loading looks up between the bands of
// rows a file decodes in and while it copies the pixels, without changing a byte; a look that
// throws (a Cancel) in the middle of a file's decode stops the loading there: the files before it
// stay loaded, the decode lets go of the file, and the next loading reads every file again.
TEST_F(DocLoad, TheLoadingLooksUpWhileAFileDecodesAndALookCanStopIt)
{
    constexpr int kWidth = 400, kRows = 900;
    std::vector<std::string> paths;
    // Gains of 0.5, 0.8 and 1.1 make the files differ, so pixels that land in the wrong record are
    // noticed.
    for (int i = 0; i < 3; ++i)
        paths.push_back(WriteJpeg("look" + std::to_string(i) + ".jpg", kWidth, kRows, 0.5 + 0.3 * i));
    auto doc = MakeDoc();
    for (const std::string& p : paths)
        doc->AddInputFile(nullptr, p.c_str(), 0, "");
    doc->LoadInputs();
    ASSERT_EQ(doc->SourceImages.GetSize(), 3);
    std::vector<std::vector<BYTE>> plain;
    // The bytes are copied out because the next loading replaces the records that hold them.
    for (int i = 0; i < 3; ++i)
        plain.emplace_back(Record(*doc, i)->Rgb8, Record(*doc, i)->Rgb8 + size_t(kWidth) * kRows * 3);

    // With one thread the looks come in the same number and order at each run, which the stop
    // halfway through depends on.
    SetParallelThreadCount(1);
    int looks = 0, stopAt = 0;  // stopAt 0: never
    {
        // The lambda holds references to both counters, so changing stopAt later arms the same
        // look. The interval of zero asks for no pause between looks, so they can be counted.
        ScopedRowLooks scope(
            [&] {
                // The counter is raised before the comparison and is therefore at least 1, so a
                // stopAt of 0 never matches.
                if (++looks == stopAt)
                    throw StopLoading{};
            },
            std::chrono::milliseconds(0));
        doc->LoadInputs();
        ASSERT_EQ(doc->SourceImages.GetSize(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::equal(plain[size_t(i)].begin(), plain[size_t(i)].end(),
                                   Record(*doc, i)->Rgb8))
                << "file " << i << " loaded otherwise under looks";
        // 900 rows hold 14 full bands of 64. With one taken off for the edges, three files give at
        // least 3 x 13 = 39 looks.
        EXPECT_GE(looks, 3 * (kRows / 64 - 1)) << "fewer looks than bands of 64 rows";

        // Stopped halfway through the looks: in the second file's decode.
        stopAt = looks / 2 + 1;
        // Counting starts again so that stopAt is measured from the beginning of this load. With
        // 45 looks, 15 to a file, the stop would come at look 23, inside the second file.
        looks = 0;
        EXPECT_THROW(doc->LoadInputs(), StopLoading);
        // Only the finished first file is kept; the one that was half decoded leaves no record
        // behind.
        EXPECT_EQ(doc->SourceImages.GetSize(), 1) << "the loading did not stop at the look";
    }
    SetParallelThreadCount(0);
    // The scope has ended, so nothing throws here. All three files must load without the test
    // setting a flag, so the broken-off load has to leave the document due for another one.
    doc->LoadInputs();
    EXPECT_EQ(doc->SourceImages.GetSize(), 3);
    for (const std::string& p : paths)
        std::remove(p.c_str());
}

}  // namespace
