/*
 * Runs the functions that propose output names, pick file types and fit images into boxes against
 * tables of inputs and expected answers. Each test loops over its rows and names the current row
 * with SCOPED_TRACE, so a failure says which input broke. Most Windows-style paths go through Sep
 * on their way in, and expected paths built from them go through it too, so both sides of a
 * comparison get the same treatment. For batch names, a lambda over a set answers which files
 * exist, so a row states the whole situation it tests.
 */
#include "tests/app/OutputFakes.h"

#include "platform/userdata/CUserData.h"
#include "app/OutputNames.h"
#include "app/OutputServices.h"
#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <set>
#include <string>


// The extension is cut at the last point of the file name, so "x.y.z.jpg" gives "x.y.z_zelim". A
// point in a folder name ("b.c") or at the start of the name (".hidden") cuts nothing.
TEST(OutputNames, FinalImageProposals)
{
    struct Case {
        const char* reference;
        const char* proposal;
        // What FileNameOfPath must return for the same reference: the folder is dropped but the
        // extension stays.
        const char* inputName;
    } cases[] = {
        {"C:\\shots\\IMG_0042.JPG", "IMG_0042_zelim", "IMG_0042.JPG"},
        {"D:\\b.c\\photo.tif", "photo_zelim", "photo.tif"},
        {"E:\\x.y.z.jpg", "x.y.z_zelim", "x.y.z.jpg"},
        {"F:\\in\\.hidden", ".hidden_zelim", ".hidden"},
        {"noext", "noext_zelim", "noext"},
        {"\\top.jpg", "\\top_zelim", "\\top.jpg"},  // a separator at index 0 is kept
        {"", "_zelim", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(std::string(FinalImageProposal(Sep(c.reference).c_str())), Sep(c.proposal));
        EXPECT_EQ(std::string(FileNameOfPath(Sep(c.reference).c_str())), Sep(c.inputName));
    }
}

// Without a path the title supplies the name, cut at the first space, '#' or '%' in these rows.
// With a path, an extension .hdr or .qvh in any letter case is kept as spelled, and other names
// end in ".hdr".
TEST(OutputNames, HDRProposalsAndThumbnails)
{
    struct Case {
        const char* pathName;
        const char* title;
        const char* proposal;
        bool compressedFirst;
    } cases[] = {
        {"", "Untitled", "Untitled.hdr", false},
        {"", "My scene", "My.hdr", false},
        {"", "a#b;c", "a.hdr", false},
        {"", "50%", "50.hdr", false},
        // Not the project's own file: Enter would replace it with the HDR image.
        {"C:\\projects\\house.zelim", "house", "house.hdr", false},
        {"C:\\projects\\plain", "plain", "plain.hdr", false},
        {"C:\\projects\\scene.Hdr", "scene", "scene.Hdr", false},
        {"C:\\projects\\scene.qvh", "scene", "scene.qvh", true},
        {"C:\\projects\\scene.QVH", "scene", "scene.QVH", false},  // letter case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const CString proposal = HDRProposal(Sep(c.pathName).c_str(), c.title);
        EXPECT_STREQ(proposal, c.proposal);
        // Takes the proposal just returned, not the table's, so the two functions are checked as a
        // chain.
        EXPECT_EQ(HDRProposalCompressed(proposal), c.compressedFirst);
    }

    // The thumbnail's name is the chosen one with its last letter turned into a small 'p', the
    // rest kept as spelled: "x.HDR" gives "x.HDp". A name already ending in 'p' or 'P', or an
    // empty one, gives an empty path.
    struct Thumb {
        const char* chosen;
        const char* thumbnail;
    } thumbs[] = {{"scene.hdr", "scene.hdp"}, {"scene.qvh", "scene.qvp"}, {"x.HDR", "x.HDp"},
                  {"x.qvp", ""},              {"x.HDP", ""},               {"", ""}};
    for (const Thumb& t : thumbs) {
        SCOPED_TRACE(t.chosen);
        EXPECT_STREQ(HDRThumbnailPath(t.chosen), t.thumbnail);
    }
}

// "Other file types" writes what the chosen name's extension names, in any spelling of it.
TEST(OutputNames, OtherFileTypesTakeTheFormatOfTheNamesExtension)
{
    // The last extension alone decides, so "a.png.txt" is no PNG, and a name with an unlisted
    // extension or none gives kFileTypeNone.
    struct Case {
        const char* path;
        int type;
    } cases[] = {
        {"C:\\out\\a.png", kFileTypePng},   {"C:\\out\\a.jpg", kFileTypeJpeg},
        {"C:\\out\\a.JPEG", kFileTypeJpeg}, {"C:\\out\\a.jpe", kFileTypeJpeg},
        {"C:\\out\\a.tif", kFileTypeTiff},  {"C:\\out\\a.Tiff", kFileTypeTiff},
        {"C:\\out\\a.bmp", kFileTypeBmp},   {"C:\\out\\a.tga", kFileTypeTga},
        {"C:\\out\\a.psd", kFileTypePsd},   {"C:\\out\\a.jfif", kFileTypeNone},
        {"C:\\out\\a.png.txt", kFileTypeNone}, {"C:\\out\\name", kFileTypeNone},
        {"C:\\out.jpe\\name", kFileTypeNone},  // the folder's point names nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(OtherTypeFormat(Sep(c.path).c_str()), c.type);
    }
}

TEST(OutputNames, BatchOutputNames)
{
    // The path is folder, separator, stem, suffix and extension, with _1, _2 and so on added until
    // a name is free. A folder that ends in a separator gets no second one; the doubled one in the
    // "\\only.jpg" row comes from the stem, which keeps its own.
    struct Case {
        const char* reference;
        const char* folder;
        const char* suffix;
        int format;
        int overwrite;
        std::set<std::string> present;
        const char* path;
        // The flag is passed by reference and may come back changed; the row with the empty
        // reference turns it from 1 to 0.
        int overwriteAfter;
        std::vector<std::string> written = {};  // by this run
    } cases[] = {
        {"C:\\raw\\IMG_7.CR2", "D:\\out", "_zelim", kBatchFormatJpeg, 0,
         {"D:\\out\\IMG_7_zelim.jpg"}, "D:\\out\\IMG_7_zelim_1.jpg", 0},
        {"C:\\raw\\IMG_7.CR2", "D:\\out\\", "_zelim", kBatchFormatJpeg, 0,
         {"D:\\out\\IMG_7_zelim.jpg", "D:\\out\\IMG_7_zelim_1.jpg"}, "D:\\out\\IMG_7_zelim_2.jpg",
         0},
        {"C:\\raw\\IMG_7.CR2", "D:\\out", "_zelim", kBatchFormatJpeg, 1,
         {"D:\\out\\IMG_7_zelim.jpg"}, "D:\\out\\IMG_7_zelim.jpg", 1},
        {"C:\\raw\\IMG_7.CR2", "D:\\out\\", "-hdr", kBatchFormatPng, 0, {},
         "D:\\out\\IMG_7-hdr.png", 0},
        // No reference: "Unnamed", and Overwrite Existing is off from then on.
        {"", "D:\\out", "_zelim", kBatchFormatJpeg, 1, {"D:\\out\\Unnamed_zelim.jpg"},
         "D:\\out\\Unnamed_zelim_1.jpg", 0},
        {"C:\\raw\\.x", "D:\\out", "_s", kBatchFormatJpeg, 0, {}, "D:\\out\\.x_s.jpg", 0},
        {"\\only.jpg", "D:\\out", "_s", kBatchFormatJpeg, 0, {}, "D:\\out\\\\only_s.jpg", 0},
        // Overwriting replaces what was there before the run, never an output of the run itself,
        // whatever the case of its name.
        {"C:\\b\\IMG_7.CR2", "D:\\out", "_zelim", kBatchFormatJpeg, 1,
         {"D:\\out\\IMG_7_zelim.jpg", "D:\\out\\IMG_7_zelim_1.jpg"},
         "D:\\out\\IMG_7_zelim_1.jpg", 1, {"D:\\out\\img_7_ZELIM.jpg"}},
        {"C:\\c\\IMG_7.CR2", "D:\\out", "_zelim", kBatchFormatJpeg, 1, {"D:\\out\\IMG_7_zelim.jpg"},
         "D:\\out\\IMG_7_zelim_2.jpg", 1,
         {"D:\\out\\IMG_7_zelim.jpg", "D:\\out\\IMG_7_zelim_1.jpg"}},
        {"C:\\b\\IMG_7.CR2", "D:\\out", "_zelim", kBatchFormatJpeg, 0,
         {"D:\\out\\IMG_7_zelim.jpg", "D:\\out\\IMG_7_zelim_1.jpg"},
         "D:\\out\\IMG_7_zelim_2.jpg", 0,
         {"D:\\out\\IMG_7_zelim.jpg", "D:\\out\\IMG_7_zelim_1.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::set<std::string> present;
        for (const std::string& p : c.present)
            present.insert(Sep(p));
        std::vector<CString> written;
        for (const std::string& p : c.written)
            written.emplace_back(Sep(p).c_str());
        // A copy, because the call may write to it and the table's rows are const.
        int overwrite = c.overwrite;
        // With overwriting on, a present file does not block a name but one in written does. So
        // img_7_ZELIM.jpg in written rules out IMG_7_zelim.jpg, and _1 is taken although it is
        // present.
        const CString path = BatchOutputPath(
            Sep(c.reference).c_str(), Sep(c.folder).c_str(), c.suffix, c.format, overwrite,
            [&](const char* p) { return present.count(p) > 0; }, written);
        EXPECT_EQ(std::string(path), Sep(c.path));
        EXPECT_EQ(overwrite, c.overwriteAfter);
    }
}

TEST(OutputNames, BoxesAndFits)
{
    // The box depends on orientation: 160 by 120 for landscape, 120 wide for portrait.
    EXPECT_EQ(ExifThumbnailBox(300, 200).cx, 160);
    EXPECT_EQ(ExifThumbnailBox(300, 200).cy, 120);
    EXPECT_EQ(ExifThumbnailBox(200, 300).cx, 120);
    EXPECT_EQ(ExifThumbnailBox(200, 200).cy, 160);  // square counts as portrait

    // The tighter side sets the scale and the other is rounded down: 4000x3000 in 880x400 is held
    // by the height, 400 * 4 / 3 = 533, while 6000x1000 is held by the width, 880 / 6 = 146.
    struct Case {
        int w, h, boxW, boxH;
        bool fits;
        int fitW, fitH;
    } cases[] = {
        {4000, 3000, 880, 400, true, 533, 400},
        {3000, 4000, 880, 400, true, 300, 400},  // portrait: no integer aspect of 0
        {6000, 1000, 880, 400, true, 880, 146},
        {1000, 1000, 880, 0, false, 0, 0},       // a view under 300 pixels high
        {1000, 1000, -20, 100, false, 0, 0},
        {100000, 1, 880, 400, false, 880, 0},    // extreme aspect: no row left
        {0, 10, 880, 400, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH);
        int fw = -1, fh = -1;
        EXPECT_EQ(FitIntoBox(c.w, c.h, c.boxW, c.boxH, fw, fh), c.fits);
        // The sizes count only for a fit; in refused rows fitW and fitH are not compared.
        if (c.fits) {
            EXPECT_EQ(fw, c.fitW);
            EXPECT_EQ(fh, c.fitH);
        }
    }
}
