// A CFile in memory. Its own storage comes from malloc, so a detached block is released with free().
#pragma once

#include "platform/base/CFile.h"

class CMemFile : public CFile {
public:
    static constexpr UINT kDefaultGrowBytes = 32768;

    explicit CMemFile(UINT growBytes = kDefaultGrowBytes);
    // Wraps buffer as in Attach.
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // With growBytes 0 the file is the buffer's bytes and cannot grow; otherwise it starts empty
    // and moves to storage of its own once it outgrows the buffer. An attached buffer stays the
    // caller's.
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Hands the bytes to the caller and leaves the file empty.
    BYTE* Detach();

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    // Past a fixed buffer's end, raises CMemoryException.
    void Write(const void* buffer, UINT count) override;
    // Any position from 0 up is allowed; writing past the end fills the gap with zeros.
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_length; }
    void SetLength(ULONGLONG newLength) override;
    ULONGLONG GetPosition() const override { return m_position; }
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void Release();
    // Makes room for at least needed bytes.
    void Grow(ULONGLONG needed);

    BYTE* m_buffer = nullptr;
    ULONGLONG m_capacity = 0;
    ULONGLONG m_length = 0;
    ULONGLONG m_position = 0;
    UINT m_growBytes = kDefaultGrowBytes;
    bool m_owned = false;   // m_buffer came from malloc here
};
