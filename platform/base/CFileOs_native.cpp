// CFile's system calls on POSIX systems. Share modes have no equivalent and are ignored.
#include "platform/base/CFileOs.h"

#include "platform/base/CFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileOs {

namespace {

// Returning false lets callers write "call succeeded || Fail(error)". It must run straight after
// the failing call, because any later system call may overwrite errno.
bool Fail(Error& error)
{
    error.osError = errno;
    error.cause = CFileException::ErrnoToCause(errno);
    return false;
}

} // namespace

Handle Open(const char* path, UINT flags, Error& error)
{
    int access = O_RDONLY;
    // The access mode is a two-bit number rather than a set of flags: modeRead is 0 and could not
    // be tested as a bit. The value 3 matches neither test and opens for reading.
    if ((flags & 3) == CFile::modeWrite)
        access = O_WRONLY;
    else if ((flags & 3) == CFile::modeReadWrite)
        access = O_RDWR;
    // modeCreate alone empties an existing file; with modeNoTruncate the contents stay. Without
    // modeCreate, modeNoTruncate has no effect and a missing file is an error.
    if (flags & CFile::modeCreate)
        access |= (flags & CFile::modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    access |= O_CLOEXEC;
    int fd = ::open(path, access, 0666);
    if (fd < 0) {
        Fail(error);
        return kInvalid;
    }
    // A folder opens for reading on POSIX; the framework refuses it.
    struct stat info;
    // The descriptor is already open here, so it has to be closed before refusing. The error is
    // filled in by hand because no system call failed and errno says nothing about it.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error.cause = CFileException::accessDenied;
        error.osError = EISDIR;
        return kInvalid;
    }
    return fd;
}

bool Close(Handle handle, Error& error)
{
    return ::close(static_cast<int>(handle)) == 0 || Fail(error);
}

bool Read(Handle handle, void* buffer, UINT count, UINT& done, Error& error)
{
    done = 0;
    char* to = static_cast<char*>(buffer);
    // read() may deliver less than asked before the end of the file, so the loop goes on until
    // count is reached or the file ends. That keeps CFile::Read's promise about short counts.
    while (done < count) {
        ssize_t n = ::read(static_cast<int>(handle), to + done, count - done);
        if (n < 0) {
            // A signal interrupted the call before any byte was transferred; that is no failure,
            // so the same request is repeated.
            if (errno == EINTR)
                continue;
            return Fail(error);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return true;
}

bool Write(Handle handle, const void* buffer, UINT count, Error& error)
{
    const char* from = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::write(static_cast<int>(handle), from + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(error);
        }
        // No progress and no errno: reported as a full disk, since looping again could go on
        // forever.
        if (n == 0) {
            error.cause = CFileException::diskFull;
            error.osError = ENOSPC;
            return false;
        }
        done += static_cast<UINT>(n);
    }
    return true;
}

bool Seek(Handle handle, LONGLONG offset, UINT from, ULONGLONG& position, Error& error)
{
    int whence = from == CFile::current ? SEEK_CUR : from == CFile::end ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(static_cast<int>(handle), static_cast<off_t>(offset), whence);
    if (at < 0) {
        Fail(error);
        // whence is one of three valid values here, so EINVAL means the resulting position would
        // be negative.
        if (error.osError == EINVAL)
            error.cause = CFileException::badSeek;
        return false;
    }
    position = static_cast<ULONGLONG>(at);
    return true;
}

bool SetLength(Handle handle, ULONGLONG length, Error& error)
{
    return ::ftruncate(static_cast<int>(handle), static_cast<off_t>(length)) == 0 || Fail(error);
}

bool Flush(Handle handle, Error& error)
{
    // fsync gives EINVAL for descriptors that cannot be synchronised, such as pipes; there is
    // nothing to flush, so that counts as success.
    return ::fsync(static_cast<int>(handle)) == 0 || errno == EINVAL || Fail(error);
}

bool Remove(const char* path, Error& error)
{
    return ::unlink(path) == 0 || Fail(error);
}

bool Rename(const char* from, const char* to, Error& error)
{
    return std::rename(from, to) == 0 || Fail(error);
}

} // namespace FileOs
