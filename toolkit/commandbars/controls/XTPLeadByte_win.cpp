// Lead bytes of the system code page.
#include "XTPControlListRules.h"

BOOL XTPIsLeadByte(BYTE c)
{
    return ::IsDBCSLeadByte(c);
}
