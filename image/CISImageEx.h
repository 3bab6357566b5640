// The general raster image: 1, 8, 24 or 32 bits per pixel, its palette, the attributes of the
// file it came from and the options used when it is written.
#pragma once

#include "WinTypes.h"
#include "platform/base/CString.h"
#include "platform/is6/is6.h"
#include "platform/is6/is6Files.h"

class WriteProgress;

// Results of the image's operations. Codes not listed are the imaging library's last error.
enum ImageStatus : int {
    kImageOk = 0,
    kImageOutOfMemory = 1,
    kImageEmptyPath = 2,       // also: nothing to crop (CropToSize)
    kImageNothingToCrop = 2,
    kImageNoRawThumbnail = 3,
    kImageEmpty = 5,           // no pixels, argument not accepted, or unknown file type
    kImageEmptySource = 6,     // Copy from an image without pixels
    kImageUnsupportedDepth = 28,
    kImageStopped = kIs6ErrStopped,  // the write's progress asked to stop
};

// ImageFileType codes.
enum : int {
    kFileTypeJpeg = 0,
    kFileTypeBmp = 2,
    kFileTypePcx = 4,
    kFileTypePng = 6,
    kFileTypeTiff = 10,
    kFileTypeTga = 14,
    kFileTypeWmf = 17,
    kFileTypeEmf = 18,
    kFileTypePsd = 19,
    kFileTypeWbmp = 21,
    kFileTypeGif = 26,
    kFileTypeNone = 27,
};

// Depth variants of the ImageFileType codes: the reader gives, and the writer first converts
// to, that depth.
enum : int {
    kFileTypeJpegGrey = 1,
    kFileTypeBmp8 = 3,
    kFileTypePcx8 = 5,
    kFileTypePng32 = 7,
    kFileTypePng8 = 9,
    kFileTypeTiff8 = 11,
    kFileTypeTiff32 = 13,
    kFileTypeTga8 = 15,
    kFileTypeTga32 = 16,
    kFileTypePsd8 = 20,
    kFileTypeTiff1 = 22,
    kFileTypePng1 = 23,
    kFileTypeBmp1 = 24,
    kFileTypePcd = 25,
};

// Resolution units (the TIFF codes).
enum : int { kResolutionNone = 1, kResolutionInch = 2, kResolutionCentimetre = 3 };

// ResampleFrom's own method: the two-pass bilinear scaler instead of a library filter.
constexpr int kResampleTwoPass = 20;

class CISImageEx {
public:
    CISImageEx();
    virtual ~CISImageEx();
    CISImageEx(const CISImageEx&) = delete;
    CISImageEx& operator=(const CISImageEx&) = delete;

    // Releases the pixels; size, depth and colour count become 0, attributes stay.
    virtual void Free();

    // Lifetime and buffers.
    int Create(UINT width, UINT height, UINT bitsPerPixel);
    int CreateSize(const SIZE& size, UINT bitsPerPixel);
    int CreateRGB24(const SIZE& size);
    int TakeOver(CISImageEx& other);
    int Copy(const CISImageEx& src);
    // Takes a global block the imaging library returned as this image's pixels.
    void AttachLibraryPixels(BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel);
    UINT GetRowBytes() const;
    BYTE* GetPixels() const { return OwnedByLibrary ? LibraryPixels : OwnPixels; }
    bool IsEmpty() const { return GetPixels() == nullptr; }
    void SetGreyPalette();
    bool IsGreyPalette() const;
    void CopyAttributes(const CISImageEx& other);
    void CopyPaletteAndAttributes(const CISImageEx& other);

    // Conversions into another image; this image is not changed.
    int To1Bit(CISImageEx& dst, int first, int second) const;
    int To8Bit(CISImageEx& dst) const;
    int To24Bit(CISImageEx& dst) const;
    int To32Bit(CISImageEx& dst) const;
    int ToGrey8(CISImageEx& dst) const;
    int ToTwoColour8(CISImageEx& dst, int threshold) const;
    int SplitAlpha(CISImageEx& colour, CISImageEx& alpha) const;
    // In place; on failure the image is unchanged.
    int ConvertTo1Bit(int first, int second);
    int ConvertTo8Bit();
    int ConvertTo24Bit();
    int ConvertTo32Bit();

    // Pixel exchange.
    int CopyFromGray8(const BYTE* grey, UINT width, UINT height);
    // With progress, the rows are reported to it as they are copied; a stop it asks for leaves
    // this image empty (kImageStopped).
    int CopyFromRGB(const BYTE* rgb, UINT width, UINT height, WriteProgress* progress = nullptr);
    int CopyFromDIB32(const BYTE* bgra, UINT width, UINT height, WriteProgress* progress = nullptr);
    int CopyToDIB32(BYTE* bgra, UINT width, UINT height) const;

