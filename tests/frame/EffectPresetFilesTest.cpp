// Effect preset files: the stack round trip, damaged files, failed writes and the picture; the
// preset lists' order, names and the names a preset may take; the default presets and their
// pictures.
#include "frame/DefaultEffectPresets.h"
#include "frame/EffectPresetFiles.h"
#include "frame/PresetPictures.h"
#include "frame/EffectPictures.h"

#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Layer type numbers as AddLayer takes them.
constexpr int kPresetInvert = 3;
constexpr int kPresetBlur = 5;
constexpr int kPresetCurves = 6;

// Gives a main layer and two more, with opacity, blend, curve points and clipping set to chosen
// values, so that the byte comparisons cover more than defaults. The curve's own points are
// removed first; exactly the three added here remain, which the round trip counts.
void MakePresetStack(CLayerMaster& stack)
{
    stack.InitMainLayer();
    CLayer* blur = stack.AddLayer(kPresetBlur, -1, "");
    blur->Opacity = 40;
    blur->Blend = kBlendScreen;
    CLayer* curves = stack.AddLayer(kPresetCurves, -1, "");
    curves->RemoveCurvePoints();
    curves->AddCurvePoint(0.0, 0.1);
    curves->AddCurvePoint(0.5, 0.7);
    curves->AddCurvePoint(1.0, 0.9);
    curves->Clip = 1;
}

// A file that cannot be opened gives an empty vector, not an error, so a comparison with expected
// bytes fails by itself.
std::vector<BYTE> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Gives each test an empty folder under its own name, cleared before and after, so files left by a
// broken run cannot turn up in a listing. The tests call the preset functions directly with paths
// inside it, without a window.
class PresetFolder : public testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::ProcessTempPath(testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    // One byte is enough where just the name of the file counts; the stream closes at the end of
    // the statement.
    void Touch(const std::string& name) const { std::ofstream(folder / name) << "x"; }

    fs::path folder;
};

}  // namespace

TEST_F(PresetFolder, APresetRoundTripsTheStackAndEndsWithAZero)
{
    CLayerMaster saved;
    MakePresetStack(saved);
    const std::string path = PathOf("style.prs");
    ASSERT_EQ(WriteEffectPreset(path.c_str(), saved), PresetWriteResult::Written);

    const std::vector<BYTE> stack = StoreToBytes(saved);
    std::vector<BYTE> expected = stack;
    // The file is the stored stack followed by four zero bytes and nothing else.
    expected.insert(expected.end(), 4, 0);
    EXPECT_EQ(FileBytes(path), expected);

    CLayerMaster loaded;
    loaded.InitMainLayer();
    // This layer must be gone after the loading. A reader that added to the stack would end with
    // four layers instead of three.
    loaded.AddLayer(kPresetInvert, -1, "");
    ASSERT_EQ(ReadEffectPreset(path.c_str(), loaded), PresetReadResult::Loaded);
    EXPECT_EQ(StoreToBytes(loaded), stack);
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetLayer(1)->Opacity, 40);
    EXPECT_EQ(loaded.GetLayer(2)->GetCurvePointCount(), 3);
}

TEST_F(PresetFolder, ADamagedPresetLeavesTheStackAsItWas)
{
    CLayerMaster saved;
    MakePresetStack(saved);
    const std::string path = PathOf("damaged.prs");
    ASSERT_EQ(WriteEffectPreset(path.c_str(), saved), PresetWriteResult::Written);
    const std::vector<BYTE> whole = FileBytes(path);

    CLayerMaster current;
    current.InitMainLayer();
    current.AddLayer(kPresetInvert, -1, "")->Opacity = 77;
    // The stack to be protected differs from the one in the file, so even a partly taken over
    // layer would change these bytes.
    const std::vector<BYTE> before = StoreToBytes(current);
    // Cut before the end marks, inside a layer record, and inside the count.
    for (size_t keep : {whole.size() - 12, whole.size() / 2, size_t(2)}) {
        // The sizes go down, so each pass shortens what the pass before has left; making the file
        // longer again would fill it with other bytes.
        fs::resize_file(path, keep);
        EXPECT_EQ(ReadEffectPreset(path.c_str(), current), PresetReadResult::Damaged) << keep;
        EXPECT_EQ(StoreToBytes(current), before) << keep;
    }
    // A missing file has a result of its own, apart from a damaged one, and leaves the stack alone
    // too.
    EXPECT_EQ(ReadEffectPreset(PathOf("missing.prs").c_str(), current), PresetReadResult::NotOpened);
    EXPECT_EQ(StoreToBytes(current), before);
}

