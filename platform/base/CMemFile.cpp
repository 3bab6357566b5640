/*
 * Keeps a file's bytes in one contiguous block, either malloc storage of its own or a buffer lent
 * by the caller, and moves m_position over it. Write and SetLength call Grow before touching any
 * byte, so a refused size leaves the file as it was. Everything that lets go of a block passes
 * through Release, which frees it only when m_owned is set. m_length never exceeds m_capacity,
 * while m_position may lie past both until the next write fills the gap.
 */
#include "platform/base/CMemFile.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps every size addressable in 32-bit counts; the framework's memory files are UINT sized.
constexpr ULONGLONG kMaxLength = 0xFFFFFFFFull;

} // namespace

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes)
{
}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    Release();
}

void CMemFile::Release()
{
    if (m_owned)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_owned = false;
    m_capacity = m_length = m_position = 0;
}

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    Release();
    m_buffer = buffer;
    m_capacity = buffer ? bufferSize : 0;
    // With growBytes 0 the buffer's bytes are the contents: 100 bytes make a file of length 100.
    // Otherwise the length is 0 and they are only room to write in.
    m_length = growBytes == 0 ? m_capacity : 0;
    m_growBytes = growBytes;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_buffer;
    // Clearing m_owned first keeps Release from freeing the block that is about to be returned.
    m_owned = false;
    Release();
    return buffer;
}

BOOL CMemFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    // A memory file has no name to open.
    if (error) {
        error->m_cause = CFileException::genericException;
        error->m_lOsError = 0;
        error->m_strFileName = fileName;
    }
    return FALSE;
}

void CMemFile::Grow(ULONGLONG needed)
{
    if (needed <= m_capacity)
        return;
    if (m_growBytes == 0 || needed > kMaxLength)
        AfxThrowMemoryException();
    // Rounds up to a multiple of m_growBytes: 32769 bytes with a step of 32768 give 65536.
    ULONGLONG capacity = (needed + m_growBytes - 1) / m_growBytes * m_growBytes;
    if (capacity > kMaxLength)
        capacity = kMaxLength;
    BYTE* grown = nullptr;
    // Only an owned block may go to realloc; a lent buffer is copied and left to its owner.
    // m_buffer changes only after success, so a failed allocation loses nothing.
    if (m_owned) {
        grown = static_cast<BYTE*>(std::realloc(m_buffer, static_cast<size_t>(capacity)));
    } else {
        grown = static_cast<BYTE*>(std::malloc(static_cast<size_t>(capacity)));
        if (grown && m_length)
            std::memcpy(grown, m_buffer, static_cast<size_t>(m_length));
    }
    if (!grown)
        AfxThrowMemoryException();
    m_buffer = grown;
    m_capacity = capacity;
    m_owned = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (count == 0 || m_position >= m_length)
        return 0;
    if (!buffer)
        AfxThrowInvalidArgException();
    ULONGLONG available = m_length - m_position;
    UINT n = available < count ? static_cast<UINT>(available) : count;
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return n;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (!buffer)
        AfxThrowInvalidArgException();
    ULONGLONG end = m_position + count;
    Grow(end);
    // After a seek past the end the skipped bytes are undefined memory. With length 10 and
    // position 15, bytes 10 to 14 are cleared.
    if (m_position > m_length)
        std::memset(m_buffer + m_length, 0, static_cast<size_t>(m_position - m_length));
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    if (end > m_length)
        m_length = end;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(m_position)
                  : from == end ? static_cast<LONGLONG>(m_length) : -1;
    if (base < 0)
        AfxThrowInvalidArgException();
    // Compares against the limits without first adding base and offset, so an extreme offset
    // cannot overflow the sum.
    if (offset < -base || (offset > 0 && offset > LONGLONG(kMaxLength) - base))
        AfxThrowFileException(CFileException::badSeek, -1, GetFilePath());
    m_position = static_cast<ULONGLONG>(base + offset);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    Grow(newLength);
    if (newLength > m_length)
        std::memset(m_buffer + m_length, 0, static_cast<size_t>(newLength - m_length));
    m_length = newLength;
    // Shrinking pulls the position back to the new end; the capacity stays for later writes.
    if (m_position > m_length)
        m_position = m_length;
}

void CMemFile::Close()
{
    Release();
}
