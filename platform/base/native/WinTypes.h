// Base Win32 types for the native build: plain definitions with the Windows names and layouts,
// so portable code reads the same in both builds.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;   // 32 bits on Win64 too
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int BOOL;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
// The _PTR types are 64 bits wide here, enough to carry a pointer through an integer such as
// WPARAM or LPARAM.
typedef int64_t INT_PTR;
typedef uint64_t UINT_PTR;
typedef int64_t LONG_PTR;
typedef uint64_t ULONG_PTR;
typedef uint64_t DWORD_PTR;
typedef size_t SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef float FLOAT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef DWORD COLORREF;
typedef void* HANDLE;
typedef void* HGLOBAL;
// The structs behind these handles are only declared, which makes each a distinct pointer type: an
// HDC passed as an HWND does not compile. HANDLE and HGLOBAL are void pointers and give no such
// check.
typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HDC__* HDC;
typedef struct HBITMAP__* HBITMAP;
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HKEY__* HKEY;
typedef LONG HRESULT;
typedef char16_t WCHAR;   // UTF-16 as on Windows
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005L)
// Failure is the sign bit, so the cast to the signed HRESULT matters: 0x80004005 becomes negative,
// while S_OK and other non-negative codes count as success.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260

// Red takes the lowest byte: RGB(1, 2, 3) is 0x030201. The BYTE casts cut each part to eight bits,
// so a value over 255 wraps instead of spilling into its neighbour.
#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// LOWORD and HIWORD give unsigned words; a signed coordinate packed in one must be cast to SHORT
// to get its sign back.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The first argument is the low word: MAKELONG(2, 1) is 0x00010002.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))

#pragma pack(push, 1)
// Three bytes, blue first, as 24-bit bitmap pixels lie in memory.
struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
#pragma pack(pop)
typedef tagRGBTRIPLE RGBTRIPLE;

// Blue comes first here but red comes first in a COLORREF, so copying one over the other swaps the
// two colours.
struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
typedef tagRGBQUAD RGBQUAD;

struct tagPOINT {
    LONG x;
    LONG y;
};
typedef tagPOINT POINT;
typedef POINT* LPPOINT;

struct tagSIZE {
    LONG cx;
    LONG cy;
};
typedef tagSIZE SIZE;
typedef SIZE* LPSIZE;

struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef tagRECT RECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct tagBITMAPINFOHEADER {
    // The size of this header, 40 bytes, by which readers tell it from other header versions.
    DWORD biSize;
    LONG biWidth;
    // Positive for rows stored bottom up, negative for top down; take the absolute value before
    // using it as a row count.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef tagBITMAPINFOHEADER BITMAPINFOHEADER;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The first entry of a colour table that runs on past the struct. sizeof counts one entry, so
    // allocate room for the rest.
    RGBQUAD bmiColors[1];
};
typedef tagBITMAPINFO BITMAPINFO;

#pragma pack(push, 2)
// Packing to 2 puts bfSize right after bfType and makes the struct 14 bytes, as in a bitmap file;
// default alignment would pad it to 16.
struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
typedef tagBITMAPFILEHEADER BITMAPFILEHEADER;

#define BI_RGB 0L
#define BI_BITFIELDS 3L

// Message-box answers, shared by the engine's message seam.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define MB_OK 0x0L
#define MB_OKCANCEL 0x1L
#define MB_YESNOCANCEL 0x3L
#define MB_YESNO 0x4L
#define MB_ICONERROR 0x10L
#define MB_ICONQUESTION 0x20L
#define MB_ICONWARNING 0x30L
#define MB_ICONINFORMATION 0x40L

// Stand-ins for the global heap: the imaging library hands out buffers the caller frees with
// GlobalFree. Only fixed memory is offered.
#define GMEM_FIXED 0x0000
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Takes only pointers that came from GlobalAlloc, or null, because the real block starts ahead of
// the pointer.
HGLOBAL GlobalFree(HGLOBAL mem);
SIZE_T GlobalSize(HGLOBAL mem);
// Fixed memory does not move, so the handle is already the address and locks are not counted.
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
