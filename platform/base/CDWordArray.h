// Arrays of plain 32-bit values.
#pragma once

#include "platform/base/CArray.h"

class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
