// JPEG with EXIF: the user-comment form, and files read back by an outside reader: the four
// texts, the thumbnail, resolution, sampling, quality, and the tags and markers of an input.
#include "app/JpegExifWriter.h"

#include "tests/app/ExportTestSupport.h"
#include "image/CISImageEx.h"
#include "platform/is6/is6Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>

namespace {

// "Tag: value" lines of exiftool -S for the tags asked.
std::map<std::string, std::string> ExifTool(const std::string& args, const std::string& path)
{
    std::map<std::string, std::string> tags;
    // The arguments go into the command line as they are, so callers quote values with blanks
    // themselves; the path is quoted here.
    std::istringstream lines(RunTool("exiftool -S " + args + " " + Quoted(path)));
    std::string line;
    while (std::getline(lines, line)) {
        // The split is at the first colon followed by a blank, so the colons in a value such as
        // "2015:06:01 10:00:00" do no harm. Lines without that separator are skipped. A tag the
        // file lacks has no entry, which is why absence is tested with count: indexing the map
        // would add an empty one.
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            tags[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return tags;
}

// Application and comment segments of a JPEG, in file order, up to the first scan.
struct Segment {
    int marker;
    // The bytes behind the marker and the two length bytes.
    FileBytes payload;
};
std::vector<Segment> Segments(const FileBytes& f)
{
    std::vector<Segment> out;
    // The first two bytes are the start-of-image marker, which has no length field.
    size_t i = 2;
    while (i + 4 <= f.size() && f[i] == 0xFF) {
        const int marker = f[i + 1];
        // The length is stored high byte first and counts its own two bytes but not the marker.
        // For FF FE 00 05 it is 5, so the payload is the 3 bytes from i + 4 on, and the next
        // segment begins at i + 7.
        const size_t length = size_t(f[i + 2]) << 8 | f[i + 3];
        // Entropy-coded data follows the scan header and cannot be walked by lengths. A segment
        // that claims more bytes than the file has also ends the walk, and those found so far are
        // returned.
        if (marker == 0xDA || i + 2 + length > f.size())
            break;
        if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE)
            out.push_back({marker, FileBytes(f.begin() + long(i) + 4,
                                             f.begin() + long(i + 2 + length))});
        i += 2 + length;
    }
    return out;
}

// The length is passed separately because the signatures contain zero bytes: "JFIF" is compared
// over 5 bytes with its terminator, "Exif" over 6 with two zeros. A payload shorter than n does
// not match.
bool StartsWith(const FileBytes& payload, const char* text, size_t n)
{
    return payload.size() >= n && std::memcmp(payload.data(), text, n) == 0;
}

class JpegExifWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The results are judged by this outside reader, so without it the tests are skipped and
        // do not count as failed.
        if (!HaveTool("exiftool"))
            GTEST_SKIP() << "exiftool is not installed";
        MakeBitmap(m_image, 64, 48, 1);
        MakeBitmap(m_thumb, 40, 30, 2);
    }
    CQuickBitmap m_image;
    CQuickBitmap m_thumb;
    ExportFolder m_folder;
};

TEST(MakeExifAsciiCommentTest, CharacterCodeThenTextWithoutTerminator)
{
    // A value that fits no result, so the checks below show that the call sets the length itself.
    UINT length = 99;
    auto empty = MakeExifAsciiComment("", length);
    // An empty text still gets the 8 bytes of the character code: "ASCII" and three zeros.
    ASSERT_EQ(length, 8u);
    EXPECT_EQ(std::memcmp(empty.get(), "ASCII\0\0\0", 8), 0);

    auto text = MakeExifAsciiComment("ZELIM v.6, hi", length);
    // 8 bytes of code plus the 13 characters of the text; a stored terminator would make it 22.
    ASSERT_EQ(length, 21u);
    EXPECT_EQ(std::memcmp(text.get(), "ASCII\0\0\0ZELIM v.6, hi", 21), 0);
}

