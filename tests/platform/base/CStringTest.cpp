// CString: formatting, trimming, slicing and searching as the program uses them.
#include "platform/base/CString.h"

#include "tests/platform/base/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks a byte string class through tables and short edit sequences, with expected texts and
// indexes worked out by hand. Results pass through a helper that copies them by their stored
// length, so a wrong length fails even where the text up to the terminator is right. The edit,
// buffer and access tests reuse one string from step to step, so the order of their lines matters.
// Bytes above 0x7F stand for code page characters, which trimming and case changes must leave
// alone.
std::string Str(const CString& s)
{
    return std::string(s.GetString(), s.GetLength());
}

TEST(CStringFormat, PrintfSemantics)
{
    struct Case {
        CString actual;
        const char* expected;
    };
    // The string starts with other text, so each row also shows that Format replaces the contents
    // and does not append to them.
    auto fmt = [](auto... args) {
        CString s("old contents");
        s.Format(args...);
        return s;
    };
    const Case cases[] = {
        {fmt("%.2fMB %s", 1.5, "free"), "1.50MB free"},
        {fmt("EV %.2f", -1.0), "EV -1.00"},
        {fmt("%.2f EV", 0.126), "0.13 EV"},
        {fmt("%d%%", 50), "50%"},
        {fmt("%d%% (%d x %d)", 25, 6000, 4000), "25% (6000 x 4000)"},
        {fmt("%s (%dx%d)", "IMG_0001.CR2", 640, 480), "IMG_0001.CR2 (640x480)"},
        {fmt("%d%c", 3, 'x'), "3x"},
        {fmt("%c:\\", 'C'), "C:\\"},
        {fmt("_default%d_.png", 7), "_default7_.png"},
        {fmt("C:%d,%d", -2, 0), "C:-2,0"},
        {fmt("%.3f", 2.0 / 3.0), "0.667"},
        {fmt("%s", ""), ""},
        {fmt("%5s|%-4d|%04X", "ab", 7, 0xBEEFu), "   ab|7   |BEEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Str(c.actual), c.expected);
    }
}

TEST(CStringFormat, LongOutputAndSelfReference)
{
    std::string big(10000, 'q');
    CString s;
    // The result is 10002 characters long, so it catches formatting through a small fixed buffer.
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(Str(s), "<" + big + ">");

    // The string may be an argument of its own Format.
    CString name("camera");
    // Both arguments point into the buffer that Format is about to replace. The new text must be
    // complete before the old buffer is overwritten or freed.
    name.Format("%s model %s", (const char*)name, (const char*)name);
    EXPECT_EQ(Str(name), "camera model camera");

    CString list("a");
    list.AppendFormat(", %d", 2);
    list.AppendFormat(", %s", "c");
    EXPECT_EQ(Str(list), "a, 2, c");
}

TEST(CStringTrim, Table)
{
    enum class Op { Both, Left, Right, BothChar, BothSet, LeftSet, RightChar };
    struct Case {
        const char* input;
        Op op;
        const char* arg;
        const char* expected;
    };
    const Case cases[] = {
        {"  Canon EOS  ", Op::Both, nullptr, "Canon EOS"},
        {"\t\r\n x y \v\f", Op::Both, nullptr, "x y"},
        {" \t \n", Op::Both, nullptr, ""},
        {"", Op::Both, nullptr, ""},
        {"  left", Op::Left, nullptr, "left"},
        {"right \t", Op::Right, nullptr, "right"},
        {"  both  ", Op::Left, nullptr, "both  "},
        {"  both  ", Op::Right, nullptr, "  both"},
        {"\xA0name\xA0", Op::Both, nullptr, "\xA0name\xA0"},   // no-break space is kept
        {"..a.b..", Op::BothChar, ".", "a.b"},
        {"[[x]]", Op::BothSet, "[]", "x"},
        {"0012300", Op::LeftSet, "0", "12300"},
        {"Tahoma\0", Op::RightChar, "\0", "Tahoma"},
        {"xx", Op::BothChar, "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CString s(c.input);
        switch (c.op) {
        case Op::Both: s.Trim(); break;
        case Op::Left: s.TrimLeft(); break;
        case Op::Right: s.TrimRight(); break;
        // Passing one char picks the single-character overload, while the next case passes the
        // whole string as a set: "[]" strips either bracket, whatever their order.
        case Op::BothChar: s.Trim(c.arg[0]); break;
        case Op::BothSet: s.Trim(c.arg); break;
        case Op::LeftSet: s.TrimLeft(c.arg); break;
        // Here arg[0] is the NUL character, and the input read as a C string already ends after
        // "Tahoma". Trimming NUL must therefore change nothing.
        case Op::RightChar: s.TrimRight(c.arg[0]); break;
        }
        EXPECT_EQ(Str(s), c.expected);
    }
}

TEST(CStringSlices, LeftMidRightClampToTheString)
{
    const CString s("abcdef");
    struct Case {
        CString actual;
        const char* expected;
    };
    // A negative start is moved to 0 without shortening the count: Mid(-2, 3) gives "abc", not
    // "a". Negative counts give an empty string, and counts that are too large stop at the end.
    const Case cases[] = {
        {s.Left(2), "ab"},     {s.Left(0), ""},       {s.Left(-3), ""},      {s.Left(99), "abcdef"},
        {s.Right(2), "ef"},    {s.Right(-1), ""},     {s.Right(99), "abcdef"},
        {s.Mid(2), "cdef"},    {s.Mid(-5), "abcdef"}, {s.Mid(6), ""},        {s.Mid(99), ""},
        {s.Mid(1, 3), "bcd"},  {s.Mid(4, 99), "ef"},  {s.Mid(-2, 3), "abc"}, {s.Mid(2, -1), ""},
        {s.Left(511), "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Str(c.actual), c.expected);
    }
}

TEST(CStringSearch, FindAndReverseFind)
{
    const CString path("C:\\Photos\\set.1\\IMG_0001.JPG");
    EXPECT_EQ(path.ReverseFind('\\'), 15);
    EXPECT_EQ(path.ReverseFind('.'), 24);
    EXPECT_EQ(path.ReverseFind('/'), -1);
    EXPECT_EQ(path.Find('\\'), 2);
    // The search starts at the given index, but the result still counts from the start of the
    // string: 9, not 6.
    EXPECT_EQ(path.Find('\\', 3), 9);
    EXPECT_EQ(path.Find("set"), 10);
    EXPECT_EQ(path.Find("set", 11), -1);
    EXPECT_EQ(path.Find('x', 999), -1);
    // An empty search text matches at once, at the start index itself.
    EXPECT_EQ(path.Find("", 3), 3);
    // The earliest position of either character wins: the dot at 13 comes before the underscore at
    // 19, though the set also matches the later dot at 24.
    EXPECT_EQ(path.FindOneOf("._"), 13);
    // With no dot, ReverseFind gives -1 and Mid(0) would return the whole name, so this idiom
    // suits names known to have an extension.
    EXPECT_EQ(Str(path.Mid(path.ReverseFind('.') + 1).MakeLower()), "jpg");
}

TEST(CStringCase, AsciiOnlyFoldingAndComparison)
{
    CString s("Canon EOS \xC9t\xE9");
    s.MakeLower();
    EXPECT_EQ(Str(s), "canon eos \xC9t\xE9");
    s.MakeUpper();
    EXPECT_EQ(Str(s), "CANON EOS \xC9T\xE9");

    EXPECT_EQ(CString("CANON").CompareNoCase("Canon"), 0);
    // The first difference after folding is 'g' against 'e', so the shorter string is still the
    // greater one.
    EXPECT_GT(CString(".jpg").CompareNoCase(".JPEG"), 0);
    // "img" is a prefix of "img_", and a prefix sorts first.
    EXPECT_LT(CString("IMG").CompareNoCase("img_"), 0);
    // '_' lies between the two cases in ASCII: folding to lower puts it before letters.
    EXPECT_GT(CString("a").CompareNoCase("_"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    // Byte order is unsigned: code page characters sort after ASCII.
    EXPECT_GT(CString("\xE9").Compare("z"), 0);
    EXPECT_TRUE(CString("x") < CString("y"));
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("x" != CString("y"));
}

TEST(CStringEdit, ReplaceRemoveInsertDelete)
{
    CString s("a&b&&c");
    // The result counts replacements, not characters. Inserted text is not searched again,
    // otherwise replacing "&" by "&&" would never end.
    EXPECT_EQ(s.Replace("&", "&&"), 3);
    EXPECT_EQ(Str(s), "a&&b&&&&c");
    // Matches are taken from the left without overlap: the run of four gives two matches, and the
    // pair before it gives the third.
    EXPECT_EQ(s.Replace("&&", "&"), 3);
    EXPECT_EQ(Str(s), "a&b&&c");
    // An empty search text must be refused, as it would match at each position.
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Replace('&', '+'), 3);
    EXPECT_EQ(s.Remove('+'), 3);
    EXPECT_EQ(Str(s), "abc");
    // Insert and Delete return the new length, unlike Replace and Remove above, which return a
    // count of matches.
    EXPECT_EQ(s.Insert(1, "XY"), 5);
    // An index past the end is clamped, so the character is appended.
    EXPECT_EQ(s.Insert(99, '!'), 6);
    EXPECT_EQ(Str(s), "aXYbc!");
    EXPECT_EQ(s.Delete(1, 2), 4);
    // The count is cut to what is left: "abc!" loses one character. A start past the end, as in
    // the next call, removes nothing.
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(99), 3);
    EXPECT_EQ(Str(s), "abc");
}

TEST(CStringEdit, ConcatenationInEveryCombination)
{
    CString a("ab");
    CString r = a + "c" + 'd' + CString("e");
    r = 'x' + r;
    r = "<" + r + '>';
    r += "!";
    r += '?';
    r += a;
    EXPECT_EQ(Str(r), "<xabcde>!?ab");
    CString self("12");
    // The source is the string's own buffer, which may move as it grows, so appending must not
    // read from the old place afterwards.
    self += self;
    EXPECT_EQ(Str(self), "1212");
}

TEST(CStringBuffer, GetBufferAndRelease)
{
    CString s("abc");
    // Asks for room for 260 characters, written directly through the pointer. ReleaseBuffer
    // without a length then finds the new length from the terminator that strcpy wrote.
    char* p = s.GetBuffer(260);
    std::strcpy(p, "C:\\Program Files\\App.exe");
    s.ReleaseBuffer();
    EXPECT_EQ(Str(s), "C:\\Program Files\\App.exe");

    // The pointer is fetched again because the earlier one is no longer valid after ReleaseBuffer.
    // The first three characters are kept, and index 3 changes from 'P' to 'Z'.
    p = s.GetBufferSetLength(4);
    p[3] = 'Z';
    s.ReleaseBuffer(4);
    EXPECT_EQ(Str(s), "C:\\Z");

    s.GetBuffer()[1] = ';';
    // An explicit length cuts the text: "C;\Z" becomes "C;".
    s.ReleaseBuffer(2);
    EXPECT_EQ(Str(s), "C;");
}

TEST(CStringAccess, IndexingAndTokens)
{
    CString s("abc");
    EXPECT_EQ(s[0], 'a');
    // Reading at the length yields the terminator, but writing there throws, as the SetAt checks
    // below show.
    EXPECT_EQ(s.GetAt(3), '\0');
    s.SetAt(1, 'B');
    EXPECT_EQ(Str(s), "aBc");
    // CaughtCause gives -1 when nothing was thrown, so a result of 0 or more proves that the
    // exception came.
    EXPECT_GE(CaughtCause<CInvalidArgException>([&] { s.SetAt(3, 'x'); }), 0);
    EXPECT_GE(CaughtCause<CInvalidArgException>([&] { s.SetAt(-1, 'x'); }), 0);

    const CString line(";;red;green;;blue;");
    std::string joined;
    int pos = 0;
    // Tokenize moves pos past each token and sets it to -1 once none is left, so pos is tested
    // after the call and before the token is used. Runs of separators yield no empty tokens.
    for (CString token = line.Tokenize(";", pos); pos != -1; token = line.Tokenize(";", pos))
        joined += Str(token) + "|";
    EXPECT_EQ(joined, "red|green|blue|");

    EXPECT_EQ(Str(CString("123abc").SpanIncluding("0123456789")), "123");
    EXPECT_EQ(Str(CString("name=value").SpanExcluding("=")), "name");
    EXPECT_EQ(Str(CString('-', 3)), "---");
    // The cast selects the const char* constructor, which must take null as an empty string.
    EXPECT_EQ(CString(static_cast<const char*>(nullptr)).GetLength(), 0);
}

} // namespace
