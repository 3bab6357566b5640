/*
 * Wraps one operating-system file handle and leaves the system calls to FileOs. Open reports
 * failure through its result and an optional exception object, while Read, Write, Seek and
 * SetLength throw a CFileException carrying m_filePath, which Open sets on success. Close and
 * Abort both leave kNoHandle behind; Close reports an error from the system and Abort drops it.
 */
#include "platform/base/CFile.h"

#include "platform/base/CFileOs.h"

CFile::CFile(const char* fileName, UINT openFlags)
{
    // The two markers for no handle are declared separately and must agree, or a failed Open could
    // pass for an open file.
    static_assert(kNoHandle == FileOs::kInvalid);
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile()
{
    // Abort rather than Close, because Close can throw and a destructor must not.
    if (IsOpen())
        Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    FileOs::Error osError;
    if (IsOpen() || !fileName || !*fileName) {
        osError.cause = IsOpen() ? CFileException::genericException : CFileException::badPath;
    } else {
        m_handle = FileOs::Open(fileName, openFlags, osError);
        if (IsOpen()) {
            m_filePath = fileName;
            return TRUE;
        }
    }
    if (error) {
        error->m_cause = osError.cause;
        error->m_lOsError = osError.osError;
        error->m_strFileName = fileName;
    }
    return FALSE;
}

void CFile::Throw(int cause, LONG osError) const
{
    AfxThrowFileException(cause, osError, m_filePath);
}

UINT CFile::Read(void* buffer, UINT count)
{
    // Tested first, so a zero-length read succeeds even on a closed file or with a null buffer.
    if (count == 0)
        return 0;
    if (!buffer)
        AfxThrowInvalidArgException();
    FileOs::Error error;
    UINT done = 0;
    if (!IsOpen())
        Throw(CFileException::invalidFile, 0);
    if (!FileOs::Read(m_handle, buffer, count, done, error))
        Throw(error.cause, error.osError);
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (!buffer)
        AfxThrowInvalidArgException();
    FileOs::Error error;
    if (!IsOpen())
        Throw(CFileException::invalidFile, 0);
    if (!FileOs::Write(m_handle, buffer, count, error))
        Throw(error.cause, error.osError);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    FileOs::Error error;
    ULONGLONG position = 0;
    if (!IsOpen())
        Throw(CFileException::invalidFile, 0);
    if (from > end)
        AfxThrowInvalidArgException();
    if (!FileOs::Seek(m_handle, offset, from, position, error))
        Throw(error.cause, error.osError);
    return position;
}

ULONGLONG CFile::GetPosition() const
{
    // The qualified call picks CFile's own Seek even if a derived class has another.
    return const_cast<CFile*>(this)->CFile::Seek(0, current);
}

ULONGLONG CFile::GetLength() const
{
    CFile* self = const_cast<CFile*>(this);
    // Measures by moving: at position 10 in a 100-byte file it seeks to 100, then back to 10, so
    // the caller's place is kept.
    ULONGLONG position = self->CFile::Seek(0, current);
    ULONGLONG length = self->CFile::Seek(0, end);
    self->CFile::Seek(static_cast<LONGLONG>(position), begin);
    return length;
}

void CFile::SetLength(ULONGLONG newLength)
{
    FileOs::Error error;
    if (!IsOpen())
        Throw(CFileException::invalidFile, 0);
    if (!FileOs::SetLength(m_handle, newLength, error))
        Throw(error.cause, error.osError);
}

void CFile::Flush()
{
    FileOs::Error error;
    // Unlike Read and Write, this quietly accepts a closed file.
    if (IsOpen() && !FileOs::Flush(m_handle, error))
        Throw(error.cause, error.osError);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    FileOs::Error error;
    bool ok = FileOs::Close(m_handle, error);
    // Cleared before the throw, so the destructor won't close the handle a second time.
    m_handle = kNoHandle;
    if (!ok)
        Throw(error.cause, error.osError);
}

void CFile::Abort()
{
    if (!IsOpen())
        return;
    FileOs::Error ignored;
    FileOs::Close(m_handle, ignored);
    m_handle = kNoHandle;
}

CString CFile::GetFileName() const
{
    // Either separator may come last: in C:\a/b.txt the forward slash at 4 beats the backslash at
    // 2, giving b.txt.
    int slash = m_filePath.ReverseFind('\\');
    int forward = m_filePath.ReverseFind('/');
    if (forward > slash)
        slash = forward;
    return m_filePath.Mid(slash + 1);
}

void CFile::Remove(const char* fileName)
{
    FileOs::Error error;
    // A null name never reaches FileOs, so the cause is supplied here as badPath.
    if (!fileName || !FileOs::Remove(fileName, error))
        AfxThrowFileException(fileName ? error.cause : CFileException::badPath, error.osError,
                              fileName);
}

void CFile::Rename(const char* oldName, const char* newName)
{
    FileOs::Error error;
    // The exception carries oldName even when newName is the one at fault.
    if (!oldName || !newName || !FileOs::Rename(oldName, newName, error))
        AfxThrowFileException(oldName && newName ? error.cause : CFileException::badPath,
                              error.osError, oldName);
}