TEST_F(JpegExifWriterTest, TextsReachTheFileAsTheProgramFormsThem)
{
    struct Case {
        const char *comment, *name, *copyright, *description;
        // A null wantCopyright means that the tag must be missing altogether, not present and
        // empty.
        const char *wantComment, *wantName, *wantCopyright, *wantDescription;
    };
    const Case cases[] = {
        {"", "", "", "", "ZELIM v.6, ", "ZELIM6:", nullptr, "Tone-Mapped Image"},
        {"late light", "IMG_0042.JPG", "Me Copyright 2015", "HDR Tone-Mapped with ZELIM6",
         "ZELIM v.6, late light", "ZELIM6:IMG_0042.JPG", "Me Copyright 2015",
         "HDR Tone-Mapped with ZELIM6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantName);
        const std::string path = m_folder.Path("out.jpg");
        ASSERT_EQ(WriteJpegWithExif("", path.c_str(), m_thumb, m_image, 0, 72, c.comment,
                                    c.name, c.copyright, c.description, 0),
                  0);
        auto tags = ExifTool("-UserComment -DocumentName -Copyright -ImageDescription", path);
        EXPECT_EQ(tags["DocumentName"], c.wantName);
        EXPECT_EQ(tags["ImageDescription"], c.wantDescription);
        if (c.wantCopyright)
            EXPECT_EQ(tags["Copyright"], c.wantCopyright);
        else
            EXPECT_EQ(tags.count("Copyright"), 0u);
        // The comment as stored: the character code, then the text, counted without a
        // terminator (trailing blanks are trimmed from the reader's value, not from the file).
        const std::string dump = RunTool("exiftool -v3 " + Quoted(path));
        // The 8 is the character code in front of the text. The first row expects 11 + 8 = 19
        // bytes, trailing blank included.
        const std::string count = std::to_string(std::strlen(c.wantComment) + 8);
        const size_t tag = dump.find("Tag 0x9286 (" + count + " bytes, undef[" + count + "])");
        ASSERT_NE(tag, std::string::npos) << dump;
        // The distance is unsigned, so if the code bytes are not found, npos minus tag is huge and
        // the check fails as it should.
        EXPECT_LT(dump.find("41 53 43 49 49 00 00 00", tag) - tag, 200u) << dump.substr(tag, 200);
        // Nothing else of the writer's work is left in the folder.
        EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"out.jpg"});
    }
}

