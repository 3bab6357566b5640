/*
 * Buffers bytes between a CFile and its callers, and builds strings, element counts and text lines
 * on that. Read and Write do the copying, and the typed operators and string code go through them.
 * Both directions share m_cursor, while m_limit counts loaded bytes and stays 0 when storing.
 * Close flushes and then detaches from the file, Abort detaches and drops what is buffered, and
 * Read and Write raise an exception after either.
 */
#include "platform/base/CArchive.h"

#include "platform/base/CodePage.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// String length forms: one byte below 0xFF; else 0xFF and 16 bits below 0xFFFE; else 0xFF,
// 0xFFFF and 32 bits. 0xFF 0xFFFE marks a UTF-16 string whose length follows in the same forms.
constexpr BYTE kByteEscape = 0xFF;
constexpr WORD kWideMarker = 0xFFFE;
constexpr WORD kWordEscape = 0xFFFF;
constexpr DWORD kDWordEscape = 0xFFFFFFFF;

constexpr UINT kMinBufferSize = 128;

} // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_file(file), m_mode(mode)
{
    if (!file)
        AfxThrowInvalidArgException();
    m_bufferSize = static_cast<UINT>(std::max(bufferSize, static_cast<int>(kMinBufferSize)));
    // A caller's buffer under 128 bytes is ignored and one of 128 bytes is allocated instead.
    if (buffer && bufferSize >= static_cast<int>(kMinBufferSize)) {
        m_buffer = static_cast<BYTE*>(buffer);
        m_ownsBuffer = false;
    } else {
        m_buffer = new (std::nothrow) BYTE[m_bufferSize];
        if (!m_buffer)
            AfxThrowMemoryException();
        m_ownsBuffer = true;
    }
}

CArchive::~CArchive()
{
    // After Close the file pointer is null, so this is skipped. An exception leaving a destructor
    // during unwinding would end the program, so it is deleted here.
    if (m_file && !(m_mode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    Abort();
    if (m_ownsBuffer)
        delete[] m_buffer;
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_file ? static_cast<const char*>(m_file->GetFilePath())
                                           : nullptr);
}

void CArchive::FillBuffer()
{
    // Read calls this only once the held bytes are used up, so nothing unread is overwritten. A
    // limit of 0 afterwards means end of file.
    m_limit = m_file->Read(m_buffer, m_bufferSize);
    m_cursor = 0;
}

void CArchive::WriteBuffer()
{
    if (m_cursor) {
        UINT n = m_cursor;
        m_cursor = 0;   // a failed write is not retried on close
        m_file->Write(m_buffer, n);
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_file)
        Throw(CArchiveException::genericException);
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
    BYTE* to = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // With a 4096-byte buffer holding 100 unread bytes, a read of 5000 copies those 100, then
    // takes 4900 straight from the file.
    while (done < count) {
        if (m_cursor == m_limit) {
            // Large reads skip the buffer.
            if (count - done >= m_bufferSize) {
                UINT n = m_file->Read(to + done, count - done);
                done += n;
                break;
            }
            FillBuffer();
            if (m_limit == 0)
                break;
        }
        UINT n = std::min(count - done, m_limit - m_cursor);
        std::memcpy(to + done, m_buffer + m_cursor, n);
        m_cursor += n;
        done += n;
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!m_file)
        Throw(CArchiveException::genericException);
    if (IsLoading())
        Throw(CArchiveException::readOnly);
    const BYTE* from = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        // Bypassing is allowed only with an empty buffer, or these bytes would overtake earlier
        // ones. With 100 of 4096 bytes pending, a write of 5000 first adds 3996, flushes, then
        // buffers the last 1004.
        if (m_cursor == 0 && count >= m_bufferSize) {
            m_file->Write(from, count);
            return;
        }
        UINT n = std::min(count, m_bufferSize - m_cursor);
        std::memcpy(m_buffer + m_cursor, from, n);
        m_cursor += n;
        from += n;
        count -= n;
        if (m_cursor == m_bufferSize)
            WriteBuffer();
    }
}

void CArchive::ReadExactly(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        Throw(CArchiveException::endOfFile);
}

void CArchive::Flush()
{
    if (!m_file)
        return;
    if (IsStoring()) {
        WriteBuffer();
        m_file->Flush();
    } else if (m_cursor != m_limit) {
        // The file is ahead of the reader by the unread bytes: with 4096 loaded and 10 consumed it
        // moves back 4086.
        m_file->Seek(-static_cast<LONGLONG>(m_limit - m_cursor), CFile::current);
        m_cursor = m_limit = 0;
    }
}

