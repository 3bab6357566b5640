// The texture file list over a fake folder, the path an item shows, the thumbnail cache names,
// the font list rules and the thumbnails made from real image files.
#include "tests/ui/controls/MultiControlFake.h"
#include "tests/support/TempPaths.h"

#include "image/CISImageEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks how a file list item finds, names and shows its files, and how thumbnails are cached. The
// first tests use the fake's in-memory folders; the last one writes real images to temporary paths
// and lets the model's own file operations work on them. In the fake tests the texture folder and
// its entries must be set before SetItem, because that call reads the folder and settles the
// item's label, value and maximum. Names turns the resulting list into plain strings for
// comparison.
std::vector<std::string> Names(const FakeMultiControl& c)
{
    std::vector<std::string> names;
    for (const CString& path : c.m_fileList)
        names.push_back(path.GetString());
    return names;
}

TEST(MultiControlFiles, ListsImageFilesSortedWithEqualKeysInFolderOrder)
{
    FakeMultiControl c;
    c.m_textureFolder = "D:\\T";
    // Two entries test the filter by more than their ending: sub.png is a folder and is left out,
    // while x.TGA is taken despite its capitals. The .jpeg file is not listed.
    c.folders["D:\\T\\*.*"] = {{"b.png", false}, {"A.jpg", false}, {"a.tif", false}, {"c.jpeg", false},
                               {".", true},      {"..", true},     {"sub.png", true}, {"x.TGA", false},
                               {"notes.txt", false}, {"", false}};
    c.SetItem(0, "", 0, 0, 0, kParamFileList, 3);
    c.SetItemCount(1);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"D:\\T\\A.jpg", "D:\\T\\a.tif", "D:\\T\\b.png", "D:\\T\\x.TGA"}));
    // The maximum was passed as 0; setting the item replaced it with the number of files listed.
    EXPECT_EQ(c.Item(0).maximum, 4);

    // The other order of the equal keys is kept too.
    c.folders["D:\\T\\*.*"] = {{"a.tif", false}, {"b.png", false}, {"A.jpg", false}};
    // Setting the item again reads the folder afresh. A.jpg and a.tif count as equal in the sort,
    // so they keep the order in which the folder gave them.
    c.SetItem(0, "", 0, 0, 0, kParamFileList, 3);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"D:\\T\\a.tif", "D:\\T\\A.jpg", "D:\\T\\b.png"}));
}

