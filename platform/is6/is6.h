// Our imaging library: pixel-buffer operations, drawing and GDI exchange under the _is6_ names.
//
// Conventions of every call:
// - Pixel buffers are top-down with an explicit row length in bytes. 24 bits R, G, B; 32 bits
//   R, G, B, A; 8 bits palette indexes with a palette of RGBQUAD (B, G, R, reserved) and a
//   colour count; 1 bit eight pixels per byte, the leftmost pixel in the high bit.
// - Single colours are COLORREF values, 0x00BBGGRR.
// - Every call records a last error for its thread (_is6_GetLastError); 0 is success. Our codes
//   stay clear of the image object's own status codes (1, 2, 3, 5, 6, 28), with which they
//   share one number space. Functions returning BOOL return FALSE exactly when they record an
//   error.
// - Buffers the library hands out are global blocks owned by the caller, released with
//   GlobalFree (the portable stand-in natively).
// - The functions taking an HDC or producing bitmaps exist only in the Windows build.
#pragma once

#include "WinTypes.h"

// Last-error codes.
enum : UINT {
    kIs6Ok = 0,
    kIs6ErrBadArgument = 40,   // null buffer, zero or inconsistent size, bad rectangle
    kIs6ErrOutOfMemory = 41,   // a working buffer could not be allocated
    kIs6ErrUnsupported = 42,   // pixel depth or method code not handled
    kIs6ErrGdi = 43,           // a GDI call failed
    // 50 and up: file sources, readers and writers.
};

// Resolution as the file readers and writers carry it; the unit's meaning depends on the format.
struct LibraryResolution {
    double x = 0.0;
    double y = 0.0;
    int unit = 0;
};

UINT _is6_GetLastError();
// Records code as the calling thread's last error (used by every library function).
void _is6_SetLastError(UINT code);
// Start and end of the program's use of the library; the library keeps no global state that
// needs them, so they only clear the caller's last error.
void _is6_Initialize();
void _is6_Exit();

// ---- Depth and palette ----------------------------------------------------------------------

// Palette expansion; flags reserved (0).
BOOL _is6_8BitToRGB(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, UINT colorCount, const RGBQUAD* palette, UINT flags);

// Palette expansion to R, G, B, A. Alpha is 255, or the palette entry's reserved byte when
// flags has kIs6AlphaFromPalette. Indexes at or past colorCount give black.
enum : UINT { kIs6AlphaFromPalette = 1, kIs6AlphaOpaque = 2 };
BOOL _is6_8BitToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                     UINT dstRowBytes, UINT colorCount, const RGBQUAD* palette, UINT flags);

// Adds a constant alpha to every pixel.
BOOL _is6_RGBToRGBA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, BYTE alpha);

// Median-cut quantiser to at most maxColors (1..256) entries, written to paletteOut; returns the
// number of entries used (0 on failure). An image with no more distinct colours than maxColors
// gets exactly its own colours. method: 1 median cut (the only one); quality and flags reserved.
UINT _is6_QuantizeRGBTo8Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes,
                            BYTE* dst, UINT dstRowBytes, UINT maxColors, RGBQUAD* paletteOut,
                            UINT method, UINT quality, UINT flags);

// One packed 1-bit row of `pixels` pixels to one byte (0 or 1) per pixel.
BOOL _is6_UnpackBufferTo8Bit(const BYTE* src, UINT pixels, BYTE* dst);

// Grey from R, G, B (3 or 4 bytes per pixel): (19595 R + 38470 G + 7471 B + 32768) >> 16,
// i.e. 0.299, 0.587, 0.114 rounded, so grey colours keep their value. flags reserved.
BOOL _is6_ImageToGrayScaleSingle(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                                 UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, UINT flags);

// Grey to 1 bit (bit 1 = light). ditherSize 0 or 1: plain threshold; 2, 4 or 8: ordered
// dither with a Bayer matrix of that size. threshold: the grey level from which a pixel is light
// (0 means 128). A dithered pixel is light when grey reaches its matrix cell's level (the cells
// spread evenly over 0..255, shifted by threshold - 128). flags reserved.
BOOL _is6_GrayscaleTo1Bit(const BYTE* grey, UINT width, UINT height, UINT greyRowBytes,
                          BYTE* dst, UINT dstRowBytes, UINT ditherSize, UINT threshold,
                          UINT flags);

// R, G, B, A to R, G, B plus an 8-bit alpha plane. flags reserved.
BOOL _is6_SplitRGBAToRGBPlusA(const BYTE* src, UINT width, UINT height, UINT srcRowBytes,
                              BYTE* rgb, UINT rgbRowBytes, BYTE* alpha, UINT alphaRowBytes,
                              UINT flags);

// 1 when the squared RGB distance of the two colours is at most tolerance, else 0.
BOOL _is6_ColorCompare(COLORREF a, COLORREF b, UINT tolerance);