TEST_F(JpegExifWriterTest, ThumbnailResolutionSamplingAndQuality)
{
    struct Case {
        int thumbWidth, thumbHeight;   // picture handed in
        int wantWidth, wantHeight;     // stored thumbnail
        int enhanced, dpi;
        const char* sampling;
    };
    // Wide pictures are fitted into 160 x 120, the others into 120 x 160, with their proportions
    // kept. 400 x 300 shrinks by 0.4 to 160 x 120, 300 x 300 by 0.4 to 120 x 120, and 60 x 200 by
    // 0.8 to 48 x 160.
    const Case cases[] = {
        {400, 300, 160, 120, 0, 72, "2 2"},
        {300, 300, 120, 120, 1, 300, "1 1"},   // square: fitted into 120 x 160
        {60, 200, 48, 160, 1, 96, "1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.thumbWidth) + "x" + std::to_string(c.thumbHeight));
        CQuickBitmap thumb;
        MakeBitmap(thumb, c.thumbWidth, c.thumbHeight, 3);
        const std::string path = m_folder.Path("out.jpg");
        ASSERT_EQ(WriteJpegWithExif("", path.c_str(), thumb, m_image, c.enhanced, c.dpi, "",
                                    "", "", "", 0),
                  0);
        auto tags = ExifTool("-n -JFIF:XResolution -JFIF:YResolution -JFIF:ResolutionUnit "
                             "-YCbCrSubSampling -JPEGQualityEstimate -ImageWidth -ImageHeight "
                             "-ThumbnailLength",
                             path);
        EXPECT_EQ(tags["XResolution"], std::to_string(c.dpi));
        EXPECT_EQ(tags["YResolution"], std::to_string(c.dpi));
        EXPECT_EQ(tags["ResolutionUnit"], "1");
        // The enhanced setting stores colour at full resolution, "1 1"; without it colour is
        // halved in both directions, "2 2".
        EXPECT_EQ(tags["YCbCrSubSampling"], c.sampling);
        EXPECT_EQ(tags["JPEGQualityEstimate"], "95");
        EXPECT_EQ(tags["ImageWidth"], "64");
        EXPECT_EQ(tags["ImageHeight"], "48");
        // Both EXIF directories state the picture's density, the thumbnail's none of its own;
        // per inch is 2 there.
        const JpegResolutions r = ReadJpegResolutions(ReadBytes(path));
        EXPECT_EQ(r.jfifX, c.dpi);
        ExpectExifDensity(r, c.dpi);

        const std::string thumbPath = m_folder.Path("thumb.jpg");
        const std::string thumbBytes = RunTool("exiftool -b -ThumbnailImage " + Quoted(path));
        // The thumbnail is saved as a file of its own so that its size and quality are read from
        // its own JPEG data and not from the tags describing it.
        WriteBytes(thumbPath, FileBytes(thumbBytes.begin(), thumbBytes.end()));
        auto thumbTags = ExifTool("-n -ImageWidth -ImageHeight -JPEGQualityEstimate", thumbPath);
        EXPECT_EQ(thumbTags["ImageWidth"], std::to_string(c.wantWidth));
        EXPECT_EQ(thumbTags["ImageHeight"], std::to_string(c.wantHeight));
        EXPECT_EQ(thumbTags["JPEGQualityEstimate"], "80");
        // The length stated in the tag must equal the number of bytes taken out, so the thumbnail
        // is neither cut short nor padded.
        EXPECT_EQ(std::to_string(ReadBytes(thumbPath).size()), tags["ThumbnailLength"]);
    }
}

TEST(JpegExifPixelsTest, PixelsAreThoseOfTheImageCodedAsTopDownRgb)
{
    // This test has its own folder and does not use the fixture: it reads the files back through
    // the image class, so it also runs where exiftool is not installed.
    ExportFolder folder;
    CQuickBitmap thumb;
    MakeBitmap(thumb, 40, 30, 2);
    for (int enhanced : {0, 1}) {
        SCOPED_TRACE(enhanced);
        CQuickBitmap image;
        MakeBitmap(image, 37, 21, 6);   // odd sizes: partial blocks and chroma pairs
        const std::string path = folder.Path("out.jpg");
        ASSERT_EQ(WriteJpegWithExif("", path.c_str(), thumb, image, enhanced, 72, "", "", "", "",
                                    0),
                  0);
        // The same picture as a 24-bit top-down image, coded with the same settings.
        CISImageEx rgb;
        ASSERT_EQ(rgb.CopyFromDIB32(image.GetBits(), 37, 21), kImageOk);
        const std::string twin = folder.Path("twin.jpg");
        HIS6DEST dest = _is6_OpenFileDest(twin.c_str(), 0);
        ASSERT_NE(dest, nullptr);
        const int ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // Factors of 1 for each component switch colour subsampling off, matching what the
        // enhanced setting does in the file under test.
        if (enhanced)
            _is6_SetJPGDownsampleFactors(ones, ones);
        // The stride is 37 * 3 = 111 bytes, so the rows must lie in memory without padding.
        EXPECT_GT(_is6_WriteJPG(dest, rgb.GetPixels(), 37, 21, 24, 37 * 3, 95, nullptr, 0), 0u);
        // The factors are kept by the library between calls. Passing null restores its defaults,
        // so the next pass and later tests do not inherit them.
        _is6_SetJPGDownsampleFactors(nullptr, nullptr);
        EXPECT_GT(_is6_CloseDest(dest), 0u);
        CISImageEx a, b;
        ASSERT_EQ(a.LoadFile(path.c_str(), kFileTypeNone, 0), kImageOk);
        ASSERT_EQ(b.LoadFile(twin.c_str(), kFileTypeNone, 0), kImageOk);
        ASSERT_EQ(a.Width, 37u);
        ASSERT_EQ(a.Height, 21u);
        // Decoded pixels are compared, not files, because the EXIF data makes the two files
        // differ. With equal settings the same picture must decode to the same 37 * 21 * 3 = 2331
        // bytes.
        EXPECT_EQ(std::memcmp(a.GetPixels(), b.GetPixels(), 37 * 21 * 3), 0);
    }
}

// An input photograph with tags, a thumbnail of its own and further markers.
class JpegExifCopyTest : public JpegExifWriterTest {
protected:
    void SetUp() override
    {
        JpegExifWriterTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        m_input = m_folder.Path("IMG_0042.JPG");
        const auto rgb = MakeRgb(80, 60, 7);
        const char app2[] = "TESTAPP2 colour data";
        const char app10[] = "TESTAPP10 press data";
        // The library keeps its list of markers between writes. It is cleared before, so that the
        // input holds just these two, and again after closing, so that the exports under test do
        // not get them from the list.
        _is6_ClearJPGOutputMarkers();
        // The size includes the terminating zero, so the payload ends in a zero byte that has to
        // survive the copy as well.
        ASSERT_TRUE(_is6_AddJPGOutputMarker(0xE2, reinterpret_cast<const BYTE*>(app2),
                                            sizeof app2));
        ASSERT_TRUE(_is6_AddJPGOutputMarker(0xEA, reinterpret_cast<const BYTE*>(app10),
                                            sizeof app10));
        HIS6DEST dest = _is6_OpenFileDest(m_input.c_str(), 0);
        ASSERT_NE(dest, nullptr);
        EXPECT_NE(_is6_WriteJPG(dest, rgb.data(), 80, 60, 24, 240, 90, nullptr, 0), 0u);
        EXPECT_NE(_is6_CloseDest(dest), 0u);
        _is6_ClearJPGOutputMarkers();
        // The camera's tags, written by the outside tool.
        int status = 0;
        const std::string log = RunTool(
            "exiftool -q -overwrite_original -Make=TestCam -Model='X 1' -ExposureTime=1/125 "
            "-FNumber=8 -ISO=200 -DateTimeOriginal='2015:06:01 10:00:00' "
            "-ImageDescription=Original -Orientation#=1 -Comment='input comment' " +
                Quoted(m_input),
            &status);
        ASSERT_EQ(status, 0) << log;
    }
    std::string m_input;
};

TEST_F(JpegExifCopyTest, InputTagsAndMarkersCarryOverUnderTheProgramsTags)
{
    const std::string path = m_folder.Path("IMG_0042_zelim.jpg");
    // The last argument is 1 here, which together with the input's path asks for its tags and
    // markers to be carried over; the tests without an input pass 0.
    ASSERT_EQ(WriteJpegWithExif(m_input.c_str(), path.c_str(), m_thumb, m_image, 1, 72, "note",
                                "IMG_0042.JPG", "", "", 1),
              0);
    auto tags = ExifTool("-Make -Model -ExposureTime -FNumber -ISO -DateTimeOriginal "
                         "-ImageDescription -DocumentName -UserComment -Comment "
                         "-ThumbnailLength",
                         path);
    EXPECT_EQ(tags["Make"], "TestCam");
    EXPECT_EQ(tags["Model"], "X 1");
    EXPECT_EQ(tags["ExposureTime"], "1/125");
    EXPECT_EQ(tags["FNumber"], "8.0");
    EXPECT_EQ(tags["ISO"], "200");
    EXPECT_EQ(tags["DateTimeOriginal"], "2015:06:01 10:00:00");
    // The input says "Original" here. The description passed in is empty, yet the program's
    // default still wins over the input's text.
    EXPECT_EQ(tags["ImageDescription"], "Tone-Mapped Image");
    EXPECT_EQ(tags["DocumentName"], "ZELIM6:IMG_0042.JPG");
    EXPECT_EQ(tags["UserComment"], "ZELIM v.6, note");
    EXPECT_EQ(tags["Comment"], "input comment");
    EXPECT_FALSE(tags["ThumbnailLength"].empty());
    // A sound structure: no warnings beyond those the input has itself.
    EXPECT_EQ(RunTool("exiftool -validate -warning -a " + Quoted(path)),
              RunTool("exiftool -validate -warning -a " + Quoted(m_input)));

    // Every input segment but its JFIF header and its EXIF block, in order and unchanged,
    // after the new EXIF block.
    std::vector<Segment> want;
    for (const Segment& s : Segments(ReadBytes(m_input)))
        if (!(s.marker == 0xE0 && StartsWith(s.payload, "JFIF", 5)) &&
            !(s.marker == 0xE1 && StartsWith(s.payload, "Exif\0", 6)))
            want.push_back(s);
    // This keeps the comparison from passing on an empty list if the input was not prepared as
    // meant.
    ASSERT_GE(want.size(), 3u);   // APP2, APP10, COM at least
    const std::vector<Segment> got = Segments(ReadBytes(path));
    ASSERT_FALSE(got.empty());
    // The EXIF block is expected as the very first segment, ahead of any JFIF header; the loop
    // below therefore starts at 1.
    EXPECT_EQ(got[0].marker, 0xE1);
    EXPECT_TRUE(StartsWith(got[0].payload, "Exif\0", 6));
    std::vector<Segment> rest;
    for (size_t i = 1; i < got.size(); ++i)
        if (!(got[i].marker == 0xE0 && StartsWith(got[i].payload, "JFIF", 5)))
            rest.push_back(got[i]);
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(rest.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rest[i].marker, want[i].marker) << i;
        EXPECT_EQ(rest[i].payload, want[i].payload) << i;
    }
}

