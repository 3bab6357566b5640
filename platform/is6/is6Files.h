// Our imaging library, file half: sources and destinations, type guessing, dimension and
// palette queries, readers and writers of each format, JPEG scaling and markers, PNG text, EXIF.
//
// Beyond the conventions of is6.h:
// - Every query and reader starts at the source's current position; callers rewind with
//   _is6_Seek (src, 0, 0) first. Queries and readers leave the position anywhere.
// - Readers return a global block of packed top-down rows of the depth asked for (1, 8, 24 or
//   32 bits), or null; for 8 and 1 bits they fill the palette given (256 entries).
// - Writers return the number of bytes written, 0 on failure.
// - The JPEG decoding scale, the pending JPEG markers and texts and the pending PNG texts belong
//   to the calling thread: a thumbnail thread and the interface thread never see each other's.
#pragma once

#include "platform/is6/is6.h"
#include "platform/base/ScopedGuards.h"

// Last-error codes of the file functions.
enum : UINT {
    kIs6ErrOpen = 50,        // the file could not be opened or created
    kIs6ErrRead = 51,        // the data end before the image does
    kIs6ErrWrite = 52,       // the destination refused bytes (disk full, memory buffer too small)
    kIs6ErrFormat = 53,      // not this format, or damaged data
    kIs6ErrNotFound = 54,    // no such tag, page or marker
    kIs6ErrTooLarge = 55,    // dimensions past what the library decodes
    kIs6ErrStopped = 56,     // a report stopped the write, or the decode (is6JpegRows.h)
};

typedef struct Is6Source* HIS6SOURCE;
typedef struct Is6Dest* HIS6DEST;

// ---- Sources and destinations ---------------------------------------------------------------

HIS6SOURCE _is6_OpenFileSource(const char* path);
// Reads from the caller's bytes, which must outlive the source.
HIS6SOURCE _is6_OpenMemorySource(const BYTE* data, SIZE_T size);
BOOL _is6_CloseSource(HIS6SOURCE src);
// origin: 0 from the start, 1 from the current position, 2 from the end.
BOOL _is6_Seek(HIS6SOURCE src, LONGLONG offset, UINT origin);

// Creates or replaces the file. flags reserved (0).
HIS6DEST _is6_OpenFileDest(const char* path, UINT flags);
// Writes into the caller's buffer of size bytes; a write past its end fails. flags reserved.
HIS6DEST _is6_OpenMemoryDest(BYTE* buffer, SIZE_T size, UINT flags);
// Finishes and releases the destination; returns its length in bytes (0 after a failure).
SIZE_T _is6_CloseDest(HIS6DEST dest);

// Called by a writer between bands of rows with the rows done of the picture's total, and between
// the pieces of a large write with the last count again; FALSE stops the write, which fails with
// kIs6ErrStopped. A report may take as long as it likes (it may let window messages through).
typedef BOOL (*IS6WRITEREPORT)(void* context, UINT done, UINT total);
// Rows of a band: about this many pixels, so that a wide picture reports as often as a narrow one.
constexpr UINT kIs6ReportPixels = 1u << 16;
// Every writer of this destination reports to report from now on; null reports nothing.
BOOL _is6_SetDestReport(HIS6DEST dest, IS6WRITEREPORT report, void* context);
// A write that failed or was stopped cannot take back the bytes a stalled disk holds:
// _is6_CloseDest waits for them, calling the report again about every 100 ms after a failure,
// and this wait (with the report's context) after a stop, so the box keeps answering meanwhile.
typedef void (*IS6WRITEWAIT)(void* context);
BOOL _is6_SetDestWait(HIS6DEST dest, IS6WRITEWAIT wait);

// A destination left open keeps its writing thread waiting for good, and its file open. The
// guard closes one left by an early way out (an exception), reporting to nobody: the caller is
// unwinding. The normal way out closes it itself: _is6_CloseDest(dest.release()).
struct Is6DestCloser {
    void operator()(HIS6DEST dest) const
    {
        _is6_SetDestReport(dest, nullptr, nullptr);
        _is6_SetDestWait(dest, nullptr);
        _is6_CloseDest(dest);
    }
};
using ScopedDest = ScopedResource<HIS6DEST, Is6DestCloser>;

// ---- Type guessing --------------------------------------------------------------------------

