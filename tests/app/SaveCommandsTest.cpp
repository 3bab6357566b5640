// Save Final Image and Save HDR over scripted dialogs and profile, each written file read back
// by an outside reader where one is installed.
#include "tests/app/OutputFixture.h"

#include "tests/app/ExportTestSupport.h"
#include "image/SourceImage.h"
#include "image/CISImageEx.h"
#include "platform/base/ParallelRows.h"
#include "platform/base/WriteProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr int kResultWidth = 96;
constexpr int kResultHeight = 64;
const char* const kPy = "/usr/bin/python3";

class SaveCommands : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        doc = MakeDoc();
        MakeBitmap(doc->ToneMapper.ToneMappedResult, kResultWidth, kResultHeight, 11);
        doc->NeedToneMap = 0;
        MakeBitmap(doc->DisplayPreview, 320, 240, 12);
        for (const char* name : {"IMG_0041.JPG", "IMG_0042.JPG"}) {
            const std::string path = Sep("C:\\in\\" + std::string(name));
            SourceImage* rec = AddTestImage(*doc, kResultWidth, kResultHeight, 90, 0.0f,
                                            std::strcmp(name, "IMG_0042.JPG") == 0, path.c_str());
            rec->AlignedRgb8 = new BYTE[size_t(kResultWidth) * kResultHeight * 3];
            std::memset(rec->AlignedRgb8, 40, size_t(kResultWidth) * kResultHeight * 3);
            rec->AlignedWidth = kResultWidth;
            rec->AlignedHeight = kResultHeight;
        }
        GetOutputServices().programFolder = folder.Path("program").c_str();
        fs::create_directory(folder.Path("program"));
        WriteBytes(DoneSound(), FileBytes{'R', 'I', 'F', 'F'});
    }
    void TearDown() override
    {
        doc.reset();
        OutputFixture::TearDown();
    }
    std::string DoneSound() const { return folder.Path("program") + kPathSeparator + "done.wav"; }

    std::unique_ptr<CZELIMDoc> doc;
    ExportFolder folder;
};

}  // namespace

TEST_F(SaveCommands, CancelledOptionsChangeNothing)
{
    dialogs.optionsAnswer = IDCANCEL;
    doc->SaveFinalImage(0);
    EXPECT_TRUE(profile.ints.empty());
    EXPECT_TRUE(profile.strings.empty());
    EXPECT_TRUE(fileDialogs.requests.empty());
    EXPECT_TRUE(shell.sounds.empty());
    // What the dialog was given: registry defaults, the reference's name, a fitted thumbnail.
    EXPECT_STREQ(dialogs.seenOptions.Description, "HDR Tone-Mapped with ZELIM6");
    EXPECT_STREQ(dialogs.seenOptions.Copyright, "Me Copyright 2015");
    EXPECT_STREQ(dialogs.seenOptions.UserComment, "");
    EXPECT_EQ(dialogs.seenOptions.Dpi, 72);
    EXPECT_EQ(dialogs.seenOptions.FileType, 0);
    EXPECT_EQ(dialogs.seenOptions.CopyExifTags, 1);
    EXPECT_EQ(dialogs.seenOptions.EnhancedSampling, 1);
    EXPECT_STREQ(dialogs.seenOptions.InputName, "IMG_0042.JPG");
    EXPECT_EQ(dialogs.thumbWidth, 160);
    EXPECT_EQ(dialogs.thumbHeight, 120);
}

TEST_F(SaveCommands, CancelledFileDialogKeepsTheOptionsAndPlaysDone)
{
    profile.strings["Document\\outPath"] = "D:\\last";
    profile.ints["EXIF\\Type"] = 9;  // no such kind: the dialog starts at JPEG
    dialogs.editOptions = [](SaveFinalOptions& o) {
        o.FileType = 2;
        o.Dpi = 300;
        o.Copyright = "Mine";
        o.UserComment = "note";
        o.Description = "desc";
    };
    doc->SaveFinalImage(0);
    EXPECT_EQ(dialogs.seenOptions.FileType, 0);
    EXPECT_EQ(profile.ints["EXIF\\Type"], 2);
    EXPECT_EQ(profile.ints["EXIF\\DPI"], 300);
    EXPECT_EQ(profile.strings["EXIF\\Copyright"], "Mine");
    EXPECT_EQ(profile.strings["EXIF\\Comment"], "note");
    EXPECT_EQ(profile.strings["EXIF\\Description"], "desc");
    EXPECT_EQ(profile.strings["Document\\outPath"], "D:\\last");
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    const FileDialogRequest& r = fileDialogs.requests[0];
    EXPECT_STREQ(r.title, "Save Final Image");
    EXPECT_STREQ(r.fileName, "IMG_0042_zelim");
    EXPECT_STREQ(r.initialFolder, "D:\\last");
    EXPECT_STREQ(r.defaultExt, "tif");
    EXPECT_STREQ(r.filter, "16-bit Tif File (*.tif)|*.tif||");
    EXPECT_EQ(r.flags & DWORD(6), DWORD(6));  // hide read-only, prompt before overwrite
    EXPECT_FALSE(r.open);
    EXPECT_GE(r.bufferSize, DWORD(260));
    EXPECT_EQ(shell.sounds, std::vector<std::string>{DoneSound()});

    // Without the sound file beside the program nothing plays.
    fs::remove(DoneSound());
    doc->SaveFinalImage(0);
    EXPECT_EQ(shell.sounds.size(), 1u);
    EXPECT_TRUE(shell.beeps.empty());
}

