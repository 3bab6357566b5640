// Layered PSD: PackBits rows, blend keys, the byte layout of a small file, files read back by
// psd-tools (layer count, names, blend keys, visibility, opacity and pixels), and the progress
// box heard all through a write and obeyed when it cancels.
#include "app/CPSDWrite4.h"
#include "platform/base/WriteProgress.h"

#include "tests/app/ExportTestSupport.h"
#include "image/CISImageEx.h"
#include "platform/base/IProgressSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kPython = "/usr/bin/python3";

uint32_t Be(const FileBytes& b, size_t at, int size)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v = v << 8 | b[at + size_t(i)];
    return v;
}

// The reader's side of PackBits.
FileBytes Unpack(const BYTE* p, size_t n)
{
    FileBytes out;
    for (size_t i = 0; i < n;) {
        const int8_t c = int8_t(p[i++]);
        if (c >= 0) {
            out.insert(out.end(), p + i, p + i + c + 1);
            i += size_t(c) + 1;
        } else if (c != -128) {
            out.insert(out.end(), size_t(1 - c), p[i++]);
        }
    }
    return out;
}

FileBytes Pack(const FileBytes& row)
{
    FileBytes out(row.size() + row.size() / 3 + 4);
    out.resize(CPSDWrite4::PackBitsRow(row.data(), int(row.size()), out.data()));
    return out;
}

