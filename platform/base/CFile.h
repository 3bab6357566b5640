// The framework's file: unbuffered binary I/O on a named file. Failures raise CFileException,
// except in Open, which reports them.
#pragma once

#include "WinTypes.h"
#include "platform/base/CException.h"
#include "platform/base/CString.h"

#include <cstdint>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,   // accepted, but files are always binary
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    CFile() = default;
    // Throws CFileException when the file cannot be opened.
    CFile(const char* fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes an open file, ignoring errors.
    virtual ~CFile();

    // FALSE on failure, with the reason in *error when given.
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    // Returns the bytes read: fewer than asked only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Returns the new position; a position before the start raises badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();

    virtual CString GetFileName() const;   // the name after the last path separator
    virtual CString GetFilePath() const { return m_filePath; }
    virtual void SetFilePath(const char* path) { m_filePath = path; }
    bool IsOpen() const { return m_handle != kNoHandle; }

    static void Remove(const char* fileName);
    static void Rename(const char* oldName, const char* newName);

protected:
    static constexpr intptr_t kNoHandle = -1;

private:
    [[noreturn]] void Throw(int cause, LONG osError) const;

    intptr_t m_handle = kNoHandle;
    CString m_filePath;
};