TEST_F(SaveCommands, EveryKindIsReadBackByAnOutsideReader)
{
    struct Case {
        int type;
        const char* name;
        const char* filter;
    };
    const char* other = "Portable Graphics (*.png)|*.png|Windows Bitmap (*.bmp)|*.bmp|"
                        "Simple Adobe Photoshop (*.psd)|*.psd|8-bit Tif File (*.tif)|*.tif|"
                        "Targa File (*.tga)|*.tga||";
    const Case cases[] = {
        {0, "out.jpg", "JPG File (*.jpg)|*.jpg||"},
        {1, "out.png", other},
        {1, "out.bmp", other},
        {1, "out.tga", other},
        {2, "out.tif", "16-bit Tif File (*.tif)|*.tif||"},
        {3, "out.psd", "Adobe Photoshop Layered (*.psd)|*.psd||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileDialogs.requests.clear();
        shell.sounds.clear();
        questions.texts.clear();
        dialogs.editOptions = [&](SaveFinalOptions& o) {
            o.FileType = c.type;
            o.Dpi = 240;
            o.Copyright = "Copy Right";
            o.Description = "A description";
            o.UserComment = "A comment";
            o.CopyExifTags = 0;
        };
        const std::string path = folder.Path(c.name);
        chosenPath = path;
        doc->SaveFinalImage(0);
        ASSERT_TRUE(fs::exists(path));
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_EQ(shell.sounds.size(), 1u);
        EXPECT_EQ(profile.strings["Document\\outPath"], folder.Path("").substr(0, folder.Path("").size() - 1));
        EXPECT_STREQ(fileDialogs.requests.at(0).filter, c.filter);
        const std::string size = std::to_string(kResultWidth) + "x" + std::to_string(kResultHeight);
        if (HaveTool("identify") && c.type <= 1) {
            EXPECT_NE(RunTool("identify " + Quoted(path)).find(" " + size + " "), std::string::npos);
        }
        if (c.type == 0 && HaveTool("exiftool")) {
            const std::string tags = RunTool("exiftool -s -s -s -ImageDescription -Copyright "
                                             "-UserComment -JFIF:XResolution " + Quoted(path));
            EXPECT_EQ(tags, "A description\nCopy Right\nZELIM v.6, A comment\n240\n");
            if (HaveTool("identify")) {
                const std::string thumb =
                    RunTool("exiftool -b -ThumbnailImage " + Quoted(path) + " | identify -");
                EXPECT_NE(thumb.find(" 160x120 "), std::string::npos) << thumb;
            }
        }
        if (c.type == 2 && HaveTool("tiffinfo")) {
            const std::string info = RunTool("tiffinfo " + Quoted(path));
            EXPECT_NE(info.find("Image Width: 96 Image Length: 64"), std::string::npos) << info;
            EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
        }
        if (c.type == 3 && HaveTool(kPy) &&
            RunTool(std::string(kPy) + " -c 'import psd_tools'").find("Error") == std::string::npos) {
            const std::string names = RunTool(
                std::string(kPy) + " -c 'import sys\nfrom psd_tools import PSDImage\n"
                                   "print(\",\".join(l.name for l in PSDImage.open(sys.argv[1])))' " +
                Quoted(path));
            EXPECT_EQ(names, "IMG_0041.JPG,IMG_0042.JPG,ZELIM 6\n");
        }
    }
}

// What is written under a name is what the name says, whichever kind the options dialog kept:
// a name of another kind gets the kind's extension, every spelling of the kind's own extension
// is kept; "Other file types" writes the format its extension names.
TEST_F(SaveCommands, TheWrittenFileIsWhatItsNameSays)
{
    const char* const jpeg = "\xFF\xD8\xFF";
    struct Case {
        int type;
        const char* typed;
        const char* written;
        const char* head;  // the content's first bytes
    } cases[] = {
        {3, "layers.jpg", "layers.jpg.psd", "8BPS"},
        {3, "layers", "layers.psd", "8BPS"},
        {3, "layers.PSD", "layers.PSD", "8BPS"},
        {0, "photo.psd", "photo.psd.jpg", jpeg},
        {0, "photo.JPG", "photo.JPG", jpeg},
        {0, "photo.jpeg", "photo.jpeg", jpeg},
        {0, "photo.JPE", "photo.JPE", jpeg},
        {0, "photo.tiff", "photo.tiff.jpg", jpeg},
        {0, "plain", "plain.jpg", jpeg},  // not "photo": Windows' names ignore case
        {2, "deep.png", "deep.png.tif", "II*"},
        {2, "deep.tiff", "deep.tiff", "II*"},
        {2, "deep.jpeg", "deep.jpeg.tif", "II*"},
        {1, "other.jpg", "other.jpg", jpeg},
        {1, "other.jpeg", "other.jpeg", jpeg},
        {1, "other.jpe", "other.jpe", jpeg},
        {1, "other.psd", "other.psd", "8BPS"},
        {1, "other.bmp", "other.bmp", "BM"},
        {1, "other.png", "other.png", "\x89PNG"},
        {1, "other.tif", "other.tif", "II*"},
        {1, "other.TIFF", "other.TIFF", "II*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.editOptions = [&](SaveFinalOptions& o) { o.FileType = c.type; };
        questions.texts.clear();
        chosenPath = folder.Path(c.typed);
        doc->SaveFinalImage(0);
        EXPECT_TRUE(questions.texts.empty());
        if (std::string(c.typed) != c.written) {
            EXPECT_FALSE(fs::exists(folder.Path(c.typed)));
        }
        const FileBytes bytes = ReadBytes(folder.Path(c.written));
        const std::string head(c.head);
        ASSERT_GE(bytes.size(), head.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + head.size()), head);
    }
}

// The resolution of the options dialog is the one every header of the file states: the JFIF
// header per inch, the EXIF main and thumbnail directories of the JPEG kind, and the density of
// a file of "Other file types" in its own format.
TEST_F(SaveCommands, TheChosenResolutionIsTheOneTheFileStatesEverywhere)
{
    struct Case {
        int type, dpi;
        const char* name;
    } cases[] = {
        {0, 72, "kind72.jpg"},     {0, 240, "kind240.jpeg"},   {1, 72, "other72.jpg"},
        {1, 240, "other240.jpe"},  {1, 240, "other240.tiff"},  {1, 240, "other240.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.editOptions = [&](SaveFinalOptions& o) {
            o.FileType = c.type;
            o.Dpi = c.dpi;
        };
        chosenPath = folder.Path(c.name);
        doc->SaveFinalImage(0);
        const FileBytes bytes = ReadBytes(chosenPath);
        ASSERT_GT(bytes.size(), 4u);
        if (bytes[0] != 0xFF) {
            // Read back as the program reads it: a TIFF per inch, a PNG per centimetre.
            CISImageEx back;
            ASSERT_EQ(back.LoadFile(chosenPath.c_str(), kFileTypeNone, 0), kImageOk);
            const bool tiff = bytes[0] == 'I';
            EXPECT_EQ(back.ResolutionUnit, tiff ? kResolutionInch : kResolutionCentimetre);
            const double perUnit = tiff ? c.dpi : c.dpi / 2.54;
            EXPECT_NEAR(back.ResolutionX, perUnit, 0.01);
            EXPECT_NEAR(back.ResolutionY, perUnit, 0.01);
            continue;
        }
        const JpegResolutions r = ReadJpegResolutions(bytes);
        EXPECT_EQ(r.jfifUnit, 1);
        EXPECT_EQ(r.jfifX, c.dpi);
        EXPECT_EQ(r.jfifY, c.dpi);
        if (c.type != 0)
            continue;
        ExpectExifDensity(r, c.dpi);
    }
}

TEST_F(SaveCommands, AnExistingToneMappingIsWrittenAsItIs)
{
    dialogs.editOptions = [](SaveFinalOptions& o) { o.FileType = 1; };
    chosenPath = folder.Path("same.png");
    doc->SaveFinalImage(0);
    EXPECT_TRUE(view.strips.empty());  // the full-size tone mapping did not run
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(folder.Path("same.png").c_str(), kFileTypeNone, 0), kImageOk);
    CISImageEx expected;
    const CQuickBitmap& result = doc->ToneMapper.ToneMappedResult;
    ASSERT_EQ(expected.CopyFromDIB32(result.GetBits(), kResultWidth, kResultHeight), kImageOk);
    ASSERT_EQ(back.Width, expected.Width);
    EXPECT_EQ(std::memcmp(back.GetPixels(), expected.GetPixels(), size_t(kResultWidth) * kResultHeight * 3), 0);
}