TEST_F(PresetFolder, AFailedWriteLeavesNoPartialPreset)
{
    CLayerMaster stack;
    MakePresetStack(stack);
    const std::string path = PathOf("full.prs");
    {
        // The limit of 64 bytes lets the file be created but not completed. It ends with the
        // block, before the checks below.
        ScopedFileSizeLimit fullDisk(64);
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        EXPECT_EQ(WriteEffectPreset(path.c_str(), stack), PresetWriteResult::WriteFailed);
    }
    EXPECT_FALSE(fs::exists(path));
    // Without the folder the file cannot even be created, which is reported differently from a
    // write that breaks off.
    EXPECT_EQ(WriteEffectPreset(PathOf("no-such-folder/x.prs").c_str(), stack),
              PresetWriteResult::NotCreated);
}

TEST_F(PresetFolder, ThePictureFitsTheDisplayIntoItsBox)
{
    struct Case {
        int width, height, pictureWidth, pictureHeight;
    };
    // The box is 106 by 68. 1024 by 683 is limited by its height, 1024 * 68 / 683 = 101.9, cut to
    // 101; a square becomes 68 by 68; 1000 by 500 is limited by its width and gets half of 106 as
    // height.
    const Case cases[] = {{1024, 683, 101, 68}, {500, 500, 68, 68}, {1000, 500, 106, 53}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ASSERT_TRUE(EffectPresetPictureSize(c.width, c.height, w, h));
        EXPECT_EQ(w, c.pictureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.pictureHeight) << c.width << "x" << c.height;

        CQuickBitmap display;
        display.Create(c.width, c.height);
        display.Fill(RGB(200, 100, 50), 255);
        const std::string png = PathOf("picture.png");
        ASSERT_TRUE(WriteEffectPresetPicture(display, png.c_str()));
        CISImageEx read;
        ASSERT_EQ(read.LoadFile(png.c_str(), 6, 0), kImageOk);
        EXPECT_EQ(int(read.Width), c.pictureWidth);
        EXPECT_EQ(int(read.Height), c.pictureHeight);
    }
    // Nothing displayed: no size and no file.
    int w = -1, h = -1;
    // One side of zero is enough to refuse, which also keeps the scaling from dividing by it.
    EXPECT_FALSE(EffectPresetPictureSize(0, 0, w, h));
    EXPECT_FALSE(EffectPresetPictureSize(0, 500, w, h));
    CQuickBitmap empty;
    EXPECT_FALSE(WriteEffectPresetPicture(empty, PathOf("none.png").c_str()));
    EXPECT_FALSE(fs::exists(PathOf("none.png")));
}

TEST_F(PresetFolder, PresetsAreListedByTheirNamesWithoutRegardToCase)
{
    // Written out of order and with mixed case in names and extensions. The pictures and the text
    // file must not be listed, nor the folder below whose name ends like a preset.
    for (const char* name : {"b.prs", "A.prs", "d.PRS", "c.png", "_default_.png", "notes.txt"})
        Touch(name);
    fs::create_directories(folder / "folder.prs");
    const std::vector<CString> paths = ListPresetFiles(folder.string().c_str());
    std::vector<std::string> names;
    for (const CString& p : paths)
        names.push_back(std::string(PresetDisplayName(p)));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D"}));
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(fs::path(std::string(paths[2])).filename(), "d.PRS");
    // The picture's path is the preset's with the extension exchanged, even where that is in
    // capitals.
    EXPECT_EQ(std::string(PresetPicturePath(paths[2])), (folder / "d.png").string());
    EXPECT_TRUE(ListPresetFiles(PathOf("missing").c_str()).empty());

    // Lower-cased byte order: "_" (95) sorts after "Z" upper-cased would not.
    std::vector<CString> order = {"C:\\p\\_x.prs", "C:\\p\\Zed.prs", "C:\\p\\apple.prs"};
    // In lower case "_" is 95, before "a" at 97 and "z" at 122, so it comes first. Compared in
    // upper case, "A" at 65 and "Z" at 90 would come before it.
    SortPresetPaths(order);
    EXPECT_EQ(std::string(order[0]), "C:\\p\\_x.prs");
    EXPECT_EQ(std::string(order[1]), "C:\\p\\apple.prs");
    // Just the last extension is dropped; the dot inside the name stays.
    EXPECT_EQ(std::string(PresetDisplayName("C:\\p\\my.style.prs")), "My.style");
}

