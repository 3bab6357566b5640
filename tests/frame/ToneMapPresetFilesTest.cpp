// Tone-mapping preset files: names, order, and reads and writes that never leave a half state,
// on the tone mapper or on the disk.
#include "frame/ToneMapPresetFiles.h"

#include "platform/userdata/CUserData.h"
#include "hdr/tonemap/CToneMappingProc.h"
#include "image/CISImageEx.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempPaths.h"
#include "ui/controls/ProfileCurveModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// result, not an error, so callers compare sizes or contents.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    // Truncation matters where one path is written again and again: a shorter content must not
    // keep the tail of the longer one. The stream closes on return, so the bytes are there for the
    // next reader.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A folder of its own per test, emptied first.
fs::path FreshFolder(const std::string& name)
{
    const fs::path dir = testsupport::ProcessTempPath("tmpresets_" + name);
    std::error_code ec;
    // The error-code form does not throw, so trouble with old files does not end the test at this
    // point.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// A tone mapper away from every default: method, gamma, Pseudo HDR and one parameter.
void MakeDistinct(CToneMappingProc& toneMapper)
{
    toneMapper.SetMethod(kMethodEnhancer);
    toneMapper.Gamma = 1.37;
    toneMapper.PseudoHDR = 1;
    CGraphParameter* set = toneMapper.GetMethodParameters();
    // A failed ASSERT in a helper leaves only the helper. The calling test goes on, with the
    // parameter unchanged.
    ASSERT_NE(set, nullptr);
    // The new value is relative to the current one, so the helper needs no knowledge of the
    // method's defaults.
    set->SetValue(0, set->GetValue(0) + 3);
}

TEST(ToneMapPresetNames, RefusesNamesThatLeaveTheFolderOrHaveNoName)
{
    // Dots are refused only where nothing but dots and spaces makes up the name: ".hidden" passes,
    // " . ." does not. Slashes of both kinds and the colon are refused wherever they stand.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"new preset", true}, {"Sunset v.2", true}, {".hidden", true},  {"..\\x", false},
        {"a/b", false},       {"c:x", false},       {"", false},        {"   ", false},
        {"...", false},       {" . .", false},      {"..", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidPresetName(c.name), c.accepted);
    }
    EXPECT_FALSE(IsValidPresetName(nullptr));
}

TEST(ToneMapPresetNames, DisplayNameAndThumbnailPath)
{
    const std::string folder = std::string("dir") + kPathSeparator;
    // The caption drops the ending in either case and raises the first letter. The picture path
    // below keeps the file's own spelling, so "c.PRS" goes with "c.png".
    EXPECT_STREQ(PresetDisplayName((folder + "sunset.prs").c_str()), "Sunset");
    EXPECT_STREQ(PresetDisplayName((folder + "c.PRS").c_str()), "C");
    EXPECT_STREQ(PresetPicturePath((folder + "c.PRS").c_str()), (folder + "c.png").c_str());
}

TEST(ToneMapPresetList, CaseInsensitiveOrderAndOnlyPrsFiles)
{
    const fs::path dir = FreshFolder("order");
    // The files are created out of order, and b.png shares its stem with a preset, so neither
    // creation order nor a match on the stem alone would pass.
    for (const char* name : {"b.prs", "A.prs", "c.PRS", "b.png", "notes.txt"})
        WriteAll(dir / name, {1});
    fs::create_directories(dir / "d.prs");  // a folder, not a preset
    const auto paths = ListPresetFiles(dir.string().c_str());
    // The loop indexes arrays of three names, so a longer list must stop here.
    ASSERT_EQ(paths.size(), 3u);
    const char* expectedFiles[] = {"A.prs", "b.prs", "c.PRS"};
    const char* expectedCaptions[] = {"A", "B", "C"};
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(CUserData::FileNameOf(paths[i]), expectedFiles[i]);
        EXPECT_STREQ(PresetDisplayName(paths[i]), expectedCaptions[i]);
    }
    // A missing folder counts as one without presets.
    EXPECT_TRUE(ListPresetFiles((dir / "missing").string().c_str()).empty());
}