TEST_F(SaveCommands, AFailedWriteGivesOneMessageAndNoSound)
{
    fs::create_directory(folder.Path("taken.jpg"));
    fs::create_directory(folder.Path("taken.png"));
    fs::create_directory(folder.Path("taken.tif"));
    fs::create_directory(folder.Path("taken.psd"));
    struct Case {
        int type;
        std::string path;
    } cases[] = {{0, folder.Path("taken.jpg")},
                 {1, folder.Path("taken.png")},
                 {1, folder.Path("unknown.xyz")},
                 {2, folder.Path("taken.tif")},
                 {3, folder.Path("taken.psd")},
                 {0, folder.Path("missing/out.jpg")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        questions.texts.clear();
        shell.sounds.clear();
        dialogs.editOptions = [&](SaveFinalOptions& o) { o.FileType = c.type; };
        chosenPath = c.path;
        doc->SaveFinalImage(0);
        const char* expected = c.type == 0 ? "Error\nProblem saving the file.\nIt may be in use or "
                                             "you have no writing access"
                                           : "Error\nProblem saving the file.";
        EXPECT_EQ(questions.texts, std::vector<std::string>{expected});
        EXPECT_TRUE(shell.sounds.empty());
    }
    EXPECT_FALSE(fs::exists(folder.Path("unknown.xyz")));

    // Nothing to write: no tone-mapped result.
    doc->ToneMapper.ToneMappedResult.Free();
    questions.texts.clear();
    chosenPath = folder.Path("empty.jpg");
    dialogs.editOptions = nullptr;
    doc->SaveFinalImage(0);
    EXPECT_EQ(questions.texts.size(), 1u);
    EXPECT_FALSE(fs::exists(folder.Path("empty.jpg")));
}

// The layered save, from the tone-mapped result or after the effect render, runs under one box
// that advances to its end and closes only once the file is complete; Cancel in it leaves no
// file and nothing to tell.
TEST_F(SaveCommands, TheLayeredSaveRunsUnderOneBoxToItsEnd)
{
    dialogs.editOptions = [](SaveFinalOptions& o) { o.FileType = 3; };
    int looksOfASave = 0;
    for (int source : {0, 1}) {
        SCOPED_TRACE(source ? "after the effect render" : "the tone-mapped result");
        progress.boxes.looks = 0;
        progress.log.clear();
        progress.timeline.clear();
        shell.sounds.clear();
        const std::string path = folder.Path("layers" + std::to_string(source) + ".psd");
        chosenPath = path;
        bool completeAtClose = false;
        progress.boxes.onClose = [&] { completeAtClose = ReadBytes(path).size() > 1000; };
        doc->SaveFinalImage(source);
        progress.boxes.onClose = nullptr;
        EXPECT_EQ(std::count_if(progress.log.begin(), progress.log.end(),
                                [](const std::string& l) { return l.rfind("open ", 0) == 0; }),
                  1);
        EXPECT_EQ(progress.log.front(), "open Processing Full Image");
        EXPECT_EQ(progress.boxes.open, 0);
        EXPECT_TRUE(completeAtClose) << "the box closed before the file was written";
        int previous = 0, positions = 0;
        for (const std::string& line : progress.timeline)
            if (line.rfind("pos ", 0) == 0) {
                const int p = std::stoi(line.substr(4));
                EXPECT_GE(p, previous) << "the bar went back";
                previous = p;
                ++positions;
            }
        EXPECT_EQ(previous, 1000);
        EXPECT_GT(positions, 2 * (3 * 4 + 3));   // each plane packed, then written
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_EQ(shell.sounds.size(), 1u);
        if (source == 0)
            looksOfASave = progress.boxes.looks;
    }

    for (int look : {1, looksOfASave / 2, looksOfASave}) {
        SCOPED_TRACE("Cancel at look " + std::to_string(look));
        progress.boxes.looks = 0;
        progress.boxes.cancelAtLook = look;
        shell.sounds.clear();
        chosenPath = folder.Path("cancelled.psd");
        doc->SaveFinalImage(0);
        EXPECT_EQ(progress.boxes.looks, look);
        EXPECT_EQ(progress.boxes.open, 0);
        EXPECT_FALSE(fs::exists(chosenPath));
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_TRUE(shell.sounds.empty());
    }
    progress.boxes.cancelAtLook = 0;
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"layers0.psd", "layers1.psd", "program"}));
}

