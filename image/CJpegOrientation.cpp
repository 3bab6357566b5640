// EXIF orientation (tag 274 of IFD0) from the first APP1 segment of a JPEG file.
#include "image/CJpegOrientation.h"

#include <cstring>
#include <new>

namespace {
// The segment length is a 16-bit word, so the at most 65527 bytes left after its first 8 fit.
constexpr size_t kBufferSize = 65536;
constexpr unsigned kOrientationTag = 274;
}  // namespace

CJpegOrientation::CJpegOrientation() : Buffer(new BYTE[kBufferSize]) {}

CJpegOrientation::~CJpegOrientation()
{
    Close();
    delete[] Buffer;
}

void CJpegOrientation::Close()
{
    if (File)
        std::fclose(File);
    File = nullptr;
}

// At the end of the file, or with none open, it returns 0 and sets ReadError, which stays set for
// the caller.
BYTE CJpegOrientation::ReadByte()
{
    const int c = File ? std::fgetc(File) : EOF;
    if (c == EOF) {
        ReadError = 1;
        return 0;
    }
    return BYTE(c);
}

WORD CJpegOrientation::ReadWord()
{
    // The earlier flag is put aside to see whether this word failed, then merged back so that no
    // older error is lost.
    const int before = ReadError;
    ReadError = 0;
    const BYTE high = ReadByte();
    const BYTE low = ReadByte();
    const bool failed = ReadError != 0;
    ReadError = before | ReadError;
    return failed ? 0 : WORD(high << 8 | low);
}

// Returns 1 to 8, or 0 when there is no usable orientation. APP1 must follow the start marker
// directly.
int CJpegOrientation::ReadOrientation(const char* path)
{
    ReadError = 0;
    Close();
    File = path ? std::fopen(path, "rb") : nullptr;
    if (!File) {
        ReadError = 1;
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        Buffer[i] = ReadByte();
    if (Buffer[0] != 0xFF || Buffer[1] != 0xD8 || Buffer[2] != 0xFF || Buffer[3] != 0xE1)
        return 0;
    // The length counts its own two bytes and the six of the Exif mark, hence the 8.
    const int length = ReadWord();
    if (length < 8)
        return 0;
    for (int i = 0; i < 6; ++i)
        Buffer[i] = ReadByte();
    if (std::memcmp(Buffer, "Exif\0\0", 6) != 0)
        return 0;
    // The TIFF header and IFD0; missing bytes read as 0.
    const int size = length - 8;
    for (int i = 0; i < size; ++i)
        Buffer[i] = ReadByte();
    if (size < 12)
        return 0;

    const BYTE* b = Buffer;
    bool motorola;
    int offset;
    if (b[0] == 'I' && b[1] == 'I') {
        // The offset has four bytes, but its upper two must be 0, so 16 bits are enough.
        if (b[2] != 0x2A || b[3] || b[6] || b[7])
            return 0;
        motorola = false;
        offset = b[4] + 256 * b[5];
    } else if (b[0] == 'M' && b[1] == 'M') {
        if (b[2] || b[4] || b[5] || b[3] != 0x2A)
            return 0;
        motorola = true;
        offset = 256 * b[6] + b[7];
    } else {
        return 0;
    }
    // This is size - 2, which leaves room for the entry count.
    if (offset > length - 10)
        return 0;
    auto get16 = [&](int at) {
        return motorola ? b[at] << 8 | b[at + 1] : b[at] | b[at + 1] << 8;
    };
    int entries = get16(offset);
    if (entries == 0)
        return 0;
    // The limit is size - 12, so a whole 12-byte entry lies inside the data read.
    for (int p = offset + 2; p <= length - 20; p += 12) {
        if (unsigned(get16(p)) == kOrientationTag) {
            Close();
            // The value starts 8 bytes into the entry. In Motorola order 00 06 gives high 0 and
            // low 6.
            const BYTE high = motorola ? b[p + 8] : b[p + 9];
            const BYTE low = motorola ? b[p + 9] : b[p + 8];
            if (high != 0)
                return 0;
            return low <= 8 ? low : 0;
        }
        if (--entries == 0)
            return 0;
    }
    return 0;
}
