// The RAW bridge on synthetic Bayer DNG files: orientation, tonal modes, preview hand-over,
// failures, camera info, thumbnails, and two threads at once.
#include "image/raw/RawBridge.h"

#include "tests/image/raw/RawFixtures.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

// Width and height differ, so an exchange of the two cannot go unnoticed.
constexpr int kRawWidth = 96;
constexpr int kRawHeight = 64;

// The decoder's processed image, taken straight from the library with the bridge's options
// that shape it: the reference the bridge's output is compared with.
struct Processed {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> rgb;   // top-down, not oriented
    uint16_t At(int r, int c, int ch) const { return rgb[(size_t(r) * width + c) * 3 + ch]; }
};

Processed ProcessDirectly(const std::string& path)
{
    // A LibRaw object is large, so it is kept on the heap and not on the stack.
    auto raw = std::make_unique<LibRaw>();
    libraw_output_params_t& o = raw->imgdata.params;
    // These options shape the samples. If the bridge's own settings change, these have to change
    // with them, or the exact comparisons below fail.
    o.use_camera_wb = 1;
    o.output_color = 1;
    o.output_bps = 16;
    o.highlight = 0;
    o.half_size = 0;
    o.user_qual = -1;
    Processed p;
    // The library needs these steps in this order, and the first failure skips the rest. The
    // caller then gets a width and height of 0 and no samples.
    if (raw->open_file(path.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
        raw->dcraw_process() != LIBRAW_SUCCESS)
        return p;
    p.width = raw->imgdata.sizes.width;
    p.height = raw->imgdata.sizes.height;
    // Reads the working image directly, where each pixel has four channels and the fourth is left
    // out. At this stage neither the output gamma nor the rotation has been applied, which is why
    // Orient exists.
    for (size_t i = 0; i < size_t(p.width) * p.height; ++i)
        for (int c = 0; c < 3; ++c)
            p.rgb.push_back(raw->imgdata.image[i][c]);
    return p;
}

// Output pixel (r, c) of a flip code: exchange, then reverse rows, then reverse columns.
Processed Orient(const Processed& p, int flip)
{
    Processed o;
    const bool swap = flip & 4;
    o.width = swap ? p.height : p.width;
    o.height = swap ? p.width : p.height;
    for (int r = 0; r < o.height; ++r)
        for (int c = 0; c < o.width; ++c) {
            // Works backwards from the output pixel to its source. For flip 6 on a 96 x 64 image
            // the output is 64 x 96, and output (0, 0) starts as source (0, 0), then bit 2
            // reverses the row to 63, so it comes from the bottom left corner. The reversals use
            // the source's height and width, so they must follow the exchange.
            int sr = swap ? c : r, sc = swap ? r : c;
            if (flip & 2)
                sr = p.height - 1 - sr;
            if (flip & 1)
                sc = p.width - 1 - sc;
            for (int ch = 0; ch < 3; ++ch)
                o.rgb.push_back(p.At(sr, sc, ch));
        }
    return o;
}

// The level only 1 per cent of a channel's samples exceed, by sorting instead of binning: the
// bin of the (perc + 1)-th largest sample, at least 32; the brightest channel's.
int WhiteBySorting(const Processed& p)
{
    const size_t n = size_t(p.width) * p.height;
    // 96 x 64 is 6144 pixels, so perc is 61 and v[61] in descending order is the 62nd largest
    // sample, with 61 ahead of it.
    const size_t perc = size_t(double(n) * 0.01);
    int white = 0;
    for (int ch = 0; ch < 3; ++ch) {
        std::vector<uint16_t> v;
        for (size_t i = 0; i < n; ++i)
            v.push_back(p.rgb[i * 3 + ch]);
        std::nth_element(v.begin(), v.begin() + ptrdiff_t(perc), v.end(), std::greater<>());
        // The shift gives bins of eight levels, so the result is a bin number, and callers
        // multiply it by 8 to get back to a sample level.
        white = std::max(white, std::max(32, v[perc] >> 3));
    }
    return white;
}

// Rec. 709 with its published constants.
double Rec709(double r)
{
    // The constants are rounded, so the two branches do not meet exactly: at r = 0.018 they give
    // 0.0810 and about 0.08125, some 16 levels apart on a 16-bit scale. Comparisons with this
    // curve need a tolerance.
    return r < 0.018 ? 4.5 * r : 1.099 * std::pow(r, 0.45) - 0.099;
}

template <typename T>
std::vector<T> Take(T* buffer, int width, int height)
{
    // Takes ownership before anything else, so the buffer is released on each way out. The null
    // check comes before width and height are used, because after a failed decode they still hold
    // the caller's starting values, and a negative one would turn into a huge size.
    std::unique_ptr<T[]> owned(buffer);
    if (!buffer)
        return {};
    return std::vector<T>(buffer, buffer + size_t(width) * height * 3);
}

struct Decoded16 {
    // A value that no decode produces, so outputs left untouched by a failure can be told from a
    // real size.
    int width = -7;
    int height = -7;
    std::vector<uint16_t> rgb;
    std::vector<uint8_t> preview;
};

Decoded16 Decode16(const std::string& path, int mode, int userFlip = 0, int wantPreview = 0)
{
    Decoded16 d;
    WORD* out = RawDecodeRgb16(path.c_str(), d.width, d.height, mode, userFlip, wantPreview);
    // Fetched after each decode, wanted or not, so no preview stays behind for a later test.
    // Without one the pointer is null and Take returns an empty vector. The preview shares the
    // size of the 16-bit image.
    BYTE* preview = RawGetPreview8();
    d.rgb = Take(out, d.width, d.height);
    d.preview = Take(preview, d.width, d.height);
    return d;
}

std::vector<uint8_t> DecodeAuto8(const std::string& path, int& width, int& height)
{
    BYTE* out = RawDecodeAuto8(path.c_str(), width, height);
    return Take(out, width, height);
}

// Writes the sample files once for the suite. "upright.dng" is the reference, and the others
// change what a test looks at: orientation, exposure, thumbnail form, Bayer pattern or exposure
// bias.
class RawBridge : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = NewTempFolder("raw");
        DngLayout upright;
        upright.thumbShade = 60;
        upright.exifBias = true;
        upright.biasNum = 1;
        upright.biasDen = 1;
        Write("upright.dng", upright);

        // The picture data is the same as in the upright file, so the tests can predict its decode
        // by turning the upright one.
        DngLayout rotated;
        rotated.orientation = 6;
        rotated.thumbShade = 200;
        rotated.model = "Synthetic Two";
        Write("rotated.dng", rotated);

        DngLayout dark;
        dark.rawScaleDiv = 16;
        Write("dark.dng", dark);

        DngLayout bitmap;
        bitmap.thumb = DngThumb::Bitmap;
        Write("bitmap.dng", bitmap);

        DngLayout none;
        none.thumb = DngThumb::None;
        Write("nothumb.dng", none);

        // Differs from the upright file in picture, thumbnail and bias alike, which the two-thread
        // test needs to notice mixed-up results.
        DngLayout other;
        other.orientation = 8;
        other.pattern = 1;
        other.thumbShade = 140;
        other.exifBias = true;
        other.biasNum = -2;
        other.biasDen = 3;
        Write("other.dng", other);

        // A valid image that is not RAW, for the case where the file opens but the decoder must
        // refuse it.
        const Bytes rgb(size_t(40) * 30 * 3, 128);
        WriteFile(Path("photo.jpg"), EncodeJpeg(40, 30, rgb));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }

    static void Write(const std::string& name, const DngLayout& layout)
    {
        WriteFile(Path(name), MakeDng(layout));
    }
    static std::string Path(const std::string& name) { return s_dir + "/" + name; }

    static std::string s_dir;
};