// Each source layer of the layered save is copied in bands of rows, each reported to the box,
// and a Cancel during a copy stops the save: no file, an earlier one under the name untouched.
// The box's last look comes after the file is closed, before it replaces the earlier one.
TEST_F(SaveCommands, TheLayeredSaveCopiesEachSourceLayerInReportedRows)
{
    constexpr int kWidth = 1600, kHeight = 1200;
    // Every report looks at the box, however quick the copy.
    struct EveryReportLooks {
        std::chrono::milliseconds before = WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
        ~EveryReportLooks() { WriteProgress::SetLookInterval(before); }
    } everyReportLooks;
    const std::vector<std::string> sources{"IMG_0041.JPG", "IMG_0042.JPG"};
    for (int i = 0; i < doc->SourceImages.GetSize(); ++i) {
        auto* rec = static_cast<SourceImage*>(doc->SourceImages[i]);
        delete[] rec->AlignedRgb8;
        rec->AlignedRgb8 = new BYTE[size_t(kWidth) * kHeight * 3];
        std::memset(rec->AlignedRgb8, 40 + 50 * i, size_t(kWidth) * kHeight * 3);
        rec->AlignedWidth = kWidth;
        rec->AlignedHeight = kHeight;
    }
    dialogs.editOptions = [](SaveFinalOptions& o) { o.FileType = 3; };
    const std::string path = folder.Path("sources.psd");
    chosenPath = path;
    // A look in a source's copy: its name is the last status shown, for the first time (the
    // writer shows it again later, as it writes that layer).
    auto isStatus = [](const std::string& l) { return l.rfind("status ", 0) == 0; };
    std::vector<int> looksInCopy(sources.size(), 0);
    std::vector<int> firstLookInCopy(sources.size(), 0);
    bool fileAtLastLook = false;
    uintmax_t tempBytesAtLastLook = 0;
    progress.boxes.onLook = [&] {
        const auto& t = progress.timeline;
        for (size_t k = 0; k < sources.size(); ++k) {
            const auto shown = std::find(t.begin(), t.end(), "status " + sources[k]);
            if (shown != t.end() && std::none_of(shown + 1, t.end(), isStatus)) {
                firstLookInCopy[k] = firstLookInCopy[k] ? firstLookInCopy[k] : progress.boxes.looks + 1;
                ++looksInCopy[k];
            }
        }
        fileAtLastLook = fs::exists(path);
        tempBytesAtLastLook = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path("")))
            if (entry.path().filename().string().rfind("sources.psd.", 0) == 0)
                tempBytesAtLastLook += entry.file_size();
    };
    progress.timeline.clear();
    progress.boxes.looks = 0;
    doc->SaveFinalImage(0);
    ASSERT_GT(ReadBytes(path).size(), 1000u);
    for (size_t k = 0; k < sources.size(); ++k)
        EXPECT_GE(looksInCopy[k], 4) << sources[k] << ": its copy did not report its rows";
    EXPECT_FALSE(fileAtLastLook) << "the box's last look came after the file took the name";
    EXPECT_EQ(tempBytesAtLastLook, ReadBytes(path).size()) << "the box's last look came before the file was whole";
    const int looksOfTheSave = progress.boxes.looks;

    const FileBytes earlier{'o', 'l', 'd'};
    for (const int look : {firstLookInCopy[1] + 2, looksOfTheSave}) {
        SCOPED_TRACE("Cancel at look " + std::to_string(look) + " of " + std::to_string(looksOfTheSave));
        WriteBytes(path, earlier);
        progress.boxes.looks = 0;
        progress.boxes.cancelAtLook = look;
        shell.sounds.clear();
        doc->SaveFinalImage(0);
        progress.boxes.cancelAtLook = 0;
        EXPECT_EQ(progress.boxes.looks, look) << "the save went on after Cancel";
        EXPECT_EQ(progress.boxes.open, 0);
        EXPECT_TRUE(ReadBytes(path) == earlier) << "the earlier file was touched";
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"program", "sources.psd"}));
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_TRUE(shell.sounds.empty());
    }
    progress.boxes.onLook = nullptr;
}

