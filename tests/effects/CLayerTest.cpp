/*
 * Pins the byte layout of a stored layer and checks the small services CLayer offers around it.
 * The record tests store a layer to bytes, look at sizes or fixed offsets, and load the bytes into
 * a layer to cover the way back. The first 68 bytes have a fixed layout; a parameter list of
 * varying length follows, so later positions are counted from its measured size. The other tests
 * cover parameters, buffers, the preview, paths, the icon fallback and the colour conversions,
 * which work in place on their three arguments.
 */
#include "effects/CLayer.h"
#include "effects/CLayerMaster.h"

#include "platform/userdata/CUserData.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/effects/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Copies the bytes instead of casting the pointer, because a field may sit at an offset that does
// not suit its type: the first double starts at byte 4.
int32_t I32At(const std::vector<BYTE>& b, size_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, b.data() + offset, 4);
    return v;
}

double F64At(const std::vector<BYTE>& b, size_t offset)
{
    double v = 0;
    std::memcpy(&v, b.data() + offset, 8);
    return v;
}

// Stores the list on its own to learn its length, so the tests need not know its inner format. It
// must be measured on the same layer that was stored.
size_t ParameterBytes(CLayer& layer) { return StoreToBytes(layer.GetParameters()).size(); }

TEST(CLayer, RecordHasFixedHeadReservedValuesAndTrailingZero)
{
    CLayer layer;
    layer.Type = kLayerInputFile;
    layer.Opacity = 40;
    layer.Blend = kBlendScreen;
    layer.Visible = 0;
    layer.Clip = 1;
    layer.Id = 9;
    layer.SwatchColor = 0x00123456;
    layer.AddParameter(0, "Amount", 3, 0, 10, kParamSlider, 0);
    const std::vector<BYTE> bytes = StoreToBytes(layer);

    EXPECT_EQ(I32At(bytes, 0), kLayerInputFile);
    // The four doubles here and the integers at 36 and 64 match no field set above; they are the
    // reserved values, expected as 0, 0, 1, 1, then 1 and 0.
    EXPECT_EQ(F64At(bytes, 4), 0.0);
    EXPECT_EQ(F64At(bytes, 12), 0.0);
    EXPECT_EQ(F64At(bytes, 20), 1.0);
    EXPECT_EQ(F64At(bytes, 28), 1.0);
    EXPECT_EQ(I32At(bytes, 36), 1);
    EXPECT_EQ(I32At(bytes, 40), 40);
    EXPECT_EQ(I32At(bytes, 44), kBlendScreen);
    EXPECT_EQ(I32At(bytes, 48), 0);
    EXPECT_EQ(I32At(bytes, 52), 1);
    EXPECT_EQ(I32At(bytes, 56), 9);
    EXPECT_EQ(I32At(bytes, 60), 0x00123456);
    EXPECT_EQ(I32At(bytes, 64), 0);
    // The head is one integer, four doubles and eight integers: 4 + 32 + 32 = 68 bytes.
    const size_t afterList = 68 + ParameterBytes(layer);
    // No table: flag 0, no point count, no plug-in id, then the reserved 0.
    ASSERT_EQ(bytes.size(), afterList + 8);
    EXPECT_EQ(I32At(bytes, afterList), 0);
    EXPECT_EQ(I32At(bytes, afterList + 4), 0);

    CLayer loaded;
    // Gives the target a point that the record lacks, so the load has to clear it rather than
    // merely add nothing.
    loaded.AddCurvePoint(1, 2);
    ASSERT_TRUE(LoadFromBytes(loaded, bytes));
    EXPECT_EQ(loaded.Type, kLayerInputFile);
    EXPECT_EQ(loaded.Opacity, 40);
    EXPECT_EQ(loaded.Blend, kBlendScreen);
    EXPECT_EQ(loaded.Visible, 0);
    EXPECT_EQ(loaded.Clip, 1);
    EXPECT_EQ(loaded.Id, 9);
    EXPECT_EQ(loaded.SwatchColor, 0x00123456);
    EXPECT_EQ(loaded.GetParamValue(0), 3);
    EXPECT_EQ(loaded.GetCurvePointCount(), 0);  // points go whether or not a table follows
    // Storing the loaded layer again also catches fields that the single checks above leave out.
    EXPECT_EQ(StoreToBytes(loaded), bytes);
}