TEST(MultiControlFiles, PathShownForMovedMissingAndPresentFiles)
{
    struct Case {
        const char* what;
        const char* path;
        bool exists;
        const char* shown;
        // The index in the file list, or -1 when the path shown is not in it, even if that file
        // exists elsewhere.
        double value;
    };
    const Case cases[] = {
        {"present elsewhere", "E:\\Old\\stone.png", true, "E:\\Old\\stone.png", -1},
        {"moved: the folder's file of that name", "E:\\Old\\Grain.png", false, "D:\\T\\grain.png", 1},
        {"missing", "E:\\Old\\Sand.png", false, "Missing: sand.png", -1},
        {"no path", "", false, "", -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FakeMultiControl c;
        c.m_textureFolder = "D:\\T";
        c.folders["D:\\T\\*.*"] = {{"bark.png", false}, {"grain.png", false}};
        if (k.exists)
            c.existing.insert(k.path);
        // The value passed in, 5, is wrong on purpose: it must give way to the index found from
        // the path. Grain.png matches grain.png without regard to case and gets index 1.
        c.SetItem(0, k.path, 5, 0, 0, kParamFileList, 3);
        EXPECT_STREQ(c.GetItemLabel(0), k.shown);
        EXPECT_EQ(c.GetItemValue(0), k.value);
    }
    // No texture folder: nothing listed.
    FakeMultiControl none;
    none.SetItem(0, "E:\\Old\\Sand.png", 0, 0, 0, kParamFileList, 3);
    EXPECT_TRUE(none.m_fileList.empty());
    EXPECT_STREQ(none.GetItemLabel(0), "Missing: sand.png");
}

TEST(MultiControlFiles, SelectingAFileScrollsItIntoView)
{
    FakeMultiControl c;
    c.m_textureFolder = "D:\\T";
    std::vector<FolderEntry> files;
    for (int i = 0; i < 10; ++i)
        files.push_back(FolderEntry{CString("f") + CString(std::to_string(i).c_str()) + ".png", false});
    c.folders["D:\\T\\*.*"] = files;
    c.SetItem(0, "D:\\T\\f9.png", 0, 0, 0, kParamFileList, 7);
    EXPECT_EQ(c.GetItemValue(0), 9);
    // Seven rows are visible, so showing index 9 as the last of them makes the first one 9 - 7 + 1
    // = 3.
    EXPECT_EQ(c.m_firstVisibleFile, 3);
    c.SetItem(0, "D:\\T\\f1.png", 0, 0, 0, kParamFileList, 7);
    // Index 1 lies above the first visible row of 3, and the list goes back to its very start, not
    // just to row 1.
    EXPECT_EQ(c.m_firstVisibleFile, 0);
}

TEST(MultiControlFiles, ThumbnailCachePaths)
{
    struct Case {
        const char* textures;
        const char* thumbnails;
        const char* image;
        const char* cache;
    };
    // The cache name joins TMB_, the last part of the texture folder and the image's file name.
    // Spaces become underscores in the folder part but stay in the file name. The image's own
    // folder does not enter the name, as E:\\x.png shows. Without a thumbnail folder, or for an
    // image name without a path, .tmb is simply added to the image's path.
    const Case cases[] = {
        {"D:\\U\\Textures", "D:\\U\\Thumbnails", "D:\\U\\Textures\\Stone 1.jpg",
         "D:\\U\\Thumbnails\\TMB_Textures_Stone 1.jpg.tmb"},
        {"D:\\U\\My Tex", "D:\\Th", "E:\\x.png", "D:\\Th\\TMB_My_Tex_x.png.tmb"},
        {"", "D:\\Th", "E:\\x.png", "D:\\Th\\TMB_x.png.tmb"},
        {"D:\\U\\Textures", "", "D:\\U\\Textures\\Stone 1.jpg", "D:\\U\\Textures\\Stone 1.jpg.tmb"},
        {"D:\\U\\Textures", "D:\\Th", "plain.png", "plain.png.tmb"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.image);
        FakeMultiControl c;
        c.m_textureFolder = k.textures;
        c.m_thumbnailFolder = k.thumbnails;
        EXPECT_STREQ(c.GetThumbnailPath(k.image), k.cache);
    }
}

TEST(MultiControlFiles, FontFacesAddedOnceWithoutAtSignAndSorted)
{
    FakeMultiControl c;
    EXPECT_TRUE(c.AddFontFace("Verdana", 4));
    EXPECT_TRUE(c.AddFontFace("@Face", 4));
    // "@Face" was stored without its sign, so the plain name is already there; the next line shows
    // that case makes no difference either.
    EXPECT_FALSE(c.AddFontFace("Face", 4));
    EXPECT_FALSE(c.AddFontFace("@face", 2));
    // Refused for its type of 1; the types 2 and 4 are accepted in this test.
    EXPECT_FALSE(c.AddFontFace("Raster", 1));
    EXPECT_TRUE(c.AddFontFace("arial", 2));
    c.FinishFontList();
    // Default is there without having been added. The sort respects case, so Verdana comes before
    // arial.
    EXPECT_EQ(c.m_fontList, (std::vector<CString>{"Default", "Face", "Verdana", "arial"}));
    CString name = "VERDANA";
    // A match in any case also rewrites the argument to the spelling in the list.
    EXPECT_TRUE(c.FindFontName(name));
    EXPECT_STREQ(name, "Verdana");
    CString unknown = "Nope";
    EXPECT_FALSE(c.FindFontName(unknown));
}

// A fixture folder with one image; the host's own file operations (no fakes).
class RealFilesControl : public CMultiControlModel {
public:
    using CMultiControlModel::LoadThumbnail;
};

std::string MakeImage(const std::string& name, int w, int h, int bits)
{
    const std::filesystem::path path = testsupport::ProcessTempPath(name);
    CISImageEx image;
    // These checks are EXPECT because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(image.Create(w, h, bits), kImageOk);
    if (bits == 8)
        image.SetGreyPalette();
    // The size is counted in row bytes, so any padding at the end of a row is filled too.
    std::fill(image.GetPixels(), image.GetPixels() + image.GetRowBytes() * h, BYTE(120));
    EXPECT_EQ(image.SaveFile(path.string().c_str(), kFileTypeNone), kImageOk);
    return path.string();
}

bool IsBmp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    // The stream fails when fewer than two bytes can be read, so a missing or very short file
    // counts as no bitmap.
    return in && magic[0] == 'B' && magic[1] == 'M';
}

