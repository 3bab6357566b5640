/*
 * Implements the framework string on top of one std::string, which holds the text and its length.
 * Searches and cuts work with int positions, turning std::string's npos into -1 or the whole
 * length, and clamp or reject bad arguments before they reach the std::string. Null text is mostly
 * treated as empty, but a null format throws. The editing methods change the text in place, and
 * those returning the string itself can be chained. Direct writing goes through GetBuffer and must
 * end with ReleaseBuffer, which sets the length again.
 */
#include "platform/base/CString.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char kWhitespace[] = " \t\n\v\f\r";

// Case rules of the C locale: only the ASCII letters change.
char ToLowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

char ToUpperAscii(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool InSet(const char* set, char ch)
{
    // strchr would match the set's own terminator, so a zero char is ruled out first; embedded
    // zeros are thus never trimmed as members of a set.
    return ch != '\0' && std::strchr(set, ch) != nullptr;
}

} // namespace

CString::CString(const char* text)
{
    if (text)
        m_text = text;
}

CString::CString(const char* text, int length)
{
    // A zero or negative length gives the empty string; otherwise text must have length readable
    // chars, as no terminator is looked for.
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text)
{
    if (!text)
        m_text.clear();
    else
        m_text = text;   // std::string::operator= copes with text pointing into m_text
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    // The index equal to the length is let through here, unlike in SetAt, because c_str() has a
    // readable terminator there.
    if (index < 0 || index > GetLength())
        AfxThrowInvalidArgException();
    return m_text.c_str()[index];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text.push_back(ch);
    return *this;
}

void CString::Append(const char* text, int length)
{
    if (text && length > 0)
        m_text.append(text, static_cast<size_t>(length));
}

int CString::Compare(const char* other) const
{
    // strcmp stops at the first zero, so text behind an embedded zero plays no part in this or in
    // the comparison operators built on it.
    return std::strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other ? other : "");
    for (;; ++a, ++b) {
        int ca = static_cast<unsigned char>(ToLowerAscii(static_cast<char>(*a)));
        int cb = static_cast<unsigned char>(ToLowerAscii(static_cast<char>(*b)));
        // If one string ends first, its zero differs from the other's char and the loop stops, so
        // neither is read past its end. "ab" against "AC" gives 'b' - 'c' = -1.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // Built aside: an argument may be this string's own text.
    CString result;
    // A null format throws from here with the old text still in place.
    result.AppendFormatV(format, args);
    m_text.swap(result.m_text);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    if (!format)
        AfxThrowInvalidArgException();
    // Formatting uses up a va_list, and two passes are needed: the first measures on a copy, the
    // second writes with the original.
    va_list probe;
    va_copy(probe, args);
    int needed = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    // A formatting error (negative) and empty output both append nothing, which after FormatV
    // means an empty string.
    if (needed <= 0)
        return;
    std::string piece(static_cast<size_t>(needed), '\0');
    // The count excludes the terminator, hence the + 1: for 5 chars of output the limit is 6, and
    // the final zero lands on the piece's own terminator. Writing to a separate piece keeps
    // arguments that point into m_text valid until formatting is done.
    std::vsnprintf(piece.data(), piece.size() + 1, format, args);
    m_text += piece;
}