TEST(ToneMapPresetFile, RoundTripsTheStateFollowedByAZeroInt)
{
    const fs::path path = FreshFolder("roundtrip") / "style.prs";
    CToneMappingProc saved;
    MakeDistinct(saved);
    ASSERT_EQ(SaveToneMapPreset(path.string().c_str(), saved), PresetFileResult::kOk);

    const Bytes file = ReadAll(path);
    const Bytes state = StoreToBytes(saved);
    // The size is checked first because std::equal below reads as many bytes from the file as the
    // state has.
    ASSERT_EQ(file.size(), state.size() + 4);
    EXPECT_TRUE(std::equal(state.begin(), state.end(), file.begin()));
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), Bytes(4, 0));
    // A successful save must leave no ".part" file beside the preset.
    EXPECT_FALSE(fs::exists(path.string() + ".part"));

    CToneMappingProc loaded;
    ASSERT_EQ(LoadToneMapPreset(path.string().c_str(), loaded), PresetFileResult::kOk);
    EXPECT_EQ(loaded.Method, kMethodEnhancer);
    EXPECT_DOUBLE_EQ(loaded.Gamma, 1.37);
    EXPECT_EQ(loaded.PseudoHDR, 1);
    // Comparing the whole stored state also covers the parameter that MakeDistinct moved, which
    // the checks above do not name.
    EXPECT_EQ(StoreToBytes(loaded), state);
}

TEST(ToneMapPresetFile, DamagedFilesLeaveTheToneMapperAsItWas)
{
    const fs::path dir = FreshFolder("damaged");
    const fs::path whole = dir / "whole.prs";
    CToneMappingProc source;
    MakeDistinct(source);
    ASSERT_EQ(SaveToneMapPreset(whole.string().c_str(), source), PresetFileResult::kOk);
    const Bytes bytes = ReadAll(whole);

    CToneMappingProc target;
    // Method and gamma both differ from the damaged preset's, so a load that changed the target
    // before failing would alter the stored bytes.
    target.SetMethod(kMethodHelix);
    target.Gamma = 0.8;
    const Bytes before = StoreToBytes(target);
    // Every truncation, the trailing int32 included, and a method index out of range.
    std::vector<Bytes> damaged;
    // Starts at length 0, the empty file, and stops one byte short of the whole. The case number
    // in a failure message is therefore the length of the cut, and the last case is the bad
    // method.
    for (size_t length = 0; length < bytes.size(); ++length)
        damaged.emplace_back(bytes.begin(), bytes.begin() + long(length));
    Bytes badMethod = bytes;
    // The method comes first in the stored state, so changing the first byte is enough to spoil
    // it.
    badMethod[0] = 42;
    damaged.push_back(badMethod);
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const fs::path path = dir / "cut.prs";
        WriteAll(path, damaged[i]);
        EXPECT_EQ(LoadToneMapPreset(path.string().c_str(), target), PresetFileResult::kDamaged);
        // The target is shared by all cases and never reset, so a change made by any one of them
        // would be caught.
        EXPECT_EQ(StoreToBytes(target), before);
    }
    EXPECT_EQ(LoadToneMapPreset((dir / "missing.prs").string().c_str(), target),
              PresetFileResult::kCannotOpen);
}

