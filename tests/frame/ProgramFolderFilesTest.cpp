// The program folder's build-time files: effect pictures rendered by the stack, the export
// chime and the manual made from the help pages, read back the way a reader takes them apart.
#include "frame/EffectPictures.h"
#include "frame/ExportChime.h"
#include "frame/ManualPdf.h"

#include "effects/CLayerMaster.h"
#include "image/CISImageEx.h"
#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Mean absolute difference per byte. Buffers that are empty or of unequal size give -1, so the
// callers' "greater than 1.0" checks fail on them instead of passing or reading past the end.
double MeanDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

// The scene at icon size, averaged down from twice the size as the icons are.
std::vector<BYTE> SampleAtIconSize()
{
    std::vector<BYTE> rgb;
    CString key;
    // EXPECT is used because gtest's ASSERT macros need a function returning void. After a failure
    // the buffer is still returned, and the caller carries on with whatever it holds.
    EXPECT_TRUE(RenderEffectIcon(kLayerToneMapped, kModuleIconWidth, kModuleIconHeight, rgb, key));
    EXPECT_STREQ(key, "tonemap");
    return rgb;
}

}  // namespace

TEST(ProgramFolderFiles, SampleSceneHasSkySunAndGround)
{
    const int w = 160, h = 100;
    const std::vector<BYTE> rgb = DrawIconSampleScene(w, h);
    ASSERT_EQ(rgb.size(), size_t(w) * h * 3);
    // Pixels are three bytes, red first, with no padding between rows. The size check above (160 *
    // 100 * 3 = 48000) is what makes this offset valid.
    auto at = [&](int x, int y) { return &rgb[(size_t(y) * w + x) * 3]; };
    const BYTE* sky = at(10, 5);
    // For 160 by 100 the probe lands on column 118, row 20. The factors are fractions of the
    // scene's size, so they have to follow the sun if the drawing moves it.
    const BYTE* sun = at(int(0.74 * w), int(0.2 * h));
    const BYTE* ground = at(w / 2, h - 2);
    EXPECT_GT(sky[2], sky[0] + 60) << "a blue sky at the top";
    EXPECT_GT(sun[0], 240);
    EXPECT_GT(sun[1], 230);
    EXPECT_GT(ground[1], ground[2] + 20) << "green ground at the bottom";
}

TEST(ProgramFolderFiles, EffectIconsDifferFromTheSceneAndFromEachOther)
{
    const std::vector<BYTE> sample = SampleAtIconSize();
    // The order matters: the checks after the loop take icons[0] as black and white and icons[1]
    // as inverted.
    const struct {
        int type;
        const char* key;
    } cases[] = {{2, "bw"}, {3, "invert"}, {5, "blur"}, {10, "vignette"}};
    std::vector<std::vector<BYTE>> icons;
    for (const auto& c : cases) {
        std::vector<BYTE> rgb;
        CString key;
        ASSERT_TRUE(RenderEffectIcon(c.type, kModuleIconWidth, kModuleIconHeight, rgb, key)) << c.key;
        EXPECT_STREQ(key, c.key);
        ASSERT_EQ(rgb.size(), size_t(kModuleIconWidth) * kModuleIconHeight * 3) << c.key;
        // The sample is the same scene at the same size, so an effect that did nothing would give
        // a mean near 0 and fail here.
        EXPECT_GT(MeanDifference(rgb, sample), 1.0) << c.key << " looks like the plain scene";
        // Each icon is compared with the ones stored before it, so each pair is checked once: four
        // cases make six comparisons.
        for (size_t i = 0; i < icons.size(); ++i)
            EXPECT_GT(MeanDifference(rgb, icons[i]), 1.0) << c.key << " looks like " << cases[i].key;
        icons.push_back(rgb);
    }
    // Black and white has no colour left; invert turns the blue sky orange.
    for (size_t i = 0; i + 2 < icons[0].size(); i += 3) {
        // Neighbouring channels may differ by 2 to allow for rounding, so red and blue can be up
        // to 4 apart.
        EXPECT_NEAR(icons[0][i], icons[0][i + 1], 2);
        EXPECT_NEAR(icons[0][i + 1], icons[0][i + 2], 2);
    }
    // Both checks read the top-left pixel, which is sky: red above blue once inverted, blue above
    // red in the plain scene.
    EXPECT_GT(icons[1][0], icons[1][2]);
    EXPECT_LT(sample[0], sample[2]);
}