// Many cameras record no unit, a density of 1 by 1, in their JFIF header and their tags, and
// another for their thumbnail. Copied over, the export still carries the resolution asked for,
// in every place.
TEST_F(JpegExifCopyTest, TheResolutionAskedForReplacesTheInputsOwn)
{
    const std::string cameraThumb = m_folder.Path("camera-thumb.jpg");
    CISImageEx small;
    const auto rgb = MakeRgb(16, 12, 5);
    ASSERT_EQ(small.CopyFromRGB(rgb.data(), 16, 12), kImageOk);
    ASSERT_EQ(small.SaveFile(cameraThumb.c_str(), kFileTypeJpeg), kImageOk);
    int status = 0;
    const std::string log = RunTool("exiftool -q -overwrite_original -XResolution=1 -YResolution=1 "
                                    "-ResolutionUnit=None '-ThumbnailImage<=" + cameraThumb +
                                        "' -IFD1:XResolution=180 -IFD1:YResolution=180 "
                                        "-IFD1:ResolutionUnit=cm " + Quoted(m_input),
                                    &status);
    ASSERT_EQ(status, 0) << log;
    // The next checks make sure that the input really carries the odd values: 180 for its
    // thumbnail, and no unit, which JFIF writes as 0 and EXIF as 1. Otherwise a correct export
    // would prove nothing about replacing them.
    ASSERT_EQ(ReadJpegResolutions(ReadBytes(m_input)).thumbnail.x, 180);
    const char* const jfif = "-n -JFIF:XResolution -JFIF:YResolution -JFIF:ResolutionUnit";
    const char* const ifd0 = "-n -IFD0:XResolution -IFD0:YResolution -IFD0:ResolutionUnit";
    ASSERT_EQ(ExifTool(jfif, m_input)["ResolutionUnit"], "0");
    ASSERT_EQ(ExifTool(ifd0, m_input)["ResolutionUnit"], "1");
    for (int dpi : {72, 300}) {
        SCOPED_TRACE(dpi);
        const std::string path = m_folder.Path("IMG_0042_zelim.jpg");
        ASSERT_EQ(WriteJpegWithExif(m_input.c_str(), path.c_str(), m_thumb, m_image, 0, dpi, "",
                                    "IMG_0042.JPG", "", "", 1),
                  0);
        // The JFIF header counts per inch as 1, the EXIF tags as 2.
        for (const auto& [args, inch] : {std::pair{jfif, "1"}, std::pair{ifd0, "2"}}) {
            SCOPED_TRACE(args);
            auto tags = ExifTool(args, path);
            EXPECT_EQ(tags["XResolution"], std::to_string(dpi));
            EXPECT_EQ(tags["YResolution"], std::to_string(dpi));
            EXPECT_EQ(tags["ResolutionUnit"], inch);
        }
        EXPECT_EQ(ExifTool("-Make", path)["Make"], "TestCam") << "the input's other tags were lost";
        // The thumbnail's directory, read from the bytes: per inch is 2 there too.
        const JpegResolutions r = ReadJpegResolutions(ReadBytes(path));
        // The density of the thumbnail's directory means something only if that directory exists,
        // so this is asserted first.
        ASSERT_TRUE(r.thumbnail.present);
        EXPECT_EQ(r.thumbnail.x, dpi);
        EXPECT_EQ(r.thumbnail.y, dpi);
        EXPECT_EQ(r.thumbnail.unit, 2);
    }
}

