// The archive's byte format: numbers, string length forms, the wide form, short reads.
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include "tests/platform/base/FrameworkTestSupport.h"
#include "tests/support/ArchiveBytes.h"

#include "tests/support/TempPaths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// The by-value vector gives each call a private, writable buffer that CMemFile attaches to and
// that outlives both locals. The archive is declared after the file, so it is destroyed first,
// also when the callback throws.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Builds the expected bytes with shifts, so the result does not depend on the host's byte order:
// 0x12345678 with width 4 gives 78 56 34 12. The width must not exceed 8, because shifting a
// 64-bit value by 64 or more is undefined.
Bytes LittleEndian(uint64_t bits, int width)
{
    Bytes b;
    for (int i = 0; i < width; ++i)
        b.push_back(static_cast<BYTE>(bits >> (8 * i)));
    return b;
}

TEST(CArchiveStrings, LengthPrefixFormsAndRoundTrip)
{
    struct Case {
        int length;
        Bytes prefix;
    };
    // The cases sit on both sides of each change of form. Up to 254 the length is one byte, then
    // 0xFF and a word, then 0xFF, 0xFFFF and a double word. 65534 already needs the longest form,
    // because as a word it would read FF FE FF, which is the marker of the wide form. 70000 is
    // 0x11170, hence 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char>('a' + i % 26);
        Bytes bytes = StoreWith([&](CArchive& ar) { ar << text; });
        // Must stop the test on a mismatch, since the next two checks read prefix plus length
        // bytes from the buffer.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        EXPECT_EQ(0, std::memcmp(bytes.data() + c.prefix.size(), text.GetString(), c.length));

        // Followed by a sentinel, so the reader must stop exactly at the string's end.
        bytes.push_back(0x5A);
        Load(bytes, [&](CArchive& ar) {
            CString back;
            BYTE sentinel = 0;
            ar >> back >> sentinel;
            EXPECT_TRUE(back == text);
            EXPECT_EQ(sentinel, 0x5A);
        });
    }
}

TEST(CArchiveStrings, BytesAboveAsciiAndZerosTravelUnchanged)
{
    const char raw[] = {'\xE9', '\0', '\x80', 'x'};
    // The length is passed explicitly because the second byte is zero and would end the text if it
    // were taken as a C string.
    CString text(raw, 4);
    Bytes bytes = StoreWith([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes, (Bytes{0x04, 0xE9, 0x00, 0x80, 'x'}));
    Load(bytes, [&](CArchive& ar) {
        CString back;
        ar >> back;
        ASSERT_EQ(back.GetLength(), 4);
        EXPECT_EQ(0, std::memcmp(back.GetString(), raw, 4));
    });
}

// Writes each UTF-16 unit low byte first, so U+20AC becomes AC 20. A surrogate pair would simply
// come out as two units.
Bytes Utf16(const std::u16string& text)
{
    Bytes b;
    for (char16_t ch : text) {
        b.push_back(static_cast<BYTE>(ch & 0xFF));
        b.push_back(static_cast<BYTE>(ch >> 8));
    }
    return b;
}

TEST(CArchiveStrings, WideFormReadsAsCodePageText)
{
    struct Case {
        const char* name;
        std::u16string text;
        Bytes lengthPrefix;
        std::string expected;
    };
    std::u16string longText(300, u'w');
    // The length counts 16-bit units, not bytes: "Preset 1" has prefix 8 and is followed by 16
    // bytes, and 300 is 0x012C, hence FF 2C 01. In the expected text a character outside the code
    // page becomes a question mark. The literal is split after \x80 because the digit 5 would
    // otherwise be taken into the hex escape.
    const Case cases[] = {
        {"empty", u"", {0x00}, ""},
        {"ascii", u"Preset 1", {0x08}, "Preset 1"},
        // e-acute and the euro sign are in the code page, the CJK character is not.
        {"latin", u"Caf\u00E9 \u20AC5 \u4E2D", {0x09}, "Caf\xE9 \x80" "5 ?"},
        {"word length", longText, {0xFF, 0x2C, 0x01}, std::string(300, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker FF FE FF comes first, and after it the length uses the same short and long
        // forms as narrow text.
        Bytes bytes = {0xFF, 0xFE, 0xFF};
        for (BYTE b : c.lengthPrefix)
            bytes.push_back(b);
        for (BYTE b : Utf16(c.text))
            bytes.push_back(b);
        bytes.push_back(0x5A);
        Load(bytes, [&](CArchive& ar) {
            // Starts non-empty, so the "empty" case shows that a zero length replaces the old text
            // instead of leaving it.
            CString back("previous");
            BYTE sentinel = 0;
            ar >> back >> sentinel;
            EXPECT_EQ(std::string(back.GetString(), back.GetLength()), c.expected);
            EXPECT_EQ(sentinel, 0x5A);
        });
    }
}

TEST(CArchiveStrings, MalformedPrefixesAreRejected)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    // After one wide marker a plain length must follow, so a second marker is an error. A double
    // word of 0xFFFFFFFF announces a 64-bit length, which is refused even though the value here is
    // only 1. The last two cases claim 0x7FFFFFFE bytes and 0x3FFFFFFF units, while two bytes of
    // text follow.
    const Case cases[] = {
        {"two wide markers", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00}, CArchiveException::badIndex},
        {"64-bit length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0},
         CArchiveException::badIndex},
        // A huge claimed length must fail before any allocation of that size.
        {"length past the end", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a', 'b'},
         CArchiveException::endOfFile},
        {"wide length past the end", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 0},
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes, [&](CArchive& ar) {
            CString back;
            EXPECT_EQ(CaughtCause<CArchiveException>([&] { ar >> back; }), c.cause);
        });
    }
}

