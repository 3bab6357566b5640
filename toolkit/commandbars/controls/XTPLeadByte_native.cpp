// The native build's code page is single-byte: no lead bytes.
#include "toolkit/commandbars/controls/XTPControlListRules.h"

BOOL XTPIsLeadByte(BYTE)
{
    return FALSE;
}
