// Exposure bias from TIFF/EXIF, Canon shot information and CIFF records, in file order.
#include "image/raw/RawExposureBias.h"

#include "tests/image/raw/RawFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds small TIFF and CIFF files in memory and compares the float from RawExposureBias with a
// value worked out by hand. MakeCanonFile and the fixture builders produce the bytes, and Bias
// passes them on as a pointer and a size. The tests cover the choice between the EXIF value and
// the maker note's word, the effect of entry order, CIFF tables nested in each other, and input
// that loops or stops early. A file without a usable value is expected to give 0.
constexpr uint16_t kMake = 0x010F;
constexpr uint16_t kSubIfds = 0x014A;
constexpr uint16_t kExifIfd = 0x8769;
constexpr uint16_t kBias = 0x9204;
constexpr uint16_t kMakerNote = 0x927C;
constexpr uint16_t kShotInfo = 4;
constexpr uint16_t kCiffExposure = 0x5814;
constexpr uint16_t kCiffSubTable = 0x300A;

float Bias(const Bytes& file)
{
    return RawExposureBias(file.data(), file.size());
}

// The defaults give a little-endian Canon file with 30 shot words, all 0, and no EXIF bias, so a
// test sets just the fields it is about. word17 has an effect only while makerNote is set and
// shotCount is above 17.
struct CanonFile {
    std::string make = "Canon";
    bool bigEndian = false;
    bool exifBias = false;
    int32_t num = 0;
    int32_t den = 1;
    bool makerNote = true;
    uint32_t shotCount = 30;
    uint16_t word17 = 0;
};

// IFD 0 with the make and the EXIF directory; the EXIF directory with the bias, then the maker
// note whose tag 4 is the shot information.
Bytes MakeCanonFile(const CanonFile& c)
{
    TiffBuilder t(c.bigEndian);
    // ifd0 must be created first, because the TIFF header points to directory 0.
    const int ifd0 = t.NewIfd(), exif = t.NewIfd(), note = t.NewIfd();
    t.Ascii(ifd0, kMake, c.make);
    t.IfdPointers(ifd0, kExifIfd, {exif});
    t.Shorts(exif, 0x829A, {1});
    if (c.exifBias)
        t.Rationals(exif, kBias, kTiffSRational, {{c.num, c.den}});
    if (c.makerNote) {
        t.IfdValue(exif, kMakerNote, note);
        // An entry ahead of tag 4 with other contents: 0x7FFF taken as the bias word would be
        // 1023.96875, which no row expects.
        t.Shorts(note, 1, std::vector<uint16_t>(40, 0x7FFF));
        std::vector<uint16_t> shot(c.shotCount, 0);
        if (shot.size() > 17)
            shot[17] = c.word17;
        t.Shorts(note, kShotInfo, shot);
    }
    return t.Build();
}