TEST(PresetNames, OnlyNamesInsideTheFolderAreAccepted)
{
    for (const char* good : {"new preset", "Warm 2", "a.b", " x "})
        EXPECT_TRUE(IsValidPresetName(good)) << good;
    // Separators, colons, and names of nothing but dots and blanks are refused, and so is null.
    // The list's type is spelled out because it cannot be deduced from strings mixed with nullptr.
    for (const char* bad : std::initializer_list<const char*>{"", "..\\x", "../x", "a/b", "c:x", "C:\\temp\\x", "   ", "..", ". .", nullptr})
        EXPECT_FALSE(IsValidPresetName(bad)) << (bad ? bad : "(null)");
}

namespace {

// An empty one stands for a picture that could not be loaded.
struct Picture {
    int width = 0, height = 0;
    std::vector<BYTE> rgb;  // top-down, 3 bytes a pixel

    // The coordinates must lie inside the picture; nothing checks them. In a picture 106 wide, (4,
    // 4) is at byte (4 * 106 + 4) * 3 = 1284.
    const BYTE* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    double MeanLevel() const
    {
        double sum = 0;
        for (BYTE v : rgb)
            sum += v;
        return rgb.empty() ? 0 : sum / double(rgb.size());
    }
};

// On failure the result is empty with a size of 0 by 0, so the callers' checks of width and height
// report it.
Picture LoadPicture(const std::string& path)
{
    Picture picture;
    CISImageEx image;
    if (image.LoadFile(path.c_str(), kFileTypePng, 0) != kImageOk || image.ConvertTo24Bit() != kImageOk)
        return picture;
    picture.width = int(image.Width);
    picture.height = int(image.Height);
    for (int y = 0; y < picture.height; ++y) {
        // Rows in the image lie GetRowBytes apart, which can be more than the pixels need. Copying
        // width * 3 bytes of each leaves the padding out, as At expects.
        const BYTE* row = image.GetPixels() + size_t(y) * image.GetRowBytes();
        picture.rgb.insert(picture.rgb.end(), row, row + size_t(picture.width) * 3);
    }
    return picture;
}

// The mean step between equal places, in levels from 0 to 255. Pictures of different size, or
// empty ones, give -1, which fails the callers' demand for more than 2.
double MeanDifference(const Picture& a, const Picture& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return -1;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / double(a.rgb.size());
}

// Mean level of a square of side n at the given corner of the picture.
double CornerLevel(const Picture& p, bool right, bool bottom, int n = 8)
{
    double sum = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Counts inwards from the chosen corner: at the right of a picture 106 wide, x from 0
            // to 7 reads columns 105 down to 98. The picture must be at least n pixels on both
            // sides.
            const BYTE* px = p.At(right ? p.width - 1 - x : x, bottom ? p.height - 1 - y : y);
            sum += px[0] + px[1] + px[2];
        }
    return sum / (3.0 * n * n);
}

}  // namespace