TEST(ProgramFolderFiles, FlatColourSourceShowsTheSceneBesideItAndUnknownTypesFail)
{
    std::vector<BYTE> rgb;
    CString key;
    ASSERT_TRUE(RenderEffectIcon(24, kModuleIconWidth, kModuleIconHeight, rgb, key));
    EXPECT_STREQ(key, "color");
    const std::vector<BYTE> sample = SampleAtIconSize();
    // Byte offsets of the pixel two columns and two rows in from the top-left corner, and of its
    // mirror image at the bottom right. They lie on opposite sides of the diagonal that splits
    // this icon.
    const size_t topLeft = (size_t(2) * kModuleIconWidth + 2) * 3;
    const size_t bottomRight = (size_t(kModuleIconHeight - 3) * kModuleIconWidth + kModuleIconWidth - 3) * 3;
    EXPECT_EQ(std::memcmp(&rgb[topLeft], &sample[topLeft], 3), 0) << "the scene in the top-left half";
    EXPECT_EQ(rgb[bottomRight] + rgb[bottomRight + 1] + rgb[bottomRight + 2], 0) << "the default black";

    // An unknown layer type and a zero width are both refused by the return value. What is left in
    // rgb and key afterwards is not checked.
    EXPECT_FALSE(RenderEffectIcon(40, kModuleIconWidth, kModuleIconHeight, rgb, key));
    EXPECT_FALSE(RenderEffectIcon(2, 0, kModuleIconHeight, rgb, key));
}

TEST(ProgramFolderFiles, ModulesFolderHoldsAPictureForEveryLayerKeyAndThePlugInPicture)
{
    const fs::path folder = testsupport::ProcessTempPath("program_modules") / "Modules";
    std::error_code ec;
    // The folder is removed and not made again, so the writer has to create it. Removing it also
    // clears files of an earlier run, which would upset the count of directory entries below.
    fs::remove_all(folder, ec);
    CString error;
    ASSERT_TRUE(WriteModuleIcons(folder.string().c_str(), error)) << (const char*)error;

    CLayerMaster stack;
    int expected = 1;  // plugin.png
    for (int type = 0; type < stack.GetLayerTypeCount(); ++type) {
        // The created layer is owned here and freed at the end of each round. A type that yields
        // no layer is skipped and expects no picture.
        std::unique_ptr<CLayer> layer(stack.CreateLayer(type));
        if (!layer)
            continue;
        ++expected;
        CISImageEx icon;
        const std::string path = (folder / (std::string((const char*)layer->Key) + ".png")).string();
        ASSERT_EQ(icon.LoadFile(path.c_str(), kFileTypeNone, 0), kImageOk) << path;
        EXPECT_EQ(int(icon.Width), kModuleIconWidth) << path;
        EXPECT_EQ(int(icon.Height), kModuleIconHeight) << path;
    }
    // The exact count catches stray files, and also two layers sharing a key: they would write one
    // picture between them and leave the folder one short.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), expected);

    CISImageEx plugin;
    ASSERT_EQ(plugin.LoadFile((folder / "plugin.png").string().c_str(), kFileTypeNone, 0), kImageOk);
    // The offsets below step three bytes per pixel, which holds only after the conversion to 24
    // bits.
    ASSERT_EQ(plugin.ConvertTo24Bit(), kImageOk);
    const BYTE* corner = plugin.GetPixels();
    const BYTE* centre = plugin.GetPixels() + size_t(kModuleIconHeight / 2) * plugin.GetRowBytes() +
                         size_t(kModuleIconWidth / 2) * 3;
    EXPECT_LT(corner[0] + corner[1] + corner[2], 200) << "dark ground";
    EXPECT_GT(int(centre[0]), int(centre[2]) + 80) << "an orange piece in the middle";

    // A folder that cannot be made is a reported failure.
    const fs::path blocker = testsupport::ProcessTempPath("program_modules_file");
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and on
    // disk before the writer tries to use its path as a folder.
    std::ofstream(blocker) << "a file where the folder goes";
    EXPECT_FALSE(WriteModuleIcons((blocker / "Modules").string().c_str(), error));
    EXPECT_NE(std::string((const char*)error).find("Cannot write"), std::string::npos);
}

