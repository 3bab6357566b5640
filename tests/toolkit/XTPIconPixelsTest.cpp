// The icon store's pixel rules, image assignment, nearest width, toolbar layout and the
// archive's bitmap record.
#include "toolkit/common/XTPIconPixels.h"

#include "platform/base/CMemFile.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Takes the channels as r, g, b, a but stores them as b, g, r, a, the byte order of a 32-bit DIB.
// Index 2 is therefore red and index 0 blue in the checks below.
Bytes Pixel(BYTE r, BYTE g, BYTE b, BYTE a)
{
    return {b, g, r, a};
}

}  // namespace

TEST(XTPIconPixelsTest, AlphaGeneratorsKeepAlphaAndFollowTheirRules)
{
    struct Case {
        BYTE r, g, b;
        BYTE faded, grey;
    };
    const Case cases[] = {
        {255, 255, 255, 255, 255}, {0, 0, 0, 76, 0},     {255, 0, 0, 255, 139},
        {0, 255, 0, 255, 195},     {0, 0, 255, 255, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        Bytes faded = Pixel(c.r, c.g, c.b, 200);
        XTPFadeAlphaPixels(faded.data(), 1);
        // Each channel fades on its own; 0 goes to 76, 255 stays.
        EXPECT_EQ(faded[2], c.r ? 255 : 76);
        EXPECT_EQ(faded[1], c.g ? 255 : 76);
        EXPECT_EQ(faded[0], c.b ? 255 : 76);
        EXPECT_EQ(faded[3], 200);
        // The grey values fit a weighted brightness under a square root. Pure red weighs 0.299, so
        // 255 x 0.299^0.5 = 139.4 gives 139; green with 0.587 gives 195 and blue with 0.114 gives
        // 86.
        Bytes grey = Pixel(c.r, c.g, c.b, 17);
        XTPDisableAlphaPixels(grey.data(), 1);
        EXPECT_EQ(grey, Pixel(c.grey, c.grey, c.grey, 17));
    }
    EXPECT_EQ(XTPDisabledGrey(128, 128, 128), 180);  // 255 x (128/255)^0.5 = 180.67
}

TEST(XTPIconPixelsTest, IconGeneratorsChangeOnlyOpaquePixels)
{
    Bytes colour = {10, 20, 30, 0, 10, 20, 30, 0};
    // A black mask pixel marks an opaque icon pixel and a white one a transparent pixel. Both
    // colour pixels start out equal, so any difference afterwards comes from the mask.
    const Bytes mask = {0, 0, 0, 0, 255, 255, 255, 0};
    Bytes faded = colour;
    XTPFadeIconPixels(faded.data(), mask.data(), 2);
    // 10 x 0.7 + 76.5 = 83.5 becomes 83, and 20 and 30 become 90 and 97 in the same way.
    EXPECT_EQ(faded, (Bytes{83, 90, 97, 0, 10, 20, 30, 0}));  // trunc(c x 0.7 + 76.5)
    Bytes shadow = colour;
    XTPShadowIconPixels(shadow.data(), mask.data(), 2, RGB(1, 2, 3));
    EXPECT_EQ(shadow, (Bytes{3, 2, 1, 0, 10, 20, 30, 0}));
    Bytes grey = colour;
    XTPDisableIconPixels(grey.data(), mask.data(), 2);
    // The bytes are stored blue first, so 10, 20, 30 is red 30, green 20, blue 10.
    const BYTE g = XTPDisabledGrey(30, 20, 10);
    EXPECT_EQ(grey, (Bytes{g, g, g, 0, 10, 20, 30, 0}));
}

TEST(XTPIconPixelsTest, ColourHelpers)
{
    // Each channel moves by the given share of its distance to 255 and is cut down: 100 + 155 x
    // 0.3 = 146.5 gives 146, and 0 gives 76.
    EXPECT_EQ(LightenColor(RGB(0, 100, 255), 0.3), RGB(76, 146, 255));
    EXPECT_EQ(LightenColor(RGB(10, 20, 30), 0.0), RGB(10, 20, 30));
    // Three quarters of each channel, cut down: 101 x 0.75 = 75.75 gives 75.
    EXPECT_EQ(XTPShadowColor(RGB(255, 101, 4)), RGB(191, 75, 3));
    Bytes p = {255, 128, 3, 128, 200, 200, 200, 0, 9, 9, 9, 255};
    XTPShadowAlphaPixels(p.data(), 1, RGB(1, 2, 3));
    EXPECT_EQ(Bytes(p.begin(), p.begin() + 4), (Bytes{3, 2, 1, 128}));
    p = {255, 128, 3, 128, 200, 200, 200, 0, 9, 9, 9, 255};
    XTPPremultiplyPixels(p.data(), 3);
    // With alpha 128 the channel 128 becomes 64 (64.25) and 3 becomes 1 (1.5). Alpha 0 clears the
    // colour and alpha 255 leaves it as it was.
    EXPECT_EQ(p, (Bytes{128, 64, 1, 128, 0, 0, 0, 0, 9, 9, 9, 255}));  // floor(v x a / 255)
}

TEST(XTPIconPixelsTest, SplitStripSendsRunKToSectionK)
{
    // Two rows of three 2-pixel sections; pixel value = its x, row in alpha.
    Bytes strip;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            strip.insert(strip.end(), {BYTE(x), 0, 0, BYTE(y)});
    auto sections = XTPSplitStrip(strip.data(), 6, 2, 2);
    ASSERT_EQ(sections.size(), 3u);
    // Section 2 holds columns 4 and 5: first both pixels of row 0, then both of row 1, so each
    // section is a complete small image.
    EXPECT_EQ(sections[2], (Bytes{4, 0, 0, 0, 5, 0, 0, 0, 4, 0, 0, 1, 5, 0, 0, 1}));
    EXPECT_TRUE(XTPSplitStrip(strip.data(), 6, 2, 4).empty());  // not a multiple
    EXPECT_TRUE(XTPSplitStrip(strip.data(), 6, 2, 0).empty());
}

TEST(XTPIconPixelsTest, WhichImageServesWhichCommand)
{
    using Served = std::vector<std::pair<UINT, int>>;
    // The same kind of list gives different results depending on the image count. With 3 images
    // the zero uses up image 1 and 101 gets image 2; with 4 images the zero is skipped and 101
    // gets image 1.
    const UINT toolbar[] = {100, 0, 101};
    const UINT exact[] = {7, 0, 9};
    struct Case {
        const char* name;
        int images;
        const UINT* ids;
        int count;
        Served expected;
    };
    const Case cases[] = {
        {"no list: image i is ID i", 3, nullptr, 0, {{0, 0}, {1, 1}, {2, 2}}},
        {"exact count: a zero entry takes its image", 3, toolbar, 3, {{100, 0}, {0, 1}, {101, 2}}},
        {"fewer IDs than images skip zeros", 4, toolbar, 3, {{100, 0}, {101, 1}}},
        {"exact count maps zero to command 0", 3, exact, 3, {{7, 0}, {0, 1}, {9, 2}}},
        {"entries beyond the images are ignored", 1, toolbar, 3, {{100, 0}}},
        {"no images", 0, toolbar, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XTPAssignImages(c.images, c.ids, c.count), c.expected);
    }
}

TEST(XTPIconPixelsTest, NearestWidth)
{
    const int widths[] = {16, 32, 48};
    EXPECT_EQ(XTPNearestWidth(widths, 3, 24), 0);  // equal distance: the first
    // 40 lies 8 away from both 32 and 48, so the tie goes to the earlier entry here too.
    EXPECT_EQ(XTPNearestWidth(widths, 3, 40), 1);
    EXPECT_EQ(XTPNearestWidth(widths, 3, 100), 2);
    // -1 tells an empty list apart from index 0, which is a valid answer.
    EXPECT_EQ(XTPNearestWidth(widths, 0, 16), -1);
}

TEST(XTPIconPixelsTest, ToolBarResourceLayout)
{
    // Little-endian 16-bit words: version 1, width 16, height 15, three items, then the items 100,
    // 0 and 101. The zero is a separator and does not appear in the parsed IDs.
    const Bytes data = {1, 0, 16, 0, 15, 0, 3, 0, 100, 0, 0, 0, 101, 0};
    XTPToolBarInfo info;
    ASSERT_TRUE(XTPParseToolBarResource(data.data(), data.size(), info));
    EXPECT_EQ(info.ids, (std::vector<UINT>{100, 101}));
    EXPECT_EQ(info.cx, 16);
    EXPECT_EQ(info.cy, 15);
    // Four header words and three items need 14 bytes, so 13 must be refused. The 6 bytes tried
    // next do not even hold the 8-byte header.
    EXPECT_FALSE(XTPParseToolBarResource(data.data(), data.size() - 1, info));  // cut short
    EXPECT_FALSE(XTPParseToolBarResource(data.data(), 6, info));
    EXPECT_FALSE(XTPParseToolBarResource(nullptr, 0, info));
}

namespace {

XTPBitmapRecord Record32(int width, int height)
{
    XTPBitmapRecord record;
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    std::memcpy(record.header, &h, sizeof(h));
    // Rows of 32-bit pixels need no padding, so width x height x 4 is the exact size.
    record.pixels.resize(static_cast<size_t>(width) * height * 4);
    // The factor is odd, so the values repeat only after 256 bytes, and bytes read back from a
    // shifted position would not match.
    for (size_t i = 0; i < record.pixels.size(); ++i)
        record.pixels[i] = static_cast<BYTE>(i * 7);
    record.empty = false;
    return record;
}

// The archive exception's cause, or -1 when the record reads.
int Load(Bytes bytes, XTPBitmapRecord* out = nullptr)
{
    // The file works on the by-value copy of the bytes, which lives until this function returns.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        XTPBitmapRecord r = XTPReadBitmapRecord(ar);
        if (out)
            *out = r;
    } catch (CArchiveException* e) {
        // Read before Delete, which frees the exception.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

TEST(XTPIconPixelsTest, BitmapRecordRoundTripAndLayout)
{
    const XTPBitmapRecord record = Record32(2, 3);
    const Bytes bytes = StoreWith([&](CArchive& ar) { XTPWriteBitmapRecord(ar, record); });
    // A size word, the 52-byte header, a pixel size word and 2 x 3 x 4 = 24 bytes of pixels.
    ASSERT_EQ(bytes.size(), 2u + 52 + 2 + 24);
    EXPECT_EQ(bytes[0], 52);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[54], 24);  // pixel size
    XTPBitmapRecord back;
    ASSERT_EQ(Load(bytes, &back), -1);
    EXPECT_FALSE(back.empty);
    EXPECT_EQ(back.pixels, record.pixels);
    EXPECT_EQ(std::memcmp(back.header, record.header, 52), 0);

    const Bytes none = StoreWith([](CArchive& ar) { XTPWriteBitmapRecord(ar, XTPBitmapRecord{}); });
    // An empty record is just a size word of zero, with no header or pixel size after it.
    EXPECT_EQ(none, (Bytes{0, 0}));
    ASSERT_EQ(Load(none, &back), -1);
    EXPECT_TRUE(back.empty);
}

TEST(XTPIconPixelsTest, UntrustworthyBitmapRecordsRaiseTheArchiveException)
{
    // Changes the header of a good 2 x 2 record and stores it again. The 16 pixel bytes stay as
    // they were, so only the edited field can cause a refusal.
    auto edit = [](const std::function<void(BITMAPINFOHEADER&)>& change) {
        XTPBitmapRecord r = Record32(2, 2);
        BITMAPINFOHEADER h;
        std::memcpy(&h, r.header, sizeof(h));
        change(h);
        std::memcpy(r.header, &h, sizeof(h));
        return StoreWith([&](CArchive& ar) { XTPWriteBitmapRecord(ar, r); });
    };
    Bytes wrongSize = edit([](BITMAPINFOHEADER&) {});
    // The low byte of the leading size word, which was 52.
    wrongSize[0] = 40;
    Bytes tooManyPixels = edit([](BITMAPINFOHEADER&) {});
    // One byte is also added, so the stream really holds 17 bytes. The refusal then comes from the
    // count and not from running out of data.
    tooManyPixels[54] = 17;  // 16 needed
    tooManyPixels.push_back(0);
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"header size 40", wrongSize, CArchiveException::badIndex},
        {"zero width", edit([](auto& h) { h.biWidth = 0; }), CArchiveException::badIndex},
        {"negative height", edit([](auto& h) { h.biHeight = -2; }), CArchiveException::badIndex},
        {"huge", edit([](auto& h) { h.biWidth = h.biHeight = 100000; }),
         CArchiveException::badIndex},
        {"depth 7", edit([](auto& h) { h.biBitCount = 7; }), CArchiveException::badIndex},
        {"colour table beyond 256", edit([](auto& h) { h.biClrUsed = 1000; }),
         CArchiveException::badIndex},
        {"more pixels than the header needs", tooManyPixels, CArchiveException::badIndex},
        {"fewer pixels are fine",
         [&] {
             Bytes b = edit([](auto&) {});
             // Both the declared size and the data shrink to 8 bytes, half of what the header
             // needs, and the record still loads.
             b[54] = 8;
             b.resize(b.size() - 8);
             return b;
         }(),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), c.cause);
    }
    Bytes truncated = edit([](auto&) {});
    // The record still declares 16 pixel bytes but holds 13. The header and size pass their
    // checks, so the cause is the end of the file and not badIndex.
    truncated.resize(truncated.size() - 3);
    EXPECT_EQ(Load(truncated), CArchiveException::endOfFile);
}