// Answers of _is6_GuessFileType.
enum : UINT {
    kIs6GuessUnknown = 0,
    kIs6GuessBmp = 1,
    kIs6GuessGif = 2,
    kIs6GuessJpeg = 3,
    kIs6GuessPng = 4,
    kIs6GuessPcx = 5,
    kIs6GuessTiff = 6,
    kIs6GuessWmf = 7,
    kIs6GuessEmf = 8,
    kIs6GuessPsd = 10,
    kIs6GuessWbmp = 13,
    kIs6GuessTga = 14,
    kIs6GuessPcd = 16,
};
// By content. TGA and WBMP have no real signature: a TGA needs its file footer or a plausible
// header and a name ending in ".tga"; a WBMP a plausible header and ".wbmp" or ".wbm".
// name may be null.
UINT _is6_GuessFileType(HIS6SOURCE src, const char* name);

// ---- JPEG -----------------------------------------------------------------------------------

// Stored size; bits 8 for one component, 24 otherwise. res: JFIF density, unit 0 none, 1 per
// inch, 2 per centimetre. Every out pointer may be null.
BOOL _is6_GetJPGDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits,
                     LibraryResolution* res);
// Scale of the calling thread's next JPEG reads: numerator 1, denominator 1, 2, 4 or 8.
BOOL _is6_SetJPGDCTScaleFactors(UINT numerator, UINT denominator);
// bits 24: R, G, B (grey files expanded); 8: grey (colour files converted). The size reported
// is the scaled size. flags reserved.
BYTE* _is6_ReadJPG(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, UINT flags);

// Extra markers and COM texts of the calling thread's next JPEG writes, in the order added.
// marker: 0xE0-0xEF (APP0-APP15) or 0xFE; data is the payload after the length field.
void _is6_ClearJPGOutputMarkers();
BOOL _is6_AddJPGOutputMarker(UINT marker, const BYTE* data, UINT length);
// Replaces the first pending marker of that code, or adds it.
BOOL _is6_ReplaceJPGOutputMarker(UINT marker, const BYTE* data, UINT length, UINT flags);
void _is6_ClearJPGOutputText();
BOOL _is6_AddJPGOutputText(const char* text);

enum : UINT { kIs6JpegProgressive = 1 };
// bits 24 (R, G, B) or 8 (grey). quality 1-100. res may be null (no density). Pending APP1
// (EXIF) markers follow the start of image, then the JFIF header (or a pending APP0 in its
// place), the other markers and the texts.
SIZE_T _is6_WriteJPG(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, int quality, const LibraryResolution* res, UINT flags);

// ---- PNG ------------------------------------------------------------------------------------

// PNG colour types.
enum : UINT { kPngGrey = 0, kPngRgb = 2, kPngPalette = 3, kPngGreyAlpha = 4, kPngRgba = 6 };
// bitDepth and colorType as stored. res: pHYs, unit 0 unknown, 1 per metre.
BOOL _is6_GetPNGDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bitDepth, UINT* colorType,
                     LibraryResolution* res);
// Whether the pixels carry transparency: an alpha channel, or a tRNS chunk (palette, grey or
// colour files), which a 32-bit read turns into alpha.
BOOL _is6_GetPNGTransparency(HIS6SOURCE src, BOOL* transparent);
// Palette files: their entries; grey files: a ramp of 256 entries (the reader gives 8-bit grey).
BOOL _is6_GetPNGPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount);
// bits 32, 24, 8 or 1. Samples pass unchanged: no gamma, no colour management, 16-bit samples
// keep their high byte. A file without alpha reads with alpha 255.
BYTE* _is6_ReadPNG(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags);
void _is6_ClearPNGOutputText();
// tEXt chunks of the calling thread's next PNG writes. flags reserved.
BOOL _is6_AddPNGOutputText(const char* text, const char* keyword, UINT flags);
// bitDepth 8 (colour types 2, 6, 3, 0) or 1 (colour types 3, 0). Samples are written as given
// and no gAMA chunk is made: gamma is the callers' tuning value and is not used.
SIZE_T _is6_WritePNG(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                     UINT bitDepth, UINT paletteCount, const RGBQUAD* palette, UINT colorType,
                     double gamma, const LibraryResolution* res, UINT flags);

// ---- TIFF -----------------------------------------------------------------------------------

// Page `index` (0 first). bits: samples per pixel x bits per sample. res: unit 1 none, 2 per
// inch, 3 per centimetre.
BOOL _is6_GetTIFFDims(HIS6SOURCE src, UINT index, UINT* width, UINT* height, UINT* bits,
                      LibraryResolution* res);
