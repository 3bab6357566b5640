// Image files through CISImageEx: round trips of every writable type code, status codes,
// JPEG decoding scale, resolution and TIFF aspect, detection, EXIF camera text and bias, and
// damaged files of every reader.
#include "image/CISImageEx.h"
#include "platform/base/IProgressSink.h"
#include "platform/base/WriteProgress.h"
#include "platform/is6/is6Files.h"

#include "tests/image/ImageFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace {

// One row of the round trip: the code goes to SaveFile and must come back as FileType, so the
// reader has to tell apart types that share an extension, such as 0 and 1 in .jpg files.
struct RoundTrip {
    int code;
    const char* file;
    UINT readDepth;     // depth the reader gives (LoadAs24Bit off)
    // Chooses both the source picture and the reference: Same wants the source back exactly, Lossy
    // allows a small difference, and OneBit and TwoColour compare with the source after the
    // matching reduction.
    enum { Same, Lossy, OneBit, TwoColour } expect;
};

// The 8-bit rows marked Same can only hold while the source picture fits into a 256 colour
// palette. A new row needs a code that has both a writer and a reader.
const RoundTrip kRoundTrips[] = {
    {0, "a.jpg", 24, RoundTrip::Lossy},      {1, "b.jpg", 8, RoundTrip::Lossy},
    {2, "c.bmp", 24, RoundTrip::Same},       {3, "d.bmp", 8, RoundTrip::Same},
    {4, "e.pcx", 24, RoundTrip::Same},       {5, "f.pcx", 8, RoundTrip::Same},
    {6, "g.png", 24, RoundTrip::Same},       {7, "h.png", 32, RoundTrip::Same},
    {9, "i.png", 8, RoundTrip::Same},        {10, "j.tif", 24, RoundTrip::Same},
    {11, "k.tif", 8, RoundTrip::Same},       {13, "l.tif", 32, RoundTrip::Same},
    {14, "m.tga", 24, RoundTrip::Same},      {15, "n.tga", 8, RoundTrip::Same},
    {16, "o.tga", 32, RoundTrip::Same},      {19, "p.psd", 24, RoundTrip::Same},
    {20, "q.psd", 8, RoundTrip::Same},       {21, "r.wbmp", 8, RoundTrip::TwoColour},
    {22, "s.tif", 1, RoundTrip::OneBit},     {23, "t.png", 1, RoundTrip::OneBit},
    {24, "u.bmp", 1, RoundTrip::OneBit},     {26, "v.gif", 8, RoundTrip::Same},
};

TEST(CISImageExFile, RoundTripOfEveryWritableType)
{
    TempFolder dir;
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(testing::Message() << "type " << c.code);
        CISImageEx src;
        // The odd sizes reach the row ends: 13 pixels leave a partly used second byte at 1 bit,
        // and 13 * 3 = 39 bytes need padding to 40 in a BMP. 37 x 21 is no multiple of the 8 x 8
        // JPEG blocks.
        if (c.expect == RoundTrip::Lossy)
            MakeGradient(src, 37, 21);
        else
            MakeFewColours(src, 13, 7);
        const std::string path = dir.Path(c.file);
        ASSERT_EQ(kImageOk, src.SaveFile(path.c_str(), c.code));
        EXPECT_EQ(24u, src.BitsPerPixel);   // the image itself is not converted

        CISImageEx natural;
        // Switches off the conversion to 24 bits, so that the depth stored in the file shows.
        natural.LoadAs24Bit = 0;
        ASSERT_EQ(kImageOk, natural.LoadFile(path.c_str(), kFileTypeNone, 0));
        EXPECT_EQ(c.code, natural.FileType);
        EXPECT_EQ(c.readDepth, natural.BitsPerPixel);
        EXPECT_EQ(src.Width, natural.Width);
        EXPECT_EQ(src.Height, natural.Height);

        // The second read keeps the default settings and must give 24 bits whatever the file
        // holds, which lets a single comparison serve all the types.
        CISImageEx loaded;
        ASSERT_EQ(kImageOk, loaded.LoadFile(path.c_str(), kFileTypeNone, 0));
        ASSERT_EQ(24u, loaded.BitsPerPixel);
        CISImageEx expected;
        switch (c.expect) {
        case RoundTrip::Same: ASSERT_EQ(kImageOk, expected.Copy(src)); break;
        // The reference goes down to 1 bit and back up to 24, because the colours lost in the file
        // cannot be expected to return.
        case RoundTrip::OneBit: {
            CISImageEx bits;
            ASSERT_EQ(kImageOk, src.To1Bit(bits, 0, 8));
            ASSERT_EQ(kImageOk, bits.To24Bit(expected));
            break;
        }
        case RoundTrip::TwoColour: {
            CISImageEx two;
            // Uses the threshold held by the source image, so the reference splits dark from light
            // at the same level as that image's own setting.
            ASSERT_EQ(kImageOk, src.ToTwoColour8(two, src.WbmpThreshold));
            ASSERT_EQ(kImageOk, two.To24Bit(expected));
            break;
        }
        case RoundTrip::Lossy: {
            // Code 1 stores grey, so the reference is the grey version of the source; against the
            // colours the difference would measure the lost colour and not the JPEG loss.
            if (c.code == 1) {
                ASSERT_EQ(kImageOk, src.ToGrey8(expected));
                ASSERT_EQ(kImageOk, expected.ConvertTo24Bit());
            } else {
                ASSERT_EQ(kImageOk, expected.Copy(src));
            }
            break;
        }
        }
        const int diff = MaxDifference(loaded, expected);
        if (c.expect == RoundTrip::Lossy) {
            // A negative result would pass the upper limit unnoticed, so it is ruled out first.
            EXPECT_GE(diff, 0);
            EXPECT_LE(diff, 24);
        } else {
            EXPECT_EQ(0, diff);
        }
    }
}