TEST(CLayer, TableAndCurvePointsTravelWithTheTableFlag)
{
    TestSolidLayer layer;  // owns a table
    for (int i = 0; i < kLayerTableSize; ++i)
        layer.GetTable()[i] = BYTE(255 - i);
    layer.AddCurvePoint(0.25, 0.5);
    layer.AddCurvePoint(0.75, 1.0);
    const std::vector<BYTE> bytes = StoreToBytes(layer);
    const size_t afterList = 68 + ParameterBytes(layer);
    // Behind the list come the flag, 256 table bytes, the point count, two points of two doubles
    // each and the reserved 0: 4 + 256 + 4 + 32 + 4 = 300 bytes.
    ASSERT_EQ(bytes.size(), afterList + 4 + 256 + 4 + 2 * 16 + 4);
    EXPECT_EQ(I32At(bytes, afterList), 1);
    EXPECT_EQ(bytes[afterList + 4], 255);
    EXPECT_EQ(I32At(bytes, afterList + 260), 2);
    // The points start at 264, and 16 bytes further is the x of the second one.
    EXPECT_EQ(F64At(bytes, afterList + 264 + 16), 0.75);

    CLayer plain;  // no table of its own: loading one allocates it
    ASSERT_TRUE(LoadFromBytes(plain, bytes));
    ASSERT_NE(plain.GetTable(), nullptr);
    EXPECT_EQ(plain.GetTable()[10], 245);
    double x = -1, y = -1;
    plain.GetCurvePoint(1, x, y);
    EXPECT_EQ(x, 0.75);
    EXPECT_EQ(y, 1.0);
    plain.GetCurvePoint(2, x, y);  // out of range: untouched
    EXPECT_EQ(x, 0.75);

    // A record without a table leaves an existing table as it was.
    CLayer noTable;
    noTable.Type = kTestSolidType;
    // Loads into the layer that already owns a filled table. Entry 0 stays 255, while its two
    // curve points are dropped.
    ASSERT_TRUE(LoadFromBytes(layer, StoreToBytes(noTable)));
    ASSERT_NE(layer.GetTable(), nullptr);
    EXPECT_EQ(layer.GetTable()[0], 255);
    EXPECT_EQ(layer.GetCurvePointCount(), 0);
}

