// Without the system there is no UxTheme: a missing table.
#include "toolkit/common/XTPUxThemeApi.h"

void XTPLoadUxThemeApi(XTPUxThemeApi& api)
{
    api = XTPUxThemeApi{};
}

DWORD XTPReadComCtlVersion()
{
    return 0;
}

XTPComCtlVersionReader XTPSetComCtlVersionReader(XTPComCtlVersionReader)
{
    return nullptr;
}