TEST(CArchiveNumbers, Int32ExtremesAreFourLittleEndianBytes)
{
    const int32_t values[] = {INT_MIN, INT_MAX, 0, -1, 0x12345678};
    for (int32_t v : values) {
        SCOPED_TRACE(v);
        Bytes bytes = StoreWith([&](CArchive& ar) { ar << v; });
        // The cast keeps the two's complement pattern: INT_MIN becomes 0x80000000 and is expected
        // as 00 00 00 80.
        EXPECT_EQ(bytes, LittleEndian(static_cast<uint32_t>(v), 4));
        Load(bytes, [&](CArchive& ar) {
            int32_t back = 0;
            ar >> back;
            EXPECT_EQ(back, v);
        });
    }
}

TEST(CArchiveNumbers, DoublesKeepEveryBit)
{
    // The values are kept as bit patterns because comparing doubles would prove too little: a NaN
    // is not equal to itself, and -0.0 equals 0.0.
    const uint64_t patterns[] = {
        0x7FEFFFFFFFFFFFFFull,   // DBL_MAX
        0xFFEFFFFFFFFFFFFFull,   // -DBL_MAX
        0x8000000000000000ull,   // -0.0
        0x7FF8000000000123ull,   // quiet NaN with a payload
        0xFFF4000000000001ull,   // signalling NaN, sign set
        0x0000000000000001ull,   // smallest denormal
        0x000FFFFFFFFFFFFFull,   // largest denormal
        0x7FF0000000000000ull,   // +infinity
        0x3FF0000000000000ull,   // 1.0
    };
    for (uint64_t bits : patterns) {
        SCOPED_TRACE(testing::Message() << std::hex << bits);
        double v;
        // Copying the bytes makes the double without a numeric conversion, which would turn the
        // pattern into a large whole number instead.
        std::memcpy(&v, &bits, 8);
        Bytes bytes = StoreWith([&](CArchive& ar) { ar << v; });
        EXPECT_EQ(bytes, LittleEndian(bits, 8));
        Load(bytes, [&](CArchive& ar) {
            double back = 0;
            ar >> back;
            uint64_t backBits;
            std::memcpy(&backBits, &back, 8);
            EXPECT_EQ(backBits, bits);
        });
    }
    EXPECT_EQ(StoreWith([](CArchive& ar) { ar << DBL_MAX; }), LittleEndian(0x7FEFFFFFFFFFFFFFull, 8));
}

TEST(CArchiveNumbers, EachTypeHasItsWindowsWidth)
{
    Bytes bytes = StoreWith([](CArchive& ar) {
        ar << BYTE(0xAB) << WORD(0xBEEF) << DWORD(0xDEADBEEF) << LONG(-2) << short(-3) << char('c')
           << true << 1.5f << LONGLONG(-4) << ULONGLONG(0x0102030405060708ull) << 7u;
    });
    // The stream holds bare values with no type tags or padding, 39 bytes in all. LONG takes four
    // bytes whatever the width of the compiler's own long, bool takes one, and 1.5f is 0x3FC00000,
    // hence 00 00 C0 3F.
    Bytes expected{0xAB, 0xEF, 0xBE, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF,
                   'c',  0x01, 0x00, 0x00, 0xC0, 0x3F, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                   0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x07, 0x00, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
    Load(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        DWORD d;
        LONG l;
        short s;
        char c;
        bool f;
        float x;
        LONGLONG ll;
        ULONGLONG ull;
        unsigned u;
        // The order and types must mirror the store exactly, since nothing in the bytes would
        // reveal a mismatch.
        ar >> b >> w >> d >> l >> s >> c >> f >> x >> ll >> ull >> u;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(w, 0xBEEF);
        EXPECT_EQ(d, 0xDEADBEEFu);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(c, 'c');
        EXPECT_TRUE(f);
        EXPECT_EQ(x, 1.5f);
        EXPECT_EQ(ll, -4);
        EXPECT_EQ(ull, 0x0102030405060708ull);
        EXPECT_EQ(u, 7u);
    });
}