namespace {

// Puts a little-endian value together byte by byte, so the result does not depend on the machine's
// byte order: 10 00 00 00 in hex gives 16. There is no bounds check, so callers must make sure
// that at + 3 is inside the buffer.
uint32_t U32(const std::vector<BYTE>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<BYTE>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// Compares exactly four characters without the terminator, so shorter tags are padded, as in "fmt
// " with its space.
bool Tag(const std::vector<BYTE>& b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

}  // namespace

TEST(ProgramFolderFiles, ChimeIsAShortMonoPcmWaveThatStartsAndEndsQuietly)
{
    const std::vector<BYTE> wav = MakeChimeWave();
    // The fixed header is 12 bytes of RIFF head, 24 of format chunk and 8 of data chunk head, 44
    // in all. This has to be an ASSERT, since the reads below index the vector unchecked.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_TRUE(Tag(wav, 0, "RIFF"));
    // The RIFF size leaves out the tag and the size field itself, hence 8 less than the whole.
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_TRUE(Tag(wav, 8, "WAVE"));
    EXPECT_TRUE(Tag(wav, 12, "fmt "));
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1) << "PCM";
    EXPECT_EQ(U16(wav, 22), 1) << "mono";
    EXPECT_EQ(U32(wav, 24), uint32_t(kChimeSampleRate));
    // One channel of two bytes per sample: the byte rate is twice the sample rate and the block
    // align is 2.
    EXPECT_EQ(U32(wav, 28), uint32_t(kChimeSampleRate * 2)) << "byte rate";
    EXPECT_EQ(U16(wav, 32), 2) << "block align";
    EXPECT_EQ(U16(wav, 34), 16) << "bits";
    ASSERT_TRUE(Tag(wav, 36, "data"));
    const uint32_t bytes = U32(wav, 40);
    // The sample loop trusts this length, so a mismatch must stop the test before any sample is
    // read.
    ASSERT_EQ(bytes, wav.size() - 44);
    const size_t samples = bytes / 2;
    const double seconds = double(samples) / kChimeSampleRate;
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.0);

    // The cast through int16_t restores the sign: the bytes FF FF become -1, not 65535.
    auto sample = [&](size_t i) { return int(int16_t(U16(wav, 44 + 2 * i))); };
    int peak = 0, lateSecondHalf = 0;
    for (size_t i = 0; i < samples; ++i) {
        peak = std::max(peak, std::abs(sample(i)));
        // The window is the second quarter of the sound, strictly between samples / 4 and samples
        // / 2, not its second half.
        if (i > samples / 4 && i < samples / 2)
            lateSecondHalf = std::max(lateSecondHalf, std::abs(sample(i)));
    }
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
    EXPECT_GT(lateSecondHalf, 1000) << "the second tone rings on";
    EXPECT_LT(std::abs(sample(0)), 200) << "no click at the start";
    EXPECT_EQ(sample(samples - 1), 0) << "faded out at the end";
}

TEST(ProgramFolderFiles, HelpPageTextKeepsParagraphsListsEntitiesAndLocalLinks)
{
    // The input packs several rules together: a line break and spaces inside a paragraph shrink to
    // one space, list items without closing tags still end, and the heading that repeats the title
    // is not a paragraph. The link to eye.htm occurs twice and is listed once, while "manual" is
    // not listed at all.
    const HelpPageText page = ParseHelpPage(
        "<html><head><title>4. Tone &amp; Map</title></head><body>\n<h3>4. Tone &amp; Map</h3>\n"
        "<p>Pick a\n   <b>method</b>:</p><ul><li><a href=\"eye.htm\">Eye</a><li><a href=\"manual\">PDF</a>"
        "</ul><p>See <a href=\"eye.htm\">again</a> &lt;here&gt;.</p></body></html>");
    EXPECT_EQ(page.title, "4. Tone & Map");
    const std::vector<std::string> paragraphs{"Pick a method:", "- Eye", "- PDF", "See again <here>."};
    EXPECT_EQ(page.paragraphs, paragraphs);
    EXPECT_EQ(page.links, std::vector<std::string>{"eye.htm"});
}