TEST(MultiControlFiles, ThumbnailsAreCachedAsSmallBmpsAndRebuiltWhenUnreadable)
{
    RealFilesControl c;
    const std::string wide = MakeImage("mc-wide.png", 200, 100, 24);
    // No thumbnail folder is set on this control, so the cache file lies beside the image.
    const std::string cache = wide + ".tmb";
    // A cache file left by an earlier run could be loaded instead, and the test would no longer
    // show that one is built.
    std::filesystem::remove(cache);

    CISImageEx thumb;
    ASSERT_TRUE(c.LoadThumbnail(wide.c_str(), thumb));
    EXPECT_EQ(thumb.Width, 52u);
    EXPECT_EQ(thumb.Height, 35u);
    ASSERT_TRUE(IsBmp(cache));
    CISImageEx cached;
    ASSERT_EQ(cached.LoadFile(cache.c_str(), kFileTypeBmp, 0), kImageOk);
    // The thumbnail handed back must be exactly 52 x 35, but for the stored file these are just
    // upper limits.
    EXPECT_LE(cached.Width, 52u);
    EXPECT_LE(cached.Height, 35u);

    // A tall image is fitted to the width, then cut to 35 rows.
    const std::string tall = MakeImage("mc-tall.png", 40, 200, 24);
    std::filesystem::remove(tall + ".tmb");
    // Fitting 40 columns to 52 makes the 200 rows 260, of which 35 remain.
    ASSERT_TRUE(c.LoadThumbnail(tall.c_str(), thumb));
    EXPECT_EQ(thumb.Width, 52u);
    EXPECT_EQ(thumb.Height, 35u);

    // An unreadable cache file is rebuilt from the image and overwritten.
    { std::ofstream(cache, std::ios::binary) << "not a bitmap"; }
    // The temporary stream above closes at the end of its statement, so the bad bytes are on disk
    // before this call reads them.
    ASSERT_TRUE(c.LoadThumbnail(wide.c_str(), thumb));
    EXPECT_EQ(thumb.Width, 52u);
    EXPECT_TRUE(IsBmp(cache));

    // An image that cannot be loaded gets no thumbnail and no cache file.
    const std::string broken = testsupport::ProcessTempPath("mc-broken.png").string();
    { std::ofstream(broken, std::ios::binary) << "garbage"; }
    // Removed first so that the check below can only find a file written by this call.
    std::filesystem::remove(broken + ".tmb");
    EXPECT_FALSE(c.LoadThumbnail(broken.c_str(), thumb));
    EXPECT_FALSE(std::filesystem::exists(broken + ".tmb"));
    EXPECT_FALSE(c.LoadThumbnail("", thumb));
}

}  // namespace