TEST(PackBitsRowTest, RunsAndLiterals)
{
    struct Case {
        const char* name;
        FileBytes row;
        FileBytes packed;
    };
    const Case cases[] = {
        {"128 equal", FileBytes(128, 7), {0x81, 7}},
        {"129 equal", FileBytes(129, 7), {0x81, 7, 0x00, 7}},
        {"1 2 2", {1, 2, 2}, {0x00, 1, 0xFF, 2}},
        {"one byte", {9}, {0x00, 9}},
        {"literal then last", {1, 2, 3}, {0x02, 1, 2, 3}},
        {"two equal", {5, 5}, {0xFF, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pack(c.row), c.packed);
    }
}

TEST(PackBitsRowTest, RandomRowsUnpackToThemselvesWithinTheBound)
{
    std::mt19937 rng(11);
    for (int n : {1, 2, 3, 127, 128, 129, 130, 257, 1000, 30000}) {
        for (int alphabet : {2, 3, 256}) {
            SCOPED_TRACE(std::to_string(n) + " bytes of " + std::to_string(alphabet));
            FileBytes row(static_cast<size_t>(n));
            for (auto& b : row)
                b = BYTE(rng() % unsigned(alphabet));
            const FileBytes packed = Pack(row);
            EXPECT_LE(packed.size(), size_t(n) + size_t(n) / 3 + 4);
            EXPECT_EQ(Unpack(packed.data(), packed.size()), row);
        }
    }
    // The worst case: a one-byte literal before every two-byte run.
    FileBytes worst;
    for (int i = 0; i < 30000 / 3; ++i)
        worst.insert(worst.end(), {BYTE(i % 2 ? 1 : 3), 2, 2});
    const FileBytes packed = Pack(worst);
    EXPECT_EQ(packed.size(), worst.size() / 3 * 4);
    EXPECT_EQ(Unpack(packed.data(), packed.size()), worst);
}

TEST(PsdBlendKeyTest, KeysByBlendIndex)
{
    const char* const keys[31] = {
        "norm", "mul ", "scrn", "over", "dark", "lite", "sLit", "hLit", "diff", "div ", "idiv",
        "lddg", "lbrn", "lLit", "vLit", "pLit", "lLit", "over", "hue ", "sat ", "colr", "lum ",
        "smud", "smud", "div ", "fsub", "dkCl", "lgCl", "fdiv", "diss", "hMix"};
    for (int i = 0; i < 31; ++i)
        EXPECT_STREQ(PsdBlendKey(i), keys[i]) << i;
    for (int i : {-1, 31, 1000})
        EXPECT_STREQ(PsdBlendKey(i), "norm") << i;
}

class CPSDWrite4Test : public ::testing::Test {
protected:
    // A 24-bit or 32-bit image of the test pattern.
    static void MakeImage(CISImageEx& img, int width, int height, int bits, unsigned seed)
    {
        const auto rgb = MakeRgb(width, height, seed);
        ASSERT_EQ(img.CopyFromRGB(rgb.data(), UINT(width), UINT(height)), kImageOk);
        if (bits == 32) {
            ASSERT_EQ(img.ConvertTo32Bit(), kImageOk);
            BYTE* p = img.GetPixels();
            for (int i = 0; i < width * height; ++i)
                p[i * 4 + 3] = BYTE(i * 7);
        }
    }
    ExportFolder m_folder;
};

TEST_F(CPSDWrite4Test, ByteLayoutOfASmallFile)
{
    struct Case {
        const char* name;
        uint32_t extraLength;   // 8 + the padded name field
    };
    const Case cases[] = {{"", 12}, {"abc", 12}, {"abcd", 16}, {"ZELIM 6", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CISImageEx image;
        MakeImage(image, 16, 4, 24, 3);
        PSDLayer layer{&image, 0, 0, c.name, 1};
        CPSDWrite4 psd;
        psd.Layers.push_back(&layer);
        const std::string path = m_folder.Path("out.psd");
        ASSERT_EQ(psd.Write(path.c_str(), image.GetPixels(), 16, 4, 3), kPsdWritten);
        const FileBytes f = ReadBytes(path);
        ASSERT_GT(f.size(), 200u);
        EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "8BPS");
        EXPECT_EQ(Be(f, 4, 2), 1u);
        EXPECT_EQ(Be(f, 12, 2), 3u);
        EXPECT_EQ(Be(f, 14, 4), 4u);
        EXPECT_EQ(Be(f, 18, 4), 16u);
        EXPECT_EQ(Be(f, 22, 2), 8u);
        EXPECT_EQ(Be(f, 24, 2), 3u);
        EXPECT_EQ(Be(f, 26, 4), 0u);
        EXPECT_EQ(Be(f, 30, 4), 14u);
        EXPECT_EQ(std::string(f.begin() + 34, f.begin() + 38), "8BIM");
        EXPECT_EQ(Be(f, 38, 2), 0x0400u);
        EXPECT_EQ(Be(f, 42, 4), 2u);
        const uint32_t layerInfo = Be(f, 52, 4);
        EXPECT_EQ(Be(f, 48, 4), layerInfo + 4);
        EXPECT_EQ(Be(f, 56, 2), 1u);
        // The record: rectangle, four channels, key, flags, extra data.
        EXPECT_EQ(Be(f, 58 + 8, 4), 4u);
        EXPECT_EQ(Be(f, 58 + 12, 4), 16u);
        EXPECT_EQ(Be(f, 58 + 16, 2), 4u);
        EXPECT_EQ(std::string(f.begin() + 58 + 42, f.begin() + 58 + 50), "8BIMmul ");
        EXPECT_EQ(Be(f, 58 + 50, 4), 0xFF000000u);   // opacity 255, clipping, flags, filler
        EXPECT_EQ(Be(f, 58 + 54, 4), c.extraLength);
        EXPECT_EQ(f[58 + 66], std::strlen(c.name));
        // Channel data follows the record: transparency (all 255, packed), then red (a
        // gradient along the row, raw), green (one value a row, packed), blue (noise, raw).
        size_t at = 58 + 54 + 4 + c.extraLength;
        const uint32_t wantLength[4] = {2 + 2 * 4 + 2 * 4, 66, 18, 66};
        const uint32_t wantCode[4] = {1, 0, 1, 0};
        for (int ch = 0; ch < 4; ++ch) {
            SCOPED_TRACE(ch);
            EXPECT_EQ(int16_t(Be(f, 58 + 18 + 6 * size_t(ch), 2)), ch - 1);
            EXPECT_EQ(Be(f, 58 + 20 + 6 * size_t(ch), 4), wantLength[ch]);
            EXPECT_EQ(Be(f, at, 2), wantCode[ch]);
            at += wantLength[ch];
        }
        EXPECT_EQ(at, 56 + layerInfo);
        // The merged planes are packed as a whole: their packed sum beats the raw planes.
        EXPECT_EQ(Be(f, at, 2), 1u);
        size_t packed = 0;
        for (size_t row = 0; row < 3 * 4; ++row)
            packed += Be(f, at + 2 + 2 * row, 2);
        EXPECT_EQ(f.size(), at + 2 + 2 * 3 * 4 + packed);
    }
}

// psd-tools' view of a file: one line per layer, and the pixels of each layer and the merged
// image as raw RGBA files beside it.
std::string ReadWithPsdTools(const std::string& psd, const std::string& folder)
{
    const std::string script = folder + "/read.py";
    const std::string code =
        "import sys\n"
        "from psd_tools import PSDImage\n"
        "psd = PSDImage.open(sys.argv[1])\n"
        "print('size', psd.width, psd.height, len(psd))\n"
        "for i, layer in enumerate(psd):\n"
        "    key = layer._record.blend_mode.value.decode('latin1')\n"
        "    print('layer', i, layer.name + '|' + key + '|', layer.left, layer.top,\n"
        "          layer.width, layer.height, layer.opacity, int(layer.visible))\n"
        "    open('%s/layer%d.raw' % (sys.argv[2], i), 'wb').write(\n"
        "        layer.topil().convert('RGBA').tobytes())\n"
        "open(sys.argv[2] + '/merged.raw', 'wb').write(psd.topil().convert('RGBA').tobytes())\n";
    WriteBytes(script, FileBytes(code.begin(), code.end()));
    int status = 1;
    const std::string out = RunTool(std::string(kPython) + " " + Quoted(script) + " " +
                                        Quoted(psd) + " " + Quoted(folder),
                                    &status);
    return status == 0 ? out : "failed: " + out;
}

// R, G, B, A of an image as a reader gives them (alpha 255 for 24-bit).
FileBytes Rgba(const CISImageEx& img)
{
    FileBytes out;
    const BYTE* p = img.GetPixels();
    const UINT step = img.BitsPerPixel / 8;
    for (UINT i = 0; i < img.Width * img.Height; ++i, p += step)
        out.insert(out.end(), {p[0], p[1], p[2], BYTE(step == 4 ? p[3] : 255)});
    return out;
}

TEST_F(CPSDWrite4Test, PsdToolsReadsLayersNamesKeysAndPixels)
{
    if (!HaveTool(kPython) ||
        RunTool(std::string(kPython) + " -c 'import psd_tools'").find("Error") !=
            std::string::npos)
        GTEST_SKIP() << "psd-tools is not installed";
    const int width = 37, height = 23;
    CISImageEx input, overlay, empty, final;
    MakeImage(input, width, height, 24, 1);
    MakeImage(overlay, 20, 10, 32, 2);
    MakeImage(final, width, height, 24, 3);
    PSDLayer layers[] = {{&input, 0, 0, "IMG_0001.JPG", 0},
                         {&overlay, 3, 2, "", 22},
                         {&empty, 0, 0, "missing", 23},
                         {&final, 0, 0, "ZELIM 6", 31}};
    CPSDWrite4 psd;
    for (PSDLayer& l : layers)
        psd.Layers.push_back(&l);
    psd.UseOpacityTable = 1;
    psd.OpacityTable[1] = 128;
    psd.UseVisibility = 1;
    psd.Visibility = {1, 0, 1, 1};
    const std::string path = m_folder.Path("out.psd");
    ASSERT_EQ(psd.Write(path.c_str(), final.GetPixels(), width, height, 3), kPsdWritten);

    const std::string view = ReadWithPsdTools(path, m_folder.Path(""));
    EXPECT_EQ(view,
              "size 37 23 4\n"
              "layer 0 IMG_0001.JPG|norm| 0 0 37 23 255 1\n"
              "layer 1 |smud| 3 2 20 10 128 0\n"
              "layer 2 missing|smud| 0 0 100 100 0 1\n"
              "layer 3 ZELIM 6|norm| 0 0 37 23 255 1\n");
    EXPECT_EQ(ReadBytes(m_folder.Path("layer0.raw")), Rgba(input));
    EXPECT_EQ(ReadBytes(m_folder.Path("layer1.raw")), Rgba(overlay));
    FileBytes blank;
    for (int i = 0; i < 100 * 100; ++i)
        blank.insert(blank.end(), {0, 0, 0, 255});
    EXPECT_EQ(ReadBytes(m_folder.Path("layer2.raw")), blank);
    EXPECT_EQ(ReadBytes(m_folder.Path("layer3.raw")), Rgba(final));
    EXPECT_EQ(ReadBytes(m_folder.Path("merged.raw")), Rgba(final));

    // The final image alone, as an export without aligned inputs writes it; flat, so packed.
    CISImageEx flat;
    ASSERT_EQ(flat.Create(50, 40, 24), kImageOk);
    std::memset(flat.GetPixels(), 90, 50 * 40 * 3);
    PSDLayer only{&flat, 0, 0, "ZELIM 6", 0};
    CPSDWrite4 single;
    single.Layers.push_back(&only);
    ASSERT_EQ(single.Write(path.c_str(), flat.GetPixels(), 50, 40, 3), kPsdWritten);
    EXPECT_EQ(ReadWithPsdTools(path, m_folder.Path("")),
              "size 50 40 1\nlayer 0 ZELIM 6|norm| 0 0 50 40 255 1\n");
    EXPECT_EQ(ReadBytes(m_folder.Path("layer0.raw")), Rgba(flat));
    EXPECT_EQ(ReadBytes(m_folder.Path("merged.raw")), Rgba(flat));
    EXPECT_LT(ReadBytes(path).size(), 2000u);   // raw planes would take 14 kB
}

TEST_F(CPSDWrite4Test, SidesPastTheFormatsLimitAreRefused)
{
    CISImageEx wide, ok;
    ASSERT_EQ(wide.Create(kPsdMaxSide + 1, 1, 24), kImageOk);
    MakeImage(ok, 8, 8, 24, 4);
    const std::string path = m_folder.Path("out.psd");
    struct Case {
        const char* name;
        CISImageEx* layerImage;
        int width, height;
    };
    const Case cases[] = {{"canvas too wide", &ok, kPsdMaxSide + 1, 1},
                          {"canvas too tall", &ok, 1, kPsdMaxSide + 1},
                          {"layer too wide", &wide, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PSDLayer layer{c.layerImage, 0, 0, "x", 0};
        CPSDWrite4 psd;
        psd.Layers.push_back(&layer);
        // Refused before a merged pixel is read.
        EXPECT_EQ(psd.Write(path.c_str(), ok.GetPixels(), c.width, c.height, 3), kPsdFailed);
        EXPECT_TRUE(m_folder.Names().empty());
    }
}

// A progress box as the writer sees it: what it was told, and a Cancel pressed at the n-th look.
class RecordingBox : public IProgressSink {
public:
    void SetRange(int lower, int upper) override { ranges.emplace_back(lower, upper); }
    int SetPos(int position) override
    {
        EXPECT_TRUE(positions.empty() || lookedSincePosition) << "no look at Cancel in between";
        lookedSincePosition = false;
        positions.push_back(position);
        return 0;
    }
    void SetStatus(const char* text) override { statuses.emplace_back(text); }
    void SetFileName(const char*) override {}
    BOOL CheckCancelButton() override
    {
        ++looks;
        lookedSincePosition = true;
        return looks == cancelAt;
    }

    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
    std::vector<std::string> statuses;
    int looks = 0;
    bool lookedSincePosition = false;
    int cancelAt = 0;   // 0: never
};

// Long enough that every plane takes two bands: the box hears of each.
class CPSDWrite4ProgressTest : public CPSDWrite4Test {
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = kPsdProgressPixels / kWidth + 60;
    void SetUp() override
    {
        // Every band looks at the box, however fast the machine writes.
        m_lookInterval = WriteProgress::SetLookInterval(std::chrono::milliseconds(0));
        MakeImage(m_input, kWidth, kHeight, 24, 5);
        MakeImage(m_final, kWidth, kHeight, 24, 6);
        m_layers[0] = {&m_input, 0, 0, "IMG_0001.JPG", 0};
        m_layers[1] = {&m_final, 0, 0, "ZELIM 6", 0};
    }
    int Write(const std::string& path, IProgressSink* box)
    {
        CPSDWrite4 psd;
        psd.Progress = box;
        for (PSDLayer& l : m_layers)
            psd.Layers.push_back(&l);
        return psd.Write(path.c_str(), m_final.GetPixels(), kWidth, kHeight, 3);
    }
    void TearDown() override { WriteProgress::SetLookInterval(m_lookInterval); }
    CISImageEx m_input, m_final;
    PSDLayer m_layers[2];
    std::chrono::milliseconds m_lookInterval{};
};

TEST_F(CPSDWrite4ProgressTest, TheBoxHearsOfEveryBandAndTheBytesStayTheSame)
{
    const std::string quiet = m_folder.Path("quiet.psd");
    ASSERT_EQ(Write(quiet, nullptr), kPsdWritten);
    RecordingBox box;
    const std::string heard = m_folder.Path("heard.psd");
    ASSERT_EQ(Write(heard, &box), kPsdWritten);
    EXPECT_EQ(ReadBytes(heard), ReadBytes(quiet));

    // Every plane (four a layer, three merged) counted in rows, once packed and once written.
    const int rows = 2 * (2 * 4 + 3) * kHeight;
    ASSERT_EQ(box.ranges, (std::vector<std::pair<int, int>>{{0, rows}}));
    ASSERT_FALSE(box.positions.empty());
    EXPECT_EQ(box.positions.back(), rows);
    int previous = 0;
    int widest = 0;
    for (int p : box.positions) {
        EXPECT_GE(p, previous);
        widest = std::max(widest, p - previous);
        previous = p;
    }
    // Never more than a band of rows between two looks at the box, and more than one band a
    // plane.
    EXPECT_LE(widest * kWidth, kPsdProgressPixels);
    EXPECT_GE(box.positions.size(), size_t(2 * 2 * (2 * 4 + 3)));
    EXPECT_GE(box.looks, int(box.positions.size()));
    EXPECT_EQ(box.statuses, (std::vector<std::string>{"IMG_0001.JPG", "ZELIM 6", "Merged Image"}));

    // Bands done within the look interval pass the box over: it is looked at for each status,
    // at the last rows and once the file is closed, before it takes the name.
    WriteProgress::SetLookInterval(std::chrono::hours(1));
    RecordingBox sparse;
    ASSERT_EQ(Write(m_folder.Path("sparse.psd"), &sparse), kPsdWritten);
    EXPECT_EQ(ReadBytes(m_folder.Path("sparse.psd")), ReadBytes(quiet));
    EXPECT_EQ(sparse.positions, std::vector<int>{rows});
    EXPECT_EQ(sparse.looks, 5);
}

TEST_F(CPSDWrite4ProgressTest, CancelStopsAtOnceAndKeepsTheOldFile)
{
    RecordingBox counted;
    ASSERT_EQ(Write(m_folder.Path("counted.psd"), &counted), kPsdWritten);
    std::filesystem::remove(m_folder.Path("counted.psd"));
    const FileBytes old = {'o', 'l', 'd'};
    const std::string path = m_folder.Path("out.psd");
    struct Case {
        const char* name;
        int look;
    } cases[] = {{"at the first look", 1},
                 {"in the middle", counted.looks / 2},
                 {"at the last look", counted.looks}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, old);
        RecordingBox box;
        box.cancelAt = c.look;
        EXPECT_EQ(Write(path, &box), kPsdCancelled);
        EXPECT_EQ(box.looks, c.look) << "the write went on after Cancel";
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"out.psd"});
    }
}

}  // namespace