// The tone-mapped result still to be made at full size: the tone map runs on the save's box, not
// on the view's strip that answers nothing, and the box stays up to the last byte written.
TEST_F(SaveCommands, AToneMapBeforeTheSaveRunsOnTheSavesBox)
{
    ASSERT_TRUE(doc->HDRImage.Create(kResultWidth, kResultHeight));
    BYTE* p = doc->HDRImage.GetData();
    for (int i = 0; i < kResultWidth * kResultHeight; ++i) {
        p[i * 4 + 0] = BYTE(60 + i % 120);
        p[i * 4 + 1] = BYTE(90 + i % 70);
        p[i * 4 + 2] = 110;
        p[i * 4 + 3] = 128;
    }
    const struct {
        int type;
        const char* name;
        int toneMapTo;  // where the tone map's share of the bar ends
    } cases[] = {{0, "toned.jpg", 200}, {2, "toned.tif", 200}, {3, "toned.psd", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->ToneMapper.ToneMappedResult.Free();
        doc->NeedToneMap = 1;
        progress.log.clear();
        progress.timeline.clear();
        view.strips.clear();
        dialogs.editOptions = [&](SaveFinalOptions& o) { o.FileType = c.type; };
        const std::string path = folder.Path(c.name);
        chosenPath = path;
        bool writtenAtClose = false;
        progress.boxes.onClose = [&] { writtenAtClose = fs::exists(path) && fs::file_size(path) > 100; };
        doc->SaveFinalImage(0);
        progress.boxes.onClose = nullptr;
        EXPECT_EQ(doc->NeedToneMap, 0);
        EXPECT_TRUE(doc->ToneMapper.ToneMappedResult.IsValid());
        ASSERT_EQ(std::count_if(progress.log.begin(), progress.log.end(),
                                [](const std::string& l) { return l.rfind("open ", 0) == 0; }),
                  1);
        EXPECT_EQ(progress.log.front(), "open Processing Full Image");
        ASSERT_GE(progress.log.size(), 3u);
        EXPECT_EQ(progress.log[1], "label Saving:");
        EXPECT_EQ(progress.log[2], std::string("status ") + c.name);
        EXPECT_TRUE(writtenAtClose) << "the box closed before the file was written";
        EXPECT_TRUE(view.strips.empty()) << "the tone map ran on the view's strip";
        std::vector<int> toneMap;
        int previous = 0;
        for (const std::string& line : progress.timeline)
            if (line.rfind("pos ", 0) == 0) {
                const int at = std::stoi(line.substr(4));
                EXPECT_GE(at, previous) << "the bar went back";
                previous = at;
                if (at <= c.toneMapTo)
                    toneMap.push_back(at);
            }
        ASSERT_GE(toneMap.size(), 3u) << "the tone map did not report on the box";
        EXPECT_EQ(toneMap.back(), c.toneMapTo);
        EXPECT_TRUE(questions.texts.empty());
    }
}

namespace {

// A box that counts the splits of rows run between two of its looks (each of its calls lets
// the messages through in the real one).
class SplitCountingBox : public IProgressSink {
public:
    SplitCountingBox() : m_last(ParallelSplitCount()) {}
    void SetRange(int, int) override {}
    int SetPos(int) override
    {
        Look();
        return 0;
    }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        Look();
        return FALSE;
    }
    void Look()
    {
        const long long now = ParallelSplitCount();
        most = std::max(most, now - m_last);
        splits += now - m_last;
        m_last = now;
        ++looks;
    }
    long long most = 0;  // the most splits between two looks
    long long splits = 0;
    int looks = 0;

private:
    long long m_last;
};

}  // namespace

// Each stage of the full-size tone map runs for seconds on a large picture: under a save's box
// the box is looked at while every split of rows runs, whichever method, not only between the
// stages.
TEST_F(SaveCommands, TheToneMapBeforeTheSaveLooksAtTheBoxAtEverySplitOfRows)
{
    ASSERT_TRUE(doc->HDRImage.Create(kResultWidth, kResultHeight));
    BYTE* p = doc->HDRImage.GetData();
    for (int y = 0; y < kResultHeight; ++y)
        for (int x = 0; x < kResultWidth; ++x, p += 4) {
            p[0] = BYTE(40 + 2 * x);
            p[1] = BYTE(60 + y + x);
            p[2] = BYTE(200 - 2 * y);
            p[3] = BYTE(126 + 4 * x / kResultWidth);
        }
    doc->ToneMapper.SourceImages = &doc->SourceImages;
    doc->ToneMapper.HDRImage = &doc->HDRImage;
    // Looked at whenever it can be: how often does not hang on the speed.
    doc->BoxLookInterval = std::chrono::milliseconds(0);
    for (int method = 0; method < kMethodCount; ++method) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        doc->ToneMapper.SetMethod(method);
        doc->ToneMapper.ToneMappedResult.Free();
        doc->NeedToneMap = 1;
        SplitCountingBox box;
        doc->ToneMapFullImage(&box);
        box.Look();
        ASSERT_TRUE(doc->ToneMapper.ToneMappedResult.IsValid());
        EXPECT_GE(box.splits, 4) << "the tone map split no rows";
        EXPECT_LE(box.most, 1) << "the box was not looked at while the rows ran";
    }
}