    // Geometry.
    int ResampleFrom(const CISImageEx& src, UINT newWidth, UINT newHeight, int method,
                     BYTE oneBitToGrey);
    int Resize(const SIZE& size, int method, BYTE oneBitToGrey);
    int CreateResized(const SIZE& size, const CISImageEx& src, UINT filter);
    int FitFromRGB(const BYTE* rgb, UINT width, UINT height, UINT boxWidth, UINT boxHeight);
    int FitFromDIB32(const BYTE* bgra, UINT width, UINT height, UINT boxWidth, UINT boxHeight);
    int Rotate(int angle);
    int RotateInto(int angle, CISImageEx& dst) const;
    int Crop(RECT& rect);
    int CropToSize(int maxWidth, int maxHeight, BOOL centreVertically);
    int Paste(int x, int y, const CISImageEx& src);

    // Pixels.
    int Sharpen(int strength);
    int Invert();
    int Fill(COLORREF color);
    int AlphaBlend(const CISImageEx& src, int x, int y, UINT flag);

    // Drawing and GDI exchange (Windows build).
    int DrawText(const char* text, const char* face, UINT size, int x, int y, COLORREF color);
    int Draw(HDC dc, POINT pt, UINT value) const;
    int DrawRGB(HDC dc, POINT pt, UINT value) const;
    int DrawFrame(HDC dc, POINT pt, int index, int count) const;
    int StretchDraw(HDC dc, const RECT& rect) const;
    int FromHBITMAP(HBITMAP bitmap);
    void FromDC(HDC dc, const RECT& rect);
    // bitmap: the caller's handle slot; its old bitmap is deleted when a new one is made.
    int ToBitmap(HBITMAP& bitmap, HANDLE palette, COLORREF background) const;

    // Image files.
    // fileType 27 detects the type from the contents; after a read with the default flags the
    // image is 24 bits.
    int LoadFile(const char* path, int fileType, int readIndex);
    // fileType 27 takes the type from the extension. The image is not changed. With progress,
    // the writer reports to it between bands of rows and stops when it says so (no file left).
    int SaveFile(const char* path, int fileType, WriteProgress* progress = nullptr) const;
    static int GetFileTypeFromExtension(const char* path);
    void SetDecodeSizeHint(int width, int height);
    // Exposure bias in EV from the file's EXIF (0 without); model receives the camera model.
    double ReadCameraInfo(const char* path, CString& model) const;
    // 0 when the JPEG thumbnail embedded in a RAW file was loaded, else 3.
    int LoadRawThumbnail(const char* path);
    int DetectFileType(HIS6SOURCE src, const char* name) const;
    int ReadByType(HIS6SOURCE src, int fileType, int readIndex);
    int WriteByType(HIS6DEST dest, int fileType) const;
    int Write1(HIS6DEST dest, int fileType) const;
    int Write8(HIS6DEST dest, int fileType) const;
    int Write24(HIS6DEST dest, int fileType) const;
    int Write32(HIS6DEST dest, int fileType) const;
    void ReadResolution(HIS6SOURCE src, int fileType);
    LibraryResolution MakeWriteResolution(int fileType) const;
    // Sets the calling thread's JPEG decoding scale from the decode hint; returns the
    // denominator (1, 2, 4 or 8).
    int SetJpegDecodeScale(int fullWidth, int fullHeight) const;

    int DecodeHintWidth = 0;
    int DecodeHintHeight = 0;
    int FullWidth = 0;
    int FullHeight = 0;
    BYTE LoadAs32Bit = 0;
    BYTE LoadAs24Bit = 1;
    BOOL AutoRotate = FALSE;
    double ResolutionX = 0.0;
    double ResolutionY = 0.0;
    int ResolutionUnit = kResolutionNone;
    UINT Width = 0;
    UINT Height = 0;
    UINT BitsPerPixel = 0;
    UINT ColorCount = 0;
    RGBQUAD Palette[256] = {};
    int FileType = kFileTypeNone;
    CString FileName;
    int ReadIndex = 0;
    BYTE OwnedByLibrary = 1;
    BYTE* OwnPixels = nullptr;      // from new[], when OwnedByLibrary is 0
    BYTE* LibraryPixels = nullptr;  // a GlobalAlloc block, when OwnedByLibrary is 1
    int WbmpThreshold = 128;
    int JpegQuality = 92;
    BYTE JpegFlag = 0;
    LibraryResolution WriteResolution{300.0, 300.0, kResolutionNone};
    int TiffCompression = 1;
    BYTE BmpFlag = 0;

private:
    void SetBlackWhitePalette();
    int LoadFileUnguarded(const char* path, int fileType, int readIndex);
    int LibraryStatus() const;
};
