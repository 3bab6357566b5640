// CISImageEx: the reader and writer of each file-type code, with the depth each one needs.
#include "image/CISImageEx.h"

#include "platform/base/ScopedGuards.h"

#include <cmath>

namespace {

// Reader's depth for each code; 0 when the code has no reader.
UINT ReadDepth(int type)
{
    // The file-type code alone fixes the depth of the decoded pixels. WBMP is read at 8 bits
    // although it has two colours, and metafiles give 0 because LoadFileUnguarded() reads them by
    // path.
    switch (type) {
    case kFileTypeJpeg: case kFileTypeBmp: case kFileTypePcx: case kFileTypePng:
    case kFileTypeTiff: case kFileTypeTga: case kFileTypePsd: case kFileTypePcd:
        return 24;
    case kFileTypePng32: case kFileTypeTiff32: case kFileTypeTga32:
        return 32;
    case kFileTypeJpegGrey: case kFileTypeBmp8: case kFileTypePcx8: case kFileTypePng8:
    case kFileTypeTiff8: case kFileTypeTga8: case kFileTypePsd8: case kFileTypeWbmp:
    case kFileTypeGif:
        return 8;
    case kFileTypeTiff1: case kFileTypePng1: case kFileTypeBmp1:
        return 1;
    default:
        return 0;
    }
}

using PaletteQuery = BOOL (*)(HIS6SOURCE, RGBQUAD*, UINT*);

// Null means that the format has no separate palette query here; ReadByType() then sets the colour
// count by other means or keeps the full 256 of an 8-bit image.
PaletteQuery PaletteQueryFor(int type)
{
    switch (type) {
    case kFileTypeBmp8: return _is6_GetBMPPalette;
    case kFileTypePcx8: return _is6_GetPCXPalette;
    case kFileTypePng8: return _is6_GetPNGPalette;
    case kFileTypeTga8: return _is6_GetTGAPalette;
    case kFileTypePsd8: return _is6_GetPSDPalette;
    default: return nullptr;
    }
}

}  // namespace