TEST(ToneMapPresetFile, FailedWritesRemoveThePartAndKeepTheOldFile)
{
    const fs::path dir = FreshFolder("fullDisk");
    const fs::path path = dir / "kept.prs";
    CToneMappingProc first;
    // Saved before the limit applies and with different settings from the second tone mapper, so a
    // replaced file could not have the same bytes.
    ASSERT_EQ(SaveToneMapPreset(path.string().c_str(), first), PresetFileResult::kOk);
    const Bytes old = ReadAll(path);

    CToneMappingProc second;
    MakeDistinct(second);
    {
        // The limit has to be smaller than each file written in this block, so that the files open
        // and then fail partway. It ends with the block, before the results are read back.
        ScopedFileSizeLimit fullDisk(16);
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        EXPECT_EQ(SaveToneMapPreset(path.string().c_str(), second), PresetFileResult::kWriteFailed);
        EXPECT_EQ(SaveToneMapPreset((dir / "new.prs").string().c_str(), second),
                  PresetFileResult::kWriteFailed);
        ProfileCurveModel curve;
        curve.AddPoint(0, 0);
        curve.AddPoint(1, 1);
        EXPECT_EQ(SaveProfileFile(curve, (dir / "curve.wpr").string().c_str()),
                  PresetFileResult::kWriteFailed);
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_FALSE(fs::exists(dir / "new.prs"));
    EXPECT_FALSE(fs::exists(dir / "curve.wpr"));
    // The loop looks at the whole folder, so the leftovers of all three failed saves are covered,
    // whatever their stems.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();

    // The folder "no" does not exist, so the file cannot even be opened. That is reported
    // differently from a write that fails later.
    EXPECT_EQ(SaveToneMapPreset((dir / "no" / "such.prs").string().c_str(), second),
              PresetFileResult::kCannotCreate);
}

TEST(ToneMapPresetFile, ProfileFilesRoundTrip)
{
    const fs::path path = FreshFolder("profile") / "mine.wpr";
    ProfileCurveModel curve;
    // Cleared first, so that the count of three rests only on the points added here.
    curve.RemoveAllPoints();
    curve.AddPoint(0, 0);
    curve.AddPoint(0.4, 0.9);
    curve.AddPoint(1, 0.2);
    ASSERT_EQ(SaveProfileFile(curve, path.string().c_str()), PresetFileResult::kOk);
    ProfileCurveModel loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path.string().c_str()));
    ASSERT_EQ(loaded.GetPointCount(), 3);
    EXPECT_DOUBLE_EQ(loaded.GetPointX(1), 0.4);
    EXPECT_DOUBLE_EQ(loaded.GetPointY(2), 0.2);
}

TEST(ToneMapPresetThumbnail, JpegDataUnderThePngName)
{
    const fs::path dir = FreshFolder("thumbnail");
    CISImageEx source;
    ASSERT_EQ(source.Create(40, 30, 24), kImageOk);
    source.Fill(RGB(200, 40, 10));
    // Picture names count methods from 1, so the 3 belongs to the method with index 2, which is
    // kMethodEnhancer.
    const fs::path png = dir / "_default3_.png";
    ASSERT_EQ(source.SaveFile(png.string().c_str(), kFileTypePng), kImageOk);

    // The method's own picture when it exists, else the folder's default.
    EXPECT_STREQ(PresetThumbnailSource(dir.string().c_str(), kMethodEnhancer), png.string().c_str());
    // The default picture has not been written in this folder, so the path is returned without a
    // check that the file exists.
    EXPECT_STREQ(PresetThumbnailSource(dir.string().c_str(), kMethodHelix),
                 (dir / "_default_.png").string().c_str());

    const fs::path thumbnail = dir / "style.png";
    ASSERT_EQ(WritePresetThumbnail(png.string().c_str(), thumbnail.string().c_str()),
              PresetFileResult::kOk);
    // FF D8 FF is how a JPEG file starts, and the name still ends in .png. Readers have to pass
    // the JPEG type explicitly, as the load below does.
    const Bytes bytes = ReadAll(thumbnail);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[2], 0xFF);
    CISImageEx read;
    ASSERT_EQ(read.LoadFile(thumbnail.string().c_str(), kFileTypeJpeg, 0), kImageOk);
    // The source is 40 by 30, so the size is fixed at 100 by 100 and does not follow the source's
    // proportions.
    EXPECT_EQ(read.Width, 100u);
    EXPECT_EQ(read.Height, 100u);

    EXPECT_EQ(WritePresetThumbnail((dir / "none.png").string().c_str(),
                                   (dir / "other.png").string().c_str()),
              PresetFileResult::kCannotOpen);
    // A source that cannot be opened must not leave an empty thumbnail behind.
    EXPECT_FALSE(fs::exists(dir / "other.png"));
}

}  // namespace