namespace {

// The PDF's objects found through its cross-reference table, by number.
struct PdfLayout {
    bool valid = false;
    std::vector<std::string> objects;
    std::string failure;
};

// Reads from the end as a PDF reader does: startxref gives the table, the table gives each
// object's offset, and each offset must land on that object's header. The first mismatch returns
// with valid still false and the reason in failure.
PdfLayout ReadPdf(const std::vector<BYTE>& bytes)
{
    PdfLayout out;
    const std::string pdf(bytes.begin(), bytes.end());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (pdf.rfind("%PDF-1.", 0) != 0) {
        out.failure = "no header";
        return out;
    }
    const size_t start = pdf.rfind("startxref\n");
    // The header check has already proved at least 7 bytes, so size() - 6 cannot wrap.
    if (start == std::string::npos || pdf.substr(pdf.size() - 6) != "%%EOF\n") {
        out.failure = "no trailer";
        return out;
    }
    const size_t xref = std::strtoul(pdf.c_str() + start + 10, nullptr, 10);
    if (pdf.compare(xref, 7, "xref\n0 ") != 0) {
        out.failure = "startxref does not point at the table";
        return out;
    }
    // The count includes the free entry 0, so a count of 5 means objects 1 to 4.
    const size_t count = std::strtoul(pdf.c_str() + xref + 7, nullptr, 10);
    // Skips "xref\n" and then the rest of the "0 count" line, which puts entry on the free entry.
    size_t entry = pdf.find('\n', xref + 5) + 1;
    if (pdf.compare(entry, 20, "0000000000 65535 f \n") != 0) {
        out.failure = "bad free entry";
        return out;
    }
    for (size_t n = 1; n < count; ++n) {
        // Entries are exactly 20 bytes: ten offset digits, then the ten characters compared below.
        // The first step moves from the free entry to object 1.
        entry += 20;
        if (pdf.compare(entry + 10, 10, " 00000 n \n") != 0) {
            out.failure = "bad entry " + std::to_string(n);
            return out;
        }
        // Base 10 is given explicitly, so the leading zeros do not make the number octal, and
        // parsing stops at the space after the digits.
        const size_t offset = std::strtoul(pdf.c_str() + entry, nullptr, 10);
        const std::string head = std::to_string(n) + " 0 obj\n";
        if (pdf.compare(offset, head.size(), head) != 0) {
            out.failure = "entry " + std::to_string(n) + " points elsewhere";
            return out;
        }
        const size_t end = pdf.find("\nendobj\n", offset);
        // Object n is stored at index n - 1, without its header line and endobj. The tests'
        // objects[1] is therefore object 2.
        out.objects.push_back(pdf.substr(offset + head.size(), end - offset - head.size()));
    }
    // The search starts at the last table entry, so the trailer must follow the table and repeat
    // the same count.
    if (pdf.find("trailer\n<< /Size " + std::to_string(count) + " /Root 1 0 R", entry) == std::string::npos) {
        out.failure = "trailer size";
        return out;
    }
    out.valid = true;
    return out;
}

// The content streams of the pages, checked against their /Length.
std::vector<std::string> PageStreams(const PdfLayout& pdf)
{
    std::vector<std::string> streams;
    for (const std::string& object : pdf.objects) {
        // Streams are recognised by /Length being the first key of the dictionary. An object that
        // put another key first would be skipped silently.
        if (object.rfind("<< /Length ", 0) != 0)
            continue;
        const size_t length = std::strtoul(object.c_str() + 11, nullptr, 10);
        const size_t data = object.find("stream\n") + 7;
        // Exactly "endstream" must remain after length bytes. A length one too small would leave
        // an extra character in front of it, and one too large would cut off its first letter.
        EXPECT_EQ(object.substr(data + length), "endstream") << "the stream's length is wrong";
        streams.push_back(object.substr(data, length));
    }
    return streams;
}

}  // namespace