std::string RawBridge::s_dir;

TEST_F(RawBridge, OrientationOfTheFileAndOfTheUserFlip)
{
    const Processed p = ProcessDirectly(Path("upright.dng"));
    ASSERT_EQ(kRawWidth, p.width);
    ASSERT_EQ(kRawHeight, p.height);

    // Orientation 6: width and height exchanged, row 0 is column 0 read from the bottom.
    const Decoded16 turned = Decode16(Path("rotated.dng"), kRawModeLinear);
    ASSERT_EQ(kRawHeight, turned.width);
    ASSERT_EQ(kRawWidth, turned.height);
    // Written out without Orient, so a mistake shared by Orient and the bridge would still be
    // caught here.
    for (int c = 0; c < turned.width; ++c)
        for (int ch = 0; ch < 3; ++ch)
            ASSERT_EQ(p.At(p.height - 1 - c, 0, ch), turned.rgb[size_t(c) * 3 + ch]) << c;

    struct Case {
        const char* file;
        int userFlip;
        int expectedFlip;
    };
    // User flip 0 keeps the file's own orientation, and 1 to 7 replace it instead of adding to it:
    // 3 on the rotated file gives 3. Larger values are degrees, with whole turns dropped: 90 is
    // code 6, 180 is 3, 270 is 5, 450 = 360 + 90 is 6 again and 630 = 360 + 270 is 5. A negative
    // value keeps the file's orientation, so -90 gives 6 here and not the 5 of 270.
    const Case cases[] = {
        {"rotated.dng", 0, 6},   {"rotated.dng", 3, 3},   {"upright.dng", 3, 3},
        {"upright.dng", 0, 0},   {"upright.dng", 6, 6},   {"upright.dng", 5, 5},
        {"upright.dng", 1, 1},   {"upright.dng", 2, 2},   {"upright.dng", 4, 4},
        {"upright.dng", 7, 7},   {"rotated.dng", 90, 6},  {"rotated.dng", 180, 3},
        {"upright.dng", 270, 5}, {"upright.dng", 630, 5}, {"upright.dng", 450, 6},
        {"rotated.dng", -90, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " user flip " << c.userFlip);
        const Decoded16 d = Decode16(Path(c.file), kRawModeLinear, c.userFlip);
        const Processed expected = Orient(p, c.expectedFlip);
        EXPECT_EQ(expected.width, d.width);
        EXPECT_EQ(expected.height, d.height);
        EXPECT_TRUE(expected.rgb == d.rgb);
    }

    int w = 0, h = 0;
    // This call takes no user flip and follows the file, so the size it reports is the one after
    // turning.
    const std::vector<uint8_t> auto8 = DecodeAuto8(Path("rotated.dng"), w, h);
    EXPECT_EQ(kRawHeight, w);
    EXPECT_EQ(kRawWidth, h);
}