// bits 32, 24, 8 or 1. A 1-bit read gives bit 1 = black whatever the file's photometric.
BYTE* _is6_ReadTIFF(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                    UINT index, UINT flags);
// TIFF compression codes accepted: 1 none, 5 LZW, 8 deflate, 32773 PackBits.
enum : UINT { kIs6TiffMinIsBlack = 32 };
// bits 32, 24, 8 (palette) or 1 (bit 1 = black, or bit 0 = black with kIs6TiffMinIsBlack).
SIZE_T _is6_WriteTIFF(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                      UINT rowBytes, const RGBQUAD* palette, UINT compression,
                      const LibraryResolution* res, UINT flags);

// ---- BMP, PCX, TGA, PSD, GIF, WBMP, PCD -----------------------------------------------------

// BMP res: pixels per metre, unit 2 when the file gives a density, else 0.
BOOL _is6_GetBMPDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits,
                     LibraryResolution* res);
BOOL _is6_GetBMPPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount);
BYTE* _is6_ReadBMP(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags);
enum : UINT { kIs6BmpRle = 1 };
// bits 24, 8 or 1; res in pixels per metre (may be null). kIs6BmpRle: 8-bit RLE compression.
SIZE_T _is6_WriteBMP(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, UINT colorCount, const RGBQUAD* palette,
                     const LibraryResolution* res, UINT flags);

// PCX res: dots per inch from the header, unit 0.
BOOL _is6_GetPCXDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits,
                     LibraryResolution* res);
BOOL _is6_GetPCXPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount);
BYTE* _is6_ReadPCX(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags);
// bits 24 or 8 (256-entry palette at the end).
SIZE_T _is6_WritePCX(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, const RGBQUAD* palette, const LibraryResolution* res,
                     UINT flags);

BOOL _is6_GetTGADims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits);
BOOL _is6_GetTGAPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount);
BYTE* _is6_ReadTGA(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags);
// bits 32, 24 or 8 (colour-mapped); uncompressed, top-down. res unused.
SIZE_T _is6_WriteTGA(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, const RGBQUAD* palette, const LibraryResolution* res,
                     UINT flags);

// mode: the PSD colour mode (0 bitmap, 1 grey, 2 indexed, 3 RGB, 4 CMYK, ...).
BOOL _is6_GetPSDDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits, UINT* mode);
BOOL _is6_GetPSDPalette(HIS6SOURCE src, RGBQUAD* palette, UINT* colorCount);
// The composite image. Modes 0-4 at 8 bits per channel (and 1 for bitmaps), 16-bit grey and RGB.
BYTE* _is6_ReadPSD(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags);
// bits 24 (RGB) or 8 (indexed); one composite, no layers, RLE compressed.
SIZE_T _is6_WritePSD(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT bits,
                     UINT rowBytes, const RGBQUAD* palette, UINT flags);

// bits: the colour table's size as a power of two (1-8).
BOOL _is6_GetGIFDims(HIS6SOURCE src, UINT* width, UINT* height, UINT* bits);
// The first frame on the logical screen, as 8 bits with the frame's colour table.
BYTE* _is6_ReadGIF(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                   UINT flags);
// 8-bit indexes; interlaced non-zero interlaces; transparentIndex -1 for none; bits the size of
// the colour table as a power of two (entries past it are not used by the pixels).
SIZE_T _is6_WriteGIF(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                     UINT interlaced, int transparentIndex, UINT bits, const RGBQUAD* palette,
                     UINT flags);

BOOL _is6_GetWBMPDims(HIS6SOURCE src, UINT* width, UINT* height);
// Palette black (0) and white (1).
BYTE* _is6_ReadWBMP(HIS6SOURCE src, UINT* width, UINT* height, UINT bits, RGBQUAD* palette,
                    UINT flags);
// 8-bit input whose non-zero pixels are white.
SIZE_T _is6_WriteWBMP(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes,
                      UINT flags);

// Photo CD image pack. resolution: 1 base/16 (192 x 128), 2 base/4 (384 x 256), 3 base
// (768 x 512); the larger ones are Huffman-coded residuals and are not read. Turned upright by
// the disc's rotation code. Always 24 bits.
BOOL _is6_GetPCDDims(HIS6SOURCE src, UINT resolution, UINT* width, UINT* height);
BYTE* _is6_ReadPCD(HIS6SOURCE src, UINT* width, UINT* height, UINT resolution, UINT flags);

// ---- Metafiles (Windows build; elsewhere they fail with kIs6ErrUnsupported) -----------------

// Renders a WMF or EMF on white at its own size in pixels, or defaultWidth x defaultHeight
// when it gives none. 24 bits.
BYTE* _is6_ReadMetafile(const char* path, UINT* width, UINT* height, UINT defaultWidth,
                        UINT defaultHeight, UINT flags, UINT reserved);