TEST(CLayer, PluginIdIsStoredOnlyForThePluginType)
{
    const struct {
        int type;
        bool hasId;
    } cases[] = {{kLayerPlugin, true}, {kLayerToneMapped, false}, {kLayerInputFile, false},
                 {kTestSolidType, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CLayer layer;
        layer.Type = c.type;
        layer.PluginId = "Abc";
        const std::vector<BYTE> bytes = StoreToBytes(layer);
        // The id, if present, sits between the table flag and the closing reserved integer. For
        // "Abc" it takes 4 bytes; for the other types nothing is written, not even an empty
        // string.
        const size_t afterTable = 68 + ParameterBytes(layer) + 4;
        EXPECT_EQ(bytes.size(), afterTable + (c.hasId ? 1 + 3 : 0) + 4);  // short strings: a length byte
        CLayer loaded;
        ASSERT_TRUE(LoadFromBytes(loaded, bytes));
        EXPECT_STREQ(loaded.PluginId, c.hasId ? "Abc" : "");
    }
}

TEST(CLayer, CutShortRecordRaisesTheArchiveError)
{
    CLayer layer;
    layer.Type = kLayerToneMapped;
    std::vector<BYTE> bytes = StoreToBytes(layer);
    // Takes half of the closing reserved integer and nothing else, so the load must really read
    // that last value to notice the cut.
    bytes.resize(bytes.size() - 2);
    CLayer loaded;
    EXPECT_FALSE(LoadFromBytes(loaded, bytes));
}

TEST(CLayer, ParametersCurvePointsAndBuffers)
{
    CLayer layer;
    EXPECT_STREQ(layer.Name, "uninitialized");
    EXPECT_EQ(layer.Type, -1);
    EXPECT_EQ(layer.Id, -1);
    EXPECT_EQ(layer.AddParameter(0, "A", 5, 0, 10, kParamSlider, 2), 0);
    // The value 10 equals the upper limit, which is what IsParamAtMax reports below.
    EXPECT_EQ(layer.AddParameter(1, "B", 10, 0, 10, kParamSlider, 0), 1);
    EXPECT_EQ(layer.GetParamExtra(0), 2);
    EXPECT_EQ(layer.IsParamAtMax(1), 1);
    layer.SetParamValue(0, 7);
    EXPECT_EQ(layer.GetParamValue(0), 7);
    EXPECT_STREQ(layer.GetParamName(1), "B");
    EXPECT_EQ(layer.GetParameters().GetCount(), 2);

    EXPECT_EQ(layer.IsMaskLayer(), 0);
    // The blend mode alone makes a layer a mask layer; its type is still -1 here.
    layer.Blend = kBlendMaskLayer;
    EXPECT_EQ(layer.IsMaskLayer(), 1);

    ASSERT_NE(layer.AllocImageBuffer(4, 3, 4), nullptr);
    EXPECT_EQ(layer.ImageWidth * layer.ImageHeight * layer.ImageChannels, 48);
    // A zero side yields null and also resets the stored width, so the earlier 4 x 3 size does not
    // linger.
    EXPECT_EQ(layer.AllocImageBuffer(0, 3, 4), nullptr);
    EXPECT_EQ(layer.ImageWidth, 0);

    CQuickBitmap wide;
    MakeBitmap(wide, 1000, 250, [](int, int) { return Rgb{10, 20, 30}; });
    // The preview is a reduced copy that keeps the proportions: 1000 x 250 is halved to 500 x 125.
    layer.SetPreview(wide);
    EXPECT_EQ(layer.GetPreview().GetWidth(), 500);
    EXPECT_EQ(layer.GetPreview().GetHeight(), 125);
}

TEST(CLayer, MissingIconIsGreyAndFilePathIsInTheProgramFolder)
{
    CLayer layer;
    layer.Key = "no-such-icon-key";
    BYTE rgb[4 * 3 * 3];
    // Starting from 0 makes sure that each of the 36 bytes was written by GetIcon.
    std::memset(rgb, 0, sizeof rgb);
    layer.GetIcon(rgb, 4, 3);
    for (BYTE b : rgb)
        ASSERT_EQ(b, 64);

    // Without a subfolder the path is empty, not the program folder itself.
    EXPECT_STREQ(layer.GetFilePath(), "");
    layer.FileSubfolder = "Textures";
    const CString path = layer.GetFilePath();
    const CString expected = CUserData("ZELIM6", 100).GetProgramFolderPath("Textures");
    EXPECT_STREQ(path, expected);
    // Nine characters are the separator and the eight letters of "Textures".
    EXPECT_STREQ(path.Right(9), CString(kPathSeparator) + "Textures");
}

TEST(CLayer, FileExistsForFilesAndFolders)
{
    const CString folder = CUserData("ZELIM6", 100).GetProgramFolderPath("");
    EXPECT_EQ(FileExists(folder), 1);
    EXPECT_EQ(FileExists(CUserData("ZELIM6", 100).GetProgramFolderPath("no-such-file.xyz")), 0);
    // An empty name counts as missing, although an empty subfolder above leads to an existing
    // folder.
    EXPECT_EQ(FileExists(""), 0);
}

TEST(CLayer, ColourConversions)
{
    // The arguments go in as Y, Cb, Cr and come out as R, G, B. With both chroma values at the
    // neutral 127.5 each channel equals Y, here 300 limited to 255.
    double y = 300, cb = 127.5, cr = 127.5;
    YCbCrToRgb(y, cb, cr);
    EXPECT_EQ(y, 255);
    EXPECT_EQ(cb, 255);
    EXPECT_EQ(cr, 255);

    double r = 255, g = 255, b = 255;
    RgbToYCbCr(r, g, b);
    EXPECT_NEAR(r, 255, 1e-9);
    EXPECT_NEAR(g, 127.5, 1e-9);
    EXPECT_NEAR(b, 127.5, 1e-9);

    // The red factor is 1.4022; a value that is not a number becomes 0.
    double y2 = 100, cb2 = 127.5, cr2 = 137.5;
    YCbCrToRgb(y2, cb2, cr2);
    // Cr lies 10 above neutral, so red is 100 + 1.4022 * 10 = 114.022.
    EXPECT_NEAR(y2, 114.022, 1e-9);
    double n = std::numeric_limits<double>::quiet_NaN(), cbn = 127.5, crn = 127.5;
    YCbCrToRgb(n, cbn, crn);
    EXPECT_EQ(n, 0);
}

}  // namespace