TEST(RawExposureBias, RulesOfExifAndCanonShotInformation)
{
    struct Case {
        const char* name;
        CanonFile file;
        float expected;
    };
    // An EXIF bias of 0/1 is present unless switched off, so canon(0x0040) also checks that a zero
    // EXIF value gives way to the word.
    auto canon = [](uint16_t word, bool exif = true, int32_t num = 0, int32_t den = 1) {
        CanonFile c;
        c.word17 = word;
        c.exifBias = exif;
        c.num = num;
        c.den = den;
        return c;
    };
    auto with = [](CanonFile c, auto change) {
        change(c);
        return c;
    };
    // The word is a signed 16-bit number of 1/32 steps: 0xFFC0 is -64 and gives -2, 0x8001 is
    // -32767 and gives -1023.96875. 0x8000 is the exception, expected as +1024. Shot counts 27 and
    // 34 are the accepted limits, with 26 and 35 just outside them.
    const Case cases[] = {
        {"EXIF 0, word 0xFFC0", canon(0xFFC0), -2.0f},
        {"EXIF 0, word 0x0040", canon(0x0040), 2.0f},
        {"no EXIF entry, word 0x0040", canon(0x0040, false), 2.0f},
        {"EXIF 2/3 wins over the word", canon(0xFFC0, true, 2, 3), float(2.0 / 3.0)},
        {"EXIF -1/3", canon(0, true, -1, 3), float(-1.0 / 3.0)},
        {"word 0", canon(0), 0.0f},
        {"word 0x8001", canon(0x8001), -1023.96875f},
        {"word 0x8000", canon(0x8000), 1024.0f},
        {"make NIKON", with(canon(0x0040), [](CanonFile& c) { c.make = "NIKON"; }), 0.0f},
        {"make CANON", with(canon(0x0040), [](CanonFile& c) { c.make = "CANON"; }), 2.0f},
        {"make Canon Inc.", with(canon(0x0040), [](CanonFile& c) { c.make = "Canon Inc."; }), 0.0f},
        {"count 26", with(canon(0x0040), [](CanonFile& c) { c.shotCount = 26; }), 0.0f},
        {"count 27", with(canon(0x0040), [](CanonFile& c) { c.shotCount = 27; }), 2.0f},
        {"count 34", with(canon(0x0040), [](CanonFile& c) { c.shotCount = 34; }), 2.0f},
        {"count 35", with(canon(0x0040), [](CanonFile& c) { c.shotCount = 35; }), 0.0f},
        {"big-endian", with(canon(0xFFC0), [](CanonFile& c) { c.bigEndian = true; }), -2.0f},
        {"big-endian EXIF 2/3",
         with(canon(0, true, 2, 3), [](CanonFile& c) { c.bigEndian = true; }), float(2.0 / 3.0)},
        // A zero denominator is no value: the word still applies, and nothing is infinite.
        {"EXIF 1/0, word 0x0040", canon(0x0040, true, 1, 0), 2.0f},
        {"EXIF 0/0, word 0", canon(0, true, 0, 0), 0.0f},
        {"no entries", with(canon(0, false), [](CanonFile& c) { c.makerNote = false; }), 0.0f},
    };
    for (const Case& c : cases) {
        // A failed EXPECT lets the loop go on, so the trace is what tells which row went wrong.
        SCOPED_TRACE(c.name);
        const float bias = Bias(MakeCanonFile(c.file));
        EXPECT_TRUE(std::isfinite(bias));
        EXPECT_FLOAT_EQ(c.expected, bias);
    }
}

TEST(RawExposureBias, EntriesActInFileOrder)
{
    // The maker note before the EXIF bias: the word applies first, the EXIF entry replaces it.
    {
        TiffBuilder t;
        const int ifd0 = t.NewIfd(), exif = t.NewIfd(), note = t.NewIfd();
        t.Ascii(ifd0, kMake, "Canon");
        t.IfdPointers(ifd0, kExifIfd, {exif});
        t.IfdValue(exif, kMakerNote, note);
        // The word alone would give 64 / 32 = 2, so 0.5 shows that the EXIF entry had the last
        // say.
        t.Rationals(exif, kBias, kTiffSRational, {{1, 2}});
        std::vector<uint16_t> shot(30, 0);
        shot[17] = 0x0040;
        t.Shorts(note, kShotInfo, shot);
        EXPECT_FLOAT_EQ(0.5f, Bias(t.Build()));
    }
    // The make recorded after the maker note does not count for it.
    {
        TiffBuilder t;
        const int ifd0 = t.NewIfd(), exif = t.NewIfd(), note = t.NewIfd();
        // With this pointer ahead of the make, the maker note is reached while no make is known,
        // and its word, worth 2, must be passed over.
        t.IfdPointers(ifd0, kExifIfd, {exif});
        t.Ascii(ifd0, kMake, "Canon");
        t.IfdValue(exif, kMakerNote, note);
        std::vector<uint16_t> shot(30, 0);
        shot[17] = 0x0040;
        t.Shorts(note, kShotInfo, shot);
        EXPECT_FLOAT_EQ(0.0f, Bias(t.Build()));
    }
    // Every EXIF bias replaces the value: in IFD 0, in a sub-directory, in the chain.
    {
        TiffBuilder t;
        const int ifd0 = t.NewIfd(), sub = t.NewIfd(), ifd1 = t.NewIfd();
        t.Rationals(ifd0, kBias, kTiffSRational, {{1, 1}});
        t.IfdPointers(ifd0, kSubIfds, {sub});
        t.Chain(ifd0, ifd1);
        t.Rationals(sub, kBias, kTiffSRational, {{-3, 2}});
        // ifd1 is linked but still empty, so the last bias in reading order is the sub-directory's
        // -3/2.
        EXPECT_FLOAT_EQ(-1.5f, Bias(t.Build()));
        t.Rationals(ifd1, kBias, kTiffSRational, {{1, 4}});
        // Build does not change the builder, so this second file differs only in the new entry.
        // Its 1/4 wins because the chain is followed after the sub-directory.
        EXPECT_FLOAT_EQ(0.25f, Bias(t.Build()));
    }
    // The declared type does not matter: two 32-bit numbers at the value position.
    {
        TiffBuilder t;
        const int ifd0 = t.NewIfd();
        // The cast keeps the bits of -5 as 0xFFFFFFFB, and the result is -5 / 4 = -1.25 only if
        // the reader takes them as signed.
        Bytes value = t.Encode32(uint32_t(-5));
        const Bytes den = t.Encode32(4);
        value.insert(value.end(), den.begin(), den.end());
        t.Raw(ifd0, kBias, kTiffLong, 2, value);
        EXPECT_FLOAT_EQ(-1.25f, Bias(t.Build()));
    }
}

