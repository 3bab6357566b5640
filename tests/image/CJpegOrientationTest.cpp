// EXIF orientation read straight from JPEG files made byte by byte, and auto-rotation on load.
#include "image/CJpegOrientation.h"
#include "image/CISImageEx.h"

#include "tests/image/ImageFileTestSupport.h"

#include <gtest/gtest.h>

namespace {

// SOI, APP1 "Exif\0\0", a TIFF header of the given order and IFD0 with `tags` (tag, value)
// entries, then an end-of-image marker.
FileBytes ExifJpeg(bool motorola, std::vector<std::pair<uint16_t, uint16_t>> tags,
                   uint32_t ifdOffset = 8, bool app0First = false)
{
    // The TIFF block is built apart from the file because the segment length depends on its size.
    // The directory always starts at TIFF byte 8; ifdOffset changes only the number written in the
    // header, so any other value points away from the real entries.
    FileBytes tiff;
    auto put16 = [&](uint32_t v) {
        if (motorola)
            tiff.insert(tiff.end(), {uint8_t(v >> 8), uint8_t(v)});
        else
            tiff.insert(tiff.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto put32 = [&](uint32_t v) {
        if (motorola) {
            put16(v >> 16);
            put16(v & 0xFFFF);
        } else {
            put16(v & 0xFFFF);
            put16(v >> 16);
        }
    };
    tiff.insert(tiff.end(), {uint8_t(motorola ? 'M' : 'I'), uint8_t(motorola ? 'M' : 'I')});
    put16(42);
    put32(ifdOffset);
    put16(uint32_t(tags.size()));
    for (const auto& [tag, value] : tags) {
        put16(tag);
        put16(3);   // SHORT
        put32(1);
        // A SHORT fills the first two bytes of the four-byte value field in either byte order, and
        // the zero after it pads the rest. Value 6 becomes 06 00 00 00 for Intel and 00 06 00 00
        // for Motorola.
        put16(value);
        put16(0);
    }
    put32(0);
    tiff.resize(tiff.size() + 16, 0);
    FileBytes file = {0xFF, 0xD8};
    if (app0First)
        file.insert(file.end(), {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // The length counts its own two bytes and the six of the Exif signature, and is high byte
    // first whatever the TIFF order. With one tag the block has 8 + 2 + 12 + 4 + 16 = 42 bytes,
    // giving 50.
    const size_t length = tiff.size() + 8;
    file.insert(file.end(), {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)});
    file.insert(file.end(), {'E', 'x', 'i', 'f', 0, 0});
    file.insert(file.end(), tiff.begin(), tiff.end());
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

TEST(CJpegOrientation, Table)
{
    TempFolder dir;
    // Only values 1 to 8 are orientations, and 0 stands for none found. Offset 0x10008 has 8 in
    // its low half, so a reader that dropped the high half would wrongly find the tag. An APP0
    // segment in front also gives 0, as the EXIF block is expected directly after SOI.
    const struct {
        const char* name;
        FileBytes bytes;
        int expected;
    } cases[] = {
        {"intel 6", ExifJpeg(false, {{271, 1}, {274, 6}}), 6},
        {"motorola 6", ExifJpeg(true, {{271, 1}, {274, 6}}), 6},
        {"motorola 8 first", ExifJpeg(true, {{274, 8}}), 8},
        {"intel 3", ExifJpeg(false, {{274, 3}}), 3},
        {"APP0 before APP1", ExifJpeg(false, {{274, 6}}, 8, true), 0},
        {"value 9", ExifJpeg(false, {{274, 9}}), 0},
        {"value 0", ExifJpeg(false, {{274, 0}}), 0},
        {"no orientation tag", ExifJpeg(false, {{271, 6}, {272, 6}}), 0},
        {"IFD offset past the segment", ExifJpeg(false, {{274, 6}}, 4000), 0},
        {"IFD offset with high bytes", ExifJpeg(false, {{274, 6}}, 0x10008), 0},
        {"motorola offset with high bytes", ExifJpeg(true, {{274, 6}}, 0x10008), 0},
        {"not a JPEG", FileBytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}, 0},
        {"empty", FileBytes{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path("o.jpg");
        WriteBytes(path, c.bytes);
        CJpegOrientation reader;
        EXPECT_EQ(c.expected, reader.ReadOrientation(path.c_str()));
    }
}

TEST(CJpegOrientation, MissingAndShortFilesSetTheReadError)
{
    TempFolder dir;
    // One reader serves all the calls, so the last check also shows that a good file clears the
    // error left by the earlier ones.
    CJpegOrientation reader;
    EXPECT_EQ(0, reader.ReadOrientation(dir.Path("missing.jpg").c_str()));
    EXPECT_EQ(1, reader.ReadError);
    // The segment declares more bytes than the file has: the rest reads as 0.
    FileBytes cut = ExifJpeg(false, {{274, 6}});
    // The full file has 56 bytes. The first 40 hold 12 bytes of markers and signature and 28 of
    // TIFF data, which include the whole entry: its value sits at file bytes 30 and 31.
    // Orientation is therefore still 6 although the read came up short.
    cut.resize(40);
    WriteBytes(dir.Path("cut.jpg"), cut);
    EXPECT_EQ(6, reader.ReadOrientation(dir.Path("cut.jpg").c_str()));
    EXPECT_EQ(1, reader.ReadError);
    EXPECT_EQ(6, reader.ReadOrientation(dir.Path("cut.jpg").c_str()));
    WriteBytes(dir.Path("ok.jpg"), ExifJpeg(false, {{274, 6}}));
    EXPECT_EQ(6, reader.ReadOrientation(dir.Path("ok.jpg").c_str()));
    EXPECT_EQ(0, reader.ReadError);
}

// A colour JPEG with orientation 6 whose EXIF block comes first: turned upright on load only
// when AutoRotate is set.
TEST(CJpegOrientation, AutoRotateTurnsColourJpegs)
{
    TempFolder dir;
    const FileBytes exif = ExifJpeg(false, {{274, 6}});
    // The APP1 payload of the hand-made file: after SOI, marker and length.
    const FileBytes payload(exif.begin() + 6, exif.end() - 2);
    CISImageEx img;
    MakeGradient(img, 16, 8);
    const std::string path = dir.Path("turned.jpg");
    HIS6DEST dest = _is6_OpenFileDest(path.c_str(), 0);
    ASSERT_NE(nullptr, dest);
    // The marker calls name no destination, so the list is shared by whatever is written next. It
    // is emptied before use, so that no older marker precedes the EXIF block, and again after
    // writing.
    _is6_ClearJPGOutputMarkers();
    ASSERT_TRUE(_is6_AddJPGOutputMarker(0xE1, payload.data(), UINT(payload.size())));
    ASSERT_GT(_is6_WriteJPG(dest, img.GetPixels(), 16, 8, 24, img.GetRowBytes(), 95, nullptr, 0),
              0u);
    ASSERT_GT(_is6_CloseDest(dest), 0u);
    _is6_ClearJPGOutputMarkers();

    CJpegOrientation reader;
    // Confirms that the written file really carries the tag where the reader looks, otherwise the
    // load checks below would say nothing about rotation.
    ASSERT_EQ(6, reader.ReadOrientation(path.c_str()));
    CISImageEx plain;
    ASSERT_EQ(kImageOk, plain.LoadFile(path.c_str(), kFileTypeNone, 0));
    EXPECT_EQ(16u, plain.Width);
    CISImageEx upright;
    upright.AutoRotate = TRUE;
    ASSERT_EQ(kImageOk, upright.LoadFile(path.c_str(), kFileTypeNone, 0));
    EXPECT_EQ(8u, upright.Width);
    EXPECT_EQ(16u, upright.Height);
    // 90 degrees clockwise: the old bottom-left corner is the new top-left.
    CISImageEx turned;
    // Both images come from decoding the same file, so JPEG loss is equal in them and the
    // difference can be required to be exactly 0.
    ASSERT_EQ(kImageOk, plain.RotateInto(90, turned));
    EXPECT_EQ(0, MaxDifference(upright, turned));
}

}  // namespace
