// GDI object owners: creation helpers that need more than one call.
#include "platform/fw/CGdiObject.h"

#include <cstring>

BOOL CFont::CreateFont(int height, int weight, const char* face, BYTE charSet)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

SIZE CBitmap::GetSize() const
{
    BITMAP bm{};
    if (m_hObject)
        ::GetObjectA(m_hObject, sizeof bm, &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}