// Nearest palette entry (least squared RGB distance, lowest index on ties).
typedef struct Is6ColorMatcher* HIS6COLORMATCHER;
HIS6COLORMATCHER _is6_CreateColorMatcher(const RGBQUAD* palette, UINT colorCount);
int _is6_FindClosestColor(HIS6COLORMATCHER matcher, BYTE red, BYTE green, BYTE blue);
void _is6_DestroyColorMatcher(HIS6COLORMATCHER matcher);

// ---- Geometry -------------------------------------------------------------------------------

// Resize filters. Pixel centres are aligned ((j + 0.5) / scale - 0.5); shrinking widens the
// kernel by the scale, so every source pixel contributes.
enum : UINT {
    kIs6ResizeNearest = 0,
    kIs6ResizeBox = 1,          // box (area average when shrinking)
    kIs6ResizeMitchell = 8,     // Mitchell-Netravali cubic, B = C = 1/3
    kIs6ResizeFastShrink = 14,  // area average, meant for shrinking; blocky when enlarging
    kIs6ResizeBilinear = 16,    // triangle
    kIs6ResizeBicubic = 17,     // Catmull-Rom cubic
    kIs6ResizeLanczos3 = 18,
    kIs6ResizeFirstUnknown = 20,  // codes below it not named here (15 included) act as:
                                  // 15 like 14, the others like 16
};

enum : UINT { kIs6Resize16BitSamples = 0x200 };
// 1, 3 or 4 components per pixel, every byte a channel, or with kIs6Resize16BitSamples every
// 16-bit word (row lengths stay in bytes). Returns FALSE for an unknown filter.
BOOL _is6_ResizeImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                      UINT newWidth, UINT newHeight, UINT dstRowBytes, UINT bytesPerPixel,
                      UINT filter, UINT flags);
// Palette image: resized in colour, then mapped back to the nearest palette entry (a grey ramp
// palette is resized as grey directly).
BOOL _is6_ResizeImage8(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                       UINT newWidth, UINT newHeight, UINT dstRowBytes, const RGBQUAD* palette,
                       UINT colorCount, UINT filter, UINT flags);
// 1 bit to 1 bit: resized as grey (bit 1 = 255), then a bit is set when the grey reaches
// threshold.
BOOL _is6_ResizeImage1(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                       UINT newWidth, UINT newHeight, UINT dstRowBytes, UINT threshold,
                       UINT filter, UINT flags);
// 1 bit to antialiased 8-bit grey: oneIsWhite set makes bit 1 white (255), else black.
BOOL _is6_ResizeImage1To8Gray(const BYTE* src, UINT width, UINT height, UINT srcRowBytes,
                              BYTE* dst, UINT newWidth, UINT newHeight, UINT dstRowBytes,
                              UINT filter, UINT oneIsWhite);
// Counts of 0 and 1 pixels.
BOOL _is6_GetOneBitHistogram(const BYTE* src, UINT width, UINT height, UINT rowBytes,
                             UINT* zeros, UINT* ones, UINT flags);

// Quarter turns, clockwise.
enum : UINT { kIs6Rotate90 = 0, kIs6Rotate180 = 1, kIs6Rotate270 = 2 };
// Packed buffer (row = width x bytesPerPixel) turned in place; for 90 and 270 the caller then
// swaps width and height. 1, 3 or 4 bytes per pixel.
BOOL _is6_QuickRotateImageInPlace(BYTE* pixels, UINT width, UINT height, UINT code,
                                  UINT bytesPerPixel, UINT flags);
BOOL _is6_QuickRotateImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                           UINT dstRowBytes, UINT code, UINT bytesPerPixel, UINT flags);
BOOL _is6_QuickRotate1Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                          UINT dstRowBytes, UINT code);

// Copies rect (left, top inclusive; right, bottom exclusive), which must lie inside the image
// and be at least 1 x 1, to dst. 1, 3 or 4 bytes per pixel.
BOOL _is6_CropImage(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                    UINT dstRowBytes, const RECT* rect, UINT bytesPerPixel);
BOOL _is6_Crop1Bit(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst,
                   UINT dstRowBytes, const RECT* rect);

// ---- Pixel operations -----------------------------------------------------------------------

// Unsharp step over a kernelSize x kernelSize box (3 is the only size): each channel of
// channelMask (1 first byte, 2 second, 4 third, 8 fourth) becomes
// clamp(p + amount x (p - box mean)), rounded; other channels are copied. Edges repeat the
// border pixels. 1, 3 or 4 bytes per pixel.
BOOL _is6_SharpenImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel,
                       UINT srcRowBytes, BYTE* dst, UINT dstRowBytes, UINT kernelSize,
                       double amount, UINT channelMask);

// 255 - b for every byte.
BOOL _is6_InvertBuffer(BYTE* pixels, SIZE_T bytes);