TEST(ProgramFolderFiles, ManualPdfIsWellFormedOnePagePerStepAndLongTextRunsOn)
{
    std::string longParagraph;
    for (int i = 0; i < 40; ++i)
        longParagraph += "wrapping ";
    // Sixty paragraphs of forty words each fill more than one sheet.
    const std::vector<ManualPage> pages{{"1. Files", {"Add (the) files \\ here.", "- one item", "## A topic", "Text."}},
                                        {"2. Align", {"Short."}},
                                        {"3. Long", std::vector<std::string>(60, longParagraph)}};
    const PdfLayout pdf = ReadPdf(MakeManualPdf("Test Manual", pages));
    ASSERT_TRUE(pdf.valid) << pdf.failure;
    const std::vector<std::string> streams = PageStreams(pdf);
    // The first two steps take a sheet each, so streams[2] starts the long step and streams[3] is
    // its continuation, probed below. More than three streams must exist before that index is
    // used.
    ASSERT_GT(streams.size(), 3u);
    EXPECT_NE(pdf.objects[1].find("/Count " + std::to_string(streams.size())), std::string::npos);
    EXPECT_NE(pdf.objects[2].find("/BaseFont /Helvetica "), std::string::npos);
    EXPECT_NE(streams[0].find("(1. Files) Tj"), std::string::npos);
    // PDF strings escape brackets and backslashes with a backslash, and the C++ literal doubles
    // each one again. The single backslash of the input is two in the file and four here.
    EXPECT_NE(streams[0].find("(Add \\(the\\) files \\\\ here.) Tj"), std::string::npos) << streams[0];
    EXPECT_NE(streams[0].find("/F2 13.00 Tf"), std::string::npos) << "the topic heading in bold";
    EXPECT_NE(streams[1].find("(2. Align) Tj"), std::string::npos);
    EXPECT_NE(streams[3].find("(3. Long \\(continued\\)) Tj"), std::string::npos);
    EXPECT_NE(streams[3].find("(Test Manual - page 4) Tj"), std::string::npos);
    // Every line stays inside the page's margins.
    for (const std::string& stream : streams)
        for (size_t at = stream.find(" Td "); at != std::string::npos; at = stream.find(" Td ", at + 1)) {
            // The two coordinates stand between " Tf " and " Td ". Searching backwards from Td
            // finds the nearest font operator, and 4 skips its text.
            const size_t lineStart = stream.rfind(" Tf ", at) + 4;
            double x = 0, y = 0;
            ASSERT_EQ(std::sscanf(stream.c_str() + lineStart, "%lf %lf", &x, &y), 2);
            EXPECT_GE(y, 30.0);
            EXPECT_LE(y, 842.0 - 64.0);
        }
}

TEST(ProgramFolderFiles, ManualFromTheHelpPagesHasTheFiveStepsWithTheirTopics)
{
    std::vector<ManualPage> pages;
    CString error;
    // The path is relative, so this test depends on the working directory it is started from.
    ASSERT_TRUE(BuildManualFromHelp("../resources/help", pages, error)) << (const char*)error;
    // The loop below indexes five titles and five pages, so any other count has to stop the test
    // here.
    ASSERT_EQ(pages.size(), 5u);
    const char* titles[] = {"1. Load Files", "2. Align", "3. HDR Tuning", "4. Tone-Mapping", "5. Effects"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pages[i].title, titles[i]);
        EXPECT_FALSE(pages[i].paragraphs.empty()) << titles[i];
    }
    // Index 3 is the fourth step. The topic must be a whole paragraph of its own, since std::find
    // compares complete strings.
    const auto& tonemap = pages[3].paragraphs;
    EXPECT_NE(std::find(tonemap.begin(), tonemap.end(), "## Eye-catching"), tonemap.end());
    const PdfLayout pdf = ReadPdf(MakeManualPdf("ZELIM 6 User Manual", pages));
    ASSERT_TRUE(pdf.valid) << pdf.failure;

    EXPECT_FALSE(BuildManualFromHelp("no-such-help-folder", pages, error));
    EXPECT_NE(std::string((const char*)error).find("files.htm"), std::string::npos);
}