void CArchive::Close()
{
    Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_file = nullptr;
    m_cursor = m_limit = 0;
}

void CArchive::CheckAvailable(ULONGLONG bytes)
{
    ULONGLONG buffered = m_limit - m_cursor;
    if (bytes <= buffered)
        return;
    // With 50 bytes buffered and 30 left in the file, a request for 100 fails because the missing
    // 50 exceed 30.
    ULONGLONG length = m_file->GetLength();
    ULONGLONG position = m_file->GetPosition();
    ULONGLONG left = length > position ? length - position : 0;
    if (bytes - buffered > left)
        Throw(CArchiveException::endOfFile);
}

CArchive& CArchive::operator<<(const CString& text)
{
    ULONGLONG length = static_cast<ULONGLONG>(text.GetLength());
    if (length < kByteEscape) {
        *this << static_cast<BYTE>(length);
    } else {
        *this << kByteEscape;
        // Length 254 is stored as FE, and 255 as FF FF 00. Length 65534 already takes the 32-bit
        // form, since 0xFFFE in the 16-bit place would read as the wide marker.
        if (length < kWideMarker) {
            *this << static_cast<WORD>(length);
        } else {
            *this << kWordEscape;
            *this << static_cast<DWORD>(length);
        }
    }
    Write(text.GetString(), static_cast<UINT>(length));
    return *this;
}

ULONGLONG CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    // The bytes FF FE FF 03 set wide on the first pass and return 3 on the second, counted in
    // UTF-16 units.
    for (;;) {
        BYTE b;
        *this >> b;
        if (b < kByteEscape)
            return b;
        WORD w;
        *this >> w;
        if (w == kWideMarker) {
            if (wide)   // one marker only
                Throw(CArchiveException::badIndex);
            wide = true;
            continue;
        }
        if (w < kWordEscape)
            return w;
        DWORD d;
        *this >> d;
        // The 64-bit form is refused: no text of ours comes near it.
        if (d == kDWordEscape)
            Throw(CArchiveException::badIndex);
        return d;
    }
}

CArchive& CArchive::operator>>(CString& text)
{
    bool wide = false;
    ULONGLONG length = ReadStringLength(wide);
    ULONGLONG bytes = wide ? length * 2 : length;
    CheckAvailable(bytes);
    try {
        if (wide) {
            std::vector<BYTE> raw(static_cast<size_t>(bytes));
            ReadExactly(raw.data(), static_cast<UINT>(bytes));
            std::vector<WORD> units(static_cast<size_t>(length));
            for (size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<WORD>(raw[2 * i] | raw[2 * i + 1] << 8);
            text = Utf16ToCodePage(units.data(), units.size());
        } else {
            // Filled separately, so text keeps its old value if the read fails.
            CString read;
            char* to = read.GetBufferSetLength(static_cast<int>(length));
            ReadExactly(to, static_cast<UINT>(length));
            read.ReleaseBuffer(static_cast<int>(length));
            text = std::move(read);
        }
    } catch (const std::bad_alloc&) {
        // Turned into the framework's exception, so handlers for CException pointers, as in
        // ArchiveFile, catch it too.
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
    return *this;
}

void CArchive::WriteCount(ULONGLONG count)
{
    // Counts have no wide marker, so 65534 still fits 16 bits; 65535 becomes FF FF, then FF FF 00
    // 00.
    if (count < kWordEscape) {
        *this << static_cast<WORD>(count);
        return;
    }
    *this << kWordEscape;
    if (count < kDWordEscape) {
        *this << static_cast<DWORD>(count);
        return;
    }
    *this << kDWordEscape;
    *this << count;
}

ULONGLONG CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != kWordEscape)
        return w;
    DWORD d;
    *this >> d;
    if (d != kDWordEscape)
        return d;
    ULONGLONG q;
    *this >> q;
    return q;
}

void CArchive::WriteString(const char* text)
{
    // Neither a length nor a terminator is written, so ReadString finds line ends only where the
    // text holds line feeds.
    if (text)
        Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CArchive::ReadString(CString& line)
{
    line.Empty();
    char ch;
    bool any = false;
    while (Read(&ch, 1) == 1) {
        // Tells an empty line from the end of the file: a lone line feed gives an empty string and
        // TRUE.
        any = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
        line.Truncate(line.GetLength() - 1);
    return any;
}