TEST_F(PresetFolder, DefaultPresetsShowTheLandscapeWithTheirOwnLayersApplied)
{
    CString error;
    ASSERT_TRUE(WriteDefaultEffectPresets(folder.string().c_str(), error)) << (const char*)error;

    // The plain landscape made into a picture the same way, through a stack of the main layer only.
    CLayerMaster plainStack;
    // The plain picture takes the same way through rendering, scaling and PNG as the presets'
    // pictures, so differences come from the layers alone.
    plainStack.InitMainLayer();
    CQuickBitmap display;
    ASSERT_TRUE(RenderSampleScene(plainStack, kPresetSceneWidth, kPresetSceneHeight, display));
    ASSERT_TRUE(WriteEffectPresetPicture(display, PathOf("plain.png").c_str()));
    const Picture plain = LoadPicture(PathOf("plain.png"));
    // An 8:5 landscape fits the box's width.
    ASSERT_EQ(plain.width, 106);
    // 106 * 5 / 8 is 66.25, cut to 66.
    ASSERT_EQ(plain.height, 66);

    const std::vector<DefaultEffectPreset>& presets = DefaultEffectPresets();
    // The four pictures are taken by position further down, so the number is settled first.
    ASSERT_EQ(presets.size(), 4u);
    std::vector<Picture> pictures;
    for (const DefaultEffectPreset& preset : presets) {
        const std::string prs = PathOf(std::string(preset.name) + ".prs");
        CLayerMaster expected, loaded;
        expected.InitMainLayer();
        // Builds the stack afresh in memory and compares its bytes with the file's, so the written
        // preset is checked apart from its picture.
        preset.build(expected);
        ASSERT_EQ(ReadEffectPreset(prs.c_str(), loaded), PresetReadResult::Loaded) << preset.name;
        EXPECT_EQ(StoreToBytes(loaded), StoreToBytes(expected)) << preset.name;

        // The list finds the picture beside the preset, not the shared one.
        const Picture picture = LoadPicture(std::string(PresetPicturePath(prs.c_str())));
        ASSERT_EQ(picture.width, plain.width) << preset.name;
        ASSERT_EQ(picture.height, plain.height) << preset.name;
        EXPECT_GT(MeanDifference(picture, plain), 2.0) << preset.name << " looks like the plain landscape";
        // Compares with the pictures before this one, so over the loop each pair is compared once.
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_GT(MeanDifference(picture, pictures[i]), 2.0) << preset.name << " looks like " << presets[i].name;
        pictures.push_back(picture);
    }

    // Each picture shows what its preset does: the glow brightens, black and white leaves no
    // colour, the curve spreads the levels, the vignette darkens the corners but not the middle.
    const Picture &glow = pictures[0], &bw = pictures[1], &contrast = pictures[2], &corners = pictures[3];
    EXPECT_GT(glow.MeanLevel(), plain.MeanLevel() + 5);
    for (size_t i = 0; i + 2 < bw.rgb.size(); i += 3) {
        // Equal channels would be pure grey; a difference of 3 is let through.
        ASSERT_NEAR(bw.rgb[i], bw.rgb[i + 1], 3) << "pixel " << i / 3;
        ASSERT_NEAR(bw.rgb[i + 1], bw.rgb[i + 2], 3) << "pixel " << i / 3;
    }
    const BYTE* sky = plain.At(4, 4);
    const BYTE* punchySky = contrast.At(4, 4);
    EXPECT_LT(punchySky[0] + punchySky[1] + punchySky[2], sky[0] + sky[1] + sky[2]) << "a dark sky darker";
    for (bool right : {false, true})
        for (bool bottom : {false, true})
            EXPECT_LT(CornerLevel(corners, right, bottom), CornerLevel(plain, right, bottom) - 15)
                << "corner " << right << bottom;
    const BYTE* middle = plain.At(plain.width / 2, plain.height / 2);
    const BYTE* darkMiddle = corners.At(plain.width / 2, plain.height / 2);
    // The sums cover three channels, so 30 allows about 10 levels in each, while the corners above
    // must be at least 15 darker on average.
    EXPECT_NEAR(darkMiddle[0] + darkMiddle[1] + darkMiddle[2], middle[0] + middle[1] + middle[2], 30);

    // Presets without a picture of their own still get the shared one, the size of the box.
    const Picture shared = LoadPicture(PathOf("_default_.png"));
    EXPECT_EQ(shared.width, 106);
    EXPECT_EQ(shared.height, 68);
    // The plain and shared pictures lie in the same folder but are no presets, so the count stays
    // that of the defaults.
    EXPECT_EQ(ListPresetFiles(folder.string().c_str()).size(), presets.size());
}

TEST_F(PresetFolder, DefaultPresetsReportAFolderThatCannotBeMade)
{
    // A file stands where a folder would be needed, so nothing can be created below it.
    Touch("blocker");
    CString error;
    EXPECT_FALSE(WriteDefaultEffectPresets(PathOf("blocker/Effects").c_str(), error));
    EXPECT_NE(std::string((const char*)error).find("Cannot write"), std::string::npos);
}