TEST(RawExposureBias, CiffExposureRecords)
{
    const uint32_t minusOne = FloatBits(-1.0f);
    auto record = [](uint16_t type, uint32_t word0) {
        CiffRecord r;
        r.type = type;
        r.word0 = word0;
        return r;
    };
    // word0 and word1 can stay 0, since CiffHeap writes the size and offset itself for a record
    // marked isSubTable.
    auto subTable = [](std::vector<CiffRecord> records) {
        CiffRecord r;
        r.type = kCiffSubTable;
        r.isSubTable = true;
        r.subTable = std::move(records);
        return r;
    };
    struct Case {
        const char* name;
        std::vector<CiffRecord> records;
        float expected;
    };
    const Case cases[] = {
        {"main table", {record(0x1835, 7), record(kCiffExposure, minusOne)}, -1.0f},
        {"sub-table", {record(0x1835, 7), subTable({record(kCiffExposure, minusOne)})}, -1.0f},
        {"nested, later one wins",
         {record(kCiffExposure, FloatBits(0.5f)),
          subTable({subTable({record(kCiffExposure, FloatBits(1.5f))})})},
         1.5f},
        {"no record", {record(0x1835, 7), subTable({record(0x1029, 1)})}, 0.0f},
        {"NaN is no value",
         {record(kCiffExposure, FloatBits(0.5f)),
          record(kCiffExposure, FloatBits(std::numeric_limits<float>::quiet_NaN()))},
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.expected, Bias(MakeCrw(c.records)));
    }
}

TEST(RawExposureBias, LoopsAndDamageEnd)
{
    // A directory chained to itself, and one listing itself as its sub-directory.
    {
        TiffBuilder t;
        const int ifd0 = t.NewIfd();
        t.Rationals(ifd0, kBias, kTiffSRational, {{1, 3}});
        t.IfdPointers(ifd0, kSubIfds, {ifd0});
        // Both links now lead back to ifd0, so a reader that followed them without a limit would
        // not return.
        t.Chain(ifd0, ifd0);
        EXPECT_FLOAT_EQ(float(1.0 / 3.0), Bias(t.Build()));
    }
    // A CIFF sub-table that is the table itself: 2 records, so the heap is 2 + 2 x 10 + 4 bytes.
    {
        CiffRecord self;
        self.type = kCiffSubTable;
        // isSubTable stays false so that CiffHeap writes these words as given: size 26 at offset 0
        // is the very heap that holds this record. The exposure record after it must still be
        // found.
        self.word0 = 26;
        self.word1 = 0;
        CiffRecord exposure;
        exposure.type = kCiffExposure;
        exposure.word0 = FloatBits(-1.0f);
        EXPECT_FLOAT_EQ(-1.0f, Bias(MakeCrw({self, exposure})));
    }
    // Every prefix of a valid file: no value or the whole file's value, never a bad read.
    CanonFile c;
    c.word17 = 0xFFC0;
    const Bytes whole = MakeCanonFile(c);
    // The bound includes whole.size(), so the empty and the complete file are both tried. For n =
    // 0 the pointer passed on may be null.
    for (size_t n = 0; n <= whole.size(); ++n) {
        // The copy holds exactly n bytes, so a read past the prefix leaves the vector, where a
        // memory checker can notice it, instead of landing in the rest of the file.
        const Bytes part(whole.begin(), whole.begin() + ptrdiff_t(n));
        const float bias = Bias(part);
        ASSERT_TRUE(bias == 0.0f || bias == -2.0f) << n;
    }
    EXPECT_FLOAT_EQ(0.0f, Bias(Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0, 0}));
}

}  // namespace