TEST_F(RawBridge, LinearAndScaledModes)
{
    // Mode 0 hands over the processed samples; a dark exposure stays dark.
    const Processed p = ProcessDirectly(Path("upright.dng"));
    const Decoded16 linear = Decode16(Path("upright.dng"), kRawModeLinear);
    EXPECT_TRUE(p.rgb == linear.rgb);
    const Decoded16 dark = Decode16(Path("dark.dng"), kRawModeLinear);
    // Has to stop the test here, since max_element of an empty vector may not be dereferenced.
    ASSERT_FALSE(dark.rgb.empty());
    // The limit is an eighth of full scale; any automatic brightening in this mode would push the
    // maximum past it.
    EXPECT_LT(*std::max_element(dark.rgb.begin(), dark.rgb.end()), 65535 / 8);

    // Mode 1: the white point to full scale, half of it to about half.
    for (const char* name : {"upright.dng", "dark.dng"}) {
        SCOPED_TRACE(name);
        const Processed src = ProcessDirectly(Path(name));
        const int white = WhiteBySorting(src);
        const Decoded16 scaled = Decode16(Path(name), kRawModeScaled);
        ASSERT_EQ(src.rgb.size(), scaled.rgb.size());
        // Bin number times 8 is the white level. With white = 1000 that is 8000: a sample of 4000
        // becomes 32768, and 8000 becomes 65536, which is capped at 65535. The comparison is
        // exact, so keep the single precision and the order of the steps; another rounding could
        // move a truncated value by one.
        const float f = 1.0f / (float(white) * 8.0f);
        size_t full = 0;
        for (size_t i = 0; i < src.rgb.size(); ++i) {
            const uint16_t v = src.rgb[i];
            const uint16_t expected = uint16_t(std::min(65535.0f, float(v) * f * 65536.0f));
            ASSERT_EQ(expected, scaled.rgb[i]) << i;
            if (v >= white * 8) {
                ASSERT_EQ(65535, scaled.rgb[i]);
                ++full;
            }
            // Checked only where a sample happens to lie exactly at half the white level.
            if (v == white * 4) {
                EXPECT_NEAR(32768, scaled.rgb[i], 1);
            }
        }
        // About 1 per cent of the brightest channel, and no more than that of all samples.
        EXPECT_GT(full, 0u);
        // The samples at the white point count as well as those above it. With 61 above and one at
        // it in each of three channels that is 186, and the limit is 18432 / 100 + 3 = 187.
        EXPECT_LE(full, src.rgb.size() / 100 + 3);
    }
}