// Fills rect (clipped to the image). 1 byte per pixel: value is the index; 3 and 4: value is a
// COLORREF, and 4-byte pixels get alpha 255. flags reserved.
BOOL _is6_FillSolidRect(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                        const RECT* rect, COLORREF value, UINT flags);
// 1 bit: value 0 clears the bits of rect, any other value sets them.
BOOL _is6_FillSolidRect1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                            const RECT* rect, COLORREF value);

// Composites src over dst with its top-left at (x, y), parts outside dst skipped.
// dst has 3 or 4 bytes per pixel. src is R, G, B, A when srcRowBytes >= 4 x srcWidth (alpha
// weights it), else R, G, B taken as opaque. Per channel d + (s - d) x a x opacity / 255,
// rounded. keepDstAlpha 0: a 4-byte destination's alpha becomes a + d_a (1 - a) ("over");
// non-zero: it stays. flags reserved.
BOOL _is6_AlphaBlendRGBA(BYTE* dst, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                         const BYTE* src, UINT srcWidth, UINT srcHeight, UINT srcRowBytes, int x,
                         int y, double opacity, UINT keepDstAlpha, UINT flags);

// ---- Text (Windows build) -------------------------------------------------------------------

// Draws text with GDI in the font face at size pixels (character height) into rect
// (left, top, right, bottom inclusive, clipped to the image). format: DrawText format flags
// (0 = left, top, one line per line break). options: kIs6TextAntialias blends the glyph edges,
// otherwise pixels are either text or left alone. Palette images take the palette index given.
enum : UINT { kIs6TextAntialias = 64 };
BOOL _is6_DrawTextOnRGB(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                        const char* face, UINT size, const RECT* rect, UINT format, UINT options,
                        COLORREF color);
BOOL _is6_DrawTextOnRGBA(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                         const char* face, UINT size, const RECT* rect, UINT format, UINT options,
                         COLORREF color);
BOOL _is6_DrawTextOn8Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                         const char* face, UINT size, const RECT* rect, UINT format,
                         UINT options, UINT index, const RGBQUAD* palette, UINT colorCount);
BOOL _is6_DrawTextOn1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes, const char* text,
                         const char* face, UINT size, const RECT* rect, UINT format,
                         UINT options, UINT index);

// ---- Drawing and GDI exchange (Windows build) ------------------------------------------------

// 1:1 draws with the image's top-left at (x, y). flags reserved.
BOOL _is6_DrawRGB(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, int x,
                  int y, UINT flags);
// Blends R, G, B, A pixels over what the DC holds.
BOOL _is6_DrawRGBA(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, int x,
                   int y, UINT flags, UINT reserved);
BOOL _is6_Draw8Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                   const RGBQUAD* palette, int x, int y, UINT flags);
BOOL _is6_Draw1Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                   const RGBQUAD* palette, int x, int y, UINT flags);
// Stretched copies (SRCCOPY) into (left, top, width, height); the DC's stretch mode applies.
BOOL _is6_StretchDrawRGB(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                         int left, int top, int destWidth, int destHeight);
BOOL _is6_StretchDraw8Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                          const RGBQUAD* palette, int left, int top, int destWidth,
                          int destHeight);
BOOL _is6_StretchDraw1Bit(HDC dc, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                          const RGBQUAD* palette, int left, int top, int destWidth,
                          int destHeight);

// How the calling thread's next bitmaps are made: 0 a DIB section, 1 a device-dependent bitmap
// compatible with the DC given.
enum : UINT { kIs6BitmapDibSection = 0, kIs6BitmapCompatible = 1 };
void _is6_SetHBITMAPCreateMethod(UINT method);
// palette is unused (pass null). Null on failure.
HBITMAP _is6_RGBToHBITMAP(const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                          HANDLE palette, HDC dc);
// Packed DIB in a global block: BITMAPINFOHEADER, colorCount RGBQUADs, bottom-up rows padded
// to 4 bytes. bitsPerPixel must be 8. Null on failure.
HGLOBAL _is6_8BitToDIB(const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                       UINT colorCount, UINT bitsPerPixel, const RGBQUAD* palette, UINT flags,
                       UINT reserved);
HGLOBAL _is6_1BitToDIB(const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                       const RGBQUAD* palette, UINT flags, UINT reserved);
HBITMAP _is6_DIBToHBITMAP(HGLOBAL dib, HANDLE palette, HDC dc);
BOOL _is6_GetHBITMAPDimensions(HBITMAP bitmap, UINT* width, UINT* height);
// Reads the bitmap into a packed R, G, B buffer of its size; returns the last-error code
// (0 on success) so the caller can pass it on as a status.
UINT _is6_HBITMAPToRGB(HBITMAP bitmap, HDC dc, HANDLE palette, BYTE* pixels);
// Copies the DC's rectangle into a packed R, G, B buffer of width x height.
BOOL _is6_DCToRGB(HDC dc, int left, int top, UINT width, UINT height, BYTE* pixels);
