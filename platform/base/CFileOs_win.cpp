// CFile's system calls on Windows.
#include "platform/base/CFileOs.h"

#include "platform/base/CFile.h"

namespace FileOs {

namespace {

// Folds the system's many codes into the few causes of CFileException. Codes without a case become
// genericException; the exact code is still available, since Fail stores it in osError.
int CauseOf(DWORD code)
{
    switch (code) {
    case NO_ERROR: return CFileException::none;
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return CFileException::badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return CFileException::tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return CFileException::accessDenied;
    case ERROR_INVALID_HANDLE: return CFileException::invalidFile;
    case ERROR_CURRENT_DIRECTORY: return CFileException::removeCurrentDir;
    case ERROR_CANNOT_MAKE: return CFileException::directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return CFileException::badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return CFileException::hardIO;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_LOCK_VIOLATION: return CFileException::lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return CFileException::diskFull;
    case ERROR_HANDLE_EOF: return CFileException::endOfFile;
    default: return CFileException::genericException;
    }
}

// Has to be the first call after the one that failed, because GetLastError holds only the thread's
// latest code. The fixed false result serves the "call || Fail(error)" form used below.
bool Fail(Error& error)
{
    DWORD code = GetLastError();
    error.osError = static_cast<LONG>(code);
    error.cause = CauseOf(code);
    return false;
}

// Handle is an integer as wide as a pointer, so the cast loses nothing in either direction.
// INVALID_HANDLE_VALUE is -1 as an integer, the same value as kInvalid.
HANDLE ToHandle(Handle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

Handle Open(const char* path, UINT flags, Error& error)
{
    DWORD access = GENERIC_READ;
    if ((flags & 3) == CFile::modeWrite)
        access = GENERIC_WRITE;
    else if ((flags & 3) == CFile::modeReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = 0;
    // The share modes are numbers within these three bits, not separate flags: shareDenyRead
    // (0x30) contains the bit of shareDenyWrite (0x20). The masked value is therefore compared
    // whole. Windows asks what others may still do, so each mode is turned round: denying writes
    // means sharing reads.
    switch (flags & 0x70) {
    case CFile::shareDenyWrite: share = FILE_SHARE_READ; break;
    case CFile::shareDenyRead: share = FILE_SHARE_WRITE; break;
    case CFile::shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = 0; break;   // compatibility and exclusive
    }
    DWORD creation = OPEN_EXISTING;
    // Four outcomes are reduced to three: no modeCreate requires an existing file, modeCreate
    // alone creates or empties it, and modeCreate with modeNoTruncate creates it or keeps its
    // contents.
    if (flags & CFile::modeCreate)
        creation = (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    // The last field makes the handle inheritable by child processes unless modeNoInherit is set.
    // The null descriptor gives the file default security.
    SECURITY_ATTRIBUTES security{sizeof(security), nullptr, (flags & CFile::modeNoInherit) == 0};
    HANDLE file = CreateFileA(path, access, share, &security, creation, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    // CreateFileA signals failure with INVALID_HANDLE_VALUE, not with null, so a null test would
    // miss it.
    if (file == INVALID_HANDLE_VALUE) {
        Fail(error);
        return kInvalid;
    }
    return reinterpret_cast<Handle>(file);
}

bool Close(Handle handle, Error& error)
{
    return CloseHandle(ToHandle(handle)) || Fail(error);
}

bool Read(Handle handle, void* buffer, UINT count, UINT& done, Error& error)
{
    DWORD n = 0;
    // Reading at the end of a file succeeds with n at 0, so the end is not an error. On failure
    // done is left as the caller had it.
    if (!ReadFile(ToHandle(handle), buffer, count, &n, nullptr))
        return Fail(error);
    done = n;
    return true;
}

bool Write(Handle handle, const void* buffer, UINT count, Error& error)
{
    DWORD n = 0;
    if (!WriteFile(ToHandle(handle), buffer, count, &n, nullptr))
        return Fail(error);
    // The call can succeed with fewer bytes written than asked. There is no system error to fetch
    // then, so a full disk is reported directly.
    if (n != count) {
        error.cause = CFileException::diskFull;
        error.osError = ERROR_DISK_FULL;
        return false;
    }
    return true;
}

bool Seek(Handle handle, LONGLONG offset, UINT from, ULONGLONG& position, Error& error)
{
    // Any value of from other than current and end counts from the start of the file.
    DWORD method = from == CFile::current ? FILE_CURRENT : from == CFile::end ? FILE_END
                                                                              : FILE_BEGIN;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER at;
    if (!SetFilePointerEx(ToHandle(handle), distance, &at, method))
        return Fail(error);
    position = static_cast<ULONGLONG>(at.QuadPart);
    return true;
}

// SetEndOfFile cuts or extends at the current position, so the position is saved, moved to length
// and put back. With the position at 100 and length 40, the file ends at 40 and the position
// returns to 100.
bool SetLength(Handle handle, ULONGLONG length, Error& error)
{
    LARGE_INTEGER current{};
    LARGE_INTEGER zero{};
    LARGE_INTEGER target;
    target.QuadPart = static_cast<LONGLONG>(length);
    // A move by zero from the current position only reports where it is. The || chain stops at the
    // first call that fails, so Fail reads that call's error code.
    if (!SetFilePointerEx(ToHandle(handle), zero, &current, FILE_CURRENT) ||
        !SetFilePointerEx(ToHandle(handle), target, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(ToHandle(handle)))
        return Fail(error);
    // The position stays where it was, even past the new end.
    SetFilePointerEx(ToHandle(handle), current, nullptr, FILE_BEGIN);
    return true;
}

bool Flush(Handle handle, Error& error)
{
    return FlushFileBuffers(ToHandle(handle)) || Fail(error);
}

bool Remove(const char* path, Error& error)
{
    return DeleteFileA(path) || Fail(error);
}

bool Rename(const char* from, const char* to, Error& error)
{
    // MoveFileA fails when the target name already exists, so nothing is overwritten.
    return MoveFileA(from, to) || Fail(error);
}

} // namespace FileOs
