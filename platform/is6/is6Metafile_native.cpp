// Metafiles need GDI: outside the Windows build they are refused.
#include "platform/is6/is6Files.h"

BYTE* _is6_ReadMetafile(const char* path, UINT* width, UINT* height, UINT defaultWidth,
                        UINT defaultHeight, UINT flags, UINT reserved)
{
    _is6_SetLastError(kIs6ErrUnsupported);
    return nullptr;
}

SIZE_T _is6_WriteRGBToMetafile(HIS6DEST dest, const BYTE* pixels, UINT width, UINT height,
                               UINT rowBytes, UINT kind, UINT flags)
{
    _is6_SetLastError(kIs6ErrUnsupported);
    return 0;
}