// A metafile holding the image as one bitmap: kind 0 placeable WMF, 1 EMF.
SIZE_T _is6_WriteRGBToMetafile(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height,
                               UINT rowBytes, UINT kind, UINT flags);

// ---- EXIF -----------------------------------------------------------------------------------

typedef struct Is6ExifReader* HIS6EXIFREADER;
// From a JPEG's first EXIF APP1 segment; null (kIs6ErrNotFound) when there is none.
// flags and options reserved.
HIS6EXIFREADER _is6_EXIFCreateReader(HIS6SOURCE src, UINT flags, UINT options);
void _is6_EXIFDestroyReader(HIS6EXIFREADER reader);
// Text of a tag (searched in IFD0, the EXIF and GPS directories, IFD1) as a global block of at
// most maxLength characters plus the terminator. ASCII values as stored, without trailing NULs;
// rationals as "n/d", several separated by blanks; integers in decimal. Returns FALSE and sets
// *text null when the tag is absent.
BOOL _is6_EXIFGetString(HIS6EXIFREADER reader, UINT tag, UINT maxLength, char** text);

// EXIF writer: tags gathered from a reader and added one by one, then built into an APP1
// segment with a JPEG thumbnail.
typedef struct Is6ExifWriter* HIS6EXIFWRITER;
// Directories of _is6_EXIFWriterAddTag.
enum : UINT {
    kIs6ExifMain = 0,       // IFD0
    kIs6ExifThumbnail = 1,  // IFD1
    kIs6ExifSub = 2,        // the EXIF sub-directory
    kIs6ExifGps = 3,
    kIs6ExifInterop = 4,
};
// flags reserved (0). Null on failure.
HIS6EXIFWRITER _is6_EXIFCreateWriter(UINT flags);
void _is6_EXIFDestroyWriter(HIS6EXIFWRITER writer, UINT flags);
// Puts every tag of the reader into the writer, each in its own directory, in the reader's byte
// order (the writer takes that order); tags already in the writer are replaced. The reader's
// thumbnail is not taken.
BOOL _is6_EXIFCopyTagsToWriter(HIS6EXIFWRITER writer, HIS6EXIFREADER reader, UINT flags);
// The JPEG bytes of the thumbnail (copied).
BOOL _is6_EXIFSetThumbnailInWriter(HIS6EXIFWRITER writer, const BYTE* jpeg, UINT length,
                                   UINT flags);
// type: the TIFF field type (1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED, 9
// SLONG, 10 SRATIONAL). Numbers in data are in the machine's byte order; count is in values
// (bytes for ASCII and UNDEFINED). A tag already in that directory is replaced.
BOOL _is6_EXIFWriterAddTag(HIS6EXIFWRITER writer, UINT tag, UINT type, UINT count,
                           const void* data, UINT directory, UINT flags);
// The whole APP1 segment (0xFF 0xE1, the 16-bit length, "Exif\0\0", the TIFF structure) as a
// global block the caller frees with GlobalFree; *block null (kIs6ErrTooLarge) when the segment
// would pass 65535 bytes.
BOOL _is6_EXIFWriteTags(HIS6EXIFWRITER writer, BYTE** block, UINT* length, UINT flags);

// ---- JPEG markers of an input and chroma sampling -------------------------------------------

// Reads the APP0-APP15 and COM segments of the JPEG at the source's position (up to the first
// scan) into the calling thread's input markers. flags reserved.
BOOL _is6_ReadJPGMarkers(HIS6SOURCE src, UINT flags);
// The input markers just read become the pending output markers (replacing those pending), all
// but a JFIF header: the coder writes its own, carrying the resolution it is given.
BOOL _is6_CopyJPGInputMetadataToOutputMetadata();
// Chroma sampling of the calling thread's next JPEG writes: factors 1-4 per component (ten
// entries each). Two nulls restore the coder's defaults.
BOOL _is6_SetJPGDownsampleFactors(const int* horizontal, const int* vertical);
// _is6_WriteJPG flags: no JFIF header (an EXIF thumbnail needs none); the pixels are a display
// bitmap (bits 32: B, G, R and an unused byte, rows bottom-up), coded without a copy. 32 bits
// are taken only with that flag.
enum : UINT { kIs6JpegNoJfif = 32, kIs6JpegDisplayBitmap = 64 };
// Our library prints nothing; the level is kept for callers that set it.
void _is6_SetDebugMessageLevel(int level);
