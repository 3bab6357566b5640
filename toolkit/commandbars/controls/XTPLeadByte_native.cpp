// The native build's code page is single-byte: no lead bytes.
#include "XTPControlListRules.h"

BOOL XTPIsLeadByte(BYTE)
{
    return FALSE;
}
