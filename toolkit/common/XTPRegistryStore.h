// The small key store under the registry exchange: ADVAPI32 on Windows, memory natively.
// A null parent names the current user's root.
#pragma once

#include "WinTypes.h"

#include <vector>

enum XTPRegType : DWORD { kXTPRegSz = 1, kXTPRegBinary = 3, kXTPRegDword = 4 };
constexpr DWORD kXTPKeyRead = 0x20019;
constexpr DWORD kXTPKeyWrite = 0x20006;

// Creates or opens; null when it cannot.
HKEY XTPRegCreateKey(HKEY parent, const char* path, DWORD access);
void XTPRegCloseKey(HKEY key);
// FALSE when the value is missing; data gets at most maxBytes (size says how many it holds).
BOOL XTPRegQueryValue(HKEY key, const char* name, DWORD* type, std::vector<BYTE>& data);
BOOL XTPRegSetValue(HKEY key, const char* name, DWORD type, const void* data, DWORD size);
BOOL XTPRegDeleteValue(HKEY key, const char* name);
// The key and all its sub-keys.
BOOL XTPRegDeleteTree(HKEY parent, const char* path);