// Decodes the pixels, then goes back to the same source for palette size and resolution, attaches
// the block to this image, corrects uneven TIFF resolutions and lastly applies the LoadAs options.
// The source must therefore allow seeking.
int CISImageEx::ReadByType(HIS6SOURCE src, int fileType, int readIndex)
{
    const UINT bits = ReadDepth(fileType);
    if (!src || !bits)
        return kImageEmpty;
    UINT w = 0, h = 0;
    BYTE* px = nullptr;
    switch (fileType) {
    case kFileTypeJpeg:
    case kFileTypeJpegGrey: {
        // Grey files too: their scale comes from this image's hint, not a previous read's.
        UINT fw = 0, fh = 0;
        // If the query fails, both sizes stay 0, no reduction passes the test in
        // SetJpegDecodeScale(), and the file is decoded at full size.
        if (_is6_GetJPGDims(src, &fw, &fh, nullptr, nullptr)) {
            FullWidth = int(fw);
            FullHeight = int(fh);
        }
        // The header query has moved the position; decoding must begin at the start.
        _is6_Seek(src, 0, 0);
        SetJpegDecodeScale(int(fw), int(fh));
        px = _is6_ReadJPG(src, &w, &h, bits, 0);
        break;
    }
    case kFileTypeBmp: case kFileTypeBmp8: case kFileTypeBmp1:
        // This reader, like those below that take Palette, is handed this image's own colour table
        // to fill in.
        px = _is6_ReadBMP(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypePcx: case kFileTypePcx8:
        px = _is6_ReadPCX(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypePng: case kFileTypePng32: case kFileTypePng8: case kFileTypePng1:
        px = _is6_ReadPNG(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypeTiff: case kFileTypeTiff8: case kFileTypeTiff32: case kFileTypeTiff1:
        // Stored before the read because ReadResolution() looks up the resolution of this same
        // page.
        ReadIndex = readIndex;
        px = _is6_ReadTIFF(src, &w, &h, bits, Palette, UINT(readIndex), 0);
        break;
    case kFileTypeTga: case kFileTypeTga8: case kFileTypeTga32:
        px = _is6_ReadTGA(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypePsd: case kFileTypePsd8:
        px = _is6_ReadPSD(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypeWbmp:
        px = _is6_ReadWBMP(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypeGif:
        px = _is6_ReadGIF(src, &w, &h, bits, Palette, 0);
        break;
    case kFileTypePcd:
        px = _is6_ReadPCD(src, &w, &h, 3, 0);
        break;
    }
    // Taken at once, before the queries below can change the last error.
    UINT error = _is6_GetLastError();
    // A reader that gives no pixels and no error is reported as a format error, so an empty image
    // never returns success.
    if (!px && error == kIs6Ok)
        error = kIs6ErrFormat;
    // Held until this image takes it, so a failure of the queries below cannot lose it.
    ScopedGlobal block(px);
    if (px) {
        // Pixels count as success even if the reader noted an error on the way.
        error = kIs6Ok;
        // Starts from the most the depth allows, 256 for 8 bits and 2 for 1 bit; 24 and 32 bits
        // have no palette and get 0.
        UINT colours = bits <= 8 ? (1u << bits) : 0;
        if (PaletteQuery query = PaletteQueryFor(fileType)) {
            // The palette is read again from the start to learn its true size: a 16-colour BMP
            // gives 16 where the depth alone says 256. If the query fails, the larger count stays.
            _is6_Seek(src, 0, 0);
            UINT count = 0;
            if (query(src, Palette, &count))
                colours = count;
        } else if (fileType == kFileTypeGif) {
            UINT gifBits = 8;
            _is6_Seek(src, 0, 0);
            // A GIF's count follows from its bit depth: 4 bits give 1 << 4 = 16 colours.
            if (_is6_GetGIFDims(src, nullptr, nullptr, &gifBits))
                colours = 1u << gifBits;
        } else if (fileType == kFileTypeJpegGrey) {
            // The JPEG reader is given no palette, so index i is made to mean grey level i.
            for (int i = 0; i < 256; ++i)
                Palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), BYTE(i)};
        } else if (fileType == kFileTypeTiff1) {
            // Entry 0 is white and entry 1 black, whatever the reader left there. Write1() looks
            // at entry 0 when it saves such an image.
            Palette[0] = RGBQUAD{255, 255, 255, 0};
            Palette[1] = RGBQUAD{0, 0, 0, 0};
        } else if (fileType == kFileTypeWbmp) {
            colours = 2;
        }
        ReadResolution(src, fileType);
        // Saving starts from whole numbers: 28.35 per centimetre is kept as 28, while ResolutionX
        // and ResolutionY keep the fraction.
        WriteResolution = LibraryResolution{std::trunc(ResolutionX), std::trunc(ResolutionY),
                                            ResolutionUnit};
        // release() ends the guard's ownership as the image takes over the block; without it the
        // memory would be freed while in use.
        AttachLibraryPixels(static_cast<BYTE*>(block.release()), w, h, bits);
        ColorCount = colours;
        FileType = fileType;
    }
    // Pixels taller or wider than the TIFF's resolutions say are stretched back.
    if (px && (fileType == kFileTypeTiff || fileType == kFileTypeTiff8) &&
        ResolutionX != ResolutionY && ResolutionX != 0.0) {
        // A fax of 200 x 100 dots per inch with 1000 rows has ratio 0.5 and is stretched to 1000 /
        // 0.5 = 2000 rows. Differences of up to a quarter are left alone. A negative ratio gives a
        // negative height, which the range test rejects.
        const double ratio = ResolutionY / ResolutionX;
        if (ratio != 0.0 && std::fabs(1.0 - ratio) > 0.25) {
            // Kept as a double until the range test has passed, since converting a value too large
            // for UINT would be undefined.
            const double newHeight = std::trunc(Height / ratio);
            CISImageEx temp;
            // Resolutions are untrusted: a stretch past 16 times would let a few bytes of file
            // ask for any amount of memory and time, so such pictures keep their pixels.
            if (newHeight >= 1.0 && newHeight <= 16.0 * Height &&
                temp.ResampleFrom(*this, Width, UINT(newHeight), 0, 0) == kImageOk) {
                // The stretched copy does not come from a file, so the name and page are carried
                // across TakeOver() by hand.
                const CString name = FileName;
                const int index = ReadIndex;
                TakeOver(temp);
                FileName = name;
                ReadIndex = index;
            }
        }
    }
    // 32 bits win when both options are set. This comes last, so the stretch above works on the
    // pixels at the file's own depth.
    if (LoadAs32Bit) {
        if (!IsEmpty() && BitsPerPixel != 32)
            ConvertTo32Bit();
    } else if (LoadAs24Bit && !IsEmpty() && BitsPerPixel != 24) {
        ConvertTo24Bit();
    }
    return int(error);
}

// Brings the image to the depth its file type needs, in a temporary copy if necessary, and passes
// it to the writer for that depth. This image itself is not changed.
int CISImageEx::WriteByType(HIS6DEST dest, int fileType) const
{
    if (IsEmpty() || !dest)
        return kImageEmpty;
    const CISImageEx* img = this;
    CISImageEx temp;
    int status = kImageOk;
    // With the right depth already there, `img` stays on this image and no copy is made. Otherwise
    // `status` must be checked before `img` is used, because the copy may have failed.
    auto convert = [&](UINT bits) {
        if (BitsPerPixel == bits)
            return;
        switch (bits) {
        case 1: status = To1Bit(temp, 0, 8); break;
        case 8: status = To8Bit(temp); break;
        case 24: status = To24Bit(temp); break;
        case 32: status = To32Bit(temp); break;
        }
        img = &temp;
    };
    switch (fileType) {
    case kFileTypeJpegGrey:
        // Converted even when the image is already 8-bit, because its palette may hold colours or
        // an order other than plain grey, and the JPEG writer is given no palette.
        status = ToGrey8(temp);
        img = &temp;
        break;
    case kFileTypeWbmp:
        // Same reasoning for WBMP: WbmpThreshold splits the picture into two colours, still stored
        // at 8 bits, which is why Write8() handles this type.
        status = ToTwoColour8(temp, WbmpThreshold);
        img = &temp;
        break;
    case kFileTypePng32: case kFileTypeTiff32: case kFileTypeTga32:
        convert(32);
        break;
    case kFileTypeBmp8: case kFileTypePcx8: case kFileTypePng8: case kFileTypeTiff8:
    case kFileTypeTga8: case kFileTypePsd8: case kFileTypeGif:
        convert(8);
        break;
    case kFileTypeTiff1: case kFileTypePng1: case kFileTypeBmp1:
        convert(1);
        break;
    case kFileTypeJpeg: case kFileTypeBmp: case kFileTypePcx: case kFileTypePng:
    case kFileTypeTiff: case kFileTypeTga: case kFileTypeWmf: case kFileTypeEmf:
    case kFileTypePsd:
        convert(24);
        break;
    default:
        return kImageEmpty;
    }
    if (status != kImageOk)
        return status;
    if (img == &temp) {
        // The converted copy writes with this image's options, not a new image's defaults.
        temp.WbmpThreshold = WbmpThreshold;
        // An option that a writer or MakeWriteResolution() reads from its own image has to be
        // copied here as well, or it is lost whenever the depth changes.
        temp.JpegQuality = JpegQuality;
        temp.JpegFlag = JpegFlag;
        temp.WriteResolution = WriteResolution;
        temp.TiffCompression = TiffCompression;
        temp.BmpFlag = BmpFlag;
    }
    // Goes by the depth the image really has now; each writer checks it again and refuses codes it
    // does not handle.
    switch (img->BitsPerPixel) {
    case 1: return img->Write1(dest, fileType);
    case 8: return img->Write8(dest, fileType);
    case 24: return img->Write24(dest, fileType);
    case 32: return img->Write32(dest, fileType);
    default: return kImageUnsupportedDepth;
    }
}

// Writes the full-colour types that have no alpha channel. Like the other writers, it reports the
// library's last error, so that must be read directly after the write call.
int CISImageEx::Write24(HIS6DEST dest, int fileType) const
{
    if (IsEmpty() || BitsPerPixel != 24)
        return kImageEmpty;
    // Already in the unit of the target format, so the calls below pass it on as it is.
    const LibraryResolution res = MakeWriteResolution(fileType);
    const BYTE* px = GetPixels();
    const UINT row = GetRowBytes();
    switch (fileType) {
    case kFileTypeJpeg:
        // Markers and texts wait in the library until the next JPEG write, so leftovers from an
        // earlier save would end up in this file.
        _is6_ClearJPGOutputMarkers();
        _is6_ClearJPGOutputText();
        _is6_WriteJPG(dest, px, Width, Height, 24, row, JpegQuality, &res, JpegFlag ? 1 : 0);
        break;
    case kFileTypeBmp:
        _is6_WriteBMP(dest, px, Width, Height, 24, row, 16777216, nullptr, &res, 0);
        break;
    case kFileTypePcx: _is6_WritePCX(dest, px, Width, Height, 24, row, nullptr, &res, 0); break;
    case kFileTypePng:
        _is6_ClearPNGOutputText();
        // The 8 is bits per channel, not per pixel; kPngRgb makes that 24 in all. Without a
        // palette the colour count is 0.
        _is6_WritePNG(dest, px, Width, Height, row, 8, 0, nullptr, kPngRgb, 0.345, &res, 0);
        break;
    case kFileTypeTiff:
        _is6_WriteTIFF(dest, px, Width, Height, 24, row, nullptr, UINT(TiffCompression), &res, 0);
        break;
    case kFileTypeTga: _is6_WriteTGA(dest, px, Width, Height, 24, row, nullptr, nullptr, 0); break;
    case kFileTypeWmf:
    case kFileTypeEmf:
        // One call writes both metafile kinds, and the flag chooses between them: 0 for WMF, 1 for
        // EMF.
        _is6_WriteRGBToMetafile(dest, px, Width, Height, row, fileType == kFileTypeWmf ? 0 : 1, 0);
        break;
    case kFileTypePsd: _is6_WritePSD(dest, px, Width, Height, 24, row, nullptr, 0); break;
    default: return kImageEmpty;
    }
    return int(_is6_GetLastError());
}

// Only PNG, TIFF and TGA have a code that keeps the alpha channel; WriteByType() converts the
// image to fewer bits for all other types.
int CISImageEx::Write32(HIS6DEST dest, int fileType) const
{
    if (IsEmpty() || BitsPerPixel != 32)
        return kImageEmpty;
    const LibraryResolution res = MakeWriteResolution(fileType);
    const BYTE* px = GetPixels();
    const UINT row = GetRowBytes();
    switch (fileType) {
    case kFileTypePng32:
        _is6_ClearPNGOutputText();
        _is6_WritePNG(dest, px, Width, Height, row, 8, 0, nullptr, kPngRgba, 0.345, &res, 0);
        break;
    case kFileTypeTiff32:
        _is6_WriteTIFF(dest, px, Width, Height, 32, row, nullptr, UINT(TiffCompression), &res, 0);
        break;
    case kFileTypeTga32: _is6_WriteTGA(dest, px, Width, Height, 32, row, nullptr, nullptr, 0); break;
    default: return kImageEmpty;
    }
    return int(_is6_GetLastError());
}

// Writes the palette types, plus grey JPEG and WBMP, whose pixels must have been prepared by
// WriteByType() because their calls take no palette.
int CISImageEx::Write8(HIS6DEST dest, int fileType) const
{
    if (IsEmpty() || BitsPerPixel != 8)
        return kImageEmpty;
    const LibraryResolution res = MakeWriteResolution(fileType);
    const BYTE* px = GetPixels();
    const UINT row = GetRowBytes();
    switch (fileType) {
    case kFileTypeJpegGrey:
        _is6_ClearJPGOutputText();
        _is6_ClearJPGOutputMarkers();
        // Each byte is taken as a grey level, not as an index.
        _is6_WriteJPG(dest, px, Width, Height, 8, row, JpegQuality, &res, JpegFlag ? 1 : 0);
        break;
    case kFileTypeBmp8:
        // ColorCount limits the table to the entries in use, and BmpFlag selects run-length
        // compression, which this writer offers for 8-bit BMP only.
        _is6_WriteBMP(dest, px, Width, Height, 8, row, ColorCount, Palette, &res,
                      BmpFlag ? UINT(kIs6BmpRle) : 0u);
        break;
    case kFileTypePcx8: _is6_WritePCX(dest, px, Width, Height, 8, row, Palette, &res, 0); break;
    case kFileTypePng8:
        _is6_ClearPNGOutputText();
        // Grey images are stored with a palette too, so the file's colour type is palette whatever
        // the colours are.
        _is6_WritePNG(dest, px, Width, Height, row, 8, ColorCount, Palette, kPngPalette, 0.345,
                      &res, 0);
        break;
    case kFileTypeTiff8:
        _is6_WriteTIFF(dest, px, Width, Height, 8, row, Palette, UINT(TiffCompression), &res, 0);
        break;
    case kFileTypeTga8: _is6_WriteTGA(dest, px, Width, Height, 8, row, Palette, &res, 0); break;
    case kFileTypePsd8: _is6_WritePSD(dest, px, Width, Height, 8, row, Palette, 0); break;
    case kFileTypeGif: _is6_WriteGIF(dest, px, Width, Height, row, 0, -1, 8, Palette, 0); break;
    case kFileTypeWbmp: _is6_WriteWBMP(dest, px, Width, Height, row, 0); break;
    default: return kImageEmpty;
    }
    return int(_is6_GetLastError());
}

int CISImageEx::Write1(HIS6DEST dest, int fileType) const
{
    if (IsEmpty() || BitsPerPixel != 1)
        return kImageEmpty;
    const LibraryResolution res = MakeWriteResolution(fileType);
    const BYTE* px = GetPixels();
    const UINT row = GetRowBytes();
    switch (fileType) {
    case kFileTypeTiff1: {
        // The TIFF call gets no palette, so the meaning of a 0 bit has to travel in the flag:
        // entry 0 is compared with black, and the result decides whether MinIsBlack is set. After
        // a kFileTypeTiff1 load entry 0 is white.
        const COLORREF first = RGB(Palette[0].rgbRed, Palette[0].rgbGreen, Palette[0].rgbBlue);
        const UINT flags = _is6_ColorCompare(first, 0, 0) ? UINT(kIs6TiffMinIsBlack) : 0u;
        _is6_WriteTIFF(dest, px, Width, Height, 1, row, nullptr, UINT(TiffCompression), &res,
                       flags);
        break;
    }
    case kFileTypePng1:
        // Pending texts of an earlier PNG write of this thread do not belong here either.
        _is6_ClearPNGOutputText();
        // One bit per pixel and exactly two palette entries, so both colours are kept even when
        // they are not black and white.
        _is6_WritePNG(dest, px, Width, Height, row, 1, 2, Palette, kPngPalette, 0.0, &res, 0);
        break;
    case kFileTypeBmp1: _is6_WriteBMP(dest, px, Width, Height, 1, row, 2, Palette, &res, 0); break;
    default: return kImageEmpty;
    }
    return int(_is6_GetLastError());
}
