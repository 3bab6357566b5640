/*
 * Builds the texts of the framework's exceptions and throws them by pointer. The classes that have
 * a description pass it to CopyMessage for a bounded copy, while the base version reports that
 * there is none. The throw functions allocate the object on the heap, and the catcher ends its
 * life with Delete. When memory has run out, a static object takes the place of the heap one.
 */
#include "platform/base/CException.h"

#include <cerrno>
#include <cstring>
#include <new>

// Cuts the text to fit rather than failing: "Out of memory." with maxChars 5 becomes "Out " plus
// the terminator. The result is FALSE only when there is no room for even a terminator.
BOOL CException::CopyMessage(const char* text, char* buffer, UINT maxChars, UINT* helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (!buffer || maxChars == 0)
        return FALSE;
    size_t n = std::strlen(text);
    if (n >= maxChars)
        n = maxChars - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return TRUE;
}

BOOL CException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    // Leaves an empty string, so a caller that ignores the FALSE result shows nothing stale.
    if (buffer && maxChars)
        buffer[0] = '\0';
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    return CopyMessage("Out of memory.", buffer, maxChars, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    return CopyMessage("Invalid argument.", buffer, maxChars, helpContext);
}

BOOL CResourceException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    return CopyMessage("A required resource was unavailable.", buffer, maxChars, helpContext);
}

CFileException::CFileException(int cause, LONG osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

int CFileException::ErrnoToCause(int error)
{
    // Several errno values share one cause, so the mapping can't be reversed. An unlisted value
    // becomes genericException, which keeps an unknown failure from being reported as none.
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case EBUSY: return sharingViolation;
    case ENOSPC:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    // Indexed by cause code, so the order must follow the enum in CFileException from none to
    // endOfFile. A new code needs a text here and a new upper bound below.
    static const char* const kTexts[] = {
        "No error occurred",
        "An unexpected error occurred while accessing",
        "could not be found",
        "contains an invalid path",
        "could not be opened because there are too many open files",
        "Access to %s was denied",
        "An invalid file handle was associated with",
        "could not be removed because it is the current directory",
        "could not be created because the directory is full",
        "Seek failed on",
        "A hardware I/O error was reported while accessing",
        "A sharing violation occurred while accessing",
        "A locking violation occurred while locking",
        "Disk full while accessing",
        "An attempt was made to access beyond the end of",
    };
    // m_cause is a public field and may hold any number; 20, say, becomes 1 rather than reading
    // past the table.
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    CString name = m_strFileName.IsEmpty() ? CString("an unnamed file") : m_strFileName;
    CString text;
    const char* pattern = kTexts[cause];
    // The name goes inside the pattern, before it or after it. For a.txt, fileNotFound gives
    // "a.txt could not be found." and diskFull gives "Disk full while accessing a.txt."
    if (cause == none)
        text = pattern;
    else if (std::strstr(pattern, "%s"))
        text.Format(pattern, (const char*)name);
    else if (cause == fileNotFound || cause == badPath || cause == tooManyOpenFiles ||
             cause == removeCurrentDir || cause == directoryFull)
        text.Format("%s %s.", (const char*)name, pattern);
    else
        text.Format("%s %s.", pattern, (const char*)name);
    return CopyMessage(text, buffer, maxChars, helpContext);
}

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName)
{
}

BOOL CArchiveException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    // As with the file texts, the position is the cause code, here from none to badSchema.
    static const char* const kTexts[] = {
        "No error occurred.",
        "An unexpected error occurred while reading or writing the archive.",
        "Tried to write to an archive opened for loading.",
        "Unexpected end of file while reading the archive.",
        "Tried to read from an archive opened for storing.",
        "Invalid data in the archive.",
        "Unexpected object type in the archive.",
        "Unsupported version of the archive.",
    };
    int cause = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
    return CopyMessage(kTexts[cause], buffer, maxChars, helpContext);
}

// Out of memory, a new exception may itself fail: fall back to one made in advance.
void AfxThrowMemoryException()
{
    // Built on the first call, with autoDelete false so that the catcher's Delete leaves it alone.
    static CMemoryException reserve(false);
    // nothrow yields null instead of std::bad_alloc, which a handler for CException* would miss.
    CMemoryException* e = new (std::nothrow) CMemoryException;
    throw e ? e : &reserve;
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const char* fileName)
{
    throw new CArchiveException(cause, fileName);
}