// Cancel (Alt+F4 at the box) pressed while the picture is tone-mapped for the save stops the
// tone map at that look: no other split of rows, no file, nothing to tell, and the tone map is
// still to do.
TEST_F(SaveCommands, ACancelDuringTheToneMapBeforeTheSaveStopsItThere)
{
    ASSERT_TRUE(doc->HDRImage.Create(kResultWidth, kResultHeight));
    BYTE* p = doc->HDRImage.GetData();
    for (int i = 0; i < kResultWidth * kResultHeight; ++i) {
        p[i * 4 + 0] = BYTE(60 + i % 120);
        p[i * 4 + 1] = BYTE(90 + i % 70);
        p[i * 4 + 2] = 110;
        p[i * 4 + 3] = 128;
    }
    doc->BoxLookInterval = std::chrono::milliseconds(0);
    for (const int at : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "Cancel at look " << at);
        doc->ToneMapper.ToneMappedResult.Free();
        doc->NeedToneMap = 1;
        const std::string path = folder.Path("stopped.jpg");
        chosenPath = path;
        progress.log.clear();
        progress.boxes.looks = 0;
        progress.boxes.cancelAtLook = at;
        long long splitsAtCancel = -1;
        progress.boxes.onLook = [&] {
            if (progress.boxes.looks + 1 == at)
                splitsAtCancel = ParallelSplitCount();
        };
        shell.sounds.clear();
        questions.texts.clear();
        doc->SaveFinalImage(0);
        progress.boxes.onLook = nullptr;
        progress.boxes.cancelAtLook = 0;
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_TRUE(shell.sounds.empty());
        EXPECT_EQ(progress.boxes.open, 0);
        EXPECT_EQ(ParallelSplitCount(), splitsAtCancel) << "rows were split after the Cancel";
        EXPECT_EQ(doc->NeedToneMap, 1);
        EXPECT_FALSE(doc->ToneMapper.ToneMappedResult.IsValid());
        EXPECT_EQ(progress.log.back(), "status Cancelling...");
    }
}

// Every kind, from the tone-mapped result or after the effect render, runs under one box from
// its first step to the last byte: the writer moves the bar and looks at Cancel as it goes, and
// the box closes only over the complete file. Cancel during the write leaves no file, or the file
// that stood under the name as it was, and nothing to tell.
TEST_F(SaveCommands, EveryKindWritesUnderItsBoxAndItsCancelLeavesNoFile)
{
    // Large enough for the writers to report many bands of rows.
    constexpr int kWidth = 1600, kHeight = 1200;
    MakeBitmap(doc->ToneMapper.ToneMappedResult, kWidth, kHeight, 21);
    const struct {
        int type;
        const char* name;
    } kinds[] = {{0, "w.jpg"}, {1, "w.png"}, {1, "w.bmp"}, {1, "w.tga"},
                 {1, "w.tif"}, {1, "w.psd"}, {2, "w16.tif"}};
    const FileBytes earlier{'o', 'l', 'd'};
    for (const auto& kind : kinds) {
        for (const int source : {0, 1}) {
            SCOPED_TRACE(std::string(kind.name) + (source ? " after the effect render" : ""));
            dialogs.editOptions = [&](SaveFinalOptions& o) { o.FileType = kind.type; };
            const std::string path = folder.Path(kind.name);
            fs::remove(path);
            chosenPath = path;
            progress.log.clear();
            progress.timeline.clear();
            progress.boxes.looks = 0;
            shell.sounds.clear();
            questions.texts.clear();
            FileBytes atClose;
            progress.boxes.onClose = [&] { atClose = ReadBytes(path); };
            doc->SaveFinalImage(source);
            progress.boxes.onClose = nullptr;
            const FileBytes written = ReadBytes(path);
            ASSERT_GT(written.size(), 1000u);
            EXPECT_TRUE(atClose == written) << "the box closed before the file was complete";
            EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(),
                                 "open Processing Full Image"), 1);
            EXPECT_EQ(progress.boxes.open, 0);
            // The write's own share of the bar: after the render's fifth, or all of it.
            const int writeFrom = source ? 200 : 0;
            int previous = 0, duringTheWrite = 0;
            for (const std::string& line : progress.timeline)
                if (line.rfind("pos ", 0) == 0) {
                    const int at = std::stoi(line.substr(4));
                    EXPECT_GE(at, previous) << "the bar went back";
                    previous = at;
                    duringTheWrite += at > writeFrom && at < 1000;
                }
            EXPECT_EQ(previous, 1000);
            EXPECT_GE(duringTheWrite, 5) << "the write did not report on the box";
            const int looks = progress.boxes.looks;
            EXPECT_GE(looks, 6) << "the write did not look at Cancel as it went";
            EXPECT_TRUE(questions.texts.empty());
            EXPECT_EQ(shell.sounds.size(), 1u);

            // Pressed in the middle of the write, and, after the render, at the first look
            // once the picture is made: over an earlier file, and where there was none.
            std::vector<int> presses{looks / 2};
            if (source)
                presses.push_back(1);
            for (const int press : presses)
                for (const bool existing : {true, false}) {
                    SCOPED_TRACE("Cancel at look " + std::to_string(press) +
                                 (existing ? " over an earlier file" : ""));
                    fs::remove(path);
                    if (existing)
                        WriteBytes(path, earlier);
                    progress.boxes.looks = 0;
                    progress.boxes.cancelAtLook = press;
                    shell.sounds.clear();
                    doc->SaveFinalImage(source);
                    progress.boxes.cancelAtLook = 0;
                    EXPECT_EQ(progress.boxes.looks, press) << "the save went on after Cancel";
                    EXPECT_EQ(progress.boxes.open, 0);
                    EXPECT_EQ(fs::exists(path), existing);
                    if (existing)
                        EXPECT_TRUE(ReadBytes(path) == earlier) << "the earlier file was touched";
                    EXPECT_TRUE(questions.texts.empty());
                    EXPECT_TRUE(shell.sounds.empty());
                }
            fs::remove(path);
            std::vector<std::string> left = folder.Names();
            EXPECT_EQ(left, std::vector<std::string>{"program"}) << "a temporary was left";
        }
    }
}