TEST_F(RawBridge, CurveModeAndPreviewMatchTheAutoDecode)
{
    const Processed src = ProcessDirectly(Path("upright.dng"));
    const int white = WhiteBySorting(src);
    const Decoded16 curve = Decode16(Path("upright.dng"), kRawModeCurve);
    ASSERT_EQ(src.rgb.size(), curve.rgb.size());
    for (size_t i = 0; i < src.rgb.size(); ++i) {
        // The curve is applied after scaling to the white point, so r = 1 is the level that Mode 1
        // sends to full scale.
        const double r = double(src.rgb[i]) / (white * 8);
        const double expected = r >= 1 ? 65535 : std::min(65535.0, 65536 * Rec709(r));
        ASSERT_NEAR(expected, curve.rgb[i], 40) << i;
    }

    int w = 0, h = 0;
    const std::vector<uint8_t> auto8 = DecodeAuto8(Path("upright.dng"), w, h);
    ASSERT_EQ(kRawWidth, w);
    ASSERT_EQ(kRawHeight, h);
    // The mode shapes only the 16-bit output. The preview has to equal the auto decode for each of
    // them, and also for 7, which is not one of the named modes.
    for (int mode : {kRawModeLinear, kRawModeScaled, kRawModeCurve, 7}) {
        SCOPED_TRACE(mode);
        const Decoded16 d = Decode16(Path("upright.dng"), mode, 0, 1);
        EXPECT_TRUE(auto8 == d.preview);
    }
    for (size_t i = 0; i < auto8.size(); ++i)
        ASSERT_EQ(curve.rgb[i] >> 8, auto8[i]) << i;

    // With the file's orientation, too.
    const std::vector<uint8_t> turned = DecodeAuto8(Path("rotated.dng"), w, h);
    EXPECT_TRUE(turned == Decode16(Path("rotated.dng"), kRawModeLinear, 0, 1).preview);
}

TEST_F(RawBridge, PreviewIsHandedOverOnce)
{
    int w = 0, h = 0;
    std::unique_ptr<WORD[]> a(RawDecodeRgb16(Path("upright.dng").c_str(), w, h, 0, 0, 1));
    std::unique_ptr<BYTE[]> preview(RawGetPreview8());
    EXPECT_NE(nullptr, preview);
    // The first call passed the buffer to the caller, so a second one must return null; otherwise
    // two owners would free the same memory.
    EXPECT_EQ(nullptr, RawGetPreview8());

    std::unique_ptr<WORD[]> b(RawDecodeRgb16(Path("upright.dng").c_str(), w, h, 0, 0, 0));
    EXPECT_EQ(nullptr, RawGetPreview8());

    // An untaken preview is freed by the next decode (the leak checker would report it), and a
    // failed decode leaves none.
    std::unique_ptr<WORD[]> c(RawDecodeRgb16(Path("upright.dng").c_str(), w, h, 0, 0, 1));
    // Fails after the previous decode left its preview untaken, so a null result below also shows
    // that the old preview is not served again.
    std::unique_ptr<WORD[]> d(RawDecodeRgb16(Path("photo.jpg").c_str(), w, h, 0, 0, 1));
    EXPECT_EQ(nullptr, d);
    EXPECT_EQ(nullptr, RawGetPreview8());

    // Left untaken on purpose: the next decode of another test frees it.
    std::unique_ptr<WORD[]> e(RawDecodeRgb16(Path("upright.dng").c_str(), w, h, 0, 0, 1));
    EXPECT_NE(nullptr, e);
}