TEST(CArchiveShortRead, EveryTruncationRaisesEndOfFile)
{
    CString name("layer name");
    // The record is 4 + (1 + 10) + 8 + 1 = 24 bytes, so the cuts run from 0 to 23 and fall inside
    // and between the fields. At 4 the string's length byte is missing, at 8 its text is
    // incomplete, and at 23 only the final BYTE fails. The full length is left out because it
    // would load without an error.
    Bytes full = StoreWith([&](CArchive& ar) { ar << int32_t(42) << name << 2.5 << BYTE(255); });
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        Load(Bytes(full.begin(), full.begin() + cut), [&](CArchive& ar) {
            int cause = CaughtCause<CArchiveException>([&] {
                int32_t i;
                CString s;
                double d;
                BYTE b;
                ar >> i >> s >> d >> b;
            });
            EXPECT_EQ(cause, CArchiveException::endOfFile);
        });
    }
}

TEST(CArchiveModes, WrongDirectionIsRefused)
{
    CMemFile file;
    CArchive storing(&file, CArchive::store);
    EXPECT_TRUE(storing.IsStoring());
    // The cause names what the archive can do, not what was tried: reading from a storing archive
    // reports writeOnly, and writing to a loading one reports readOnly.
    EXPECT_EQ(CaughtCause<CArchiveException>([&] {
                  int v;
                  storing >> v;
              }),
              CArchiveException::writeOnly);
    BYTE one = 1;
    CMemFile source(&one, 1);
    CArchive loading(&source, CArchive::load);
    EXPECT_TRUE(loading.IsLoading());
    EXPECT_EQ(CaughtCause<CArchiveException>([&] { loading << 1; }), CArchiveException::readOnly);
}

TEST(CArchiveModes, ClosingALoadGivesUnreadBytesBack)
{
    Bytes bytes = StoreWith([](CArchive& ar) { ar << 1 << 2 << 3; });
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        int first;
        ar >> first;
        EXPECT_EQ(first, 1);
        // Close has to run before the position is checked, because a buffered archive may have
        // read ahead of what was extracted. One int was taken from 12 bytes, so the file must
        // stand at 4.
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(CArchiveModes, CountsAndTextLines)
{
    Bytes bytes = StoreWith([](CArchive& ar) {
        ar.WriteCount(5);
        ar.WriteCount(0x10000);
        ar.WriteString("first\r\nsecond\nlast");
    });
    // A count that fits takes a word, 05 00. 0x10000 does not fit, so the word FF FF is written as
    // an escape and the value follows as a double word, making 2 + 2 + 4 bytes.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              (Bytes{0x05, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
    Load(bytes, [](CArchive& ar) {
        EXPECT_EQ(ar.ReadCount(), 5u);
        EXPECT_EQ(ar.ReadCount(), 0x10000u);
        CString line;
        // Both \r\n and \n end a line and are dropped from the result. The last line has no ending
        // but still counts as read, and only the call after it returns false.
        const char* expected[] = {"first", "second", "last"};
        for (const char* e : expected) {
            EXPECT_TRUE(ar.ReadString(line));
            EXPECT_STREQ(line, e);
        }
        EXPECT_FALSE(ar.ReadString(line));
    });
}

TEST(CArchiveOnDisk, StoreAndLoadThroughAFile)
{
    std::string path = testsupport::ProcessTempPath("archive_test.bin").string();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        // Declared after the file, so it is destroyed first and still has an open file to flush
        // into.
        CArchive ar(&file, CArchive::store);
        ar << 111111 << CString("Exchange") << CString('x', 5000) << -0.5;
        // The archive flushes as it goes out of scope.
    }
    {
        CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        // The int takes 4 bytes, "Exchange" 1 + 8, the long text a 3-byte prefix plus 5000, and
        // the double 8.
        EXPECT_EQ(file.GetLength(), 4u + 9u + 3u + 5000u + 8u);
        CArchive ar(&file, CArchive::load);
        int magic;
        CString label, body;
        double half;
        ar >> magic >> label >> body >> half;
        EXPECT_EQ(magic, 111111);
        EXPECT_STREQ(label, "Exchange");
        EXPECT_TRUE(body == CString('x', 5000));
        EXPECT_EQ(half, -0.5);
    }
    CFile::Remove(path.c_str());
}

} // namespace