// ---- Save HDR ----

namespace {

class SaveHDRCommand : public SaveCommands {
protected:
    void SetUp() override
    {
        SaveCommands::SetUp();
        doc->AddInputFile(nullptr, "C:\\in\\IMG_0042.JPG", 0.0, "");
        ASSERT_TRUE(doc->HDRImage.Create(40, 30));
        BYTE* p = doc->HDRImage.GetData();
        for (int i = 0; i < 40 * 30; ++i) {
            p[i * 4 + 0] = BYTE(100 + i % 50);
            p[i * 4 + 1] = 120;
            p[i * 4 + 2] = 90;
            p[i * 4 + 3] = 128;
        }
        doc->NeedNewHDR = 0;
    }
    bool Merged() const
    {
        for (const std::string& line : progress.log)
            if (line == "open Creating HDR Image")
                return true;
        return false;
    }
    std::string Head(const std::string& path, size_t n) const
    {
        const FileBytes bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.begin() + std::min(n, bytes.size()));
    }
};

}  // namespace

TEST_F(SaveHDRCommand, FormatAndThumbnailFollowTheChosenName)
{
    struct Case {
        const char* name;
        const char* written;  // the name of another type gets the Radiance type's extension
        const char* head;
        const char* thumbnail;
    } cases[] = {{"x.HDR", "x.HDR", "#?", "x.HDp"},
                 {"scene.qvh", "scene.qvh", "\x89PNG", "scene.qvp"},
                 {"odd.name", "odd.name.hdr", "#?", "odd.name.hdp"},
                 {"keep.qvp", "keep.qvp.hdr", "#?", "keep.qvp.hdp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.texts.clear();
        chosenPath = folder.Path(c.name);
        doc->SaveHDR();
        EXPECT_TRUE(questions.texts.empty());
        EXPECT_FALSE(std::string(c.name) != c.written && fs::exists(folder.Path(c.name)));
        EXPECT_EQ(Head(folder.Path(c.written), std::strlen(c.head)), c.head);
        if (*c.thumbnail) {
            const std::string thumb = folder.Path(c.thumbnail);
            EXPECT_EQ(Head(thumb, 4), "\x89PNG");
            CISImageEx image;
            ASSERT_EQ(image.LoadFile(thumb.c_str(), kFileTypeNone, 0), kImageOk);
            EXPECT_EQ(image.Width, 200u);
            EXPECT_EQ(image.Height, 150u);
        }
    }
    EXPECT_FALSE(Merged());
    EXPECT_EQ(profile.strings["Document\\outPath"],
              folder.Path("").substr(0, folder.Path("").size() - 1));
}

TEST_F(SaveHDRCommand, ProposalFilterAndNoThumbnailWithoutPreview)
{
    doc->SetTitle("My scene");
    doc->DisplayPreview.Free();
    chosenPath = folder.Path("plain.hdr");
    doc->SaveHDR();
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_STREQ(fileDialogs.requests[0].fileName, "My.hdr");
    EXPECT_STREQ(fileDialogs.requests[0].title, "Save HDR image");
    EXPECT_STREQ(fileDialogs.requests[0].defaultExt, "hdr");
    EXPECT_STREQ(fileDialogs.requests[0].filter,
                 "Radiance HDR RGBe file (*.hdr)|*.hdr|ZELIM Compresed file (*.qvh)|*.qvh||");
    EXPECT_TRUE(fs::exists(folder.Path("plain.hdr")));
    EXPECT_FALSE(fs::exists(folder.Path("plain.hdp")));

    doc->SetPathName(Sep("C:\\p\\scene.qvh").c_str());
    doc->SaveHDR();
    EXPECT_STREQ(fileDialogs.requests[1].fileName, "scene.qvh");
    EXPECT_STREQ(fileDialogs.requests[1].defaultExt, "qvh");
    EXPECT_STREQ(fileDialogs.requests[1].filter,
                 "ZELIM Compresed file (*.qvh)|*.qvh|Radiance HDR file (*.hdr)|*.hdr||");
}

TEST_F(SaveHDRCommand, RefusalsAndFailures)
{
    // A read-only file is neither replaced nor merged for.
    const std::string locked = folder.Path("locked.hdr");
    WriteBytes(locked, FileBytes{'o', 'l', 'd'});
    chmod(locked.c_str(), 0444);
    chosenPath = locked;
    doc->NeedNewHDR = 1;
    doc->SaveHDR();
    EXPECT_EQ(questions.texts, std::vector<std::string>{
                                   "Read-Only file!\nThe existing file is read only and it "
                                   "can't be overwritten."});
    EXPECT_EQ(ReadBytes(locked), (FileBytes{'o', 'l', 'd'}));
    EXPECT_FALSE(Merged());
    chmod(locked.c_str(), 0644);
    doc->NeedNewHDR = 0;

    // A failed write: the Radiance writer's own message, else the command's; one each.
    fs::create_directory(folder.Path("dir.hdr"));
    fs::create_directory(folder.Path("dir.qvh"));
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"dir.hdr", "Can't save the file"}, {"dir.qvh", "Error\nProblem saving the file."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.texts.clear();
        chosenPath = folder.Path(c.name);
        doc->SaveHDR();
        EXPECT_EQ(questions.texts, std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(folder.Path("dir.hdp")));
        EXPECT_FALSE(fs::exists(folder.Path("dir.qvp")));
    }

    // Cancelled: nothing; no inputs at all: the message and no file dialog.
    questions.texts.clear();
    fileDialogs.requests.clear();
    chosenPath.clear();
    doc->SaveHDR();
    EXPECT_TRUE(questions.texts.empty());
    doc->ClearInputFiles();
    doc->SaveHDR();
    EXPECT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(questions.texts, std::vector<std::string>{
                                   "No HDR file\nYou didn't even load input images yet..."});
}

