// The framework's exceptions: thrown by pointer (throw new ...), deleted by the catcher (Delete()).
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class CException {
public:
    virtual ~CException() = default;
    // Frees an exception caught by pointer (a preallocated one stays).
    void Delete()
    {
        if (m_autoDelete)
            delete this;
    }
    // Copies a short description into buffer (always terminated); FALSE when none is known.
    virtual BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const;

protected:
    CException() = default;
    explicit CException(bool autoDelete) : m_autoDelete(autoDelete) {}
    CException(const CException&) = default;
    static BOOL CopyMessage(const char* text, char* buffer, UINT maxChars, UINT* helpContext);

private:
    bool m_autoDelete = true;
};

class CMemoryException : public CException {
public:
    CMemoryException() = default;
    explicit CMemoryException(bool autoDelete) : CException(autoDelete) {}
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CInvalidArgException : public CException {
public:
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

// A window or another system resource could not be made.
class CResourceException : public CException {
public:
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CFileException : public CException {
public:
    // The framework's cause codes.
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr);
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
    // Maps a C runtime errno value to a cause code.
    static int ErrnoToCause(int error);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    // The framework's cause codes.
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, const char* fileName = nullptr);
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