TEST_F(JpegExifCopyTest, ReferencesWhoseTagsCannotBeCopiedGiveTheProgramsTagsAlone)
{
    struct Case {
        const char* name;
        std::string reference;
    };
    // A readable picture that has no JPEG segments to copy from.
    const std::string png = m_folder.Path("input.png");
    CISImageEx photo;
    const auto rgb = MakeRgb(8, 8, 9);
    ASSERT_EQ(photo.CopyFromRGB(rgb.data(), 8, 8), kImageOk);
    ASSERT_EQ(photo.SaveFile(png.c_str(), kFileTypePng), kImageOk);
    // Tags that, with the new thumbnail, pass the 64 kB of one EXIF block.
    const std::string crowded = m_folder.Path("crowded.jpg");
    int status = 0;
    // The -o option writes a new file and leaves m_input as it was. A JPEG segment holds at most
    // 65535 bytes, its length field included, so after 65000 characters only 535 remain, too few
    // for the other tags and a thumbnail.
    const std::string log =
        RunTool("exiftool -q -o " + Quoted(crowded) + " -Artist=" + std::string(65000, 'a') +
                    " " + Quoted(m_input),
                &status);
    ASSERT_EQ(status, 0) << log;
    // Confirms that the long tag was stored whole, since a shortened one might fit after all.
    ASSERT_EQ(ExifTool("-Artist", crowded)["Artist"].size(), 65000u);
    const Case cases[] = {{"empty path", ""},
                          {"missing file", m_folder.Path("gone.jpg")},
                          {"not a JPEG", png},
                          {"tags past one block", crowded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.Path("out.jpg");
        // Copying is asked for in each row, and the export still has to report success: a
        // reference that cannot be used costs its tags, not the picture.
        ASSERT_EQ(WriteJpegWithExif(c.reference.c_str(), path.c_str(), m_thumb, m_image, 0, 72,
                                    "", "", "", "", 1),
                  0);
        auto tags = ExifTool("-Make -Artist -DocumentName -ThumbnailLength", path);
        // Copying is all or nothing here: the crowded input also holds a short Make tag that would
        // fit, and it must be missing as well.
        EXPECT_EQ(tags.count("Make"), 0u);
        EXPECT_EQ(tags.count("Artist"), 0u);
        EXPECT_EQ(tags["DocumentName"], "ZELIM6:");
        EXPECT_FALSE(tags["ThumbnailLength"].empty());
    }
}

}  // namespace
