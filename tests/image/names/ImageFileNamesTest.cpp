// The RAW file-name test and the browser's listing filter.
#include "image/names/AcceptedImageName.h"
#include "image/names/IsRawFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageFileNames, IsRawFileName)
{
    // Only the text after the last dot of the last path part counts, in either case, and it must
    // match whole: "img_0001.cr2.jpg" is a JPEG, the dot in "D:\photos.raw\scan" belongs to a
    // folder, "a.dng2" is too long, and the space in "a. dng" spoils the match. A name that is
    // nothing but an extension, ".nef", is accepted.
    const struct {
        const char* path;
        int raw;
    } cases[] = {
        {"IMG_0001.CR2", 1},  {"img_0001.cr2.jpg", 0}, {"D:\\photos.raw\\scan", 0},
        {"name.", 0},         {"noext", 0},            {".nef", 1},
        {"a.X3F", 1},         {"a.DNG", 1},            {"a.Rw2", 1},
        {"a.rw", 0},          {"a.dng2", 0},           {"", 0},
        {"C:\\x\\y.ARW", 1},  {"a.srw", 1},            {"a.k25", 1},
        {"a.jpg", 0},         {"a. dng", 0},           {"a.r3d", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.raw, IsRawFileName(c.path));
    }
    const char* const all[] = {"x3f", "ari", "arw", "bay", "cr2", "crw", "cap", "dcr", "dcs",
                               "dng", "drf", "eip", "erf", "fff", "iiq", "k25", "kdc", "mdc",
                               "mef", "mos", "mrw", "nef", "nrw", "obm", "orf", "pef", "ptx",
                               "pxn", "r3d", "raf", "raw", "rwl", "rw2", "rwz", "sr2", "srf",
                               "srw"};
    // Goes through the extensions one by one, so the trace names the one that fails.
    for (const char* ext : all) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(1, IsRawFileName(CString("f.") + ext));
    }
    // The caller's text is not changed.
    CString path = "A.NEF";
    IsRawFileName(path);
    EXPECT_STREQ("A.NEF", path.GetString());
}

TEST(ImageFileNames, BrowserListing)
{
    // The results follow the last four characters, not a parsed extension: "jpeg" and "notjpeg"
    // are listed without a dot, while "jpg" is not, since it lacks the dot of ".jpg". "b.tiff"
    // ends in "tiff" and is refused, although "b.tif" is listed.
    const struct {
        const char* path;
        BOOL listed;
    } cases[] = {
        {"a.JPEG", TRUE}, {"a.jpg", TRUE},  {"A.PSD", TRUE},  {"b.tif", TRUE},
        {"c.dng", TRUE},  {"x.png", TRUE},  {"y.BMP", TRUE},  {"jpeg", TRUE},
        {"b.tiff", FALSE}, {"d.tga", FALSE}, {"e.pcx", FALSE}, {"f.gif", FALSE},
        {"g.pcd", FALSE}, {"h.hdr", FALSE}, {"i.zelim", FALSE}, {"jpg", FALSE},
        {"", FALSE},      {"notjpeg", TRUE}, {"C:\\dir.jpg\\file", FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.listed, IsAcceptedImageName(c.path));
    }
}

}  // namespace