TEST_F(RawBridge, FailuresLeaveTheOutputsUntouched)
{
    const std::string missing = Path("missing.dng");
    struct Case {
        const char* name;
        std::string path;
        bool reportsPath;
    };
    const Case cases[] = {
        {"JPEG", Path("photo.jpg"), false},
        {"missing file", missing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        // Both decoders get the same two variables, so one check at the end covers them both.
        int w = -7, h = -7;
        EXPECT_EQ(nullptr, RawDecodeRgb16(c.path.c_str(), w, h, kRawModeCurve, 0, 1));
        EXPECT_EQ(nullptr, RawGetPreview8());
        EXPECT_EQ(nullptr, RawDecodeAuto8(c.path.c_str(), w, h));
        EXPECT_EQ(-7, w);
        EXPECT_EQ(-7, h);

        char make[256], model[256];
        // Filled with a known letter up to the last byte, so even a single terminator written by a
        // failed call would be found.
        std::memset(make, 'x', sizeof make);
        std::memset(model, 'y', sizeof model);
        EXPECT_EQ(0.0f, RawReadCameraInfo(c.path.c_str(), make, model));
        EXPECT_TRUE(std::all_of(make, make + 256, [](char ch) { return ch == 'x'; }));
        EXPECT_TRUE(std::all_of(model, model + 256, [](char ch) { return ch == 'y'; }));

        EXPECT_EQ(kRawThumbNone, RawExtractThumbnail(c.path.c_str(), Path("out.jpg").c_str()));
        EXPECT_FALSE(FileExists(Path("out.jpg")));
        const std::string err = testing::internal::GetCapturedStderr();
        // Only the missing file has to be named in the error output; for the JPEG the test asks
        // for no message.
        if (c.reportsPath) {
            EXPECT_NE(std::string::npos, err.find(missing)) << err;
        }
    }
}

TEST_F(RawBridge, CameraInfoAndExposureBias)
{
    struct Case {
        const char* file;
        const char* model;
        float bias;
    };
    // One file after another: each starts again from 0.
    const Case cases[] = {
        {"upright.dng", "Synthetic One", 1.0f},
        {"rotated.dng", "Synthetic Two", 0.0f},
        {"other.dng", "Synthetic One", float(-2.0 / 3.0)},
        {"nothumb.dng", "Synthetic One", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        char make[256], model[256];
        // No zero byte is in the buffers beforehand, so the string comparisons depend on the call
        // writing its own terminator.
        std::memset(make, 'x', sizeof make);
        std::memset(model, 'y', sizeof model);
        EXPECT_FLOAT_EQ(c.bias, RawReadCameraInfo(Path(c.file).c_str(), make, model));
        EXPECT_STREQ("Zelim", make);
        EXPECT_STREQ(c.model, model);
    }
}

TEST_F(RawBridge, ThumbnailExtraction)
{
    struct Case {
        const char* file;
        int expected;
        int shade;
    };
    const Case cases[] = {
        {"upright.dng", kRawThumbJpegWritten, 60},
        {"rotated.dng", kRawThumbJpegWritten, 200},
        {"bitmap.dng", kRawThumbOtherForm, 0},
        {"nothumb.dng", kRawThumbNone, 0},
    };
    const std::string out = Path("thumb.tmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Removes the result of the case before, which could otherwise pass for output of this
        // one.
        std::filesystem::remove(out);
        EXPECT_EQ(c.expected, RawExtractThumbnail(Path(c.file).c_str(), out.c_str()));
        if (c.expected != kRawThumbJpegWritten) {
            EXPECT_FALSE(FileExists(out));
            continue;
        }
        int w = 0, h = 0;
        Bytes rgb;
        ASSERT_TRUE(DecodeJpegFile(out, w, h, rgb));
        // The rotated file gives 32 x 24 as well: the thumbnail is written as stored and not
        // turned.
        EXPECT_EQ(32, w);
        EXPECT_EQ(24, h);
        for (uint8_t v : rgb)
            ASSERT_NEAR(c.shade, v, 3);
    }
    // The output is replaced; a folder that does not exist gives no thumbnail.
    EXPECT_EQ(kRawThumbJpegWritten, RawExtractThumbnail(Path("upright.dng").c_str(), out.c_str()));
    const auto size = std::filesystem::file_size(out);
    EXPECT_EQ(kRawThumbJpegWritten, RawExtractThumbnail(Path("upright.dng").c_str(), out.c_str()));
    // An equal size shows that the second call replaced the file and did not append to it.
    EXPECT_EQ(size, std::filesystem::file_size(out));
    EXPECT_EQ(kRawThumbNone,
              RawExtractThumbnail(Path("upright.dng").c_str(), Path("no/such/t.jpg").c_str()));

    // A disk that fills up while the thumbnail is written: no thumbnail, and the old output
    // stays as it was, with no temporary left beside it.
    const Bytes old(64, 0x5A);
    {
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 64);
    }
    // Counts the entries of the suite's folder, where the output also lies, so a temporary file
    // left beside it raises the number.
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(Path("")), {});
    };
    const auto before = files();
    int result;
    {
        // The limit is above the 64 old bytes but too small for the new thumbnail. The block ends
        // the object's life before the checks, so reading and reporting do not run under it.
        ScopedFileSizeLimit fullDisk(200);
        if (!fullDisk.Active())
            GTEST_SKIP() << "no file-size limit on this system";
        result = RawExtractThumbnail(Path("upright.dng").c_str(), out.c_str());
    }
    EXPECT_EQ(kRawThumbNone, result);
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(old, Bytes(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(before, files());
}

// The browser thread extracts thumbnails while the interface thread decodes: each call has its
// own decoder, so both get exactly what they get alone.
TEST_F(RawBridge, TwoThreadsEachGetTheirOwn)
{
    // Each thread has its own thumbnail path; with a shared one they would overwrite each other's
    // file.
    struct Work {
        std::string file;
        std::string thumb;
        std::vector<uint8_t> image;
        int width = 0, height = 0;
        Bytes thumbBytes;
        float bias = 0;
        bool ok = true;
    };
    auto runOnce = [](Work& w, std::vector<uint8_t>& image, Bytes& thumbRgb, float& bias) {
        int width = 0, height = 0, tw = 0, th = 0;
        image = DecodeAuto8(w.file, width, height);
        if (RawExtractThumbnail(w.file.c_str(), w.thumb.c_str()) != kRawThumbJpegWritten ||
            !DecodeJpegFile(w.thumb, tw, th, thumbRgb))
            thumbRgb.clear();
        char make[256], model[256];
        bias = RawReadCameraInfo(w.file.c_str(), make, model);
        return width == w.width && height == w.height;
    };
    Work works[2];
    works[0].file = Path("upright.dng");
    works[0].thumb = Path("a.jpg");
    works[1].file = Path("other.dng");
    works[1].thumb = Path("b.jpg");
    for (Work& w : works) {
        // The reference is made on one thread before the others start. This call has to come
        // first, because runOnce compares its size with the width and height stored here.
        w.image = DecodeAuto8(w.file, w.width, w.height);
        runOnce(w, w.image, w.thumbBytes, w.bias);
    }
    // If the two files gave equal results, a mix-up between the threads would pass unnoticed.
    ASSERT_NE(works[0].image, works[1].image);
    ASSERT_NE(works[0].thumbBytes, works[1].thumbBytes);

    auto loop = [&](Work& w) {
        // Stops at the first mismatch. Each thread writes only its own Work, and the results are
        // read after both joins, so no lock is needed.
        for (int i = 0; i < 6 && w.ok; ++i) {
            std::vector<uint8_t> image;
            Bytes thumb;
            float bias = 0;
            w.ok = runOnce(w, image, thumb, bias) && image == w.image && thumb == w.thumbBytes &&
                   bias == w.bias;
        }
    };
    std::thread a(loop, std::ref(works[0]));
    std::thread b(loop, std::ref(works[1]));
    a.join();
    b.join();
    EXPECT_TRUE(works[0].ok);
    EXPECT_TRUE(works[1].ok);
}

}  // namespace
