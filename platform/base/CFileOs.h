// The operating system's side of CFile: one implementation per build (CFileOs_native.cpp,
// CFileOs_win.cpp). Used by CFile only.
#pragma once

#include "WinTypes.h"

#include <cstdint>

namespace FileOs {

using Handle = intptr_t;
constexpr Handle kInvalid = -1;

// What went wrong: a CFileException cause and the system's own code.
struct Error {
    int cause = 0;
    LONG osError = 0;
};

// flags are CFile's open flags.
Handle Open(const char* path, UINT flags, Error& error);
bool Close(Handle handle, Error& error);
bool Read(Handle handle, void* buffer, UINT count, UINT& done, Error& error);
bool Write(Handle handle, const void* buffer, UINT count, Error& error);
// from is CFile::begin, current or end.
bool Seek(Handle handle, LONGLONG offset, UINT from, ULONGLONG& position, Error& error);
bool SetLength(Handle handle, ULONGLONG length, Error& error);
bool Flush(Handle handle, Error& error);
bool Remove(const char* path, Error& error);
bool Rename(const char* from, const char* to, Error& error);

} // namespace FileOs