// Both kinds are written under the save's box, which closes over the complete file; its Cancel
// leaves the file that stood under the name as it was, and no thumbnail, sound or message.
TEST_F(SaveHDRCommand, TheWriteRunsUnderABoxWhoseCancelLeavesNoFile)
{
    // Large enough for several bands of rows.
    ASSERT_TRUE(doc->HDRImage.Create(900, 700));
    BYTE* p = doc->HDRImage.GetData();
    for (int i = 0; i < 900 * 700; ++i) {
        p[i * 4 + 0] = BYTE(40 + i % 150);
        p[i * 4 + 1] = BYTE(i / 900);
        p[i * 4 + 2] = 90;
        p[i * 4 + 3] = 128;
    }
    const FileBytes earlier{'o', 'l', 'd'};
    for (const char* name : {"scene.hdr", "scene.qvh"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.Path(name);
        chosenPath = path;
        progress.log.clear();
        progress.boxes.looks = 0;
        FileBytes atClose;
        progress.boxes.onClose = [&] { atClose = ReadBytes(path); };
        doc->SaveHDR();
        progress.boxes.onClose = nullptr;
        const FileBytes written = ReadBytes(path);
        ASSERT_GT(written.size(), 1000u);
        EXPECT_TRUE(atClose == written) << "the box closed before the file was complete";
        EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(),
                             "open Processing Full Image"), 1);
        const int looks = progress.boxes.looks;
        EXPECT_GE(looks, 4) << "the write did not look at Cancel as it went";

        WriteBytes(path, earlier);
        const std::string thumb = path.substr(0, path.size() - 1) + "p";
        fs::remove(thumb);
        questions.texts.clear();
        progress.boxes.looks = 0;
        progress.boxes.cancelAtLook = looks / 2;
        doc->SaveHDR();
        progress.boxes.cancelAtLook = 0;
        EXPECT_EQ(progress.boxes.looks, looks / 2) << "the write went on after Cancel";
        EXPECT_EQ(progress.boxes.open, 0);
        EXPECT_TRUE(ReadBytes(path) == earlier) << "the earlier file was touched";
        EXPECT_FALSE(fs::exists(thumb));
        EXPECT_TRUE(questions.texts.empty());
    }
}

// The copy of the picture into the form its coder takes runs for a while on a large picture: it
// reports its rows on the box before the coder opens a file, and a Cancel there stops the save
// before any file is made, leaving an earlier file under the name as it was.
TEST_F(SaveCommands, TheCopyBeforeTheCoderReportsItsRowsAndItsCancelStopsTheSave)
{
    constexpr int kWidth = 1600, kHeight = 1200;
    MakeBitmap(doc->ToneMapper.ToneMappedResult, kWidth, kHeight, 21);
    const struct {
        int type;
        const char* name;
    } kinds[] = {{1, "c.png"}, {1, "c.bmp"}, {2, "c16.tif"}, {3, "c.psd"}};
    const FileBytes earlier{'o', 'l', 'd'};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        dialogs.editOptions = [&](SaveFinalOptions& o) { o.FileType = kind.type; };
        const std::string path = folder.Path(kind.name);
        chosenPath = path;
        progress.timeline.clear();
        progress.boxes.looks = 0;
        // The layered kind writes its file last: its copy is what comes before the first source
        // layer's name.
        int looksBeforeTheCoder = 0;
        bool coderStarted = false;
        std::vector<std::string> before = folder.Names();
        progress.boxes.onLook = [&] {
            coderStarted = coderStarted || folder.Names() != before ||
                           std::count(progress.timeline.begin(), progress.timeline.end(),
                                      "status IMG_0041.JPG") > 0;
            looksBeforeTheCoder += !coderStarted;
        };
        doc->SaveFinalImage(0);
        ASSERT_GT(ReadBytes(path).size(), 1000u);
        EXPECT_GE(looksBeforeTheCoder, 4) << "the copy did not report its rows";
        fs::remove(path);

        for (const bool existing : {false, true}) {
            SCOPED_TRACE(existing ? "over an earlier file" : "no file before");
            if (existing)
                WriteBytes(path, earlier);
            before = folder.Names();
            progress.timeline.clear();
            coderStarted = false;
            looksBeforeTheCoder = 0;
            progress.boxes.looks = 0;
            progress.boxes.cancelAtLook = 2;
            shell.sounds.clear();
            questions.texts.clear();
            doc->SaveFinalImage(0);
            progress.boxes.cancelAtLook = 0;
            EXPECT_EQ(progress.boxes.looks, 2) << "the save went on after Cancel";
            EXPECT_EQ(looksBeforeTheCoder, 2);
            EXPECT_EQ(progress.boxes.open, 0);
            EXPECT_EQ(folder.Names(), existing ? (std::vector<std::string>{kind.name, "program"})
                                               : std::vector<std::string>{"program"});
            if (existing) {
                EXPECT_TRUE(ReadBytes(path) == earlier) << "the earlier file was touched";
            }
            EXPECT_TRUE(questions.texts.empty());
            EXPECT_TRUE(shell.sounds.empty());
            fs::remove(path);
        }
        progress.boxes.onLook = nullptr;
    }
}
