// Lead bytes of the system code page.
#include "toolkit/commandbars/controls/XTPControlListRules.h"

BOOL XTPIsLeadByte(BYTE c)
{
    return ::IsDBCSLeadByte(c);
}