TEST(CISImageExFile, StatusCodes)
{
    TempFolder dir;
    CISImageEx empty;
    EXPECT_EQ(kImageEmpty, empty.SaveFile(dir.Path("x.png").c_str(), kFileTypeNone));
    EXPECT_FALSE(Exists(dir.Path("x.png")));
    EXPECT_EQ(kImageEmptyPath, empty.LoadFile("", kFileTypeNone, 0));
    EXPECT_EQ(kImageEmptyPath, empty.LoadFile(nullptr, kFileTypeNone, 0));
    // With no type given, a missing file ends as kImageEmpty, the same status as an unknown type.
    // With the PNG code given, the next line asks just for some failure.
    EXPECT_EQ(kImageEmpty, empty.LoadFile(dir.Path("missing.png").c_str(), kFileTypeNone, 0));
    EXPECT_NE(kImageOk, empty.LoadFile(dir.Path("missing.png").c_str(), kFileTypePng, 0));

    CISImageEx img;
    MakeFewColours(img, 5, 4);
    // An unknown extension, and codes without a writer, touch no file.
    EXPECT_EQ(kImageEmpty, img.SaveFile(dir.Path("out.xyz").c_str(), kFileTypeNone));
    EXPECT_FALSE(Exists(dir.Path("out.xyz")));
    for (int code : {8, 12, 25, 27, 99, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(kImageEmpty, img.SaveFile(dir.Path("out.bin").c_str(), code));
        EXPECT_FALSE(Exists(dir.Path("out.bin")));
    }
    // A file of unknown contents and extension, and reads with codes that have no reader.
    WriteBytes(dir.Path("junk.dat"), FileBytes(64, 0x42));
    EXPECT_EQ(kImageEmpty, img.LoadFile(dir.Path("junk.dat").c_str(), kFileTypeNone, 0));
    EXPECT_TRUE(img.IsEmpty());
    // The failed load above emptied the image, so it is filled again before it can be saved.
    MakeFewColours(img, 5, 4);
    ASSERT_EQ(kImageOk, img.SaveFile(dir.Path("ok.png").c_str(), kFileTypeNone));
    // The file is a good PNG, yet a code without a reader is not replaced by detection: the load
    // fails and the earlier picture is dropped.
    for (int code : {8, 12, 99}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(kImageEmpty, img.LoadFile(dir.Path("ok.png").c_str(), code, 0));
        EXPECT_TRUE(img.IsEmpty());
    }
    // A folder that does not exist: the library's error, and no image change.
    MakeFewColours(img, 5, 4);
    const int status = img.SaveFile(dir.Path("no/such/dir/a.png").c_str(), kFileTypeNone);
    EXPECT_NE(kImageOk, status);
    // The failure must be distinct from kImageEmpty, so that a caller can tell a path that cannot
    // be written from a type without a writer.
    EXPECT_NE(kImageEmpty, status);
    EXPECT_FALSE(img.IsEmpty());
}

TEST(CISImageExFile, ExtensionTable)
{
    // 27 is the answer for a name without a known extension. Case does not matter, just the part
    // after the last dot counts ("a.png.xyz" is unknown), and a dot in a folder name is no
    // extension ("dir.png/file").
    const struct {
        const char* path;
        int type;
    } cases[] = {{"a.JPG", 0},          {"a.Jpeg", 0},  {"a.bmp", 2},     {"a.wbmp", 21},
                 {"a.wbm", 21},         {"a.TGA", 14},  {"a.tif", 10},    {"a.tiff", 10},
                 {"a.pcx", 4},          {"a.gif", 26},  {"a.png", 6},     {"a.wmf", 17},
                 {"a.emf", 18},         {"a.psd", 19},  {"a.png.xyz", 27}, {"noext", 27},
                 {"dir.png/file", 27},  {"a.", 27},     {"a.pcd", 27},    {"a.hdr", 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.type, CISImageEx::GetFileTypeFromExtension(c.path));
    }
}

// The grey flag selects code 1 instead of 0. A failed save ends this helper only, and the caller
// then fails on its own load.
void WriteJpeg(const std::string& path, UINT width, UINT height, bool grey)
{
    CISImageEx img;
    MakeGradient(img, width, height);
    ASSERT_EQ(kImageOk, img.SaveFile(path.c_str(), grey ? 1 : 0));
}

TEST(CISImageExFile, JpegDecodeScaleFromTheHint)
{
    TempFolder dir;
    // The expected divisor is the largest of 1, 2, 4 and 8 that still leaves at least the hinted
    // 160 x 120. 1000 x 700 gives 250 x 175 at 1/4 but only 125 wide at 1/8, so 4 is right; 300 x
    // 200 would drop to 150 x 100 at 1/2 and stays whole.
    const struct {
        UINT width, height, denominator;
    } cases[] = {{4000, 3000, 8}, {1000, 700, 4}, {400, 300, 2}, {300, 200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::string path = dir.Path("s.jpg");
        WriteJpeg(path, c.width, c.height, false);
        CISImageEx img;
        img.SetDecodeSizeHint(160, 120);
        ASSERT_EQ(kImageOk, img.LoadFile(path.c_str(), kFileTypeNone, 0));
        // Scaled sizes are rounded up, so a partial last block still yields a pixel.
        EXPECT_EQ((c.width + c.denominator - 1) / c.denominator, img.Width);
        EXPECT_EQ((c.height + c.denominator - 1) / c.denominator, img.Height);
        EXPECT_EQ(int(c.width), img.FullWidth);
        EXPECT_EQ(int(c.height), img.FullHeight);
        // Asked directly with the full size, the method returns the same divisor that the load
        // used; the hint is still in force after the load.
        EXPECT_EQ(int(c.denominator), img.SetJpegDecodeScale(int(c.width), int(c.height)));
    }
    // Without a hint: full size.
    CISImageEx plain;
    EXPECT_EQ(1, plain.SetJpegDecodeScale(4000, 3000));
}

// A grey JPEG takes its own scale, not the one a colour read left, and records its full size.
TEST(CISImageExFile, GreyJpegLoadsAs24BitsAtItsOwnScale)
{
    TempFolder dir;
    WriteJpeg(dir.Path("colour.jpg"), 1600, 1200, false);
    WriteJpeg(dir.Path("grey.jpg"), 320, 240, true);
    CISImageEx thumb;
    thumb.SetDecodeSizeHint(100, 100);
    ASSERT_EQ(kImageOk, thumb.LoadFile(dir.Path("colour.jpg").c_str(), kFileTypeNone, 0));
    // 1600 / 8 = 200 still covers the hint of 100, so this read leaves the strongest reduction
    // behind it.
    ASSERT_EQ(200u, thumb.Width);   // 1/8

    CISImageEx grey;
    ASSERT_EQ(kImageOk, grey.LoadFile(dir.Path("grey.jpg").c_str(), kFileTypeNone, 0));
    EXPECT_EQ(kFileTypeJpegGrey, grey.FileType);
    // No hint was set on this object. Had the 1/8 of the previous read persisted, the width would
    // be 320 / 8 = 40.
    EXPECT_EQ(320u, grey.Width);
    EXPECT_EQ(240u, grey.Height);
    EXPECT_EQ(320, grey.FullWidth);
    EXPECT_EQ(240, grey.FullHeight);
    ASSERT_EQ(24u, grey.BitsPerPixel);
    const BYTE* p = grey.GetPixels();
    // Grey spread to 24 bits means three equal bytes in each pixel. The assertion stops at the
    // first bad pixel instead of reporting thousands.
    for (size_t i = 0; i < size_t(grey.Width) * grey.Height; ++i, p += 3)
        ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "pixel " << i;
}

TEST(CISImageExFile, PngWithAlphaLoadsAs24Bits)
{
    TempFolder dir;
    CISImageEx img;
    MakeFewColours(img, 6, 5);
    ASSERT_EQ(kImageOk, img.ConvertTo32Bit());
    // Alpha climbs from 0 to 29 * 8 = 232, so it fits a byte and differs from pixel to pixel; the
    // first pixel is fully transparent.
    for (UINT i = 0; i < 30; ++i)
        img.GetPixels()[4 * i + 3] = BYTE(i * 8);
    ASSERT_EQ(kImageOk, img.SaveFile(dir.Path("alpha.png").c_str(), kFileTypePng32));
    CISImageEx loaded;
    ASSERT_EQ(kImageOk, loaded.LoadFile(dir.Path("alpha.png").c_str(), kFileTypeNone, 0));
    EXPECT_EQ(kFileTypePng32, loaded.FileType);
    EXPECT_EQ(24u, loaded.BitsPerPixel);
    CISImageEx colours;
    CISImageEx alpha;
    // SplitAlpha gives the colour bytes apart from the alpha. Equality with them shows that the
    // 24-bit load drops the alpha and blends nothing, even for the transparent first pixel.
    ASSERT_EQ(kImageOk, img.SplitAlpha(colours, alpha));
    EXPECT_EQ(0, MaxDifference(loaded, colours));
    // With LoadAs32Bit the alpha bytes come back unchanged.
    CISImageEx withAlpha;
    withAlpha.LoadAs32Bit = 1;
    ASSERT_EQ(kImageOk, withAlpha.LoadFile(dir.Path("alpha.png").c_str(), kFileTypeNone, 0));
    EXPECT_EQ(0, MaxDifference(withAlpha, img));
}

TEST(CISImageExFile, TiffResolutionAspect)
{
    TempFolder dir;
    // Unequal resolutions mean pixels that are not square, and the height is scaled by x / y: 300
    // by 150 gives 100 * 2 = 200 rows, 150 by 300 gives 50. A ratio near 1 (300 / 280) leaves the
    // size alone, and so does an extreme one: 16 is still applied, 32 is not.
    const struct {
        double x, y;
        UINT width, height;
    } cases[] = {{300, 150, 100, 200}, {300, 280, 100, 100}, {150, 300, 100, 50},
                 {300, 300, 100, 100}, {1600, 100, 100, 1600}, {3200, 100, 100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        CISImageEx img;
        MakeGradient(img, 100, 100);
        img.WriteResolution = LibraryResolution{c.x, c.y, kResolutionInch};
        const std::string path = dir.Path("r.tif");
        ASSERT_EQ(kImageOk, img.SaveFile(path.c_str(), kFileTypeTiff));
        CISImageEx loaded;
        ASSERT_EQ(kImageOk, loaded.LoadFile(path.c_str(), kFileTypeNone, 0));
        EXPECT_EQ(c.width, loaded.Width);
        EXPECT_EQ(c.height, loaded.Height);
        // The resolution is reported as it stands in the file, even when the height has been
        // changed to make up for it.
        EXPECT_EQ(c.x, loaded.ResolutionX);
        EXPECT_EQ(c.y, loaded.ResolutionY);
        EXPECT_EQ(kResolutionInch, loaded.ResolutionUnit);
        EXPECT_EQ(path, loaded.FileName.GetString());
    }
}

TEST(CISImageExFile, ResolutionTravelsPerFormat)
{
    TempFolder dir;
    // The left values go into the file and the read values come back. JPEG and TIFF keep the unit,
    // and BMP returns centimetres. TGA loses the 72 per inch and reads as 300 with no unit.
    const struct {
        int code;
        const char* file;
        int unit;
        double x, y;
        int readUnit;
        double readX, readY;
    } cases[] = {
        {0, "a.jpg", kResolutionInch, 300, 200, kResolutionInch, 300, 200},
        {0, "b.jpg", kResolutionCentimetre, 118, 118, kResolutionCentimetre, 118, 118},
        {0, "c.jpg", kResolutionNone, 1, 2, kResolutionNone, 1, 2},
        // Pixels per metre in the file: 300 per inch comes back as 118.11 per centimetre.
        {6, "d.png", kResolutionInch, 300, 300, kResolutionCentimetre, 118.11, 118.11},
        {2, "e.bmp", kResolutionCentimetre, 40, 40, kResolutionCentimetre, 40, 40},
        {10, "f.tif", kResolutionCentimetre, 50, 50, kResolutionCentimetre, 50, 50},
        {14, "g.tga", kResolutionInch, 72, 72, kResolutionNone, 300, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CISImageEx img;
        MakeFewColours(img, 8, 8);
        img.WriteResolution = LibraryResolution{c.x, c.y, c.unit};
        ASSERT_EQ(kImageOk, img.SaveFile(dir.Path(c.file).c_str(), c.code));
        CISImageEx loaded;
        ASSERT_EQ(kImageOk, loaded.LoadFile(dir.Path(c.file).c_str(), kFileTypeNone, 0));
        EXPECT_EQ(c.readUnit, loaded.ResolutionUnit);
        // PNG stores whole pixels per metre, so 300 per inch becomes 11811 and reads back as
        // 118.11; the tolerance covers that rounding.
        EXPECT_NEAR(c.readX, loaded.ResolutionX, 0.01);
        EXPECT_NEAR(c.readY, loaded.ResolutionY, 0.01);
        // A load also prepares the resolution for the next save, cut to whole numbers: 118.11
        // becomes 118 while ResolutionX keeps its fraction.
        EXPECT_EQ(std::trunc(loaded.ResolutionX), loaded.WriteResolution.x);
        EXPECT_EQ(loaded.ResolutionUnit, loaded.WriteResolution.unit);
    }
}

TEST(CISImageExFile, ContentWinsOverTheExtension)
{
    TempFolder dir;
    CISImageEx img;
    MakeFewColours(img, 9, 4);
    ASSERT_EQ(kImageOk, img.SaveFile(dir.Path("real.png").c_str(), kFileTypeNone));
    // The bytes of a PNG under a JPEG name: the reader must follow the signature and report PNG.
    WriteBytes(dir.Path("named.jpg"), ReadBytes(dir.Path("real.png")));
    CISImageEx loaded;
    ASSERT_EQ(kImageOk, loaded.LoadFile(dir.Path("named.jpg").c_str(), kFileTypeNone, 0));
    EXPECT_EQ(kFileTypePng, loaded.FileType);
    EXPECT_EQ(0, MaxDifference(loaded, img));
    // TGA has no signature of its own: a TGA without its footer is known by its name.
    ASSERT_EQ(kImageOk, img.SaveFile(dir.Path("x.tga").c_str(), kFileTypeNone));
    FileBytes tga = ReadBytes(dir.Path("x.tga"));
    // The footer takes the last 26 bytes and holds the signature; the picture data in front of it
    // stays complete.
    tga.resize(tga.size() - 26);
    WriteBytes(dir.Path("bare.tga"), tga);
    WriteBytes(dir.Path("bare.bin"), tga);
    EXPECT_EQ(kImageOk, loaded.LoadFile(dir.Path("bare.tga").c_str(), kFileTypeNone, 0));
    EXPECT_EQ(0, MaxDifference(loaded, img));
    // The same bytes as bare.tga, but here neither the contents nor the name gives a type.
    EXPECT_EQ(kImageEmpty, loaded.LoadFile(dir.Path("bare.bin").c_str(), kFileTypeNone, 0));
}

// ---- EXIF camera text and bias ----------------------------------------------------------------

void Put16(FileBytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
void Put32(FileBytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// "Exif\0\0" and a little-endian TIFF: IFD0 with the model and a pointer to an EXIF directory
// holding the exposure bias (SRATIONAL n/d, or an ASCII text when biasText is given).
FileBytes ExifPayload(const std::string& model, int32_t n, int32_t d, const char* biasText)
{
    FileBytes t = {'I', 'I', 0x2A, 0};
    Put32(t, 8);
    // Offsets count from the "II" mark, not from the "Exif" prefix. A directory is a 2 byte count,
    // 12 bytes for each entry and a 4 byte link: the second one starts at 8 + 2 + 24 + 4 = 38, and
    // the data at 38 + 2 + 12 + 4 = 56. A change in the number of entries must be made here too.
    const uint32_t ifd0 = 8, exif = ifd0 + 2 + 2 * 12 + 4, data = exif + 2 + 12 + 4;
    const uint32_t modelLen = uint32_t(model.size() + 1);
    // The padding keeps the bias on an even offset. "Body" takes 5 bytes with its terminator, so
    // the bias lies at 56 + 5 + 1 = 62.
    const uint32_t biasAt = data + modelLen + (modelLen & 1);
    Put16(t, 2);
    // Tag 272 is the camera model, and type 2 is ASCII.
    for (uint32_t v : {272u, 2u})
        Put16(t, v);
    Put32(t, modelLen);
    // Written as an offset, which TIFF uses only for values longer than 4 bytes, so the model must
    // have at least four characters before its terminator.
    Put32(t, data);
    // Tag 34665 points to the EXIF directory, as one 32-bit number (type 4).
    for (uint32_t v : {34665u, 4u})
        Put16(t, v);
    Put32(t, 1);
    Put32(t, exif);
    // A zero link ends the chain of directories.
    Put32(t, 0);
    Put16(t, 1);
    const uint32_t biasLen = biasText ? uint32_t(std::strlen(biasText) + 1) : 1;
    // Tag 37380 is the exposure bias. Its regular type is 10, a signed fraction; the text form
    // lets the test feed the reader a value of another type.
    Put16(t, 37380);
    if (biasText) {
        Put16(t, 2);
        Put32(t, biasLen);
        // A text of up to 4 bytes belongs in this field itself; the zero holds the place until the
        // bytes are patched in below.
        Put32(t, biasLen <= 4 ? 0 : biasAt);
    } else {
        Put16(t, 10);
        Put32(t, 1);
        Put32(t, biasAt);
    }
    Put32(t, 0);
    // From here the bytes must follow the order assumed by the offsets above: model, terminator,
    // padding, bias.
    t.insert(t.end(), model.begin(), model.end());
    t.push_back(0);
    if (modelLen & 1)
        t.push_back(0);
    if (biasText) {
        if (biasLen <= 4) {   // the value sits in the entry itself
            // Skips the entry count (2) and the entry's tag, type and length (2 + 2 + 4) to reach
            // its value field, at 38 + 10 = 48.
            const size_t at = exif + 2 + 8;
            for (uint32_t i = 0; i < 4; ++i)
                t[at + i] = i < biasLen ? uint8_t(biasText[i]) : 0;
        } else {
            t.insert(t.end(), biasText, biasText + biasLen);
        }
    } else {
        // The cast keeps the bit pattern of a negative number: -2 is stored as FE FF FF FF.
        Put32(t, uint32_t(n));
        Put32(t, uint32_t(d));
    }
    FileBytes payload = {'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), t.begin(), t.end());
    return payload;
}

// A JPEG whose first segment is the given APP1 payload (none when empty).
void WriteJpegWithApp1(const std::string& path, const FileBytes& app1, UINT width, UINT height)
{
    CISImageEx img;
    MakeGradient(img, width, height);
    HIS6DEST dest = _is6_OpenFileDest(path.c_str(), 0);
    ASSERT_NE(nullptr, dest);
    // Markers and texts are queued in the library apart from the destination, so leftovers from
    // earlier work are cleared before this file's own marker is added.
    _is6_ClearJPGOutputMarkers();
    _is6_ClearJPGOutputText();
    if (!app1.empty()) {
        ASSERT_TRUE(_is6_AddJPGOutputMarker(0xE1, app1.data(), UINT(app1.size())));
    }
    EXPECT_GT(_is6_WriteJPG(dest, img.GetPixels(), width, height, 24, img.GetRowBytes(), 90,
                            nullptr, 0),
              0u);
    EXPECT_GT(_is6_CloseDest(dest), 0u);
    // Empties the queue again, so that the marker cannot turn up in a JPEG written later.
    _is6_ClearJPGOutputMarkers();
}

TEST(CISImageExFile, CameraModelAndExposureBias)
{
    TempFolder dir;
    // The model loses its outer spaces. A bias without a usable fraction counts as 0: a zero or
    // negative denominator, a text without a slash, or one with nothing before it. "5" and "/3"
    // fit inside the entry, while "-7/2" needs 5 bytes with its terminator and is stored at an
    // offset, so both text layouts are read.
    const struct {
        const char* name;
        std::string model;
        int32_t n, d;
        const char* biasText;
        const char* expectedModel;
        double bias;
    } cases[] = {
        {"a.jpg", "  Zelim Cam 1 ", -2, 3, nullptr, "Zelim Cam 1", -2.0 / 3.0},
        {"b.jpg", "Body", 1, 1, nullptr, "Body", 1.0},
        {"c.jpg", "Body", 0, 0, nullptr, "Body", 0.0},
        {"d.jpg", "Body", 5, -2, nullptr, "Body", 0.0},
        {"e.jpg", "Body", 0, 0, "5", "Body", 0.0},
        {"f.jpg", "Body", 0, 0, "/3", "Body", 0.0},
        {"g.jpg", "Body", 0, 0, "-7/2", "Body", -3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteJpegWithApp1(dir.Path(c.name), ExifPayload(c.model, c.n, c.d, c.biasText), 16, 8);
        CISImageEx img;
        // Starts with a text, so that a call that leaves the argument alone would be noticed.
        CString model = "previous";
        EXPECT_NEAR(c.bias, img.ReadCameraInfo(dir.Path(c.name).c_str(), model), 1e-9);
        EXPECT_STREQ(c.expectedModel, model.GetString());
    }
    WriteJpegWithApp1(dir.Path("plain.jpg"), {}, 16, 8);
    CISImageEx img;
    CString model = "previous";
    EXPECT_EQ(0.0, img.ReadCameraInfo(dir.Path("plain.jpg").c_str(), model));
    // Without EXIF data the old model is cleared and not kept.
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(0.0, img.ReadCameraInfo(dir.Path("missing.jpg").c_str(), model));
}

// ---- Damaged files ---------------------------------------------------------------------------

size_t FindBytes(const FileBytes& b, const FileBytes& what)
{
    return size_t(std::search(b.begin(), b.end(), what.begin(), what.end()) - b.begin());
}

struct Damage {
    int code;
    const char* file;
    // Corruption of a header field the reader must refuse.
    void (*corrupt)(FileBytes&);
};

// The offsets follow the file headers. In a JPEG, marker and length take 4 bytes before the
// precision. In a PNG, signature, length and chunk name take 16, so byte 17 is part of the width
// and the changed bit no longer fits the CRC. The PCX mark stands just before the 768 palette
// bytes. The TIFF offset becomes 0xF0F0F0F0, far past the end. In a GIF with 256 colours the code
// size is at 13 + 768 + 10 = 791.
const Damage kDamages[] = {
    {0, "a.jpg", [](FileBytes& b) { b[FindBytes(b, {0xFF, 0xC0}) + 4] = 7; }},   // precision
    {1, "b.jpg", [](FileBytes& b) { b[FindBytes(b, {0xFF, 0xC0}) + 4] = 7; }},
    {2, "c.bmp", [](FileBytes& b) { b[28] = 7; }},                             // bit count
    {3, "d.bmp", [](FileBytes& b) { b[28] = 7; }},
    {24, "e.bmp", [](FileBytes& b) { b[30] = 9; }},                            // compression
    {4, "f.pcx", [](FileBytes& b) { b[65] = 7; }},                             // planes
    {5, "g.pcx", [](FileBytes& b) { b[b.size() - 769] = 0; }},                 // palette mark
    {6, "h.png", [](FileBytes& b) { b[17] ^= 0x40; }},                         // IHDR (CRC)
    {7, "i.png", [](FileBytes& b) { b[17] ^= 0x40; }},
    {9, "j.png", [](FileBytes& b) { b[17] ^= 0x40; }},
    {23, "k.png", [](FileBytes& b) { b[17] ^= 0x40; }},
    {10, "l.tif", [](FileBytes& b) { b[4] = b[5] = b[6] = b[7] = 0xF0; }},     // IFD offset
    {11, "m.tif", [](FileBytes& b) { b[4] = b[5] = b[6] = b[7] = 0xF0; }},
    {13, "n.tif", [](FileBytes& b) { b[4] = b[5] = b[6] = b[7] = 0xF0; }},
    {22, "o.tif", [](FileBytes& b) { b[4] = b[5] = b[6] = b[7] = 0xF0; }},
    {14, "p.tga", [](FileBytes& b) { b[16] = 13; }},                           // depth
    {15, "q.tga", [](FileBytes& b) { b[2] = 5; }},                             // image type
    {16, "r.tga", [](FileBytes& b) { b[16] = 13; }},
    {19, "s.psd", [](FileBytes& b) { b[5] = 9; }},                             // version
    {20, "t.psd", [](FileBytes& b) { b[25] = 77; }},                           // mode
    {21, "u.wbmp", [](FileBytes& b) { b[0] = 3; }},                            // type
    // LZW code size past 8 bits, after the global colour table.
    {26, "v.gif", [](FileBytes& b) { b[13 + 3 * (2 << (b[10] & 7)) + 10] = 12; }},
};

TEST(CISImageExFile, DamagedFilesOfEveryReaderFail)
{
    TempFolder dir;
    for (const Damage& c : kDamages) {
        SCOPED_TRACE(testing::Message() << "type " << c.code);
        CISImageEx src;
        MakeGradient(src, 40, 24);
        const std::string good = dir.Path(c.file);
        ASSERT_EQ(kImageOk, src.SaveFile(good.c_str(), c.code));
        const FileBytes bytes = ReadBytes(good);
        // Half of the file keeps the signature but loses picture data, so the reader has to notice
        // the end while it is decoding.
        FileBytes truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
        FileBytes corrupted = bytes;
        c.corrupt(corrupted);
        // Holds references to the two buffers above and not copies, so these must outlive the loop
        // below.
        const struct {
            const char* what;
            const FileBytes& data;
        } variants[] = {{"truncated", truncated}, {"corrupted", corrupted}};
        for (const auto& v : variants) {
            SCOPED_TRACE(v.what);
            // The prefix goes in front of the name, so the extension stays right and detection can
            // still lead to the same reader.
            const std::string bad = dir.Path(std::string(v.what) + "-" + c.file);
            WriteBytes(bad, v.data);
            CISImageEx img;
            // The damage must be refused both when the type is given and when it is detected, and
            // neither way may leave a half read picture behind.
            EXPECT_NE(kImageOk, img.LoadFile(bad.c_str(), c.code, 0));
            EXPECT_TRUE(img.IsEmpty());
            EXPECT_NE(kImageOk, img.LoadFile(bad.c_str(), kFileTypeNone, 0));
            EXPECT_TRUE(img.IsEmpty());
        }
    }
}

// Reads of every type on several threads at once, each with its own decode hint.
TEST(CISImageExFile, ThreadsReadWithTheirOwnScale)
{
    TempFolder dir;
    WriteJpeg(dir.Path("big.jpg"), 800, 600, false);
    WriteJpeg(dir.Path("grey.jpg"), 800, 600, true);
    // Runs on each thread and reports through its own flag, which the test checks after the join.
    // The loop ends at the first bad read, and colour and grey files alternate so that both paths
    // overlap between the threads.
    auto worker = [&](int hint, UINT expectedWidth, bool& ok) {
        ok = true;
        for (int i = 0; i < 20 && ok; ++i) {
            CISImageEx img;
            img.SetDecodeSizeHint(hint, hint);
            const char* file = i % 2 ? "grey.jpg" : "big.jpg";
            ok = img.LoadFile(dir.Path(file).c_str(), kFileTypeNone, 0) == kImageOk &&
                 img.Width == expectedWidth && img.FullWidth == 800;
        }
    };
    bool a = false, b = false;
    // A hint of 50 takes 800 down to 100 at 1/8, while 0 asks for no reduction. A scale shared
    // between the threads would show up as a wrong width in one of them. std::ref is needed
    // because std::thread copies its arguments.
    std::thread t1(worker, 50, 100u, std::ref(a));
    std::thread t2(worker, 0, 800u, std::ref(b));
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

}  // namespace

namespace {

// Compares raw bytes, so it finds a text only where the file stores it uncompressed.
bool Contains(const FileBytes& bytes, const char* text)
{
    const size_t n = std::strlen(text);
    return std::search(bytes.begin(), bytes.end(), text, text + n) != bytes.end();
}

// Texts queued for one PNG write must not end up in the next PNG file of any depth.
TEST(CISImageExFile, PendingPngTextGoesIntoNoLaterSave)
{
    TempFolder dir;
    // The codes of the 24, 32, 8 and 1 bit PNG rows in the round trip table.
    for (int code : {6, 7, 9, 23}) {
        SCOPED_TRACE(testing::Message() << "type " << code);
        // Queued again for each code, since the save before may have cleared it.
        ASSERT_TRUE(_is6_AddPNGOutputText("left over", "Comment", 0));
        CISImageEx img;
        MakeFewColours(img, 9, 5);
        const std::string path = dir.Path("out.png");
        ASSERT_EQ(kImageOk, img.SaveFile(path.c_str(), code));
        const FileBytes bytes = ReadBytes(path);
        // A file that could not be read would also contain no text, so empty contents must fail
        // first.
        ASSERT_FALSE(bytes.empty());
        EXPECT_FALSE(Contains(bytes, "left over"));
    }
}

// Files this process holds open, where the system tells (not on Windows, where an open file
// shows instead as one that cannot be removed).
int OpenFiles()
{
    std::error_code error;
    int n = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
         it.increment(error))
        ++n;
    return n;
}

// A box whose bar throws, as any step of a save might with something other than a lack of memory.
class ThrowingBox : public IProgressSink {
public:
    void SetRange(int, int) override {}
    // The first position reported by the save raises the exception, while the destination is
    // already open.
    int SetPos(int) override { throw std::runtime_error("the box went away"); }
    void SetStatus(const char*) override {}
    void SetFileName(const char*) override {}
    // No cancel is reported, so the save cannot end that way before the exception comes.
    BOOL CheckCancelButton() override { return FALSE; }
};

// A save left by an exception closes its destination on the way out: the writing thread ends,
// the file is closed and its temporary removed, and nothing stands at the path.
TEST(CISImageExFile, ASaveLeftByAnExceptionClosesItsFile)
{
    TempFolder dir;
    CISImageEx img;
    MakeFewColours(img, 37, 21);
    for (int code : {2, 14}) {
        SCOPED_TRACE(code);
        // Counted before the save, so that files already open in the process do not matter.
        const int openBefore = OpenFiles();
        ThrowingBox box;
        WriteProgress progress(&box);
        const std::string path = dir.Path("thrown.img");
        // The extension is unknown, so the type comes from the code. The exception must reach the
        // caller and not be turned into a status.
        EXPECT_THROW(img.SaveFile(path.c_str(), code, &progress), std::runtime_error);
        EXPECT_EQ(OpenFiles(), openBefore) << "the destination was left open";
        EXPECT_FALSE(Exists(path));
        // Nothing else is written to this folder, so anything found in it was left by the save;
        // the second pass also relies on the first having left it empty.
        EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(path).parent_path()))
            << "the temporary was left behind";
    }
}

}  // namespace