CString& CString::Trim()
{
    // Right end first, so that the erase at the front has fewer chars to shift.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char target)
{
    return TrimRight(target).TrimLeft(target);
}

CString& CString::Trim(const char* targets)
{
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft()
{
    return TrimLeft(kWhitespace);
}

CString& CString::TrimLeft(char target)
{
    size_t first = 0;
    // Compares directly, without InSet, so a zero target does strip embedded zeros.
    while (first < m_text.size() && m_text[first] == target)
        ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimLeft(const char* targets)
{
    // A null or empty set trims nothing; it doesn't fall back to whitespace.
    if (!targets || !*targets)
        return *this;
    size_t first = 0;
    while (first < m_text.size() && InSet(targets, m_text[first]))
        ++first;
    m_text.erase(0, first);
    return *this;
}

CString& CString::TrimRight()
{
    return TrimRight(kWhitespace);
}

CString& CString::TrimRight(char target)
{
    size_t end = m_text.size();
    while (end > 0 && m_text[end - 1] == target)
        --end;
    m_text.resize(end);
    return *this;
}

CString& CString::TrimRight(const char* targets)
{
    if (!targets || !*targets)
        return *this;
    size_t end = m_text.size();
    while (end > 0 && InSet(targets, m_text[end - 1]))
        --end;
    m_text.resize(end);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : m_text)
        ch = ToLowerAscii(ch);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& ch : m_text)
        ch = ToUpperAscii(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Find(char ch, int start) const
{
    // A start equal to the length is refused here, but the substring search below accepts it:
    // there an empty sub is found at the end, so on "abc" Find("", 3) gives 3.
    if (start < 0 || start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const
{
    if (!chars || !*chars)
        return -1;
    size_t at = m_text.find_first_of(chars);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_text.data(), count);
}

CString CString::Mid(int first) const
{
    // The full length is more than enough as a count; the other overload cuts it to what remains.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    int length = GetLength();
    first = std::clamp(first, 0, length);
    // Must follow the clamp of first, which keeps length - first from going negative. On "hello",
    // Mid(3, 10) gets a count of 2 and returns "lo".
    count = std::clamp(count, 0, length - first);
    return CString(m_text.data() + first, count);
}

CString CString::Right(int count) const
{
    int length = GetLength();
    count = std::clamp(count, 0, length);
    return CString(m_text.data() + (length - count), count);
}

CString CString::SpanIncluding(const char* chars) const
{
    // An empty set matches no char, so the result is empty; SpanExcluding turns that round and
    // returns the whole string.
    size_t n = (chars && *chars) ? m_text.find_first_not_of(chars) : 0;
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(const char* chars) const
{
    size_t n = (chars && *chars) ? m_text.find_first_of(chars) : std::string::npos;
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::Tokenize(const char* delimiters, int& start) const
{
    // The -1 left by the final call is itself rejected, so a caller's loop has to test start
    // before calling again.
    if (start < 0)
        AfxThrowInvalidArgException();
    int length = GetLength();
    if (start < length) {
        // Without delimiters the rest is one token; start then equals the length, and the next
        // call reports the end.
        if (!delimiters || !*delimiters) {
            CString rest = Mid(start);
            start = length;
            return rest;
        }
        size_t from = m_text.find_first_not_of(delimiters, static_cast<size_t>(start));
        if (from != std::string::npos) {
            size_t end = m_text.find_first_of(delimiters, from);
            if (end == std::string::npos)
                end = m_text.size();
            // Steps over the one delimiter that ended the token. With "a,b" and ",", the calls
            // return "a" with start 2, then "b" with start 4, then an empty string with start -1.
            // Runs of delimiters give no empty tokens, since leading ones are skipped.
            start = static_cast<int>(end) + 1;
            return CString(m_text.data() + from, static_cast<int>(end - from));
        }
    }
    start = -1;
    return CString();
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& ch : m_text) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (!oldText || !*oldText)
        return 0;
    if (!newText)
        newText = "";
    size_t oldLength = std::strlen(oldText);
    std::string result;
    int count = 0;
    size_t from = 0;
    // The search runs over the old text and resumes behind each match, so inserted text isn't
    // searched again: replacing "aa" by "b" in "aaa" gives "ba" and a count of 1. As m_text stays
    // untouched until the swap, both arguments may point into it.
    for (size_t at; (at = m_text.find(oldText, from)) != std::string::npos; from = at + oldLength) {
        result.append(m_text, from, at - from);
        result += newText;
        ++count;
    }
    if (count) {
        result.append(m_text, from, std::string::npos);
        m_text.swap(result);
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_text.size();
    // std::remove only moves the kept chars forward; the erase then drops the leftover tail.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch)
{
    // Positions outside the string insert at the nearer end, and the new length is returned.
    index = std::clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    // The temporary copy lets text point into this same string.
    if (text)
        m_text.insert(static_cast<size_t>(index), std::string(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    int length = GetLength();
    // A negative index moves to 0 without shortening count: Delete(-2, 3) on "hello" leaves "lo".
    index = std::max(index, 0);
    if (count > 0 && index < length)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, length - index)));
    return GetLength();
}

char* CString::GetBuffer()
{
    return m_text.data();
}

char* CString::GetBuffer(int minLength)
{
    // The padding zeros count towards the length until ReleaseBuffer runs: "ab" after
    // GetBuffer(10) reports a length of 10, and ReleaseBuffer() brings it back to 2 if nothing was
    // written.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength), '\0');
    return m_text.data();
}

char* CString::GetBufferSetLength(int length)
{
    // Unlike GetBuffer(int), this also shortens the text; a negative length counts as 0.
    m_text.resize(static_cast<size_t>(std::max(length, 0)), '\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // An explicit length is capped at the current size, so releasing can't lengthen the string.
    size_t length = newLength < 0 ? std::strlen(m_text.c_str())
                                  : std::min(static_cast<size_t>(newLength), m_text.size());
    m_text.resize(length);
}

void CString::Preallocate(int length)
{
    // Reserves capacity only; text and length stay as they are.
    if (length > 0)
        m_text.reserve(static_cast<size_t>(length));
}

void CString::Truncate(int length)
{
    // Can only shorten; a negative or larger length is ignored.
    if (length >= 0 && length < GetLength())
        m_text.resize(static_cast<size_t>(length));
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, const char* b)
{
    // A null operand adds nothing, here through += and in the next overload through the
    // constructor.
    CString result(a);
    result += b;
    return result;
}

CString operator+(const char* a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}
