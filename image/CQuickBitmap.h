// 32-bit bottom-up B, G, R, A display bitmap with an optional plane of hundredths per channel.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"

class WriteProgress;

class CQuickBitmap {
public:
    CQuickBitmap();
    virtual ~CQuickBitmap();
    CQuickBitmap(const CQuickBitmap&) = delete;
    CQuickBitmap& operator=(const CQuickBitmap&) = delete;

    // Life and storage. Allocation failures raise the framework's memory exception.
    void Create(int width, int height);
    void Free();
    void Clear();
    void ClearFraction();
    void EnableFraction(BOOL enable);
    bool IsValid() const { return Bits && Width > 0 && Height > 0; }
    void AttachBits(BYTE* bits, int width, int height);
    UINT GetMemorySize() const;
    CString GetMemoryText() const;

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    BYTE* GetBits() const { return Bits; }
    BYTE* GetFraction() const { return Fraction; }
    const BITMAPINFOHEADER* GetHeader() const { return Header; }

    // Pixels; x from the left, y from the top, kept inside the bitmap by the caller.
    void SetPixelFloat(int x, int y, float red, float green, float blue);
    void SetPixel(int x, int y, double red, double green, double blue);
    void GetPixel(int x, int y, double& red, double& green, double& blue) const;
    void SetPixelAt(size_t index, double red, double green, double blue);
    void GetPixelAt(size_t index, double& red, double& green, double& blue) const;
    void Fill(COLORREF color, int alpha);
    void BlendColor(COLORREF color, int weight, COLORREF offset);
    void FrameBorder();
    void ApplyRoundMask();

    // Conversions.
    void FromRGB(const BYTE* rgb, int width, int height);
    void ToRGB(BYTE* rgb, int width, int height) const;
    void FromRGBToWidth(const BYTE* rgb, int width, int height, int newWidth);
    void FromRGBFit(const BYTE* rgb, int width, int height, int boxWidth, int boxHeight);
    void FromRGBAFit(const BYTE* bgra, int width, int height, int boxWidth, int boxHeight);
    void GetRGB16(WORD* dst, int width, int height) const;
    void SetRGB16(const WORD* src, int width, int height);
    // Top-down 16-bit R, G, B with the hundredths; 0 when the size is not the bitmap's, or when
    // progress, told the rows as they go, asks to stop.
    int ExportRGB16(WORD* dst, int width, int height, WriteProgress* progress = nullptr) const;
    void Resize(int newWidth, int newHeight);
    void Copy(const CQuickBitmap& src);
    void CopyPixels(const CQuickBitmap* src);
    void CopyRect(const CQuickBitmap& src, int left, int top, int right, int bottom, double scale);
    void Paste(int x, int y, const CQuickBitmap& src);
    void PasteTile(const CQuickBitmap& tile, int index, int cellWidth, int cellHeight,
                   int sheetWidth, int sheetHeight, const CQuickBitmap* background,
                   COLORREF sheetColor);

    // Where DrawFit puts the bitmap inside rect: aspect kept, centred.
    void GetFitRect(RECT& rect) const;

    // Drawing (Windows build); nothing for a bitmap that is not valid.
    void Draw(HDC dc, int x, int y) const;
    void StretchDrawRect(HDC dc, const RECT& dest, const RECT& src) const;
    void StretchDraw(HDC dc, const RECT& dest) const;
    void DrawFit(HDC dc, RECT& rect) const;

    BITMAPINFOHEADER* Header = nullptr;
    BYTE* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int BitCount = 32;
    BYTE* Fraction = nullptr;
    BOOL FractionEnabled = FALSE;
    BOOL RoundMasked = FALSE;

private:
    void ReleaseAll();
    void AllocateFraction();
    size_t PixelCount() const { return size_t(Width) * size_t(Height); }
    size_t StorageIndex(int x, int y) const { return size_t(Height - 1 - y) * Width + x; }
};
